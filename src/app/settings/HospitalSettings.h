#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include "platform/db/Connection.h"

namespace orv::app {

// What one save of the settings form writes, gathered before anything is
// written.
struct HospitalSettings {
  struct Parameter {
    QString code, value, description;
  };
  // Columns of SYS with their values: only the columns the form edits, never
  // the counters or the periods, which other copies move meanwhile.
  QList<QPair<QString, QString>> sys;
  // Parameters in the order they are written.
  QList<Parameter> parameters;
  // Columns of tbBIRRegistration with their values.
  QList<QPair<QString, QString>> registration;
};

// Writes the settings in one transaction (a savepoint inside the caller's):
// SYS, then the parameters, then the registration; all or nothing. A
// missing SYS or registration row is created. The settings row is locked
// first, as the numbering functions lock it, so that two administrators
// saving at once take turns and the later save's values stand whole.
void SaveHospitalSettings(db::Connection& c, const HospitalSettings& s);

}  // namespace orv::app
