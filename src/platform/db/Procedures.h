#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

#include "platform/db/Recordset.h"

namespace orv::db {

class Connection;

// A stored procedure or server function written in C++. It receives the
// caller's arguments (missing trailing ones read as Null) and returns its
// rows, or an empty Recordset when it returns none.
using Procedure = std::function<Recordset(Connection&, const QVariantList& args)>;

// One declared parameter of a procedure: its name as the procedure spells
// it ("@TAXCODE"), its type, and for a text its declared size in characters.
struct ProcedureParameter {
  enum Type { Text, Integer, Money, Flag, Date };
  QString name;
  Type type = Text;
  int size = 0;  // texts only; 0 for the other types
};

// The procedures the database offers, by name without regard to case; the
// "dbo." and "<database>.." parts of a name are dropped.
class ProcedureRegistry {
 public:
  static void add(const QString& name, Procedure fn);
  // A procedure called by named parameters publishes them, in the order in
  // which it receives them as arguments (see db::Command).
  static void add(const QString& name, Procedure fn, QList<ProcedureParameter> parameters);
  // The parameters a procedure publishes, in its own order; none when it
  // publishes none or is unknown.
  static QList<ProcedureParameter> parameters(const QString& name);
  static const Procedure* find(const QString& name);
  static QString normalize(const QString& name);
  static QStringList names();
};

// The argument at index i, Null when the caller sent fewer.
inline QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args[i] : QVariant(); }

}  // namespace orv::db
