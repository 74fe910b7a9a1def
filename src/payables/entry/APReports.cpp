/*
 * Runs the payables book's reports from one table of entries. Registration makes an action of each
 * row; a launched action asks for its values in a dialog, turns the answers into a report
 * description, opens that report and then shows the viewer. Answers travel as a list of texts
 * whose positions carry the meaning: dates or periods first, then a code and a name. Building the
 * description shows no dialog, so it also works from answers that are already at hand. Opening
 * must come before showing, because the viewer call is given only the caption and the export rows,
 * not the report's file or values.
 */
#include "payables/entry/APReports.h"

#include <QDate>
#include <QLocale>
#include <optional>

#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/modBooks.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "payables/entry/frmAP.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Form.h"
#include "platform/runtime/DateText.h"
#include "ui/dialogs/frmSelectDate.h"
#include "ui/dialogs/frmSelectDateEntity.h"
#include "ui/dialogs/frmSelectPeriod.h"
#include "ui/modReports.h"

namespace orv::payables {

namespace {

using ui::dialogs::frmSelectDate;
using ui::dialogs::frmSelectDateEntity;
using ui::dialogs::frmSelectPeriod;
using ui::dialogs::frmSelectPeriodRange;
using ui::dialogs::frmSelectReportDate;

// How an entry asks its values.
enum class Ask { Dates, Period, PeriodRange, ReportDate, DatesPayee, DatesAccount };

// `entry` is the key that lookups and action names use. `procedure` is the handler name given to
// RunHandler, while the database procedure is `rows`.
struct Entry {
  const char* entry;
  const char* procedure;
  Ask ask;
  const char* caption;
  const char* rows;  // the report's procedure
};

// A new row also needs its own branch in apReport, or it would get the journal book's file and
// values, and a look at moneyColumns for its amounts. An empty caption is passed to the viewer as
// it is.
const Entry kEntries[] = {
    {"mnuRegister0", "Report_APVRegister", Ask::Dates, "Accounts Payable Register", "sp_Report_APVRegister"},
    {"mnuRegister1", "Report_APVRegisterAlpha", Ask::Period, "List of Vouchers", "sp_Report_APVRegisterAlpha"},
    {"mnuCancelledVouchers", "mnuCancelledVouchers_Click", Ask::PeriodRange, "", "sp_Report_APCancelled"},
    {"mnuReportVouchersApproved", "mnuReportVouchersApproved_Click", Ask::DatesPayee, "", "sp_Report_APApproved"},
    {"mnuRep3", "Report_APAging", Ask::ReportDate, "Accounts Payable Aging", "sp_Report_APAging"},
    {"mnuRep8", "APDetailedCrossTab", Ask::Dates, "AP Detailed", "sp_Report_APDetailedCrossTab"},
    {"mnuReportAnalysisAccount", "mnuReportAnalysisAccount_Click", Ask::DatesAccount, "Analysis per Account Title",
     "sp_Report_APAnalysisAccount"},
    {"mnuReportAnalysisPayee", "mnuReportAnalysisPayee_Click", Ask::DatesPayee, "Analysis per Payee",
     "sp_Report_APAnalysisPayee"},
    {"mnuReportJournalBook", "mnuReportJournalBook_Click", Ask::Dates, "Journal Book", "sp_Report_APJournalBook"},
};

// The match is exact, including case; null means the entry is not in the table.
const Entry* find(const QString& entry) {
  for (const Entry& e : kEntries)
    if (entry == QLatin1String(e.entry)) return &e;
  return nullptr;
}

// The money columns of each procedure's rows, so that the CSV export writes
// them as amounts.
QStringList moneyColumns(const QString& procedure) {
  if (procedure == QLatin1String("sp_Report_APAging"))
    return {"Balance", "Current0", "Days30", "Days60", "Days90", "Over90", "Unapplied"};
  if (procedure == QLatin1String("sp_Report_APApproved")) return {"Amount", "Paid", "Balance"};
  if (procedure == QLatin1String("sp_Report_APDetailedCrossTab")) return {"Amount"};
  if (procedure == QLatin1String("sp_Report_APAnalysisAccount")) return {"Debit", "Credit", "Net"};
  if (procedure == QLatin1String("sp_Report_APAnalysisPayee")) return {"Debit", "Credit", "Amount"};
  if (procedure == QLatin1String("sp_Report_APJournalBook")) return {"Debit", "Credit"};
  // The two registers and the cancelled list end here. A procedure with other money columns needs
  // its own line above.
  return {"Amount", "LiveAmount"};
}

// Shows the entry's dialog with empty values (the alphabetic register
// starts on the book's period); false when the user cancelled.
bool ask(Ask how, QStringList& answers) {
  QString a, b, code, name;
  bool check = false;
  bool ok = false;
  // The answers are filled in even when the dialog is cancelled, so the caller must look at the
  // result before using them. Their order in each case is the one apReport reads back by position.
  switch (how) {
    case Ask::Dates:
      ok = forms::instance<frmSelectDate>().ShowDialog(a, b, check);
      answers = {a, b};
      break;
    case Ask::Period:
      a = app::BookPeriod;
      ok = forms::instance<frmSelectPeriod>().ShowDialog(a);
      answers = {a};
      break;
    case Ask::PeriodRange:
      ok = forms::instance<frmSelectPeriodRange>().ShowDialog(a, b);
      answers = {a, b};
      break;
    case Ask::ReportDate:
      ok = forms::instance<frmSelectReportDate>().ShowDialog(a, check);
      answers = {a};
      break;
    case Ask::DatesPayee:
      ok = forms::instance<frmSelectDateEntity>().ShowDialogVend(a, b, code, name);
      answers = {a, b, code, name};
      break;
    case Ask::DatesAccount:
      ok = forms::instance<frmSelectDateEntity>().ShowDialogAccount(a, b, code, name);
      answers = {a, b, code, name};
      break;
  }
  return ok;
}

// Lets apReport read four positions from any list: a single period gives its text at 0 and empty
// texts at 1 to 3.
QString at(const QStringList& list, int i) { return i < list.size() ? list[i] : QString(); }

void runEntry(const Entry& e, QWidget* parent) {
  (void)parent;
  forms::RunHandler(QStringLiteral("frmAP"), QString::fromLatin1(e.procedure), [&] {
    const QString entry = QString::fromLatin1(e.entry);
    // With the sundry book on, "AP Book - Detailed" is the period dialog's
    // (registered under this name by the dialog's own subsystem).
    if (entry == QLatin1String("mnuRep8") && app::Parameters().EnableAPDetailedSundry()) {
      app::openForm(frmAP::ActionName(entry) + QStringLiteral(".Sundry"), parent);
      return;
    }
    QStringList answers;
    // A cancelled dialog leaves the handler before a report is built or opened.
    if (!ask(e.ask, answers)) return;
    // The alphabetic register shows the hourglass until its viewer closes.
    std::optional<forms::Hourglass> busy;
    // The optional is declared outside the condition so that the hourglass lasts to the end of the
    // handler; one created inside the if would be gone at once.
    if (e.ask == Ask::Period) busy.emplace();
    const APReport report = apReport(entry, answers);
    openAPReport(report);
    showAPReport(report);
  });
}

}  // namespace

// A range of one day prints as a single date. The two are compared as text, so the same day
// written in two ways still prints as a range.
QString registerRangeText(const QString& start, const QString& end) {
  return start == end ? start : start + QStringLiteral(" - ") + end;
}

// The month is taken from the period's end date: one ending on 31 March 2024 prints "MARCH 2024".
// The fixed English locale keeps the name independent of the machine's language.
QString registerMonthText(const QString& period) {
  return QLocale(QLocale::English).toString(app::GetPeriodEndDate(period), QStringLiteral("MMMM yyyy")).toUpper();
}

// A text that does not parse as a date gives an empty heading, not an error.
QString agingAsOfText(const QString& date) {
  const QDate d = dates::parseDate(date.trimmed());
  if (!d.isValid()) return QString();
  return QStringLiteral("As of ") + QLocale(QLocale::English).toString(d, QStringLiteral("MMMM dd, yyyy"));
}

// Joined by an en dash without spaces; unlike registerRangeText, equal periods are both printed.
QString cancelledRangeText(const QString& first, const QString& last) { return first + QChar(0x2013) + last; }

// An entry outside the table gives a default report, with no file and no rows set here. For the
// others, `values` feeds the printed report and `rows` the export's procedure, so a change to one
// set of filters usually needs the same change in the other.
APReport apReport(const QString& entry, const QStringList& answers) {
  const Entry* e = find(entry);
  if (!e) return {};
  APReport r;
  r.entry = entry;
  r.procedure = QString::fromLatin1(e->procedure);
  r.caption = QString::fromLatin1(e->caption);
  const QString company = app::Company, address = app::Address1;
  const QString a = at(answers, 0), b = at(answers, 1), code = at(answers, 2), name = at(answers, 3);
  QVariantList rows;
  if (entry == QLatin1String("mnuRegister0")) {
    r.file = QStringLiteral("ReportAPVRegister.rpt");
    r.values = {company, address, registerRangeText(a, b), a, b};
    rows = {a, b};
  } else if (entry == QLatin1String("mnuRegister1")) {
    r.file = QStringLiteral("APVRegisterAlpha.rpt");
    r.values = {company, address, registerMonthText(a), a};
    rows = {a};
  } else if (entry == QLatin1String("mnuCancelledVouchers")) {
    r.file = QStringLiteral("ReportListCancelledVouchers.rpt");
    r.values = {company, address, cancelledRangeText(a, b), a, b};
    rows = {a, b};
  } else if (entry == QLatin1String("mnuReportVouchersApproved")) {
    r.file = QStringLiteral("ReportVouchersApprovedForCheckPreparation.rpt");
    r.named = true;
    // Keys and values pair up by position, so both lists must keep the same length and order: the
    // payee code is third in each.
    r.keys = {"@ReportDate1", "@ReportDate2", "@VendorID", "Hospital", "Address"};
    r.values = {a, b, code, company, address};
    rows = {a, b, code};
  } else if (entry == QLatin1String("mnuRep3")) {
    // The aging's file comes from the parameters, where the other entries have fixed names.
    r.file = app::Parameters().ReportAccountsPayableAging();
    r.values = {company, address, agingAsOfText(a), a};
    rows = {a};
  } else if (entry == QLatin1String("mnuRep8")) {
    r.file = QStringLiteral("ReportAPDetailed_CrossTab.rpt");
    r.values = {company, address, a, b};
    rows = {a, b};
  } else if (entry == QLatin1String("mnuReportAnalysisAccount") || entry == QLatin1String("mnuReportAnalysisPayee")) {
    r.file = entry == QLatin1String("mnuReportAnalysisAccount") ? QStringLiteral("ReportAnalysisPerAccountTitleAP.rpt")
                                                                : QStringLiteral("ReportAnalysisPerPayeeAP.rpt");
    // These values go by position: the name is seventh, so the empty sixth must stay. The export
    // below takes the code but not the name.
    r.values = {company, address, a, b, code, QString(), name};
    rows = {a, b, code};
  } else {
    // Only the journal book gets here, since unknown entries have already returned.
    r.file = QStringLiteral("ReportJournalBookAP.rpt");
    r.values = {company, address, a, b, QString(), QString()};
    rows = {a, b};
  }
  const QString procedure = QString::fromLatin1(e->rows);
  // The export is given the raw answers, not the heading texts made from them.
  r.rows = reports::ExportQuery::call(procedure, rows, moneyColumns(procedure));
  return r;
}

void openAPReport(const APReport& report) {
  const QString path = ui::ReportPath(report.file);
  if (report.named) {
    ui::ReportDictionary values;
    // A key without a matching value gets a default one, where indexing would run past the end of
    // the list.
    for (int i = 0; i < report.keys.size(); ++i) values.Add(report.keys[i], report.values.value(i));
    ui::OpenMainReport2(path, values);
  } else {
    ui::OpenMainReport(path, report.values);
  }
}

// No group tree, not printed at once, zoom 100; "Export to CSV" writes the
// rows of the report's procedure.
void showAPReport(const APReport& report) {
  ui::ShowReportViewer(false, report.caption, false, QString(), QString(), 100, true, report.rows);
}

void registerAPReports() {
  // The action keeps a reference to its row and runs long after this loop. That holds because the
  // table lives as long as the program; a loop over copies would leave it dangling.
  for (const Entry& e : kEntries)
    ui::registerBookAction(frmAP::ActionName(QString::fromLatin1(e.entry)),
                           [&e](const ui::BookContext&, QWidget* parent) { runEntry(e, parent); });
}

}  // namespace orv::payables
