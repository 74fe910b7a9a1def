// Stored procedures of the payee file's maintenance (adding, changing,
// merging and deleting payees) and of the payees' tax and payables reports.
#include <QDate>

#include "database/Periods.h"
#include "database/WithholdingBase.h"
#include "masters/payees/data/PayeeClass.h"
#include "masters/payees/data/PayeesData.h"
#include "database/ProcedureSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"
#include "platform/runtime/StoredText.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// Every place that records a payee code. The merge rewrites all of them;
// the in-use check reads all but the work rows (report preparations that
// are written again on their next run). The PARAMETERS row "BIRVendorID"
// is handled apart, being a value and not a column. The documents' printed
// names (AP.Payee, CDB.Payee, CHECKS.Payee) are what was printed, and stay.
// A row with a change counter (RowVersion) has it raised by the merge, as
// by every writer: a window that loaded the row before the merge cannot
// save the merged payee back over it.
struct PayeeUse {
  const char* table;
  const char* column;
  bool workRows;
  bool versioned = false;
};
constexpr PayeeUse kPayeeUses[] = {
    {"AP", "VendorID", false, true},
    {"INVOICE", "VendorID", false},
    {"CDB", "VendorID", false, true},
    {"WTAX", "VENDORID", false},
    {"Vouchers", "VendorID", false},
    {"GL", "SubCode", false},
    {"JVDT", "SubCode", false},
    {"ARDT", "SubCode", false},
    {"CRBDT", "SubCode", false},
    {"ACCTCODE", "VendorID", false},
    {"VENDDOCTOR", "VendorID", false, true},
    {"VENDSUPPLIER", "VendorID", false, true},
    {"VENDSUPPLIERFA", "VendorID", false, true},
    {"PFVoucherDetails", "VendorID", false},
    {"PRINT_2307", "VendorID", true},
    {"tbVATPurchases", "VendorID", true},
    {"tbVATPurchaseLines", "VendorID", true},
};

const QString kBIRVendor = QStringLiteral("BIRVendorID");

// The tables (by name) that use the payee, in-use list order; the settings
// row is reported as "PARAMETERS".
QStringList payeeUses(Connection& c, const QString& code) {
  QStringList found;
  for (const PayeeUse& u : kPayeeUses) {
    if (u.workRows) continue;
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? %3")
                            .arg(QLatin1String(u.table), QLatin1String(u.column), c.dialect().limit(1));
    if (c.Scalar(sql, Params{code}).isValid()) found << QString::fromLatin1(u.table);
  }
  if (c.Scalar(QStringLiteral("SELECT 1 FROM PARAMETERS WHERE Code = ? AND TRIM(ParamValue) = ? ") +
                   c.dialect().limit(1),
               Params{kBIRVendor, code})
          .isValid())
    found << QStringLiteral("PARAMETERS");
  return found;
}

// The payee rows of the codes, locked against other writers until the
// transaction ends (PostgreSQL; SQLite's write transaction runs alone):
// VendorID, Class, costCenterTag, CostCenterTagName, RowVersion.
Recordset lockPayees(Connection& c, const QStringList& codes) {
  QStringList marks;
  Params p;
  for (const QString& code : codes) {
    marks << QStringLiteral("?");
    p.add(code);
  }
  QString sql = QStringLiteral(
                    "SELECT VendorID, Class, costCenterTag, CostCenterTagName, RowVersion FROM VEND WHERE VendorID IN "
                    "(%1) ORDER BY VendorID")
                    .arg(marks.join(QStringLiteral(", ")));
  if (c.isPostgres()) sql += QStringLiteral(" FOR UPDATE");
  return c.OpenRecordset(sql, p);
}

QString noLongerOnFile(const QString& code) { return QStringLiteral("Vendor Code %1 is no longer on file.").arg(code); }

// sp_VerifyVendorID(code) → TableName, one row per kind of record that uses
// the payee (none when it is unused).
Recordset spVerifyVendorID(Connection& c, const QVariantList& args) {
  QVector<db::Row> rows;
  for (const QString& t : payeeUses(c, codeArg(args, 0))) rows << db::Row{t};
  return Recordset({QStringLiteral("TableName")}, rows);
}

// sp_Maintenance_MergeVendors(merge code, retain code)
// Everything recorded under the merged payee is put under the retained one,
// in one transaction: the code in every place of kPayeeUses and the
// "BIRVendorID" setting. No amount changes. The merged payee's utility tag
// moves over when the retained payee has none. The merged payee itself
// stays, for sp_Maintenance_DeleteVendor to remove. Refuses an empty or
// equal code, a payee not on file, and a doctor (class "D") with a payee of
// another class. A re-run finds nothing left to move.
Recordset spMergeVendors(Connection& c, const QVariantList& args) {
  const char* self = "sp_Maintenance_MergeVendors";
  const QString merge = codeArg(args, 0), retain = codeArg(args, 1);
  if (merge.isEmpty() || retain.isEmpty()) refuse(self, QStringLiteral("Both payee codes are required."));
  if (merge.compare(retain, Qt::CaseInsensitive) == 0)
    refuse(self, QStringLiteral("The payee to merge and the payee to retain must differ."));
  Recordset rs = lockPayees(c, {merge, retain});
  Recordset m, r;
  for (; !rs.Eof(); rs.MoveNext()) {
    const bool isMerge = rs.Text(QStringLiteral("VendorID")).compare(merge, Qt::CaseInsensitive) == 0;
    db::Row row;
    for (int i = 0; i < rs.FieldCount(); ++i) row << rs.Value(i);
    (isMerge ? m : r) = Recordset(rs.FieldNames(), {row});
  }
  if (m.RecordCount() == 0) refuse(self, noLongerOnFile(merge), errNotOnFile);
  if (r.RecordCount() == 0) refuse(self, noLongerOnFile(retain), errNotOnFile);
  const bool mDoctor = masters::isPayeeClass(m.Text(QStringLiteral("Class")), masters::kDoctorClass);
  const bool rDoctor = masters::isPayeeClass(r.Text(QStringLiteral("Class")), masters::kDoctorClass);
  if (mDoctor != rDoctor)
    refuse(self, QStringLiteral("A doctor's payee code can only be merged with another doctor's (%1 and %2).")
                     .arg(merge, retain));

  const QString retainCode = r.Text(QStringLiteral("VendorID"));
  for (const PayeeUse& u : kPayeeUses)
    c.Execute(QStringLiteral("UPDATE %1 SET %2 = ?%3 WHERE %2 = ?")
                  .arg(QLatin1String(u.table), QLatin1String(u.column),
                       u.versioned ? QStringLiteral(", RowVersion = RowVersion + 1") : QString()),
              Params{retainCode, merge});
  c.Execute(QStringLiteral("UPDATE PARAMETERS SET ParamValue = ? WHERE Code = ? AND TRIM(ParamValue) = ?"),
            Params{retainCode, kBIRVendor, merge});
  if (r.Text(QStringLiteral("costCenterTag")).trimmed().isEmpty() &&
      !m.Text(QStringLiteral("costCenterTag")).trimmed().isEmpty()) {
    c.Execute(QStringLiteral("UPDATE VEND SET costCenterTag = ?, CostCenterTagName = ?, RowVersion = RowVersion + 1 "
                             "WHERE VendorID = ?"),
              Params{m.Value(QStringLiteral("costCenterTag")), m.Value(QStringLiteral("CostCenterTagName")), retainCode});
    c.Execute(QStringLiteral("UPDATE VEND SET costCenterTag = '', CostCenterTagName = '', RowVersion = RowVersion + 1 "
                             "WHERE VendorID = ?"),
              Params{merge});
  }
  return {};
}

// sp_Maintenance_DeleteVendor(code): removes a payee that nothing uses.
// The use is checked again inside the transaction, with the payee row
// locked, so a merge that failed part-way, or a document saved meanwhile,
// never loses its payee. A payee not on file: nothing to do.
Recordset spDeleteVendor(Connection& c, const QVariantList& args) {
  const QString code = codeArg(args, 0);
  if (code.isEmpty() || lockPayees(c, {code}).RecordCount() == 0) return {};
  if (!payeeUses(c, code).isEmpty())
    refuse("sp_Maintenance_DeleteVendor", QStringLiteral("Cannot delete Code %1 because it was used.").arg(code),
           errInUse);
  c.Execute(QStringLiteral("DELETE FROM VEND WHERE VendorID = ?"), Params{code});
  return {};
}

// ------------------------------------------------------------ adding, changing

// The parameters of sp_Insert_Vend and sp_Update_Vend, in their published
// order; a caller that leaves one out sends Null, and the column keeps its
// value. "@XACCT", "@SID" and "@INCODE" are accepted and stored nowhere.
// "@ROWVERSION" is the row's version when the caller loaded it: a payee
// changed since then is refused.
enum VendParam {
  pVendorID, pID, pCompany, pLastName, pFirstName, pMiddleName, pContact, pPhone, pTIN, pVAT, pAddr1, pAddr2,
  pFax, pZip, pATC, pClass, pXAcct, pSID, pInCode, pWTXRate, pVATRate, pINRate, pActive, pAPType, pAPTerm,
  pRowVersion, kVendParamCount
};
struct VendColumn {
  VendParam param;
  const char* column;
  char kind;  // t text, r rate (percent), f flag, i whole number
  int width;
  const char* label;
};
// A text's label is its field in the payee window, for the messages.
constexpr VendColumn kVendColumns[] = {
    {pCompany, "Company", 't', 50, "Complete Name"},      {pLastName, "LastName", 't', 50, "Last Name"},
    {pFirstName, "FirstName", 't', 50, "First Name"},     {pMiddleName, "MiddleName", 't', 50, "Middle Name"},
    {pContact, "Contact", 't', 50, "Contact Person"},     {pPhone, "Phone", 't', 25, "Telephone #"},
    {pTIN, "TIN", 't', 30, "TIN"},                        {pVAT, "VAT", 't', 30, "VAT"},
    {pAddr1, "ADDR1", 't', 70, "Address 1"},              {pAddr2, "ADDR2", 't', 70, "Address 2"},
    {pFax, "Fax", 't', 25, "Fax No."},                    {pZip, "ZIP", 't', 20, "Zip Code"},
    {pATC, "ATC", 't', 20, "Form 2307"},                  {pClass, "Class", 't', 1, "Classification"},
    {pWTXRate, "WTXRate", 'r', 0, "withholding tax"}, {pVATRate, "VatRate", 'r', 0, "VAT"},
    {pINRate, "INRate", 'r', 0, "incentives"}, {pActive, "Active", 'f', 0, ""},
    {pAPType, "APType", 'i', 0, ""},          {pAPTerm, "APTerm", 'i', 0, ""},
};

// The published parameter list, in VendParam order: the columns' kinds and
// widths, the codes' 8 characters; the three stored nowhere take 20.
QList<db::ProcedureParameter> vendParameters() {
  static const char* const names[kVendParamCount] = {
      "@VENDORID", "@ID",  "@COMPANY", "@LASTNAME", "@FIRSTNAME", "@MIDDLENAME", "@CONTACT", "@PHONE", "@TIN",
      "@VAT",      "@ADDR1", "@ADDR2", "@FAX",      "@ZIP",       "@ATC",        "@CLASS",   "@XACCT", "@SID",
      "@INCODE",   "@WTXRATE", "@VATRATE", "@INRATE", "@ACTIVE",  "@APTYPE",     "@APTERM",  "@ROWVERSION"};
  QList<db::ProcedureParameter> list;
  for (int i = 0; i < kVendParamCount; ++i) {
    db::ProcedureParameter p{QString::fromLatin1(names[i]), db::ProcedureParameter::Text, 20};
    if (i == pVendorID || i == pID) p.size = 8;
    if (i == pRowVersion) p = {p.name, db::ProcedureParameter::Integer, 0};
    for (const VendColumn& col : kVendColumns) {
      if (col.param != i) continue;
      switch (col.kind) {
        case 'r': p = {p.name, db::ProcedureParameter::Money, 0}; break;
        case 'f': p = {p.name, db::ProcedureParameter::Flag, 0}; break;
        case 'i': p = {p.name, db::ProcedureParameter::Integer, 0}; break;
        default: p.size = col.width;
      }
    }
    list << p;
  }
  return list;
}

bool given(const QVariantList& args, int i) { return i < args.size() && !args[i].isNull(); }

// The value a column takes from its parameter; rates are checked (0 to 100).
QVariant columnValue(const VendColumn& col, const QVariant& v, const char* self) {
  switch (col.kind) {
    case 'r': {
      const Currency rate = moneyOf(self, v);
      if (rate < Currency(0) || rate > Currency(100))
        refuse(self, QStringLiteral("The %1 rate must be from 0 to 100.").arg(QLatin1String(col.label)));
      return QVariant::fromValue(rate);
    }
    case 'f': return v.toBool() ? 1 : 0;
    case 'i': return v.toInt();
    default: {
      QString text = v.toString();
      if (!text::isStorable(text)) refuse(self, text::unstorableMessage(QLatin1String(col.label)));
      if (col.param == pClass) text = text.trimmed().toUpper();
      return text::fitToSize(text, col.width);
    }
  }
}

// The first key of the advisory lock under which a payee code is drawn (the
// second is the class letter).
constexpr qint32 kVendorCodeLock = 0x56454E44;  // "VEND"

// The next free code of a class: its letter ("V" without a class), then one
// more than the highest number written after that letter, in at least four
// digits (D0001, V0012, A12345).
QString nextVendorCode(Connection& c, const QString& letter) {
  const bool pg = c.isPostgres();
  const QString sql = pg ? QStringLiteral(
                               "SELECT MAX(CAST(substr(VendorID::text, 2) AS bigint)) FROM VEND "
                               "WHERE upper(substr(VendorID::text, 1, 1)) = ? AND VendorID::text ~ '^.[0-9]{1,7}$'")
                         : QStringLiteral(
                               "SELECT MAX(CAST(substr(VendorID, 2) AS INTEGER)) FROM VEND "
                               "WHERE VendorID LIKE ? AND length(VendorID) BETWEEN 2 AND 8 "
                               "AND substr(VendorID, 2) NOT GLOB '*[^0-9]*'");
  const QVariant top = c.Scalar(sql, Params{pg ? letter : letter + u'%'});
  const qint64 next = (top.isValid() && !top.isNull() ? top.toLongLong() : 0) + 1;
  return letter + QStringLiteral("%1").arg(next, 4, 10, QChar(u'0'));
}

// sp_Insert_Vend(named parameters, see VendParam): adds the payee under a
// new code drawn inside this transaction (see nextVendorCode); a code taken
// by another user at the same moment is drawn again. Refuses an empty name.
// One row: VendorID, the new code.
Recordset spInsertVend(Connection& c, const QVariantList& args) {
  const char* self = "sp_Insert_Vend";
  if (arg(args, pCompany).toString().trimmed().isEmpty()) refuse(self, QStringLiteral("The payee's name is required."));
  QString letter = arg(args, pClass).toString().trimmed().left(1).toUpper();
  if (letter.isEmpty()) letter = QStringLiteral("V");

  QStringList columns{QStringLiteral("VendorID")};
  Params values;
  values.add(QString());
  bool activeGiven = false;
  for (const VendColumn& col : kVendColumns) {
    if (!given(args, col.param)) continue;
    columns << QString::fromLatin1(col.column);
    values.add(columnValue(col, args[col.param], self));
    activeGiven = activeGiven || col.param == pActive;
  }
  if (!activeGiven) {
    columns << QStringLiteral("Active");
    values.add(QVariant(1));
  }
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  const QString insert = QStringLiteral("INSERT INTO VEND (%1) VALUES (%2)")
                             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  for (int attempt = 1;; ++attempt) {
    c.BeginTrans();
    // Users adding payees of one class draw their codes one at a time
    // (SQLite's write lock does this already), so a busy moment cannot
    // exhaust the draws below.
    if (c.isPostgres())
      c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), Params{kVendorCodeLock, int(letter.at(0).unicode())});
    QString code;
    try {
      code = nextVendorCode(c, letter);
    } catch (const AppError&) {
      c.RollbackTrans();
      throw;
    }
    if (code.size() > 8) {
      c.RollbackTrans();
      refuse(self, QStringLiteral("The payee codes of class %1 are used up.").arg(letter));
    }
    QVariantList v = values.positional();
    v[0] = code;
    try {
      c.Execute(insert, Params(v));
      c.CommitTrans();
      return Recordset({QStringLiteral("VendorID")}, {db::Row{code}});
    } catch (const AppError&) {
      c.RollbackTrans();
      // Another user took the code between the look and the insert: draw again.
      const bool taken = c.Scalar(QStringLiteral("SELECT 1 FROM VEND WHERE VendorID = ?"), Params{code}).isValid();
      if (!taken || attempt >= 10) throw;
    }
  }
}

// sp_Update_Vend(named parameters): changes the columns whose parameters
// are given, finding the payee by "@VENDORID" (or "@ID"); the code never
// changes. Refuses a payee not on file and, when "@ROWVERSION" is given, a
// payee another user changed since it was loaded.
Recordset spUpdateVend(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_Vend";
  QString code = codeArg(args, pVendorID);
  if (code.isEmpty()) code = codeArg(args, pID);
  Recordset row = lockPayees(c, {code});
  if (code.isEmpty() || row.RecordCount() == 0) refuse(self, noLongerOnFile(code), errNotOnFile);
  if (given(args, pRowVersion) && args[pRowVersion].toLongLong() != row.Int(QStringLiteral("RowVersion")))
    refuse(self, QStringLiteral("This record was changed by another user. Ignore to see the changes."));
  if (given(args, pCompany) && args[pCompany].toString().trimmed().isEmpty())
    refuse(self, QStringLiteral("The payee's name is required."));
  QStringList sets{QStringLiteral("RowVersion = RowVersion + 1")};
  Params values;
  for (const VendColumn& col : kVendColumns) {
    if (!given(args, col.param)) continue;
    sets << QString::fromLatin1(col.column) + QStringLiteral(" = ?");
    values.add(columnValue(col, args[col.param], self));
  }
  values.add(code);
  c.Execute(QStringLiteral("UPDATE VEND SET %1 WHERE VendorID = ?").arg(sets.join(QStringLiteral(", "))), values);
  return {};
}

// ------------------------------------------------------------ reports

// The payments of live paying documents, per AP voucher (as sp_GetAPVPaid
// counts them).
const char* kPaidPerVoucher =
    "SELECT p.APVoucher, SUM(p.Amount) AS Paid FROM APCDB p WHERE"
    " (p.CVSeries = 'CD' AND EXISTS (SELECT 1 FROM CDB d WHERE d.CVNo = p.CVNo AND COALESCE(d.Cancelled, 0) = 0))"
    " OR (p.CVSeries = 'JV' AND EXISTS (SELECT 1 FROM JV j WHERE j.Batch = p.CVNo AND COALESCE(j.Cancelled, 0) = 0))"
    " OR (p.CVSeries = 'AR' AND EXISTS (SELECT 1 FROM AR a WHERE a.Batch = p.CVNo))"
    " OR (p.CVSeries = 'CR' AND EXISTS (SELECT 1 FROM CRB r WHERE r.Batch = p.CVNo))"
    " GROUP BY p.APVoucher";

// sp_Report_APVPerVendor(first period, last period, payee, option)
// → Voucher, VoucherDate, Invoice, Particular, Amount, Paid, Balance: the
// payee's live AP vouchers of the periods (an empty period: no bound), by
// date and number; option "1" keeps those with a balance. Invoice is the
// voucher's first invoice number.
Recordset spReportAPVPerVendor(Connection& c, const QVariantList& args) {
  const QString from = codeArg(args, 0), to = codeArg(args, 1), payee = codeArg(args, 2);
  const bool withBalance = codeArg(args, 3) == QStringLiteral("1");
  QString sql = QStringLiteral(
                    "SELECT a.Voucher, a.VoucherDate,"
                    " (SELECT MIN(i.Invoice) FROM INVOICE i WHERE i.APVoucher = a.Voucher AND i.Source = 'AP') AS Invoice,"
                    " a.Particular, a.Amount, COALESCE(p.Paid, 0) AS Paid, a.Amount - COALESCE(p.Paid, 0) AS Balance"
                    " FROM AP a LEFT JOIN (%1) p ON p.APVoucher = a.Voucher"
                    " WHERE a.VendorID = ? AND COALESCE(a.Cancelled, 0) = 0")
                    .arg(QLatin1String(kPaidPerVoucher));
  Params p{payee};
  if (!from.isEmpty()) {
    sql += QStringLiteral(" AND a.Period >= ?");
    p.add(from);
  }
  if (!to.isEmpty()) {
    sql += QStringLiteral(" AND a.Period <= ?");
    p.add(to);
  }
  if (withBalance) sql += QStringLiteral(" AND a.Amount - COALESCE(p.Paid, 0) <> 0");
  return c.OpenRecordset(sql + QStringLiteral(" ORDER BY a.VoucherDate, a.Voucher"), p);
}

// sp_Report_APWTax(period, rate) → RatePct, VendorID, Company, TIN, ATC,
// Voucher, VoucherDate, Gross, TaxBase, Withheld: the withholding rows of the
// month's live AP vouchers whose own rate is the rate given, a percent
// ("1", "2.5"; an empty rate: every rate), by rate, payee and voucher. The
// stored rate is a fraction in millionths, which is the percent in
// ten-thousandths: the two integers are compared, and RatePct is the
// percent as an amount (a money column's ten-thousandths). Gross is the
// invoice line's amount with VAT; TaxBase the amount the tax was computed
// on (database/WithholdingBase.h). A row that names no ATC and withholds
// nothing (an applied advance) is left out. A voucher reversed by AP
// Voucher Adjustment in a later month shows again, negated, in the
// adjusting batch's month (VoucherDate the batch's date), and one adjusted
// in its own month on neither.
Recordset spReportAPWTax(Connection& c, const QVariantList& args) {
  const QString period = codeArg(args, 0), rateText = codeArg(args, 1);
  QString sql = QStringLiteral(
                    "SELECT w.TaxRate AS RatePct, w.VendorID, v.Company, v.TIN, w.TaxCode AS ATC, w.Voucher,"
                    " w.EventDate AS VoucherDate, w.Gross, w.Base AS TaxBase, w.Amount AS Withheld"
                    " FROM %1 w LEFT JOIN VEND v ON v.VendorID = w.VendorID WHERE %2")
                    .arg(apWithholdingRowsSql(WithholdingSpan::Periods), apWithholdingCountsSql(QStringLiteral("w")));
  Params p{period, period, period, period, period, period, period, period};
  if (!rateText.isEmpty()) {
    sql += QStringLiteral(" AND w.TaxRate = ?");
    p.add(QVariant(Currency::parseLenient(rateText).raw()));
  }
  return c.OpenRecordset(sql + QStringLiteral(" ORDER BY w.TaxRate, v.Company, w.VendorID, w.Voucher, w.EventDate, w.SeqNo"), p);
}

// ------------------------------------------------------------ VAT purchases

// An amount of ten-thousandths rounded to the centavo, halves away from
// zero: what the data file's "0.00" shows.
QString roundedToCentavo(const Connection& c, const QString& x) {
  const db::Dialect& d = c.dialect();
  return QStringLiteral("CASE WHEN %1 >= 0 THEN %2 * 100 ELSE -(%3 * 100) END")
      .arg(x, d.intDiv(QStringLiteral("(%1 + 50)").arg(x), QStringLiteral("100")),
           d.intDiv(QStringLiteral("(50 - %1)").arg(x), QStringLiteral("100")));
}

// The accounts a check voucher's or debit memo's journal moves besides its
// purchase: the payables accounts (the settings' two, the payable types',
// the vouchers'), the withholding accounts (the settings' two, the tax
// codes', those withholding rows keep) and the cash accounts (the settings' and the banks').
constexpr char kNotPurchaseAccounts[] =
    "SELECT e.Code FROM (SELECT s.APAcct AS Code FROM SYS s UNION SELECT s.apnontrade FROM SYS s"
    " UNION SELECT s.WTax FROM SYS s UNION SELECT s.EWTax FROM SYS s UNION SELECT s.CSHAcct FROM SYS s"
    " UNION SELECT t.APAcct FROM APTYPE t UNION SELECT a.Acct FROM AP a UNION SELECT w.GLCode FROM WTAXCODE w"
    " UNION SELECT wa.Acct FROM WTAX wa UNION SELECT aa.Acct FROM APWTAX aa"
    " UNION SELECT b.Acct FROM BANK b) e WHERE e.Code IS NOT NULL AND e.Code <> ''";

// Prepares an employee's VAT purchases of the periods [first, last]:
// replaces the employee's rows of tbVATPurchaseLines (the invoices and
// credit memos) and tbVATPurchases (one row per payee), in this one
// transaction.
//  - The invoices: INVOICE rows with VAT (AmountVAT <> 0) of the AP vouchers
//    whose book period is in the range, not cancelled and not credit memos;
//    a voucher AP Voucher Adjustment reversed in a later month comes again,
//    negated, in the adjusting batch's month (dated the batch's day), as the
//    batch takes its input VAT off, and one adjusted within the range is on
//    neither side (database/WithholdingBase.h); a credit memo likewise.
//    The payee is the invoice's, else its voucher's. The amount is the
//    invoice's as its VAT was booked (INVOICE.BookedAmount, kept when the
//    references window moved part of it to another reference) less its
//    discount (a supplier's invoice or return), what the VAT was computed
//    on. The input tax is the VAT as the voucher booked
//    it: a document keeps its VAT to the ten-thousandth while its voucher's
//    journal takes the voucher's VAT to the centavo, so each invoice takes
//    its VAT to the centavo and the voucher's last invoice what its journal
//    moved the input VAT account by less the others' (without such a line,
//    the voucher's VAT rounded once). A payee's tax is then what the input
//    VAT account holds of its vouchers, to the centavo.
//  - The check vouchers and debit memos of the range, not cancelled, whose
//    journal moves the input VAT account (and those under it), one line
//    each under the document's payee, since their saves write no VAT on
//    their documents: the input tax is that movement; the purchase is what
//    the journal books on the other accounts, those of payables,
//    withholding and cash aside (kNotPurchaseAccounts), so a check voucher
//    that only pays a voucher is no purchase of its own. Its invoice is its
//    first document's number, its date the document's.
//  - The credit memos (AP vouchers numbered "CM", not cancelled, of the
//    range), one line each, against purchases: the memo's input tax is what
//    its journal moved on the input VAT account (the settings' VATCode, and
//    the accounts under it, as the input tax paper reads it), whatever its
//    supplier documents say, since a memo's window books its VAT only as a
//    journal line; its purchase is its amount (negative) less that tax. A
//    memo that moves no input VAT is no purchase with VAT. Its invoice is
//    its first document's number, its date the memo's.
//  - Per payee: PurchaseAmount = sum of (Amount - AmountVAT), InputTax =
//    sum of AmountVAT, each rounded to the centavo as the file writes it,
//    so the file's lines, its header totals and both reports agree.
//  - The payee's TIN, names and addresses are its VEND row's, with what the
//    payee look-up takes from a linked record instead: for a doctor (class
//    D) the names and TIN of the first active linked doctor, for an
//    inventory supplier (class A) the addresses of the first active linked
//    supplier and its TIN when not empty.
//  - Rows are numbered by registered name, then payee code.
void prepareVAT(Connection& c, const QString& employee, const QString& first, const QString& last, const QDate& end) {
  const QString inputVat =
      c.Scalar(QStringLiteral("SELECT VATCode FROM SYS ORDER BY SysID LIMIT 1")).toString().trimmed();
  c.Execute(QStringLiteral("DELETE FROM tbVATPurchaseLines WHERE EmployeeID = ?"), Params{employee});
  c.Execute(QStringLiteral("DELETE FROM tbVATPurchases WHERE EmployeeID = ?"), Params{employee});
  c.Execute(QStringLiteral(
                "INSERT INTO tbVATPurchaseLines (EmployeeID, RowNo, VendorID, Source, APVoucher, Invoice, InvDate,"
                " PurchaseAmount, InputTax)"
                " SELECT ?, ROW_NUMBER() OVER (ORDER BY x.VendorID, x.InvDate, x.APVoucher, x.SeqNo), x.VendorID,"
                " x.Source, x.APVoucher, x.Invoice, x.InvDate, x.Amount - x.AmountVAT, x.AmountVAT FROM ("
                "  SELECT COALESCE(NULLIF(i.VendorID, ''), a.VendorID) AS VendorID, i.Source, i.APVoucher, i.Invoice,"
                "   CASE WHEN e.Sign < 0 THEN e.EventDate ELSE i.InvDate END AS InvDate, i.SeqNo,"
                "   e.Sign * (COALESCE(i.BookedAmount, i.Amount) - COALESCE(i.AmountDiscount, 0)) AS Amount,"
                "   e.Sign * (CASE WHEN ROW_NUMBER() OVER (PARTITION BY i.APVoucher ORDER BY i.SeqNo DESC) = 1"
                "    THEN COALESCE(bk.Tax, %3) - SUM(%2) OVER (PARTITION BY i.APVoucher) + %2 ELSE %2 END) AS AmountVAT"
                "  FROM INVOICE i JOIN AP a ON a.Voucher = i.APVoucher"
                "  LEFT JOIN (SELECT j.Voucher, CAST(SUM(j.Debit - j.Credit) AS BIGINT) AS Tax FROM APDT j"
                "   WHERE j.Code LIKE ? AND ? <> '' GROUP BY j.Voucher) bk ON bk.Voucher = a.Voucher"
                "  JOIN %4 e ON e.Voucher = a.Voucher"
                "  WHERE i.Source = 'AP' AND i.AmountVAT <> 0 AND a.Voucher NOT LIKE 'CM%'"
                "  UNION ALL"
                "  SELECT k.VendorID, 'CD', k.CVNo,"
                "   COALESCE((SELECT MIN(f.Invoice) FROM INVOICE f WHERE f.APVoucher = k.CVNo AND f.Source = 'CD'), ''),"
                "   k.CVDate, 0, k.Net + k.Tax, k.Tax FROM ("
                "   SELECT d.CVNo AS CVNo, COALESCE(d.VendorID, '') AS VendorID, d.CVDate AS CVDate,"
                "    CAST(SUM(CASE WHEN j.Code LIKE ? THEN j.Debit - j.Credit ELSE 0 END) AS BIGINT) AS Tax,"
                "    CAST(SUM(CASE WHEN j.Code LIKE ? OR j.Code IN (%1) THEN 0 ELSE j.Debit - j.Credit END) AS BIGINT)"
                "     AS Net"
                "   FROM CDB d JOIN CDBDT j ON j.CVNo = d.CVNo"
                "   WHERE COALESCE(d.Cancelled, 0) = 0 AND d.Period BETWEEN ? AND ? AND ? <> ''"
                "   GROUP BY d.CVNo, d.VendorID, d.CVDate) k"
                "  WHERE k.Tax <> 0"
                "  UNION ALL"
                "  SELECT a.VendorID, 'AP', a.Voucher,"
                "   COALESCE((SELECT MIN(f.Invoice) FROM INVOICE f WHERE f.APVoucher = a.Voucher AND f.Source = 'AP'), ''),"
                "   e.EventDate, 0, e.Sign * a.Amount, e.Sign * m.Tax"
                "  FROM AP a JOIN (SELECT j.Voucher, CAST(SUM(j.Debit - j.Credit) AS BIGINT) AS Tax FROM APDT j"
                "   WHERE j.Code LIKE ? AND ? <> '' GROUP BY j.Voucher) m ON m.Voucher = a.Voucher"
                "  JOIN %4 e ON e.Voucher = a.Voucher"
                "  WHERE a.Voucher LIKE 'CM%' AND m.Tax <> 0) x")
                .arg(QLatin1String(kNotPurchaseAccounts), roundedToCentavo(c, QStringLiteral("i.AmountVAT")),
                     roundedToCentavo(c, QStringLiteral("SUM(i.AmountVAT) OVER (PARTITION BY i.APVoucher)")),
                     apVoucherEventsSql(WithholdingSpan::Periods)),
            Params{employee, inputVat + u'%', inputVat, first, last, first, last, first, last, first, last,
                   inputVat + u'%', inputVat + u'%', first, last, inputVat, inputVat + u'%', inputVat,
                   first, last, first, last, first, last, first, last});
  const QString doctor = QStringLiteral(
      "(SELECT MIN(k.DoctorID) FROM VENDDOCTOR l JOIN BUILD_FILE.tbCoDoctor k ON k.DoctorID = l.DoctorID"
      " WHERE k.Status = 'A' AND l.VendorID = v.VendorID)");
  const QString supplier = QStringLiteral(
      "(SELECT MIN(k.SupplierID) FROM VENDSUPPLIER l JOIN INVENTORY.tbInvSupplier k ON k.SupplierID = l.SupplierID"
      " WHERE k.Status = 'A' AND l.VendorID = v.VendorID)");
  c.Execute(
      QStringLiteral(
          "INSERT INTO tbVATPurchases (EmployeeID, RowNo, VendorID, TIN, RegisteredName, LastName, FirstName,"
          " MiddleName, Address1, Address2, PurchaseAmount, InputTax, PeriodEnd)"
          " SELECT ?, ROW_NUMBER() OVER (ORDER BY y.RegisteredName, y.VendorID), y.* FROM ("
          "  SELECT s.VendorID,"
          "   CASE WHEN dr.DoctorID IS NOT NULL THEN dr.TinNum"
          "        WHEN COALESCE(sp.TIN, '') <> '' THEN sp.TIN ELSE v.TIN END AS TIN,"
          "   v.Company AS RegisteredName,"
          "   CASE WHEN dr.DoctorID IS NOT NULL THEN dr.LastName ELSE v.LastName END AS LastName,"
          "   CASE WHEN dr.DoctorID IS NOT NULL THEN dr.FirstName ELSE v.FirstName END AS FirstName,"
          "   CASE WHEN dr.DoctorID IS NOT NULL THEN dr.MiddleName ELSE v.MiddleName END AS MiddleName,"
          "   CASE WHEN sp.SupplierID IS NOT NULL THEN sp.Address1 ELSE v.ADDR1 END AS Address1,"
          "   CASE WHEN sp.SupplierID IS NOT NULL THEN sp.Address2 ELSE v.ADDR2 END AS Address2,"
          "   %1 AS PurchaseAmount, %2 AS InputTax, %5 AS PeriodEnd"
          "  FROM (SELECT VendorID, SUM(PurchaseAmount) AS Net, SUM(InputTax) AS Tax FROM tbVATPurchaseLines"
          "        WHERE EmployeeID = ? GROUP BY VendorID) s"
          "  LEFT JOIN VEND v ON v.VendorID = s.VendorID"
          "  LEFT JOIN BUILD_FILE.tbCoDoctor dr ON v.Class = 'D' AND dr.DoctorID = %3"
          "  LEFT JOIN INVENTORY.tbInvSupplier sp ON v.Class = 'A' AND sp.SupplierID = %4) y")
          .arg(roundedToCentavo(c, QStringLiteral("s.Net")), roundedToCentavo(c, QStringLiteral("s.Tax")), doctor,
               supplier, c.isPostgres() ? QStringLiteral("CAST(? AS date)") : QStringLiteral("?")),
      Params{employee, end, employee});
}

QString employeeArg(const QVariantList& args, const char* self) {
  const QString employee = codeArg(args, 0);
  if (employee.isEmpty()) refuse(self, QStringLiteral("The employee code is required."));
  return employee;
}

// spLoad_VATMonthly(employee code, period "yyyyMM", '')
Recordset spLoadVATMonthly(Connection& c, const QVariantList& args) {
  const char* self = "spLoad_VATMonthly";
  const QString employee = employeeArg(args, self);
  const QString period = codeArg(args, 1);
  if (!isValidPeriod(period)) refuse(self, invalidPeriodMessage(period));
  const QDate first(period.left(4).toInt(), period.mid(4).toInt(), 1);
  prepareVAT(c, employee, period, period, first.addMonths(1).addDays(-1));
  return {};
}

// spLoad_VATQuarterly(employee code, year, quarter 1-4, ''): the quarter's
// three calendar months.
Recordset spLoadVATQuarterly(Connection& c, const QVariantList& args) {
  const char* self = "spLoad_VATQuarterly";
  const QString employee = employeeArg(args, self);
  bool yearOk = false, quarterOk = false;
  const int year = codeArg(args, 1).toInt(&yearOk);
  const int quarter = codeArg(args, 2).toInt(&quarterOk);
  if (!yearOk || year < 1 || year > 9999) refuse(self, QStringLiteral("The year %1 is not valid.").arg(codeArg(args, 1)));
  if (!quarterOk || quarter < 1 || quarter > 4)
    refuse(self, QStringLiteral("The quarter must be from 1 to 4, not %1.").arg(codeArg(args, 2)));
  const QDate first(year, quarter * 3 - 2, 1);
  const QDate last = first.addMonths(2);
  prepareVAT(c, employee, first.toString(QStringLiteral("yyyyMM")), last.toString(QStringLiteral("yyyyMM")),
             first.addMonths(3).addDays(-1));
  return {};
}

// spReport_VAT(employee code) → VendorID, TIN, RegisteredName, LastName,
// FirstName, MiddleName, Address1, Address2, PurchaseAmount, InputTax: the
// employee's prepared payee rows, by name.
Recordset spReportVAT(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral("SELECT VendorID, TIN, RegisteredName, LastName, FirstName, MiddleName,"
                                        " Address1, Address2, PurchaseAmount, InputTax FROM tbVATPurchases"
                                        " WHERE EmployeeID = ? ORDER BY RowNo"),
                         Params{codeArg(args, 0)});
}

}  // namespace

void registerVendorsProcedures() {
  using db::ProcedureRegistry;
  ProcedureRegistry::add(QStringLiteral("sp_VerifyVendorID"), spVerifyVendorID);
  ProcedureRegistry::add(QStringLiteral("sp_Maintenance_MergeVendors"), spMergeVendors);
  ProcedureRegistry::add(QStringLiteral("sp_Maintenance_DeleteVendor"), spDeleteVendor);
  ProcedureRegistry::add(QStringLiteral("sp_Insert_Vend"), spInsertVend, vendParameters());
  ProcedureRegistry::add(QStringLiteral("sp_Update_Vend"), spUpdateVend, vendParameters());
  ProcedureRegistry::add(QStringLiteral("sp_Report_APVPerVendor"), spReportAPVPerVendor);
  ProcedureRegistry::add(QStringLiteral("sp_Report_APWTax"), spReportAPWTax);
  ProcedureRegistry::add(QStringLiteral("spLoad_VATMonthly"), spLoadVATMonthly);
  ProcedureRegistry::add(QStringLiteral("spLoad_VATQuarterly"), spLoadVATQuarterly);
  ProcedureRegistry::add(QStringLiteral("spReport_VAT"), spReportVAT);
}

}  // namespace orv::database
