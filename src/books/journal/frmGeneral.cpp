#include "books/journal/frmGeneral.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "books/journal/BookReports.h"
#include "books/journal/frmChecklistBatch.h"
#include "books/journal/frmListBatch.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "ui/dialogs/frmSelectPeriod.h"

namespace orv::books::journal {

using app::Parameters;

namespace {

QString& depositDate() {
  static QString date;
  return date;
}

// When an entry shows, decided while the window loads.
enum Shown { Always, ForJV, ForAR, ForCR, ForARPatients, WithPosting };

// What an entry does.
enum Action { Nothing, OpenList, OpenRange, OpenClosing, OpenPosting, OpenUnposting, OpenReport };

// The entries of the two menus, in menu order; a separator has no caption.
struct Entry {
  int menu;  // 0: "&Batch Entries", 1: "&Reports"
  const char* name;
  const char* caption;
  int key;
  Action action;
  Shown shown;
};

const Entry kEntries[] = {
    {0, "mnuEnter_0", "&Enter/Edit Batch", Qt::Key_F2, OpenList, Always},
    {0, "mnuEnter_1", "&View/Print Batch", Qt::Key_F3, OpenRange, Always},
    {0, "mnuEnter_2", "&Cancel Batch", 0, OpenList, Always},
    {0, "mnuEnter_3", nullptr, 0, Nothing, WithPosting},
    {0, "mnuPost", "&Post Batches", 0, OpenPosting, WithPosting},
    {0, "mnuUnpost", "Unpost Batches", 0, OpenUnposting, WithPosting},
    {0, "mnuSep", nullptr, 0, Nothing, Always},
    {0, "mnuEnter_4", "Close Period", Qt::Key_F4, OpenClosing, Always},

    {1, "mnuReport0", "&Batch Register", 0, OpenReport, Always},
    {1, "mnuReport1", "&Detailed Report", 0, OpenReport, Always},
    {1, "mnuReport2", "&Summary Report", 0, OpenReport, Always},
    {1, "mnuReportARSummaryCharges", "&Summary Report - Daily Charges", 0, OpenReport, ForAR},
    {1, "mnuReportARSummaryDischarges", "&Summary Report - Daily Discharges", 0, OpenReport, ForAR},
    {1, "mnuSep3", nullptr, 0, Nothing, ForJV},
    {1, "mnuReportAnalysisAccount", "Analysis per Account Title", 0, OpenReport, Always},
    {1, "mnuReportJournalBook", "Journal Book", 0, OpenReport, ForJV},
    {1, "mnuSep2", nullptr, 0, Nothing, Always},
    {1, "mnuReportAdjustmentAP", "Adjustment of Accounts Payable Summary", 0, OpenReport, ForJV},
    {1, "mnuVerify_Cash", "Verify Cashier Collection", 0, OpenReport, ForCR},
    {1, "mnuReportARPatients", "A/R Patients Report", 0, OpenReport, ForARPatients},
};

// Toolbar buttons, left to right; a separator has no key.
struct Button {
  const char* key;
  const char* tip;
  Shown shown;
};
const Button kButtons[] = {
    {"enter", "Enter/Edit Batches", Always},
    {"deposit", "", ForCR},
    {nullptr, nullptr, Always},
    {"print", "Print General Journal", Always},
    {nullptr, nullptr, Always},
    {"post", "Post Batches", Always},
    {nullptr, nullptr, Always},
    {"close", "Close", Always},
};

// The forms of other parts of the program that entries open by name.
const QString kRangeForm = QStringLiteral("frmAPVRange");
const QString kPeriodForm = QStringLiteral("frmEntPeriod");
const QString kDepositForm = QStringLiteral("frmDepositBatch");

bool isShown(Shown shown) {
  const QString& book = app::BookCode;
  switch (shown) {
    case Always: return true;
    case ForJV: return book == QLatin1String("JV");
    case ForAR: return book == QLatin1String("AR");
    case ForCR: return book == QLatin1String("CR");
    case ForARPatients: return book == QLatin1String("AR") && Parameters().EnableReportARPatients();
    case WithPosting: return Parameters().EnableTransactionPosting();
  }
  return false;
}

}  // namespace

frmGeneral::frmGeneral() : Form(QStringLiteral("frmGeneral")) {}

QString frmGeneral::DepositDate() { return depositDate(); }

QWidget* frmGeneral::createWindow(QWidget* parent) {
  (void)parent;
  auto* w = new QMainWindow;
  w->resize(760, 420);
  app::frmMain::AddChild(w);
  return w;
}

void frmGeneral::buildControls(QWidget* window) {
  ui_ = {};
  auto* w = static_cast<QMainWindow*>(window);
  auto* centre = new QWidget(w);
  auto* layout = new QVBoxLayout(centre);
  ui_.Label1 = forms::NewControl<QLabel>(centre, "Label1");
  ui_.Label1->setText(QStringLiteral("Journal Vouchers Book"));
  QFont big(QStringLiteral("Segoe UI"));
  big.setPointSize(24);
  big.setBold(true);
  ui_.Label1->setFont(big);
  ui_.Label1->setAlignment(Qt::AlignCenter);
  layout->addWidget(ui_.Label1);
  w->setCentralWidget(centre);
  buildMenus(w);
  buildToolbar(w);
}

void frmGeneral::buildMenus(QMainWindow* w) {
  QMenuBar* bar = w->menuBar();
  QMenu* menus[2] = {bar->addMenu(QStringLiteral("&Batch Entries")), bar->addMenu(QStringLiteral("&Reports"))};
  menus[0]->setObjectName(QStringLiteral("mnuEntry"));
  menus[0]->menuAction()->setObjectName(QStringLiteral("mnuEntry"));
  menus[1]->setObjectName(QStringLiteral("mnuReportS"));
  menus[1]->menuAction()->setObjectName(QStringLiteral("mnuReportS"));
  for (const Entry& e : kEntries) {
    const QString name = QString::fromLatin1(e.name);
    QAction* a = e.caption ? menus[e.menu]->addAction(QString::fromLatin1(e.caption)) : menus[e.menu]->addSeparator();
    a->setObjectName(name);
    ui_.entries.insert(name, a);
    if (!e.caption) continue;
    if (e.key) {
      a->setShortcut(QKeySequence(e.key));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    const QString handler = name + QStringLiteral("_Click");
    switch (e.action) {
      case OpenList: on(a, &QAction::triggered, handler, [this] { ShowBatchList(); }); break;
      case OpenRange: on(a, &QAction::triggered, handler, [this] { PrintBatches(); }); break;
      case OpenClosing: on(a, &QAction::triggered, handler, [this] { ClosePeriod(); }); break;
      case OpenPosting: on(a, &QAction::triggered, handler, [this] { PostBatches(); }); break;
      case OpenUnposting: on(a, &QAction::triggered, handler, [this] { UnpostBatches(); }); break;
      case OpenReport: on(a, &QAction::triggered, handler, [this, name] { runBookReport(name, window()); }); break;
      case Nothing: break;
    }
  }
  // The caption ends in seven blanks.
  ui_.mnuExit = bar->addAction(QStringLiteral("E&xit       "));
  ui_.mnuExit->setObjectName(QStringLiteral("mnuExit"));
  on(ui_.mnuExit, &QAction::triggered, QStringLiteral("mnuExit_Click"), [this] { Unload(); });
}

void frmGeneral::buildToolbar(QMainWindow* w) {
  ui_.Toolbar1 = forms::NewControl<QToolBar>(w, "Toolbar1");
  ui_.Toolbar1->setMovable(false);
  ui_.Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const Button& b : kButtons) {
    if (!b.key) {
      ui_.Toolbar1->addSeparator();
      continue;
    }
    const QString key = QString::fromLatin1(b.key);
    QAction* a = ui_.Toolbar1->addAction(key);
    a->setObjectName(key);
    a->setToolTip(QString::fromLatin1(b.tip));
    ui_.buttons.insert(key, a);
    on(a, &QAction::triggered, QStringLiteral("Toolbar1_ButtonClick"), [this, key] { Toolbar1_ButtonClick(key); });
  }
  w->addToolBar(Qt::TopToolBarArea, ui_.Toolbar1);
}

void frmGeneral::Form_Load() {
  Parameters().LoadParameters();
  window()->setWindowTitle(app::BookTitle);
  if (app::BookCode == QLatin1String("CR")) ui_.Label1->setText(QStringLiteral("Cash Receipts Book"));
  else if (app::BookCode == QLatin1String("AR")) ui_.Label1->setText(QStringLiteral("Accounts Receivable Book"));
  for (const Entry& e : kEntries) ui_.entries.value(QString::fromLatin1(e.name))->setVisible(isShown(e.shown));
  for (const Button& b : kButtons)
    if (b.key) ui_.buttons.value(QString::fromLatin1(b.key))->setVisible(isShown(b.shown));
  EnableEntries();
}

// The entries of forms that other parts of the program bring are enabled
// once those forms are registered.
void frmGeneral::EnableEntries() {
  const bool range = app::hasFormOpener(kRangeForm), closing = app::hasFormOpener(kPeriodForm);
  ui_.entries.value(QStringLiteral("mnuEnter_1"))->setEnabled(range);
  ui_.buttons.value(QStringLiteral("print"))->setEnabled(range);
  ui_.entries.value(QStringLiteral("mnuEnter_4"))->setEnabled(closing);
  ui_.buttons.value(QStringLiteral("post"))->setEnabled(closing);
  ui_.buttons.value(QStringLiteral("deposit"))->setEnabled(app::hasFormOpener(kDepositForm));
}

void frmGeneral::Toolbar1_ButtonClick(const QString& key) {
  const QString k = key.toUpper();
  if (k == QLatin1String("ENTER")) ShowBatchList();
  else if (k == QLatin1String("PRINT")) PrintBatches();
  else if (k == QLatin1String("POST")) ClosePeriod();  // the month's closing, not the checklist
  else if (k == QLatin1String("DEPOSIT")) DepositEntry();
  else if (k == QLatin1String("CLOSE")) Unload();
}

void frmGeneral::ShowBatchList() { forms::instance<frmListBatch>().ShowModal(window()); }

void frmGeneral::PrintBatches() {
  app::FormOption = 3;
  app::openForm(kRangeForm, window());
}

void frmGeneral::ClosePeriod() {
  app::FormOption = 3;
  app::FormSubOption = 0;
  app::openForm(kPeriodForm, window());
}

void frmGeneral::PostBatches() { forms::instance<frmChecklistBatch>().PostBatches(window()); }

void frmGeneral::UnpostBatches() {
  QString period;
  if (!forms::instance<ui::dialogs::frmSelectPeriod>().ShowDialog(period)) return;
  if (!app::IsBookOpen(app::BookCode, period)) {
    forms::MsgBox(QStringLiteral("Book is already closed."), forms::vbInformation);
    return;
  }
  forms::instance<frmChecklistBatch>().UnpostBatches(period, window());
}

void frmGeneral::DepositEntry() {
  QString date = app::ServerDate().date().toString(QStringLiteral("yyyy-MM-dd"));
  bool compare = false;
  if (!forms::instance<ui::dialogs::frmSelectReportDate>().ShowDialog(date, compare)) return;
  depositDate() = date;
  app::openForm(kDepositForm, window());
}

}  // namespace orv::books::journal
