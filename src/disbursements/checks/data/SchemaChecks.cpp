// The schema steps of the checks after issue.
#include "database/Schema.h"
#include "disbursements/checks/data/ChecksData.h"

namespace orv::data {

QList<schema::Step> checkSchemaSteps() {
  // A bank's outstanding checks (the checks to void or stale) without
  // reading every check the bank ever drew.
  schema::Step s;
  s.version = 1600;
  s.title = QStringLiteral("Checks outstanding by bank");
  s.addIndexes << qMakePair(QStringLiteral("CHECKS"), schema::Index{QString(),
                                                                    {QStringLiteral("BankID"),
                                                                     QStringLiteral("Date_Cleared")},
                                                                    false, QString()});
  return {s};
}

}  // namespace orv::data
