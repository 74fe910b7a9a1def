#include "RandomMonth.h"
#include "database/LoadedRecord.h"

namespace randommonth {

namespace {

hospital::upload::UploadDay dayToPost(int kind, const QDate& on) {
  hospital::upload::UploadDay u;
  u.kind = kind;
  u.date = on;
  u.mode = QStringLiteral("1");
  u.user = kUser;
  u.extract = true;
  return u;
}

}  // namespace

// A day from one to another, drawn.
QDate dayWithin(Month& m, const QDate& from, const QDate& to) {
  return to <= from ? from : from.addDays(m.between(0, int(from.daysTo(to))));
}

// A day of a kind retrieved and put to the book at once, as a clerk running
// the days does; a refusal is told in the step and the step goes on.
QString putDay(Month& m, int kind, const QDate& on) {
  const QString what = QStringLiteral("; %1 of %2").arg(kindName(kind), day(on));
  const QString before = m.step;
  const QString refusal = refusalOf([&] {
    if (kind == 4 || kind == 20 || kind == 15) {
      const auto posted = hospital::upload::postUploadDay(m.c(), dayToPost(kind, on));
      collectionBooked(m, on, kind == 15);
      m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
    } else {
      putKindDayToTheBook(m, dayToPost(kind, on));
    }
  });
  const QString booked = m.step.mid(before.size());
  m.step = before + what + (refusal.isEmpty() ? booked : QStringLiteral(" refused: ") + refusal);
  return refusal;
}

// An admission the hospital charges (at times with a line returned), bills
// to a company (PhilHealth's or an HMO's share; the patient's business
// class has an account of its own at times) and the patient, and
// discharges; the company and the patient pay on account (receipts without
// items) before the discharge or after it. The discharge day and the
// payments' days are put to the book in any order.
void receivablePaidAroundDischarge(Month& m) {
  const QDate admitted = dayWithin(m, m.first, m.today);
  const QDate out = dayWithin(m, admitted, std::min(m.today, admitted.addDays(3)));
  const QString id = QStringLiteral("RP-%1").arg(m.serial());
  const bool phic = m.chance(50);
  const QString company = phic ? QStringLiteral("C006") : QStringLiteral("C001");
  const Currency net = m.amount(5000) + Currency(100);
  const Currency returned = m.chance(30) ? Currency::fromRaw(net.raw() / 4 / 100 * 100) : Currency();
  const Currency charges = net - returned;
  const Currency share = m.partOf(charges);
  const Currency own = charges - share;
  m.is(QStringLiteral("the hospital charges %1 on %2 (%3, %4 returned) and discharges the patient on %5: %6's share %7")
           .arg(id, day(admitted), text(net), text(returned), day(out), company, text(share)));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType, AdmDate, DcrDate, "
                             "CompanyClassID) VALUES (?, 'RANDOM', 'PAYING', 'I', ?, ?, ?)"),
              {id, admitted, out, drawn(m, {QStringLiteral("PHIC"), QStringLiteral("HMO"), QStringLiteral("GOVT")})});
  const QString slip = QStringLiteral("PS-%1").arg(m.serial());
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                             "NetAmount) VALUES (?, 1, ?, ?, 'XR', 'XR002', ?)"),
              {slip, admitted, id, db::Params::money(net)});
  if (!returned.isZero())
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "NetAmount) VALUES (?, 2, ?, ?, 'XR', 'XR002', ?)"),
                {slip, admitted, id, db::Params::money(-returned)});
  int line = 0;
  if (!share.isZero())
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                               "(?, ?, '', ?, ?)"),
                {id, ++line, company, db::Params::money(share)});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                             "(?, ?, '', '', ?)"),
              {id, ++line, db::Params::money(own)});
  // The payments: each before the discharge day or on it and after.
  QList<QDate> days{out};
  const auto pay = [&](const QString& suffix, const QString& payer, const Currency& owed) {
    if (owed.isZero() || !m.chance(80)) return;
    const QDate on = m.chance(50) && admitted < out ? dayWithin(m, admitted, out.addDays(-1)) : dayWithin(m, out, m.today);
    const Currency paid = m.partOf(owed);
    const QString no = QStringLiteral("RM-OR-%1-%2").arg(m.serial()).arg(suffix);
    m.step += QStringLiteral("; %1 pays %2 on %3 (%4)").arg(payer.isEmpty() ? QStringLiteral("the patient") : payer, text(paid),
                                                           day(on), no);
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                               "CashAmount, CheckAmount, PMOAmount, CardAmount, Amount, AccountNum) VALUES (?, ?, 'A', "
                               "'HOSP', ?, 'CASHIER1', ?, 0, 0, 0, ?, ?)"),
                {no, m.stamped(on), id, db::Params::money(paid), db::Params::money(paid),
                 payer.isEmpty() ? QVariant() : QVariant(payer)});
    days << on;
  };
  pay(QStringLiteral("C"), company, share);
  pay(QStringLiteral("P"), QString(), own);
  // Put to the book in an order drawn: the discharge and each payment's day.
  for (int n = int(days.size()); n > 1; --n) days.swapItemsAt(n - 1, m.between(0, n - 1));
  const QDate discharged = out;
  bool dischargeBooked = false;
  for (const QDate& d : days) {
    if (d == discharged && !dischargeBooked) {
      dischargeBooked = true;
      putDay(m, 2, d);
    } else {
      putDay(m, m.chance(75) ? 4 : 20, d);
    }
  }
}

// An admission the hospital changes after its discharge day was put to
// the book: the company's receivable moved to another account (as its link
// window saves it) before the company pays its share, the payment's day
// put to the book (and at times the payment cancelled today, today's
// collection put to the book); and a line returned (or charged late) on a
// day after the discharge, that day's charges put to the book. The payment
// and its take-back relieve the account the discharge debited the share
// to; the later line is the discharge account's.
void receivableChangedAfterItsDischarge(Month& m) {
  if (m.today == m.first) return;
  const QDate admitted = dayWithin(m, m.first, m.today.addDays(-1));
  const QDate out = dayWithin(m, admitted, std::min(m.today.addDays(-1), admitted.addDays(2)));
  const QDate after = dayWithin(m, out.addDays(1), m.today);
  const QString id = QStringLiteral("RC-%1").arg(m.serial());
  const QString company = m.chance(50) ? QStringLiteral("C006") : QStringLiteral("C001");
  const Currency net = m.amount(5000) + Currency(100);
  const Currency share = m.partOf(net);
  const Currency later = m.chance(70) ? -Currency::fromRaw(net.raw() / 4 / 100 * 100) : m.amount(500);
  const bool cancel = after < m.today && m.chance(50);
  const QString linked = m.c()
                             .Scalar(QStringLiteral("SELECT COALESCE(ARGL, '') FROM BUILD_FILE.tbCoCompany WHERE "
                                                    "AccountNum = ?"),
                                     {company})
                             .toString()
                             .trimmed();
  QStringList others = kReceivables;
  others.removeAll(linked);
  const QString moved = others[m.between(0, int(others.size()) - 1)];
  const QString no = QStringLiteral("RM-OR-%1-C").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 on %3, discharges the patient on %4 (%5's share %6); %5 moved to %7, "
                      "pays on %8 (%9)%10; %11 charged on %8")
           .arg(id, text(net), day(admitted), day(out), company, text(share), moved, day(after), no,
                cancel ? QStringLiteral(", cancelled today") : QString(), text(later)));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType, AdmDate, DcrDate, "
                               "CompanyClassID) VALUES (?, 'RANDOM', 'CHANGED', 'I', ?, ?, 'HMO')"),
                {id, admitted, out});
  const auto charge = [&](const QString& slip, const QDate& on, const Currency& amount) {
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                                 "NetAmount) VALUES (?, 1, ?, ?, 'XR', 'XR002', ?)"),
                  {slip, on, id, db::Params::money(amount)});
  };
  charge(QStringLiteral("PC-%1").arg(m.serial()), admitted, net);
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                               "(?, 1, '', ?, ?), (?, 2, '', '', ?)"),
                {id, company, db::Params::money(share), id, db::Params::money(net - share)});
  const auto book = [&](int kind, const QDate& on) {
    if (kind == 1) {
      m.step += QStringLiteral("; Daily Charges of %1").arg(day(on));
      const QString before = m.step;
      const QString refusal = refusalOf([&] { putChargesDay(m, on); });
      if (!refusal.isEmpty()) m.step = before + QStringLiteral(" refused: ") + refusal;
      return refusal;
    }
    return putDay(m, kind, on);
  };
  book(1, admitted);
  book(2, out);
  hospital::saveCompanyReceivable(m.c(), company, moved,
                                  database::LoadedRecord::read(m.c(), {hospital::companyReceivableRecord(company)}));
  charge(QStringLiteral("PC-%1-2").arg(m.serial()), after, later);
  book(1, after);
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                               "CashAmount, CheckAmount, PMOAmount, CardAmount, Amount, AccountNum) VALUES (?, ?, 'A', "
                               "'HOSP', ?, 'CASHIER1', ?, 0, 0, 0, ?, ?)"),
                {no, m.stamped(after), id, db::Params::money(share), db::Params::money(share), company});
  book(4, after);
  if (!cancel) return;
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                {m.today, no});
  // Today's collection refused (its batch posted), nothing is taken back yet.
  if (book(4, m.today).isEmpty()) m.toTakeBack[no] = {m.today, 4};
}

// A payment on account of an earlier day of the month (the patient's or a
// company's), its day's collection put to the book; the hospital cancels it
// today and today's collection is put to the book. From then on "A/R
// Patients" is also read for the month up to the day before the cancel
// (the receipt's month alone, as the month before is closed): it prints
// the receipt there, and its take-back in the month so far.
void paymentCancelledAfterItsMonth(Month& m) {
  if (m.today == m.first) return;
  const QDate on = dayWithin(m, m.first, m.today.addDays(-1));
  const QString patient = kPatients[m.between(0, 1)];
  const QString company = m.chance(30) ? QStringLiteral("C001") : QString();
  const Currency paid = m.amount(5000);
  const int kind = m.chance(70) ? 4 : 20;
  const QString no = QStringLiteral("RM-OR-%1-N").arg(m.serial());
  m.is(QStringLiteral("%1 pays %2 on account of %3 on %4 (%5), its day put to the book; the hospital cancels it today, "
                      "today put to the book; A/R Patients of %6 to %7 read from now on")
           .arg(company.isEmpty() ? QStringLiteral("the patient") : company, text(paid), patient, day(on), no,
                day(m.first), day(m.today.addDays(-1))));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                               "CashAmount, CheckAmount, PMOAmount, CardAmount, Amount, AccountNum) VALUES (?, ?, 'A', "
                               "'HOSP', ?, 'CASHIER1', ?, 0, 0, 0, ?, ?)"),
                {no, m.stamped(on), patient, db::Params::money(paid), db::Params::money(paid),
                 company.isEmpty() ? QVariant() : QVariant(company)});
  if (!putDay(m, kind, on).isEmpty()) return;
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"), {m.today, no});
  if (putDay(m, kind, m.today).isEmpty()) m.toTakeBack[no] = {m.today, kind};
  m.arPatientsRanges.insert({m.first, m.today.addDays(-1)});
}

// The unlinked goods: an item of a classification without links, at a
// location without any.
namespace {
void unlinkedItem(Month& m) {
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM INVENTORY.tbInvItem WHERE ItemID = 'RMX-001'")).isValid()) return;
  m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvClassification (ItemClassificationID, ItemClassificationName) "
                             "VALUES ('RMX', 'NOT YET LINKED')"));
  m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemDesc, ItemClassificationID) VALUES "
                             "('RMX-001', 'NEW GOODS', 'NEW GOODS', 'RMX')"));
}

void issue(Month& m, const QString& number, const QDate& on, const QString& location, const QString& item, bool retail,
           const Currency& cost) {
  m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                             "Quantity, UnitCost, Amount, IsRetail, SellingAmount) VALUES (?, 1, ?, ?, ?, 1, ?, ?, ?, ?)"),
              {number, on, location, item, db::Params::money(cost), db::Params::money(cost), retail ? 1 : 0,
               db::Params::money(retail ? cost : Currency())});
}
}  // namespace

// Consumption of one day with goods of a classification not yet linked
// retrieved (the window holds it, its codes missing), then the retail
// issuances of another day put to the book: each kind and day is checked
// on its own lines, so the retail day is not held up by the other's
// missing codes. The hospital then moves the unlinked goods to stock of
// its own.
void issuanceKindsOfTwoDays(Month& m) {
  if (m.today <= m.first) return;
  unlinkedItem(m);
  const QDate consumed = dayWithin(m, m.first, m.today);
  QDate sold = dayWithin(m, m.first, m.today);
  if (sold == consumed) sold = consumed == m.first ? consumed.addDays(1) : consumed.addDays(-1);
  const QString unlinked = QStringLiteral("RX-%1").arg(m.serial()), retail = QStringLiteral("RR-%1").arg(m.serial());
  const Currency cost = m.amount(3000), sale = m.amount(3000);
  m.is(QStringLiteral("the hospital issues %1 of goods not yet linked on %2 (%3) and sells %4 of medicines on %5 (%6); "
                      "retrieve the consumption of %2")
           .arg(unlinked, day(consumed), text(cost), retail, day(sold), text(sale)));
  issue(m, unlinked, consumed, QStringLiteral("RMX"), QStringLiteral("RMX-001"), false, cost);
  issue(m, retail, sold, QStringLiteral("PHA"), QStringLiteral("MED-001"), true, sale);
  const OtherKind& consumption = kOtherKinds[4];
  const Currency figure = dayFigure(m, consumption, consumed);
  hospital::upload::extractUploadDay(m.c(), 14, consumed, QStringLiteral("1"), kUser);
  m.retrieved[14] = {consumed, figure};
  noteRetrievedByAccount(m, 14, consumed);
  const QString refusal = putDay(m, 13, sold);
  if (!refusal.isEmpty() && (refusal.contains(QLatin1String("no account")) || refusal.contains(QLatin1String("RMX"))))
    throw AppError(0, QStringLiteral("retail issuance"),
                   QStringLiteral("the retail issuances of %1 refused over the consumption of %2: %3")
                       .arg(day(sold), day(consumed), refusal));
  m.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvIssuance SET LocationID = 'CSR', ItemID = 'SUP-001' WHERE IssuanceNum = ?"),
              {unlinked});
  m.step += QStringLiteral("; the hospital moves %1 to the central supply's supplies").arg(unlinked);
}

// The pharmacy's medicines sold from a retail account of their own: the
// day's retail issuance tried for its cost of sales before it is booked
// (refused plainly), then put to the book, the retail link moved to the
// other account, and the cost of sales put to the book: it takes the cost
// out of the account the retail issuance debited.
void retailLinkMovedBeforeCostOfSales(Month& m) {
  const QDate on = dayWithin(m, m.first, m.today);
  const QString number = QStringLiteral("RL-%1").arg(m.serial());
  const Currency cost = m.amount(3000);
  const auto retailNow = [&] {
    return m.c()
        .Scalar(QStringLiteral("SELECT COALESCE(RetailCode, '') FROM tbInvClassLocation_Link WHERE LocationID = 'PHA' AND "
                               "ItemClassificationID = 'MED'"))
        .toString()
        .trimmed();
  };
  const auto moveRetail = [&](const QString& to) {
    const db::Recordset r = m.c().OpenRecordset(QStringLiteral(
        "SELECT COALESCE(PurchaseCode, ''), COALESCE(ExpenseCode, ''), COALESCE(CostCode, ''), RowVersion FROM "
        "tbInvClassLocation_Link WHERE LocationID = 'PHA' AND ItemClassificationID = 'MED'"));
    if (r.Eof()) return false;
    m.c().Call(QStringLiteral("sp_Insert_InvClassLocation"),
               {QStringLiteral("PHA"), QStringLiteral("MED"), r.Text(0).trimmed(), to, r.Text(1).trimmed(),
                r.Text(2).trimmed(), r.Value(3).toLongLong()});
    m.step += QStringLiteral("; the retail link of PHA/MED moved to %1").arg(to);
    return true;
  };
  const QString first = retailNow() == QLatin1String("1053") ? QStringLiteral("1053") : QStringLiteral("1054");
  const QString then = first == QLatin1String("1053") ? QStringLiteral("1054") : QStringLiteral("1053");
  m.is(QStringLiteral("the pharmacy sells %1 on %2 (%3)").arg(number, day(on), text(cost)));
  if (!moveRetail(first)) return;
  issue(m, number, on, QStringLiteral("PHA"), QStringLiteral("MED-001"), true, cost);
  if (m.chance(50)) {
    const QString refusal = putDay(m, 11, on);
    if (refusal.isEmpty())
      throw AppError(0, QStringLiteral("cost of sales"),
                     QStringLiteral("the cost of sales of %1 booked while retail issuance %2 of that day is not in the book")
                         .arg(day(on), number));
    // Refused for the closed month first, or plainly for the retail
    // issuance not booked; any other answer fails the month.
    if (!refusal.contains(QLatin1String(" is closed for ")) &&
        !(refusal.startsWith(QStringLiteral("Cost of sales of ")) &&
          refusal.contains(QLatin1String(" of that day is not in the book. Post the day's Inventory Stock Issuance "
                                         "(Retail) first."))))
      throw AppError(0, QStringLiteral("cost of sales"), QStringLiteral("not refused plainly: ") + refusal);
  }
  if (!putDay(m, 13, on).isEmpty()) return;
  if (!moveRetail(then)) return;
  putDay(m, 11, on);
  if (m.chance(50)) moveRetail(first);
}

// A day the hospital both sells medicines (retail) and uses supplies
// (consumption), the day's issuances put to the book (both kinds at once,
// or each on its own), then its cost of sales: which is of the retail
// issuances alone, and once the retail issuances are in the book is taken
// (a closed month apart).
void costOfSalesOfAMixedDay(Month& m) {
  const QDate on = dayWithin(m, m.first, m.today);
  const QString sold = QStringLiteral("RS-%1").arg(m.serial()), used = QStringLiteral("RC-%1").arg(m.serial());
  const Currency sale = m.amount(3000), use = m.amount(3000);
  const bool together = m.chance(50);
  m.is(QStringLiteral("the hospital sells %1 of medicines (%2) and uses %3 of supplies (%4) on %5; the issuances put to "
                      "the book %6, then the cost of sales")
           .arg(sold, text(sale), used, text(use), day(on),
                together ? QStringLiteral("both at once") : QStringLiteral("retail and consumption")));
  issue(m, sold, on, QStringLiteral("PHA"), QStringLiteral("MED-001"), true, sale);
  issue(m, used, on, QStringLiteral("CSR"), QStringLiteral("SUP-001"), false, use);
  if (together) {
    if (!putDay(m, 8, on).isEmpty()) return;
  } else if (!putDay(m, 13, on).isEmpty() || !putDay(m, 14, on).isEmpty()) {
    return;
  }
  const QString refusal = putDay(m, 11, on);
  if (!refusal.isEmpty() && !refusal.contains(QLatin1String(" is closed for ")))
    unexpectedAnswer(QStringLiteral("the cost of sales of %1 refused once its issuances were in the book: %2").arg(day(on), refusal));
}

// A fixed-asset delivery whose VAT is not the rate's share of its amount,
// as the supplier's invoice states it: the voucher books both as they stand.
void assetDeliveryOffTheRate(Month& m) {
  const bool large = m.chance(50);
  const Currency cost = large ? Currency(10000000) : m.amount(80000) + Currency(1000);
  const Currency vat = large ? Currency::fromRaw(6666666700) : centavos(cost.raw() / 15);
  assetDeliveryOf(m, std::pair{cost, vat});
}

}  // namespace randommonth

namespace randommonth {

// An admission billed under AR codes, as the hospital's billing writes a
// PhilHealth patient's bill: PhilHealth's share under its AR code (debited
// to the code's receivable), a discount under a discount's code (debited to
// its expense), at times a company's share besides, the rest the
// patient's; the discharge day put to the book (long runs). The rules work
// each part's account out from the bill and the links.
void admissionBilledUnderARCodes(Month& m) {
  const QDate admitted = dayWithin(m, m.first, m.today);
  const QDate out = dayWithin(m, admitted, std::min(m.today, admitted.addDays(3)));
  const QString id = QStringLiteral("RA-%1").arg(m.serial());
  const Currency net = m.amount(5000) + Currency(100);
  const QString discountCode = drawn(m, {QStringLiteral("SC"), QStringLiteral("PWD"), QStringLiteral("EMP"), QStringLiteral("DEP")});
  const Currency discount = m.chance(80) ? centavos(net.raw() / 5) : Currency();
  const Currency phic = m.partOf(net - discount);
  const Currency company = m.chance(30) ? Currency::fromRaw((net - discount - phic).raw() / 2 / 100 * 100) : Currency();
  const Currency own = net - discount - phic - company;
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and discharges the patient on %4: PHIC %5, %6 discount %7, C001 %8, "
                      "the patient %9")
           .arg(id, text(net), day(admitted), day(out), text(phic), discountCode, text(discount), text(company), text(own)));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType, AdmDate, DcrDate, "
                               "CompanyClassID) VALUES (?, 'RANDOM', 'CODED', 'I', ?, ?, 'PHIC')"),
                {id, admitted, out});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "NetAmount) VALUES (?, 1, ?, ?, 'XR', 'XR002', ?)"),
                {QStringLiteral("PA-%1").arg(m.serial()), admitted, id, db::Params::money(net)});
  int line = 0;
  const auto part = [&](const QString& code, const QString& payer, const Currency& amount) {
    if (amount.isZero()) return;
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                                 "(?, ?, ?, ?, ?)"),
                  {id, ++line, code, payer, db::Params::money(amount)});
  };
  part(QStringLiteral("PHIC"), QString(), phic);
  part(discountCode, QString(), discount);
  part(QString(), QStringLiteral("C001"), company);
  part(QString(), QString(), own);
  putDay(m, 2, out);
}

// Issuances by location: the hospital's setting switched on ("Y"), off
// ("N") or left unset as the demo keeps it, and the links of the pairs of
// location and classification made to differ from the classifications'
// (the central supply's and the laboratory's supplies and reagents used on
// accounts of their own, the laboratory's supplies kept on the supplies'
// inventory account, not the laboratory's); a day's issuances at those
// places put to the book under its kinds, the cost of sales after the
// retail ones; the setting put back unset at the end (long runs). The
// rule works every account an issuance books out from the links.
void issuancesByLocation(Month& m) {
  const QString setting = drawn(m, {QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("N"), QString()});
  const auto set = [&](const QString& value) {
    m.c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ISINVENTORYBASEDONLOCATION'"));
    if (!value.isEmpty())
      m.c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ISINVENTORYBASEDONLOCATION', ?, '')"),
                    {value});
    app::Parameters().LoadParameters();
  };
  const QDate on = dayWithin(m, m.first, m.today);
  m.is(QStringLiteral("inventory by location %1; the pairs' links differ from the classifications'")
           .arg(setting.isEmpty() ? QStringLiteral("unset") : setting));
  // Location, classification, inventory, retail, expense, cost (Null keeps).
  const QVariant keep;
  for (const QVariantList& pair : {QVariantList{QStringLiteral("CSR"), QStringLiteral("SUP"), keep, keep, QStringLiteral("5020"), keep},
                                   QVariantList{QStringLiteral("LAB"), QStringLiteral("REA"), keep, keep, QStringLiteral("5030"), keep},
                                   QVariantList{QStringLiteral("LAB"), QStringLiteral("SUP"), QStringLiteral("1051"), keep,
                                                QStringLiteral("5020"), keep},
                                   QVariantList{QStringLiteral("PHA"), QStringLiteral("MED"), keep, keep, keep, QStringLiteral("5010")}})
    m.c().Call(QStringLiteral("sp_Insert_InvClassLocation"), pair);
  set(setting);
  const auto unset = qScopeGuard([&] { set(QString()); });
  const QString number = QStringLiteral("RB-%1").arg(m.serial());
  struct Line {
    const char *location, *item;
    bool retail;
  };
  const Line lines[] = {{"CSR", "SUP-001", false}, {"LAB", "REA-001", false}, {"LAB", "SUP-002", false}, {"PHA", "MED-002", true}};
  int lineNo = 0;
  QStringList listed;
  for (const Line& l : lines) {
    if (!m.chance(70)) continue;
    const Currency cost = m.amount(3000);
    listed << QStringLiteral("%1 %2 %3").arg(QLatin1String(l.location), QLatin1String(l.item), text(cost));
    m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                                 "Quantity, UnitCost, Amount, IsRetail, SellingAmount) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                  {number, ++lineNo, on, QLatin1String(l.location), QLatin1String(l.item), db::Params::money(cost),
                   db::Params::money(cost), l.retail ? 1 : 0, db::Params::money(l.retail ? cost : Currency())});
  }
  m.step += QStringLiteral("; the hospital issues %1 on %2: %3").arg(number, day(on), listed.join(QStringLiteral(", ")));
  if (m.chance(40)) {
    putDay(m, 8, on);
  } else {
    putDay(m, 14, on);
    putDay(m, 13, on);
  }
  putDay(m, 11, on);
}

// A payroll day the hospital computes and the clerk puts to the book at
// once, at times after the department's cost center moved (as its link
// window saves it): each line's account and cost center are the rule's to
// work out from the payroll's rows and the links (long runs).
void payrollDayBooked(Month& m) {
  const QString dept = m.chance(50) ? QStringLiteral("D02") : QStringLiteral("D03");
  const QDate on = m.chance(50) ? m.today : dayWithin(m, m.first, m.today);
  QString moved;
  if (m.chance(50)) {
    const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT d.PDept, COALESCE(l.aCode, '') FROM "
                                                               "PAYROLL.tbPayrollDept d LEFT JOIN Payroll_Dept_Link l ON "
                                                               "l.pdCode = d.pdCode WHERE d.pdCode = ?"),
                                                {dept});
    const QString center = keptOr(m, true, r.Text(1).trimmed(), kCostCenters);
    moved = QStringLiteral("payroll department %1 moved to cost center %2; ").arg(dept, center);
    hospital::saveDepartmentLinks(
        m.c(), {{dept, r.Text(0), center,
                 m.c().Scalar(QStringLiteral("SELECT Description FROM CSTCTR WHERE CstCtr = ?"), {center}).toString()}});
  }
  payrollOf(m, on, dept);
  m.step = moved + m.step + QStringLiteral("; the day put to the book");
  putDay(m, 10, on);
}

}  // namespace randommonth
