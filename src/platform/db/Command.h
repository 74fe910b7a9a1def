#pragma once
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/db/Procedures.h"
#include "platform/db/Recordset.h"

namespace orv::db {

class Connection;

// A stored procedure called by named parameters. The command fetches the
// parameter list the procedure publishes (name, type, declared size) when it
// is made; each value is set by the parameter's name compared in upper case
// ("@TaxCode" sets "@TAXCODE"); a parameter given no value reaches the
// procedure as Null, which it reads as "not given". A text longer than its
// parameter's declared size is refused, never cut: the boxes that feed such a
// parameter take at most Size() characters.
class Command {
 public:
  // An unknown procedure is an error.
  Command(Connection& c, const QString& procedure);

  const QString& Procedure() const { return procedure_; }
  // The parameters in the procedure's own order.
  const QList<ProcedureParameter>& Parameters() const { return parameters_; }
  bool Has(const QString& name) const { return indexOf(name) >= 0; }
  // The declared size of a text parameter; 0 for any other parameter or
  // none of that name.
  int Size(const QString& name) const;

  // Gives the parameter of that name its value; false, and nothing set, when
  // the procedure has no such parameter.
  bool SetValue(const QString& name, const QVariant& value);
  // Whether the parameter has been given a value.
  bool IsSet(const QString& name) const;
  QVariant Value(const QString& name) const;

  // Runs the procedure once with the values set (atomically, as every call);
  // its rows, possibly none.
  Recordset Execute();

 private:
  int indexOf(const QString& name) const;

  Connection& conn_;
  QString procedure_;
  QList<ProcedureParameter> parameters_;
  QList<QVariant> values_;
  QList<bool> set_;
};

}  // namespace orv::db
