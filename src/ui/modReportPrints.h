#pragma once
#include <QDate>
#include <QString>

namespace orv::ui {

// Fixed reports printed in one call: each composes its report's values, runs
// the report service from ReportPath to the viewer, and returns when the user
// closes the viewer. They read the hospital's name, address and signatories
// and their look-ups from the report context (see modReports.h).
void rptAPVoucher(const QString& firstVoucher, const QString& lastVoucher);
void rptChkPrintingBank(int bankCode, const QString& firstCheck, const QString& lastCheck);
void PrintRFVoucher(const QString& voucher);
// asOf: "yyyy-MM-dd", or empty for the period's month end.
void PrintOutstandingChecks(const QString& period, const QString& glBank, const QString& asOf);
void PrintBankReconReport(const QString& period, const QString& glBank);
void PrintClearedBankTransactions(const QDate& first, const QDate& last, const QString& glBank);
void ReconDepositInTransitByDate(const QString& glBank, const QDate& asOf);

// "Month Ending " and the period's last day as "MMMM dd, yyyy".
QString MonthEndingText(const QString& period);

}  // namespace orv::ui
