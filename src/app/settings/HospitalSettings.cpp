#include "app/settings/HospitalSettings.h"

#include "app/module1.h"
#include "database/Numbering.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

namespace orv::app {
namespace {

// UPDATE <table> SET a = ?, b = ? … WHERE <key> = 1; the column names come
// from the form's fixed lists, the values are bound.
void updateRow(db::Connection& c, const QString& table, const QString& key,
               const QList<QPair<QString, QString>>& columns) {
  if (columns.isEmpty()) return;
  QStringList sets;
  db::Params values;
  for (const auto& [column, value] : columns) {
    sets << column + QStringLiteral(" = ?");
    values.add(value);
  }
  c.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = 1").arg(table, sets.join(QStringLiteral(", ")), key), values);
}

}  // namespace

void SaveHospitalSettings(db::Connection& c, const HospitalSettings& s) {
  try {
    db::Transaction t(c);
    if (!database::lockCounters(c)) {
      c.Execute(QStringLiteral("INSERT INTO SYS (SysID) VALUES (1) ON CONFLICT (SysID) DO NOTHING"));
      database::lockCounters(c);
    }
    updateRow(c, QStringLiteral("SYS"), QStringLiteral("SysID"), s.sys);
    // Figures kept for the payables account follow a change of it.
    if (db::ProcedureRegistry::find(QStringLiteral("sp_Refresh_CDOpenAmounts")))
      c.Call(QStringLiteral("sp_Refresh_CDOpenAmounts"), {});
    for (const HospitalSettings::Parameter& p : s.parameters)
      c.Call(QStringLiteral("sp_Update_Parameters"), {p.code, ATrim(p.value), ATrim(p.description)});
    c.Execute(QStringLiteral("INSERT INTO tbBIRRegistration (RegID) VALUES (1) ON CONFLICT (RegID) DO NOTHING"));
    updateRow(c, QStringLiteral("tbBIRRegistration"), QStringLiteral("RegID"), s.registration);
    t.commit();
  }
  ORV_CATCH_RETHROW("frmHospitalInfo", "Save_Routine")
}

}  // namespace orv::app
