// The check lists of a month keep each user's rows apart (see
// ProceduresPeriodReports.cpp).
#include "ledger/data/LedgerData.h"

namespace orv::schema::detail {

void appendPeriodReportSteps(QList<Step>& steps) {
  Step s;
  s.version = 1110;
  s.title = QStringLiteral("Check list rows by session");
  Column owner;
  owner.name = QStringLiteral("Owner");
  owner.type = Type::Code;
  s.addColumns << qMakePair(QStringLiteral("TempOutstanding"), owner);
  s.addIndexes << qMakePair(QStringLiteral("TempOutstanding"),
                            Index{QString(), {QStringLiteral("Owner")}, false, QString()});
  steps << s;
}

}  // namespace orv::schema::detail
