#include "RandomMonth.h"

namespace randommonth {

// What the receipts of the days from one to another bring to cash on hand
// as they stand (their cash, checks and postal money orders, each receipt
// to the centavo), by day, the pharmacy's or the cashiers': those not
// cancelled, and one booked before the hospital cancelled it (taken back on
// its cancel date).
QMap<QDate, Currency> receiptsCash(Month& m, const QDate& from, const QDate& to, bool pharmacy) {
  QMap<QDate, Currency> out;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT TransDate, COALESCE(CashAmount, 0) + COALESCE(CheckAmount, 0) + "
                                                 "COALESCE(PMOAmount, 0) FROM BILLING.tbCashReceipt WHERE TransDate >= ? "
                                                 "AND TransDate < ? AND (COALESCE(Status, '') <> 'C' OR EXISTS (SELECT 1 FROM tbAcctgLink l "
                                                 "JOIN CRB k ON k.Batch = l.BATCHNO WHERE l.BookCode = 'CR' AND "
                                                 "l.RefNum = ORNo AND l.Amount >= 0 AND k.Cancelled = 0)) AND "
                                                 "COALESCE(PaymentFor, '') %1 'PH'")
                                      .arg(pharmacy ? QStringLiteral("=") : QStringLiteral("<>")),
                                  {from, to.addDays(1)});
       !r.Eof(); r.MoveNext())
    out[r.Date(0)] += centavos(r.Money(1).raw());
  return out;
}

// What a receipt brings to cash on hand as it stands under its number
// (cash, checks and postal money orders, to the centavo): nothing once the
// hospital has given it another number.
Currency receiptCashNow(Month& m, const QString& receipt) {
  return centavos(m.c()
                      .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(COALESCE(CashAmount, 0) + COALESCE(CheckAmount, 0) + "
                                                    "COALESCE(PMOAmount, 0)), 0) FROM BILLING.tbCashReceipt WHERE ORNo = ?"),
                                     {receipt})
                      .Money(0)
                      .raw());
}

// A day's collection booked (Cashier Collection, by account or grouped by
// revenue, or the pharmacy's): the cash and the doctors' fees it took, as
// the drawers and the doctors' payable count them.
Currency doctorsFeesReceived(Month& m, const QDate& from, const QDate& to) {
  return m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.NetAmount), 0) FROM BILLING.tbCashReceiptDetail d JOIN "
                                          "BILLING.tbCashReceipt r ON r.ORNo = d.ORNo WHERE d.RevenueID = 'MD' AND "
                                          "r.TransDate >= ? AND r.TransDate < ? AND COALESCE(r.Status, '') <> 'C'"),
                           {from, to.addDays(1)})
      .Money(0);
}

// Its receipts noted; again when the program booked the day again for a
// day it relied on (what that booking kept of its own stays).
void collectionBooked(Month& m, const QDate& on, bool pharmacy, bool again) {
  // Noted again for a day the program booked again or left as it was, the
  // day's batch holds only the receipts its own booking took (one written
  // since, whose booking its saved deposit refused, is not in it).
  m.collected[{on, pharmacy}] =
      again ? centavos(m.c()
                           .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(COALESCE(r.CashAmount, 0) + "
                                                         "COALESCE(r.CheckAmount, 0) + COALESCE(r.PMOAmount, 0)), 0) FROM "
                                                         "BILLING.tbCashReceipt r WHERE r.TransDate >= ? AND r.TransDate < ? "
                                                         "AND EXISTS (SELECT 1 FROM tbAcctgLink l JOIN CRB k ON k.Batch = "
                                                         "l.BATCHNO WHERE l.BookCode = 'CR' AND l.RefNum = r.ORNo AND "
                                                         "l.Amount >= 0 AND k.Cancelled = 0 AND k.BatchDate = ? AND "
                                                         "k.BatchType IN %1)")
                                              .arg(pharmacy ? QStringLiteral("('15')") : QStringLiteral("('4', '20')")),
                                          {on, on.addDays(1), on})
                           .Money(0)
                           .raw())
            : receiptsCash(m, on, on, pharmacy).value(on);
  // The receipts of earlier days its live batch took back (by their marks),
  // each with its cash as it stood when the day was booked.
  QMap<QString, Currency>& back = m.takenBackCash[{on, pharmacy}];
  back.clear();
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT l.RefNum FROM tbAcctgLink l JOIN CRB k ON k.Batch = "
                                                 "l.BATCHNO WHERE l.BookCode = 'CR' AND l.Amount < 0 AND k.Cancelled = 0 "
                                                 "AND k.BatchDate = ? AND k.BatchType IN %1")
                                      .arg(pharmacy ? QStringLiteral("('15')") : QStringLiteral("('4', '20')")),
                                  {on});
       !r.Eof(); r.MoveNext())
    back.insert(r.Text(0).trimmed(), receiptCashNow(m, r.Text(0).trimmed()));
  const auto before = m.itemsBooked.constFind(bookedKey(pharmacy ? 15 : 4, on));
  const QList<OpenItem> items =
      collectionItemsOf(m, on, pharmacy, again && before != m.itemsBooked.constEnd() ? &*before : nullptr);
  QMap<QString, Currency> owed;
  for (const OpenItem& i : items) owed[i.account] += i.amount;
  m.owedBooked[{on, pharmacy}] = owed;
  noteItemsBooked(m, pharmacy ? 15 : 4, on, items);
  if (pharmacy) return;
  // The doctors' fees of the day's receipts (one the hospital cancelled
  // after the day was booked too, as the day's cash counts it: its
  // take-back, on its cancel date, reverses it there), less those of the
  // receipts it takes back (cancelled after their own day was booked).
  // Noted again, its fees likewise.
  const Currency marked =
      m.c()
          .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.NetAmount), 0) FROM BILLING.tbCashReceiptDetail d JOIN "
                                        "BILLING.tbCashReceipt r ON r.ORNo = d.ORNo WHERE d.RevenueID = 'MD' AND "
                                        "r.TransDate >= ? AND r.TransDate < ? AND EXISTS (SELECT 1 FROM tbAcctgLink l "
                                        "JOIN CRB k ON k.Batch = l.BATCHNO WHERE l.BookCode = 'CR' AND l.RefNum = "
                                        "r.ORNo AND l.Amount >= 0 AND k.Cancelled = 0 AND k.BatchDate = ? AND "
                                        "k.BatchType IN ('4', '20'))"),
                         {on, on.addDays(1), on})
          .Money(0);
  Currency fees = again ? marked : doctorsFeesReceived(m, on, on) +
                  m.c()
                      .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.NetAmount), 0) FROM BILLING.tbCashReceiptDetail d "
                                                    "JOIN BILLING.tbCashReceipt r ON r.ORNo = d.ORNo WHERE d.RevenueID = 'MD' "
                                                    "AND r.TransDate >= ? AND r.TransDate < ? AND COALESCE(r.Status, '') = 'C' "
                                                    "AND EXISTS (SELECT 1 FROM tbAcctgLink l JOIN CRB k ON k.Batch = l.BATCHNO "
                                                    "WHERE l.BookCode = 'CR' AND l.RefNum = r.ORNo AND l.Amount >= 0 AND "
                                                    "k.Cancelled = 0)"),
                                     {on, on.addDays(1)})
                      .Money(0);
  // A receipt its own day no longer collects (that day's batch deleted and
  // booked again after the cancel) is taken back no more.
  for (const auto& [receipt, back] : m.toTakeBack.asKeyValueRange())
    if (back.first == on && back.second != 15)
      fees -= m.c()
                  .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(NetAmount), 0) FROM BILLING.tbCashReceiptDetail "
                                                "WHERE ORNo = ? AND RevenueID = 'MD' AND EXISTS (SELECT 1 FROM "
                                                "tbAcctgLink l JOIN CRB k ON k.Batch = l.BATCHNO WHERE l.BookCode = 'CR' "
                                                "AND l.RefNum = ? AND l.Amount >= 0 AND k.Cancelled = 0)"),
                                 {receipt, receipt})
                  .Money(0);
  m.feesCollected[on] = fees;
}

// A receipt of any day (late ones too): cash, a check, a postal money order
// or a card, at times to the ten-thousandth as the hospital keeps them; for
// X-rays (one or two items) or on the patient's account (none); the
// pharmacy's at times.
void hospitalReceipt(Month& m) {
  const QDate on = m.someDay();
  const QString cashier = kCashiers[m.between(0, int(kCashiers.size()) - 1)];
  const bool pharmacy = m.chance(20);
  const auto part = [&](int percent) {
    if (!m.chance(percent)) return Currency();
    return m.amount(5000) + Currency::fromRaw(m.chance(15) ? m.between(1, 99) : 0);
  };
  Currency cash = part(70), check = part(20), pmo = part(10), card = part(15);
  if ((cash + check + pmo + card).isZero()) cash = m.amount(5000);
  const Currency amount = cash + check + pmo + card;
  const QString no = QStringLiteral("RM-OR-%1").arg(m.serial());
  const int items = m.chance(25) ? 0 : m.between(1, 2);
  m.is(QStringLiteral("the hospital's %1 receipt %2 of %3 dated %4: cash %5, check %6, money order %7, card %8, %9 items")
           .arg(pharmacy ? QStringLiteral("pharmacy") : QStringLiteral("cashier"), no,
                cashier.isEmpty() ? QStringLiteral("no cashier") : cashier, day(on), cash.format(QStringLiteral("0.0000")),
                check.format(QStringLiteral("0.0000")), pmo.format(QStringLiteral("0.0000")), text(card))
           .arg(items));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                             "CashAmount, CheckAmount, PMOAmount, CardAmount, CardID, Amount) VALUES (?, ?, 'A', ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?)"),
              {no, m.stamped(on), pharmacy ? QStringLiteral("PH") : QStringLiteral("HOSP"), kPatients[m.between(0, 1)], cashier,
               db::Params::money(cash), db::Params::money(check), db::Params::money(pmo), db::Params::money(card),
               card.isZero() ? QVariant() : QVariant(QStringLiteral("VISA")), db::Params::money(amount)});
  const Currency first = items == 2 ? m.partOf(amount) : amount;
  for (int line = 1; line <= items; ++line)
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount, "
                               "IDNum) VALUES (?, ?, ?, ?, ?, 'RM-01')"),
                {no, line, pharmacy ? QStringLiteral("PH") : QStringLiteral("XR"),
                 pharmacy || line == 2 ? QString() : kExams[m.between(0, 1)],
                 db::Params::money(line == 1 ? first : amount - first)});
}

// A receipt cancelled in the hospital's system (status "C", a cancel date);
// at times only a cancel date written, which leaves it standing.
void cancelReceipt(Month& m) {
  const auto r = m.oneOf(QStringLiteral("SELECT ORNo, TransDate FROM BILLING.tbCashReceipt WHERE ORNo LIKE 'RM-OR-%' AND "
                                        "COALESCE(Status, '') <> 'C' ORDER BY ORNo"));
  if (!r) return;
  const QDate on = std::max(dayOf(r->at(1)), m.someDay());
  const bool status = m.chance(80);
  m.is(QStringLiteral("the hospital %1 receipt %2 on %3")
           .arg(status ? QStringLiteral("cancels") : QStringLiteral("writes a cancel date only on"), r->at(0).toString(),
                day(on)));
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = ?, CancelDate = ? WHERE ORNo = ?"),
              {status ? QStringLiteral("C") : QStringLiteral("A"), on, r->at(0).toString()});
}

// A day's Cashier Collection (by account or grouped by revenue) or Pharmacy
// Cash Collection retrieved and put to the book, in any order, again too.
void postCollectionDay(Month& m) {
  hospital::upload::UploadDay u;
  const int pick = m.between(1, 10);
  u.kind = pick <= 6 ? 4 : pick <= 8 ? 20 : 15;
  u.date = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  if (const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT TransDate FROM BILLING.tbCashReceipt WHERE ORNo LIKE 'RM-OR-%' "
                                            "AND TransDate < ? ORDER BY 1"),
                             {m.today.addDays(1)});
      d && m.chance(85))
    u.date = dayOf(d->at(0));
  u.mode = QStringLiteral("1");
  u.user = kUser;
  u.extract = true;
  m.is(QStringLiteral("put %1 of %2 to the book").arg(day(u.date), database::uploadKind(u.kind)->ListText()));
  const auto posted = hospital::upload::postUploadDay(m.c(), u);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  collectionBooked(m, u.date, u.kind == 15);
}

// The day's deposit as the Bank Deposit window saves it: the date's points
// as it lists them (its saved lines when the clerk loads them, else each
// point's cash afresh), some of each point's cash deposited (at times none,
// at times a centavo more than it holds), the total on a slip or two of
// either bank.
hospital::upload::DepositEntry depositOf(Month& m, const QDate& on, bool load, bool empty) {
  hospital::upload::DepositEntry e;
  e.date = on;
  e.user = kUser;
  Currency total;
  for (auto r = m.c().Call(QStringLiteral("spCash_DepositCOH_ByDate"), {dates::isoDate(on), load ? QString() : QStringLiteral("N")});
       !r.Eof(); r.MoveNext()) {
    hospital::upload::DepositCashEntry h;
    h.cohId = r.Text(QStringLiteral("COHID")).trimmed();
    h.collectionDate = on;
    h.beginning = r.Money(QStringLiteral("BegBalance"));
    h.collection = r.Money(QStringLiteral("Collection"));
    const Currency held = h.beginning + h.collection;
    if (!empty && held > Currency() && m.chance(75))
      h.deposited = m.chance(3) ? held + Currency::fromRaw(100) : m.partOf(held);
    total += h.deposited;
    e.cash << h;
  }
  int row = 0;
  for (Currency left = total; left > Currency();) {
    hospital::upload::DepositSlipEntry s;
    s.bank = QString::number(m.between(1, 2));
    s.amount = row == 0 && m.chance(40) ? m.partOf(left) : left;
    s.reference = QStringLiteral("SLIP-%1-%2").arg(m.serial()).arg(row + 1);
    s.collectionDate = on;
    s.row = ++row;
    left -= s.amount;
    e.slips << s;
  }
  return e;
}

QString depositText(const hospital::upload::DepositEntry& e) {
  QStringList cash, slips;
  for (const auto& h : e.cash) cash << h.cohId + u' ' + text(h.deposited);
  for (const auto& s : e.slips) slips << QStringLiteral("bank %1 %2").arg(s.bank, text(s.amount));
  return QStringLiteral("%1; slips %2").arg(cash.join(QStringLiteral(", ")),
                                            slips.isEmpty() ? QStringLiteral("none") : slips.join(QStringLiteral(", ")));
}

bool depositSaved(Month& m, const QDate& on) {
  return m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbCashDepositCOH WHERE depdate = ?"), {on}).isValid();
}

// A day's deposit saved (a day earlier than today at times, entered late),
// or a saved one saved again.
void depositDay(Month& m) {
  QDate on = m.someDay();
  if (const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT depdate FROM BILLING.tbCashDepositCOH WHERE depdate >= ? "
                                            "ORDER BY 1"),
                             {m.first});
      d && m.chance(25))
    on = d->at(0).toDate();
  const bool saved = depositSaved(m, on), load = saved && m.chance(50);
  const auto e = depositOf(m, on, load, m.chance(5));
  m.is(QStringLiteral("%1 deposit of %2%3: %4")
           .arg(saved ? QStringLiteral("save again the") : QStringLiteral("save the"), day(on),
                load ? QStringLiteral(" (its saved lines loaded)") : QString(), depositText(e)));
  const auto posted = hospital::upload::saveDeposit(m.c(), e);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
}

// A deposit taken back the way the clerk takes it back: its batch deleted
// in the CR book ("Cancel/Delete Batch"), and when that is refused, the
// date opened in Bank Deposit, its slips and deposited amounts removed and
// saved.
void takeDepositBack(Month& m) {
  const auto b = m.oneOf(QStringLiteral("SELECT Batch, BatchDate, RowVersion FROM CRB WHERE BatchType = '12' AND Cancelled "
                                        "= 0 AND BatchDate >= ? ORDER BY Batch"),
                         {m.first});
  if (!b) return;
  books::journal::BatchEntry e;
  e.book = QStringLiteral("CR");
  e.batch = b->at(0).toString();
  e.display = e.batch;
  e.rowVersion = b->at(2).toLongLong();
  e.batchDate = b->at(1).toDate();
  e.userCode = kUser;
  m.is(QStringLiteral("delete the deposit's batch %1 of %2").arg(e.batch, day(e.batchDate)));
  try {
    books::journal::removeBatch(m.c(), e);
    return;
  } catch (const books::journal::BatchRefusal& r) {
    m.step += QStringLiteral(" (refused: %1)").arg(r.text);
  }
  const auto emptied = depositOf(m, e.batchDate, true, true);
  m.step += QStringLiteral(", then save the deposit of %1 emptied").arg(day(e.batchDate));
  hospital::upload::saveDeposit(m.c(), emptied);
}

}  // namespace randommonth
