// Check vouchers: the header (CDB), its printed number (CDB2), journal lines
// (CDBDT), checks (CHECKS), and the reads of their lists and withholding.
//
// Every writer refuses a voucher that is posted or cancelled and a closed CD
// month, the voucher's stored period and the new one alike. The lines and
// the check need their header first: every caller writes the header, then
// the rest.
#include <QDateTime>

#include "database/BankLines.h"
#include "database/Numbering.h"
#include "database/Periods.h"
#include "disbursements/data/DisbursementsData.h"
#include "payables/data/VoucherBalances.h"
#include "payables/data/VoucherWriting.h"
#include "platform/db/Bulk.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

const QString kCDBook = QStringLiteral("CD");

QString cvText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool cvFlag(const QVariant& v) {
  const QString t = v.toString().trimmed();
  return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A check voucher's header as stored, its row locked for the rest of the
// transaction (PostgreSQL: FOR UPDATE; SQLite holds the database from
// BEGIN IMMEDIATE).
struct CVState {
  bool exists = false;
  QString period;
  bool posted = false;
  bool cancelled = false;
};
CVState lockCV(Connection& c, const QString& cv) {
  const QString sql = QStringLiteral("SELECT Period, Posted, Cancelled FROM CDB WHERE CVNo = ?") +
                      (c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString());
  const auto rs = c.OpenRecordset(sql, Params{cv});
  CVState s;
  if (rs.Eof()) return s;
  s.exists = true;
  s.period = rs.Text(0).trimmed();
  s.posted = rs.Value(1).toInt() != 0;
  s.cancelled = rs.Value(2).toInt() != 0;
  return s;
}

// The book's refusal of a check voucher that may no longer change, and
// what a save's check of it found (VoucherWriting.h).
void requireChangeableCV(Connection& c, const char* procedure, const QString& cv, const QString& newPeriod = QString()) {
  requireChangeable(c, procedure, cv, newPeriod, VoucherBook::CD);
}
CheckedVoucher* checkedCV(const Connection& c, const QString& cv, const QString& period) {
  return checkedVoucher(c, VoucherBook::CD, cv, period);
}

// sp_Insert_CDB(VendorID, CVNo, CV date, Particular, CVAmt, Payee, Period,
// user, BankID[, APType, VariousDr]): inserts the header, or replaces the
// stored one. A new row is unposted and not cancelled, entered now by the
// user, version 1. A stored row keeps its entry, posting and cancellation,
// records the user and time of the edit and goes up one version; the
// 9-argument form (debit memos) keeps its payable type and various-doctors
// mark.
//
// Refuses: an empty CV number or payee, no date, a period that is not the
// date's month, a closed CD month (stored and new period), a posted or
// cancelled voucher, a 9-argument call on a voucher that has a live check
// (a memo never overwrites a check voucher), and an 11-argument call on a
// debit memo's number (a check voucher never overwrites a memo).
Recordset spInsertCDB(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_CDB";
  const bool memo = args.size() <= 9;
  const QString vendorID = codeArg(args, 0);
  const QString cv = codeArg(args, 1);
  const QDate date = dateOrNull(name, arg(args, 2));
  const QString period = codeArg(args, 6);
  if (cv.isEmpty()) refuse(name, QStringLiteral("The check voucher number is required."));
  if (vendorID.isEmpty()) refuse(name, QStringLiteral("The payee is required."));
  if (!date.isValid()) refuse(name, QStringLiteral("The voucher date is required."));
  if (period != dates::period(date))
    refuse(name, QStringLiteral("Period %1 is not the month of the voucher date.").arg(quoted(period)));
  const Currency amount = moneyOf(name, arg(args, 4));
  const qint64 bank = intOf(name, arg(args, 8));
  const QVariant bankValue = bank ? QVariant(bank) : QVariant();

  if (!memo && isDebitMemoNumber(cv)) refuse(name, debitMemoNotCheckVoucherText(cv));
  const CVState old = lockCV(c, cv);
  requireOpenMonths(c, QString::fromLatin1(name), kCDBook, old.period, period);
  if (!old.exists) {
    c.Execute(QStringLiteral("INSERT INTO CDB (VendorID, CVNo, CVDate, Particular, CVAmt, Payee, Period, Encoder, "
                             "BankID, APType, VariousDr, TransDate, Posted, Cancelled, RowVersion) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1)"),
              Params{vendorID, cv, date, cvText(arg(args, 3)), Params::money(amount), cvText(arg(args, 5)), period,
                     codeArg(args, 7), bankValue, memo || !intOf(name, arg(args, 9)) ? QVariant() : QVariant(intOf(name, arg(args, 9))),
                     memo ? 0 : (cvFlag(arg(args, 10)) ? 1 : 0), runtime::now()});
    return {};
  }
  if (old.cancelled) refuse(name, QStringLiteral("Check voucher %1 is cancelled.").arg(quoted(cv)));
  if (old.posted) refuse(name, QStringLiteral("Check voucher %1 is posted.").arg(quoted(cv)));
  if (memo && c.Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE CVNo = ? AND Cancelled = 0"), Params{cv}).isValid())
    refuse(name, QStringLiteral("Check voucher %1 has a check: a memo cannot replace it.").arg(quoted(cv)));
  Params values{vendorID, date, cvText(arg(args, 3)), Params::money(amount), cvText(arg(args, 5)), period,
                codeArg(args, 7), runtime::now(), bankValue};
  QString kept;
  if (!memo) {
    values.add(intOf(name, arg(args, 9)) ? QVariant(intOf(name, arg(args, 9))) : QVariant())
        .add(QVariant(cvFlag(arg(args, 10)) ? 1 : 0));
    kept = QStringLiteral(", APType = ?, VariousDr = ?");
  }
  values.add(cv);
  c.Execute(QStringLiteral("UPDATE CDB SET VendorID = ?, CVDate = ?, Particular = ?, CVAmt = ?, Payee = ?, "
                           "Period = ?, EditEncoder = ?, EditTransDate = ?, BankID = ?%1, "
                           "RowVersion = COALESCE(RowVersion, 0) + 1 WHERE CVNo = ?")
                .arg(kept),
            values);
  return {};
}

// sp_Insert_CDB2(CVNo, PrintCVNo, Division, CVYear, CVMonth, CVSeries): the
// voucher's printed number, one row per voucher. A printed number once
// stored stays; an empty one is replaced; empty values are accepted.
// Refuses a voucher without a header, posted or cancelled, a closed month,
// and a printed number that another voucher carries.
Recordset spInsertCDB2(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_CDB2";
  const QString cv = codeArg(args, 0);
  const QString printed = codeArg(args, 1);
  if (!checkedCV(c, cv, QString())) requireChangeableCV(c, name, cv);
  if (!printed.isEmpty() &&
      c.Scalar(QStringLiteral("SELECT 1 FROM CDB2 WHERE PrintCVNo = ? AND CVNo <> ?"), Params{printed, cv}).isValid())
    refuse(name, QStringLiteral("The printed number %1 belongs to another check voucher.").arg(quoted(printed)));
  const auto stored = c.OpenRecordset(QStringLiteral("SELECT PrintCVNo FROM CDB2 WHERE CVNo = ?"), Params{cv});
  const Params values{printed, codeArg(args, 2), codeArg(args, 3), codeArg(args, 4), codeArg(args, 5), cv};
  if (stored.Eof())
    c.Execute(QStringLiteral("INSERT INTO CDB2 (PrintCVNo, Division, CVYear, CVMonth, CVSeries, CVNo) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              values);
  else if (stored.Text(0).trimmed().isEmpty())
    c.Execute(QStringLiteral("UPDATE CDB2 SET PrintCVNo = ?, Division = ?, CVYear = ?, CVMonth = ?, CVSeries = ? "
                             "WHERE CVNo = ?"),
              values);
  return {};
}

// sp_Insert_CDBDT(CVNo, '', Description, Debit, Credit, Period, SeqNo,
// Code, Dept[, Taxable]): one journal line (the memo form has nine
// arguments). Refuses a voucher without a header, posted or cancelled, a
// closed month (the voucher's and the line's period), amounts without an
// account and an unknown account. Every check comes before its one write.
const QStringList kCDBDTColumns{QStringLiteral("CVNo"),   QStringLiteral("SeqNo"),       QStringLiteral("Code"),
                                QStringLiteral("Dept"),   QStringLiteral("Description"), QStringLiteral("Debit"),
                                QStringLiteral("Credit"), QStringLiteral("Period"),      QStringLiteral("Posted"),
                                QStringLiteral("Cancelled"), QStringLiteral("Taxable")};

// The checks of one sp_Insert_CDBDT call and the row it writes. `known`,
// when given, holds the accounts found on file (read for many calls at
// once); a code not in it does not exist.
QVariantList cdbdtRow(Connection& c, const QVariantList& args, const QSet<QString>* known) {
  const char* name = "sp_Insert_CDBDT";
  const QString cv = codeArg(args, 0);
  const Currency debit = moneyOf(name, arg(args, 3));
  const Currency credit = moneyOf(name, arg(args, 4));
  const QString period = codeArg(args, 5);
  const QString code = codeArg(args, 7);
  const QString dept = codeArg(args, 8);
  CheckedVoucher* checked = checkedCV(c, cv, period);
  if (!checked) requireChangeableCV(c, name, cv, period);
  if (code.isEmpty()) {
    if (!debit.isZero() || !credit.isZero())
      refuse(name, QStringLiteral("A line of check voucher %1 has an amount but no account.").arg(quoted(cv)));
  } else if (known) {
    if (!known->contains(code)) refuse(name, QStringLiteral("Account %1 does not exist.").arg(quoted(code)));
  } else if (!checked || !checked->accounts.contains(code)) {
    if (!c.Scalar(QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), Params{code}).isValid())
      refuse(name, QStringLiteral("Account %1 does not exist.").arg(quoted(code)));
    if (checked) checked->accounts << code;
  }
  const QString taxable = codeArg(args, 9);
  return {cv,
          intOf(name, arg(args, 6)),
          code.isEmpty() ? QVariant() : QVariant(code),
          dept.isEmpty() ? QVariant() : QVariant(dept),
          cvText(arg(args, 2)),
          Params::money(debit),
          Params::money(credit),
          period,
          0,
          0,
          taxable.isEmpty() ? QVariant() : QVariant(taxable)};
}

Recordset spInsertCDBDT(Connection& c, const QVariantList& args) {
  const QVariantList row = cdbdtRow(c, args, nullptr);
  db::insertRows(c, QStringLiteral("CDBDT"), kCDBDTColumns, {row});
  noteBankLines(c, QStringLiteral("CD"), {row[0].toString()});
  refreshCDOpenAmounts(c, {row[0].toString()});
  return {};
}

// Many sp_Insert_CDBDT calls: the accounts they name read in one statement,
// every line checked in order (the first that refuses ends them, nothing
// written), then the lines written a hundred at a time.
void spInsertCDBDTMany(Connection& c, const QList<QVariantList>& calls) {
  QStringList codes;
  for (const QVariantList& args : calls) {
    const QString code = codeArg(args, 7);
    if (!code.isEmpty() && !codes.contains(code)) codes << code;
  }
  const QSet<QString> known = db::existingValues(c, QStringLiteral("ACCTCODE"), QStringLiteral("Code"), codes);
  QList<QVariantList> rows;
  rows.reserve(calls.size());
  QStringList cvs;
  for (const QVariantList& args : calls) {
    rows << cdbdtRow(c, args, &known);
    cvs << rows.last()[0].toString();
  }
  db::insertRows(c, QStringLiteral("CDBDT"), kCDBDTColumns, rows);
  noteBankLines(c, QStringLiteral("CD"), cvs);
  refreshCDOpenAmounts(c, cvs);
}

// sp_Insert_Checks(CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, Period,
// CV date, BankID, CheckID, user): the voucher's check. CheckID 0 inserts a
// new check (uncancelled, not released, not cleared); another CheckID
// replaces that row.
//
// Refuses: a voucher without a header, posted or cancelled, or in a closed
// CD month; an amount of 0 or less; no bank; a check number that another
// uncancelled check of the bank carries; a CheckID of another voucher; a
// check that is cancelled, released, cleared, voided or staled; a new check
// beside a live one of the same voucher.
Recordset spInsertChecks(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_Checks";
  const QString cv = codeArg(args, 0);
  const QString checkNo = codeArg(args, 2);
  const QDate chkDate = dateOrNull(name, arg(args, 3));
  const Currency amount = moneyOf(name, arg(args, 5));
  const QString period = codeArg(args, 6);
  const QDate prepared = dateOrNull(name, arg(args, 7));
  const qint64 bank = intOf(name, arg(args, 8));
  const qint64 checkID = intOf(name, arg(args, 9));
  if (!checkedCV(c, cv, period)) requireChangeableCV(c, name, cv, period);
  if (amount <= Currency()) refuse(name, QStringLiteral("The check amount must be greater than zero."));
  if (bank == 0) refuse(name, QStringLiteral("The check's bank is required."));
  if (!checkNo.isEmpty()) {
    const auto used = c.OpenRecordset(
        QStringLiteral("SELECT CVNo, ChkDate FROM CHECKS WHERE BankID = ? AND CheckNo = ? AND CheckNo <> '' AND "
                       "Cancelled = 0 AND CheckID <> ?"),
        Params{bank, checkNo, checkID});
    if (!used.Eof())
      refuse(name, QStringLiteral("Check Number %1 was already used by CV No. %2 last %3.")
                       .arg(checkNo, used.Text(0).trimmed(), dates::shownDate(used.Value(1).toDate())));
  }
  const Params values{cv,       codeArg(args, 1), checkNo, chkDate.isValid() ? QVariant(chkDate) : QVariant(),
                      cvText(arg(args, 4)), Params::money(amount), bank,  period,
                      prepared.isValid() ? QVariant(prepared) : QVariant(), codeArg(args, 10)};
  if (checkID == 0) {
    if (c.Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE CVNo = ? AND Cancelled = 0"), Params{cv}).isValid())
      refuse(name, QStringLiteral("Check voucher %1 already has a check.").arg(quoted(cv)));
    c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, "
                             "Date_Prepared, Encoder, Posted, Cancelled, Released) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
              values);
    return {};
  }
  const QString lock = c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString();
  const auto stored = c.OpenRecordset(
      QStringLiteral("SELECT CVNo, Cancelled, Released, Date_Cleared, Date_Adjusted FROM CHECKS WHERE CheckID = ?") +
          lock,
      Params{checkID});
  if (stored.Eof()) refuse(name, QStringLiteral("Check %1 is not on file.").arg(checkID));
  if (stored.Text(0).trimmed().compare(cv, Qt::CaseInsensitive) != 0)
    refuse(name, QStringLiteral("Check %1 belongs to another check voucher.").arg(checkID));
  if (stored.Value(1).toInt() != 0) refuse(name, QStringLiteral("Check %1 is cancelled.").arg(checkID));
  if (stored.Value(2).toInt() != 0 || !stored.Value(3).isNull() || !stored.Value(4).isNull())
    refuse(name, QStringLiteral("Check %1 was released, cleared, voided or staled.").arg(checkID));
  Params update = values;
  update.add(QVariant(checkID));
  c.Execute(QStringLiteral("UPDATE CHECKS SET CVNo = ?, GLBank = ?, CheckNo = ?, ChkDate = ?, Payee = ?, Amount = ?, "
                           "BankID = ?, Period = ?, Date_Prepared = ?, Encoder = ? WHERE CheckID = ?"),
            update);
  return {};
}

// sp_Load_WTax(CV or memo number): its withholding rows in ROWID order,
// with the tax code's description and the payee's name; a check voucher's
// rows have no incentives (0).
Recordset spLoadWTax(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(
      QStringLiteral("SELECT w.ROWID AS RowID, w.TaxCODE AS TaxCode, COALESCE(t.TaxDesc, '') AS Description, "
                     "w.GROSS AS Gross, w.VATRATE AS VatRate, w.VAT AS VAT, w.RATE AS Rate, w.WHELD AS Wheld, "
                     "w.VENDORID AS VendorID, COALESCE(v.Company, '') AS Payee, "
                     "COALESCE(w.INCENTIVES, 0) AS Incentives, COALESCE(w.INRATE, 0) AS INRate "
                     "FROM WTAX w LEFT JOIN WTAXCODE t ON t.TaxCode = w.TaxCODE "
                     "LEFT JOIN VEND v ON v.VendorID = w.VENDORID WHERE w.CVNO = ? ORDER BY w.ROWID"),
      Params{codeArg(args, 0)});
}

// sp_SearchCV(): the live, unposted check vouchers and memos, newest first:
// CVNo, PrintCVNo (the CV number when it has none), CVDate, Payee, CVAmt and
// the number of its check.
Recordset spSearchCV(Connection& c, const QVariantList&) {
  return c.OpenRecordset(
      QStringLiteral("SELECT d.CVNo AS CVNo, CASE WHEN COALESCE(b.PrintCVNo, '') <> '' THEN b.PrintCVNo "
                     "ELSE d.CVNo END AS PrintCVNo, d.CVDate AS CVDate, d.Payee AS Payee, d.CVAmt AS CVAmt, "
                     "COALESCE(ch.CheckNo, '') AS CheckNo FROM CDB d LEFT JOIN CDB2 b ON b.CVNo = d.CVNo "
                     "LEFT JOIN CHECKS ch ON %1 WHERE d.Cancelled = 0 AND d.Posted = 0 "
                     "ORDER BY d.CVDate DESC, d.CVNo DESC")
          .arg(cvCheckSql(QStringLiteral("ch"), QStringLiteral("d.CVNo"))));
}

// fn_GetCountPaidVouchers(CVNo) → one row, PaidVouchers: the AP vouchers the
// check voucher pays (paidVoucherCountsSql's rule), never Null.
Recordset fnGetCountPaidVouchers(Connection& c, const QVariantList& args) {
  const QVariant n = c.Scalar(QStringLiteral("SELECT x.PaidVouchers FROM (%1) x WHERE x.CVNo = ?")
                                  .arg(paidVoucherCountsSql()),
                              Params{codeArg(args, 0)});
  return Recordset({QStringLiteral("PaidVouchers")}, {db::Row{n.isValid() ? n.toLongLong() : qint64(0)}});
}

}  // namespace

QString paidVoucherCountsSql() {
  return QStringLiteral(
      "SELECT p.CVNo AS CVNo, COUNT(DISTINCT a.Voucher) AS PaidVouchers FROM APCDB p "
      "JOIN AP a ON a.Voucher = p.APVoucher WHERE p.CVSeries = 'CD' AND p.Amount <> 0 GROUP BY p.CVNo");
}

QString cvCheckSql(const QString& check, const QString& cv) {
  return QStringLiteral("%1.CheckID = (SELECT k.CheckID FROM CHECKS k WHERE k.CVNo = %2 "
                        "ORDER BY k.Cancelled, k.CheckID DESC LIMIT 1)")
      .arg(check, cv);
}

bool isDebitMemoNumber(const QString& cvNo) {
  return cvNo.trimmed().startsWith(QLatin1String("DM"), Qt::CaseInsensitive);
}

QString debitMemoNumberSql(const QString& cv) { return QStringLiteral("%1 LIKE 'DM%'").arg(cv); }

QString debitMemoNotCheckVoucherText(const QString& cvNo) {
  return QStringLiteral("%1 is a debit memo, not a check voucher. Please open it through Write debit memo.")
      .arg(cvNo.trimmed());
}

void registerCheckVoucherProcedures() {
  // Every writer here makes all its checks before its one write (an INSERT
  // or an UPDATE), so a refusal inside the caller's transaction has written
  // nothing and needs no savepoint; the readers write nothing. None keeps a
  // savepoint of its own.
  const auto before = db::CallAtomicity::RefusesBeforeWriting;
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_CDB"), spInsertCDB, before);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_CDB2"), spInsertCDB2, before);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_CDBDT"), spInsertCDBDT, before);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Insert_CDBDT"), spInsertCDBDTMany);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_Checks"), spInsertChecks, before);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_WTax"), spLoadWTax, before);
  db::ProcedureRegistry::add(QStringLiteral("sp_SearchCV"), spSearchCV, before);
  db::ProcedureRegistry::add(QStringLiteral("fn_GetCountPaidVouchers"), fnGetCountPaidVouchers, before);
}

}  // namespace orv::database
