#include "books/journal/BookReports.h"

#include <QFileInfo>

#include "app/clsParameters.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "ui/dialogs/frmSelectDate.h"
#include "ui/dialogs/frmSelectDateEntity.h"
#include "ui/dialogs/frmSelectPeriod.h"
#include "ui/modReports.h"

namespace orv::books::journal {

namespace {

using app::BookCode;

bool isBook(const char* code) { return BookCode == QLatin1String(code); }

// Opens a report by position and shows it (never printed at once, zoom 100,
// no export).
void showReport(const QString& file, const QVariantList& values, bool groupTree, const QString& caption) {
  ui::OpenMainReport(ui::ReportPath(file), values);
  ui::ShowReportViewer(groupTree, caption, false, QString(), QString(), 100, false, {});
}

// A date range ("yyyy-MM-dd") without the server-date check.
bool askDates(QString& start, QString& end) {
  bool checkServerDate = false;
  return forms::instance<ui::dialogs::frmSelectDate>().ShowDialog(start, end, checkServerDate);
}

// The book reports over a date range: start, end, the hospital's name and
// address, and the two dates joined into the range text.
void printDateRange(const QString& file, const QString& joiner, bool groupTree, const QString& caption) {
  QString start, end;
  if (!askDates(start, end)) return;
  showReport(file, {start, end, app::Company, app::Address1, start + joiner + end}, groupTree, caption);
}

// The edition of a detailed book ("1" is handed to the period dialog
// before this): "2", "3", and any other text the fourth.
QString editionFile(const QString& stem, const QString& version) {
  const QString edition = version == QLatin1String("2")   ? QStringLiteral("2")
                          : version == QLatin1String("3") ? QStringLiteral("3")
                                                          : QStringLiteral("4");
  return QStringLiteral("%1_Ver%2.rpt").arg(stem, edition);
}

void analysisPerAccountTitle() {
  QString start, end, code, title;
  if (!forms::instance<ui::dialogs::frmSelectDateEntity>().ShowDialogAccount(start, end, code, title)) return;
  const QString file = isBook("AR")   ? QStringLiteral("ReportAnalysisPerAccountTitleAR.rpt")
                       : isBook("CR") ? QStringLiteral("ReportAnalysisPerAccountTitleCRB.rpt")
                                      : QStringLiteral("ReportAnalysisPerAccountTitleJV.rpt");
  showReport(file, {app::Company, app::Address1, start, end, code, QString(), title}, true,
             QStringLiteral("Analysis per Account Title"));
}

void journalBook() {
  QString start, end;
  if (!askDates(start, end)) return;
  showReport(QStringLiteral("ReportJournalBookJV.rpt"), {app::Company, app::Address1, start, end, QString(), QString()},
             false, QStringLiteral("Journal Book"));
}

// The cashier check asks its range as an official-receipt search; the
// dialog opens on the book's current period for both months.
void verifyCashierCollection() {
  ui::dialogs::PeriodRangeCaptions captions;
  captions.window = QStringLiteral("Search O.R. Ranged");
  captions.frame = QStringLiteral("Search O.R.");
  captions.start = QStringLiteral("Start :");
  captions.end = QStringLiteral("End :");
  QString start = app::glperiod, end = app::glperiod;
  if (!forms::instance<ui::dialogs::frmSelectPeriodRange>().ShowDialog(start, end, captions)) return;
  showReport(QStringLiteral("Report_VerifyCashier_perOR.rpt"), {app::Address1, app::Company, start, end}, true,
             QString());
}

void arPatients() {
  QString start, end;
  if (!askDates(start, end)) return;
  showReport(QStringLiteral("ReportAccountsReceivablesPatients.rpt"), {start, end}, false,
             QStringLiteral("Accounts Receivable Report"));
}

// What the register lists, summed: its total always agrees with its rows.
Currency batchRegisterTotal(const QString& startPeriod, const QString& endPeriod, const QString& batchType) {
  Currency total;
  for (db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_Report_BatchRegister"),
                                                   {startPeriod, endPeriod, BookCode, batchType});
       !rs.Eof(); rs.MoveNext())
    total += rs.Money(QStringLiteral("Total"));
  return total;
}

}  // namespace

void RptBatchRegister(const QString& startPeriod, const QString& endPeriod, const QString& batchType) {
  const QDate first = dates::periodStart(startPeriod), last = dates::periodEnd(endPeriod);
  ui::ReportDictionary values;
  values.Add(QStringLiteral("HospitalName"), app::Company);
  values.Add(QStringLiteral("HospAddress"), app::Address1);
  values.Add(QStringLiteral("PdRange"),
             QStringLiteral("From %1 To %2").arg(dates::monthYear(first), dates::monthYear(last)));
  values.Add(QStringLiteral("totBatch"), batchRegisterTotal(startPeriod, endPeriod, batchType).format());
  values.Add(QStringLiteral("@PdStart"), startPeriod);
  values.Add(QStringLiteral("@PdEnd"), endPeriod);
  values.Add(QStringLiteral("@BatchType"), BookCode);
  values.Add(QStringLiteral("@BatchType2"), batchType);
  QString path = ui::ReportPath(QStringLiteral("BatchRegister_Ver2.rpt"));
  if (!QFileInfo::exists(path)) path = ui::ReportPath(QStringLiteral("BatchRegister.rpt"));
  ui::OpenMainReport2(path, values);
  ui::ShowReportViewer(true, QStringLiteral("Batch Register"), false, QString(), QString(), 100, false, {});
}

namespace {

void batchRegister() {
  QString start = app::glperiod, end = app::glperiod, batchType;
  if (!forms::instance<ui::dialogs::frmSelectPeriodRangeType>().ShowDialog(start, end, batchType, BookCode)) return;
  if (!dates::isPeriod(start)) {
    forms::MsgBox(QStringLiteral("Invalid start period."), forms::vbInformation);
    return;
  }
  if (!dates::isPeriod(end)) {
    forms::MsgBox(QStringLiteral("Invalid end period."), forms::vbInformation);
    return;
  }
  RptBatchRegister(start, end, batchType);
}

// "&Detailed Report": the receivables and cash receipts books print their
// edition themselves unless the setting is "1"; the JV book's detailed
// report is the period dialog's.
bool detailedReport() {
  if (isBook("CR")) {
    const QString version = app::Parameters().CRBDetailedReportVersion();
    if (version == QLatin1String("1")) return false;
    printDateRange(editionFile(QStringLiteral("CRBDetailed_All"), version), QStringLiteral(" - "), true,
                   QStringLiteral("CRB Detailed"));
    return true;
  }
  if (isBook("AR")) {
    const QString version = app::Parameters().ARDetailedReportVersion();
    if (version == QLatin1String("1")) return false;
    printDateRange(editionFile(QStringLiteral("ARBDetailed_All"), version), QStringLiteral(" to "), false,
                   QStringLiteral("ARB Detailed"));
    return true;
  }
  return false;
}

}  // namespace

bool runBookReport(const QString& entry, QWidget* /*parent*/) {
  if (entry == QLatin1String("mnuReport1")) return detailedReport();
  // The entries that always print here.
  static const struct {
    const char* entry;
    void (*print)();
  } kEntries[] = {
      {"mnuReport0", batchRegister},
      {"mnuReportARSummaryCharges",
       [] {
         printDateRange(QStringLiteral("ARBDetailed_All_Charges.rpt"), QStringLiteral(" to "), false,
                        QStringLiteral("ARB Detailed"));
       }},
      {"mnuReportARSummaryDischarges",
       [] {
         printDateRange(QStringLiteral("ARBDetailed_All_Discharges.rpt"), QStringLiteral(" to "), false,
                        QStringLiteral("ARB Detailed"));
       }},
      {"mnuReportAnalysisAccount", analysisPerAccountTitle},
      {"mnuReportJournalBook", journalBook},
      {"mnuVerify_Cash", verifyCashierCollection},
      {"mnuReportARPatients", arPatients},
  };
  for (const auto& e : kEntries)
    if (entry == QLatin1String(e.entry)) {
      e.print();
      return true;
    }
  // "&Summary Report", "Adjustment of Accounts Payable Summary" and the JV
  // book's detailed report belong to the period dialog.
  return false;
}

}  // namespace orv::books::journal
