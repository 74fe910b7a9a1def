#include "RandomMonth.h"

namespace randommonth {

// Check Voucher Cancellation of a check voucher of the month whose check
// the payee or the cashier does not hold yet (at times any, which the
// window may refuse).
void cancelCheckVoucher(Month& m) {
  const auto cv = m.oneOf(QStringLiteral("SELECT h.CVNo FROM CDB h WHERE h.Period = ? AND h.Cancelled = 0 AND h.Posted = 0 "
                                         "AND h.CVNo NOT LIKE 'DM%' %1 ORDER BY h.CVNo")
                              .arg(m.chance(80) ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM CHECKS k WHERE k.CVNo = "
                                                                 "h.CVNo AND k.Cancelled = 0 AND (COALESCE(k.Released, 0) "
                                                                 "<> 0 OR k.Transfer IS NOT NULL OR k.Date_Cleared IS NOT "
                                                                 "NULL OR k.Date_Adjusted IS NOT NULL))")
                                                : QString()),
                          {m.period()});
  if (!cv) return;
  m.is(QStringLiteral("cancel check voucher %1").arg(cv->at(0).toString().trimmed()));
  m.c().Call(QStringLiteral("sp_CancelChkVoucher"), {cv->at(0).toString().trimmed()});
}

// A check spoiled in printing, cancelled in the check cancellation window,
// and its check voucher saved again with a new check of the same bank.
void cancelSpoiledCheck(Month& m) {
  const auto k = someCheck(m, "COALESCE(k.Released, 0) = 0 AND k.Transfer IS NULL AND k.Date_Cleared IS NULL AND "
                              "k.Date_Adjusted IS NULL AND h.Posted = 0");
  if (!k) return;
  const qint64 id = k->at(0).toLongLong();
  const db::Recordset check =
      m.c().OpenRecordset(QStringLiteral("SELECT CVNo, Amount FROM CHECKS WHERE CheckID = ?"), {id});
  const QString cv = check.Text(0).trimmed(), checkNo = k->at(1).toString().trimmed();
  m.is(QStringLiteral("cancel check %1 of %2, spoiled").arg(checkNo, cv));
  m.c().Call(QStringLiteral("sp_CancelCheck"), {checkNo, cv, QString(), check.Money(1).format(QStringLiteral("0.00")), kUser,
                                                QStringLiteral("Spoiled in printing"), QString::number(id)});
  const auto loaded = disbursements::loadCheckVoucher(m.c(), cv);
  if (!loaded || !loaded->readOnlyReason.isEmpty()) return;
  disbursements::CheckVoucherEntry e = loaded->entry;
  e.userCode = kUser;
  e.checkID = 0;
  e.datedCheck = true;
  // The next blank check: past the spoiled one's number too.
  e.checkNo = nextCheckNo(m, e.bankID);
  while (m.c().Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE BankID = ? AND CheckNo = ?"), {e.bankID, e.checkNo}).isValid())
    e.checkNo = QString::number(e.checkNo.toLongLong() + 1);
  e.checkDate = e.cvDate;
  e.checkPayee = e.payee;
  e.checkAmount = e.amount;
  m.step += QStringLiteral(", written again as check %1").arg(e.checkNo);
  disbursements::saveCheckVoucher(m.c(), e);
}

// The check register's hand-over to the cashier of a check of the month,
// or the cashier's receipt of a bank's checks for the day: the checks
// handed over ticked, most of them, and the day's earlier ticks kept or
// taken off.
void checksToTheCashier(Month& m) {
  if (m.chance(50)) {
    const auto k = someCheck(m, m.chance(85) ? "COALESCE(k.Released, 0) = 0 AND k.Transfer IS NULL AND k.Date_Cleared IS NULL "
                                               "AND k.Date_Adjusted IS NULL"
                                             : "COALESCE(k.Released, 0) = 0 AND k.Transfer IS NULL");
    if (!k) return;
    m.is(QStringLiteral("hand check %1 over to the cashier").arg(k->at(1).toString().trimmed()));
    disbursements::handOverCheck(m.c(), k->at(0).toLongLong());
    return;
  }
  const int bank = m.between(1, 2);
  QList<qint64> ticked;
  QStringList named;
  for (auto r = m.c().Call(QStringLiteral("sp_GetOutCheck"),
                         {QString(), dates::isoDate(m.today), QStringLiteral("4"), QString(), QString::number(bank)});
       !r.Eof(); r.MoveNext())
    if (m.chance(r.IsNull(QStringLiteral("Date_Transfer")) ? 70 : 85)) {
      ticked << r.Value(QStringLiteral("CheckID")).toLongLong();
      named << r.Text(QStringLiteral("CheckNo")).trimmed();
    }
  m.is(QStringLiteral("the cashier receives checks of bank %1 on %2: %3")
           .arg(bank)
           .arg(day(m.today), named.isEmpty() ? QStringLiteral("none") : named.join(QStringLiteral(", "))));
  disbursements::receiveChecks(m.c(), bank, m.today, ticked);
}

// AP Voucher Adjustment: a voucher of a payee, not paid, reversed by an
// adjusting batch dated in the month (a fee voucher's adjustment, refused,
// is feeVoucherAdjustmentTried); one of the month's once the month is
// closed in the AP book (from the 20th, closed first, as the payables
// clerk closes the book before the journal is).
void adjustPostedVoucher(Month& m) {
  if (monthClosedIn(m, "JV")) return;  // the adjusting batch's month
  QString spared;
  if (spare("adjusted-withholding"))
    spared += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM APWTAX w WHERE w.Voucher = a.Voucher AND w.Amount <> 0)");
  QList<std::pair<QString, QString>> unpaid;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Voucher, Period FROM AP a WHERE Cancelled = 0 AND Acct IN ('2010', "
                                                 "'2020') AND Amount > 0 AND Date_Adjusted IS NULL AND COALESCE(BATCH, '') "
                                                 "= '' AND Period <= ? AND (Period < ? OR Posted <> 0 OR %1) AND NOT EXISTS "
                                                 "(SELECT 1 FROM APCDB k WHERE k.APVoucher = a.Voucher)%2 ORDER BY Voucher")
                                      .arg(m.today.day() >= 20 ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0"), spared),
                                  {m.period(), m.period()});
       !r.Eof(); r.MoveNext())
    unpaid << std::pair{r.Text(0).trimmed(), r.Text(1).trimmed()};
  const QDate on = m.someDay();
  // Those the window would refuse the clerk passes over (a voucher of the
  // month still open in the AP book is told once the book is closed).
  unpaid.removeIf([&](const std::pair<QString, QString>& v) {
    if (v.second == m.period() && !monthClosedIn(m, "AP")) return false;
    try {
      payables::readAdjustable(m.c(), v.first, on);
      return false;
    } catch (const AppError& e) {
      if (!e.isRefusal()) throw;
      return true;
    }
  });
  if (unpaid.isEmpty()) return;
  const auto [voucher, period] = unpaid[m.between(0, int(unpaid.size()) - 1)];
  const bool closeFirst = period == m.period() && !monthClosedIn(m, "AP");
  m.is(QStringLiteral("%1adjust voucher %2 by a batch dated %3")
           .arg(closeFirst ? QStringLiteral("close %1 in the AP book, then ").arg(period) : QString(), voucher, day(on)));
  if (closeFirst) closeBookOf(m, period, QStringLiteral("AP"));
  m.step += QStringLiteral(" = ") +
            payables::adjustVoucher(m.c(), voucher, on, QStringLiteral("Reversal of %1").arg(voucher), kUser).batch;
  // A fee voucher's adjustment is refused (its fees would stay paid on it).
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM PFVoucher WHERE PFVoucher = ?"), {voucher}).isValid())
    unexpectedAnswer(QStringLiteral("fee voucher %1 adjusted").arg(voucher));
}

// A vouchers-payable header (an AP voucher without lines) entered for a
// voucher of the old books, nothing owed on it yet; or one of the month's
// called up and saved again with its particulars or terms changed.
void voucherHeader(Month& m) {
  payables::VoucherHeaderEntry e;
  const auto stored = m.chance(40) ? m.oneOf(QStringLiteral("SELECT Voucher, RowVersion, VendorID, Payee, VoucherDate, "
                                                            "Acct FROM AP WHERE Voucher LIKE 'VP-RM%' AND Cancelled = 0 "
                                                            "ORDER BY Voucher"))
                                   : std::nullopt;
  if (stored) {
    e.voucher = stored->at(0).toString().trimmed();
    e.isNew = false;
    e.rowVersion = stored->at(1).toLongLong();
    e.vendorID = stored->at(2).toString().trimmed();
    e.payee = stored->at(3).toString().trimmed();
    e.voucherDate = dayOf(stored->at(4));
    e.account = stored->at(5).toString().trimmed();
  } else {
    e.voucher = QStringLiteral("VP-RM%1").arg(m.serial());
    e.vendorID = m.payee();
    e.payee = m.payeeName(e.vendorID);
    e.voucherDate = m.someDay();
    e.account = QStringLiteral("2020");
  }
  e.particular = QStringLiteral("Brought over from the old books (%1)").arg(m.serial());
  e.terms = qint16(m.between(1, 4));
  e.dueDate = e.voucherDate.addDays(QList<int>{0, 15, 30, 45}[e.terms - 1]);
  e.apType = 8;
  e.userCode = kUser;
  m.is(QStringLiteral("vouchers-payable header %1 of %2 on %3 dated %4%5")
           .arg(e.voucher, e.vendorID, e.account, day(e.voucherDate),
                e.isNew ? QString() : QStringLiteral(", saved again")));
  payables::saveVoucherHeader(m.c(), e);
}

// The beginning balances of a voucher of the old books, as the window
// saves them for the cut-over: a line's amount split in two, a line's date
// moved back, or its particulars retyped; a header of the month without
// lines takes one owed and one paid before the cut-over. What the voucher
// owes stays what the ledger opened with.
void beginningPayables(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher FROM AP WHERE Cancelled = 0 AND (Voucher LIKE 'VP-RM%' OR Voucher "
                                        "IN (SELECT Voucher FROM VouchersPayable WHERE Source = 'BB')) ORDER BY Voucher"));
  if (!v) return;
  const QString voucher = v->at(0).toString().trimmed();
  const QDate cutOff = QDate(test::TestDatabase::demoDate().year(), 1, 1).addDays(-1);
  const QList<payables::StoredBeginningLine> loaded = payables::readBeginningLines(m.c(), voucher, cutOff);
  QList<payables::BeginningLine> lines;
  for (const payables::StoredBeginningLine& l : loaded)
    lines << payables::BeginningLine{qint16(lines.size() + 1), l.date, l.particulars, l.debit, l.credit};
  QString what;
  if (lines.isEmpty()) {
    const Currency owed = m.amount(20000);
    lines << payables::BeginningLine{1, cutOff.addDays(-m.between(20, 60)), QStringLiteral("BEGINNING BALANCE"), {}, owed}
          << payables::BeginningLine{2, cutOff, QStringLiteral("Paid before the cut-over"), owed, {}};
    what = QStringLiteral("%1 owed and paid before the cut-over").arg(text(owed));
  } else {
    payables::BeginningLine& l = lines[m.between(0, int(lines.size()) - 1)];
    switch (m.between(0, 2)) {
      case 0: {
        Currency& side = l.credit.isZero() ? l.debit : l.credit;
        const Currency part = m.partOf(side);
        if (part == side) break;
        side -= part;
        payables::BeginningLine rest = l;
        rest.row = qint16(lines.size() + 1);
        (rest.credit.isZero() ? rest.debit : rest.credit) = part;
        rest.particulars = QStringLiteral("Part of line %1").arg(l.row);
        what = QStringLiteral("line %1 split, %2 on a line of its own").arg(l.row).arg(text(part));
        lines << rest;
        break;
      }
      case 1:
        l.date = l.date.addDays(-m.between(1, 20));
        what = QStringLiteral("line %1 dated %2").arg(l.row).arg(l.date.toString(Qt::ISODate));
        break;
      default:
        break;
    }
    if (what.isEmpty()) {
      l.particulars = QStringLiteral("Retyped by the clerk (%1)").arg(m.serial());
      what = QStringLiteral("line %1's particulars retyped").arg(l.row);
    }
  }
  m.is(QStringLiteral("beginning balances of %1 at %2: %3").arg(voucher, cutOff.toString(Qt::ISODate), what));
  payables::saveBeginningLines(m.c(), voucher, cutOff, app::APAcct, loaded, lines);
}

// A split reference's VAT and withholding stay on the part it kept when
// the clerk opens the voucher and saves it again as it stands (approved
// again when it was, so that the month goes on as drawn).
void voucherSavedAgainAsItStands(Month& m, const QString& voucher) {
  const auto again = payables::loadVoucher(m.c(), voucher);
  if (!again || !again->hasPayablesLine || payables::editRefusal(again->state)) return;
  const bool approved =
      m.c().Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ? AND ApprovedDate IS NOT NULL"), {voucher}).isValid();
  payables::VoucherEntry e = again->entry;
  e.userCode = kUser;
  const QString refusal = refusalOf([&] {
    payables::saveVoucher(m.c(), e);
    if (approved) approveForPayment(m, voucher);
  });
  m.step += refusal.isEmpty() ? QStringLiteral("; the voucher saved again as it stands%1").arg(approved ? QStringLiteral(" and approved") : QString())
                              : QStringLiteral("; saving the voucher again refused: ") + refusal;
}

// A voucher's supplier references corrected in the references window: an
// invoice number retyped, a receiving report and purchase order put
// beside it, or part of its amount moved to an invoice of its own.
void voucherReferences(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT DISTINCT a.Voucher FROM AP a JOIN INVOICE i ON i.APVoucher = a.Voucher AND "
                                        "i.Source = 'AP' WHERE a.Cancelled = 0 AND a.Period = ? ORDER BY a.Voucher"),
                         {m.period()});
  if (!v) return;
  const QString voucher = v->at(0).toString().trimmed();
  const QList<payables::StoredReference> loaded = payables::readReferences(m.c(), voucher);
  if (loaded.isEmpty()) return;
  QList<payables::ReferenceRow> rows;
  for (const payables::StoredReference& l : loaded)
    rows << payables::ReferenceRow{qint16(rows.size() + 1), l.seqNo, l.invoice, l.rr, l.po, l.invDate, l.amount};
  payables::ReferenceRow& r = rows[m.between(0, int(rows.size()) - 1)];
  QString what;
  switch (m.between(0, 2)) {
    case 0:
      r.invoice = r.invoice.trimmed() + QStringLiteral("-A");
      what = QStringLiteral("invoice retyped %1").arg(r.invoice);
      break;
    case 1:
      r.rr = QStringLiteral("RR-%1").arg(m.serial());
      r.po = QStringLiteral("PO-%1").arg(m.serial());
      what = QStringLiteral("%1 and %2 put beside %3").arg(r.rr, r.po, r.invoice.trimmed());
      break;
    default: {
      // A split reference keeps its VAT purchases, the voucher edited
      // again afterwards too.
      if (spare("references-split")) return;
      const Currency part = m.partOf(r.amount);
      if (part == r.amount || part <= Currency()) return;
      r.amount -= part;
      rows << payables::ReferenceRow{qint16(rows.size() + 1), 0, QStringLiteral("SI-S%1").arg(m.serial()), QString(),
                                     QString(), r.invDate, part};
      what = QStringLiteral("%1 of %2 moved to invoice %3").arg(text(part), r.invoice.trimmed(), rows.last().invoice);
    }
  }
  m.is(QStringLiteral("references of voucher %1: %2").arg(voucher, what));
  payables::saveReferences(m.c(), voucher, loaded, rows);
  if (rows.size() != loaded.size()) voucherSavedAgainAsItStands(m, voucher);
}

// A check voucher of the month relinked in the credits list's window: a
// payment it made on the trade account taken off its voucher, in whole or
// in part, left to the payee as a credit.
void paymentTakenOff(Month& m) {
  if (monthClosedIn(m, "CD")) return;
  const auto k = m.oneOf(QStringLiteral("SELECT k.CVNo, k.APVoucher, k.Amount FROM APCDB k JOIN CDB h ON h.CVNo = k.CVNo "
                                        "WHERE k.CVSeries = 'CD' AND k.ACCT = '2010' AND k.Amount > 0 AND h.Cancelled = 0 "
                                        "AND k.APVoucher NOT LIKE '%CV%' AND NOT EXISTS (SELECT 1 FROM CHECKS c WHERE c.CVNo = "
                                        "h.CVNo AND c.Cancelled = 0 AND c.Date_Adjusted IS NOT NULL) "
                                        "AND h.Posted = 0 AND h.Period = ? AND h.CVNo NOT LIKE 'DM%' ORDER BY k.CVNo, k.SeqNo"),
                         {m.period()});
  if (!k) return;
  disbursements::CheckVoucherRelink r;
  r.cvNo = k->at(0).toString().trimmed();
  r.rowVersion = m.c().Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = ?"), {r.cvNo}).toLongLong();
  const QString off = k->at(1).toString().trimmed();
  const Currency taken = m.partOf(Currency::fromRaw(k->at(2).toLongLong()));
  for (auto l = m.c().OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'CD' "
                                                 "ORDER BY SeqNo"),
                                  {r.cvNo});
       !l.Eof(); l.MoveNext()) {
    disbursements::CheckVoucherPayment p{l.Text(0).trimmed(), l.Money(1), l.Text(2).trimmed()};
    if (p.apVoucher == off && p.account == QLatin1String("2010")) p.amount -= taken;
    if (p.amount > Currency()) r.links << p;
  }
  m.is(QStringLiteral("check voucher %1 relinked: %2 of its payment of %3 left to the payee").arg(r.cvNo, text(taken), off));
  m.step += QStringLiteral(" = credit ") + disbursements::relinkCheckVoucher(m.c(), r).creditVoucher;
}

// "Unvoid Checks": a bank's check voided or staled, its void or stale
// taken back ("&Unvoid"); one the window refuses, the clerk tries the next.
void voidTakenBack(Month& m) {
  const int bank = m.between(1, 2);
  QList<std::pair<qint64, QStringList>> listed;
  for (auto r = m.c().Call(QStringLiteral("sp_GetOutCheck"),
                         {QString(), QString(), QStringLiteral("6"), QString(), QString::number(bank)});
       !r.Eof(); r.MoveNext())
    listed << std::pair{r.Value(QStringLiteral("CheckID")).toLongLong(),
                        QStringList{r.Text(QStringLiteral("CheckNo")).trimmed(), r.Text(QStringLiteral("Batch")).trimmed()}};
  while (!listed.isEmpty()) {
    const auto [id, shown] = listed.takeAt(m.between(0, int(listed.size()) - 1));
    m.is(m.step + (m.step.isEmpty() ? QString() : QStringLiteral("; ")) +
         QStringLiteral("take back the void or stale of check %1 (%2)").arg(shown[0], shown[1]));
    try {
      const QStringList before = reconciliationsOutOfDate(m);
      answerNamesReconciliations(m, before, disbursements::takeBackAdjustment(m.c(), {id, shown[1], kUser}).told);
      return;
    } catch (const disbursements::CheckAdjustRefusal& r) {
      if (listed.isEmpty()) throw;
      m.step += QStringLiteral(" - refused: ") + r.text;
    }
  }
}

// The PHIC fees the hospital reported for the month so far, retrieved as
// the PF voucher window's "Retrieve PHIC" takes a range.
void phicFeesRetrieved(Month& m) {
  const QDate from = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  m.is(QStringLiteral("retrieve the PHIC fees of %1 to %2").arg(day(from), day(m.today)));
  m.step += QStringLiteral(" = %1 fees").arg(fees::retrievePhicFees(m.c(), from, m.today));
}

// The settings' payables account changed by mistake in the hospital's
// settings and put back: the check vouchers' open amounts kept for it
// follow each save.
void payablesAccountPutBack(Month& m) {
  const QString account = app::APAcct.trimmed();
  m.is(QStringLiteral("the settings' payables account set to 2020 and back to %1").arg(account));
  app::SaveHospitalSettings(m.c(), {{{QStringLiteral("APAcct"), QStringLiteral("2020")}}, {}, {}});
  app::SaveHospitalSettings(m.c(), {{{QStringLiteral("APAcct"), account}}, {}, {}});
}

}  // namespace randommonth
