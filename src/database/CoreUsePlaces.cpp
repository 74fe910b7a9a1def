// The places of the application core's tables that hold an account, GL
// group, cost center or period, and those of the tables whose subsystems
// keep no data library of their own yet (disbursements, the ledger's
// figures, the hospital's and the inventory's links, the hospital system's
// files). A subsystem that takes its tables into its data library takes
// their places along.
#include "database/InUse.h"

namespace orv::database::detail {

// Hands UseList the tables and columns where a code of four kinds may be stored, each with the
// label a user reads. It takes no connection and reads no rows: table, column and condition are
// plain text, so the compiler cannot catch a name that differs from the schema. The kind strings
// tie this to CodeHolds.cpp, whose master table looks uses up by the same words. There a hit in a
// use list turns the refusal of a missing code from "not on file" into "no longer on file", so a
// column left out here can change that answer.
void contributeCoreUsePlaces() {
  // One entry covers one column, so a table with several account columns, such as SYS, repeats
  // under the same label. PARAMETERS needs the fourth element, a condition on its rows, because
  // ParamValue also holds other things: the demo's BIRVendorID row stores payee G0001, which must
  // not count as a use of an account G0001. A new parameter that holds an account has to join that
  // Code list to be found here.
  UseList::contribute(QStringLiteral("account"), {
      {"Check voucher lines", "CDBDT", "Code"},
      {"General ledger", "GL", "Code"},
      {"Checks", "CHECKS", "GLBank"},
      {"Vouchers paid", "APCDB", "ACCT"},
      {"Financial statement figures", "FinancialBalance", "Code"},
      {"Settings", "SYS", "APAcct"},
      {"Settings", "SYS", "CSHAcct"},
      {"Settings", "SYS", "ProfitLoss"},
      {"Settings", "SYS", "VATCode"},
      {"Settings", "SYS", "Vatable"},
      {"Settings", "SYS", "WTax"},
      {"Settings", "SYS", "EWTax"},
      {"Settings", "SYS", "ARAcct"},
      {"Settings", "SYS", "CRBAcct"},
      {"Settings", "SYS", "RetainedEarning"},
      {"Settings", "SYS", "FixedAsset"},
      {"Settings", "SYS", "AEAcct"},
      {"Settings", "SYS", "payAcct"},
      {"Settings", "SYS", "apnontrade"},
      // The parameters whose value is an account.
      {"Parameters", "PARAMETERS", "ParamValue",
       "Code IN ('DEPRECIATIONCODE', 'PFBANKCHARGECODE', 'PFHANDLINGCODE', 'PFHOUSECASECODE',"
       " 'DRPAYABLECODE', 'DRWTAXCODE', 'READERSFEEAPCODE', 'READERSFEECODE', 'COSTOFSERVICECODE',"
       " 'PURCHASEDISCOUNTCODE', 'FREEGOODSCODE', 'DONATIONCODE', 'ADVANCESTOSUPPLIERCODE',"
       " 'STALECHECKSAPCODE', 'DISCHARGECODE', 'CAPITALGOODSINPUTTAXCODE')"},
      {"Hospital upload", "tbUploadData", "AccountCode"},
      {"Revenue code links", "RevenueCode", "ChargeInAcct"},
      {"Revenue code links", "RevenueCode", "ChargeOutAcct"},
      {"Revenue code links", "RevenueCode", "CashAcct"},
      {"Card links", "CardLink", "GLCode"},
      {"Petty cash funds", "PC_FundCodes", "OTaxacct"},
      {"Payroll code links", "Payroll_Codes_Link", "aCode"},
      {"Business class links", "tbVUNO_Acct_CodeLink", "ACode"},
      {"Professional fees", "PFVoucherDetails", "DrCode"},
      {"Inventory location links", "CSTCTRLOCATION", "INVCODE"},
      {"Inventory location links", "CSTCTRLOCATION", "GLCODE"},
      {"Inventory location links", "CSTCTRLOCATION", "COSTCODE"},
      {"Inventory location links", "CSTCTRLOCATION", "FreeGoodsCode"},
      {"Inventory location links", "CSTCTRLOCATION", "DonationCode"},
      {"Inventory location links", "CSTCTRLOCATION", "InputTaxCode"},
      {"Inventory location links", "CSTCTRLOCATION", "RetailCode"},
      {"Item class links", "tbinvclass_Link", "PurchaseCode"},
      {"Item class links", "tbinvclass_Link", "RetailCode"},
      {"Item class links", "tbinvclass_Link", "ExpenseCode"},
      {"Item class links", "tbinvclass_Link", "CostCode"},
      {"Item class links by location", "tbInvClassLocation_Link", "PurchaseCode"},
      {"Item class links by location", "tbInvClassLocation_Link", "RetailCode"},
      {"Item class links by location", "tbInvClassLocation_Link", "ExpenseCode"},
      {"Item class links by location", "tbInvClassLocation_Link", "CostCode"},
      {"Fixed asset category links", "FACategoryLink", "PurchaseCode"},
      {"Fixed asset category links", "FACategoryLink", "AccDepCode"},
      {"Fixed asset major category links", "FAMajorCategoryLink", "PurchaseCode"},
      {"Fixed asset major category links", "FAMajorCategoryLink", "AccDepCode"},
      {"Hospital AR codes", "BUILD_FILE.tbCoARCode", "DebitCode"},
      {"Hospital AR codes", "BUILD_FILE.tbCoARCode", "CreditCode"},
      {"Hospital deposit banks", "BUILD_FILE.tbCoBank", "Acct"},
      {"Hospital companies", "BUILD_FILE.tbCoCompany", "ARGL"},
      {"Hospital revenue codes", "BUILD_FILE.tbCoRevenueCode", "GLCode"},
      {"Hospital revenue items", "BUILD_FILE.tbCoRevenueItem", "GLCode"},
  });
  // CashInBank sits in the same SYS table as the account settings above but holds a group code, so
  // it is listed under this kind and not among the accounts.
  UseList::contribute(QStringLiteral("GL group"), {{"Settings", "SYS", "CashInBank"}});
  // The column name alone does not tell the kind: aCode is a cost center in Payroll_Dept_Link but
  // an account in Payroll_Codes_Link, whose cost center is DefaultDept.
  UseList::contribute(QStringLiteral("cost center"), {
      {"ledger", "GL", "Dept"},
      {"check voucher lines", "CDBDT", "Dept"},
      {"financial statement figures", "FinancialBalance", "Dept"},
      {"revenue codes", "RevenueCode", "Dept"},
      {"payroll department links", "Payroll_Dept_Link", "aCode"},
      {"payroll code links", "Payroll_Codes_Link", "DefaultDept"},
      {"inventory location links", "CSTCTRLOCATION", "CSTCTR"},
      {"fixed-asset department links", "FADepartmentCstCtr", "CstCtr"},
      {"charge-slip suffixes", "BUILD_FILE.tbCoChargeSlipSuffix", "CstCtr"},
  });
  // Check vouchers carry the period on their header, CDB, while their accounts and cost centers
  // are on the lines in CDBDT. holdCodes returns before its refusal for periods, so these places
  // do not shape a "not on file" message.
  UseList::contribute(QStringLiteral("period"), {
      {"ledger", "GL", "Period"},
      {"check vouchers", "CDB", "Period"},
  });
}

}  // namespace orv::database::detail
