/*
 * Saves the four accounts of one item classification. The texts are checked before the transaction
 * opens; the classification and the accounts are checked inside it, and the row is written last,
 * so a refusal comes before any write.
 */
#include "links/inventory/ClassificationLink.h"

#include "database/ProcedureSupport.h"
#include "platform/runtime/StoredText.h"

namespace orv::links {

qint64 saveClassificationLink(db::Connection& c, const ClassificationLink& link) {
  const char* self = "saveClassificationLink";
  text::requireStorable(QStringLiteral("Description"), link.description);
  // given, labels, columns and stored share one order, matched by index; a new account must take
  // the same place in each.
  const QString given[] = {link.purchase, link.retail, link.expense, link.cost};
  const QString labels[] = {QStringLiteral("GL/Purchase"), QStringLiteral("GL/Withdraw Retail"),
                            QStringLiteral("GL/Withdraw Expense"), QStringLiteral("GL/Cost")};
  for (int i = 0; i < 4; ++i) text::requireStorableCode(labels[i], given[i]);
  db::Transaction t(c);
  const QString classID = link.classID.trimmed();
  if (classID.isEmpty()) database::refuse(self, QStringLiteral("Please select a record from the list first."));
  if (!c.Scalar(QStringLiteral("SELECT ItemClassificationID FROM INVENTORY.tbInvClassification "
                               "WHERE ItemClassificationID = ?"),
                db::Params{classID})
           .isValid())
    database::refuse(self, QStringLiteral("Classification %1 does not exist.").arg(classID));
  const QStringList columns{QStringLiteral("PurchaseCode"), QStringLiteral("RetailCode"), QStringLiteral("ExpenseCode"),
                            QStringLiteral("CostCode")};
  // Read before the accounts are checked, so that a code already held passes: a link storing cost
  // account 5049 can be saved again with 5049 after it has left the chart.
  const QStringList stored =
      database::storedLinkRow(c, QStringLiteral("tbinvclass_Link"), {QStringLiteral("ClassID")}, {classID}, columns);
  QVariantList accounts;
  for (int i = 0; i < 4; ++i)
    accounts << database::linkedCodeArg(c, self, database::LinkedCode::Account, given[i].trimmed(), stored.value(i));
  database::LinkRowWrite w{QStringLiteral("tbinvclass_Link"), {QStringLiteral("ClassID")}, {classID}, columns, accounts};
  // Used only when the row is first added; a later save leaves these columns alone.
  w.newColumns = {QStringLiteral("ClassDesc"), QStringLiteral("Code"), QStringLiteral("CodeDesc")};
  w.newValues = {link.description.trimmed(), QString(), QString()};
  const qint64 version = database::writeLinkRow(c, self, w, link.rowVersion);
  t.commit();
  return version;
}

}  // namespace orv::links
