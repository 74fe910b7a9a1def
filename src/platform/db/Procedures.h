#pragma once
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

// The procedures the database offers, by name without regard to case; the
// "dbo." and "<database>.." parts of a name are dropped.
class ProcedureRegistry {
 public:
  static void add(const QString& name, Procedure fn);
  static const Procedure* find(const QString& name);
  static QString normalize(const QString& name);
  static QStringList names();
};

// The argument at index i, Null when the caller sent fewer.
inline QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args[i] : QVariant(); }

}  // namespace orv::db
