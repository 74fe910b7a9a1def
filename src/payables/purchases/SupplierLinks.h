#pragma once
// The links of the inventory suppliers and locations: the payees a supplier
// is paid through (VENDSUPPLIER) and the cost center and input-tax account
// of a location (CSTCTRLOCATION). Codes are bound, never spliced.
#include <QString>
#include <memory>

#include "masters/payees/Collection.h"

namespace orv::masters {
class clsVendor;
}

namespace orv::purchases {

// One supplier-to-payee link; its payee is searched on first use and again
// when the link's payee changed. A payee no longer on file gives a payee
// object with empty fields.
class clsSupplierVendor {
 public:
  clsSupplierVendor();
  ~clsSupplierVendor();
  masters::clsVendor& Vendor();
  void Vendor(std::shared_ptr<masters::clsVendor> v);
  void VendorID(const QString& v) { VendorID_ = v; }
  QString VendorID() const { return VendorID_; }
  void SupplierID(const QString& v) { SupplierID_ = v; }
  QString SupplierID() const { return SupplierID_; }

 private:
  std::shared_ptr<masters::clsVendor> Vendor_;
  QString VendorID_, SupplierID_;
};

// The payees linked to one inventory supplier, in code order.
class clsSuppliersVendors : public masters::Collection<clsSupplierVendor> {
 public:
  clsSuppliersVendors() : Collection(QStringLiteral("Orvanta.clsSuppliersVendors")) {}
  std::shared_ptr<clsSupplierVendor> Add(const QString& VendorID, const QString& SupplierID, const QString& Key);
  void LoadVendors(const QString& SupplierID);
};

// The cost center and input-tax account of a location.
struct clsCostCenterLocation {
  QString CstCtr;
  QString LocationID;
  QString InputTaxCode;
};

// The link of one location: at most one entry (the first row).
class clsCostCentersLocations : public masters::Collection<clsCostCenterLocation> {
 public:
  clsCostCentersLocations() : Collection(QStringLiteral("Orvanta.clsCostCentersLocations")) {}
  std::shared_ptr<clsCostCenterLocation> Add(const QString& LocationID, const QString& CstCtr,
                                             const QString& InputTaxCode, const QString& Key);
  // A Null cost center or input-tax account reads as "".
  void LoadCostCenters(const QString& LocationID);
};

// One inventory location (INVENTORY.tbInvLocation) and its link.
class clsInvLocation {
 public:
  void Location(const QString& v) { Location_ = v; }
  QString Location() const { return Location_; }
  void LocationID(const QString& v) { LocationID_ = v; }
  QString LocationID() const { return LocationID_; }
  // Reads the location; a code not on file leaves both fields as they were.
  void Load(const QString& LocationID);
  // The location's link, read on first use and again when the location
  // changed (or while it has none).
  clsCostCentersLocations& CostCenters();
  void CostCenters(std::shared_ptr<clsCostCentersLocations> v) { CostCenters_ = std::move(v); }

 private:
  QString Location_, LocationID_;
  std::shared_ptr<clsCostCentersLocations> CostCenters_;
};

}  // namespace orv::purchases
