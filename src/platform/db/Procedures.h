#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "platform/db/Params.h"
#include "platform/db/Recordset.h"

namespace orv::db {

class Connection;

// A stored procedure or server function written in C++. It receives the
// caller's arguments (missing trailing ones read as Null) and returns its
// rows, or an empty Recordset when it returns none.
using Procedure = std::function<Recordset(Connection&, const QVariantList& args)>;

// The many-row form of a procedure that writes one row a call: it takes the
// argument lists of several calls and does what those calls would do, in
// their order, with the same checks and the same refusal (the first call's
// that would refuse), in a few statements. It makes every check before it
// writes (see CallAtomicity::RefusesBeforeWriting) and returns no rows.
using ManyRowsProcedure = std::function<void(Connection&, const QList<QVariantList>& calls)>;

// The statement of a procedure that lists rows with one SELECT ending with
// its ORDER BY: for a call's arguments, that SELECT and its bound values,
// which return the rows the call would; nothing for arguments whose call is
// no such list. A pick list reads the statement a page at a time instead of
// calling the procedure for every row (see db::Pages).
struct ListingStatement {
  QString sql;
  Params params;
  // When not empty, a statement of one row and one number, the count of
  // the rows of sql, which a pick list runs instead of a COUNT over sql.
  QString countSql{};
  Params countParams{};
};
using ListingProcedure = std::function<std::optional<ListingStatement>(Connection&, const QVariantList& args)>;

// One declared parameter of a procedure: its name as the procedure spells
// it ("@TAXCODE"), its type, and for a text its declared size in characters.
struct ProcedureParameter {
  enum Type { Text, Integer, Money, Flag, Date };
  QString name;
  Type type = Text;
  int size = 0;  // texts only; 0 for the other types
};

// How a call keeps its promise to run atomically inside the caller's open
// transaction (outside one, every call is a transaction of its own).
enum class CallAtomicity {
  // The procedure may write before it refuses or fails: the call runs in a
  // savepoint of its own, which a refusal rolls back, so that the caller's
  // transaction holds what it held before the call.
  OwnSavepoint,
  // The procedure only reads, or makes every check before its only write:
  // a refusal has written nothing, so no savepoint is taken. A database
  // error in its write is the caller's to roll back (on PostgreSQL it ends
  // the caller's transaction), as every save does with any error.
  RefusesBeforeWriting,
};

// The procedures the database offers, by name without regard to case; the
// "dbo." and "<database>.." parts of a name are dropped. A procedure keeps
// its own savepoint unless it is registered as refusing before it writes.
class ProcedureRegistry {
 public:
  static void add(const QString& name, Procedure fn, CallAtomicity atomicity = CallAtomicity::OwnSavepoint);
  // A procedure called by named parameters publishes them, in the order in
  // which it receives them as arguments (see db::Command).
  static void add(const QString& name, Procedure fn, QList<ProcedureParameter> parameters,
                  CallAtomicity atomicity = CallAtomicity::OwnSavepoint);
  // How a call of the procedure inside a transaction is made atomic;
  // OwnSavepoint for an unknown name.
  static CallAtomicity atomicity(const QString& name);
  // The parameters a procedure publishes, in its own order; none when it
  // publishes none or is unknown.
  static QList<ProcedureParameter> parameters(const QString& name);
  // A procedure's many-row form (Connection::CallEach); none by default.
  // Registering the procedure again (add) drops it, so that CallEach runs
  // the procedure as now registered, call by call.
  static void addManyRows(const QString& name, ManyRowsProcedure fn);
  static const ManyRowsProcedure* findManyRows(const QString& name);
  // A procedure's listing statement; none by default, and registering the
  // procedure again (add) drops it.
  static void addListing(const QString& name, ListingProcedure fn);
  static const ListingProcedure* findListing(const QString& name);
  // A procedure whose reads of several statements must agree (a figure
  // summed from a few tables while other clerks post) says so once it is
  // added: a call outside a transaction then runs in one that reads one
  // state (REPEATABLE READ on PostgreSQL), and a call inside a transaction
  // needs one opened so (see db::ReadSnapshot). Adding it again drops it.
  static void setReadsOneState(const QString& name);
  static bool readsOneState(const QString& name);
  static const Procedure* find(const QString& name);
  // A form of a procedure for calls with exactly that many arguments: such
  // a call runs it instead of the procedure registered by add, whichever of
  // the two was registered first (two callers that share a name but never
  // a call shape). Registering the procedure again keeps its forms.
  static void addForm(const QString& name, int argumentCount, Procedure fn);
  static const Procedure* findForm(const QString& name, int argumentCount);
  static QString normalize(const QString& name);
  static QStringList names();
};

// The argument at index i, Null when the caller sent fewer.
inline QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args[i] : QVariant(); }

}  // namespace orv::db
