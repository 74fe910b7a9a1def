#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include "database/LoadedRecord.h"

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
  // two administrators saving one user's rights at once take turns. Rights
  // loaded by a window (`loaded`, from StoredRights) that another
  // administrator saved since are refused ("This record was changed by
  // another user. ..."), nothing written; without them the save replaces
  // what is stored. An id given twice (in any case) is written once, as
  // first given. Answers the rights as saved, for the next save.
  static database::LoadedRecord SaveSettings(db::Connection& c, const QString& employeeCode,
                                             const QList<QPair<QString, bool>>& rights,
                                             const database::LoadedRecord& loaded = {});
  // An employee's stored rights as a window loads them, read before it reads
  // what it shows.
  static database::LoadedRecord StoredRights(db::Connection& c, const QString& employeeCode, const QString& reload);

 private:
  QList<QPair<QString, bool>> rights_;
};

}  // namespace orv::app
