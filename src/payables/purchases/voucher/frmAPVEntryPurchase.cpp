/*
 * Takes the pick lists' documents, or one saved voucher, through a modal dialog and turns them
 * into a payables voucher. Form_Load fills the references grid through LoadRR for a new voucher or
 * LoadVoucher for a saved one; a changed reference is refigured by GridComputeInvoiceAmount, and
 * UpdateAccountEntries then has BuildPurchaseJournal make new lines that writeJournal puts in the
 * journal grid. The cells themselves hold the entry's figures, so the checks and the save read
 * them back from the grids. The rest is kept in s_, which must be reset before the form is shown;
 * its counter s_.quiet tells the form's own writes from the clerk's edits. Saving runs
 * checkVoucher first and hands payables::saveVoucher the entry with a callback that marks or
 * releases the source documents.
 */
#include "payables/purchases/voucher/frmAPVEntryPurchase.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "ledger/clsPeriod.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/payees/clsTaxCode.h"
#include "masters/payees/clsVendor.h"
#include "payables/VoucherLines.h"
#include "payables/VoucherSave.h"
#include "payables/purchases/IInvHeader.h"
#include "payables/purchases/PurchaseJournal.h"
#include "payables/purchases/clsInvHeader.h"
#include "payables/purchases/clsRR.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "platform/runtime/DateText.h"
#include "platform/db/Bulk.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "ui/AmountEntry.h"
#include "ui/ListCells.h"
#include "ui/ctlGrid.h"
#include "ui/modReportPrints.h"

namespace orv::purchases {

using app::APAcct;
using app::ATrim;
using app::DBConnection;
using app::FormatAmount;
using app::Parameters;
using app::Value;
using forms::MsgBox;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbQuestion;
using forms::vbYes;
using forms::vbYesNo;

namespace {

// The references grid.
enum PurchaseInvoiceCol : qint16 {
  // pvMark holds the row's number and also tells that the row is taken, since GetNextRow looks for
  // the first empty mark. Several columns get zero width in InitGridInvoice and still matter: the
  // record numbers, the debit department, the purchase type and the billed VAT are read back from
  // them for the journal or the save. pvCount sets the grid's column count, so a new column goes
  // before it.
  pvMark = 0, pvID, pvClass, pvDrCode, pvInvoice, pvRR, pvPO, pvDate, pvAmount, pvFree, pvRecord, pvFreeRecord,
  pvDiscount, pvDiscountRR, pvVatRate, pvVAT, pvRRAmount, pvTaxable, pvATC, pvATCDesc, pvTaxRate, pvWithheld, pvNet,
  pvLocation, pvDrDept, pvITX, pvPurchaseType, pvVatBilled, pvCount
};
// The journal grid.
enum PurchaseAccountCol : qint16 { paCode = 1, paDept, paDescription, paDebit, paCredit, paSubsidiary, paTitle, paCount };
// The advances list.
enum PurchaseAdvanceCol { adNo = 0, adVoucher, adDate, adAmount, adOutstanding, adApply, adBalance, adSource, adCount };

// These tell the two modes apart in s_.TransType. Form_Load also writes "NEW" into the voucher
// box, and that text is what lets a new voucher pass checkVoucher's test for a blank number.
const QString kPurchaseNew = QStringLiteral("NEW");
const QString kPurchaseEdit = QStringLiteral("EDIT");

// The grids hold dates as text, and this pair converts both ways. A date that is not valid becomes
// an empty cell.
QString purchaseDateText(const QDate& d) { return d.isValid() ? dates::shownDate(d) : QString(); }
QDate purchaseDateOf(const QString& text) { return dates::parseDate(text.trimmed()); }

bool purchaseIsNumeric(const QString& text) { return payables::ParseAmount(text, true).has_value(); }

// The VAT rate a saved row's amounts imply, in whole percent (halves to
// even): VAT / (amount - VAT) x 100; 0 when nothing is left to divide by.
Currency purchaseImpliedRate(Currency amount, Currency vat) {
  // Both amounts are scaled integers, so the scale cancels in the division and the quotient is
  // whole percent. 128 bits keep the product with 100 from overflowing. An amount of 1,120 with
  // VAT of 120 leaves 1,000 as divisor: 12,000 / 1,000 gives 12.
  const __int128 num = __int128(vat.raw()) * 100;
  __int128 den = __int128(amount.raw()) - vat.raw();
  if (den == 0) return Currency();
  __int128 n = num;
  // With the divisor made positive, the sign of the result rests on the numerator alone, which the
  // rounding below relies on.
  if (den < 0) {
    den = -den;
    n = -n;
  }
  __int128 q = n / den, r = n % den;
  // C++ division cuts toward zero, so a negative remainder is turned into a floor with a positive
  // remainder. For -25 / 2 the pair -12 and -1 becomes -13 and 1, and the next step can treat both
  // signs alike.
  if (r < 0) {
    --q;
    r += den;
  }
  // Rounds up above one half, and at exactly one half only from an odd quotient: 12.5 stays 12,
  // 13.5 becomes 14, and the -13 with half a remainder left from -12.5 becomes -12.
  if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
  return Currency::fromUnits(qint64(q));
}

// What the form writes itself is not the clerk's edit.
struct PurchaseQuiet {
  // A counter rather than a flag, because the guards nest: Form_Load holds one while Clear_Values
  // and the loaders take their own, and the end of an inner one must not let changes count again.
  // The destructor lowers the count on early returns and exceptions too. The counter must outlive
  // the guard, which keeps a reference to it.
  explicit PurchaseQuiet(int& n) : n_(n) { ++n_; }
  ~PurchaseQuiet() { --n_; }
  int& n_;
};

// Every key the clerk presses marks the entry changed; letters typed into
// a text box become capitals; the voucher and payee boxes drop apostrophes;
// F10 in the payee box opens the payee file.
class PurchaseKeys : public QObject {
 public:
  // The filter is a child of the object given as parent, so it goes when the window does. The
  // widgets are held only to compare them with the event's receiver and, for the window, to serve
  // as parent of the payee file's form.
  PurchaseKeys(QObject* parent, std::function<void()> changed, QWidget* vendor, QWidget* voucher, QWidget* window)
      : QObject(parent), changed_(std::move(changed)), vendor_(vendor), voucher_(voucher), window_(window) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // F10 is consumed before changed_ is called, so looking into the payee file does not by itself
    // mark the entry as changed.
    if (o == vendor_ && k->key() == Qt::Key_F10) {
      forms::RunHandler(QStringLiteral("frmAPVEntryPurchase"), QStringLiteral("txtVendorID_KeyDown"),
                        [this] { app::openForm(QStringLiteral("frmBuildVendors"), window_); });
      return true;
    }
    changed_();
    const QString t = k->text();
    if ((o == vendor_ || o == voucher_) && t == QLatin1String("'")) return true;
    // Instead of altering the event, a new one with the capital is sent to the same box and the
    // original is swallowed. The new event passes through this filter again, where a capital no
    // longer meets this test and goes on to the box. sendEvent delivers at once, so the event can
    // live on the stack.
    if (qobject_cast<QLineEdit*>(o) && t.size() == 1 && t[0].isLower()) {
      QKeyEvent upper(QEvent::KeyPress, k->key(), k->modifiers(), t.toUpper());
      QCoreApplication::sendEvent(o, &upper);
      return true;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> changed_;
  QWidget* vendor_;
  QWidget* voucher_;
  QWidget* window_;
};

// What the journal's lines need of the chart: each account's title and
// subsidiary setting, each cost center's name, by upper-case code; read in
// one statement each (codes compare without regard to case).
struct PurchaseChart {
  struct Account {
    QString title;
    // With 1 the account takes a department; with another value the department cell cannot be
    // entered. A null in the chart is read as 0 and so bars the department.
    qint16 subsidiary = 0;
  };
  QHash<QString, Account> accounts;
  QHash<QString, QString> centres;
};

// Collects the distinct codes of the journal first and then asks once for accounts and once for
// cost centers; a list without codes costs no query. A code that is not on file simply has no
// entry in the result, so callers must compare a lookup with the end of the hash before using it.
PurchaseChart purchaseChartOf(db::Connection& c, const PurchaseJournal& journal) {
  PurchaseChart chart;
  QStringList codes, centres;
  for (const PurchaseJournalLine& l : journal.lines) {
    if (!l.account.trimmed().isEmpty() && !codes.contains(l.account.trimmed())) codes << l.account.trimmed();
    if (!l.costCenter.trimmed().isEmpty() && !centres.contains(l.costCenter.trimmed())) centres << l.costCenter.trimmed();
  }
  if (!codes.isEmpty()) {
    const db::Recordset rs = c.OpenRecordset(
        QStringLiteral("SELECT a.Code, a.Description, COALESCE(a.Subsidiary, 0) FROM ACCTCODE a WHERE a.Code ") +
            db::valuesInSql(c),
        db::Params{db::valuesParam(codes)});
    // The key is trimmed and in upper case, and lookups must build theirs the same way. The codes
    // collected above may differ in case alone; their rows then fall together on one key.
    for (auto r = rs; !r.Eof(); r.MoveNext())
      chart.accounts.insert(r.Text(0).trimmed().toUpper(), {r.Text(1), qint16(r.Int(2))});
  }
  if (!centres.isEmpty()) {
    const db::Recordset rs = c.OpenRecordset(
        QStringLiteral("SELECT CstCtr, Description FROM CSTCTR WHERE CstCtr ") + db::valuesInSql(c),
        db::Params{db::valuesParam(centres)});
    for (auto r = rs; !r.Eof(); r.MoveNext()) chart.centres.insert(r.Text(0).trimmed().toUpper(), r.Text(1));
  }
  return chart;
}

}  // namespace

frmAPVEntryPurchase::frmAPVEntryPurchase() : Form(QStringLiteral("frmAPVEntryPurchase")) {}

// s_ is replaced whole, so no totals, record sets or documents of an earlier entry carry over.
// This has to come before ShowModal, since Form_Load chooses its path by TransType. It must not
// run while a PurchaseQuiet is alive, as it would overwrite the counter that the guard lowers
// later.
void frmAPVEntryPurchase::NewEntry(const PickedDocuments& documents, const QString& source, QWidget* parent) {
  s_ = State{};
  s_.TransType = kPurchaseNew;
  s_.SourceType = source;
  s_.Documents = documents;
  ShowModal(parent);
}

// Only the number is handed over; LoadVoucher reads the rest, the source type included. Whether
// the voucher may be reopened at all is not tested here: the caller in Register.cpp asks
// supplierVoucherOpens first. Documents stays empty, and the save of an edited voucher works from
// the record numbers instead.
void frmAPVEntryPurchase::Edit(const QString& voucher, QWidget* parent) {
  s_ = State{};
  s_.TransType = kPurchaseEdit;
  s_.VoucherNo = voucher;
  ShowModal(parent);
}

// ---------------------------------------------------------------- controls

void frmAPVEntryPurchase::buildControls(QWidget* w) {
  // Drops the pointers to the controls of an earlier window before new ones are made.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Data Entry"));
  w->resize(1000, 620);
  auto* outer = new QVBoxLayout(w);
  auto* heading = new QHBoxLayout;
  auto* title = forms::NewControl<QLabel>(w, "lblLabel3");
  title->setText(QStringLiteral("Accounts Payable Voucher"));
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  title->setFont(big);
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  heading->addWidget(title);
  heading->addStretch();
  heading->addWidget(ui_.lblTransType);
  outer->addLayout(heading);

  auto* header = new QGridLayout;
  outer->addLayout(header);
  auto label = [&](const QString& text, int row, int col) {
    auto* l = new QLabel(text, w);
    header->addWidget(l, row, col);
    return l;
  };
  label(QStringLiteral("Voucher No. :"), 0, 0);
  ui_.txtVoucher = forms::NewControl<QLineEdit>(w, "txtVoucher");
  header->addWidget(ui_.txtVoucher, 0, 1);
  label(QStringLiteral("Date :"), 0, 2);
  ui_.dtpInvDate = forms::NewDatePicker(w, "dtpInvDate", QStringLiteral("MM/dd/yyyy"));
  header->addWidget(ui_.dtpInvDate, 0, 3);
  label(QStringLiteral("Amount :"), 0, 4);
  ui_.txtAmount = forms::NewControl<QLineEdit>(w, "txtAmount");
  ui_.txtAmount->setAlignment(Qt::AlignRight);
  header->addWidget(ui_.txtAmount, 0, 5);
  label(QStringLiteral("Vendor ID :"), 1, 0);
  auto* vendor = new QHBoxLayout;
  ui_.txtVendorID = forms::NewControl<QLineEdit>(w, "txtVendorID");
  ui_.cmdVendID = forms::NewButton(w, "cmdVendID", QStringLiteral("..."));
  ui_.cmdVendID->setFixedWidth(28);
  vendor->addWidget(ui_.txtVendorID);
  vendor->addWidget(ui_.cmdVendID);
  header->addLayout(vendor, 1, 1);
  label(QStringLiteral("Payee :"), 1, 2);
  ui_.txtPayee = forms::NewControl<QLineEdit>(w, "txtPayee");
  header->addWidget(ui_.txtPayee, 1, 3, 1, 3);
  label(QStringLiteral("Terms :"), 2, 0);
  ui_.cboTerms = forms::NewControl<QComboBox>(w, "cboTerms");
  header->addWidget(ui_.cboTerms, 2, 1);
  label(QStringLiteral("Due Date :"), 2, 2);
  ui_.dtpDueDate = forms::NewDatePicker(w, "dtpDueDate", QStringLiteral("MM/dd/yyyy"));
  header->addWidget(ui_.dtpDueDate, 2, 3);
  ui_.lblType = forms::NewControl<QLabel>(w, "lblType");
  ui_.lblType->setText(QStringLiteral("Payable Type :"));
  header->addWidget(ui_.lblType, 2, 4);
  ui_.cboType = forms::NewControl<QComboBox>(w, "cboType");
  header->addWidget(ui_.cboType, 2, 5);
  label(QStringLiteral("Particulars :"), 3, 0);
  ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
  header->addWidget(ui_.txtDescription, 3, 1, 1, 5);
  label(QStringLiteral("Department :"), 4, 0);
  auto* dept = new QHBoxLayout;
  ui_.txtDefaultDept = forms::NewControl<QLineEdit>(w, "txtDefaultDept");
  ui_.cmdDefaultDept = forms::NewButton(w, "cmdDefaultDept", QStringLiteral("..."));
  ui_.cmdDefaultDept->setFixedWidth(28);
  dept->addWidget(ui_.txtDefaultDept);
  dept->addWidget(ui_.cmdDefaultDept);
  header->addLayout(dept, 4, 1);
  ui_.lblDefaultDept = forms::NewControl<QLabel>(w, "lblDefaultDept");
  header->addWidget(ui_.lblDefaultDept, 4, 2, 1, 4);

  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  outer->addWidget(ui_.tabVoucher, 1);
  auto totalLabel = [](QWidget* parent, const char* name) {
    auto* l = forms::NewControl<QLabel>(parent, name);
    l->setMinimumWidth(110);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
  };
  // References.
  auto* refs = forms::NewControl<QWidget>(ui_.tabVoucher, "fraReferences");
  auto* refsLayout = new QVBoxLayout(refs);
  ui_.grdInvoice = forms::NewControl<ui::ctlGrid>(refs, "grdInvoice");
  ui_.grdInvoice->TabAdvances(true);  // Tab goes cell by cell, as Enter does
  refsLayout->addWidget(ui_.grdInvoice, 1);
  auto* refsFoot = new QHBoxLayout;
  refsFoot->addStretch();
  refsFoot->addWidget(new QLabel(QStringLiteral("  Total Invoices"), refs));
  ui_.lblTotInvoice = totalLabel(refs, "lblTotInvoice");
  refsFoot->addWidget(ui_.lblTotInvoice);
  refsLayout->addLayout(refsFoot);
  // The order of the addTab calls fixes the page indexes that other handlers use: 0 is the
  // references page in tabVoucher_Click and cmdOption3_Click, and 2 is the journal page in
  // cmdOption3_Click. A page put in between shifts them.
  ui_.tabVoucher->addTab(refs, QStringLiteral("References"));
  // Advances.
  ui_.fraAdvances = forms::NewControl<QWidget>(ui_.tabVoucher, "fraAdvances");
  auto* advLayout = new QVBoxLayout(ui_.fraAdvances);
  ui_.lvwAdvances = forms::NewControl<QTreeWidget>(ui_.fraAdvances, "lvwAdvances");
  ui_.lvwAdvances->setRootIsDecorated(false);
  advLayout->addWidget(ui_.lvwAdvances, 1);
  auto* advFoot = new QHBoxLayout;
  ui_.cmdChangeAmount = forms::NewButton(ui_.fraAdvances, "cmdChangeAmount", QStringLiteral("Change amount to apply"));
  advFoot->addWidget(ui_.cmdChangeAmount);
  advFoot->addStretch();
  ui_.txtAmountAdvance = forms::NewControl<QLineEdit>(ui_.fraAdvances, "txtAmountAdvance");
  ui_.txtAmountAdvance->setAlignment(Qt::AlignRight);
  ui_.txtAmountAdvance->setReadOnly(true);
  advFoot->addWidget(ui_.txtAmountAdvance);
  advLayout->addLayout(advFoot);
  ui_.tabVoucher->addTab(ui_.fraAdvances, QStringLiteral("Apply Advances"));
  // Account entries.
  auto* accts = forms::NewControl<QWidget>(ui_.tabVoucher, "fraAccounts");
  auto* acctLayout = new QVBoxLayout(accts);
  ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(accts, "grdAccounts");
  acctLayout->addWidget(ui_.grdAccounts, 1);
  auto* acctFoot = new QHBoxLayout;
  acctFoot->addStretch();
  ui_.lblDR = totalLabel(accts, "lblDR");
  ui_.lblCR = totalLabel(accts, "lblCR");
  acctFoot->addWidget(ui_.lblDR);
  acctFoot->addWidget(ui_.lblCR);
  acctLayout->addLayout(acctFoot);
  ui_.tabVoucher->addTab(accts, QStringLiteral("Account Entries"));
  // Items.
  auto* items = forms::NewControl<QWidget>(ui_.tabVoucher, "fraItems");
  auto* itemsLayout = new QVBoxLayout(items);
  ui_.ctlItems = forms::NewControl<ui::ctlGrid>(items, "ctlItems");
  itemsLayout->addWidget(ui_.ctlItems, 1);
  ui_.tabVoucher->addTab(items, QStringLiteral("Items"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(QStringLiteral("Options:"), w));
  buttons->addStretch();
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  ui_.cmdOption4 = forms::NewButton(w, "cmdOption4", QStringLiteral("&Add Row"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption3, ui_.cmdOption4, ui_.cmdOption2}) buttons->addWidget(b);
  outer->addLayout(buttons);

  QWidget* order[] = {ui_.txtVoucher, ui_.dtpInvDate,  ui_.txtAmount,   ui_.txtVendorID,    ui_.cmdVendID,
                      ui_.txtPayee,   ui_.cboTerms,    ui_.dtpDueDate,  ui_.cboType,        ui_.txtDescription,
                      ui_.txtDefaultDept, ui_.cmdDefaultDept, ui_.tabVoucher};
  // setTabOrder links two widgets at a time, so each control is chained to the one before it and
  // the loop starts at the second.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  for (QWidget* f : {static_cast<QWidget*>(ui_.txtVoucher), static_cast<QWidget*>(ui_.txtVendorID),
                     static_cast<QWidget*>(ui_.txtPayee), static_cast<QWidget*>(ui_.txtAmount),
                     static_cast<QWidget*>(ui_.txtDescription), static_cast<QWidget*>(ui_.txtDefaultDept),
                     static_cast<QWidget*>(ui_.cboTerms), static_cast<QWidget*>(ui_.cboType)})
    forms::EnterMovesOn(f);
  auto* keys = new PurchaseKeys(w, [this] { changed(); }, ui_.txtVendorID, ui_.txtVoucher, w);
  // findChildren sees only what exists now, so this line has to stay after the last control is
  // made. An editor that a grid creates later does not get the filter; cell edits are marked
  // through the grids' AfterValidate handlers instead.
  for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(keys);

  // Fields are checked when left; "&Close" checks nothing.
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.dtpInvDate, [this](bool& c) { dtpInvDate_Validate(c); });
  ui_.validation->onValidate(ui_.dtpDueDate, [this](bool& c) { dtpDueDate_Validate(c); });
  ui_.validation->onValidate(ui_.txtVendorID, [this](bool& c) { txtVendorID_Validate(c); });
  ui_.validation->onValidate(ui_.txtDefaultDept, [this](bool& c) { txtDefaultDept_Validate(c); });
  ui_.validation->onValidate(ui_.txtAmount, [this](bool& c) { txtAmount_Validate(c); });
  ui::AmountBox(ui_.txtAmount, QStringLiteral("Amount"));
  // Leaving the terms box moves the due date of a new voucher only; a saved voucher keeps the due
  // date it was stored with.
  ui_.validation->onValidate(ui_.cboTerms, [this](bool&) {
    if (s_.TransType == kPurchaseNew) SetDueDate();
  });
  ui_.validation->setCausesValidation(ui_.cmdOption2, false);
  // Leaving the journal shows its totals again (a line given its account
  // after its amount counts only then).
  ui_.validation->onValidate(ui_.grdAccounts, [this](bool&) { DisplayDebitCredit(); });

  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] { cmdVendID_Click(); });
  on(ui_.cmdDefaultDept, &QPushButton::clicked, QStringLiteral("cmdDefaultDept_Click"),
     [this] { cmdDefaultDept_Click(); });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });
  on(ui_.cmdOption4, &QPushButton::clicked, QStringLiteral("cmdOption4_Click"), [this] { cmdOption4_Click(); });
  on(ui_.cmdChangeAmount, &QPushButton::clicked, QStringLiteral("cmdChangeAmount_Click"),
     [this] { cmdChangeAmount_Click(); });
  auto* esc = new QAction(w);
  esc->setShortcut(QKeySequence(Qt::Key_Escape));
  esc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  w->addAction(esc);
  on(esc, &QAction::triggered, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  // currentIndexChanged also fires when code sets the box, which keeps TermsTag and TermDays in
  // step with it. activated, used just below, fires on the clerk's own choice alone, so marking
  // the entry as changed belongs there.
  on(ui_.cboTerms, &QComboBox::currentIndexChanged, QStringLiteral("cboTerms_Change"), [this] { cboTerms_Change(); });
  on(ui_.cboTerms, &QComboBox::activated, QStringLiteral("cboTerms_Click"), [this] {
    changed();
    if (s_.TransType == kPurchaseNew) SetDueDate();
  });
  on(ui_.cboType, &QComboBox::activated, QStringLiteral("cboType_Click"), [this] { changed(); });
  on(ui_.tabVoucher, &QTabWidget::currentChanged, QStringLiteral("tabVoucher_Click"), [this] {
    // The signal brings only the new page, so the page being left is remembered here. It is
    // updated even while quiet: when tabVoucher_Click sends the clerk back to the former page,
    // this handler runs again, records that page and does not repeat the check.
    const int previous = s_.previousTab;
    s_.previousTab = ui_.tabVoucher->currentIndex();
    if (!s_.quiet) tabVoucher_Click(previous);
  });
  QObject::connect(ui_.lvwAdvances, &QTreeWidget::itemChanged, w, [this](QTreeWidgetItem* item, int column) {
    // itemChanged fires for text in each column as well as for the tick. Only the first column
    // carries the check box, and the quiet test keeps ticks set by LoadAdvancesToApply from being
    // taken for the clerk's.
    if (column != adNo || s_.quiet) return;
    forms::RunHandler(name(), QStringLiteral("lvwAdvances_ItemCheck"), [&] { lvwAdvances_ItemCheck(item); });
  });
  on(ui_.grdInvoice, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdInvoice_ValidateEntry"),
     [this](bool& cancel) { grdInvoice_ValidateEntry(cancel); });
  on(ui_.grdInvoice, &ui::ctlGrid::AfterValidate, QStringLiteral("grdInvoice_AfterValidate"),
     [this] { grdInvoice_AfterValidate(); });
  on(ui_.grdInvoice, &ui::ctlGrid::Browse, QStringLiteral("grdInvoice_Browse"), [this] {
    QString code = ui_.grdInvoice->TextEntry();
    bool ignored = false;
    // ValidateAtcColumn writes the code, its description and its rate to the row itself, so
    // nothing has to be copied here. When the code is refused, the row's figures and the journal
    // stay as they are.
    ValidateAtcColumn(code, ignored);
    if (!ignored) {
      GridComputeInvoiceAmount(ui_.grdInvoice->Row());
      UpdateAccountEntries();
      ComputeDRCR();
    }
  });
  on(ui_.grdAccounts, &ui::ctlGrid::EnterCell, QStringLiteral("grdAccounts_EnterCell"),
     [this](bool& cancel) { grdAccounts_EnterCell(cancel); }, KeepAnswer);
  on(ui_.grdAccounts, &ui::ctlGrid::FocusEntry, QStringLiteral("grdAccounts_FocusEntry"),
     [this] { grdAccounts_FocusEntry(); });
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { grdAccounts_ValidateEntry(cancel); });
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"), [this] {
    changed();
    const qint16 col = ui_.grdAccounts->Col();
    if (col == paDebit || col == paCredit) DisplayDebitCredit();
  });
}

// ---------------------------------------------------------------- opening and clearing

void frmAPVEntryPurchase::Form_Load() {
  // The order below matters. The grids need their columns before Clear_Values blanks cells, and
  // the terms and payable types must be listed before a loader calls SetTerm or SetType, which
  // search those lists. Quiet is held to the end so that filling the form does not count as an
  // edit.
  PurchaseQuiet q(s_.quiet);
  Parameters().LoadParameters();
  const bool types = Parameters().EnablePayableTypeEntryInAP();
  ui_.lblType->setVisible(types);
  ui_.cboType->setVisible(types);
  InitGridInvoice();
  InitGrdAccounts();
  InitGrdAdvances();
  InitGridItems();
  InitTerms();
  if (types) InitAPType();
  Clear_Values();
  forms::LockTextBox(ui_.txtVoucher, true);
  if (s_.TransType == kPurchaseNew) {
    // LoadRR also brings the advances and their total, which UpdateAccountEntries reads, so the
    // journal is built after it. A saved voucher is treated differently: LoadVoucher shows the
    // stored journal lines and does not build them from the references.
    LoadRR();
    UpdateAccountEntries();
    EnableGrdAccount();
    ComputeDRCR();
    ui_.txtVoucher->setText(kPurchaseNew);
    ui_.lblTransType->setText(QStringLiteral("New Voucher"));
  } else {
    LoadVoucher();
  }
  s_.DataChanged = false;
}

void frmAPVEntryPurchase::Form_QueryUnload(bool& cancel) {
  // The close box and Esc ask as "&Close" does.
  if (!confirmDiscard()) cancel = true;
}

bool frmAPVEntryPurchase::confirmDiscard() {
  // Without changes no question is asked. The second button, No, is the default, so a hasty Enter
  // keeps the entry open.
  return !s_.DataChanged || MsgBox(QStringLiteral("Changes will be ignored! Do you wish to proceed?"),
                                   vbYesNo + vbQuestion + forms::vbDefaultButton2,
                                   QStringLiteral("Warning!")) == vbYes;
}

void frmAPVEntryPurchase::changed() {
  if (!s_.quiet) s_.DataChanged = true;
}

void frmAPVEntryPurchase::Clear_Values() {
  PurchaseQuiet q(s_.quiet);
  for (QLineEdit* e : {ui_.txtVoucher, ui_.txtVendorID, ui_.txtDescription, ui_.txtPayee}) e->clear();
  ui_.lblTransType->clear();
  ui_.txtAmount->setText(QStringLiteral("0.00"));
  ui_.lblTotInvoice->setText(QStringLiteral("0.00"));
  if (Parameters().EnablePayableTypeEntryInAP()) ui_.cboType->setCurrentIndex(0);
  const QDate today = runtime::today();
  ui_.dtpInvDate->setDate(today);
  ui_.dtpDueDate->setDate(today);
  ui::ctlGrid* g = ui_.grdInvoice;
  // Two rows are the heading and one data row. That data row outlives the resize with its old
  // contents, so its cells are blanked one by one. LoadRRItem counts on finding exactly this empty
  // row in a fresh grid.
  g->Rows(2);
  g->Row(1);
  for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(1, c, QString());
  ui_.grdAccounts->Rows(2);
  ui_.grdAccounts->Row(1);
  for (qint16 c = 0; c < ui_.grdAccounts->Cols(); ++c) ui_.grdAccounts->SetText(1, c, QString());
  ui_.grdAccounts->Rows(4);
  ui_.lvwAdvances->clear();
  s_.DataChanged = false;
}

void frmAPVEntryPurchase::InitTerms() {
  PurchaseQuiet q(s_.quiet);
  ui_.cboTerms->clear();
  s_.Terms.clear();
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT TermsID, Terms, NoDays FROM TERMS WHERE Status = 'A' ORDER BY TermsID"));
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    s_.Terms.append({r.Text(QStringLiteral("TermsID")).trimmed(), r.Text(QStringLiteral("Terms")),
                     r.IsNull(QStringLiteral("NoDays")) ? 0 : int(r.Int(QStringLiteral("NoDays")))});
    ui_.cboTerms->addItem(s_.Terms.last().Terms);
  }
  // Qt selects the first item by itself when one is added to an empty box; -1 takes that choice
  // back, so that no terms are chosen until a document, a payee or the clerk names them.
  ui_.cboTerms->setCurrentIndex(-1);
  s_.TermsTag.clear();
}

void frmAPVEntryPurchase::InitAPType() {
  PurchaseQuiet q(s_.quiet);
  ui_.cboType->clear();
  // Two entries are put before the ones on file, and the box gets the same two, so the indexes of
  // both stay equal. Index 0, the blank one, counts as no choice and is refused by checkVoucher
  // and tabVoucher_Click; index 1 passes those tests.
  s_.APTypes = {APTypeEntry{}, APTypeEntry{}};
  ui_.cboType->addItem(QString());
  ui_.cboType->addItem(QStringLiteral("(COMPOUND ENTRY)"));
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT Code, Description, APAcct FROM APTYPE WHERE Status = 'A' ORDER BY Description"));
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    s_.APTypes.append({qint16(r.Int(QStringLiteral("Code"))), r.Text(QStringLiteral("Description")),
                       r.Text(QStringLiteral("APAcct"))});
    ui_.cboType->addItem(r.Text(QStringLiteral("Description")));
  }
  ui_.cboType->setCurrentIndex(0);
}

// Looks the terms up by their trimmed ID. An ID that is not among the active terms selects
// nothing, which leaves TermsTag empty; takePayeeDefaults and checkVoucher both test for that.
void frmAPVEntryPurchase::SetTerm(const QString& termsID) {
  int index = -1;
  for (int i = 0; i < s_.Terms.size(); ++i)
    if (s_.Terms[i].TermsID == termsID.trimmed()) {
      index = i;
      break;
    }
  ui_.cboTerms->setCurrentIndex(index);
  // Called directly because Qt signals a change of index only when the index really differs; the
  // tag and the day count are set here in either case.
  cboTerms_Change();
}

void frmAPVEntryPurchase::cboTerms_Change() {
  const int i = ui_.cboTerms->currentIndex();
  // Terms not on the list leave none chosen and no day count.
  s_.TermsTag = i >= 0 && i < s_.Terms.size() ? s_.Terms[i].TermsID : QString();
  s_.TermDays = i >= 0 && i < s_.Terms.size() ? s_.Terms[i].NoDays : 0;
}

void frmAPVEntryPurchase::SetType(qint16 code) {
  // A code that is not listed falls back to the blank entry, so the clerk has to choose a type
  // before the voucher can be saved.
  int index = 0;
  for (int i = 0; i < s_.APTypes.size(); ++i)
    if (s_.APTypes[i].Code == code) {
      index = i;
      break;
    }
  ui_.cboType->setCurrentIndex(index);
}

// Counts from the date of the first reference row, not from the voucher date: a first invoice of 5
// March with 30 days gives 4 April. With no day count, or no readable date in row 1, the due date
// stays as it is.
void frmAPVEntryPurchase::SetDueDate() {
  const QDate first = purchaseDateOf(ui_.grdInvoice->GetText(1, pvDate));
  if (s_.TermDays == 0 || !first.isValid()) return;
  PurchaseQuiet q(s_.quiet);
  ui_.dtpDueDate->setDate(first.addDays(s_.TermDays));
}

// ---------------------------------------------------------------- header fields

void frmAPVEntryPurchase::dtpInvDate_Validate(bool& cancel) {
  const QDate date = ui_.dtpInvDate->date();
  // A result of 2 stands for a closed period here; setting cancel refuses the date.
  if (ledger::clsPeriod().CheckPeriodDate(date, 0) == 2) {
    MsgBox(ledger::clsPeriod::ClosedMessage(date, 0), vbInformation);
    cancel = true;
    return;
  }
  const QDate today = runtime::today();
  // The limit is the first day of next month, so later days of the current month pass. On 15 March
  // the 31st is accepted and 1 April is refused. addMonths also carries the limit over the end of
  // a year.
  if (date >= QDate(today.year(), today.month(), 1).addMonths(1)) {
    MsgBox(QStringLiteral("''") + QLocale::c().toString(date, QStringLiteral("dd MMM yyyy")) +
               QStringLiteral("'' is not a valid voucher date."),
           vbInformation);
    cancel = true;
    return;
  }
  // A new voucher's due date is set to the accepted voucher date, so it does not fall before it.
  // On a saved voucher the due date stays, and dtpDueDate_Validate compares the two when that box
  // is left.
  if (s_.TransType == kPurchaseNew) {
    PurchaseQuiet q(s_.quiet);
    ui_.dtpDueDate->setDate(date);
  }
}

void frmAPVEntryPurchase::dtpDueDate_Validate(bool& cancel) {
  if (ui_.dtpDueDate->date() < ui_.dtpInvDate->date()) {
    MsgBox(QStringLiteral("Invalid date. The due date must not be earlier than the voucher date."), vbExclamation);
    cancel = true;
  }
}

void frmAPVEntryPurchase::txtVendorID_Validate(bool& cancel) {
  // An empty box may be left; the payee is demanded only by checkVoucher at the save.
  if (ui_.txtVendorID->text().isEmpty()) return;
  masters::clsVendor vendor;
  if (!vendor.Validate(ui_.txtVendorID->text(), QString())) {
    cancel = true;
    return;
  }
  PurchaseQuiet q(s_.quiet);
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
  // On a new voucher the payee brings its payable type and terms. A saved voucher keeps those it
  // was stored with, even when its payee is changed.
  if (s_.TransType == kPurchaseNew) {
    if (Parameters().EnablePayableTypeEntryInAP()) SetType(vendor.APType());
    SetTerm(QString::number(vendor.APTerm()));
  }
}

// Fills in the chosen payee but not its type and terms. The focus is then put in the payee box, so
// that leaving it runs txtVendorID_Validate, which sets them on a new voucher.
void frmAPVEntryPurchase::cmdVendID_Click() {
  masters::clsVendor vendor;
  if (!vendor.Validate(ui_.txtVendorID->text(), QString())) return;
  PurchaseQuiet q(s_.quiet);
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
  ui_.txtVendorID->setFocus();
}

void frmAPVEntryPurchase::txtDefaultDept_Validate(bool& cancel) {
  const QString code = ui_.txtDefaultDept->text().trimmed();
  // An empty department passes here, so the clerk can leave the box; checkVoucher refuses to save
  // without one.
  if (code.isEmpty()) return;
  masters::clsCostCenter centre;
  if (!centre.Validate(code)) {
    cancel = true;
    return;
  }
  ui_.txtDefaultDept->setText(centre.Code());
  ui_.lblDefaultDept->setText(centre.Description());
}

void frmAPVEntryPurchase::cmdDefaultDept_Click() {
  masters::clsCostCenter centre;
  if (!centre.Validate(ui_.txtDefaultDept->text())) return;
  ui_.txtDefaultDept->setText(centre.Code());
  ui_.lblDefaultDept->setText(centre.Description());
}

void frmAPVEntryPurchase::txtAmount_Validate(bool& cancel) {
  if (!ui::AmountBoxTakes(ui_.txtAmount)) {
    cancel = true;
    return;
  }
  const QString t = ui_.txtAmount->text().trimmed();
  if (t.isEmpty()) return;
  // The box is rewritten in the form of the other amounts once the text is read. An empty box
  // passes here and is refused at the save.
  const auto amount = payables::ParseAmount(t, true);
  if (!amount) {
    MsgBox(QStringLiteral("Invalid amount!"), vbExclamation);
    cancel = true;
    return;
  }
  ui_.txtAmount->setText(FormatAmount(*amount));
}

// Guards the way from the references to the other pages. Where payable types are in use a type
// must be chosen first; otherwise a department must be given, and a new voucher then has its
// journal built again, since the department goes into the journal's settings.
void frmAPVEntryPurchase::tabVoucher_Click(int previous) {
  const int now = ui_.tabVoucher->currentIndex();
  if (now == 0) {
    ui_.grdInvoice->setFocus();
    return;
  }
  auto back = [&](QWidget* focus) {
    // Quiet keeps the change of page from starting this check again. The focus goes to the field
    // that is missing, unless that field is disabled.
    PurchaseQuiet q(s_.quiet);
    ui_.tabVoucher->setCurrentIndex(previous);
    if (focus && focus->isEnabled()) focus->setFocus();
  };
  if (Parameters().EnablePayableTypeEntryInAP()) {
    if (ui_.cboType->currentIndex() <= 0) {
      MsgBox(QStringLiteral("Please select an appropriate Payable Type."), vbInformation);
      back(ui_.cboType);
    }
    return;
  }
  if (ATrim(ui_.txtDefaultDept->text()).isEmpty()) {
    MsgBox(QStringLiteral("Please select the department."), vbInformation);
    back(ui_.txtDefaultDept);
    return;
  }
  if (s_.TransType == kPurchaseNew) {
    UpdateAccountEntries();
    EnableGrdAccount();
    ComputeDRCR();
  }
}

// ---------------------------------------------------------------- grids

void frmAPVEntryPurchase::InitGridInvoice() {
  ui::ctlGrid* g = ui_.grdInvoice;
  g->Cols(pvCount);
  g->Rows(2);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{pvMark, "", 250},         {pvID, "ID", 0},
              {pvClass, "Classification", 2000}, {pvDrCode, "Dr Code", 1000},
              {pvInvoice, "Invoice #", 1600}, {pvRR, "RR #", 1600},
              {pvPO, "PO #", 1600},      {pvDate, "Date", 1600},
              {pvAmount, "Amount", 1700}, {pvFree, "Free Goods", 1700},
              {pvRecord, "", 0},         {pvFreeRecord, "", 0},
              {pvDiscount, "Discount Amount", 1700}, {pvDiscountRR, "", 0},
              {pvVatRate, "%", 750},     {pvVAT, "VAT Amount", 1700},
              {pvRRAmount, "RR Amount", 0}, {pvTaxable, "Taxable", 1500},
              {pvATC, "ATC", 1000},      {pvATCDesc, "Description", 2000},
              {pvTaxRate, "%", 750},     {pvWithheld, "Tax Withheld", 1500},
              {pvNet, "Net", 1500},      {pvLocation, "Location", 1500},
              {pvDrDept, "Dr Dept", 0},  {pvITX, "ITX Code", 1500},
              {pvPurchaseType, "Purchase Type", 0}, {pvVatBilled, "", 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
  }
  // The data columns start locked and the few that may be typed in are opened below: the two
  // rates, the tax code and, if the parameter allows it, the discount. The document's amount stays
  // as the receipt gives it.
  for (qint16 c = 1; c < pvCount; ++c) g->SetColumnLock(c, true);
  for (qint16 c : {pvAmount, pvFree, pvDiscount, pvVAT, pvRRAmount, pvTaxable, pvWithheld, pvNet})
    g->SetColumnRightAligned(c);
  if (Parameters().EnableEntryDiscountEntryInAP()) {
    g->SetColumnLock(pvDiscount, false);
    g->SetColumnFilter(pvDiscount, 2);
    g->SetMoneyColumn(pvDiscount);
  }
  g->SetColumnLock(pvVatRate, false);
  g->SetColumnLock(pvTaxRate, false);
  g->SetColumnLock(pvATC, false);
  g->SetColumnFilter(pvATC, 1);
  g->SetColumnBrowse(pvATC, true);
}

void frmAPVEntryPurchase::InitGrdAccounts() {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(paCount);
  g->Rows(2);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
    int filter;
  } cols[] = {{0, "", 0, 0},
              {paCode, "Code", 1500, 1},
              {paDept, "Dept", 1434, 1},
              {paDescription, "Description", 4000, 1},
              {paDebit, "Debit", 1545, 2},
              {paCredit, "Credit", 1530, 2},
              {paSubsidiary, "", 0, 0},
              {paTitle, "", 0, 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    if (c.filter) g->SetColumnFilter(c.col, c.filter);
  }
  g->ValidateBlank(paDept, true);
  g->SetMoneyColumn(paDebit);
  g->SetMoneyColumn(paCredit);
  for (qint16 c = 1; c < paCount; ++c) g->SetColumnLock(c, c == paDescription || c == paSubsidiary || c == paTitle);
}

// Opens the description as well, which InitGrdAccounts leaves locked. It is called for new
// vouchers only, so the description of a saved voucher's line cannot be typed over. The two hidden
// columns stay locked, as the form maintains them itself.
void frmAPVEntryPurchase::EnableGrdAccount() {
  for (qint16 c = 1; c < paCount; ++c) ui_.grdAccounts->SetColumnLock(c, c == paSubsidiary || c == paTitle);
}

void frmAPVEntryPurchase::InitGridItems() {
  ui::ctlGrid* g = ui_.ctlItems;
  g->Cols(7);
  g->Rows(2);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{1, "Invoice", 1500}, {2, "Date", 1500},     {3, "Item", 3500},
              {4, "Cost", 1500},    {5, "Quantity", 1500}, {6, "Amount", 1500}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    g->SetColumnLock(c.col, true);
  }
}

void frmAPVEntryPurchase::InitGrdAdvances() {
  QTreeWidget* l = ui_.lvwAdvances;
  l->clear();
  l->setColumnCount(adCount);
  l->setHeaderLabels({QString(), QStringLiteral("Voucher"), QStringLiteral("Date"), QStringLiteral("Orig. Amount"),
                      QStringLiteral("Outstanding"), QStringLiteral("Amount to apply"), QStringLiteral("Balance"),
                      QStringLiteral("Source")});
  // The source is loaded with each advance but not shown to the clerk.
  l->setColumnHidden(adSource, true);
  for (int c : {adAmount, adOutstanding, adApply, adBalance}) ui::alignAmountHeading(l->headerItem(), c);
}

void frmAPVEntryPurchase::grdAccounts_EnterCell(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  // The department cell opens only on an account whose subsidiary setting is 1. The test reads the
  // hidden paSubsidiary cell, so code that puts an account in a line must set that cell too, as
  // writeJournal, LoadVoucher and grdAccounts_ValidateEntry do.
  if (g->Col() == paDept && g->GetText(g->Row(), paSubsidiary).trimmed() != QLatin1String("1")) cancel = true;
}

void frmAPVEntryPurchase::grdAccounts_FocusEntry() {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  // The voucher amount is offered when an amount cell is entered. The first line's debit takes it
  // only while blank; the credit of a line on the payables account takes it on each entry,
  // replacing what is there. Text in the amount box that is not a number counts as 0.00.
  const QString amount = purchaseIsNumeric(ui_.txtAmount->text()) ? FormatAmount(Value(ui_.txtAmount->text()))
                                                                   : QStringLiteral("0.00");
  if (g->Col() == paDebit && row == 1 && g->GetText(row, paDebit).trimmed().isEmpty())
    g->SetText(row, paDebit, amount);
  else if (g->Col() == paCredit && g->GetText(row, paCode).trimmed() == APAcct.trimmed())
    g->SetText(row, paCredit, amount);
}

void frmAPVEntryPurchase::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  switch (g->Col()) {
    case paCode: {
      masters::clsAccount account;
      // A refused account leaves the line as it was. An accepted one replaces the typed text by
      // the account's own code and fills the title, the description and the subsidiary setting
      // that the department cell depends on.
      if (!account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
        cancel = true;
        return;
      }
      g->TextEntry(account.AccountCode());
      g->SetText(row, paDescription, account.AccountTitle());
      g->SetText(row, paSubsidiary, QString::number(account.Subsidiary()));
      g->SetText(row, paTitle, account.AccountTitle());
      // A department stays only on an account that takes one: the cell can
      // no longer be entered, and the line would be saved with it.
      if (account.Subsidiary() != 1) g->SetText(row, paDept, QString());
      return;
    }
    case paDept: {
      // On an account that takes no department the text is left unchecked.
      if (Value(g->GetText(row, paSubsidiary)) != Currency(1)) return;
      masters::clsCostCenter centre;
      if (!centre.Validate(g->TextEntry())) {
        cancel = true;
        return;
      }
      g->TextEntry(centre.Code());
      // Built from the bare title in paTitle and not from the present description, so a second
      // choice does not add a second name: "Supplies" with Stores reads "Supplies - Stores", and
      // after a change to Office it reads "Supplies - Office".
      g->SetText(row, paDescription, g->GetText(row, paTitle) + QStringLiteral(" - ") + centre.Description());
      return;
    }
    case paDebit:
    case paCredit:
      if (!g->TextEntry().trimmed().isEmpty() && !payables::ParseAmount(g->TextEntry())) {
        MsgBox(QStringLiteral("Invalid amount."), vbExclamation);
        cancel = true;
      }
      return;
    default:
      return;
  }
}

// Only accepts or refuses what was typed. Figures and journal are refreshed afterwards in
// grdInvoice_AfterValidate, so a refused entry changes neither.
void frmAPVEntryPurchase::grdInvoice_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdInvoice;
  const qint16 row = g->Row();
  const QString text = g->TextEntry();
  switch (g->Col()) {
    case pvATC: {
      QString code = text;
      ValidateAtcColumn(code, cancel);
      if (!cancel) g->TextEntry(code);
      return;
    }
    case pvVatRate:
    case pvTaxRate:
      if (!payables::ParseRate(text)) {
        MsgBox(text + (g->Col() == pvVatRate ? QStringLiteral(" is not a valid VAT rate.")
                                             : QStringLiteral(" is not a valid withholding rate.")),
               vbExclamation);
        cancel = true;
      }
      return;
    case pvDiscount: {
      if (text.trimmed().isEmpty()) return;
      const auto discount = payables::ParseAmount(text, true);
      if (!discount) {
        MsgBox(QStringLiteral("Invalid amount!"), vbExclamation);
        cancel = true;
        return;
      }
      const Currency amount = Value(g->GetText(row, pvAmount));
      // The discount must have the sign of the amount and be no larger in size. A row of 100 takes
      // 20 but neither 120 nor -20; a row of -100 takes -20 but not 20. A row with a zero amount
      // takes a zero discount only.
      const bool otherSign = (*discount < Currency() && amount > Currency()) ||
                             (*discount > Currency() && amount < Currency());
      if (otherSign || discount->abs() > amount.abs()) {
        MsgBox(QStringLiteral("The discount of line #%1 must not exceed its amount.").arg(row), vbExclamation);
        cancel = true;
      }
      return;
    }
    default:
      return;
  }
}

void frmAPVEntryPurchase::grdInvoice_AfterValidate() {
  ui::ctlGrid* g = ui_.grdInvoice;
  const qint16 row = g->Row();
  changed();
  switch (g->Col()) {
    case pvDiscount:
    case pvVatRate:
    case pvTaxRate:
    case pvAmount:
    case pvATC:
      // An accepted tax code brings its rate: the row and the journal follow.
      // A VAT rate typed on a delivery's row takes the place of the billed VAT.
      if (g->Col() == pvVatRate) g->SetText(row, pvVatBilled, QString());
      // A row whose amount is not a number is left alone when a rate or tax code was typed; after
      // a discount it is figured all the same.
      if (!purchaseIsNumeric(g->GetText(row, pvAmount)) && g->Col() != pvDiscount) return;
      // The order is fixed: the row's VAT, tax and net first, then the journal made from them,
      // then the totals shown under the journal.
      GridComputeInvoiceAmount(row);
      UpdateAccountEntries();
      ComputeDRCR();
      return;
    default:
      return;
  }
}

void frmAPVEntryPurchase::cmdOption3_Click() {
  const int tab = ui_.tabVoucher->currentIndex();
  // With no journal line selected there is nothing to delete, so the question is not asked.
  if (tab == 2 && ui_.grdAccounts->Row() < 1) return;
  if (MsgBox(QStringLiteral("Do you really wish to delete row?"), vbYesNo + vbQuestion, QStringLiteral("Warning!")) !=
      vbYes)
    return;
  if (tab == 2) {
    // Deleting a journal line changes the totals and nothing else: the journal is not rebuilt and
    // the amount box stays, and checkVoucher finds out at the save whether the lines still agree.
    // Deleting a reference, below, does rebuild the journal.
    ui_.grdAccounts->RemoveRow(ui_.grdAccounts->Row());
    DisplayDebitCredit();
    s_.DataChanged = true;
  } else if (tab == 0 && ui_.grdInvoice->Row() >= 1) {
    // The journal follows the references that are left.
    ui_.grdInvoice->RemoveRow(ui_.grdInvoice->Row());
    DisplayTotInvoice();
    UpdateAccountEntries();
    ComputeDRCR();
    s_.DataChanged = true;
  }
}

void frmAPVEntryPurchase::cmdOption4_Click() {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Row 0 is the heading, so when no line is selected the new one goes in at row 1.
  g->InsertRow(g->Row() < 1 ? qint16(1) : g->Row());
  s_.DataChanged = true;
}

void frmAPVEntryPurchase::cmdChangeAmount_Click() {
  QTreeWidgetItem* item = ui_.lvwAdvances->currentItem();
  // Only a ticked advance has an amount to apply, so an unticked one is refused here.
  if (!item || item->checkState(adNo) != Qt::Checked) {
    MsgBox(QStringLiteral("Tick or click the advance whose amount to apply is to change."), vbInformation);
    return;
  }
  // Typed as the amount boxes take amounts: each refusal says what is wrong
  // and the box opens again with the text as typed. Cancel changes nothing.
  const Currency outstanding = Value(item->text(adOutstanding));
  const std::optional<Currency> amount = ui::askAmount(
      QStringLiteral("Enter amount to apply."), QStringLiteral("Amount to apply"), item->text(adApply),
      [outstanding](Currency typed, const QString& text) {
        // Returns the refusal to show, or an empty text when the amount is accepted. With 500.00
        // outstanding, 500.00 passes while 0.00 and 500.01 are refused, so the balance figured
        // below cannot go negative.
        if (typed <= Currency()) return QStringLiteral("Amount to apply: %1 must be more than zero.").arg(text);
        if (typed > outstanding)
          return QStringLiteral("Amount to apply: %1 is more than what is outstanding on the advance (%2).")
              .arg(text, FormatAmount(outstanding));
        return QString();
      });
  if (!amount) return;
  PurchaseQuiet q(s_.quiet);
  item->setText(adApply, FormatAmount(*amount));
  item->setText(adBalance, FormatAmount(outstanding - *amount));
  s_.DataChanged = true;
  // The journal carries the advances applied, so it is built again from the new total.
  RefreshVoucherTotals();
}

// ---------------------------------------------------------------- the rows' figures

void frmAPVEntryPurchase::GridComputeInvoiceAmount(qint16 row) {
  ui::ctlGrid* g = ui_.grdInvoice;
  // A receipt's VAT is reckoned on its total after the discount; a fixed-asset
  // delivery's on its cost (the register's figure), the discount coming off
  // what is owed after the tax.
  const bool delivery = s_.SourceType == QLatin1String("FA");
  // Taking 1,000 with a discount of 100: on a receipt, 900 goes into the VAT and tax figures; on a
  // delivery 1,000 does, and the 100 is taken off the net at the end.
  const Currency discount = Value(g->GetText(row, pvDiscount));
  const Currency gross = Value(g->GetText(row, pvAmount)) - (delivery ? Currency() : discount);
  // A rate that is not one counts as none.
  const Currency vat = payables::ParseRate(g->GetText(row, pvVatRate)).value_or(Currency());
  const Currency wtax = payables::ParseRate(g->GetText(row, pvTaxRate)).value_or(Currency());
  // A delivery's row keeps the VAT its supplier billed (pvVatBilled) until
  // the clerk types another rate: its rate, cut to four decimals, would
  // rebuild another VAT and another cost.
  const QString billed = delivery ? g->GetText(row, pvVatBilled).trimmed() : QString();
  const payables::InvoiceLineAmounts a = billed.isEmpty()
                                             ? payables::ComputeInvoiceAmount(gross, vat, wtax)
                                             : payables::ComputeInvoiceAmountOfVat(gross, Value(billed), wtax);
  // The results go back into the row's cells, which are their only store: UpdateAccountEntries and
  // SaveVoucher read them from there. The withheld tax is not yet rounded to centavos here; both
  // of those readers round it.
  g->SetText(row, pvVAT, ui::gridAmountText(a.vat));
  g->SetText(row, pvTaxable, ui::gridAmountText(a.taxable));
  g->SetText(row, pvWithheld, ui::gridAmountText(a.withheld));
  g->SetText(row, pvNet, ui::gridAmountText(delivery ? a.net - discount : a.net));
}

// Checks the code and, once accepted, writes it with its description and rate into the current row
// of the references grid; code is changed to the one on file. A refusal sets cancel and leaves the
// row untouched. cancel is never set to false here, so the caller has to start it that way.
void frmAPVEntryPurchase::ValidateAtcColumn(QString& code, bool& cancel) {
  masters::clsTaxCode tax;
  if (!tax.Validate(code)) {
    cancel = true;
    return;
  }
  code = tax.TaxCode();
  ui::ctlGrid* g = ui_.grdInvoice;
  const qint16 row = g->Row();
  g->SetText(row, pvATC, tax.TaxCode());
  g->SetText(row, pvATCDesc, tax.Description());
  g->SetText(row, pvTaxRate, tax.TaxPercent());
}

// A row that withholds tax must name the tax code; one without tax may leave it blank. LoadRRItem
// starts its rows at a rate of 1, so a row whose document has no code can be stopped here until it
// gets one or its rate is set to zero.
bool frmAPVEntryPurchase::ValidateTaxCodes() {
  ui::ctlGrid* g = ui_.grdInvoice;
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (!Value(g->GetText(r, pvWithheld)).isZero() && ATrim(g->GetText(r, pvATC)).isEmpty()) {
      MsgBox(QStringLiteral("Alphanumeric Tax code (ATC) is required on line #%1.").arg(r), vbInformation);
      return false;
    }
  return true;
}

// Adds the amounts before discount, and only for rows that name a receipt, an order or an invoice.
// SaveVoucher uses the same test to choose the rows it stores. Free goods stand in their own
// column and are not counted.
void frmAPVEntryPurchase::DisplayTotInvoice() {
  ui::ctlGrid* g = ui_.grdInvoice;
  s_.TotalInvoices = {};
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (!g->GetText(r, pvRR).trimmed().isEmpty() || !g->GetText(r, pvPO).trimmed().isEmpty() ||
        !g->GetText(r, pvInvoice).trimmed().isEmpty())
      s_.TotalInvoices += Value(g->GetText(r, pvAmount));
  ui_.lblTotInvoice->setText(FormatAmount(s_.TotalInvoices));
}

// ---------------------------------------------------------------- loading the documents

void frmAPVEntryPurchase::LoadRR() {
  ui_.ctlItems->Rows(2);
  // The inventory documents are read together; what is not read so (a
  // delivery, a document no longer on file) is read on its own below.
  s_.readReferences = LoadInventoryHeaders(DBConnection(), s_.Documents);
  if (s_.SourceType != QLatin1String("FA")) {
    QList<qint64> records;
    // The keys of the map are record numbers as text, while the query takes integers.
    for (auto it = s_.readReferences.cbegin(); it != s_.readReferences.cend(); ++it) records << it.key().toLongLong();
    std::sort(records.begin(), records.end());
    readItemLines(records);
    // The items grid grows once for all the lines read (each resize walks
    // every row).
    qint64 lines = 0;
    for (const auto& l : std::as_const(s_.readItems)) lines += l.size();
    // One row more than the lines, for the heading: 12 lines make 13 rows. The grid counts rows in
    // 16 bits, hence the upper limit.
    if (lines > 0) ui_.ctlItems->Rows(qint16(qMin<qint64>(1 + lines, 32767)));
  }
  bool first = true;
  for (const auto& rr : s_.Documents) {
    // A free-goods receipt handed beside its regular receipt is already on
    // the grid with it.
    if (s_.loadedRecords.contains(rr->RecordNumber)) continue;
    IInvHeader& header = rr->Header();
    // This runs before the document's records are noted as loaded. It looks in loadedRecords to
    // see whether the free receipt is already on the grid; noted earlier, the receipt's own free
    // half would seem to be there and its goods would be left out.
    LoadRRItem(header, first);
    first = false;
    // One picked document can stand for a regular receipt, its free receipt or both. Noting each
    // record number once keeps item lines from appearing twice when both halves were picked.
    for (const QString& record : {header.RegularRecordNum(), header.FreeRecordNum(), rr->RecordNumber}) {
      if (record.isEmpty() || s_.loadedRecords.contains(record)) continue;
      s_.loadedRecords.insert(record);
      LoadRRItemGrid(record);
    }
  }
  // No row is left empty after the last line.
  if (ui_.ctlItems->Rows() > s_.nextItemRow) ui_.ctlItems->Rows(qMax<qint16>(2, s_.nextItemRow));
  // Follows the loop because it reads the payee that LoadRRItem put in the box.
  // LoadAdvancesToApply below asks by the same payee; the empty voucher number means that no
  // advance is ticked beforehand.
  takePayeeDefaults();
  DisplayTotInvoice();
  LoadAdvancesToApply(QString());
}

// The payee the documents name brings its payable type, and its terms where
// the first document names none on the list (a delivery has none).
void frmAPVEntryPurchase::takePayeeDefaults() {
  const QString code = ui_.txtVendorID->text().trimmed();
  if (code.isEmpty()) return;
  masters::clsVendor vendor;
  // A payee that is not found leaves the type and terms as the documents set them.
  vendor.Search(code);
  if (!vendor.Found()) return;
  PurchaseQuiet q(s_.quiet);
  if (Parameters().EnablePayableTypeEntryInAP()) SetType(vendor.APType());
  if (s_.TermsTag.isEmpty()) {
    SetTerm(QString::number(vendor.APTerm()));
    SetDueDate();
  }
}

// Gives the first data row without a mark. When none is free it returns the row count, which is
// one past the last row, so the caller has to have enough rows before writing; LoadRRItem adds
// them first.
qint16 frmAPVEntryPurchase::GetNextRow() {
  ui::ctlGrid* g = ui_.grdInvoice;
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, pvMark).isEmpty()) return r;
  return g->Rows();
}

// Fills the header from one document and adds its reference rows. It runs once for each document,
// so the header fields end up with those of the last one, while the terms and the due date are
// taken from the first alone.
void frmAPVEntryPurchase::LoadRRItem(IInvHeader& header, bool first) {
  const auto& p = Parameters();
  s_.RegularRecordNum = header.RegularRecordNum();
  s_.FreeRecordNum = header.FreeRecordNum();
  // The input tax account goes with the document's location where inventory is kept by location;
  // elsewhere the one general account serves. Each row carries it in pvITX to the journal.
  const QString inputTax = p.IsInventoryBasedOnLocation() ? header.InputTaxCode() : app::VATCode;
  ui_.txtDescription->setText(header.Description());
  const bool payee = !header.VendorID().isEmpty();
  ui_.txtVendorID->setText(header.VendorID());
  // A payee named by the document cannot be changed on the voucher; the box and its browse button
  // open only when the document names none.
  ui_.txtVendorID->setEnabled(!payee);
  ui_.cmdVendID->setEnabled(!payee);
  ui_.txtDefaultDept->setEnabled(true);
  ui_.cmdDefaultDept->setEnabled(true);
  ui_.txtDefaultDept->setText(header.CstCtr());
  ui_.lblDefaultDept->setText(header.LocationID().isEmpty() ? QString() : header.LocationName());
  ui_.txtPayee->setText(header.SupplierName());
  // A return is told by its document, whatever its invoice number reads.
  if (header.SummaryCode().trimmed().compare(QStringLiteral("RS"), Qt::CaseInsensitive) == 0)
    for (const QString& record : {s_.RegularRecordNum, s_.FreeRecordNum, header.RecordNumber()})
      if (!record.trimmed().isEmpty()) s_.returnRecords.insert(record.trimmed());

  // A pair: each line of the regular receipt beside the free receipt's own
  // line of the same account and classification; a free line without a
  // regular one gets a row of its own.
  struct Line {
    std::shared_ptr<clsInvReference> regular, free;
  };
  QList<Line> lines;
  // A free receipt already on the grid (handed before its regular one)
  // is not added twice.
  const bool pair = !s_.RegularRecordNum.isEmpty() && !s_.FreeRecordNum.isEmpty() &&
                    !s_.loadedRecords.contains(s_.FreeRecordNum);
  for (const auto& ref : header.References().NewEnum()) {
    // Without a regular record number the document's own lines are free goods and go into the free
    // half of the pair.
    if (s_.RegularRecordNum.isEmpty()) lines.append({nullptr, ref});
    else lines.append({ref, nullptr});
  }
  if (pair) {
    // A free receipt that LoadRR has already read with the others is taken from there; otherwise
    // its lines are loaded now.
    std::shared_ptr<IInvReferences> free = s_.readReferences.value(s_.FreeRecordNum);
    if (!free) {
      free = std::make_shared<clsInvReferences>();
      free->Load(s_.FreeRecordNum, header.SupplierID(), header.SummaryCode());
    }
    for (const auto& ref : free->NewEnum()) {
      // A regular line takes one free line at most. With regular lines A and B and free lines A, A
      // and C, the first free A joins the regular A, and the second A and C get rows of their own:
      // four rows in all.
      auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
        return l.regular && !l.free && l.regular->PurchaseCode == ref->PurchaseCode &&
               l.regular->ClassificationID == ref->ClassificationID;
      });
      if (it != lines.end()) it->free = ref;
      else lines.append({nullptr, ref});
    }
  }

  ui::ctlGrid* g = ui_.grdInvoice;
  // The grid grows once for the document's rows (each resize walks every row).
  g->Rows(qint16(g->Rows() + lines.size()));
  // A fresh grid has two rows, so three lines make five: rows 1 to 3 are filled and the empty row
  // 4 is dropped after the loop. A second document with two lines then grows four rows to six and
  // fills both new ones.
  for (const Line& l : lines) {
    const auto& ref = l.regular ? l.regular : l.free;
    const qint16 row = GetNextRow();
    // Amount and discount come from the regular line only. A row of free goods alone counts as
    // zero in the figures and shows an empty amount, its value standing in pvFree.
    const Currency amount = l.regular ? l.regular->Amount : Currency();
    const Currency discount = l.regular ? l.regular->Discount : Currency();
    g->SetText(row, pvMark, QString::number(row));
    g->SetText(row, pvID, ref->ClassificationID);
    g->SetText(row, pvClass, ref->Classification);
    g->SetText(row, pvDrCode, ref->PurchaseCode);
    g->SetText(row, pvInvoice, header.TransNum());
    g->SetText(row, pvRR, header.RRNumber());
    g->SetText(row, pvPO, header.PONumber());
    g->SetText(row, pvDate, purchaseDateText(header.InvoiceDate()));
    g->SetText(row, pvAmount, l.regular ? FormatAmount(amount) : QString());
    g->SetText(row, pvFree, l.free ? FormatAmount(l.free->Amount) : QString());
    g->SetText(row, pvRecord, s_.RegularRecordNum);
    g->SetText(row, pvFreeRecord, s_.FreeRecordNum);
    g->SetText(row, pvDiscount, FormatAmount(discount));
    // Keeps the receipt's own discount next to the one the clerk may change. Both are saved, as is
    // the receipt's amount in pvRRAmount.
    g->SetText(row, pvDiscountRR, FormatAmount(discount));
    g->SetText(row, pvVatRate, Currency::fromDouble(ref->VatRate).toString());
    g->SetText(row, pvVAT, ui::gridAmountText(Currency()));
    g->SetText(row, pvVatBilled, l.regular && l.regular->Vat ? FormatAmount(*l.regular->Vat) : QString());
    g->SetText(row, pvRRAmount, FormatAmount(amount));
    g->SetText(row, pvTaxable, ui::gridAmountText(amount));
    g->SetText(row, pvATC, header.ATC());
    // The withholding rate starts at 1 until the clerk types another or an accepted tax code
    // brings its own.
    g->SetText(row, pvTaxRate, QStringLiteral("1"));
    g->SetText(row, pvNet, ui::gridAmountText(amount));
    g->SetText(row, pvLocation, header.LocationID());
    g->SetText(row, pvDrDept, header.CstCtr());
    g->SetText(row, pvITX, inputTax);
    g->SetText(row, pvPurchaseType, QString::number(header.PUID()));
    // Comes last because it reads the amount, discount, rates and billed VAT from the cells just
    // written. It replaces the provisional VAT, taxable and net figures set above.
    GridComputeInvoiceAmount(row);
  }
  // A fresh grid starts with one empty row: the documents' rows take it
  // first, so the row after the last one stays empty; drop it.
  if (g->Rows() > 2 && g->GetText(qint16(g->Rows() - 1), pvMark).isEmpty()) g->Rows(qint16(g->Rows() - 1));
  if (first) {
    SetTerm(QString::number(header.TermsID()));
    SetDueDate();
  }
}

// The item lines of the inventory documents, one statement for all.
void frmAPVEntryPurchase::readItemLines(const QList<qint64>& records) {
  s_.readItems.clear();
  if (records.isEmpty()) return;
  db::Connection& c = DBConnection();
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT RecordNumber, TransNum, TransDate, COALESCE(ItemName, '') || ' ' || COALESCE(ItemDesc, '') "
                     "AS Item, ListCost AS UnitCost, Quantity, TotalNetCost FROM vwRRDetails WHERE RecordNumber %1 "
                     "ORDER BY RecordNumber, LineNo")
          .arg(recordsInSql(c)),
      db::Params{recordsParam(records)});
  // Each record asked for gets an entry, even an empty one. LoadRRItemGrid then finds a document
  // without item lines here and does not query it again.
  for (qint64 r : records) s_.readItems.insert(QString::number(r), {});
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    State::ItemLine l;
    l.transNum = r.Text(1);
    if (!r.IsNull(2)) l.transDate = r.Date(2);
    l.item = r.Text(3);
    l.cost = r.IsNull(4) ? Currency() : r.Money(4);
    l.quantity = r.IsNull(5) ? Currency() : r.Money(5);
    // A line without a stored total is cost times quantity. Both are scaled by 10,000, so one
    // scale is divided out again: 2.50 x 4 is 25,000 x 40,000 / 10,000 = 100,000, that is 10.00.
    // The product is taken in 128 bits, and digits past the fourth decimal are cut off.
    l.amount = r.IsNull(6) ? Currency::fromRaw(qint64((__int128(l.cost.raw()) * l.quantity.raw()) / Currency::kScale))
                           : r.Money(6);
    s_.readItems[QString::number(r.Int(0))] << l;
  }
}

// Adds one document's item lines to the items grid. They come from readItems when LoadRR has read
// them; otherwise an inventory receipt is read from the view and a fixed-asset delivery through
// its procedure.
void frmAPVEntryPurchase::LoadRRItemGrid(const QString& recordNumber) {
  QList<State::ItemLine> lines;
  if (auto it = s_.readItems.constFind(recordNumber); it != s_.readItems.cend()) {
    lines = *it;
  } else {
    const bool inventory = s_.SourceType != QLatin1String("FA");
    const db::Recordset rs =
        inventory ? DBConnection().OpenRecordset(
                        QStringLiteral("SELECT TransNum, TransDate, COALESCE(ItemName, '') || ' ' || COALESCE(ItemDesc, '') "
                                       "AS Item, ListCost AS UnitCost, Quantity, TotalNetCost FROM vwRRDetails "
                                       "WHERE RecordNumber = ? ORDER BY LineNo"),
                        db::Params{recordNumber.toLongLong()})
                  : DBConnection().Call(QStringLiteral("sp_GetFixedAssetRrDetails"), {recordNumber});
    for (auto r = rs; !r.Eof(); r.MoveNext()) {
      State::ItemLine l;
      l.transNum = r.Text(QStringLiteral("TransNum"));
      if (!r.IsNull(QStringLiteral("TransDate"))) l.transDate = r.Date(QStringLiteral("TransDate"));
      l.item = r.Text(QStringLiteral("Item"));
      l.cost = r.IsNull(QStringLiteral("UnitCost")) ? Currency() : r.Money(QStringLiteral("UnitCost"));
      l.quantity = r.IsNull(QStringLiteral("Quantity")) ? Currency() : r.Money(QStringLiteral("Quantity"));
      l.amount = Currency::fromRaw(qint64((__int128(l.cost.raw()) * l.quantity.raw()) / Currency::kScale));
      // The stored total takes the place of cost times quantity on inventory lines that have one;
      // a delivery's line keeps the product.
      if (inventory && !r.IsNull(QStringLiteral("TotalNetCost"))) l.amount = r.Money(QStringLiteral("TotalNetCost"));
      lines << l;
    }
  }
  ui::ctlGrid* g = ui_.ctlItems;
  // Goes on where the previous document's lines ended. The new end is stored at the bottom of the
  // method, and LoadRR cuts the grid to it once the documents are through.
  qint16 row = s_.nextItemRow;
  // The grid grows once for the document's lines (each resize walks every row).
  if (const int n = int(lines.size()); n > 0 && g->Rows() < row + n) g->Rows(qint16(row + n));
  for (const State::ItemLine& l : lines) {
    g->SetText(row, 1, l.transNum);
    if (l.transDate.isValid()) g->SetText(row, 2, purchaseDateText(l.transDate));
    g->SetText(row, 3, l.item);
    g->SetText(row, 4, app::FormatCurrency(l.cost));
    g->SetText(row, 5, l.quantity.toString());
    g->SetText(row, 6, app::FormatCurrency(l.amount));
    ++row;
  }
  s_.nextItemRow = row;
}

// ---------------------------------------------------------------- the journal

void frmAPVEntryPurchase::UpdateAccountEntries() {
  // Rebuilds the journal from the references grid as it stands. Each cell the journal depends on
  // is read anew, so the rows' figures must be up to date; a changed row goes through
  // GridComputeInvoiceAmount first.
  auto& p = Parameters();
  p.LoadParameters();
  ui::ctlGrid* g = ui_.grdInvoice;
  QList<PurchaseRow> rows;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    PurchaseRow row;
    row.isReturn = s_.returnRecords.contains(g->GetText(r, pvRecord).trimmed()) ||
                   s_.returnRecords.contains(g->GetText(r, pvFreeRecord).trimmed());
    row.location = g->GetText(r, pvLocation);
    row.purchaseCode = g->GetText(r, pvDrCode);
    row.costCenter = g->GetText(r, pvDrDept);
    row.inputTaxCode = g->GetText(r, pvITX);
    row.amount = Value(g->GetText(r, pvAmount));
    row.freeGoods = Value(g->GetText(r, pvFree));
    row.discount = Value(g->GetText(r, pvDiscount));
    row.vat = Value(g->GetText(r, pvVAT));
    // The tax withheld on a row is withheld in centavos: the row's
    // withholding record (saved as rounded here) and the journal's line,
    // their total, carry the same figures; the row's net follows it.
    const Currency exactWithheld = Value(g->GetText(r, pvWithheld));
    row.withheld = toCentavo(exactWithheld);
    // What the rounding takes off the tax goes to the net, so their sum stays the same. With
    // 10.0045 withheld and a net of 989.9955, the tax becomes 10.00 and the net 990.00, again
    // 1,000.00 together.
    row.net = Value(g->GetText(r, pvNet)) + exactWithheld - row.withheld;
    bool ok = false;
    const int type = g->GetText(r, pvPurchaseType).trimmed().toInt(&ok);
    row.purchaseType = ok ? type : -1;
    rows << row;
  }
  PurchaseJournalSettings settings;
  settings.freeGoodsCode = p.FreeGoodsCode();
  settings.discountCode = p.PurchaseDiscountCode();
  settings.withholdingCode = app::WTax;
  settings.advancesCode = p.AdvancesToSupplierCode();
  settings.donationCode = p.DonationCode();
  settings.payablesCode = APAcct;
  settings.discountAccounts = p.EnableDiscountAccountsInAP();
  bool ok = false;
  const int donation = p.DonationPurchaseType().trimmed().toInt(&ok);
  // An unreadable donation type becomes -2 while a row's unreadable type becomes -1. The two must
  // differ: with one common value, a row without a type would match a donation type that is not
  // set.
  settings.donationPurchaseType = ok ? donation : -2;
  settings.department = ui_.txtDefaultDept->text().trimmed();
  // The advances are taken from the text of their total box, not from the list, so that box has to
  // be refreshed before this method runs, as RefreshVoucherTotals does.
  writeJournal(BuildPurchaseJournal(rows, Value(ui_.txtAmountAdvance->text()), settings));
}

void frmAPVEntryPurchase::writeJournal(const PurchaseJournal& journal) {
  ui::ctlGrid* g = ui_.grdAccounts;
  // The grid is emptied and set to a heading and five blank lines, then grown when the journal
  // needs more. Lines typed by hand do not survive a rebuild.
  g->Rows(2);
  g->RemoveRow(1);
  g->Rows(6);
  for (qint16 r = 1; r < g->Rows(); ++r)
    for (qint16 c = 1; c < paCount; ++c) g->SetText(r, c, QString());
  qint16 line = 0;
  const PurchaseChart chart = purchaseChartOf(DBConnection(), journal);
  for (const PurchaseJournalLine& l : journal.lines) {
    ++line;
    if (g->Rows() <= line) g->Rows(qint16(line + 1));
    g->SetText(line, paCode, l.account);
    const auto account = chart.accounts.constFind(l.account.trimmed().toUpper());
    // A code that is not in the chart still gets its line with code and amounts, but no title and
    // no subsidiary setting, so its department cell stays closed.
    if (account != chart.accounts.cend()) {
      const bool subsidiary = account->subsidiary == 1;
      // The department is written only where the account takes one, in keeping with
      // grdAccounts_EnterCell, which would not let the clerk remove it elsewhere.
      g->SetText(line, paDept, subsidiary ? l.costCenter : QString());
      // The account's title, with the cost center's name when it has one.
      const auto centre = chart.centres.constFind(l.costCenter.trimmed().toUpper());
      g->SetText(line, paDescription, l.costCenter.trimmed().isEmpty() || centre == chart.centres.cend()
                                          ? account->title
                                          : account->title + QStringLiteral(" - ") + *centre);
      g->SetText(line, paSubsidiary, QString::number(account->subsidiary));
      g->SetText(line, paTitle, account->title);
    }
    g->SetText(line, paDebit, FormatAmount(l.debit));
    g->SetText(line, paCredit, FormatAmount(l.credit));
  }
  {
    PurchaseQuiet q(s_.quiet);
    // The amount box follows the journal's payable on each rebuild. Quiet marks this as the form's
    // own write.
    ui_.txtAmount->setText(FormatAmount(journal.payable));
  }
  g->Refresh();
  DisplayDebitCredit();
}

// Adds up all lines, including those with an amount and no account yet, and writes only the
// labels. DisplayDebitCredit differs on both points.
void frmAPVEntryPurchase::ComputeDRCR() {
  ui::ctlGrid* g = ui_.grdAccounts;
  Currency dr, cr;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    dr += Value(g->GetText(r, paDebit));
    cr += Value(g->GetText(r, paCredit));
  }
  ui_.lblDR->setText(FormatAmount(dr));
  ui_.lblCR->setText(FormatAmount(cr));
}

// Counts only lines that name an account, as journalLines does for the save, and keeps the sums in
// s_ as well as in the labels.
void frmAPVEntryPurchase::DisplayDebitCredit() {
  ui::ctlGrid* g = ui_.grdAccounts;
  s_.TotalDebit = {};
  s_.TotalCredit = {};
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (g->GetText(r, paCode).trimmed().isEmpty()) continue;
    s_.TotalDebit += Value(g->GetText(r, paDebit));
    s_.TotalCredit += Value(g->GetText(r, paCredit));
  }
  ui_.lblDR->setText(FormatAmount(s_.TotalDebit));
  ui_.lblCR->setText(FormatAmount(s_.TotalCredit));
}

// The payable as the save reads it from the same lines.
payables::SupplierPayable frmAPVEntryPurchase::APVAcctAmount() const {
  return payables::supplierPayable(journalLines());
}

// Lines without an account are left out. No amount is lost by that at the save, because
// checkVoucher has already refused a line with an amount and no account. The last value is the
// line's row in the grid, so gaps left by skipped lines remain in the numbering.
QList<payables::VoucherAccountLine> frmAPVEntryPurchase::journalLines() const {
  ui::ctlGrid* g = ui_.grdAccounts;
  QList<payables::VoucherAccountLine> lines;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (g->GetText(r, paCode).trimmed().isEmpty()) continue;
    lines << payables::VoucherAccountLine{g->GetText(r, paCode).trimmed(), g->GetText(r, paDept).trimmed(),
                                          g->GetText(r, paDescription), Value(g->GetText(r, paDebit)),
                                          Value(g->GetText(r, paCredit)), r};
  }
  return lines;
}

Currency frmAPVEntryPurchase::RecomputeAPVAmt() const {
  // Only the ticked advances are applied.
  Currency sum;
  for (int i = 0; i < ui_.lvwAdvances->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = ui_.lvwAdvances->topLevelItem(i);
    if (it->checkState(adNo) == Qt::Checked) sum += Value(it->text(adApply));
  }
  return sum;
}

// The total box is written first because UpdateAccountEntries reads the advances from it; in the
// other order the journal would be built with the former total.
void frmAPVEntryPurchase::RefreshVoucherTotals() {
  ui_.txtAmountAdvance->setText(FormatAmount(RecomputeAPVAmt()));
  UpdateAccountEntries();
  ComputeDRCR();
}

// The chart read again for the lines' accounts, active or not, in one
// statement: a line whose account is on file shows its subsidiary setting.
void frmAPVEntryPurchase::FillSubsidiaryColumn() {
  // Runs at the start of a save, since checkVoucher asks for a department wherever this column
  // reads 1. The codes are wrapped in a journal without amounts so that purchaseChartOf can serve
  // here too. A line whose account is not on file keeps what it had.
  ui::ctlGrid* g = ui_.grdAccounts;
  PurchaseJournal lines;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    PurchaseJournalLine l;
    l.account = g->GetText(r, paCode).trimmed();
    lines.lines.push_back(l);
  }
  const PurchaseChart chart = purchaseChartOf(DBConnection(), lines);
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const auto a = chart.accounts.constFind(g->GetText(r, paCode).trimmed().toUpper());
    if (a != chart.accounts.constEnd()) g->SetText(r, paSubsidiary, QString::number(a->subsidiary));
  }
}

// ---------------------------------------------------------------- a saved voucher and the advances

void frmAPVEntryPurchase::LoadVoucher() {
  PurchaseQuiet q(s_.quiet);
  ui_.txtVoucher->setText(s_.VoucherNo);
  const auto loaded = payables::loadVoucher(DBConnection(), s_.VoucherNo.trimmed());
  // A voucher that cannot be read leaves the form with its number and blank fields.
  if (!loaded) return;
  const payables::VoucherEntry& e = loaded->entry;
  // These values are not shown for editing. They are held from here to the save, where SaveVoucher
  // hands them back with the entry as they were read.
  s_.rowVersion = e.rowVersion;
  s_.printed = e.printed;
  s_.year = e.year;
  s_.month = e.month;
  s_.series = e.series;
  s_.transDate = e.transDate;
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  if (e.voucherDate.isValid()) ui_.dtpInvDate->setDate(e.voucherDate);
  ui_.txtVendorID->setText(e.vendorID);
  ui_.txtPayee->setText(e.payee);
  ui_.txtAmount->setText(FormatAmount(e.amount));
  ui_.txtDescription->setText(e.particular);
  const QString dept = DBConnection()
                           .Scalar(QStringLiteral("SELECT Dept FROM AP WHERE Voucher = ?"), db::Params{s_.VoucherNo.trimmed()})
                           .toString()
                           .trimmed();
  ui_.txtDefaultDept->setText(dept);
  masters::clsCostCenter centre;
  centre.Search(dept);
  if (centre.Found()) ui_.lblDefaultDept->setText(centre.Description());
  // SetTerm does not touch the due date, so the stored one set just below stands even if the terms
  // would give another day.
  SetTerm(QString::number(e.terms));
  if (Parameters().EnablePayableTypeEntryInAP()) SetType(e.apType);
  if (e.dueDate.isValid()) ui_.dtpDueDate->setDate(e.dueDate);

  // The journal as saved.
  ui::ctlGrid* g = ui_.grdAccounts;
  const auto lines = DBConnection().OpenRecordset(
      QStringLiteral("SELECT Code, Dept, Description, Debit, Credit FROM APDT WHERE Voucher = ? ORDER BY SeqNo"),
      db::Params{s_.VoucherNo.trimmed()});
  g->Rows(2);
  g->Row(1);
  masters::clsAccount account;
  qint16 n = 0;
  for (auto r = lines; !r.Eof(); r.MoveNext()) {
    ++n;
    if (g->Rows() <= n) g->Rows(qint16(n + 1));
    const QString code = r.Text(QStringLiteral("Code"));
    g->SetText(n, paCode, code);
    g->SetText(n, paDept, r.Text(QStringLiteral("Dept")));
    g->SetText(n, paDescription, r.Text(QStringLiteral("Description")));
    g->SetText(n, paDebit, FormatAmount(r.Money(QStringLiteral("Debit"))));
    g->SetText(n, paCredit, FormatAmount(r.Money(QStringLiteral("Credit"))));
    // Code, department, description and amounts are shown as saved; only the title and the
    // subsidiary setting come from the chart. For an account not found both stay blank, which
    // closes the department cell.
    account.Search(code, QStringLiteral("ALL"));
    g->SetText(n, paSubsidiary, account.Found() ? QString::number(account.Subsidiary()) : QString());
    g->SetText(n, paTitle, account.Found() ? account.AccountTitle() : QString());
  }
  DisplayDebitCredit();

  // Its documents' rows, with their source, location, input-tax account
  // and purchase type, so that a rebuilt journal is the one it was built as.
  ui::ctlGrid* inv = ui_.grdInvoice;
  const auto rows = DBConnection().Call(QStringLiteral("sp_Load_InvoicesByVoucher"), {s_.VoucherNo.trimmed()});
  inv->Rows(2);
  inv->Row(1);
  n = 0;
  const bool byLocation = Parameters().IsInventoryBasedOnLocation();
  for (auto r = rows; !r.Eof(); r.MoveNext()) {
    ++n;
    if (inv->Rows() <= n) inv->Rows(qint16(n + 1));
    auto money = [&](const char* column) { return FormatAmount(r.Money(QString::fromLatin1(column))); };
    auto optionalMoney = [&](const char* column, qint16 col) {
      if (!r.IsNull(QString::fromLatin1(column))) inv->SetText(n, col, money(column));
    };
    const Currency amount = r.Money(QStringLiteral("Amount"));
    const Currency vatAmount = r.Money(QStringLiteral("AmountVAT"));
    // Set before the row is figured, because GridComputeInvoiceAmount treats a fixed-asset
    // delivery differently. A row without a source type counts as inventory. The value of the last
    // row stays in s_ and is written to each row at the save.
    s_.SourceType = r.Text(QStringLiteral("SourceType")).trimmed().isEmpty() ? QStringLiteral("IN")
                                                                             : r.Text(QStringLiteral("SourceType"));
    inv->SetText(n, pvMark, QString::number(n));
    inv->SetText(n, pvID, r.Text(QStringLiteral("ClassificationID")));
    inv->SetText(n, pvInvoice, r.Text(QStringLiteral("Invoice")));
    inv->SetText(n, pvPO, r.Text(QStringLiteral("PO")));
    inv->SetText(n, pvRR, r.Text(QStringLiteral("RR")));
    if (!r.IsNull(QStringLiteral("InvDate"))) inv->SetText(n, pvDate, purchaseDateText(r.Date(QStringLiteral("InvDate"))));
    inv->SetText(n, pvAmount, FormatAmount(amount));
    // A row saved without the receipt's amount takes its invoice amount instead.
    inv->SetText(n, pvRRAmount, r.IsNull(QStringLiteral("AmountRR")) ? FormatAmount(amount) : money("AmountRR"));
    optionalMoney("FGAmount", pvFree);
    if (!r.IsNull(QStringLiteral("RecordNumber"))) inv->SetText(n, pvRecord, r.Text(QStringLiteral("RecordNumber")));
    if (!r.IsNull(QStringLiteral("FGRecordNumber")))
      inv->SetText(n, pvFreeRecord, r.Text(QStringLiteral("FGRecordNumber")));
    optionalMoney("AmountDiscount", pvDiscount);
    optionalMoney("AmountDiscountRR", pvDiscountRR);
    inv->SetText(n, pvVAT, ui::gridAmountText(vatAmount));
    QString rate;
    if (!r.IsNull(QStringLiteral("VatRate"))) {
      rate = r.Money(QStringLiteral("VatRate")).toString();
    } else {
      // The rate the amounts imply; none when they leave nothing to divide.
      rate = purchaseImpliedRate(amount, vatAmount).toString();
    }
    inv->SetText(n, pvVatRate, rate);
    // A delivery's row keeps the VAT it was saved with.
    inv->SetText(n, pvVatBilled, s_.SourceType == QLatin1String("FA") ? FormatAmount(vatAmount) : QString());
    inv->SetText(n, pvATC, r.Text(QStringLiteral("TaxCode")));
    inv->SetText(n, pvATCDesc, r.Text(QStringLiteral("TaxDesc")));
    // TaxRate is the fraction in millionths: the same digits as the percent
    // in ten-thousandths.
    inv->SetText(n, pvTaxRate, r.IsNull(QStringLiteral("TaxRate")) ? QStringLiteral("0")
                                                                   : Currency::fromRaw(r.Int(QStringLiteral("TaxRate"))).toString());
    if (!r.IsNull(QStringLiteral("TaxAmount"))) inv->SetText(n, pvWithheld, money("TaxAmount"));
    // Writes VAT, taxable, withheld and net again from the amount, discount and rates, taking the
    // place of the saved VAT and tax put in above. The source type and the billed VAT must be set
    // by now, or a delivery would be figured as a receipt.
    GridComputeInvoiceAmount(n);
    inv->SetText(n, pvLocation, r.Text(QStringLiteral("LocationID")));
    inv->SetText(n, pvDrCode, r.Text(QStringLiteral("InvCode")));
    inv->SetText(n, pvDrDept, r.Text(QStringLiteral("CstCtr")));
    inv->SetText(n, pvITX, byLocation ? r.Text(QStringLiteral("InputTaxCode")) : app::VATCode);
    if (!r.IsNull(QStringLiteral("PurchaseType")))
      inv->SetText(n, pvPurchaseType, QString::number(r.Int(QStringLiteral("PurchaseType"))));
    const bool isReturn =
        r.Text(QStringLiteral("SummaryCode")).trimmed().compare(QStringLiteral("RS"), Qt::CaseInsensitive) == 0;
    for (qint16 col : {pvRecord, pvFreeRecord}) {
      const QString record = inv->GetText(n, col).trimmed();
      // Remembers which documents the voucher held when it was opened. SaveVoucher compares this
      // list with the rows that are left and releases those no longer named.
      if (!record.isEmpty() && !s_.savedRecords.contains(record)) s_.savedRecords << record;
      // UpdateAccountEntries tells a return by finding one of its row's record numbers in this
      // set, so both the regular and the free number are entered.
      if (!record.isEmpty() && isReturn) s_.returnRecords.insert(record);
    }
  }
  DisplayTotInvoice();
  // Its advances, its own ticked.
  LoadAdvancesToApply(s_.VoucherNo.trimmed());
  ui_.txtVoucher->setEnabled(false);
}

void frmAPVEntryPurchase::LoadAdvancesToApply(const QString& voucher) {
  // Setting the ticks and texts below makes the list signal changes; quiet keeps them from being
  // handled as the clerk's ticks, each of which would rebuild the journal.
  PurchaseQuiet q(s_.quiet);
  QTreeWidget* l = ui_.lvwAdvances;
  l->clear();
  const auto rs = DBConnection().Call(QStringLiteral("sp_Load_AdvancesToApply"), {ui_.txtVendorID->text(), voucher});
  // Without an advance for this payee the whole page is disabled.
  ui_.fraAdvances->setEnabled(!rs.Eof());
  int i = 0;
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    auto* it = new QTreeWidgetItem(l);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setText(adNo, QString::number(++i));
    it->setText(adVoucher, r.Text(QStringLiteral("CVNo")));
    if (!r.IsNull(QStringLiteral("CVDate"))) it->setText(adDate, purchaseDateText(r.Date(QStringLiteral("CVDate"))));
    const Currency balance = r.Money(QStringLiteral("Balance"));
    const Currency apply = r.IsNull(QStringLiteral("AmountToApply")) ? Currency() : r.Money(QStringLiteral("AmountToApply"));
    for (int c : {adAmount, adOutstanding, adApply, adBalance}) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    it->setText(adAmount, FormatAmount(r.Money(QStringLiteral("Amount"))));
    it->setText(adOutstanding, FormatAmount(balance));
    it->setText(adSource, r.Text(QStringLiteral("DocSource")));
    // What this voucher applies already is ticked.
    const bool applied = !voucher.isEmpty() && apply > Currency();
    it->setCheckState(adNo, applied ? Qt::Checked : Qt::Unchecked);
    if (applied) {
      it->setText(adApply, FormatAmount(apply));
      it->setText(adBalance, FormatAmount(balance - apply));
    }
  }
  // Only the total is written here, not the journal. That keeps a saved voucher's lines as they
  // were stored; for a new one, Form_Load builds the journal after this.
  ui_.txtAmountAdvance->setText(FormatAmount(RecomputeAPVAmt()));
}

void frmAPVEntryPurchase::lvwAdvances_ItemCheck(QTreeWidgetItem* item) {
  {
    PurchaseQuiet q(s_.quiet);
    if (item->checkState(adNo) == Qt::Checked) {
      // The advance ticked is the one in hand, as a click on its row makes it.
      ui_.lvwAdvances->setCurrentItem(item);
      // An advance without an amount is applied in full when ticked, and its balance is blank
      // because nothing is left. An amount already there is kept.
      if (Value(item->text(adApply)).isZero()) {
        item->setText(adApply, item->text(adOutstanding));
        item->setText(adBalance, QString());
      }
    } else {
      // Unticking drops the amount, so ticking again starts from the full outstanding amount.
      item->setText(adApply, QString());
      item->setText(adBalance, item->text(adOutstanding));
    }
  }
  s_.DataChanged = true;
  RefreshVoucherTotals();
}

// ---------------------------------------------------------------- saving

void frmAPVEntryPurchase::cmdOption0_Click() {
  // Comes before the checks, which read the column it fills. After them the steps run in a fixed
  // order: confirm an overwrite, save, offer the print, clear, close. Up to the save, a No or a
  // refusal leaves the entry open.
  FillSubsidiaryColumn();
  if (!checkVoucher()) return;
  // A new voucher takes its number in the save and never replaces one.
  if (s_.TransType == kPurchaseEdit &&
      MsgBox(QStringLiteral("APVoucher already exists! Do you wish to overwrite?"), vbYesNo + vbQuestion,
             QStringLiteral("Warning!")) != vbYes) {
    ui_.grdAccounts->setFocus();
    return;
  }
  if (!SaveVoucher()) return;  // refused or failed: the entry stays as it is
  const auto& p = Parameters();
  // The printed number is shown where the parameter asks for it and there is one; otherwise the
  // number the save returned.
  const QString shown = p.UsePrintVoucher() && !s_.printed.trimmed().isEmpty() ? s_.printed : s_.savedNumber;
  // The voucher is already stored at this point. Running the print as a handler of its own keeps a
  // printing error apart from the save, and the form is still cleared and closed.
  forms::RunHandler(name(), QStringLiteral("cmdOption0_Click"), [&] {
    if (MsgBox(QStringLiteral("Voucher successfully saved as ") + shown + QStringLiteral(".\n\n") +
                   QStringLiteral("Do you want to print the voucher now?"),
               vbYesNo + vbInformation) == vbYes)
      ui::rptAPVoucher(shown, shown);
  });
  Clear_Values();
  {
    PurchaseQuiet q(s_.quiet);
    ui_.tabVoucher->setCurrentIndex(0);
  }
  // Cleared before Unload, or confirmDiscard would ask whether to drop changes that have just been
  // saved.
  s_.DataChanged = false;
  Unload();
}

// Runs the checks in order and stops at the first that fails, except that the first two are both
// made so that the clerk sees both messages. It reads the cells as they stand and relies on
// FillSubsidiaryColumn having run just before.
bool frmAPVEntryPurchase::checkVoucher() {
  ui::ctlGrid* g = ui_.grdAccounts;
  bool ok = true;
  // 1 and 2 always run.
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, paCode).trimmed().isEmpty() &&
        (!Value(g->GetText(r, paDebit)).isZero() || !Value(g->GetText(r, paCredit)).isZero())) {
      MsgBox(QStringLiteral("Please enter an account for line #%1.").arg(r), vbInformation);
      ok = false;
      break;
    }
  // Row 1 must hold an account, so a journal that starts with an empty line is refused even if
  // later lines are filled.
  if (g->GetText(1, paCode).trimmed().isEmpty() || ui_.txtVoucher->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please check the Voucher Number and Account Entries! Any one of them should not be blank!"),
           vbExclamation);
    g->setFocus();
    ok = false;
  }
  if (!ok) return false;
  if (Parameters().EnablePayableTypeEntryInAP() && ui_.cboType->currentIndex() <= 0) {
    MsgBox(QStringLiteral("Please select an appropriate Payable Type."), vbInformation);
    return false;
  }
  if (ATrim(ui_.txtDefaultDept->text()).isEmpty()) {
    MsgBox(QStringLiteral("Please select the department."), vbInformation);
    return false;
  }
  if (ui_.txtAmount->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please enter Voucher Amount."), vbExclamation);
    ui_.txtAmount->setFocus();
    return false;
  }
  if (!ValidateTaxCodes()) return false;
  if (ui_.txtVendorID->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please enter vendor code."), vbExclamation);
    if (ui_.txtVendorID->isEnabled()) ui_.txtVendorID->setFocus();
    return false;
  }
  // The payable is worked out from the journal lines, as the save does, and must equal the amount
  // box. Comparing formatted texts means that the figures have to agree as they are shown.
  if (const payables::SupplierPayable payable = APVAcctAmount();
      payable.amount.format() != Value(ui_.txtAmount->text()).format()) {
    MsgBox(payables::supplierPayableRefusal(payable.account), vbExclamation);
    return false;
  }
  if (s_.TermsTag.isEmpty()) {
    MsgBox(QStringLiteral("Select the Terms for this voucher."), vbInformation);
    return false;
  }
  Currency debit, credit;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    // An account with subsidiary setting 1 cannot be saved without a department. The loop also
    // sums both sides for the comparison that follows.
    if (Value(g->GetText(r, paSubsidiary)) == Currency(1) && g->GetText(r, paDept).trimmed().isEmpty()) {
      MsgBox(QStringLiteral("Please select a department for account ") + g->GetText(r, paCode) + QStringLiteral("."),
             vbInformation);
      return false;
    }
    debit += Value(g->GetText(r, paDebit));
    credit += Value(g->GetText(r, paCredit));
  }
  if (debit != credit) {
    MsgBox(QStringLiteral("Total Debit and and Total Credit do not tally!"), vbExclamation);
    g->setFocus();
    return false;
  }
  // The date is checked again here: the period may have been closed since it was entered, and a
  // date the clerk never visited has not been through dtpInvDate_Validate.
  if (ledger::clsPeriod().CheckPeriodDate(ui_.dtpInvDate->date(), 0) == 2) {
    MsgBox(ledger::clsPeriod::ClosedMessage(ui_.dtpInvDate->date(), 0), vbInformation);
    return false;
  }
  return true;
}

// Gathers the entry from the form, saves it and returns true only when the voucher is stored. On a
// refusal or an error it returns false and the form keeps the clerk's data. It makes no checks
// itself, so checkVoucher has to come first.
bool frmAPVEntryPurchase::SaveVoucher() {
  payables::VoucherEntry e;
  const bool isNew = s_.TransType == kPurchaseNew;
  // A new voucher goes without a number; the save gives it one and returns it in saved.voucher.
  e.voucher = isNew ? QString() : s_.VoucherNo.trimmed();
  e.rowVersion = s_.rowVersion;
  e.printed = s_.printed;
  e.year = s_.year;
  e.month = s_.month;
  e.series = s_.series;
  e.transDate = s_.transDate;
  e.voucherDate = ui_.dtpInvDate->date();
  e.vendorID = ui_.txtVendorID->text().trimmed();
  e.payee = ui_.txtPayee->text();
  e.particular = ui_.txtDescription->text();
  e.amount = Value(ui_.txtAmount->text());
  e.terms = qint16(s_.TermsTag.toInt());
  e.dueDate = ui_.dtpDueDate->date();
  const int type = ui_.cboType->currentIndex();
  // The type's code is sent only when types are in use and one beyond the blank entry is chosen;
  // otherwise 0 is sent. The index is checked against the list before it is used.
  e.apType = Parameters().EnablePayableTypeEntryInAP() && type > 0 && type < s_.APTypes.size() ? s_.APTypes[type].Code
                                                                                              : qint16(0);
  e.userCode = app::UserCode;
  e.fromRR = true;
  e.department = ui_.txtDefaultDept->text().trimmed();
  e.lines = journalLines();
  // The payables account is derived from the same lines that are saved, so header and journal
  // cannot name different ones.
  const payables::SupplierPayable payable = payables::supplierPayable(e.lines);
  e.account = payable.account;
  ui::ctlGrid* inv = ui_.grdInvoice;
  QStringList records;
  for (qint16 r = 1; r < inv->Rows(); ++r) {
    payables::VoucherInvoiceLine l;
    l.seqNo = r;
    l.invoice = inv->GetText(r, pvInvoice).trimmed();
    l.rr = inv->GetText(r, pvRR).trimmed();
    l.po = inv->GetText(r, pvPO).trimmed();
    // Rows without an invoice, receipt or order number are not stored, and their record numbers do
    // not enter records either.
    if (l.invoice.isEmpty() && l.rr.isEmpty() && l.po.isEmpty()) continue;
    l.invDate = purchaseDateOf(inv->GetText(r, pvDate));
    l.taxCode = inv->GetText(r, pvATC).trimmed();
    l.amount = Value(inv->GetText(r, pvAmount));
    l.amountVAT = Value(inv->GetText(r, pvVAT));
    l.vatRate = payables::ParseRate(inv->GetText(r, pvVatRate)).value_or(Currency());
    l.taxRate = payables::ParseRate(inv->GetText(r, pvTaxRate)).value_or(Currency());
    l.withheld = toCentavo(Value(inv->GetText(r, pvWithheld)));  // as the journal takes it
    l.recordNumber = inv->GetText(r, pvRecord).trimmed();
    l.fgRecordNumber = inv->GetText(r, pvFreeRecord).trimmed();
    l.fgAmount = Value(inv->GetText(r, pvFree));
    l.amountDiscount = Value(inv->GetText(r, pvDiscount));
    l.amountDiscountRR = Value(inv->GetText(r, pvDiscountRR));
    l.amountRR = Value(inv->GetText(r, pvRRAmount));
    l.sourceType = s_.SourceType.isEmpty() ? QStringLiteral("IN") : s_.SourceType;
    l.classificationID = inv->GetText(r, pvID).trimmed();
    l.debitAcct = inv->GetText(r, pvDrCode).trimmed();
    l.debitDept = inv->GetText(r, pvDrDept).trimmed();
    e.invoices << l;
    // records ends up with the distinct numbers that the stored rows name, regular and free. It
    // decides below which documents are marked and which are released.
    for (const QString& record : {l.recordNumber, l.fgRecordNumber})
      if (!record.isEmpty() && !records.contains(record)) records << record;
  }
  QList<app::clsDocumentAmount> advances;
  for (int i = 0; i < ui_.lvwAdvances->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = ui_.lvwAdvances->topLevelItem(i);
    // A ticked advance whose amount is zero is left out along with the unticked ones.
    if (it->checkState(adNo) != Qt::Checked || Value(it->text(adApply)).isZero()) continue;
    app::clsDocumentAmount a;
    a.CVNo = it->text(adVoucher);
    a.Amount = Value(it->text(adApply));
    advances << a;
  }
  e.advances = advances;
  // The documents: a new voucher stamps those of its documents that its
  // rows still name (a document whose rows were all deleted stays pending);
  // an edited one releases a document none of its rows names any more.
  PickedDocuments documents;
  for (const auto& rr : s_.Documents) {
    IInvHeader& header = rr->Header();
    // A document may be known by its regular, its free or its picked record number. One of them
    // still named by a row is enough, and the break keeps the document from being added twice.
    for (const QString& record : {header.RegularRecordNum(), header.FreeRecordNum(), rr->RecordNumber})
      if (!record.trimmed().isEmpty() && records.contains(record.trimmed())) {
        documents << rr;
        break;
      }
  }
  QStringList released;
  for (const QString& record : s_.savedRecords)
    if (!records.contains(record)) released << record;
  // Run from within the save, with the connection and the voucher number passed to it; a new
  // voucher's number is not known before then. The lists are captured by value, so the callback
  // does not depend on this method's local variables.
  e.documents = [isNew, documents, released](db::Connection& c, const QString& voucher) {
    if (isNew) {
      for (const auto& rr : documents) rr->Header().MarkAsPaid(c, voucher);
    } else if (!released.isEmpty()) {
      releasePurchaseDocuments(c, voucher, released);
    }
  };

  bool refused = false;
  payables::SavedVoucher saved;
  const bool ran = forms::RunHandler(name(), QStringLiteral("SaveVoucher"), [&] {
    forms::Hourglass busy;
    // A refusal is an expected answer and is shown here in its own words. Other errors pass on to
    // RunHandler, which then returns false. Both have to be told apart from success below, since
    // after a refusal the handler itself has run to its end.
    try {
      saved = payables::saveVoucher(DBConnection(), e);
    } catch (const payables::VoucherRefusal& r) {
      MsgBox(r.text, r.notice ? vbInformation : vbExclamation);
      refused = true;
    }
  });
  if (!ran || refused) return false;
  // Kept for the message and the print in cmdOption0_Click, which need the number given by the
  // save.
  s_.savedNumber = saved.voucher;
  s_.printed = saved.printed;
  return true;
}

}  // namespace orv::purchases
