/*
 * Finds one patient for a search key and keeps the details as text in the object's members. The
 * key goes to the stored procedure first; unless exactly one row comes back, the patient list hook
 * is asked and the procedure is called again with the chosen code. The members are filled only
 * after a row is certain, so a search given up leaves the earlier patient in place.
 */
#include "hospital/upload/clsPatientSearch.h"

#include <QLocale>

#include "hospital/upload/LookupHooks.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/AppError.h"

namespace orv::hospital::upload {

namespace {

// An invalid time gives empty text; 2 December 2026 gives "12/02/2026".
QString patientDate(const QDateTime& t) {
  return t.isValid() ? QLocale::c().toString(t.date(), QStringLiteral("MM/dd/yyyy")) : QString();
}
// The 12-hour clock: "02:05PM".
QString patientTime(const QDateTime& t) {
  return t.isValid() ? QLocale::c().toString(t.time(), QStringLiteral("hh:mmAP")) : QString();
}

}  // namespace

// Keeps a pointer to the shared connection, which this class does not own.
clsPatientSearch::clsPatientSearch() : connection_(&db::DBConnection()) {}

bool clsPatientSearch::ValidatePatient(const QString& key) {
  try {
    db::Connection& c = *connection_;
    db::Recordset rs = c.Call(procedure(), {QStringLiteral("1"), key, QString()});
    // No row and several rows are treated alike: both open the list, with the key as its first
    // search text.
    bool valid = rs.RecordCount() == 1;
    if (!valid) {
      PatientListRequest request;
      request.listCaption = QStringLiteral("Registered Outpatients");
      request.currentCaption = QStringLiteral("Current Registration Only");
      request.patientRecord = key;
      request.procedure = procedure();
      // Without a hook the default answer is not valid, so the search ends as if nothing was
      // chosen.
      const PickAnswer answer = patientListHook ? patientListHook(request) : PickAnswer{};
      valid = answer.valid;
      if (valid) rs = c.Call(procedure(), {QStringLiteral("1"), answer.resultCode, QString()});
    }
    if (!valid) return false;
    // Reached with no row only after a pick whose code the second call did not find; that is an
    // error, not a false return.
    if (rs.Eof())
      throw AppError(errNoCurrentRecord, QStringLiteral("Orvanta.clsPatientSearch"),
                     QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    idNumber_ = rs.Text(QStringLiteral("IDNum"));
    hospitalNumber_ = rs.Text(QStringLiteral("HospNum"));
    lastName_ = rs.Text(QStringLiteral("LastName"));
    firstName_ = rs.Text(QStringLiteral("FirstName"));
    middleName_ = rs.Text(QStringLiteral("MiddleName"));
    accountNum_ = rs.Text(QStringLiteral("AccountNum"));
    company_ = rs.Text(QStringLiteral("Company"));
    const QDateTime admitted = rs.DateTime(QStringLiteral("AdmDate"));
    admDate_ = patientDate(admitted);
    admTime_ = patientTime(admitted);
    const QDateTime discharged = rs.DateTime(QStringLiteral("DcrDate"));
    dcrDate_ = patientDate(discharged);
    dcrTime_ = patientTime(discharged);
    billingDate_ = patientDate(rs.DateTime(QStringLiteral("BillingDate")));
    civilStatus_ = rs.Text(QStringLiteral("CivilStatus"));
    // An empty civil status is stored as "1", so this member is never empty after a successful
    // search.
    if (civilStatus_.isEmpty()) civilStatus_ = QStringLiteral("1");
    sex_ = rs.Text(QStringLiteral("Sex"));
    birthDate_ = rs.Text(QStringLiteral("BirthDate"));
    age_ = rs.Text(QStringLiteral("Age"));
    houseStreet_ = rs.Text(QStringLiteral("HouseStreet"));
    barangay_ = rs.Text(QStringLiteral("Barangay"));
    town_ = rs.Text(QStringLiteral("Town"));
    province_ = rs.Text(QStringLiteral("Province"));
    companyClassID_ = rs.Text(QStringLiteral("CompanyClassID"));
    return true;
  }
  ORV_CATCH_RETHROW("clsPatientSearch", "ValidatePatient")
}

}  // namespace orv::hospital::upload
