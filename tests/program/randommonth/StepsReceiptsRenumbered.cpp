// A receipt of a booked collections day given another number or another
// date by the hospital, and the days booked again as the clerk does. What
// relied on the receipt (the later collection that took it back, the
// discharge that moved what the patient paid before it) must follow: the
// rule "each receivable account = what is owed on it" holds them to the
// month's own record, noted again for each day that relied on the receipt.
#include "RandomMonth.h"

namespace randommonth {

namespace {

// A collections day put to the book (again) as the clerk does: its own
// batch unposted first where it is posted, and posted again after; where
// the program refuses over the day's saved deposit, the deposit deleted as
// its window deletes it (the date saved with no drawer and no slip) and
// the day booked again. Returns the refusal, if any.
QString collectionsBooked(Month& m, int kind, const QDate& on) {
  const QString types = QStringLiteral("('4', '20')");
  const bool posted = m.c()
                          .Scalar(QStringLiteral("SELECT 1 FROM CRB WHERE BatchType IN ('4', '20') AND BatchDate = ? AND "
                                                 "Cancelled = 0 AND Posted <> 0"),
                                  {on})
                          .isValid();
  if (posted) rebooked::postOrUnpost(m, QStringLiteral("CR"), types, on, false);
  QString refusal = bookDayAsTheClerkWould(m, kind, on);
  if (refusal.contains(QLatin1String("deposit"), Qt::CaseInsensitive)) {
    hospital::upload::DepositEntry none;
    none.date = on;
    none.user = kUser;
    m.step += QStringLiteral("; the deposit of %1 deleted").arg(day(on));
    hospital::upload::saveDeposit(m.c(), none);
    refusal = bookDayAsTheClerkWould(m, kind, on);
  }
  if (refusal.isEmpty() && posted) rebooked::postOrUnpost(m, QStringLiteral("CR"), types, on, true);
  return refusal;
}

// Whether the day's bank deposit is saved and its batch posted: its
// deposit cannot be deleted, so the day's collections cannot be booked
// again (a clerk would not move a receipt into such a day).
bool depositPosted(Month& m, const QDate& on) {
  return m.c()
      .Scalar(QStringLiteral("SELECT 1 FROM CRB WHERE BatchType = '12' AND BatchDate = ? AND Cancelled = 0 AND Posted <> 0"),
              {on})
      .isValid();
}

}  // namespace

// An admission charged and paid on account, its days put to the book;
// then one of three:
// - the payment cancelled on a later day, that day put to the book (it
//   takes the payment back), and the hospital gives the receipt another
//   number (at times a receipt not cancelled): the payment's day is put to
//   the book again, and the take-back must go with the old number;
// - the patient discharged after the payment, that day put to the book
//   (it moves the payment to the patient's share), and the hospital moves
//   the receipt past the discharge: the old day and the new put to the
//   book, and the discharge must move the payment no more;
// - the patient paid after the discharge, and the hospital moves the
//   receipt before it: the old day and the new put to the book, and the
//   discharge must move the payment now.
void receiptRenumberedOrMoved(Month& m) {
  if (spare("receipt-renumbered-or-moved")) return;
  if (m.first.daysTo(m.today) < 2 || monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const int way = m.between(0, 2);
  const int kind = m.chance(75) ? 4 : 20;
  const QString id = QStringLiteral("RN-%1").arg(m.serial());
  const QString no = QStringLiteral("RM-OR-%1-N").arg(m.serial());
  const QString slip = QStringLiteral("PN-%1").arg(m.serial());
  const Currency net = m.amount(5000) + Currency(100);
  const Currency paid = m.partOf(net);
  const QDate admitted = dayWithin(m, m.first, m.today.addDays(-2));
  if (way == 0) {
    const QDate on = dayWithin(m, admitted, m.today.addDays(-1));
    const bool cancel = m.chance(75);
    const QDate cancelled = dayWithin(m, on.addDays(1), m.today);
    const QString renumbered = no + QStringLiteral("R");
    if (depositPosted(m, on) || (cancel && depositPosted(m, cancelled))) return;
    m.is(QStringLiteral("the hospital charges %1 %2 on %3; the patient pays %4 on %5 (%6)%7, the days put to the book; "
                        "the hospital renumbers %6 to %8, %5 put to the book again")
             .arg(id, text(net), day(admitted), text(paid), day(on), no,
                  cancel ? QStringLiteral(", cancelled on %1").arg(day(cancelled)) : QString(), renumbered));
    rebooked::admit(m, id, admitted, QVariant());
    rebooked::charge(m, id, slip, admitted, net);
    rebooked::pays(m, no, on, id, paid, QString());
    if (!bookDayAsTheClerkWould(m, 1, admitted).isEmpty() || !collectionsBooked(m, kind, on).isEmpty()) return;
    if (cancel) {
      m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                    {cancelled, no});
      if (!collectionsBooked(m, kind, cancelled).isEmpty()) return;
    }
    m.step += QStringLiteral("; %1 renumbered").arg(no);
    m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET ORNo = ? WHERE ORNo = ?"), {renumbered, no});
    collectionsBooked(m, kind, on);
    return;
  }
  // Paid before the discharge and moved past it (1), or after it and moved
  // before it (2).
  const QDate before = dayWithin(m, admitted, m.today.addDays(-2));
  const QDate out = dayWithin(m, before.addDays(1), m.today.addDays(-1));
  const QDate after = dayWithin(m, out.addDays(1), m.today);
  const QDate from = way == 1 ? before : after, to = way == 1 ? after : before;
  if (depositPosted(m, from) || depositPosted(m, to)) return;
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and discharges the patient on %4; the patient pays %5 on %6 (%7), "
                      "the days put to the book; the hospital moves %7 to %8, both days put to the book")
           .arg(id, text(net), day(admitted), day(out), text(paid), day(from), no, day(to)));
  rebooked::admit(m, id, admitted, out);
  rebooked::charge(m, id, slip, admitted, net);
  rebooked::bill(m, id, QString(), Currency(), net);
  rebooked::pays(m, no, from, id, paid, QString());
  if (!bookDayAsTheClerkWould(m, 1, admitted).isEmpty()) return;
  // The days in their order: the payment before the discharge it moves.
  if (way == 1 && (!collectionsBooked(m, kind, from).isEmpty() || !bookDayAsTheClerkWould(m, 2, out).isEmpty())) return;
  if (way == 2 && (!bookDayAsTheClerkWould(m, 2, out).isEmpty() || !collectionsBooked(m, kind, from).isEmpty())) return;
  m.step += QStringLiteral("; %1 moved").arg(no);
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET TransDate = ? WHERE ORNo = ?"), {m.stamped(to), no});
  if (!collectionsBooked(m, kind, from).isEmpty()) return;
  collectionsBooked(m, kind, to);
}

}  // namespace randommonth
