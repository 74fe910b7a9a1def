#include "payables/entry/frmAP.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <span>

#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "payables/entry/frmAPVEntry.h"
#include "platform/forms/Controls.h"

namespace orv::payables {

using app::Parameters;

// One menu entry, in menu order. The entries after a submenu with a deeper
// level belong to it; a separator has no caption.
namespace {
struct MenuEntry {
  int level;            // 0: a menu of the bar; 1: its entries; 2, 3: submenus
  const char* name;
  const char* caption;  // nullptr: a separator
  int key;              // F-key shortcut, or 0
  const char* form;     // the form an entry only shows; nullptr: the entry's registered action
  bool submenu;
  bool hidden;          // hidden in the design: never shown
};

constexpr int F2 = Qt::Key_F2, F3 = Qt::Key_F3, F4 = Qt::Key_F4, F5 = Qt::Key_F5, F6 = Qt::Key_F6,
              F7 = Qt::Key_F7;
constexpr bool SUB = true, HIDDEN = true;

const MenuEntry kMenuEntries[] = {
    {0, "mnuInvs", "&AP Voucher", 0, nullptr, SUB, false},
    {1, "mnuInv0", "&Data/Edit  Entry", 0, nullptr, false, false},
    {1, "mnuAPEditingInvoice", "Edit  Entry (Invoices)", 0, "frmAPVEntryReference", false, false},
    {1, "mnuAPSuppliers", "&AP - Suppliers (Entry)", F2, "frmRRHeader", false, false},
    {1, "mnuAPSuppliersEdit", "&AP - Suppliers (Editing)", F6, nullptr, false, false},
    {1, "mnuAPOthers", "&AP - Others", 0, "frmAPOthers", false, false},
    {1, "mnuInv1", "&Print APVoucher", F3, nullptr, false, false},
    {1, "mnuInv2", "&Cancel APVoucher", F4, nullptr, false, false},
    {1, "mnuInv3", nullptr, 0, nullptr, false, false},
    {1, "mnuInv4", "&Verify AP Voucher", F7, "frmAPVVerify", false, false},
    {1, "mnuInv5", "Verify &Invoice", 0, "frmInvVerify", false, false},
    {1, "mnuInv6", nullptr, 0, nullptr, false, false},
    {1, "mnuPost", "Post Vouchers", 0, nullptr, false, false},
    {1, "mnuUnpost", "Unpost Vouchers", 0, nullptr, false, false},
    {1, "mnuSep8", nullptr, 0, nullptr, false, false},
    {1, "mnuInv7", "&Close Period", 0, nullptr, false, false},

    {0, "mnuMemo", "&Credit Memo", 0, nullptr, SUB, false},
    {1, "mnuCreditUpload", "Returns to Supplier", 0, "frmRSHeader", false, false},
    {1, "mnuCreditEdit", "Manual Credit Memo", 0, "frmCreditMemoEntry", false, false},
    {1, "mnuCreditPrint", "Print Credit Memo", 0, nullptr, false, false},
    {1, "mnuCreditCancel", "Cancel Credit Memo", 0, nullptr, false, false},

    {0, "mnuRepo", "&Reports", 0, nullptr, SUB, false},
    {1, "mnuRep0", "APV &Register", 0, nullptr, SUB, false},
    {2, "mnuRegister2", "Filter by Period, Sort by Number", 0, nullptr, false, false},
    {2, "mnuRegister0", "Filter by Date, Sort by Number", 0, nullptr, false, false},
    {2, "mnuRep1", "Filter by Vendor and Period", 0, nullptr, false, false},
    {2, "mnuRegister1", "Sort by &Payee", 0, nullptr, false, false},
    {2, "mnuReportVouchersApproved", "&Approved for Check Preparation", 0, nullptr, false, false},
    {2, "mnuRep0Sep1", nullptr, 0, nullptr, false, false},
    {2, "mnuCancelledVouchers", "Cancelled Vouchers", 0, nullptr, false, false},
    {1, "mnuAPVVendor", "APV per Vendor", 0, "frmRepVend", false, false},
    {1, "mnuRep7", "&Invoice Report per Vendor", 0, nullptr, false, false},
    {1, "mnuSep1", nullptr, 0, nullptr, false, false},
    {1, "mnuRep2", "AP &Schedule", 0, nullptr, false, false},
    {1, "mnuRep3", "AP Schedule w/ &Aging", 0, nullptr, false, false},
    {1, "mnuRep5", "AP Schedule (Detailed)", 0, nullptr, false, false},
    {1, "mnuRep4", "AP Sched Subsidiary &Ledger", 0, nullptr, false, false},
    {1, "mnuRep14", "A/P Schedule - Settled", 0, nullptr, false, HIDDEN},
    {1, "mnuSep2", nullptr, 0, nullptr, false, false},
    {1, "mnuRep6", "&VAT Report", 0, nullptr, SUB, false},
    {2, "mnuInput", "Input Tax", 0, nullptr, SUB, false},
    {3, "mnuVAT0", "Summary", 0, nullptr, false, false},
    {3, "mnuVAT1", "Schedule", 0, nullptr, false, HIDDEN},
    {3, "mnuVATMonthlyDisk", "Monthly", 0, "frmVATReport", false, false},
    {3, "mnuVATQuarterDisk", "Quarter", 0, "frmVATReportQuarter", false, false},
    {2, "mnuOutpTax", "Output Tax", 0, nullptr, SUB, false},
    {3, "mnuOutput", "Summay", 0, nullptr, false, false},
    {3, "mnuDetailed", "Detailed", 0, nullptr, false, false},
    {1, "mnuSep3", nullptr, 0, nullptr, false, false},
    {1, "mnuRep8", "AP Book - &Detailed", 0, nullptr, false, false},
    {1, "mnuRep9", "AP Book - &Summary", 0, nullptr, false, false},
    {1, "mnuRep10", "AP Book - Sundry", 0, nullptr, false, false},
    {1, "mnuSep4", nullptr, 0, nullptr, false, false},
    {1, "mnuRep11", "APVouchers Summary", 0, nullptr, false, false},
    {1, "mnuRep12", "APVouchers Per Day", F5, nullptr, false, false},
    {1, "mnuSep4a", nullptr, 0, nullptr, false, false},
    {1, "mnuReportAnalysisAccount", "Analysis per Account Title", 0, nullptr, false, false},
    {1, "mnuReportAnalysisPayee", "Analysis per Payee", 0, nullptr, false, false},
    {1, "mnuReportJournalBook", "Journal Book", 0, nullptr, false, false},
    {1, "mnuSep5", nullptr, 0, nullptr, false, false},
    {1, "mnuRep13", "&Fixed Asset Schedule", 0, nullptr, SUB, false},
    {2, "mnuAsset0", "&Summary", 0, nullptr, false, false},
    {2, "mnuAsset1", "With &Vendor", 0, nullptr, false, HIDDEN},
    {1, "mnuSep6", nullptr, 0, nullptr, false, false},
    {1, "mnuRep15", "Credit Memo Summary", 0, nullptr, false, false},
    {1, "mnuSep7", nullptr, 0, nullptr, false, false},
    {1, "mnuReportPharamcyInventory", "Inventories - Pharmacy", 0, nullptr, false, false},
    {1, "mnuReportInventoryCSR", "Inventories - CSR", 0, nullptr, false, false},
    {1, "mnuReportRepairMaintenance", "Schedules of Repair and Maintenance", 0, nullptr, false, false},
    {1, "mnuWSep", nullptr, 0, nullptr, false, false},
    {1, "mnuWTaxRep", "Withholding Tax Reports", 0, "frmSelectWTPeriod", false, false},

    {0, "mnuGeneral", "&Maintenance", 0, nullptr, SUB, false},
    {1, "mnuGen0", "&Update Current AP Period", 0, nullptr, false, false},
    {1, "mnuGen1", "Edit/Print &Payee Info", 0, "frmBuildVendors", false, false},
    {1, "mnuSep", nullptr, 0, nullptr, false, false},
    {1, "mnuVP", "Vouchers Payable", 0, nullptr, SUB, false},
    {2, "mnuVPNum", "Voucher Num.", 0, "frmAPVNum", false, false},
    {2, "mnuVPBegin", "Beginning Balances", 0, "frmVouchersPayableBegin", false, false},
    {2, "mnuVPChkVoucher", "Update Check Voucher", 0, "frmApplyCreditsList", false, false},
    {2, "mnuVPJV", "Update Journal Voucher", 0, "frmJournEntryVP", false, false},

    {0, "mnuWindow", "  &Window  ", 0, nullptr, SUB, HIDDEN},
    {0, "mnuHelp", "  &Help  ", 0, nullptr, SUB, HIDDEN},
};

// Entries whose form serves several reports: FormOption and FormSubOption
// are set just before it shows.
struct EntryOption {
  const char* entry;
  qint16 option;
  qint16 subOption;
};
const EntryOption kEntryOptions[] = {
    {"mnuAPVVendor", 8, 1},
};

// Toolbar buttons: key, tool tip, the entry whose action the button runs.
struct Button {
  const char* key;
  const char* tip;
  const char* entry;  // nullptr: handled by the window itself
  const char* form;
};
const Button kButtons[] = {
    {"enter", "Enter/Edit Batch Invoice", nullptr, nullptr},
    {"enterfa", "", nullptr, "frmRRHeaderFA"},
    {"print", "Print AP Voucher", "mnuInv1", nullptr},
    {"post", "Post Batch Invoice", "mnuInv7", nullptr},
    {"cancel", "Cancel AP Voucher", "mnuInv2", nullptr},
    {"register", "AP Voucher Register", "mnuRep12", nullptr},
    {"close", "Close", nullptr, nullptr},
};

// The clients whose ENTER button opens the regular voucher entry, compared
// exactly.
bool entersRegularVouchers() {
  return app::Client == QLatin1String("ZUL") || app::Client == QLatin1String("BERO");
}

}  // namespace

frmAP::frmAP() : Form(QStringLiteral("frmAP")) {}

QString frmAP::ActionName(const QString& entry) { return QStringLiteral("frmAP.") + entry; }

QWidget* frmAP::createWindow(QWidget* parent) {
  (void)parent;
  auto* w = new QMainWindow;
  w->resize(760, 420);
  app::frmMain::AddChild(w);
  return w;
}

void frmAP::buildControls(QWidget* window) {
  ui_ = {};
  auto* w = static_cast<QMainWindow*>(window);
  w->setWindowTitle(QStringLiteral("Accounts Payable Book"));
  auto* centre = new QWidget(w);
  auto* layout = new QVBoxLayout(centre);
  ui_.Label1 = forms::NewControl<QLabel>(centre, "Label1");
  ui_.Label1->setText(QStringLiteral("Payables"));
  QFont big = ui_.Label1->font();
  big.setPointSize(big.pointSize() + 10);
  big.setBold(true);
  ui_.Label1->setFont(big);
  ui_.Label1->setAlignment(Qt::AlignCenter);
  layout->addWidget(ui_.Label1);
  w->setCentralWidget(centre);
  buildMenus(w);
  buildToolbar(w);
}

void frmAP::buildMenus(QMainWindow* w) {
  QMenuBar* bar = w->menuBar();
  QMenu* open[4] = {};  // the menu of each level being filled
  QHash<QString, QAction**> kept{{"mnuInvs", &ui_.mnuInvs},
                                 {"mnuInv0", &ui_.mnuInv0},
                                 {"mnuInv3", &ui_.mnuInv3},
                                 {"mnuInv6", &ui_.mnuInv6},
                                 {"mnuPost", &ui_.mnuPost},
                                 {"mnuUnpost", &ui_.mnuUnpost},
                                 {"mnuAPOthers", &ui_.mnuAPOthers},
                                 {"mnuAPEditingInvoice", &ui_.mnuAPEditingInvoice},
                                 {"mnuRep10", &ui_.mnuRep10},
                                 {"mnuSep7", &ui_.mnuSep7},
                                 {"mnuReportPharamcyInventory", &ui_.mnuReportPharamcyInventory},
                                 {"mnuReportInventoryCSR", &ui_.mnuReportInventoryCSR},
                                 {"mnuReportRepairMaintenance", &ui_.mnuReportRepairMaintenance},
                                 {"mnuVP", &ui_.mnuVP}};
  for (const MenuEntry& e : kMenuEntries) {
    const QString name = QString::fromLatin1(e.name);
    QAction* a = nullptr;
    if (e.submenu) {
      QMenu* menu = e.level == 0 ? bar->addMenu(QString::fromLatin1(e.caption))
                                 : open[e.level - 1]->addMenu(QString::fromLatin1(e.caption));
      menu->setObjectName(name + QStringLiteral("_menu"));
      open[e.level] = menu;
      a = menu->menuAction();
    } else if (!e.caption) {
      a = open[e.level - 1]->addSeparator();
    } else {
      a = open[e.level - 1]->addAction(QString::fromLatin1(e.caption));
      if (e.key) a->setShortcut(QKeySequence(e.key));
      a->setShortcutContext(Qt::WindowShortcut);
      if (name == QLatin1String("mnuInv0")) {
        on(a, &QAction::triggered, QStringLiteral("mnuInv0_Click"), [this] { LoadDataEntry(); });
      } else {
        ui_.entries.insert(name, a);
        on(a, &QAction::triggered, name + QStringLiteral("_Click"), [this, name] { run(name); });
      }
    }
    a->setObjectName(name);
    if (e.hidden) a->setVisible(false);
    if (auto it = kept.find(name); it != kept.end()) *it.value() = a;
  }
  ui_.mnuExit = bar->addAction(QStringLiteral("E&xit"));
  ui_.mnuExit->setObjectName(QStringLiteral("mnuExit"));
  on(ui_.mnuExit, &QAction::triggered, QStringLiteral("mnuExit_Click"), [this] { Unload(); });
}

void frmAP::buildToolbar(QMainWindow* w) {
  ui_.Toolbar1 = forms::NewControl<QToolBar>(w, "Toolbar1");
  ui_.Toolbar1->setMovable(false);
  ui_.Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const Button& b : kButtons) {
    const QString key = QString::fromLatin1(b.key);
    QAction* a = ui_.Toolbar1->addAction(key);
    a->setObjectName(key);
    a->setToolTip(QString::fromLatin1(b.tip));
    ui_.buttons.insert(key, a);
    on(a, &QAction::triggered, QStringLiteral("Toolbar1_ButtonClick"), [this, key] { Toolbar1_ButtonClick(key); });
  }
  w->addToolBar(Qt::TopToolBarArea, ui_.Toolbar1);
}

void frmAP::Form_Load() {
  Parameters().LoadParameters();
  app::BookCode = QStringLiteral("AP");
  SetUserAccess();
  ui_.mnuSep7->setVisible(false);
  ui_.mnuReportRepairMaintenance->setVisible(false);
  const auto& p = Parameters();
  ui_.mnuRep10->setVisible(p.EnableAPDetailedSundry());
  ui_.mnuAPOthers->setVisible(p.EnableAPOthersEntry());
  ui_.mnuAPEditingInvoice->setVisible(p.EnableAPVEntryReferenceForm());
  ui_.mnuReportPharamcyInventory->setVisible(p.EnableReportPharamcyInventory());
  ui_.mnuReportInventoryCSR->setVisible(p.EnableReportInventoryCSR());
  ui_.mnuInv6->setVisible(p.EnableTransactionPosting());
  ui_.mnuPost->setVisible(p.EnableTransactionPosting());
  ui_.mnuUnpost->setVisible(p.EnableTransactionPosting());
  EnableEntries();
}

// The rights are read again at each load; the vouchers-payable submenu
// needs "AP7" (compared exactly) and stays visible, greyed, without it.
void frmAP::SetUserAccess() {
  bool allowed = false;
  if (app::UserAccess) {
    app::UserAccess->LoadSettings(app::UserCode);
    allowed = app::UserAccess->CanAccess(QStringLiteral("AP7"));
  }
  ui_.mnuVP->setEnabled(allowed);
}

// An entry is enabled while what it runs is there.
void frmAP::EnableEntries() {
  for (auto it = ui_.entries.begin(); it != ui_.entries.end(); ++it)
    it.value()->setEnabled(!targetOf(it.key()).isEmpty());
  for (const Button& b : kButtons) {
    QAction* a = ui_.buttons.value(QString::fromLatin1(b.key));
    bool enabled = true;
    if (b.entry) enabled = !targetOf(QString::fromLatin1(b.entry)).isEmpty();
    else if (b.form) enabled = app::hasFormOpener(QString::fromLatin1(b.form));
    else if (a->objectName() == QLatin1String("enter"))
      enabled = entersRegularVouchers() || !targetOf(QStringLiteral("mnuAPSuppliers")).isEmpty();
    a->setEnabled(enabled);
  }
}

QString frmAP::targetOf(const QString& entry) const {
  const QString action = ActionName(entry);
  if (app::hasFormOpener(action)) return action;
  for (const MenuEntry& e : kMenuEntries)
    if (e.form && entry == QLatin1String(e.name))
      return app::hasFormOpener(QString::fromLatin1(e.form)) ? QString::fromLatin1(e.form) : QString();
  return {};
}

void frmAP::run(const QString& entry) {
  const QString target = targetOf(entry);
  if (target.isEmpty()) return;
  for (const EntryOption& o : kEntryOptions)
    if (entry == QLatin1String(o.entry)) {
      app::FormOption = o.option;
      app::FormSubOption = o.subOption;
    }
  app::openForm(target, window());
}

void frmAP::LoadDataEntry() {
  Parameters().LoadParameters();
  forms::instance<frmAPVEntry>().ShowModal(window());
}

void frmAP::Toolbar1_ButtonClick(const QString& key) {
  const QString k = key.toUpper();
  if (k == QLatin1String("ENTER")) {
    if (entersRegularVouchers()) LoadDataEntry();
    else run(QStringLiteral("mnuAPSuppliers"));
  } else if (k == QLatin1String("ENTERFA")) {
    app::openForm(QStringLiteral("frmRRHeaderFA"), window());
  } else if (k == QLatin1String("CLOSE")) {
    Unload();
  } else {
    for (const Button& b : kButtons)
      if (b.entry && k == QString::fromLatin1(b.key).toUpper()) run(QString::fromLatin1(b.entry));
  }
}

}  // namespace orv::payables
