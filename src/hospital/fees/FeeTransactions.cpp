/*
 * Reads doctors' fee lines through stored procedures and works out the deductions of each line as
 * it is read. The retrieve functions have the database collect fees for a range of dates and
 * report how many, while the load functions turn recordsets into FeeLine values. Every load goes
 * through feeLines, which finds the field positions once and calls feeLineAt for each row. The
 * settings passed in decide whether bank charge and handling are taken, so lists to be compared
 * need the same settings.
 */
#include "hospital/fees/FeeTransactions.h"

#include <array>

#include "app/clsParameters.h"
#include "hospital/fees/data/FeesData.h"
#include "platform/runtime/StoredText.h"

namespace orv::fees {

// Any source other than these two gives a null string, which loadPendingFees passes on as the
// kind.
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

// The fields a fee line is read from, found once for a whole list (-1: the
// field is absent and its cell reads as Null).
enum FeeField {
  fReceiptDate, fSeqNo, fPatient, fHemo, fVendorID, fDoctorID, fDoctor, fReceiptNum, fAmount, fIsHouseCase,
  fHouseCase, fBankChargeRate, fPFVoucher, fSC, fVatRate, fTaxRate, fHandling, fDrCode, fDescription, fAccountNum,
  fCompany, fIDNum, fTax, fDrShare, fSourceIndex, fTransType, fIncomplete, fFieldCount
};
// Names stand in the order of FeeField, position for position; feeLines pairs them by index. Two
// names swapped would compile and silently fill the wrong members, and a missing one would leave a
// null pointer at the end.
constexpr const char* kFeeFields[fFieldCount] = {
    "ReceiptDate", "SeqNo", "Patient", "IsHemoProcedure", "VendorID", "DoctorID", "Doctor", "ReceiptNum", "Amount",
    "IsHouseCase", "HouseCase", "BankChargeRate", "PFVoucher", "SC_PWD", "VatRate", "TaxRate", "Handling", "DrCode",
    "Description", "AccountNum", "Company", "IDNum", "Tax", "DrShare", "SourceIndex", "TransType", "Incomplete"};

FeeLine feeLineAt(const db::Row& row, const std::array<int, fFieldCount>& at, const FeeListSettings& s) {
  // Static because value returns a reference, which must outlive the call. An absent field thus
  // reads as an empty text, a zero or an invalid date, not as an error.
  static const QVariant kNull;
  const auto value = [&](FeeField f) -> const QVariant& { return at[f] < 0 ? kNull : row.at(at[f]); };
  const auto text = [&](FeeField f) { return value(f).toString(); };
  const auto money = [&](FeeField f) { return Currency::fromVariant(value(f), true); };
  FeeLine l;
  l.receiptDate = value(fReceiptDate).toDate();
  l.seqNo = value(fSeqNo).toLongLong();
  l.patient = text(fPatient);
  l.hemo = value(fHemo).toInt() != 0;
  l.vendorID = text(fVendorID).trimmed();
  l.doctorID = text(fDoctorID).trimmed();
  l.doctor = text::singleLine(text(fDoctor));
  l.receiptNum = text(fReceiptNum);
  l.transType = text(fTransType).trimmed();
  l.amount = money(fAmount);
  l.isHouseCase = value(fIsHouseCase).toInt() != 0;
  l.houseCase = money(fHouseCase);
  // Rates are read as whole millionths and not as Currency, whose four decimals would turn
  // 0.123456 into 0.1235.
  l.bankChargeRate = value(fBankChargeRate).toLongLong();
  l.pfVoucher = text(fPFVoucher).trimmed();
  l.scPwd = text(fSC);
  l.vatRate = value(fVatRate).toLongLong();
  l.taxRate = value(fTaxRate).toLongLong();
  // Only whether the stored value is above zero counts; the deduction itself is 1 % of the fee
  // after bank charge.
  l.handling = money(fHandling) > Currency();
  l.drCode = text(fDrCode).trimmed();
  l.drTitle = text(fDescription);
  l.accountNum = text(fAccountNum).trimmed();
  l.company = text(fCompany);
  l.idNum = text(fIDNum);
  l.storedTax = money(fTax);
  l.drShare = money(fDrShare);
  l.source = int(value(fSourceIndex).toLongLong());
  l.incomplete = text(fIncomplete);
  // Comes after the amount and rates are set. With both settings on, 1000.00 at 2 % bank charge,
  // 12 % VAT, 10 % tax and handling gives 20.00 bank charge, 980.00 after it, 875.00 without VAT,
  // 87.50 tax, 9.80 handling and 882.70 net. storedTax keeps the database's own figure apart from
  // this.
  l.d = computeFeeDeductions({l.amount, l.bankChargeRate, l.vatRate, l.taxRate, l.handling}, s.bankChargeOn,
                             s.handlingOn);
  return l;
}

// The count of the report's rows that a retrieval wrote.
int retrievedFees(const db::Recordset& rs) { return rs.Eof() ? 0 : rs.Value(QStringLiteral("Retrieved")).toInt(); }

QList<FeeLine> feeLines(const db::Recordset& rs, const FeeListSettings& s) {
  QList<FeeLine> out;
  out.reserve(rs.RecordCount());
  std::array<int, fFieldCount> at{};
  for (int f = 0; f < fFieldCount; ++f) at[f] = rs.FieldIndex(QString::fromLatin1(kFeeFields[f]));
  for (const db::Row& row : rs.Rows()) out.emplaceBack(feeLineAt(row, at, s));
  return out;
}

}  // namespace

namespace {

// One retrieval of a range and kind, with what it has to say.
int retrieveFees(db::Connection& c, const QDate& from, const QDate& to, const QString& kind, QStringList* notes) {
  // The retrieval and the reading of its notes share one transaction, and an exception from either
  // leaves before the commit.
  db::Transaction t(c);
  const int retrieved = retrievedFees(c.Call(QStringLiteral("sp_Retrieve_PFVoucherDetails"), {from, to, kind}));
  // Notes are optional: a null pointer skips the second call. A list passed in is emptied first,
  // so it holds the notes of this retrieval alone.
  if (notes) {
    notes->clear();
    for (auto rs = c.Call(QStringLiteral("sp_Notes_PFVoucherDetails"), {from, to, kind}); !rs.Eof(); rs.MoveNext())
      *notes << rs.Text(0);
  }
  t.commit();
  return retrieved;
}

}  // namespace

// A single day is a range whose two ends are equal.
int retrieveFeeDay(db::Connection& c, const QDate& day, QStringList* notes) {
  return retrieveFees(c, day, day, QStringLiteral("Y"), notes);
}

int retrievePhicFees(db::Connection& c, const QDate& from, const QDate& to, QStringList* notes) {
  return retrieveFees(c, from, to, QStringLiteral("PH"), notes);
}

void processPendingFees(db::Connection& c) { c.Call(QStringLiteral("sp_Process_PFVoucherDetails")); }

// Lines with a text in Incomplete are dropped here; loadIncompleteFees returns them.
QList<FeeLine> loadPendingFees(db::Connection& c, int source, const FeeListSettings& settings) {
  QList<FeeLine> out;
  for (const FeeLine& l : feeLines(
           c.Call(QStringLiteral("sp_Load_PFVoucherDetails"), {QStringLiteral("U"), QString(), feeSourceKind(source)}),
           settings))
    if (l.incomplete.isEmpty()) out << l;
  return out;
}

// Runs the whole load and keeps one part of it, so a caller that needs the pending lists too
// should call loadFeeLists once.
QList<FeeLine> loadIncompleteFees(db::Connection& c, const FeeListSettings& settings) {
  return loadFeeLists(c, settings).incomplete;
}

namespace {

FeeLists feeLists(db::Connection& c, const FeeListSettings& settings, bool fill) {
  FeeLists out;
  // Every source's fees in one read, in source order: each payable one to
  // its list, the others to the incomplete fees; then the paid fees the
  // hospital has changed since. The lines are moved, not copied.
  QVariantList args{QStringLiteral("U"), QString(), QStringLiteral("*")};
  // This extra argument is the only difference between processAndLoadFeeLists and loadFeeLists.
  if (fill) args << QStringLiteral("P");
  QList<FeeLine> lines = feeLines(c.Call(QStringLiteral("sp_Load_PFVoucherDetails"), args), settings);
  int counts[3] = {0, 0, 0};
  // Counts first so that each list is reserved at its final size. The test and the clamp must stay
  // the same as in the loop that distributes the lines.
  for (const FeeLine& l : std::as_const(lines))
    if (l.incomplete.isEmpty()) ++counts[qBound(0, l.source, 2)];
  for (int i = 0; i < 3; ++i) out.pending[i].reserve(counts[i]);
  // The clamp keeps the index inside the three lists: a source of -1 lands in list 0 and one of 5
  // in list 2. The lines are left moved-from and are not read again.
  for (FeeLine& l : lines)
    (l.incomplete.isEmpty() ? out.pending[qBound(0, l.source, 2)] : out.incomplete) << std::move(l);
  // These rows join the incomplete fees whatever their Incomplete field says.
  out.incomplete << feeLines(c.Call(QStringLiteral("sp_Load_PFVoucherDetails"), {QStringLiteral("N")}), settings);
  // And the cancelled receipts whose take-back waits on a posted day: the
  // fees they carried are in the books until then.
  out.incomplete << feeLines(c.Call(QStringLiteral("sp_Upload_TakeBacksWaiting")), settings);
  return out;
}

}  // namespace

FeeLists loadFeeLists(db::Connection& c, const FeeListSettings& settings) { return feeLists(c, settings, false); }

FeeLists processAndLoadFeeLists(db::Connection& c, const FeeListSettings& settings) {
  return feeLists(c, settings, true);
}

// Returns all rows read for the voucher, incomplete ones included. Deductions are computed anew
// from the rates in the rows and the settings given, so other settings yield other figures for the
// same voucher.
QList<FeeLine> loadVoucherFees(db::Connection& c, const QString& voucher, const FeeListSettings& settings) {
  return feeLines(c.Call(QStringLiteral("sp_Load_PFVoucherDetails"), {QStringLiteral("A"), voucher.trimmed()}), settings);
}

}  // namespace orv::fees
