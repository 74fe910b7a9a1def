#include "database/Database.h"

#include "database/ProcedureSets.h"
#include "database/Schema.h"

namespace orv::database {

void registerProcedures() {
  static const bool done = [] {
#define ORV_REGISTER_PROCEDURE_SET(set) register##set##Procedures();
    ORV_PROCEDURE_SETS(ORV_REGISTER_PROCEDURE_SET)
#undef ORV_REGISTER_PROCEDURE_SET
    return true;
  }();
  (void)done;
}

std::unique_ptr<db::Connection> openDatabase(const db::ConnectionInfo& info, OpenMode mode) {
  (void)mode;
  registerProcedures();
  auto c = db::Connection::open(info);
  schema::upgrade(*c);
  return c;
}

bool isEmptyHospital(db::Connection& c) {
  return c.Scalar(QStringLiteral("SELECT COALESCE(Company, '') FROM SYS")).toString().isEmpty();
}

}  // namespace orv::database
