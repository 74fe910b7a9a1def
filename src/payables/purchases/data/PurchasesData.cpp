// The registration of the data of the purchase documents.
#include "payables/purchases/data/PurchasesData.h"

namespace orv::data {

void register_payables_purchases() {
  database::registerPurchaseProcedures();
  schema::Contribution steps{QStringLiteral("payables/purchases"), 1300, 1399, {}};
  schema::detail::appendPurchaseSteps(steps.steps);
  schema::addSteps(std::move(steps));
  // After every other part of the demo, so that the numbers the others draw
  // stay as they were.
  database::demo::addFill(99, database::demo::fillPurchases);
  database::demo::addFill(100, database::demo::fillSupplierVoucher);
}

}  // namespace orv::data
