/*
 * Runs a modal dialog that lists the vouchers of one payee and hands one CV number back to the
 * caller. Leaving the vendor box looks the text up, stores the vendor's ID as the filter and loads
 * the list, whose display and row lookup come from CDBListForm. EditItem puts the choice in
 * SelectedCVNo and IsSelected and unloads the window, and ShowDialog reads both once ShowModal
 * returns. Those two members are the only way the result travels, so they must be set before
 * Unload.
 */
#include "disbursements/vouchers/frmSelectCDB.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "disbursements/vouchers/frmChkVoucherEntry.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"

namespace orv::disbursements {
namespace {
// Whole pixels, any fraction dropped: 11355 twips give 757.
int selectCDBPixels(int twips) { return twips / 15; }
}  // namespace

frmSelectCDB::frmSelectCDB() : CDBListForm(QStringLiteral("frmSelectCDB")) {}

// The result is reset first, so a window closed without a choice reports false. cvNo is
// overwritten in that case too, and the caller's earlier value is lost.
bool frmSelectCDB::ShowDialog(QString& cvNo, QWidget* parent) {
  SelectedCVNo.clear();
  IsSelected = false;
  ShowModal(parent);
  cvNo = SelectedCVNo;
  return IsSelected;
}

void frmSelectCDB::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("List of Vouchers"));
  w->resize(selectCDBPixels(11355), selectCDBPixels(7050));
  auto* outer = new QVBoxLayout(w);

  ui_.fraFilters = forms::NewControl<QGroupBox>(w, "fraFilters");
  ui_.fraFilters->setTitle(QStringLiteral("Filters"));
  auto* filters = new QHBoxLayout(ui_.fraFilters);
  auto* label = forms::NewControl<QLabel>(ui_.fraFilters, "lblVendor");
  label->setText(QStringLiteral("Vendor"));
  ui_.txtVendor = forms::NewControl<QLineEdit>(ui_.fraFilters, "txtVendor");
  ui_.txtVendor->setMinimumWidth(selectCDBPixels(8025) / 2);
  filters->addWidget(label);
  filters->addWidget(ui_.txtVendor, 1);
  outer->addWidget(ui_.fraFilters);

  ui_.fraList = forms::NewControl<QGroupBox>(w, "fraList");
  ui_.fraList->setTitle(QStringLiteral("List"));
  auto* listRow = new QHBoxLayout(ui_.fraList);
  listRow->addWidget(buildListControl(ui_.fraList, false), 1);
  auto* buttons = new QVBoxLayout;
  ui_.cmdSelect = forms::NewButton(ui_.fraList, "cmdSelect", QStringLiteral("&Select"));
  ui_.cmdClose = forms::NewButton(ui_.fraList, "cmdClose", QStringLiteral("&Close"));
  buttons->addWidget(ui_.cmdSelect);
  buttons->addWidget(ui_.cmdClose);
  buttons->addStretch(1);
  listRow->addLayout(buttons);
  outer->addWidget(ui_.fraList, 1);
  // Qt chains the tab order pair by pair, so the second call has to start at the control where the
  // first one ended.
  QWidget::setTabOrder(ui_.txtVendor, ui_.cmdSelect);
  QWidget::setTabOrder(ui_.cmdSelect, ui_.cmdClose);

  // The popup "New" has no button: its two shortcuts work while the dialog
  // is active.
  auto shortcut = [w](const char* name, const char* caption, const QKeySequence& key) {
    auto* a = new QAction(QString::fromLatin1(caption), w);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    // No menu holds these actions; adding them to the window is what makes their shortcuts work.
    w->addAction(a);
    return a;
  };
  ui_.mnuNewPayAP = shortcut("mnuNewPayAP", "Pay accounts payable vouchers...", QKeySequence(Qt::CTRL | Qt::Key_N));
  ui_.mnuNewPayDirect = shortcut("mnuNewPayDirect", "Pay expenses...", QKeySequence(Qt::CTRL | Qt::Key_E));

  forms::EnterMovesOn(ui_.txtVendor);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVendor, [this](bool&) { txtVendor_Validate(); });
  // Moving to Close does not run the payee lookup, so the dialog can be left with a half-typed
  // name in the box.
  ui_.validation->setCausesValidation(ui_.cmdClose, false);

  on(ui_.cmdSelect, &QPushButton::clicked, QStringLiteral("cmdSelect_Click"), [this] { EditItem(); });
  on(list(), &QTreeWidget::itemDoubleClicked, QStringLiteral("lvwList_DblClick"), [this] { EditItem(); });
  // Close wipes the result before unloading, so ShowDialog returns false and an empty number.
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] {
    SelectedCVNo.clear();
    IsSelected = false;
    Unload();
  });
  on(ui_.mnuNewPayAP, &QAction::triggered, QStringLiteral("mnuNewPayAP_Click"),
     [this] { startNew([](QWidget* p) { forms::instance<frmChkVoucherEntry>().NewEntryAP(p); }); });
  on(ui_.mnuNewPayDirect, &QAction::triggered, QStringLiteral("mnuNewPayDirect_Click"),
     [this] { startNew([](QWidget* p) { forms::instance<frmChkVoucherEntry>().NewEntryExpense(p); }); });
}

// Nothing is loaded here: the list is first read when a payee is accepted. The filter and the
// accepted name are cleared because the form object can be shown more than once.
void frmSelectCDB::Form_Load() {
  FilterVendorID.clear();
  acceptedName_.clear();
  resetSort();
  // The dialog covers the main window.
  if (QWidget* frame = window()->parentWidget(); frame && !window()->isMinimized())
    forms::CoverWindow(window(), frame);
}

void frmSelectCDB::Load_List() { showVouchers(clsCheckVoucher().GetCheckVouchers(FilterVendorID)); }

// The name shown after a payee was accepted is left alone when the box is
// left again unchanged: looked up as a code it would find another payee or
// none. Any other text is looked up; a text that finds no payee keeps the
// filter and the list.
void frmSelectCDB::txtVendor_Validate() {
  const QString typed = ui_.txtVendor->text().trimmed();
  // The untrimmed text is compared, because the accepted name was put into the box as it stood,
  // spaces included. An emptied box also returns here and leaves the filter and the list as they
  // were.
  if (typed.isEmpty() || (!acceptedName_.isEmpty() && ui_.txtVendor->text() == acceptedName_)) return;
  masters::clsVendor vendor;
  if (!vendor.Validate(typed, QString())) return;
  // The filter must be set before Load_List reads it. acceptedName_ takes the same text as the
  // box, or the next leave would look the name up as if newly typed.
  FilterVendorID = vendor.VendorID();
  acceptedName_ = vendor.Company();
  ui_.txtVendor->setText(acceptedName_);
  Load_List();
}

// Without a listed voucher for the selected row the dialog stays open and the result is untouched.
void frmSelectCDB::EditItem() {
  const clsCDB* v = listed(GetKey());
  if (!v) return;
  SelectedCVNo = v->CVNo;
  IsSelected = true;
  Unload();
}

// Reads the list again under the current filter. A voucher entered this way is not chosen by it;
// the user still has to select its row.
void frmSelectCDB::startNew(void (*open)(QWidget*)) {
  open(window());
  if (IsLoaded()) Load_List();
}

}  // namespace orv::disbursements
