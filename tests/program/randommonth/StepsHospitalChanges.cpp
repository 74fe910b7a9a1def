#include "RandomMonth.h"

namespace randommonth {

// A receipt of a doctor's fee that a live voucher of the retrieved fees
// pays, typed again on a hand-entered voucher of the same doctor (as from
// the cashier's copy): the save must refuse it, or the receipt is paid
// twice.
void handEnteredPaidReceipt(Month& m) {
  const auto r = m.oneOf(QStringLiteral("SELECT d.ReceiptNum, d.ReceiptDate, d.Amount, d.DoctorID FROM PFVoucherDetails d "
                                        "JOIN AP a ON a.Voucher = d.PFVoucher WHERE a.Cancelled = 0 AND d.TransType IS NOT "
                                        "NULL ORDER BY d.ReceiptNum, d.DoctorID"));
  if (!r) return;
  fees::PFEntryVoucher e;
  e.doctorID = r->at(3).toString().trimmed();
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  const Currency amount = Currency::fromRaw(r->at(2).toLongLong());
  e.rows << fees::PFEntryRow{r->at(0).toString().trimmed(), r->at(1).toDate(), QString(), QStringLiteral("RM-01"),
                             QStringLiteral("RANDOM, ONE"), amount, Currency(), centavos(amount.raw() / 10)};
  m.is(QStringLiteral("hand-entered fee voucher of %1 dated %2 for receipt %3 (%4), which a retrieved fee voucher pays")
           .arg(e.doctorID, day(e.reportDate), e.rows.first().orNo, text(amount)));
  m.step += QStringLiteral(" = ") + fees::savePFEntryVoucher(m.c(), e).voucher;
}

// A readers' day put to the book ("Post to Book").
QString postReadersDay(Month& m, const QDate& on) {
  const auto posted = hospital::upload::postUploadDay(m.c(), {21, on, QStringLiteral("1"), kUser, true});
  return posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch;
}

// A charge of an exam as the hospital writes it.
void chargeExam(Month& m, const QString& slip, const QDate& on, const QString& patient, const QString& exam,
                const Currency& net) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
                {slip, on, patient, exam, db::Params::money(net)});
}

// An exam charged and read on a day put to the book, its reading paid in
// cash (marked for payment): the readers' fee voucher of it as the clerk
// ticks it in the pending list, if listed.
std::optional<fees::ReadersFeeEntry> readingListed(Month& m, const QDate& on, const QString& patient, const QString& exam,
                                                   const QString& reader, const QString& slip, const QString& ref,
                                                   const Currency& net) {
  chargeExam(m, slip, on, patient, exam, net);
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                               "ItemID, IsCash) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?, 1)"),
                {patient, on, reader, ref, exam});
  postReadersDay(m, on);
  fees::markReadersFees(m.c());
  fees::ReadersFeeEntry e;
  for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(m.c()))
    if (l.refNum.trimmed() == ref) e.checked << l;
  if (e.checked.isEmpty()) return std::nullopt;
  e.reportDate = m.today;
  e.userCode = kUser;
  e.payableAccount = QStringLiteral("2022");
  e.taxAccount = fees::feeAccountsOf(m.c()).tax;
  return e;
}

// A reading listed so, paid on a readers' fee voucher; the hospital then
// charges the exam again that day, the voucher is cancelled at times, and
// the day is put to the book again. A paid fee stays booked as paid; one
// whose voucher was cancelled is the day's to share again.
void paidReadingChargedAgain(Month& m) {
  const QDate on = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)], reader = kReaders[m.between(0, 1)];
  if (readBy(m, patient, exam, reader))
    return;
  const Currency first = m.amount(3000), more = m.amount(3000);
  const bool cancel = m.chance(50);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 %3 on %4 (slip %5), %6 reads it (%7), the day put to the book and the "
                      "fee paid; %8 more charged (%5-2)%9, the day put to the book again")
           .arg(patient, exam, text(first), day(on), slip, reader, ref, text(more),
                cancel ? QStringLiteral(", the voucher cancelled") : QString()));
  const std::optional<fees::ReadersFeeEntry> e = readingListed(m, on, patient, exam, reader, slip, ref, first);
  if (!e) return;
  const QString voucher = fees::saveReadersFeeVoucher(m.c(), *e).voucher;
  chargeExam(m, slip + QStringLiteral("-2"), on, patient, exam, more);
  if (cancel) m.c().Call(QStringLiteral("sp_APVCancel"), {voucher, kUser});
  m.step += QStringLiteral(" = %1, batch %2").arg(voucher, postReadersDay(m, on));
}

// The hospital's receipt of an earlier day, its day's collection put to
// the book; the hospital cancels it on a later day, whose collection is
// then put to the book the same way: it takes the receipt back (noted for
// the rule).
void bookedReceiptCancelled(Month& m) {
  if (m.today == m.first) return;
  const QDate on = m.first.addDays(m.between(0, int(m.first.daysTo(m.today)) - 1));
  const QDate cancelled = on.addDays(m.between(1, int(on.daysTo(m.today))));
  const bool pharmacy = m.chance(20);
  const int kind = pharmacy ? 15 : m.chance(70) ? 4 : 20;
  const Currency cash = m.amount(5000);
  const QString no = QStringLiteral("RM-OR-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital's receipt %1 of %2 dated %3, %3 of %4 put to the book; cancelled on %5, %5 put to the "
                      "book")
           .arg(no, text(cash), day(on), database::uploadKind(kind)->ListText(), day(cancelled)));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                               "CashAmount, CheckAmount, PMOAmount, CardAmount, Amount) VALUES (?, ?, 'A', ?, 'RM-01', "
                               "'CASHIER1', ?, 0, 0, 0, ?)"),
                {no, m.stamped(on), pharmacy ? QStringLiteral("PH") : QStringLiteral("HOSP"), db::Params::money(cash),
                 db::Params::money(cash)});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount, IDNum) "
                               "VALUES (?, 1, ?, ?, ?, 'RM-01')"),
                {no, pharmacy ? QStringLiteral("PH") : QStringLiteral("XR"), pharmacy ? QString() : kExams[0],
                 db::Params::money(cash)});
  const auto book = [&](const QDate& d) {
    const auto posted = hospital::upload::postUploadDay(m.c(), {kind, d, QStringLiteral("1"), kUser, true});
    collectionBooked(m, d, pharmacy);
    m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  };
  book(on);
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"), {cancelled, no});
  book(cancelled);
  m.toTakeBack[no] = {cancelled, kind};
}

// A doctor's cash fee of a receipt as the hospital reports it (tax 10 %).
void reportFee(Month& m, const QString& orNo, const QDate& on, const Currency& fee, const QString& doctor) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, Amount, "
                               "Withheld, DoctorID, TransType, TaxRate, VatRate, SC, Handling) VALUES (?, ?, ?, '', 'RM-01', "
                               "'RANDOM, ONE', ?, 0, ?, 'C', 100000, 0, '', NULL)"),
                {orNo, on, on, db::Params::money(fee), doctor});
}

// A doctor's fee the cashiers collect today, its day put to the book.
void collectFee(Month& m, const QString& orNo, const QString& doctor, const Currency& fee) {
  writeFeeReceipt(m, orNo, m.today, fee);
  reportFee(m, orNo, m.today, fee, doctor);
  postCollectionDay(m, m.today);
}

// The doctors' fees of a day retrieved (when one is named), and a PF
// voucher of those of one receipt (and doctor, when named) that "&Load
// Pending" lists.
QString payListedFee(Month& m, const QDate& on, const QString& receipt, const QString& doctor) {
  if (on.isValid()) fees::retrieveFeeDay(m.c(), on);
  fees::PFVoucherEntry e;
  for (const fees::FeeLine& l : pendingFeesOf(m, QString()))
    if (l.receiptNum.trimmed() == receipt && (doctor.isEmpty() || l.doctorID.trimmed() == doctor) && !l.vendorID.isEmpty())
      e.ticked << l;
  if (e.ticked.isEmpty()) return QString();
  e.reportDate = m.today;
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  const QString voucher = fees::savePFVoucher(m.c(), e).voucher;
  m.step += QStringLiteral(" = ") + voucher;
  return voucher;
}

// One writer held open against another (PostgreSQL): `first` runs in the
// first clerk's transaction; `second` runs on a second clerk's connection
// and thread of their own, and the first commits once the second is done
// or seen waiting for a lock. What the second did: its own words, or
// "refused: …", or "failed: …".
QString heldAgainstASecondClerk(Month& m, const std::function<void()>& first,
                                const std::function<QString(db::Connection&)>& second) {
  QString did;
  std::atomic<bool> done{false};
  db::Transaction held(m.c());
  first();
  db::Connection& program = db::DBConnection();
  std::thread other([&] {
    auto own = m.db.openAnother();
    Month::clerk = own.get();
    db::setDBConnection(own.get());
    try {
      QString words;
      const QString refused = refusalOf([&] { words = second(*own); });
      did = refused.isEmpty() ? words : QStringLiteral("refused: ") + refused;
    } catch (const AppError& x) {
      did = QStringLiteral("failed: ") + x.description();
    }
    Month::clerk = nullptr;
    done = true;
  });
  if (!m.watcher) m.watcher = m.db.openAnother();
  QElapsedTimer clock;
  clock.start();
  while (!done && clock.elapsed() < 10000 &&
         m.watcher->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"))
                 .toInt() == 0)
    QThread::msleep(10);
  held.commit();
  other.join();
  db::setDBConnection(&program);
  return did;
}

void readersFeeSavedWhileItsDayIsPosted(Month& m) {
  if (!m.c().isPostgres() || Month::clerk || m.c().TransactionLevel() > 0) return;
  const QDate on = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)], reader = kReaders[m.between(0, 1)];
  if (readBy(m, patient, exam, reader))
    return;
  const Currency net = m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 %3 on %4 (slip %5), %6 reads it (%7), the day put to the book; the "
                      "fee's voucher saved while a second clerk puts %4 to the book again")
           .arg(patient, exam, text(net), day(on), slip, reader, ref));
  const std::optional<fees::ReadersFeeEntry> e = readingListed(m, on, patient, exam, reader, slip, ref, net);
  if (!e) return;
  const QString second = heldAgainstASecondClerk(
      m, [&] { m.step += QStringLiteral(" = ") + fees::saveReadersFeeVoucher(m.c(), *e).voucher; },
      [&](db::Connection&) { return QStringLiteral("batch ") + postReadersDay(m, on); });
  m.step += QStringLiteral("; the second clerk: ") + second;
}

// A doctor's fee collected and paid on a PF voucher; the hospital re-codes
// it to another doctor, the voucher is cancelled, and the first doctor's
// fee put on a PF voucher again when listed (noted for the rule).
void recodedFeeVoucherCancelled(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const QString from = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  QStringList others = kDoctors;
  others.removeAll(from);
  const QString to = others[m.between(0, int(others.size()) - 1)], orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  const Currency fee = m.amount(20000);
  m.is(QStringLiteral("%1's fee of %2 collected today (%3) and paid; the hospital re-codes it to %4, the voucher "
                      "cancelled; %1's fee paid again if listed")
           .arg(from, text(fee), orNo, to));
  collectFee(m, orNo, from, fee);
  const QString voucher = payListedFee(m, m.today, orNo);
  if (voucher.isEmpty()) return;
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE RefNum = ?"), {to, orNo});
  m.c().Call(QStringLiteral("sp_APVCancel"), {voucher, kUser});
  const QString again = payListedFee(m, QDate(), orNo, from);
  if (!again.isEmpty()) m.paidAfterRecoding << QStringList{again, orNo, from, QStringLiteral("C")};
}

// The doctors' cash account moved to 2010 for a while, as the revenue
// links window saves it, and put back: either a fee collected today whose
// day is not booked is listed, "&Load Pending" runs again during the move
// and the fee is saved from the first list; or a fee whose day was booked
// before the move is listed and paid during it.
void doctorsAccountMovedWhilePaying(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const bool booked = m.chance(50);
  if (!booked && m.c().Scalar(QStringLiteral("SELECT 1 FROM CRB WHERE BatchType IN ('4', '20') AND BatchDate = ? AND "
                                             "Cancelled = 0"),
                              {m.today})
                     .isValid())
    return;
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)], orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  const Currency fee = m.amount(20000);
  m.is(QStringLiteral("%1's fee of %2 collected today (%3)%4; the doctors' cash account moved to 2010 while %5, then put "
                      "back")
           .arg(doctor, text(fee), orNo, booked ? QStringLiteral(", its day put to the book") : QString(),
                booked ? QStringLiteral("it is listed and paid") : QStringLiteral("it is paid from a list loaded before")));
  hospital::RevenueLink link = revenueLinkOf(m, QStringLiteral("MD"), QString());
  const QString kept = link.cash;
  const auto moveTo = [&](const QString& account) {
    // Opened again for each change, as the clerk opens the window again.
    link = revenueLinkOf(m, QStringLiteral("MD"), QString());
    link.cash = account;
    hospital::saveRevenueCodeLink(m.c(), link);
  };
  std::optional<fees::FeeLine> listed;
  if (booked) collectFee(m, orNo, doctor, fee);
  else {
    writeFeeReceipt(m, orNo, m.today, fee);
    reportFee(m, orNo, m.today, fee, doctor);
    fees::retrieveFeeDay(m.c(), m.today);
    for (const fees::FeeLine& l : pendingFeesOf(m, QString()))
      if (l.receiptNum.trimmed() == orNo && !l.vendorID.isEmpty()) listed = l;
    if (!listed) return;
  }
  moveTo(QStringLiteral("2010"));
  try {
    if (booked) payListedFee(m, m.today, orNo);
    else {
      pendingFeesOf(m, QString());
      fees::PFVoucherEntry e;
      e.ticked << *listed;
      e.reportDate = m.today;
      e.userCode = kUser;
      e.accounts = fees::feeAccounts();
      m.step += QStringLiteral(" = ") + fees::savePFVoucher(m.c(), e).voucher;
    }
  } catch (...) {
    moveTo(kept);
    throw;
  }
  moveTo(kept);
}

// A receipt collected today for a hand-entered voucher of a doctor, which
// the hospital then reports as the doctor's fee too: retrieved, and put on
// a PF voucher when listed.
void handPaidReceiptReported(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)], orNo = QStringLiteral("PE-RM%1").arg(m.serial());
  const Currency amount = m.amount(20000);
  m.is(QStringLiteral("hand-entered fee voucher of %1 for receipt %2 of %3 collected today; the hospital reports it as "
                      "the doctor's fee, retrieved, a PF voucher of it")
           .arg(doctor, orNo, text(amount)));
  writeFeeReceipt(m, orNo, m.today, amount);
  postCollectionDay(m, m.today);
  fees::PFEntryVoucher e;
  e.doctorID = doctor;
  e.reportDate = m.today;
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  e.rows << fees::PFEntryRow{orNo, m.today, QString(), QStringLiteral("RM-01"), QStringLiteral("RANDOM, ONE"), amount,
                             Currency(), centavos(amount.raw() / 10)};
  m.step += QStringLiteral(" = ") + fees::savePFEntryVoucher(m.c(), e).voucher;
  reportFee(m, orNo, m.today, amount, doctor);
  payListedFee(m, m.today, orNo);
}

// A doctor's fee the hospital reports on a day no period holds (a year
// mistyped far ahead): retrieved, and put on a PF voucher when listed.
void feeDatedWithoutAPeriod(Month& m) {
  const QDate on(2199, 12, 30);
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)], orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  const Currency fee = m.amount(20000);
  m.is(QStringLiteral("the hospital reports %1's fee of %2 dated %3 (%4); retrieved, a PF voucher of it")
           .arg(doctor, text(fee), day(on), orNo));
  reportFee(m, orNo, on, fee, doctor);
  payListedFee(m, on, orNo);
}

}  // namespace randommonth
