/*
 * Turns a window entry and the text answers of its dialog into a CDReport, then passes that record
 * to the report service. The builders fill in the file, caption and values but open nothing
 * themselves. Values normally go by position, so their order in each list is part of the contract
 * with the report file; a few reports take them by key instead. openCDReport has to run before
 * showCDReport, because the viewer call carries only the caption and tree setting, not the file or
 * its values.
 */
#include "disbursements/vouchers/CDReports.h"

#include "app/clsBirSettings.h"
#include "app/modLookups.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"
#include "ui/modReportPrints.h"
#include "ui/modReports.h"

namespace orv::disbursements {

namespace {

// An answer past the end of the list reads as an empty string. This lets cdReport fetch four
// answers up front even when a dialog such as the period one hands over a single one.
QString cdAnswer(const QStringList& answers, int i) { return i < answers.size() ? answers[i] : QString(); }

// The hospital's registration row: registered name, city, taxpayer number.
struct CDRegistration {
  QString name, city, tin;
};
// Reads the row with the lowest RegID when there are several, and leaves all three texts empty
// when there is none. Trimming makes a name of blanks count as empty, which the fallback in
// endorsementReport depends on.
CDRegistration cdRegistration() {
  CDRegistration r;
  const auto rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT RegisteredName, Address2, TIN FROM tbBIRRegistration ORDER BY RegID"));
  if (!rs.Eof()) {
    r.name = rs.Text(0).trimmed();
    r.city = rs.Text(1).trimmed();
    r.tin = rs.Text(2).trimmed();
  }
  return r;
}

QString cdIso(const QDate& d) { return dates::isoDate(d); }

}  // namespace

// The number is the kind that the range dialog is opened with. An empty or unknown edition gives
// 3, in step with checkVoucherReport, which falls back to the plain layout for those.
int checkVoucherRangeKind(const QString& edition) { return edition == QLatin1String("3") ? 4 : 3; }

CDReport checkVoucherReport(const QString& edition, const QString& from, const QString& to, const QString& user,
                            const QString& reviewedBy) {
  CDReport r;
  r.entry = QStringLiteral("mnuChk6");
  r.procedure = QStringLiteral("mnuChk6_Click");
  const QString co = app::Company, ad = app::Address1;
  if (edition == QLatin1String("2") || edition == QLatin1String("3") || edition == QLatin1String("4") ||
      edition == QLatin1String("5")) {
    // These four editions differ only in their file: "4" opens ChkVoucher_Ver4.rpt. They share one
    // value order, with the two signatories ahead of the range.
    r.file = QStringLiteral("ChkVoucher_Ver%1.rpt").arg(edition);
    r.values = {co, ad, app::VerifiedBy, app::ApprovedBy, from, to};
  } else if (edition == QLatin1String("7")) {
    r.file = QStringLiteral("ChkVoucher_Ver7.rpt");
    // Here the range comes before the names, unlike the editions above, so the two lists can't be
    // merged.
    r.values = {co, ad, from, to, user, app::VerifiedBy, reviewedBy, app::ApprovedBy};
  } else {
    r.file = QStringLiteral("ChkVoucher.rpt");
    r.values = {co, ad, from, to};
  }
  r.documents = true;
  // The sub-report takes the same range as the main one, whichever edition was chosen.
  r.documentValues = {from, to};
  return r;
}

QString endorsementProposal() {
  const auto rs = app::DBConnection().OpenRecordset(QStringLiteral("SELECT CheckNo FROM SYS"));
  // A missing row or a null number counts as 1, so that one less gives zero. A CheckNo of 124
  // gives "000123"; six digits is a minimum width, and a longer number is not cut.
  const qint64 last = rs.Eof() || rs.Value(0).isNull() ? 1 : rs.Value(0).toLongLong();
  return QStringLiteral("%1").arg(last - 1, 6, 10, QLatin1Char('0'));
}

CDReport endorsementReport(const QString& from, const QString& to, const QDate& today) {
  const CDRegistration reg = cdRegistration();
  CDReport r;
  r.entry = QStringLiteral("mnuCheckEndorsement");
  r.procedure = QStringLiteral("Report_CheckEndorsement");
  r.file = QStringLiteral("ChkEndorsement.rpt");
  r.caption = QStringLiteral("CheckEndorsement");
  // The date goes in as finished text with a two-digit day, such as "March 05, 2024", while both
  // ends of the check range pass through unchanged.
  r.values = {app::Company, app::Address1, reg.name.isEmpty() ? app::Company : reg.name, reg.city,
              dates::format(today, QStringLiteral("MMMM dd, yyyy")), from, to};
  return r;
}

// Both dates are compared as days, so equal ends give the short form. March 1 and March 31, 2024
// give "From March 1, 2024 to March 31, 2024".
QString clearedRangeText(const QDate& first, const QDate& last) {
  if (first == last) return QStringLiteral("For ") + dates::format(first, QStringLiteral("MMMM d, yyyy"));
  return QStringLiteral("From ") + dates::format(first, QStringLiteral("MMMM d, yyyy")) + QStringLiteral(" to ") +
         dates::format(last, QStringLiteral("MMMM dd, yyyy"));
}

// The month is taken from the period's start date, and the title carries no year.
QString pfMonthTitle(const QString& period) {
  return QStringLiteral("FOR THE MONTH OF ") + dates::monthName(app::GetPeriodStartDate(period).month()).toUpper();
}

QStringList quarterDates(const QString& year, int quarter) {
  static const char* const kFirst[] = {"01/01/", "04/01/", "07/01/", "10/01/"};
  static const char* const kLast[] = {"03/31/", "06/30/", "09/30/", "12/31/"};
  // The quarter is held within 1 to 4 before it becomes an index, so text that toInt() reads as 0
  // gives the first quarter. Year "2024" with quarter 2 gives "04/01/2024" and "06/30/2024".
  const int q = qBound(1, quarter, 4) - 1;
  return {QString::fromLatin1(kFirst[q]) + year, QString::fromLatin1(kLast[q]) + year};
}

// Four entries report errors under a procedure name of their own; the rest add a suffix, so
// "mnuPFV2" becomes "mnuPFV2_Click".
QString cdReportProcedure(const QString& entry) {
  if (entry == QLatin1String("mnuRecon4")) return QStringLiteral("PrintClearedChecks");
  if (entry == QLatin1String("mnuStaledCheck")) return QStringLiteral("PrintStaledChecks");
  if (entry == QLatin1String("mnuClearedCheckDate")) return QStringLiteral("PrintClearedChecksDateRange");
  if (entry == QLatin1String("mnurpt3")) return QStringLiteral("CDBDetailedCrossTab");
  return entry + QStringLiteral("_Click");
}

CDReport cdReport(const QString& entry, const QStringList& answers) {
  CDReport r;
  r.entry = entry;
  r.procedure = cdReportProcedure(entry);
  const QString co = app::Company, ad = app::Address1;
  // The meaning of these four depends on the entry: a is a period, a year or a day according to
  // the dialog. Changing the order in which a dialog fills its answers means changing the matching
  // branch below.
  const QString a = cdAnswer(answers, 0), b = cdAnswer(answers, 1), c = cdAnswer(answers, 2), d = cdAnswer(answers, 3);
  // Switches the record to values by key. Both lists are paired by index when the report is
  // opened, so they must keep the same length and order.
  auto named = [&r](QStringList keys, QVariantList values) {
    r.named = true;
    r.keys = std::move(keys);
    r.values = std::move(values);
  };
  if (entry == QLatin1String("mnuRecon4") || entry == QLatin1String("mnuStaledCheck")) {
    const bool cleared = entry == QLatin1String("mnuRecon4");
    r.file = cleared ? QStringLiteral("ReconClearedChecks.rpt") : QStringLiteral("ReconStaledChecks.rpt");
    r.caption = cleared ? QStringLiteral("Cleared Checks") : QStringLiteral("Staled Checks");
    r.values = {co, ad, a, b, app::GetAcctName(b, QString()), ui::MonthEndingText(a)};
  } else if (entry == QLatin1String("mnuClearedCheckDate")) {
    r.file = QStringLiteral("ReconClearedChecksDateRange.rpt");
    r.caption = QStringLiteral("Cleared Checks");
    r.groupTree = true;
    // The days are parsed once and used twice: as the readable range for the heading and as ISO
    // text for the two date parameters.
    const QDate first = dates::parseDate(a), last = dates::parseDate(b);
    named({"HospitalName", "HospitalAddress", "@GLBank", "AccountName", "ReportRange", "@ReportDate1", "@ReportDate2"},
          {co, ad, c, app::GetAcctName(c, QString()), clearedRangeText(first, last), cdIso(first), cdIso(last)});
  } else if (entry == QLatin1String("mnuPFV2")) {
    r.file = QStringLiteral("ReportPFVoucher.rpt");
    r.caption = QStringLiteral("PF Vouchers");
    r.values = {co, ad, a};
  } else if (entry == QLatin1String("mnuReportPFMonthly") || entry == QLatin1String("mnuReportPFCertificateMonth")) {
    // A period becomes its first and last day, and both monthly reports take these ahead of the
    // hospital's name and address.
    const QString first = cdIso(app::GetPeriodStartDate(a)), last = cdIso(app::GetPeriodEndDate(a));
    if (entry == QLatin1String("mnuReportPFMonthly")) {
      r.file = QStringLiteral("ReportPFMonthly.rpt");
      r.values = {first, last, co, ad, pfMonthTitle(a)};
    } else {
      r.file = QStringLiteral("ReportPFCertificateMonth.rpt");
      r.caption = QStringLiteral("Certificate of Creditable Tax Withheld");
      r.values = {first, last, co, ad, app::ShownTin(cdRegistration().tin)};
    }
  } else if (entry == QLatin1String("mnuReportPFQuarterly") || entry == QLatin1String("mnuReportPFCertificate")) {
    // The answers are year, then quarter; the report receives the day range worked out from them.
    const QStringList range = quarterDates(a, b.toInt());
    if (entry == QLatin1String("mnuReportPFQuarterly")) {
      r.file = QStringLiteral("ReportPFQuarterly.rpt");
      r.caption = QStringLiteral("Quarterly Expanded Withholding Tax");
      r.values = {range[0], range[1], co, ad, b.toInt(), a};
    } else {
      r.file = QStringLiteral("ReportPFCertificate.rpt");
      r.caption = QStringLiteral("Certificate of Creditable Tax Withheld");
      r.values = {range[0], range[1], co, ad, app::ShownTin(cdRegistration().tin)};
    }
  } else if (entry == QLatin1String("mnuRFV3")) {
    r.file = QStringLiteral("ReportRFVoucher.rpt");
    r.caption = QStringLiteral("Readers Fee");
    r.values = {co, ad, a, b};
  } else if (entry == QLatin1String("mnurpt3")) {
    r.file = QStringLiteral("ReportCDDetailed_CrossTab.rpt");
    r.caption = QStringLiteral("CDB Detailed");
    r.values = {co, ad, a, b};
  } else if (entry == QLatin1String("mnuReportAnalysisAccount") || entry == QLatin1String("mnuReportAnalysisPayee")) {
    const bool account = entry == QLatin1String("mnuReportAnalysisAccount");
    r.file = account ? QStringLiteral("ReportAnalysisPerAccountTitleCDB.rpt") : QStringLiteral("ReportAnalysisPerPayeeCDB.rpt");
    r.caption = account ? QStringLiteral("Analysis per Account Title") : QStringLiteral("Analysis per Payee");
    // The empty sixth value holds a place, so that the name in d arrives as the seventh.
    r.values = {co, ad, a, b, c, QString(), d};
  } else if (entry == QLatin1String("mnuReportJournalBook")) {
    r.file = QStringLiteral("ReportJournalBookCDB.rpt");
    r.caption = QStringLiteral("Journal Book");
    r.values = {co, ad, a, b, QString(), QString()};
  } else if (entry == QLatin1String("mnuReportSummaryPostDatedChecks")) {
    r.file = QStringLiteral("ReportSummaryPostDatedChecks.rpt");
    // The dialog answers date first, but this report takes the bank code before the date. The
    // checks for release below use the same dialog and keep its order.
    r.values = {co, ad, b, a};
  } else if (entry == QLatin1String("mnuReportChecksForRelease")) {
    r.file = QStringLiteral("ReportChecksForRelease.rpt");
    r.caption = QStringLiteral("Summary of Checks for Release");
    r.values = {co, ad, a, b, c};
  } else if (entry == QLatin1String("mnuReportUnreleasedChecks")) {
    r.file = QStringLiteral("ReportUnreleasedChecks.rpt");
    r.caption = QStringLiteral("Summary of Unreleased Checks");
    r.values = {co, ad, b, a};
  } else if (entry == QLatin1String("mnuReportReleasedChecks")) {
    r.file = QStringLiteral("ReportReleasedChecks.rpt");
    r.caption = QStringLiteral("Summary of Released Checks");
    const QString range = QStringLiteral("From ") + dates::shownDate(dates::parseDate(a)) + QStringLiteral(" To ") +
                          dates::shownDate(dates::parseDate(b));
    // The range is passed twice, once as text to show and once as the two days as answered, with
    // the bank code between them.
    r.values = {co, ad, range, c, a, b};
  } else if (entry == QLatin1String("mnuCancelledChecks")) {
    r.file = QStringLiteral("ReportCancelledChecks.rpt");
    r.caption = QStringLiteral("Cancelled Checks");
    named({"Hospital", "Address", "@ReportDate1", "@ReportDate2"}, {co, ad, a, b});
  }
  return r;
}

void openCDReport(const CDReport& report) {
  const QString path = ui::ReportPath(report.file);
  if (report.named) {
    ui::ReportDictionary values;
    // Should values be shorter than keys, value(i) yields an invalid QVariant instead of reading
    // past the end.
    for (int i = 0; i < report.keys.size(); ++i) values.Add(report.keys[i], report.values.value(i));
    ui::OpenMainReport2(path, values);
  } else {
    ui::OpenMainReport(path, report.values);
  }
  // The sub-report belongs to the main report just opened, so this call comes last. Only
  // checkVoucherReport turns it on.
  if (report.documents) ui::OpenSubReport(QStringLiteral("Documents"), report.documentValues);
}

// Not printed at once, zoom 100, no file export.
void showCDReport(const CDReport& report) {
  ui::ShowReportViewer(report.groupTree, report.caption, false, QString(), QString(), 100, false, {});
}

}  // namespace orv::disbursements
