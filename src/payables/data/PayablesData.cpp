// The registration of the data of payables: the payables book: AP vouchers, their lines, documents,
// withholding and advances, and the AP reports.
#include "payables/data/PayablesData.h"
#include "database/InUse.h"

namespace orv::data {

// Hooks payables into the program's registries: stored procedures, schema steps, demo data and the
// lists of where a code is used.
void register_payables() {
  database::registerVouchersProcedures();
  database::registerPayablesProcedures();
  database::registerAPReportsProcedures();
  schema::Contribution steps{QStringLiteral("payables"), 900, 999, {}};
  // The three calls append to one list in this order, and the list is then moved away, so further
  // steps must be appended before addSteps.
  schema::detail::appendPayableSteps(steps.steps);
  schema::detail::appendVoucherEntrySteps(steps.steps);
  schema::detail::appendAPReportSteps(steps.steps);
  schema::addSteps(std::move(steps));
  // fillPayables links its vouchers to check vouchers that fillVouchers inserts, so those have to
  // be filled first.
  database::demo::addFill(60, database::demo::fillVouchers);
  database::demo::addFill(90, database::demo::fillPayables);
  // Each entry gives a label, a table and the column that holds the code.
  database::UseList::contribute(QStringLiteral("account"), {
      {"AP voucher lines", "APDT", "Code"},
      {"AP vouchers", "AP", "Acct"},
      {"Supplier documents", "INVOICE", "InvCode"},
      {"Advances to suppliers", "ADVANCES", "Code"},
      {"Other payables", "APOTHERS", "ACCT"},
      {"Payables ledger", "VouchersPayable", "Acct"},
  });
  database::UseList::contribute(QStringLiteral("cost center"), {
      {"AP vouchers", "AP", "Dept"},
      {"AP voucher lines", "APDT", "Dept"},
      {"supplier documents", "INVOICE", "CstCtr"},
  });
  database::UseList::contribute(QStringLiteral("period"), {
      {"AP vouchers", "AP", "Period"},
  });
}

}  // namespace orv::data
