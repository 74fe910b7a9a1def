#pragma once
#include <QString>

namespace orv::hospital {

// The AR code look-up: one of the hospital system's AR codes
// (BUILD_FILE.tbCoARCode), found from a typed code, with the pick list "AR
// Codes" over the codes whose description begins with the text (a text
// matched literally: % and _ are no wildcards), the typed text taken
// without blanks at either end; a text that matches nothing is refused with
// "Item does not exists: no AR code has the code <code>.". Validate never changes
// Found; Search loads only when exactly one row has the code, else leaves
// Code and Description as they were. The inventory and fixed-asset supplier
// links use Search and Found.
class clsARCode {
 public:
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void Description(const QString& v) { Description_ = v; }
  QString Description() const { return Description_; }
  void Code(const QString& v) { Code_ = v; }
  QString Code() const { return Code_; }

  bool Validate(const QString& code);
  void Search(const QString& code);

 private:
  bool Found_ = false;
  QString Description_;
  QString Code_;
};

}  // namespace orv::hospital
