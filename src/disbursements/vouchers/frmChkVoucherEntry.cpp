/*
 * Writes and changes check vouchers: what they pay, the tax withheld, the check and the journal.
 * open() stores the mode, Form_Load fills the pages, and each change runs down one chain: page
 * totals, CV amount, check amount, then FillAccountEntries, which builds the journal anew from the
 * pages. Saving rebuilds the journal, tests it in checkVoucher and passes the copy made by
 * entryFromForm to saveCheckVoucher. A set readOnly_ stops the chain, so a finished voucher keeps
 * its stored figures. While quiet_ is above zero, list changes made by code are not taken for the
 * clerk's ticks.
 */
#include "disbursements/vouchers/frmChkVoucherEntry.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "app/modNumbering.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "bank/clsBank.h"
#include "database/Numbering.h"
#include "disbursements/vouchers/CheckVoucherLists.h"
#include "ledger/clsPeriod.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/payees/clsAPType.h"
#include "masters/payees/clsTaxCode.h"
#include "masters/payees/clsVendor.h"
#include "payables/VoucherLines.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryPrint.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/AmountEntry.h"
#include "ui/ListCells.h"
#include "ui/ctlGrid.h"
#include "ui/modReportPrints.h"

namespace orv::disbursements {

using app::ATrim;
using app::DBConnection;
using app::FormatAmount;
using app::Parameters;
using app::Value;
using forms::MsgBox;
using forms::vbCritical;
using forms::vbDefaultButton2;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
using forms::vbYesNo;
using forms::vbYesNoCancel;

namespace {

const QString kCVEntryNotTally = QStringLiteral("Total Debit and and Total Credit do not tally!");
const QString kCVEntryInvalidCheckNo = QStringLiteral("Invalid check number.");

// The pages of the tab strip.
enum CVPage : int { pgVouchers = 0, pgExpenses, pgWTax, pgCheck, pgJournal };
// Columns of the payables list.
enum CVVoucherCol : int {
  // The order is also that of the header labels and the widths in InitGrdVoucher, so a new column
  // goes into all three at the same place. vcCount stays last, as the number of columns.
  vcCheck = 0, vcAPV, vcInvoice, vcPayee, vcAPVDate, vcDueDate, vcOrig, vcBalance, vcToPay, vcAfter, vcAcct, vcCount
};
// Columns of the journal list.
enum CVJournalCol : int {
  // Taken from the columns of the shared journal list, so that lines written by addJournalLine and
  // stored lines added by addStoredCVJournalLine fall into the same places.
  jcCode = cjCode, jcDept = cjDept, jcDescription = cjDescription, jcDebit = cjDebit, jcCredit = cjCredit,
  jcSubsidiary = cjSubsidiary, jcTitle = cjTitle, jcCount = cjCount
};
// Columns of the expense grid.
enum CVExpenseCol : qint16 { ecCode = 1, ecDept, ecDescription, ecAmount, ecSubsidiary, ecTitle, ecSpare, ecCount };
// Columns of the withholding grid.
enum CVWTaxCol : qint16 {
  // Column 0 is the heading "#", so the data begins at 1. wcGL carries the tax's account, by which
  // FillAccountEntries groups the tax lines. wcIncentives and wcSpare have no width, and no row
  // data is put into them here.
  wcATC = 1, wcDescription, wcGross, wcVatRate, wcVAT, wcRate, wcWheld, wcIncentives, wcSpare, wcNet, wcGL, wcGLTitle,
  wcCount
};

// An amount a cell or box holds: digits, commas, a point, a sign.
bool cvIsNumber(const QString& text) { return payables::ParseAmount(text, true).has_value(); }

// The division drops any remainder, so a size that is not a whole number of pixels comes out
// slightly smaller.
int cvPixels(int twips) { return twips / ui::ctlGrid::kTwipsPerPixel; }

// A voucher or credit memo of the payee that waits for approval, with its
// balance (a credit memo's is below zero).
struct AwaitingApproval {
  QString voucher;
  Currency balance;
};

// The payee's live vouchers with a balance that wait for approval before a
// check voucher can pay them (or, a credit memo, take it off what it pays),
// in the order the list would show them.
QList<AwaitingApproval> vouchersAwaitingApproval(db::Connection& c, const QString& payee) {
  QSet<QString> unapproved;
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Voucher FROM AP WHERE VendorID = ? AND Cancelled = 0 AND ApprovedDate IS NULL"),
      db::Params{payee});
  // Trimmed and in capitals, as the number from the procedure is below, so that padding or case
  // cannot keep the two reads from matching.
  for (const db::Row& r : rs.Rows()) unapproved.insert(r.value(0).toString().trimmed().toUpper());
  QList<AwaitingApproval> out;
  // With nothing unapproved there is no need to call the procedure for the balances.
  if (unapproved.isEmpty()) return out;
  // The balances as the payables book sees them, approved or not.
  for (auto r = c.Call(QStringLiteral("sp_Load_VouchersToPay"), {payee, QStringLiteral("AP")}); !r.Eof(); r.MoveNext()) {
    const QString voucher = r.Text(QStringLiteral("APVoucher")).trimmed();
    const Currency balance = r.Money(QStringLiteral("APVBalance"));
    // A voucher with nothing left on it is passed over. The test is for zero and not for above
    // zero, so a credit memo with a balance of -500.00 stays in the list.
    if (!balance.isZero() && unapproved.contains(voucher.toUpper())) out << AwaitingApproval{voucher, balance};
  }
  return out;
}

QStringList numbersOf(const QList<AwaitingApproval>& items) {
  QStringList out;
  for (const AwaitingApproval& a : items) out << a.voucher;
  return out;
}

// What the pay list says of the payee's credit memos that wait for
// approval: they are not taken off what the check pays until approved.
// Empty when none waits.
QString creditMemosAwaitingText(const QString& payee, const QList<AwaitingApproval>& awaiting) {
  QStringList memos;
  // Keeps the balances below zero: a waiting voucher of 1,000.00 is left out, a waiting memo of
  // -200.00 is named with its amount. Ordinary vouchers are told of in nothingToPayMessage
  // instead.
  for (const AwaitingApproval& a : awaiting)
    if (a.balance < Currency()) memos << QStringLiteral("%1 (%2)").arg(a.voucher, FormatAmount(a.balance));
  if (memos.isEmpty()) return {};
  const bool one = memos.size() == 1;
  // All the values go in through one arg() call. With chained calls, a payee name holding a
  // percent sign and a digit would be taken for a place to fill.
  return QStringLiteral("%1 has %2 %3 not approved yet (%4): not taken off what this check pays until approved in "
                        "AP \u203A Verify AP Voucher.")
      .arg(payee, QString::number(memos.size()), one ? QStringLiteral("credit memo") : QStringLiteral("credit memos"),
           memos.join(QStringLiteral(", ")));
}

// "No APVoucher to pay.", with the vouchers that only wait for approval.
QString nothingToPayMessage(const QString& payee, const QStringList& unapproved) {
  if (unapproved.isEmpty()) return QStringLiteral("No APVoucher to pay. Please enter another!");
  const bool one = unapproved.size() == 1;
  return QStringLiteral("No APVoucher to pay. %1 has %2 %3 not approved yet (%4): approve %5 in AP \u203A Verify AP "
                        "Voucher.")
      .arg(payee, QString::number(unapproved.size()), one ? QStringLiteral("voucher") : QStringLiteral("vouchers"),
           unapproved.join(QStringLiteral(", ")), one ? QStringLiteral("it") : QStringLiteral("them"));
}

// Letters typed into the payee code become capitals.
class CVUpperCase : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const QString t = k->text();
      // The lower-case key is swallowed and sent again as a capital. The new event passes through
      // this filter too, but its text is no longer lower case, so it goes on to the field and does
      // not loop. Pasted text arrives in another way and keeps its case.
      if (t.size() == 1 && t[0].isLower()) {
        QKeyEvent upper(QEvent::KeyPress, k->key(), k->modifiers(), t.toUpper());
        QCoreApplication::sendEvent(o, &upper);
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }
};

// Runs a handler when a field gets the focus.
class CVFocusIn : public QObject {
 public:
  CVFocusIn(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    // The filter sees the event before the field does, and the event is then passed on, so a
    // default such as the check date is in place by the time the field takes the focus.
    if (e->type() == QEvent::FocusIn) fn_();
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> fn_;
};

struct CVQuiet {
  // A count and not a flag, because the scopes nest: lvwVoucher_ItemCheck holds one while
  // CategoryFromVouchers opens and closes its own, and the list has to stay quiet afterwards. The
  // destructor counts down on an early return or an exception as well.
  explicit CVQuiet(int& n) : n_(n) { ++n_; }
  ~CVQuiet() { --n_; }
  int& n_;
};

}  // namespace

frmChkVoucherEntry::frmChkVoucherEntry() : Form(QStringLiteral("frmChkVoucherEntry")) {}

// ---------------------------------------------------------------- entry points

void frmChkVoucherEntry::open(const QString& mode, qint16 payAP, bool variousDr, const QString& cvNo,
                              QWidget* parent) {
  // All four fields have to be set before the window shows, since Form_Load reads them to choose
  // the mode, the pages and the voucher. TransType_ may change later: acceptVendor sets it again
  // and a finished save empties it.
  TransType_ = mode;
  PayAP = payAP;
  VariousDr = variousDr;
  EditCVNo = cvNo;
  ShowModal(parent);
}

// A payAP of 1 opens on the payables page. NewEntryExpense passes 0, which opens on the expenses
// and disables the payables page.
void frmChkVoucherEntry::NewEntryAP(QWidget* parent) { open(QStringLiteral("NEW"), 1, false, QString(), parent); }

void frmChkVoucherEntry::NewEntryExpense(QWidget* parent) { open(QStringLiteral("NEW"), 0, false, QString(), parent); }

// With variousDr set, the payables procedure is called with "1" and the list shows its payee
// column, because its rows need not all belong to one payee.
void frmChkVoucherEntry::NewVariousDr(QWidget* parent) { open(QStringLiteral("NEW"), 1, true, QString(), parent); }

// A debit memo is written and changed in its own window only.
void frmChkVoucherEntry::EditEntry(const QString& cvNo, qint16 payAP, bool variousDr, QWidget* parent) {
  // Decided from the number before anything is opened. An empty text means the voucher belongs in
  // this window.
  if (const QString memo = notACheckVoucherMessage(cvNo); !memo.isEmpty()) {
    MsgBox(memo, vbExclamation);
    return;
  }
  open(QStringLiteral("EDIT"), payAP, variousDr, cvNo, parent);
}

// ---------------------------------------------------------------- controls

void frmChkVoucherEntry::buildControls(QWidget* w) {
  // Empties every control pointer first, so that none is left over from a window built earlier and
  // closed since.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Disbursement Voucher"));
  w->resize(cvPixels(13725), cvPixels(7245) + 60);
  auto* outer = new QVBoxLayout(w);

  ui_.lblTransType = addCVBanner(w, outer);

  // The header, "Check Voucher".
  auto* header = new QGridLayout;
  outer->addLayout(header);
  auto label = [&](const QString& text, int row, int col) {
    auto* l = new QLabel(text, w);
    header->addWidget(l, row, col);
    return l;
  };
  label(QStringLiteral("CV No."), 0, 0);
  ui_.txtCVNO = forms::NewControl<QLineEdit>(w, "txtCVNO");
  header->addWidget(ui_.txtCVNO, 0, 1);
  label(QStringLiteral("CV Date"), 0, 2);
  ui_.dtpCVDate = forms::NewDatePicker(w, "dtpCVDate", QStringLiteral("MM/dd/yyyy"));
  header->addWidget(ui_.dtpCVDate, 0, 3);
  label(QStringLiteral("Vendor ID"), 1, 0);
  auto* vendor = new QHBoxLayout;
  ui_.txtVendorID = forms::NewControl<QLineEdit>(w, "txtVendorID");
  ui_.cmdVendID = forms::NewButton(w, "cmdVendID", QStringLiteral("..."));
  ui_.cmdVendID->setFixedWidth(28);
  vendor->addWidget(ui_.txtVendorID);
  vendor->addWidget(ui_.cmdVendID);
  header->addLayout(vendor, 1, 1);
  label(QStringLiteral("Payee"), 1, 2);
  ui_.txtCVPayee = forms::NewControl<QLineEdit>(w, "txtCVPayee");
  header->addWidget(ui_.txtCVPayee, 1, 3);
  label(QStringLiteral("CV Amount"), 2, 0);
  ui_.txtCVAmount = forms::NewControl<QLineEdit>(w, "txtCVAmount");
  ui_.txtCVAmount->setAlignment(Qt::AlignRight);
  header->addWidget(ui_.txtCVAmount, 2, 1);
  ui_.lblCategory = forms::NewControl<QLabel>(w, "lblCategory");
  ui_.lblCategory->setText(QStringLiteral("Category"));
  header->addWidget(ui_.lblCategory, 2, 2);
  auto* category = new QHBoxLayout;
  ui_.txtCategoryID = forms::NewControl<QLineEdit>(w, "txtCategoryID");
  ui_.txtCategoryID->setMaximumWidth(60);
  ui_.cmdCategory = forms::NewButton(w, "cmdCategory", QStringLiteral("..."));
  ui_.cmdCategory->setFixedWidth(28);
  ui_.txtCategory = forms::NewControl<QLineEdit>(w, "txtCategory");
  category->addWidget(ui_.txtCategoryID);
  category->addWidget(ui_.cmdCategory);
  category->addWidget(ui_.txtCategory, 1);
  header->addLayout(category, 2, 3);
  label(QStringLiteral("Particulars"), 3, 0);
  ui_.txtCVParticular = forms::NewControl<QPlainTextEdit>(w, "txtCVParticular");
  ui_.txtCVParticular->setFixedHeight(48);
  header->addWidget(ui_.txtCVParticular, 3, 1, 1, 3);
  ui_.chkTaxPayment = forms::NewControl<QCheckBox>(w, "chkTaxPayment");
  ui_.chkTaxPayment->setText(QStringLiteral("Tax Payment"));
  header->addWidget(ui_.chkTaxPayment, 4, 1);

  // The pages.
  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  outer->addWidget(ui_.tabVoucher, 1);
  auto next = [&](QWidget* page, const char* name) {
    auto* b = forms::NewButton(page, name, QStringLiteral("Next >>"));
    return b;
  };
  auto totalBox = [&](QWidget* page, const char* name) {
    auto* e = forms::NewControl<QLineEdit>(page, name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    return e;
  };
  // Page 0: the payables to pay.
  {
    auto* page = new QWidget(ui_.tabVoucher);
    auto* v = new QVBoxLayout(page);
    // Holds the list and its amount box, so that both can be disabled together when there is
    // nothing to pay. The approval notice and the buttons sit outside it on the page and stay
    // readable and usable then.
    ui_.fraVoucher = forms::NewControl<QWidget>(page, "fraVoucher");
    auto* fv = new QVBoxLayout(ui_.fraVoucher);
    fv->setContentsMargins(0, 0, 0, 0);
    ui_.lvwVoucher = forms::NewControl<QTreeWidget>(ui_.fraVoucher, "lvwVoucher");
    ui_.lvwVoucher->setRootIsDecorated(false);
    ui_.lvwVoucher->setAllColumnsShowFocus(true);
    fv->addWidget(ui_.lvwVoucher, 1);
    ui_.lblAwaitingApproval = forms::NewControl<QLabel>(page, "lblAwaitingApproval");
    ui_.lblAwaitingApproval->setWordWrap(true);
    ui_.lblAwaitingApproval->setVisible(false);
    auto* amount = new QHBoxLayout;
    amount->addStretch();
    amount->addWidget(new QLabel(QStringLiteral("Amount"), ui_.fraVoucher));
    ui_.txtAmountAP = totalBox(ui_.fraVoucher, "txtAmountAP");
    amount->addWidget(ui_.txtAmountAP);
    fv->addLayout(amount);
    v->addWidget(ui_.fraVoucher, 1);
    v->addWidget(ui_.lblAwaitingApproval);
    auto* foot = new QHBoxLayout;
    ui_.cmdChangeAmount = forms::NewButton(page, "cmdChangeAmount", QStringLiteral("Change amount to pay"));
    foot->addWidget(ui_.cmdChangeAmount);
    foot->addStretch();
    ui_.cmdNext = next(page, "cmdNext");
    foot->addWidget(ui_.cmdNext);
    v->addLayout(foot);
    ui_.tabVoucher->addTab(page, QStringLiteral("AP Vouchers To Pay"));
  }
  // Page 1: the expenses.
  {
    auto* page = forms::NewControl<QWidget>(ui_.tabVoucher, "fraExpenses");
    auto* v = new QVBoxLayout(page);
    ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(page, "grdAccounts");
    v->addWidget(ui_.grdAccounts, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    ui_.txtExpenses = totalBox(page, "txtExpenses");
    foot->addWidget(ui_.txtExpenses);
    ui_.cmdNext2 = next(page, "cmdNext2");
    foot->addWidget(ui_.cmdNext2);
    v->addLayout(foot);
    ui_.tabVoucher->addTab(page, QStringLiteral("Expenses"));
  }
  // Page 2: the taxes withheld.
  {
    auto* page = forms::NewControl<QWidget>(ui_.tabVoucher, "fraWTax");
    auto* v = new QVBoxLayout(page);
    ui_.grdWTax = forms::NewControl<ui::ctlGrid>(page, "grdWTax");
    v->addWidget(ui_.grdWTax, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("Gross"), page));
    ui_.txtGross = totalBox(page, "txtGross");
    foot->addWidget(ui_.txtGross);
    foot->addWidget(new QLabel(QStringLiteral("VAT"), page));
    ui_.txtVAT = totalBox(page, "txtVAT");
    foot->addWidget(ui_.txtVAT);
    foot->addWidget(new QLabel(QStringLiteral("Tax Withheld"), page));
    ui_.txtWheld = totalBox(page, "txtWheld");
    foot->addWidget(ui_.txtWheld);
    ui_.cmdNext1 = next(page, "cmdNext1");
    foot->addWidget(ui_.cmdNext1);
    v->addLayout(foot);
    ui_.tabVoucher->addTab(page, QStringLiteral("Withholding Tax"));
  }
  // Page 3: the bank and the check.
  {
    auto* page = forms::NewControl<QWidget>(ui_.tabVoucher, "fraCheck");
    auto* g = new QGridLayout(page);
    auto row = [&](int r, const QString& text) { g->addWidget(new QLabel(text, page), r, 0); };
    row(0, QStringLiteral("Bank Acct"));
    auto* bank = new QHBoxLayout;
    ui_.txtBank = forms::NewControl<QLineEdit>(page, "txtBank");
    ui_.cmdCashInBank = forms::NewButton(page, "cmdCashInBank", QStringLiteral("..."));
    ui_.cmdCashInBank->setFixedWidth(28);
    bank->addWidget(ui_.txtBank);
    bank->addWidget(ui_.cmdCashInBank);
    g->addLayout(bank, 0, 1);
    row(1, QStringLiteral("Check No."));
    ui_.txtCheckNo = forms::NewControl<QLineEdit>(page, "txtCheckNo");
    g->addWidget(ui_.txtCheckNo, 1, 1);
    row(2, QStringLiteral("Check Date"));
    ui_.txtCheckDate = forms::NewControl<QLineEdit>(page, "txtCheckDate");
    g->addWidget(ui_.txtCheckDate, 2, 1);
    row(3, QStringLiteral("Payee"));
    ui_.txtCheckPayee = forms::NewControl<QLineEdit>(page, "txtCheckPayee");
    g->addWidget(ui_.txtCheckPayee, 3, 1);
    row(4, QStringLiteral("Amount"));
    ui_.txtCheckAmount = forms::NewControl<QLineEdit>(page, "txtCheckAmount");
    ui_.txtCheckAmount->setAlignment(Qt::AlignRight);
    g->addWidget(ui_.txtCheckAmount, 4, 1);
    g->setRowStretch(5, 1);
    ui_.cmdNext3 = next(page, "cmdNext3");
    g->addWidget(ui_.cmdNext3, 6, 2);
    ui_.tabVoucher->addTab(page, QStringLiteral("Payment Account"));
  }
  // Page 4: the journal.
  {
    auto* page = forms::NewControl<QWidget>(ui_.tabVoucher, "fraAccounts");
    auto* v = new QVBoxLayout(page);
    ui_.lvwAccounts = forms::NewControl<QTreeWidget>(page, "lvwAccounts");
    ui_.lvwAccounts->setRootIsDecorated(false);
    v->addWidget(ui_.lvwAccounts, 1);
    ui_.tabVoucher->addTab(page, QStringLiteral("Journal Entries"));
  }

  // The buttons at the bottom right.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // The numbers do not follow the order on screen: cmdOption3 deletes a row and stands before
  // cmdOption2, which closes.
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("Save && &Print"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption3, ui_.cmdOption2}) buttons->addWidget(b);
  outer->addLayout(buttons);

  // Focus order: the header, then the pages.
  QWidget* order[] = {ui_.txtCVNO,      ui_.dtpCVDate,     ui_.txtVendorID,   ui_.cmdVendID,
                      ui_.txtCVPayee,   ui_.txtCVAmount,   ui_.txtCategoryID, ui_.cmdCategory,
                      ui_.txtCategory,  ui_.txtCVParticular, ui_.chkTaxPayment, ui_.tabVoucher};
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  QWidget* checkOrder[] = {ui_.txtBank, ui_.cmdCashInBank, ui_.txtCheckNo, ui_.txtCheckDate, ui_.txtCheckPayee,
                           ui_.txtCheckAmount, ui_.cmdNext3};
  for (size_t i = 1; i < std::size(checkOrder); ++i) QWidget::setTabOrder(checkOrder[i - 1], checkOrder[i]);

  // Enter moves on; in the particulars only when the switch says so.
  for (QWidget* f : std::initializer_list<QWidget*>{ui_.txtCVNO, ui_.txtVendorID, ui_.txtCVPayee, ui_.txtCVAmount,
                                                   ui_.txtCategoryID, ui_.txtBank, ui_.txtCheckNo, ui_.txtCheckDate,
                                                   ui_.txtCheckPayee, ui_.txtCheckAmount, ui_.txtGross, ui_.txtVAT,
                                                   ui_.txtWheld})
    forms::EnterMovesOn(f);
  if (app::sw_wDirect == QLatin1String("0")) {
    // Without this, Tab would be typed into the text and not leave the field.
    ui_.txtCVParticular->setTabChangesFocus(true);
    forms::EnterMovesOn(ui_.txtCVParticular);
  }
  ui_.txtVendorID->installEventFilter(new CVUpperCase(w));

  // Validation when a field is left. A voucher that is only viewed checks
  // nothing; "&Close" does not validate.
  ui_.validation = new forms::FocusValidation(w, name());
  auto validate = [this](QWidget* field, void (frmChkVoucherEntry::*fn)(bool&)) {
    ui_.validation->onValidate(field, [this, fn](bool& cancel) {
      // Tested when the field is left and not while the controls are built, because only LoadCV,
      // which runs later, finds out whether the voucher may still change.
      if (readOnly_.isEmpty()) (this->*fn)(cancel);
    });
  };
  validate(ui_.txtCVNO, &frmChkVoucherEntry::txtCVNO_Validate);
  validate(ui_.dtpCVDate, &frmChkVoucherEntry::dtpCVDate_Validate);
  validate(ui_.txtVendorID, &frmChkVoucherEntry::txtVendorID_Validate);
  validate(ui_.txtCVAmount, &frmChkVoucherEntry::txtCVAmount_Validate);
  validate(ui_.txtCategoryID, &frmChkVoucherEntry::txtCategoryID_Validate);
  validate(ui_.txtBank, &frmChkVoucherEntry::txtBank_Validate);
  validate(ui_.txtCheckNo, &frmChkVoucherEntry::txtCheckNo_Validate);
  validate(ui_.txtCheckDate, &frmChkVoucherEntry::txtCheckDate_Validate);
  validate(ui_.txtCheckAmount, &frmChkVoucherEntry::txtCheckAmount_Validate);
  for (QLineEdit* box : {ui_.txtCVAmount, ui_.txtCheckAmount}) ui::AmountBox(box, QStringLiteral("Amount"));
  // Otherwise a wrong value in the current field would keep the clerk from closing the window.
  ui_.validation->setCausesValidation(ui_.cmdOption2, false);
  // A click on "..." opens the pick list without judging the payee code
  // first: after a refused code the clerk picks another one there.
  ui_.validation->setCausesValidation(ui_.cmdVendID, false);

  auto gotFocus = [this, w](QWidget* field, const char* handler, void (frmChkVoucherEntry::*fn)()) {
    const QString h = QString::fromLatin1(handler);
    field->installEventFilter(new CVFocusIn(w, [this, h, fn] {
      // The same late test as for validation. Without it, clicking into an empty check field of a
      // finished voucher would fill in a date or payee that was not stored.
      if (readOnly_.isEmpty()) forms::RunHandler(name(), h, [&] { (this->*fn)(); });
    }));
  };
  gotFocus(ui_.txtCheckNo, "txtCheckNo_GotFocus", &frmChkVoucherEntry::txtCheckNo_GotFocus);
  gotFocus(ui_.txtCheckDate, "txtCheckDate_GotFocus", &frmChkVoucherEntry::txtCheckDate_GotFocus);
  gotFocus(ui_.txtCheckPayee, "txtCheckPayee_GotFocus", &frmChkVoucherEntry::txtCheckPayee_GotFocus);
  gotFocus(ui_.txtCheckAmount, "txtCheckAmount_GotFocus", &frmChkVoucherEntry::txtCheckAmount_GotFocus);

  // Handlers.
  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] { cmdVendID_Click(); });
  on(ui_.cmdCategory, &QPushButton::clicked, QStringLiteral("cmdCategory_Click"), [this] { cmdCategory_Click(); });
  on(ui_.cmdCashInBank, &QPushButton::clicked, QStringLiteral("cmdCashInBank_Click"),
     [this] { cmdCashInBank_Click(); });
  on(ui_.cmdChangeAmount, &QPushButton::clicked, QStringLiteral("cmdChangeAmount_Click"),
     [this] { cmdChangeAmount_Click(); });
  on(ui_.chkTaxPayment, &QCheckBox::toggled, QStringLiteral("chkTaxPayment_Click"), [this] { chkTaxPayment_Click(); });
  QObject::connect(ui_.lvwVoucher, &QTreeWidget::itemChanged, w, [this](QTreeWidgetItem* item) {
    // itemChanged reports new texts as well as ticks, and changes made by code as well as by the
    // clerk. This drops what code does under a CVQuiet; lvwVoucher_ItemCheck sorts out the rest by
    // comparing the tick with its last known state.
    if (quiet_) return;
    forms::RunHandler(name(), QStringLiteral("lvwVoucher_ItemCheck"), [&] { lvwVoucher_ItemCheck(item); });
  });
  on(ui_.cmdNext, &QPushButton::clicked, QStringLiteral("cmdNext_Click"), [this] { NextTab(); });
  on(ui_.cmdNext1, &QPushButton::clicked, QStringLiteral("cmdNext1_Click"), [this] { NextTab(); });
  on(ui_.cmdNext2, &QPushButton::clicked, QStringLiteral("cmdNext2_Click"), [this] { NextTab(); });
  on(ui_.cmdNext3, &QPushButton::clicked, QStringLiteral("cmdNext3_Click"), [this] { NextTab(); });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { SaveVoucherAndValidate(false); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { SaveVoucherAndValidate(true); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { cmdOption2_Click(); });
  // Esc closes through the closing question, as the close box does.
  auto* esc = new QAction(w);
  esc->setShortcut(QKeySequence(Qt::Key_Escape));
  esc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  w->addAction(esc);
  on(esc, &QAction::triggered, QStringLiteral("Form_Unload"), [this] { Unload(); });

  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { grdAccounts_ValidateEntry(cancel); });
  on(ui_.grdAccounts, &ui::ctlGrid::EnterCell, QStringLiteral("grdAccounts_EnterCell"),
     [this](bool& skip) { grdAccounts_EnterCell(skip); }, KeepAnswer);
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"),
     [this] { grdAccounts_AfterValidate(); });
  on(ui_.grdWTax, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdWTax_ValidateEntry"),
     [this](bool& cancel) { grdWTax_ValidateEntry(cancel); });
  on(ui_.grdWTax, &ui::ctlGrid::EnterCell, QStringLiteral("grdWTax_EnterCell"),
     [this](bool& skip) { grdWTax_EnterCell(skip); }, KeepAnswer);
  on(ui_.grdWTax, &ui::ctlGrid::AfterValidate, QStringLiteral("grdWTax_AfterValidate"),
     [this] { grdWTax_AfterValidate(); });
}

// ---------------------------------------------------------------- loading and clearing

void frmChkVoucherEntry::Form_Load() {
  // Read before anything else, because the category fields, the number box and the enabled pages
  // are all decided by these settings.
  Parameters().LoadParameters();
  const auto& p = Parameters();
  const bool category = p.EnablePayableTypeEntryInAP();
  for (QWidget* c : std::initializer_list<QWidget*>{ui_.lblCategory, ui_.txtCategoryID, ui_.cmdCategory, ui_.txtCategory})
    c->setVisible(category);
  InitGrdVoucher();
  InitGrdAccounts();
  InitGrdWTax();
  InitGrdExpenses();
  // Row 0 is the heading, so two rows leave one blank line to type in. For the same reason the
  // loops over both grids start at 1.
  ui_.grdAccounts->Rows(2);
  ui_.grdWTax->Rows(2);
  // The form is used again for one voucher after another, so everything tying it to a stored
  // voucher goes first. A storedCVNo_ left behind would make entryFromForm send a new voucher as a
  // change of the earlier one.
  storedCVNo_.clear();
  rowVersion_ = 0;
  printed_.clear();
  year_.clear();
  month_.clear();
  series_.clear();
  readOnly_.clear();
  ui_.dtpCVDate->setDate(runtime::today());
  Clear_Values(false);
  ui_.txtCVAmount->setText(FormatAmount(Currency()));
  if (TransType_ == QLatin1String("NEW")) {
    ui_.lblTransType->setText(QStringLiteral("New Voucher"));
    if (p.EnableManualEntryCvNumber()) {
      // A proposal: the save takes the number again and refuses one taken.
      ui_.txtCVNO->setText(
          DBConnection().Call(QStringLiteral("fn_NewCVNum"), {p.CVFormat()}).Text(QStringLiteral("Voucher")).trimmed());
      ui_.txtCVNO->setEnabled(true);
      forms::LockTextBox(ui_.txtCVNO, false);
    } else {
      // Only a word to show. The box is disabled, and entryFromForm sends a typed number only from
      // an enabled box, so "NEW" cannot reach the save as a number.
      ui_.txtCVNO->setText(QStringLiteral("NEW"));
      ui_.txtCVNO->setEnabled(false);
    }
    LoadCVNew();
  } else {
    ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
    ui_.txtCVNO->setEnabled(false);
    ui_.txtCVNO->setText(EditCVNo);
    LoadCV();
  }
  QTabWidget* t = ui_.tabVoucher;
  if (PayAP == 0) {
    t->setTabEnabled(pgExpenses, true);
    // Made current before the payables page is disabled: a tab widget whose current page is
    // disabled moves to another page of its own choosing.
    t->setCurrentIndex(pgExpenses);
    t->setTabEnabled(pgVouchers, false);
    t->setTabEnabled(pgWTax, true);
  } else {
    t->setTabEnabled(pgVouchers, true);
    t->setTabEnabled(pgExpenses, true);
    t->setCurrentIndex(pgVouchers);
    // When payables are paid, the tax page opens only if the setting says so; a voucher for
    // expenses has it in every case.
    t->setTabEnabled(pgWTax, p.AlwaysEnableTaxEntryInDisbursement());
  }
  t->setTabEnabled(pgCheck, true);
  t->setTabEnabled(pgJournal, true);
  // Comes after the pages are filled and enabled, because locking has to have the last word over
  // the controls.
  if (!readOnly_.isEmpty()) setReadOnly(readOnly_);
  // Taken last. Form_QueryUnload compares the form with it, so anything filled in after this point
  // would count as a change by the clerk and bring up the closing question.
  loadedPrint_ = forms::EntryPrint(window());
}

// "&Close", Esc and the close box ask before work typed since the voucher
// opened is dropped; a voucher left as it opened closes without a question.
void frmChkVoucherEntry::Form_QueryUnload(bool& cancel) {
  // Closes without asking in three cases: TransType_ is empty, which a finished save leaves
  // behind; the voucher is only viewed; or the form is just as it was loaded.
  if (TransType_.isEmpty() || !readOnly_.isEmpty() || forms::EntryPrint(window()) == loadedPrint_) return;
  // The second button, No, is the default, so pressing Enter by mistake keeps the window and the
  // work.
  if (MsgBox(QStringLiteral("Changes will not be saved. Do you want to ignore the changes and close this window?"),
             vbYesNo + vbQuestion + vbDefaultButton2) == vbNo)
    cancel = true;
}

void frmChkVoucherEntry::Clear_Values(bool keepJournal) {
  // Keeps clearing the list from being handled as ticks taken away. The expense and withholding
  // grids are not touched here, so their rows outlast a change of payee. CheckID is dropped, and
  // acceptVendor has to put it back for a stored voucher.
  CVQuiet q(quiet_);
  DatedCheck = true;
  ExpenseRowCount = 0;
  DueDateUsed = false;
  ui_.txtVendorID->clear();
  CurrentVendorID.clear();
  acceptedVendorID_.clear();
  ui_.txtCVAmount->clear();
  ui_.txtCVParticular->clear();
  ui_.txtCVPayee->clear();
  ui_.lvwVoucher->clear();
  ui_.lblAwaitingApproval->clear();
  ui_.lblAwaitingApproval->setVisible(false);
  if (!keepJournal) ui_.lvwAccounts->clear();
  ui_.txtGross->clear();
  ui_.txtWheld->clear();
  ui_.txtVAT->clear();
  ui_.fraVoucher->setEnabled(false);
  forms::LockTextBox(ui_.txtVendorID, false);
  ui_.cmdVendID->setEnabled(true);
  // Goes back to the first page in use, which is the expenses when the payables page is disabled.
  ui_.tabVoucher->setCurrentIndex(ui_.tabVoucher->isTabEnabled(pgVouchers) ? pgVouchers : pgExpenses);
  BankID = 0;
  BankAccountCode.clear();
  CheckID = 0;
  for (QLineEdit* e : {ui_.txtBank, ui_.txtCheckNo, ui_.txtCheckDate, ui_.txtCheckPayee, ui_.txtCheckAmount,
                       ui_.txtAmountAP})
    e->clear();
  // These amounts are worked out from the pages and are not typed: the CV amount by
  // ComputeWithholdingTax, the check amount copied from it, the payables total from the list.
  for (QLineEdit* e : {ui_.txtCVAmount, ui_.txtCheckAmount, ui_.txtAmountAP}) forms::LockTextBox(e, true);
}

void frmChkVoucherEntry::LoadCVNew() {
  CVQuiet q(quiet_);
  ui_.lvwVoucher->clear();
  ui_.fraVoucher->setEnabled(false);
  ui_.lvwAccounts->clear();
  ui_.lblTransType->setText(QStringLiteral("New Voucher"));
}

void frmChkVoucherEntry::LoadCV() {
  const auto& p = Parameters();
  const std::optional<LoadedCheckVoucher> loaded = loadCheckVoucher(DBConnection(), EditCVNo);
  // A number no voucher holds (removed meanwhile) stays that number: its
  // save is refused, never written as a new voucher.
  storedCVNo_ = EditCVNo.trimmed();
  if (loaded) {
    const clsCDB& h = loaded->header;
    const CheckVoucherEntry& e = loaded->entry;
    // A finished voucher is shown as stored: nothing is rebuilt.
    readOnly_ = loaded->readOnlyReason;
    storedCVNo_ = e.cvNo;
    // This and the four values after it are not for show. They are kept as loaded and go back
    // unchanged with the save, through entryFromForm.
    rowVersion_ = e.rowVersion;
    printed_ = e.printed;
    year_ = e.year;
    month_ = e.month;
    series_ = e.series;
    // The box may show the printed number, so it cannot serve as the voucher's key; storedCVNo_ is
    // what the save goes by.
    ui_.txtCVNO->setText(p.UsePrintCVNo() ? h.PrintCVNo : h.CVNo);
    if (h.CV_Date.isValid()) ui_.dtpCVDate->setDate(h.CV_Date);
    ui_.txtCVAmount->setText(FormatAmount(h.CVAmt));
    ui_.txtCVParticular->setPlainText(h.Particular);
    ui_.txtCVPayee->setText(h.Payee);
    ui_.txtVendorID->setText(h.VendorID);
    CurrentVendorID = ui_.txtVendorID->text().trimmed();
    // Marks the stored payee as accepted already. Leaving the code box unchanged then returns at
    // once, and the pay list is not read again over the clerk's ticks.
    acceptedVendorID_ = CurrentVendorID;
    if (p.EnablePayableTypeEntryInAP()) ui_.txtCategoryID->setText(QString::number(h.APType));
    // The payee's rates and tax code, the defaults of the withholding rows.
    masters::clsVendor vendor;
    vendor.Search(CurrentVendorID);
    if (vendor.Found()) {
      VendorWTXRate = vendor.WTXRate();
      VendorVatRate = vendor.VatRate();
      VendorATC = vendor.ATC();
    }
  }
  if (p.EnablePayableTypeEntryInAP() && !ui_.txtCategoryID->text().isEmpty()) {
    masters::clsAPType type;
    type.Search(ui_.txtCategoryID->text());
    ui_.txtCategory->setText(type.Found() ? type.Description() : QString());
  }
  if (PayAP != 0) {
    int count = 0;
    // Called directly and not through LoadVouchers, so opening a voucher brings up neither the
    // message that there is nothing to pay nor the notice on credit memos. The count is not used
    // here.
    LoadVouchersToPay(EditCVNo, count);
  }
  if (!loaded) return;
  // The check goes first, because LoadWTax already rebuilds the journal of a voucher still open to
  // change, and its last line needs the bank's account. LoadDetails then replaces that journal
  // with the stored lines and fills the expense grid from them.
  LoadCheck(*loaded);
  LoadWTax(loaded->entry.wtax);
  LoadDetails(loaded->details);
  if (!readOnly_.isEmpty()) {
    // The totals of what is shown; the stored journal and amounts stay.
    ui_.txtAmountAP->setText(FormatAmount(RecomputeAPVAmt()));
    Currency expenses;
    for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r) expenses += Value(ui_.grdAccounts->GetText(r, ecAmount));
    ui_.txtExpenses->setText(FormatAmount(expenses));
    return;
  }
  // The stored lines have done their part once the expense grid is filled. For a voucher that may
  // change, the journal is now built again from the pages, so that it agrees with them from the
  // start.
  if (PayAP != 0) RefreshVoucherTotals();
  else RefreshExpenseTotals();
}

void frmChkVoucherEntry::LoadCheck(const LoadedCheckVoucher& loaded) {
  const CheckVoucherEntry& e = loaded.entry;
  // A checkID of 0 is a voucher without a check: the fields are emptied and no bank is set, so
  // checkVoucher will ask for one.
  if (e.checkID == 0) {
    BankAccountCode.clear();
    for (QLineEdit* f : {ui_.txtBank, ui_.txtCheckNo, ui_.txtCheckDate, ui_.txtCheckPayee, ui_.txtCheckAmount})
      f->clear();
    BankID = 0;
    CheckID = 0;
    return;
  }
  bank::clsBank bank;
  bank.Search(QString::number(e.bankID));
  // A bank that is no longer found still lends its stored account to the journal line. Its name
  // stays blank and BankID goes to 0, so checkVoucher refuses the save until a bank is chosen.
  BankAccountCode = bank.Found() ? bank.AccountCode() : e.bankAccount;
  ui_.txtBank->setText(bank.Found() ? bank.Description() : QString());
  BankCheckNum = bank.Found() ? bank.CheckNum() : 0;
  ui_.txtCheckNo->setText(e.checkNo);
  ui_.txtCheckDate->setText(e.checkDate.isValid() ? dates::shownDate(e.checkDate) : QString());
  ui_.txtCheckPayee->setText(e.checkPayee);
  ui_.txtCheckAmount->setText(FormatAmount(e.checkAmount));
  BankID = bank.Found() ? e.bankID : 0;
  CheckID = e.checkID;
  DatedCheck = e.datedCheck;
}

void frmChkVoucherEntry::LoadDetails(const QList<clsCDBDT>& details) {
  ui_.lvwAccounts->clear();
  ui_.chkTaxPayment->setChecked(false);
  for (const clsCDBDT& d : details) {
    QTreeWidgetItem* item = addStoredCVJournalLine(ui_.lvwAccounts, d);
    // A line marked "Y" stays out of the expense grid. FillAccountEntries makes the payables, tax
    // and bank lines itself, and one kept as an expense too would stand in the journal twice.
    if (d.IsAuto != QLatin1String("Y")) AddToExpenseGrid(item);
    // The tick is worked out from the lines: a debit to a tax account is tax being paid, while a
    // credit there is tax withheld and does not count. Setting it also hides the withholding page,
    // through chkTaxPayment_Click.
    if (d.Debit > Currency() && app::IsTaxAccount(d.Code)) ui_.chkTaxPayment->setChecked(true);
  }
}

void frmChkVoucherEntry::InitGrdVoucher() {
  QTreeWidget* l = ui_.lvwVoucher;
  l->clear();
  l->setColumnCount(vcCount);
  l->setHeaderLabels({QString(), QStringLiteral("APV No."), QStringLiteral("Invoice"), QStringLiteral("Payee"),
                      QStringLiteral("APV Date"), QStringLiteral("Due Date"), QStringLiteral("Orig. Amount"),
                      QStringLiteral("APV Balance"), QStringLiteral("Amount to pay"), QStringLiteral("Balance"),
                      QStringLiteral("AP Acct")});
  const int widths[] = {300, 1440, 1400, 2500, 1300, 1300, 1500, 1500, 1500, 1600, 0};
  for (int c = 0; c < vcCount; ++c) l->setColumnWidth(c, cvPixels(widths[c]));
  l->setColumnHidden(vcPayee, !VariousDr);
  // Hidden from the clerk but needed: FillAccountEntries adds up the payables by this account, and
  // entryFromForm sends it with each payment.
  l->setColumnHidden(vcAcct, true);
  for (int c : {vcOrig, vcBalance, vcToPay, vcAfter}) l->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

void frmChkVoucherEntry::InitGrdAccounts() { initCVJournalList(ui_.lvwAccounts); }

// The headers, widths and locks; the rows stay.
void frmChkVoucherEntry::InitGrdWTax() {
  ui::ctlGrid* g = ui_.grdWTax;
  // acceptVendor and txtVendorID_Validate call this while rows are already typed, so the column
  // count is set only when it differs.
  if (g->Cols() != wcCount) g->Cols(wcCount);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
    int filter;
    bool locked;
  } cols[] = {{0, "#", 250, 0, true},           {wcATC, "ATC", 1000, 1, false},
              {wcDescription, "Description", 2000, 0, true}, {wcGross, "Gross", 1550, 2, false},
              {wcVatRate, "%", 750, 2, false},  {wcVAT, "VAT", 1550, 0, true},
              {wcRate, "%", 750, 2, false},     {wcWheld, "Tax Withheld", 1550, 0, true},
              {wcIncentives, "Incentives", 0, 2, true}, {wcSpare, "", 0, 0, true},
              {wcNet, "Net", 1550, 0, true},    {wcGL, "GL", 1000, 0, true},
              {wcGLTitle, "Description", 2000, 0, true}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    if (c.filter) g->SetColumnFilter(c.col, c.filter);
    g->SetColumnLock(c.col, c.locked);
  }
  g->ValidateBlank(wcATC, true);
  for (qint16 c : {wcGross, wcVAT, wcWheld, wcNet}) g->SetMoneyColumn(c);
  for (QLineEdit* e : {ui_.txtVAT, ui_.txtGross, ui_.txtWheld}) forms::LockTextBox(e, true);
}

void frmChkVoucherEntry::InitGrdExpenses() {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(ecCount);
  // For one client the description may be typed over. For the others the column is locked and
  // shows the title of the account, with the department when there is one.
  const bool typedDescription = app::Client == QLatin1String("TELM");
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
    int filter;
    bool locked;
  } cols[] = {{0, "", 0, 0, true},
              {ecCode, "Code", 1500, 1, false},
              {ecDept, "Department", 1000, 0, false},
              {ecDescription, "Description", 4550, 1, !typedDescription},
              {ecAmount, "Amount", 2010, 2, false},
              {ecSubsidiary, "", 0, 0, true},
              {ecTitle, "", 0, 0, true},
              {ecSpare, "", 0, 0, true}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    if (c.filter) g->SetColumnFilter(c.col, c.filter);
    g->SetColumnLock(c.col, c.locked);
  }
  g->ValidateBlank(ecDept, true);
  g->SetMoneyColumn(ecAmount);
}

// Why the voucher may no longer change is shown, and nothing takes input.
void frmChkVoucherEntry::setReadOnly(const QString& reason) {
  ui_.lblTransType->setText(QStringLiteral("View Only: ") + reason);
  for (QLineEdit* e : {ui_.txtCVNO, ui_.txtVendorID, ui_.txtCVPayee, ui_.txtCVAmount, ui_.txtCategoryID,
                       ui_.txtCategory, ui_.txtBank, ui_.txtCheckNo, ui_.txtCheckDate, ui_.txtCheckPayee,
                       ui_.txtCheckAmount})
    forms::LockTextBox(e, true);
  ui_.dtpCVDate->setReadOnly(true);
  ui_.txtCVParticular->setReadOnly(true);
  // The Next buttons, "&Close" and the journal list are not among these, so that the clerk can
  // still go through the pages and leave.
  for (QWidget* c : std::initializer_list<QWidget*>{ui_.cmdVendID, ui_.cmdCategory, ui_.cmdCashInBank,
                                                   ui_.cmdChangeAmount, ui_.chkTaxPayment, ui_.lvwVoucher,
                                                   ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption3})
    c->setEnabled(false);
  ui_.grdAccounts->Enabled(false);
  ui_.grdWTax->Enabled(false);
}

void frmChkVoucherEntry::NextTab() {
  QTabWidget* t = ui_.tabVoucher;
  // Passes over hidden and disabled pages. With "Tax Payment" ticked, Next on the expenses goes
  // straight to the payment account. On the last page it does nothing.
  for (int i = t->currentIndex() + 1; i < t->count(); ++i)
    if (t->isTabVisible(i) && t->isTabEnabled(i)) {
      t->setCurrentIndex(i);
      return;
    }
}

// ---------------------------------------------------------------- payables to pay

void frmChkVoucherEntry::txtVendorID_Validate(bool& cancel) {
  // An empty code is let through so that the clerk can leave the box; checkVoucher asks for the
  // vendor before the save. A code that differs from the accepted one only in case counts as the
  // same.
  const QString typed = ATrim(ui_.txtVendorID->text());
  // The payee accepted last (or the stored voucher's): its list and ticks stay.
  if (typed.isEmpty() || (!acceptedVendorID_.isEmpty() && typed.compare(acceptedVendorID_, Qt::CaseInsensitive) == 0))
    return;
  masters::clsVendor vendor;
  if (!vendor.Validate(typed, QString())) {
    cancel = true;
    InitGrdWTax();
    return;
  }
  acceptVendor(vendor.VendorID(), cancel);
}

// The rest of the payee's acceptance, once the look-up found it.
bool frmChkVoucherEntry::acceptVendor(const QString& code, bool& cancel) {
  // Two questions come before anything is cleared, whether the payee is really to change and
  // whether the new one is active, so a refusal at either leaves the amounts and ticks as they
  // were.
  masters::clsVendor vendor;
  vendor.Search(code);
  // CurrentVendorID is filled by LoadCV and emptied by Clear_Values. The question therefore comes
  // up when a stored voucher leaves its payee, and not for a new voucher.
  if (!CurrentVendorID.isEmpty() && CurrentVendorID.compare(vendor.VendorID(), Qt::CaseInsensitive) != 0 &&
      MsgBox(QStringLiteral("Do you wish to change the Vendor ID?"), vbYesNo + vbQuestion, QStringLiteral("Warning")) ==
          vbNo) {
    cancel = true;
    InitGrdWTax();
    return false;
  }
  if (!vendor.Active()) {
    MsgBox(vendor.Company() + QStringLiteral(" (Code: ") + vendor.VendorID() + QStringLiteral(") was set as INACTIVE."),
           vbCritical);
    cancel = true;
    InitGrdWTax();
    return false;
  }
  // A stored voucher whose payee changes is still that voucher, and its
  // check is still its check (written again with the bank chosen).
  const qint64 check = storedCVNo_.isEmpty() ? 0 : CheckID;
  // Empties the payee fields too, which is why the code and the name are written back below.
  Clear_Values(true);
  CheckID = check;
  TransType_ = storedCVNo_.isEmpty() ? QStringLiteral("NEW") : QStringLiteral("EDIT");
  ui_.txtCVAmount->setText(FormatAmount(Currency()));
  VendorWTXRate = vendor.WTXRate();
  VendorVatRate = vendor.VatRate();
  VendorATC = vendor.ATC();
  // Written as the file has it, and before the list is loaded, because LoadVouchers takes the
  // payee from this box.
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtCVPayee->setText(vendor.Company());
  bool ok = true;
  // A voucher for expenses has the payables page disabled and no list to load, so its payee is
  // accepted without this step.
  if (ui_.tabVoucher->isTabEnabled(pgVouchers)) ok = LoadVouchers(storedCVNo_);
  // Remembered only once the list has loaded. A payee refused there is judged again the next time
  // the box is left.
  if (ok) acceptedVendorID_ = vendor.VendorID();
  else cancel = true;
  InitGrdWTax();
  // The withholding rows typed so far stay and still count.
  ComputeTaxGross();
  // The list of a stored voucher can come back with rows it already pays ticked, so the payables
  // total has to be taken again as well.
  if (!storedCVNo_.isEmpty()) RefreshVoucherTotals();
  return ok;
}

// The pick list: the payee chosen goes into the box and is judged and
// loaded at once (its name, its pay list, its notes), as leaving the box
// does, whatever was refused there before; accepted, the clerk moves on,
// refused, the focus stays in the box.
void frmChkVoucherEntry::cmdVendID_Click() {
  masters::clsVendor vendor;
  if (!vendor.Validate(QString(), QString())) {
    ui_.txtVendorID->setFocus();  // back to the code, to be typed
    return;
  }
  ui_.txtVendorID->setFocus();
  ui_.txtVendorID->setText(vendor.VendorID());
  bool cancel = false;
  // Judged here and now. Once it is accepted, acceptedVendorID_ holds the code, so the check that
  // runs when Tab leaves the box returns at once and the list is not loaded a second time.
  txtVendorID_Validate(cancel);
  // Tab acts on whatever has the focus, so the box had to be given it above for the clerk to land
  // on the field after it.
  if (!cancel) forms::SendKeys(QStringLiteral("{TAB}"));
}

bool frmChkVoucherEntry::LoadVouchers(const QString& cvNo) {
  // Starts at 0 because LoadVouchersToPay leaves the count alone when the procedure returns no
  // rows.
  int count = 0;
  LoadVouchersToPay(cvNo, count);
  const QString payee = ATrim(ui_.txtVendorID->text());
  const QString payeeName = ui_.txtCVPayee->text().trimmed().isEmpty() ? payee : ui_.txtCVPayee->text().trimmed();
  const QList<AwaitingApproval> awaiting =
      VariousDr || payee.isEmpty() ? QList<AwaitingApproval>() : vouchersAwaitingApproval(DBConnection(), payee);
  const QString memos = creditMemosAwaitingText(payeeName, awaiting);
  ui_.lblAwaitingApproval->setText(memos);
  ui_.lblAwaitingApproval->setVisible(!memos.isEmpty());
  if (count == 0) {
    CVQuiet q(quiet_);
    ui_.lvwVoucher->clear();
    // With the switch at "1" a payee with nothing to pay is accepted and the page stays empty.
    // With another value the clerk is told why, and the false makes acceptVendor refuse the payee.
    if (app::sw_wDirect != QLatin1String("1")) {
      ui_.fraVoucher->setEnabled(false);
      MsgBox(nothingToPayMessage(payeeName, numbersOf(awaiting)));
      return false;
    }
    return true;
  }
  ui_.fraVoucher->setEnabled(true);
  return true;
}

void frmChkVoucherEntry::LoadVouchersToPay(const QString& cvNo, int& count) {
  CVQuiet q(quiet_);
  // Asks for what the payee in the box has to pay, as seen by this voucher: its own number goes
  // along, and each row brings back the amount the voucher already pays on it.
  const auto rs = DBConnection().Call(QStringLiteral("sp_Load_VouchersToPay"),
                                      {ATrim(ui_.txtVendorID->text()), cvNo.trimmed(), QStringLiteral("CV"),
                                       VariousDr ? QStringLiteral("1") : QStringLiteral("0")});
  ui_.lvwVoucher->clear();
  if (rs.Eof()) {
    ui_.fraVoucher->setEnabled(false);
    return;
  }
  ui_.fraVoucher->setEnabled(true);
  count = 0;
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    const Currency balance = r.Money(QStringLiteral("APVBalance"));
    // Settled vouchers are neither shown nor counted, so a payee whose rows are all at zero is
    // treated as having nothing to pay.
    if (balance.isZero()) continue;
    ++count;
    auto* item = new QTreeWidgetItem(ui_.lvwVoucher);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    for (int c : {vcOrig, vcBalance, vcToPay, vcAfter}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(vcAPV, r.Text(QStringLiteral("APVoucher")).trimmed());
    item->setText(vcInvoice, r.Text(QStringLiteral("InvoiceList")));
    item->setText(vcPayee, r.Text(QStringLiteral("Payee")));
    const QDate apvDate = r.Value(QStringLiteral("APVDate")).toDate();
    const QDate dueDate = r.Value(QStringLiteral("DueDate")).toDate();
    item->setText(vcAPVDate, apvDate.isValid() ? dates::shownDate(apvDate) : QString());
    item->setText(vcDueDate, dueDate.isValid() ? dates::shownDate(dueDate) : QString());
    // The date itself is kept beside its text, so that lvwVoucher_ItemCheck can test the period
    // without reading a shown date back.
    item->setData(vcDueDate, Qt::UserRole, dueDate);
    item->setText(vcOrig, FormatAmount(r.Money(QStringLiteral("APVAmount"))));
    item->setText(vcBalance, FormatAmount(balance));
    QString acct = r.Text(QStringLiteral("Acct")).trimmed();
    // A payable without an account of its own goes to the general one. Without this its journal
    // line would have no account and checkVoucher would refuse it.
    if (acct.isEmpty()) acct = app::APAcct;
    item->setText(vcAcct, acct);
    // What this voucher pays on it already: shown, and ticked.
    const Currency paid = r.Money(QStringLiteral("AmtToPay"));
    const bool paying = !paid.isZero();
    if (paying) {
      item->setText(vcToPay, FormatAmount(paid));
      // The balance still includes what this voucher pays: 1,000.00 with 400.00 paid here shows
      // 600.00 left.
      item->setText(vcAfter, FormatAmount(balance - paid));
    }
    item->setCheckState(vcCheck, paying ? Qt::Checked : Qt::Unchecked);
    // The last known tick. It has to agree with the check state from the start, or the first
    // change of a text in the row would be handled as a tick.
    item->setData(vcCheck, Qt::UserRole, paying);
  }
}

void frmChkVoucherEntry::lvwVoucher_ItemCheck(QTreeWidgetItem* item) {
  const bool ticked = item->checkState(vcCheck) == Qt::Checked;
  if (ticked == item->data(vcCheck, Qt::UserRole).toBool()) return;  // a text changed, not the tick
  // The texts and the data set below raise itemChanged again; this keeps them from coming back
  // into this handler.
  CVQuiet q(quiet_);
  item->setData(vcCheck, Qt::UserRole, ticked);
  if (ticked) {
    // The voucher ticked is the one in hand, as a click on its row makes it.
    ui_.lvwVoucher->setCurrentItem(item);
    if (Value(item->text(vcToPay)).isZero()) {
      // A tick proposes the whole balance. The balance afterwards is left blank, which reads as
      // zero, so GetCVParticular calls it a full payment until the amount is changed.
      item->setText(vcToPay, item->text(vcBalance));
      item->setText(vcAfter, QString());
      const QDate due = item->data(vcDueDate, Qt::UserRole).toDate();
      // Asked for new vouchers only, and no more once one due date has been taken. A due date in a
      // closed period, which is answer 2, is not offered. The question stands last in the
      // condition, so it shows only when all the rest holds; No and Cancel act alike.
      if (TransType_ == QLatin1String("NEW") && !DueDateUsed && due.isValid() &&
          ledger::clsPeriod().CheckPeriodDate(due, 1) != 2 &&
          MsgBox(QStringLiteral("Do you want to use the due date ") + item->text(vcDueDate) +
                     QStringLiteral(" as the Check Voucher date?"),
                 vbYesNoCancel + vbQuestion + vbDefaultButton2) == vbYes) {
        ui_.dtpCVDate->setDate(due);
        DueDateUsed = true;
      }
    }
  } else {
    // Taking the tick away drops the amount to pay as well. Ticking the row again therefore starts
    // from the whole balance and not from an amount changed earlier.
    item->setText(vcToPay, QString());
    item->setText(vcAfter, item->text(vcBalance));
  }
  CategoryFromVouchers();
  RefreshVoucherTotals();
}

// The category is the payable type of the first voucher paid (none when
// that voucher has no type), unless the clerk chose another one.
void frmChkVoucherEntry::CategoryFromVouchers() {
  if (!Parameters().EnablePayableTypeEntryInAP()) return;
  const QString shown = ATrim(ui_.txtCategoryID->text());
  // Only a code that this method put there, or none, is replaced. If the first voucher gave 3 and
  // the clerk typed 5, the 5 stays; if the box still shows 3, it follows the vouchers.
  if (shown.toInt() != 0 && shown != voucherCategory_) return;
  QString first;
  // The first in the order of the list, not the one ticked first, so ticking a row higher up can
  // change the category.
  for (int i = 0; i < ui_.lvwVoucher->topLevelItemCount() && first.isEmpty(); ++i)
    if (!Value(ui_.lvwVoucher->topLevelItem(i)->text(vcToPay)).isZero())
      first = ui_.lvwVoucher->topLevelItem(i)->text(vcAPV).trimmed();
  QString code, description;
  if (!first.isEmpty()) {
    const auto rs = DBConnection().OpenRecordset(
        QStringLiteral("SELECT t.Code, t.Description FROM AP a JOIN APTYPE t ON t.Code = a.APType WHERE a.Voucher = ?"),
        db::Params{first});
    // A type code of 0 counts as no type and leaves the category empty.
    if (!rs.Eof() && rs.Int(0) != 0) {
      code = QString::number(rs.Int(0));
      description = rs.Text(1);
    }
  }
  CVQuiet q(quiet_);
  ui_.txtCategoryID->setText(code);
  ui_.txtCategory->setText(description);
  voucherCategory_ = code;
}

// A new amount for the ticked voucher in hand (the one just ticked, or
// clicked since): of the balance's sign, and no more than the balance.
// Cancel or an empty answer changes nothing; with no ticked voucher in hand
// the clerk is told what the button needs.
void frmChkVoucherEntry::cmdChangeAmount_Click() {
  QTreeWidgetItem* item = ui_.lvwVoucher->currentItem();
  if (!item || item->checkState(vcCheck) != Qt::Checked) {
    MsgBox(QStringLiteral("Tick or click the voucher whose amount to pay is to change."), vbInformation);
    return;
  }
  {
    // Quiet only while the answer is written into the row. A false answer means that nothing
    // changed, so the totals stay as they are.
    CVQuiet q(quiet_);
    if (!askCVAmountToPay(item, vcToPay, vcBalance, vcAfter)) return;
  }
  RefreshVoucherTotals();
}

void frmChkVoucherEntry::RefreshVoucherTotals() {
  // This total has to be in its box before the chain goes on, because ComputeWithholdingTax reads
  // it from there. The particulars are written anew on each call, in place of what the box held.
  ui_.txtAmountAP->setText(FormatAmount(RecomputeAPVAmt()));
  GetCVParticular();
  RefreshExpenseTotals();
}

Currency frmChkVoucherEntry::RecomputeAPVAmt() const {
  // A row that is not ticked has a blank amount, which counts as zero. Credit memos lower the
  // total: 1,000.00 and -200.00 give 800.00.
  Currency total;
  for (int i = 0; i < ui_.lvwVoucher->topLevelItemCount(); ++i)
    total += Value(ui_.lvwVoucher->topLevelItem(i)->text(vcToPay));
  return total;
}

// The CV amount: payables and expenses less the tax withheld (each row's
// tax is in centavos already), then the check amount and the journal.
void frmChkVoucherEntry::ComputeWithholdingTax() {
  // LoadWTax gets here for a finished voucher too, through ComputeTaxGross. Its stored amount must
  // not be worked out again.
  if (!readOnly_.isEmpty()) return;
  // With 10,000.00 in payables, 500.00 in expenses and 200.00 withheld, the voucher comes to
  // 10,300.00. The three figures are read from their boxes, so whoever changes one has to write
  // its box before calling this.
  const Currency amount =
      (Value(ui_.txtAmountAP->text()) + Value(ui_.txtExpenses->text()) - Value(ui_.txtWheld->text())).round2();
  ui_.txtCVAmount->setText(FormatAmount(amount));
  RefreshCheckAmount();
}

void frmChkVoucherEntry::RefreshCheckAmount() {
  // One check pays the whole voucher. Its amount has to be set before the journal is built,
  // because the bank line is taken from this box.
  ui_.txtCheckAmount->setText(ui_.txtCVAmount->text());
  FillAccountEntries();
}

void frmChkVoucherEntry::txtCVAmount_Validate(bool& cancel) {
  if (!ui::AmountBoxTakes(ui_.txtCVAmount)) {
    cancel = true;
    return;
  }
  const QString text = ui_.txtCVAmount->text();
  if (!text.trimmed().isEmpty() && !cvIsNumber(text)) {
    MsgBox(QStringLiteral("Invalid amount!"));
    cancel = true;
    return;
  }
  // An empty box passes the tests above and comes out as a zero amount.
  ui_.txtCVAmount->setText(FormatAmount(Value(text)));
}

// ---------------------------------------------------------------- expenses

void frmChkVoucherEntry::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  switch (g->Col()) {
    case ecCode: {
      masters::clsAccount account;
      if (!account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
        cancel = true;
        break;
      }
      // Tax withheld belongs on its own page, so a tax account is taken here only for a tax
      // payment. The box can be unticked after the account was typed, which is why checkVoucher
      // tests the rows again.
      if (app::IsTaxAccount(account.AccountCode()) && !ui_.chkTaxPayment->isChecked()) {
        MsgBox(QStringLiteral("The account code for withholding Tax (") + account.AccountCode() +
                   QStringLiteral(") is not allowed to be used here."),
               vbInformation);
        cancel = true;
        break;
      }
      g->TextEntry(account.AccountCode());
      g->SetText(row, ecDescription, account.AccountTitle());
      // The bare title is kept a second time in a hidden column, because the description may get a
      // department added to it.
      g->SetText(row, ecTitle, account.AccountTitle());
      g->SetText(row, ecSubsidiary, QString::number(account.Subsidiary()));
      break;
    }
    case ecDept:
      // A subsidiary of "1" means that the account is kept by department. For other accounts
      // grdAccounts_EnterCell skips this cell and nothing is looked up.
      if (g->GetText(row, ecSubsidiary) == QLatin1String("1")) {
        masters::clsCostCenter centre;
        if (!centre.Validate(g->TextEntry())) {
          cancel = true;
          break;
        }
        g->TextEntry(centre.Code());
        // Built from the bare title each time, so a second choice replaces the first: "Supplies -
        // Pharmacy" becomes "Supplies - Laboratory" and does not end up with both.
        g->SetText(row, ecDescription, g->GetText(row, ecTitle) + QStringLiteral(" - ") + centre.Description());
      }
      break;
    case ecAmount: {
      const QString text = g->TextEntry();
      // A blank counts as zero and is allowed. So is a minus sign: an amount below zero becomes a
      // credit line in the journal.
      if (!text.trimmed().isEmpty() && !cvIsNumber(text)) {
        MsgBox(QStringLiteral("Invalid amount!"));
        cancel = true;
      }
      break;
    }
    default:
      break;
  }
}

void frmChkVoucherEntry::grdAccounts_EnterCell(bool& skip) {
  ui::ctlGrid* g = ui_.grdAccounts;
  if (g->Col() == ecDept && g->GetText(g->Row(), ecSubsidiary) != QLatin1String("1")) skip = true;
}

// Every accepted cell refreshes the totals and the journal, so that a
// changed account or department is never saved with the old one.
void frmChkVoucherEntry::grdAccounts_AfterValidate() { RefreshExpenseTotals(); }

void frmChkVoucherEntry::RefreshExpenseTotals() {
  Currency total;
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r) total += Value(ui_.grdAccounts->GetText(r, ecAmount));
  ui_.txtExpenses->setText(FormatAmount(total));
  // Goes on to the CV amount, the check amount and the journal, so a caller that changed an
  // expense row needs no other refresh.
  ComputeWithholdingTax();
}

void frmChkVoucherEntry::AddToExpenseGrid(QTreeWidgetItem* line) {
  const Currency debit = Value(line->text(jcDebit));
  const Currency credit = Value(line->text(jcCredit));
  // Counts the rows filled so far and is raised first, so the first line lands in row 1, under the
  // heading. The grid needs one row more than the count: the third line makes it four rows.
  ++ExpenseRowCount;
  ui::ctlGrid* g = ui_.grdAccounts;
  if (g->Rows() <= ExpenseRowCount) g->Rows(qint16(ExpenseRowCount + 1));
  g->SetText(ExpenseRowCount, ecCode, line->text(jcCode));
  g->SetText(ExpenseRowCount, ecDept, line->text(jcDept));
  g->SetText(ExpenseRowCount, ecDescription, line->text(jcDescription));
  // Both sides become one signed amount. A credit of 250.00 is shown as -250.00, and
  // FillAccountEntries turns it back into a credit.
  g->SetText(ExpenseRowCount, ecAmount, FormatAmount(debit - credit));
  g->SetText(ExpenseRowCount, ecSubsidiary, line->text(jcSubsidiary));
  g->SetText(ExpenseRowCount, ecTitle, line->text(jcTitle));
}

bool frmChkVoucherEntry::WithTaxAccountInExpenseTab() const {
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r) {
    const QString code = ui_.grdAccounts->GetText(r, ecCode).trimmed();
    if (!code.isEmpty() && app::IsTaxAccount(code)) return true;
  }
  return false;
}

void frmChkVoucherEntry::FillSubsidiaryColumn() {
  // Run before the save, so that the department tests go by the accounts as they are on file now
  // and not as they were when typed or loaded. An account no longer found keeps its old mark here
  // and is reported by checkVoucher.
  ui::ctlGrid* g = ui_.grdAccounts;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const QString code = g->GetText(r, ecCode).trimmed();
    if (code.isEmpty()) continue;
    masters::clsAccount account;
    account.Search(code, QStringLiteral("ALL"));
    if (account.Found()) g->SetText(r, ecSubsidiary, QString::number(account.Subsidiary()));
  }
}

void frmChkVoucherEntry::txtCategoryID_Validate(bool& cancel) {
  const QString typed = ATrim(ui_.txtCategoryID->text());
  // An empty category may be left for the moment; checkVoucher asks for it when categories are in
  // use.
  if (typed.isEmpty()) return;
  masters::clsAPType type;
  if (!type.Validate(typed)) {
    cancel = true;
    return;
  }
  ui_.txtCategoryID->setText(type.Code());
  ui_.txtCategory->setText(type.Description());
}

void frmChkVoucherEntry::cmdCategory_Click() {
  masters::clsAPType type;
  if (!type.Validate(ATrim(ui_.txtCategoryID->text()))) return;
  ui_.txtCategoryID->setText(type.Code());
  ui_.txtCategory->setText(type.Description());
  ui_.txtCategory->setFocus();
}

// ---------------------------------------------------------------- withholding

void frmChkVoucherEntry::grdWTax_EnterCell(bool& skip) {
  (void)skip;
  ui::ctlGrid* g = ui_.grdWTax;
  const qint16 row = g->Row();
  const qint16 col = g->Col();
  // Defaults go into empty cells only, so coming back to a cell does not replace what was typed.
  if (!g->GetText(row, col).isEmpty()) return;
  // The code and the rates default to the payee's. The gross is proposed in row 1 alone, because
  // it is the whole of payables and expenses together; proposed again in a second row it would be
  // taxed twice.
  if (col == wcATC) g->SetText(row, col, VendorATC);
  else if (col == wcRate) g->SetText(row, col, VendorWTXRate.toString());
  else if (col == wcVatRate) g->SetText(row, col, VendorVatRate.toString());
  else if (col == wcGross && row == 1)
    g->SetText(row, col, ui::gridAmountText(Value(ui_.txtAmountAP->text()) + Value(ui_.txtExpenses->text())));
}

void frmChkVoucherEntry::grdWTax_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdWTax;
  const qint16 row = g->Row();
  const QString text = g->TextEntry();
  switch (g->Col()) {
    case wcATC: {
      masters::clsTaxCode tax;
      if (!tax.Validate(text)) {
        cancel = true;
        break;
      }
      g->TextEntry(tax.TaxCode());
      g->SetText(row, wcDescription, tax.Description());
      // Choosing a code sets both rates again, the VAT to the payee's and the tax to the code's,
      // even over rates typed before. grdWTax_AfterValidate then computes the row from them.
      g->SetText(row, wcVatRate, VendorVatRate.toString());
      g->SetText(row, wcRate, tax.TaxPercent());
      // The tax's account: its own, else the withholding account of the
      // settings, so that its journal line always has an account.
      const QString gl = app::GetGLCodeByTaxCode(tax.TaxCode());
      g->SetText(row, wcGL, gl);
      g->SetText(row, wcGLTitle, app::GetAcctName(gl, QString()));
      break;
    }
    case wcGross:
      if (!text.trimmed().isEmpty() && !payables::ParseAmount(text)) {
        MsgBox(QStringLiteral("Invalid amount!"));
        cancel = true;
      }
      break;
    case wcVatRate:
      if (!payables::ParseRate(text)) {
        MsgBox(text + QStringLiteral(" is not a valid VAT rate."));
        cancel = true;
      }
      break;
    case wcRate:
      if (!payables::ParseRate(text)) {
        MsgBox(text + QStringLiteral(" is not a valid withholding rate."));
        cancel = true;
      }
      break;
    default:
      break;
  }
}

// An accepted gross, rate or tax code computes the row again.
void frmChkVoucherEntry::grdWTax_AfterValidate() {
  ui::ctlGrid* g = ui_.grdWTax;
  const qint16 col = g->Col();
  if (col == wcATC || col == wcGross || col == wcVatRate || col == wcRate) computeWTaxRow(g->Row());
  ComputeTaxGross();
}

// One rule for both voucher kinds: the VAT taken out of the gross, the tax
// withheld on the rest, each in centavos.
void frmChkVoucherEntry::computeWTaxRow(qint16 row) {
  ui::ctlGrid* g = ui_.grdWTax;
  const std::optional<Currency> gross = payables::ParseAmount(g->GetText(row, wcGross));
  if (!gross) return;
  // A rate that cannot be read counts as zero, so a row with a gross still gets its figures.
  const Currency vat = payables::ParseRate(g->GetText(row, wcVatRate)).value_or(Currency());
  const Currency rate = payables::ParseRate(g->GetText(row, wcRate)).value_or(Currency());
  // For example, a gross of 11,200.00 with 12 percent VAT and 2 percent tax gives a VAT of
  // 1,200.00, and 200.00 withheld on the remaining 10,000.00.
  const payables::InvoiceLineAmounts line = payables::ComputeInvoiceLine(*gross, vat, rate);
  g->SetText(row, wcVAT, ui::gridAmountText(line.vat));
  g->SetText(row, wcWheld, ui::gridAmountText(line.withheld));
  g->SetText(row, wcNet, ui::gridAmountText(line.net));
}

void frmChkVoucherEntry::ComputeTaxGross() {
  ui::ctlGrid* g = ui_.grdWTax;
  Currency gross, vat, withheld;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    // A row without a readable gross is left out of all three totals, so blank rows at the end of
    // the grid do no harm.
    if (!cvIsNumber(g->GetText(r, wcGross))) continue;
    gross += Value(g->GetText(r, wcGross));
    withheld += Value(g->GetText(r, wcWheld));
    vat += Value(g->GetText(r, wcVAT));
  }
  ui_.txtGross->setText(FormatAmount(gross));
  ui_.txtVAT->setText(ui::gridAmountText(vat));
  ui_.txtWheld->setText(ui::gridAmountText(withheld));
  // Tax withheld lowers what the check pays, so the CV amount, the check and the journal have to
  // follow each time.
  ComputeWithholdingTax();
}

// A stored voucher's rows, each in the row it was saved from.
void frmChkVoucherEntry::LoadWTax(const QList<CheckVoucherWTax>& rows) {
  ui::ctlGrid* g = ui_.grdWTax;
  qint16 next = 1;
  for (const CheckVoucherWTax& w : rows) {
    // A row number on file is used as it is; a row without one goes after the row before it.
    // Numbers 1, 3 and 0 land in rows 1, 3 and 4.
    const qint16 row = w.rowId > 0 ? w.rowId : next;
    next = qint16(row + 1);
    if (g->Rows() <= row) g->Rows(qint16(row + 1));
    // A VAT not on file is derived from the stored rate, a percent.
    Currency vat = w.vat;
    // Worked out only when there is a rate and a gross above zero: 1,120.00 at 12 gives 120.00. A
    // stored rate over 100 is not taken for a percent, and the VAT is then left at zero.
    if (vat.isZero() && !w.vatRate.isZero() && w.vatRate <= Currency(100) && w.gross > Currency())
      vat = payables::ComputeInvoiceLine(w.gross, w.vatRate, Currency()).vat;
    g->SetText(row, wcATC, w.taxCode);
    g->SetText(row, wcDescription, w.description);
    g->SetText(row, wcGross, ui::gridAmountText(w.gross));
    g->SetText(row, wcVatRate, w.vatRate.toString());
    g->SetText(row, wcVAT, ui::gridAmountText(vat));
    g->SetText(row, wcRate, w.rate.toString());
    g->SetText(row, wcWheld, ui::gridAmountText(w.withheld));
    g->SetText(row, wcNet, ui::gridAmountText(w.gross - w.withheld));
    const QString gl = app::GetGLCodeByTaxCode(w.taxCode);
    g->SetText(row, wcGL, gl);
    g->SetText(row, wcGLTitle, app::GetAcctName(gl, QString()));
  }
  ComputeTaxGross();
}

void frmChkVoucherEntry::chkTaxPayment_Click() {
  // Hides the page without emptying it. Tax already entered there still counts, and checkVoucher
  // refuses a tax payment that has any.
  ui_.tabVoucher->setTabVisible(pgWTax, !ui_.chkTaxPayment->isChecked());
}

// ---------------------------------------------------------------- journal and particulars

void frmChkVoucherEntry::addJournalLine(const QString& code, const QString& dept, const QString& description,
                                        Currency debit, Currency credit, const QString& subsidiary) {
  auto* item = new QTreeWidgetItem(ui_.lvwAccounts);
  item->setText(jcCode, code);
  item->setText(jcDept, dept);
  item->setText(jcDescription, description);
  // The credit decides the side: when it is not zero, the debit is not shown, so a caller passes
  // one amount and leaves the other at zero. With both at zero the line shows a debit of zero.
  const bool isCredit = !credit.isZero();
  item->setText(jcDebit, isCredit ? QString() : FormatAmount(debit));
  item->setText(jcCredit, isCredit ? FormatAmount(credit) : QString());
  item->setText(jcSubsidiary, subsidiary);
  item->setTextAlignment(jcDebit, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(jcCredit, Qt::AlignRight | Qt::AlignVCenter);
}

// The journal from the pages, in four groups: payables by account, the
// expenses, the taxes by account, and the bank line last.
void frmChkVoucherEntry::FillAccountEntries() {
  // The stored journal of a finished voucher is shown as it is. For the others the list is emptied
  // and built again on each call, so nothing may be kept in it that the pages do not hold.
  if (!readOnly_.isEmpty()) return;
  ui_.lvwAccounts->clear();
  // Keeps the accounts in the order they first appear in the list, because a QHash gives them back
  // in no fixed order.
  QStringList accounts;
  QHash<QString, Currency> sums;
  for (int i = 0; i < ui_.lvwVoucher->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ui_.lvwVoucher->topLevelItem(i);
    if (!cvIsNumber(item->text(vcToPay))) continue;
    const QString acct = item->text(vcAcct);
    if (!sums.contains(acct)) accounts << acct;
    sums[acct] += Value(item->text(vcToPay));
  }
  for (const QString& acct : accounts) {
    // A voucher of 1,000.00 and a credit memo of -300.00 on the same account make one debit of
    // 700.00. A sum below zero is turned around and credited.
    const Currency s = sums.value(acct);
    addJournalLine(acct, QString(), app::GetAcctName(acct, QString()), s < Currency() ? Currency() : s,
                   s < Currency() ? -s : Currency());
  }
  ui::ctlGrid* g = ui_.grdAccounts;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const Currency amount = Value(g->GetText(r, ecAmount));
    if (amount.isZero()) continue;
    addJournalLine(g->GetText(r, ecCode), g->GetText(r, ecDept), g->GetText(r, ecDescription),
                   amount > Currency() ? amount : Currency(), amount < Currency() ? -amount : Currency(),
                   g->GetText(r, ecSubsidiary));
  }
  // Tested on the rounded total, so a voucher with nothing withheld gets no tax lines at all.
  if (!Value(ui_.txtWheld->text()).round2().isZero()) {
    QList<payables::TaxLine> perRow;
    ui::ctlGrid* t = ui_.grdWTax;
    for (qint16 r = 1; r < t->Rows(); ++r)
      if (cvIsNumber(t->GetText(r, wcWheld))) perRow.append({t->GetText(r, wcGL), Value(t->GetText(r, wcWheld))});
    // Rows with the same account are added into one credit, so two tax codes that share an account
    // make a single journal line.
    for (const payables::TaxLine& line : payables::GroupTaxLines(perRow))
      addJournalLine(line.account, QString(), app::GetAcctName(line.account, QString()), Currency(), line.credit);
  }
  // This line balances the journal, because the check was worked out from the other pages: debits
  // of 10,500.00 stand against 200.00 of tax and 10,300.00 from the bank.
  const Currency check = Value(ui_.txtCheckAmount->text());
  addJournalLine(BankAccountCode, QString(), app::GetAcctName(BankAccountCode, QString()), Currency(), check);
  // A bank line of zero still credits the bank (no debit shown).
  if (check.isZero()) {
    QTreeWidgetItem* bankLine = ui_.lvwAccounts->topLevelItem(ui_.lvwAccounts->topLevelItemCount() - 1);
    bankLine->setText(jcDebit, QString());
    bankLine->setText(jcCredit, FormatAmount(check));
  }
}

// The particulars from the vouchers paid: their rows are read at once.
void frmChkVoucherEntry::GetCVParticular() {
  if (!readOnly_.isEmpty()) return;
  struct Paid {
    QString apv;
    QString invoices;
    bool full = true;
  };
  QList<Paid> paid;
  for (int i = 0; i < ui_.lvwVoucher->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ui_.lvwVoucher->topLevelItem(i);
    if (Value(item->text(vcToPay)).isZero()) continue;
    // Paid in full when nothing is left in the balance column. A plain tick leaves that blank,
    // which reads as zero; a lower amount leaves the rest there and makes it a partial payment.
    paid.append({item->text(vcAPV), item->text(vcInvoice), Value(item->text(vcAfter)).isZero()});
  }
  struct Row {
    QString particular, number;
    QVariant typeDescription;
  };
  QHash<QString, Row> rows;
  if (!paid.isEmpty()) {
    // One question mark for each voucher, so the numbers travel as parameters and a single query
    // reads them all.
    QStringList marks;
    db::Params params;
    for (const Paid& p : paid) {
      marks << QStringLiteral("?");
      params.add(p.apv);
    }
    const auto rs = DBConnection().OpenRecordset(
        QStringLiteral("SELECT a.Voucher, a.Particular, COALESCE(a2.PrintVoucher, a.Voucher), t.Description "
                       "FROM AP a LEFT JOIN AP2 a2 ON a2.Voucher = a.Voucher LEFT JOIN APTYPE t ON t.Code = a.APType "
                       "WHERE a.Voucher IN (") +
            marks.join(u',') + u')',
        params);
    for (auto r = rs; !r.Eof(); r.MoveNext())
      rows.insert(r.Text(0).trimmed().toUpper(), Row{r.Text(1), r.Text(2).trimmed(), r.Value(3)});
  }
  const auto& p = Parameters();
  const bool telm = app::Client == QLatin1String("TELM");
  QStringList phrases;
  int count = 0;
  QString firstParticular;
  bool firstFull = true;
  // Goes through the list again and not through the query's rows, whose order is not fixed, so the
  // phrases stand in the order the clerk sees.
  for (const Paid& v : paid) {
    const auto found = rows.constFind(v.apv.trimmed().toUpper());
    // A voucher the query did not return is left out of the text, though it is still paid.
    if (found == rows.constEnd()) continue;
    const QString kind = v.full ? QStringLiteral("FULL PAYMENT FOR ") : QStringLiteral("PARTIAL PAYMENT FOR ");
    QString phrase;
    if (telm && !v.invoices.trimmed().isEmpty()) {
      // Named by its invoices, such a voucher gets no payable type added: the loop goes on to the
      // next one from here.
      phrases << kind + QStringLiteral("INVOICE NO. ") + v.invoices;
      continue;
    }
    if (telm) {
      phrase = kind + QStringLiteral("APV NO. ") + v.apv;
    } else if (p.UsePrintVoucher()) {
      // Counted in this branch alone, so the test for a single voucher at the end can hold only
      // with UsePrintVoucher on. The first voucher's own text is kept for it.
      if (++count == 1) {
        QString first = found->particular;
        while (first.endsWith(u' ')) first.chop(1);
        firstParticular = first;
        firstFull = v.full;
      }
      phrase = kind + QStringLiteral("APV NO. ") + (found->number.isEmpty() ? v.apv : found->number);
    } else {
      phrase = kind + QStringLiteral("APV NO. ") + v.apv;
    }
    if (!found->typeDescription.isNull())
      phrase += QStringLiteral(" FOR ") + found->typeDescription.toString().trimmed();
    phrases << phrase;
  }
  // One voucher paid in full can lend its own particulars, if the settings allow it. Otherwise the
  // phrases are joined, as in "FULL PAYMENT FOR APV NO. 101; PARTIAL PAYMENT FOR APV NO. 102."
  if (p.CVParticularsFromAP() && count == 1 && firstFull) ui_.txtCVParticular->setPlainText(firstParticular + u'.');
  else ui_.txtCVParticular->setPlainText(phrases.join(QStringLiteral("; ")) + u'.');
}

// ---------------------------------------------------------------- bank, check and numbers

void frmChkVoucherEntry::takeBank(const QString& description, const QString& account, double checkNum, qint16 bankID) {
  ui_.txtBank->setText(description);
  BankAccountCode = account;
  BankCheckNum = checkNum;
  BankID = bankID;
  // Check numbers run by bank, so a new bank brings its own next number in place of the one shown.
  // BankID and BankCheckNum therefore have to be set before this line.
  ui_.txtCheckNo->setText(GetNextCheckNo(DBConnection(), BankID, qint64(BankCheckNum), app::CheckNoFormat));
  FillAccountEntries();  // the bank line credits the new bank's account
}

void frmChkVoucherEntry::cmdCashInBank_Click() {
  bank::clsBank bank;
  if (bank.Validate(QString())) {
    takeBank(bank.Description(), bank.AccountCode(), bank.CheckNum(), qint16(bank.BankID()));
    ui_.txtCheckNo->setFocus();
  } else {
    ui_.txtBank->setFocus();
  }
}

// The text in the field names the bank: the chosen bank's name keeps it
// (and the check number typed); another text is looked up as a new choice
// (a code, or the start of a name).
void frmChkVoucherEntry::txtBank_Validate(bool& cancel) {
  const QString typed = ATrim(ui_.txtBank->text());
  // Passing through the empty field asks nothing: "..." picks a bank, and
  // the save refuses a voucher without one.
  if (typed.isEmpty()) return;
  // Without this test, just passing through the field would take the bank afresh, and takeBank
  // would put a new number over the check number typed.
  if (BankID != 0) {
    bank::clsBank current;
    current.Search(QString::number(BankID));
    if (current.Found() && typed.compare(current.Description().trimmed(), Qt::CaseInsensitive) == 0) return;
  }
  bank::clsBank bank;
  if (!bank.Validate(typed)) {
    cancel = true;
    return;
  }
  takeBank(bank.Description(), bank.AccountCode(), bank.CheckNum(), qint16(bank.BankID()));
}

void frmChkVoucherEntry::txtCheckNo_GotFocus() {
  ui_.txtCheckNo->selectAll();
  // Builds the journal again on the way in, so that its bank line shows the account and the amount
  // as they now stand.
  FillAccountEntries();
}

void frmChkVoucherEntry::txtCheckNo_Validate(bool& cancel) {
  // DatedCheck goes to false once the clerk confirms an undated, unnumbered check, and neither
  // number nor date is asked for after that. Clear_Values sets it back to true, and LoadCheck
  // takes it from the stored check.
  if (!DatedCheck) return;
  const QString typed = ATrim(ui_.txtCheckNo->text());
  if (typed.isEmpty()) {
    // No is the default answer. It falls through to the test below, where an empty number reads as
    // 0 and is refused.
    if (MsgBox(QStringLiteral("Are you preparing an undated, unnumbered check?"),
               vbYesNo + vbQuestion + vbDefaultButton2) == vbYes) {
      DatedCheck = false;
      ui_.txtCheckDate->clear();
      return;
    }
  }
  // A number the format would write as zeros is no check number.
  if (!database::isAllDigits(typed) || typed.size() > 18 || typed.toLongLong() == 0) {
    MsgBox(kCVEntryInvalidCheckNo, vbExclamation);
    cancel = true;
    return;
  }
  // The limit of 18 digits tested above keeps this conversion from overflowing, since a 64-bit
  // number holds any value of that length.
  ui_.txtCheckNo->setText(database::formatNumber(typed.toLongLong(), app::CheckNoFormat));
  // Asked with the number as formatted, because that is the text the save sends. CheckID goes
  // along so that this voucher's own check can be told from another one.
  const QString used = usedCheckNumberMessage(DBConnection(), BankID, ui_.txtCheckNo->text(), CheckID);
  if (!used.isEmpty()) {
    MsgBox(used, vbExclamation, QStringLiteral("Disbursement Voucher"));
    cancel = true;
  }
}

void frmChkVoucherEntry::txtCheckDate_GotFocus() {
  // The CV date is only a default: a date already in the field stays, even if the CV date changes
  // later.
  if (DatedCheck && ui_.txtCheckDate->text().trimmed().isEmpty())
    ui_.txtCheckDate->setText(dates::shownDate(ui_.dtpCVDate->date()));
}

void frmChkVoucherEntry::txtCheckDate_Validate(bool& cancel) {
  if (!DatedCheck) return;
  const QString typed = ui_.txtCheckDate->text().trimmed();
  const QDate d = dates::parseDate(typed);
  if (!d.isValid()) {
    MsgBox(QStringLiteral("Check Date: Invalid date!"), vbExclamation);
    cancel = true;
    return;
  }
  // Both tests are made before either answer is used, so the second one runs even when the first
  // has failed.
  const bool inPeriod = app::ValidPeriodDate(d, dates::period(ui_.dtpCVDate->date()));
  const bool valid = app::ValidDate(typed);
  if (!inPeriod || !valid) {
    cancel = true;
    return;
  }
  ui_.txtCheckDate->setText(dates::shownDate(d));
}

void frmChkVoucherEntry::txtCheckPayee_GotFocus() {
  // Fills an empty field only, so that a check made out to somebody else keeps the name typed.
  if (ui_.txtCheckPayee->text().trimmed().isEmpty()) ui_.txtCheckPayee->setText(ui_.txtCVPayee->text());
}

void frmChkVoucherEntry::txtCheckAmount_GotFocus() {
  ui_.txtCheckAmount->setText(FormatAmount(Value(ui_.txtCVAmount->text())));
}

void frmChkVoucherEntry::txtCheckAmount_Validate(bool& cancel) {
  if (!ui::AmountBoxTakes(ui_.txtCheckAmount)) {
    cancel = true;
    return;
  }
  const QString text = ui_.txtCheckAmount->text();
  if (cvIsNumber(text)) ui_.txtCheckAmount->setText(FormatAmount(Value(text)));
  if (Value(ui_.txtCVAmount->text()).isZero()) ui_.txtCVAmount->setText(ui_.txtCheckAmount->text());
}

void frmChkVoucherEntry::txtCVNO_Validate(bool& cancel) {
  // Judges only a number typed for a new voucher. A stored voucher keeps its number, and a
  // disabled box holds "NEW" or a preview.
  if (!ui_.txtCVNO->isEnabled() || forms::IsLocked(ui_.txtCVNO) || TransType_ != QLatin1String("NEW") ||
      !storedCVNo_.isEmpty())
    return;
  QString typed = ATrim(ui_.txtCVNO->text());
  if (database::isAllDigits(typed) && typed.size() <= 18) {
    // Brought to the voucher format first, so that the search for a number already taken compares
    // it as it would be stored. Text that is not all digits is searched for as typed.
    typed = database::formatNumber(typed.toLongLong(), Parameters().CVFormat());
    ui_.txtCVNO->setText(typed);
  }
  const QString taken = takenCVNumberMessage(DBConnection(), typed);
  if (!taken.isEmpty()) {
    MsgBox(taken, vbInformation);
    cancel = true;
  }
}

void frmChkVoucherEntry::dtpCVDate_Validate(bool& cancel) {
  // Answer 2 is a closed period. checkVoucher makes the same test again, since the book can be
  // closed while the voucher is open here.
  if (ledger::clsPeriod().CheckPeriodDate(ui_.dtpCVDate->date(), 1) == 2) {
    MsgBox(ledger::clsPeriod::ClosedMessage(ui_.dtpCVDate->date(), 1), vbInformation);
    cancel = true;
    return;
  }
  // The printed number is drawn by the voucher's date, so a new date needs a new preview. A stored
  // voucher already has its number.
  if (Parameters().UsePrintCVNo() && TransType_ == QLatin1String("NEW") && storedCVNo_.isEmpty()) DisplayPrintCVNo();
}

// The printed number the voucher would take: a preview in place of "NEW"
// (a typed CV number is never replaced); the save draws it again.
void frmChkVoucherEntry::DisplayPrintCVNo() {
  if (ui_.txtCVNO->isEnabled()) return;
  QString printed, year, month, series;
  // The year, month and series of the preview are dropped. The fields of similar name stay empty
  // for a new voucher, so a number that was only shown is not sent to the save.
  app::GetNextPrintCVNo(printed, year, month, series, ui_.dtpCVDate->date(), QString());
  ui_.txtCVNO->setText(printed);
}

// ---------------------------------------------------------------- saving

void frmChkVoucherEntry::SaveVoucherAndValidate(bool print) {
  if (!readOnly_.isEmpty()) return;
  // Has to come before the journal is built, because FillAccountEntries copies this mark into the
  // lines, and checkVoucher uses it there to ask for departments.
  FillSubsidiaryColumn();
  // What is saved is the journal of the pages as they are now.
  FillAccountEntries();
  if (!checkVoucher()) return;
  SavedCheckVoucher saved;
  if (!SaveVoucher(saved)) return;
  // Tells Form_QueryUnload that nothing is left to save, so the window closes below without the
  // question about changes.
  TransType_.clear();
  // The voucher is saved: a failed print is told, and the window closes.
  if (print && BankID != 0)
    forms::RunHandler(name(), QStringLiteral("SaveVoucherAndValidate"), [&] {
      // The same number is given as the first and the last, so one check is printed and not a
      // range.
      ui::rptChkPrintingBank(BankID, ui_.txtCheckNo->text().trimmed(), ui_.txtCheckNo->text().trimmed());
    });
  Unload();
}

// The checks before the save, in order; the first that fails says why.
bool frmChkVoucherEntry::checkVoucher() {
  const auto& p = Parameters();
  if (ledger::clsPeriod().CheckPeriodDate(ui_.dtpCVDate->date(), 1) == 2) {
    MsgBox(ledger::clsPeriod::ClosedMessage(ui_.dtpCVDate->date(), 1), vbInformation);
    return false;
  }
  // Credit memos or tax that use up the whole payment end here, since a check cannot be written
  // for nothing or less.
  if (ui_.txtCVAmount->text().trimmed().isEmpty() || Value(ui_.txtCVAmount->text()) <= Currency()) {
    MsgBox(QStringLiteral("The CV amount must be greater than zero."), vbExclamation);
    return false;
  }
  ui::ctlGrid* g = ui_.grdAccounts;
  // Looks at the rows of the grid, also those without an amount, which do not get into the
  // journal. The journal's own lines are tested for the same thing further down.
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, ecSubsidiary) == QLatin1String("1") && g->GetText(r, ecDept).trimmed().isEmpty()) {
      MsgBox(QStringLiteral("Please select a department for account ") + g->GetText(r, ecCode) + u'.', vbInformation);
      return false;
    }
  QTreeWidget* j = ui_.lvwAccounts;
  for (int i = 0; i < j->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* line = j->topLevelItem(i);
    // A missing account is let pass only on a line without an amount. The line number told to the
    // clerk counts from 1, as the list shows it.
    if (line->text(jcCode).trimmed().isEmpty() &&
        (!Value(line->text(jcDebit)).isZero() || !Value(line->text(jcCredit)).isZero())) {
      MsgBox(QStringLiteral("Please enter an account for line #%1.").arg(i + 1), vbInformation);
      return false;
    }
  }
  if (p.EnablePayableTypeEntryInAP() && ui_.txtCategoryID->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please select a category."), vbExclamation);
    ui_.txtCategoryID->setFocus();
    return false;
  }
  if (Value(ui_.txtCVAmount->text()).round2() != Value(ui_.txtCheckAmount->text()).round2()) {
    MsgBox(QStringLiteral("CV amount and total check amount do not tally! Please check."), vbExclamation,
           QStringLiteral("CDB"));
    return false;
  }
  if (ATrim(ui_.txtBank->text()).isEmpty()) {
    MsgBox(QStringLiteral("Bank Account is blank."), vbExclamation, QStringLiteral("CDB"));
    return false;
  }
  // A dated check carries its date: the CV date unless another was typed.
  if (BankID != 0 && DatedCheck) {
    // Needed here because the clerk can save without entering the check date field, and its
    // default is filled in only when it takes the focus.
    if (ui_.txtCheckDate->text().trimmed().isEmpty()) ui_.txtCheckDate->setText(dates::shownDate(ui_.dtpCVDate->date()));
    if (!dates::parseDate(ui_.txtCheckDate->text().trimmed()).isValid()) {
      MsgBox(QStringLiteral("Check Date: Invalid date!"), vbExclamation);
      ui_.tabVoucher->setCurrentIndex(pgCheck);
      ui_.txtCheckDate->setFocus();
      return false;
    }
  }
  Currency debits, credits;
  for (int i = 0; i < j->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* line = j->topLevelItem(i);
    debits += Value(line->text(jcDebit));
    credits += Value(line->text(jcCredit));
    if (line->text(jcSubsidiary) == QLatin1String("1") && line->text(jcDept).trimmed().isEmpty()) {
      MsgBox(QStringLiteral("Please select a department for account ") + line->text(jcCode) + u'.', vbInformation);
      return false;
    }
  }
  // No tolerance is given: a difference of a single centavo refuses the voucher.
  if (debits != credits) {
    MsgBox(kCVEntryNotTally, vbExclamation);
    return false;
  }
  if (ATrim(ui_.txtVendorID->text()).isEmpty()) {
    MsgBox(QStringLiteral("Please select the vendor for this voucher."), vbInformation);
    return false;
  }
  // This test and the next are the two sides of one rule. Without the tick, the expenses hold no
  // tax account; with it, nothing may be withheld.
  if (!ui_.chkTaxPayment->isChecked() && WithTaxAccountInExpenseTab()) {
    MsgBox(QStringLiteral("Tax account is not allowed on the Expenses entry."), vbInformation);
    return false;
  }
  if (ui_.chkTaxPayment->isChecked() && Value(ui_.txtWheld->text()) > Currency()) {
    MsgBox(QStringLiteral("Withhlding tax entry should be empty for tax payments."), vbInformation);
    return false;
  }
  // The codes again, as the files hold them now: another user may have
  // removed one since it was typed.
  auto missing = [](const QString& text) {
    MsgBox(text, vbExclamation);
    return false;
  };
  masters::clsVendor vendor;
  vendor.Search(ATrim(ui_.txtVendorID->text()));
  if (!vendor.Found())
    return missing(QStringLiteral("Vendor ID %1 does not exist.").arg(ATrim(ui_.txtVendorID->text())));
  for (int i = 0; i < j->topLevelItemCount(); ++i) {
    const QString code = j->topLevelItem(i)->text(jcCode).trimmed();
    if (code.isEmpty()) continue;
    masters::clsAccount account;
    account.Search(code, QStringLiteral("ALL"));
    if (!account.Found()) return missing(QStringLiteral("Account %1 on line #%2 does not exist.").arg(code).arg(i + 1));
  }
  ui::ctlGrid* t = ui_.grdWTax;
  for (qint16 r = 1; r < t->Rows(); ++r) {
    const QString code = t->GetText(r, wcATC).trimmed();
    // Skips the rows that entryFromForm leaves out too, so a code without any amount does not hold
    // up the save.
    if (code.isEmpty() || (Value(t->GetText(r, wcGross)).isZero() && Value(t->GetText(r, wcWheld)).isZero())) continue;
    masters::clsTaxCode tax;
    tax.Search(code);
    if (!tax.Found()) return missing(QStringLiteral("Tax code %1 on line #%2 does not exist.").arg(code).arg(r));
  }
  return true;
}

// The voucher as the form holds it.
CheckVoucherEntry frmChkVoucherEntry::entryFromForm() const {
  const auto& p = Parameters();
  CheckVoucherEntry e;
  // Empty for a new voucher, which is how the save can tell it from a change. A number goes in
  // typedCVNo only with manual numbering and an enabled box, so that "NEW" or a preview is not
  // taken for one.
  e.cvNo = storedCVNo_;
  if (storedCVNo_.isEmpty() && p.EnableManualEntryCvNumber() && ui_.txtCVNO->isEnabled())
    e.typedCVNo = ATrim(ui_.txtCVNO->text());
  // Sent back as it was loaded, so the save can compare it with the stored voucher. It is 0 for a
  // new one.
  e.rowVersion = rowVersion_;
  e.printed = printed_;
  e.year = year_;
  e.month = month_;
  e.series = series_;
  e.cvDate = ui_.dtpCVDate->date();
  e.vendorID = ATrim(ui_.txtVendorID->text());
  e.payee = ui_.txtCVPayee->text();
  e.particular = ui_.txtCVParticular->toPlainText();
  e.amount = Value(ui_.txtCVAmount->text());
  if (p.EnablePayableTypeEntryInAP()) e.apType = qint16(ui_.txtCategoryID->text().trimmed().toInt());
  e.variousDr = VariousDr;
  e.userCode = app::UserCode;
  e.bankID = BankID;
  e.bankAccount = BankAccountCode;
  e.checkID = CheckID;
  e.datedCheck = DatedCheck;
  // An undated check goes without number and date, whatever the two boxes still show.
  if (DatedCheck) {
    e.checkNo = ATrim(ui_.txtCheckNo->text());
    e.checkDate = dates::parseDate(ui_.txtCheckDate->text().trimmed());
  }
  // A check is written to the voucher's payee unless another is typed.
  e.checkPayee = ui_.txtCheckPayee->text().trimmed().isEmpty() ? ui_.txtCVPayee->text() : ui_.txtCheckPayee->text();
  e.checkAmount = Value(ui_.txtCheckAmount->text());
  for (int i = 0; i < ui_.lvwVoucher->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ui_.lvwVoucher->topLevelItem(i);
    const Currency amount = Value(item->text(vcToPay));
    // Ticked or not, a row counts as paid by its amount. The test is for zero, so credit memos,
    // which are below it, go along and lower what the check pays.
    if (!amount.isZero()) e.payments << CheckVoucherPayment{item->text(vcAPV), amount, item->text(vcAcct)};
  }
  for (int i = 0; i < ui_.lvwAccounts->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* l = ui_.lvwAccounts->topLevelItem(i);
    e.lines << CheckVoucherLine{l->text(jcCode), l->text(jcDept), l->text(jcDescription), Value(l->text(jcDebit)),
                                Value(l->text(jcCredit))};
  }
  ui::ctlGrid* t = ui_.grdWTax;
  for (qint16 r = 1; r < t->Rows(); ++r) {
    CheckVoucherWTax w;
    // Keeps the row's place in the grid, so that LoadWTax can put it back there. Blank rows are
    // left out, and the numbers may therefore have gaps.
    w.rowId = r;
    w.taxCode = t->GetText(r, wcATC);
    w.description = t->GetText(r, wcDescription);
    w.gross = Value(t->GetText(r, wcGross));
    w.vatRate = Value(t->GetText(r, wcVatRate));
    w.vat = Value(t->GetText(r, wcVAT));
    w.rate = Value(t->GetText(r, wcRate));
    w.withheld = Value(t->GetText(r, wcWheld));
    if (!w.gross.isZero() || !w.withheld.isZero()) e.wtax << w;
  }
  return e;
}

// Saves the voucher the form holds. True once committed; false after a
// refusal or an error, with nothing written and the entry left as it was.
bool frmChkVoucherEntry::SaveVoucher(SavedCheckVoucher& saved) {
  // Read again so that entryFromForm decides by the settings in force now, such as manual
  // numbering and categories.
  Parameters().LoadParameters();
  bool refused = false;
  const bool ran = forms::RunHandler(name(), QStringLiteral("SaveVoucher"), [&] {
    try {
      // Lives inside the try block, so the hourglass is gone before a refusal shows its message.
      forms::Hourglass busy;
      saved = saveCheckVoucher(DBConnection(), entryFromForm());
    } catch (const CheckVoucherRefusal& r) {
      MsgBox(r.text, r.notice ? vbInformation : vbExclamation);
      // The refusal is dealt with inside the handler, which then ends normally and reports that it
      // ran. This flag is what tells SaveVoucher that nothing was saved.
      refused = true;
      // A check number taken meanwhile: the bank's next free one is offered.
      if (r.text.startsWith(QStringLiteral("Check Number ")) && BankID != 0) {
        // The refusal is recognised by how its text begins, so that wording and the test have to
        // stay alike. The bank is read again for its current last number. The new number is only
        // offered: the clerk has to save once more.
        bank::clsBank bank;
        bank.Search(QString::number(BankID));
        if (bank.Found())
          ui_.txtCheckNo->setText(GetNextCheckNo(DBConnection(), BankID, qint64(bank.CheckNum()), app::CheckNoFormat));
      }
    }
  });
  if (!ran || refused) return false;
  MsgBox(QStringLiteral("Voucher successfully saved as ") + saved.shown() + u'.', vbInformation);
  return true;
}

void frmChkVoucherEntry::cmdOption3_Click() {
  // Rows are deleted on the expenses page only; on the others the button does nothing.
  if (ui_.tabVoucher->currentIndex() != pgExpenses) return;
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  // Row 0 is the heading and must stay. With no row in hand there is nothing to remove.
  if (row < 1 || row >= g->Rows()) return;
  g->RemoveRow(row);
  // Removing a row does not pass through the grid's validation, so the totals and the journal have
  // to be brought up to date here.
  RefreshExpenseTotals();
}

// "&Close" asks before unsaved work goes, as Esc and the close box do.
void frmChkVoucherEntry::cmdOption2_Click() { Unload(); }

}  // namespace orv::disbursements
