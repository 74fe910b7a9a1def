// The settings row of SYS and the settings globals filled from it.
#include "app/module1.h"
#include "app/PayablesAccount.h"
#include "database/PayablesLines.h"
#include "platform/runtime/AppError.h"

namespace orv::app {

QString Company, Address1, APAcct, VATCode, Vatable, sw_CheckNo, sw_ChkPrint, sw_APVPrint, sw_APVNo, Client, YearType,
    ProfitLoss, CashInBank, CSHAcct, sw_Compare, sw_wDirect, SW_CV, ApprovedBy, CDBClerk, CDBClerkName, Postedby,
    VerifiedBy, WTax, EWTax, CRBAcct, ARAcct, APPERIOD, glperiod, CDBPERIOD, PreparedBy, apnontrade, rptpdstart,
    rptpdEnd, RetainedEarning, AEAcct, payAcct, FixedAsset;

// Reads the row with the lowest SysID and overwrites the globals from it. Nothing is cleared
// first: with no row in SYS, every global keeps the value it had.
void ResetGlobalVariables() {
  try {
    const auto rs = DBConnection().OpenRecordset(QStringLiteral("SELECT * FROM SYS ORDER BY SysID"));
    if (rs.Eof()) return;
    // In this order: a failing column leaves the globals before it filled.
    const std::pair<QString*, const char*> columns[] = {
        {&Company, "Company"},         {&Address1, "Address1"},       {&APAcct, "APAcct"},
        {&VATCode, "VATCode"},         {&Vatable, "Vatable"},         {&sw_CheckNo, "sw_CheckNo"},
        {&sw_ChkPrint, "sw_ChkPrint"}, {&sw_APVPrint, "sw_APVPrint"}, {&sw_APVNo, "sw_APVNo"},
        {&Client, "Client"},           {&YearType, "YearType"},       {&ProfitLoss, "ProfitLoss"},
        {&CashInBank, "CashInBank"},   {&CSHAcct, "CSHAcct"},         {&sw_Compare, "sw_Compare"},
        {&sw_wDirect, "sw_wDirect"},   {&SW_CV, "SW_CV"},             {&ApprovedBy, "ApprovedBy"},
        {&CDBClerk, "CDBClerk"},       {&CDBClerkName, "CDBClerkName"}, {&Postedby, "Postedby"},
        {&VerifiedBy, "VerifiedBy"},   {&WTax, "WTax"},               {&EWTax, "EWTax"},
        {&CRBAcct, "CRBAcct"},         {&ARAcct, "ARAcct"},           {&APPERIOD, "APPERIOD"},
        {&glperiod, "glperiod"},       {&CDBPERIOD, "CDBPERIOD"},     {&PreparedBy, "PreparedBy"},
        {&apnontrade, "apnontrade"},   {&rptpdstart, "rptpdstart"},   {&rptpdEnd, "rptpdEnd"},
        {&RetainedEarning, "RetainedEarning"}, {&AEAcct, "AEAcct"},   {&payAcct, "payAcct"},
        {&FixedAsset, "FixedAsset"},
    };
    for (const auto& [global, column] : columns) *global = rs.Text(QString::fromLatin1(column));
  }
  ORV_CATCH_RETHROW("module1", "ResetGlobalVariables")
}

// Blanks around either code are dropped, so with APAcct "2010 " both "" and "2010" give "2010".
// The result is empty only when both codes are blank.
QString VoucherPayablesAccount(const QString& acct) {
  const QString own = acct.trimmed();
  return own.isEmpty() ? APAcct.trimmed() : own;
}

// A voucher that names no account falls back to APAcct and so counts as trade. The test for an
// empty APAcct is needed because two blank codes would otherwise compare equal and make such a
// voucher trade with no account set. Letter case is ignored.
bool IsTradeAccount(const QString& acct) {
  const QString trade = APAcct.trimmed();
  return !trade.isEmpty() && VoucherPayablesAccount(acct).compare(trade, Qt::CaseInsensitive) == 0;
}

// Loads the payable accounts once, then filters the codes against that list in memory.
QStringList PayablesAccountsMoved(db::Connection& c, const QStringList& codes) {
  QStringList payables;
  for (auto rs = c.OpenRecordset(database::payablesLineAccountsSql()); !rs.Eof(); rs.MoveNext())
    payables << rs.Text(0).trimmed();
  QStringList out;
  for (const QString& code : codes) {
    const QString own = code.trimmed();
    // Both tests ignore case and the first spelling stays: with 2010a payable, the codes "2010A ",
    // "5000", "2010a" give just "2010A".
    if (own.isEmpty() || !payables.contains(own, Qt::CaseInsensitive) || out.contains(own, Qt::CaseInsensitive))
      continue;
    out << own;
  }
  return out;
}

}  // namespace orv::app
