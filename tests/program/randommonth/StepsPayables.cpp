/*
 * Plays the payables steps of a made-up month against the application's own modules and database,
 * reached through m.c(). A typical step draws its material through the shared Month, fills an
 * entry, tells what it is about to do with m.is(), calls the module and adds the document's number
 * to m.step. The steps meet in the database: vouchers become open items, payments settle them, and
 * checks are then released, cleared, voided or staled. A step that finds nothing to work on
 * returns before telling anything. Amounts are fixed-point, computed on raw integers, and each
 * journal built here balances its debits and credits.
 */
#include "RandomMonth.h"

namespace randommonth {

// A voucher approved for payment, as the verification does; what it held
// then is kept for the approvals rule.
// A check voucher's head as its window fills it for the payee: dated the
// day given, the bank's account and its next check, the payee's name.
disbursements::CheckVoucherEntry checkVoucherHead(Month& m, const QString& vendor, int bank, const QDate& on,
                                                  const QString& particular) {
  disbursements::CheckVoucherEntry e;
  e.cvDate = e.checkDate = on;
  e.vendorID = vendor;
  e.payee = e.checkPayee = m.payeeName(vendor);
  e.particular = particular;
  e.userCode = kUser;
  // The account and the check number are looked up for this same bank, so the three must be
  // changed together. Amounts, payments and journal lines are left to the caller.
  e.bankID = qint16(bank);
  e.bankAccount = bankAccount(m, bank);
  e.checkNo = nextCheckNo(m, bank);
  return e;
}

// Gives the voucher's payee and amount as one text, so that two readings can be compared as
// strings. A change of either shows as a different text; a voucher that is not in AP gives an
// empty one.
QString voucherAsApproved(Month& m, const QString& voucher) {
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT VendorID, Amount FROM AP WHERE Voucher = ?"), {voucher});
  return r.Eof() ? QString() : r.Text(0).trimmed() + u' ' + text(r.Money(1));
}

// The approval runs first and the row is read back after it, so approvedAs holds what the approval
// left. If the approval throws, nothing is recorded; approving the same voucher again replaces the
// earlier text.
void approveForPayment(Month& m, const QString& voucher) {
  payables::approveVoucher(m.c(), voucher, kUser);
  m.approvedAs[voucher] = voucherAsApproved(m, voucher);
}

// An AP voucher on the trade or the non-trade account: one invoice, its VAT
// at 12 % and withholding under an ATC at times; approved for payment at
// times, as the verification does.
void apVoucher(Month& m) {
  const QString vendor = m.payee();
  const bool trade = m.chance(60);
  const Currency gross = m.amount();
  // The gross includes the VAT, hence 12/112 and not 12/100. A gross of 1,120.00 holds VAT of
  // 120.00 and leaves 1,000.00 net. The multiplication comes before the integer division, since 12
  // / 112 alone would be zero.
  const Currency vat = m.chance(60) ? centavos(gross.raw() * 12 / 112) : Currency();
  const bool withhold = m.chance(50);
  // Drawn whether or not the voucher withholds, so both cases use the same number of draws.
  // Without withholding the code reaches neither the entry nor the step's text.
  const QString atc = m.chance(50) ? QStringLiteral("WC158") : QStringLiteral("WC160");
  const int percent = atc == QLatin1String("WC158") ? 1 : 2;
  // Withheld on the net of VAT, not on the gross: with 1,000.00 net, WC158 at 1 % gives 10.00 and
  // WC160 at 2 % gives 20.00.
  const Currency withheld = withhold ? centavos((gross - vat).raw() * percent / 100) : Currency();
  payables::VoucherEntry e;
  e.voucherDate = m.someDay();
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Invoice of %1").arg(vendor);
  // The payee is owed the gross less what is withheld. For 1,120.00 with 10.00 withheld this is
  // 1,110.00, and the journal balances: debits of 1,000.00 and 120.00 against credits of 1,110.00
  // and 10.00.
  e.amount = gross - withheld;
  e.terms = qint16(m.between(1, 4));
  // Terms count from 1 and the list from 0, so terms of 3 pick 30 days. Widening the range drawn
  // for the terms needs a longer list here, or the index runs past its end.
  e.dueDate = e.voucherDate.addDays(QList<int>{0, 15, 30, 45}[e.terms - 1]);
  e.apType = qint16(trade ? 1 : 8);
  e.userCode = kUser;
  e.account = trade ? QStringLiteral("2010") : QStringLiteral("2020");
  e.payablesCredit = e.amount;
  e.lines << payables::VoucherAccountLine{trade ? QStringLiteral("1050") : QStringLiteral("6410"), QString(),
                                          QStringLiteral("Purchase"), gross - vat, Currency()};
  // A voucher without VAT gets no Input VAT line at all, rather than a line of zero; the invoice
  // below leaves its VAT rate unset in the same case.
  if (!vat.isZero()) e.lines << payables::VoucherAccountLine{QStringLiteral("1060"), QString(), QStringLiteral("Input VAT"), vat, {}};
  if (withhold)
    e.lines << payables::VoucherAccountLine{withholdingAccountOf(m, atc), QString(), QStringLiteral("Withheld"), {}, withheld};
  payables::VoucherInvoiceLine inv;
  inv.seqNo = 1;
  inv.invoice = QStringLiteral("SI-%1").arg(m.serial());
  inv.invDate = e.voucherDate;
  inv.amount = gross;
  inv.amountVAT = vat;
  if (!vat.isZero()) inv.vatRate = Currency(12);
  if (withhold) {
    inv.taxCode = atc;
    inv.taxRate = Currency(percent);
    inv.withheld = withheld;
  }
  e.invoices << inv;
  // Drawn before the step is told, so that its text can already say the voucher is to be approved.
  // The approval itself has to wait for the number the save gives.
  const bool approve = m.chance(85);
  m.is(QStringLiteral("AP voucher of %1 on %2 dated %3: invoice %4, VAT %5, %6 withheld%7%8")
           .arg(vendor, e.account, day(e.voucherDate), text(gross), text(vat), text(withheld),
                withhold ? QStringLiteral(" (") + atc + u')' : QString(), approve ? QStringLiteral(", approved") : QString()));
  const auto saved = payables::saveVoucher(m.c(), e);
  m.step += QStringLiteral(" = ") + saved.voucher;
  if (approve) approveForPayment(m, saved.voucher);
}

// A credit memo against a voucher of the month still open, on the
// voucher's account.
void creditMemo(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher, VendorID, Acct FROM AP WHERE Period = ? AND Cancelled = 0 "
                                        "AND Amount > 0 AND Voucher NOT LIKE 'CM%' ORDER BY Voucher"),
                         {m.period()});
  if (!v) return;
  const QString voucher = v->at(0).toString(), vendor = v->at(1).toString(), account = v->at(2).toString().trimmed();
  if (spare("memo-off-trade") && account != QLatin1String("2010")) return;
  // Stays at zero when the voucher is not among its payee's open ones, so the check below turns
  // away settled and unlisted vouchers alike.
  Currency balance;
  for (const Open& o : openVouchers(m, vendor))
    if (o.voucher == voucher) balance = o.balance;
  if (balance <= Currency()) return;
  processing::CreditMemoEntry e;
  e.reference = voucher;
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Return on %1").arg(voucher);
  e.voucherDate = m.someDay();
  e.amount = m.partOf(balance);
  e.userCode = kUser;
  // The reverse of a voucher: the payable is debited and 6410 credited with the same amount, on
  // the voucher's own account so that the memo and the voucher meet there.
  e.lines = {{account, QString(), QStringLiteral("Payable"), e.amount, Currency(), 1},
             {QStringLiteral("6410"), QString(), QStringLiteral("Returned"), Currency(), e.amount, 2}};
  m.is(QStringLiteral("credit memo of %1 against %2 (%3) dated %4: %5")
           .arg(vendor, voucher, account, day(e.voucherDate), text(e.amount)));
  m.step += QStringLiteral(" = ") + processing::saveCreditMemo(m.c(), e);
}

// AP Voucher Cancellation of a voucher of the month.
void cancelVoucher(Month& m) {
  // The %1 takes an optional condition that leaves out vouchers with a payment row in APCDB.
  // Without it a voucher that has been paid may be drawn too, and sp_APVCancel is left to answer
  // for it.
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher FROM AP a WHERE Period = ? AND Cancelled = 0 %1 ORDER BY Voucher")
                             .arg(spare("cancel-after-void") ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM APCDB k "
                                                                              "WHERE k.APVoucher = a.Voucher)")
                                                             : QString()),
                         {m.period()});
  if (!v) return;
  m.is(QStringLiteral("cancel voucher %1").arg(v->at(0).toString()));
  m.c().Call(QStringLiteral("sp_APVCancel"), {v->at(0).toString(), kUser});
}

// A check voucher of a payee paying some of its vouchers, each in part or
// whole, on their own accounts, and at times a payment on account.
void checkVoucherOf(Month& m, const QString& vendor) {
  const QList<Open> paid = someOf(m, openVouchers(m, vendor), 3);
  // The || binds before the ?:, so either draw can bring an amount on account. When no voucher is
  // paid and the first draw fails, the second is still made.
  const Currency onAccount = (paid.isEmpty() && m.chance(70)) || m.chance(20) ? m.amount(20000) : Currency();
  const int bank = m.between(1, 2);
  disbursements::CheckVoucherEntry e =
      checkVoucherHead(m, vendor, bank, paymentDay(m, paid), QStringLiteral("Payment to %1").arg(vendor));
  // Gathers the payments into one debit line per account, in the order of the account codes.
  // Vouchers of 300.00 on 2010 and 200.00 on 2020 with 100.00 on account give 400.00 on 2010,
  // 200.00 on 2020 and a total of 600.00.
  QMap<QString, Currency> byAccount;
  QStringList pays;
  for (const Open& o : paid) {
    e.payments << disbursements::CheckVoucherPayment{o.voucher, o.balance, o.account};
    byAccount[o.account] += o.balance;
    pays << o.voucher + u' ' + text(o.balance);
  }
  if (pays.isEmpty()) pays << QStringLiteral("nothing");
  // Money on account raises the debit of 2010 but adds no payment row. That gap between the debit
  // and the linked payments is what applyLater looks for.
  if (!onAccount.isZero()) byAccount[QStringLiteral("2010")] += onAccount;
  for (auto i = byAccount.cbegin(); i != byAccount.cend(); ++i) {
    e.lines << disbursements::CheckVoucherLine{i.key(), QString(), QStringLiteral("Payable"), i.value(), {}};
    e.amount += i.value();
  }
  // At times a service paid on the spot too: its VAT, and 2 % withheld
  // on the amount less its VAT.
  QString service;
  if (m.chance(25)) {
    const Currency gross = m.amount(10000), vat = centavos(gross.raw() * 12 / 112);
    const Currency withheld = centavos((gross - vat).raw() * 2 / 100);
    e.lines << disbursements::CheckVoucherLine{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Service"),
                                               gross - vat, {}}
            << disbursements::CheckVoucherLine{QStringLiteral("1060"), QString(), QStringLiteral("Input VAT"), vat, {}}
            << disbursements::CheckVoucherLine{withholdingAccountOf(m, QStringLiteral("WC160")), QString(),
                                               QStringLiteral("Withheld"), {}, withheld};
    e.wtax << disbursements::CheckVoucherWTax{1, QStringLiteral("WC160"), QString(), gross, Currency(12), vat, Currency(2),
                                              withheld};
    // The check pays the service less its withholding: a gross of 1,120.00 has VAT of 120.00 and 2
    // % of 1,000.00 withheld, so 1,100.00 is added.
    e.amount += gross - withheld;
    service = QStringLiteral("; a service of %1, VAT %2, %3 withheld").arg(text(gross), text(vat), text(withheld));
  }
  // The bank line comes last because it credits the finished total; anything added to e.amount
  // after it would leave the journal out of balance.
  e.lines << disbursements::CheckVoucherLine{e.bankAccount, QString(), QStringLiteral("Bank"), {}, e.amount};
  e.checkAmount = e.amount;
  // Each arg() call fills the lowest-numbered places still open, so the calls must follow the
  // order of the places in the text.
  m.is(QStringLiteral("check voucher of %1 dated %2 on bank %3, check %4: pays %5; on account %6%7")
           .arg(vendor, day(e.cvDate))
           .arg(bank)
           .arg(e.checkNo, pays.join(QStringLiteral(", ")), text(onAccount), service));
  m.step += QStringLiteral(" = ") + disbursements::saveCheckVoucher(m.c(), e).cvNo;
}

void checkVoucher(Month& m) { checkVoucherOf(m, m.anyPayee()); }

// A debit memo of a payee paying some of its vouchers straight from a bank.
void debitMemo(Month& m) {
  const QString vendor = m.anyPayee();
  const QList<Open> paid = someOf(m, openVouchers(m, vendor), 2);
  // Unlike a check voucher, a debit memo here is never made on account alone, so a payee with
  // nothing to pay ends the step.
  if (paid.isEmpty()) return;
  disbursements::DebitMemoEntry e;
  e.date = paymentDay(m, paid);
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Debited by the bank");
  e.userCode = kUser;
  e.bankID = qint16(m.between(1, 2));
  e.bankAccount = bankAccount(m, e.bankID);
  QMap<QString, Currency> byAccount;
  QStringList pays;
  for (const Open& o : paid) {
    e.payments << disbursements::CheckVoucherPayment{o.voucher, o.balance, o.account};
    byAccount[o.account] += o.balance;
    pays << o.voucher + u' ' + text(o.balance);
  }
  qint16 seq = 0;
  for (auto i = byAccount.cbegin(); i != byAccount.cend(); ++i) {
    e.lines << disbursements::DebitMemoLine{++seq, i.key(), QString(), QStringLiteral("Payable"), i.value(), {}};
    e.amount += i.value();
  }
  // At times 1 % withheld on what it pays, the bank debiting the rest.
  Currency withheld;
  if (m.chance(30)) {
    withheld = centavos(e.amount.raw() / 100);
    e.lines << disbursements::DebitMemoLine{++seq, QStringLiteral("2031"), QString(), QStringLiteral("Withheld"), {}, withheld};
    // The tax row takes e.amount as its base while it is still the full payment, so it must come
    // before the subtraction. Of 600.00 paid, 6.00 is withheld and the bank line takes 594.00.
    e.wtax << disbursements::DebitMemoWTax{1, vendor, e.payee, e.amount, Currency(1), withheld, {}, {}, {}, {}};
    e.amount -= withheld;
  }
  e.lines << disbursements::DebitMemoLine{++seq, e.bankAccount, QString(), QStringLiteral("Bank"), {}, e.amount};
  m.is(QStringLiteral("debit memo of %1 dated %2 on bank %3: pays %4, %5 withheld")
           .arg(vendor, day(e.date))
           .arg(e.bankID)
           .arg(pays.join(QStringLiteral(", ")), text(withheld)));
  m.step += QStringLiteral(" = ") + disbursements::saveDebitMemo(m.c(), e);
}

// A payment on account applied later to a voucher of its payee on the
// same account (the check voucher relinked).
void applyLater(Month& m) {
  // Lists, for each check voucher and payables account, the net debit less what APCDB already
  // links to that account, keeping those above zero. A debit of 400.00 with 300.00 linked leaves
  // 100.00 to apply. The columns are read by position below.
  const auto cv = m.oneOf(
      QStringLiteral("SELECT h.CVNo, h.VendorID, h.RowVersion, d.Code, h.CVDate, SUM(d.Debit - d.Credit) - COALESCE((SELECT "
                     "SUM(k.Amount) FROM APCDB k WHERE k.CVNo = h.CVNo AND k.CVSeries = 'CD' AND k.ACCT = d.Code), 0) "
                     "FROM CDB h JOIN CDBDT d ON d.CVNo = h.CVNo WHERE h.Cancelled = 0 AND h.Period = ? AND "
                     "h.CVNo NOT LIKE 'DM%' AND d.Code IN ('2010', '2020') GROUP BY h.CVNo, h.VendorID, h.RowVersion, d.Code "
                     "HAVING SUM(d.Debit - d.Credit) - COALESCE((SELECT SUM(k.Amount) FROM APCDB k WHERE k.CVNo = h.CVNo "
                     "AND k.CVSeries = 'CD' AND k.ACCT = d.Code), 0) > 0 ORDER BY h.CVNo, d.Code"),
      {m.period()});
  if (!cv) return;
  const QString cvNo = cv->at(0).toString(), vendor = cv->at(1).toString(), account = cv->at(3).toString().trimmed();
  // The sum comes back as a raw integer, so it is taken as raw units and not as a decimal amount.
  const Currency unapplied = Currency::fromRaw(cv->at(5).toLongLong());
  QList<Open> same;
  for (const Open& o : openVouchers(m, vendor))
    if (o.account == account && (!spare("late-application") || o.date <= cv->at(4).toDate())) same << o;
  if (same.isEmpty()) return;
  const Open to = same[m.between(0, int(same.size()) - 1)];
  disbursements::CheckVoucherRelink r;
  r.cvNo = cvNo;
  r.rowVersion = cv->at(2).toLongLong();
  // The links already there are gathered first and the new one appended, so the relink is handed
  // the voucher's whole set and not just the addition.
  for (auto k = m.c().OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'CD' "
                                                 "ORDER BY SeqNo"),
                                  {cvNo});
       !k.Eof(); k.MoveNext())
    r.links << disbursements::CheckVoucherPayment{k.Text(0).trimmed(), k.Money(1), k.Text(2).trimmed()};
  // Bounded by both sides: with 100.00 unapplied and a voucher owing 80.00, the part is drawn from
  // 80.00.
  const Currency amount = m.partOf(std::min(unapplied, to.balance));
  r.links << disbursements::CheckVoucherPayment{to.voucher, amount, account};
  m.is(QStringLiteral("check voucher %1 applied to %2 (%3): %4").arg(cvNo, to.voucher, account, text(amount)));
  disbursements::relinkCheckVoucher(m.c(), r);
}

// A check of the month: released to the payee, cleared by the bank, voided
// or staled.
std::optional<db::Row> someCheck(Month& m, const char* condition) {
  // The condition is pasted into the statement as SQL, so it must be fixed text using the aliases
  // k and h. Callers read the columns by position: id, number, check date, payee.
  return m.oneOf(QStringLiteral("SELECT k.CheckID, k.CheckNo, k.ChkDate, h.VendorID FROM CHECKS k JOIN CDB h ON h.CVNo = "
                                "k.CVNo WHERE k.Period = ? AND COALESCE(k.Cancelled, 0) = 0 AND h.Cancelled = 0 AND %1 "
                                "ORDER BY k.CheckID")
                     .arg(QLatin1String(condition)),
                 {m.period()});
}

void releaseCheck(Month& m) {
  const auto k = someCheck(m, "COALESCE(k.Released, 0) = 0");
  if (!k) return;
  m.is(QStringLiteral("release check %1").arg(k->at(1).toString()));
  disbursements::releaseCheck(m.c(), k->at(0).toLongLong(),
                              {QStringLiteral("OR-%1").arg(m.serial()), m.today, QStringLiteral("Payee")});
}

void clearCheck(Month& m) {
  // Takes checks already marked released, so this step depends on a release having come before it.
  const auto k = someCheck(m, "k.Date_Cleared IS NULL AND COALESCE(k.Released, 0) = 1");
  if (!k) return;
  // One check in five (by its number, so that the month draws as before)
  // clears on the month's last day, the bank statement's date.
  const QDate drawn = std::max(k->at(2).toDate(), m.someDay());
  const QDate on = k->at(0).toLongLong() % 5 == 0 ? std::max(drawn, m.last) : drawn;
  m.is(QStringLiteral("clear check %1 on %2").arg(k->at(1).toString(), day(on)));
  // The clearing tells its refusals as failures of the bank's module.
  try {
    bank::clearCheck(m.c(), k->at(0).toLongLong(), on, QVariant());
  } catch (const AppError& e) {
    throw Refused{e.description()};
  }
}

void voidCheck(Month& m) {
  const auto k = someCheck(m, spare("void-on-account") ? kNothingOnAccount : "k.Date_Cleared IS NULL");
  if (!k) return;
  disbursements::VoidEntry e{k->at(0).toLongLong(), std::max(k->at(2).toDate(), m.someDay()), QStringLiteral("Void"), kUser,
                             QString()};
  m.is(QStringLiteral("void check %1 on %2").arg(k->at(1).toString(), day(e.date)));
  // Read before the void, so that the reconciliations already out of date can be told from those
  // the void itself upsets when its answer is checked.
  const QStringList before = reconciliationsOutOfDate(m);
  const disbursements::AdjustedCheck done = disbursements::voidCheck(m.c(), e);
  m.step += QStringLiteral(" = ") + done.document;
  answerNamesReconciliations(m, before, done.told);
}

void staleCheck(Month& m) {
  const auto k = someCheck(m, spare("void-on-account") ? kNothingOnAccount : "k.Date_Cleared IS NULL");
  if (!k) return;
  disbursements::StaleEntry e{k->at(0).toLongLong(), std::max(k->at(2).toDate(), m.someDay()), QStringLiteral("Stale"),
                              k->at(3).toString(), kUser};
  m.is(QStringLiteral("stale check %1 on %2").arg(k->at(1).toString(), day(e.date)));
  // The same order as in voidCheck: the list is taken before the check is staled and compared with
  // the answer afterwards.
  const QStringList before = reconciliationsOutOfDate(m);
  const disbursements::AdjustedCheck done = disbursements::staleCheck(m.c(), e);
  m.step += QStringLiteral(" = ") + done.document;
  answerNamesReconciliations(m, before, done.told);
}

// A JV batch applied in its window to what a voucher's balance was.
void applyBatch(Month& m, const QString& batch, const QDate& dated, const Open& o) {
  books::journal::ApplicationEntry a;
  a.batch = batch;
  // The version and the amounts are read back from the saved batch, so the batch must exist before
  // this runs.
  a.rowVersion = m.c().Scalar(QStringLiteral("SELECT RowVersion FROM JV WHERE Batch = ?"), {batch}).toLongLong();
  a.payablesAmount = books::journal::payablesOf(m.c(), batch);
  a.application = books::journal::applicationOf(m.c(), batch);
  a.batchDate = dated;
  a.lines = {{o.voucher, o.balance}};
  books::journal::saveApplication(m.c(), a);
}

// A JV batch that settles a payee's voucher against another account, its
// payables amount applied to the voucher.
void jvApplication(Month& m) {
  const QString vendor = m.payee();
  const QList<Open> open = someOf(m, openVouchers(m, vendor), 1);
  if (open.isEmpty()) return;
  const Open& o = open[0];
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = paymentDay(m, open);
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Offset of %1").arg(o.voucher);
  b.userCode = kUser;
  // The payable line carries the payee and a true flag, the offset line neither. Its amount is the
  // one applyBatch applies to the voucher, so the two must stay equal.
  database::BatchLine payable{o.account, QString(), QStringLiteral("Payable"), o.balance, {}, vendor, true, QString()};
  b.lines = {payable, {QStringLiteral("6410"), QString(), QStringLiteral("Offset"), {}, o.balance, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch of %1 dated %2 applied to %3 (%4): %5")
           .arg(vendor, day(b.batchDate), o.voucher, o.account, text(o.balance)));
  const QString batch = books::journal::saveBatch(m.c(), b).batch;
  m.step += QStringLiteral(" = ") + batch;
  applyBatch(m, batch, b.batchDate, o);
}

// The month closed in every book (each bank's reconciliation saved) and
// its statements prepared, from the 20th on; or a book of it opened again.
void closeMonth(Month& m) {
  if (m.today.day() < 20) return;  // the month is closed at its end
  m.is(QStringLiteral("close %1 in every book and prepare the statements").arg(m.period()));
  // The books are closed before the statements are prepared, so the statements are drawn up on a
  // closed month.
  tieout::closeEveryBook(m.c(), m.period(), kUser);
  ledger::prepareFinance(m.c(), m.period());
}

void reopenBook(Month& m) {
  // Gathers the books in which the month is closed and opens one of them, leaving the others
  // closed. Before any closing the list is empty and the step does nothing.
  QStringList closed;
  for (const tieout::Book& b : tieout::kBooks)
    if (monthClosedIn(m, b.code)) closed << QString::fromLatin1(b.code);
  if (closed.isEmpty()) return;
  const QString book = closed[m.between(0, int(closed.size()) - 1)];
  m.is(QStringLiteral("open %1 again in the %2 book").arg(m.period(), book));
  m.c().Call(QStringLiteral("sp_UnpostBook"), {m.period(), book, kUser});
}

}  // namespace randommonth
