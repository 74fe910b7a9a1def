#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// What is paid on a payable item and what is left of it, defined once for
// every procedure that reads them (the pay lists, the paid amount of a
// voucher, the credits, the aging and the registers).
//
// An item is an AP voucher or a registry voucher (table Vouchers). Its
// movements are its opening (an AP voucher's beginning-balance lines when it
// has them, else its amount; a registry voucher's opening is the link of the
// document that created it) and the APCDB links of live paying documents: a
// check voucher or debit memo (CD) that is not cancelled, a JV batch that is
// not cancelled, an AR or CR batch that exists. Prepared (unposted)
// documents count. Paid is the sum of those links; the balance is the
// opening less what is paid.
namespace orv::database {

// The condition that the APCDB row of alias `link` belongs to a live paying
// document.
QString liveLinkSql(const QString& link);

// A scalar subquery: the sum of the live links to the item whose number is
// the SQL expression `item`, and that also meet `also` (a condition on the
// links' alias p, "" for none). Never Null; a 64-bit integer.
QString paidSql(const QString& item, const QString& also = QString());

// The same sums for every item at once: a derived table of columns Item (the
// item's number) and Paid (a 64-bit integer), one row per item with live
// links that meet `also`. A list of many items joins it once
// (LEFT JOIN ... ON x.Item = ..., then COALESCE(x.Paid, 0)) instead of
// running the scalar form for each of its rows.
QString paidByItemSql(const QString& also = QString());

// The movements of one AP voucher other than its "BB" lines, dated up to
// `upTo`, by date: its opening (Source "AP", on its voucher date, Credit =
// its amount or Debit = −amount; only when it has no "BB" lines and the
// amount is not zero) and each live payment link (Source the paying book,
// Document the paying document, on that document's date: Debit = the amount
// paid, or Credit = −amount). Columns ReportDate, Source, Document,
// Particulars, Debit, Credit.
db::Recordset voucherMovements(db::Connection& c, const QString& voucher, const QDate& upTo);

// A scalar expression: the date of the paying document of the APCDB row of
// alias `link` (its check voucher's, or its batch's).
QString linkDateSql(const QString& link);

// A scalar expression: the opening of the AP voucher of alias `ap`.
QString openingSql(const QString& ap);
// A scalar expression: the payables account of the AP voucher of alias
// `ap`: the account of its beginning-balance lines when it has them, else
// its own account, else the settings' payables account.
QString voucherAccountSql(const QString& ap);

// What a payee has on the payables accounts besides its AP vouchers, left
// open on a day: a derived table of columns Account, VendorID, Payee,
// Document (the check voucher or memo, or the registry voucher), Shown (its
// number as printed), ReportDate, Particulars, Label ("Unapplied payment"
// or "Unapplied credit") and Balance (a 64-bit integer, what is owed to the
// payee: below zero for a payment not yet applied), one row per item and
// account whose balance is not zero:
//   - each live CD document dated up to the day, on each payables account
//     it has lines or links on: its lines' net there (debit less credit)
//     less the links it made to items of that account dated up to the day
//     (a payment applied later to a voucher of a later day is still
//     unapplied on the earlier day, and one to a voucher cancelled since
//     its check was voided is unapplied); none from the day its check was
//     voided (voidedCheckVoucherSql): the void's batch takes its lines and
//     its links back;
//   - each registry voucher (an item no AP voucher carries) dated up to the
//     day, on each account of its links: what the live documents dated up
//     to the day linked to it;
//   - each live journal batch (JV, AR, CR) dated up to the day, on each
//     account and payee of the AP vouchers it paid that are dated after the
//     day: what it paid on them (its other lines are not the payee's); none
//     of a batch that voids a check, which goes with its check voucher.
// A link counts on a day only when both its documents are dated by then. A
// link to an AP voucher is on the voucher's account (voucherAccountSql),
// any other on its own (the settings' payables account when it names none),
// so that with the AP vouchers' balances on their accounts each payables
// account adds up to its lines in the books. The day is bound
// kUnappliedItemsDays times: the table's text holds that many `?`.
QString unappliedItemsSql();
inline constexpr int kUnappliedItemsDays = 8;

// The condition that the CD document whose number is the SQL expression `cv`
// has a check voided by a live JV batch (CHECKS.AdjustBook 'JV'), by the day
// `byDay` (an SQL expression; "" for any day). From then the document leaves
// nothing on the payables accounts: the void's batch reverses its lines and
// its links.
QString voidedCheckVoucherSql(const QString& cv, const QString& byDay = QString());

// A scalar expression: the payables account of the registry voucher of alias
// `registry` (table Vouchers): the account of the link its document made to
// it, else the settings' payables account, as the aging places it.
QString registryAccountSql(const QString& registry);
// The same for many AP vouchers at once: a statement of columns Voucher
// and Opening (a 64-bit integer), one row per voucher whose number meets
// `voucherCondition` (a condition on it, as "IN (...)") and that has
// beginning-balance lines. A voucher without a row opens at its amount.
QString beginningBalancesSql(const QString& voucherCondition);

// A scalar subquery: the open amount of the CD document whose number is the
// SQL expression `cv`: its lines' net on the payables account (Debit less
// Credit; the account is the SQL expression `account`) less the links it
// made to items on that account (a link is on the account of the AP voucher
// it pays, as in unappliedItemsSql). Positive: a payment not yet applied.
QString cdOpenAmountSql(const QString& cv, const QString& account);
// The same for every CD document with a line on the account at once, for a
// list that joins it once instead of running the scalar form for each
// document: a derived table of columns Document (the CV) and OpenAmount (a
// 64-bit integer), one row per document whose open amount is not zero.
QString cdOpenAmountsSql(const QString& account);
// The same for one document. A save that relinks a check voucher calls it in
// its transaction after locking the CV, so a credit never applies more than
// is left.
Currency cdOpenAmount(db::Connection& c, const QString& cvNo, const QString& account);

// Each CD document's open amount is also kept in its header (CDB.APOpen), so
// that the credits list reads the few open ones instead of summing every
// document's lines and links: the open amount on the account SYS.APOpenAcct
// names (the payables account when they were last all worked out).
//
// Every writer of a CD document's lines (CDBDT) or links (APCDB of series
// CD) calls refreshCDOpenAmounts for the documents it wrote, in its
// transaction, after its writes: one statement.
void refreshCDOpenAmounts(db::Connection& c, const QStringList& cvNos);
// Works every document's out again for the settings' payables account
// (SYS.APAcct), which SYS.APOpenAcct then names: after that account changed,
// and after rows written without the procedures (demo and benchmark data).
// With `onlyIfStale`, nothing is done while SYS.APOpenAcct names it already.
void refreshAllCDOpenAmounts(db::Connection& c, bool onlyIfStale = false);

}  // namespace orv::database
