#pragma once
#include <QString>

namespace orv::hospital {

// The payable-name look-up: Search offers the payable names in the pick
// list "Payable Names" (description, then code), with its "&New Payable"
// button shown, and takes the code picked.
class clsPayroll {
 public:
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void Description(const QString& v) { Description_ = v; }
  QString Description() const { return Description_; }
  void Code(const QString& v) { Code_ = v; }
  QString Code() const { return Code_; }

  // True when a payable name was picked; Code then holds its code. Found and
  // Description are left as they are.
  bool Search();

 private:
  bool Found_ = false;
  QString Description_;
  QString Code_;
};

}  // namespace orv::hospital
