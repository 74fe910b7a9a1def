#pragma once
// One admission of the hospital system: numbers, name, company, admission,
// discharge and billing dates, and personal data. ValidatePatient takes a
// key as an admission number; when no single admission has it, the user
// picks the patient from the patient list.
#include <QString>

namespace orv::db {
class Connection;
}

namespace orv::hospital::upload {

class clsPatientSearch {
 public:
  // Reads through the program's connection as it is now.
  clsPatientSearch();

  // True when a patient was found or chosen and is loaded; false when the
  // list was closed without a choice (the fields keep their values). Errors
  // are raised with this class's location.
  bool ValidatePatient(const QString& key);

  const QString& IDNumber() const { return idNumber_; }
  const QString& HospitalNumber() const { return hospitalNumber_; }
  const QString& LastName() const { return lastName_; }
  const QString& FirstName() const { return firstName_; }
  const QString& MiddleName() const { return middleName_; }
  const QString& AccountNum() const { return accountNum_; }
  const QString& Company() const { return company_; }
  const QString& AdmDate() const { return admDate_; }  // "MM/dd/yyyy"
  const QString& AdmTime() const { return admTime_; }  // "02:05PM"
  const QString& DcrDate() const { return dcrDate_; }  // "" when not discharged
  const QString& DcrTime() const { return dcrTime_; }
  const QString& BillingDate() const { return billingDate_; }
  const QString& Sex() const { return sex_; }
  const QString& BirthDate() const { return birthDate_; }  // as stored
  const QString& Age() const { return age_; }
  const QString& HouseStreet() const { return houseStreet_; }
  const QString& Barangay() const { return barangay_; }
  const QString& Town() const { return town_; }
  const QString& Province() const { return province_; }
  const QString& CivilStatus() const { return civilStatus_; }  // "1" when none is recorded
  const QString& CompanyClassID() const { return companyClassID_; }

  // The procedure the look-up and the list call: kind "1" with an admission
  // number, kind "0" with a last name and a further name.
  static QString procedure() { return QStringLiteral("sp_PatientSearch"); }

 private:
  db::Connection* connection_;
  QString idNumber_, hospitalNumber_, lastName_, firstName_, middleName_, accountNum_, company_, admDate_, admTime_,
      dcrDate_, dcrTime_, billingDate_, sex_, birthDate_, age_, houseStreet_, barangay_, town_, province_,
      civilStatus_, companyClassID_;
};

}  // namespace orv::hospital::upload
