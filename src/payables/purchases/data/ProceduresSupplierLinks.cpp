// The procedures of the suppliers and their links: the fixed-asset
// supplier look-up, the payee a supplier is paid through, the purchase
// account of a location and classification, and the unprocessed-documents
// report.
#include "payables/purchases/data/PurchasesData.h"
#include "platform/runtime/StoredText.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;
using db::Row;

void registerPurchaseDocumentProcedures();

namespace {

// sp_Search_SupplierFA(mode, text): '1' the supplier of that code
// (SupplierID, SupplierName); '2' RecCount, the suppliers whose name or
// code begins with the text; '0' those as the pick list's Description and
// Code, by name.
Recordset spSearchSupplierFA(Connection& c, const QVariantList& args) {
  const QString mode = codeArg(args, 0);
  const QString text = textArg(args, 1).trimmed();
  if (mode == QLatin1String("1"))
    return c.OpenRecordset(QStringLiteral("SELECT SupplierID, SupplierName FROM FIXEDASSET.tbFASupplier WHERE SupplierID = ?"),
                           Params{text});
  const db::Dialect& d = c.dialect();
  const QString where = QStringLiteral("(%1 OR %2)").arg(d.startsWith(QStringLiteral("SupplierName")),
                                                         d.startsWith(QStringLiteral("SupplierID")));
  const QString pattern = db::Dialect::startsWithPattern(text);
  if (mode == QLatin1String("2"))
    return c.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS RecCount FROM FIXEDASSET.tbFASupplier WHERE ") + where,
                           Params{pattern, pattern});
  if (mode == QLatin1String("0"))
    return c.OpenRecordset(QStringLiteral("SELECT SupplierName AS \"Description\", SupplierID AS \"Code\" "
                                          "FROM FIXEDASSET.tbFASupplier WHERE %1 ORDER BY SupplierName, SupplierID")
                               .arg(where),
                           Params{pattern, pattern});
  return Recordset();
}

// A TIN as compared: digits and letters only.
QString supplierTinKey(const QString& tin) {
  QString out;
  for (QChar ch : tin)
    if (ch.isLetterOrNumber()) out += ch;
  return out;
}

// The payee a supplier is paid through (sp_Check_VendSupplier and its
// fixed-asset twin). A supplier already linked to a payee on file is left
// alone. Otherwise it is linked to the one payee whose TIN is the
// supplier's (hyphens and blanks aside), else to a new payee of class "A"
// made from the supplier's name, TIN and address (sp_Insert_Vend). '' and
// an unknown supplier do nothing. Running it again changes nothing.
void checkSupplierPayee(Connection& c, const QString& code, bool fixedAsset) {
  if (code.isEmpty()) return;
  const QString linkTable = fixedAsset ? QStringLiteral("VENDSUPPLIERFA") : QStringLiteral("VENDSUPPLIER");
  const Recordset s = c.OpenRecordset(
      fixedAsset ? QStringLiteral("SELECT SupplierID, SupplierName, '' AS TIN, '' AS Address1, '' AS Address2, "
                                  "'' AS ContactPerson FROM FIXEDASSET.tbFASupplier WHERE SupplierID = ?")
                 : QStringLiteral("SELECT SupplierID, SupplierName, TIN, Address1, Address2, ContactPerson "
                                  "FROM INVENTORY.tbInvSupplier WHERE SupplierID = ?"),
      Params{code});
  if (s.Eof()) return;
  const QString supplier = s.Text(QStringLiteral("SupplierID")).trimmed();
  // The supplier's link row is taken first: a link window saving the same
  // supplier meanwhile is waited for, and then read below.
  c.Execute(QStringLiteral("INSERT INTO %1 (SupplierID, VendorID) VALUES (?, '') ON CONFLICT (SupplierID) DO NOTHING")
                .arg(linkTable),
            Params{supplier});
  const QVariant linked = c.Scalar(
      QStringLiteral("SELECT V.VendorID FROM %1 L JOIN VEND V ON V.VendorID = L.VendorID WHERE L.SupplierID = ?").arg(linkTable),
      Params{supplier});
  if (linked.isValid()) return;

  QString payee;
  const QString tin = supplierTinKey(s.Text(QStringLiteral("TIN")));
  if (!tin.isEmpty()) {
    QStringList same;
    c.ForEachRow(QStringLiteral("SELECT VendorID, TIN FROM VEND WHERE TIN IS NOT NULL AND TIN <> ''"), {},
                 [&](const QStringList&, const Row& row) {
                   if (supplierTinKey(row[1].toString()).compare(tin, Qt::CaseInsensitive) == 0)
                     same << row[0].toString().trimmed();
                   return same.size() < 2;
                 });
    if (same.size() == 1) payee = same.first();
  }
  if (payee.isEmpty()) {
    // sp_Insert_Vend's parameters in its order: VendorID, ID, Company,
    // LastName, FirstName, MiddleName, Contact, Phone, TIN, VAT, ADDR1,
    // ADDR2, Fax, ZIP, ATC, Class; the rest keep their defaults. Texts
    // longer than the payee's columns are cut at a whole character.
    QVariantList values(16);
    values[2] = text::fitToSize(s.Text(QStringLiteral("SupplierName")).trimmed(), 50);
    values[6] = text::fitToSize(s.Text(QStringLiteral("ContactPerson")).trimmed(), 50);
    values[8] = text::fitToSize(s.Text(QStringLiteral("TIN")).trimmed(), 30);
    values[10] = text::fitToSize(s.Text(QStringLiteral("Address1")).trimmed(), 70);
    values[11] = text::fitToSize(s.Text(QStringLiteral("Address2")).trimmed(), 70);
    values[15] = QStringLiteral("A");
    if (values[2].toString().isEmpty()) values[2] = supplier;
    payee = c.Call(QStringLiteral("sp_Insert_Vend"), values).Text(QStringLiteral("VendorID")).trimmed();
  }
  c.Execute(QStringLiteral("UPDATE %1 SET VendorID = ?, RowVersion = RowVersion + 1 WHERE SupplierID = ?").arg(linkTable),
            Params{payee, supplier});
}

// sp_Insert_InvClassLocation(location, classification, purchase, retail,
// expense, cost[, row version]): records the accounts of a location and
// classification, adding the link or replacing it; a Null account keeps
// the stored one, '' clears it. Refuses an empty or unknown location or
// classification, and an account not in the chart unless the link already
// holds it. With a row version (the link windows) the link must be as
// loaded: 0 for none.
Recordset spInsertInvClassLocation(Connection& c, const QVariantList& args) {
  const char* self = "sp_Insert_InvClassLocation";
  const QString location = codeArg(args, 0);
  const QString classification = codeArg(args, 1);
  if (location.isEmpty() || classification.isEmpty())
    refuse(self, QStringLiteral("The location and the classification are required."));
  if (!c.Scalar(QStringLiteral("SELECT LocationID FROM INVENTORY.tbInvLocation WHERE LocationID = ?"), Params{location}).isValid())
    refuse(self, QStringLiteral("Location %1 does not exist.").arg(location));
  if (!c.Scalar(QStringLiteral("SELECT ItemClassificationID FROM INVENTORY.tbInvClassification WHERE ItemClassificationID = ?"),
                Params{classification}).isValid())
    refuse(self, QStringLiteral("Classification %1 does not exist.").arg(classification));
  const QStringList columns{QStringLiteral("PurchaseCode"), QStringLiteral("RetailCode"), QStringLiteral("ExpenseCode"),
                            QStringLiteral("CostCode")};
  const QStringList keyColumns{QStringLiteral("LocationID"), QStringLiteral("ItemClassificationID")};
  const QVariantList keys{location, classification};
  const QStringList stored = storedLinkRow(c, QStringLiteral("tbInvClassLocation_Link"), keyColumns, keys, columns);
  QVariantList accounts;
  for (int i = 0; i < 4; ++i)
    accounts << linkedCodeArg(c, self, LinkedCode::Account, db::arg(args, i + 2), stored.value(i));
  const qint64 version = writeLinkRow(c, self, {QStringLiteral("tbInvClassLocation_Link"), keyColumns, keys, columns, accounts},
                                      rowVersionArg(db::arg(args, 6)));
  return Recordset({QStringLiteral("RowVersion")}, {Row{version}});
}

// sp_Report_UnprocessedInvoices(supplier): the posted receipts and the
// deliveries no voucher has taken up, by supplier ('' = every supplier):
// source, number, date, PO, document, location, amount (VAT included).
Recordset spReportUnprocessedInvoices(Connection& c, const QVariantList& args) {
  const QString supplier = codeArg(args, 0);
  const QString receiptsWhere = supplier.isEmpty() ? QString() : QStringLiteral(" AND H.SupplierID = ?");
  const QString deliveriesWhere = supplier.isEmpty() ? QString() : QStringLiteral(" AND A.SupplierID = ?");
  Params p;
  if (!supplier.isEmpty()) p = Params{supplier, supplier};
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT * FROM ("
          "SELECT H.SupplierID, COALESCE(S.SupplierName, H.SupplierID) AS SupplierName, 'IN' AS Source, "
          "H.RRNumber AS DocumentNo, H.TransDate, H.PONumber, COALESCE(NULLIF(H.DocNum, ''), H.TransNum) AS DocNum, "
          "COALESCE(L.Location, '') AS Location, "
          "COALESCE((SELECT CAST(SUM(D.TotalNetCost) AS BIGINT) FROM INVENTORY.tbInvRRDetails D "
          "WHERE D.RecordNumber = H.RecordNumber), 0) AS Amount "
          "FROM INVENTORY.tbInvRRHeader H LEFT JOIN INVENTORY.tbInvSupplier S ON S.SupplierID = H.SupplierID "
          "LEFT JOIN INVENTORY.tbInvLocation L ON L.LocationID = H.LocationID "
          "WHERE H.Status = 'P' AND H.SummaryCode = 'PU' AND COALESCE(H.Voucher, '') = ''%1 "
          "UNION ALL "
          "SELECT A.SupplierID, COALESCE(S.SupplierName, A.SupplierID), 'FA', A.CANum, A.TransDate, A.PONum, A.IVNum, "
          "COALESCE((SELECT E.Department FROM FIXEDASSET.tbFACADetail D JOIN FIXEDASSET.tbFADepartment E "
          "ON E.DeptID = D.DeptID WHERE D.CANum = A.CANum AND COALESCE(D.DeptID, '') <> '' ORDER BY D.LineNo LIMIT 1), ''), "
          "CAST(COALESCE(A.TotalCost, 0) + COALESCE(A.VAT, 0) AS BIGINT) "
          "FROM FIXEDASSET.tbFACAHeader A LEFT JOIN FIXEDASSET.tbFASupplier S ON S.SupplierID = A.SupplierID "
          "WHERE COALESCE(A.Voucher, '') = ''%2) U "
          "ORDER BY SupplierName, Source, TransDate, DocumentNo")
          .arg(receiptsWhere, deliveriesWhere),
      p);
}

}  // namespace

void registerPurchaseProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  registerPurchaseDocumentProcedures();
  ProcedureRegistry::add(QStringLiteral("sp_Search_SupplierFA"), spSearchSupplierFA, CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_Check_VendSupplier"), [](Connection& c, const QVariantList& a) {
    checkSupplierPayee(c, codeArg(a, 0), false);
    return Recordset();
  });
  ProcedureRegistry::add(QStringLiteral("sp_Check_VendSupplier_FA"), [](Connection& c, const QVariantList& a) {
    checkSupplierPayee(c, codeArg(a, 0), true);
    return Recordset();
  });
  ProcedureRegistry::add(QStringLiteral("sp_Insert_InvClassLocation"), spInsertInvClassLocation,
                         CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_Report_UnprocessedInvoices"), spReportUnprocessedInvoices,
                         CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
