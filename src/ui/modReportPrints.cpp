/*
 * Prints accounting reports by gathering each report's values and handing them to the viewer. A
 * print function takes the report context, works out the report file and the texts shown on it,
 * opens the main report with those values, opens any subreports, and shows the viewer last. Values
 * go either by name in a ReportDictionary or by position in a list. The helpers at the top supply
 * account names and period end dates through callbacks that the context may leave unset. Errors
 * pass on to the caller through ORV_CATCH_RETHROW, which names the function.
 */
#include "ui/modReportPrints.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "ui/modReports.h"

namespace orv::ui {
namespace {

// Without a lookup in the context the report is still printed, with an empty account name.
QString accountName(const ReportContext& c, const QString& account) {
  return c.accountName ? c.accountName(account) : QString();
}

QDate periodEnd(const ReportContext& c, const QString& period) {
  // The context's own calendar goes first, and its date is returned as it comes; the checks below
  // apply to the fallback alone.
  if (c.periodEndDate) return c.periodEndDate(period);
  bool numeric = false;
  period.toInt(&numeric);
  // The fallback takes six characters that read as a number. "12345" and "ABCDEF" both leave the
  // date invalid and end in the error below.
  const QDate d = numeric && period.size() == 6 ? dates::periodEnd(period) : QDate();
  if (!d.isValid())
    throw AppError(errInvalidArgument, QStringLiteral("Orvanta.modReports"),
                   QStringLiteral("Period ") + QChar(171) + period + QChar(187) + QStringLiteral(" is not valid."));
  return d;
}

// No report is passed along: the viewer shows what was opened before, so this has to be the last
// step of a print.
void show(const QString& caption) {
  ShowReportViewer(false, caption, false, QString(), QString(), 100, false, reports::ExportQuery());
}

}  // namespace

// A period that ends on February 29, 2024 gives "Month Ending February 29, 2024". One that cannot
// be read throws, and the callers below ask for this text before they open their report.
QString MonthEndingText(const QString& period) {
  return QStringLiteral("Month Ending ") + dates::format(periodEnd(reportContext(), period), QStringLiteral("MMMM dd, yyyy"));
}

void rptAPVoucher(const QString& firstVoucher, const QString& lastVoucher) {
  try {
    // A changed voucher-report setting takes effect at once.
    if (reportContext().reloadParameters) reportContext().reloadParameters();
    // Taken after the reload, so the report path and the names below come from the settings just
    // read.
    const ReportContext& c = currentReportContext();
    const QString path = ReportPath(c.reportAPVoucher);
    // Trimmed once here, so the main report and its subreports get the same voucher range.
    const QString v1 = firstVoucher.trimmed();
    const QString v2 = lastVoucher.trimmed();
    ReportDictionary values;
    values.Add(QStringLiteral("HospitalName"), c.hospitalName);
    values.Add(QStringLiteral("HospAddress"), c.hospitalAddress);
    values.Add(QStringLiteral("PostedBy"), c.postedBy);
    values.Add(QStringLiteral("NotedBy"), c.verifiedBy);
    values.Add(QStringLiteral("ApprovedBy"), c.approvedBy);
    values.Add(QStringLiteral("@Type"), QStringLiteral("1"));
    values.Add(QStringLiteral("@Voucher1"), v1);
    values.Add(QStringLiteral("@Voucher2"), v2);
    OpenMainReport2(path, values);
    // Each subreport's name with its @Type. The main report uses type 1, and these use 3 to 6 for
    // the same vouchers.
    const std::pair<const char*, const char*> subs[] = {{"Documents", "3"}, {"Details", "4"}, {"PF", "5"}, {"Invoices", "6"}};
    ReportDictionary sub;
    for (const auto& [name, type] : subs) {
      // One dictionary serves all the subreports; emptying it keeps the last one's values from
      // meeting the new ones under the same names.
      sub.RemoveAll();
      sub.Add(QStringLiteral("@Type"), QString::fromLatin1(type));
      sub.Add(QStringLiteral("@Voucher1"), v1);
      sub.Add(QStringLiteral("@Voucher2"), v2);
      // Subreports belong to the report opened last, so they follow OpenMainReport2 and come
      // before the viewer.
      OpenSubReport2(QString::fromLatin1(name), sub);
    }
    show(QStringLiteral("AP Voucher"));
  }
  ORV_CATCH_RETHROW("modReports", "rptAPVoucher")
}

void rptChkPrintingBank(int bankCode, const QString& firstCheck, const QString& lastCheck) {
  try {
    const ReportContext& c = currentReportContext();
    // A bank may have a check layout of its own. No lookup, or a blank answer from it, leads to
    // the common file.
    QString file = c.bankCheckReport ? c.bankCheckReport(bankCode) : QString();
    if (file.trimmed().isEmpty()) file = QStringLiteral("ChkPrinting_Bank.rpt");
    // The report takes the bank's number under two names, @BankID and @GLBank, and both have to be
    // filled.
    const QString bank = QString::number(bankCode);
    ReportDictionary values;
    values.Add(QStringLiteral("HospitalName"), c.hospitalName);
    values.Add(QStringLiteral("HospAddress"), c.hospitalAddress);
    values.Add(QStringLiteral("NotedBy"), c.verifiedBy);
    values.Add(QStringLiteral("ApprovedBy"), c.approvedBy);
    values.Add(QStringLiteral("@Check1"), firstCheck);
    values.Add(QStringLiteral("@Check2"), lastCheck);
    values.Add(QStringLiteral("@BankID"), bank);
    values.Add(QStringLiteral("PostedBy"), c.postedBy);
    values.Add(QStringLiteral("@GLBank"), bank);
    OpenMainReport2(ReportPath(file), values);
    show(QStringLiteral("Check Printing"));
  }
  ORV_CATCH_RETHROW("modReports", "rptChkPrintingBank")
}

void PrintRFVoucher(const QString& voucher) {
  try {
    const ReportContext& c = currentReportContext();
    // These values have no names: their order is what ties them to the report's parameters, so it
    // has to change together with the report file.
    OpenMainReport(ReportPath(QStringLiteral("ReportRFVoucherSingle.rpt")), {c.hospitalName, c.hospitalAddress, voucher});
    show(QStringLiteral("Voucher"));
  }
  ORV_CATCH_RETHROW("modReports", "PrintRFVoucher")
}

void PrintOutstandingChecks(const QString& period, const QString& glBank, const QString& asOf) {
  try {
    const ReportContext& c = currentReportContext();
    QString file, range;
    // An empty asOf chooses the report for a whole period, any other text the one as of a date.
    // Each has its own file and its own range text.
    if (asOf.isEmpty()) {
      file = QStringLiteral("ReconOutstandingChecks.rpt");
      range = MonthEndingText(period);
    } else {
      file = QStringLiteral("ReconOutstandingChecksByDate.rpt");
      const QDate d = dates::parseDate(asOf);
      // Refused before the report is opened, so a date that cannot be read brings up no viewer.
      if (!d.isValid()) throw AppError(errTypeMismatch, QStringLiteral("Orvanta.modReports"), QStringLiteral("Type mismatch"));
      range = dates::format(d, QStringLiteral("MMMM dd, yyyy"));
    }
    ReportDictionary values;
    values.Add(QStringLiteral("HospitalName"), c.hospitalName);
    values.Add(QStringLiteral("HospitalAddress"), c.hospitalAddress);
    // Both reports get both values: the period is passed even when a date decides, and @PeriodDate
    // is empty for the report by period.
    values.Add(QStringLiteral("@Period"), period);
    values.Add(QStringLiteral("@GLBank"), glBank);
    values.Add(QStringLiteral("AccountName"), accountName(c, glBank));
    values.Add(QStringLiteral("ReportRange"), range);
    // The text goes on as the caller wrote it; the parsed date serves just the printed range.
    values.Add(QStringLiteral("@PeriodDate"), asOf);
    OpenMainReport2(ReportPath(file), values);
    show(QStringLiteral("Outstanding Checks"));
  }
  ORV_CATCH_RETHROW("modReports", "PrintOutstandingChecks")
}

void PrintBankReconReport(const QString& period, const QString& glBank) {
  try {
    const ReportContext& c = currentReportContext();
    // Six values by position. The account name and the month text are worked out while the list is
    // built, so a bad period throws before the report is opened.
    OpenMainReport(ReportPath(QStringLiteral("BankReconReport.rpt")),
                   {c.hospitalName, c.hospitalAddress, period, glBank, accountName(c, glBank), MonthEndingText(period)});
    show(QStringLiteral("Bank Recon Report"));
  }
  ORV_CATCH_RETHROW("modReports", "PrintBankReconReport")
}

void PrintClearedBankTransactions(const QDate& first, const QDate& last, const QString& glBank) {
  try {
    const ReportContext& c = currentReportContext();
    QString range = QStringLiteral("For ") + dates::format(first, QStringLiteral("MMMM d, yyyy"));
    // A single day is printed once: "For March 1, 2024". Two different days give "For March 1,
    // 2024 to March 15, 2024".
    if (first != last) range += QStringLiteral(" to ") + dates::format(last, QStringLiteral("MMMM d, yyyy"));
    ReportDictionary values;
    values.Add(QStringLiteral("HospitalName"), c.hospitalName);
    values.Add(QStringLiteral("HospitalAddress"), c.hospitalAddress);
    values.Add(QStringLiteral("@GLBank"), glBank);
    values.Add(QStringLiteral("AccountName"), accountName(c, glBank));
    values.Add(QStringLiteral("ReportRange"), range);
    // The report selects by these ISO texts, while ReportRange is just the wording printed. The
    // two dates are passed in the order given, without a check that first comes before last.
    values.Add(QStringLiteral("@ReportDate1"), dates::isoDate(first));
    values.Add(QStringLiteral("@ReportDate2"), dates::isoDate(last));
    OpenMainReport2(ReportPath(QStringLiteral("ReconClearedBankTransactions.rpt")), values);
    show(QStringLiteral("Cleared Transactions"));
  }
  ORV_CATCH_RETHROW("modReports", "PrintClearedBankTransactions")
}

void ReconDepositInTransitByDate(const QString& glBank, const QDate& asOf) {
  try {
    const ReportContext& c = currentReportContext();
    ReportDictionary values;
    values.Add(QStringLiteral("HospitalName"), c.hospitalName);
    values.Add(QStringLiteral("HospitalAddress"), c.hospitalAddress);
    values.Add(QStringLiteral("@GLBank"), glBank);
    values.Add(QStringLiteral("AccountName"), accountName(c, glBank));
    // June 5, 2024 is printed as "For the period ending June 5, 2024"; the same day goes to the
    // report in ISO form as @PeriodDate.
    values.Add(QStringLiteral("ReportRange"),
               QStringLiteral("For the period ending ") + dates::format(asOf, QStringLiteral("MMMM d, yyyy")));
    values.Add(QStringLiteral("@PeriodDate"), dates::isoDate(asOf));
    OpenMainReport2(ReportPath(QStringLiteral("ReconDepositInTransitByDate.rpt")), values);
    // This print gives the viewer an empty caption.
    show(QString());
  }
  ORV_CATCH_RETHROW("modReports", "ReconDepositInTransitByDate")
}

}  // namespace orv::ui
