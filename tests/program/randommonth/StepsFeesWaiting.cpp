#include "RandomMonth.h"

namespace randommonth {

// The receipts and doctors of a PF voucher's retrieved fees that live
// vouchers pay above what the hospital reports for them now, over all
// kinds ("receipt of doctor", none when the hospital covers each).
QStringList feesAboveReported(Month& m, const QString& voucher) {
  QStringList over;
  for (auto r = m.c().OpenRecordset(
           QStringLiteral("SELECT x.ReceiptNum, x.DoctorID FROM PFVoucherDetails x JOIN PFVoucher v ON v.PFVoucher = "
                          "x.PFVoucher WHERE x.PFVoucher = ? AND x.TransType IS NOT NULL AND COALESCE(v.VoucherType, "
                          "'PF') = 'PF' GROUP BY x.ReceiptNum, x.DoctorID HAVING (SELECT SUM(y.Amount) FROM "
                          "PFVoucherDetails y JOIN AP a ON a.Voucher = y.PFVoucher WHERE a.Cancelled = 0 AND y.ReceiptNum "
                          "= x.ReceiptNum AND y.DoctorID = x.DoctorID) > (SELECT COALESCE(SUM(h.Amount), 0) FROM "
                          "BILLING.tbDoctorsFee h WHERE h.RefNum = x.ReceiptNum AND h.DoctorID = x.DoctorID) ORDER BY 1, 2"),
           {voucher});
       !r.Eof(); r.MoveNext())
    over << r.Text(0).trimmed() + QStringLiteral(" of ") + r.Text(1).trimmed();
  return over;
}

// A fee voucher approved for payment, as the verification does. The
// approval of a PF voucher is refused exactly when live vouchers pay one
// of its receipts and doctors above what the hospital reports now (a fee
// lowered, re-coded or merged away since it was saved): that refusal is
// an outcome, naming the receipt, doctor and way; any other refusal, an
// unwarranted one, or (for the first clerk, who plays alone) an approval
// the hospital's figures do not cover fails the month.
void approveFeeVoucher(Month& m, const QString& voucher) {
  try {
    approveForPayment(m, voucher);
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    static const QRegularExpression changed(
        QStringLiteral("^Receipt (\\S+) of doctor (\\S+) is on voucher \\S+ for -?[\\d,.]+( \\(other vouchers pay "
                       "-?[\\d,.]+ of it\\))?; the hospital now reports -?[\\d,.]+ for it\\. Cancel the voucher and "
                       "retrieve the doctors' fees again\\.$"));
    const auto named = changed.match(e.description());
    // Another clerk may have cancelled the voucher meanwhile.
    if (!named.hasMatch() &&
        m.c().Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ? AND Cancelled <> 0"), {voucher}).isValid())
      throw Refused{e.description()};
    if (!named.hasMatch()) unexpectedAnswer(QStringLiteral("approval of fee voucher %1 refused: %2").arg(voucher, e.description()));
    const QString pair = named.captured(1) + QStringLiteral(" of ") + named.captured(2);
    if (!feesAboveReported(m, voucher).contains(pair))
      unexpectedAnswer(QStringLiteral("approval of fee voucher %1 refused though the hospital reports what live vouchers "
                                      "pay for %2: %3")
                           .arg(voucher, pair, e.description()));
    throw Refused{e.description()};
  }
  if (Month::clerk) return;
  if (const QStringList over = feesAboveReported(m, voucher); !over.isEmpty())
    unexpectedAnswer(QStringLiteral("fee voucher %1 approved while live vouchers pay %2 above what the hospital reports")
                         .arg(voucher, over.join(QStringLiteral(", "))));
}

// The hospital lowers, re-codes or merges away a fee while the PF voucher
// paying it waits for approval; then its approval is tried: refused as
// long as live vouchers pay above what the hospital reports (a second
// clerk's approval, whose figures the first may change meanwhile, is left
// to the rules).
void feeChangedWhileAwaitingApproval(Month& m) {
  const auto f = m.oneOf(QStringLiteral(
      "SELECT d.PFVoucher, d.ReceiptNum, d.DoctorID, d.TransType, h.Amount, h.TransDate FROM PFVoucherDetails d JOIN AP a "
      "ON a.Voucher = d.PFVoucher JOIN PFVoucher v ON v.PFVoucher = a.Voucher JOIN BILLING.tbDoctorsFee h ON h.RefNum = "
      "d.ReceiptNum AND h.DoctorID = d.DoctorID AND h.TransType = d.TransType WHERE a.Cancelled = 0 AND a.ApprovedDate IS "
      "NULL AND COALESCE(v.VoucherType, 'PF') = 'PF' AND d.ReceiptNum LIKE 'OR-RM%' AND h.Amount > 0 AND NOT EXISTS "
      "(SELECT 1 FROM APCDB k WHERE k.APVoucher = a.Voucher) ORDER BY 1, 2, 3, 4"));
  if (!f) return;
  const QString voucher = f->at(0).toString().trimmed(), receipt = f->at(1).toString().trimmed(),
                doctor = f->at(2).toString().trimmed(), kind = f->at(3).toString().trimmed();
  QStringList others = kDoctors;
  others.removeAll(doctor);
  const QString other = others[m.between(0, int(others.size()) - 1)];
  switch (m.between(0, 2)) {
    case 0: {
      const Currency was = Currency::fromRaw(f->at(4).toLongLong());
      Currency now = m.chance(20) ? Currency() : m.partOf(was);
      if (now >= was) now = was - Currency::fromRaw(100);
      m.is(QStringLiteral("the hospital lowers fee %1 of %2 on waiting voucher %3 from %4 to %5")
               .arg(receipt, doctor, voucher, text(was), text(now)));
      m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Amount = ? WHERE RefNum = ? AND DoctorID = ? AND "
                                   "TransType = ?"),
                    {db::Params::money(now), receipt, doctor, kind});
      m.feeCorrections << std::pair{dayOf(f->at(5)), now - was};
      break;
    }
    case 1:
      if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbDoctorsFee WHERE RefNum = ? AND DoctorID = ? AND "
                                      "TransType = ?"),
                       {receipt, other, kind})
              .isValid())
        return;
      m.is(QStringLiteral("the hospital re-codes fee %1 on waiting voucher %2 from %3 to %4").arg(receipt, voucher, doctor, other));
      m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE RefNum = ? AND DoctorID = ? AND "
                                   "TransType = ?"),
                    {other, receipt, doctor, kind});
      break;
    default:
      m.is(QStringLiteral("the hospital merges %1 into %2 while voucher %3 waits (%4 fees)")
               .arg(doctor, other, voucher)
               .arg(m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE DoctorID = ? AND "
                                                 "RefNum LIKE 'OR-RM%' AND (RefNum, TransType) NOT IN (SELECT RefNum, "
                                                 "TransType FROM BILLING.tbDoctorsFee WHERE DoctorID = ?)"),
                                  {other, doctor, other})));
  }
  const bool above = !feesAboveReported(m, voucher).isEmpty();
  m.step += QStringLiteral("; approve %1").arg(voucher);
  approveFeeVoucher(m, voucher);
  if (above && !Month::clerk) unexpectedAnswer(QStringLiteral("fee voucher %1 approved after the hospital's change").arg(voucher));
}

// AP Voucher Adjustment tried on a posted fee voucher not paid (PF,
// hand-entered or readers'): refused, naming the cancel that returns its
// fees; an adjusting batch taken fails the month.
void feeVoucherAdjustmentTried(Month& m) {
  if (monthClosedIn(m, "JV")) return;
  const auto v = m.oneOf(QStringLiteral("SELECT a.Voucher FROM AP a WHERE a.Cancelled = 0 AND %1 AND a.Date_Adjusted IS NULL "
                                        "AND COALESCE(a.BATCH, '') = '' AND (a.Posted <> 0 OR a.Period < ?) AND NOT EXISTS "
                                        "(SELECT 1 FROM APCDB k WHERE k.APVoucher = a.Voucher) ORDER BY a.Voucher")
                             .arg(QLatin1String(kFeeVoucher)),
                         {m.period()});
  if (!v) return;
  const QString voucher = v->at(0).toString().trimmed();
  const QDate on = m.someDay();
  m.is(QStringLiteral("adjust fee voucher %1 by a batch dated %2").arg(voucher, day(on)));
  QString refusal = refusalOf([&] { payables::readAdjustable(m.c(), voucher, on); });
  if (refusal.isEmpty())
    refusal = refusalOf([&] {
      m.step += QStringLiteral(" = ") +
                payables::adjustVoucher(m.c(), voucher, on, QStringLiteral("Reversal of %1").arg(voucher), kUser).batch;
    });
  if (refusal.isEmpty()) unexpectedAnswer(QStringLiteral("fee voucher %1 adjusted: %2").arg(voucher, m.step));
  throw Refused{refusal};
}

// The doctors' cash account ("MD") moved from 2021 to 2029 while a fee is
// collected, its day put to the book and the fee paid on a PF voucher (at
// times approved and paid by check); the account put back and the paid
// day put to the book again: the payment stays debited on 2029, so the
// batch moves the paid fee back from there. The fee's voucher cancelled
// by a later step, or at once (cancelled), takes the fee out of that move:
// it waits on 2021, the account its day credits, and 2029 holds nothing of
// it.
namespace {
void paidDayBookedAgain(Month& m, bool cancelled) {
  if (monthClosedIn(m, "CR") || spare("paid-day-booked-again")) return;
  // A day booked the other way, or whose batch is posted in its book, is
  // not booked again.
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM CRB WHERE BatchDate = ? AND Cancelled = 0 AND (BatchType = '20' OR "
                                  "(BatchType = '4' AND Posted <> 0))"),
                   {m.today})
          .isValid())
    return;
  hospital::RevenueLink link = revenueLinkOf(m, QStringLiteral("MD"), QString());
  const QString kept = link.cash;
  if (kept == QLatin1String("2029")) return;
  if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = '2029'")).isValid()) {
    masters::AccountEntry e;
    e.code = QStringLiteral("2029");
    e.description = QStringLiteral("Doctors' Fees Payable - New");
    e.group = m.c().Scalar(QStringLiteral("SELECT GLGroup FROM ACCTCODE WHERE Code = '2021'")).toString().trimmed();
    e.subsidiary = QStringLiteral("0");
    chartSaved(masters::saveAccount(m.c(), e));
  }
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)], orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  const Currency fee = m.amount(20000);
  // A voucher paid by check is not cancelled.
  const bool byCheck = !cancelled && m.chance(40);
  m.is(QStringLiteral("the doctors' cash account moved from %1 to 2029; %2's fee of %3 collected today (%4), its day put "
                      "to the book and the fee paid%5; the account put back and the day put to the book again%6")
           .arg(kept, doctor, text(fee), orNo, byCheck ? QStringLiteral(" by check") : QString(),
                cancelled ? QStringLiteral(", the voucher then cancelled") : QString()));
  const auto moveTo = [&](const QString& account) {
    // Opened again for each change, as the clerk opens the window again.
    link = revenueLinkOf(m, QStringLiteral("MD"), QString());
    link.cash = account;
    hospital::saveRevenueCodeLink(m.c(), link);
  };
  // The day's first booking is never refused; booked again under a deposit
  // saved today it is, so the clerk deletes the deposit first, as its
  // window deletes it (the date saved with no drawer and no slip).
  const auto bookAgain = [&] {
    if (depositSaved(m, m.today)) {
      hospital::upload::DepositEntry none;
      none.date = m.today;
      none.user = kUser;
      m.step += QStringLiteral("; the deposit of %1 deleted").arg(day(m.today));
      hospital::upload::saveDeposit(m.c(), none);
    }
    return postCollectionDay(m, m.today);
  };
  QString voucher;
  moveTo(QStringLiteral("2029"));
  try {
    collectFee(m, orNo, doctor, fee);
    voucher = payListedFee(m, m.today, orNo);
    if (!voucher.isEmpty() && byCheck) {
      approveFeeVoucher(m, voucher);
      checkVoucherOf(m, m.c().Scalar(QStringLiteral("SELECT VendorID FROM AP WHERE Voucher = ?"), {voucher}).toString());
    }
  } catch (...) {
    moveTo(kept);
    bookAgain();
    throw;
  }
  moveTo(kept);
  m.step += QStringLiteral("; booked again = batch ") + bookAgain();
  if (!cancelled || voucher.isEmpty()) return;
  m.step += QStringLiteral("; voucher %1 cancelled").arg(voucher);
  m.c().Call(QStringLiteral("sp_APVCancel"), {voucher, kUser});
}
}  // namespace

void paidDayBookedAgainOnTheOtherAccount(Month& m) { paidDayBookedAgain(m, false); }

void paidDayBookedAgainThenItsVoucherCancelled(Month& m) { paidDayBookedAgain(m, true); }

// Two clerks (PostgreSQL): the readers' fees marked for payment while a
// readers' day is put to the book, either held open while the other
// waits. A mark taken stays: the marked fees of the day before, and the
// day's new reading once the mark is taken, are marked after both.
void readersFeesMarkedWhileADayIsPosted(Month& m) {
  if (!m.c().isPostgres() || Month::clerk || m.c().TransactionLevel() > 0) return;
  const QDate on = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)], reader = kReaders[m.between(0, 1)];
  if (readBy(m, patient, exam, reader))
    return;
  const bool markFirst = m.chance(50);
  const Currency net = m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 %3 on %4 (slip %5), %6 reads it (%7), the day put to the book; %8")
           .arg(patient, exam, text(net), day(on), slip, reader, ref,
                markFirst ? QStringLiteral("the readers' fees marked for payment while a second clerk puts the day to "
                                           "the book again")
                          : QStringLiteral("the day put to the book again while a second clerk marks the readers' fees "
                                           "for payment")));
  chargeExam(m, slip, on, patient, exam, net);
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                               "ItemID, IsCash) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?, 1)"),
                {patient, on, reader, ref, exam});
  postReadersDay(m, on);
  const QString marks = QStringLiteral("SELECT RefNum, ReaderID, IDNum, ItemID FROM tbDailyReadersFee WHERE ResultDate = ? "
                                       "AND ForPayment <> 0 AND Voucher IS NULL ORDER BY 1, 2, 3, 4");
  const auto markedOf = [&](db::Connection& c) {
    QStringList out;
    for (auto r = c.OpenRecordset(marks, {on}); !r.Eof(); r.MoveNext())
      out << QStringLiteral("%1/%2/%3/%4").arg(r.Text(0).trimmed(), r.Text(1).trimmed(), r.Text(2).trimmed(), r.Text(3).trimmed());
    return out;
  };
  const QStringList before = markedOf(m.c());
  bool marked = false;
  const auto mark = [&](db::Connection& c) {
    const QString refused = refusalOf([&] { fees::markReadersFees(c); });
    marked = refused.isEmpty();
    return marked ? QStringLiteral("marked") : QStringLiteral("refused: ") + refused;
  };
  const QString second = markFirst ? heldAgainstASecondClerk(
                                         m, [&] { m.step += QStringLiteral(" = ") + mark(m.c()); },
                                         [&](db::Connection&) { return QStringLiteral("batch ") + postReadersDay(m, on); })
                                   : heldAgainstASecondClerk(
                                         m, [&] { m.step += QStringLiteral(" = batch ") + postReadersDay(m, on); },
                                         [&](db::Connection& c) { return mark(c); });
  m.step += QStringLiteral("; the second clerk: ") + second;
  QStringList expected = before;
  if (marked) expected << QStringLiteral("%1/%2/%3/%4").arg(ref, reader, patient, exam);
  const QStringList after = markedOf(m.c());
  for (const QString& k : expected)
    if (!after.contains(k)) unexpectedAnswer(QStringLiteral("the mark for payment of readers' fee %1 vanished").arg(k));
}

}  // namespace randommonth

namespace randommonth {

// A paid cash fee's receipt the hospital cancels and charges to a company
// under the same number, after its day was booked again with the doctors'
// account moved (the step above, played first): the receipt's day booked
// again leaves it, and its charges take it up (the fee's kind changed with
// it at times), moving the paid fee back from 2029 as the collection did.
// The doctors' fee accounts' rule holds 2029 and 2021 to what is owed.
// The receipt is charged on its own day (today), or on an earlier day, or
// on its own day with today's collection and charges put to the book by
// two clerks at once (PostgreSQL, the first held open until the second
// finishes or waits).
namespace {
enum class ChargedAs { OwnDay, OtherDay, TwoClerks };

void paidReceiptCharged(Month& m, ChargedAs as) {
  if (monthClosedIn(m, "AR")) return;
  if (as == ChargedAs::OtherDay && m.today == m.first) return;
  if (as == ChargedAs::TwoClerks && (!m.c().isPostgres() || Month::clerk || m.c().TransactionLevel() > 0)) return;
  paidDayBookedAgainOnTheOtherAccount(m);
  const QDate charged = as == ChargedAs::OtherDay ? dayWithin(m, m.first, m.today.addDays(-1)) : m.today;
  const auto fee = m.oneOf(QStringLiteral(
                               "SELECT d.ReceiptNum, d.Amount FROM PFVoucherDetails d JOIN AP a ON a.Voucher = "
                               "d.PFVoucher AND a.Cancelled = 0 JOIN BILLING.tbCashReceipt r ON r.ORNo = d.ReceiptNum "
                               "WHERE d.ReceiptNum LIKE 'OR-RM%' AND d.DrCode = '2029' AND d.ReceiptDate = ? AND "
                               "COALESCE(r.Status, '') <> 'C' AND NOT EXISTS (SELECT 1 FROM BILLING.tbCharges x WHERE "
                               "x.ChargeSlip = d.ReceiptNum) AND NOT EXISTS (SELECT 1 FROM AR b WHERE b.BatchDate = ? AND "
                               "b.Cancelled = 0 AND (b.BatchType = '19' OR (b.BatchType = '1' AND b.Posted <> 0))) "
                               "ORDER BY 1"),
                           {m.today, charged});
  if (!fee) return;
  const QString receipt = fee->at(0).toString().trimmed();
  const Currency amount = Currency::fromVariant(fee->at(1), true);
  const bool asCompany = m.chance(50);
  m.step += QStringLiteral("; the hospital cancels %1 and charges it on charge slip %1 on %2%3; today's collection and "
                           "the charges of %2 put to the book%4")
                .arg(receipt, day(charged), asCompany ? QStringLiteral(" (the fee as company)") : QString(),
                     as == ChargedAs::TwoClerks ? QStringLiteral(" by two clerks at once") : QString());
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                {m.today, receipt});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "Amount, DiscountAmount, NetAmount, Quantity) VALUES (?, 1, ?, 'RM-01', 'MD', '', ?, 0, ?, "
                               "1)"),
                {receipt, charged, db::Params::money(amount), db::Params::money(amount)});
  if (asCompany)
    m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransType = 'AR' WHERE RefNum = ?"), {receipt});
  if (as != ChargedAs::TwoClerks) {
    m.step += QStringLiteral(" = batch ") + postCollectionDay(m, m.today);
    putChargesDay(m, charged);
    return;
  }
  const auto collection = [&] { m.step += QStringLiteral("; collection = batch ") + postCollectionDay(m, m.today); };
  const auto charges = [&] {
    m.step += QStringLiteral("; charges");
    putChargesDay(m, m.today);
  };
  const bool collectionFirst = m.chance(50);
  const QString second = heldAgainstASecondClerk(m, collectionFirst ? std::function<void()>(collection) : charges,
                                                 [&](db::Connection&) {
                                                   (collectionFirst ? std::function<void()>(charges) : collection)();
                                                   return QStringLiteral("done");
                                                 });
  m.step += QStringLiteral("; the second clerk: ") + second;
}
}  // namespace

void paidReceiptChargedAfterItsDayWasBookedAgain(Month& m) { paidReceiptCharged(m, ChargedAs::OwnDay); }
void paidReceiptChargedOnAnotherDay(Month& m) {
  if (!spare("paid-receipt-other-day")) paidReceiptCharged(m, ChargedAs::OtherDay);
}
void paidReceiptChargedWhileTwoClerksBook(Month& m) {
  if (!spare("paid-receipt-two-clerks")) paidReceiptCharged(m, ChargedAs::TwoClerks);
}

// A paid cash fee's receipt, its day put to the book, that the hospital
// renumbers: it cancels the receipt today and charges the service on its
// day on a new charge slip, to which
// it moves the fee (as company); the days are put to the book and the
// receipt's day retrieved again. The retrieval tells that the paid receipt
// is no longer reported, in the words the rule expects, naming the voucher
// as it is shown; the new number is left to be paid.
void paidReceiptRenumbered(Month& m) {
  if (monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const auto fee = m.oneOf(QStringLiteral(
                               "SELECT d.ReceiptNum, d.DoctorID, d.Amount, d.ReceiptDate, COALESCE(NULLIF(TRIM("
                               "p.PrintVoucher), ''), d.PFVoucher) FROM PFVoucherDetails d JOIN AP a ON a.Voucher = "
                               "d.PFVoucher AND a.Cancelled = 0 LEFT JOIN AP2 p ON p.Voucher = d.PFVoucher JOIN "
                               "BILLING.tbCashReceipt r ON r.ORNo = d.ReceiptNum WHERE d.ReceiptNum LIKE 'OR-RM%' AND "
                               "d.TransType = 'C' AND d.DrCode = '2021' AND d.ReceiptDate >= ? AND d.ReceiptDate <= ? AND "
                               "COALESCE(r.Status, '') <> 'C' AND EXISTS (SELECT 1 FROM tbAcctgLink l JOIN CRB k ON k.Batch = "
                               "l.BATCHNO AND k.Cancelled = 0 AND k.BatchDate = d.ReceiptDate WHERE l.BookCode = 'CR' AND "
                               "l.RefNum = d.ReceiptNum AND l.Amount >= 0) AND (SELECT COUNT(*) FROM BILLING.tbDoctorsFee h WHERE "
                               "h.RefNum = d.ReceiptNum) = 1 AND NOT EXISTS (SELECT 1 FROM CRB b WHERE b.BatchDate IN "
                               "(d.ReceiptDate, ?) AND b.Cancelled = 0 AND (b.BatchType = '20' OR (b.BatchType = '4' AND "
                               "b.Posted <> 0))) AND NOT EXISTS (SELECT 1 FROM AR b WHERE b.BatchDate = d.ReceiptDate AND "
                               "b.Cancelled = 0 AND (b.BatchType = '19' OR (b.BatchType = '1' AND b.Posted <> 0))) ORDER BY 1"),
                           {m.first, m.today, m.today});
  if (!fee) return;
  const QString receipt = fee->at(0).toString().trimmed(), doctor = fee->at(1).toString().trimmed(),
                voucher = fee->at(4).toString().trimmed();
  const Currency amount = Currency::fromVariant(fee->at(2), true);
  const QDate on = dayOf(fee->at(3));
  const QString slip = QStringLiteral("CH-RM%1").arg(m.serial());
  m.is(QStringLiteral("the hospital moves paid fee %1 of %2 (voucher %3) to charge slip %4 of %5: the receipt cancelled "
                      "today; the days put to the book and %5 retrieved")
           .arg(receipt, doctor, voucher, slip, day(on)));
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                {m.today, receipt});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "Amount, DiscountAmount, NetAmount, Quantity) VALUES (?, 1, ?, 'RM-01', 'MD', '', ?, 0, ?, "
                               "1)"),
                {slip, on, db::Params::money(amount), db::Params::money(amount)});
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET RefNum = ?, TransType = 'AR' WHERE RefNum = ?"),
                {slip, receipt});
  // Noted before today's collection is booked, whose fees leave it out; a
  // refusal leaves today's batch as it stood, without the take-back.
  const QString standing = m.c()
                               .Scalar(QStringLiteral("SELECT MIN(Batch) FROM CRB WHERE BatchDate = ? AND BatchType = '4' "
                                                      "AND Cancelled = 0"),
                                       {m.today})
                               .toString()
                               .trimmed();
  if (on < m.today) m.toTakeBack[receipt] = {m.today, 4};
  try {
    m.step += QStringLiteral(" = batch ") + postCollectionDay(m, on < m.today ? m.today : on);
  } catch (...) {
    if (on < m.today && !standing.isEmpty()) m.takeBackWaits[receipt] = standing;
    throw;
  }
  m.takeBackWaits.remove(receipt);
  putChargesDay(m, on);
  QStringList notes;
  fees::retrieveFeeDay(m.c(), on, &notes);
  const QString debited =
      m.c()
          .Scalar(QStringLiteral("SELECT MIN(DrCode) FROM PFVoucherDetails WHERE ReceiptNum = ? AND DoctorID = ?"),
                  {receipt, doctor})
          .toString()
          .trimmed();
  const QString told = QStringLiteral("Receipt %1 paid to %2 on voucher %3 is no longer reported by the hospital: its "
                                      "%4 stays debited on account %5, where the payment put it.")
                           .arg(receipt, doctor, voucher, amount.format(QStringLiteral("#,##0.00")), debited);
  if (!notes.contains(told))
    unexpectedAnswer(QStringLiteral("the retrieval of %1 did not tell \"%2\"; it told: %3")
                         .arg(day(on), told, notes.join(QStringLiteral(" | "))));
}

// Ultrasound (revenue code US: 10 % of the charges, and a fixed amount the
// month gives it) with an exam of its own share, a lower percentage: the
// hospital charges and reads it, and its day is put to the book. The
// rule on the staged readings works each fee out.
void readingOfAnItemWithItsOwnShare(Month& m) {
  const QString item = QStringLiteral("US001");
  if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE.tbCoRevenueItem WHERE RevenueID = 'US' AND ItemID = ?"),
                    {item})
           .isValid())
    m.c().Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueItem (RevenueID, ItemID, Description, Status, "
                                 "GLCode) VALUES ('US', ?, 'WHOLE ABDOMEN', 'A', '4040')"),
                  {item});
  // The shares are set once a month: a retrieval's staged fees stay those
  // of the links it read.
  hospital::RevenueLink own = revenueLinkOf(m, QStringLiteral("US"), item);
  if (own.rfPercent.isZero()) {
    hospital::RevenueLink code = revenueLinkOf(m, QStringLiteral("US"), QString());
    code.rfFixed = Currency(m.between(100, 300));
    hospital::saveRevenueCodeLink(m.c(), code);
    own = {QStringLiteral("US"), item, code.inpatient, code.outpatient, code.cash, code.dept,
           Currency::fromRaw(qint64(m.between(1, 9)) * 10000), {}};
    hospital::saveRevenueItemLink(m.c(), own);
  }
  const QDate on = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], reader = kReaders[m.between(0, 1)];
  if (readBy(m, patient, item, reader)) return;  // the hospital enters a reading once
  const Currency net = m.amount(8000);
  const QString slip = QStringLiteral("US-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 US %2 %3 on %4 (slip %5; the code's share %6 fixed, the exam's own %7 %), "
                      "%8 reads it; the day put to the book")
           .arg(patient, item, text(net), day(on), slip,
                text(revenueLinkOf(m, QStringLiteral("US"), QString()).rfFixed), own.rfPercent.format(), reader));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "NetAmount) VALUES (?, 1, ?, ?, 'US', ?, ?)"),
                {slip, on, patient, item, db::Params::money(net)});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                               "ItemID) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'US', ?)"),
                {patient, on, reader, QStringLiteral("RF-%1").arg(m.serial()), item});
  m.step += QStringLiteral(" = batch ") + postReadersDay(m, on);
}

}  // namespace randommonth
