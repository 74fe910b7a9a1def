// The bank transactions of an account and the figures of its monthly
// reconciliation (see BankRecon.h for what each counts).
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

// A period argument "yyyyMM", refused otherwise.
QString reconPeriodArg(const char* procedure, const QVariantList& args, int i) {
  const QString period = codeArg(args, i);
  if (!bank::recon::periodEnd(period).isValid())
    refuse(procedure, QStringLiteral("Period %1 is not valid.").arg(quoted(period)));
  return period;
}

Recordset reconAmountRow(const Currency& amount) {
  return Recordset({QStringLiteral("Amount")}, {db::Row{QVariant::fromValue(amount)}});
}

// fn_BankTransactions(account) → the account's bank transactions
// (vwBankTransactions), by date.
Recordset fnBankTransactions(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral("SELECT * FROM vwBankTransactions WHERE Acct = ? ORDER BY DocDate, DocSource,"
                                        " OrigDocNum, SeqNo"),
                         Params{codeArg(args, 0)});
}

// sp_ReconDisbursements(period, account) → Amount: Σ Credit − Debit of the
// month's lines on the account that the balance per book takes. Negative
// when more came in than went out.
Recordset spReconDisbursements(Connection& c, const QVariantList& args) {
  const QString period = reconPeriodArg("sp_ReconDisbursements", args, 0);
  return reconAmountRow(bank::recon::total(c, bank::recon::bookLines(c, codeArg(args, 1), period)));
}

// sp_ReconOutstandingChecks(period, account) → Amount: the checks and the
// other credits outstanding at the month's end.
Recordset spReconOutstandingChecks(Connection& c, const QVariantList& args) {
  const QDate end = bank::recon::periodEnd(reconPeriodArg("sp_ReconOutstandingChecks", args, 0));
  const QString account = codeArg(args, 1);
  return reconAmountRow(bank::recon::total(c, bank::recon::outstandingChecks(account, end)) +
                        bank::recon::total(c, bank::recon::otherOutstanding(account, end)));
}

// sp_ReconDepositInTransit(period, account) → Amount: the deposits in
// transit at the month's end.
Recordset spReconDepositInTransit(Connection& c, const QVariantList& args) {
  const QDate end = bank::recon::periodEnd(reconPeriodArg("sp_ReconDepositInTransit", args, 0));
  return reconAmountRow(bank::recon::total(c, bank::recon::depositsInTransit(codeArg(args, 1), end)));
}

// sp_ReconBookAdjustments(period, account) → Batch, Amount, Particular: the
// counted documents the balance per book leaves out, by date.
Recordset spReconBookAdjustments(Connection& c, const QVariantList& args) {
  const QString period = reconPeriodArg("sp_ReconBookAdjustments", args, 0);
  const bank::recon::BankList list = bank::recon::bookAdjustments(c, codeArg(args, 1), period);
  return c.OpenRecordset(QStringLiteral("SELECT Batch, Amount, Particular FROM (") + list.sql +
                             QStringLiteral(") X ORDER BY DocDate, Batch"),
                         list.params);
}

// A date argument: a date, or a text "yyyy-MM-dd"; Null for Null or "".
QDate reconDateArg(const char* procedure, const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return {};
  const QDate d = QDate::fromString(t, Qt::ISODate);
  if (!d.isValid()) refuse(procedure, QStringLiteral("%1 is not a date.").arg(quoted(t)));
  return d;
}

// sp_ClearTransaction(source, document, line, date | NULL): the bank
// cleared that transaction of vwBankTransactions on the date, or (NULL) it
// is not cleared. Refuses a transaction that does not exist and a date
// before the document's. A check ("CHECK", its voucher and line) clears in
// CHECKS; every other transaction in BankClearing. A re-run leaves the same.
Recordset spClearTransaction(Connection& c, const QVariantList& args) {
  const char* proc = "sp_ClearTransaction";
  const QString source = codeArg(args, 0);
  const QString document = codeArg(args, 1);
  const int line = codeArg(args, 2).toInt();
  const QDate date = reconDateArg(proc, arg(args, 3));
  const Recordset tx = c.OpenRecordset(
      QStringLiteral("SELECT DocDate, CheckID FROM vwBankTransactions WHERE DocSource = ? AND OrigDocNum = ?"
                     " AND SeqNo = ?"),
      Params{source, document, line});
  if (tx.Eof())
    refuse(proc, QStringLiteral("There is no bank transaction %1.")
                     .arg(quoted(QStringLiteral("%1 %2 %3").arg(source, document).arg(line))));
  if (date.isValid() && date < tx.Date(0))
    refuse(proc, QStringLiteral("A bank cannot clear a transaction before it was made."));
  const QVariant cleared = date.isValid() ? QVariant(date) : QVariant();
  if (!tx.IsNull(1)) {
    c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = ? WHERE CheckID = ?"), Params{cleared, tx.Value(1)});
    return {};
  }
  c.Execute(QStringLiteral("DELETE FROM BankClearing WHERE DocSource = ? AND DocNum = ? AND SeqNo = ?"),
            Params{source, document, line});
  if (date.isValid())
    c.Execute(QStringLiteral("INSERT INTO BankClearing (DocSource, DocNum, SeqNo, Date_Cleared) VALUES (?, ?, ?, ?)"),
              Params{source, document, line, date});
  return {};
}

}  // namespace

void registerBankReconProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("fn_BankTransactions"), fnBankTransactions);
  db::ProcedureRegistry::add(QStringLiteral("sp_ClearTransaction"), spClearTransaction);
  db::ProcedureRegistry::add(QStringLiteral("sp_ReconDisbursements"), spReconDisbursements);
  db::ProcedureRegistry::add(QStringLiteral("sp_ReconOutstandingChecks"), spReconOutstandingChecks);
  db::ProcedureRegistry::add(QStringLiteral("sp_ReconDepositInTransit"), spReconDepositInTransit);
  db::ProcedureRegistry::add(QStringLiteral("sp_ReconBookAdjustments"), spReconBookAdjustments);
}

}  // namespace orv::database
