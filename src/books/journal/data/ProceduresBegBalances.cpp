// Stored procedures of the beginning balances: the yearly set an accountant
// enters for a year (BegBalance, origin '') and the monthly set of a
// book by account and department (BEGBALDT).
//
// Rules:
// - A year's opening is its forwarded rows (origin 'FB', written by the
//   forwarding of balances) when it has any, else its entered rows.
// - Entered balances are the opening of the first year kept (the earliest
//   year that has them), whatever lines the ledger holds before it. They
//   are saved for that year, or for any year while no year has them. A
//   later year's opening is forwarded from the year before, so entered rows
//   of it would be stored and never used: refused, as is a year whose
//   balances were forwarded; it is corrected with a journal voucher. An
//   earlier year is refused too while the first year kept has its set (it
//   would stop counting).
// - Both sets are written by one writer (writeBalanceLine): only accounts
//   on file that are not master accounts take a balance, never a negative
//   amount, with the same messages. Rows arrive one at a time, so the set's
//   balance is tested by the saving window inside its transaction and again
//   when it is posted.
#include "books/journal/data/BegBalances.h"
#include "books/journal/data/JournalData.h"
#include "database/CodeHolds.h"
#include "database/ProcedureSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

const QString kEntered;  // the origin of entered rows
const QString kForwarded = QStringLiteral("FB");

QString checkedYear(const char* procedure, const QVariant& v) {
  const QString year = v.toString().trimmed();
  if (!isFourDigitYear(year)) refuse(procedure, QStringLiteral("Please enter a four-digit year."));
  return year;
}

bool hasForwardedRows(Connection& c, const QString& year) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM BegBalance WHERE Year = ? AND Code = ? LIMIT 1"),
                  Params{year, kForwarded})
      .isValid();
}

// Refuses entered balances for a year whose opening is forwarded: one
// after the first year kept, or one whose balances were forwarded; and for
// a year before the first year kept. Holds the choice of the first year
// kept, then the year.
void requireEnteredYear(const char* procedure, Connection& c, const QString& year) {
  lockEnteredYears(c);
  lockBegBalanceYear(c, year);
  const QString first = c.Scalar(QStringLiteral("SELECT MIN(Year) FROM BegBalance WHERE Code = '' AND Year <> ?"),
                                 Params{year})
                            .toString()
                            .trimmed();
  if (hasForwardedRows(c, year) || (!first.isEmpty() && first.toInt() < year.toInt()))
    refuse(procedure, QStringLiteral("Beginning balances of %1 are forwarded from %2; correct them with a journal "
                                     "voucher.")
                          .arg(year, QString::number(year.toInt() - 1)));
  if (!first.isEmpty() && first.toInt() > year.toInt())
    refuse(procedure, QStringLiteral("Beginning balances are entered for %1, the first year kept; clear them there "
                                     "before entering those of %2.")
                          .arg(first, year));
}

// Where a line goes: the table, the set's columns and their values, which
// of them with the account (and department) key a row, and whether lines
// carry a department.
struct BalanceSet {
  QString table;
  QStringList columns;
  QVariantList values;
  QStringList keys;
  bool hasDept;
};

// The one writer of both sets: the account must be on file and not a master
// account, the amounts not negative, within the money limit and to the
// centavo; a line of two zeros stores nothing.
// The line is inserted or replaced.
void writeBalanceLine(Connection& c, const char* procedure, const BalanceSet& set, const QString& account,
                      const QString& dept, const Currency& debit, const Currency& credit) {
  const Recordset a = c.OpenRecordset(QStringLiteral("SELECT Code, Mast_Dept FROM ACCTCODE WHERE Code = ?"),
                                      Params{account});
  if (a.Eof()) refuse(procedure, QStringLiteral("Account %1 is not on file.").arg(account));
  if (a.Text(QStringLiteral("Mast_Dept")).trimmed().compare(QLatin1String("MAS"), Qt::CaseInsensitive) == 0)
    refuse(procedure, QStringLiteral("Account %1 is a master account; it takes no balance.").arg(account));
  if (debit < Currency() || credit < Currency())
    refuse(procedure, QStringLiteral("Amounts must not be negative (account %1).").arg(account));
  for (const auto& [side, amount] : {std::pair{"Debit", debit}, std::pair{"Credit", credit}})
    if (const QString past = moneyRefusal(QStringLiteral("%1 of account %2").arg(QLatin1String(side), account), amount);
        !past.isEmpty())
      refuse(procedure, past);
  if (debit.isZero() && credit.isZero()) return;
  // Held until the save commits, so that a delete of the account or the
  // department waits for it and then finds them used.
  holdCodes(c, Master::Account, {account});
  if (set.hasDept) holdCodes(c, Master::CostCenter, {dept});
  QStringList columns = set.columns, keys = set.keys;
  QVariantList values = set.values;
  columns << QStringLiteral("Acct");
  keys << QStringLiteral("Acct");
  values << a.Text(QStringLiteral("Code"));
  if (set.hasDept) {
    columns << QStringLiteral("Dept");
    keys << QStringLiteral("Dept");
    values << dept;
  }
  columns << QStringLiteral("Debit") << QStringLiteral("Credit");
  values << Params::money(debit) << Params::money(credit);
  c.Execute(c.dialect().upsert(set.table, columns, keys), Params(values));
}

// sp_Load_BegBalance(year, '') → Code (the account), Description, Debit,
// Credit: the year's opening, one row per account, by account.
Recordset spLoadBegBalance(Connection& c, const QVariantList& args) {
  const QString year = checkedYear("sp_Load_BegBalance", arg(args, 0));
  const QString origin = hasForwardedRows(c, year) ? kForwarded : kEntered;
  return c.OpenRecordset(
      QStringLiteral("SELECT b.Acct AS Code, COALESCE(a.Description, '') AS Description, b.Debit AS Debit, "
                     "b.Credit AS Credit FROM BegBalance b LEFT JOIN ACCTCODE a ON a.Code = b.Acct "
                     "WHERE b.Year = ? AND b.Code = ? ORDER BY b.Acct"),
      Params{year, origin});
}

// sp_Init_BegBalance(year, ''): the year's entered balances are removed, so
// that the rows inserted next are its whole set. Holds the year until the
// caller's transaction ends. The year's opening rests on them, and every
// later year's on it: each of their forwardings that has run is marked due
// (the ledger's YearForwardState), to be run again.
Recordset spInitBegBalance(Connection& c, const QVariantList& args) {
  const char* self = "sp_Init_BegBalance";
  const QString year = checkedYear(self, arg(args, 0));
  requireEnteredYear(self, c, year);
  c.Execute(QStringLiteral("DELETE FROM BegBalance WHERE Year = ? AND Code = ?"), Params{year, kEntered});
  c.Execute(QStringLiteral("UPDATE YearForwardState SET Due = 1 WHERE Year >= ?"), Params{year});
  return {};
}

// sp_Insert_BegBalance(year, account, debit, credit, ''): one account's
// entered balance for the year, inserted or replaced.
Recordset spInsertBegBalance(Connection& c, const QVariantList& args) {
  const char* self = "sp_Insert_BegBalance";
  const QString year = checkedYear(self, arg(args, 0));
  requireEnteredYear(self, c, year);
  writeBalanceLine(c, self,
                   {QStringLiteral("BegBalance"),
                    {QStringLiteral("Year"), QStringLiteral("Code")},
                    {year, kEntered},
                    {QStringLiteral("Year"), QStringLiteral("Code")},
                    false},
                   codeArg(args, 1), QString(), moneyOf(self, arg(args, 2)), moneyOf(self, arg(args, 3)));
  return {};
}

// The book and period arguments of the monthly set: one of the five books
// and a "yyyyMM" period.
std::pair<QString, QString> checkedBookPeriod(const char* procedure, const QVariantList& args) {
  static const QStringList books = {QStringLiteral("JV"), QStringLiteral("AP"), QStringLiteral("AR"),
                                    QStringLiteral("CR"), QStringLiteral("CD")};
  const QString book = codeArg(args, 0).toUpper();
  const QString period = codeArg(args, 1);
  if (!books.contains(book)) refuse(procedure, QStringLiteral("Please enter AP, CD, CR, AR, or JV."));
  if (period.size() != 6 || !isFourDigitYear(period.left(4)) || period.mid(4).toInt() < 1 ||
      period.mid(4).toInt() > 12)
    refuse(procedure, QStringLiteral("%1 is not a period.").arg(quoted(period)));
  return {book, period};
}

// sp_Init_BegBalDT(book, period): the book's set of the month is removed, so
// that the rows inserted next are its whole set. Holds the set until the
// caller's transaction ends.
Recordset spInitBegBalDT(Connection& c, const QVariantList& args) {
  const auto [book, period] = checkedBookPeriod("sp_Init_BegBalDT", args);
  lockBegBalancePeriod(c, book, period);
  c.Execute(QStringLiteral("DELETE FROM BEGBALDT WHERE Period = ? AND BatchType = ?"), Params{period, book});
  return {};
}

// sp_Insert_BegBalDT(book, period, account, department, debit, credit): one
// line of the book's set of the month, inserted or replaced.
Recordset spInsertBegBalDT(Connection& c, const QVariantList& args) {
  const char* self = "sp_Insert_BegBalDT";
  const auto [book, period] = checkedBookPeriod(self, args);
  lockBegBalancePeriod(c, book, period);
  writeBalanceLine(c, self,
                   {QStringLiteral("BEGBALDT"),
                    {QStringLiteral("Year"), QStringLiteral("Period"), QStringLiteral("BatchType")},
                    {period.left(4), period, book},
                    {QStringLiteral("Period"), QStringLiteral("BatchType")},
                    true},
                   codeArg(args, 2), codeArg(args, 3), moneyOf(self, arg(args, 4)), moneyOf(self, arg(args, 5)));
  return {};
}

// sp_Load_BegBalDT(book, period) → AccountCode, Dept, Description, Debit,
// Credit: the book's set of the month by account and department; the
// description is the account's title, with " - " and the department's name
// when the line has a department.
Recordset spLoadBegBalDT(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(
      QStringLiteral("SELECT b.Acct AS AccountCode, b.Dept AS Dept, "
                     "COALESCE(a.Description, '') || CASE WHEN b.Dept <> '' THEN ' - ' || COALESCE(d.Description, '') "
                     "ELSE '' END AS Description, b.Debit AS Debit, b.Credit AS Credit "
                     "FROM BEGBALDT b LEFT JOIN ACCTCODE a ON a.Code = b.Acct LEFT JOIN CSTCTR d ON d.CstCtr = b.Dept "
                     "WHERE b.BatchType = ? AND b.Period = ? ORDER BY b.Acct, b.Dept"),
      Params{arg(args, 0).toString().trimmed(), arg(args, 1).toString().trimmed()});
}

void lockSet(Connection& c, const QString& set, const QString& key) {
  if (c.isPostgres())
    c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(CAST(? AS text)), hashtext(CAST(? AS text)))"),
              Params{set, key});
}

// The sums of a set: the table's rows meeting `where`.
BalanceTotals totals(Connection& c, const QString& table, const QString& where, const Params& params) {
  const Recordset rs = c.OpenRecordset(QStringLiteral("SELECT CAST(COALESCE(SUM(Debit), 0) AS BIGINT) AS D, "
                                                     "CAST(COALESCE(SUM(Credit), 0) AS BIGINT) AS C FROM %1 WHERE %2")
                                           .arg(table, where),
                                       params);
  return {rs.Money(QStringLiteral("D")), rs.Money(QStringLiteral("C"))};
}

}  // namespace

bool isFourDigitYear(const QString& year) {
  if (year.size() != 4) return false;
  for (const QChar ch : year)
    if (ch < u'0' || ch > u'9') return false;
  return true;
}

void lockBegBalanceYear(Connection& c, const QString& year) {
  lockSet(c, QStringLiteral("orvanta.begbalance"), year.trimmed());
}

void lockEnteredYears(Connection& c) { lockSet(c, QStringLiteral("orvanta.begbalance.kept"), QStringLiteral("*")); }

QString firstYearKept(Connection& c) {
  return c.Scalar(QStringLiteral("SELECT MIN(Year) FROM BegBalance WHERE Code = ''")).toString().trimmed();
}

void lockBegBalancePeriod(Connection& c, const QString& book, const QString& period) {
  lockSet(c, QStringLiteral("orvanta.begbaldt.") + book.trimmed().toUpper(), period.trimmed());
}

RecordPlace begBalanceYearRecord(const QString& year) {
  return {QStringLiteral("BegBalance"), {QStringLiteral("Year"), QStringLiteral("Code")}, {year.trimmed(), kEntered},
          {QStringLiteral("Acct"), QStringLiteral("Debit"), QStringLiteral("Credit")}};
}

RecordPlace begBalancePeriodRecord(const QString& book, const QString& period) {
  return {QStringLiteral("BEGBALDT"),
          {QStringLiteral("Period"), QStringLiteral("BatchType")},
          {period.trimmed(), book.trimmed().toUpper()},
          {QStringLiteral("Acct"), QStringLiteral("Dept"), QStringLiteral("Debit"), QStringLiteral("Credit")}};
}

BalanceTotals storedYearTotals(Connection& c, const QString& year) {
  return totals(c, QStringLiteral("BegBalance"), QStringLiteral("Year = ? AND Code = ?"), Params{year.trimmed(), kEntered});
}

BalanceTotals storedPeriodTotals(Connection& c, const QString& book, const QString& period) {
  return totals(c, QStringLiteral("BEGBALDT"), QStringLiteral("BatchType = ? AND Period = ?"),
                Params{book.trimmed(), period.trimmed()});
}

void registerBegBalancesProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_BegBalance"), spLoadBegBalance);
  db::ProcedureRegistry::add(QStringLiteral("sp_Init_BegBalance"), spInitBegBalance);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_BegBalance"), spInsertBegBalance);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_BegBalDT"), spLoadBegBalDT);
  db::ProcedureRegistry::add(QStringLiteral("sp_Init_BegBalDT"), spInitBegBalDT);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_BegBalDT"), spInsertBegBalDT);
}

}  // namespace orv::database
