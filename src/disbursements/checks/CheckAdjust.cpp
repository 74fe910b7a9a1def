/*
 * Voids or stales an issued check and takes either adjustment back. A void is backed by a JV
 * batch, either one already on file or a new one reversing the check voucher's journal; a stale is
 * backed by a new payables voucher that puts the check's amount back into cash and owes it again.
 * Both lock the check voucher's row, then the check, settle the document, mark the check with its
 * number and commit once. Taking back keeps the same lock order but clears the check's mark before
 * cancelling the document. Once committed, each reports the bank reconciliations that no longer
 * agree.
 */
#include "disbursements/checks/CheckAdjust.h"

#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "bank/data/BankRecon.h"
#include "books/journal/JournalSave.h"
#include "books/journal/data/JournalBatches.h"
#include "database/Periods.h"
#include "disbursements/checks/data/Checks.h"
#include "payables/VoucherSave.h"
#include "payables/data/Payables.h"
#include "payables/data/VoucherBalances.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

namespace orv::disbursements {

namespace {

// The state comes from the locked read; the amount and payee come from the first read of the row.
// Only a stale uses those two, for its voucher, since a void goes by the check voucher's journal
// lines.
struct LockedCheck {
  database::CheckState state;
  Currency amount;
  QString payee;
};

// The check's CV row, then the check, locked; every reason it may no
// longer be voided or staled refused.
LockedCheck lockAdjustable(db::Connection& c, qint64 checkID) {
  // This first read takes no lock. It is needed to learn the voucher number, because the voucher's
  // row has to be locked before the check's.
  const db::Recordset row = c.OpenRecordset(
      QStringLiteral("SELECT CVNo, Amount, Payee FROM CHECKS WHERE CheckID = ?"), db::Params{checkID});
  if (row.Eof()) throw CheckAdjustRefusal{QStringLiteral("Check is not found on file.")};
  const QString cv = row.Text(0).trimmed();
  // A check without a voucher number has no CDB row to lock. The query's result is dropped: on
  // PostgreSQL it is run for its row lock, which lasts until the caller's transaction ends, so the
  // caller must have opened one.
  if (!cv.isEmpty())
    c.OpenRecordset(QStringLiteral("SELECT CVNo FROM CDB WHERE CVNo = ?") +
                        (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                    db::Params{cv});
  LockedCheck out{database::lockCheck(c, checkID), row.Money(1), row.Text(2)};
  const database::CheckState& s = out.state;
  const QString number = s.checkNo.trimmed();
  // Tested again because the check may have gone between the unlocked read and the lock. The tests
  // from here on use the locked state, not the first read.
  if (!s.exists) throw CheckAdjustRefusal{QStringLiteral("Check is not found on file.")};
  if (s.cancelled)
    throw CheckAdjustRefusal{QStringLiteral("Check %1 was cancelled; it cannot be voided or staled.").arg(number)};
  if (s.isAdjusted())
    throw CheckAdjustRefusal{
        QStringLiteral("Check %1 was already adjusted by %2.").arg(number, database::adjustingDocument(c, s))};
  if (s.cleared.isValid())
    throw CheckAdjustRefusal{QStringLiteral("Check %1 was cleared; it cannot be voided or staled.").arg(number)};
  return out;
}

// Marks the check adjusted by the document; a refusal of the procedure is
// told like the save's own.
void markAdjusted(db::Connection& c, const database::CheckState& s, const QString& document, const QDate& date,
                  const QString& user, const QString& book) {
  // A refusal by the procedure becomes a CheckAdjustRefusal with the same text, while any other
  // failure passes through unchanged. A blank user is sent as null rather than as empty text.
  try {
    c.Call(QStringLiteral("sp_PostStaledCheck"),
           {document, date, s.checkNo.trimmed(), s.bankID, user.trimmed().isEmpty() ? QVariant() : QVariant(user),
            book, QString::number(s.checkID)});
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    throw CheckAdjustRefusal{e.description()};
  }
}

// The saved bank reconciliations that no longer agree with the books once
// the check's adjustment changed: from the earlier of the adjustment's
// month and its document's on, every account (a linked batch may touch
// another bank's). Read after the commit, as the next reader sees it.
QStringList reconciliationsChanged(db::Connection& c, const QDate& adjusted, const QString& documentPeriod) {
  // Periods are yyyyMM text, so comparing them as text also orders them by time. An adjustment of
  // 15 March 2024 with a batch of period 202402 gives 202403, then 202402 as the start. With
  // neither month known the list is empty.
  QString from = adjusted.isValid() ? adjusted.toString(QStringLiteral("yyyyMM")) : QString();
  const QString period = documentPeriod.trimmed();
  if (!period.isEmpty() && (from.isEmpty() || period < from)) from = period;
  return from.isEmpty() ? QStringList() : bank::recon::outOfDateFrom(c, from);
}

// A linked batch may belong to another month than the void's date, so its period is read from the
// batch itself.
QString batchPeriod(db::Connection& c, const QString& batch) {
  return c.Scalar(QStringLiteral("SELECT Period FROM JV WHERE Batch = ?"), db::Params{batch}).toString().trimmed();
}

}  // namespace

QList<database::BatchLine> voidLines(db::Connection& c, const QString& cvNo) {
  QList<database::BatchLine> lines;
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT Code, Dept, Description, Debit, Credit FROM CDBDT WHERE CVNo = ? "
                     "ORDER BY CASE WHEN Credit > 0 THEN 1 ELSE 2 END, SeqNo DESC"),
      db::Params{cvNo});
  for (db::Recordset r = rs; !r.Eof(); r.MoveNext()) {
    database::BatchLine l;
    l.code = r.Text(0).trimmed();
    l.dept = r.Text(1).trimmed();
    l.description = r.Text(2);
    l.debit = r.Money(4);
    l.credit = r.Money(3);
    lines << l;
  }
  return lines;
}

// The batch is found or saved inside the same transaction as the check's mark, so both are
// committed together. The check is locked before the date is looked at, so a check that can no
// longer be adjusted is refused first.
AdjustedCheck voidCheck(db::Connection& c, const VoidEntry& e) {
  AdjustedCheck out;
  db::Transaction t(c);
  const LockedCheck locked = lockAdjustable(c, e.checkID);
  const database::CheckState& s = locked.state;
  const QString number = s.checkNo.trimmed();
  // Must come before the month test, since an invalid date would give an empty period there.
  if (!e.date.isValid()) throw CheckAdjustRefusal{QStringLiteral("Please enter a valid date.")};
  if (!database::isMonthOpen(c, QStringLiteral("JV"), e.date.toString(QStringLiteral("yyyyMM"))))
    throw CheckAdjustRefusal{database::closedMonthMessage(QStringLiteral("JV"), e.date.toString(QStringLiteral("yyyyMM")))};
  if (!e.linkBatch.trimmed().isEmpty()) {
    out.document = e.linkBatch.trimmed();
    // The batch's row first: a cancellation or save of it under way ends
    // before the batch is looked at, and none starts until the check is
    // marked voided by it.
    database::lockBatch(c, *database::journalBook(QStringLiteral("JV")), out.document);
    // Asked only after the batch is locked, so the answer still holds when the check is marked
    // below.
    if (const QString refusal = database::voidBatchRefusal(c, e.checkID, out.document, e.date); !refusal.isEmpty())
      throw CheckAdjustRefusal{refusal};
    out.printed = c.Scalar(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), db::Params{out.document})
                      .toString()
                      .trimmed();
  } else {
    // A check without a voucher number takes the empty list and is refused just below, as is a
    // voucher without journal lines. Such a check can still be voided by a linked batch.
    const QList<database::BatchLine> lines = s.cvNo.isEmpty() ? QList<database::BatchLine>{} : voidLines(c, s.cvNo);
    if (lines.isEmpty())
      throw CheckAdjustRefusal{QStringLiteral("Check %1 has no check voucher lines to reverse.").arg(number)};
    Currency debits, credits;
    for (const database::BatchLine& l : lines) {
      debits += l.debit;
      credits += l.credit;
    }
    // Equal totals are not enough: lines that sum to zero on both sides would make a batch that
    // reverses nothing.
    if (debits != credits || debits.isZero())
      throw CheckAdjustRefusal{QStringLiteral("The lines of check %1 do not balance.").arg(number)};
    books::journal::BatchEntry batch;
    batch.book = QStringLiteral("JV");
    batch.batchDate = e.date;
    batch.batchType = QStringLiteral("SC");
    batch.particular = e.particular;
    batch.userCode = e.userCode;
    batch.lines = lines;
    // The save's own refusal type is turned into this module's, so callers have one type to catch
    // for anything the clerk is told.
    try {
      const books::journal::SavedBatch saved = books::journal::saveBatch(c, batch);
      out.document = saved.batch;
      out.printed = saved.printed;
    } catch (const books::journal::BatchRefusal& r) {
      throw CheckAdjustRefusal{r.text};
    }
  }
  // The mark needs the document's number, so it comes after the batch is settled, whether linked
  // or new.
  markAdjusted(c, s, out.document, e.date, e.userCode, QStringLiteral("JV"));
  t.commit();
  out.told = reconciliationsChanged(c, e.date, batchPeriod(c, out.document));
  return out;
}

// Replaces the old check with a voucher the vendor can be paid from again. The account and vendor
// are tested before the transaction opens, so those refusals take no locks.
AdjustedCheck staleCheck(db::Connection& c, const StaleEntry& e) {
  AdjustedCheck out;
  const QString staleCode = app::Parameters().StaleChecksAPCode().trimmed();
  if (staleCode.isEmpty())
    throw CheckAdjustRefusal{QStringLiteral("Please set up the code for ACCOUNTS PAYABLE - STALED CHECKS.")};
  if (e.vendorID.trimmed().isEmpty()) throw CheckAdjustRefusal{QStringLiteral("Select the vendor for this old check.")};
  db::Transaction t(c);
  const LockedCheck locked = lockAdjustable(c, e.checkID);
  const database::CheckState& s = locked.state;
  if (!e.date.isValid()) throw CheckAdjustRefusal{QStringLiteral("Please enter a valid date.")};
  if (!database::isMonthOpen(c, QStringLiteral("AP"), e.date.toString(QStringLiteral("yyyyMM"))))
    throw CheckAdjustRefusal{database::closedMonthMessage(QStringLiteral("AP"), e.date.toString(QStringLiteral("yyyyMM")))};
  const QString bankAccount =
      c.Scalar(QStringLiteral("SELECT Acct FROM BANK WHERE BankID = ?"), db::Params{s.bankID}).toString().trimmed();
  if (bankAccount.isEmpty())
    throw CheckAdjustRefusal{QStringLiteral("The bank of check %1 has no cash account.").arg(s.checkNo.trimmed())};
  payables::VoucherEntry v;
  v.voucherDate = e.date;
  v.vendorID = e.vendorID.trimmed().toUpper();
  // The payee is the name written on the check, while the vendor is the one chosen in the entry;
  // the two need not match.
  v.payee = locked.payee;
  v.particular = e.particular;
  v.amount = locked.amount;
  v.userCode = e.userCode;
  v.account = staleCode;
  v.accountDescription = app::GetAcctName(staleCode);
  // The voucher balances by construction. For a check of 1,000, the staled checks account is
  // credited 1,000 here and the bank's cash account is debited 1,000 by the single line below.
  v.payablesCredit = locked.amount;
  v.lines = {{bankAccount, QString(), app::GetAcctName(bankAccount), locked.amount, Currency(), 1}};
  try {
    const payables::SavedVoucher saved = payables::saveVoucher(c, v);
    out.document = saved.voucher;
    out.printed = saved.printed;
  } catch (const payables::VoucherRefusal& r) {
    throw CheckAdjustRefusal{r.text};
  }
  markAdjusted(c, s, out.document, e.date, e.userCode, QStringLiteral("AP"));
  t.commit();
  // The voucher carries the stale's own date, so there is no second month to compare. The void
  // differs because its linked batch may be of another month.
  out.told = reconciliationsChanged(c, e.date, QString());
  return out;
}

namespace {

// The refusals of taking back a void, told like the procedures' own.
template <typename F>
void orRefuse(F&& act) {
  try {
    act();
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    throw CheckAdjustRefusal{e.description()};
  }
}

// Refuses taking the void back when a voucher the void opened again is
// paid again since: without the void's links (what the batch took back of
// the check's payments) it would be paid beyond what it owes. The vouchers
// are locked in their order, as every payment of them locks them.
void refuseVoucherPaidAgain(db::Connection& c, const QString& batch, const QString& cv, const QString& check) {
  // The batch's links hold what the void took back as negative amounts, summed to one row for each
  // voucher. The query must run before the batch is cancelled, because the links go with it.
  const db::Recordset links = c.OpenRecordset(
      QStringLiteral("SELECT APVoucher, SUM(Amount) FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV' "
                     "GROUP BY APVoucher ORDER BY APVoucher"),
      db::Params{batch});
  QStringList vouchers;
  for (const db::Row& r : links.Rows()) vouchers << db::Recordset::textOf(r.value(0)).trimmed();
  database::lockVouchersInOrder(c, vouchers);
  for (db::Recordset r = links; !r.Eof(); r.MoveNext()) {
    // Turns the negative sum into the amount the void opened again: links of -600 give 600. A sum
    // of zero or more opened nothing, so that voucher is skipped.
    const Currency reopened = Currency() - r.Money(1);
    if (reopened <= Currency()) continue;
    const QString voucher = r.Text(0).trimmed();
    const db::Recordset ap = c.OpenRecordset(
        QStringLiteral("SELECT COALESCE(a.Cancelled, 0), ") + database::openingSql(QStringLiteral("a")) +
            QStringLiteral(" - ") + database::paidSql(QStringLiteral("a.Voucher")) +
            QStringLiteral(" FROM AP a WHERE a.Voucher = ?"),
        db::Params{voucher});
    if (ap.Eof()) continue;  // an item of the registry: what it owes is its links'
    if (ap.Int(0) != 0)
      throw CheckAdjustRefusal{QStringLiteral("Voucher %1, which check %2 paid, was cancelled after the void; the void "
                                              "cannot be taken back.")
                                   .arg(voucher, check)};
    // The balance must still cover what the check will pay again. A voucher of 1,000 whose 600
    // payment was voided owes 1,000; if 700 is paid since, 300 is left, less than 600, and the
    // void must stand. Had only 400 been paid, the remaining 600 would be just enough.
    if (ap.Money(1) >= reopened) continue;
    // Finds a document to name in the message, leaving out the void's batch and the check's own
    // voucher. Only the first by series and number is told, even if several paid.
    const db::Recordset payer = c.OpenRecordset(
        QStringLiteral("SELECT p.CVSeries, p.CVNo FROM APCDB p WHERE p.APVoucher = ? AND NOT (p.CVSeries = 'JV' AND "
                       "p.CVNo = ?) AND NOT (p.CVSeries = 'CD' AND p.CVNo = ?) AND p.Amount > 0 AND %1 "
                       "ORDER BY p.CVSeries, p.CVNo")
            .arg(database::liveLinkSql(QStringLiteral("p"))),
        db::Params{voucher, batch, cv});
    const QString by = payer.Eof() ? QStringLiteral("another document")
                                   : payer.Text(0).trimmed() + u' ' + payer.Text(1).trimmed();
    throw CheckAdjustRefusal{QStringLiteral("Voucher %1, which check %2 paid, was paid again by %3 after the void; "
                                            "taking the void back would pay it twice.")
                                 .arg(voucher, check, by)};
  }
}

}  // namespace

// Returns an empty result when the check is missing, not adjusted or has no document number. Any
// book other than AP is given as JV. No transaction is opened here, so the answer can be outdated
// by the time the void or stale is taken back.
TakenBack adjustmentOf(db::Connection& c, qint64 checkID) {
  TakenBack out;
  const database::CheckState s = database::lockCheck(c, checkID);
  if (!s.exists || !s.isAdjusted() || s.batch.isEmpty()) return out;
  out.book = s.adjustBook == QLatin1String("AP") ? QStringLiteral("AP") : QStringLiteral("JV");
  out.document = s.batch;
  out.shown = database::adjustingDocument(c, s);
  return out;
}

// Tests the check first, then its document, and changes nothing until both have passed. The
// cancelling is left to the document's own procedure, so that its book's rules apply as well.
TakenBack takeBackAdjustment(db::Connection& c, const TakeBackEntry& e) {
  TakenBack out;
  db::Transaction t(c);
  // The CV's row, then the check's, as a void or stale takes them.
  const QString cv = db::Recordset::textOf(
      c.Scalar(QStringLiteral("SELECT CVNo FROM CHECKS WHERE CheckID = ?"), db::Params{e.checkID})).trimmed();
  if (!cv.isEmpty())
    c.OpenRecordset(QStringLiteral("SELECT CVNo FROM CDB WHERE CVNo = ?") +
                        (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                    db::Params{cv});
  const database::CheckState s = database::lockCheck(c, e.checkID);
  const QString number = s.checkNo.trimmed();
  if (!s.exists || s.cancelled) throw CheckAdjustRefusal{QStringLiteral("Check is not found on file.")};
  if (!s.isAdjusted() || s.batch.isEmpty())
    throw CheckAdjustRefusal{QStringLiteral("Check %1 is not voided or staled.").arg(number)};
  // Catches a check that was taken back and adjusted again by another document after the caller
  // looked. An empty document in the entry skips the test.
  if (!e.document.trimmed().isEmpty() && s.batch != e.document.trimmed())
    throw CheckAdjustRefusal{QStringLiteral("Check %1 is now adjusted by %2. Load the list again.")
                                 .arg(number, database::adjustingDocument(c, s))};
  const bool staled = s.adjustBook == QLatin1String("AP");
  const QString what = staled ? QStringLiteral("stale") : QStringLiteral("void");
  if (s.cleared.isValid())
    throw CheckAdjustRefusal{QStringLiteral("Check %1 was cleared on %2; its %3 cannot be taken back.")
                                 .arg(number, dates::shownDate(s.cleared), what)};
  out.book = s.adjustBook;
  out.document = s.batch;
  out.shown = database::adjustingDocument(c, s);
  // The common ending of the document refusals. It starts with a semicolon, so the closed month
  // message has its last character cut off before this is added.
  const QString cannot = QStringLiteral("; the %1 of check %2 cannot be taken back.").arg(what, number);
  QString documentPeriod;
  if (staled) {
    const database::VoucherState v = database::lockVoucher(c, s.batch);
    // Kept for the reconciliation check after the commit, when the voucher has already been
    // cancelled.
    documentPeriod = v.period;
    if (!v.exists || v.cancelled)
      throw CheckAdjustRefusal{QStringLiteral("Voucher %1 is not on file") .arg(out.shown) + cannot};
    if (!database::isMonthOpen(c, QStringLiteral("AP"), v.period))
      throw CheckAdjustRefusal{database::closedMonthMessage(QStringLiteral("AP"), v.period).chopped(1) + cannot};
    if (v.posted) throw CheckAdjustRefusal{QStringLiteral("Voucher %1 is posted").arg(out.shown) + cannot};
    // The voucher raised by the stale may itself have been paid since. Cancelling it would leave
    // that payment without a voucher, so any paid amount refuses, and the first payer found is
    // named.
    if (!v.paid.isZero()) {
      const db::Recordset payer = c.OpenRecordset(
          QStringLiteral("SELECT p.CVSeries, p.CVNo FROM APCDB p WHERE p.APVoucher = ? AND %1 ORDER BY p.CVSeries, "
                         "p.CVNo")
              .arg(database::liveLinkSql(QStringLiteral("p"))),
          db::Params{v.voucher});
      throw CheckAdjustRefusal{
          QStringLiteral("Voucher %1, which staled check %2, is paid by %3; the stale cannot be taken back.")
              .arg(out.shown, number,
                   payer.Eof() ? QStringLiteral("another document")
                               : payer.Text(0).trimmed() + u' ' + payer.Text(1).trimmed())};
    }
  } else {
    const database::BatchState b = database::lockBatch(c, *database::journalBook(QStringLiteral("JV")), s.batch);
    documentPeriod = b.period;
    if (!b.exists || b.cancelled)
      throw CheckAdjustRefusal{QStringLiteral("Batch %1 is not on file").arg(out.shown) + cannot};
    if (!database::isMonthOpen(c, QStringLiteral("JV"), b.period))
      throw CheckAdjustRefusal{database::closedMonthMessage(QStringLiteral("JV"), b.period).chopped(1) + cannot};
    if (b.posted) throw CheckAdjustRefusal{QStringLiteral("Batch %1 is posted").arg(out.shown) + cannot};
    // Only a void needs this: its batch gave amounts back to the vouchers the check had paid,
    // while a stale raised a voucher of its own, tested above.
    refuseVoucherPaidAgain(c, s.batch, cv, number);
  }
  // The check first, so that its document no longer stands by it; then the
  // document cancelled by its own book (a batch's payment links go with it).
  c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Adjusted = NULL, Batch = NULL, AdjustBook = NULL, AdjustedBy = NULL "
                           "WHERE CheckID = ?"),
            db::Params{s.checkID});
  // A refusal here leaves before the commit, so the cleared mark above is not committed without
  // the document's cancellation.
  orRefuse([&] {
    if (staled)
      c.Call(QStringLiteral("sp_APVCancel"), {s.batch, e.userCode});
    else
      c.Call(QStringLiteral("sp_Cancel_Batch"), {QStringLiteral("JV"), s.batch});
  });
  // Moves the check voucher's version on, so a copy loaded earlier no longer matches the stored
  // row. A null version counts as 0 and becomes 1.
  if (!cv.isEmpty())
    c.Execute(QStringLiteral("UPDATE CDB SET RowVersion = COALESCE(RowVersion, 0) + 1 WHERE CVNo = ?"), db::Params{cv});
  t.commit();
  // The adjustment date is gone from the check's row by now; s still holds it from the locked
  // read.
  out.told = reconciliationsChanged(c, s.adjusted, documentPeriod);
  return out;
}

}  // namespace orv::disbursements
