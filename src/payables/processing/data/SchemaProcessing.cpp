#include "payables/processing/data/ProcessingData.h"

namespace orv::schema::detail {

// The posting checklist lists the unposted, live vouchers by date, or the
// posted ones of one period.
void appendProcessingSteps(QList<Step>& steps) {
  Step s;
  s.version = 1200;
  s.title = QStringLiteral("AP posting checklist indexes");
  auto processingIndex = [](QStringList columns) {
    Index ix;
    ix.columns = std::move(columns);
    return ix;
  };
  s.addIndexes << qMakePair(QStringLiteral("AP"), processingIndex({QStringLiteral("Posted"), QStringLiteral("Cancelled"),
                                                                    QStringLiteral("VoucherDate")}))
               << qMakePair(QStringLiteral("AP"), processingIndex({QStringLiteral("Posted"), QStringLiteral("Period")}));
  steps << s;
}

}  // namespace orv::schema::detail
