#pragma once
#include <QString>

#include "masters/payees/Collection.h"

namespace orv::masters {

// An inventory supplier linked to a payee.
struct clsSupplierHIS {
  QString SupplierID;
  QString TIN;
  QString Address1;
  QString Address2;
  QString ContactPerson;
  bool isVAT = false;
};

// The active inventory suppliers linked to one payee, lowest supplier code
// first.
class clsSuppliersHIS : public Collection<clsSupplierHIS> {
 public:
  clsSuppliersHIS() : Collection(QStringLiteral("Orvanta.clsSuppliersHIS")) {}
  // Replaces the contents with the suppliers linked to that payee.
  void LoadVendorLink(const QString& VendorID);
};

}  // namespace orv::masters
