// The read-only views. Views over a sibling database are created per
// session on SQLite (see schema::View).
#include "database/SchemaSteps.h"

namespace orv::schema::detail {
namespace {

View view(const char* name, const char* sql, bool crossDatabase = false, const char* postgresSql = nullptr) {
  View v;
  v.name = QString::fromLatin1(name);
  v.sql = QString::fromUtf8(sql).simplified();
  if (postgresSql) v.postgresSql = QString::fromUtf8(postgresSql).simplified();
  v.crossDatabase = crossDatabase;
  return v;
}

}  // namespace

void appendViewSteps(QList<Step>& steps) {
  Step s;
  s.version = 110;
  s.title = QStringLiteral("Views");
  s.views << view("vwVENDOR", R"(
    SELECT VendorID, Company AS Vendor, ADDR1 AS Addr1, ADDR2 AS Addr2, Phone, Active,
           LastName, FirstName, MiddleName
    FROM VEND)");
  // A voucher keeps the terms' name it was saved with; older rows without
  // one show the current name of their terms.
  s.views << view("vwAP", R"(
    SELECT A.Cancelled, A.VendorID, A.Voucher, A.VoucherDate, A.DueDate, A.Particular, A.Amount,
           A.Payee, CASE WHEN COALESCE(A.Terms, '') = '' THEN T.Terms ELSE A.Terms END AS Terms,
           A.Posted, A.Period, A.TermsID, A.APType, A.ApprovedDate
    FROM AP A LEFT JOIN TERMS T ON T.TermsID = A.TermsID)");
  s.views << view("ChecksAll", R"(
    SELECT C.CheckID, C.CVNo, C.GLBank, C.CheckNo, C.ChkDate AS CHKDATE, C.Payee, C.Amount, C.BankID,
           C.Period, C.Date_Prepared, C.Encoder, C.Posted, C.Cancelled, C.CancelledBy, C.CancelledDate,
           C.CancelReason, C.Transfer, C.Date_Transfer, C.Released, C.Date_Cleared, C.Date_Adjusted,
           C.Batch, C.AdjustedBy, C.AdjustBook, O.ORNo, O.ORDate, O.Receivedby
    FROM CHECKS C
    LEFT JOIN CheckOR O ON O.CVNo = C.CVNo AND O.CheckNo = C.CheckNo AND O.BankID = C.BankID)");
  s.views << view("vwRRDetails", R"(
    SELECT D.RecordNumber, H.TransNum, H.TransDate, D.LineNo, D.ItemID, I.ItemName, I.ItemDesc,
           D.ListCost, D.Quantity, D.Discount, D.VatRate, D.VAT, D.TotalNetCost
    FROM INVENTORY.tbInvRRDetails D
    JOIN INVENTORY.tbInvRRHeader H ON H.RecordNumber = D.RecordNumber
    LEFT JOIN INVENTORY.tbInvItem I ON I.ItemID = D.ItemID)",
                   true);
  // Active suppliers of both systems; fixed-asset codes carry "FA-" so that
  // the codes stay unique over the union.
  s.views << view("ActiveSuppliers", R"(
    SELECT SupplierID COLLATE NOCASE AS Code, SupplierID, SupplierName, 'IN' COLLATE NOCASE AS Source,
           (COALESCE(SupplierName, '') || ' (IN)') COLLATE NOCASE AS DisplayName
    FROM INVENTORY.tbInvSupplier WHERE Status = 'A'
    UNION ALL
    SELECT ('FA-' || SupplierID) COLLATE NOCASE, SupplierID, SupplierName, 'FA' COLLATE NOCASE,
           (COALESCE(SupplierName, '') || ' (FA)') COLLATE NOCASE
    FROM FIXEDASSET.tbFASupplier WHERE Status = 'A')",
                   true, R"(
    SELECT SupplierID AS Code, SupplierID, SupplierName, CAST('IN' AS citext) AS Source,
           CAST(COALESCE(SupplierName, '') || ' (IN)' AS citext) AS DisplayName
    FROM INVENTORY.tbInvSupplier WHERE Status = 'A'
    UNION ALL
    SELECT CAST('FA-' || SupplierID AS citext), SupplierID, SupplierName, CAST('FA' AS citext),
           CAST(COALESCE(SupplierName, '') || ' (FA)' AS citext)
    FROM FIXEDASSET.tbFASupplier WHERE Status = 'A')");
  // The cashiering data keeps one home in BILLING.
  s.views << view("tbCashPrincipalOR", R"(
    SELECT PrincipalOR, RemitDate FROM BILLING.tbCashPrincipalOR)",
                   true);
  steps << s;
}

}  // namespace orv::schema::detail
