#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace orv::app {

// The signed-in user's rights: (access id, allowed) pairs in the order the
// database returned them.
class clsUserAccess {
 public:
  // Loads the rights of an employee, replacing what was held.
  void LoadSettings(const QString& employeeCode);
  // The flag of the first pair whose id equals the given one exactly (case
  // counts); false when none does.
  bool CanAccess(const QString& accessID) const;

  const QList<QPair<QString, bool>>& Rights() const { return rights_; }

 private:
  QList<QPair<QString, bool>> rights_;
};

}  // namespace orv::app
