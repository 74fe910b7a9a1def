#include "RandomMonth.h"

namespace randommonth {

// A receipt of the hospital's cashiers for a doctor's fee: one "MD" line,
// whose cash account is the doctors' fees payable. The hand-entered
// vouchers' receipts are numbered PE-RM…, the reported fees' OR-RM….
void writeFeeReceipt(Month& m, const QString& orNo, const QDate& on, const Currency& amount) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, CashAmount, "
                             "CheckAmount, CardAmount, Amount, UserID) VALUES (?, ?, 'A', 'HOSP', 'RM-01', ?, 0, 0, ?, "
                             "'CASHIER1')"),
              {orNo, on, db::Params::money(amount), db::Params::money(amount)});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount, IDNum) "
                             "VALUES (?, 1, 'MD', '', ?, 'RM-01')"),
              {orNo, db::Params::money(amount)});
}

// The day's Cashier Collection put to the book ("Post to Book"): the
// doctors' fees collected are taken up on their payable.
QString postCollectionDay(Month& m, const QDate& on) {
  const auto posted = hospital::upload::postUploadDay(m.c(), {4, on, QStringLiteral("1"), kUser, true});
  collectionBooked(m, on, false);
  return posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch;
}

// A doctor's fee the cashiers collect (an earlier day's entered late at
// times): the receipt, the doctors' report's row as the hospital writes
// it, and the day's collection put to the book again. While the month is
// closed in the cash receipts book the cashiers' days wait.
void doctorsFee(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const QDate on = m.someDay();
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  const Currency fee = m.amount(20000);
  const qint64 taxRate = m.chance(70) ? 100000 : 150000, vatRate = m.chance(30) ? 120000 : 0;
  const bool handling = m.chance(25);
  const QString orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  m.is(QStringLiteral("the cashiers collect %1's fee of %2 on %3 (%4, tax %5 %, VAT %6 %%7)")
           .arg(doctor, text(fee), day(on), orNo)
           .arg(taxRate / 10000)
           .arg(vatRate / 10000)
           .arg(handling ? QStringLiteral(", handling") : QString()));
  writeFeeReceipt(m, orNo, on, fee);
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, Amount, "
                             "Withheld, DoctorID, TransType, TaxRate, VatRate, SC, Handling) VALUES (?, ?, ?, '', 'RM-01', "
                             "'RANDOM, ONE', ?, 0, ?, 'C', ?, ?, '', ?)"),
              {orNo, on, on, db::Params::money(fee), doctor, taxRate, vatRate,
               handling ? db::Params::money(Currency(1)) : QVariant()});
  m.step += QStringLiteral(" = batch ") + postCollectionDay(m, on);
}

// A day of the doctors' fees retrieved from the hospital ("Retrieve").
void doctorsFeeDayRetrieved(Month& m) {
  const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT TransDate FROM BILLING.tbDoctorsFee WHERE RefNum LIKE 'OR-RM%' "
                                        "ORDER BY 1"));
  if (!d) return;
  m.is(QStringLiteral("retrieve the doctors' fees of %1").arg(day(d->at(0).toDate())));
  m.step += QStringLiteral(" = %1 fees").arg(fees::retrieveFeeDay(m.c(), d->at(0).toDate()));
}

QString feesListed(const QList<fees::FeeLine>& lines) {
  QStringList listed;
  for (const fees::FeeLine& l : lines) listed << l.receiptNum + u' ' + text(l.amount);
  return listed.isEmpty() ? QStringLiteral("no fee") : listed.join(QStringLiteral(", "));
}

// The pending cash fees of a payee, as "&Load Pending" lists them.
QList<fees::FeeLine> pendingFeesOf(Month& m, const QString& vendor) {
  QList<fees::FeeLine> out;
  for (const fees::FeeLine& l : fees::processAndLoadFeeLists(m.c(), fees::feeListSettings()).pending[fees::CashSource])
    if (vendor.isEmpty() || l.vendorID == vendor) out << l;
  return out;
}

// A PF voucher of a doctor's payee: some of its pending fees ticked, and
// at times a deduction charged to the doctor (a refund given back at times).
void pfVoucher(Month& m) {
  // Mostly a doctor paid through a payee (one without is refused).
  QList<fees::FeeLine> pending = pendingFeesOf(m, QString());
  if (m.chance(95)) pending.removeIf([](const fees::FeeLine& l) { return l.vendorID.isEmpty(); });
  if (pending.isEmpty()) return;
  const QString vendor = pending[m.between(0, int(pending.size()) - 1)].vendorID;
  fees::PFVoucherEntry e;
  for (const fees::FeeLine& l : pending)
    if (l.vendorID == vendor && m.chance(80)) e.ticked << l;
  if (e.ticked.isEmpty()) return;
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  QString deduction;
  if (m.chance(25)) {
    const Currency amount = m.chance(20) ? -m.amount(50) : m.amount(200);
    e.expenses << fees::FeeExpenseLine{QStringLiteral("6410"), QString(), QStringLiteral("Deduction"), amount};
    deduction = QStringLiteral(", a deduction of ") + text(amount);
  }
  m.is(QStringLiteral("PF voucher of %1 dated %2: %3%4").arg(vendor, day(e.reportDate), feesListed(e.ticked), deduction));
  m.step += QStringLiteral(" = ") + fees::savePFVoucher(m.c(), e).voucher;
}

// A PF voucher of the month called up and saved again as the window saves
// it: a fee taken off, or the payee's pending fees put on too.
void pfVoucherAgain(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT v.PFVoucher FROM PFVoucher v JOIN AP a ON a.Voucher = v.PFVoucher WHERE "
                                        "COALESCE(v.VoucherType, 'PF') = 'PF' AND a.Cancelled = 0 AND a.Period = ? "
                                        "ORDER BY v.PFVoucher"),
                         {m.period()});
  if (!v) return;
  const auto loaded = fees::loadPFVoucher(m.c(), v->at(0).toString(), false, fees::feeListSettings());
  if (!loaded || loaded->entry.ticked.isEmpty()) return;
  fees::PFVoucherEntry e = loaded->entry;
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  QString change;
  if (e.ticked.size() > 1 && m.chance(50)) {
    const fees::FeeLine off = e.ticked.takeAt(m.between(0, int(e.ticked.size()) - 1));
    change = QStringLiteral("without ") + off.receiptNum;
  } else {
    const QList<fees::FeeLine> more = pendingFeesOf(m, e.ticked[0].vendorID);
    e.ticked << more;
    change = QStringLiteral("with ") + feesListed(more);
  }
  m.is(QStringLiteral("PF voucher %1 saved again %2").arg(e.voucher, change));
  fees::savePFVoucher(m.c(), e);
}

// A hand-entered fee voucher of a doctor: receipts the cashiers collected
// that no live hand-entered voucher holds (a cancelled one's), or new
// ones collected today, each with its tax and at times the hospital's
// share.
void handEnteredVoucher(Month& m) {
  fees::PFEntryVoucher e;
  e.doctorID = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  const auto add = [&](const QString& orNo, const QDate& on, const Currency& amount) {
    const Currency share = m.chance(30) ? centavos(amount.raw() / 10) : Currency();
    e.rows << fees::PFEntryRow{orNo, on, QString(), QStringLiteral("RM-01"), QStringLiteral("RANDOM, ONE"), amount, share,
                               centavos(amount.raw() / 10)};
  };
  if (const auto r = m.oneOf(QStringLiteral("SELECT r.ORNo, r.TransDate, r.Amount FROM BILLING.tbCashReceipt r WHERE "
                                            "r.ORNo LIKE 'PE-RM%' AND NOT EXISTS (SELECT 1 FROM PFVoucherDetails d JOIN AP "
                                            "a ON a.Voucher = d.PFVoucher WHERE d.ReceiptNum = r.ORNo AND a.Cancelled = 0) "
                                            "ORDER BY r.ORNo"));
      r && m.chance(60))
    add(r->at(0).toString(), r->at(1).toDate(), Currency::fromRaw(r->at(2).toLongLong()));
  QString collected;
  if (e.rows.isEmpty() || m.chance(30)) {
    if (monthClosedIn(m, "CR")) return;
    const QString orNo = QStringLiteral("PE-RM%1").arg(m.serial());
    const Currency amount = m.amount(20000);
    add(orNo, m.today, amount);
    collected = QStringLiteral(" (%1 collected today)").arg(orNo);
  }
  QStringList listed;
  for (const fees::PFEntryRow& r : e.rows)
    listed << QStringLiteral("%1 %2 share %3 tax %4").arg(r.orNo, text(r.amount), text(r.share), text(r.tax));
  m.is(QStringLiteral("hand-entered fee voucher of %1 dated %2: %3%4")
           .arg(e.doctorID, day(e.reportDate), listed.join(QStringLiteral(", ")), collected));
  if (!collected.isEmpty()) {
    const fees::PFEntryRow& r = e.rows.last();
    writeFeeReceipt(m, r.orNo, r.orDate, r.amount);
    m.step += QStringLiteral(" = batch ") + postCollectionDay(m, r.orDate);
  }
  m.step += QStringLiteral(" = ") + fees::savePFEntryVoucher(m.c(), e).voucher;
}

// The hospital changes its own rows after they were used, as its system
// does: a fee filed under the wrong doctor re-coded (a paid one at times),
// two doctors merged into one, a fee's amount corrected (to nothing or
// below at times).
QString feeWhere(bool paid) {
  return QStringLiteral("RefNum LIKE 'OR-RM%' AND %1 EXISTS (SELECT 1 FROM PFVoucherDetails d JOIN AP a ON a.Voucher = "
                        "d.PFVoucher WHERE a.Cancelled = 0 AND d.ReceiptNum = f.RefNum AND d.DoctorID = f.DoctorID)")
      .arg(paid ? QString() : QStringLiteral("NOT"));
}

void feeRecoded(Month& m) {
  const auto f = m.oneOf(QStringLiteral("SELECT RefNum, DoctorID, TransType FROM BILLING.tbDoctorsFee f WHERE %1 ORDER BY "
                                        "RefNum, DoctorID")
                             .arg(feeWhere(m.chance(70))));
  if (!f) return;
  const QString from = f->at(1).toString();
  QStringList others = kDoctors;
  others.removeAll(from);
  const QString to = others[m.between(0, int(others.size()) - 1)];
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbDoctorsFee WHERE RefNum = ? AND DoctorID = ? AND TransType = ?"),
                   {f->at(0), to, f->at(2)})
          .isValid())
    return;
  m.is(QStringLiteral("the hospital re-codes fee %1 from %2 to %3").arg(f->at(0).toString(), from, to));
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE RefNum = ? AND DoctorID = ? AND "
                               "TransType = ?"),
                {to, f->at(0), from, f->at(2)});
}

void doctorsMerged(Month& m) {
  const QString from = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  QStringList others = kDoctors;
  others.removeAll(from);
  const QString into = others[m.between(0, int(others.size()) - 1)];
  const int moved = m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE DoctorID = ? AND RefNum "
                                                 "LIKE 'OR-RM%' AND (RefNum, TransType) NOT IN (SELECT RefNum, TransType FROM "
                                                 "BILLING.tbDoctorsFee WHERE DoctorID = ?)"),
                                  {into, from, into});
  if (moved == 0) return;
  m.is(QStringLiteral("the hospital merges %1 into %2 (%3 fees)").arg(from, into).arg(moved));
}

void feeCorrected(Month& m) {
  const auto f = m.oneOf(QStringLiteral("SELECT RefNum, DoctorID, TransType, Amount, TransDate FROM BILLING.tbDoctorsFee f "
                                        "WHERE %1 ORDER BY RefNum, DoctorID")
                             .arg(feeWhere(m.chance(70))));
  if (!f) return;
  const Currency was = Currency::fromRaw(f->at(3).toLongLong());
  const Currency now = m.chance(15) ? (m.chance(50) ? Currency() : -m.amount(500))
                                     : (m.chance(60) ? was + m.amount(2000) : m.partOf(was));
  m.is(QStringLiteral("the hospital corrects fee %1 of %2 from %3 to %4")
           .arg(f->at(0).toString(), f->at(1).toString(), text(was), text(now)));
  // Another clerk's copy of this step may have corrected the row since it
  // was read: then the hospital's row is not what was read, and nothing is
  // done.
  if (m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Amount = ? WHERE RefNum = ? AND DoctorID = ? AND "
                                   "TransType = ? AND Amount = ?"),
                    {db::Params::money(now), f->at(0), f->at(1), f->at(2), db::Params::money(was)}) == 0) {
    m.step += QStringLiteral(": corrected meanwhile, left as it is");
    return;
  }
  m.feeCorrections << std::pair{dayOf(f->at(4)), now - was};
}

void taxCodeAccountChanged(Month& m) {
  const QStringList codes{"WC158", "WC160", "WI010", "WI011", "WC010"};
  const QString code = codes[m.between(0, int(codes.size()) - 1)];
  const QStringList accounts{"", "2031", "2034", "2032"};
  QString account = accounts[m.between(0, int(accounts.size()) - 1)];
  // The suppliers' codes move to an account of their own: the fees' (2034)
  // and the payroll's (2032) withholding each have a rule of their own.
  if (code.startsWith(QLatin1String("WC1")) && (account == QLatin1String("2034") || account == QLatin1String("2032"))) {
    account = QStringLiteral("2033");
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), {account}).isValid()) {
      masters::AccountEntry e;
      e.code = account;
      e.description = QStringLiteral("Withholding Tax Payable - Suppliers");
      e.group = QStringLiteral("TAXP");
      e.subsidiary = QStringLiteral("0");
      chartSaved(masters::saveAccount(m.c(), e));
    }
  }
  const db::Recordset t =
      m.c().OpenRecordset(QStringLiteral("SELECT TaxDesc, TaxPercent, COALESCE(GLCode, '') FROM WTAXCODE WHERE TaxCode = ?"), {code});
  if (t.Eof() || t.Text(2).trimmed() == account) return;
  m.is(QStringLiteral("tax code %1 moved from account '%2' to '%3'").arg(code, t.Text(2).trimmed(), account));
  m.c().Call(QStringLiteral("sp_Update_TaxAcctCode"),
             {code, t.Text(0), t.Money(1).toString(), account, 0, QVariant()});
}

// An approved voucher of the month called up by Data/Edit Entry and saved
// with more on it, or for another payee: approved again before it is paid.
void approvedVoucherEdited(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT a.Voucher FROM AP a WHERE a.Cancelled = 0 AND a.ApprovedDate IS NOT NULL AND "
                                        "a.Period = ? AND a.Amount > 0 AND COALESCE(a.FromRR, 0) = 0 AND COALESCE(a.Others, "
                                        "0) = 0 AND NOT %1 ORDER BY a.Voucher")
                             .arg(QLatin1String(kFeeVoucher)),
                         {m.period()});
  if (!v) return;
  const auto loaded = payables::loadVoucher(m.c(), v->at(0).toString());
  if (!loaded || !loaded->hasPayablesLine) return;
  payables::VoucherEntry e = loaded->entry;
  e.userCode = kUser;
  if (m.chance(50)) {
    const Currency more = m.amount(5000);
    e.lines.prepend(payables::VoucherAccountLine{QStringLiteral("6410"), QString(), QStringLiteral("Added"), more, {}});
    e.amount += more;
    e.payablesCredit += more;
    m.is(QStringLiteral("approved voucher %1 edited: %2 more").arg(e.voucher, text(more)));
  } else {
    QString other = m.payee();
    if (other == e.vendorID) return;
    m.is(QStringLiteral("approved voucher %1 edited: payee %2 for %3").arg(e.voucher, other, e.vendorID));
    e.vendorID = other;
    e.payee = m.payeeName(other);
  }
  payables::saveVoucher(m.c(), e);
}

// A fee voucher approved for payment, as the verification does (refused
// once the hospital reports less than live vouchers pay: approveFeeVoucher),
// and paid by a check voucher of its payee (with the payee's other vouchers
// at times).
void feeVoucherPaid(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT a.Voucher, a.VendorID, CASE WHEN a.ApprovedDate IS NULL THEN 0 ELSE 1 END "
                                        "FROM AP a WHERE a.Cancelled = 0 AND a.Amount > 0 AND %1 ORDER BY a.Voucher")
                             .arg(QLatin1String(kFeeVoucher)));
  if (!v) return;
  const QString voucher = v->at(0).toString(), vendor = v->at(1).toString();
  QString approved;
  if (v->at(2).toInt() == 0) {
    m.is(QStringLiteral("approve fee voucher %1").arg(voucher));
    approveFeeVoucher(m, voucher);
    approved = m.step + QStringLiteral("; ");
  }
  bool open = false;
  for (const Open& o : openVouchers(m, vendor)) open = open || o.voucher == voucher;
  if (!open) return;  // paid already
  try {
    checkVoucherOf(m, vendor);
  } catch (...) {
    m.step.prepend(approved);
    throw;
  }
  m.step.prepend(approved);
}

// A fee voucher of the month cancelled (AP Voucher Cancellation): its fees
// free to go on another voucher.
void cancelFeeVoucher(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher FROM AP a WHERE Period = ? AND Cancelled = 0 AND %1 %2 ORDER BY Voucher")
                             .arg(QLatin1String(kFeeVoucher),
                                  spare("cancel-after-void") ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM APCDB k "
                                                                              "WHERE k.APVoucher = a.Voucher)")
                                                             : QString()),
                         {m.period()});
  if (!v) return;
  m.is(QStringLiteral("cancel fee voucher %1").arg(v->at(0).toString()));
  m.c().Call(QStringLiteral("sp_APVCancel"), {v->at(0).toString(), kUser});
}

// What waits on a fee account by the day besides the fees on vouchers:
// the doctors' and readers' fees taken up (tieout::feesWaiting) and, on
// the doctors' payable, the receipts collected for hand-entered vouchers
// that no live one holds (a cancelled voucher's among them). A doctor's
// fee of the month is taken up only once its day's collection is booked
// with its receipt: a receipt written after the day was booked (as the
// other way of booking it, by account or grouped by revenue, the day
// cannot be booked again until the same way is taken) waits for that.
Currency waitingOn(Month& m, const QString& account, const QDate& asOf) {
  const QString key = QStringLiteral("waiting %1 %2").arg(account, dates::isoDate(asOf));
  if (const auto kept = m.sums.constFind(key); kept != m.sums.cend()) return *kept;
  Currency rest = tieout::feesWaiting(m.c(), account, asOf);
  if (account == QLatin1String("2021")) {
    rest += m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbCashReceipt WHERE ORNo LIKE "
                                             "'PE-RM%' AND TransDate <= ?"),
                              {asOf})
                .Money(0) -
            m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Amount), 0) FROM PFVoucherDetails d JOIN AP a ON "
                                             "a.Voucher = d.PFVoucher WHERE d.ReceiptNum LIKE 'PE-RM%' AND a.Cancelled = 0 "
                                             "AND a.VoucherDate <= ?"),
                              {asOf})
                .Money(0);
    // A receipt collected for a hand-entered voucher that the hospital
    // then reports as a doctor's fee too waits once, as that receipt (less
    // what any live voucher pays of it, a PF voucher's too).
    rest -= m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbDoctorsFee WHERE RefNum LIKE "
                                               "'PE-RM%' AND TransDate <= ?"),
                                {asOf})
                .Money(0) -
            m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Amount), 0) FROM PFVoucherDetails d JOIN AP a ON "
                                               "a.Voucher = d.PFVoucher JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher WHERE "
                                               "d.ReceiptNum LIKE 'PE-RM%' AND a.Cancelled = 0 AND a.VoucherDate <= ? AND "
                                               "COALESCE(v.VoucherType, 'PF') = 'PF'"),
                              {asOf})
                .Money(0);
    // The month's fee receipts as written, less what their days' bookings took.
    rest -= doctorsFeesReceived(m, m.first, asOf);
    for (auto [on, booked] : m.feesCollected.asKeyValueRange())
      if (on >= m.first && on <= asOf) rest += booked;
    // The books took up a fee as its receipt was collected: an amount the
    // hospital corrected in its report since moves nothing in them.
    for (const auto& [on, delta] : m.feeCorrections)
      if (on <= asOf) rest -= delta;
    // A fee the hospital charges on a charge slip (a paid receipt moved to
    // the charges) is credited with its day's charges, at the slip's amount
    // (a correction of the fee's report since moves nothing in the books):
    // from the slip's day, whatever day the report gives the fee, and not at
    // all on a day of the month whose Daily Charges batch is gone (deleted
    // in the AR book).
    const QString chargeDay =
        m.c().isPostgres() ? QStringLiteral("CAST(t.ChargeDate AS DATE)") : QStringLiteral("date(t.ChargeDate)");
    const QString slips = QStringLiteral("(SELECT t.ChargeSlip, MIN(%1) AS ChargeDay, SUM(t.NetAmount) AS Net, (SELECT "
                                         "MIN(f.TransDate) FROM BILLING.tbDoctorsFee f WHERE f.RefNum = t.ChargeSlip) AS "
                                         "FeeDay FROM BILLING.tbCharges t WHERE t.RevenueID = 'MD' GROUP BY t.ChargeSlip)")
                              .arg(chargeDay);
    rest += m.c()
                .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN s.ChargeDay <= ? THEN s.Net ELSE 0 END), 0) - "
                                              "COALESCE(SUM(CASE WHEN s.FeeDay <= ? THEN s.Net ELSE 0 END), 0) FROM %1 s "
                                              "WHERE s.FeeDay IS NOT NULL")
                                   .arg(slips),
                               {asOf, asOf})
                .Money(0);
    rest -= m.c()
                .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(t.NetAmount), 0) FROM BILLING.tbCharges t WHERE "
                                              "t.RevenueID = 'MD' AND t.ChargeDate >= ? AND t.ChargeDate < ? AND NOT "
                                              "EXISTS (SELECT 1 FROM AR h WHERE h.Cancelled = 0 AND h.BatchType IN "
                                              "('1', '19') AND h.BatchDate = %1)")
                                   .arg(chargeDay),
                               {m.first, asOf.addDays(1)})
                .Money(0);
    // A slip's fee paid on a live voucher from another account (2029, the
    // doctors' cash account for a while) leaves 2021 as it was: the
    // voucher debits that account, and the charges of the slip's day, while
    // booked, move the paid fee back from there onto 2021 (on their own
    // day), which their credit of it nets. So its payment is not taken off
    // what waits on 2021, and a slip's day whose batch is gone moves
    // nothing there.
    rest += m.c()
                .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN a.VoucherDate <= ? THEN d.Amount ELSE 0 END), 0) - "
                                              "COALESCE(SUM(CASE WHEN s.ChargeDay <= ? AND EXISTS (SELECT 1 FROM AR h WHERE "
                                              "h.Cancelled = 0 AND h.BatchType IN ('1', '19') AND h.BatchDate = s.ChargeDay) "
                                              "THEN d.Amount ELSE 0 END), 0) FROM PFVoucherDetails d JOIN AP a ON a.Voucher = "
                                              "d.PFVoucher JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher JOIN %1 s ON "
                                              "s.ChargeSlip = d.ReceiptNum WHERE a.Cancelled = 0 AND COALESCE(v.VoucherType, "
                                              "'PF') = 'PF' AND COALESCE(d.DrCode, '') <> '2021'")
                                   .arg(slips),
                               {asOf, asOf})
                .Money(0);
  }
  m.sums.insert(key, rest);
  return rest;
}

}  // namespace randommonth
