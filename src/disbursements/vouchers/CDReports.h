#pragma once
// The disbursement book's report prints: what each entry of the CD window
// hands its report (file, values, caption), built from the answers of its
// dialog, and the opening and showing of it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace orv::disbursements {

struct CDReport {
  QString entry;      // the window's entry ("mnuChk6" …)
  QString procedure;  // the handler named by the error box
  QString file;
  QString caption;
  bool named = false;  // values by name (keys) rather than by position
  QStringList keys;
  QVariantList values;
  bool groupTree = false;
  // The check vouchers' "Documents" sub-report, given these values when set.
  bool documents = false;
  QVariantList documentValues;
};

// The check voucher print of an edition (ChkVoucherVersion): "3" asks
// printed check voucher numbers, every other edition check voucher numbers.
int checkVoucherRangeKind(const QString& edition);
// The file and values of an edition for the range; user is the signed-in
// user's name, reviewedBy the parameters' reviewer.
CDReport checkVoucherReport(const QString& edition, const QString& from, const QString& to, const QString& user,
                            const QString& reviewedBy);

// The endorsement's proposal for both ends of its check range: the settings
// row's CheckNo less one ("000000" without a number).
QString endorsementProposal();
// The endorsement of the checks of the range, dated `today`; the hospital's
// registered name (else Company) and city (its registration's Address2).
CDReport endorsementReport(const QString& from, const QString& to, const QDate& today);

// "For <date>" for one day, else "From <first> to <second>".
QString clearedRangeText(const QDate& first, const QDate& last);
// "FOR THE MONTH OF " and the period's month in capitals.
QString pfMonthTitle(const QString& period);
// A quarter's first and last day as "MM/dd/yyyy".
QStringList quarterDates(const QString& year, int quarter);

// Every other print of the window from its dialog's answers, in the order the
// dialog hands them (dates and codes as text):
//   mnuRecon4, mnuStaledCheck: period, GL account
//   mnuClearedCheckDate: first day, last day ("yyyy-MM-dd"), GL account
//   mnuPFV2: report date
//   mnuReportPFMonthly, mnuReportPFCertificateMonth: period
//   mnuReportPFQuarterly, mnuReportPFCertificate: year, quarter
//   mnuRFV3, mnurpt3, mnuReportJournalBook, mnuCancelledChecks: first, last
//   mnuReportAnalysisAccount, mnuReportAnalysisPayee: first, last, code, name
//   mnuReportSummaryPostDatedChecks, mnuReportChecksForRelease,
//   mnuReportUnreleasedChecks: date, bank code, bank name
//   mnuReportReleasedChecks: first, last, bank code
// An entry it does not know gives an empty file.
CDReport cdReport(const QString& entry, const QStringList& answers);
// The procedure an entry's print is known by in the error box.
QString cdReportProcedure(const QString& entry);

// Opens the report through the report service (by position or by name, its
// "Documents" sub-report after it), and shows it in the viewer.
void openCDReport(const CDReport& report);
void showCDReport(const CDReport& report);

}  // namespace orv::disbursements
