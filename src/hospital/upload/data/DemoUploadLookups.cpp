// What the billing look-ups read in the demo hospital: each receipt's
// principal receipt, remitted the next day (every seventh receipt has none,
// and every eleventh principal receipt is not yet remitted), its items'
// exam names and discounts, and each admission's personal data (one civil
// status left empty).
#include "hospital/upload/data/LookupData.h"
#include "platform/db/Params.h"

namespace orv::database::demo {

namespace {

void fillLookupReceipts(db::Connection& c) {
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT ORNo, TransDate, UserID FROM BILLING.tbCashReceipt ORDER BY ORNo"));
  int n = 0;
  for (const db::Row& r : rs.Rows()) {
    const QString no = r.value(0).toString();
    const QDate day = db::Recordset::textOf(r.value(1)).isEmpty() ? QDate() : QDate::fromString(
        db::Recordset::textOf(r.value(1)).left(10), Qt::ISODate);
    const bool principal = n % 7 != 6;
    const QString principalNo = principal ? QStringLiteral("P") + no : QString();
    c.Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET RefNum = ?, CutOffDate = ?, PrincipalOR = ?, "
                             "Shift = ?, Batch = ?, PrintType = 'OR', PaymentType = 'C', PaymentFrom = 'PATIENT', "
                             "DoctorsOR = COALESCE(DoctorsOR, ''), PMOAmount = COALESCE(PMOAmount, 0) WHERE ORNo = ?"),
              db::Params{no, day, principalNo, QString::number(n % 3 + 1),
                         QStringLiteral("B%1").arg(n / 10 + 1, 3, 10, QChar(u'0')), no});
    if (principal)
      c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashPrincipalOR (PrincipalOR, RemitDate) VALUES (?, ?)"),
                db::Params{principalNo, n % 11 == 10 || !day.isValid() ? QVariant() : QVariant(day.addDays(1))});
    ++n;
  }
}

// Each item's exam, its gross amount and, for every third line, a senior
// citizen's discount of a fifth of the gross (the net stays as collected).
void fillLookupReceiptItems(db::Connection& c) {
  const db::Recordset rs = c.OpenRecordset(QStringLiteral(
      "SELECT d.ORNo, d.LineNo, d.RevenueID, d.NetAmount, COALESCE(i.Description, v.Description, d.RevenueID) "
      "FROM BILLING.tbCashReceiptDetail d LEFT JOIN BUILD_FILE.tbCoRevenueItem i ON i.RevenueID = d.RevenueID AND "
      "i.ItemID = d.ItemID LEFT JOIN BUILD_FILE.tbCoRevenueCode v ON v.RevenueID = d.RevenueID "
      "ORDER BY d.ORNo, d.LineNo"));
  int n = 0;
  for (int i = 0; i < rs.RecordCount(); ++i, ++n) {
    const db::Row& r = rs.Rows()[i];
    const Currency net = Currency::fromVariant(r.value(3), true);
    const bool discounted = n % 3 == 0;
    // net = gross - gross/5: gross = net * 5/4, to the ten-thousandth.
    const Currency gross = discounted ? Currency::fromRaw(net.raw() * 5 / 4) : net;
    c.Execute(QStringLiteral("UPDATE BILLING.tbCashReceiptDetail SET ExamName = ?, Amount = ?, DiscountType = ?, "
                             "DiscountAmount = ?, Quantity = 10000, AssessID = ?, ChargeSlip = ?, LocationID = ? "
                             "WHERE ORNo = ? AND LineNo = ?"),
              db::Params{db::Recordset::textOf(r.value(4)), db::Params::money(gross),
                         discounted ? QStringLiteral("SC") : QString(), db::Params::money(gross - net),
                         QStringLiteral("A%1-%2").arg(r.value(0).toString()).arg(r.value(1).toInt()),
                         QStringLiteral("CS-") + r.value(0).toString(), r.value(2).toString(), r.value(0),
                         r.value(1)});
  }
}

void fillLookupPersonalData(db::Connection& c) {
  const char* const towns[] = {"QUEZON CITY", "PASIG", "MAKATI", "MANILA"};
  const char* const barangays[] = {"SAN ROQUE", "KAPITOLYO", "POBLACION", "SAMPALOC"};
  const db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT IDNum FROM BILLING.tbPatient ORDER BY IDNum"));
  int n = 0;
  for (const db::Row& r : rs.Rows()) {
    const QDate birth(1950 + n * 2 % 60, n % 12 + 1, n % 27 + 1);
    c.Execute(QStringLiteral("UPDATE BILLING.tbPatient SET BirthDate = ?, Age = ?, Sex = ?, CivilStatus = ?, "
                             "HouseStreet = ?, Barangay = ?, Town = ?, Province = 'METRO MANILA' WHERE IDNum = ?"),
              db::Params{birth, 2026 - birth.year(), n % 2 ? QStringLiteral("F") : QStringLiteral("M"),
                         n == 3 ? QString() : QString::number(n % 3 + 1),
                         QStringLiteral("%1 RIZAL ST.").arg(10 + n), QString::fromLatin1(barangays[n % 4]),
                         QString::fromLatin1(towns[n % 4]), r.value(0)});
    ++n;
  }
}

}  // namespace

void fillUploadLookupRows(db::Connection& c, const QDate& today) {
  (void)today;
  fillLookupReceipts(c);
  fillLookupReceiptItems(c);
  fillLookupPersonalData(c);
}

}  // namespace orv::database::demo
