#pragma once
#include <QString>
#include <memory>

#include "platform/db/Recordset.h"

namespace orv::purchases {

class clsSuppliersVendors;

// The inventory supplier look-up (INVENTORY.tbInvSupplier): found by its
// code, or picked from the "Supplier" pick list over the suppliers whose
// name begins with the text. It hands out the payees linked to it.
class clsSupplier {
 public:
  clsSupplier();
  ~clsSupplier();
  // The payees linked to the supplier, read on first use and again when the
  // supplier changed (or while it has none).
  clsSuppliersVendors& Vendors();
  void Vendors(std::shared_ptr<clsSuppliersVendors> v);
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void SupplierName(const QString& v) { SupplierName_ = v; }
  QString SupplierName() const { return SupplierName_; }
  void SupplierID(const QString& v) { SupplierID_ = v; }
  QString SupplierID() const { return SupplierID_; }

  bool Validate(const QString& text);
  void Search(const QString& code);

 private:
  void load(const db::Recordset& rs);
  std::shared_ptr<clsSuppliersVendors> Vendors_;
  bool Found_ = false;
  QString SupplierName_, SupplierID_;
};

}  // namespace orv::purchases
