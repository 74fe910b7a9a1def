#include "hospital/fees/FeeTransactions.h"

#include "app/clsParameters.h"
#include "hospital/fees/data/FeesData.h"

namespace orv::fees {

QString feeSourceKind(int source) {
  switch (source) {
    case CompanySource: return QStringLiteral("AR");
    case PhicSource: return QStringLiteral("PH");
    default: return QString();
  }
}

FeeListSettings feeListSettings() {
  const auto& p = app::Parameters();
  return {p.EnablePFBankCharge(), p.EnablePFHandling()};
}

namespace {

// A cell of row i by its field's name (Null when the field is absent).
QVariant feeCell(const db::Recordset& rs, int i, const char* field) {
  const int k = rs.FieldIndex(QString::fromLatin1(field));
  return k < 0 ? QVariant() : rs.Rows().at(i).at(k);
}

FeeLine feeLineAt(const db::Recordset& rs, int i, const FeeListSettings& s) {
  const auto value = [&](const char* f) { return feeCell(rs, i, f); };
  const auto text = [&](const char* f) { return value(f).toString(); };
  const auto money = [&](const char* f) { return Currency::fromVariant(value(f), true); };
  FeeLine l;
  l.receiptDate = value("ReceiptDate").toDate();
  l.seqNo = value("SeqNo").toLongLong();
  l.patient = text("Patient");
  l.hemo = value("IsHemoProcedure").toInt() != 0;
  l.vendorID = text("VendorID").trimmed();
  l.doctorID = text("DoctorID").trimmed();
  l.doctor = text("Doctor");
  l.receiptNum = text("ReceiptNum");
  l.amount = money("Amount");
  l.isHouseCase = value("IsHouseCase").toInt() != 0;
  l.houseCase = money("HouseCase");
  l.bankChargeRate = value("BankChargeRate").toLongLong();
  l.pfVoucher = text("PFVoucher").trimmed();
  l.scPwd = text("SC_PWD");
  l.vatRate = value("VatRate").toLongLong();
  l.taxRate = value("TaxRate").toLongLong();
  l.handling = money("Handling") > Currency();
  l.drCode = text("DrCode").trimmed();
  l.drTitle = text("Description");
  l.accountNum = text("AccountNum").trimmed();
  l.company = text("Company");
  l.idNum = text("IDNum");
  l.storedTax = money("Tax");
  l.drShare = money("DrShare");
  l.source = int(value("SourceIndex").toLongLong());
  l.d = computeFeeDeductions({l.amount, l.bankChargeRate, l.vatRate, l.taxRate, l.handling}, s.bankChargeOn,
                             s.handlingOn);
  return l;
}

// The count of the report's rows that a retrieval wrote.
int retrievedFees(const db::Recordset& rs) { return rs.Eof() ? 0 : rs.Value(QStringLiteral("Retrieved")).toInt(); }

QList<FeeLine> feeLines(const db::Recordset& rs, const FeeListSettings& s) {
  QList<FeeLine> out;
  out.reserve(rs.RecordCount());
  for (int i = 0; i < rs.RecordCount(); ++i) out << feeLineAt(rs, i, s);
  return out;
}

}  // namespace

int retrieveFeeDay(db::Connection& c, const QDate& day) {
  db::Transaction t(c);
  const int retrieved = retrievedFees(c.Call(QStringLiteral("sp_Retrieve_PFVoucherDetails"), {day, day, QStringLiteral("Y")}));
  t.commit();
  return retrieved;
}

int retrievePhicFees(db::Connection& c, const QDate& from, const QDate& to) {
  db::Transaction t(c);
  const int retrieved = retrievedFees(c.Call(QStringLiteral("sp_Retrieve_PFVoucherDetails"), {from, to, QStringLiteral("PH")}));
  t.commit();
  return retrieved;
}

void processPendingFees(db::Connection& c) { c.Call(QStringLiteral("sp_Process_PFVoucherDetails")); }

QList<FeeLine> loadPendingFees(db::Connection& c, int source, const FeeListSettings& settings) {
  return feeLines(c.Call(QStringLiteral("sp_Load_PFVoucherDetails"), {QStringLiteral("U"), QString(), feeSourceKind(source)}),
                  settings);
}

QList<FeeLine> loadVoucherFees(db::Connection& c, const QString& voucher, const FeeListSettings& settings) {
  return feeLines(c.Call(QStringLiteral("sp_Load_PFVoucherDetails"), {QStringLiteral("A"), voucher.trimmed()}), settings);
}

}  // namespace orv::fees
