#pragma once
#include <QString>

#include "platform/db/Recordset.h"

namespace orv::masters {

// The GL group look-up: one group found from a typed code, with the
// "G. L. Groups" pick list over the groups whose description begins with
// the text.
class clsGLGroup {
 public:
  void GroupClass(const QString& v) { GroupClass_ = v; }
  QString GroupClass() const { return GroupClass_; }
  void GroupType(const QString& v) { GroupType_ = v; }
  QString GroupType() const { return GroupType_; }
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void Description(const QString& v) { Description_ = v; }
  QString Description() const { return Description_; }
  void GLGroup(const QString& v) { GLGroup_ = v; }
  QString GLGroup() const { return GLGroup_; }

  bool Validate(const QString& Code);
  void Search(const QString& Code);

 private:
  void load(const db::Recordset& rs);

  QString GroupClass_;
  QString GroupType_;
  bool Found_ = false;
  QString Description_;
  QString GLGroup_;
};

}  // namespace orv::masters
