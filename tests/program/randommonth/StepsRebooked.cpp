// Days booked again after later days relied on them: the hospital's
// admissions changed after their days were put to the book, each day put
// to the book again as the clerk would. The rule "each receivable account
// = what is owed on it" follows them through the month's own record of
// what each booking put where (Month::itemsBooked).
#include "RandomMonth.h"
#include "database/LoadedRecord.h"

namespace randommonth {

// The admissions, bills and payments these steps write, and their days'
// batches, shared with the steps that delete or upgrade them
// (StepsUploadRemoved.cpp).
namespace rebooked {

void admit(Month& m, const QString& id, const QDate& admitted, const QVariant& out) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType, AdmDate, DcrDate, "
                               "CompanyClassID) VALUES (?, 'RANDOM', 'REBOOKED', 'I', ?, ?, 'HMO')"),
                {id, admitted, out});
}

void charge(Month& m, const QString& id, const QString& slip, const QDate& on, const Currency& net) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "NetAmount) VALUES (?, 1, ?, ?, 'XR', 'XR002', ?)"),
                {slip, on, id, db::Params::money(net)});
}

// The bill: the company's share (none when zero) and the patient's.
void bill(Month& m, const QString& id, const QString& company, const Currency& share, const Currency& own) {
  int line = 0;
  if (!share.isZero())
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                                 "(?, ?, '', ?, ?)"),
                  {id, ++line, company, db::Params::money(share)});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                               "(?, ?, '', '', ?)"),
                {id, ++line, db::Params::money(own)});
}

// A payment on account: the company's (its code) or the patient's.
void pays(Month& m, const QString& no, const QDate& on, const QString& id, const Currency& amount, const QString& company) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                               "CashAmount, CheckAmount, PMOAmount, CardAmount, Amount, AccountNum) VALUES (?, ?, 'A', "
                               "'HOSP', ?, 'CASHIER1', ?, 0, 0, 0, ?, ?)"),
                {no, m.stamped(on), id, db::Params::money(amount), db::Params::money(amount),
                 company.isEmpty() ? QVariant() : QVariant(company)});
}

// The live unposted batch of a kind's day in its book, if any.
std::optional<db::Row> liveBatchOf(Month& m, const QString& book, const QString& types, const QDate& on, bool posted) {
  return m.oneOf(QStringLiteral("SELECT Batch, RowVersion, BatchDate FROM %1 WHERE BatchType IN %2 AND BatchDate = ? AND "
                                "Cancelled = 0 AND Posted %3 0 ORDER BY Batch")
                     .arg(book == QLatin1String("AR") ? QStringLiteral("AR") : QStringLiteral("CRB"), types,
                          posted ? QStringLiteral("<>") : QStringLiteral("=")),
                 {on});
}

void postOrUnpost(Month& m, const QString& book, const QString& types, const QDate& on, bool post) {
  if (const auto b = liveBatchOf(m, book, types, on, !post))
    postTicked(m, book, post, dates::period(on), {b->at(0).toString().trimmed()});
}

// The day's batch of a kind deleted from its book's window (Cancel/Delete
// Batch), as the clerk deletes a batch.
void deleteBatchOf(Month& m, const QString& book, const QString& types, const QDate& on) {
  const auto b = liveBatchOf(m, book, types, on, false);
  if (!b) return;
  books::journal::BatchEntry e;
  e.book = book;
  e.batch = b->at(0).toString().trimmed();
  e.display = e.batch;
  e.rowVersion = b->at(1).toLongLong();
  e.batchDate = dayOf(b->at(2));
  e.userCode = kUser;
  m.step += QStringLiteral("; delete batch %1 of %2 from the %3 book").arg(e.batch, day(on), book);
  books::journal::removeBatch(m.c(), e);
}

QString receivableOfCompany(Month& m, const QString& company) {
  return m.c()
      .Scalar(QStringLiteral("SELECT COALESCE(ARGL, '') FROM BUILD_FILE.tbCoCompany WHERE AccountNum = ?"), {company})
      .toString()
      .trimmed();
}

}  // namespace rebooked

using namespace rebooked;

// A day put to the book as the clerk does it: retrieved and posted, and
// where the program refuses because a later day that relied on it is
// posted ("Batch n of <day> relieves what this day books, and it is posted:
// unpost it first."), each batch named unposted, the day put to the book
// again and the batches posted again. Returns the last refusal, if any.
QString bookDayAsTheClerkWould(Month& m, int kind, const QDate& on) {
  const auto put = [&] {
    if (kind != 1) return putDay(m, kind, on);
    m.step += QStringLiteral("; Daily Charges of %1").arg(day(on));
    const QString before = m.step;
    const QString refusal = refusalOf([&] { putChargesDay(m, on); });
    if (!refusal.isEmpty()) m.step = before + QStringLiteral(" refused: ") + refusal;
    return refusal;
  };
  QString refusal = put();
  // A posted batch the day relies on, or another day's posted discharge
  // of a patient this day discharges: the clerk unposts it.
  static const QRegularExpression named(
      QStringLiteral("Batch (\\S+) of .+? relieves what this day books, and it is posted: unpost it first\\.|by batch "
                     "(\\S+), which is posted: unpost batch"));
  struct Unposted {
    QString book, type;
    QDate on;
  };
  QList<Unposted> unposted;
  for (auto it = named.globalMatch(refusal); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString batch = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    const db::Recordset b = m.c().OpenRecordset(
        QStringLiteral("SELECT 'AR', BatchType, BatchDate FROM AR WHERE Batch = ? AND Cancelled = 0 AND Posted <> 0 AND "
                       "BatchType IN ('1', '19', '2') UNION ALL SELECT 'CR', BatchType, BatchDate FROM CRB WHERE Batch = ? "
                       "AND Cancelled = 0 AND Posted <> 0 AND BatchType IN ('4', '20', '15')"),
        {batch, batch});
    if (b.Eof()) continue;
    const Unposted u{b.Text(0), b.Text(1).trimmed(), dayOf(b.Value(2))};
    postTicked(m, u.book, false, dates::period(u.on), {batch});
    unposted << u;
  }
  if (unposted.isEmpty()) return refusal;
  refusal = put();
  if (!refusal.isEmpty()) return refusal;
  for (const Unposted& u : unposted) postOrUnpost(m, u.book, QStringLiteral("('%1')").arg(u.type), u.on, true);
  return refusal;
}

// An admission discharged and its days put to the book; the company pays
// its share (the patient, at times, the rest) and that day is put to the
// book, posted in its book at times; then the discharge day is booked
// again under the company's receivable moved to another account: as it
// stands, after its batch was deleted from the AR book, or after it was
// posted and unposted. At times the company's payment is cancelled today
// and today's collection put to the book. The payment and its take-back
// come off where the share then stands.
void dischargeBookedAgainAfterAPayment(Month& m) {
  if (spare("discharge-booked-again")) return;
  if (m.today == m.first || monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const QDate admitted = dayWithin(m, m.first, m.today.addDays(-1));
  const QDate out = dayWithin(m, admitted, std::min(m.today.addDays(-1), admitted.addDays(2)));
  const QDate paid = dayWithin(m, out, m.today);
  const QString id = QStringLiteral("RB-%1").arg(m.serial());
  const QString company = m.chance(50) ? QStringLiteral("C006") : QStringLiteral("C001");
  const Currency net = m.amount(5000) + Currency(100);
  const Currency share = m.partOf(net);
  const bool patientPays = m.chance(40) && share != net;
  const int kind = m.chance(75) ? 4 : 20;
  const bool postPayment = m.chance(50), cancel = paid < m.today && m.chance(40);
  const int way = m.between(0, 2);
  QStringList others = kReceivables;
  others.removeAll(receivableOfCompany(m, company));
  const QString moved = others[m.between(0, int(others.size()) - 1)];
  const QString no = QStringLiteral("RM-OR-%1-B").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and discharges the patient on %4 (%5's share %6); %5 pays on %7 "
                      "(%8)%9; the discharge day booked again with %5 moved to %10 (%11)%12")
           .arg(id, text(net), day(admitted), day(out), company, text(share), day(paid), no,
                postPayment ? QStringLiteral(", its day posted") : QString(), moved,
                QStringList{"as it stands", "its batch deleted first", "posted and unposted"}[way],
                cancel ? QStringLiteral(", the payment cancelled today") : QString()));
  admit(m, id, admitted, out);
  charge(m, id, QStringLiteral("PB-%1").arg(m.serial()), admitted, net);
  bill(m, id, company, share, net - share);
  if (!bookDayAsTheClerkWould(m, 1, admitted).isEmpty() || !bookDayAsTheClerkWould(m, 2, out).isEmpty()) return;
  pays(m, no, paid, id, share, company);
  if (patientPays) pays(m, no + QStringLiteral("P"), paid, id, m.partOf(net - share), QString());
  if (!bookDayAsTheClerkWould(m, kind, paid).isEmpty()) return;
  if (postPayment) postOrUnpost(m, QStringLiteral("CR"), QStringLiteral("('4', '20')"), paid, true);
  if (way == 1) deleteBatchOf(m, QStringLiteral("AR"), QStringLiteral("('2')"), out);
  if (way == 2) postOrUnpost(m, QStringLiteral("AR"), QStringLiteral("('2')"), out, true);
  m.step += QStringLiteral("; %1 moved to %2").arg(company, moved);
  hospital::saveCompanyReceivable(m.c(), company, moved,
                                  database::LoadedRecord::read(m.c(), {hospital::companyReceivableRecord(company)}));
  if (way == 2) postOrUnpost(m, QStringLiteral("AR"), QStringLiteral("('2')"), out, false);
  if (!bookDayAsTheClerkWould(m, 2, out).isEmpty() || !cancel) return;
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                {m.today, no});
  m.step += QStringLiteral("; %1 cancelled today").arg(no);
  if (bookDayAsTheClerkWould(m, kind, m.today).isEmpty()) m.toTakeBack[no] = {m.today, kind};
}

// An admission charged on two days, both put to the book; the hospital
// then discharges the patient on a day between them with a bill of both
// days' charges (a company's share at times). The discharge day is put to
// the book (where it is refused, the clerk recomputes the patient's share
// and books it again), and the patient and the company pay what the bill
// then asks; that day is put to the book.
void dischargeSetBackBeforeABookedDay(Month& m) {
  if (spare("discharge-set-back")) return;
  if (m.first.daysTo(m.today) < 2 || monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const QDate first = dayWithin(m, m.first, m.today.addDays(-2));
  const QDate second = dayWithin(m, first.addDays(2), m.today);
  const QDate out = dayWithin(m, first.addDays(1), second.addDays(-1));
  const QDate paid = dayWithin(m, second, m.today);
  const QString id = QStringLiteral("RS-%1").arg(m.serial());
  const QString company = m.chance(50) ? QStringLiteral("C006") : QStringLiteral("C001");
  const Currency before = m.amount(5000) + Currency(100), after = m.amount(2000) + Currency(100);
  const Currency share = m.chance(50) ? m.partOf(before) : Currency();
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and %4 on %5, both days put to the book, then discharges the "
                      "patient on %6 with a bill of both (%7's share %8); the patient pays on %9")
           .arg(id, text(before), day(first), text(after), day(second), day(out), company, text(share), day(paid)));
  admit(m, id, first, QVariant());
  charge(m, id, QStringLiteral("PS-%1").arg(m.serial()), first, before);
  charge(m, id, QStringLiteral("PS-%1-2").arg(m.serial()), second, after);
  if (!bookDayAsTheClerkWould(m, 1, first).isEmpty() || !bookDayAsTheClerkWould(m, 1, second).isEmpty()) return;
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = ?"), {out, id});
  bill(m, id, company, share, before + after - share);
  if (!bookDayAsTheClerkWould(m, 2, out).isEmpty()) {
    m.step += QStringLiteral("; the patient's share recomputed");
    m.c().Call(QStringLiteral("BILLING..sp_VUNO_RecomputeOutPatient"), {id});
    if (!bookDayAsTheClerkWould(m, 2, out).isEmpty()) return;
  }
  const Currency own =
      Currency::fromVariant(m.c().Scalar(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbPatientBill WHERE "
                                                        "IDNum = ? AND COALESCE(AccountNum, '') = ''"),
                                         {id}),
                            true);
  m.step += QStringLiteral("; the patient pays %1").arg(text(own));
  if (own.raw() > 0) pays(m, QStringLiteral("RM-OR-%1-S").arg(m.serial()), paid, id, own, QString());
  if (!share.isZero()) pays(m, QStringLiteral("RM-OR-%1-T").arg(m.serial()), paid, id, share, company);
  bookDayAsTheClerkWould(m, m.chance(75) ? 4 : 20, paid);
}

// The same, then the later day changes and is put to the book again:
// another admission is charged on it, or the patient's own charge there is
// raised (the bill recomputed first). The day is never refused for the
// discharge that relies on it: its booking keeps the patient's charges on
// the closing account, where the discharge takes them off.
void dischargeSetBackThenItsLaterDayChanged(Month& m) {
  if (spare("discharge-set-back-later-day")) return;
  if (m.first.daysTo(m.today) < 2 || monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const QDate first = dayWithin(m, m.first, m.today.addDays(-2));
  const QDate second = dayWithin(m, first.addDays(2), m.today);
  const QDate out = dayWithin(m, first.addDays(1), second.addDays(-1));
  const QString id = QStringLiteral("RT-%1").arg(m.serial());
  const QString slip = QStringLiteral("PT-%1-2").arg(m.serial());
  const Currency before = m.amount(5000) + Currency(100), after = m.amount(2000) + Currency(100);
  const Currency change = m.amount(500) + Currency(100);
  const bool own = m.chance(50);
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and %4 on %5, both days put to the book, then discharges the "
                      "patient on %6 with a bill of both, put to the book; then %7 on %5, the day put to the book again")
           .arg(id, text(before), day(first), text(after), day(second), day(out),
                (own ? QStringLiteral("the patient's own charge raised by %1 (the bill recomputed)")
                     : QStringLiteral("another admission charged %1"))
                    .arg(text(change))));
  admit(m, id, first, QVariant());
  charge(m, id, QStringLiteral("PT-%1").arg(m.serial()), first, before);
  charge(m, id, slip, second, after);
  if (!bookDayAsTheClerkWould(m, 1, first).isEmpty() || !bookDayAsTheClerkWould(m, 1, second).isEmpty()) return;
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = ?"), {out, id});
  bill(m, id, QString(), Currency(), before + after);
  if (!bookDayAsTheClerkWould(m, 2, out).isEmpty()) return;
  if (own) {
    m.c().Execute(QStringLiteral("UPDATE BILLING.tbCharges SET NetAmount = NetAmount + ? WHERE ChargeSlip = ?"),
                  {db::Params::money(change), slip});
    m.c().Call(QStringLiteral("BILLING..sp_VUNO_RecomputeOutPatient"), {id});
  } else {
    const QString other = QStringLiteral("RT-%1-O").arg(m.serial());
    admit(m, other, second, QVariant());
    charge(m, other, QStringLiteral("PT-%1-O").arg(m.serial()), second, change);
  }
  const QString refused = bookDayAsTheClerkWould(m, 1, second);
  if (!refused.isEmpty()) unexpectedAnswer(QStringLiteral("the later day booked again was refused: ") + refused);
}

// An admission charged and discharged, its days put to the book; the
// hospital then moves the discharge to a later day, which is put to the
// book while the first day's batch stands (the first day's discharges are
// booked again without the patient), and the patient pays on a later day,
// put to the book.
void dischargeMovedToALaterDay(Month& m) {
  if (spare("discharge-moved")) return;
  if (m.first.daysTo(m.today) < 2 || monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const QDate admitted = dayWithin(m, m.first, m.today.addDays(-2));
  const QDate out = dayWithin(m, admitted, m.today.addDays(-1));
  const QDate moved = dayWithin(m, out.addDays(1), m.today);
  const QDate paid = dayWithin(m, moved, m.today);
  const QString id = QStringLiteral("RV-%1").arg(m.serial());
  const Currency net = m.amount(5000) + Currency(100);
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and discharges the patient on %4, the days put to the book; the "
                      "discharge moved to %5, put to the book; the patient pays on %6")
           .arg(id, text(net), day(admitted), day(out), day(moved), day(paid)));
  admit(m, id, admitted, out);
  charge(m, id, QStringLiteral("PV-%1").arg(m.serial()), admitted, net);
  bill(m, id, QString(), Currency(), net);
  if (!bookDayAsTheClerkWould(m, 1, admitted).isEmpty() || !bookDayAsTheClerkWould(m, 2, out).isEmpty()) return;
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = ?"), {moved, id});
  if (!bookDayAsTheClerkWould(m, 2, moved).isEmpty()) return;
  pays(m, QStringLiteral("RM-OR-%1-V").arg(m.serial()), paid, id, net, QString());
  bookDayAsTheClerkWould(m, m.chance(75) ? 4 : 20, paid);
}

// An admission discharged, its charges and discharge days put to the
// book; the hospital then charges a line late on the discharge day (its
// bill's patient share raised with it) and that day's charges are put to
// the book again; the patient pays the share on a later day, put to the
// book.
void lateChargeOnABookedDischargeDay(Month& m) {
  if (spare("late-charge-on-discharge-day")) return;
  if (monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const QDate admitted = dayWithin(m, m.first, m.today);
  const QDate out = dayWithin(m, admitted, std::min(m.today, admitted.addDays(2)));
  const QDate paid = dayWithin(m, out, m.today);
  const QString id = QStringLiteral("RL-%1").arg(m.serial());
  const QString company = m.chance(50) ? QStringLiteral("C006") : QStringLiteral("C001");
  const Currency net = m.amount(5000) + Currency(100), late = m.amount(500);
  const Currency share = m.chance(50) ? m.partOf(net) : Currency();
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and discharges the patient on %4 (%5's share %6), the days put "
                      "to the book; %7 charged late on %4, its day put to the book again; the patient pays on %8")
           .arg(id, text(net), day(admitted), day(out), company, text(share), text(late), day(paid)));
  admit(m, id, admitted, out);
  charge(m, id, QStringLiteral("PL-%1").arg(m.serial()), admitted, net);
  bill(m, id, company, share, net - share);
  if (!bookDayAsTheClerkWould(m, 1, admitted).isEmpty() || !bookDayAsTheClerkWould(m, 2, out).isEmpty()) return;
  charge(m, id, QStringLiteral("PL-%1-L").arg(m.serial()), out, late);
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbPatientBill SET Amount = Amount + ? WHERE IDNum = ? AND "
                               "COALESCE(AccountNum, '') = '' AND COALESCE(ARCode, '') = ''"),
                {db::Params::money(late), id});
  if (!bookDayAsTheClerkWould(m, 1, out).isEmpty()) return;
  pays(m, QStringLiteral("RM-OR-%1-L").arg(m.serial()), paid, id, net - share + late, QString());
  bookDayAsTheClerkWould(m, m.chance(75) ? 4 : 20, paid);
}

// An admission discharged and its days put to the book; the hospital's
// discharge account (DISCHARGECODE) is then changed as its settings window
// saves it, and the patient pays the share, its day put to the book; at
// times the account is put back after.
void dischargeAccountChangedAfterDischarges(Month& m) {
  if (spare("discharge-account-changed")) return;
  if (monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const QString was = uploadSetting(m, "DISCHARGECODE");
  QStringList others{"1030", "1031", "1032"};
  others.removeAll(was);
  const QString now = others[m.between(0, int(others.size()) - 1)];
  const QDate admitted = dayWithin(m, m.first, m.today);
  const QDate out = dayWithin(m, admitted, std::min(m.today, admitted.addDays(2)));
  const QDate paid = dayWithin(m, out, m.today);
  const QString id = QStringLiteral("RA-%1").arg(m.serial());
  const Currency net = m.amount(5000) + Currency(100);
  const bool putBack = m.chance(50);
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and discharges the patient on %4, the days put to the book; the "
                      "discharge account moved from %5 to %6; the patient pays on %7%8")
           .arg(id, text(net), day(admitted), day(out), was, now, day(paid),
                putBack ? QStringLiteral("; the account put back") : QString()));
  admit(m, id, admitted, out);
  charge(m, id, QStringLiteral("PA-%1").arg(m.serial()), admitted, net);
  bill(m, id, QString(), Currency(), net);
  if (!bookDayAsTheClerkWould(m, 1, admitted).isEmpty() || !bookDayAsTheClerkWould(m, 2, out).isEmpty()) return;
  const auto setAccount = [&](const QString& account) {
    m.c().Execute(QStringLiteral("UPDATE PARAMETERS SET ParamValue = ? WHERE Code = 'DISCHARGECODE'"), {account});
  };
  setAccount(now);
  pays(m, QStringLiteral("RM-OR-%1-A").arg(m.serial()), paid, id, net, QString());
  bookDayAsTheClerkWould(m, m.chance(75) ? 4 : 20, paid);
  if (putBack) setAccount(was);
}

// A patient's payment on account on one day, put to the book; another
// payment on a later day, that day put to the book, posted in its book and
// its deposit saved. The hospital then cancels the first payment with the
// later day's date. The clerk unposts that day and puts it to the book
// again (where the program refuses over the saved deposit, the deposit is
// taken back first; booked again under the saved deposit, it fails the
// month), and posts it again: the payment is taken back there.
void receiptCancelledOnAPostedDay(Month& m) {
  if (spare("receipt-cancelled-on-posted-day")) return;
  if (m.today == m.first || monthClosedIn(m, "CR")) return;
  const QDate on = dayWithin(m, m.first, m.today.addDays(-1));
  const QDate cancelled = dayWithin(m, on.addDays(1), m.today);
  const QString patient = kPatients[m.between(0, 1)];
  const Currency first = m.amount(5000), second = m.amount(5000);
  const QString no = QStringLiteral("RM-OR-%1-X").arg(m.serial());
  m.is(QStringLiteral("%1 pays %2 on %3 (%4) and %5 on %6, the days put to the book, %6 posted and its deposit saved; "
                      "the hospital cancels %4 with the date %6, which is put to the book again")
           .arg(patient, text(first), day(on), no, text(second), day(cancelled)));
  pays(m, no, on, patient, first, QString());
  pays(m, no + QStringLiteral("Y"), cancelled, patient, second, QString());
  if (!putDay(m, 4, on).isEmpty() || !putDay(m, 4, cancelled).isEmpty()) return;
  postOrUnpost(m, QStringLiteral("CR"), QStringLiteral("('4')"), cancelled, true);
  const auto e = depositOf(m, cancelled, depositSaved(m, cancelled), false);
  m.step += QStringLiteral("; the deposit of %1 saved: %2").arg(day(cancelled), depositText(e));
  hospital::upload::saveDeposit(m.c(), e);
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"), {cancelled, no});
  postOrUnpost(m, QStringLiteral("CR"), QStringLiteral("('4')"), cancelled, false);
  QString refusal = putDay(m, 4, cancelled);
  // Booked again under its saved deposit, the day's drawers would keep what
  // the deposit saved while the collections moved: taken, it fails the month.
  if (refusal.isEmpty() && depositSaved(m, cancelled))
    unexpectedAnswer(QStringLiteral("the collections of %1 were put to the book again under its saved deposit").arg(day(cancelled)));
  if (refusal.contains(QLatin1String("deposit"), Qt::CaseInsensitive)) {
    // The deposit deleted as its window deletes it: the date saved with no
    // drawer and no slip.
    hospital::upload::DepositEntry none;
    none.date = cancelled;
    none.user = kUser;
    m.step += QStringLiteral("; the deposit of %1 deleted").arg(day(cancelled));
    hospital::upload::saveDeposit(m.c(), none);
    refusal = putDay(m, 4, cancelled);
  }
  if (!refusal.isEmpty()) return;
  m.toTakeBack[no] = {cancelled, 4};
  postOrUnpost(m, QStringLiteral("CR"), QStringLiteral("('4')"), cancelled, true);
}

}  // namespace randommonth
