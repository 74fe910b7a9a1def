#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace orv::db {
class Connection;
}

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

  // Replaces an employee's stored rights with one row per given (access
  // id, allowed) pair, all or none. The employee's rights are locked first:
  // two administrators saving one user's rights at once take turns, and the
  // second replaces what the first saved. An id given twice (in any case)
  // is written once, as first given.
  static void SaveSettings(db::Connection& c, const QString& employeeCode,
                           const QList<QPair<QString, bool>>& rights);

 private:
  QList<QPair<QString, bool>> rights_;
};

}  // namespace orv::app
