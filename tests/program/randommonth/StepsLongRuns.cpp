#include "RandomMonth.h"
#include "database/LoadedRecord.h"

namespace randommonth {

// An other-payables voucher whose amount the clerk typed apart from the
// items it pays (its journal lines follow the typed amount), as its window
// refuses it.
void otherVoucherMistyped(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT Code, VendorID FROM ACCTCODE WHERE VendorID <> '' AND Code IN ('2032', '2040') "
                                        "ORDER BY Code"));
  if (!a) return;
  payables::OtherVoucherEntry e =
      otherVoucherOn(m, a->at(0).toString().trimmed(), a->at(1).toString().trimmed(), m.someDay());
  e.voucher = app::GetNewAPNoByDate(e.voucherDate, m.c());
  qint16 row = 0;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_AP_Others"), {QString(), e.account}); !r.Eof(); r.MoveNext()) {
    ++row;
    const Currency open = r.Money(QStringLiteral("a"));
    if (open <= Currency() || !e.items.isEmpty()) continue;
    const QString type = r.Text(QStringLiteral("BatchType")).trimmed(), num = r.Text(QStringLiteral("BatchNum")).trimmed();
    e.items << payables::OtherItemPaid{row, type + u' ' + num, type, num, r.Date(QStringLiteral("BatchDate")), m.partOf(open)};
  }
  e.itemRows = row + 1;
  if (e.items.isEmpty()) return;
  e.amount = e.items.first().amount + (m.chance(50) ? Currency::fromRaw(100) : m.amount(1000));
  e.lines = {{1, e.account, QStringLiteral("Settled"), e.amount, {}}, {2, QStringLiteral("2010"), QStringLiteral("Payable"), {}, e.amount}};
  m.is(QStringLiteral("other-payables voucher of %1 on %2 typed at %3 for an item of %4")
           .arg(e.vendorID, e.account, text(e.amount), text(e.items.first().amount)));
  m.step += QStringLiteral(" = ") + payables::saveOtherVoucher(m.c(), e);
}

// A check voucher built from a pay list loaded before its voucher moved to
// another payables account: the voucher paid on the account the list had.
void checkVoucherOnAStaleList(Month& m) {
  const QString vendor = m.anyPayee();
  const QList<Open> open = openVouchers(m, vendor);
  if (open.isEmpty()) return;
  Open o = open[m.between(0, int(open.size()) - 1)];
  QString listed = kPayables[m.between(0, int(kPayables.size()) - 1)];
  if (listed == o.account) listed = o.account == kPayables.first() ? kPayables.last() : kPayables.first();
  const int bank = m.between(1, 2);
  disbursements::CheckVoucherEntry e = checkVoucherHead(m, vendor, bank, std::max(m.someDay(), o.date),
                                                        QStringLiteral("Payment to %1").arg(vendor));
  e.amount = e.checkAmount = o.balance;
  e.payments << disbursements::CheckVoucherPayment{o.voucher, o.balance, listed};
  e.lines << disbursements::CheckVoucherLine{listed, QString(), QStringLiteral("Payable"), o.balance, {}}
          << disbursements::CheckVoucherLine{e.bankAccount, QString(), QStringLiteral("Bank"), {}, o.balance};
  m.is(QStringLiteral("check voucher of %1 dated %2 paying %3 %4 on %5, as a list loaded before listed it (owed on %6)")
           .arg(vendor, day(e.cvDate), o.voucher, text(o.balance), listed, o.account));
  m.step += QStringLiteral(" = ") + disbursements::saveCheckVoucher(m.c(), e).cvNo;
}

// A JV batch whose year the clerk mistyped: dated in a month no period is
// set up for.
void batchOfAYearWithoutPeriods(Month& m) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = m.someDay().addYears(9);
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Accrual");
  b.userCode = kUser;
  const Currency amount = m.amount(5000);
  b.lines = {{QStringLiteral("6410"), QString(), QStringLiteral("Expense"), amount, {}, QString(), false, QString()},
             {QStringLiteral("2040"), QString(), QStringLiteral("Accrued"), {}, amount, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch of %1 dated %2 (the year mistyped)").arg(text(amount), b.batchDate.toString(QStringLiteral("d MMM yyyy"))));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
}

// A prior period's error corrected through the retained earnings by a
// journal voucher, as the README tells the clerk to (a depreciation of a
// year closed found short, or taken back), and the month's JV book closed
// so that the statements show it.
void priorPeriodAdjustment(Month& m) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = m.someDay();
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Prior-period adjustment");
  b.userCode = kUser;
  const Currency amount = m.amount(5000);
  const bool less = m.chance(60);
  const auto line = [&](const char* code, bool debit) {
    return database::BatchLine{QLatin1String(code), QString(), b.particular, debit ? amount : Currency(),
                               debit ? Currency() : amount, QString(), false, QString()};
  };
  b.lines = {line("3020", less), line("1079", !less)};
  m.is(QStringLiteral("prior-period adjustment dated %1: retained earnings %2 by %3")
           .arg(day(b.batchDate), less ? QStringLiteral("less") : QStringLiteral("more"), text(amount)));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
  closeBookOf(m, m.period(), QStringLiteral("JV"));
  m.step += QStringLiteral(", the JV book of %1 closed").arg(m.period());
}

// The chart's window: an account the books use made a master account (one
// used in reports only), which the save must refuse.
void accountWithLinesMadeMaster(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT Code, Description, COALESCE(BudgetClassID, ''), COALESCE(GLGroup, ''), "
                                        "COALESCE(Subsidiary, 0), COALESCE(DefaultDept, ''), COALESCE(VendorID, '') FROM "
                                        "ACCTCODE a WHERE Code IN ('6150', '6410', '2040', '1079') AND UPPER(COALESCE(Mast_Dept, "
                                        "'')) <> 'MAS' AND EXISTS (SELECT 1 FROM GL g WHERE g.Code = a.Code) ORDER BY Code"));
  if (!a) return;
  masters::AccountEntry e;
  e.isNew = false;
  e.code = a->at(0).toString().trimmed();
  e.description = a->at(1).toString().trimmed();
  e.budget = a->at(2).toString();
  e.reportingOnly = QStringLiteral("MAS");
  e.group = a->at(3).toString().trimmed();
  e.subsidiary = a->at(4).toString();
  e.defaultDept = a->at(5).toString();
  e.vendorID = a->at(6).toString();
  m.is(QStringLiteral("account %1, which the ledger's lines use, made a master account").arg(e.code));
  e.loaded = database::LoadedRecord::read(m.c(), {masters::accountRecord(e.code)});
  chartSaved(masters::saveAccount(m.c(), e));
  m.masterOverLines << e.code;  // the save took it
}

// A JV batch whose cost center the clerk typed in small letters (SQLite
// keeps the code as typed, and compares codes whatever their case).
void batchOfACostCenterInSmallLetters(Month& m) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = m.someDay();
  b.batchType = QStringLiteral("JV");
  b.particular = QLatin1String(kByHand);
  b.userCode = kUser;
  const Currency amount = m.amount(5000);
  const QString dept = m.chance(50) ? QStringLiteral("adm") : QStringLiteral("Adm");
  b.lines = {{QStringLiteral("6150"), dept, b.particular, amount, {}, QString(), false, QString()},
             {QStringLiteral("2040"), QString(), b.particular, {}, amount, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch dated %1 on cost center \"%2\": %3").arg(day(b.batchDate), dept, text(amount)));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
}

// Some steps check the program's own answer: a save it must take (a
// refusal is then a failure of the month, not an outcome), or one it must
// refuse (taken, it fails the month).
[[noreturn]] void unexpectedAnswer(const QString& what) { throw AppError(0, QStringLiteral("random month"), what); }

// A check voided, then its void taken back at once from Unvoid Checks:
// nothing came between, so the way back is open.
void voidTakenBackAtOnce(Month& m) {
  const auto k = someCheck(m, "k.Date_Cleared IS NULL AND k.Date_Adjusted IS NULL");
  if (!k) return;
  const disbursements::VoidEntry e{k->at(0).toLongLong(), std::max(k->at(2).toDate(), m.someDay()), QStringLiteral("Void"),
                                   kUser, QString()};
  m.is(QStringLiteral("void check %1 on %2").arg(k->at(1).toString(), day(e.date)));
  QStringList before = reconciliationsOutOfDate(m);
  const disbursements::AdjustedCheck voided = disbursements::voidCheck(m.c(), e);
  m.step += QStringLiteral(" = ") + voided.document + QStringLiteral(", taken back at once");
  answerNamesReconciliations(m, before, voided.told);
  try {
    before = reconciliationsOutOfDate(m);
    answerNamesReconciliations(m, before, disbursements::takeBackAdjustment(m.c(), {e.checkID, QString(), kUser}).told);
  } catch (const disbursements::CheckAdjustRefusal& r) {
    unexpectedAnswer(QStringLiteral("the void just made could not be taken back: ") + r.text);
  }
}

// The batch a check stands voided by saved again dated before the check or
// in the next month: refused, as its void keeps its day's month.
void voidingBatchRedated(Month& m) {
  const auto k = m.oneOf(QStringLiteral("SELECT k.CheckNo, k.Batch, k.ChkDate FROM CHECKS k WHERE k.Cancelled = 0 AND "
                                        "k.Date_Adjusted IS NOT NULL AND k.AdjustBook = 'JV' AND k.Period = ? ORDER BY k.CheckID"),
                         {m.period()});
  if (!k) return;
  books::journal::BatchEntry e = storedBatch(m, k->at(1).toString().trimmed());
  if (e.batch.isEmpty()) return;
  const QDate before = k->at(2).toDate().addDays(-1);
  e.batchDate = before >= m.first && m.chance(50) ? before : m.last.addDays(m.between(1, 5));
  m.is(QStringLiteral("save batch %1, which voided check %2 of %3, again dated %4")
           .arg(e.display, k->at(0).toString().trimmed(), day(k->at(2).toDate()), day(e.batchDate)));
  try {
    books::journal::saveBatch(m.c(), e);
  } catch (const books::journal::BatchRefusal& r) {
    throw Refused{r.text};
  }
  unexpectedAnswer(QStringLiteral("taken: the void moved off its month or before its check"));
}

// A credit memo against a voucher of the month whose lines miss its
// payables account (the clerk typed two expense accounts): refused.
void creditMemoOffPayables(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher, VendorID, Acct FROM AP WHERE Period = ? AND Cancelled = 0 "
                                        "AND Amount > 0 AND Voucher NOT LIKE 'CM%' ORDER BY Voucher"),
                         {m.period()});
  if (!v) return;
  processing::CreditMemoEntry e;
  e.reference = v->at(0).toString().trimmed();
  e.vendorID = v->at(1).toString();
  e.payee = m.payeeName(e.vendorID);
  e.particular = QStringLiteral("Return on %1").arg(e.reference);
  e.voucherDate = m.someDay();
  e.amount = m.amount(500);
  e.userCode = kUser;
  e.lines = {{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Payable"), e.amount, Currency(), 1},
             {QStringLiteral("6410"), QString(), QStringLiteral("Returned"), Currency(), e.amount, 2}};
  m.is(QStringLiteral("credit memo of %1 against %2 (%3) on 6150 and 6410 only: %4")
           .arg(e.vendorID, e.reference, v->at(2).toString().trimmed(), text(e.amount)));
  m.step += QStringLiteral(" = ") + processing::saveCreditMemo(m.c(), e);
  unexpectedAnswer(QStringLiteral("taken: a credit memo that moves no payables account"));
}

// The deposit of a day after every saved one, each point depositing at
// most what it holds (a point short by a receipt cancelled after its
// deposit deposits nothing): never refused for a point's cash on hand.
void depositWithin(Month& m, QDate on) {
  if (const auto d = m.oneOf(QStringLiteral("SELECT MAX(depdate) FROM BILLING.tbCashDepositCOH")); d && !d->at(0).isNull())
    on = std::max(on, dayOf(d->at(0)));
  hospital::upload::DepositEntry e = depositOf(m, on, false, true);
  Currency total;
  for (auto& h : e.cash) {
    const Currency held = h.beginning + h.collection;
    if (held > Currency() && m.chance(75)) h.deposited = m.partOf(held);
    total += h.deposited;
  }
  if (!total.isZero())
    e.slips << hospital::upload::DepositSlipEntry{QString(), QString::number(m.between(1, 2)),
                                                  QStringLiteral("SLIP-%1-1").arg(m.serial()), on, total, 1};
  m.step += QStringLiteral("%1save the deposit of %2 within each point's cash: %3")
                .arg(m.step.isEmpty() ? QString() : QStringLiteral("; "), day(on), depositText(e));
  try {
    hospital::upload::saveDeposit(m.c(), e);
  } catch (const hospital::upload::UploadRefusal& r) {
    if (!r.text.contains(QStringLiteral("more than its cash on hand"))) throw;
    unexpectedAnswer(QStringLiteral("refused for cash on hand: ") + r.text);
  }
}

void depositWithinEachPoint(Month& m) {
  m.is(QString());
  depositWithin(m, m.today);
}

// A receipt of an earlier day cancelled by the hospital today, after its
// cashier's point took all it held to the bank yesterday: today's
// collections put to the book take it back, so the point is short, and
// the deposit of today saved within each point's cash is never refused for
// it (the short point deposits nothing).
void depositedReceiptCancelled(Month& m) {
  const QDate before = m.today.addDays(-1);
  if (before < m.first) return;
  if (const auto d = m.oneOf(QStringLiteral("SELECT MAX(depdate) FROM BILLING.tbCashDepositCOH"));
      d && !d->at(0).isNull() && dayOf(d->at(0)) > before)
    return;
  const auto r = m.oneOf(QStringLiteral("SELECT r.ORNo, UPPER(TRIM(COALESCE(r.UserID, ''))) FROM BILLING.tbCashReceipt r "
                                        "WHERE r.ORNo LIKE 'RM-OR-%' AND COALESCE(r.Status, '') <> 'C' AND r.TransDate < ? "
                                        "AND TRIM(COALESCE(r.UserID, '')) <> '' AND COALESCE(r.CashAmount, 0) + COALESCE(r.CheckAmount, 0) + COALESCE(r.PMOAmount, 0) "
                                        "> 0 ORDER BY r.ORNo"),
                         {m.today});
  if (!r) return;
  const QString point = r->at(1).toString();
  QHash<QString, Currency> saved;
  for (auto s = m.c().OpenRecordset(QStringLiteral("SELECT UPPER(TRIM(COHID)), Deposited FROM BILLING.tbCashDepositCOH "
                                                   "WHERE depdate = ?"),
                                    {before});
       !s.Eof(); s.MoveNext())
    saved[s.Text(0)] = s.Money(1);
  hospital::upload::DepositEntry e = depositOf(m, before, false, true);
  Currency total;
  for (auto& h : e.cash) {
    const Currency held = std::max(h.beginning + h.collection, Currency());
    h.deposited = h.cohId.toUpper() == point ? held : std::min(saved.value(h.cohId.toUpper()), held);
    total += h.deposited;
  }
  if (!total.isZero())
    e.slips << hospital::upload::DepositSlipEntry{QString(), QStringLiteral("1"), QStringLiteral("SLIP-%1-1").arg(m.serial()),
                                                  before, total, 1};
  m.is(QStringLiteral("%1 deposits all it holds on %2 (%3); the hospital cancels its receipt %4 on %5, the day's "
                      "collections put to the book")
           .arg(point, day(before), depositText(e), r->at(0).toString(), day(m.today)));
  hospital::upload::saveDeposit(m.c(), e);
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                {m.today, r->at(0).toString()});
  for (const int kind : {4, 15}) {
    hospital::upload::UploadDay u;
    u.kind = kind;
    u.date = m.today;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    u.extract = true;
    hospital::upload::postUploadDay(m.c(), u);
    collectionBooked(m, u.date, kind == 15);
  }
  depositWithin(m, m.today);
}

// A voucher of the month cancelled once the check that paid it was voided.
void voucherCancelledAfterItsVoid(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT DISTINCT a.Voucher, k.CheckNo FROM APCDB l JOIN CHECKS k ON k.CVNo = l.CVNo JOIN "
                                        "AP a ON a.Voucher = l.APVoucher WHERE l.CVSeries = 'CD' AND k.Cancelled = 0 AND "
                                        "k.Date_Adjusted IS NOT NULL AND a.Cancelled = 0 AND a.Period = ? ORDER BY a.Voucher"),
                         {m.period()});
  if (!v) return;
  m.is(QStringLiteral("cancel voucher %1, paid by voided or staled check %2").arg(v->at(0).toString(), v->at(1).toString()));
  m.c().Call(QStringLiteral("sp_APVCancel"), {v->at(0).toString(), kUser});
}

// A JV batch of a payee paying one of its trade vouchers and debiting the
// non-trade account besides: what it leaves there is the payee's credit,
// kept on that account.
void creditKeptOffTrade(Month& m) {
  const QString vendor = m.payee();
  QList<Open> trade;
  for (const Open& o : openVouchers(m, vendor))
    if (o.account == QLatin1String("2010")) trade << o;
  if (trade.isEmpty()) return;
  const Open o = trade[m.between(0, int(trade.size()) - 1)];
  const Currency kept = m.amount(5000);
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = paymentDay(m, {o});
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Offset of %1 and a credit kept").arg(o.voucher);
  b.userCode = kUser;
  b.lines = {{o.account, QString(), QStringLiteral("Payable"), o.balance, {}, vendor, true, QString()},
             {QStringLiteral("2020"), QString(), QStringLiteral("Kept"), kept, {}, vendor, false, QString()},
             {QStringLiteral("6410"), QString(), QStringLiteral("Offset"), {}, o.balance + kept, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch of %1 dated %2 applied to %3 (%4): %5, and %6 kept on 2020")
           .arg(vendor, day(b.batchDate), o.voucher, o.account, text(o.balance), text(kept)));
  const QString batch = books::journal::saveBatch(m.c(), b).batch;
  m.step += QStringLiteral(" = ") + batch;
  applyBatch(m, batch, b.batchDate, o);
}

// A JV batch of the month that a live other-payables voucher pays (when
// there is none, an accrual and a voucher paying open items made first),
// cancelled in the JV window: refused while the voucher stands.
void batchOfAnOtherVoucherCancelled(Month& m) {
  const auto paid = [&m] {
    return m.oneOf(QStringLiteral("SELECT DISTINCT j.Batch, j.RowVersion, o.VOUCHER FROM APOTHERS o JOIN AP h ON h.Voucher = "
                                  "o.VOUCHER JOIN JV j ON j.Batch = TRIM(o.BATCHNUM) WHERE o.BATCHTYPE = 'JV' AND "
                                  "h.Cancelled = 0 AND j.Cancelled = 0 AND j.Period = ? ORDER BY 1, 3"),
                   {m.period()});
  };
  auto r = paid();
  if (!r) {
    accrual(m);
    const QString accrued = m.step;
    m.step.clear();
    otherVoucher(m);
    m.step = accrued + (m.step.isEmpty() ? QString() : QStringLiteral("; ") + m.step);
    r = paid();
  }
  if (!r) return;
  m.is(m.step + (m.step.isEmpty() ? QString() : QStringLiteral("; ")) +
       QStringLiteral("JV batch %1 cancelled, which other-payables voucher %2 pays")
           .arg(r->at(0).toString().trimmed(), r->at(2).toString().trimmed()));
  books::journal::BatchEntry e;
  e.book = QStringLiteral("JV");
  e.batch = e.display = r->at(0).toString().trimmed();
  e.rowVersion = r->at(1).toLongLong();
  e.userCode = kUser;
  books::journal::removeBatch(m.c(), e);
}

// An accrual paid by an other-payables voucher whose save is held open
// while a second clerk cancels the accrual's batch (PostgreSQL): the two
// take turns on the batch, and the later one is told.
void otherVoucherSavedWhileItsBatchIsCancelled(Month& m) {
  if (!m.c().isPostgres() || Month::clerk || m.c().TransactionLevel() > 0) return;
  accrual(m);
  const QString accrued = m.step;
  const QString batch = accrued.section(QStringLiteral(" = "), -1).trimmed();
  const auto b = m.c().OpenRecordset(QStringLiteral("SELECT d.Code, a.VendorID, h.BatchDate, h.RowVersion, d.Credit FROM JV h "
                                                    "JOIN JVDT d ON d.Batch = h.Batch JOIN ACCTCODE a ON a.Code = d.Code "
                                                    "WHERE h.Batch = ? AND d.Credit > 0"),
                                     {batch});
  if (b.Eof() || b.Text(1).trimmed().isEmpty()) return;
  const QString account = b.Text(0).trimmed(), vendor = b.Text(1).trimmed();
  payables::OtherVoucherEntry e = otherVoucherOn(m, account, vendor, m.today);
  const Currency amount = b.Money(4);
  e.items << payables::OtherItemPaid{1, QStringLiteral("JV ") + batch, QStringLiteral("JV"), batch, b.Date(2), amount};
  e.itemRows = 2;
  e.amount = amount;
  e.lines = {{1, account, QStringLiteral("Settled"), amount, {}}, {2, QStringLiteral("2010"), QStringLiteral("Payable"), {}, amount}};
  m.is(accrued + QStringLiteral("; an other-payables voucher paying it saved while a second clerk cancels the batch"));
  const QString second = heldAgainstASecondClerk(
      m,
      [&] {
        e.voucher = app::GetNewAPNoByDate(e.voucherDate, m.c());
        m.step += QStringLiteral(" = ") + payables::saveOtherVoucher(m.c(), e);
      },
      [&](db::Connection& own) {
        books::journal::BatchEntry x;
        x.book = QStringLiteral("JV");
        x.batch = x.display = batch;
        x.rowVersion = b.Value(3).toLongLong();
        x.userCode = kUser;
        books::journal::removeBatch(own, x);
        return QStringLiteral("cancelled");
      });
  m.step += QStringLiteral("; the second clerk: ") + second;
}

// Two clerks put overlapping kinds of one day's issuances to the book at
// once (PostgreSQL): all of them against the pharmacy's or the central
// supply's, the first held open; the two take turns and the later is told.
void overlappingKindsPostedAtOnce(Month& m) {
  if (!m.c().isPostgres() || Month::clerk || m.c().TransactionLevel() > 0) return;
  const OtherKind& all = kOtherKinds[2];
  const OtherKind& part = kOtherKinds[m.chance(50) ? 3 : 4];
  const bool allFirst = m.chance(50);
  const OtherKind& first = allFirst ? all : part;
  const OtherKind& second = allFirst ? part : all;
  const QDate d = dayOfKind(m, all);
  const auto dayOf = [&](const OtherKind& k) {
    hospital::upload::UploadDay u;
    u.kind = k.kind;
    u.date = d;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    u.extract = true;
    return u;
  };
  m.is(QStringLiteral("put %1 of %2 to the book while a second clerk puts it to the book as %3")
           .arg(day(d), kindName(first.kind), kindName(second.kind)));
  const auto batchText = [](const QString& batch) {
    return QStringLiteral("batch ") + (batch.isEmpty() ? QStringLiteral("none") : batch);
  };
  const QString other = heldAgainstASecondClerk(
      m, [&] { m.step += QStringLiteral(" = ") + batchText(hospital::upload::postUploadDay(m.c(), dayOf(first)).batch); },
      [&](db::Connection& own) { return batchText(hospital::upload::postUploadDay(own, dayOf(second)).batch); });
  m.booked[bookedKey(first.kind, d)] = dayFigure(m, first, d);
  // Which of the two stands is the clerks' race: the day's issuances by
  // account are not followed.
  for (const int kind : {all.kind, part.kind}) {
    m.bookedTo.remove(bookedKey(kind, d));
    m.retailBooked.remove(bookedKey(kind, d));
  }
  if (other.startsWith(QLatin1String("batch"))) m.booked[bookedKey(second.kind, d)] = dayFigure(m, second, d);
  m.step += QStringLiteral("; the second clerk: ") + other;
}

}  // namespace randommonth
