// The prefix search indexes of the look-ups: an account by its code or
// title, a GL group or cost center by its description, a payee by its code
// or name.
#include "database/SchemaSteps.h"

namespace orv::schema::detail {

void appendLookupIndexSteps(QList<Step>& steps) {
  Step s;
  s.version = 111;
  s.title = QStringLiteral("Prefix search of the look-ups");
  s.addIndexes << prefixIndex(QStringLiteral("ACCTCODE"), QStringLiteral("Code"))
               << prefixIndex(QStringLiteral("ACCTCODE"), QStringLiteral("Description"))
               << prefixIndex(QStringLiteral("GLGROUP"), QStringLiteral("Description"))
               << prefixIndex(QStringLiteral("CSTCTR"), QStringLiteral("Description"))
               << prefixIndex(QStringLiteral("VEND"), QStringLiteral("VendorID"))
               << prefixIndex(QStringLiteral("VEND"), QStringLiteral("Company"));
  steps << s;
}

}  // namespace orv::schema::detail
