#pragma once
#include <QString>

#include "platform/db/Recordset.h"

namespace orv::purchases {

// The suppliers the receiving-report list offers (ActiveSuppliers, both
// purchase systems): found by their Code, which may differ from the
// SupplierID the object then holds; "Supplier" pick list by name.
class clsActiveSupplier {
 public:
  void Source(const QString& v) { Source_ = v; }
  QString Source() const { return Source_; }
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
  QString Source_;
  bool Found_ = false;
  QString SupplierName_, SupplierID_;
};

}  // namespace orv::purchases
