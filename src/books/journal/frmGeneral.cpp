#include "books/journal/frmGeneral.h"

#include <QLabel>
#include <QWidget>

#include "app/clsParameters.h"
#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "books/journal/BookReports.h"
#include "books/journal/frmChecklistBatch.h"
#include "books/journal/frmListBatch.h"
#include "platform/forms/Prompts.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmSelectPeriod.h"

namespace orv::books::journal {

using app::Parameters;

namespace {

QString& depositDate() {
  static QString date;
  return date;
}

// When an entry shows, decided while the window loads.
enum JournalShown { ForJV = 1, ForAR, ForCR, ForARPatients, WithTransactionPosting };

constexpr int kSub = ui::BookEntry::Submenu;

// The two menus, in menu order; a separator has no caption.
const ui::BookEntry kJournalEntries[] = {
    {0, "mnuEntry", "&Batch Entries", 0, nullptr, kSub},
    {1, "mnuEnter_0", "&Enter/Edit Batch", Qt::Key_F2},
    {1, "mnuEnter_1", "&View/Print Batch", Qt::Key_F3, "frmAPVRange"},
    {1, "mnuEnter_2", "&Cancel Batch"},
    {1, "mnuEnter_3", nullptr, 0, nullptr, 0, WithTransactionPosting},
    {1, "mnuPost", "&Post Batches", 0, nullptr, 0, WithTransactionPosting},
    {1, "mnuUnpost", "Unpost Batches", 0, nullptr, 0, WithTransactionPosting},
    {1, "mnuSep"},
    {1, "mnuEnter_4", "Close Period", Qt::Key_F4, "frmEntPeriod"},

    {0, "mnuReportS", "&Reports", 0, nullptr, kSub},
    {1, "mnuReport0", "&Batch Register"},
    {1, "mnuReport1", "&Detailed Report"},
    {1, "mnuReport2", "&Summary Report"},
    {1, "mnuReportARSummaryCharges", "&Summary Report - Daily Charges", 0, nullptr, 0, ForAR},
    {1, "mnuReportARSummaryDischarges", "&Summary Report - Daily Discharges", 0, nullptr, 0, ForAR},
    {1, "mnuSep3", nullptr, 0, nullptr, 0, ForJV},
    {1, "mnuReportAnalysisAccount", "Analysis per Account Title"},
    {1, "mnuReportJournalBook", "Journal Book", 0, nullptr, 0, ForJV},
    {1, "mnuSep2"},
    {1, "mnuReportAdjustmentAP", "Adjustment of Accounts Payable Summary", 0, nullptr, 0, ForJV},
    {1, "mnuVerify_Cash", "Verify Cashier Collection", 0, nullptr, 0, ForCR},
    {1, "mnuReportARPatients", "A/R Patients Report", 0, nullptr, 0, ForARPatients},
};

// The entries the window runs itself, each registered as its action.
const char* const kBatchListEntries[] = {"mnuEnter_0", "mnuEnter_2"};
// The report entries this window prints itself. The detailed, summary and
// adjustment reports ("mnuReport1", "mnuReport2", "mnuReportAdjustmentAP")
// are the ledger's actions: it prints the book's own edition through
// runBookReport or opens its period dialog.
const char* const kReportEntries[] = {"mnuReport0",
                                      "mnuReportARSummaryCharges",
                                      "mnuReportARSummaryDischarges",
                                      "mnuReportAnalysisAccount",
                                      "mnuReportJournalBook",
                                      "mnuVerify_Cash",
                                      "mnuReportARPatients"};

// Toolbar buttons, left to right; a separator has no key. "post" closes
// the month, as F4 does, not the checklist, and its tip says so.
const ui::BookButton kJournalButtons[] = {
    {"enter", "Enter", "Enter/Edit Batches", "mnuEnter_0"},
    {"deposit", "Deposit", "Deposit Batch", nullptr, "frmDepositBatch", ForCR},
    {},
    {"print", "Print", "Print General Journal", "mnuEnter_1"},
    {},
    {"post", "Post", "Close Period", "mnuEnter_4"},
    {},
    {"close", "Close", "Close", "mnuExit"},
};

QString journalAction(const char* entry) {
  return ui::BookWindow::ActionName(QStringLiteral("frmGeneral"), QString::fromLatin1(entry));
}

// Unposting asks the period; a month the ledger holds for the window's
// book is refused before the checklist opens.
void unpostBookBatches(const ui::BookContext& book, QWidget* parent) {
  QString period;
  if (!forms::instance<ui::dialogs::frmSelectPeriod>().ShowDialog(period)) return;
  if (!app::IsBookOpen(book.code, period)) {
    forms::MsgBox(QStringLiteral("Book is already closed."), forms::vbInformation);
    return;
  }
  forms::instance<frmChecklistBatch>().UnpostBatches(period, parent);
}

}  // namespace

// The caption ends in seven blanks.
frmGeneral::frmGeneral()
    : BookWindow(QStringLiteral("frmGeneral"), {kJournalEntries, kJournalButtons, "E&xit       ", ""}) {}

QString frmGeneral::DepositDate() { return depositDate(); }

void frmGeneral::placeInFrame(QMainWindow* window) { app::frmMain::AddChild(window); }

void frmGeneral::buildControls(QWidget* window) {
  BookWindow::buildControls(window);
  label()->setText(QStringLiteral("Journal Vouchers Book"));
  QFont big(QStringLiteral("Segoe UI"));
  big.setPointSize(24);
  big.setBold(true);
  label()->setFont(big);
}

void frmGeneral::Form_Load() {
  Parameters().LoadParameters();
  BookWindow::Form_Load();
  window()->setWindowTitle(book().title);
  if (book().code == QLatin1String("CR")) label()->setText(QStringLiteral("Cash Receipts Book"));
  else if (book().code == QLatin1String("AR")) label()->setText(QStringLiteral("Accounts Receivable Book"));
}

bool frmGeneral::shown(int condition) const {
  const QString& code = book().code;
  switch (condition) {
    case ForJV: return code == QLatin1String("JV");
    case ForAR: return code == QLatin1String("AR");
    case ForCR: return code == QLatin1String("CR");
    case ForARPatients: return code == QLatin1String("AR") && Parameters().EnableReportARPatients();
    case WithTransactionPosting: return Parameters().EnableTransactionPosting();
  }
  return true;
}

// The range print and the month's closing take the options their forms
// expect; the deposit asks its date first, starting from the server's.
bool frmGeneral::preparing(const QString& entry) {
  if (entry == QLatin1String("mnuEnter_1")) {
    app::FormOption = 3;
  } else if (entry == QLatin1String("mnuEnter_4")) {
    app::FormOption = 3;
    app::FormSubOption = 0;
  } else if (entry == QLatin1String("deposit")) {
    QString date = app::ServerDate().date().toString(QStringLiteral("yyyy-MM-dd"));
    bool compare = false;
    if (!forms::instance<ui::dialogs::frmSelectReportDate>().ShowDialog(date, compare)) return false;
    depositDate() = date;
  }
  return true;
}

void registerJournalWindowActions() {
  for (const char* entry : kBatchListEntries)
    ui::registerBookAction(journalAction(entry), [](const ui::BookContext&, QWidget* parent) {
      forms::instance<frmListBatch>().ShowModal(parent);
    });
  ui::registerBookAction(journalAction("mnuPost"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<frmChecklistBatch>().PostBatches(parent);
  });
  ui::registerBookAction(journalAction("mnuUnpost"), unpostBookBatches);
  for (const char* entry : kReportEntries)
    ui::registerBookAction(journalAction(entry), [name = QString::fromLatin1(entry)](const ui::BookContext&,
                                                                                   QWidget* parent) {
      runBookReport(name, parent);
    });
}

}  // namespace orv::books::journal
