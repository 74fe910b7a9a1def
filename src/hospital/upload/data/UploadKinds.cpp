/*
 * Holds the fixed table that drives each hospital upload and answers lookups in it. A kind number
 * leads through uploadKind to one row, whose fields name the procedure, book, check and report to
 * use. The pairs in overlappingKinds are kept apart from the table, so a new kind that shares rows
 * with another needs an entry in both.
 */
#include "hospital/upload/data/UploadKinds.h"

namespace orv::database {

namespace {
using S = UploadSwitch;
using A = UploadArgs;
// Rows are filled by position in the order of UploadKind's fields; two neighbouring strings
// swapped would still compile. The sixth value is the kind the rows are staged under: 19 carries
// 1, so keepOpenItems reads its lines under 1.
const QList<UploadKind> kKinds = {
    {1, "Daily Charges", S::Revenue, "sp_IncomeUpload", A::DayDayAR, 1, "AR", "sp_CheckUpload", false,
     "MissingGL.rpt", false},
    {19, "Daily Charges (Grouped by Revenue)", S::RevenueGroup, "sp_IncomeUpload", A::DayDayAR, 1, "AR",
     "sp_CheckUpload", false, "MissingGL.rpt", false},
    {2, "Discharged Patient", S::Always, "sp_DischargedUpload", A::Day, 2, "AR", "sp_CheckUpload_Discharged", false,
     "MissingGL_Discharged.rpt", false},
    {4, "Cashier Collection", S::Collection, "sp_CollectionUpload", A::DayCRB, 4, "CR", "sp_CheckUpload", false,
     "MissingGL.rpt", false},
    {20, "Cashier Collection (Grouped by Revenue)", S::CollectionGroup, "sp_CollectionUpload", A::DayCRB, 4, "CR",
     "sp_CheckUpload", false, "MissingGL.rpt", false},
    {15, "Pharmacy Cash Collection", S::PharmacyCollection, "sp_PharmacyCollectionUpload", A::DayCRB, 15, "CR",
     "sp_CheckUpload", false, "MissingGL.rpt", false},
    {12, "Bank Deposit", S::Always, "sp_BankDeposit_Upload", A::Day, 12, "CR", "sp_CheckUpload", false,
     "MissingGL.rpt", false},
    {13, "Inventory Stock Issuance (Retail)", S::Always, "sp_Upload_Inv_StockIssuance_Daily", A::DayEmptyY, 13, "JV",
     "sp_CheckUpload_WD", false, "MissingGL_WD.rpt", true},
    {14, "Inventory Stock Issuance (Consumption)", S::Always, "sp_Upload_Inv_StockIssuance_Daily", A::DayEmptyN, 14,
     "JV", "sp_CheckUpload_WD", false, "MissingGL_WD.rpt", true},
    {11, "Cost of Sales", S::Always, "sp_COSUpload", A::Day, 11, "JV", "sp_CheckUpload_COS", true,
     "MissingGL_COS.rpt", true},
    {10, "Payroll", S::Always, "sp_payroll_Upload", A::Day, 10, "JV", "sp_CheckUploadPayroll", false, "", false},
    {21, "Readers Fee", S::Always, "sp_ReadersFeeUpload", A::Day, 21, "JV", "sp_CheckUpload", false, "MissingGL.rpt",
     false},
    {25, "Depreciation", S::DepreciationCode, "sp_DepreciationUpload", A::Month, 25, "JV",
     "sp_CheckUpload_Depreciation", false, "MissingGL_Depreciation.rpt", false},
    {3, "", S::Never, "Reports..spReports_CorrectionUpload", A::DayMode, 3, "JV", "sp_CheckUpload", false,
     "MissingGL.rpt", false},
    {6, "", S::Never, "Reports..spReports_RefundUpload", A::DayMode, 6, "JV", "sp_CheckUpload", false,
     "MissingGL.rpt", false},
    {7, "", S::Never, "Reports..spReports_DiscountUpload", A::DayMode, 7, "JV", "sp_CheckUpload", false,
     "MissingGL.rpt", false},
    {8, "", S::Never, "sp_Upload_Inv_StockIssuance_Daily", A::DayEmpty, 8, "JV", "sp_CheckUploadInv_StockIssuance_Daily",
     true, "MissingGL_WD.rpt", true},
};
}  // namespace

const QList<UploadKind>& uploadKinds() { return kKinds; }

// The pointer leads into the constant table, so it stays valid while the program runs and must not
// be deleted.
const UploadKind* uploadKind(int kind) {
  for (const UploadKind& k : kKinds)
    if (k.kind == kind) return &k;
  // The numbers have gaps: 5 and 9, for instance, end here.
  return nullptr;
}

// Kept symmetric by hand: 8 names 13 and 14, and each of them names 8. 13 and 14 do not name each
// other, so one day can hold both.
QList<int> overlappingKinds(int kind) {
  switch (kind) {
    case 1: return {19};
    case 19: return {1};
    case 4: return {20};
    case 20: return {4};
    case 8: return {13, 14};
    case 13:
    case 14: return {8};
    default: return {};
  }
}

// Kinds 3, 6 and 7 give an empty text, but overlappingKinds returns none of them.
QString uploadedAsText(const UploadKind& k) {
  return k.kind == 8 ? QStringLiteral("Inventory Stock Issuance (Retail and Consumption)") : k.ListText();
}

}  // namespace orv::database
