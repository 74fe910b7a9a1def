// The change counters of the link tables: each save of a link adds one, so
// that a save of a link another user saved since it was loaded is refused.
// A stored row starts at 1; a record without a row counts as 0.
#include "links/inventory/data/InventoryLinksData.h"

namespace orv::schema::detail {

void appendInventoryLinkVersionSteps(QList<Step>& steps) {
  Step s;
  s.version = 2100;
  s.title = QStringLiteral("Change counters of the inventory and fixed-asset links");
  Column rowVersion;
  rowVersion.name = QStringLiteral("RowVersion");
  rowVersion.type = Type::Int;
  rowVersion.notNull = true;
  rowVersion.defaultSql = QStringLiteral("1");
  for (const char* t : {"VENDSUPPLIER", "VENDSUPPLIERFA", "CSTCTRLOCATION", "FADepartmentCstCtr", "tbinvclass_Link",
                        "tbInvClassLocation_Link", "FACategoryLink", "FAMajorCategoryLink"})
    s.addColumns << qMakePair(QString::fromLatin1(t), rowVersion);
  steps << s;
}

}  // namespace orv::schema::detail
