#pragma once
#include <QString>

// The doctor look-up: a doctor of the hospital by code, or picked from the
// doctors whose last name begins with the text typed; the payee is the one
// the doctor is linked to (VENDDOCTOR).
namespace orv::fees {

class clsDoctor {
 public:
  // Exact by code (any status); else the pick list "Doctors" over the last
  // names beginning with the text; else "Item does not exists.". Never
  // changes Found.
  bool Validate(const QString& code);
  // Exact by code, without asking; Found says whether one row came back.
  void Search(const QString& code);

  bool Found() const { return Found_; }
  QString DoctorID() const { return DoctorID_; }
  void DoctorID(const QString& v) { DoctorID_ = v; }
  QString Doctor() const { return Doctor_; }
  void Doctor(const QString& v) { Doctor_ = v; }
  QString VendorID() const { return VendorID_; }

 private:
  bool Found_ = false;
  QString DoctorID_, Doctor_, VendorID_;
};

}  // namespace orv::fees
