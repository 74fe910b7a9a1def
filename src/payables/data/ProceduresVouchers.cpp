// Stored procedures of the payables vouchers: the pick lists of pending, AP
// and unpaid vouchers, a voucher's row, the advances a voucher applies and
// the amount paid on a voucher.
// Amounts come back as Currency, dates as dates.
#include <QMap>
#include <functional>

#include "payables/data/PayablesData.h"
#include "database/ProcedureSupport.h"
#include "database/TypedRows.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Bulk.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

namespace orv::database {

QString liveLinkSql(const QString& link) {
  return QStringLiteral(
             "((%1.CVSeries = 'CD' AND EXISTS (SELECT 1 FROM CDB ld WHERE ld.CVNo = %1.CVNo"
             " AND COALESCE(ld.Cancelled, 0) = 0))"
             " OR (%1.CVSeries = 'JV' AND EXISTS (SELECT 1 FROM JV lj WHERE lj.Batch = %1.CVNo"
             " AND COALESCE(lj.Cancelled, 0) = 0))"
             " OR (%1.CVSeries = 'AR' AND EXISTS (SELECT 1 FROM AR la WHERE la.Batch = %1.CVNo))"
             " OR (%1.CVSeries = 'CR' AND EXISTS (SELECT 1 FROM CRB lr WHERE lr.Batch = %1.CVNo)))")
      .arg(link);
}

namespace {
// The links that count as paid, both forms of it read them: the live links
// of alias p that also meet `also`.
QString paidLinksSql(const QString& also) {
  return liveLinkSql(QStringLiteral("p")) + (also.isEmpty() ? QString() : QStringLiteral(" AND ") + also);
}
}  // namespace

QString paidSql(const QString& item, const QString& also) {
  return QStringLiteral("CAST((SELECT COALESCE(SUM(p.Amount), 0) FROM APCDB p WHERE p.APVoucher = %1 AND %2) AS BIGINT)")
      .arg(item, paidLinksSql(also));
}

QString paidByItemSql(const QString& also) {
  return QStringLiteral("(SELECT p.APVoucher AS Item, CAST(SUM(p.Amount) AS BIGINT) AS Paid FROM APCDB p WHERE %1"
                        " GROUP BY p.APVoucher)")
      .arg(paidLinksSql(also));
}

QString openingSql(const QString& ap) {
  return QStringLiteral(
             "CASE WHEN EXISTS (SELECT 1 FROM VouchersPayable bb WHERE bb.Voucher = %1.Voucher AND bb.Source = 'BB')"
             " THEN CAST((SELECT SUM(bb.Credit - bb.Debit) FROM VouchersPayable bb"
             " WHERE bb.Voucher = %1.Voucher AND bb.Source = 'BB') AS BIGINT)"
             " ELSE %1.Amount END")
      .arg(ap);
}

QString beginningBalancesSql(const QString& voucherCondition) {
  return QStringLiteral(
             "SELECT bb.Voucher AS Voucher, CAST(SUM(bb.Credit - bb.Debit) AS BIGINT) AS Opening"
             " FROM VouchersPayable bb WHERE bb.Source = 'BB' AND bb.Voucher %1 GROUP BY bb.Voucher")
      .arg(voucherCondition);
}

QString linkDateSql(const QString& link) {
  return QStringLiteral(
             "(CASE %1.CVSeries WHEN 'CD' THEN (SELECT pd.CVDate FROM CDB pd WHERE pd.CVNo = %1.CVNo)"
             " WHEN 'JV' THEN (SELECT pj.BatchDate FROM JV pj WHERE pj.Batch = %1.CVNo)"
             " WHEN 'AR' THEN (SELECT pa.BatchDate FROM AR pa WHERE pa.Batch = %1.CVNo)"
             " WHEN 'CR' THEN (SELECT pr.BatchDate FROM CRB pr WHERE pr.Batch = %1.CVNo) END)")
      .arg(link);
}

QString voucherAccountSql(const QString& ap) {
  return QStringLiteral(
             "COALESCE((SELECT vb.Acct FROM VouchersPayable vb WHERE vb.Voucher = %1.Voucher AND vb.Source = 'BB'"
             " AND vb.Acct <> '' ORDER BY vb.SeqNo LIMIT 1), NULLIF(%1.Acct, ''),"
             " (SELECT vs.APAcct FROM SYS vs WHERE vs.SysID = 1))")
      .arg(ap);
}

namespace {
// The accounts a payables item can be on: the settings' two, the payable
// types', the vouchers' and their beginning balances', and the links'.
const QString kPayablesAccounts = QStringLiteral(
    "(SELECT s1.APAcct AS Code FROM SYS s1 WHERE s1.SysID = 1"
    " UNION SELECT s2.apnontrade FROM SYS s2 WHERE s2.SysID = 1"
    " UNION SELECT t.APAcct FROM APTYPE t"
    " UNION SELECT a.Acct FROM AP a"
    " UNION SELECT b.Acct FROM VouchersPayable b WHERE b.Source = 'BB'"
    " UNION SELECT k.ACCT FROM APCDB k)");
}  // namespace

QString voidedCheckVoucherSql(const QString& cv, const QString& byDay) {
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM CHECKS vk WHERE vk.CVNo = %1 AND vk.Cancelled = 0 AND vk.AdjustBook = 'JV'"
             " AND vk.Date_Adjusted IS NOT NULL%2"
             " AND EXISTS (SELECT 1 FROM JV vj WHERE vj.Batch = vk.Batch AND COALESCE(vj.Cancelled, 0) = 0))")
      .arg(cv, byDay.isEmpty() ? QString() : QStringLiteral(" AND vk.Date_Adjusted <= ") + byDay);
}

QString registryAccountSql(const QString& registry) {
  return QStringLiteral(
             "COALESCE((SELECT MIN(NULLIF(rk.ACCT, '')) FROM APCDB rk WHERE rk.APVoucher = %1.Voucher"
             " AND rk.CVSeries = %1.Source AND rk.CVNo = %1.DocNum), (SELECT rs.APAcct FROM SYS rs WHERE rs.SysID = 1))")
      .arg(registry);
}

QString unappliedItemsSql() {
  return QStringLiteral(
             "(SELECT w.*, CASE WHEN w.Balance < 0 THEN 'Unapplied payment' ELSE 'Unapplied credit' END AS Label FROM ("
             // The CD documents: their lines on each payables account less
             // the links they made to that account's items dated by the day
             // (a cancelled voucher is no item: what was paid on it is on
             // account).
             "SELECT o.Account AS Account, COALESCE(d.VendorID, '') AS VendorID,"
             " COALESCE(ve.Company, d.Payee, '') AS Payee, d.CVNo AS Document,"
             " CASE WHEN COALESCE(d2.PrintCVNo, '') <> '' THEN d2.PrintCVNo ELSE d.CVNo END AS Shown,"
             " d.CVDate AS ReportDate, COALESCE(d.Particular, '') AS Particulars, CAST(-o.OpenAmount AS BIGINT) AS Balance"
             " FROM (SELECT m.CVNo AS CVNo, m.Account AS Account, CAST(SUM(m.Amount) AS BIGINT) AS OpenAmount FROM ("
             "SELECT ol.CVNo AS CVNo, ol.Code AS Account, ol.Debit - ol.Credit AS Amount FROM CDBDT ol"
             " WHERE ol.Code IN (SELECT pa.Code FROM %1 pa WHERE pa.Code <> '')"
             " UNION ALL SELECT ok.CVNo, CASE WHEN x.Voucher IS NULL THEN COALESCE(NULLIF(ok.ACCT, ''), ks.APAcct)"
             " ELSE %2 END, -ok.Amount"
             " FROM APCDB ok LEFT JOIN AP x ON x.Voucher = ok.APVoucher LEFT JOIN Vouchers xr ON xr.Voucher = ok.APVoucher"
             " CROSS JOIN SYS ks"
             " WHERE ks.SysID = 1 AND ok.CVSeries = 'CD' AND COALESCE(x.Cancelled, 0) = 0"
             " AND COALESCE(x.VoucherDate, xr.VoucherDate, ?) <= ?) m GROUP BY m.CVNo, m.Account) o"
             " JOIN CDB d ON d.CVNo = o.CVNo LEFT JOIN CDB2 d2 ON d2.CVNo = d.CVNo"
             " LEFT JOIN VEND ve ON ve.VendorID = d.VendorID"
             " WHERE o.OpenAmount <> 0 AND d.Cancelled = 0 AND d.CVDate <= ? AND NOT %5"
             " UNION ALL"
             // The registry vouchers: what was linked to them by then.
             " SELECT r.Account, COALESCE(rv.VendorID, ''), COALESCE(rve.Company, rd.Payee, ''), r.Item, r.Item,"
             " rv.VoucherDate, COALESCE(rd.Particular, ''), CAST(-r.Paid AS BIGINT)"
             " FROM (SELECT p.APVoucher AS Item, COALESCE(NULLIF(p.ACCT, ''), rs.APAcct) AS Account,"
             " CAST(SUM(p.Amount) AS BIGINT) AS Paid FROM APCDB p CROSS JOIN SYS rs"
             " WHERE rs.SysID = 1 AND %3 AND %4 <= ? AND NOT EXISTS (SELECT 1 FROM AP rx WHERE rx.Voucher = p.APVoucher)"
             " GROUP BY p.APVoucher, COALESCE(NULLIF(p.ACCT, ''), rs.APAcct)) r"
             " LEFT JOIN Vouchers rv ON rv.Voucher = r.Item LEFT JOIN VEND rve ON rve.VendorID = rv.VendorID"
             " LEFT JOIN CDB rd ON rd.CVNo = rv.DocNum AND rv.Source = 'CD'"
             " WHERE r.Paid <> 0 AND (rv.VoucherDate IS NULL OR rv.VoucherDate <= ?)"
             " UNION ALL"
             // The journal batches dated by the day: what they paid on AP
             // vouchers dated after it. A batch that voids a check goes with
             // its check voucher.
             " SELECT j.Account, j.VendorID, COALESCE(je.Company, ''), j.Batch, j.Batch, j.BatchDate, '',"
             " CAST(-SUM(j.Amount) AS BIGINT)"
             " FROM (SELECT %6 AS Account, COALESCE(jx.VendorID, '') AS VendorID, jp.CVNo AS Batch,"
             " %7 AS BatchDate, jp.Amount AS Amount FROM APCDB jp JOIN AP jx ON jx.Voucher = jp.APVoucher"
             " WHERE jp.CVSeries <> 'CD' AND %8 AND jx.VoucherDate > ? AND %7 <= ?"
             " AND NOT EXISTS (SELECT 1 FROM CHECKS jk WHERE jp.CVSeries = 'JV' AND jk.Batch = jp.CVNo"
             " AND jk.AdjustBook = 'JV' AND jk.Cancelled = 0)) j"
             " LEFT JOIN VEND je ON je.VendorID = j.VendorID"
             " GROUP BY j.Account, j.VendorID, je.Company, j.Batch, j.BatchDate HAVING SUM(j.Amount) <> 0) w)")
      .arg(kPayablesAccounts, voucherAccountSql(QStringLiteral("x")), liveLinkSql(QStringLiteral("p")),
           linkDateSql(QStringLiteral("p")), voidedCheckVoucherSql(QStringLiteral("d.CVNo"), QStringLiteral("?")),
           voucherAccountSql(QStringLiteral("jx")), linkDateSql(QStringLiteral("jp")), liveLinkSql(QStringLiteral("jp")));
}

namespace {
// What the open amount of a CD document adds up, both forms of it: its
// lines on the account (alias ol), less the links it made (alias ok) to
// items of that account.
const QString kCdLineAmount = QStringLiteral("ol.Debit - ol.Credit");
const QString kCdLinkAmount = QStringLiteral("ok.Amount");
const QString kCdLinks = QStringLiteral("ok.CVSeries = 'CD'");

// The account a CD link (alias ok) is on: the account of the AP voucher it
// pays, else its own, else the settings' payables account (as the unapplied
// items count it).
QString cdLinkAccountSql() {
  return QStringLiteral(
             "CASE WHEN EXISTS (SELECT 1 FROM AP lx WHERE lx.Voucher = ok.APVoucher)"
             " THEN (SELECT %1 FROM AP lx WHERE lx.Voucher = ok.APVoucher)"
             " ELSE COALESCE(NULLIF(ok.ACCT, ''), (SELECT ls.APAcct FROM SYS ls WHERE ls.SysID = 1)) END")
      .arg(voucherAccountSql(QStringLiteral("lx")));
}
}  // namespace

QString cdOpenAmountSql(const QString& cv, const QString& account) {
  return QStringLiteral(
             "CAST(COALESCE((SELECT SUM(%3) FROM CDBDT ol WHERE ol.CVNo = %1 AND ol.Code = %2), 0)"
             " - COALESCE((SELECT SUM(%4) FROM APCDB ok WHERE %5 AND ok.CVNo = %1 AND %6 = %2), 0) AS BIGINT)")
      .arg(cv, account, kCdLineAmount, kCdLinkAmount, kCdLinks, cdLinkAccountSql());
}

// The lines and the links each summed by document in one pass (the indexes
// of the account's lines and of the CD links hold the amounts), then joined.
// The account is bound twice.
QString cdOpenAmountsSql(const QString& account) {
  return QStringLiteral(
             "(SELECT n.CVNo AS Document, CAST(n.Net - COALESCE(k.Linked, 0) AS BIGINT) AS OpenAmount"
             " FROM (SELECT ol.CVNo AS CVNo, SUM(%2) AS Net FROM CDBDT ol WHERE ol.Code = %1 GROUP BY ol.CVNo) n"
             " LEFT JOIN (SELECT ok.CVNo AS CVNo, SUM(%3) AS Linked FROM APCDB ok WHERE %4 AND %5 = %1"
             " GROUP BY ok.CVNo) k"
             " ON k.CVNo = n.CVNo WHERE n.Net - COALESCE(k.Linked, 0) <> 0)")
      .arg(account, kCdLineAmount, kCdLinkAmount, kCdLinks, cdLinkAccountSql());
}

Currency cdOpenAmount(db::Connection& c, const QString& cvNo, const QString& account) {
  return Currency::fromVariant(
      c.Scalar(QStringLiteral("SELECT %1").arg(cdOpenAmountSql(QStringLiteral("?"), QStringLiteral("?"))),
               db::Params{cvNo.trimmed(), account.trimmed(), cvNo.trimmed(), account.trimmed()}),
      true);
}

namespace {
// The account the stored open amounts are for.
const QString kStoredOpenAccount = QStringLiteral("(SELECT so.APOpenAcct FROM SYS so WHERE so.SysID = 1)");

// What a header keeps: the open amount of a document with a line on the
// account, else 0 (the credits list leaves such a document out).
QString storedOpenAmountSql() {
  return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM CDBDT sl WHERE sl.CVNo = CDB.CVNo AND sl.Code = %1) THEN %2 "
                        "ELSE 0 END")
      .arg(kStoredOpenAccount, cdOpenAmountSql(QStringLiteral("CDB.CVNo"), kStoredOpenAccount));
}
}  // namespace

void refreshCDOpenAmounts(db::Connection& c, const QStringList& cvNos) {
  QStringList cvs;
  for (const QString& cv : cvNos)
    if (!cv.trimmed().isEmpty() && !cvs.contains(cv.trimmed(), Qt::CaseInsensitive)) cvs << cv.trimmed();
  if (cvs.isEmpty()) return;
  const QString set = QStringLiteral("UPDATE CDB SET APOpen = %1 WHERE ").arg(storedOpenAmountSql());
  if (cvs.size() == 1) {
    c.Execute(set + QStringLiteral("CVNo = ?"), db::Params{cvs.first()});
    return;
  }
  c.Execute(set + QStringLiteral("CVNo ") + db::valuesInSql(c), db::Params{db::valuesParam(cvs)});
}

void refreshAllCDOpenAmounts(db::Connection& c, bool onlyIfStale) {
  if (onlyIfStale && c.Scalar(QStringLiteral("SELECT 1 FROM SYS WHERE SysID = 1 AND ((APOpenAcct IS NULL AND APAcct "
                                             "IS NOT NULL) OR APOpenAcct <> APAcct)"))
                         .isValid() == false)
    return;
  db::Transaction t(c);
  c.Execute(QStringLiteral("UPDATE SYS SET APOpenAcct = APAcct WHERE SysID = 1"));
  c.Execute(QStringLiteral("UPDATE CDB SET APOpen = %1").arg(storedOpenAmountSql()));
  t.commit();
}

namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// Two decimals, or four when the amount has them: 1,234.50; 1,234.5050.
QString amountText(Currency c) {
  return c.format(c.raw() % 100 == 0 ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.0000"));
}

// The invoice numbers of AP vouchers, joined by ", " in their order.
QMap<QString, QString> invoiceLists(Connection& c, const QString& where, const Params& params) {
  QMap<QString, QString> out;
  c.ForEachRow(QStringLiteral("SELECT i.APVoucher, i.Invoice FROM INVOICE i WHERE i.Source = 'AP' AND ") + where +
                   QStringLiteral(" ORDER BY i.APVoucher, i.SeqNo"),
               params, [&](const QStringList&, const db::Row& row) {
                 const QString invoice = row.value(1).toString().trimmed();
                 if (invoice.isEmpty()) return true;
                 QString& list = out[row.value(0).toString().toUpper()];
                 if (!list.isEmpty()) list += QStringLiteral(", ");
                 list += invoice;
                 return true;
               });
  return out;
}

// Adds a text column after the others.
Recordset withColumn(const Recordset& rs, const QString& name, const std::function<QVariant(const db::Row&)>& value) {
  QStringList names = rs.FieldNames();
  names << name;
  QVector<db::Row> rows = rs.Rows();
  for (db::Row& row : rows) row << value(row);
  return Recordset(names, rows);
}

// The flag of a one-argument call: 1 or 0, as a number or a text.
int flagArgument(const QVariant& v, const char* procedure) {
  const QString s = v.toString().trimmed();
  if (s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return 1;
  if (s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return 0;
  refuse(procedure, QStringLiteral("The pending-list flag must be 1 or 0, not \"%1\".").arg(s));
}

// sp_List_PendingVouchers()       → the pending check vouchers: CVNo, Payee,
//                                    CVDate, CVAmt, PrintCVNo;
// sp_List_PendingVouchers(flag)   → the pending AP vouchers: Voucher, Payee,
//                                    VoucherDate, Amount, PrintVoucher; flag 1
//                                    lists the supplier vouchers made from
//                                    receipts, 0 the others;
// sp_List_PendingVouchers('DM')   → the pending debit memos: CVNo, Payee,
//                                    CVDate, CVAmt.
// Pending: not cancelled and not posted. The amount is the fourth column,
// the one the pick list aligns right. By number.
Recordset spListPendingVouchers(Connection& c, const QVariantList& args) {
  if (args.isEmpty()) {
    return typedRows(c.OpenRecordset(QStringLiteral(
                     "SELECT d.CVNo AS \"CVNo\", d.Payee AS \"Payee\", d.CVDate AS \"CVDate\", d.CVAmt AS \"CVAmt\","
                     " COALESCE(d2.PrintCVNo, '') AS \"PrintCVNo\" FROM CDB d LEFT JOIN CDB2 d2 ON d2.CVNo = d.CVNo"
                     " WHERE d.Cancelled = 0 AND d.Posted = 0 ORDER BY d.CVNo")),
                 {QStringLiteral("CVAmt")}, {QStringLiteral("CVDate")});
  }
  if (args.first().toString().trimmed().compare(QLatin1String("DM"), Qt::CaseInsensitive) == 0) {
    // ('DM') → the pending debit memos: numbered "DM", without a check.
    return typedRows(c.OpenRecordset(QStringLiteral(
                     "SELECT d.CVNo AS \"CVNo\", d.Payee AS \"Payee\", d.CVDate AS \"CVDate\", d.CVAmt AS \"CVAmt\""
                     " FROM CDB d WHERE d.Cancelled = 0 AND d.Posted = 0 AND d.CVNo LIKE 'DM%'"
                     " AND NOT EXISTS (SELECT 1 FROM CHECKS k WHERE k.CVNo = d.CVNo) ORDER BY d.CVNo")),
                 {QStringLiteral("CVAmt")}, {QStringLiteral("CVDate")});
  }
  const int fromReceipts = flagArgument(args.first(), "sp_List_PendingVouchers");
  return typedRows(c.OpenRecordset(QStringLiteral(
                   "SELECT a.Voucher AS \"Voucher\", a.Payee AS \"Payee\", a.VoucherDate AS \"VoucherDate\","
                   " a.Amount AS \"Amount\", COALESCE(a2.PrintVoucher, '') AS \"PrintVoucher\""
                   " FROM AP a LEFT JOIN AP2 a2 ON a2.Voucher = a.Voucher"
                   " WHERE a.FromRR = ? AND a.Posted = 0 AND a.Cancelled = 0 ORDER BY a.Voucher"),
                               Params{fromReceipts}),
               {QStringLiteral("Amount")}, {QStringLiteral("VoucherDate")});
}

// sp_Load_AP(voucher) → the voucher's AP row, with PrintVoucher, APTypeDesc
// and Invoice (its invoice numbers joined by ", "); no row for a number not
// on file. The number is trimmed.
Recordset spLoadAP(Connection& c, const QVariantList& args) {
  const QString voucher = codeArg(args, 0);
  const Recordset rs = typedRows(
      c.OpenRecordset(QStringLiteral("SELECT a.*, COALESCE(a2.PrintVoucher, '') AS PrintVoucher, t.Description AS APTypeDesc"
                                     " FROM AP a LEFT JOIN AP2 a2 ON a2.Voucher = a.Voucher"
                                     " LEFT JOIN APTYPE t ON t.Code = a.APType WHERE a.Voucher = ?"),
                      Params{voucher}),
      {QStringLiteral("Amount")}, {QStringLiteral("VoucherDate"), QStringLiteral("DueDate")});
  const QMap<QString, QString> invoices = invoiceLists(c, QStringLiteral("i.APVoucher = ?"), Params{voucher});
  const int v = rs.FieldIndex(QStringLiteral("Voucher"));
  return withColumn(rs, QStringLiteral("Invoice"),
                    [&](const db::Row& row) { return invoices.value(row.value(v).toString().toUpper()); });
}

// sp_SearchAP() → every AP voucher, newest first: Voucher, PrintVoucher,
// VoucherDate, Payee, Amount, Status ("Cancelled", "Posted", "Approved" or "").
Recordset spSearchAP(Connection& c, const QVariantList&) {
  return typedRows(c.OpenRecordset(QStringLiteral(
                   "SELECT a.Voucher AS \"Voucher\", COALESCE(a2.PrintVoucher, '') AS \"PrintVoucher\","
                   " a.VoucherDate AS \"VoucherDate\", a.Payee AS \"Payee\", a.Amount AS \"Amount\","
                   " CASE WHEN a.Cancelled <> 0 THEN 'Cancelled' WHEN a.Posted <> 0 THEN 'Posted'"
                   " WHEN a.ApprovedDate IS NOT NULL THEN 'Approved' ELSE '' END AS \"Status\""
                   " FROM AP a LEFT JOIN AP2 a2 ON a2.Voucher = a.Voucher"
                   " ORDER BY CASE WHEN a.VoucherDate IS NULL THEN 1 ELSE 0 END, a.VoucherDate DESC, a.Voucher DESC")),
               {QStringLiteral("Amount")}, {QStringLiteral("VoucherDate")});
}

// The book a paying document's links carry (APCDB.CVSeries) for a source
// code as the callers write it.
QString seriesOf(const QString& source) {
  const QString s = source.trimmed().toUpper();
  return s == QLatin1String("CV") ? QStringLiteral("CD") : s;
}

bool isBookCode(const QString& text) {
  static const QStringList books{QStringLiteral("AP"), QStringLiteral("CD"), QStringLiteral("CV"),
                                 QStringLiteral("JV"), QStringLiteral("AR"), QStringLiteral("CR")};
  return books.contains(text.trimmed().toUpper());
}

// sp_Load_VouchersToPay, by the number of arguments:
//   (payee, CV number, 'CV', various)  a check voucher; various '1' takes
//                                      the vouchers of every doctor payee;
//   (payee, source, document)          a document of that book;
//   (payee, document)                  a CD document ("NEW" when unsaved);
//   (payee, source)                    when the second value is a book code.
// → APVoucher, Invoice, APVAmount, APVBalance, AmtToPay, APVDate, DueDate,
//   Trade, InvoiceList, Payee, Acct, PrintVoucher.
// Items: the payee's live AP vouchers not adjusted by a JV batch, and its
// registry vouchers other than the document's own, each on its own account
// (registryAccountSql) and trade when that is the settings' payables
// account. A CD document pays only
// approved vouchers, except those it already pays. APVAmount is the
// opening, APVBalance the balance before this document, AmtToPay this
// document's links. Only rows with a balance or an amount to pay, by due
// date then number. Read only.
//
// Four reads whatever the number of vouchers: the payee's items in their
// order, then by their numbers their beginning balances, their links
// summed by item and their invoices; the figures are put together here. None joins a grouped
// table, so a plan made on old statistics cannot run a grouping once a row.
Recordset spLoadVouchersToPay(Connection& c, const QVariantList& args) {
  const QString payee = codeArg(args, 0);
  QString series, document;
  bool various = false;
  if (args.size() >= 4) {
    document = codeArg(args, 1);
    series = seriesOf(codeArg(args, 2));
    various = codeArg(args, 3) == QLatin1String("1");
  } else if (args.size() == 3) {
    series = seriesOf(codeArg(args, 1));
    document = codeArg(args, 2);
  } else if (isBookCode(codeArg(args, 1))) {
    series = seriesOf(codeArg(args, 1));
  } else {
    series = QStringLiteral("CD");
    document = codeArg(args, 1);
  }
  const bool approvedOnly = series == QLatin1String("CD");
  const auto whose = [&](const QString& column, Params& params) {
    if (various) return column + QStringLiteral(" IN (SELECT e.VendorID FROM VEND e WHERE e.Class = 'D')");
    params.add(payee);
    return column + QStringLiteral(" = ?");
  };

  // The items, in the list's order: the AP vouchers with their amounts and
  // approval, then the registry vouchers.
  Params params;
  const QString apWhose = whose(QStringLiteral("a.VendorID"), params);
  const QString registryWhose = whose(QStringLiteral("v.VendorID"), params);
  params.add(series).add(document);
  const QString itemsSql = QStringLiteral(
      "SELECT t.APVoucher, t.Registry, t.Amount, t.Approved, t.APVDate, t.DueDate, t.Trade, t.Payee, t.Acct,"
      " t.PrintVoucher FROM ("
      "SELECT a.Voucher AS APVoucher, 0 AS Registry, a.Amount AS Amount,"
      " CASE WHEN a.ApprovedDate IS NULL THEN 0 ELSE 1 END AS Approved,"
      " a.VoucherDate AS APVDate, a.DueDate AS DueDate, a.Trade AS Trade, a.Payee AS Payee,"
      " CASE WHEN COALESCE(a.Acct, '') = '' THEN (SELECT s.APAcct FROM SYS s LIMIT 1) ELSE a.Acct END AS Acct,"
      " COALESCE(a2.PrintVoucher, '') AS PrintVoucher"
      " FROM AP a LEFT JOIN AP2 a2 ON a2.Voucher = a.Voucher"
      " WHERE %1 AND a.Cancelled = 0 AND COALESCE(a.BATCH, '') = ''"
      " UNION ALL SELECT v.Voucher, 1, 0, 1, v.VoucherDate, v.VoucherDate,"
      " CASE WHEN %3 = (SELECT s.APAcct FROM SYS s WHERE s.SysID = 1) THEN 1 ELSE 0 END, COALESCE(e.Company, ''),"
      " %3, ''"
      " FROM Vouchers v LEFT JOIN VEND e ON e.VendorID = v.VendorID"
      " WHERE %2 AND NOT (COALESCE(v.Source, '') = ? AND COALESCE(v.DocNum, '') = ?)"
      " AND NOT EXISTS (SELECT 1 FROM AP x WHERE x.Voucher = v.Voucher)"
      ") t ORDER BY CASE WHEN t.DueDate IS NULL THEN 1 ELSE 0 END, t.DueDate, t.APVoucher")
      .arg(apWhose, registryWhose, registryAccountSql(QStringLiteral("v")));
  const Recordset items = c.OpenRecordset(itemsSql, params);

  // Their links summed by item: this document's (all of them, and how
  // many), the other live documents', and for a registry voucher the live
  // link of the document that made it (its opening).
  struct Links {
    Currency own, others, made;
    qint64 ownLinks = 0;
  };
  QHash<QString, Links> links;
  QStringList numbers;
  numbers.reserve(items.Rows().size());
  for (const db::Row& r : items.Rows()) numbers << r.value(0).toString();
  // The openings of those with beginning-balance lines (the others open at
  // their amount).
  QHash<QString, Currency> beginning;
  if (!numbers.isEmpty()) {
    c.ForEachRow(beginningBalancesSql(db::valuesInSql(c)), Params{db::valuesParam(numbers)},
                 [&](const QStringList&, const db::Row& r) {
                   beginning.insert(r.value(0).toString().toUpper(), Currency::fromVariant(r.value(1), true));
                   return true;
                 });
    const QString own = QStringLiteral("(p.CVSeries = ? AND p.CVNo = ?)");
    const QString live = liveLinkSql(QStringLiteral("p"));
    Params linkParams;
    for (int i = 0; i < 3; ++i) linkParams.add(series).add(document);
    linkParams.add(db::valuesParam(numbers));
    c.ForEachRow(
        QStringLiteral("SELECT p.APVoucher, CAST(SUM(CASE WHEN %1 THEN p.Amount ELSE 0 END) AS BIGINT),"
                       " SUM(CASE WHEN %1 THEN 1 ELSE 0 END),"
                       " CAST(SUM(CASE WHEN NOT %1 AND %2 THEN p.Amount ELSE 0 END) AS BIGINT),"
                       " CAST(SUM(CASE WHEN r.Voucher IS NOT NULL AND p.CVSeries = r.Source AND p.CVNo = r.DocNum"
                       " AND %2 THEN p.Amount ELSE 0 END) AS BIGINT)"
                       " FROM APCDB p LEFT JOIN Vouchers r ON r.Voucher = p.APVoucher"
                       " WHERE p.APVoucher %3 GROUP BY p.APVoucher")
            .arg(own, live, db::valuesInSql(c)),
        linkParams, [&](const QStringList&, const db::Row& r) {
          Links& l = links[r.value(0).toString().toUpper()];
          l.own += Currency::fromVariant(r.value(1), true);
          l.ownLinks += r.value(2).toLongLong();
          l.others += Currency::fromVariant(r.value(3), true);
          l.made += Currency::fromVariant(r.value(4), true);
          return true;
        });
  }

  // The invoices of the AP vouchers among them, read by number.
  QStringList apNumbers;
  for (const db::Row& r : items.Rows())
    if (r.value(1).toInt() == 0) apNumbers << r.value(0).toString();
  const QMap<QString, QString> invoices =
      apNumbers.isEmpty() ? QMap<QString, QString>()
                          : invoiceLists(c, QStringLiteral("i.APVoucher ") + db::valuesInSql(c),
                                         Params{db::valuesParam(apNumbers)});
  // One column order for every caller; the pick list reads the first six.
  QStringList names{QStringLiteral("APVoucher"), QStringLiteral("Invoice"), QStringLiteral("APVAmount"),
                    QStringLiteral("APVBalance"), QStringLiteral("AmtToPay"), QStringLiteral("APVDate"),
                    QStringLiteral("DueDate"), QStringLiteral("Trade"), QStringLiteral("InvoiceList"),
                    QStringLiteral("Payee"), QStringLiteral("Acct"), QStringLiteral("PrintVoucher")};
  QVector<db::Row> rows;
  for (const db::Row& r : items.Rows()) {
    const QString key = r.value(0).toString().toUpper();
    const Links l = links.value(key);
    const bool registry = r.value(1).toInt() != 0;
    // A CD document pays approved vouchers and those it pays already.
    if (!registry && approvedOnly && r.value(3).toInt() == 0 && l.ownLinks == 0) continue;
    const Currency opening =
        registry ? -l.made : beginning.value(key, Currency::fromVariant(r.value(2), true));
    const Currency balance = registry ? -l.others : opening - l.others;
    if (balance.isZero() && l.own.isZero()) continue;
    const QString list = invoices.value(key);
    rows << db::Row{r.value(0), list, QVariant::fromValue(opening), QVariant::fromValue(balance),
                    QVariant::fromValue(l.own), dateValue(r.value(4)), dateValue(r.value(5)),
                    QVariant(r.value(6).toInt() != 0), list, r.value(7), r.value(8), r.value(9)};
  }
  return Recordset(names, rows);
}

// The account advances to suppliers are debited to: the ADVANCESTOSUPPLIERCODE
// setting, the client's own row first.
QString advancesAccount(Connection& c) {
  return c
      .Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ADVANCESTOSUPPLIERCODE'"
                             " AND (Client = (SELECT s.Client FROM SYS s LIMIT 1) OR COALESCE(Client, '') = '')"
                             " ORDER BY CASE WHEN COALESCE(Client, '') = '' THEN 1 ELSE 0 END LIMIT 1"))
      .toString()
      .trimmed();
}

// The advances of a payee, each a live CD document of the payee that debits
// the advances account and whose check is not cancelled, voided or staled:
// CVNo, DisplayCVNo, CVDate, Amount (the debit), Balance (the amount less
// what other live vouchers apply, `voucher` being the voucher that asks;
// "" for a new one), AmountToApply (what that voucher applies), Particulars.
// `cvNo` non-empty keeps only that document.
Recordset advancesOf(Connection& c, const QString& payee, const QString& voucher, const QString& cvNo) {
  const QString account = advancesAccount(c);
  Params params;
  params.add(voucher).add(voucher).add(account).add(payee);
  QString sql = QStringLiteral(
      "SELECT d.CVNo AS CVNo, COALESCE(NULLIF(d2.PrintCVNo, ''), d.CVNo) AS DisplayCVNo, d.CVDate AS CVDate,"
      " x.Amount AS Amount,"
      " CAST(x.Amount - COALESCE((SELECT SUM(v.Amount) FROM ADVANCES v JOIN AP a ON a.Voucher = v.Voucher"
      "   WHERE v.CVNo = d.CVNo AND a.Cancelled = 0 AND v.Voucher <> ?), 0) AS BIGINT) AS Balance,"
      " CAST(COALESCE((SELECT SUM(v.Amount) FROM ADVANCES v WHERE v.CVNo = d.CVNo AND v.Voucher = ?), 0) AS BIGINT)"
      "   AS AmountToApply,"
      " d.Particular AS Particulars"
      " FROM CDB d"
      " JOIN (SELECT t.CVNo AS CVNo, CAST(SUM(t.Debit - t.Credit) AS BIGINT) AS Amount FROM CDBDT t"
      "   WHERE t.Code = ? GROUP BY t.CVNo) x ON x.CVNo = d.CVNo"
      " LEFT JOIN CDB2 d2 ON d2.CVNo = d.CVNo"
      " WHERE d.VendorID = ? AND d.Cancelled = 0 AND x.Amount > 0"
      " AND NOT EXISTS (SELECT 1 FROM CHECKS k WHERE k.CVNo = d.CVNo"
      "   AND (k.Cancelled <> 0 OR k.Date_Adjusted IS NOT NULL OR COALESCE(k.AdjustBook, '') <> ''))");
  if (!cvNo.isEmpty()) {
    sql += QStringLiteral(" AND d.CVNo = ?");
    params.add(cvNo);
  }
  sql += QStringLiteral(" ORDER BY CASE WHEN d.CVDate IS NULL THEN 1 ELSE 0 END, d.CVDate, d.CVNo");
  if (account.isEmpty()) return Recordset();
  return typedRows(c.OpenRecordset(sql, params),
               {QStringLiteral("Amount"), QStringLiteral("Balance"), QStringLiteral("AmountToApply")},
               {QStringLiteral("CVDate")});
}

// The internal number of the voucher an advances call names: a printed
// number first, then an internal one; "" for a voucher not saved yet.
QString resolveVoucher(Connection& c, const QString& number) {
  if (number.isEmpty()) return {};
  const QVariant internal =
      c.Scalar(QStringLiteral("SELECT Voucher FROM AP2 WHERE PrintVoucher = ? AND PrintVoucher <> ''"), Params{number});
  if (internal.isValid() && !internal.isNull()) return internal.toString();
  const QVariant own = c.Scalar(QStringLiteral("SELECT Voucher FROM AP WHERE Voucher = ?"), Params{number});
  return own.isValid() && !own.isNull() ? own.toString() : QString();
}

// sp_Load_AdvancesToApply(payee, voucher) → Mark ('X' when the voucher
// applies some of it), CVNo, DisplayCVNo, CVDate, Amount, Balance,
// AmountToApply, Particulars, DocSource ('CD'): the payee's advances that
// have something left for the voucher or that it applies, oldest first. The
// voucher is its printed or internal number, anything else a new voucher.
// Read only.
Recordset spLoadAdvancesToApply(Connection& c, const QVariantList& args) {
  const QString voucher = resolveVoucher(c, codeArg(args, 1));
  const Recordset rs = advancesOf(c, codeArg(args, 0), voucher, QString());
  const QStringList names{QStringLiteral("Mark"),          QStringLiteral("CVNo"),        QStringLiteral("DisplayCVNo"),
                          QStringLiteral("CVDate"),        QStringLiteral("Amount"),      QStringLiteral("Balance"),
                          QStringLiteral("AmountToApply"), QStringLiteral("Particulars"), QStringLiteral("DocSource")};
  QVector<db::Row> rows;
  for (const db::Row& r : rs.Rows()) {
    const Currency balance = r.value(4).value<Currency>();
    const Currency applied = r.value(5).value<Currency>();
    if (balance.isZero() && applied.isZero()) continue;
    rows << db::Row{applied.isZero() ? QString() : QStringLiteral("X"), r.value(0), r.value(1), r.value(2),
                    r.value(3), r.value(4), r.value(5), r.value(6), QStringLiteral("CD")};
  }
  return Recordset(names, rows);
}

// sp_Insert_Advances(CV number, voucher, amount, sequence, account): one
// ADVANCES row of a voucher being saved, written inside the save's
// transaction. The advance is locked before anything is read (PostgreSQL:
// its CDB row FOR UPDATE; SQLite's write transaction holds the database), so
// two saves applying the same advance run one after the other. Refused: an
// amount not above zero; a CV that is not a live advance of the voucher's
// payee; more than is left, what is left being the advance less the rows of
// other live vouchers and the rows this voucher has already written.
//
// Its many-row form reads what the calls need once (the advances locked in
// CV order, their printed numbers, each voucher's payee and its payee's
// advances) and counts the rows of the earlier calls as applied, as the
// calls one by one would find them written.
struct AdvanceCall {
  QString cvNo, voucher, code;
  Currency amount;
  qint64 seqNo = 0;
};

AdvanceCall advanceCall(const char* procedure, const QVariantList& args) {
  return {codeArg(args, 0), codeArg(args, 1), codeArg(args, 4), moneyOf(procedure, arg(args, 2)),
          arg(args, 3).toLongLong()};
}

void insertAdvances(Connection& c, const QList<QVariantList>& calls) {
  constexpr const char* kName = "sp_Insert_Advances";
  QList<AdvanceCall> rows;
  QStringList cvs, vouchers;
  for (const QVariantList& args : calls) {
    rows << advanceCall(kName, args);
    if (!cvs.contains(rows.last().cvNo)) cvs << rows.last().cvNo;
    if (!vouchers.contains(rows.last().voucher)) vouchers << rows.last().voucher;
  }
  // The advances locked first, in one order for every save, then their
  // printed numbers (the number itself when there is none or no CV).
  QHash<QString, QString> shown;
  const QString inList = QStringLiteral("(%1)").arg(QStringList(cvs.size(), QStringLiteral("?")).join(u','));
  Params cvParams;
  for (const QString& cv : cvs) cvParams.add(cv);
  if (c.isPostgres())
    c.OpenRecordset(QStringLiteral("SELECT CVNo FROM CDB WHERE CVNo IN %1 ORDER BY CVNo FOR UPDATE").arg(inList),
                    cvParams);
  c.ForEachRow(QStringLiteral("SELECT d.CVNo, COALESCE(NULLIF(d2.PrintCVNo, ''), d.CVNo) FROM CDB d"
                              " LEFT JOIN CDB2 d2 ON d2.CVNo = d.CVNo WHERE d.CVNo IN %1")
                   .arg(inList),
               cvParams, [&](const QStringList&, const db::Row& r) {
                 shown.insert(r.value(0).toString().toUpper(), r.value(1).toString());
                 return true;
               });
  // Each voucher's payee, and what is left of that payee's advances.
  QHash<QString, QVariant> payees;
  QHash<QString, QHash<QString, Currency>> left;  // payee → CV → balance
  for (const QString& v : vouchers) {
    const QVariant payee = c.Scalar(QStringLiteral("SELECT VendorID FROM AP WHERE Voucher = ?"), Params{v});
    payees.insert(v, payee);
    if (payee.isNull() || !payee.isValid() || left.contains(payee.toString().trimmed().toUpper())) continue;
    QHash<QString, Currency>& balances = left[payee.toString().trimmed().toUpper()];
    const Recordset adv = advancesOf(c, payee.toString().trimmed(), QString(), QString());
    for (auto r = adv; !r.Eof(); r.MoveNext())
      balances.insert(r.Text(QStringLiteral("CVNo")).toUpper(), r.Money(QStringLiteral("Balance")));
  }
  QList<QVariantList> values;
  for (const AdvanceCall& a : std::as_const(rows)) {
    const QString cv = a.cvNo.toUpper();
    const QString display = shown.value(cv, a.cvNo);
    if (a.amount <= Currency())
      refuse(kName, QStringLiteral("The amount applied from advance %1 must be more than zero.").arg(display));
    const QVariant payee = payees.value(a.voucher);
    if (payee.isNull() || !payee.isValid()) refuse(kName, QStringLiteral("Voucher %1 is not on file.").arg(a.voucher));
    QHash<QString, Currency>& balances = left[payee.toString().trimmed().toUpper()];
    auto it = balances.find(cv);
    if (it == balances.end()) refuse(kName, QStringLiteral("%1 is not an advance of this voucher's payee.").arg(display));
    if (a.amount > it.value())
      refuse(kName, QStringLiteral("Advance %1 has only %2 left to apply.").arg(display, amountText(it.value())));
    it.value() -= a.amount;  // the later calls find this row written
    values << QVariantList{a.cvNo, a.voucher, QVariant::fromValue(a.amount), a.seqNo, a.code, QStringLiteral("CD")};
  }
  db::insertRows(c, QStringLiteral("ADVANCES"),
                 {QStringLiteral("CVNo"), QStringLiteral("Voucher"), QStringLiteral("Amount"), QStringLiteral("SeqNo"),
                  QStringLiteral("Code"), QStringLiteral("DocSource")},
                 values);
}

Recordset spInsertAdvances(Connection& c, const QVariantList& args) {
  insertAdvances(c, {args});
  return Recordset();
}

// sp_List_AP_CreditsToApply(AP account) → Source ('CD'), Document (the CV),
// Voucher (its check number, else the document number), ReportDate,
// Particulars, Debit, Credit (one of them Null): the live CD documents with
// a line on the account whose open amount is not zero (a payment not yet
// applied is a Debit), and the registry vouchers of CD documents on the
// account (registryAccountSql) whose balance is not zero (a credit of the
// payee not yet used is a Credit). A document whose check was voided offers
// nothing. By date, then document. Read only.
Recordset spListAPCreditsToApply(Connection& c, const QVariantList& args) {
  const QString account = codeArg(args, 0);
  // The open amounts kept in the headers when they are for this account,
  // else each document's worked out here.
  const bool stored =
      c.Scalar(QStringLiteral("SELECT 1 FROM SYS WHERE SysID = 1 AND APOpenAcct = ?"), Params{account}).isValid();
  const QString openDocuments =
      (stored ? QStringLiteral(" d.APOpen AS Amount FROM CDB d WHERE d.APOpen <> 0 AND d.Cancelled = 0")
              : QStringLiteral(" o.OpenAmount AS Amount FROM CDB d JOIN %1 o ON o.Document = d.CVNo WHERE d.Cancelled = 0")
                    .arg(cdOpenAmountsSql(QStringLiteral("?")))) +
      QStringLiteral(" AND NOT ") + voidedCheckVoucherSql(QStringLiteral("d.CVNo"));
  const QString checkNo = QStringLiteral(
      "COALESCE((SELECT MIN(k.CheckNo) FROM CHECKS k WHERE k.CVNo = %1 AND k.Cancelled = 0 AND k.CheckNo <> ''), %1)");
  const QString sql =
      QStringLiteral(
          "SELECT t.Document, t.Voucher, t.ReportDate, t.Particulars, t.Amount FROM ("
          " SELECT d.CVNo AS Document, %1 AS Voucher, d.CVDate AS ReportDate, d.Particular AS Particulars,%2"
          " UNION ALL"
          " SELECT v.DocNum, v.Voucher, v.VoucherDate, d.Particular, %3"
          " FROM Vouchers v JOIN CDB d ON d.CVNo = v.DocNum AND d.Cancelled = 0"
          " WHERE v.Source = 'CD' AND NOT EXISTS (SELECT 1 FROM AP x WHERE x.Voucher = v.Voucher)"
          " AND %4 = ? AND NOT %5"
          ") t WHERE t.Amount <> 0"
          " ORDER BY CASE WHEN t.ReportDate IS NULL THEN 1 ELSE 0 END, t.ReportDate, t.Document, t.Voucher")
          .arg(checkNo.arg(QStringLiteral("d.CVNo")), openDocuments, paidSql(QStringLiteral("v.Voucher")),
               registryAccountSql(QStringLiteral("v")), voidedCheckVoucherSql(QStringLiteral("d.CVNo")));
  // PostgreSQL puts the statement's cost far above what it takes and would
  // spend longer compiling it than running it; the procedure's own
  // transaction ends the setting.
  if (c.isPostgres()) c.Execute(QStringLiteral("SET LOCAL jit = off"));
  const Recordset rs = typedRows(c.OpenRecordset(sql, stored ? Params{account} : Params{account, account, account}),
                                 {QStringLiteral("Amount")},
                             {QStringLiteral("ReportDate")});
  QVector<db::Row> rows;
  for (const db::Row& r : rs.Rows()) {
    const Currency amount = r.value(4).value<Currency>();
    // A registry voucher's amount is what was paid on it: below zero, its
    // balance is a credit of the payee.
    rows << db::Row{QStringLiteral("CD"), r.value(0), r.value(1), r.value(2), r.value(3),
                    amount > Currency() ? QVariant::fromValue(amount) : QVariant(),
                    amount < Currency() ? QVariant::fromValue(-amount) : QVariant()};
  }
  return Recordset({QStringLiteral("Source"), QStringLiteral("Document"), QStringLiteral("Voucher"),
                    QStringLiteral("ReportDate"), QStringLiteral("Particulars"), QStringLiteral("Debit"),
                    QStringLiteral("Credit")},
                   rows);
}

// sp_GetAPVPaid(voucher) → one row, amtPaid (never Null): what the live
// paying documents paid on the voucher (VoucherBalances.h). Read only.
Recordset spGetAPVPaid(Connection& c, const QVariantList& args) {
  QString voucher = arg(args, 0).toString();
  while (voucher.endsWith(u' ')) voucher.chop(1);
  return c.OpenRecordset(QStringLiteral("SELECT %1 AS amtPaid").arg(paidSql(QStringLiteral("?"))),
                         Params{voucher});
}

}  // namespace

void registerVouchersProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_List_AP_CreditsToApply"), spListAPCreditsToApply);
  // sp_Refresh_CDOpenAmounts(): the stored open amounts worked out again
  // when the settings' payables account is not the one they are for (the
  // settings' save calls it by name).
  db::ProcedureRegistry::add(QStringLiteral("sp_Refresh_CDOpenAmounts"), [](Connection& c, const QVariantList&) {
    refreshAllCDOpenAmounts(c, true);
    return Recordset();
  });
  db::ProcedureRegistry::add(QStringLiteral("sp_List_PendingVouchers"), spListPendingVouchers,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_AP"), spLoadAP,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_SearchAP"), spSearchAP,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_VouchersToPay"), spLoadVouchersToPay,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_AdvancesToApply"), spLoadAdvancesToApply,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_Advances"), spInsertAdvances,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Insert_Advances"), insertAdvances);
  db::ProcedureRegistry::add(QStringLiteral("sp_GetAPVPaid"), spGetAPVPaid,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
