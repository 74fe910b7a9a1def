#pragma once
#include <QString>

#include "platform/db/Recordset.h"

namespace orv::purchases {

// The fixed-asset supplier look-up, through sp_Search_SupplierFA: found by
// its code, or picked from the "Supplier (F.A.)" pick list over the
// suppliers whose name or code begins with the text.
class clsSupplierFA {
 public:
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
  bool Found_ = false;
  QString SupplierName_, SupplierID_;
};

}  // namespace orv::purchases
