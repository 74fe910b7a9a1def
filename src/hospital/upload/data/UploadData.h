#pragma once
// What the data library of the hospital upload declares for its own files
// and for the upload's service: the procedures, the schema steps, the demo
// days, and the lock every upload and posting of a kind takes.
#include <QDate>
#include <QString>
#include <functional>

#include "books/journal/data/JournalBatches.h"
#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "hospital/upload/data/UploadKinds.h"
#include "platform/db/Connection.h"

namespace orv::database {

void registerUploadStagingProcedures();
void registerUploadChargeProcedures();
void registerUploadExportProcedures();
void registerUploadOtherProcedures();
void registerUploadReportProcedures();

// Takes the upload's lock until the caller's transaction ends: one lock for
// every kind (`stagedKind` only says whether the readers' fees list is
// held as well), so each kind's retrieval, post, re-booking and removal of a
// day, and the book window's removal of an upload batch, take turns with
// every other (PostgreSQL; SQLite's write transaction already runs alone).
// On PostgreSQL the rest of that transaction also runs without parallel
// workers and with room to sort a day's lines in memory.
void lockUploadKind(db::Connection& c, int stagedKind);

// The upload's lock alone, without the settings of lockUploadKind: a fee
// voucher's save or cancel that may release paid fees takes it before any
// row of the voucher or its fees, since a fee released rewrites the upload
// batches that moved it (sp_Refresh_PaidFeesMovedBack). So a save and a
// day's post take the locks in one order: the upload's first.
void lockUploadForFees(db::Connection& c);

// The upload's lock if it is free or already the caller's, without
// waiting: false while another transaction holds it.
bool tryUploadLock(db::Connection& c);

// The lock of the readers' fees list until the caller's transaction ends:
// the readers' fees kind takes it after the upload's lock
// (lockUploadKind(21)), first in its day's retrieval and "Post to Book". Every save that puts a readers' fee on a
// voucher or takes it off takes it too, before any other of its locks, so
// a day's posting and a voucher's save of its fees take turns: the posting
// books a fee saved before it as paid, and a save after it finds the day's
// fees listed anew (PostgreSQL; SQLite's write transaction runs alone).
void lockReadersFeeList(db::Connection& c);

// Whether a readers' fee (the row named `row` of tbDailyReadersFee) is still
// to be paid: on no voucher, or on a cancelled one. Such a fee is the day's
// to compute again when the day is put to the book, goes with the day's
// batch when it is cancelled, and is listed for payment once marked.
QString readersFeePendingSql(const QString& row);

// The refusal of a readers' fees day put to the book from a retrieval made
// before a fee of it went on or off a voucher (the retrieval then staged it
// as it was): "" when the fees on live vouchers are those it staged as paid.
QString readersDayChangedSinceRetrieval(db::Connection& c, const QDate& day);

// The refusal of a day's cost of sales while a retail issuance line of
// that day is in no live stock issuance batch (its debit's account kept in
// tbUploadIssuanceAccount): "" when every one is.
QString costOfSalesNotBooked(db::Connection& c, const QDate& day);

// The open items of a batch of the AR or CR book (tbUploadOpenItem): what
// its staged lines put on a receivable account or took off it, by party,
// written with the batch in place of what it kept before; `written` false:
// the batch is taken away, and keeps nothing. Kinds without receivables
// keep nothing.
void keepOpenItems(db::Connection& c, const UploadKind& k, const QString& book, const QString& batch, bool written);
// The staged lines of kind `k`, read again for batch `batch` of its book
// because a day it relied on is booked again, put back on the accounts that
// batch's open items hold for the same party, where it holds one: the day
// is worked out with the accounts of its own booking, not with links moved
// since. A payment whose account the record gives (a discharge's share, a
// receipt's own collection) keeps it.
void keepOwnBookingAccounts(db::Connection& c, const UploadKind& k, const QString& book, const QString& batch);

// A paid fee a batch moves back: the receipt, its admission, the doctor,
// the account its payment debited, and the amount.
struct MovedFee {
  QString receipt, idNum, doctor, from, credited;
  Currency amount;
};

// The batch's MOVED items, in place of those it kept (none for an empty
// list).
void keepMovedFeeItems(db::Connection& c, const QString& book, const QString& batch, const QList<MovedFee>& moved);

// The live discharge batches that read the charges batch's items (binds
// the batch): those with a CLOSING item of an admission and account the
// batch keeps a CHARGE item of, found by the batch's admissions.
QString dischargesReadingChargesSql();
// The live collections whose payments on account read the shares discharge
// batch (bound) keeps, with the share each reads (IDNum, AccountNum): a
// company's always; a patient's on or after the discharge, or credited
// elsewhere than the AR closing account. Found by the batch's admissions.
QString collectionsReadingSharesSql(const db::Connection& c);
// The later collections that take back a receipt collection batch (bound)
// collected, and the later discharges that move what a patient paid on
// account in it.
// A derived table (Batch, IDNum) of the items of any live or dead batch
// of the receivables book that hold an admission discharge batch (bound)
// holds, found by the admission.
QString dischargesOfTheSameAdmissionsSql();
QString collectionsTakingBackSql();
QString dischargesMovingPaymentsSql();

// The MOVED items of each live charges or collections batch that moves
// paid fees back, as it moves them (the schema step that places the
// doctors' fees of batches written before the record kept them).
void placeMovedFeeItemsOfLiveBatches(db::Connection& c);
// For a batch of an upload kind about to be removed from its book's window
// (deleted or cancelled): what books again, once its open items are gone,
// each later live batch whose relief read what it booked, as booking its
// day again empty does, under the name of `clerk` (who removes it; its
// own clerk's when empty); the batch's marks are freed first. It refuses,
// in the removal's transaction, naming each such batch that is posted.
// Empty where nothing relies on the batch.
std::function<void()> whatReliesOnUploadBatch(db::Connection& c, const JournalBook& book, const QString& batch,
                                              const QString& clerk);
// Registers the removal of what an upload batch keeps with the book
// windows' delete and cancel.
void registerUploadOpenItems();

// SQL of the account a live discharge batch debited company `company`'s
// share of admission `admission` to (the company '' : the patient's
// share); Null when no live discharge booked one.
QString dischargedCompanyAccountSql(const QString& admission, const QString& company);
QString dischargedPatientAccountSql(const QString& admission);
// SQL of the account a live collection credited receipt `receipt` (a
// payment on account) on; Null when none did.
QString receiptReliefAccountSql(const QString& receipt);
// SQL of the account a take-back of receipt `receipt` (a payment on account
// of admission `admission`, company column `company`) on the day `day`
// (SQL of a date) credits back: the account its own collection credited
// (receiptReliefAccountSql), or, where that is the AR closing account and a
// live discharge of the admission since the receipt's collection and by
// that day moved the payment from there, the patient's share's account.
QString takeBackAccountSql(const QString& receipt, const QString& admission, const QString& company,
                           const QString& day);
// SQL of what live daily charges batches of any day hold of admission
// `admission`'s charges on the account bound (the AR closing account): its
// CHARGE items. What a discharge takes off the closing account: the
// charges the books hold, never the hospital's rows.
QString heldChargesOnClosingSql(const QString& admission);
// The charges a discharge of admission `id` on day `out` credits once every
// open day of its charges is booked as the hospital holds them now, day by
// day: the hospital's lines of a day up to the discharge day, or of a later
// day whose live batch keeps them on the closing account (booked before
// the discharge was set back); what the books hold of a day of a closed
// month. `out` invalid: an admission not discharged, every day. The bill's
// recompute takes its total; the discharge's refusal names the days whose
// charges the books do not hold as counted.
struct DischargeChargeDay {
  QDate day;
  Currency hospital;  // the hospital's lines of the day, as the day books them
  Currency held;      // the CHARGE items of the day's live batch on the closing account
  bool open = true;   // the day's month is open in the receivables book
  bool counted = true;  // a day the discharge takes (up to it, or kept on the closing account)
  Currency expected() const { return !counted ? Currency() : open ? hospital : held; }
};
QList<DischargeChargeDay> dischargeChargeDays(db::Connection& c, const QString& id, const QDate& out,
                                              const QString& ar);
// The staged discharges (kind `k`) whose bill differs from the charges the
// books hold, each named with its patient, the days whose charges the books
// do not hold as counted, and what to do; '' when none.
QString dischargeDifferenceNote(db::Connection& c, const UploadKind& k);

// SQL of what live collections of days before the one bound first left on
// the account bound second (the AR closing account) of admission
// `admission`'s payments on account: their PAYMENT items, a take-back of
// those days netted, as a credit (above zero).
QString paidOnClosingBeforeSql(const QString& admission);

// The day as the upload's messages print it: "5 Dec 2026".
QString uploadDayText(const QDate& day);

// The posted test: whether the book holds a posted batch of the kind and
// day (cancelled batches left out).
bool isUploadDayPosted(db::Connection& c, const UploadKind& k, const QDate& day);

// "Data for <d mmm yyyy> is already posted. This will not be re-uploaded."
QString alreadyPostedMessage(const QDate& day);
// The refusal of a day with a live (not cancelled) batch under a kind that
// stages some of the same rows (overlappingKinds): "Data for <d mmm yyyy> is
// already uploaded as <that kind's uploadedAsText>."; "" for none.
QString uploadedAsOverlap(db::Connection& c, const UploadKind& k, const QDate& day);

// The readers' fees' part of a day's "Post to Book" (kind 21), in its
// transaction, once its batch is written (`batch`, '' when the day wrote
// none): the day's staged fees replace its fees not on a voucher in the
// readers' fees list, and the day holds the charge lines they were taken
// of, with its batch, so that no other day counts them.
void bookReadersFeeDay(db::Connection& c, const QDate& day, const QString& batch);

// While one lives, the cancel of a readers' fees day's batch leaves the
// day's list alone: the day's "Post to Book" taking away its own batch
// (a day without lines) writes the list itself.
class ReadersDayReplacing {
 public:
  ReadersDayReplacing();
  ~ReadersDayReplacing();
  ReadersDayReplacing(const ReadersDayReplacing&) = delete;
  ReadersDayReplacing& operator=(const ReadersDayReplacing&) = delete;
};

}  // namespace orv::database

namespace orv::schema::detail {
void appendUploadSteps(QList<Step>& steps);
void appendUploadOpenItemSteps(QList<Step>& steps);
}

namespace orv::database::demo {
// The demo hospital's admissions, charges and receipts of this month's
// first five days, day 1's daily charges posted (after the links).
void fillUploadDays(db::Connection& c, const QDate& today);
}

namespace orv::database {

// ---------------------------------------------------------------- staging
//
// Every upload procedure stages its kind's day the same way: in one
// transaction, under the kind's lock, it replaces the kind's staged rows by
// the day's lines and records the retrieval (kind, day, user) in
// tbUploadRetrieval, also when the day has no line.
//
// `select` is one SELECT giving, per line: Doc, Part, LineNo (the order of
// the lines, kept as SourceDoc, SourcePart and SourceLine for the reports), Tag, AccountCode (as linked, '' when the link is missing),
// Debit, Credit (ten-thousandths, whole centavos: see centavosSql),
// CostingCode, RefNum, IDNum, RevenueID, ItemID, LinkCode, LinkName,
// LinkNote (the code the account came from, its name, and what it lacks
// when it has none). A line of zero is left out; an account not in the
// chart is staged empty and named. Answers the number of lines staged.
// With departmentByAccount, a line without a department on an account that
// needs one (Subsidiary 1) takes the account's default department; one
// still without is named ("needs a department") for the kind's check.
// With sourceNamesDepartment the select also gives DeptTag, DeptLinkCode,
// DeptLinkName and DeptLinkNote: what should have given such a line its
// department (a payroll department without its cost center), which the
// line then names in place of the account ('' where the source names
// nothing).
int stageUploadLines(db::Connection& c, int stagedKind, const QDate& day, const QString& user, const QString& select,
                     const db::Params& params, bool departmentByAccount = false, bool sourceNamesDepartment = false);

// Whether a database error is an amount past the 64-bit count (SQLite's
// "integer overflow", PostgreSQL's "out of range"): the hospital's amounts
// added up past what the books can count.
bool isAmountOverflow(const AppError& e);

// A setting of PARAMETERS: the hospital's own row over the all-clients row.
QString uploadParameter(db::Connection& c, const QString& code);

// SQL rounding an amount in ten-thousandths to whole centavos, halves away
// from zero (49.9995 → 50.00).
QString centavosSql(const QString& amount);

// SQL of the centavos a line of a document takes when the document is
// rounded as one: those of the running total up to the line (`upTo`) less
// those of the running total before it (`before`).
QString documentCentavosSql(const QString& upTo, const QString& before);

// SQL of the centavos a charge line (alias t of BILLING.tbCharges, in a
// query that reads all its slip's lines of its day) books: its charge
// slip's lines of its day, of one admission, are rounded as one document in
// line order. Each mention is a window of its own: a query of many lines
// reads chargeLinesCentavosSql instead.
QString chargeLineCentavosSql();
// SQL of a derived table of the charge lines of BILLING.tbCharges (alias t)
// that `where` selects: ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID,
// ItemID and Centavos, what each line books: its charge slip's lines of its
// day, of one admission, are rounded as one document in line order.
// `foldedSlips`, on PostgreSQL only: the slips are told apart by their
// codes folded to lower case once per line (see slipPartitionSql), for a
// query over a whole day's lines.
QString chargeLinesCentavosSql(const QString& where, bool foldedSlips = false);
// The same derived table of the lines whose ChargeDate lies within the
// bound days, in the shape that suits the engine (`onServer`: PostgreSQL);
// dayChargeLinesParams gives what it binds for the day `day`.
QString dayChargeLinesCentavosSql(bool onServer);
QVariantList dayChargeLinesParams(bool onServer, const QDate& day);
// SQL of an admission's charges as the daily charges book them: the sum of
// its charge slips, each rounded as one document. `admission` is the SQL of
// the admission's number (a column or a parameter); `before`, when given,
// the SQL of the moment its dated lines end (those of the days after the
// discharge are booked on the discharge account, not the closing account).
QString admissionChargesSql(const QString& admission, const QString& before = QString());

// A revenue code link's account or department as the upload takes it:
// blanks trimmed, the placeholders "000" and "000-000" read as none.
QString uploadLinkSql(const QString& column);
// The account (or Dept) of a revenue line: the item's link (alias ri) when
// it gives one, else its code's own (ro), each as uploadLinkSql reads it.
QString revenueAccountSql(const char* column);

// The day argument of an upload procedure; refused when it is no date.
QDate uploadDayArg(const char* procedure, const QVariant& v);

// The staged kind's lines as its book's batch holds them: by account and
// department, and for the kinds grouped by revenue (19, 20) by revenue code
// first; debits before credits.
struct UploadLine {
  QString account;
  QString accountName;
  QString dept;
  QString revenue;
  Currency debit;
  Currency credit;
};
QList<UploadLine> groupedUploadLines(db::Connection& c, const UploadKind& k);

// The order of staged lines by a text expression: its bytes on PostgreSQL.
QString uploadOrderSql(const db::Connection& c, const QString& expr);
// SQL that tests the staged kind `column` of tbUploadData against a bound
// kind. The kinds are this program's own digits (set aside while a day is
// booked again, "~n~k"): PostgreSQL compares their bytes, not text folded
// to lower case on both sides at each of a day's 40,000 lines.
QString stagedKindSql(const db::Connection& c, const QString& column);

// The retrieval row of a staged kind: its day (invalid when none).
QDate retrievedDay(db::Connection& c, int stagedKind);

// ---------------------------------------------------------------- closed days
//
// A closed month's upload batches are never booked again: what would change
// a closed day is booked on the first open day of its kind instead
// (UploadClosedDays.cpp).

// Whether the book's month of the day is closed.
bool isUploadDayClosed(db::Connection& c, const QString& book, const QDate& day);
// The first open day of the book after a closed day: the first day of the
// first open month after the day's.
QDate firstOpenUploadDay(db::Connection& c, const QString& book, const QDate& closedDay);
// For a day of an open month: the first day of the closed months just
// before it when the day is the first open day after them, else the day
// itself (it corrects no closed day).
QDate closedDaysBefore(db::Connection& c, const QString& book, const QDate& day);
// "corrects closed <days>": the closed days the kind's staged lines (a
// discharge: its batch `batch`, its items written) correct (a discharge set back into one, on the day that holds it; on the
// first open day, a receipt cancelled or a company payment booked on one);
// '' when they correct none.
QString closedDaysCorrectedText(db::Connection& c, const UploadKind& k, const QDate& day, const QString& batch);
// SQL of the admissions (alias p of BILLING.tbPatient) the discharges of
// the day book: those discharged that day, and those the day's live batch
// holds whose discharge the hospital set back into a closed month (never
// booked again). `bounds` is set to what it binds.
QString dischargedOnUploadDaySql(db::Connection& c, const QDate& day, QVariantList& bounds);

}  // namespace orv::database
