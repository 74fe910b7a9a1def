#include "app/frmMain.h"

#include <QApplication>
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
#include "platform/forms/Controls.h"
#include "app/modLayout.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/forms/Text.h"
#include "platform/signin/clsCurrentUser.h"

namespace orv::app {
namespace {

// What an entry opens and which right governs it, kept on the entry.
const char* const kFormProperty = "orvForm";    // form names, "|" between alternatives
const char* const kRightProperty = "orvRight";  // access id

struct Book {
  const char* button;
  const char* caption;
  const char* tooltip;
  const char* right;
  const char* form;
  // The open-book globals; a null code leaves them as they are.
  const char* code;
  const char* title;
  const char* table;
  const char* detailTable;
  QString* period;
};

const Book* books() {
  static const Book list[] = {
      {"cmdAP", "A/P", "Accounts Payable Book", "AP", "frmAP", "AP", "Accounts Payable", "AP", "APDT", &APPERIOD},
      {"cmdCDB", "CDB", "Cash Disbursement Book", "CDB", "frmCDB", "CD", "Cash Disbursement Book", "CDB", "CDBDT",
       &CDBPERIOD},
      {"cmdAR", "A/R", "Accounts Receivable Book", "AR", "frmGeneral", "AR", "Accounts Receivable Book", "AR", "ARDT",
       &glperiod},
      {"cmdCRB", "CRB", "Cash Receipts Book", "CRB", "frmGeneral", "CR", "Cash Receipts Book", "CRB", "CRBDT",
       &glperiod},
      {"cmdJV", "JV", "Journal Voucher Book", "JV", "frmGeneral", "JV", "Journal Vouchers Book", "JV", "JVDT",
       &glperiod},
      {"cmdHospital", "Hospital", "Hospital Uploads", "HLINK", "frmDataImport", nullptr, nullptr, nullptr, nullptr,
       nullptr},
      {"cmdGL", "GL", "General Ledger", "GL", "frmGL", "GL", "General Ledger", "GLBatch", "Batchdet", &glperiod},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  return list;
}

const Book* bookOf(const QString& button) {
  for (const Book* b = books(); b->button; ++b)
    if (button == QLatin1String(b->button)) return b;
  return nullptr;
}

bool hasAnyOpener(const QString& forms) {
  for (const QString& f : forms.split(u'|', Qt::SkipEmptyParts))
    if (hasFormOpener(f)) return true;
  return false;
}

// The button row's keys: Enter moves on, an apostrophe is dropped.
class ButtonRowKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      forms::RunHandler(QStringLiteral("frmMain"), QStringLiteral("picPicture2_KeyPress"),
                        [] { forms::SendKeys(QStringLiteral("{Tab}")); });
      return true;
    }
    return key->text() == QStringLiteral("'");
  }
};

// A click on the empty work area gives the focus to the button row.
class FrameClick : public QObject {
 public:
  FrameClick(QObject* parent, QWidget* row) : QObject(parent), row_(row) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && row_)
      forms::RunHandler(QStringLiteral("frmMain"), QStringLiteral("MDIForm_Click"), [this] { row_->setFocus(); });
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> row_;
};

}  // namespace

frmMain::frmMain() : Form(QStringLiteral("frmMain")) {}

QString frmMain::VersionText(int major, int minor, int revision) {
  return QStringLiteral("%1.0 rev%2.%3").arg(major).arg(minor).arg(revision);
}

QString frmMain::VersionText() {
  return VersionText(ORVANTA_VERSION_MAJOR, ORVANTA_VERSION_MINOR, ORVANTA_VERSION_PATCH);
}

QWidget* frmMain::createWindow(QWidget* parent) {
  auto* w = new QMainWindow(parent);
  w->resize(1024, 720);
  return w;
}

void frmMain::buildControls(QWidget* window) {
  auto* w = static_cast<QMainWindow*>(window);
  auto* mdi = new QMdiArea(w);
  mdi->setObjectName(QStringLiteral("MDIArea"));
  w->setCentralWidget(mdi);

  // The company band, then the button band below it.
  auto* companyBand = new QToolBar(w);
  companyBand->setObjectName(QStringLiteral("bndCompany"));
  companyBand->setMovable(false);
  auto* lblCompany = new QLabel(companyBand);
  lblCompany->setObjectName(QStringLiteral("lblCompany"));
  QFont big = lblCompany->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  lblCompany->setFont(big);
  lblCompany->setContentsMargins(8, 4, 8, 4);
  companyBand->addWidget(lblCompany);
  w->addToolBar(Qt::TopToolBarArea, companyBand);
  w->addToolBarBreak(Qt::TopToolBarArea);
  buildButtons(w);
  buildMenus(w);

  auto* bar = new QStatusBar(w);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  w->setStatusBar(bar);
  for (int i = 1; i <= 4; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(panel, i == 1 ? 2 : 1);  // the user's panel is the widest
  }
  mdi->viewport()->installEventFilter(new FrameClick(mdi, control(QStringLiteral("picPicture2"))));
}

void frmMain::buildButtons(QWidget* frame) {
  auto* w = static_cast<QMainWindow*>(frame);
  auto* band = new QToolBar(w);
  band->setObjectName(QStringLiteral("bndButtons"));
  band->setMovable(false);
  auto* row = new QWidget(band);
  row->setObjectName(QStringLiteral("picPicture2"));
  row->setFocusPolicy(Qt::StrongFocus);
  row->installEventFilter(new ButtonRowKeys(row));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(4, 2, 4, 2);
  auto add = [&](const char* name, const QString& caption, const QString& tooltip) {
    QPushButton* b = forms::NewButton(row, name, caption);
    b->setToolTip(tooltip);
    b->setFixedSize(96, 40);  // eight buttons of one size
    layout->addWidget(b);
    return b;
  };
  for (const Book* b = books(); b->button; ++b) {
    QPushButton* button = add(b->button, QString::fromLatin1(b->caption), QString::fromLatin1(b->tooltip));
    button->setProperty(kFormProperty, QString::fromLatin1(b->form));
    button->setProperty(kRightProperty, QString::fromLatin1(b->right));
    const QString name = QString::fromLatin1(b->button);
    on(button, &QPushButton::clicked, name + QStringLiteral("_Click"), [this, name] { openBook(name); });
  }
  QPushButton* cmdQuit = add("cmdQuit", QStringLiteral("E&xit"), QStringLiteral("Exit Accounting Program"));
  on(cmdQuit, &QPushButton::clicked, QStringLiteral("cmdQuit_Click"), [this] { quit(); });
  layout->addStretch();
  band->addWidget(row);
  w->addToolBar(Qt::TopToolBarArea, band);
}

void frmMain::buildMenus(QWidget* frame) {
  auto* w = static_cast<QMainWindow*>(frame);
  QMenuBar* bar = w->menuBar();
  auto entry = [&](QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };

  QMenu* mnuBooks = bar->addMenu(QStringLiteral("&Books"));
  mnuBooks->setObjectName(QStringLiteral("mnuBooks"));
  const struct {
    const char* name;
    const char* caption;
    Qt::Key key;
    const char* button;
  } bookEntries[] = {
      {"mnuAP", "Accounts &Payable Book", Qt::Key_F2, "cmdAP"},
      {"mnuCDB", "Cash &Disbursement Book", Qt::Key_F3, "cmdCDB"},
      {"mnuCRB", "&Cash Receipts Book", Qt::Key_F4, "cmdCRB"},
      {"mnuAR", "Accounts &Receivable Book", Qt::Key_F5, "cmdAR"},
      {"mnuJV", "&Journal Voucher Book", Qt::Key_F6, "cmdJV"},
      {"mnuHU", "Hospital Uploads", Qt::Key_F7, "cmdHospital"},
      {"mnuGL", "&General Ledger", Qt::Key_F8, "cmdGL"},
  };
  for (const auto& e : bookEntries) {
    if (e.key == Qt::Key_F8) mnuBooks->addSeparator();
    QAction* a = entry(mnuBooks, e.name, QString::fromLatin1(e.caption));
    a->setShortcut(QKeySequence(e.key));
    a->setShortcutContext(Qt::ApplicationShortcut);
    const Book* b = bookOf(QString::fromLatin1(e.button));
    a->setProperty(kFormProperty, QString::fromLatin1(b->form));
    const QString button = QString::fromLatin1(e.button);
    if (button == QStringLiteral("cmdHospital")) {
      // Follows the Hospital button: nothing happens while it is disabled.
      on(a, &QAction::triggered, QStringLiteral("mnuHU_Click"), [this] {
        if (Button(QStringLiteral("cmdHospital"))->isEnabled()) openBook(QStringLiteral("cmdHospital"));
      });
    } else {
      a->setProperty(kRightProperty, QString::fromLatin1(b->right));
      on(a, &QAction::triggered, QString::fromLatin1(e.name) + QStringLiteral("_Click"),
         [this, button] { openBook(button); });
    }
  }
  mnuBooks->addSeparator();
  QAction* mnuQuit = entry(mnuBooks, "mnuQuit", QStringLiteral("&Exit"));
  on(mnuQuit, &QAction::triggered, QStringLiteral("mnuQuit_Click"), [this] { quit(); });

  QMenu* mnuFile = bar->addMenu(QStringLiteral("&File Maintenance"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  auto opens = [&](QMenu* menu, const char* name, const char* caption, const char* form, const char* right) {
    QAction* a = entry(menu, name, QString::fromLatin1(caption));
    const QString f = QString::fromLatin1(form);
    a->setProperty(kFormProperty, f);
    if (right) a->setProperty(kRightProperty, QString::fromLatin1(right));
    on(a, &QAction::triggered, QString::fromLatin1(name) + QStringLiteral("_Click"),
       [this, f] { openForm(f, window()); });
    return a;
  };
  opens(mnuFile, "mnuFileAccounts", "Chart of &Accounts", "frmBuildAcct", "COA");
  opens(mnuFile, "mnuFileDepartment", "&Cost Centers", "frmBuildCstCtr", "CC");
  entry(mnuFile, "mnuFileDept", QStringLiteral("&Departments"));  // offered to one hospital; opens nothing
  opens(mnuFile, "mnuFilePeriod", "&Periods", "frmPeriod", "PER");
  opens(mnuFile, "mnuFiscalYears", "&Fiscal Years", "frmFiscalYear", nullptr);
  opens(mnuFile, "mnuFileVendors", "&Vendors", "frmBuildVendors", "VEND");
  opens(mnuFile, "mnuFileTerms", "&Terms", "frmBuildTerms", nullptr);
  opens(mnuFile, "mnuFilePayable", "&Payable Type", "frmBuildPayables", nullptr);
  opens(mnuFile, "mnuFileBank", "&Bank Accounts", "frmBuildBank", nullptr);
  opens(mnuFile, "mnuFileEquity", "&Equity", "frmBuildEquity", "EQ");
  opens(mnuFile, "mnuWTax", "Ta&x Account Codes", "frmTaxAccountCode", nullptr);
  opens(mnuFile, "mnuPCmaitenance", "Petty Cash", "frmBuildPCFundings", nullptr);
  mnuFile->addSeparator();

  QMenu* mnuLink = mnuFile->addMenu(QStringLiteral("Hospital Links"));
  mnuLink->setObjectName(QStringLiteral("mnuLink"));
  mnuLink->menuAction()->setObjectName(QStringLiteral("mnuLink"));
  opens(mnuLink, "mnuPayroll", "Payroll Links", "frmBuildPayroll", "LINK3");
  opens(mnuLink, "mnuLinkAR", "&A.R. Company Codes", "frmBuildCompanyClass", nullptr);
  QAction* revenue = entry(mnuLink, "mnuLinkRevenue", QStringLiteral("&Revenue Codes"));
  revenue->setProperty(kFormProperty, QStringLiteral("frmRevenueCodes"));
  on(revenue, &QAction::triggered, QStringLiteral("mnuLinkRevenue_Click"), [this] {
    Parameters().LoadParameters();
    openForm(QStringLiteral("frmRevenueCodes"), window());
  });
  opens(mnuLink, "mnuLinkSupplier", "&Suppliers", "frmBuildSupplier", nullptr);
  opens(mnuLink, "mnuLinkSupplierFA", "Suppliers (Fixed Assets)", "frmBuildSupplierFA", nullptr);
  opens(mnuLink, "mnuFileDoctors", "D&octors", "frmBuildDoctor", nullptr);
  opens(mnuLink, "mnuLinkBank", "Depository Banks", "frmBuildBankDeposit", nullptr);
  opens(mnuLink, "mnuLinkInvLocation", "Inventory &Locations", "frmBuildInvLocation", nullptr);
  opens(mnuLink, "mnuLinkInvClassification", "Inventory Classification", "frmBuildInvClass", "LINK7");
  opens(mnuLink, "mnuLinkInvClassificationLocation", "Inventory Classification/Locations", "frmBuildInvClassMatrix",
        nullptr);
  opens(mnuLink, "mnuBuildFixedAssetDepartment", "Fixed Asset Departments", "frmBuildFixedAssetDepartment", nullptr);
  QAction* faCategory = entry(mnuLink, "mnuBuildFixedAssetCategory", QStringLiteral("Fixed Asset Categories"));
  faCategory->setProperty(kFormProperty, QStringLiteral("frmBuildFixedAssetCategory|frmBuildFixedAssetMajorCategory"));
  on(faCategory, &QAction::triggered, QStringLiteral("mnuBuildFixedAssetCategory_Click"), [this] {
    openForm(Parameters().FixedAssetCodeLink() == QStringLiteral("ACC") ? QStringLiteral("frmBuildFixedAssetCategory")
                                                                          : QStringLiteral("frmBuildFixedAssetMajorCategory"),
             window());
  });
  opens(mnuLink, "mnuLinkChargeSlipSuffix", "Charge Slip Suffix", "frmBuildChargeSlip", nullptr);
  opens(mnuLink, "mnuLinkCards", "Cards", "frmBuildCard", nullptr);

  mnuFile->addSeparator();
  QAction* settings = entry(mnuFile, "mnuFileSettings", QStringLiteral("&Program Settings"));
  settings->setProperty(kFormProperty, QStringLiteral("frmHospitalInfo"));
  on(settings, &QAction::triggered, QStringLiteral("mnuFileSettings_Click"), [this] {
    FormOption = 1;
    forms::instance<frmPassword>().ShowModal(window());
  });
  QAction* users = entry(mnuFile, "mnuUserSettings", QStringLiteral("&User Settings"));
  on(users, &QAction::triggered, QStringLiteral("mnuUserSettings_Click"), [this] {
    FormOption = 2;
    forms::instance<frmPassword>().ShowModal(window());
    SetUserAccess();
  });
}

QLabel* frmMain::Panel(int index) const { return control<QLabel>(QStringLiteral("Panel%1").arg(index)); }
QAction* frmMain::Menu(const QString& name) const { return control<QAction>(name); }
QPushButton* frmMain::Button(const QString& name) const { return control<QPushButton>(name); }
QMdiArea* frmMain::MdiArea() const { return control<QMdiArea>(QStringLiteral("MDIArea")); }

void frmMain::AddChild(QWidget* window) {
  QMdiArea* area = forms::instance<frmMain>().MdiArea();
  if (!area) return;
  QMdiSubWindow* sub = area->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The frame goes with the form's window (deferred: the frame may be the
  // one being destroyed).
  QObject::connect(window, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
}

void frmMain::Form_Load() {
  forms::instance<frmCenter>().Show(window());
  window()->setWindowTitle(QStringLiteral("HALVEX Accounting Version: ") + VersionText());
  Panel(1)->setText(forms::ProperCase(CurrentUser ? CurrentUser->EmployeeName() : QString()));
  Panel(2)->setText(ServerName);
  Panel(3)->setText(QStringLiteral("ACCOUNTING"));
  Panel(4)->setText(VersionText());
  enableByOpeners();
  SetUserAccess();
  Menu(QStringLiteral("mnuFileDept"))->setVisible(Client == QStringLiteral("TORBA"));
  Menu(QStringLiteral("mnuFilePayable"))->setVisible(Parameters().EnablePayableTypeEntryInAP());
  Menu(QStringLiteral("mnuFileTerms"))->setVisible(Parameters().EnableTermsEntryInAP());
  Menu(QStringLiteral("mnuFiscalYears"))->setVisible(YearType.toUpper() == QStringLiteral("FISCAL"));
  Menu(QStringLiteral("mnuLinkCards"))
      ->setEnabled(hasFormOpener(QStringLiteral("frmBuildCard")) &&
                   TableExists(DBConnection(), QStringLiteral("CardLink")));
  control<QLabel>(QStringLiteral("lblCompany"))->setText(Company);
}

// Entries without a right of their own: open while their form is there.
void frmMain::enableByOpeners() {
  for (QAction* a : window()->findChildren<QAction*>()) {
    const QString forms = a->property(kFormProperty).toString();
    if (!forms.isEmpty() && !a->property(kRightProperty).isValid()) a->setEnabled(hasAnyOpener(forms));
  }
}

void frmMain::SetUserAccess() {
  if (!IsLoaded()) return;
  auto allowed = [](const QObject* o) {
    return UserAccess && UserAccess->CanAccess(o->property(kRightProperty).toString()) &&
           hasAnyOpener(o->property(kFormProperty).toString());
  };
  for (QAction* a : window()->findChildren<QAction*>())
    if (a->property(kRightProperty).isValid()) a->setEnabled(allowed(a));
  for (QPushButton* b : window()->findChildren<QPushButton*>())
    if (b->property(kRightProperty).isValid()) b->setEnabled(allowed(b));
}

void frmMain::focusButtonRow() {
  if (QWidget* row = control(QStringLiteral("picPicture2"))) row->setFocus();
}

void frmMain::openBook(const QString& button) {
  const Book* b = bookOf(button);
  if (!b) return;
  focusButtonRow();
  const QString form = QString::fromLatin1(b->form);
  // The shared book window loads again for the book now chosen.
  if (form == QStringLiteral("frmGeneral")) ManualUnloadForm(form);
  if (b->code) {
    BookCode = QString::fromLatin1(b->code);
    BookTitle = QString::fromLatin1(b->title);
    BookTable = QString::fromLatin1(b->table);
    BookDetailTable = QString::fromLatin1(b->detailTable);
    BookPeriod = *b->period;
  }
  openForm(form, window());
  if (button == QStringLiteral("cmdAR")) SelectedPeriod = glperiod;
}

void frmMain::quit() {
  focusButtonRow();
  if (forms::MsgBox(QStringLiteral("Are you sure you want to exit?"), forms::vbYesNo + forms::vbQuestion,
                    QStringLiteral("Warning")) == forms::vbYes) {
    Unload();
    return;
  }
  focusButtonRow();
}

void frmMain::Form_QueryUnload(bool& cancel) {
  // The child windows close first; one that refuses keeps the frame open.
  if (QMdiArea* area = MdiArea()) {
    area->closeAllSubWindows();
    for (QMdiSubWindow* sub : area->subWindowList())
      if (sub->isVisible()) cancel = true;
  }
}

void frmMain::Form_Unload() {
  // The program's connection goes with the frame window.
  db::setDBConnection(nullptr);
  CurrentUser.reset();
}

}  // namespace orv::app
