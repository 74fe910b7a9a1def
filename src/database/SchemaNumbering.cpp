// Indexes of the numbering functions: the highest printed series of a
// month is read from AP2, CDB2 and JV2 by (year, month).
#include "database/SchemaSteps.h"

namespace orv::schema::detail {

void appendNumberingSteps(QList<Step>& steps) {
  Step s;
  s.version = 120;
  s.title = QStringLiteral("Document numbering indexes");
  auto index = [](const char* a, const char* b) {
    Index ix;
    ix.columns = QStringList{QString::fromLatin1(a), QString::fromLatin1(b)};
    return ix;
  };
  s.addIndexes << qMakePair(QStringLiteral("AP2"), index("APYear", "APMonth"))
               << qMakePair(QStringLiteral("CDB2"), index("CVYear", "CVMonth"))
               << qMakePair(QStringLiteral("JV2"), index("JVYear", "JVMonth"));
  steps << s;
}

}  // namespace orv::schema::detail
