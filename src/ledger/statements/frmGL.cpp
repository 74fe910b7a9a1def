/*
 * Describes the General Ledger window's menus as a static table and binds the entry names to what
 * they run. Entries in a second table open a period, year or range dialog with that row's option,
 * and the rest of the bindings print statements, close the window or start the two-year
 * comparison. registerGLWindowActions makes these bindings by name, while frmGL itself builds the
 * window, reads the settings at each load and greys entries. A handler is found through
 * ActionName, so an entry must be spelled alike in both tables and in the registrations.
 */
#include "ledger/statements/frmGL.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMainWindow>

#include "app/clsParameters.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "database/Periods.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/statements/StatementPeriods.h"
#include "ledger/statements/StatementReports.h"
#include "platform/signin/clsCurrentUser.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmSelectYear.h"

namespace orv::ledger::statements {

using app::Parameters;

namespace {

// Plain int flags, so that one row can combine them: mnuIRep is a submenu and hidden at once.
constexpr int kGLSub = ui::BookEntry::Submenu;
constexpr int kGLHidden = ui::BookEntry::Hidden;

// The menus in menu order; a separator has no caption. Hidden entries that
// do nothing are left out.
const ui::BookEntry kGLEntries[] = {
    {0, "mnuEntry", "&Process", 0, nullptr, kGLSub},
    {1, "mnuEnter_0", "&Financial Report Prepration"},
    {1, "mnuEnter_1", nullptr, 0, nullptr, kGLHidden},
    {1, "mnuEnter_3", nullptr, 0, nullptr, kGLHidden},
    {1, "mnuEnter_4", "&Beginning Balances ", 0, nullptr, kGLSub},
    {2, "mnuBegBal0", "&Enter Beg. Balance (Year)", 0, "frmBegBalanceYear"},
    {2, "mnuBegBalPeriod", "&Enter Beg. Balance (Period)", 0, "frmBegBalancePeriod"},
    {2, "mnuBegBal1", "&Print Beg. Balance"},
    {2, "mnuBegBal2", "Post &Forwarded Balance"},
    {2, "mnuBegBal3", "Post Monthly Beg. Balance"},
    {1, "mnuSep1"},
    {1, "mnuRecon1", "&Outstanding Checks"},
    {1, "mnuEnter_5", nullptr, 0, nullptr, kGLHidden},
    {1, "mnuEnter_7"},
    {1, "mnuEnter_8", "E&xit"},

    {0, "mnuReports", "&Reports", 0, nullptr, kGLSub},
    {1, "mnuReport0", "&General Ledger", 0, nullptr, kGLSub},
    {2, "mnuGL_0", "&Specific Acct"},
    {2, "mnuGL_1", "&All Accts"},
    {2, "mnuGLDetailed", "&Detailed"},
    {1, "mnuReport1", "&Trial Balance", 0, nullptr, kGLSub},
    {2, "mnuTrialBalance2", "Trial Balance"},
    {2, "mnuTrialBalance1", "Trial Balance, Pre-closing", 0, nullptr, kGLHidden},
    {2, "mnuTBperBook", "Trial Balance, Summarized by Book"},
    {2, "mnuTrialBalance3", "Trial Balance, Summarized by Period"},
    {2, "mnuTrialBalance4", "Trial Balance, Summarized by Year"},
    {1, "mnuNP", "Financial statements for non-profit", 0, nullptr, kGLSub},
    {2, "mnuNP_IEE", "Statement of Income, Expenses, and Expenditures"},
    {2, "mnuNP_FP", "Statement of Financial Position"},
    {2, "mnuNP_BSS", "Balance Sheet Schedules"},
    {1, "mnuReport2", "&Income Statement", 0, nullptr, kGLSub},
    {2, "mnuISTORBA", "Statement of Income and Retained Earnings"},
    {2, "mnuISExpTORBA", "Schedule of Operational, General and Administrative Expenses"},
    {2, "mnuISSep"},
    {2, "mnuISRep0", "Consolidated Income Statement"},
    {2, "mnuISRep1", "Departmental - All Depts"},
    {2, "mnuISRep2", "Departmental - Specific Dept"},
    {2, "mnuISRep3", "Monthly Deptal Income/Expense Report", 0, nullptr, kGLSub},
    {3, "mnuDep_0", "For This Period"},
    {3, "mnuDep_1", "As of This Period"},
    {2, "mnuISRep4", "Detailed Deptal Income/Expense Report"},
    {2, "mnuISRep5", "Comparative Analysis of Departmental Income/Expense"},
    {1, "mnuBS", "&Balance Sheet", 0, nullptr, kGLSub},
    {2, "mnuBSOriginal", "Original Format"},
    {2, "mnuReport3", "Format 1 (Portrait)"},
    {2, "mnuBS2", "Format 2 (Landscape)"},
    {2, "mnuBS3", "Format 3 (Detailed)"},
    {1, "mnuReport4", "Acct &Detail Report"},
    {1, "mnuReport5", "Acct &Group Schedules"},
    {1, "mnuReport6", "&Expenses Per Department"},
    {1, "mnuReport9", "Monthly &Flux Report", 0, nullptr, kGLHidden},
    {1, "mnuSep", nullptr, 0, nullptr, kGLHidden},
    {1, "mnuIRep", "Income Report", 0, nullptr, kGLSub | kGLHidden},
    {2, "mnuIncomerep", "Income Report Summary"},
    {2, "mnuIncomerepDet", "Income Report Detailed"},
    {2, "mnuPackageRep", "Package Income Report"},
    {2, "mnuCashPayment", "Cash Payments Report"},
    {2, "mnuPatientNotDischarged", "Report of Patients Not Dischrged"},
    {1, "mnuReceiptsMonth", "Monthly Receipts and Disbursement", 0, nullptr, kGLHidden},

    {0, "mnuGenral", "&General", 0, nullptr, kGLSub},
    {1, "mnuGeneral_0", "&Update Current GL Period"},
    {1, "mnuGeneral_3", "&Open Book"},

    {0, "mnuYearEnd", "&Year End", 0, nullptr, kGLSub},
    {1, "mnuYear_0", "&Process Year End Closing"},
};

const ui::BookButton kGLButtons[] = {
    {"close", "Close", "Close", "mnuExit"},
};

// The entries that open one of the ledger's dialogs, with the option,
// sub-option and title the dialog is given, and the handler that names them
// in the error box.
enum class GLDialog { Period, Year, Range };
// A row holds only literals and numbers; the texts become QStrings when the row is registered or
// its dialog opens.
struct GLDialogEntry {
  const char* entry;
  // Entries may share a handler name: mnuGL_0 and mnuGL_1 both go by mnuGL_Click.
  const char* handler;
  GLDialog dialog;
  // Has a meaning only together with the dialog: 23 stands in the Period row of mnuBegBal3 and in
  // the Year row of mnuYear_0.
  qint16 option;
  // Tells apart entries that share an option: mnuGL_0 and mnuGL_1 both pass option 1, with
  // sub-options 0 and 1.
  qint16 subOption;
  const char* title;
};

// The registered handlers keep references to these rows, so the table must live as long as the
// registrations do.
const GLDialogEntry kGLDialogEntries[] = {
    {"mnuEnter_0", "mnuEnter_Click", GLDialog::Period, 100, 0, ""},
    {"mnuBegBal1", "mnuBegBal1_Click", GLDialog::Year, 21, 0, ""},
    {"mnuBegBal2", "mnuBegBal2_Click", GLDialog::Year, 22, 0, ""},
    {"mnuBegBal3", "mnuBegBal3_Click", GLDialog::Period, 23, 0, ""},
    {"mnuGL_0", "mnuGL_Click", GLDialog::Year, 1, 0, ""},
    {"mnuGL_1", "mnuGL_Click", GLDialog::Year, 1, 1, ""},
    {"mnuTrialBalance1", "mnuTrialBalance1_Click", GLDialog::Period, 11, 1, "Trial Balance Report"},
    {"mnuReport5", "mnuReport5_Click", GLDialog::Period, 6, 0, "Acct Group Schedules"},
    {"mnuReport6", "mnuReport6_Click", GLDialog::Range, 7, 0, ""},
    {"mnuGeneral_0", "mnuGeneral_Click", GLDialog::Period, 51, 0, ""},
    {"mnuGeneral_3", "mnuGeneral_Click", GLDialog::Period, 52, 0, ""},
    {"mnuYear_0", "mnuYear_Click", GLDialog::Year, 23, 0, ""},
};

// Turns one row into one dialog call: the mnuGL_1 row becomes showYearDialog(1, 1, "").
void openGLDialog(const GLDialogEntry& d) {
  const QString title = QString::fromLatin1(d.title);
  switch (d.dialog) {
    case GLDialog::Period: ledger::showPeriodDialog(d.option, d.subOption, title); break;
    case GLDialog::Year: ledger::showYearDialog(d.option, d.subOption, title); break;
    // The range dialog takes no title, so a title in a Range row has no effect.
    case GLDialog::Range: ledger::showPeriodRangeDialog(d.option, d.subOption); break;
  }
}

// Registers a body that ignores the book context and the widget it is called with. Handler and
// body are captured by value because they are used long after this call has returned.
void registerGLAction(const char* entry, const QString& handler, std::function<void()> body) {
  ui::registerBookAction(frmGL::ActionName(QString::fromLatin1(entry)),
                         [handler, body = std::move(body)](const ui::BookContext&, QWidget*) {
                           // The body runs inside RunHandler, which is given the form and handler
                           // names along with it.
                           forms::RunHandler(QStringLiteral("frmGL"), handler, body);
                         });
}

}  // namespace

frmGL::frmGL() : BookWindow(QStringLiteral("frmGL"), {kGLEntries, kGLButtons, "&Quit", "_menu"}) {}

// Static, so that handlers can be registered without creating the window.
QString frmGL::ActionName(const QString& entry) { return BookWindow::ActionName(QStringLiteral("frmGL"), entry); }

void frmGL::placeInFrame(QMainWindow* window) { app::frmMain::AddChild(window); }

// The base builds the controls first; label() and the quit item are needed below.
void frmGL::buildControls(QWidget* window) {
  BookWindow::buildControls(window);
  window->setWindowTitle(QStringLiteral("General Ledger"));
  label()->setText(QStringLiteral("General Ledger"));
  QFont big(QStringLiteral("Segoe UI"));
  // Sized from the label's present font, so it must be read before setFont: 9 points become 19.
  big.setPointSize(label()->font().pointSize() + 10);
  big.setBold(true);
  label()->setFont(big);
  // The bar's last item is the window's "&Quit".
  if (auto* quit = control<QAction>(QStringLiteral("mnuExit"))) quit->setObjectName(QStringLiteral("mnuQuit"));
}

// The settings first, then the current GL period's days, the book, and the
// entries the rights and the settings grey.
void frmGL::Form_Load() {
  // Must come before the Enable_GL_* reads below, which would otherwise use the settings of an
  // earlier load.
  Parameters().LoadParameters();
  // An invalid period leaves both dates empty. For February 2024 they are 2024-02-01 and
  // 2024-02-29. Each load overwrites dates set through PeriodStart() and PeriodEnd().
  const bool periodValid = database::isValidPeriod(app::glperiod);
  periodStart_ = periodValid ? monthStart(app::glperiod).toString(QStringLiteral("yyyy-MM-dd")) : QString();
  periodEnd_ = periodValid ? monthEnd(app::glperiod).toString(QStringLiteral("yyyy-MM-dd")) : QString();
  // The greying follows the base's load, so within this method it has the last word.
  BookWindow::Form_Load();
  // Without a current user the rights are empty, and "&Open Book" is greyed.
  const QString rights = app::CurrentUser ? app::CurrentUser->UserRights() : QString();
  // Only disables: a true value leaves the entry as it is and does not enable it again. The entry
  // must be one of the window's menu items.
  auto grey = [this](const char* entry, bool on) {
    if (!on) control<QAction>(QString::fromLatin1(entry))->setEnabled(false);
  };
  // Case matters: rights of "RS" leave the entry alone, "Rs" greys it.
  grey("mnuGeneral_3", rights.contains(QLatin1Char('S'), Qt::CaseSensitive));
  const auto& p = Parameters();
  grey("mnuISRep2", p.Enable_GL_ISRep2());
  // mnuISRep3 is a submenu, so greying it also closes the way to mnuDep_0 and mnuDep_1.
  grey("mnuISRep3", p.Enable_GL_ISRep3());
  grey("mnuISRep4", p.Enable_GL_ISRep4());
  grey("mnuBS2", p.Enable_GL_BS2());
}

// Whatever book the frame opened last, this window works on the ledger.
ui::BookContext frmGL::loadBook() const {
  // Starts from the open book, so the fields not replaced below keep that book's values.
  ui::BookContext book = ui::openBook();
  book.code = QStringLiteral("GL");
  book.title = QStringLiteral("General Ledger");
  book.table = QStringLiteral("GLBatch");
  book.detailTable = QStringLiteral("Batchdet");
  // Read at each call, so a changed GL period shows in the next context built.
  book.period = app::glperiod;
  return book;
}

void registerGLWindowActions() {
  // d must stay a reference: the lambda captures it, and a copy local to the loop would be gone
  // when the entry is chosen.
  for (const GLDialogEntry& d : kGLDialogEntries)
    registerGLAction(d.entry, QString::fromLatin1(d.handler), [&d] { openGLDialog(d); });
  // The window is looked up when the entry runs, not at registration.
  registerGLAction("mnuEnter_8", QStringLiteral("mnuEnter_Click"), [] { forms::instance<frmGL>().Unload(); });
  // The comparison of two years prints from the year dialog itself.
  registerGLAction("mnuISRep5", QStringLiteral("mnuISRep5_Click"), [] {
    auto& year = forms::instance<ui::dialogs::frmSelectYear>();
    // Set before ShowModal, so the dialog has its task when it opens.
    year.Task(1);
    year.ShowModal();
  });
  // These handlers also keep references, so the list from statementReports() must outlast the
  // registrations. They call runStatement without the RunHandler wrapping used above.
  for (const StatementReport& r : statementReports())
    ui::registerBookAction(frmGL::ActionName(QString::fromLatin1(r.entry)),
                           [&r](const ui::BookContext&, QWidget*) { runStatement(r); });
}

}  // namespace orv::ledger::statements
