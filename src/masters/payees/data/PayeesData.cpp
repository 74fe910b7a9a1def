// The registration of the data of masters/payees: the payees, payable types, terms and tax codes.
#include "masters/payees/data/PayeesData.h"
#include "database/InUse.h"

namespace orv::data {

// Hooks the payee data into the program: its procedures, its schema steps gathered into one
// contribution, its demo fill, and the places where its tables hold account codes.
void register_masters_payees() {
  database::registerPayeesProcedures();
  database::registerVendorsProcedures();
  schema::Contribution steps{QStringLiteral("masters/payees"), 700, 799, {}};
  schema::detail::appendPayeeSteps(steps.steps);
  schema::detail::appendPayeeListSteps(steps.steps);
  schema::detail::appendRowVersionSteps(steps.steps);
  schema::detail::appendVendorMaintenanceSteps(steps.steps);
  schema::detail::appendPayeePickSteps(steps.steps);
  schema::addSteps(std::move(steps));
  // The fill receives a date but drops it, as the demo payees do not depend on one.
  database::demo::addFill(30, [](db::Connection& c, const QDate&) { database::demo::fillPayees(c); });
  // Each entry gives a label, a table and a column; a new account column in these tables needs an
  // entry here.
  database::UseList::contribute(QStringLiteral("account"), {
      {"Payable types", "APTYPE", "AcctCode"},
      {"Payable types", "APTYPE", "APAcct"},
      {"Payable types", "APTYPE", "ITxAcctCode"},
      {"Payable types", "APTYPE", "DisAcctCode"},
      {"Tax codes", "WTAXCODE", "GLCode"},
      {"Check voucher withholding", "WTAX", "Acct"},
      {"Voucher withholding", "APWTAX", "Acct"},
  });
}

}  // namespace orv::data
