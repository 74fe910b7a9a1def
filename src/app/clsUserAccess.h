#pragma once
#include <QHash>
#include <QString>

namespace orv::app {

// The signed-in user's rights: which access ids (ACCESS rows) they hold.
class clsUserAccess {
 public:
  // Reads the rights of one employee code.
  void LoadSettings(const QString& employeeCode);
  // Exact, case-sensitive ids; an id without a row is no right.
  bool CanAccess(const QString& accessID) const { return rights_.value(accessID, false); }

 private:
  QHash<QString, bool> rights_;
};

}  // namespace orv::app
