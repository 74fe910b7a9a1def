#include "RandomMonth.h"

namespace randommonth {

// Whether the hospital has a reading of the patient's exam by the reader.
bool readBy(Month& m, const QString& patient, const QString& exam, const QString& reader) {
  return m.c()
      .Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbReadersFee WHERE IDNum = ? AND ItemID = ? AND ReaderID = ?"),
              {patient, exam, reader})
      .isValid();
}

void hospitalCharge(Month& m) {
  const QDate on = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)];
  const Currency net = m.chance(10) ? -m.amount(500) : m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 on %3: %4 (slip %5)").arg(patient, exam, day(on), text(net), slip));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                             "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
              {slip, on, patient, exam, db::Params::money(net)});
}

// A reading of an exam charged (or, at times, of one not charged yet).
void hospitalReading(Month& m) {
  QDate on = m.someDay();
  QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)];
  if (const auto charged = m.oneOf(QStringLiteral("SELECT DISTINCT IDNum, ItemID FROM BILLING.tbCharges WHERE IDNum LIKE "
                                                  "'RM-%' ORDER BY IDNum, ItemID"));
      charged && m.chance(85)) {
    patient = charged->at(0).toString();
    exam = charged->at(1).toString();
  }
  const QString reader = kReaders[m.between(0, 1)];
  if (readBy(m, patient, exam, reader))
    return;
  // Often a second reader of an exam already read (its day booked at
  // times), on a day before the first reading's.
  const QVariant firstRead = m.c().Scalar(QStringLiteral("SELECT MIN(ResultDate) FROM BILLING.tbReadersFee WHERE IDNum = ? "
                                                         "AND ItemID = ?"),
                                          {patient, exam});
  if (const QDate before = dayOf(firstRead); before.isValid() && before > m.first && m.chance(50))
    on = m.first.addDays(m.between(0, int(m.first.daysTo(before)) - 1));
  m.is(QStringLiteral("the hospital enters %1's reading of %2 %3 on %4").arg(reader, patient, exam, day(on)));
  try {
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                               "ItemID) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?)"),
                {patient, on, reader, QStringLiteral("RF-%1").arg(m.serial()), exam});
  } catch (const AppError&) {
    // The hospital enters a reading once: while the first clerk's step
    // held the same reading uncommitted, the second's finds it taken.
    if (!Month::clerk) throw;
    m.step += QStringLiteral(" - entered by the first already");
  }
}

// A day of Daily Charges or Readers Fee retrieved and put to the book
// ("Post to Book"), in any order, again too.
void postHospitalDay(Month& m) {
  hospital::upload::UploadDay u;
  u.kind = m.chance(50) ? 1 : 21;
  u.date = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  // Mostly a day the hospital wrote rows on.
  const QString days = u.kind == 1 ? QStringLiteral("SELECT DISTINCT ChargeDate FROM BILLING.tbCharges WHERE IDNum LIKE "
                                                    "'RM-%' AND ChargeDate <= ? ORDER BY 1")
                                   : QStringLiteral("SELECT DISTINCT ResultDate FROM BILLING.tbReadersFee WHERE IDNum LIKE "
                                                    "'RM-%' AND ResultDate <= ? ORDER BY 1");
  if (const auto d = m.oneOf(days, {m.today}); d && m.chance(80)) u.date = d->at(0).toDate();
  u.mode = QStringLiteral("1");
  u.user = kUser;
  u.extract = true;
  m.is(QStringLiteral("put %1 of %2 to the book").arg(day(u.date), u.kind == 1 ? QStringLiteral("Daily Charges")
                                                                               : QStringLiteral("Readers Fee")));
  if (u.kind == 1) {
    putChargesDay(m, u.date);
    return;
  }
  const auto posted = hospital::upload::postUploadDay(m.c(), u);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
}

// A day of Daily Charges retrieved and put to the book at once, with what
// the rules follow of it noted.
void putChargesDay(Month& m, const QDate& on) {
  const QMap<QString, Currency> charges = chargesByAccount(m, on);
  const QList<OpenItem> items = chargeItemsOf(m, on);
  const auto posted = hospital::upload::postUploadDay(m.c(), {1, on, QStringLiteral("1"), kUser, true});
  noteItemsBooked(m, 1, on, items);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  m.chargedTo[on] = charges;
  m.charged[on] = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(NetAmount), 0) FROM BILLING.tbCharges WHERE "
                                                   "ChargeDate = ?"),
                                    {on})
                      .Money(0);
}

// A day of Readers Fee only retrieved ("Retrieve Data"), not put to the book.
void retrieveReadersDay(Month& m) {
  if (spare("retrieve-only")) return;
  const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT ResultDate FROM BILLING.tbReadersFee WHERE IDNum LIKE 'RM-%' AND "
                                        "ResultDate <= ? ORDER BY 1"),
                         {m.today});
  if (!d) return;
  m.is(QStringLiteral("retrieve %1 of Readers Fee").arg(day(d->at(0).toDate())));
  hospital::upload::extractUploadDay(m.c(), 21, d->at(0).toDate(), QStringLiteral("1"), kUser);
}

// A day's readers' batch cancelled in the JV book.
void cancelReadersBatch(Month& m) {
  if (spare("readers-batch-cancel")) return;
  const auto b = m.oneOf(QStringLiteral("SELECT Batch, BatchDate, RowVersion FROM JV WHERE BatchType = '21' AND Cancelled = 0 "
                                        "AND BatchDate >= ? ORDER BY Batch"),
                         {m.first});
  if (!b) return;
  books::journal::BatchEntry e;
  e.book = QStringLiteral("JV");
  e.batch = b->at(0).toString();
  e.display = e.batch;
  e.rowVersion = b->at(2).toLongLong();
  e.batchDate = b->at(1).toDate();
  e.userCode = kUser;
  m.is(QStringLiteral("cancel the readers' batch %1 of %2").arg(e.batch, day(e.batchDate)));
  books::journal::removeBatch(m.c(), e);
}

// The readers' fees marked for payment and a reader's pending ones put on a
// readers' fee voucher; or such a voucher saved again with a fee taken off.
void readersFeeVoucher(Month& m) {
  fees::markReadersFees(m.c());
  const QList<fees::ReaderFeeLine> pending = fees::loadPendingReadersFees(m.c());
  if (pending.isEmpty()) return;
  const QString reader = pending[m.between(0, int(pending.size()) - 1)].readerID;
  fees::ReadersFeeEntry e;
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.payableAccount = QStringLiteral("2022");
  e.taxAccount = fees::feeAccountsOf(m.c()).tax;
  QStringList listed;
  for (const fees::ReaderFeeLine& l : pending)
    if (l.readerID == reader && m.chance(80)) {
      e.checked << l;
      listed << l.refNum + u' ' + text(l.fee);
    }
  if (e.checked.isEmpty()) return;
  m.is(QStringLiteral("readers' fee voucher of %1 dated %2: %3").arg(reader, day(e.reportDate), listed.join(QStringLiteral(", "))));
  m.step += QStringLiteral(" = ") + fees::saveReadersFeeVoucher(m.c(), e).voucher;
}

void readersFeeVoucherAgain(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT DISTINCT r.Voucher FROM tbDailyReadersFee r JOIN AP a ON a.Voucher = r.Voucher "
                                        "WHERE a.Cancelled = 0 AND a.Period = ? ORDER BY r.Voucher"),
                         {m.period()});
  if (!v) return;
  auto loaded = fees::loadReadersFeeVoucherEntry(m.c(), v->at(0).toString());
  if (!loaded || loaded->lines.size() < 2) return;
  // As the window saves a voucher called up: its numbers and date kept,
  // the accounts of Program Settings, the fees left ticked and the one
  // taken off released.
  fees::ReadersFeeEntry e = loaded->entry;
  const fees::ReaderFeeLine off = loaded->lines[m.between(0, int(loaded->lines.size()) - 1)];
  e.released << off.seqNo;
  for (const fees::ReaderFeeLine& l : loaded->lines)
    if (l.seqNo != off.seqNo) e.checked << l;
  e.userCode = kUser;
  e.payableAccount = app::Parameters().ReadersFeeAPCode();
  e.taxAccount = app::Parameters().DrWTaxCode();
  m.is(QStringLiteral("readers' fee voucher %1 saved again without %2").arg(e.voucher, off.refNum));
  fees::saveReadersFeeVoucher(m.c(), e);
}

// ---- put back: a readers' fee voucher saved on a list loaded before its day was put to the book again
// The hospital charges an exam and enters its reading on a day, which is
// put to the book; the clerk lists the pending fees; the hospital charges
// the exam again that day and the day is put to the book again (its
// readings keep their numbers, the day's rows holding the highest); the
// clerk then saves the voucher from the list as loaded. It pays the fee
// listed or is refused; a fee taken at another figure is noted for the
// rule.
void readersFeeVoucherOnAnOldList(Month& m) {
  const QDate on = m.someDay(), dated = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)], reader = kReaders[m.between(0, 1)];
  if (readBy(m, patient, exam, reader))
    return;
  const Currency first = m.amount(3000), raised = m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("readers' fee voucher of %1 dated %2 on a list loaded before the hospital charged %3 %4 %5 more "
                      "on %6 (slips %7, %7-2, reading %8) and the day was put to the book again")
           .arg(reader, day(dated), patient, exam, text(raised), day(on), slip, ref));
  const auto charge = [&](const QString& no, const Currency& net) {
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                                 "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
                  {no, on, patient, exam, db::Params::money(net)});
  };
  const auto post = [&] {
    hospital::upload::UploadDay u;
    u.kind = 21;
    u.date = on;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    u.extract = true;
    hospital::upload::postUploadDay(m.c(), u);
  };
  charge(slip, first);
  // Paid in cash by the patient: marked for payment.
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                               "ItemID, IsCash) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?, 1)"),
                {patient, on, reader, ref, exam});
  post();
  fees::markReadersFees(m.c());
  std::optional<fees::ReaderFeeLine> listed;
  for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(m.c()))
    if (l.refNum.trimmed() == ref) listed = l;
  if (!listed) return;
  charge(slip + QStringLiteral("-2"), raised);
  post();
  fees::ReadersFeeEntry e;
  e.reportDate = dated;
  e.userCode = kUser;
  e.payableAccount = QStringLiteral("2022");
  e.taxAccount = fees::feeAccountsOf(m.c()).tax;
  e.checked << *listed;
  const QString voucher = fees::saveReadersFeeVoucher(m.c(), e).voucher;
  m.step += QStringLiteral(" = ") + voucher;
  const Currency paid = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(ReadersFee), 0) FROM tbDailyReadersFee "
                                                           "WHERE Voucher = ?"),
                                            {voucher})
                            .Money(0);
  if (paid != listed->fee)
    m.paidUnlisted << QStringLiteral("%1 on %2: listed %3, paid %4").arg(ref, voucher, text(listed->fee), text(paid));
}

// ---- put back: a reading entered late on a day before its exam's booked reading day
// The hospital charges an exam, a reader reads it and that day is put to
// the book; another reader's reading of the exam is then entered on an
// earlier day, on or after the charge, and that day is put to the book.
void lateReadingBeforeABookedDay(Month& m) {
  const QDate charged = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  const int room = int(charged.daysTo(m.today));
  if (room < 1) return;
  const QDate early = charged.addDays(m.between(0, room - 1));
  const QDate late = early.addDays(m.between(1, int(early.daysTo(m.today))));
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)];
  for (const QString& reader : kReaders)
    if (readBy(m, patient, exam, reader))
      return;
  const Currency net = m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 on %3: %4 (slip %5); %6 reads it on %7, put to the book; %8's reading "
                      "of it is entered on %9 (%10-2), put to the book")
           .arg(patient, exam, day(charged), text(net), slip, kReaders[1], day(late), kReaders[0], day(early), ref));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
                {slip, charged, patient, exam, db::Params::money(net)});
  const auto readAndBook = [&](const QString& reader, const QDate& on, const QString& no) {
    try {
      m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                   "RevenueID, ItemID) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?)"),
                    {patient, on, reader, no, exam});
    } catch (const AppError&) {
      // As in hospitalReading: the first clerk's step holds the same
      // reading uncommitted, so the hospital has it already.
      if (!Month::clerk) throw;
      m.step += QStringLiteral(" - %1's reading entered by the first already").arg(reader);
      return false;
    }
    hospital::upload::UploadDay u;
    u.kind = 21;
    u.date = on;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    u.extract = true;
    hospital::upload::postUploadDay(m.c(), u);
    return true;
  };
  if (readAndBook(kReaders[1], late, ref)) readAndBook(kReaders[0], early, ref + QStringLiteral("-2"));
}

}  // namespace randommonth
