// The revenue codes of the hospital system and their items, with the links
// this system keeps for them: the accounts, department and readers'-fee
// share of RevenueCode (the code's own row has ItemID ''), and the income
// accounts the client edition keeps in the hospital system's own tables.
#include "database/CodeHolds.h"
#include "hospital/links/data/HospitalLinksData.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// Codes_RevenueCode(''): one row per revenue code of the hospital system:
// RevenueID, ItemName, RWith ("Y" or "N", as the code says), the code's own
// links (ChargeInAcct, ChargeOutAcct, CashAcct, Dept: '' for none),
// RecordStatus ("I" inactive), RFAmountPercent and RFAmountFixed (Null for
// none), IncomeCode and IncomeDesc (the client edition's income account and
// its title); by code.
Recordset codesRevenueCode(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT R.RevenueID, COALESCE(R.Description, '') AS ItemName, "
      "CASE WHEN upper(COALESCE(R.WithItems, '')) = 'Y' THEN 'Y' ELSE 'N' END AS RWith, "
      "COALESCE(L.ChargeInAcct, '') AS ChargeInAcct, COALESCE(L.ChargeOutAcct, '') AS ChargeOutAcct, "
      "COALESCE(L.CashAcct, '') AS CashAcct, COALESCE(L.Dept, '') AS Dept, "
      "COALESCE(R.Status, '') AS RecordStatus, L.RFAmountPercent, L.RFAmountFixed, "
      "COALESCE(R.GLCode, '') AS IncomeCode, COALESCE(A.Description, '') AS IncomeDesc "
      "FROM BUILD_FILE.tbCoRevenueCode R "
      "LEFT JOIN RevenueCode L ON L.RevenueID = R.RevenueID AND L.ItemID = '' "
      "LEFT JOIN ACCTCODE A ON A.Code = R.GLCode "
      "ORDER BY R.RevenueID"));
}

// Codes_ItemCodes(code): one row per item of the revenue code, with the
// columns of both editions: ItemID and Code (the same), Description, the
// item's own links (ChargeInAcct, ChargeOutAcct, CashAcct, Dept, '' for
// none; RFAmountPercent, RFAmountFixed, Null for none), Status, IncomeCode
// and IncomeDesc; by description.
Recordset codesItemCodes(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral(
                             "SELECT I.ItemID, I.ItemID AS Code, COALESCE(I.Description, '') AS Description, "
                             "COALESCE(L.ChargeInAcct, '') AS ChargeInAcct, COALESCE(L.ChargeOutAcct, '') AS ChargeOutAcct, "
                             "COALESCE(L.CashAcct, '') AS CashAcct, COALESCE(L.Dept, '') AS Dept, "
                             "L.RFAmountPercent, L.RFAmountFixed, COALESCE(I.Status, '') AS Status, "
                             "COALESCE(I.GLCode, '') AS IncomeCode, COALESCE(A.Description, '') AS IncomeDesc "
                             "FROM BUILD_FILE.tbCoRevenueItem I "
                             "LEFT JOIN RevenueCode L ON L.RevenueID = I.RevenueID AND L.ItemID = I.ItemID "
                             "LEFT JOIN ACCTCODE A ON A.Code = I.GLCode "
                             "WHERE I.RevenueID = ? ORDER BY I.Description, I.ItemID"),
                         Params{codeArg(args, 0)});
}

// Codes_UpdateItemIncomeCodes(code, item, account): the item's income
// account; '' clears it. Refuses an item the hospital system does not hold
// and an account not in the chart (held until the caller commits).
Recordset codesUpdateItemIncomeCodes(Connection& c, const QVariantList& args) {
  const char* self = "Codes_UpdateItemIncomeCodes";
  const QString code = codeArg(args, 0);
  const QString item = codeArg(args, 1);
  const QString account = codeArg(args, 2);
  if (!c.Scalar(QStringLiteral("SELECT ItemID FROM BUILD_FILE.tbCoRevenueItem WHERE RevenueID = ? AND ItemID = ?"),
                Params{code, item})
           .isValid())
    refuse(self, QStringLiteral("Item %1 of revenue code %2 does not exist.").arg(quoted(item), quoted(code)),
           errNotOnFile);
  holdCodes(c, Master::Account, {account});
  c.Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoRevenueItem SET GLCode = ? WHERE RevenueID = ? AND ItemID = ?"),
            Params{account, code, item});
  return {};
}

}  // namespace

void registerRevenueLinkProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  const auto reads = CallAtomicity::RefusesBeforeWriting;
  ProcedureRegistry::add(QStringLiteral("Codes_RevenueCode"), codesRevenueCode, reads);
  ProcedureRegistry::add(QStringLiteral("Codes_ItemCodes"), codesItemCodes, reads);
  ProcedureRegistry::add(QStringLiteral("Codes_UpdateItemIncomeCodes"), codesUpdateItemIncomeCodes, reads);
}

}  // namespace orv::database
