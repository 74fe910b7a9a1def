// The demo hospital's days to upload: thirty admissions (in-patients by
// all-digit numbers, out-patients "OPD-…"), and on this month's first five
// days 300 charge lines and 40 receipts a day (cash, checks, cards,
// doctors' fees, the pharmacy, payments on account). They charge and pay
// the hospital links' demo rows (revenue codes and items, cards, companies,
// business classes, AR codes), which fill before these. Day 3 charges a
// code and an item without accounts; day 4 takes a card without one. Every
// upload switch is on; day 1's daily charges are uploaded and posted.
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Bulk.h"
#include "platform/runtime/DateText.h"

#include <tuple>

namespace orv::database::demo {

namespace {

const char* const kLastNames[] = {"SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES",
                                  "TOMAS", "ANDRADA", "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO"};
const char* const kFirstNames[] = {"JOSE", "MARIA", "JUAN", "ANA", "PEDRO", "ROSA", "MIGUEL", "LUZ", "RAMON", "ELENA"};

QString admission(int i) {
  return i < 20 ? QString::number(260100 + i) : QStringLiteral("OPD-%1").arg(i - 19, 4, 10, QChar(u'0'));
}

void fillAdmissions(db::Connection& c, const QDate& first) {
  QList<QVariantList> rows;
  for (int i = 0; i < 30; ++i)
    rows << QVariantList{admission(i), QStringLiteral("H%1").arg(5000 + i), latin(kLastNames[i % 15]),
                         latin(kFirstNames[i % 10]), QString(), QString(), QString(),
                         QDateTime(first.addDays(-(i % 4)), QTime(8 + i % 10, 15)),
                         i < 20 ? QStringLiteral("I") : QStringLiteral("O")};
  db::insertRows(c, QStringLiteral("BILLING.tbPatient"),
                 {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("LastName"),
                  QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("AccountNum"),
                  QStringLiteral("Company"), QStringLiteral("AdmDate"), QStringLiteral("PatientType")},
                 rows);
}

// The hospital links' revenue codes charged, in turn (the two items have no
// link of their own: they take their code's); day 3 adds the code without
// links (VC) and an item of a code without an out-patient account (PT).
struct ChargeCode {
  const char *code, *item;
  int amount;  // centavos
};
const ChargeCode kCharged[] = {{"RB", "", 250000}, {"LB", "LB001", 45000}, {"LB", "", 38050}, {"XR", "XR001", 62500},
                               {"PH", "", 12775},  {"MS", "", 8540},      {"ER", "", 150000}, {"OR", "", 975000}};

void fillCharges(db::Connection& c, const QDate& day, int d) {
  QList<QVariantList> rows;
  for (int n = 0; n < 300; ++n) {
    const ChargeCode& k = kCharged[n % 8];
    int patient = (n * 7 + d) % 30;
    QString code = latin(k.code), item = latin(k.item);
    qint64 centavos = k.amount + (n % 5) * 125;
    if (d == 3 && n == 10) {
      code = QStringLiteral("VC");
      item.clear();
    } else if (d == 3 && n == 11) {
      code = QStringLiteral("PT");
      item = QStringLiteral("PT001");
      patient = 25;  // an out-patient
    }
    const Currency amount = Currency::fromRaw(centavos * 100);
    const Currency discount = n % 10 == 0 ? Currency::fromRaw(centavos * 20) : Currency();
    rows << QVariantList{QStringLiteral("CS%1%2").arg(d, 2, 10, QChar(u'0')).arg(n / 3, 3, 10, QChar(u'0')), n % 3 + 1,
                         day, admission(patient), code, item, db::Params::money(amount), db::Params::money(discount),
                         db::Params::money(amount - discount), 1};
  }
  db::insertRows(c, QStringLiteral("BILLING.tbCharges"),
                 {QStringLiteral("ChargeSlip"), QStringLiteral("LineNo"), QStringLiteral("ChargeDate"),
                  QStringLiteral("IDNum"), QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                  QStringLiteral("Amount"), QStringLiteral("DiscountAmount"), QStringLiteral("NetAmount"),
                  QStringLiteral("Quantity")},
                 rows);
}

// Receipts in turn: cash for items, a check, a card (the links' VISA and
// MASTERCARD; day 4 one on AMERICAN EXPRESS, which has no link), doctors'
// fees, the pharmacy, a payment on account.
void fillReceipts(db::Connection& c, const QDate& day, int d) {
  QList<QVariantList> receipts, lines;
  for (int n = 0; n < 40; ++n) {
    const QString or_ = QStringLiteral("OR%1%2").arg(d, 2, 10, QChar(u'0')).arg(n, 3, 10, QChar(u'0'));
    const QString patient = admission((n * 3 + d) % 30);
    const int kind = n % 6;
    const Currency amount = Currency::fromRaw(qint64(50000 + n * 2575 + d * 100) * 100);
    Currency cash, check, card;
    QString cardID, paymentFor = QStringLiteral("HOSP");
    switch (kind) {
      case 0: cash = amount; break;
      case 1: check = amount; break;
      case 2:
        card = amount;
        cardID = d == 4 && n == 2 ? QStringLiteral("AMEX") : (n % 4 ? QStringLiteral("VISA") : QStringLiteral("MC"));
        break;
      case 3: cash = amount; break;
      case 4:
        cash = amount;
        paymentFor = QStringLiteral("PH");
        break;
      default: cash = amount; break;
    }
    receipts << QVariantList{or_, day, QStringLiteral("A"), paymentFor, patient, db::Params::money(cash),
                             db::Params::money(check), db::Params::money(card), cardID.isEmpty() ? QVariant() : cardID,
                             db::Params::money(amount), QStringLiteral("CASHIER%1").arg(n % 2 + 1)};
    if (kind == 5) continue;  // a payment on the patient's account: no items
    const char* code = kind == 3 ? "MD" : kind == 4 ? "PH" : (n % 2 ? "LB" : "XR");
    const char* item = kind == 0 && n % 2 == 0 ? "XR001" : "";
    const Currency first = Currency::fromRaw(amount.raw() / 200 * 100);  // half, to the centavo
    lines << QVariantList{or_, 1, latin(code), latin(item), db::Params::money(first), patient};
    lines << QVariantList{or_, 2, latin(code), QString(), db::Params::money(amount - first), patient};
  }
  db::insertRows(c, QStringLiteral("BILLING.tbCashReceipt"),
                 {QStringLiteral("ORNo"), QStringLiteral("TransDate"), QStringLiteral("Status"),
                  QStringLiteral("PaymentFor"), QStringLiteral("IDNum"), QStringLiteral("CashAmount"),
                  QStringLiteral("CheckAmount"), QStringLiteral("CardAmount"), QStringLiteral("CardID"),
                  QStringLiteral("Amount"), QStringLiteral("UserID")},
                 receipts);
  db::insertRows(c, QStringLiteral("BILLING.tbCashReceiptDetail"),
                 {QStringLiteral("ORNo"), QStringLiteral("LineNo"), QStringLiteral("RevenueID"),
                  QStringLiteral("ItemID"), QStringLiteral("NetAmount"), QStringLiteral("IDNum")},
                 lines);
}

// The parameters an upload reads, where the hospital has none yet.
void setUploadDefault(db::Connection& c, const char* code, const char* value) {
  if (c.Scalar(QStringLiteral("SELECT 1 FROM PARAMETERS WHERE Code = ? AND COALESCE(ParamValue, '') <> ''"),
               db::Params{latin(code)})
          .isValid())
    return;
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ? AND Client = ''"), db::Params{latin(code)});
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
            db::Params{latin(code), latin(value)});
}

// Day 2's discharges on the hospital links' companies, classes and AR codes:
// a company's share (MAXICARE), a company without an account through its
// business class (NEW HORIZON TRAVEL, a corporate account), a senior
// citizen's discount, and one bill that falls 500.00 short.
void fillDischarges(db::Connection& c, const QDate& day2) {
  c.Execute(QStringLiteral("UPDATE ACCTCODE SET DefaultDept = 'BILL' WHERE Code IN ('5910', '5920') AND "
                           "COALESCE(DefaultDept, '') = ''"));
  const struct {
    int admission;
    const char* company;
    const char* cls;
    const char* arCode;
    int percent;    // of the charges, the company's or the discount's
    int shortBy;    // centavos the patient's share falls short
  } bills[] = {{0, "C001", "", "", 70, 0}, {1, "C015", "CORP", "", 50, 0}, {2, "", "", "SC", 20, 0},
               {3, "", "", "", 0, 50000}};
  for (const auto& b : bills) {
    const QString id = admission(b.admission);
    c.Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ?, CompanyClassID = ? WHERE IDNum = ?"),
              db::Params{QDateTime(day2, QTime(14, 0)), latin(b.cls), id});
    // The bill takes the charges up to the discharge day; the later ones
    // are charged after it.
    const qint64 charges =
        c.Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(NetAmount), 0) AS BIGINT) FROM BILLING.tbCharges WHERE IDNum = ? "
                                "AND ChargeDate < ?"),
                 db::Params{id, day2.addDays(1)})
            .toLongLong();
    const qint64 part = charges / 100 * b.percent / 100 * 100;  // to the centavo
    int line = 0;
    if (b.percent)
      c.Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                               "(?, ?, ?, ?, ?)"),
                db::Params{id, ++line, latin(b.arCode), latin(b.company),
                           db::Params::money(Currency::fromRaw(part))});
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                             "(?, ?, '', '', ?)"),
              db::Params{id, ++line, db::Params::money(Currency::fromRaw(charges - part - b.shortBy * 100))});
  }
}

// The payroll of the 15th and of the month's last day, for the nursing
// service and the laboratory, on the hospital links' payroll codes and
// departments: earnings by payroll department (BASIC, OT), a bonus by a
// department of its own, deductions without one, and UNIF, whose code has
// no link yet.
void fillPayroll(db::Connection& c, const QDate& first) {
  const QDate days[] = {QDate(first.year(), first.month(), 15), QDate(first.year(), first.month(), first.daysInMonth())};
  const struct {
    const char *dept, *code;
    int pesos;
  } lines[] = {{"D02", "BASIC", 185000}, {"D02", "OT", 12500},    {"D02", "BONUS", 6000}, {"D02", "SSS", -8100},
               {"D02", "WTAX", -21400},  {"D02", "UNIF", -1500},   {"D03", "BASIC", 96000}, {"D03", "BONUS", 3000},
               {"D03", "SSS", -4300},    {"D03", "WTAX", -10200}};
  for (const QDate& d : days)
    for (const auto& l : lines)
      c.Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) VALUES "
                               "(?, ?, ?, ?)"),
                db::Params{d, latin(l.dept), latin(l.code), db::Params::money(Currency(l.pesos))});
}

// Issuances of days 1 to 3 (retail at the pharmacy, consumption at the
// central supply and the laboratory) and their cost of sales.
void fillIssuances(db::Connection& c, const QDate& first) {
  // The classifications the demo issues get the cost (medicines sold) and
  // expense (supplies and reagents used) accounts they lack.
  c.Execute(QStringLiteral("UPDATE tbinvclass_Link SET CostCode = '5010' WHERE ClassID = 'MED' AND "
                           "COALESCE(CostCode, '') = ''"));
  c.Execute(QStringLiteral("UPDATE tbinvclass_Link SET ExpenseCode = '6310' WHERE ClassID IN ('SUP', 'REA') AND "
                           "COALESCE(ExpenseCode, '') = ''"));
  // The pharmacy sells its medicines from its own stock: their retail
  // account there is their inventory account, so a retail issuance moves
  // nothing and the cost of sales takes the medicines sold out of inventory.
  c.Execute(QStringLiteral("UPDATE tbInvClassLocation_Link SET RetailCode = PurchaseCode WHERE LocationID = 'PHA' AND "
                           "ItemClassificationID = 'MED' AND COALESCE(RetailCode, '') = ''"));
  const struct {
    const char *location, *item;
    bool retail;
  } kinds[] = {{"PHA", "MED-001", true}, {"PHA", "MED-002", true}, {"CSR", "SUP-001", false},
               {"CSR", "SUP-002", false}, {"LAB", "REA-001", false}};
  for (int d = 1; d <= 3; ++d)
    for (int n = 0; n < 10; ++n) {
      const auto& k = kinds[n % 5];
      const qint64 cost = qint64(150 + n * 37 + d * 11) * 10000;
      c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                               "Quantity, UnitCost, Amount, IsRetail, SellingAmount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                db::Params{QStringLiteral("IS-%1%2").arg(d, 2, 10, QChar(u'0')).arg(n / 2, 2, 10, QChar(u'0')), n % 2 + 1,
                           first.addDays(d - 1), latin(k.location), latin(k.item), db::Params::money(Currency(1)),
                           db::Params::money(Currency::fromRaw(cost)), db::Params::money(Currency::fromRaw(cost)),
                           k.retail ? 1 : 0, db::Params::money(Currency::fromRaw(k.retail ? cost : 0))});
    }
}

// Readings of days 1 to 3 (the chest X-rays charged), at X-RAY's readers'
// share of 15 %.
void fillReadings(db::Connection& c, const QDate& first) {
  for (int d = 1; d <= 3; ++d)
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                             "ItemID, IsCash) SELECT t.IDNum, t.ChargeDate, ?, MIN(p.LastName), MIN(t.ChargeSlip), "
                             "'XR', 'XR001', 0 FROM BILLING.tbCharges t JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum "
                             "WHERE t.ChargeDate = ? AND t.RevenueID = 'XR' AND t.ItemID = 'XR001' GROUP BY t.IDNum, "
                             "t.ChargeDate"),
              db::Params{QStringLiteral("DR-RAD%1").arg(d), first.addDays(d - 1)});
}

// The month's depreciation and day 1's deposit.
void fillDepreciationAndDeposit(db::Connection& c, const QDate& first) {
  for (const auto& r : {std::tuple{"C01", "D01", 4583333}, std::tuple{"C02", "D02", 1250000}})
    c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFADepreciation (Period, CategoryID, DeptID, Amount) VALUES "
                             "(?, ?, ?, ?)"),
              db::Params{dates::period(first), latin(std::get<0>(r)), latin(std::get<1>(r)),
                         db::Params::money(Currency::fromRaw(qint64(std::get<2>(r)) * 100))});
  // Day 1's cash and checks of the two cashiers (what their receipts of the
  // day brought to cash on hand: 12,693.00 and 20,320.00), 32,000.00 of it
  // deposited in two banks.
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashDepositSlips (DepositSlip, DepositDate, BankID, Amount, UserID, "
                           "RefNum, CollectionDate, Sequence) VALUES ('DS-0001', ?, 1, ?, 'E0001', 'BDO-44501', ?, 1), "
                           "('DS-0002', ?, 2, ?, 'E0001', 'MB-99812', ?, 2)"),
            db::Params{first, db::Params::money(Currency(20000)), first, first, db::Params::money(Currency(12000)), first});
  const struct {
    const char* coh;
    int deposited;
  } coh[] = {{"CASHIER1", 12000}, {"CASHIER2", 20000}};
  for (const auto& h : coh) {
    const Currency collected = Currency::fromVariant(
        c.Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(CashAmount, 0) + COALESCE(CheckAmount, 0) + "
                                "COALESCE(PMOAmount, 0)), 0) AS BIGINT) FROM BILLING.tbCashReceipt WHERE TransDate = ? "
                                "AND UserID = ?"),
                 db::Params{first, latin(h.coh)}),
        true);
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashDepositCOH (depdate, COHID, CollectionDate, BegBalance, "
                             "Collection, Deposited, EndBalance) VALUES (?, ?, ?, 0, ?, ?, ?)"),
              db::Params{first, latin(h.coh), first, db::Params::money(collected),
                         db::Params::money(Currency(h.deposited)),
                         db::Params::money(collected - Currency(h.deposited))});
  }
}

}  // namespace

void fillUploadDays(db::Connection& c, const QDate& today) {
  for (const char* code : {"ENABLEHOSPITALBATCHUPLOAD", "ENABLEREVENUEUPLOAD", "ENABLEREVENUEGROUPUPLOAD",
                           "ENABLECOLLECTIONUPLOAD", "ENABLECOLLECTIONGROUPUPLOAD", "ENABLEPHARMACYCOLLECTIONUPLOAD"}) {
    c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ? AND Client = ''"), db::Params{latin(code)});
    c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, 'Y', '')"),
              db::Params{latin(code)});
  }
  const QDate first(today.year(), today.month(), 1);
  fillAdmissions(c, first);
  for (int d = 1; d <= 5; ++d) {
    fillCharges(c, first.addDays(d - 1), d);
    fillReceipts(c, first.addDays(d - 1), d);
  }
  // The other kinds' days.
  // The readers' fees are payable with the doctors' until the fees' own
  // account comes (the demo's chart is counted by the masters' tests).
  const QString readersPayable = QStringLiteral("2021");
  setUploadDefault(c, "DEPRECIATIONCODE", "6510");
  setUploadDefault(c, "ReadersFeeAPCode", readersPayable.toLatin1().constData());
  setUploadDefault(c, "DISCHARGECODE", "1030");
  fillDischarges(c, first.addDays(1));
  fillPayroll(c, first);
  fillIssuances(c, first);
  fillReadings(c, first);
  fillDepreciationAndDeposit(c, first);

  // Day 1's daily charges, uploaded and posted by the accountant.
  const QString day = dates::isoDate(first);
  const QString user = latin(kDemoAdminEmployee);
  const QString ar = c.Scalar(QStringLiteral("SELECT ARAcct FROM SYS")).toString();
  c.Call(QStringLiteral("sp_IncomeUpload"), {day, day, ar, user});
  c.Call(QStringLiteral("sp_ExportReport"), {QStringLiteral("1"), day, user});
  const QString batch = c.Call(QStringLiteral("sp_Export_ARCR"), {QStringLiteral("1"), day, user}).Text(0);
  c.Call(QStringLiteral("Reports..spUpload_SaveLogFile"), {QStringLiteral("1"), QStringLiteral("1"), day, user});
  c.Execute(QStringLiteral("UPDATE AR SET Posted = 1, PostedBy = ?, PostedDate = ?, RowVersion = RowVersion + 1 "
                           "WHERE Batch = ?"),
            db::Params{user, QDateTime(first, QTime(17, 0)), batch});
}

}  // namespace orv::database::demo
