/*
 * Runs the payee window: a sorted, searchable list beside an entry for one payee. A click in the
 * list reads that payee from VEND into locked boxes; Add and Edit unlock them, and Save sends them
 * through a stored procedure, then reads the list again. What the entry stands for is told by
 * mode_ (empty, "EDIT" or "NEW"), adding_, changed_ and whether Save is enabled, so a step that
 * moves between these states must keep them in line. Form_Load fills the choice lists before a
 * payee is shown, since the entry counts taken there mark where temporary extra entries begin.
 */
#include "masters/payees/master/frmBuildVendors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "masters/payees/clsTaxCode.h"
#include "masters/payees/clsVendor.h"
#include "masters/payees/data/PayeeClass.h"
#include "masters/payees/master/VendorListModel.h"
#include "masters/payees/master/frmBuildVendors_2.h"
#include "masters/payees/master/frmMergeVendors.h"
#include "platform/db/Command.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/runtime/StoredText.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/AppError.h"
#include "ui/modReports.h"

namespace orv::masters {

// ---------------------------------------------------------------- procedure call

namespace {

// The parameters of sp_Insert_Vend and sp_Update_Vend as the database
// publishes them, in order, with each text's size.

const QString kIgnoreQuestion = QStringLiteral("Changes will be ignored! Do you wish to Cancel?");
// The second button, No, is the default, so a hasty Enter keeps what was typed.
const int kWarning = forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2;
// At least two decimals, and more only where the value has them: 12.5 shows as 12.50 and 0.125 as
// 0.125.
const QString kRateFormat = QStringLiteral("0.00########");

// A rate as typed: a number from 0 to 100 with at most four decimals.
std::optional<Currency> parseRate(const QString& text) {
  // "12", "12.", ".5" and "+5.25" pass; an empty text, ".", "1,000" and "1.23456" do not. "-5"
  // passes here too and is turned away by the range test below. The expression is static, so it is
  // built once.
  static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]{0,4})?|\\.[0-9]{1,4})$"));
  if (!number.match(text).hasMatch()) return std::nullopt;
  const Currency v = Currency::parse(text);
  // Both ends belong to the range: 0 and 100 are accepted.
  if (v < Currency(0) || v > Currency(100)) return std::nullopt;
  return v;
}

// An empty box and a text parseRate refuses both give zero, so a caller that must tell them apart
// has to check first. cmdOpt_0_Click does so with rateValidate before Save_Routine reads the rates
// through here.
Currency rateOf(const QLineEdit* box) {
  const QString t = box->text().trimmed();
  return t.isEmpty() ? Currency() : parseRate(t).value_or(Currency());
}

}  // namespace

// ---------------------------------------------------------------- window

frmBuildVendors::frmBuildVendors() : Form(QStringLiteral("frmBuildVendors")) {}
frmBuildVendors::~frmBuildVendors() = default;

// asChild_ holds for one opening: it is cleared before either way out, so the next window is an
// ordinary one unless it is set again. Without an MDI area in the main frame the request falls
// back to the base class.
QWidget* frmBuildVendors::createWindow(QWidget* parent) {
  const bool child = asChild_ && forms::instance<app::frmMain>().MdiArea();
  asChild_ = false;
  if (!child) return Form::createWindow(parent);
  auto* w = new QWidget;
  app::frmMain::AddChild(w);
  return w;
}

void frmBuildVendors::buildControls(QWidget* w) {
  // Clears the pointers to the controls of an earlier window before the steps below fill them for
  // this one.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Vendors"));
  auto* layout = new QHBoxLayout(w);

  // The list frame.
  auto* listFrame = new QGroupBox(w);
  listFrame->setObjectName(QStringLiteral("tabAcct_Tab_2"));
  auto* left = new QVBoxLayout(listFrame);
  auto* heading = new QLabel(QStringLiteral("Vendor File Maintenance"), listFrame);
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 3);
  big.setBold(true);
  heading->setFont(big);
  left->addWidget(heading);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("Search"), listFrame));
  ui_.txtSearch = forms::NewControl<QLineEdit>(w, "txtSearch");
  search->addWidget(ui_.txtSearch);
  left->addLayout(search);
  ui_.lvwVendors = forms::NewControl<QTableView>(w, "lvwVendors");
  // The table is the model's parent, so the model is destroyed with it and needs no delete of its
  // own.
  ui_.list = new VendorListModel(ui_.lvwVendors);
  ui_.lvwVendors->setModel(ui_.list);
  ui_.lvwVendors->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui_.lvwVendors->setSelectionMode(QAbstractItemView::SingleSelection);
  ui_.lvwVendors->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.lvwVendors->verticalHeader()->hide();
  ui_.lvwVendors->verticalHeader()->setDefaultSectionSize(20);
  ui_.lvwVendors->horizontalHeader()->setSectionsClickable(true);
  ui_.lvwVendors->setMinimumSize(440, 300);
  // Twips over 15 give pixels: 3600 / 15 = 240, and 800 / 15 = 53.3, cut to 53. The five widths
  // follow the order of the model's columns.
  const int widths[] = {240, 53, 120, 120, 80};  // 3600, 800, 1800, 1800, 1200 twips
  for (int i = 0; i < 5; ++i) ui_.lvwVendors->setColumnWidth(i, widths[i]);
  left->addWidget(ui_.lvwVendors);
  auto* legend = new QHBoxLayout;
  legend->addWidget(new QLabel(QStringLiteral("LEGEND"), listFrame));
  legend->addWidget(new QLabel(QStringLiteral("Active"), listFrame));
  legend->addWidget(new QLabel(QStringLiteral("Inactive"), listFrame));
  legend->addStretch();
  left->addLayout(legend);
  auto* listButtons = new QHBoxLayout;
  ui_.cmdOption_1 = forms::NewButton(w, "cmdOption_1", QStringLiteral("&Add Vendor"));
  ui_.cmdEditVendor = forms::NewButton(w, "cmdEditVendor", QStringLiteral("&Edit Vendor"));
  ui_.cmdOption_2 = forms::NewButton(w, "cmdOption_2", QStringLiteral("&Delete Vendor"));
  for (QPushButton* b : {ui_.cmdOption_1, ui_.cmdEditVendor, ui_.cmdOption_2}) listButtons->addWidget(b);
  left->addLayout(listButtons);
  layout->addWidget(listFrame, 3);

  // The editing frame.
  auto* editFrame = new QGroupBox(w);
  editFrame->setObjectName(QStringLiteral("tabAcct_Tab_1"));
  auto* right = new QVBoxLayout(editFrame);
  auto* buttons = new QHBoxLayout;
  ui_.cmdOpt_0 = forms::NewButton(w, "cmdOpt_0", QStringLiteral("&Save"));
  ui_.cmdOpt_1 = forms::NewButton(w, "cmdOpt_1", QStringLiteral("&Ignore"));
  ui_.cmdOption_3 = forms::NewButton(w, "cmdOption_3", QStringLiteral("&Print"));
  ui_.cmdOption_0 = forms::NewButton(w, "cmdOption_0", QStringLiteral("&Close"));
  ui_.cmdOption_4 = forms::NewButton(w, "cmdOption_4", QStringLiteral("&Help"));
  for (QPushButton* b : {ui_.cmdOpt_0, ui_.cmdOpt_1, ui_.cmdOption_3, ui_.cmdOption_0, ui_.cmdOption_4})
    buttons->addWidget(b);
  ui_.cmdOption_4->setEnabled(false);  // "&Help" has no action
  right->addLayout(buttons);
  auto* fraFrame4 = new QGroupBox(QStringLiteral("Vendors File"), editFrame);
  fraFrame4->setObjectName(QStringLiteral("fraFrame4"));
  // Six columns: a label, a box, its unit; a second label, box and unit
  // (or button). Short fields share a row, so that the window fits a
  // frame of 1024x720.
  auto* grid = new QGridLayout(fraFrame4);
  grid->setVerticalSpacing(3);
  int row = 0;
  const auto label = [&](const QString& text) { return new QLabel(text, fraFrame4); };
  // The pointer comes in by reference, so one call both fills the ui_ member and returns the box
  // for the layout. The control is created on the window; adding it to the grid makes the group
  // box its parent.
  const auto newBox = [&](QLineEdit*& edit, const char* name, const QString& hint = QString()) {
    edit = forms::NewControl<QLineEdit>(w, name);
    if (!hint.isEmpty()) edit->setPlaceholderText(hint);
    return edit;
  };
  // Label in column 0, box across columns 1 to 5. Only the last addWidget moves row on, so both
  // land in the same row.
  const auto box = [&](QLineEdit*& edit, const char* name, const QString& text, const QString& hint = QString()) {
    grid->addWidget(label(text), row, 0);
    grid->addWidget(newBox(edit, name, hint), row++, 1, 1, 5);
  };
  // Two fields in one row: the first takes columns 0 to 2, the second 3 to 5, each as a label and
  // a box two columns wide. row moves on with the second box.
  const auto pair = [&](QLineEdit*& first, const char* firstName, const QString& firstText, QLineEdit*& second,
                        const char* secondName, const QString& secondText) {
    grid->addWidget(label(firstText), row, 0);
    grid->addWidget(newBox(first, firstName), row, 1, 1, 2);
    grid->addWidget(label(secondText), row, 3);
    grid->addWidget(newBox(second, secondName), row++, 4, 1, 2);
  };
  box(ui_.txtCode, "txtCode", QStringLiteral("Payee Code"));
  box(ui_.txtCompany, "txtCompany", QStringLiteral("Complete Name"));
  box(ui_.txtLastName, "txtLastName", QStringLiteral("Last Name"));
  pair(ui_.txtFirstName, "txtFirstName", QStringLiteral("First Name"), ui_.txtMiddleName, "txtMiddleName",
       QStringLiteral("Middle Name"));
  box(ui_.txtContact, "txtContact", QStringLiteral("Contact Person"));
  box(ui_.txtAddress1, "txtAddress1", QStringLiteral("Address 1"), QStringLiteral("House/Bldg #, Street, Barangay"));
  box(ui_.txtAddress2, "txtAddress2", QString(), QStringLiteral("District/Municipality, City/Province"));
  pair(ui_.txtZip, "txtZip", QStringLiteral("Zip Code"), ui_.txtTelNo, "txtTelNo", QStringLiteral("Telephone #"));
  pair(ui_.txtFaxNo, "txtFaxNo", QStringLiteral("  Fax No."), ui_.txtTIN, "txtTIN", QStringLiteral("TIN"));
  box(ui_.txtVAT, "txtVAT", QStringLiteral("VAT"));
  // A list in the whole row (half -1) or in its first or second half.
  const auto combo = [&](QComboBox*& c, const char* name, QLabel* caption, int half) {
    c = forms::NewControl<QComboBox>(w, name);
    c->setEditable(false);
    // Half 0 puts the caption in column 0 and the list in 1 and 2; half 1 puts them in 3 and in 4
    // and 5; half -1 gives the list columns 1 to 5.
    grid->addWidget(caption, row, half < 0 ? 0 : 3 * half);
    grid->addWidget(c, row, half < 0 ? 1 : 3 * half + 1, 1, half < 0 ? 5 : 2);
    // A first half leaves the row open for the list that shares it; a second half or a whole row
    // closes it. So cboType, called with 0, must be followed by cboTerm, called with 1.
    if (half != 0) ++row;
  };
  combo(ui_.cboClass, "cboClass", label(QStringLiteral("Classification")), -1);
  ui_.lblType = forms::NewControl<QLabel>(w, "lblType");
  ui_.lblType->setText(QStringLiteral("Payable Type"));
  combo(ui_.cboType, "cboType", ui_.lblType, 0);
  ui_.lblTerm = forms::NewControl<QLabel>(w, "lblTerm");
  ui_.lblTerm->setText(QStringLiteral("Terms"));
  combo(ui_.cboTerm, "cboTerm", ui_.lblTerm, 1);
  grid->addWidget(label(QStringLiteral("Form 2307")), row, 0);
  ui_.txtAtc = forms::NewControl<QLineEdit>(w, "txtAtc");
  ui_.txtAtcDesc = forms::NewControl<QLineEdit>(w, "txtAtcDesc");
  ui_.cmdAtc = forms::NewButton(w, "cmdAtc", QStringLiteral("..."));
  grid->addWidget(ui_.txtAtc, row, 1);
  grid->addWidget(ui_.txtAtcDesc, row, 2, 1, 3);
  grid->addWidget(ui_.cmdAtc, row++, 5);
  // A rate box and its "%" in the first or the second half of the row.
  const auto rate = [&](QLineEdit*& edit, const char* name, const QString& text, int half) {
    // For half 1 the label, box and sign fall in columns 3, 4 and 5. Unlike the helpers above,
    // this one never moves row on: its callers do.
    grid->addWidget(label(text), row, 3 * half);
    grid->addWidget(newBox(edit, name), row, 3 * half + 1);
    grid->addWidget(label(QStringLiteral("%")), row, 3 * half + 2);
  };
  rate(ui_.txtWTXRate, "txtWTXRate", QStringLiteral("WTX Rate:"), 0);
  rate(ui_.txtVATRate, "txtVATRate", QStringLiteral("VAT Rate"), 1);
  ++row;
  // The row stays open after this rate, and the Active box and the Link button fill its second
  // half.
  rate(ui_.txtInRate, "txtInRate", QStringLiteral("Incentives Rate"), 0);
  ui_.chkActive = forms::NewControl<QCheckBox>(w, "chkActive");
  ui_.chkActive->setText(QStringLiteral("&Active"));
  ui_.cmdInventory = forms::NewButton(w, "cmdInventory", QStringLiteral("Link"));
  grid->addWidget(ui_.chkActive, row, 3, 1, 2);
  grid->addWidget(ui_.cmdInventory, row++, 5);
  // What vouchers take from a linked doctor or supplier instead of the
  // payee's own values (read only).
  ui_.lblLinked = forms::NewControl<QLabel>(w, "lblLinked");
  ui_.lblLinked->setWordWrap(true);
  grid->addWidget(ui_.lblLinked, row++, 0, 1, 6);
  right->addWidget(fraFrame4);
  right->addStretch();
  layout->addWidget(editFrame, 2);

  // Keys: Enter moves on; names are typed in capitals.
  for (QLineEdit* e : {ui_.txtCode, ui_.txtCompany, ui_.txtLastName, ui_.txtFirstName, ui_.txtMiddleName,
                       ui_.txtContact, ui_.txtAddress1, ui_.txtAddress2, ui_.txtTelNo, ui_.txtFaxNo, ui_.txtTIN,
                       ui_.txtVAT, ui_.txtWTXRate, ui_.txtVATRate, ui_.txtInRate})
    forms::EnterMovesOn(e);
  forms::EnterMovesOn(ui_.cboClass);
  for (QLineEdit* e : {ui_.txtCompany, ui_.txtLastName, ui_.txtFirstName, ui_.txtMiddleName})
    on(e, &QLineEdit::textEdited, e->objectName() + QStringLiteral("_KeyPress"), [e] {
      // setText puts the cursor at the end, so its place is kept and restored; without that,
      // typing in the middle of a name would jump. setText does not emit textEdited, so the
      // handler does not call itself.
      const int at = e->cursorPosition();
      e->setText(e->text().toUpper());
      e->setCursorPosition(at);
    });
  // Every edit of the entry counts as a change.
  for (QLineEdit* e : {ui_.txtCompany, ui_.txtLastName, ui_.txtFirstName, ui_.txtMiddleName, ui_.txtContact,
                       ui_.txtAddress1, ui_.txtAddress2, ui_.txtZip, ui_.txtTelNo, ui_.txtFaxNo, ui_.txtTIN, ui_.txtVAT,
                       ui_.txtWTXRate, ui_.txtVATRate, ui_.txtInRate})
    on(e, &QLineEdit::textEdited, e->objectName() + QStringLiteral("_Change"), [this] { changed_ = true; });
  // activated, like textEdited above and clicked below, comes from the user alone. Filling the
  // boxes from code, as LoadAcct does, therefore marks no change, and code that changes the entry
  // on the user's behalf, as cmdAtc_Click does, must set changed_ itself.
  for (QComboBox* c : {ui_.cboClass, ui_.cboType, ui_.cboTerm})
    on(c, &QComboBox::activated, c->objectName() + QStringLiteral("_Click"), [this] { changed_ = true; });
  on(ui_.chkActive, &QCheckBox::clicked, QStringLiteral("chkActive_Click"), [this] { changed_ = true; });

  auto* validation = new forms::FocusValidation(w, name());
  for (QLineEdit* e : {ui_.txtWTXRate, ui_.txtVATRate, ui_.txtInRate})
    validation->onValidate(e, [this, e](bool& cancel) { rateValidate(e, cancel); });
  // Close, Help and Ignore skip the rate checks, so a user with a bad rate in a box can still
  // leave it behind instead of being held there.
  for (QPushButton* b : {ui_.cmdOption_0, ui_.cmdOption_4, ui_.cmdOpt_1}) validation->setCausesValidation(b, false);

  on(ui_.txtSearch, &QLineEdit::textChanged, QStringLiteral("txtSearch_Change"), [this] { txtSearch_Change(); });
  on(ui_.lvwVendors, &QTableView::clicked, QStringLiteral("lvwVendors_ItemClick"), [this] { lvwVendors_ItemClick(); });
  // The header emits sectionPressed when the mouse button goes down and sectionClicked on its
  // release, so the property set by the connection below is already there when this handler reads
  // it.
  on(ui_.lvwVendors->horizontalHeader(), &QHeaderView::sectionClicked, QStringLiteral("lvwVendors_ColumnClick"),
     [this] { lvwVendors_ColumnClick(ui_.lvwVendors->horizontalHeader()->property("clicked").toInt()); });
  // The header's clicked section reaches the handler through a property,
  // as on() hands handlers no signal arguments.
  QObject::connect(ui_.lvwVendors->horizontalHeader(), &QHeaderView::sectionPressed, w,
                   [this](int section) { ui_.lvwVendors->horizontalHeader()->setProperty("clicked", section); });
  // The widget context limits F1 to when the list itself has the focus; the Down key of the search
  // box below is limited in the same way.
  auto* f1 = new QAction(ui_.lvwVendors);
  f1->setShortcut(QKeySequence(Qt::Key_F1));
  f1->setShortcutContext(Qt::WidgetShortcut);
  ui_.lvwVendors->addAction(f1);
  on(f1, &QAction::triggered, QStringLiteral("lvwVendors_KeyDown"), [this] { lvwVendors_KeyDown(); });
  auto* down = new QAction(ui_.txtSearch);
  down->setShortcut(QKeySequence(Qt::Key_Down));
  down->setShortcutContext(Qt::WidgetShortcut);
  ui_.txtSearch->addAction(down);
  on(down, &QAction::triggered, QStringLiteral("txtSearch_KeyDown"), [] { forms::SendKeys(QStringLiteral("{Tab}")); });
  // Escape works from the window and from the controls inside it, and takes the same way out as
  // the Close button.
  auto* esc = new QAction(w);
  esc->setShortcut(QKeySequence(Qt::Key_Escape));
  esc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  w->addAction(esc);
  on(esc, &QAction::triggered, QStringLiteral("cmdOption_0_Click"), [this] { Unload(); });

  on(ui_.cmdOption_1, &QPushButton::clicked, QStringLiteral("cmdOption_1_Click"), [this] { cmdOption_1_Click(); });
  on(ui_.cmdEditVendor, &QPushButton::clicked, QStringLiteral("cmdEditVendor_Click"), [this] { cmdEditVendor_Click(); });
  on(ui_.cmdOption_2, &QPushButton::clicked, QStringLiteral("cmdOption_2_Click"), [this] { cmdOption_2_Click(); });
  on(ui_.cmdOpt_0, &QPushButton::clicked, QStringLiteral("cmdOpt_0_Click"), [this] { cmdOpt_0_Click(); });
  on(ui_.cmdOpt_1, &QPushButton::clicked, QStringLiteral("cmdOpt_1_Click"), [this] { cmdOpt_1_Click(); });
  on(ui_.cmdOption_3, &QPushButton::clicked, QStringLiteral("cmdOption_3_Click"), [this] { cmdOption_3_Click(); });
  on(ui_.cmdOption_0, &QPushButton::clicked, QStringLiteral("cmdOption_0_Click"), [this] { Unload(); });
  on(ui_.cmdAtc, &QPushButton::clicked, QStringLiteral("cmdAtc_Click"), [this] { cmdAtc_Click(); });
  on(ui_.cmdInventory, &QPushButton::clicked, QStringLiteral("cmdInventory_Click"), [this] { cmdInventory_Click(); });
}

void frmBuildVendors::Form_Load() {
  // Without a user access object, or without the VEND right, the window only shows payees: Add,
  // Edit, Delete and the Active box are disabled further down.
  readOnly_ = !(app::UserAccess && app::UserAccess->CanAccess(QStringLiteral("VEND")));
  const bool types = app::Parameters().EnablePayableTypeEntryInAP();
  ui_.lblType->setEnabled(types);
  ui_.cboType->setEnabled(types);
  // These two boxes stay locked for the life of the window. LockEntries does not open them; a tax
  // code is picked through cmdAtc, which keeps code and description together.
  forms::LockTextBox(ui_.txtAtc, true);
  forms::LockTextBox(ui_.txtAtcDesc, true);
  changed_ = false;
  adding_ = false;
  mode_.clear();
  rowVersion_ = 0;

  // A blank first class: a payee may have none, and a new one starts so.
  ui_.cboClass->clear();
  ui_.cboClass->addItem(QString(), QString());
  const db::Recordset classes =
      app::DBConnection().OpenRecordset(QStringLiteral("SELECT ClassCode, Description FROM VendClass ORDER BY ClassCode"));
  for (const db::Row& r : classes.Rows()) {
    const QString code = db::Recordset::textOf(r.value(0));
    ui_.cboClass->addItem(code + QStringLiteral(" - ") + db::Recordset::textOf(r.value(1)).left(20), code);
  }
  // Counts the blank entry too. SetClass takes whatever lies past this count for an extra entry
  // and removes it, so the count must be taken after the list is filled and before a payee is
  // shown.
  classEntries_ = ui_.cboClass->count();
  // With the parameter off the list stays empty and typeEntries_ is not set here, which is why the
  // calls of SetType and the lock of cboType test the same parameter.
  if (types) InitAPType();
  InitAPTerms();

  ui_.list->setOrder(0, false);
  ui_.lvwVendors->horizontalHeader()->setSortIndicatorShown(true);
  ui_.lvwVendors->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  // From here on the entry is locked and Save and Ignore are off, the state in which a clicked
  // payee is shown until Edit or Add opens it.
  LockEntries(true);
  forms::LockTextBox(ui_.txtCode, true);
  ui_.txtCode->setEnabled(false);
  ui_.cmdOpt_0->setEnabled(false);
  ui_.cmdOpt_1->setEnabled(false);
  ui_.cmdInventory->setEnabled(false);
  for (QWidget* c : {static_cast<QWidget*>(ui_.cmdOption_1), static_cast<QWidget*>(ui_.cmdEditVendor),
                     static_cast<QWidget*>(ui_.cmdOption_2), static_cast<QWidget*>(ui_.chkActive)})
    c->setEnabled(!readOnly_);
  // At the top left corner, inside the main frame or on the screen.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(window()->parentWidget()) ? window()->parentWidget() : window();
  frame->move(0, 0);
}

void frmBuildVendors::Form_QueryUnload(bool& cancel) { cancel = !MayDiscard(); }

// Whether what the user typed may go: asks when the entry is being edited
// and has changes.
bool frmBuildVendors::MayDiscard() {
  // LockEntries leaves chkActive alone, so a click on it can set changed_ while the entry is
  // locked. The test on Save keeps such a click from raising the question.
  if (!changed_ || !ui_.cmdOpt_0->isEnabled()) return true;
  return forms::MsgBox(kIgnoreQuestion, kWarning, QStringLiteral("Warning")) == forms::vbYes;
}

void frmBuildVendors::InitAPType() {
  ui_.cboType->clear();
  // The blank entry carries 0, so SetType(0), used for a new payee and for a stored 0, finds it
  // and needs no extra entry.
  ui_.cboType->addItem(QString(), 0);
  const db::Recordset rs =
      app::DBConnection().OpenRecordset(QStringLiteral("SELECT Code, Description FROM APTYPE WHERE Status = 'A' ORDER BY Code"));
  for (const db::Row& r : rs.Rows()) ui_.cboType->addItem(db::Recordset::textOf(r.value(1)), r.value(0).toLongLong());
  // Only active types are listed and counted. A payee that still has an inactive one gets it from
  // setCoded as an entry beyond this count.
  typeEntries_ = ui_.cboType->count();
  ui_.cboType->setCurrentIndex(0);
}

void frmBuildVendors::InitAPTerms() {
  ui_.cboTerm->clear();
  // As with the types, 0 stands for no terms and selects this blank entry.
  ui_.cboTerm->addItem(QString(), 0);
  const db::Recordset rs =
      app::DBConnection().OpenRecordset(QStringLiteral("SELECT TermsID, Terms FROM TERMS WHERE Status = 'A' ORDER BY TermsID"));
  for (const db::Row& r : rs.Rows()) ui_.cboTerm->addItem(db::Recordset::textOf(r.value(1)), r.value(0).toLongLong());
  termEntries_ = ui_.cboTerm->count();
  ui_.cboTerm->setCurrentIndex(0);
}

// ---------------------------------------------------------------- the list

void frmBuildVendors::UpdateList() { ui_.list->refresh(); }

void frmBuildVendors::SelectCode(const QString& code) {
  // Row numbers hold only for the current order and the last count, so callers refresh or reorder
  // the list first and then come here with the code. A code not on file leaves the mark where it
  // is.
  const int row = ui_.list->rowOfCode(code);
  if (row < 0) return;
  const QModelIndex at = ui_.list->index(row, 0);
  // This only moves the mark. An entry is loaded by the view's clicked signal, which a change of
  // the current index does not emit, so callers that want the payee shown load it themselves.
  ui_.lvwVendors->setCurrentIndex(at);
  ui_.lvwVendors->scrollTo(at, QAbstractItemView::PositionAtCenter);
}

void frmBuildVendors::txtSearch_Change() {
  const QString text = ui_.txtSearch->text().trimmed();
  if (text.isEmpty()) return;
  // The search moves the list's mark and leaves the entry alone, even while it is being edited;
  // the mark and the payee shown may then differ, which cmdEditVendor_Click allows for. A text
  // that matches no name moves nothing.
  const int row = ui_.list->rowOfFirstName(text);
  if (row < 0) return;
  const QModelIndex at = ui_.list->index(row, 0);
  ui_.lvwVendors->setCurrentIndex(at);
  // The match goes to the top so that the names following it can be seen below.
  ui_.lvwVendors->scrollTo(at, QAbstractItemView::PositionAtTop);
}

void frmBuildVendors::lvwVendors_ColumnClick(int column) {
  // The direction turns at each click, whichever column is clicked: from the opening order,
  // ascending on column 0, a first click on column 2 gives column 2 descending.
  const bool descending = !ui_.list->descending();
  // Taken before setOrder, since the same row number means another payee afterwards. With no row
  // marked the row is -1, codeAt gives "" and nothing is selected again.
  const QString code = ui_.list->codeAt(ui_.lvwVendors->currentIndex().row());
  ui_.list->setOrder(column, descending);
  ui_.lvwVendors->horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  if (!code.isEmpty()) SelectCode(code);
}

void frmBuildVendors::lvwVendors_ItemClick() {
  // The view has already moved its mark to the clicked row when this runs, so a refusal has to
  // move it back.
  if (!MayDiscard()) {
    // The entry stays; so does the list's mark on its payee.
    if (mode_ == QStringLiteral("EDIT")) SelectCode(ui_.txtCode->text());
    return;
  }
  LockEntries(true);
  LoadItem();
  ui_.cmdOpt_0->setEnabled(false);
  ui_.cmdOpt_1->setEnabled(false);
  // Add was switched off when a new entry was begun; leaving that entry for a listed payee makes
  // it available again, except to a read-only user.
  ui_.cmdOption_1->setEnabled(!readOnly_);
  adding_ = false;
}

void frmBuildVendors::lvwVendors_KeyDown() {
  if (readOnly_) return;
  forms::instance<frmMergeVendors>().ShowModal(window());
  // The list is read again however the dialog was closed, as its pages may no longer match the
  // table.
  UpdateList();
}

// ---------------------------------------------------------------- the payee shown

void frmBuildVendors::LoadItem() {
  changed_ = false;
  const QModelIndex at = ui_.lvwVendors->currentIndex();
  if (!at.isValid()) return;
  // LoadAcct takes the code from this box, so it must be filled first.
  ui_.txtCode->setText(ui_.list->codeAt(at.row()));
  mode_ = QStringLiteral("EDIT");
  LoadAcct();
}

// The payee's own stored values: a save writes back what the boxes show,
// so they never show what a linked doctor or supplier gives vouchers
// instead (that shows apart, in lblLinked).
void frmBuildVendors::LoadAcct() {
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT VendorID, Company, LastName, FirstName, MiddleName, Contact, ADDR1, ADDR2, ZIP, Phone, Fax,"
                     " TIN, VAT, Class, ATC, WTXRate, VatRate, INRate, Active, APType, APTerm, RowVersion"
                     " FROM VEND WHERE VendorID = ?"),
      db::Params{ui_.txtCode->text().trimmed()});
  // The boxes are filled only when the row was found. Each stored value is shown as it is, because
  // Save_Routine sends the boxes back whether or not they were touched.
  if (!rs.Eof()) {
    const auto t = [&](const char* f) { return rs.Text(QString::fromLatin1(f)); };
    ui_.txtCode->setText(t("VendorID"));
    ui_.txtCompany->setText(t("Company"));
    ui_.txtLastName->setText(t("LastName"));
    ui_.txtFirstName->setText(t("FirstName"));
    ui_.txtMiddleName->setText(t("MiddleName"));
    ui_.txtContact->setText(t("Contact"));
    ui_.txtAddress1->setText(t("ADDR1"));
    ui_.txtAddress2->setText(t("ADDR2"));
    ui_.txtZip->setText(t("ZIP"));
    ui_.txtTelNo->setText(t("Phone"));
    ui_.txtFaxNo->setText(t("Fax"));
    ui_.txtTIN->setText(t("TIN"));
    ui_.txtVAT->setText(t("VAT"));
    SetClass(t("Class"));
    SetATC(t("ATC"));
    ui_.txtWTXRate->setText(rs.Money(QStringLiteral("WTXRate")).format(kRateFormat));
    ui_.chkActive->setChecked(rs.Bool(QStringLiteral("Active")));
    // SetType relies on the entries and the count InitAPType made, and that ran only with this
    // parameter on.
    if (app::Parameters().EnablePayableTypeEntryInAP()) SetType(rs.Int(QStringLiteral("APType")));
    SetTerms(rs.Int(QStringLiteral("APTerm")));
    ui_.txtVATRate->setText(rs.Money(QStringLiteral("VatRate")).format(kRateFormat));
    ui_.txtInRate->setText(rs.Money(QStringLiteral("INRate")).format(kRateFormat));
    // Kept for the next save, which sends it as @ROWVERSION, so that a row changed since this read
    // can be told from the one shown.
    rowVersion_ = rs.Int(QStringLiteral("RowVersion"));
    const QString cls = t("Class");
    // Only a doctor or a supplier can have a link, so the button is off for other classes. It
    // follows the stored class, not a choice made in the box and not yet saved.
    ui_.cmdInventory->setEnabled(isPayeeClass(cls, kDoctorClass) || isPayeeClass(cls, kSupplierClass));
    ShowLinked(cls);
  }
  changed_ = false;
}

void frmBuildVendors::ShowLinked(const QString& cls) {
  // Cleared before the early returns, so the line of the payee shown before does not stay under
  // one without a link.
  ui_.lblLinked->clear();
  const bool doctor = isPayeeClass(cls, kDoctorClass);
  if (!doctor && !isPayeeClass(cls, kSupplierClass)) return;
  clsVendor v;
  v.Search(ui_.txtCode->text());
  if (!v.Found()) return;
  // A % with no digit after it is no place marker, so arg leaves it as the percent sign. All
  // values go in with a single call, so a name that itself contains "%2" is not filled in again.
  if (doctor)
    ui_.lblLinked->setText(QStringLiteral("Vouchers take from the linked doctor: %1, %2 %3; TIN %4; WTX %5 %; VAT %6 %")
                               .arg(v.LastName(), v.FirstName(), v.MiddleName(), v.TIN(), v.WTXRate().format(kRateFormat),
                                    v.VatRate().format(kRateFormat)));
  else
    ui_.lblLinked->setText(QStringLiteral("Vouchers take from the linked supplier: %1 %2; contact %3; TIN %4")
                               .arg(v.Address1(), v.Address2(), v.Contact(), v.TIN()));
}

// A class the choices do not hold (a stored one that is not in VendClass)
// shows as an extra entry of its own, so that a save keeps it.
void frmBuildVendors::SetClass(const QString& Class) {
  while (ui_.cboClass->count() > classEntries_) ui_.cboClass->removeItem(ui_.cboClass->count() - 1);
  const QString code = Class.trimmed();
  // The extras of the payee shown before are gone by now. A blank class finds entry 0, the blank
  // one.
  int at = ui_.cboClass->findData(code, Qt::UserRole, Qt::MatchFixedString);  // without regard to case
  // With five regular entries, at 0 to 4, an unknown class "Z" becomes entry 5, "Z - (not in the
  // list)", with "Z" as its data; the next call removes it again. Without it the box would show no
  // class and a save would send an empty one.
  if (at < 0) {
    ui_.cboClass->addItem(code + QStringLiteral(" - (not in the list)"), code);
    at = ui_.cboClass->count() - 1;
  }
  ui_.cboClass->setCurrentIndex(at);
}

namespace {
// Selects the entry of a code; a code the (active) choices lack gets an
// extra entry named from its table, so that a save keeps it.
void setCoded(QComboBox* c, int baseEntries, qint64 code, const QString& lookup) {
  while (c->count() > baseEntries) c->removeItem(c->count() - 1);
  int at = c->findData(code);
  if (at < 0) {
    // The look-up has no status condition, so the name of an inactive code is found too. With no
    // row at all the number stands in: code 12 then shows as "12 (inactive)". The data is the code
    // either way, and that is what a save sends.
    const QVariant name = app::DBConnection().Scalar(lookup, db::Params{code});
    c->addItem((name.isValid() ? name.toString() : QString::number(code)) + QStringLiteral(" (inactive)"), code);
    at = c->count() - 1;
  }
  c->setCurrentIndex(at);
}
}  // namespace

// To be called only with the payable type entry enabled; the callers test this.
void frmBuildVendors::SetType(qint64 code) {
  setCoded(ui_.cboType, typeEntries_, code, QStringLiteral("SELECT Description FROM APTYPE WHERE Code = ?"));
}

void frmBuildVendors::SetTerms(qint64 code) {
  setCoded(ui_.cboTerm, termEntries_, code, QStringLiteral("SELECT Terms FROM TERMS WHERE TermsID = ?"));
}

void frmBuildVendors::SetATC(const QString& code) {
  // Both boxes are emptied first, so an empty code leaves them blank and a code not found does not
  // keep the description of the one before.
  ui_.txtAtc->clear();
  ui_.txtAtcDesc->clear();
  if (code.isEmpty()) return;
  clsTaxCode tax;
  tax.Search(code);
  if (tax.Found()) {
    ui_.txtAtc->setText(tax.TaxCode());
    ui_.txtAtcDesc->setText(tax.Description());
  } else {
    ui_.txtAtc->setText(code);  // kept as stored
  }
}

void frmBuildVendors::LockEntries(bool lock) {
  // Not handled here: txtCode and the two ATC boxes, which Form_Load locks, and chkActive, which
  // follows the user's right alone. The buttons Save and Ignore are switched by the callers.
  forms::LockComboBox(ui_.cboClass, lock);
  for (QLineEdit* e : {ui_.txtCompany, ui_.txtLastName, ui_.txtFirstName, ui_.txtMiddleName, ui_.txtContact,
                       ui_.txtAddress1, ui_.txtAddress2, ui_.txtZip, ui_.txtTelNo, ui_.txtFaxNo, ui_.txtTIN, ui_.txtVAT})
    forms::LockTextBox(e, lock);
  if (app::Parameters().EnablePayableTypeEntryInAP()) forms::LockComboBox(ui_.cboType, lock);
  forms::LockComboBox(ui_.cboTerm, lock);
  ui_.cmdAtc->setEnabled(!lock);
  for (QLineEdit* e : {ui_.txtVATRate, ui_.txtWTXRate, ui_.txtInRate}) forms::LockTextBox(e, lock);
}

void frmBuildVendors::ClearEntries() {
  // The choice lists, the ATC boxes, the Active box and the state fields are left as they are;
  // cmdOption_1_Click sets them itself after calling this.
  for (QLineEdit* e : {ui_.txtCode, ui_.txtCompany, ui_.txtLastName, ui_.txtFirstName, ui_.txtMiddleName,
                       ui_.txtContact, ui_.txtAddress1, ui_.txtAddress2, ui_.txtZip, ui_.txtTIN, ui_.txtVAT,
                       ui_.txtTelNo, ui_.txtFaxNo, ui_.txtWTXRate, ui_.txtVATRate, ui_.txtInRate})
    e->clear();
  ui_.lblLinked->clear();
}

// ---------------------------------------------------------------- editing

void frmBuildVendors::cmdOption_1_Click() {
  // Asks under the same condition as MayDiscard. Save_Routine clears changed_ before it calls
  // here, so a payee just saved raises no question.
  if (changed_ && ui_.cmdOpt_0->isEnabled() &&
      forms::MsgBox(QStringLiteral("Changes to the previuos record will not be saved!"), kWarning,
                    QStringLiteral("Warning")) != forms::vbYes)
    return;
  ClearEntries();
  ui_.chkActive->setChecked(true);
  adding_ = true;
  ui_.cmdOption_1->setEnabled(false);
  // Stands for the code until the procedure gives the real one, and lets the entry pass the test
  // for an empty code when it is saved.
  ui_.txtCode->setText(QStringLiteral("NEW"));
  mode_ = QStringLiteral("NEW");
  rowVersion_ = 0;
  // 0 and the empty texts below pick the blank entries and also drop an extra entry left by the
  // payee shown before.
  if (app::Parameters().EnablePayableTypeEntryInAP()) SetType(0);
  SetTerms(0);
  SetClass(QString());
  SetATC(QString());
  LockEntries(false);
  ui_.cmdOpt_0->setEnabled(true);
  ui_.cmdOpt_1->setEnabled(true);
  // Set last, so that a new entry nobody has typed into can be left without a question.
  changed_ = false;
  ui_.txtCompany->setFocus();
}

void frmBuildVendors::cmdEditVendor_Click() {
  if (ui_.txtCode->text().trimmed().isEmpty()) return;
  const bool listed = ui_.lvwVendors->currentIndex().isValid();
  if (mode_ == QStringLiteral("NEW")) {
    // A new payee being typed is no payee to edit; after one was saved the
    // locked "NEW" entry stands for the payee the list marks, the one just
    // saved, and that one is edited.
    if (adding_ || !listed) return;
    LockEntries(false);
    LoadItem();
  } else {
    // The payee is read again below before editing begins, so the boxes and rowVersion_ are those
    // now on file and not those of an earlier click.
    LockEntries(false);
    // The codes are compared because the search may have moved the mark: with payee A shown and B
    // marked, Edit opens A.
    if (listed && ui_.list->codeAt(ui_.lvwVendors->currentIndex().row()) == ui_.txtCode->text())
      LoadItem();
    else
      LoadAcct();  // the payee shown, when the list's mark moved (a search) or went (a refresh)
  }
  mode_ = QStringLiteral("EDIT");
  ui_.cmdOpt_0->setEnabled(true);
  ui_.cmdOpt_1->setEnabled(true);
}

void frmBuildVendors::rateValidate(QLineEdit* box, bool& cancel) {
  const QString text = box->text().trimmed();
  // An empty rate is allowed; rateOf saves it as zero.
  if (text.isEmpty()) return;
  if (const std::optional<Currency> v = parseRate(text)) {
    // Puts the rate into the form LoadAcct shows, so ".5" becomes "0.50".
    box->setText(v->format(kRateFormat));
    return;
  }
  if (box == ui_.txtInRate)
    forms::MsgBox(QStringLiteral("Invalid amount."), forms::vbInformation);
  else
    forms::MsgBox(QStringLiteral("Invalid Amount!"), forms::vbExclamation);
  cancel = true;
}

void frmBuildVendors::cmdAtc_Click() {
  clsTaxCode tax;
  if (!tax.Validate(QString())) return;
  ui_.txtAtc->setText(tax.TaxCode());
  ui_.txtAtcDesc->setText(tax.Description());
  // setText does not count as the user's edit, so the change is marked here; without it the new
  // code could be dropped without a question.
  changed_ = true;
  const Currency rate = Currency::parseLenient(tax.TaxPercent());
  // Asks only when there is something to change: a code without a percentage, or one equal to the
  // rate in the box, leaves it alone. With 10 for the code and 5.00 in the box it asks; with 10.00
  // it does not.
  if (!rate.isZero() && rate != rateOf(ui_.txtWTXRate) &&
      forms::MsgBox(QStringLiteral("Change vendor's default Tax rate to ") + tax.TaxPercent() + u'?',
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
    ui_.txtWTXRate->setText(tax.TaxPercent());
}

void frmBuildVendors::cmdOpt_0_Click() {
  if (ui_.txtCode->text().isEmpty() || ui_.txtCompany->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please complete the data before saving."), forms::vbInformation);
    return;
  }
  // Checked again at the save, since a box may still hold text that did not pass through the focus
  // check, and rateOf would turn a bad rate into zero without a word. The first bad box gets the
  // focus and nothing is saved.
  for (QLineEdit* e : {ui_.txtWTXRate, ui_.txtVATRate, ui_.txtInRate}) {
    bool cancel = false;
    rateValidate(e, cancel);
    if (cancel) {
      e->setFocus();
      return;
    }
  }
  if (!Save_Routine()) return;
  // After an addition Save_Routine has already opened the next empty entry; these steps lock it
  // again. That leaves mode_ at "NEW" with adding_ false, the state in which Edit opens the payee
  // just saved.
  LockEntries(true);
  ui_.cmdOption_1->setEnabled(true);
  ui_.cmdOpt_0->setEnabled(false);
  ui_.cmdOpt_1->setEnabled(false);
  adding_ = false;
}

// Saves the entry through the payee procedures. A refusal (a payee another
// user changed or removed meanwhile, a bad value) shows its message and
// keeps the entry as typed; false then.
bool frmBuildVendors::Save_Routine() {
  const bool adding = mode_ == QStringLiteral("NEW");
  const QString code = adding ? QStringLiteral("NEW") : ui_.txtCode->text().trimmed();
  // By named parameters: those not sent keep their columns; a text is cut
  // to its parameter's declared size.
  db::Command command(app::DBConnection(), adding ? QStringLiteral("sp_Insert_Vend") : QStringLiteral("sp_Update_Vend"));
  const auto set = [&command](const char* name, const QVariant& value) {
    const QString parameter = QString::fromLatin1(name);
    // A size above zero means a text parameter, whose value is sent as text cut to that size.
    // Other values go through unchanged and keep their own type.
    const int size = command.Size(parameter);
    command.SetValue(parameter, size > 0 ? QVariant(text::fitToSize(value.toString(), size)) : value);
  };
  for (const auto& [name, box] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
           {"@COMPANY", ui_.txtCompany}, {"@LASTNAME", ui_.txtLastName}, {"@FIRSTNAME", ui_.txtFirstName},
           {"@MIDDLENAME", ui_.txtMiddleName}, {"@CONTACT", ui_.txtContact}, {"@PHONE", ui_.txtTelNo},
           {"@TIN", ui_.txtTIN}, {"@VAT", ui_.txtVAT}, {"@ADDR1", ui_.txtAddress1}, {"@ADDR2", ui_.txtAddress2},
           {"@FAX", ui_.txtFaxNo}, {"@ZIP", ui_.txtZip}, {"@ATC", ui_.txtAtc}})
    set(name, box->text());
  set("@VENDORID", code);
  set("@ID", code);
  set("@CLASS", ui_.cboClass->currentData().toString().left(1));
  // The window has no boxes for these, so they are sent as empty texts.
  for (const char* unused : {"@XACCT", "@SID", "@INCODE"}) set(unused, QString());
  set("@WTXRATE", QVariant::fromValue(rateOf(ui_.txtWTXRate)));
  set("@VATRATE", QVariant::fromValue(rateOf(ui_.txtVATRate)));
  set("@INRATE", QVariant::fromValue(rateOf(ui_.txtInRate)));
  set("@ACTIVE", ui_.chkActive->isChecked());
  set("@APTERM", ui_.cboTerm->currentData().toLongLong());
  const bool types = app::Parameters().EnablePayableTypeEntryInAP();
  // With the type entry off, a new payee gets 0, while an update leaves the parameter out, so that
  // the stored type is kept and not overwritten from an empty list.
  if (types) set("@APTYPE", ui_.cboType->currentData().toLongLong());
  else if (adding) set("@APTYPE", 0);
  // Only an update has a version to compare; cmdOption_1_Click set rowVersion_ to 0 for a new
  // payee.
  if (!adding) set("@ROWVERSION", rowVersion_);
  QString saved = code;
  try {
    const db::Recordset rs = command.Execute();
    // A new payee's code comes back from the procedure. It is needed for SelectCode below, as
    // "NEW" is no code in the list.
    if (adding && !rs.Eof()) saved = rs.Text(QStringLiteral("VendorID"));
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;  // a failure: the error box
    forms::MsgBox(e.description(), forms::vbExclamation);
    // The payee is gone from the table, so the list is read again to drop its row; the entry stays
    // as typed.
    if (e.number() == errNotOnFile) UpdateList();
    return false;
  }
  forms::MsgBox(adding ? QStringLiteral("Vendor has been added on file.") : QStringLiteral("Vendor information has been updated."),
                forms::vbInformation);
  // Comes before SelectCode, which could not find a new payee, or could mark the wrong row after a
  // changed name, in the old list.
  UpdateList();
  if (adding) {
    // Cleared first, or the call below would ask about losing changes that were just saved.
    changed_ = false;
    cmdOption_1_Click();  // an empty entry for the next new payee
    SelectCode(saved);
  } else {
    SelectCode(saved);
    LoadAcct();  // the saved row, with its new version
  }
  return true;
}

void frmBuildVendors::cmdOpt_1_Click() {
  // An entry without changes is dropped without asking, and the list is then not read again.
  // Answering No leaves everything as it is, still open for editing.
  if (!ui_.txtCode->text().trimmed().isEmpty() && changed_) {
    if (forms::MsgBox(kIgnoreQuestion, kWarning, QStringLiteral("Warning")) != forms::vbYes) return;
    UpdateList();
    adding_ = false;
  }
  // With mode_ emptied and no row marked, neither of the loads below runs, and the dropped new
  // entry leaves blank boxes.
  if (mode_ == QStringLiteral("NEW")) {
    ClearEntries();
    mode_.clear();
  }
  // The list's payee again, or the one shown when the list has none marked.
  if (ui_.lvwVendors->currentIndex().isValid()) LoadItem();
  else if (mode_ == QStringLiteral("EDIT")) LoadAcct();
  LockEntries(true);
  ui_.cmdOpt_0->setEnabled(false);
  ui_.cmdOpt_1->setEnabled(false);
}

// Removes an unused payee. A payee in use (found before asking, or by the
// delete itself, which checks again and refuses with errInUse) may be made
// inactive instead. Any other failure or refusal of the delete is shown as
// it is (the handler's error box or message) and changes nothing.
void frmBuildVendors::cmdOption_2_Click() {
  const QString code = ui_.txtCode->text().trimmed();
  // An entry in "NEW" mode has no row in the table to delete.
  if (code.isEmpty() || mode_ == QStringLiteral("NEW")) return;
  db::Connection& c = app::DBConnection();
  // Any row that comes back means the payee is in use; the question about deleting is then skipped
  // and only the offer to make it inactive follows.
  bool used = c.Call(QStringLiteral("sp_VerifyVendorID"), {code}).RecordCount() > 0;
  if (!used) {
    if (forms::MsgBox(QStringLiteral("Are you sure you want to delete Code ") + code + u'?', kWarning,
                      QStringLiteral("Warning!")) != forms::vbYes)
      return;
    try {
      c.Call(QStringLiteral("sp_Maintenance_DeleteVendor"), {code});
    } catch (const AppError& e) {
      // Only the refusal for use is handled here, as the payee may have been used while the
      // question was open. The rest goes on to the caller before the list or the entry is touched.
      if (e.number() != errInUse) throw;
      used = true;  // used since the question
    }
    if (!used) {
      // The list is read again and the entry emptied, as both still show the deleted payee. With
      // an empty code, Edit and Delete return at once until another payee is shown.
      UpdateList();
      ClearEntries();
      mode_.clear();
      changed_ = false;
      LockEntries(true);
      ui_.cmdOpt_0->setEnabled(false);
      ui_.cmdOpt_1->setEnabled(false);
      ui_.cmdInventory->setEnabled(false);
      return;
    }
  }
  if (forms::MsgBox(QStringLiteral("Cannot delete Code ") + code + QStringLiteral(" because it was used. ") +
                        QStringLiteral("Would you like to place this code as inactive instead?"),
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
    Deactivate(code);
}

void frmBuildVendors::Deactivate(const QString& code) {
  forms::Hourglass busy;
  // Adding 1 to RowVersion makes this count as a change like any other: an entry loaded earlier
  // with version 7 no longer matches the row, now at 8.
  app::DBConnection().Execute(
      QStringLiteral("UPDATE VEND SET Active = 0, RowVersion = RowVersion + 1 WHERE VendorID = ?"), db::Params{code});
  UpdateList();
  SelectCode(code);
  // A locked entry holds nothing typed, so it is simply read again. An open one keeps its texts.
  if (!ui_.cmdOpt_0->isEnabled()) LoadAcct();
  else {
    // Only what the UPDATE changed is carried over: the mark and the version. With the old version
    // kept, the user's next save would be refused because of this very change.
    ui_.chkActive->setChecked(false);
    rowVersion_ = app::DBConnection()
                      .Scalar(QStringLiteral("SELECT RowVersion FROM VEND WHERE VendorID = ?"), db::Params{code})
                      .toLongLong();
  }
}

void frmBuildVendors::cmdInventory_Click() {
  const QString code = ui_.txtCode->text();
  if (code.trimmed().isEmpty()) return;
  auto& dialog = forms::instance<frmBuildVendors_2>();
  // Set before the dialog is shown, so that it opens for this payee.
  dialog.VendorID(code);
  dialog.ShowModal(window());
}

void frmBuildVendors::cmdOption_3_Click() {
  // An AppError from either call is shown as a message and goes no further; the list and the entry
  // are not touched.
  try {
    ui::OpenMainReport(ui::ReportPath(QStringLiteral("Vendors.rpt")), {app::Company, app::Address1, QStringLiteral("VendorID")});
    ui::ShowReportViewer(false, QStringLiteral("List of Vendors"), false, QString(), QString(), 100, false, {});
  } catch (const AppError& e) {
    forms::MsgBox(e.description(), forms::vbExclamation);
  }
}

}  // namespace orv::masters
