/*
 * Reconciles one account for one month by setting the adjusted book balance against the adjusted
 * bank balance. ShowDialog keeps the period and account, Form_Load creates recon_ and
 * LoadReconDetails copies its figures into the boxes. While the user types, the amounts live only
 * in the boxes and ShowAdjusted works the totals out from them. cmdSave_Click moves them into
 * recon_, saves and prints. recon_ exists only between Form_Load and Form_Unload, so methods that
 * may run outside that span test it first.
 */
#include "bank/recon/frmBankRecon.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/modLookups.h"
#include "bank/data/BankRecon.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"
#include "ui/modReportPrints.h"

namespace orv::bank {
namespace {

const QString kReconInvalidAmount = QStringLiteral("Invalid amount. Please check your entry.");

// The text shown here is read back by typedAmount, which drops the thousands commas; a format with
// other symbols would make the form refuse its own figures.
QString reconShown(const Currency& v) { return v.format(QStringLiteral("#,##0.00")); }

// "Last edited <when> by <name>" for a month on file; a month never saved
// has no editor to name.
QString reconLastEditedText(const QDateTime& when, const QString& by) {
  if (!when.isValid()) return QStringLiteral("Not saved yet");
  return QStringLiteral("Last edited ") + when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) +
         QStringLiteral(" by ") + app::GetEmployeeName(by);
}

}  // namespace

// Reads an amount as typed, or gives nullopt for an empty box, a stray character, more than four
// decimals or a failed parse. "1,234.50" becomes 1234.50, while "12-" is refused because a sign
// may stand only in front. Callers choose what nullopt means: the totals take a missing previous
// balance as zero, the save refuses it.
std::optional<Currency> typedAmount(const QString& text) {
  QString t = text.trimmed();
  t.remove(u',');
  if (t.isEmpty()) return std::nullopt;
  // Counts the characters after the first point: "12.3456" has 7 - 2 - 1 = 4 and passes,
  // "12.34567" has 5 and is refused instead of being rounded.
  const int point = t.indexOf(u'.');
  if (point >= 0 && t.size() - point - 1 > 4) return std::nullopt;
  for (int i = 0; i < t.size(); ++i)
    if (!(t[i].isDigit() || t[i] == u'.' || (i == 0 && (t[i] == u'-' || t[i] == u'+')))) return std::nullopt;
  // The loop above lets through text such as a lone sign or two points, so the parse may still
  // fail; any exception becomes nullopt and none reaches the event handlers.
  try {
    return Currency::parse(t);
  } catch (...) {
    return std::nullopt;
  }
}

// Both values must be set before ShowModal, because Form_Load and the print buttons read them from
// the members.
void frmBankRecon::ShowDialog(const QString& period, const QString& account) {
  period_ = period.trimmed();
  account_ = account.trimmed();
  ShowModal();
}

void frmBankRecon::buildControls(QWidget* w) {
  // Clears pointers left from an earlier build of the window before the new controls are assigned.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Bank Reconciliation Entry"));
  auto* top = new QVBoxLayout(w);
  auto* head = new QFormLayout;
  ui_.txtPeriod = forms::NewControl<QLineEdit>(w, "txtPeriod");
  ui_.txtBank = forms::NewControl<QLineEdit>(w, "txtBank");
  ui_.lblLastEdited = forms::NewControl<QLabel>(w, "lblLastEdited");
  ui_.lblLastEdited->setText(QStringLiteral("Last Edited:"));
  head->addRow(QStringLiteral("Period"), ui_.txtPeriod);
  head->addRow(QStringLiteral("Account"), ui_.txtBank);
  head->addRow(ui_.lblLastEdited);
  ui_.lblOutOfDate = forms::NewControl<QLabel>(w, "lblOutOfDate");
  ui_.lblOutOfDate->setWordWrap(true);
  ui_.lblOutOfDate->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
  ui_.lblOutOfDate->hide();
  head->addRow(ui_.lblOutOfDate);
  top->addLayout(head);

  ui_.sstabRecon = forms::NewControl<QTabWidget>(w, "sstabRecon");
  auto* book = new QWidget;
  auto* bookRows = new QFormLayout(book);
  // The box is handed back through the pointer reference, so the ui_ member is set before the
  // layout line that uses it.
  const auto amountBox = [&](QWidget* page, QLineEdit*& b, const char* name) {
    b = forms::NewControl<QLineEdit>(page, name);
    b->setAlignment(Qt::AlignRight);
  };
  amountBox(book, ui_.txtPreviousBalancePerBook, "txtPreviousBalancePerBook");
  amountBox(book, ui_.txtDisbursements, "txtDisbursements");
  amountBox(book, ui_.txtBookBalance, "txtBookBalance");
  bookRows->addRow(QStringLiteral("Previous book balance"), ui_.txtPreviousBalancePerBook);
  bookRows->addRow(QStringLiteral("Transactions this month"), ui_.txtDisbursements);
  bookRows->addRow(QStringLiteral("Balance Per Book"), ui_.txtBookBalance);
  bookRows->addRow(new QLabel(QStringLiteral("Reconciling Items")));
  ui_.grdRecon = forms::NewControl<QTableWidget>(book, "grdRecon");
  // Column 0 has no heading and gets no items; LoadReconDetails fills columns 1 to 3.
  ui_.grdRecon->setColumnCount(4);
  ui_.grdRecon->setHorizontalHeaderLabels({QString(), QStringLiteral("Batch"), QStringLiteral("Amount"),
                                           QStringLiteral("Description")});
  ui_.grdRecon->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.grdRecon->verticalHeader()->hide();
  forms::SetColumnTwips(ui_.grdRecon, {250, 1275, 1470, 4500});
  ui_.grdRecon->horizontalHeader()->setStretchLastSection(true);
  forms::FitColumns(ui_.grdRecon);
  bookRows->addRow(QStringLiteral("Add / Deduct :  "), ui_.grdRecon);
  ui_.sstabRecon->addTab(book, QStringLiteral("Book"));

  auto* bank = new QWidget;
  auto* bankRows = new QGridLayout(bank);
  amountBox(bank, ui_.txtBankBalance, "txtBankBalance");
  amountBox(bank, ui_.txtDeposit, "txtDeposit");
  amountBox(bank, ui_.txtOutstanding, "txtOutstanding");
  ui_.cmdDepositInTransit = forms::NewButton(bank, "cmdDepositInTransit", QStringLiteral("..."));
  ui_.cmdOutstanding = forms::NewButton(bank, "cmdOutstanding", QStringLiteral("..."));
  bankRows->addWidget(new QLabel(QStringLiteral("Balance Per Bank ")), 0, 1);
  bankRows->addWidget(ui_.txtBankBalance, 0, 2);
  bankRows->addWidget(new QLabel(QStringLiteral("Add :")), 1, 0);
  bankRows->addWidget(new QLabel(QStringLiteral("Deposit In Transit")), 1, 1);
  bankRows->addWidget(ui_.txtDeposit, 1, 2);
  bankRows->addWidget(ui_.cmdDepositInTransit, 1, 3);
  bankRows->addWidget(new QLabel(QStringLiteral("Less:")), 2, 0);
  bankRows->addWidget(new QLabel(QStringLiteral("Outstanding Checks  ")), 2, 1);
  bankRows->addWidget(ui_.txtOutstanding, 2, 2);
  bankRows->addWidget(ui_.cmdOutstanding, 2, 3);
  ui_.sstabRecon->addTab(bank, QStringLiteral("Bank"));
  top->addWidget(ui_.sstabRecon, 1);

  auto* foot = new QFormLayout;
  amountBox(w, ui_.txtBookAdj, "txtBookAdj");
  amountBox(w, ui_.txtBankAdj, "txtBankAdj");
  foot->addRow(QStringLiteral("Adjusted Book Balance"), ui_.txtBookAdj);
  foot->addRow(QStringLiteral("Adjusted Bank Balance"), ui_.txtBankAdj);
  amountBox(w, ui_.txtDifference, "txtDifference");
  foot->addRow(QStringLiteral("Difference"), ui_.txtDifference);
  top->addLayout(foot);
  auto* buttons = new QHBoxLayout;
  ui_.cmdRefresh = forms::NewButton(w, "cmdRefresh", QStringLiteral("&Refresh"));
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Close"));
  buttons->addStretch();
  for (QPushButton* b : {ui_.cmdRefresh, ui_.cmdSave, ui_.cmdCancel}) {
    // In a dialog an auto-default button is pressed by Enter, which in the amount boxes is meant
    // to move on to the next control.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);

  // A box of one page brings that page forward when it takes the focus.
  for (QLineEdit* b : {ui_.txtBookBalance, ui_.txtBookAdj})
    forms::WhenFocused(b, [tabs = ui_.sstabRecon] { tabs->setCurrentIndex(0); });
  // The two adjusted balances stand below the tabs, yet each brings forward the page whose figures
  // it sums up.
  for (QLineEdit* b : {ui_.txtBankBalance, ui_.txtDeposit, ui_.txtOutstanding, ui_.txtBankAdj})
    forms::WhenFocused(b, [tabs = ui_.sstabRecon] { tabs->setCurrentIndex(1); });
  for (QLineEdit* b : {ui_.txtBankBalance, ui_.txtPreviousBalancePerBook}) {
    forms::EnterMovesOn(b);
    // textEdited fires for the user's typing but not for setText, so code that fills these boxes
    // has to call ShowAdjusted itself.
    on(b, &QLineEdit::textEdited, b->objectName() + QStringLiteral("_Change"), [this] { ShowAdjusted(); });
  }
  ui_.validation = new forms::FocusValidation(w, name());
  // The bank balance is checked as the user leaves it; a typed previous balance is checked in
  // cmdSave_Click.
  ui_.validation->onValidate(ui_.txtBankBalance, [this](bool& cancel) { AmountField_Validate(ui_.txtBankBalance, cancel); });
  // Close and Refresh must work while the bank balance is empty or wrong, otherwise the check
  // would hold the user in that box.
  ui_.validation->setCausesValidation(ui_.cmdCancel, false);
  ui_.validation->setCausesValidation(ui_.cmdRefresh, false);
  on(ui_.cmdRefresh, &QPushButton::clicked, QStringLiteral("cmdRefresh_Click"), [this] { LoadReconDetails(true); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
  // Esc presses "&Close", through the question (a dialog's own Esc would
  // hide it without asking).
  auto* esc = new QAction(w);
  esc->setShortcut(QKeySequence(Qt::Key_Escape));
  // With this context Esc also works while the focus is in a child control such as a box or the
  // grid.
  esc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  w->addAction(esc);
  on(esc, &QAction::triggered, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
  on(ui_.cmdOutstanding, &QPushButton::clicked, QStringLiteral("cmdOutstanding_Click"),
     [this] { ui::PrintOutstandingChecks(period_, account_, QString()); });
  on(ui_.cmdDepositInTransit, &QPushButton::clicked, QStringLiteral("cmdDepositInTransit_Click"),
     [this] { ui::ReconDepositInTransitByDate(account_, recon::periodEnd(period_)); });
}

void frmBankRecon::Form_Load() {
  // The two boxes missing from this list are the ones that can be typed in: the bank balance stays
  // open, and LoadReconDetails locks or opens the previous balance.
  for (QLineEdit* b : {ui_.txtPeriod, ui_.txtBank, ui_.txtDisbursements, ui_.txtBookBalance, ui_.txtDeposit,
                       ui_.txtOutstanding, ui_.txtBookAdj, ui_.txtBankAdj, ui_.txtDifference})
    forms::LockTextBox(b, true);
  ui_.txtPeriod->setText(period_);
  ui_.txtBank->setText(app::GetCodeAndDescription(account_, QStringLiteral("ACCT")));
  // Must come before LoadReconDetails, which uses recon_ without testing it.
  recon_ = std::make_unique<clsBankRecon>();
  LoadReconDetails(false);
}

void frmBankRecon::Form_Unload() { recon_.reset(); }

// Takes the amounts from the boxes as the state on file, against which entriesUnsaved compares. It
// must run after the boxes are filled and cleared, so that a box left blank counts as "no amount"
// and not as a change.
void frmBankRecon::keepSavedEntries() {
  savedBank_ = typedAmount(ui_.txtBankBalance->text());
  savedPrevious_ = typedAmount(ui_.txtPreviousBalancePerBook->text());
}

// Compares amounts and not text, so retyping 1,000.00 as 1000 is no change. A locked previous
// balance is passed over, since the user cannot have typed it.
bool frmBankRecon::entriesUnsaved() const {
  if (typedAmount(ui_.txtBankBalance->text()) != savedBank_) return true;
  return !ui_.txtPreviousBalancePerBook->isReadOnly() &&
         typedAmount(ui_.txtPreviousBalancePerBook->text()) != savedPrevious_;
}

void frmBankRecon::Form_QueryUnload(bool& cancel) {
  // Without recon_ there is nothing to lose, so the form closes without asking. The question's
  // default is its second button, so a stray Enter keeps the form open.
  if (!recon_ || !entriesUnsaved()) return;
  if (forms::MsgBox(QStringLiteral("Changes will be ignored. Do you wish to proceed?"),
                    forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                    QStringLiteral("Warning.")) != forms::vbYes)
    cancel = true;
}

void frmBankRecon::LoadReconDetails(bool refresh) {
  // "&Refresh" keeps a bank balance the user typed.
  const std::optional<Currency> typedBank = refresh ? typedAmount(ui_.txtBankBalance->text()) : std::nullopt;
  if (refresh) {
    recon_->Refresh(account_, period_);
  } else {
    recon_->Load(account_, period_);
  }
  // Put back after the refresh and before the boxes are filled, so the typed figure returns to its
  // box. An empty or unreadable entry is not kept, and the figure held by recon_ is shown instead.
  if (typedBank) recon_->BalancePerBank = *typedBank;
  clsBankRecon& r = *recon_;
  ui_.txtPreviousBalancePerBook->setText(reconShown(r.PreviousBalancePerBook));
  ui_.txtDisbursements->setText(reconShown(r.Disbursements));
  ui_.txtBookBalance->setText(reconShown(r.BalancePerBook));
  ui_.txtBankBalance->setText(reconShown(r.BalancePerBank));
  ui_.txtOutstanding->setText(reconShown(r.OutstandingCheck));
  ui_.txtDeposit->setText(reconShown(r.DepositInTransit));
  // A refresh rebuilds the month from the books; what is on file, and who
  // saved it, stays as it was.
  if (!refresh) {
    savedAt_ = r.LastEdited;
    savedBy_ = r.LastEditedBy;
    ShowOutOfDate();
  }
  ui_.lblLastEdited->setText(reconLastEditedText(savedAt_, savedBy_));
  // Going to zero rows first removes the items of the previous load. The count then leaves one
  // blank row at the end: three adjustments give four rows.
  ui_.grdRecon->setRowCount(0);
  ui_.grdRecon->setRowCount(r.Adjustments.Count() + 1);
  // Adjustments are numbered from 1 and grid rows from 0, hence i - 1. The grid owns the items
  // passed to setItem.
  for (int i = 1; i <= r.Adjustments.Count(); ++i) {
    const clsBankReconAdjustment& a = r.Adjustments.Item(i);
    ui_.grdRecon->setItem(i - 1, 1, new QTableWidgetItem(a.Batch));
    auto* amount = new QTableWidgetItem(reconShown(a.Amount));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui_.grdRecon->setItem(i - 1, 2, amount);
    ui_.grdRecon->setItem(i - 1, 3, new QTableWidgetItem(a.Particulars));
  }
  forms::FitColumns(ui_.grdRecon);
  // The previous balance is typed only while none is known.
  const bool open = r.PreviousBalancePerBook == Currency();
  // The lock state also tells the other methods where the previous balance comes from: the box
  // while it is open, recon_ while it is locked.
  forms::LockTextBox(ui_.txtPreviousBalancePerBook, !open);
  if (open) ui_.txtPreviousBalancePerBook->clear();
  // A zero bank balance shows as an empty box, which leaves the adjusted bank balance and the
  // difference blank and makes the save ask for an amount. Typing 0 is accepted.
  if (r.BalancePerBank == Currency()) ui_.txtBankBalance->clear();
  // A refresh keeps a typed balance, still unsaved.
  if (!refresh) keepSavedEntries();
  // Comes last, because it reads the texts and the lock state set above.
  ShowAdjusted();
}

// The balance per book (from the previous balance typed, while it may be)
// plus the adjustments, exact.
// The saved month's word when the books no longer give its figures; it
// stays until the month is saved again.
void frmBankRecon::ShowOutOfDate() {
  // An empty text means there is nothing to tell, and the label is hidden.
  const QString told = recon::outOfDate(db::DBConnection(), account_, period_);
  ui_.lblOutOfDate->setText(told);
  ui_.lblOutOfDate->setVisible(!told.isEmpty());
}

Currency frmBankRecon::AdjustedBookBalance() const {
  if (!recon_) return {};
  Currency previous = recon_->PreviousBalancePerBook;
  // While the box is open, an empty or unreadable entry counts as zero here, so the totals can
  // follow the typing; cmdSave_Click is stricter.
  if (!ui_.txtPreviousBalancePerBook->isReadOnly()) previous = typedAmount(ui_.txtPreviousBalancePerBook->text()).value_or(Currency());
  return previous - recon_->Disbursements + recon_->Adjustments.Total();
}

// A bank balance of 900.00 with 100.00 in transit and 265.00 outstanding gives 735.00. Without a
// readable bank balance there is no result, which keeps a blank box from passing for zero.
std::optional<Currency> frmBankRecon::AdjustedBankBalance() const {
  const std::optional<Currency> bank = typedAmount(ui_.txtBankBalance->text());
  if (!bank || !recon_) return std::nullopt;
  return *bank + recon_->DepositInTransit - recon_->OutstandingCheck;
}

void frmBankRecon::ShowAdjusted() {
  if (!recon_) return;
  // The book balance follows the typing only while the previous balance is open; otherwise the
  // figure set by LoadReconDetails stands.
  if (!ui_.txtPreviousBalancePerBook->isReadOnly()) {
    const Currency previous = typedAmount(ui_.txtPreviousBalancePerBook->text()).value_or(Currency());
    ui_.txtBookBalance->setText(reconShown(previous - recon_->Disbursements));
  }
  ui_.txtBookAdj->setText(reconShown(AdjustedBookBalance()));
  const std::optional<Currency> bank = AdjustedBankBalance();
  ui_.txtBankAdj->setText(bank ? reconShown(*bank) : QString());
  // Book less bank, as the printed reconciliation shows it.
  ui_.txtDifference->setText(bank ? reconShown(AdjustedBookBalance() - *bank) : QString());
}

void frmBankRecon::AmountField_Validate(QLineEdit* box, bool& cancel) {
  const std::optional<Currency> v = typedAmount(box->text());
  // An empty box is refused too, and setting cancel keeps the focus in it.
  if (!v) {
    forms::MsgBox(kReconInvalidAmount, forms::vbExclamation);
    cancel = true;
    return;
  }
  box->setText(reconShown(*v));
  ShowAdjusted();
}

// The typed amounts must be amounts; the save is one transaction and the
// report prints only after it.
void frmBankRecon::cmdSave_Click() {
  clsBankRecon& r = *recon_;
  const std::optional<Currency> bank = typedAmount(ui_.txtBankBalance->text());
  // Starts from the loaded balance and is replaced only when the box is open. There an empty entry
  // stops the save, so a previous balance of zero has to be typed as 0.
  std::optional<Currency> previous = r.PreviousBalancePerBook;
  if (!ui_.txtPreviousBalancePerBook->isReadOnly()) previous = typedAmount(ui_.txtPreviousBalancePerBook->text());
  if (!bank || !previous) {
    forms::MsgBox(kReconInvalidAmount, forms::vbExclamation);
    (bank ? ui_.txtPreviousBalancePerBook : ui_.txtBankBalance)->setFocus();
    return;
  }
  // Save works on the object's own fields, so the old figures are kept for putting back if it
  // fails; the user's entries stay in the boxes.
  const Currency keptPrevious = r.PreviousBalancePerBook, keptBook = r.BalancePerBook, keptBank = r.BalancePerBank;
  r.PreviousBalancePerBook = *previous;
  // Adjustments are left out here, as AdjustedBookBalance adds them on top of the book balance.
  r.BalancePerBook = *previous - r.Disbursements;
  r.BalancePerBank = *bank;
  try {
    r.Save();
  } catch (const AppError& e) {
    r.PreviousBalancePerBook = keptPrevious;
    r.BalancePerBook = keptBook;
    r.BalancePerBank = keptBank;
    // Errors with this number are shown and the form stays open for another try; others go on to
    // the caller. The figures are restored first in both cases.
    if (e.number() != kRethrowNumber) throw;
    forms::MsgBox(e.description(), forms::vbExclamation);
    return;
  }
  // The saved amounts become the new basis for comparison, so closing now asks nothing.
  keepSavedEntries();
  savedAt_ = r.LastEdited;
  savedBy_ = r.LastEditedBy;
  ui_.lblLastEdited->setText(reconLastEditedText(savedAt_, savedBy_));
  // Runs after the save so that the notice is worked out from the month as now stored.
  ShowOutOfDate();
  ui::PrintBankReconReport(r.Period, r.GLBank);
}

}  // namespace orv::bank
