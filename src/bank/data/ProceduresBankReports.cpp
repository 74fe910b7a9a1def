// The rows of the bank reconciliation's reports: the statement and its
// schedules, each the list its figure totals (BankRecon.h).
#include "bank/data/BankData.h"
#include "bank/data/BankRecon.h"
#include "database/ProcedureSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// A report's date: a date, or a text "yyyy-MM-dd"; invalid otherwise (the
// report then lists nothing).
QDate bankReportDate(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  return QDate::fromString(v.toString().trimmed(), Qt::ISODate);
}

// Rows of a list as the report reads them, none for a day that is no date.
Recordset bankReportRows(Connection& c, const QStringList& selects, const QList<bank::recon::BankList>& lists,
                         const QString& order, bool valid) {
  QStringList parts;
  Params params;
  for (int i = 0; i < lists.size(); ++i) {
    parts << selects[i].arg(QStringLiteral("(") + lists[i].sql + QStringLiteral(") X%1").arg(i));
    for (const QVariant& v : lists[i].params.positional()) params.add(v);
  }
  QString sql = parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + order;
  if (!valid) sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") Y WHERE 1 = 0");
  return c.OpenRecordset(sql, params);
}

// sp_Report_OutstandingChecks(period, account, date | ""): the checks, then
// the other credits, outstanding at the date (the period's last day when
// none is given): Kind (1, 2), KindName, DocDate, Number, Reference, Payee,
// Amount.
Recordset spReportOutstandingChecks(Connection& c, const QVariantList& args) {
  QDate asOf = bankReportDate(arg(args, 2));
  if (!asOf.isValid()) asOf = bank::recon::periodEnd(codeArg(args, 0));
  const QString account = codeArg(args, 1);
  const QDate day = asOf.isValid() ? asOf : QDate(2000, 1, 1);
  bank::recon::compileNotForTheLists(c);
  return bankReportRows(
      c,
      {QStringLiteral("SELECT 1 AS Kind, CAST('Checks' AS TEXT) AS KindName, DocDate, CAST(CheckNo AS TEXT) AS Number,"
                      " CAST(CVNo AS TEXT) AS Reference, CAST(Payee AS TEXT) AS Payee, Amount FROM %1"),
       QStringLiteral("SELECT 2, CAST('Other outstanding disbursements' AS TEXT), DocDate,"
                      " CAST(DocSource || ' ' || DocNum AS TEXT), CAST('' AS TEXT), CAST(Particular AS TEXT), Amount"
                      " FROM %1")},
      {bank::recon::outstandingChecks(account, day), bank::recon::otherOutstanding(c, account, day)},
      QStringLiteral("Kind, DocDate, Number"), asOf.isValid());
}

// sp_Report_DepositInTransit(account, date): the deposits in transit at the
// date: DocDate, Document, Particular, Amount.
Recordset spReportDepositInTransit(Connection& c, const QVariantList& args) {
  const QDate asOf = bankReportDate(arg(args, 1));
  bank::recon::compileNotForTheLists(c);
  return bankReportRows(c,
                        {QStringLiteral("SELECT DocDate, CAST(DocSource || ' ' || DocNum AS TEXT) AS Document,"
                                        " CAST(Particular AS TEXT) AS Particular, Amount FROM %1")},
                        {bank::recon::depositsInTransit(c, codeArg(args, 0), asOf.isValid() ? asOf : QDate(2000, 1, 1))},
                        QStringLiteral("DocDate, Document"), asOf.isValid());
}

// sp_Report_ClearedBankTransactions(account, first day, last day): the
// transactions other than checks the bank cleared in the range: Date_Cleared,
// DocDate, Document, Particular, Debit, Credit.
Recordset spReportClearedBankTransactions(Connection& c, const QVariantList& args) {
  const QDate first = bankReportDate(arg(args, 1));
  const QDate last = bankReportDate(arg(args, 2));
  const bool valid = first.isValid() && last.isValid();
  bank::recon::BankList list = bank::recon::clearedTransactions(codeArg(args, 0), valid ? first : QDate(2000, 1, 1),
                                                                valid ? last : QDate(2000, 1, 1));
  list.sql += QStringLiteral(" AND DocSource <> 'CHECK'");
  return bankReportRows(c,
                        {QStringLiteral("SELECT Date_Cleared, DocDate, CAST(DocSource || ' ' || DocNum AS TEXT) AS Document,"
                                        " CAST(Particular AS TEXT) AS Particular, Debit, Credit FROM %1")},
                        {list}, QStringLiteral("Date_Cleared, DocDate, Document"), valid);
}

// sp_Report_BankRecon(period, account): the saved reconciliation, one row
// per adjustment line (one row without a line): its figures, the adjusted
// balances and their difference, the line, the last editor's name, and
// OutOfDate: what the books no longer agree with, while they do not (else
// empty; bank::recon::outOfDate).
Recordset spReportBankRecon(Connection& c, const QVariantList& args) {
  const QString period = codeArg(args, 0);
  const QString account = codeArg(args, 1);
  bank::recon::compileNotForTheLists(c);
  const QString told = bank::recon::outOfDate(c, account, period);
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT R.Period, R.GLBank, R.BalancePerBank, R.DepositInTransit, R.OutstandingCheck,"
          " R.BalancePerBank + R.DepositInTransit - R.OutstandingCheck AS AdjustedBank,"
          " R.PreviousBalancePerBook, R.Disbursements, R.BalancePerBook, R.Adjustments,"
          " R.BalancePerBook + R.Adjustments AS AdjustedBook,"
          " R.BalancePerBook + R.Adjustments - (R.BalancePerBank + R.DepositInTransit - R.OutstandingCheck) AS Difference,"
          " D.SeqNo, D.Batch, D.Amount AS LineAmount, D.Particulars, R.LastEdited,"
          " CAST(COALESCE(NULLIF(TRIM(COALESCE(P.FirstName, '') || ' ' || COALESCE(P.LastName, '')), ''), R.LastEditedBy)"
          " AS TEXT) AS LastEditor, CAST(? AS TEXT) AS OutOfDate"
          " FROM BANKRECON R"
          " LEFT JOIN BANKRECONDT D ON D.Period = R.Period AND D.GLBank = R.GLBank"
          " LEFT JOIN PASSWORD.tbPasswordMain P ON P.EmployeeID = R.LastEditedBy"
          " WHERE R.Period = ? AND R.GLBank = ? ORDER BY D.SeqNo"),
      Params{told, period, account});
}

}  // namespace

void registerBankReportProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_OutstandingChecks"), spReportOutstandingChecks);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_DepositInTransit"), spReportDepositInTransit);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_ClearedBankTransactions"), spReportClearedBankTransactions);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_BankRecon"), spReportBankRecon);
  // The out-of-date text and the lists read their figures in several
  // statements: one state of the books.
  for (const char* name : {"sp_Report_OutstandingChecks", "sp_Report_DepositInTransit", "sp_Report_BankRecon"})
    db::ProcedureRegistry::setReadsOneState(QString::fromLatin1(name));
}

}  // namespace orv::database
