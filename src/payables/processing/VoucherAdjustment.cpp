/*
 * Reverses a voucher through a JV batch that mirrors its lines. readAdjustable locks the row, runs
 * the refusals and returns the lines with their sides exchanged; adjustVoucher calls it inside its
 * own transaction, builds a journal batch from the result, saves it and passes the batch number to
 * sp_PostAdjustedVoucher, which marks the voucher. That order is needed because the procedure
 * looks the batch up in JV. Refusals leave by exception, so the commit is reached only when each
 * step has succeeded.
 */
#include "payables/processing/VoucherAdjustment.h"

#include "app/modPeriods.h"
#include "app/module1.h"
#include "books/journal/JournalSave.h"
#include "database/Periods.h"
#include "payables/data/Payables.h"
#include "payables/processing/data/ProcessingData.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::payables {
namespace {

const QString kBlankEntries =
    QStringLiteral("Please check Voucher No. and Account Entries! Any one of them should not be blank!");

// Both functions below refuse through here, so a refusal raised while only reading also carries
// adjustVoucher as its location.
[[noreturn]] void adjustRefused(const QString& text, ErrorNumber number = errRefused) {
  throw AppError(number, AppError::location(QStringLiteral("payables"), QStringLiteral("adjustVoucher")), text);
}

}  // namespace

AdjustableVoucher readAdjustable(db::Connection& c, const QString& voucher, const QDate& batchDate) {
  const QString key = voucherKey(voucher);
  // Inside a transaction the row is locked first, so that nobody pays,
  // cancels or adjusts it until the caller commits.
  const database::VoucherState s = database::lockVoucher(c, key);
  auto h = c.OpenRecordset(QStringLiteral("SELECT Voucher, VendorID, Payee, Amount, Terms, Posted, Cancelled, Period, "
                                          "Date_Adjusted, BATCH FROM AP WHERE Voucher = ?"),
                           db::Params{key});
  // Must stay ahead of the column reads below, which need a row to read from.
  if (key.isEmpty() || h.Eof()) adjustRefused(QStringLiteral("Voucher does not exists."), errNotOnFile);
  if (h.Bool(QStringLiteral("Cancelled"))) adjustRefused(QStringLiteral("Voucher was already cancelled."));
  // With posting off nothing is ever flagged: a voucher of a closed AP month
  // counts as posted.
  if (!h.Bool(QStringLiteral("Posted")) &&
      database::isMonthOpen(c, QStringLiteral("AP"), h.Text(QStringLiteral("Period"))))
    adjustRefused(QStringLiteral("Voucher is not yet posted. If you want to cancel this voucher, use \"Cancel "
                                 "APVOucher\" instead."));
  const QString batch = h.Text(QStringLiteral("BATCH")).trimmed();
  // Either mark alone refuses; sp_PostAdjustedVoucher sets both together.
  if (!h.IsNull(QStringLiteral("Date_Adjusted")) || !batch.isEmpty())
    adjustRefused(QStringLiteral("This voucher was already adjusted using JV # ") + batch);
  AdjustableVoucher out;
  out.voucher = h.Text(QStringLiteral("Voucher"));
  // The paid sum comes from the state lockVoucher returned, not from the row read above. Any sum
  // other than zero refuses, a negative one too.
  if (!s.paid.isZero())
    adjustRefused(QStringLiteral("Check has been prepared for the APVoucher. You can no longer cancel it."));
  if (const QString fees = database::feeVoucherAdjustmentRefusal(s); !fees.isEmpty()) adjustRefused(fees);
  if (batchDate.isValid()) {
    const QString period = dates::period(batchDate);
    if (!database::isMonthOpen(c, QStringLiteral("JV"), period))
      adjustRefused(QStringLiteral("The JV book is closed for %1 (%2).")
                        .arg(dates::format(batchDate, QStringLiteral("MMMM yyyy")), period));
  }
  out.vendorID = h.Text(QStringLiteral("VendorID"));
  out.payee = h.Text(QStringLiteral("Payee"));
  out.terms = h.Text(QStringLiteral("Terms"));
  out.amount = h.Money(QStringLiteral("Amount"));
  // The Credit column fills debit and Debit fills credit: a line stored as debit 500, credit 0
  // comes back as debit 0, credit 500.
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Code, Dept, Description, Debit, Credit FROM APDT "
                                                "WHERE Voucher = ? ORDER BY SeqNo DESC"),
                                 db::Params{out.voucher});
       !rs.Eof(); rs.MoveNext())
    out.lines << AdjustingLine{rs.Text(0), rs.Text(1), rs.Text(2), rs.Money(QStringLiteral("Credit")),
                               rs.Money(QStringLiteral("Debit"))};
  return out;
}

AdjustedVoucher adjustVoucher(db::Connection& c, const QString& voucher, const QDate& batchDate,
                              const QString& particular, const QString& userCode) {
  // readAdjustable takes an invalid date as "no date" and skips the JV month test, so it has to be
  // refused here.
  if (!batchDate.isValid()) adjustRefused(QStringLiteral("The date is not valid."));
  db::Transaction t(c);
  const AdjustableVoucher v = readAdjustable(c, voucher, batchDate);
  // Lines with a blank code do not count, but one coded line is enough, and the blank ones then
  // still go into the batch.
  bool anyLine = false;
  for (const AdjustingLine& l : v.lines) anyLine = anyLine || !l.code.trimmed().isEmpty();
  if (!anyLine) adjustRefused(kBlankEntries);

  QString payables = c.Scalar(QStringLiteral("SELECT Acct FROM AP WHERE Voucher = ?"), db::Params{v.voucher})
                         .toString()
                         .trimmed();
  if (payables.isEmpty()) payables = app::APAcct.trimmed();

  books::journal::BatchEntry e;
  e.book = e.batchType = QStringLiteral("JV");
  e.batchDate = batchDate;
  e.particular = particular;
  e.userCode = userCode;
  for (const AdjustingLine& l : v.lines) {
    // With no payables account from either source nothing is linked; without the isEmpty test a
    // line with a blank code would match the blank account.
    const bool onPayables = !payables.isEmpty() && l.code.trimmed().compare(payables, Qt::CaseInsensitive) == 0;
    e.lines << database::BatchLine{l.code, l.dept, l.description, l.debit, l.credit,
                                   onPayables ? v.vendorID : QString(), onPayables,
                                   onPayables ? v.voucher : QString()};
  }
  books::journal::SavedBatch saved;
  try {
    saved = books::journal::saveBatch(c, e);
  } catch (const books::journal::BatchRefusal& r) {
    adjustRefused(r.text);
  }
  // The procedure leaves this batch's own link to the voucher out of its payment test; any other
  // live link refuses, and the saved batch goes with the uncommitted transaction.
  c.Call(QStringLiteral("sp_PostAdjustedVoucher"),
         {saved.batch, app::GetPeriodEndDate(dates::period(batchDate)), v.voucher});
  t.commit();
  return {saved.batch, saved.printed};
}

}  // namespace orv::payables
