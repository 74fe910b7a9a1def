// The demo hospital's days to upload: thirty admissions (in-patients by
// all-digit numbers, out-patients "OPD-…"), and on this month's first five
// days 300 charge lines and 40 receipts a day (cash, checks, cards,
// doctors' fees, the pharmacy, payments on account). Day 3 charges a code
// and an item without accounts; day 4 takes a card without one. Every
// upload switch is on; day 1's daily charges are uploaded and posted.
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Bulk.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

namespace {

// ---- Stand-in links: to be replaced by the hospital links' demo rows once
// they land (revenue codes and items, cards).
void fillUploadStandInLinks(db::Connection& c) {
  const struct {
    const char *code, *name, *in, *out, *cash, *dept;
  } codes[] = {
      {"RB", "ROOM AND BOARD", "4010", "4010", "4010", "NS2"},
      {"LAB", "LABORATORY", "4030", "4030", "4030", "LAB"},
      {"RAD", "RADIOLOGY", "4040", "4040", "4040", "RAD"},
      {"PHA", "PHARMACY", "4020", "4020", "4020", "PHA"},
      {"OR", "OPERATING ROOM", "4050", "4050", "4050", "OR"},
      {"ER", "EMERGENCY ROOM", "4060", "4060", "4060", "ER"},
      {"CSR", "MEDICAL SUPPLIES", "4080", "4080", "4080", "CSR"},
      {"MD", "DOCTORS' FEES", "2040", "2040", "2040", ""},  // the doctors' fees demo's account
      {"PT", "PHYSICAL THERAPY", "4590", "", "4590", ""},
  };
  for (const auto& r : codes) {
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, Description, WithItems, Status) "
                             "SELECT ?, ?, 'Y', 'A' WHERE NOT EXISTS (SELECT 1 FROM BUILD_FILE.tbCoRevenueCode "
                             "WHERE RevenueID = ?)"),
              db::Params{latin(r.code), latin(r.name), latin(r.code)});
    c.Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
                             "SELECT ?, '', ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM RevenueCode WHERE RevenueID = ? "
                             "AND ItemID = '')"),
              db::Params{latin(r.code), latin(r.in), latin(r.out), latin(r.cash), latin(r.dept), latin(r.code)});
  }
  // An ultrasound code the links have not reached.
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, Description, WithItems, Status) "
                           "SELECT 'ULX', 'ULTRASOUND', 'N', 'A' WHERE NOT EXISTS (SELECT 1 FROM "
                           "BUILD_FILE.tbCoRevenueCode WHERE RevenueID = 'ULX')"));
  const struct {
    const char *code, *item, *name, *in, *out, *cash, *dept;
  } items[] = {
      {"LAB", "CBC", "COMPLETE BLOOD COUNT", "", "", "", ""},        // takes its code's accounts
      {"RAD", "XR01", "CHEST X-RAY", "4040", "4040", "4040", "RAD"},
      {"PT", "PT-US", "THERAPEUTIC ULTRASOUND", "", "", "", ""},     // no out-patient account anywhere
  };
  for (const auto& r : items) {
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueItem (RevenueID, ItemID, Description, Status) "
                             "SELECT ?, ?, ?, 'A' WHERE NOT EXISTS (SELECT 1 FROM BUILD_FILE.tbCoRevenueItem "
                             "WHERE RevenueID = ? AND ItemID = ?)"),
              db::Params{latin(r.code), latin(r.item), latin(r.name), latin(r.code), latin(r.item)});
    c.Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
                             "SELECT ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM RevenueCode WHERE RevenueID = ? "
                             "AND ItemID = ?)"),
              db::Params{latin(r.code), latin(r.item), latin(r.in), latin(r.out), latin(r.cash), latin(r.dept),
                         latin(r.code), latin(r.item)});
  }
  const struct {
    const char *card, *name, *account;
  } cards[] = {{"VISA", "VISA", "1033"}, {"MC", "MASTERCARD", "1033"}, {"AMEX", "AMERICAN EXPRESS", nullptr}};
  for (const auto& k : cards) {
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCard (CardID, Card, Status) SELECT ?, ?, 'A' WHERE NOT "
                             "EXISTS (SELECT 1 FROM BUILD_FILE.tbCoCard WHERE CardID = ?)"),
              db::Params{latin(k.card), latin(k.name), latin(k.card)});
    if (k.account)
      c.Execute(QStringLiteral("INSERT INTO CardLink (CardID, GLCode) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM "
                               "CardLink WHERE CardID = ?)"),
                db::Params{latin(k.card), latin(k.account), latin(k.card)});
  }
}
// ---- End of the stand-in links.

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

// The revenue codes charged, in turn; day 3 adds the unlinked code and item.
struct ChargeCode {
  const char *code, *item;
  int amount;  // centavos
};
const ChargeCode kCharged[] = {{"RB", "", 250000}, {"LAB", "CBC", 45000}, {"LAB", "", 38050}, {"RAD", "XR01", 62500},
                               {"PHA", "", 12775},  {"CSR", "", 8540},    {"ER", "", 150000}, {"OR", "", 975000}};

void fillCharges(db::Connection& c, const QDate& day, int d) {
  QList<QVariantList> rows;
  for (int n = 0; n < 300; ++n) {
    const ChargeCode& k = kCharged[n % 8];
    int patient = (n * 7 + d) % 30;
    QString code = latin(k.code), item = latin(k.item);
    qint64 centavos = k.amount + (n % 5) * 125;
    if (d == 3 && n == 10) {
      code = QStringLiteral("ULX");
      item.clear();
    } else if (d == 3 && n == 11) {
      code = QStringLiteral("PT");
      item = QStringLiteral("PT-US");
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

// Receipts in turn: cash for items, a check, a card, doctors' fees, the
// pharmacy, a payment on account.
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
    const char* code = kind == 3 ? "MD" : kind == 4 ? "PHA" : (n % 2 ? "LAB" : "RAD");
    const char* item = kind == 0 && n % 2 == 0 ? "XR01" : "";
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

}  // namespace

void fillUploadDays(db::Connection& c, const QDate& today) {
  fillUploadStandInLinks(c);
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
