// The bank transactions of an account and the figures of its monthly
// reconciliation (see BankRecon.h for what each counts).
#include "bank/data/BankData.h"
#include "bank/data/BankRecon.h"
#include "database/BankLines.h"
#include "database/ProcedureSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/StoredText.h"

#include <QLocale>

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
  bank::recon::compileNotForTheLists(c);
  return reconAmountRow(bank::recon::total(c, bank::recon::outstandingChecks(account, end)) +
                        bank::recon::total(c, bank::recon::otherOutstanding(c, account, end)));
}

// sp_ReconDepositInTransit(period, account) → Amount: the deposits in
// transit at the month's end.
Recordset spReconDepositInTransit(Connection& c, const QVariantList& args) {
  const QDate end = bank::recon::periodEnd(reconPeriodArg("sp_ReconDepositInTransit", args, 0));
  bank::recon::compileNotForTheLists(c);
  return reconAmountRow(bank::recon::total(c, bank::recon::depositsInTransit(c, codeArg(args, 1), end)));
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
// CHECKS; every other transaction in BankClearing (taken back: its row with
// no date). A re-run leaves the same.
Recordset spClearTransaction(Connection& c, const QVariantList& args) {
  const char* proc = "sp_ClearTransaction";
  const QString source = codeArg(args, 0);
  const QString document = codeArg(args, 1);
  const int line = codeArg(args, 2).toInt();
  const QDate date = reconDateArg(proc, arg(args, 3));
  // Clearings are written one after another: a second waits here until the
  // first's transaction ends, and then reads what it wrote.
  if (c.isPostgres()) c.Execute(QStringLiteral("LOCK TABLE BankClearing IN SHARE ROW EXCLUSIVE MODE"));
  // The book as well: it names the branch of the ledger lines to read, so
  // the look-up goes by the document's key instead of every line.
  const QString book = source.compare(QStringLiteral("CHECK"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CD") : source;
  const Recordset tx = c.OpenRecordset(
      QStringLiteral("SELECT DocDate, CheckID, Acct FROM vwBankTransactions WHERE DocSource = ? AND Book = ?"
                     " AND OrigDocNum = ? AND SeqNo = ?"),
      Params{source, book, document, line});
  if (tx.Eof())
    refuse(proc, QStringLiteral("There is no bank transaction %1.")
                     .arg(quoted(QStringLiteral("%1 %2 %3").arg(source, document).arg(line))));
  if (date.isValid() && date < tx.Date(0))
    refuse(proc, QStringLiteral("A bank cannot clear a transaction before it was made."));
  const QVariant cleared = date.isValid() ? QVariant(date) : QVariant();
  if (!tx.IsNull(1)) {
    c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = ? WHERE CheckID = ?"), Params{cleared, tx.Value(1)});
    noteCheckCleared(c, tx.Value(1));
    return {};
  }
  // The row stays when the clearing is taken back: an open item of the
  // account is a row without a date (database/BankLines.h).
  c.Execute(QStringLiteral("INSERT INTO BankClearing (DocSource, DocNum, SeqNo, Date_Cleared, Acct) VALUES (?, ?, ?, ?, ?)"
                           " ON CONFLICT (DocSource, DocNum, SeqNo) DO UPDATE SET Date_Cleared = excluded.Date_Cleared,"
                           " Acct = excluded.Acct"),
            Params{source, document, line, cleared, tx.Value(2)});
  return {};
}

Currency reconMoneyArg(const char* procedure, const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>();
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return {};
  try {
    return Currency::parse(t);
  } catch (const AppError&) {
    refuse(procedure, QStringLiteral("Invalid amount. Please check your entry."));
  }
}

// The name of an employee for a message: first and last name, else the code.
QString reconEditorName(Connection& c, const QString& code) {
  const Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT FirstName, LastName FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ?"), Params{code});
  if (rs.Eof()) return code;
  const QString name = (rs.Text(0).trimmed() + u' ' + rs.Text(1).trimmed()).trimmed();
  return name.isEmpty() ? code : name;
}

// sp_Insert_BankRecon(period, account, balance per book, balance per bank,
// outstanding, in transit, previous balance per book, disbursements,
// adjustments total, report date, last editor [, RowVersion]) → RowVersion,
// LastEdited. Keeps one row per month and account, stamped with the time of
// the save. The row is locked while it is checked. Refuses:
// - a balance per book other than previous − disbursements (exactly);
// - a previous balance other than the one the month starts from
//   (bank::recon::openingOf), when that is known: read in one state of the
//   books (the procedure reads one state: called inside a transaction, that
//   one must be opened with db::Reads::OneSnapshot, as clsBankRecon::Save
//   opens it);
// - a row saved by another user since the caller loaded it (its RowVersion),
//   or, for a caller that found none (Null), any row saved meanwhile.
Recordset spInsertBankRecon(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Insert_BankRecon";
  const QString period = reconPeriodArg(proc, args, 0);
  const QString account = codeArg(args, 1);
  if (account.isEmpty()) refuse(proc, QStringLiteral("The GL cash account cannot be empty."));
  Currency amounts[7];
  for (int i = 0; i < 7; ++i) amounts[i] = reconMoneyArg(proc, arg(args, 2 + i));
  const Currency& book = amounts[0];
  const Currency& previous = amounts[4];
  const Currency& disbursements = amounts[5];
  if (book != previous - disbursements)
    refuse(proc, QStringLiteral("The balance per book is not the previous balance less this month's transactions."));
  if (const std::optional<Currency> opening = bank::recon::openingOf(c, account, period); opening && *opening != previous)
    refuse(proc, QStringLiteral("The balance per book at the start of %1 is %2. Refresh this month.")
                     .arg(QLocale::c().toString(bank::recon::periodEnd(period), QStringLiteral("MMMM yyyy")),
                          opening->format(QStringLiteral("#,##0.00"))));
  const QDate reportDate = reconDateArg(proc, arg(args, 9));
  const QString editor = codeArg(args, 10);
  const QVariant version = arg(args, 11);
  const QDateTime now = runtime::now();

  const auto refuseSavedMeanwhile = [&] {
    const Recordset row = c.OpenRecordset(
        QStringLiteral("SELECT LastEditedBy, LastEdited FROM BANKRECON WHERE Period = ? AND GLBank = ?"),
        Params{period, account});
    refuse(proc, QStringLiteral("This reconciliation was saved by %1 on %2 after you opened it. Refresh to see it.")
                     .arg(reconEditorName(c, row.Text(0)),
                          row.Value(1).toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"))));
  };
  const Recordset current = c.OpenRecordset(
      QStringLiteral("SELECT RowVersion FROM BANKRECON WHERE Period = ? AND GLBank = ?") +
          (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
      Params{period, account});
  Params values;
  for (const Currency& a : amounts) values.add(db::Params::money(a));
  values.add(reportDate.isValid() ? QVariant(reportDate) : QVariant()).add(editor).add(now);
  qint64 newVersion = 1;
  if (current.Eof()) {
    if (!version.isNull() && version.isValid() && !version.toString().trimmed().isEmpty()) refuseSavedMeanwhile();
    values.add(period).add(account);
    const int added = c.Execute(
        QStringLiteral("INSERT INTO BANKRECON (BalancePerBook, BalancePerBank, OutstandingCheck, DepositInTransit,"
                       " PreviousBalancePerBook, Disbursements, Adjustments, ReportDate, LastEditedBy, LastEdited,"
                       " Period, GLBank, RowVersion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"
                       " ON CONFLICT (Period, GLBank) DO NOTHING"),
        values);
    if (added != 1) refuseSavedMeanwhile();
  } else {
    const std::optional<qint64> sent = rowVersionArg(version);
    if (!sent || *sent != current.Int(0)) refuseSavedMeanwhile();
    newVersion = current.Int(0) + 1;
    values.add(QVariant(newVersion)).add(period).add(account);
    c.Execute(QStringLiteral("UPDATE BANKRECON SET BalancePerBook = ?, BalancePerBank = ?, OutstandingCheck = ?,"
                             " DepositInTransit = ?, PreviousBalancePerBook = ?, Disbursements = ?, Adjustments = ?,"
                             " ReportDate = ?, LastEditedBy = ?, LastEdited = ?, RowVersion = ?"
                             " WHERE Period = ? AND GLBank = ?"),
              values);
  }
  return Recordset({QStringLiteral("RowVersion"), QStringLiteral("LastEdited")}, {db::Row{newVersion, now}});
}

// sp_Insert_BankReconDT(period, account, batch, amount, report date,
// particulars): adds a line after the reconciliation's last (SeqNo), its
// particulars on one line. Refuses a line of a reconciliation not saved (the
// header is saved first) and particulars that cannot be stored.
Recordset spInsertBankReconDT(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Insert_BankReconDT";
  const QString period = reconPeriodArg(proc, args, 0);
  const QString account = codeArg(args, 1);
  if (!c.Scalar(QStringLiteral("SELECT Period FROM BANKRECON WHERE Period = ? AND GLBank = ?"), Params{period, account})
           .isValid())
    refuse(proc, QStringLiteral("The reconciliation of %1 is not saved.").arg(quoted(period + u' ' + account)));
  const QDate reportDate = reconDateArg(proc, arg(args, 4));
  const QString particulars = text::singleLine(textArg(args, 5));
  if (!text::isStorable(particulars)) refuse(proc, text::unstorableMessage(QStringLiteral("Particulars")));
  c.Execute(QStringLiteral("INSERT INTO BANKRECONDT (Period, GLBank, SeqNo, Batch, Amount, ReportDate, Particulars)"
                           " SELECT ?, ?, COALESCE(MAX(SeqNo), 0) + 1, ?, ?, ?, ? FROM BANKRECONDT"
                           " WHERE Period = ? AND GLBank = ?"),
            Params{period, account, textArg(args, 2), db::Params::money(reconMoneyArg(proc, arg(args, 3))),
                   reportDate.isValid() ? QVariant(reportDate) : QVariant(), particulars, period, account});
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
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_BankRecon"), spInsertBankRecon);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_BankReconDT"), spInsertBankReconDT);
  // Each reads a figure in several statements (the settings its lists take,
  // the opening, the closed months): one state of the books, whatever other
  // clerks post or close meanwhile.
  for (const char* name : {"sp_ReconDisbursements", "sp_ReconOutstandingChecks", "sp_ReconDepositInTransit",
                           "sp_ReconBookAdjustments", "sp_Insert_BankRecon"})
    db::ProcedureRegistry::setReadsOneState(QString::fromLatin1(name));
}

}  // namespace orv::database
