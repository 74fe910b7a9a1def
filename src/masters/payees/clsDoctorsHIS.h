#pragma once
#include <QString>

#include "masters/payees/Collection.h"
#include "platform/runtime/Currency.h"

namespace orv::masters {

// A hospital-system doctor linked to a payee; the rates are percents as the
// doctors table keeps them.
struct clsDoctorHIS {
  QString DoctorID;
  Currency WithholdingTax;
  Currency VAT;
  QString TinNum;
  QString LastName;
  QString FirstName;
  QString MiddleName;
};

// The active hospital-system doctors linked to one payee, lowest doctor
// code first.
class clsDoctorsHIS : public Collection<clsDoctorHIS> {
 public:
  clsDoctorsHIS() : Collection(QStringLiteral("Orvanta.clsDoctorsHIS")) {}
  // Replaces the contents with the doctors linked to that payee.
  void LoadVendorLink(const QString& VendorID);
};

}  // namespace orv::masters
