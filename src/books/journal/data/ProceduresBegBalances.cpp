// Stored procedures of the beginning balances: the yearly set an accountant
// enters for the first year (BegBalance, origin '') and the monthly set of a
// book by account and department (BEGBALDT).
//
// Rules:
// - A year's opening is its forwarded rows (origin 'FB', written by the
//   forwarding of balances) when it has any, else its entered rows.
// - Entered balances belong to the first year only: once the year before has
//   ledger history, or the year's balances were forwarded, the year's opening
//   comes from the books and is corrected with a journal voucher.
// - Only posting accounts take a balance, never a negative amount. Rows
//   arrive one at a time, so the set's balance is tested by the saving
//   window inside its transaction and again when it is posted.
#include "books/journal/data/BegBalances.h"
#include "books/journal/data/JournalData.h"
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

// Refuses entered balances for a year whose opening comes from the books.
void requireFirstYear(const char* procedure, Connection& c, const QString& year) {
  const QString before = QString::number(year.toInt() - 1);
  const bool history = c.Scalar(QStringLiteral("SELECT 1 FROM GL WHERE Period >= ? AND Period <= ? LIMIT 1"),
                                Params{before + QStringLiteral("01"), before + QStringLiteral("12")})
                           .isValid();
  if (history || hasForwardedRows(c, year))
    refuse(procedure, QStringLiteral("Beginning balances of %1 are forwarded from %2; correct them with a journal "
                                     "voucher.")
                          .arg(year, before));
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
// caller's transaction ends.
Recordset spInitBegBalance(Connection& c, const QVariantList& args) {
  const char* self = "sp_Init_BegBalance";
  const QString year = checkedYear(self, arg(args, 0));
  lockBegBalanceYear(c, year);
  requireFirstYear(self, c, year);
  c.Execute(QStringLiteral("DELETE FROM BegBalance WHERE Year = ? AND Code = ?"), Params{year, kEntered});
  return {};
}

// sp_Insert_BegBalance(year, account, debit, credit, ''): one account's
// entered balance for the year, inserted or replaced. A line of two zeros
// stores nothing.
Recordset spInsertBegBalance(Connection& c, const QVariantList& args) {
  const char* self = "sp_Insert_BegBalance";
  const QString year = checkedYear(self, arg(args, 0));
  const QString account = arg(args, 1).toString().trimmed();
  const Currency debit = Currency::fromVariant(arg(args, 2), false);
  const Currency credit = Currency::fromVariant(arg(args, 3), false);
  lockBegBalanceYear(c, year);
  requireFirstYear(self, c, year);
  const Recordset a = c.OpenRecordset(QStringLiteral("SELECT Code, Mast_Dept FROM ACCTCODE WHERE Code = ?"),
                                      Params{account});
  if (a.Eof()) refuse(self, QStringLiteral("Account %1 is not on file.").arg(account));
  if (a.Text(QStringLiteral("Mast_Dept")).trimmed().compare(QLatin1String("MAS"), Qt::CaseInsensitive) == 0)
    refuse(self, QStringLiteral("Account %1 is a master account; it takes no balance.").arg(account));
  if (debit < Currency() || credit < Currency())
    refuse(self, QStringLiteral("Amounts must not be negative (account %1).").arg(account));
  if (debit.isZero() && credit.isZero()) return {};
  const QStringList columns = {QStringLiteral("Year"), QStringLiteral("Acct"), QStringLiteral("Code"),
                               QStringLiteral("Debit"), QStringLiteral("Credit")};
  c.Execute(c.dialect().upsert(QStringLiteral("BegBalance"), columns, columns.mid(0, 3)),
            Params{year, a.Text(QStringLiteral("Code")), kEntered, Params::money(debit), Params::money(credit)});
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

void lockBegBalancePeriod(Connection& c, const QString& book, const QString& period) {
  lockSet(c, QStringLiteral("orvanta.begbaldt.") + book.trimmed().toUpper(), period.trimmed());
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
}

}  // namespace orv::database
