/*
 * Builds and runs the program's main frame: an MDI work area under a company band and a button
 * row, with menus and a status bar. One static table of books drives both the buttons and the
 * Books menu, and openBook copies a row's settings, if it has them, into globals before it opens
 * the form. Building the controls also fills ui_.openers, the list SetUserAccess walks to enable
 * or disable entries by registered forms and user rights. Form_Load needs the controls built, and
 * Form_QueryUnload closes the child windows before Form_Unload drops the database connection.
 */
#include "app/frmMain.h"

#include <QApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmCenter.h"
#include "app/frmPassword.h"
#include "app/modBooks.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Fit.h"
#include "platform/forms/FrameKeys.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Text.h"
#include "platform/forms/modLayout.h"
#include "platform/signin/clsCurrentUser.h"

namespace orv::app {

// A book: its button, its Books menu entry, the right that governs both,
// the window it opens and the open-book globals it sets.
struct frmMain::Book {
  // A pointer to a member of Controls, not to a widget: the table is shared and static, while the
  // widgets belong to one frame. It is resolved as ui_.*book.button once the frame's controls are
  // being built.
  QPushButton* Controls::*button;
  const char* buttonName;
  const char* caption;
  const char* tooltip;
  QAction* Controls::*menu;
  const char* menuName;
  const char* menuCaption;
  Qt::Key key;
  const char* right;
  const char* form;
  // The open-book globals; a null code leaves them as they are.
  const char* code;
  const char* title;
  const char* table;
  const char* detailTable;
  // The address of the period global, not its value, so openBook reads the period as it stands at
  // the click. It is null where code is null, and openBook follows it only after testing code.
  QString* period;
};

// Left to right as the buttons stand.
std::span<const frmMain::Book> frmMain::books() {
  // The table has to be static: the click handlers keep references to its rows, and the span
  // returned by books() points into it long after this call ends.
  static const Book list[] = {
      {&Controls::cmdAP, "cmdAP", "A/P", "Accounts Payable Book", &Controls::mnuAP, "mnuAP", "Accounts &Payable Book",
       Qt::Key_F2, "AP", "frmAP", "AP", "Accounts Payable", "AP", "APDT", &APPERIOD},
      {&Controls::cmdCDB, "cmdCDB", "CDB", "Cash Disbursement Book", &Controls::mnuCDB, "mnuCDB",
       "Cash &Disbursement Book", Qt::Key_F3, "CDB", "frmCDB", "CD", "Cash Disbursement Book", "CDB", "CDBDT",
       &CDBPERIOD},
      {&Controls::cmdAR, "cmdAR", "A/R", "Accounts Receivable Book", &Controls::mnuAR, "mnuAR",
       "Accounts &Receivable Book", Qt::Key_F5, "AR", "frmGeneral", "AR", "Accounts Receivable Book", "AR", "ARDT",
       &glperiod},
      {&Controls::cmdCRB, "cmdCRB", "CRB", "Cash Receipts Book", &Controls::mnuCRB, "mnuCRB", "&Cash Receipts Book",
       Qt::Key_F4, "CRB", "frmGeneral", "CR", "Cash Receipts Book", "CRB", "CRBDT", &glperiod},
      {&Controls::cmdJV, "cmdJV", "JV", "Journal Voucher Book", &Controls::mnuJV, "mnuJV", "&Journal Voucher Book",
       Qt::Key_F6, "JV", "frmGeneral", "JV", "Journal Vouchers Book", "JV", "JVDT", &glperiod},
      {&Controls::cmdHospital, "cmdHospital", "Hospital", "Hospital Uploads", &Controls::mnuHU, "mnuHU",
       "Hospital Uploads", Qt::Key_F7, "HLINK", "frmDataImport", nullptr, nullptr, nullptr, nullptr, nullptr},
      {&Controls::cmdGL, "cmdGL", "GL", "General Ledger", &Controls::mnuGL, "mnuGL", "&General Ledger", Qt::Key_F8,
       "GL", "frmGL", "GL", "General Ledger", "GLBatch", "Batchdet", &glperiod},
  };
  return list;
}

namespace {

// The button row drops an apostrophe typed in it.
class ButtonRowKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    // True swallows the key press and false lets it go on to the widget. The typed text is
    // compared instead of a key code, so the keyboard layout does not matter.
    return static_cast<QKeyEvent*>(event)->text() == QStringLiteral("'");
  }
};

// A click on the empty work area gives the focus to the button row.
class FrameClick : public QObject {
 public:
  FrameClick(QObject* parent, QWidget* row) : QObject(parent), row_(row) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && row_)
      forms::RunHandler(QStringLiteral("frmMain"), QStringLiteral("MDIForm_Click"), [this] { row_->setFocus(); });
    // The press is passed on after the focus has moved, so the work area still handles the click
    // itself.
    return QObject::eventFilter(watched, event);
  }

 private:
  // Turns null by itself when the button row is destroyed, which the test in eventFilter relies
  // on.
  QPointer<QWidget> row_;
};

// Builds the handler name passed to on(): "cmdAP" gives "cmdAP_Click".
QString handlerOf(const char* name) { return QString::fromLatin1(name) + QStringLiteral("_Click"); }

}  // namespace

frmMain::frmMain() : Form(QStringLiteral("frmMain")) {}

QString frmMain::VersionText(int major, int minor, int revision) {
  // The ".0" is fixed text and the minor number goes after "rev": 2, 3 and 4 give "2.0 rev3.4".
  return QStringLiteral("%1.0 rev%2.%3").arg(major).arg(minor).arg(revision);
}

QString frmMain::VersionText() {
  return VersionText(ORVANTA_VERSION_MAJOR, ORVANTA_VERSION_MINOR, ORVANTA_VERSION_PATCH);
}

QWidget* frmMain::createWindow(QWidget* parent) {
  auto* w = new QMainWindow(parent);
  // 1024 by 720, as far as the screen's work area allows with the window's
  // frame (a task bar takes part of the screen).
  w->resize(QSize(1024, 720).boundedTo(forms::WindowRoom(w)));
  return w;
}

void frmMain::buildControls(QWidget* window) {
  // Drops the pointers and the openers list of an earlier window. Without this a second load would
  // append to the old list, and SetUserAccess would reach widgets that belonged to the former
  // window.
  ui_ = {};
  auto* w = static_cast<QMainWindow*>(window);
  ui_.MDIArea = forms::NewControl<QMdiArea>(w, "MDIArea");
  w->setCentralWidget(ui_.MDIArea);
  // The bands come before the click filter below, which needs picPicture2, and the work area comes
  // before the menus, which hand it to FrameKeys.
  buildBands(w);
  buildMenus(w);
  buildStatusBar(w);
  // The filter sits on the viewport because that is the widget of a QMdiArea that receives the
  // mouse presses on its empty surface.
  ui_.MDIArea->viewport()->installEventFilter(new FrameClick(ui_.MDIArea, ui_.picPicture2));
}

// The company band, then the button band below it.
void frmMain::buildBands(QMainWindow* w) {
  auto* companyBand = forms::NewControl<QToolBar>(w, "bndCompany");
  companyBand->setMovable(false);
  ui_.lblCompany = forms::NewControl<QLabel>(companyBand, "lblCompany");
  QFont big = ui_.lblCompany->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  ui_.lblCompany->setFont(big);
  ui_.lblCompany->setContentsMargins(8, 4, 8, 4);
  companyBand->addWidget(ui_.lblCompany);
  w->addToolBar(Qt::TopToolBarArea, companyBand);
  // Starts a new toolbar line; without the break the button band would stand beside the company
  // band instead of below it.
  w->addToolBarBreak(Qt::TopToolBarArea);
  buildButtons(w);
}

void frmMain::buildButtons(QMainWindow* w) {
  auto* band = forms::NewControl<QToolBar>(w, "bndButtons");
  band->setMovable(false);
  ui_.picPicture2 = forms::NewControl<QWidget>(band, "picPicture2");
  // A plain QWidget takes no focus by default, so the setFocus calls of focusButtonRow and
  // FrameClick would have no effect without this policy.
  ui_.picPicture2->setFocusPolicy(Qt::StrongFocus);
  ui_.picPicture2->installEventFilter(new ButtonRowKeys(ui_.picPicture2));
  forms::EnterMovesOn(ui_.picPicture2);
  auto* layout = new QHBoxLayout(ui_.picPicture2);
  layout->setContentsMargins(4, 2, 4, 2);
  auto add = [&](const char* name, const QString& caption, const QString& tooltip) {
    QPushButton* b = forms::NewButton(ui_.picPicture2, name, caption);
    b->setToolTip(tooltip);
    b->setFixedSize(96, 40);  // eight buttons of one size
    layout->addWidget(b);
    return b;
  };
  // The handler's reference to book stays valid after the loop because it refers to the row in the
  // static table, not to a loop copy.
  for (const Book& book : books()) {
    QPushButton* b = ui_.*book.button =
        add(book.buttonName, QString::fromLatin1(book.caption), QString::fromLatin1(book.tooltip));
    // An opener holds a menu entry or a button, the forms it can open and the right it needs. The
    // button and the menu entry of one book are recorded separately, here and in buildMenus.
    ui_.openers.append({nullptr, b, {QString::fromLatin1(book.form)}, QString::fromLatin1(book.right)});
    on(b, &QPushButton::clicked, handlerOf(book.buttonName), [this, &book] { openBook(book); });
  }
  ui_.cmdQuit = add("cmdQuit", QStringLiteral("E&xit"), QStringLiteral("Exit Accounting Program"));
  on(ui_.cmdQuit, &QPushButton::clicked, QStringLiteral("cmdQuit_Click"), [this] { quit(); });
  layout->addStretch();
  band->addWidget(ui_.picPicture2);
  w->addToolBar(Qt::TopToolBarArea, band);
}

QAction* frmMain::addEntry(QMenu* menu, const char* name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

// An entry that opens one form, governed by a right when one is named.
QAction* frmMain::addOpener(QMenu* menu, const char* name, const QString& caption, const QString& form,
                            const QString& right) {
  // The entry is recorded and connected in one step, so SetUserAccess covers it without further
  // code. An empty right means that only the registration of the form decides whether it is
  // enabled.
  QAction* a = addEntry(menu, name, caption);
  ui_.openers.append({a, nullptr, {form}, right});
  on(a, &QAction::triggered, handlerOf(name), [this, form] { openForm(form, window()); });
  return a;
}

void frmMain::buildMenus(QMainWindow* w) {
  QMenuBar* bar = w->menuBar();
  ui_.mnuBooks = bar->addMenu(QStringLiteral("&Books"));
  ui_.mnuBooks->setObjectName(QStringLiteral("mnuBooks"));
  // The book entries in the menu's order, each doing what its button does.
  // F2 to F8 work anywhere in the frame, except where a child window has a
  // key of its own.
  auto* keys = new forms::FrameKeys(ui_.MDIArea);
  const std::span<const Book> list = books();
  // This order differs from the button row, where A/R stands before CRB; here the keys run from F2
  // to F8 in sequence. Each name must be a menuName in books(), since the search result is
  // dereferenced at once.
  for (const char* entry : {"mnuAP", "mnuCDB", "mnuCRB", "mnuAR", "mnuJV", "mnuHU", "mnuGL"}) {
    const Book& book =
        *std::find_if(list.begin(), list.end(), [&](const Book& b) { return qstrcmp(b.menuName, entry) == 0; });
    // F8 belongs to the General Ledger, so the separator sets it apart from the books above it.
    if (book.key == Qt::Key_F8) ui_.mnuBooks->addSeparator();
    QAction* a = ui_.*book.menu = addEntry(ui_.mnuBooks, book.menuName, QString::fromLatin1(book.menuCaption));
    a->setShortcut(QKeySequence(book.key));
    a->setShortcutContext(Qt::ApplicationShortcut);
    keys->add(a);
    if (book.button == &Controls::cmdHospital) {
      // Follows the Hospital button: nothing happens while it is disabled.
      ui_.openers.append({a, nullptr, {QString::fromLatin1(book.form)}, QString()});
      // The opener above names no right, so the entry itself stays enabled for a user without
      // HLINK as long as frmDataImport is registered. The right acts through the button:
      // SetUserAccess disables that, and this test then ignores both the click and F7.
      on(a, &QAction::triggered, handlerOf(book.menuName), [this, &book] {
        if (ui_.cmdHospital->isEnabled()) openBook(book);
      });
    } else {
      ui_.openers.append({a, nullptr, {QString::fromLatin1(book.form)}, QString::fromLatin1(book.right)});
      on(a, &QAction::triggered, handlerOf(book.menuName), [this, &book] { openBook(book); });
    }
  }
  ui_.mnuBooks->addSeparator();
  ui_.mnuQuit = addEntry(ui_.mnuBooks, "mnuQuit", QStringLiteral("&Exit"));
  on(ui_.mnuQuit, &QAction::triggered, QStringLiteral("mnuQuit_Click"), [this] { quit(); });

  ui_.mnuFile = bar->addMenu(QStringLiteral("&File Maintenance"));
  ui_.mnuFile->setObjectName(QStringLiteral("mnuFile"));
  QMenu* file = ui_.mnuFile;
  addOpener(file, "mnuFileAccounts", QStringLiteral("Chart of &Accounts"), QStringLiteral("frmBuildAcct"),
            QStringLiteral("COA"));
  addOpener(file, "mnuFileDepartment", QStringLiteral("&Cost Centers"), QStringLiteral("frmBuildCstCtr"),
            QStringLiteral("CC"));
  // This entry is not in ui_.openers, so SetUserAccess leaves it alone; Form_Load decides only
  // whether it is visible.
  ui_.mnuFileDept = addEntry(file, "mnuFileDept", QStringLiteral("&Departments"));  // one hospital's; opens nothing
  addOpener(file, "mnuFilePeriod", QStringLiteral("&Periods"), QStringLiteral("frmPeriod"), QStringLiteral("PER"));
  // Entries whose result is kept in ui_ are shown, hidden or treated specially later on; the
  // others are reached only through the openers list.
  ui_.mnuFiscalYears = addOpener(file, "mnuFiscalYears", QStringLiteral("&Fiscal Years"), QStringLiteral("frmFiscalYear"));
  addOpener(file, "mnuFileVendors", QStringLiteral("&Vendors"), QStringLiteral("frmBuildVendors"),
            QStringLiteral("VEND"));
  ui_.mnuFileTerms = addOpener(file, "mnuFileTerms", QStringLiteral("&Terms"), QStringLiteral("frmBuildTerms"));
  ui_.mnuFilePayable =
      addOpener(file, "mnuFilePayable", QStringLiteral("&Payable Type"), QStringLiteral("frmBuildPayables"));
  addOpener(file, "mnuFileBank", QStringLiteral("&Bank Accounts"), QStringLiteral("frmBuildBank"));
  addOpener(file, "mnuFileEquity", QStringLiteral("&Equity"), QStringLiteral("frmBuildEquity"), QStringLiteral("EQ"));
  addOpener(file, "mnuWTax", QStringLiteral("Ta&x Account Codes"), QStringLiteral("frmTaxAccountCode"));
  addOpener(file, "mnuPCmaitenance", QStringLiteral("Petty Cash"), QStringLiteral("frmBuildPCFundings"));
  file->addSeparator();

  ui_.mnuLink = file->addMenu(QStringLiteral("Hospital Links"));
  ui_.mnuLink->setObjectName(QStringLiteral("mnuLink"));
  ui_.mnuLink->menuAction()->setObjectName(QStringLiteral("mnuLink"));
  QMenu* link = ui_.mnuLink;
  addOpener(link, "mnuPayroll", QStringLiteral("Payroll Links"), QStringLiteral("frmBuildPayroll"),
            QStringLiteral("LINK3"));
  addOpener(link, "mnuLinkAR", QStringLiteral("&A.R. Company Codes"), QStringLiteral("frmBuildCompanyClass"));
  // The companies' and AR codes' receivable accounts, which the discharged
  // patients' uploads book to.
  addOpener(link, "mnuLinkCompanyAR", QStringLiteral("A/R Company &File"), QStringLiteral("frmBuildCompanyAR"));
  addOpener(link, "mnuLinkARCode", QStringLiteral("AR &Code File"), QStringLiteral("frmBuildAR"));
  ui_.mnuLinkRevenue = addEntry(link, "mnuLinkRevenue", QStringLiteral("&Revenue Codes"));
  ui_.openers.append({ui_.mnuLinkRevenue, nullptr, {QStringLiteral("frmRevenueCodes")}, QString()});
  // Connected by hand instead of through addOpener because the parameters have to be loaded again
  // before the form opens.
  on(ui_.mnuLinkRevenue, &QAction::triggered, QStringLiteral("mnuLinkRevenue_Click"), [this] {
    Parameters().LoadParameters();
    openForm(QStringLiteral("frmRevenueCodes"), window());
  });
  ui_.mnuLinkRevenueQEV = addOpener(link, "mnuLinkRevenueQEV", QStringLiteral("Revenue &Income Codes"),
                                    QStringLiteral("frmRevenueCodesQEV"));
  addOpener(link, "mnuLinkSupplier", QStringLiteral("&Suppliers"), QStringLiteral("frmBuildSupplier"));
  addOpener(link, "mnuLinkSupplierFA", QStringLiteral("Suppliers (Fixed Assets)"), QStringLiteral("frmBuildSupplierFA"));
  addOpener(link, "mnuFileDoctors", QStringLiteral("D&octors"), QStringLiteral("frmBuildDoctor"));
  addOpener(link, "mnuLinkBank", QStringLiteral("Depository Banks"), QStringLiteral("frmBuildBankDeposit"));
  addOpener(link, "mnuLinkInvLocation", QStringLiteral("Inventory &Locations"), QStringLiteral("frmBuildInvLocation"));
  addOpener(link, "mnuLinkInvClassification", QStringLiteral("Inventory Classification"),
            QStringLiteral("frmBuildInvClass"), QStringLiteral("LINK7"));
  addOpener(link, "mnuLinkInvClassificationLocation", QStringLiteral("Inventory Classification/Locations"),
            QStringLiteral("frmBuildInvClassMatrix"));
  addOpener(link, "mnuBuildFixedAssetDepartment", QStringLiteral("Fixed Asset Departments"),
            QStringLiteral("frmBuildFixedAssetDepartment"));
  ui_.mnuBuildFixedAssetCategory =
      addEntry(link, "mnuBuildFixedAssetCategory", QStringLiteral("Fixed Asset Categories"));
  // Two forms stand behind this entry, and one of them being registered is enough to enable it.
  // Which one opens is settled at the click: "ACC" as the asset code link gives
  // frmBuildFixedAssetCategory, any other value the major category form.
  ui_.openers.append({ui_.mnuBuildFixedAssetCategory,
                      nullptr,
                      {QStringLiteral("frmBuildFixedAssetCategory"), QStringLiteral("frmBuildFixedAssetMajorCategory")},
                      QString()});
  on(ui_.mnuBuildFixedAssetCategory, &QAction::triggered, QStringLiteral("mnuBuildFixedAssetCategory_Click"), [this] {
    openForm(Parameters().FixedAssetCodeLink() == QStringLiteral("ACC") ? QStringLiteral("frmBuildFixedAssetCategory")
                                                                          : QStringLiteral("frmBuildFixedAssetMajorCategory"),
             window());
  });
  addOpener(link, "mnuLinkChargeSlipSuffix", QStringLiteral("Charge Slip Suffix"), QStringLiteral("frmBuildChargeSlip"));
  ui_.mnuLinkCards = addOpener(link, "mnuLinkCards", QStringLiteral("Cards"), QStringLiteral("frmBuildCard"));

  file->addSeparator();
  ui_.mnuFileSettings = addEntry(file, "mnuFileSettings", QStringLiteral("&Program Settings"));
  // The entry is enabled by the registration of frmHospitalInfo, although the click shows
  // frmPassword first.
  ui_.openers.append({ui_.mnuFileSettings, nullptr, {QStringLiteral("frmHospitalInfo")}, QString()});
  on(ui_.mnuFileSettings, &QAction::triggered, QStringLiteral("mnuFileSettings_Click"), [this] {
    // Set before the password form is shown, since the two settings entries share that form and
    // differ only in this value: 1 here, 2 for the user settings.
    FormOption = 1;
    forms::instance<frmPassword>().ShowModal(window());
  });
  ui_.mnuUserSettings = addEntry(file, "mnuUserSettings", QStringLiteral("&User Settings"));
  on(ui_.mnuUserSettings, &QAction::triggered, QStringLiteral("mnuUserSettings_Click"), [this] {
    FormOption = 2;
    forms::instance<frmPassword>().ShowModal(window());
    // Applies the rights again after the modal form returns, so the menus and buttons follow
    // whatever UserAccess holds by then.
    SetUserAccess();
  });
}

void frmMain::buildStatusBar(QMainWindow* w) {
  auto* bar = forms::NewControl<QStatusBar>(w, "StatusBar1");
  w->setStatusBar(bar);
  for (int i = 0; i < int(ui_.Panel.size()); ++i) {
    QLabel* panel = ui_.Panel[i] = new QLabel(bar);
    // The object names count from 1 while the array counts from 0, matching Panel(index), where 1
    // stands for the first panel.
    panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panel->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(panel, i == 0 ? 2 : 1);  // the user's panel is the widest
  }
}

QLabel* frmMain::Panel(int index) const {
  // An index outside 1 to the number of panels, or a frame that is not loaded, gives null, so
  // callers must test the result.
  return IsLoaded() && index >= 1 && index <= int(ui_.Panel.size()) ? ui_.Panel[index - 1] : nullptr;
}
QAction* frmMain::Menu(const QString& name) const { return control<QAction>(name); }
QPushButton* frmMain::Button(const QString& name) const { return control<QPushButton>(name); }
QMdiArea* frmMain::MdiArea() const { return IsLoaded() ? ui_.MDIArea : nullptr; }

void frmMain::AddChild(QWidget* window) {
  QMdiArea* area = forms::instance<frmMain>().MdiArea();
  // Without a loaded frame the window is left as it was, with no sub-window around it.
  // frmCenter::Place handles that case by centring the bare window.
  if (!area) return;
  QMdiSubWindow* sub = area->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The frame goes with the form's window (deferred: the frame may be the
  // one being destroyed).
  QObject::connect(window, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
}

void frmMain::Form_Load() {
  // frmCenter puts its window into this frame through AddChild, which needs the work area from
  // buildControls.
  forms::instance<frmCenter>().Show(window());
  window()->setWindowTitle(QStringLiteral("HALVEX Accounting Version: ") + VersionText());
  ui_.Panel[0]->setText(forms::ProperCase(CurrentUser ? CurrentUser->EmployeeName() : QString()));
  ui_.Panel[1]->setText(ServerName);
  ui_.Panel[2]->setText(QStringLiteral("ACCOUNTING"));
  ui_.Panel[3]->setText(VersionText());
  // Must come before SetUserAccess, which reads the flag for the Cards entry. The table is looked
  // up once per load, so one created later counts only after the frame loads again.
  hasCardLink_ = TableExists(DBConnection(), QStringLiteral("CardLink"));
  SetUserAccess();
  ui_.mnuFileDept->setVisible(Client == QStringLiteral("TORBA"));
  ui_.mnuLinkRevenueQEV->setVisible(Client == QStringLiteral("QEV"));
  ui_.mnuFilePayable->setVisible(Parameters().EnablePayableTypeEntryInAP());
  ui_.mnuFileTerms->setVisible(Parameters().EnableTermsEntryInAP());
  ShowHospitalSettings();
}

void frmMain::ShowHospitalSettings() {
  // Returning early lets this be called while the frame is not loaded, when there are no controls
  // to change.
  if (!IsLoaded()) return;
  // The year type is compared without regard to case, so "Fiscal" and "FISCAL" both show the
  // entry.
  ui_.mnuFiscalYears->setVisible(YearType.toUpper() == QStringLiteral("FISCAL"));
  ui_.lblCompany->setText(Company);
}

// Every entry that opens a form is enabled while one of its forms is
// registered (a later part of the program may not be there yet) and, when
// a right governs it, the user has that right. The cards' links also need
// their table: without it the entry is greyed, not hidden.
void frmMain::SetUserAccess() {
  if (!IsLoaded()) return;
  for (const Opener& o : ui_.openers) {
    // One registered form is enough; an opener with an empty list of forms would stay disabled.
    bool on = std::any_of(o.forms.begin(), o.forms.end(), [](const QString& f) { return hasFormOpener(f); });
    // With no UserAccess object, each entry that names a right is disabled. For example, the Chart
    // of Accounts needs "COA": a missing pair and a pair marked false both turn it off, while Bank
    // Accounts names no right and skips this test.
    if (!o.right.isEmpty()) on = on && UserAccess && UserAccess->CanAccess(o.right);
    if (o.menu == ui_.mnuLinkCards) on = on && hasCardLink_;
    if (o.menu) o.menu->setEnabled(on);
    if (o.button) o.button->setEnabled(on);
  }
}

void frmMain::focusButtonRow() {
  if (IsLoaded()) ui_.picPicture2->setFocus();
}

void frmMain::openBook(const Book& book) {
  // Function keys and menus do not take the focus away from a field in a child window for good;
  // moving it here makes that field lose it before the book changes.
  focusButtonRow();
  const QString form = QString::fromLatin1(book.form);
  // The shared book window loads again for the book now chosen.
  if (form == QStringLiteral("frmGeneral")) forms::ManualUnloadForm(form);
  // Hospital has a null code and skips this block, so the globals still describe the book chosen
  // before it. The block must run before openForm, because frmGeneral serves A/R, CRB and JV alike
  // and these values are what tells them apart.
  if (book.code) {
    BookCode = QString::fromLatin1(book.code);
    BookTitle = QString::fromLatin1(book.title);
    BookTable = QString::fromLatin1(book.table);
    BookDetailTable = QString::fromLatin1(book.detailTable);
    // Copies the value at this moment; a later change to the book's own period global does not
    // reach BookPeriod until the book is opened again.
    BookPeriod = *book.period;
  }
  openForm(form, window());
  // Only A/R sets SelectedPeriod, and only after openForm has returned; the other books leave it
  // as it was.
  if (book.button == &Controls::cmdAR) SelectedPeriod = glperiod;
}

void frmMain::quit() {
  focusButtonRow();
  if (forms::MsgBox(QStringLiteral("Are you sure you want to exit?"), forms::vbYesNo + forms::vbQuestion,
                    QStringLiteral("Warning")) == forms::vbYes) {
    // Unload can still be refused by a child window through Form_QueryUnload. The return keeps the
    // focus call below for the answer No.
    Unload();
    return;
  }
  focusButtonRow();
}

void frmMain::Form_QueryUnload(bool& cancel) {
  // The child windows close first; one that refuses keeps the frame open.
  ui_.MDIArea->closeAllSubWindows();
  // A closed sub-window is deleted later, not at once, so it may still be in this list; visibility
  // is what shows that one refused to close. Those that did close stay closed even when the frame
  // then remains open.
  for (QMdiSubWindow* sub : ui_.MDIArea->subWindowList())
    if (sub->isVisible()) cancel = true;
}

void frmMain::Form_Unload() {
  // The program's connection goes with the frame window.
  db::setDBConnection(nullptr);
  // Form_Load accepts an empty CurrentUser and then leaves the user's panel blank.
  CurrentUser.reset();
}

}  // namespace orv::app
