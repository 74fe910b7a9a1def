#pragma once
#include <QString>

#include "platform/db/Recordset.h"

namespace orv::masters {

// The cost center look-up: one cost center (department) found from a typed
// code, with the "Cost Center" pick list over the cost centers whose
// description begins with the text.
class clsCostCenter {
 public:
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void Description(const QString& v) { Description_ = v; }
  QString Description() const { return Description_; }
  void Code(const QString& v) { Code_ = v; }
  QString Code() const { return Code_; }

  bool Validate(const QString& Code);
  void Search(const QString& Code);
  // The payee pick list over the inventory locations and their cost
  // centers ("Cost Centers Link to Inventory"); the cost center picked, or
  // "" after Cancel.
  QString ListCC_from_Inv();
  // As Search.
  void ListCC_from_Inv_Search(const QString& Code);
  // The description of a cost center ("" when there is none); the
  // properties are not touched.
  QString Search_CostCenter(const QString& Code);

 private:
  void load(const db::Recordset& rs);
  bool search_fromINV(const QString& code);

  bool Found_ = false;
  QString Description_;
  QString Code_;
};

}  // namespace orv::masters
