/*
 * Reads check vouchers into plain records and finds a bank's next free check number. The list
 * queries and the single-record query share one column list and one row reader, so a header looks
 * the same whichever way it was fetched. The three list methods differ only in the filters they
 * hand to GetCollection, which builds the statement and its bound values side by side.
 * GetVoucherDetails reads the journal lines first and then works out from the stored payments,
 * checks and withholding which of them the entry form writes itself. Apart from the two pick
 * lists, which run procedures through a search window, the code here issues only SELECT
 * statements.
 */
#include "disbursements/CheckVouchers.h"

#include <QSet>

#include "database/Numbering.h"
#include "disbursements/data/DisbursementsData.h"
#include "payables/frmSearchVoucher.h"
#include "platform/forms/Form.h"
#include "platform/runtime/AppError.h"

namespace orv::disbursements {

namespace {

// The window is fetched by reference, not built here, so caption, criteria and query are set again
// before each showing. The result is read only after ShowModal returns, and an invalid result
// becomes the empty string.
QString pickCheckVoucher(const QString& procedure) {
  auto& f = forms::instance<payables::frmSearchVoucher>();
  f.SearchCaption(QStringLiteral("Check Vouchers"));
  f.Criteria(QString());
  f.QueryCall(procedure, {});
  f.ShowModal();
  return f.Valid() ? f.ResultCode() : QString();
}

// The header columns both the lists and the single record read.
const char* const kCheckVoucherHeaderColumns =
    "A.CVNo AS CVNo, A.CVDate AS CVDate, A.CVAmt AS CVAmt, A.Particular AS Particular, A.VendorID AS VendorID, "
    "A.Payee AS Payee, A.APVoucher AS APVoucher, A.Period AS Period, A.Posted AS Posted, A.Cancelled AS Cancelled, "
    "A.Encoder AS Encoder, A.TransDate AS TransDate, A.BankID AS BankID, A.APType AS APType, "
    "A.EditEncoder AS EditEncoder, A.EditTransDate AS EditTransDate, A.RowVersion AS RowVersion, "
    "B.PrintCVNo AS PrintCVNo, B.CVYear AS CVYear, B.CVMonth AS CVMonth, B.CVSeries AS CVSeries";

// Columns are read by name, so a query passed here must select them under the aliases of
// kCheckVoucherHeaderColumns. The fields only the lists fill keep their defaults.
clsCDB readCheckVoucherHeader(const db::Recordset& rs) {
  clsCDB r;
  r.CVNo = rs.Text(QStringLiteral("CVNo"));
  r.CV_Date = rs.Value(QStringLiteral("CVDate")).toDate();
  r.CVAmt = rs.Money(QStringLiteral("CVAmt"));
  r.Particular = rs.Text(QStringLiteral("Particular"));
  r.VendorID = rs.Text(QStringLiteral("VendorID"));
  r.Payee = rs.Text(QStringLiteral("Payee"));
  r.APVoucher = rs.Text(QStringLiteral("APVoucher"));
  r.Period = rs.Text(QStringLiteral("Period"));
  r.Posted = rs.Value(QStringLiteral("Posted")).toInt() != 0;
  r.Cancelled = rs.Value(QStringLiteral("Cancelled")).toInt() != 0;
  r.Encoder = rs.Text(QStringLiteral("Encoder"));
  r.TransDate = rs.Value(QStringLiteral("TransDate")).toDateTime();
  r.BankID = qint16(rs.Value(QStringLiteral("BankID")).toInt());
  r.APType = qint16(rs.Value(QStringLiteral("APType")).toInt());
  r.EditEncoder = rs.Text(QStringLiteral("EditEncoder"));
  r.EditTransDate = rs.Value(QStringLiteral("EditTransDate")).toDateTime();
  r.RowVersion = rs.Value(QStringLiteral("RowVersion")).toLongLong();
  r.PrintCVNo = rs.Text(QStringLiteral("PrintCVNo"));
  r.CVYear = rs.Text(QStringLiteral("CVYear"));
  r.CVMonth = rs.Text(QStringLiteral("CVMonth"));
  r.CVSeries = rs.Text(QStringLiteral("CVSeries"));
  // The CDB2 row is left-joined and may be absent. After this fallback PrintCVNo alone no longer
  // tells whether a printed number is stored.
  if (r.PrintCVNo.isEmpty()) r.PrintCVNo = r.CVNo;
  r.Key = QStringLiteral("K") + r.CVNo;
  return r;
}

}  // namespace

QString clsCheckVoucher::ListPending() {
  try {
    return pickCheckVoucher(QStringLiteral("sp_List_PendingVouchers"));
  }
  ORV_CATCH_RETHROW("clsCheckVoucher", "ListPending")
}

QString clsCheckVoucher::ListCVs() {
  try {
    return pickCheckVoucher(QStringLiteral("sp_SearchCV"));
  }
  ORV_CATCH_RETHROW("clsCheckVoucher", "ListCVs")
}

QList<clsCDB> clsCheckVoucher::GetPendingCheckVouchers(bool withMemos) {
  try {
    // A limit of -1 means no limit and posted 0 keeps the unposted rows; cancelled ones are left
    // out by GetCollection for every list.
    return GetCollection(true, -1, 0, QString(), QString(), withMemos);
  }
  ORV_CATCH_RETHROW("clsCheckVoucher", "GetPendingCheckVouchers")
}

QList<clsCDB> clsCheckVoucher::GetPostedCheckVouchers(const QString& period) {
  try {
    // The memo argument keeps its default of true, so posted debit memos are in this list as well.
    return GetCollection(true, -1, 1, period, QString());
  }
  ORV_CATCH_RETHROW("clsCheckVoucher", "GetPostedCheckVouchers")
}

QList<clsCDB> clsCheckVoucher::GetCheckVouchers(const QString& vendorID) {
  try {
    // Posted -1 leaves that flag untested, so posted and pending vouchers come together.
    // Descending order with the limit keeps the newest 5000.
    return GetCollection(false, 5000, -1, QString(), vendorID);
  }
  ORV_CATCH_RETHROW("clsCheckVoucher", "GetCheckVouchers")
}

// One row per voucher: its check is the one cvCheckSql picks, its count of
// paid vouchers comes from one grouped join.
QList<clsCDB> clsCheckVoucher::GetCollection(bool ascending, int limit, int posted, const QString& period,
                                             const QString& vendorID, bool withMemos) {
  // The left joins keep a voucher that has no printed number, no check or no paid vouchers. The
  // three fragments go in through one arg call, which replaces the places in a single pass, so a
  // percent sign inside a fragment is not taken for a place.
  QString sql = QStringLiteral("SELECT %1, CH.CheckNo AS CheckNo, CH.ChkDate AS ChkDate, "
                               "COALESCE(X.PaidVouchers, 0) AS PaidVouchers, COALESCE(A.VariousDr, 0) AS VariousDr "
                               "FROM CDB A LEFT JOIN CDB2 B ON B.CVNo = A.CVNo LEFT JOIN CHECKS CH ON %2 "
                               "LEFT JOIN (%3) X ON X.CVNo = A.CVNo WHERE A.Cancelled = 0")
                    .arg(QLatin1String(kCheckVoucherHeaderColumns),
                         database::cvCheckSql(QStringLiteral("CH"), QStringLiteral("A.CVNo")),
                         database::paidVoucherCountsSql());
  // Values are bound by position: each condition appended below must add its value in the same
  // step.
  db::Params params;
  if (posted >= 0) {
    sql += QStringLiteral(" AND A.Posted = ?");
    params.add(QVariant(posted));
  }
  if (!period.isEmpty()) {
    sql += QStringLiteral(" AND A.Period = ?");
    params.add(period);
  }
  if (!vendorID.isEmpty()) {
    sql += QStringLiteral(" AND A.VendorID = ?");
    params.add(vendorID);
  }
  if (!withMemos) sql += QStringLiteral(" AND NOT ") + database::debitMemoNumberSql(QStringLiteral("A.CVNo"));
  const QString dir = ascending ? QString() : QStringLiteral(" DESC");
  // The CASE fixes where undated vouchers go, since databases differ in how they sort nulls: first
  // in an ascending list (0 before 1), last in a descending one, where the limit cuts them first.
  // The direction applies to the CASE and the date only; printed number and CV number break ties
  // upwards in both.
  sql += QStringLiteral(" ORDER BY CASE WHEN A.CVDate IS NULL THEN 0 ELSE 1 END%1, A.CVDate%1, B.PrintCVNo, A.CVNo")
             .arg(dir);
  // The limit must follow the ORDER BY, so that it cuts the sorted rows.
  if (limit > 0) sql += u' ' + c_.dialect().limit(limit);
  QList<clsCDB> out;
  for (auto rs = c_.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext()) {
    clsCDB r = readCheckVoucherHeader(rs);
    // The shared reader has filled the version from the row; it is cleared because only a single
    // record carries one.
    r.RowVersion = 0;
    r.CheckNo = rs.Text(QStringLiteral("CheckNo"));
    r.CheckDate = rs.Value(QStringLiteral("ChkDate")).toDate();
    r.PaidVouchers = qint16(rs.Value(QStringLiteral("PaidVouchers")).toInt());
    r.IsVariousDr = rs.Value(QStringLiteral("VariousDr")).toInt() != 0;
    out << r;
  }
  return out;
}

// The lines the entry form writes itself, told by where it writes them:
// first one debit for each payables account of the vouchers paid, then the
// typed expenses, then one credit for each withholding account (together
// the tax withheld), and the credit of the check's bank last. A line typed
// on one of those accounts sits among the expenses and stays a typed one,
// so that a voucher reopened and saved unchanged stores the same rows.
QList<clsCDBDT> clsCheckVoucher::GetVoucherDetails(const QString& cvNo) {
  try {
    const QString cv = cvNo.trimmed();
    QList<clsCDBDT> out;
    for (auto r = c_.OpenRecordset(
             QStringLiteral("SELECT CVNo, Code, Dept, Description, Debit, Credit, Period, Posted, SeqNo, Cancelled, "
                            "Taxable FROM CDBDT WHERE CVNo = ? ORDER BY SeqNo"),
             db::Params{cv});
         !r.Eof(); r.MoveNext()) {
      clsCDBDT l;
      l.CVNo = r.Text(QStringLiteral("CVNo"));
      l.Code = r.Text(QStringLiteral("Code"));
      l.Dept = r.Text(QStringLiteral("Dept"));
      l.Description = r.Text(QStringLiteral("Description"));
      l.Debit = r.Money(QStringLiteral("Debit"));
      l.Credit = r.Money(QStringLiteral("Credit"));
      l.Period = r.Text(QStringLiteral("Period"));
      l.Posted = r.Value(QStringLiteral("Posted")).toInt() != 0;
      l.SeqNo = qint16(r.Value(QStringLiteral("SeqNo")).toInt());
      l.Cancelled = r.Value(QStringLiteral("Cancelled")).toInt() != 0;
      l.Taxable = r.Text(QStringLiteral("Taxable"));
      out << l;
    }
    // Without lines there is nothing to mark, and the four lookups below are spared.
    if (out.isEmpty()) return out;
    // Codes are trimmed and put in upper case here and in the code lambda below, so a difference
    // in case or padding does not hide a match. Being a set, it holds an account once however many
    // rows name it.
    const auto accounts = [&](const QString& sql, const db::Params& params) {
      QSet<QString> set;
      for (auto r = c_.OpenRecordset(sql, params); !r.Eof(); r.MoveNext())
        if (!r.Text(0).trimmed().isEmpty()) set.insert(r.Text(0).trimmed().toUpper());
      return set;
    };
    QSet<QString> payables = accounts(
        QStringLiteral("SELECT ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'CD' AND Amount <> 0"), db::Params{cv});
    // The bank line may be on the account stored with the uncancelled check or on that of the
    // header's bank, so either is accepted.
    const QSet<QString> banks =
        accounts(QStringLiteral("SELECT GLBank FROM CHECKS WHERE CVNo = ? AND Cancelled = 0 "
                                "UNION SELECT b.Acct FROM CDB h JOIN BANK b ON b.BankID = h.BankID WHERE h.CVNo = ?"),
                 db::Params{cv, cv});
    // The withholding account of the SYS row is added to those of the tax codes, so a credit
    // booked there is recognized too.
    QSet<QString> taxes = accounts(
        QStringLiteral("SELECT t.GLCode FROM WTAX w JOIN WTAXCODE t ON t.TaxCode = w.TaxCODE WHERE w.CVNO = ? "
                       "AND w.WHELD <> 0 UNION SELECT s.WTax FROM SYS s WHERE s.SysID = 1"),
        db::Params{cv});
    const Currency withheld =
        c_.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(WHELD), 0) FROM WTAX WHERE CVNO = ?"), db::Params{cv})
            .Money(0)
            .round2();
    const auto code = [&](qsizetype i) { return out[i].Code.trimmed().toUpper(); };
    const QString Y = QStringLiteral("Y");
    // The lines from first up to, but not including, last are those not yet marked; what is left
    // between them at the end is typed.
    qsizetype first = 0;
    qsizetype last = out.size();
    for (; first < last && payables.remove(code(first)); ++first) out[first].IsAuto = Y;
    // The bank line is taken off the end before the tax lines, which stand just above it; a debit
    // on the bank's account is left as typed.
    if (first < last && banks.contains(code(last - 1)) && out[last - 1].Debit.isZero()) out[--last].IsAuto = Y;
    // Walks up from the end until the marked credits reach the tax withheld. With 300 withheld and
    // closing credits of 200 and 100 on two tax accounts, it takes 100, then 200, and stops. With
    // nothing withheld it never starts, so a typed credit on a tax account stays typed. The
    // account is removed last, only once the other tests hold.
    for (Currency taken; taken < withheld && first < last && out[last - 1].Debit.isZero() &&
                         out[last - 1].Credit > Currency() && taxes.remove(code(last - 1));) {
      taken += out[--last].Credit;
      out[last].IsAuto = Y;
    }
    return out;
  }
  ORV_CATCH_RETHROW("clsCheckVoucher", "GetVoucherDetails")
}

QList<clsInvoice> clsCheckVoucher::GetInvoicesByVoucher(const QString& cvNo) {
  try {
    QList<clsInvoice> out;
    // The APVoucher column holds the check voucher's own number in these rows; the source keeps
    // out rows of other books under the same number.
    for (auto r = c_.OpenRecordset(QStringLiteral("SELECT * FROM INVOICE WHERE APVoucher = ? AND Source = 'CD' "
                                                  "ORDER BY SeqNo"),
                                   db::Params{cvNo.trimmed()});
         !r.Eof(); r.MoveNext()) {
      clsInvoice i;
      i.APVoucher = r.Text(QStringLiteral("APVoucher"));
      i.VendorID = r.Text(QStringLiteral("VendorID"));
      i.Invoice = r.Text(QStringLiteral("Invoice"));
      i.PO = r.Text(QStringLiteral("PO"));
      i.RR = r.Text(QStringLiteral("RR"));
      i.InvDate = r.Value(QStringLiteral("InvDate")).toDate();
      i.Amount = r.Money(QStringLiteral("Amount"));
      i.Period = r.Text(QStringLiteral("Period"));
      i.SeqNo = qint16(r.Value(QStringLiteral("SeqNo")).toInt());
      i.Source = r.Text(QStringLiteral("Source"));
      i.RecordNumber = qint16(r.Value(QStringLiteral("RecordNumber")).toInt());
      i.FGAmount = r.Money(QStringLiteral("FGAmount"));
      i.FGRecordNumber = qint16(r.Value(QStringLiteral("FGRecordNumber")).toInt());
      i.AmountDiscount = r.Money(QStringLiteral("AmountDiscount"));
      i.AmountVAT = r.Money(QStringLiteral("AmountVAT"));
      out << i;
    }
    return out;
  }
  ORV_CATCH_RETHROW("clsCheckVoucher", "GetInvoicesByVoucher")
}

std::optional<clsCDB> clsCheckVoucher::GetVoucherByNumber(const QString& cvNo) {
  try {
    // Neither flag is filtered, so posted and cancelled vouchers are found too.
    const auto rs = c_.OpenRecordset(
        QStringLiteral("SELECT %1 FROM CDB A LEFT JOIN CDB2 B ON B.CVNo = A.CVNo WHERE A.CVNo = ?")
            .arg(QLatin1String(kCheckVoucherHeaderColumns)),
        db::Params{cvNo.trimmed()});
    if (rs.Eof()) return std::nullopt;
    clsCDB r = readCheckVoucherHeader(rs);
    if (!r.CV_Date.isValid()) r.CV_Date = r.TransDate.date();
    return r;
  }
  ORV_CATCH_RETHROW("clsCheckVoucher", "GetVoucherByNumber")
}

// Returns the first gap at or after start, not the number after the highest: from 100 with 100,
// 101 and 103 used it gives 102. A negative start counts as 0. Check numbers that are not all
// digits are passed over. Nothing is reserved, so the same number comes back until a check holds
// it.
QString GetNextCheckNo(db::Connection& c, qint16 bankID, qint64 start, const QString& format) {
  try {
    qint64 n = std::max<qint64>(start, 0);
    const QString value = database::numberSql(QStringLiteral("CheckNo"));
    QSet<qint64> used;
    for (auto rs = c.OpenRecordset(QStringLiteral("SELECT %1 FROM CHECKS WHERE BankID = ? AND %2 AND %1 >= ?")
                                       .arg(value, database::allDigitsSql(QStringLiteral("CheckNo"))),
                                   db::Params{int(bankID), n});
         !rs.Eof(); rs.MoveNext())
      used.insert(rs.Value(0).toLongLong());
    while (used.contains(n)) ++n;
    return database::formatNumber(n, format);
  }
  ORV_CATCH_RETHROW("disbursements", "GetNextCheckNo")
}

}  // namespace orv::disbursements
