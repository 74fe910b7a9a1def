// The billing look-ups: one official receipt with its payment parts, the
// items of a receipt, and the patients by admission number or by name.
// They only read; every argument is a bound value.
#include "database/ProcedureSupport.h"
#include "hospital/upload/data/LookupData.h"
#include "platform/db/Procedures.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// A receipt by its number: the first row is the receipt's.
Recordset spCashLoadReceiptDetails(Connection& c, const QVariantList& a) {
  return c.OpenRecordset(
      QStringLiteral("SELECT RefNum, TransDate, CutOffDate, Amount, CashAmount, CardAmount, CheckNum, Bank, "
                     "CheckAmount, PMO, PMOAmount, UserID, IDNum, HospNum, PaymentFrom, PaymentType, PrintType, "
                     "PaymentFor, Status, CancelDate, Shift, PrincipalOR, Batch, AccountNum, DoctorsOR "
                     "FROM BILLING.tbCashReceipt WHERE ORNo = ?"),
      Params{codeArg(a, 0)});
}

// The items of a receipt (the key): mode 2 counts them, mode 0 lists them
// for the pick list (the line number as the item's code, hidden; the
// revenue code; the exam name shown in the search box; amount, discount
// and net), mode 1 gives the item of the code.
Recordset spCashSearchReceiptDetails(Connection& c, const QVariantList& a) {
  const QString mode = codeArg(a, 0);
  const QString key = codeArg(a, 1);
  if (mode == QStringLiteral("2"))
    return c.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) AS RecCount FROM BILLING.tbCashReceiptDetail WHERE ORNo = ?"), Params{key});
  if (mode == QStringLiteral("0")) {
    const Recordset rs = c.OpenRecordset(
        QStringLiteral("SELECT CAST(LineNo AS VARCHAR(10)) AS Code, RevenueID AS Revenue, "
                       "COALESCE(ExamName, '') AS Description, Amount, DiscountAmount AS Discount, "
                       "NetAmount AS Net FROM BILLING.tbCashReceiptDetail WHERE ORNo = ? ORDER BY LineNo"),
        Params{key});
    // The list shows the amounts as amounts (the table keeps ten-thousandths).
    QVector<db::Row> rows = rs.Rows();
    for (db::Row& r : rows)
      for (int i = 3; i <= 5; ++i)
        if (!r[i].isNull()) r[i] = QVariant::fromValue(Currency::fromVariant(r[i], true));
    return Recordset(rs.FieldNames(), rows);
  }
  if (mode == QStringLiteral("1")) {
    bool ok = false;
    const int line = codeArg(a, 2).toInt(&ok);
    return c.OpenRecordset(
        QStringLiteral("SELECT AssessID, ChargeSlip, RevenueID, ItemID, ExamName, Amount, DiscountType, "
                       "DiscountAmount, NetAmount, IDNum, Quantity, SourceID, RequestDocID, ReferenceCode, "
                       "LocationID FROM BILLING.tbCashReceiptDetail WHERE ORNo = ? AND LineNo = ?"),
        Params{key, ok ? line : -1});
  }
  refuse("spCash_SearchReceiptDetails", QStringLiteral("%1 is not a search mode.").arg(quoted(mode)));
}

// Kind 1: the admission of the number (exactly it). Kind 0: the
// admissions whose last name starts with the first text and first name
// with the second, by name.
Recordset spPatientSearch(Connection& c, const QVariantList& a) {
  const QString kind = codeArg(a, 0);
  const QString first = textArg(a, 1).trimmed();
  const QString second = textArg(a, 2).trimmed();
  const QString columns = QStringLiteral(
      "SELECT IDNum, HospNum, LastName, FirstName, MiddleName, AccountNum, Company, AdmDate, DcrDate, BillingDate, "
      "Sex, BirthDate, Age, HouseStreet, Barangay, Town, Province, CivilStatus, CompanyClassID FROM BILLING.tbPatient ");
  if (kind == QStringLiteral("1"))
    return c.OpenRecordset(columns + QStringLiteral("WHERE IDNum = ?"), Params{first});
  if (kind != QStringLiteral("0"))
    refuse("sp_PatientSearch", QStringLiteral("%1 is not a search kind.").arg(quoted(kind)));
  const db::Dialect& d = c.dialect();
  return c.OpenRecordset(columns + QStringLiteral("WHERE %1 AND %2 ORDER BY LastName, FirstName, IDNum")
                                       .arg(d.startsWith(QStringLiteral("COALESCE(LastName, '')")),
                                            d.startsWith(QStringLiteral("COALESCE(FirstName, '')"))),
                         Params{db::Dialect::startsWithPattern(first), db::Dialect::startsWithPattern(second)});
}

}  // namespace

void registerUploadLookupProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  const auto readOnly = CallAtomicity::RefusesBeforeWriting;
  ProcedureRegistry::add(QStringLiteral("Billing..spCash_LoadReceiptDetails"), spCashLoadReceiptDetails, readOnly);
  ProcedureRegistry::add(QStringLiteral("billing..spCash_SearchReceiptDetails"), spCashSearchReceiptDetails, readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_PatientSearch"), spPatientSearch, readOnly);
}

}  // namespace orv::database
