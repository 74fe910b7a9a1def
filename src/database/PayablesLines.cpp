/*
 * Builds the SQL text that collects payables accounts; running it is left to the caller.
 */
#include "database/PayablesLines.h"

namespace orv::database {

// UNION lists a shared account once; COALESCE makes the filter drop Null codes with empty ones.
QString payablesLineAccountsSql() {
  return QStringLiteral(
      "SELECT pc.Code FROM (SELECT s1.APAcct AS Code FROM SYS s1 WHERE s1.SysID = 1"
      " UNION SELECT s2.apnontrade FROM SYS s2 WHERE s2.SysID = 1"
      " UNION SELECT t.APAcct FROM APTYPE t) pc WHERE COALESCE(pc.Code, '') <> ''");
}

}  // namespace orv::database
