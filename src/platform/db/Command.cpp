/*
 * Turns values given by parameter name into the positional argument list that Connection::Call
 * takes, with one index shared by the parameter, value and set-flag lists.
 */
#include "platform/db/Command.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

namespace orv::db {
namespace {
const QString kCommandSource = QStringLiteral("Orvanta.Command");
}

Command::Command(Connection& c, const QString& procedure) : conn_(c), procedure_(procedure) {
  // Needed because parameters() returns an empty list for an unknown name, which would pass for a
  // procedure without parameters.
  if (!ProcedureRegistry::find(procedure))
    throw AppError(errProcedureNotFound, kCommandSource,
                   QStringLiteral("Could not find stored procedure '%1'.").arg(procedure));
  parameters_ = ProcedureRegistry::parameters(procedure);
  values_.resize(parameters_.size());
  set_ = QList<bool>(parameters_.size(), false);
}

int Command::indexOf(const QString& name) const {
  const QString wanted = name.trimmed().toUpper();
  for (int i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name.toUpper() == wanted) return i;
  return -1;
}

int Command::Size(const QString& name) const {
  const int i = indexOf(name);
  return i >= 0 && parameters_[i].type == ProcedureParameter::Text ? parameters_[i].size : 0;
}

bool Command::SetValue(const QString& name, const QVariant& value) {
  const int i = indexOf(name);
  if (i < 0) return false;
  const ProcedureParameter& p = parameters_[i];
  // A declared size of 0 sets no limit and Null passes; with size 10, 10 characters fit and 11
  // throw, leaving the earlier value in place.
  if (p.type == ProcedureParameter::Text && p.size > 0 && !value.isNull() && value.toString().size() > p.size)
    throw AppError(errInvalidArgument, kCommandSource,
                   QStringLiteral("The value of %1 of %2 is longer than its %3 characters.")
                       .arg(p.name, procedure_)
                       .arg(p.size));
  values_[i] = value;
  // Setting Null counts too, so IsSet can be true while Value is null.
  set_[i] = true;
  return true;
}

bool Command::IsSet(const QString& name) const {
  const int i = indexOf(name);
  return i >= 0 && set_[i];
}

QVariant Command::Value(const QString& name) const {
  const int i = indexOf(name);
  return i >= 0 ? values_[i] : QVariant();
}

// Unset positions go as invalid variants, so the argument count, by which Call first looks for a
// form, is the declared one. Values stay set for another run.
Recordset Command::Execute() { return conn_.Call(procedure_, QVariantList(values_.begin(), values_.end())); }

}  // namespace orv::db
