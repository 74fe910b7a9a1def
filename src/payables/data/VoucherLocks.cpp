// The lock of many payable items at once, for the saves of paying documents.
#include <QJsonArray>
#include <QJsonDocument>

#include "payables/data/Payables.h"

namespace orv::database {

// Two saves that share vouchers take their row locks in the same order, AP before Vouchers, and so
// do not deadlock on each other. Outside a transaction the locks would end with the statement, so
// nothing is run.
void lockVouchersInOrder(db::Connection& c, const QStringList& vouchers) {
  if (!c.isPostgres() || c.TransactionLevel() == 0 || vouchers.isEmpty()) return;
  QStringList sorted;
  for (const QString& v : vouchers)
    if (!v.trimmed().isEmpty()) sorted << v.trimmed().toUpper();
  sorted.sort();
  sorted.removeDuplicates();
  // One JSON parameter carries any number of vouchers.
  const QString list =
      QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact));
  for (const char* table : {"AP", "Vouchers"})
    c.OpenRecordset(QStringLiteral("SELECT Voucher FROM %1 WHERE Voucher IN (SELECT CAST(b.value AS citext) FROM "
                                   "json_array_elements_text(CAST(? AS json)) AS b(value)) ORDER BY Voucher FOR UPDATE")
                        .arg(QLatin1String(table)),
                    db::Params{list});
}

}  // namespace orv::database
