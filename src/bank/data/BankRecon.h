#pragma once
// What the bank reconciliation counts, in one place: every procedure and
// report of the banks reads these lists, and each figure is the total of
// its list.
//
// - A bank transaction of an account is a line of vwBankTransactions: the
//   account's ledger lines (vwLedgerLines: the live documents of every
//   book), a check voucher's credit for its check being the check itself.
// - Counted documents are the live ones. With the setting
//   EnableTransactionPosting on, the balance per book takes the posted ones
//   of its month and the book adjustments list the rest; with it off the
//   book takes them all and there are no adjustments.
// - A check is outstanding at a date when it was issued by then (its check
//   voucher dated by then; a manual check, with no voucher, by its check
//   date), is not cancelled, and was neither cleared nor voided or staled by
//   then. A check's account is the one it was drawn on (CHECKS.GLBank).
// - Another credit of the account (a debit memo, a bank charge) is
//   outstanding at a date when it is dated by then and not cleared by then;
//   a debit (a deposit) is in transit on the same terms.
// - A month starts from the account's balance in the books at its start
//   (openingOf), never from the month before's saved reconciliation, so a
//   document dated in a saved month and counted later is in the next one.
//   A saved month whose figures the books no longer give says so
//   (outOfDate) until it is saved again.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "database/BankLines.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::bank::recon {

// A list's SQL and its values; its rows carry the column Amount.
struct BankList {
  QString sql;
  db::Params params;
};

// The last day of a period "yyyyMM"; invalid for any other text.
QDate periodEnd(const QString& period);
// The period a calendar month before ("202401" → "202312").
QString previousPeriod(const QString& period);
// Whether EnableTransactionPosting is on for the hospital.
bool transactionPostingOn(db::Connection& c);

// Checks outstanding at a date: CheckID, DocDate, CheckNo, CVNo, Payee, Amount,
// by date and number.
BankList outstandingChecks(const QString& account, const QDate& asOf);
// The other outstanding credits: DocDate, DocSource, DocNum, OrigDocNum,
// SeqNo, Particular, Amount.
BankList otherOutstanding(db::Connection& c, const QString& account, const QDate& asOf);
// Deposits (debits) in transit at a date, the same columns.
BankList depositsInTransit(db::Connection& c, const QString& account, const QDate& asOf);
// The clearing window's list of an account's transactions other than checks
// not cleared before a day (open, or cleared on or after it): Particular,
// DocDate, OrigDocNum, Credit, Debit, Date_Cleared, DocSource, DocNum, SeqNo,
// BankID; by date, book, document and line.
BankList clearingList(db::Connection& c, const QString& account, const QDate& from);
// The same list as the clearing window offers it for a report date: only
// what is dated by that day, each row's Particular its document's payee or
// particulars; read with PostgreSQL's just-in-time compiling off for it (see
// compileNotForTheLists: it took longer than the reading).
db::Recordset readClearingList(db::Connection& c, const QString& account, const QDate& day);
// The transactions a bank cleared in a range of dates (checks included):
// DocDate, DocSource, DocNum, OrigDocNum, SeqNo, Particular, Debit, Credit,
// Date_Cleared, Amount (Debit − Credit).
BankList clearedTransactions(const QString& account, const QDate& first, const QDate& last);
// The month's lines that the balance per book takes: Amount = Credit − Debit.
BankList bookLines(db::Connection& c, const QString& account, const QString& period);
// The book adjustments at a month's end: one row per counted document on the
// account dated by then that the balance per book leaves out (unposted while
// posting is on; one before the first year kept is in its forwarded
// opening): Batch (book and number), Amount (Debit − Credit), Particular.
BankList bookAdjustments(db::Connection& c, const QString& account, const QString& period);

// One book's rows of vwBankClearingLines (the view is the UNION ALL of the
// five): each clearing row C of the book with its line and document. `rows`,
// when given, is a further test of C alone, made before its line is looked
// up.
QString clearingLinesArm(const database::LedgerBook& book, bool postgres, const QString& rows = QString());

// PostgreSQL: the lists' statements are costed as if every open row's line
// look-up were expensive, which puts them above the just-in-time compiling
// threshold, and compiling took several times longer than running them
// (150 to 450 ms against 20 to 60). Turns it off until the end of the
// caller's transaction (a procedure's own); nothing on SQLite.
void compileNotForTheLists(db::Connection& c);

// The total of a list's Amount (0 for none).
Currency total(db::Connection& c, const BankList& list);

// The account's balance in the books at the start of a month (Debit −
// Credit), as the statements count it: from the first month of the first
// year kept, its forwarded opening and the ledger's other rows of no book
// (monthly beginning balances), then the counted documents' lines (the
// posted ones while posting is on) of the months before. Nothing when the
// books hold no line of the account before the month. Read from the
// ledger's balances at the ends of the first month kept and of the month
// before (GLBalance), which hold a book's closed months (GLClosedMonth) as
// their lines; a month a book has not closed from its documents' lines; a
// closed month's documents still unposted (posting on) taken out again. So
// a month's opening reads a few rows whatever the books' age, and the lines
// of the months still open.
std::optional<Currency> booksOpening(db::Connection& c, const QString& account, const QString& period);
// The previous balance per book a month's reconciliation must start from:
// the books' opening, plus, when the account's first saved reconciliation
// came before any line of it in the books, the previous balance typed there
// (the part of the account the books do not hold). Nothing when neither is
// known: the clerk types it.
std::optional<Currency> openingOf(db::Connection& c, const QString& account, const QString& period);
// The same, 0 when nothing is known.
Currency previousBookBalance(db::Connection& c, const QString& account, const QString& period);

// A month's reconciliation figures as the books give them now.
struct Figures {
  Currency previous, disbursements, outstanding, inTransit, adjustments;
  Currency book() const { return previous - disbursements; }
};
Figures figuresNow(db::Connection& c, const QString& account, const QString& period);

// A saved reconciliation whose figures the books no longer give ("The
// reconciliation of BDO for June 2026 was saved before this change: its
// book balance is now … and its outstanding checks are now …; prepare it
// again.", every figure that moved named); empty when it still ties or none
// is saved.
QString outOfDate(db::Connection& c, const QString& account, const QString& period);
// The same for every saved reconciliation of a month from `from` on (every
// account, or the one given), by month and account.
QStringList outOfDateFrom(db::Connection& c, const QString& from, const QString& account = QString());
// After documents of a book ("JV", "AR", "CR", "AP", "CD") were posted or
// unposted: the saved reconciliations out of date from the earliest month
// of those documents that touches a bank's account; none when none does.
QStringList outOfDateAfter(db::Connection& c, const QString& book, const QStringList& documents);

}  // namespace orv::bank::recon
