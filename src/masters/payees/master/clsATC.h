#pragma once
#include <QString>

#include "platform/db/Recordset.h"

namespace orv::masters {

// The ATC look-up over tbATC: a code found exactly (active or not), or
// picked from the "ATC" list of the active codes whose description begins
// with the text. Only active codes count as candidates, so the pick list
// never opens empty.
class clsATC {
 public:
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void Description(const QString& v) { Description_ = v; }
  QString Description() const { return Description_; }
  void Code(const QString& v) { Code_ = v; }
  QString Code() const { return Code_; }

  bool Validate(const QString& Code);
  void Search(const QString& Code);

 private:
  void load(const db::Recordset& rs);

  bool Found_ = false;
  QString Description_;
  QString Code_;
};

}  // namespace orv::masters
