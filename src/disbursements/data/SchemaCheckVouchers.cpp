// A check voucher's change counter, and the indexes its list and saves read.
#include "disbursements/data/DisbursementsData.h"

namespace orv::schema::detail {

void appendCheckVoucherSteps(QList<Step>& steps) {
  Step s;
  s.version = 1000;
  s.title = QStringLiteral("Check voucher change counter and list indexes");
  // Raised by every header save, so that a save of a voucher another user
  // changed since it was loaded is refused.
  Column rowVersion;
  rowVersion.name = QStringLiteral("RowVersion");
  rowVersion.type = Type::Int;
  rowVersion.notNull = true;
  rowVersion.defaultSql = QStringLiteral("0");
  s.addColumns << qMakePair(QStringLiteral("CDB"), rowVersion);
  // The pending and posted lists: their rows in voucher-date order.
  Index pending;
  pending.columns = QStringList{QStringLiteral("Cancelled"), QStringLiteral("Posted"), QStringLiteral("CVDate")};
  s.addIndexes << qMakePair(QStringLiteral("CDB"), pending);
  // The paid-voucher counts and a voucher's links: by CV first.
  Index links;
  links.columns = QStringList{QStringLiteral("CVNo"), QStringLiteral("CVSeries")};
  s.addIndexes << qMakePair(QStringLiteral("APCDB"), links);
  steps << s;
}

}  // namespace orv::schema::detail
