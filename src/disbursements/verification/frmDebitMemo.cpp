/*
 * Takes a debit memo from entry or loading to saving: its bank, payee, vouchers to pay,
 * withholding, invoices and account entries. Leaving the number box starts a new memo or loads a
 * stored one, and taking a payee lists its vouchers. The amounts to pay then feed the header
 * amount, the tax row, the invoice proposal and the journal, which tabVoucher_Click brings up to
 * date as the clerk moves between tabs. TransType_ holds the stage of the entry, while storedDM_
 * separately holds the number of a loaded memo. The save checks amount, bank, journal and payables
 * in turn before saveDebitMemo gets the entry.
 */
#include "disbursements/verification/frmDebitMemo.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/PayablesAccount.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "bank/clsBank.h"
#include "database/Numbering.h"
#include "disbursements/AmountToPay.h"
#include "ledger/clsPeriod.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/payees/clsVendor.h"
#include "payables/VoucherLines.h"
#include "payables/frmSearchVoucher.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

namespace orv::disbursements {

using app::DBConnection;
using app::FormatAmount;
using app::Value;
using forms::MsgBox;

namespace {

// These values are compared with the tab widget's current index, so they must follow the order in
// which buildControls adds the pages.
enum DMPage : int { dmVouchers = 0, dmTax, dmInvoice, dmAccounts };

// Enter in the particulars moves on (EnterMovesOn) and breaks no line.
class DMEnterNoBreak : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Returning true ends the handling of the key, so the text box never sees it. Key_Enter is
      // the one on the keypad; both have to be caught.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

const QString kDMAmountTooLarge = QStringLiteral("Amount to Pay should not be greater than APV Balance!");

// The focus to a grid whose cells the form has just set: its entry box
// first takes what the current cell now holds, so that no text it held
// before is written back.
void focusGrid(ui::ctlGrid* g) {
  g->TextEntry(g->GetText(g->Row(), g->Col()));
  g->setFocus();
}

// The common test for typed amounts. Handlers that allow a blank ask for it separately, before
// they call this.
bool dmIsNumber(const QString& text) { return payables::ParseAmount(text, true).has_value(); }

// The form's own tab changes run no tab switch.
struct DMQuiet {
  // A count rather than a flag lets guards nest: the tab handler runs again only when the last
  // guard has gone. The reference must outlive the guard, which holds for the form's own quiet_.
  int& n;
  explicit DMQuiet(int& count) : n(count) { ++n; }
  ~DMQuiet() { --n; }
};

// Columns given width 0 carry data for the code, such as vcAPV and vcAcct in the voucher grid,
// which entryFromForm reads back for the save.
struct DMColumn {
  qint16 col;
  const char* heading;
  qint16 width;
  bool locked;
};

// Writes the headings in row 0, the widths and the locks, and leaves the data rows alone. That
// lets InitGrdWTax run again over a grid that already has entries, as the payee handlers do.
void layoutGrid(ui::ctlGrid* g, qint16 cols, std::initializer_list<DMColumn> columns) {
  if (g->Cols() != cols) g->Cols(cols);
  for (const DMColumn& c : columns) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    g->SetColumnLock(c.col, c.locked);
  }
}

}  // namespace

frmDebitMemo::frmDebitMemo() : Form(QStringLiteral("frmDebitMemo")) {}

void frmDebitMemo::buildControls(QWidget* w) {
  // Starts from null pointers, so that nothing in ui_ still points into a window built before this
  // one.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Debit Memo"));
  w->resize(980, 640);
  auto* outer = new QVBoxLayout(w);
  auto* banner = new QLabel(QStringLiteral("Debit Memo"), w);
  QFont big = banner->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  banner->setFont(big);
  auto* top = new QHBoxLayout;
  top->addWidget(banner);
  top->addStretch();
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  top->addWidget(ui_.lblTransType);
  outer->addLayout(top);

  auto* frame = forms::NewControl<QWidget>(w, "fraCV");
  auto* header = new QGridLayout(frame);
  outer->addWidget(frame);
  auto label = [&](const QString& caption, int row, int col) { header->addWidget(new QLabel(caption, frame), row, col); };
  label(QStringLiteral("Document #"), 0, 0);
  ui_.txtCVNO = forms::NewControl<QLineEdit>(frame, "txtCVNO");
  header->addWidget(ui_.txtCVNO, 0, 1);
  ui_.cmdVoucher = forms::NewButton(frame, "cmdVoucher", QStringLiteral("..."));
  header->addWidget(ui_.cmdVoucher, 0, 2);
  label(QStringLiteral("Date"), 1, 0);
  ui_.dtpCVDate = forms::NewDatePicker(frame, "dtpCVDate", QStringLiteral("MM/dd/yyyy"));
  header->addWidget(ui_.dtpCVDate, 1, 1);
  label(QStringLiteral("Vendor ID"), 2, 0);
  ui_.txtVendorID = forms::NewControl<QLineEdit>(frame, "txtVendorID");
  // Letters typed into the payee code become capitals.
  QObject::connect(ui_.txtVendorID, &QLineEdit::textEdited, ui_.txtVendorID, [e = ui_.txtVendorID](const QString& t) {
    // setText moves the cursor to the end, so its place is kept and put back; otherwise a letter
    // typed in the middle of the code would throw the cursor out of place. The signal is
    // textEdited, which setText does not emit, so this does not call itself.
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
  header->addWidget(ui_.txtVendorID, 2, 1);
  ui_.cmdVendID = forms::NewButton(frame, "cmdVendID", QStringLiteral("..."));
  header->addWidget(ui_.cmdVendID, 2, 2);
  label(QStringLiteral("Payee"), 3, 0);
  ui_.txtCVPayee = forms::NewControl<QLineEdit>(frame, "txtCVPayee");
  header->addWidget(ui_.txtCVPayee, 3, 1, 1, 2);
  label(QStringLiteral("Bank Acct"), 0, 3);
  ui_.txtBank = forms::NewControl<QLineEdit>(frame, "txtBank");
  header->addWidget(ui_.txtBank, 0, 4);
  ui_.cmdCashInBank = forms::NewButton(frame, "cmdCashInBank", QStringLiteral("..."));
  header->addWidget(ui_.cmdCashInBank, 0, 5);
  label(QStringLiteral("Amount"), 1, 3);
  ui_.txtCVAmount = forms::NewControl<QLineEdit>(frame, "txtCVAmount");
  ui_.txtCVAmount->setAlignment(Qt::AlignRight);
  header->addWidget(ui_.txtCVAmount, 1, 4);
  label(QStringLiteral("Particulars"), 2, 3);
  ui_.txtCVParticular = forms::NewControl<QPlainTextEdit>(frame, "txtCVParticular");
  // Without this, Tab would put a tab character into the particulars instead of moving on.
  ui_.txtCVParticular->setTabChangesFocus(true);
  ui_.txtCVParticular->setMaximumHeight(60);
  header->addWidget(ui_.txtCVParticular, 2, 4, 2, 2);

  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  outer->addWidget(ui_.tabVoucher, 1);
  // Adds one tab page and hands its grid and Next button back through the arguments. The result is
  // the inner frame, not the page: totals are added to its layout, and disabling it shuts the grid
  // while the Next button, which sits outside it, stays usable.
  auto page = [&](const QString& caption, const char* frameName, ui::ctlGrid*& grid, const char* gridName,
                  QPushButton** next, const char* nextName) {
    auto* p = new QWidget(ui_.tabVoucher);
    auto* v = new QVBoxLayout(p);
    auto* fra = forms::NewControl<QWidget>(p, frameName);
    auto* fv = new QVBoxLayout(fra);
    grid = forms::NewControl<ui::ctlGrid>(fra, gridName);
    fv->addWidget(grid, 1);
    v->addWidget(fra, 1);
    if (next) {
      *next = forms::NewButton(p, nextName, QStringLiteral("Next >>"));
      auto* row = new QHBoxLayout;
      row->addStretch();
      row->addWidget(*next);
      v->addLayout(row);
    }
    ui_.tabVoucher->addTab(p, caption);
    return fra;
  };
  // The four calls to page set the tab indexes 0 to 3, in the order of DMPage. A page added or
  // moved here needs the same change there.
  ui_.fraVoucher = page(QStringLiteral("AP Vouchers To Pay"), "fraVoucher", ui_.grdVoucher, "grdVoucher", &ui_.cmdNext1,
                        "cmdNext1");
  QWidget* fraWTax = page(QStringLiteral("Tax"), "fraWTax", ui_.grdWTax, "grdWTax", &ui_.cmdNext2, "cmdNext2");
  QWidget* fraInvoice =
      page(QStringLiteral("Invoice"), "Frame2", ui_.grdInvoice, "grdInvoice", &ui_.cmdNext3, "cmdNext3");
  QWidget* fraAccounts = page(QStringLiteral("Account Entries"), "fraAccounts", ui_.grdAccounts, "grdAccounts", nullptr, "");
  auto total = [&](QWidget* fra, const QString& caption, const char* name) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(new QLabel(caption, fra));
    auto* l = forms::NewControl<QLabel>(fra, name);
    l->setMinimumWidth(120);
    l->setAlignment(Qt::AlignRight);
    row->addWidget(l);
    // The cast relies on page having given each frame a QVBoxLayout; another kind of layout there
    // would make it invalid.
    static_cast<QVBoxLayout*>(fra->layout())->addLayout(row);
    return l;
  };
  ui_.lblTotgross = total(fraWTax, QStringLiteral("Total Amount"), "lblTotgross");
  ui_.lblTotInvoice = total(fraInvoice, QStringLiteral("Total Invoices"), "lblTotInvoice");
  ui_.lblDR = total(fraAccounts, QString(), "lblDR");
  ui_.lblCR = forms::NewControl<QLabel>(fraAccounts, "lblCR");
  ui_.lblCR->setMinimumWidth(120);
  ui_.lblCR->setAlignment(Qt::AlignRight);
  static_cast<QVBoxLayout*>(fraAccounts->layout())->addWidget(ui_.lblCR, 0, Qt::AlignRight);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Ignore"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3}) buttons->addWidget(b);
  outer->addLayout(buttons);

  // Each check set here may refuse by setting cancel, which holds the clerk in the field. The
  // checks do more than test: leaving the number loads a memo, and leaving the vendor starts the
  // entry again for that payee.
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtCVNO, [this](bool& cancel) { txtCVNO_Validate(cancel); });
  ui_.validation->onValidate(ui_.dtpCVDate, [this](bool& cancel) { dtpCVDate_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtVendorID, [this](bool& cancel) { txtVendorID_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtCVAmount, [this](bool& cancel) { txtCVAmount_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtBank, [this](bool& cancel) { txtBank_Validate(cancel); });
  // A click on "..." checks nothing first; Tab onto it checks the field it
  // follows, as leaving any field does.
  for (QPushButton* b : {ui_.cmdOption1, ui_.cmdOption2, ui_.cmdVoucher, ui_.cmdVendID, ui_.cmdCashInBank})
    ui_.validation->setCausesValidation(b, false);

  // Enter moves on to the next input (over "..."), from the particulars too
  // (which then take no line break) and from the date.
  for (QLineEdit* e : {ui_.txtCVNO, ui_.txtVendorID, ui_.txtCVPayee, ui_.txtBank, ui_.txtCVAmount})
    forms::EnterMovesOn(e);
  // Qt runs the event filter installed last first. This one therefore goes in before EnterMovesOn,
  // so that swallowing Enter here does not hide the key from a filter that call adds.
  ui_.txtCVParticular->installEventFilter(new DMEnterNoBreak(ui_.txtCVParticular));
  forms::EnterMovesOn(ui_.txtCVParticular);
  on(ui_.txtCVAmount, &QLineEdit::editingFinished, QStringLiteral("txtCVAmount_LostFocus"), [this] {
    // A text that is no number becomes a formatted zero once editing ends, so later steps that
    // read the header amount find one.
    if (!dmIsNumber(ui_.txtCVAmount->text())) ui_.txtCVAmount->setText(FormatAmount(Currency()));
  });

  on(ui_.cmdVoucher, &QPushButton::clicked, QStringLiteral("cmdVoucher_Click"), [this] { cmdVoucher_Click(true); });
  // F1 in the number: the same list, the focus left where it is.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), ui_.txtCVNO, nullptr, nullptr, Qt::WidgetShortcut);
  // Qt::WidgetShortcut limits F1 to the time when the number box itself has the focus, so the key
  // stays free elsewhere in the form.
  on(f1, &QShortcut::activated, QStringLiteral("txtCVNo_KeyDown"), [this] { cmdVoucher_Click(false); });
  on(ui_.cmdCashInBank, &QPushButton::clicked, QStringLiteral("cmdCashInBank_Click"), [this] { cmdCashInBank_Click(); });
  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] { cmdVendID_Click(); });
  on(ui_.tabVoucher, &QTabWidget::currentChanged, QStringLiteral("tabVoucher_Click"), [this] {
    // Qt emits currentChanged for tab changes made in code too. quiet_ is above zero while a
    // DMQuiet lives, which keeps those changes from running the tab logic.
    if (quiet_ == 0) tabVoucher_Click();
  });
  for (QPushButton* b : {ui_.cmdNext1, ui_.cmdNext2, ui_.cmdNext3})
    on(b, &QPushButton::clicked, QStringLiteral("cmdNext_Click"),
       [this] { ui_.tabVoucher->setCurrentIndex(ui_.tabVoucher->currentIndex() + 1); });

  // Across the grids, ValidateEntry handlers judge the text still in the entry box (TextEntry) and
  // may refuse it. AfterValidate handlers read the cells (GetText) and work out what depends on
  // them, such as balances and totals.
  on(ui_.grdVoucher, &ui::ctlGrid::FocusEntry, QStringLiteral("grdVoucher_FocusEntry"), [this] { grdVoucher_FocusEntry(); });
  on(ui_.grdVoucher, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdVoucher_ValidateEntry"),
     [this](bool& cancel) { grdVoucher_ValidateEntry(cancel); });
  on(ui_.grdVoucher, &ui::ctlGrid::AfterValidate, QStringLiteral("grdVoucher_AfterValidate"),
     [this] { grdVoucher_AfterValidate(); });
  on(ui_.grdWTax, &ui::ctlGrid::AfterValidate, QStringLiteral("grdWTax_AfterValidate"), [this] { grdWTax_AfterValidate(); });
  on(ui_.grdWTax, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdWTax_ValidateEntry"), [this](bool& cancel) {
    ui::ctlGrid* g = ui_.grdWTax;
    const QString text = g->TextEntry().trimmed();
    // A blank is accepted in every column; recomputeWTaxRow later counts a rate it cannot read as
    // zero.
    if (text.isEmpty()) return;
    if (g->Col() == wcGross && !dmIsNumber(text)) {
      MsgBox(QStringLiteral("Invalid amount!"), forms::vbExclamation);
      cancel = true;
    } else if (g->Col() == wcRate && !payables::ParseRate(text)) {
      MsgBox(QStringLiteral("Invalid rate!"), forms::vbExclamation);
      cancel = true;
    }
  });
  on(ui_.grdWTax, &ui::ctlGrid::Browse, QStringLiteral("grdWTax_Browse"), [this] { grdWTax_Browse(); });
  on(ui_.grdInvoice, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdInvoice_ValidateEntry"),
     [this](bool& cancel) { grdInvoice_ValidateEntry(cancel); });
  on(ui_.grdInvoice, &ui::ctlGrid::AfterValidate, QStringLiteral("grdInvoice_AfterValidate"),
     [this] { grdInvoice_AfterValidate(); });
  on(ui_.grdAccounts, &ui::ctlGrid::EnterCell, QStringLiteral("grdAccounts_EnterCell"),
     [this](bool& skip) { grdAccounts_EnterCell(skip); });
  on(ui_.grdAccounts, &ui::ctlGrid::FocusEntry, QStringLiteral("grdAccounts_FocusEntry"), [this] { grdAccounts_FocusEntry(); });
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { grdAccounts_ValidateEntry(cancel); });
  // The totals are added up from the cells, so they are taken again here, after the entry has been
  // accepted; a sum taken during the check could still miss it.
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"), [this] { checkDRCR(); });

  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { cmdOption1_Click(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });
}

void frmDebitMemo::Form_Load() {
  // The grids are laid out first because emptyGrid clears as many columns as the grid has by then.
  // Clear_Values does not touch the invoice grid, so that one is emptied separately.
  InitGrdVoucher();
  InitGrdAccounts();
  InitGrdInvoice();
  InitGrdWTax();
  emptyGrid(ui_.grdInvoice);
  Clear_Values(false);
  // Set after Clear_Values, which empties TransType_. "New Voucher" means opened but not begun,
  // and the save does nothing in that state; "NEW" comes when the number box is left or a payee is
  // taken.
  TransType_ = QStringLiteral("New Voucher");
  ui_.lblTransType->setText(QStringLiteral("New Voucher"));
  // Clear_Values leaves the amount box blank, so the formatted zero is put in after it.
  LastAmountToPay = LastAPVBalance = Currency();
  ui_.txtCVAmount->setText(FormatAmount(Currency()));
  SuppressVoucherTab_ = false;
}

void frmDebitMemo::Form_QueryUnload(bool& cancel) {
  // TransType_ is empty after Clear_Values, as it is once a memo is saved or ignored. There is
  // then nothing to lose and the window closes without a question.
  if (TransType_.isEmpty()) return;
  // No is the default button, so pressing Enter by habit keeps the entry.
  if (MsgBox(QStringLiteral("Changes will not be saved. Do you want to ignore the changes and close this window?"),
             forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbNo)
    cancel = true;
}

// Among the visible columns only "Amount to pay" is open to typing. The balance after payment is
// locked because grdVoucher_AfterValidate works it out from the other two amounts.
void frmDebitMemo::InitGrdVoucher() {
  layoutGrid(ui_.grdVoucher, vcCount,
             {{vcNone, "", 0, false}, {vcKind, "*", 300, true}, {vcAPV, "APV No.", 0, true},
              {vcInvoice, "Invoice", 1440, true}, {vcAPVDate, "APV Date", 1335, true},
              {vcOrig, "Orig. Amount", 1590, true}, {vcBalance, "APV Balance", 1505, true},
              {vcToPay, "Amount to pay", 1640, false}, {vcAfter, "Balance", 1640, true}, {vcTrade, "Trade", 0, true},
              {vcAcct, "", 0, true}});
  ui_.grdVoucher->SetColumnFilter(vcToPay, 2);
  for (qint16 c : {vcOrig, vcBalance, vcToPay, vcAfter}) ui_.grdVoucher->SetMoneyColumn(c);
}

// Code, amount and rate are typed; the tax withheld, the VAT and the incentives are locked because
// recomputeWTaxRow computes them. The payee handlers call this again after taking or refusing a
// payee.
void frmDebitMemo::InitGrdWTax() {
  ui::ctlGrid* g = ui_.grdWTax;
  layoutGrid(g, wcCount,
             {{wcNone, "", 250, false}, {wcCode, "Code", 1100, false}, {wcPayee, "Payee", 4500, true},
              {wcGross, "Amount", 1550, false}, {wcRate, "%", 1000, false}, {wcWheld, "Tax Withheld", 1550, true},
              {wcVAT, "VAT", 0, true}, {wcVatRate, "", 0, true}, {wcIncentives, "Incentives", 0, true},
              {wcInRate, "", 0, true}});
  g->SetColumnBrowse(wcCode, true);
  g->SetColumnFilter(wcCode, 1);
  for (qint16 c : {wcGross, wcRate, wcWheld, wcIncentives}) g->SetColumnFilter(c, 2);
  for (qint16 c : {wcGross, wcWheld, wcIncentives}) g->SetMoneyColumn(c);
}

void frmDebitMemo::InitGrdInvoice() {
  layoutGrid(ui_.grdInvoice, icCount,
             {{icNone, "", 250, false}, {icInvoice, "Invoice #", 2000, false}, {icRR, "RR #", 2000, false},
              {icPO, "PO #", 2000, false}, {icDate, "Date", 1800, false}, {icAmount, "Amount", 2000, false}});
  ui_.grdInvoice->SetColumnFilter(icAmount, 2);
  ui_.grdInvoice->SetMoneyColumn(icAmount);
}

// The last two columns have no width. acSubsidiary decides whether a line takes a department, and
// acTitle keeps the plain account title, from which the description with a department is built.
void frmDebitMemo::InitGrdAccounts() {
  ui::ctlGrid* g = ui_.grdAccounts;
  layoutGrid(g, acCount,
             {{acNone, "", 0, false}, {acCode, "Code", 1500, false}, {acDept, "Department", 1000, false},
              {acDescription, "Description", 3720, true}, {acDebit, "Debit", 2010, false},
              {acCredit, "Credit", 1830, false}, {acSubsidiary, "", 0, true}, {acTitle, "", 0, true}});
  g->SetColumnFilter(acCode, 1);
  g->SetColumnFilter(acDebit, 2);
  g->SetColumnFilter(acCredit, 2);
  for (qint16 c : {acDebit, acCredit}) g->SetMoneyColumn(c);
  g->ValidateBlank(acDept, true);
}

// One empty data row: a grid cut by a load or a clearing keeps nothing of
// the entry before.
void frmDebitMemo::emptyGrid(ui::ctlGrid* g, int firstCol) {
  // Two rows are the heading and one data row. Cutting the grid leaves the text of row 1 in place,
  // so its cells are blanked one by one. The tax grid is cleared from column 1, so its column 0 is
  // left as it is.
  g->Rows(2);
  g->Row(1);
  for (qint16 c = qint16(firstCol); c < g->Cols(); ++c) g->SetText(1, c, QString());
}

// Brings the form back to an entry not begun. keepNumber is for a change of payee: the number,
// storedDM_ and rowVersion_ stay, so a loaded memo is still saved as itself. The invoice grid is
// not cleared here; Form_Load, the save and a new number do that themselves.
void frmDebitMemo::Clear_Values(bool keepNumber) {
  // Going back to the first tab below would otherwise run tabVoucher_Click on a half-cleared form.
  DMQuiet q(quiet_);
  ui_.dtpCVDate->setDate(runtime::today());
  TransType_.clear();
  ui_.txtVendorID->clear();
  LoadedVendorID.clear();
  if (!keepNumber) {
    ui_.txtCVNO->setText(QStringLiteral("NEW"));
    // An empty storedDM_ is what marks an entry as a new memo for the voucher list, the invoice
    // check and the save, so it goes together with the row version of the memo it named.
    storedDM_.clear();
    rowVersion_ = 0;
  }
  ui_.txtCVNO->setEnabled(true);
  ui_.txtCVAmount->clear();
  ui_.txtCVParticular->clear();
  ui_.txtCVPayee->clear();
  LastAmountToPay = LastAPVBalance = Currency();
  emptyGrid(ui_.grdVoucher);
  emptyGrid(ui_.grdAccounts);
  emptyGrid(ui_.grdWTax, 1);
  ui_.fraVoucher->setEnabled(false);
  forms::LockTextBox(ui_.txtVendorID, false);
  ui_.cmdVendID->setEnabled(true);
  ui_.tabVoucher->setCurrentIndex(dmVouchers);
  SuppressVoucherTab_ = false;
  BankID = 0;
  ui_.txtBank->clear();
}

// ---------------------------------------------------------------- header

void frmDebitMemo::txtCVNO_Validate(bool& cancel) {
  const QString typed = ui_.txtCVNO->text();
  // "NEW" begins a memo only when no stored one is loaded. Any other text, or "NEW" while
  // storedDM_ is set, is looked up as a number.
  if (typed == QLatin1String("NEW") && storedDM_.isEmpty()) {
    DMQuiet q(quiet_);
    // The number is shut while a new memo is being entered, so it cannot be swapped for a stored
    // one half way. Clear_Values opens it again.
    ui_.txtCVNO->setEnabled(false);
    TransType_ = QStringLiteral("NEW");
    emptyGrid(ui_.grdVoucher);
    ui_.fraVoucher->setEnabled(false);
    emptyGrid(ui_.grdInvoice);
    emptyGrid(ui_.grdAccounts);
    ui_.lblTransType->setText(QStringLiteral("New Voucher"));
    return;
  }
  const std::optional<LoadedDebitMemo> memo = loadDebitMemo(DBConnection(), app::ATrim(typed));
  // There are three outcomes: nothing found holds the focus in the box without a message from
  // here, a memo with a refusal shows that text and holds it too, and otherwise the memo is
  // loaded.
  if (!memo) {
    cancel = true;
    return;
  }
  if (!memo->refusal.isEmpty()) {
    MsgBox(memo->refusal);
    cancel = true;
    return;
  }
  TransType_ = QStringLiteral("EDIT");
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  LoadCV(*memo);
}

// Only fills in the number. The memo is loaded by txtCVNO_Validate when the box is left, which is
// why the button puts the focus there.
void frmDebitMemo::cmdVoucher_Click(bool moveFocus) {
  auto& f = forms::instance<payables::frmSearchVoucher>();
  f.SearchCaption(QStringLiteral("Check Vouchers"));
  f.Criteria(QString());
  f.QueryCall(QStringLiteral("sp_List_PendingVouchers"), {QStringLiteral("DM")});
  f.ShowModal();
  if (!f.Valid() || f.ResultCode().isEmpty()) return;
  ui_.txtCVNO->setText(f.ResultCode());
  // A disabled box cannot take the focus; that is its state while a new memo is being entered.
  if (moveFocus && ui_.txtCVNO->isEnabled()) ui_.txtCVNO->setFocus();
}

void frmDebitMemo::cmdCashInBank_Click() {
  bank::clsBank bank;
  if (!bank.Validate(QString())) {
    ui_.txtBank->setFocus();
    return;
  }
  ui_.txtBank->setText(bank.Description());
  // The name shown, BankAcct and BankID must change together. txtBank_Validate compares the name
  // with the bank under BankID, the journal uses BankAcct, and the save refuses a BankID of 0.
  // BankID is 16 bits wide, so larger ids do not fit.
  BankAcct = bank.AccountCode().trimmed();
  BankID = qint16(bank.BankID());
}

// Leaving the bank box: the bank chosen, as shown, stays; anything else
// (a code typed, the box emptied, no bank yet) offers the bank list. A
// list left without a choice keeps a typed text in the box; over an empty
// box it leaves the memo without a bank, which the save refuses.
void frmDebitMemo::txtBank_Validate(bool& cancel) {
  const QString typed = ui_.txtBank->text().trimmed();
  // The bank is read again by its id and its description compared with the box, ignoring case.
  // Text edited after a choice therefore no longer counts as that bank and leads to a new choice.
  if (BankID != 0 && !typed.isEmpty()) {
    bank::clsBank current;
    current.Search(QString::number(BankID));
    if (current.Found() && typed.compare(current.Description().trimmed(), Qt::CaseInsensitive) == 0) return;
  }
  bank::clsBank bank;
  if (!bank.Validate(typed)) {
    if (typed.isEmpty()) {
      BankID = 0;
      BankAcct.clear();
    } else {
      cancel = true;
    }
    return;
  }
  ui_.txtBank->setText(bank.Description());
  BankAcct = bank.AccountCode().trimmed();
  BankID = qint16(bank.BankID());
}

void frmDebitMemo::txtVendorID_Validate(bool& cancel) {
  const QString typed = ui_.txtVendorID->text().trimmed();
  // Leaving the box of a loaded memo with its payee unchanged must not start the entry again,
  // since that would clear the vouchers, tax and journal just loaded.
  if (!LoadedVendorID.isEmpty() && LoadedVendorID == typed) return;
  // With nothing begun, an empty box can be left freely. Once an entry has begun, a blank goes on
  // to the vendor check below.
  if (typed.isEmpty() && TransType_.isEmpty()) return;
  masters::clsVendor vendor;
  if (!vendor.Validate(typed, QString())) {
    cancel = true;
    InitGrdWTax();
    return;
  }
  startForPayee(vendor.VendorID(), cancel);
}

// A payee taken: the rest of the entry starts again for it. A loaded memo
// whose payee changes stays that memo, changed in place under its number.
void frmDebitMemo::startForPayee(const QString& vendorID, bool& cancel) {
  masters::clsVendor vendor;
  vendor.Search(vendorID);
  // The question is asked only if a memo was loaded with another payee. All refusals come before
  // Clear_Values, so a No or an inactive vendor leaves the entry as it was.
  if (!LoadedVendorID.isEmpty() && LoadedVendorID != vendor.VendorID().trimmed() &&
      MsgBox(QStringLiteral("Do you wish to change the Vendor ID?"), forms::vbYesNo | forms::vbQuestion,
             QStringLiteral("Warning")) == forms::vbNo) {
    cancel = true;
    InitGrdWTax();
    return;
  }
  if (!vendor.Active()) {
    MsgBox(vendor.Company() + QStringLiteral(" (Code: ") + vendor.VendorID() + QStringLiteral(") was set as INACTIVE."),
           forms::vbCritical);
    cancel = true;
    InitGrdWTax();
    return;
  }
  // A loaded memo keeps its bank, date and number.
  const qint16 bankID = BankID;
  const QString bankName = ui_.txtBank->text();
  const QDate date = ui_.dtpCVDate->date();
  // This also clears the bank, the date and LoadedVendorID, which is why the first two were copied
  // beforehand. A new memo does not get them back: its bank is emptied and its date becomes today.
  Clear_Values(true);
  if (!storedDM_.isEmpty()) {
    BankID = bankID;
    ui_.txtBank->setText(bankName);
    ui_.dtpCVDate->setDate(date);
    ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  }
  // A loaded memo with a new payee becomes "NEW" as well, so that the tax row is proposed afresh.
  // storedDM_ still tells it from a truly new memo, and the save passes that number on.
  TransType_ = QStringLiteral("NEW");
  ui_.txtCVNO->setEnabled(false);
  ui_.txtCVAmount->setText(FormatAmount(Currency()));
  ui_.grdVoucher->Rows(20);
  ui_.txtVendorID->setText(vendor.VendorID().trimmed());
  ui_.txtCVPayee->setText(vendor.Company());
  // Having no vouchers only holds the focus in the box; the payee's details are still filled in
  // below.
  if (!LoadVouchers()) cancel = true;
  ui::ctlGrid* w = ui_.grdWTax;
  // The tax row starts with the payee's own code and VAT rate. pickup_amount may later put the tax
  // authority's payee in its place, but it leaves this rate, which recomputeWTaxRow reads.
  w->SetText(1, wcCode, ui_.txtVendorID->text());
  w->SetText(1, wcPayee, ui_.txtCVPayee->text());
  w->SetText(1, wcVatRate, vendor.VatRate().toString());
  InitGrdWTax();
}

void frmDebitMemo::cmdVendID_Click() {
  masters::clsVendor vendor;
  if (!vendor.Validate(QString(), QString())) return;
  // The order matters: the focus goes into the box, the code is set, and then Tab leaves the box.
  // That leaving runs txtVendorID_Validate, so a picked vendor takes the same path as a typed one.
  ui_.txtVendorID->setFocus();
  ui_.txtVendorID->setText(vendor.VendorID().trimmed());
  forms::SendKeys(QStringLiteral("{TAB}"));
}

void frmDebitMemo::txtCVAmount_Validate(bool& cancel) {
  const QString text = ui_.txtCVAmount->text();
  if (!text.trimmed().isEmpty() && !dmIsNumber(text)) {
    MsgBox(QStringLiteral("Invalid amount!"));
    cancel = true;
    return;
  }
  ui_.txtCVAmount->setText(FormatAmount(Value(text)));
  // The invoice total follows the header amount until the Invoice tab proposes its own figure or
  // DisplayTotInvoice adds up the rows.
  ui_.lblTotInvoice->setText(FormatAmount(Value(text)));
}

void frmDebitMemo::dtpCVDate_Validate(bool& cancel) {
  // An answer of 2 is the one treated as a closed period; the date is then refused and the focus
  // stays on it. Other answers let the date pass.
  if (ledger::clsPeriod().CheckPeriodDate(ui_.dtpCVDate->date(), 1) == 2) {
    MsgBox(ledger::clsPeriod::ClosedMessage(ui_.dtpCVDate->date(), 1), forms::vbInformation);
    cancel = true;
  }
}

// Runs after a tab change and works in two steps: the state of the form is copied into a
// DebitMemoTabState, debitMemoTabAction picks one action from it, and the switch carries that out.
// s.tab is already the tab moved to.
void frmDebitMemo::tabVoucher_Click() {
  DebitMemoTabState s;
  s.transType = TransType_;
  // A payee counts as present when either the code or the name is filled in.
  s.hasPayee = !(ui_.txtVendorID->text().isEmpty() && ui_.txtCVPayee->text().isEmpty());
  s.suppressVoucherTab = SuppressVoucherTab_;
  s.lastAmountToPay = LastAmountToPay;
  s.lastAPVBalance = LastAPVBalance;
  s.voucherRows = ui_.grdVoucher->Rows();
  s.tab = ui_.tabVoucher->currentIndex();
  switch (debitMemoTabAction(s)) {
    case DebitMemoTab::BackToVouchers: {
      // The way back is quiet, since otherwise the change to the voucher tab would be judged again
      // as if the clerk had made it.
      DMQuiet q(quiet_);
      ui_.tabVoucher->setCurrentIndex(dmVouchers);
      break;
    }
    case DebitMemoTab::RefreshTotals: checkDRCR(); break;
    case DebitMemoTab::Nothing: break;
    // No DMQuiet here on purpose to note: this change emits currentChanged, so the handler runs
    // once more for the Account Entries tab and can choose what to do there.
    case DebitMemoTab::ToJournal: ui_.tabVoucher->setCurrentIndex(dmAccounts); break;
    case DebitMemoTab::FocusVouchers:
      // The list is shut when there is nothing to pay, and a control in a disabled frame cannot
      // take the focus.
      if (ui_.fraVoucher->isEnabled()) focusGrid(ui_.grdVoucher);
      break;
    case DebitMemoTab::AmountTooLarge: {
      MsgBox(kDMAmountTooLarge);
      DMQuiet q(quiet_);
      ui_.tabVoucher->setCurrentIndex(dmVouchers);
      break;
    }
    case DebitMemoTab::BuildJournal:
      // The totals come first because FillAccountEntries reads TotalWithheld. With a gross of
      // 1,000.00, 20.00 withheld and no incentives, NetOfTax is 980.00.
      ComputeTaxGross();
      TotalWithheld = RecomputeWheldAmt();
      TotalIncentives = RecomputeIncentives();
      NetOfTax = TotalTaxGross - TotalWithheld - TotalIncentives;
      FillAccountEntries();
      focusGrid(ui_.grdAccounts);
      ui_.grdAccounts->ShowEntry();
      checkDRCR();
      break;
    case DebitMemoTab::ProposeTax: {
      // Two proposals follow each other: pickup_amount puts the header amount into a single tax
      // row, then for a "NEW" entry the total of the vouchers to pay replaces it in row 1, with
      // the payee's own rate. A voucher total of zero leaves the first proposal.
      pickup_amount();
      ComputeTaxGross();
      masters::clsVendor payee;
      payee.Search(ui_.txtVendorID->text().trimmed());
      if (TransType_ == QLatin1String("NEW")) {
        APVAmount = RecomputeAPVAmt();
        ui_.grdWTax->Row(1);
        if (!APVAmount.isZero()) {
          ui_.grdWTax->SetText(1, wcRate, payee.Found() ? payee.WTXRate().toString() : QString());
          ui_.grdWTax->SetText(1, wcGross, FormatAmount(APVAmount));
          recomputeWTaxRow(1);
        }
      }
      // The totals are taken again because the row may have changed since the call above.
      ComputeTaxGross();
      focusGrid(ui_.grdWTax);
      break;
    }
    case DebitMemoTab::ProposeInvoice: pickup_amount(); break;
  }
}

// ---------------------------------------------------------------- vouchers

// The payee's vouchers to pay, and those the saved memo pays; the list is
// open only when it has one. A new memo's payee with none is refused
// (telling why) unless the memo may go on without vouchers; a saved memo
// (tell false) loads whatever it has.
bool frmDebitMemo::LoadVouchers(bool tell) {
  ui::ctlGrid* g = ui_.grdVoucher;
  emptyGrid(g);
  // The stored number goes along with the payee, so LoadCV has to set storedDM_ and the vendor box
  // before it calls this.
  const QString document = storedDM_.isEmpty() ? QStringLiteral("NEW") : storedDM_;
  qint16 row = 0;
  for (auto r = DBConnection().Call(QStringLiteral("sp_Load_VouchersToPay"),
                                    {ui_.txtVendorID->text().trimmed(), document});
       !r.Eof(); r.MoveNext()) {
    const Currency amount = r.Money(QStringLiteral("APVAmount"));
    const Currency balance = r.Money(QStringLiteral("APVBalance"));
    // A voucher without an amount or without a balance is left out and takes up no row.
    if (amount.isZero() || balance.isZero()) continue;
    ++row;
    // Row 0 is the heading, so the third voucher needs Rows() to be 4.
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, vcAPV, r.Text(QStringLiteral("APVoucher")).trimmed());
    g->SetText(row, vcInvoice, r.Text(QStringLiteral("Invoice")));
    const QDate date = r.Value(QStringLiteral("APVDate")).toDate();
    g->SetText(row, vcAPVDate, date.isValid() ? dates::shownDate(date) : QString());
    g->SetText(row, vcOrig, FormatAmount(amount));
    g->SetText(row, vcBalance, FormatAmount(balance));
    // A voucher not paid by this memo shows blanks, not zeros. With a balance of 1,000.00 of which
    // 400.00 is paid, the last column shows 600.00.
    const Currency paid = r.Money(QStringLiteral("AmtToPay"));
    g->SetText(row, vcToPay, paid.isZero() ? QString() : FormatAmount(paid));
    g->SetText(row, vcAfter, paid.isZero() ? QString() : FormatAmount(balance - paid));
    const QVariant trade = r.Value(QStringLiteral("Trade"));
    // A missing Trade value counts as trade; only a stored 0 makes the voucher non-trade.
    const bool isTrade = trade.isNull() || trade.toInt() != 0;
    g->SetText(row, vcTrade, isTrade ? QStringLiteral("Y") : QStringLiteral("N"));
    g->SetText(row, vcKind, isTrade ? QStringLiteral("T") : QStringLiteral("NT"));
    // The payables account is fixed here for each voucher. PaidByAccount groups by it, and the
    // save compares the journal with those groups.
    g->SetText(row, vcAcct, app::VoucherPayablesAccount(r.Text(QStringLiteral("Acct"))));
  }
  // An empty result gives max(0 + 1, 2) = 2, so one blank data row is left for the cells that
  // other methods read.
  g->Rows(qint16(std::max<int>(row + 1, 2)));
  g->Row(1);
  if (row > 0) {
    ui_.fraVoucher->setEnabled(true);
    return true;
  }
  // A saved memo with nothing left to pay shows the list shut.
  if (!tell) {
    ui_.fraVoucher->setEnabled(false);
    return true;
  }
  // With this setting the memo may go on without vouchers. The list stays shut, as Clear_Values
  // left it in startForPayee.
  if (app::sw_wDirect.trimmed() == QLatin1String("1")) return true;
  ui_.fraVoucher->setEnabled(false);
  MsgBox(QStringLiteral("No APVoucher to pay. Please enter another!"));
  return false;
}

// Blank cells count as zero here. grdVoucher_AfterValidate puts this sum into the header amount
// after each change to an amount to pay.
Currency frmDebitMemo::RecomputeAPVAmt() const {
  Currency total;
  for (qint16 r = 1; r < ui_.grdVoucher->Rows(); ++r) total += Value(ui_.grdVoucher->GetText(r, vcToPay));
  return total;
}

QMap<QString, Currency> frmDebitMemo::PaidByAccount() const {
  QMap<QString, Currency> out;
  for (const QString& a : {app::APAcct.trimmed(), app::apnontrade.trimmed()})
    if (!a.isEmpty()) out.insert(a, Currency());
  const ui::ctlGrid* g = ui_.grdVoucher;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const Currency amount = Value(g->GetText(r, vcToPay));
    if (!amount.isZero()) out[g->GetText(r, vcAcct).trimmed()] += amount;
  }
  return out;
}

// The net debit of one account over all its lines: a debit of 600.00 and a credit of 100.00 give
// 500.00, which agrees with vouchers paid for 500.00.
Currency frmDebitMemo::RecomputeAcct(const QString& code) const {
  Currency total;
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r)
    if (ui_.grdAccounts->GetText(r, acCode) == code)
      total += Value(ui_.grdAccounts->GetText(r, acDebit)) - Value(ui_.grdAccounts->GetText(r, acCredit));
  return total;
}

void frmDebitMemo::grdVoucher_FocusEntry() {
  ui::ctlGrid* g = ui_.grdVoucher;
  // The full balance is proposed only in the first row of a memo that is really new. TransType_
  // alone is not enough, since a loaded memo whose payee changed is "NEW" too; hence the look at
  // storedDM_.
  if (g->Col() != vcToPay || g->Row() != 1 || TransType_ != QLatin1String("NEW") || !storedDM_.isEmpty()) return;
  if (!Value(g->GetText(1, vcToPay)).isZero() || g->GetText(1, vcAPV).isEmpty()) return;
  g->SetText(1, vcToPay, FormatAmount(Value(g->GetText(1, vcBalance))));
  // The entry box is given the new text as well, so that it does not write its old blank back over
  // the cell.
  g->TextEntry(g->GetText(1, vcToPay));
}

// An amount to pay: a number of the balance's sign, no larger than it.
void frmDebitMemo::grdVoucher_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdVoucher;
  if (g->Col() != vcToPay) return;
  // Both figures are recorded before the entry is judged, even if it is then refused, because
  // tabVoucher_Click passes them to debitMemoTabAction at the next tab change. A blank leaves the
  // amount at zero.
  LastAmountToPay = LastAPVBalance = Currency();
  const QString text = g->TextEntry().trimmed();
  LastAPVBalance = Value(g->GetText(g->Row(), vcBalance));
  if (text.isEmpty()) return;
  LastAmountToPay = Value(text);
  QString refusal;
  const std::optional<Currency> amount = amountToPay(text, LastAPVBalance, refusal);
  if (!amount) {
    MsgBox(refusal);
    cancel = true;
    return;
  }
  // The amount goes back formatted, so the cell reads like the figures around it.
  g->TextEntry(FormatAmount(*amount));
}

void frmDebitMemo::grdVoucher_AfterValidate() {
  ui::ctlGrid* g = ui_.grdVoucher;
  if (g->Col() != vcToPay) return;
  const qint16 row = g->Row();
  // A row with neither voucher nor amount gets no balance written into it.
  if (g->GetText(row, vcAPV).isEmpty() && g->GetText(row, vcToPay).isEmpty()) return;
  const bool blank = g->GetText(row, vcToPay).trimmed().isEmpty();
  // A cleared amount leaves the voucher's whole balance.
  g->SetText(row, vcAfter, FormatAmount(Value(g->GetText(row, vcBalance)) - Value(g->GetText(row, vcToPay))));
  // The header amount follows the vouchers: a change here replaces whatever was typed in the
  // amount box.
  ui_.txtCVAmount->setText(FormatAmount(RecomputeAPVAmt()));
  // The particulars are built after vcAfter has been set, since their wording depends on it.
  // Clearing an amount leaves the text as it stands.
  if (!blank) GetCVParticular();
}

// The particulars from the vouchers paid, read in one statement.
void frmDebitMemo::GetCVParticular() {
  ui::ctlGrid* g = ui_.grdVoucher;
  QStringList paid;
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (!Value(g->GetText(r, vcToPay)).isZero()) paid << g->GetText(r, vcAPV).trimmed();
  QHash<QString, std::pair<QString, QVariant>> found;  // voucher → its particulars, its type's description
  // The query is skipped when nothing is paid, because an empty IN () is not valid SQL. Each
  // voucher adds one mark and one parameter, so the two lists stay equally long.
  if (!paid.isEmpty()) {
    QStringList marks;
    db::Params params;
    for (const QString& v : paid) {
      marks << QStringLiteral("?");
      params.add(v);
    }
    for (auto rs = DBConnection().OpenRecordset(
             QStringLiteral("SELECT a.Voucher, a.Particular, t.Description FROM AP a LEFT JOIN APTYPE t ON t.Code = "
                            "a.APType WHERE a.Voucher IN (%1)")
                 .arg(marks.join(u',')),
             params);
         !rs.Eof(); rs.MoveNext())
      found.insert(rs.Text(0).trimmed().toUpper(), {rs.Text(1), rs.Value(2)});
  }
  QStringList lines;
  // With the setting at "0" the text names the vouchers by number; with another value it takes
  // over each voucher's own particulars.
  const bool byNumber = app::sw_ChkPrint.trimmed() == QLatin1String("0");
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (Value(g->GetText(r, vcToPay)).isZero()) continue;
    const QString voucher = g->GetText(r, vcAPV).trimmed();
    const auto it = found.constFind(voucher.toUpper());
    // The lookup ignores case through upper-case keys. A voucher that the query did not return
    // adds no text.
    if (it == found.cend()) continue;
    if (byNumber) {
      // A remaining balance of zero means full payment. A voucher 1001 of type SUPPLIES paid in
      // full reads "FULL PAYMENT FOR APV NO. 1001 FOR SUPPLIES"; without a type description the
      // last part is left off.
      QString line = Value(g->GetText(r, vcAfter)).isZero() ? QStringLiteral("FULL PAYMENT FOR APV NO. ")
                                                           : QStringLiteral("PARTIAL PAYMENT FOR APV NO. ");
      line += voucher;
      if (!it->second.isNull()) line += QStringLiteral(" FOR ") + it->second.toString().trimmed();
      lines << line;
    } else {
      QString text = it->first;
      while (text.endsWith(u' ')) text.chop(1);
      // Carriage returns and line feeds are taken out, so each voucher adds a single run of text.
      lines << text.remove(u'\r').remove(u'\n');
    }
  }
  // The whole box is replaced, including anything typed there. Entries are joined by "; " and the
  // text ends with a full stop.
  ui_.txtCVParticular->setPlainText(lines.join(QStringLiteral("; ")) + u'.');
}

// ---------------------------------------------------------------- withholding and invoices

void frmDebitMemo::recomputeWTaxRow(qint16 row) {
  ui::ctlGrid* g = ui_.grdWTax;
  // A row without a code or with an amount that is no number is left as it stands, computed
  // figures included.
  if (g->GetText(row, wcCode).trimmed().isEmpty() || !dmIsNumber(g->GetText(row, wcGross))) return;
  DebitMemoWTax w;
  w.gross = Value(g->GetText(row, wcGross));
  // A rate that cannot be read counts as zero. computeDebitMemoWTax then fills in the three
  // results that are written back below.
  w.rate = payables::ParseRate(g->GetText(row, wcRate).trimmed()).value_or(Currency());
  w.vatRate = payables::ParseRate(g->GetText(row, wcVatRate).trimmed()).value_or(Currency());
  w.inRate = payables::ParseRate(g->GetText(row, wcInRate).trimmed()).value_or(Currency());
  computeDebitMemoWTax(w);
  g->SetText(row, wcWheld, FormatAmount(w.withheld));
  g->SetText(row, wcVAT, FormatAmount(w.vat));
  g->SetText(row, wcIncentives, FormatAmount(w.incentives));
}

void frmDebitMemo::grdWTax_AfterValidate() {
  ui::ctlGrid* g = ui_.grdWTax;
  // Only the amount and the rate change the row's tax. The totals are taken after any column,
  // because a row without a code is left out of them.
  if (g->Col() == wcGross || g->Col() == wcRate) recomputeWTaxRow(g->Row());
  ComputeTaxGross();
}

void frmDebitMemo::grdWTax_Browse() {
  ui::ctlGrid* g = ui_.grdWTax;
  if (g->Col() != wcCode) return;
  masters::clsVendor vendor;
  if (!vendor.Validate(QString(), QString())) return;
  // Both the entry box and the cell get the code; if only the cell had it, the old text in the box
  // could be written back over it.
  g->TextEntry(vendor.VendorID().trimmed());
  g->SetText(g->Row(), wcCode, vendor.VendorID().trimmed());
  g->SetText(g->Row(), wcPayee, vendor.Company());
}

// Adds up the rows that have a code. The label shows the sum of the tax withheld, while the gross
// goes, rounded, into TotalTaxGross, from which NetOfTax is worked out.
void frmDebitMemo::ComputeTaxGross() {
  ui::ctlGrid* g = ui_.grdWTax;
  Currency gross, withheld;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (g->GetText(r, wcCode).trimmed().isEmpty()) continue;
    gross += Value(g->GetText(r, wcGross));
    withheld += Value(g->GetText(r, wcWheld));
  }
  ui_.lblTotgross->setText(FormatAmount(withheld));
  TotalTaxGross = gross.round2();
}

Currency frmDebitMemo::RecomputeWheldAmt() {
  // The member is set to zero first, so repeated calls, as happen at each tab change, do not pile
  // up.
  TotalWithheld = Currency();
  for (qint16 r = 1; r < ui_.grdWTax->Rows(); ++r) TotalWithheld += Value(ui_.grdWTax->GetText(r, wcWheld));
  return TotalWithheld;
}

Currency frmDebitMemo::RecomputeIncentives() {
  TotalIncentives = Currency();
  for (qint16 r = 1; r < ui_.grdWTax->Rows(); ++r) TotalIncentives += Value(ui_.grdWTax->GetText(r, wcIncentives));
  return TotalIncentives;
}

// The proposals of the Tax and Invoice tabs. The tax row goes to the tax
// authority's payee of the settings; none set, it keeps the memo's payee.
void frmDebitMemo::pickup_amount() {
  // The current tab decides which proposal is made, so this has to run after the tab has changed.
  const int tab = ui_.tabVoucher->currentIndex();
  if (tab == dmTax) {
    ui_.lblTotgross->setText(QStringLiteral("0"));
    const Currency base = dmIsNumber(ui_.txtCVAmount->text()) ? Value(ui_.txtCVAmount->text()) : Currency();
    ui::ctlGrid* g = ui_.grdWTax;
    // More than one data row means the clerk or a loaded memo has set up the tax, and the proposal
    // then leaves it alone.
    if (g->Rows() <= 2) {
      // Row 0 is the heading, so the proposal goes to row 1 at the least.
      const qint16 row = std::max<qint16>(g->Row(), 1);
      const QString authority = app::Parameters().BIRVendorID().trimmed();
      if (!authority.isEmpty()) {
        masters::clsVendor bir;
        bir.Search(authority);
        if (bir.Found()) {
          g->SetText(row, wcCode, bir.VendorID().trimmed());
          g->SetText(row, wcPayee, bir.Company());
        }
      }
      g->SetText(row, wcGross, FormatAmount(base));
      recomputeWTaxRow(row);
    }
  } else if (tab == dmInvoice) {
    // The gross, the tax withheld and the incentives have to be current before the net is taken.
    ComputeTaxGross();
    TotalWithheld = RecomputeWheldAmt();
    TotalIncentives = RecomputeIncentives();
    NetOfTax = TotalTaxGross - TotalWithheld - TotalIncentives;
    ui::ctlGrid* g = ui_.grdInvoice;
    if (g->Rows() <= 2) {
      // A single invoice row is proposed at the net amount: 1,000.00 less 20.00 withheld gives
      // 980.00. Several rows are left to the clerk.
      g->SetText(std::max<qint16>(g->Row(), 1), icAmount, FormatAmount(NetOfTax));
      ui_.lblTotInvoice->setText(FormatAmount(NetOfTax));
    }
  }
}

void frmDebitMemo::LoadWTax(const DebitMemoEntry& e) {
  ui::ctlGrid* g = ui_.grdWTax;
  emptyGrid(g, 1);
  masters::clsVendor payee;
  payee.Search(e.vendorID);
  // A memo stored without tax rows shows one row with its own payee and full amount, no tax and no
  // rate. The grid then still has a single data row, so pickup_amount may fill it in later.
  if (e.wtax.isEmpty()) {
    g->SetText(1, wcCode, e.vendorID);
    g->SetText(1, wcPayee, e.payee);
    g->SetText(1, wcGross, FormatAmount(e.amount));
    g->SetText(1, wcWheld, FormatAmount(Currency()));
    g->SetText(1, wcIncentives, FormatAmount(Currency()));
    g->SetText(1, wcVatRate, payee.Found() ? payee.VatRate().toString() : QString());
  }
  qint16 row = 0;
  for (const DebitMemoWTax& w : e.wtax) {
    ++row;
    // This grid keeps one blank row after the last: one stored row gives Rows() = 3. That count
    // also tells pickup_amount to leave stored tax rows alone.
    if (row + 1 >= g->Rows()) g->Rows(qint16(row + 2));
    g->SetText(row, wcCode, w.vendorID);
    g->SetText(row, wcPayee, w.payee);
    g->SetText(row, wcGross, FormatAmount(w.gross));
    g->SetText(row, wcWheld, FormatAmount(w.withheld));
    g->SetText(row, wcRate, w.rate.toString());
    g->SetText(row, wcIncentives, FormatAmount(w.incentives));
    g->SetText(row, wcInRate, w.inRate.toString());
    g->SetText(row, wcVAT, FormatAmount(w.vat));
    g->SetText(row, wcVatRate, w.vatRate.toString());
  }
  ComputeTaxGross();
}

void frmDebitMemo::grdInvoice_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdInvoice;
  const QString text = g->TextEntry();
  const int col = g->Col();
  if (col == icInvoice || col == icPO) {
    // Only a number made up of digits is looked up among those already used. Anything else, such
    // as "A-17", is checked for length alone, and a blank passes.
    const bool numeric = !text.trimmed().isEmpty() && database::isAllDigits(text.trimmed());
    if (numeric) {
      const auto rs = DBConnection().Call(col == icInvoice ? QStringLiteral("sp_Load_Invoice") : QStringLiteral("sp_Load_PO"),
                                          {text.trimmed(), ui_.txtVendorID->text().trimmed()});
      for (auto r = rs; !r.Eof(); r.MoveNext()) {
        const QString owner = r.Text(QStringLiteral("APVoucher")).trimmed();
        // A loaded memo finds its own invoices here as well, and these are no clash. The first one
        // that belongs to another voucher refuses the entry.
        if (!storedDM_.isEmpty() && owner == storedDM_) continue;
        MsgBox((col == icInvoice ? QStringLiteral("Invoice number was already used by APV ")
                                 : QStringLiteral("PO number was already used by APV ")) +
                   owner + u'.',
               forms::vbInformation);
        cancel = true;
        return;
      }
    } else if (text.trimmed().size() > 25) {
      MsgBox(QStringLiteral("Please limit length to 25 chars."), forms::vbInformation);
      cancel = true;
    }
  } else if (col == icDate) {
    // A date that cannot be read is refused without a message from this handler.
    if (!text.trimmed().isEmpty() && !app::ValidDate(text.trimmed())) cancel = true;
  } else if (col == icAmount) {
    if (!text.trimmed().isEmpty() && !dmIsNumber(text)) {
      MsgBox(QStringLiteral("Invalid amount!"), forms::vbExclamation);
      cancel = true;
    }
  }
}

void frmDebitMemo::grdInvoice_AfterValidate() {
  ui::ctlGrid* g = ui_.grdInvoice;
  // An invoice entered without a date takes the memo's date; a date already there stays.
  if (g->Col() == icInvoice && g->GetText(g->Row(), icDate).isEmpty())
    g->SetText(g->Row(), icDate, dates::shownDate(ui_.dtpCVDate->date()));
  DisplayTotInvoice();
}

void frmDebitMemo::DisplayTotInvoice() {
  Currency total;
  for (qint16 r = 1; r < ui_.grdInvoice->Rows(); ++r) {
    const QString text = ui_.grdInvoice->GetText(r, icAmount);
    // Cells that hold no number are left out of the total.
    if (dmIsNumber(text)) total += Value(text);
  }
  ui_.lblTotInvoice->setText(FormatAmount(total));
}

// ---------------------------------------------------------------- journal

// The lines of a new memo from its other tabs; lines the clerk typed on
// other accounts stay after them.
void frmDebitMemo::FillAccountEntries() {
  // The present lines are read in full before the grid is emptied, since debitMemoJournal needs
  // them to keep what the clerk typed. The subsidiary and the title have no place in
  // DebitMemoLine, so they are set aside by account code.
  ui::ctlGrid* g = ui_.grdAccounts;
  QList<DebitMemoLine> current;
  QHash<QString, std::pair<QString, QString>> extra;  // code → subsidiary, title of a kept line
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const QString code = g->GetText(r, acCode).trimmed();
    current << DebitMemoLine{r, code, g->GetText(r, acDept), g->GetText(r, acDescription),
                             Value(g->GetText(r, acDebit)), Value(g->GetText(r, acCredit))};
    extra.insert(code, {g->GetText(r, acSubsidiary), g->GetText(r, acTitle)});
  }
  // take() returns an amount and removes it from the map, so what is left for the loop below is
  // the accounts other than the two of the settings. With 500.00 on the trade account and 200.00
  // on a third one, only the 200.00 becomes an entry in otherPayables.
  QMap<QString, Currency> paid = PaidByAccount();
  DebitMemoJournalInput in{app::APAcct.trimmed(), app::apnontrade.trimmed(), app::WTax.trimmed(), BankAcct,
                           paid.take(app::APAcct.trimmed()), paid.take(app::apnontrade.trimmed()), TotalWithheld,
                           Value(ui_.txtCVAmount->text()), {}};
  for (auto it = paid.cbegin(); it != paid.cend(); ++it) in.otherPayables << std::pair{it.key(), it.value()};
  const QList<DebitMemoLine> lines = debitMemoJournal(in, current);
  emptyGrid(g);
  // One row for each line plus the heading. seqNo is used below as the row index, so the lines
  // have to be numbered from 1 without gaps.
  g->Rows(qint16(lines.size() + 1));
  for (const DebitMemoLine& l : lines) {
    const qint16 r = l.seqNo;
    g->SetText(r, acCode, l.code);
    g->SetText(r, acDept, l.dept);
    // A line that comes back with a description keeps it, along with its subsidiary and title, so
    // a department added to the text is not lost. A line without one is looked up in the accounts.
    const bool kept = !l.description.isEmpty() || extra.contains(l.code);
    if (kept && !l.description.isEmpty()) {
      g->SetText(r, acDescription, l.description);
      g->SetText(r, acSubsidiary, extra.value(l.code).first);
      g->SetText(r, acTitle, extra.value(l.code).second);
    } else {
      masters::clsAccount account;
      account.Search(l.code, QStringLiteral("ALL"));
      g->SetText(r, acDescription, app::GetAcctName(l.code));
      g->SetText(r, acSubsidiary, account.Found() ? QString::number(account.Subsidiary()) : QString());
      g->SetText(r, acTitle, account.Found() ? account.AccountTitle() : QString());
    }
    g->SetText(r, acDebit, l.debit.isZero() ? QString() : FormatAmount(l.debit));
    g->SetText(r, acCredit, l.credit.isZero() ? QString() : FormatAmount(l.credit));
  }
  g->Row(1);
}

void frmDebitMemo::grdAccounts_EnterCell(bool& skip) {
  ui::ctlGrid* g = ui_.grdAccounts;
  // The department cell is passed over unless the account's subsidiary is "1", the same test
  // grdAccounts_ValidateEntry uses.
  if (g->Col() == acDept && g->GetText(g->Row(), acSubsidiary) != QLatin1String("1")) skip = true;
}

void frmDebitMemo::grdAccounts_FocusEntry() {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  const bool isNew = TransType_ == QLatin1String("NEW");
  switch (g->Col()) {
    case acDescription:
      if (g->GetText(row, acDescription).isEmpty() && !g->GetText(row, acCode).trimmed().isEmpty())
        g->SetText(row, acDescription, app::GetAcctName(g->GetText(row, acCode).trimmed()));
      break;
    case acDebit:
      // In a "NEW" entry the first line's debit is proposed at the header amount, but only while
      // the cell is blank.
      if (isNew && row == 1 && g->GetText(row, acDebit).trimmed().isEmpty())
        g->SetText(row, acDebit, FormatAmount(Value(ui_.txtCVAmount->text())));
      break;
    case acCredit:
      // On the account set in CSHAcct the credit takes the header amount each time the cell is
      // entered, even over a figure already there. The second test keeps a blank setting from
      // matching lines without a code.
      if (isNew && g->GetText(row, acCode).trimmed() == app::CSHAcct.trimmed() && !app::CSHAcct.trimmed().isEmpty())
        g->SetText(row, acCredit, FormatAmount(Value(ui_.txtCVAmount->text())));
      break;
    default:
      break;
  }
  // The entry box is filled from the cell last, so it shows any proposal made above.
  g->TextEntry(g->GetText(row, g->Col()));
}

void frmDebitMemo::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  switch (g->Col()) {
    case acCode: {
      masters::clsAccount account;
      if (!account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
        cancel = true;
        break;
      }
      // The code is replaced by the one from the account found. Description, subsidiary and title
      // are set with it, because the department cell depends on the last two.
      g->TextEntry(account.AccountCode());
      g->SetText(row, acDescription, account.AccountTitle());
      g->SetText(row, acSubsidiary, QString::number(account.Subsidiary()));
      g->SetText(row, acTitle, account.AccountTitle());
      break;
    }
    case acDept:
      if (g->GetText(row, acSubsidiary) == QLatin1String("1")) {
        masters::clsCostCenter centre;
        if (!centre.Validate(g->TextEntry())) {
          cancel = true;
          break;
        }
        g->TextEntry(centre.Code());
        // The text is built from the plain title, not from the present description. Changing the
        // centre of "Supplies - Warehouse" to Office thus gives "Supplies - Office" and does not
        // add a second ending.
        g->SetText(row, acDescription, g->GetText(row, acTitle) + QStringLiteral(" - ") + centre.Description());
      }
      break;
    case acDebit:
    case acCredit:
      if (!g->TextEntry().trimmed().isEmpty() && !dmIsNumber(g->TextEntry())) {
        MsgBox(QStringLiteral("Invalid amount!"));
        cancel = true;
      }
      break;
    default:
      break;
  }
  checkDRCR();
}

// Only shows the two totals. Whether they agree is tested by the save, which adds them up itself.
void frmDebitMemo::checkDRCR() {
  Currency debit, credit;
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r) {
    debit += Value(ui_.grdAccounts->GetText(r, acDebit));
    credit += Value(ui_.grdAccounts->GetText(r, acCredit));
  }
  ui_.lblDR->setText(FormatAmount(debit));
  ui_.lblCR->setText(FormatAmount(credit));
}

// ---------------------------------------------------------------- loading and saving

void frmDebitMemo::LoadCV(const LoadedDebitMemo& memo) {
  // Loading sets the fields in an order that counts: storedDM_ and the vendor come before
  // LoadVouchers, which sends both to the database, and the memo's amount is in place before the
  // grids.
  DMQuiet q(quiet_);
  const DebitMemoEntry& e = memo.entry;
  storedDM_ = e.dmNo;
  rowVersion_ = e.rowVersion;
  BankID = e.bankID;
  BankAcct = e.bankAccount;
  if (e.date.isValid()) ui_.dtpCVDate->setDate(e.date);
  ui_.txtCVAmount->setText(FormatAmount(e.amount));
  ui_.txtCVParticular->setPlainText(e.particular);
  ui_.txtCVPayee->setText(e.payee);
  ui_.txtVendorID->setText(e.vendorID);
  // Remembering the payee is what lets txtVendorID_Validate pass an unchanged box and
  // startForPayee ask before a change.
  LoadedVendorID = e.vendorID;
  if (BankID != 0) ui_.txtBank->setText(memo.bankName);
  // false, because a stored memo must open even if its payee has nothing left to pay.
  LoadVouchers(false);

  ui::ctlGrid* inv = ui_.grdInvoice;
  emptyGrid(inv);
  qint16 row = 0;
  for (const DebitMemoInvoice& i : e.invoices) {
    ++row;
    if (row >= inv->Rows()) inv->Rows(qint16(row + 1));
    inv->SetText(row, icInvoice, i.invoice);
    inv->SetText(row, icRR, i.rr);
    inv->SetText(row, icPO, i.po);
    inv->SetText(row, icDate, i.invDate.isValid() ? dates::shownDate(i.invDate) : QString());
    inv->SetText(row, icAmount, FormatAmount(i.amount));
  }
  if (row > 0) DisplayTotInvoice();

  ui::ctlGrid* g = ui_.grdAccounts;
  emptyGrid(g);
  row = 0;
  for (const DebitMemoLine& l : e.lines) {
    ++row;
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, acCode, l.code);
    g->SetText(row, acDept, l.dept);
    g->SetText(row, acDescription, l.description);
    g->SetText(row, acDebit, FormatAmount(l.debit));
    g->SetText(row, acCredit, FormatAmount(l.credit));
    masters::clsAccount account;
    // The subsidiary and title are not part of the loaded line and come from the account. Without
    // them the department cell would be passed over for every loaded line.
    account.Search(l.code, QStringLiteral("ALL"));
    g->SetText(row, acSubsidiary, account.Found() ? QString::number(account.Subsidiary()) : QString());
    g->SetText(row, acTitle, account.Found() ? account.AccountTitle() : QString());
  }
  LoadWTax(e);
}

void frmDebitMemo::cmdOption0_Click() {
  // An empty state or "New Voucher" means that no number or payee has been taken yet, so there is
  // nothing to save.
  if (TransType_.isEmpty() || TransType_ == QLatin1String("New Voucher")) return;
  // 1. No amount: nothing to save.
  if (ui_.txtCVAmount->text().trimmed().isEmpty() || Value(ui_.txtCVAmount->text()).isZero()) return;
  // 2. The bank.
  if (ui_.txtBank->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Bank Account is blank."), forms::vbExclamation, QStringLiteral("CDB"));
    return;
  }
  // 3. The journal balances, and every amount is on an account.
  Currency debit, credit;
  // Added up from the cells and compared exactly; a difference of one centavo is enough to stop
  // the save.
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r) {
    debit += Value(ui_.grdAccounts->GetText(r, acDebit));
    credit += Value(ui_.grdAccounts->GetText(r, acCredit));
  }
  if (debit != credit) {
    MsgBox(QStringLiteral("Total Debit and and Total Credit do not tally!"), forms::vbExclamation);
    return;
  }
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r)
    if (ui_.grdAccounts->GetText(r, acCode).trimmed().isEmpty() &&
        !(Value(ui_.grdAccounts->GetText(r, acDebit)).isZero() && Value(ui_.grdAccounts->GetText(r, acCredit)).isZero())) {
      MsgBox(QStringLiteral("Line %1 has an amount but no account.").arg(r), forms::vbExclamation);
      return;
    }
  // 4 and 5. The payables lines, like with like: each account's lines equal
  // what the vouchers on it are paid, the trade account first.
  {
    QMap<QString, Currency> paid = PaidByAccount();
    const QString trade = app::APAcct.trimmed();
    QList<std::pair<QString, Currency>> order;
    if (paid.contains(trade)) order << std::pair{trade, paid.take(trade)};
    for (auto it = paid.cbegin(); it != paid.cend(); ++it) order << std::pair{it.key(), it.value()};
    // The payables account must carry in the journal, as debits less credits, just what its
    // vouchers are paid. Vouchers for 500.00 against a debit of 450.00 stop the save at the first
    // account that differs.
    for (const auto& [account, amount] : order)
      if (amount != RecomputeAcct(account)) {
        MsgBox(QStringLiteral("Total of A/P %1 under vouchers must be equal to Account ")
                       .arg(account == trade ? QStringLiteral("Trade") : QStringLiteral("Non-trade")) +
                   account + QStringLiteral(" under account entries."),
               forms::vbExclamation);
        return;
      }
  }
  // 6. A bank chosen.
  if (BankID == 0) {
    MsgBox(QStringLiteral("Please select a bank."), forms::vbInformation);
    return;
  }
  // 7. A new memo under a number on file.
  if (storedDM_.isEmpty() && TransType_ == QLatin1String("NEW")) {
    const auto rs = DBConnection().OpenRecordset(QStringLiteral("SELECT CVNo, Payee, CVDate, Encoder FROM CDB WHERE CVNo = ?"),
                                                 db::Params{app::ATrim(ui_.txtCVNO->text())});
    if (!rs.Eof()) {
      MsgBox(QStringLiteral("Check Voucher ") + rs.Text(0).trimmed() + QStringLiteral(" was already prepared for ") +
                 rs.Text(1).trimmed() + QStringLiteral(" last ") + dates::isoDate(rs.Value(2).toDate()) +
                 QStringLiteral(" by User ") + rs.Text(3).trimmed() + u'.',
             forms::vbCritical);
      return;
    }
  }
  SuppressVoucherTab_ = true;
  // A save that did not go through leaves the form untouched, so the clerk can correct the entry
  // and try again. The clearing below is for a completed save.
  if (!SaveVoucher()) return;
  Clear_Values(false);
  emptyGrid(ui_.grdInvoice);
  ui_.txtCVNO->setEnabled(true);
  ui_.txtCVNO->setFocus();
}

// Reads the whole form into one entry and changes nothing. An empty dmNo stands for a new memo;
// otherwise the number and row version are those kept by LoadCV.
DebitMemoEntry frmDebitMemo::entryFromForm() const {
  DebitMemoEntry e;
  e.dmNo = storedDM_;
  e.rowVersion = rowVersion_;
  e.date = ui_.dtpCVDate->date();
  e.vendorID = ui_.txtVendorID->text().trimmed();
  e.payee = ui_.txtCVPayee->text().trimmed();
  e.particular = ui_.txtCVParticular->toPlainText();
  e.amount = Value(ui_.txtCVAmount->text());
  e.userCode = app::UserCode;
  e.bankID = BankID;
  e.bankAccount = BankAcct;
  const ui::ctlGrid* v = ui_.grdVoucher;
  for (qint16 r = 1; r < v->Rows(); ++r) {
    const Currency amount = Value(v->GetText(r, vcToPay));
    // Vouchers without an amount are not part of the memo. The other three grids pass on each of
    // their data rows, blank ones included, numbered by their place in the grid.
    if (amount.isZero()) continue;
    e.payments << CheckVoucherPayment{v->GetText(r, vcAPV).trimmed(), amount, v->GetText(r, vcAcct).trimmed()};
  }
  const ui::ctlGrid* a = ui_.grdAccounts;
  for (qint16 r = 1; r < a->Rows(); ++r)
    e.lines << DebitMemoLine{r, a->GetText(r, acCode).trimmed(), a->GetText(r, acDept).trimmed(),
                             a->GetText(r, acDescription), Value(a->GetText(r, acDebit)), Value(a->GetText(r, acCredit))};
  const ui::ctlGrid* i = ui_.grdInvoice;
  for (qint16 r = 1; r < i->Rows(); ++r)
    e.invoices << DebitMemoInvoice{r, i->GetText(r, icInvoice), i->GetText(r, icRR), i->GetText(r, icPO),
                                   dates::parseDate(i->GetText(r, icDate).trimmed()), Value(i->GetText(r, icAmount))};
  const ui::ctlGrid* w = ui_.grdWTax;
  for (qint16 r = 1; r < w->Rows(); ++r) {
    DebitMemoWTax row;
    row.rowId = r;
    row.vendorID = w->GetText(r, wcCode).trimmed();
    row.gross = Value(w->GetText(r, wcGross));
    // Unreadable rates become zero, as in recomputeWTaxRow, so the rates handed over match the
    // ones the tax was computed with.
    row.rate = payables::ParseRate(w->GetText(r, wcRate).trimmed()).value_or(Currency());
    row.withheld = Value(w->GetText(r, wcWheld));
    row.vatRate = payables::ParseRate(w->GetText(r, wcVatRate).trimmed()).value_or(Currency());
    row.vat = Value(w->GetText(r, wcVAT));
    row.inRate = payables::ParseRate(w->GetText(r, wcInRate).trimmed()).value_or(Currency());
    row.incentives = Value(w->GetText(r, wcIncentives));
    e.wtax << row;
  }
  return e;
}

// One policy for every failure: nothing kept, the entry stays, the clerk
// is told.
bool frmDebitMemo::SaveVoucher() {
  QString saved;
  bool refused = false;
  const bool ran = forms::RunHandler(name(), QStringLiteral("SaveVoucher"), [&] {
    try {
      // The hourglass lives inside the try block, so it is gone before the catch block shows its
      // message.
      forms::Hourglass busy;
      saved = saveDebitMemo(DBConnection(), entryFromForm());
    } catch (const CheckVoucherRefusal& r) {
      // A refusal is caught here, within the handler, and shown with its own text. Other failures
      // go to RunHandler, and ran then tells that the save did not finish.
      MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
      refused = true;
    }
  });
  if (!ran || refused) return false;
  HasSaved_ = true;
  MsgBox(QStringLiteral("Debit memo successfully saved as ") + saved + u'.', forms::vbInformation);
  return true;
}

void frmDebitMemo::cmdOption1_Click() {
  if (TransType_.isEmpty()) return;
  // Only a clear Yes discards the entry, and No is the default button.
  if (MsgBox(QStringLiteral("Changes will not be saved. Do you want to ignore the changes?"),
             forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
    return;
  SuppressVoucherTab_ = true;
  Clear_Values(false);
  ui_.txtCVNO->setEnabled(true);
  ui_.txtCVNO->setFocus();
}

void frmDebitMemo::cmdOption3_Click() {
  ui::ctlGrid* g = nullptr;
  // Rows can be deleted on the Tax, Invoice and Account Entries tabs. The vouchers come from the
  // database, so on that tab g stays null and the button does nothing.
  switch (ui_.tabVoucher->currentIndex()) {
    case dmAccounts: g = ui_.grdAccounts->Row() > 0 ? ui_.grdAccounts : nullptr; break;
    case dmTax: g = ui_.grdWTax->Rows() > 0 ? ui_.grdWTax : nullptr; break;
    case dmInvoice: g = ui_.grdInvoice->Rows() > 0 ? ui_.grdInvoice : nullptr; break;
    default: break;
  }
  if (!g) return;
  if (MsgBox(QStringLiteral("Do you really wish to delete row?"), forms::vbYesNo, QStringLiteral("Warning!")) ==
      forms::vbNo)
    return;
  g->RemoveRow(g->Row());
  // The entry box is shown again after the removal, since the current cell may now hold another
  // row's text.
  g->ShowEntry();
  // Each grid has its own totals, and removing a row fires none of the entry checks that normally
  // refresh them.
  if (g == ui_.grdAccounts) checkDRCR();
  else if (g == ui_.grdWTax) ComputeTaxGross();
  else DisplayTotInvoice();
}

}  // namespace orv::disbursements
