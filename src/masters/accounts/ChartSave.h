#pragma once
// Saving an account or a GL group of the chart: one transaction each, which
// first looks again at what is on file. Nothing here shows anything: the
// outcome tells the window what to say.
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/db/Connection.h"

namespace orv::masters {

// What the save found when it looked again: saved, a new code another user
// saved meanwhile (nothing written), or an edited code another user deleted
// meanwhile (not made again). An edited code another user saved since the
// editor loaded it (`loaded`) is refused: "This record was changed by
// another user. ..." (AppError, errRefused), nothing written.
enum class ChartSaveOutcome { Saved, TakenMeanwhile, DeletedMeanwhile };

// An account as its editor holds it, for sp_Update_AcctCode and its payee
// for sp_Update_AcctVend.
struct AccountEntry {
  bool isNew = true;
  QString code;
  QString description;
  QString budget;         // the budget class; empty: none
  QString reportingOnly;  // "MAS" for an account used in reports only, else empty
  QString group;
  QString subsidiary;     // "0" none, "1" by department, ...
  QString defaultDept;
  QString vendorID;
  database::LoadedRecord loaded{};  // the account as the editor loaded it
};
// Where an account is stored, the columns its editor writes.
database::RecordPlace accountRecord(const QString& code);
ChartSaveOutcome saveAccount(db::Connection& c, const AccountEntry& e);

// A GL group as its editor holds it, for sp_Update_GLGroup.
struct GLGroupEntry {
  bool isNew = true;
  QString code;
  QString description;
  QString mainGroup;  // empty for a main group
  QString type;
  QString groupClass;
  database::LoadedRecord loaded{};  // the group as the editor loaded it
};
database::RecordPlace glGroupRecord(const QString& code);
ChartSaveOutcome saveGLGroup(db::Connection& c, const GLGroupEntry& e);

}  // namespace orv::masters
