/*
 * Gathers one payee's doctors' fees from three pending lists into an assigned list and saves the
 * ticked ones, less the deductions typed in a grid, as a voucher that can be called up again by
 * number. A pending or assigned row only shows a fee; the fee itself stands in lines_ under the
 * key kept in the row, and totals and save read it there, so row and entry must come and go
 * together. A fee that changes lists is taken out and added under a new key. While filling_ is
 * set, ticks changed by code recompute no totals. shownState_ is the entry as last cleared or
 * called up, and closing compares the screen with it.
 */
#include "hospital/fees/vouchers/frmPFVDetail.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "platform/db/Connection.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/TypedCapitals.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/StoredText.h"
#include "ui/EntryState.h"
#include "ui/ListCells.h"
#include "ui/ctlGrid.h"
#include "ui/dialogs/frmSelectDate.h"
#include "ui/dialogs/frmSelectPeriod.h"
#include "ui/modReportPrints.h"

namespace orv::fees {

namespace {

using forms::MsgBox;

// The columns' headers and widths (twips; 0 hides a column, its values kept).
struct PFListColumn {
  // Held as Latin-1 text and turned into a QString when InitializeList builds the header row.
  const char* header;
  int width;
  // Marks a money column: InitializeList right-aligns its header and addItem its cells.
  bool amount;
};
// The order must be that of the col constants, because headers, widths and alignment go by
// position here while addItem writes cells by constant. The 23 entries are also the bound of the
// loops over this table; a column added here needs those bounds raised, and the assigned list's
// Index column, placed after the last entry, moved on.
const PFListColumn kPFListColumns[] = {
    {"Patient", 2880, false},  {"Trans #", 0, false},     {"Hemo", 1000, false},      {"Date", 1440, false},
    {"Vendor Code", 750, false}, {"Code", 750, false},    {"Doctor", 3000, false},    {"Receipt #", 1200, false},
    {"Amount", 1440, true},    {"HC", 500, false},        {"House Case", 1440, true}, {"Bank Charge", 1440, true},
    {"Voucher #", 0, false},   {"SC/PW", 500, false},     {"%", 500, false},          {"Vat", 1440, true},
    {"%", 500, false},         {"Tax", 1440, true},       {"Handling", 1440, true},   {"Net", 1440, true},
    {"Dr Code", 1440, false},  {"Dr Title", 2440, false}, {"Account", 1440, false},
};

// The expense grid's columns.
enum PFExpenseColumn { exUnused, exCode, exDept, exDescription, exAmount, exSubsidiary, exTitle, exUnused7 };

// Holds a row's key into lines_, stored on the Patient cell. It travels with the row, so sorting a
// list does not break the link to the fee.
constexpr int kKeyRole = Qt::UserRole;
// Holds the value a cell sorts by where its text would mislead: as text, "10" comes before "9".
constexpr int kSortRole = ui::kSortKeyRole;

// Amounts, dates and numbers sort by what they are, texts by their text.
using PFListItem = ui::ListRow;

// Names the fee itself, by receipt date and sequence number: number 17 of 5 March 2024 gives
// "2024-03-05#17". The keys of GetNewKey belong to a row and differ each time a fee is listed, so
// duplicates between lists have to be found with this one.
QString lineKey(const FeeLine& l) { return l.receiptDate.toString(Qt::ISODate) + u'#' + QString::number(l.seqNo); }

}  // namespace

// ---------------------------------------------------------------- controls

void frmPFVDetail::buildControls(QWidget* w) {
  // Starts from an empty set of controls, so nothing kept from an earlier window is used while
  // this one is built.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("PF Vouchers"));
  auto* top = new QVBoxLayout(w);

  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("Voucher #"), w));
  ui_.txtVoucherNum = forms::NewControl<QLineEdit>(w, "txtVoucherNum");
  head->addWidget(ui_.txtVoucherNum);
  head->addWidget(new QLabel(QStringLiteral("Report Date"), w));
  ui_.dtpReportDate = forms::NewDatePicker(w, "dtpReportDate", QStringLiteral("MM/dd/yyyy"));
  head->addWidget(ui_.dtpReportDate);
  head->addStretch();
  ui_.cmdRetrieve = forms::NewButton(w, "cmdRetrieve", QStringLiteral("&Retrieve Transactions"));
  ui_.cmdPHICTransactions = forms::NewButton(w, "cmdPHICTransactions", QStringLiteral("PHIC Transactions"));
  ui_.cmdLoad = forms::NewButton(w, "cmdLoad", QStringLiteral("&Load Pending"));
  for (QPushButton* b : {ui_.cmdRetrieve, ui_.cmdPHICTransactions, ui_.cmdLoad}) head->addWidget(b);
  top->addLayout(head);

  auto* body = new QHBoxLayout;
  auto* lists = new QVBoxLayout;
  ui_.SSTab1 = forms::NewControl<QTabWidget>(w, "SSTab1");
  // The tab's position is the list index used throughout: 0 cash, 1 company, 2 Philhealth. The
  // same number picks the pending list, its payee box and button, the query in LoadDetails, and a
  // fee's source when it is sent back.
  const char* const tabs[] = {"Cash Transactions", "Company Transactions", "Philhealth Transactions"};
  for (int i = 0; i < 3; ++i) {
    auto* page = new QWidget(ui_.SSTab1);
    auto* pageLayout = new QVBoxLayout(page);
    ui_.fraUnassigned[i] = new QGroupBox(QStringLiteral("Unassigned Transactions"), page);
    ui_.fraUnassigned[i]->setObjectName(QStringLiteral("fraUnassigned(%1)").arg(i));
    auto* frame = new QVBoxLayout(ui_.fraUnassigned[i]);
    ui_.lvwUnallocated[i] = new QTreeWidget(ui_.fraUnassigned[i]);
    ui_.lvwUnallocated[i]->setObjectName(QStringLiteral("lvwUnallocated(%1)").arg(i));
    frame->addWidget(ui_.lvwUnallocated[i]);
    auto* batch = new QHBoxLayout;
    ui_.txtBatch[i] = new QLineEdit(ui_.fraUnassigned[i]);
    ui_.txtBatch[i]->setObjectName(QStringLiteral("txtBatch(%1)").arg(i));
    ui_.cmdBatch[i] = new QPushButton(QStringLiteral("&Select This Doctor"), ui_.fraUnassigned[i]);
    ui_.cmdBatch[i]->setObjectName(QStringLiteral("cmdBatch(%1)").arg(i));
    // An auto-default button in a dialog can be pressed by Enter typed in a neighbouring box;
    // Enter in the payee box is meant to move on, not to gather fees.
    ui_.cmdBatch[i]->setAutoDefault(false);
    batch->addWidget(ui_.txtBatch[i]);
    batch->addWidget(ui_.cmdBatch[i]);
    batch->addStretch();
    frame->addLayout(batch);
    pageLayout->addWidget(ui_.fraUnassigned[i]);
    ui_.SSTab1->addTab(page, QString::fromLatin1(tabs[i]));
  }
  // The fees that cannot be paid as they stand, each saying why: shown, never
  // gathered or ticked.
  auto* incompletePage = new QWidget(ui_.SSTab1);
  auto* incompleteLayout = new QVBoxLayout(incompletePage);
  ui_.lvwIncomplete = forms::NewControl<QTreeWidget>(incompletePage, "lvwIncomplete");
  ui_.lvwIncomplete->setRootIsDecorated(false);
  // The labels must stand in the order of the ic constants, by which LoadIncomplete fills the
  // cells.
  ui_.lvwIncomplete->setHeaderLabels(
      {QStringLiteral("Date"), QStringLiteral("Receipt #"), QStringLiteral("Code"), QStringLiteral("Doctor"),
       QStringLiteral("Patient"), QStringLiteral("Amount"), QStringLiteral("Voucher #"), QStringLiteral("Reason")});
  incompleteLayout->addWidget(ui_.lvwIncomplete);
  ui_.SSTab1->addTab(incompletePage, QStringLiteral("Incomplete Transactions"));
  // A taller window gives its height to the fees still to assign; the
  // assigned fees and deductions keep theirs.
  lists->addWidget(ui_.SSTab1, 1);

  ui_.SSTab2 = forms::NewControl<QTabWidget>(w, "SSTab2");
  auto* assignedPage = new QWidget(ui_.SSTab2);
  auto* assigned = new QVBoxLayout(assignedPage);
  ui_.lvwAllocated = forms::NewControl<QTreeWidget>(assignedPage, "lvwAllocated");
  assigned->addWidget(ui_.lvwAllocated);
  auto* totals = new QHBoxLayout;
  ui_.chkSelectAll = new QCheckBox(QStringLiteral("Select All"), assignedPage);
  ui_.chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
  ui_.cmdRemove = forms::NewButton(assignedPage, "cmdRemove", QStringLiteral("&Remove Selected"));
  ui_.txtTotal = forms::NewControl<QLineEdit>(assignedPage, "txtTotal");
  ui_.txtNet = forms::NewControl<QLineEdit>(assignedPage, "txtNet");
  ui_.txtVoucherAmount = forms::NewControl<QLineEdit>(assignedPage, "txtVoucherAmount");
  for (QLineEdit* t : {ui_.txtTotal, ui_.txtNet, ui_.txtVoucherAmount}) {
    // These three are worked out from the ticks and the deductions. The save computes from the
    // fees and grid rows again and does not read these boxes.
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
  }
  totals->addWidget(ui_.chkSelectAll);
  totals->addWidget(ui_.cmdRemove);
  totals->addStretch();
  totals->addWidget(new QLabel(QStringLiteral("Gross :"), assignedPage));
  totals->addWidget(ui_.txtTotal);
  totals->addWidget(new QLabel(QStringLiteral("Net :"), assignedPage));
  totals->addWidget(ui_.txtNet);
  totals->addWidget(new QLabel(QStringLiteral("Voucher Amount :"), assignedPage));
  totals->addWidget(ui_.txtVoucherAmount);
  assigned->addLayout(totals);
  ui_.SSTab2->addTab(assignedPage, QStringLiteral("Assigned Transactions"));
  auto* expensePage = new QWidget(ui_.SSTab2);
  auto* expenses = new QVBoxLayout(expensePage);
  ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(expensePage, "grdAccounts");
  expenses->addWidget(ui_.grdAccounts);
  auto* expenseTotal = new QHBoxLayout;
  expenseTotal->addStretch();
  expenseTotal->addWidget(new QLabel(QStringLiteral("Total :"), expensePage));
  ui_.txtExpenses = forms::NewControl<QLineEdit>(expensePage, "txtExpenses");
  ui_.txtExpenses->setReadOnly(true);
  ui_.txtExpenses->setAlignment(Qt::AlignRight);
  expenseTotal->addWidget(ui_.txtExpenses);
  expenses->addLayout(expenseTotal);
  ui_.SSTab2->addTab(expensePage, QStringLiteral("Deductions"));
  // The fixed height goes with the stretch of 0 below: all extra room falls to the pending lists,
  // which have a stretch of 1.
  ui_.SSTab2->setFixedHeight(210);
  lists->addWidget(ui_.SSTab2, 0);
  body->addLayout(lists, 1);

  auto* buttons = new QVBoxLayout;
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save Selected"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("&Ignore"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdSave, ui_.cmdIgnore, ui_.cmdClose}) buttons->addWidget(b);
  buttons->addStretch();
  body->addLayout(buttons);
  top->addLayout(body, 1);
  w->setMinimumSize(900, 560);
  w->resize(1100, 680);

  forms::EnterMovesOn(ui_.txtVoucherNum);
  for (QLineEdit* b : ui_.txtBatch) forms::EnterMovesOn(b);
  // The validation compares the text with "NEW" exactly, so a typed "new" has to become capitals
  // to be recognised.
  forms::CapitalsAsTyped(ui_.txtVoucherNum);
  // A header click sorts on that column by value.
  for (QTreeWidget* l : {ui_.lvwUnallocated[0], ui_.lvwUnallocated[1], ui_.lvwUnallocated[2], ui_.lvwAllocated})
    QObject::connect(l->header(), &QHeaderView::sectionClicked, l,
                     [l](int column) { l->sortItems(column, l->header()->sortIndicatorOrder()); });
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucherNum, [this](bool& c) { txtVoucherNum_Validate(c); });
  // Without this, a voucher number that is refused would hold the focus in its box and the user
  // could neither clear the form nor close it.
  for (QPushButton* b : {ui_.cmdIgnore, ui_.cmdClose}) ui_.validation->setCausesValidation(b, false);

  on(ui_.cmdRetrieve, &QPushButton::clicked, QStringLiteral("cmdRetrieve_Click"), [this] { cmdRetrieve_Click(); });
  on(ui_.cmdPHICTransactions, &QPushButton::clicked, QStringLiteral("cmdPHICTransactions_Click"),
     [this] { cmdPHICTransactions_Click(); });
  on(ui_.cmdLoad, &QPushButton::clicked, QStringLiteral("cmdLoad_Click"), [this] { cmdLoad_Click(); });
  for (int i = 0; i < 3; ++i) {
    on(ui_.cmdBatch[i], &QPushButton::clicked, QStringLiteral("cmdBatch_Click"), [this, i] { cmdBatch_Click(i); });
    on(ui_.lvwUnallocated[i], &QTreeWidget::itemClicked, QStringLiteral("lvwUnallocated_ItemClick"),
       [this, i] {
         // Clicking a fee puts its vendor code in the payee box, which is the text cmdBatch_Click
         // matches rows against.
         if (QTreeWidgetItem* item = ui_.lvwUnallocated[i]->currentItem()) ui_.txtBatch[i]->setText(item->text(colVendor));
       });
  }
  on(ui_.chkSelectAll, &QCheckBox::clicked, QStringLiteral("chkSelectAll_Click"), [this] { chkSelectAll_Click(); });
  on(ui_.lvwAllocated, &QTreeWidget::itemChanged, QStringLiteral("lvwAllocated_ItemCheck"), [this] {
    // Ticks set by code raise itemChanged as well as those set by the user; filling_ keeps the
    // totals from being worked out in the middle of such a change.
    if (!filling_) DisplayTotal();
  });
  on(ui_.cmdRemove, &QPushButton::clicked, QStringLiteral("cmdRemove_Click"), [this] { RemoveItems(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { Clear_Form(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] {
    // The question comes before Unload, because Form_QueryUnload does not ask again when the code
    // itself unloads the window.
    if (ui::MayDropEntry(entryState(), shownState_)) Unload();
  });
  on(ui_.grdAccounts, &ui::ctlGrid::EnterCell, QStringLiteral("grdAccounts_EnterCell"),
     [this](bool& cancel) { grdAccounts_EnterCell(cancel); }, KeepAnswer);
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { grdAccounts_ValidateEntry(cancel); });
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"),
     [this] { grdAccounts_AfterValidate(); });
}

void frmPFVDetail::Form_Load() {
  // Has to come first: the column hiding below reads these settings.
  app::Parameters().LoadParameters();
  // The counter may restart only because lines_ is emptied with it; otherwise a new "K1" would
  // replace the entry of a row still listed.
  KeyCounter = 0;
  lines_.clear();
  for (QTreeWidget* l : ui_.lvwUnallocated) InitializeList(l);
  InitializeList(ui_.lvwAllocated);
  const auto& p = app::Parameters();
  for (QTreeWidget* l : {ui_.lvwUnallocated[0], ui_.lvwUnallocated[1], ui_.lvwUnallocated[2], ui_.lvwAllocated}) {
    // A hidden column is still filled by addItem, so the settings change what is seen and not what
    // is kept or saved.
    if (!p.EnablePFHandling()) l->setColumnHidden(colHandling, true);
    if (!p.EnablePFBankCharge()) l->setColumnHidden(colBankCharge, true);
    if (!p.EnablePFHouseCase()) l->setColumnHidden(colHC, true);
  }
  InitGrdExpenses();
  // Runs after the lists and the grid are set up, since it empties them and then records the blank
  // entry as the state that closing compares with.
  Clear_Form();
  // The window covers the main window, within the screen's room; its lists
  // scroll rather than widen it past the main window.
  if (QWidget* frame = window()->parentWidget()) {
    forms::CoverWindow(window(), frame);
    // Taking the larger of the two keeps the maximum from falling below the minimum: a window 800
    // wide with a minimum of 900 gets a maximum of 900.
    window()->setMaximumWidth(std::max(window()->width(), window()->minimumWidth()));
  }
}

// The close box and Esc leave changed ticks, fees or expense lines only as
// Close does: asked first.
void frmPFVDetail::Form_QueryUnload(bool& cancel) {
  // An unload started by the code passes without a question, as the Close button has already
  // asked. For the others, a refusal sets cancel and the window stays open.
  if (!UnloadingByCode() && !ui::MayDropEntry(entryState(), shownState_)) cancel = true;
}

// What Close would drop: the voucher, its date, the fees gathered with
// their ticks and the expense lines.
QString frmPFVDetail::entryState() const {
  // The pending lists are left out because loading them again loses nothing the user entered. Any
  // control added here is compared on closing, so its content must be settled before shownState_
  // is taken.
  return ui::EntryState({ui_.txtVoucherNum, ui_.dtpReportDate, ui_.lvwAllocated, ui_.grdAccounts});
}

// Sets up a pending or the assigned list from the column table. The assigned list gets one column
// more, which remembers the pending list each fee came from.
void frmPFVDetail::InitializeList(QTreeWidget* list) {
  list->clear();
  const bool assigned = list == ui_.lvwAllocated;
  list->setColumnCount(assigned ? 24 : 23);
  QStringList headers;
  for (const PFListColumn& c : kPFListColumns) headers << QString::fromLatin1(c.header);
  if (assigned) headers << QStringLiteral("Index");
  list->setHeaderLabels(headers);
  list->setRootIsDecorated(false);
  // Automatic sorting stays off so that rows keep their places while loops walk them by index; a
  // header click sorts once through sortItems instead.
  list->setSortingEnabled(false);
  list->header()->setSortIndicatorShown(true);
  list->header()->setSectionsClickable(true);
  for (int k = 0; k < 23; ++k) {
    // Width 0 means hidden; other widths are turned from twips into pixels on the line below.
    if (kPFListColumns[k].width == 0) list->setColumnHidden(k, true);
    else list->setColumnWidth(k, kPFListColumns[k].width / ui::ctlGrid::kTwipsPerPixel);
    if (kPFListColumns[k].amount) list->headerItem()->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The column is for RemoveItems, which reads the fee's pending list from it; the user has no
  // need of it.
  if (assigned) list->setColumnHidden(colIndex, true);
}

// Gives "K1", "K2" and so on. Clear_Form does not reset the counter, so a key is not used twice
// between two loads of the form.
QString frmPFVDetail::GetNewKey() { return QStringLiteral("K%1").arg(++KeyCounter); }

// Writes one fee into a new row and stores the fee in lines_ under a new key. A caller that moves
// a fee must take the old entry out first, or it would stay behind with no row pointing to it.
// Rows added to the assigned list start unticked, so gathering fees changes no total.
QTreeWidgetItem* frmPFVDetail::addItem(QTreeWidget* list, const FeeLine& l) {
  const bool assigned = list == ui_.lvwAllocated;
  auto* item = new PFListItem;
  const QString key = GetNewKey();
  item->setData(colPatient, kKeyRole, key);
  item->setText(colPatient, l.patient);
  item->setText(colTrans, QString::number(l.seqNo));
  item->setText(colHemo, l.hemo ? QStringLiteral("HEMO") : QString());
  ui::setDateCell(item, colDate, l.receiptDate);
  item->setText(colVendor, l.vendorID);
  item->setText(colCode, l.doctorID);
  item->setText(colDoctor, l.doctor);
  item->setText(colReceipt, l.receiptNum);
  ui::setAmountCell(item, colAmount, l.amount);
  item->setText(colHC, l.isHouseCase ? QStringLiteral("HC") : QString());
  ui::setAmountCell(item, colHouseCase, l.houseCase);
  ui::setAmountCell(item, colBankCharge, l.d.bankCharge);
  item->setText(colVoucher, l.pfVoucher);
  item->setText(colSC, l.scPwd);
  item->setText(colVatRate, ratePercentText(l.vatRate));
  // The cell shows the rate as percent text, while sorting uses the number itself.
  item->setData(colVatRate, kSortRole, l.vatRate);
  ui::setAmountCell(item, colVat, l.d.vat);
  item->setText(colTaxRate, ratePercentText(l.taxRate));
  item->setData(colTaxRate, kSortRole, l.taxRate);
  ui::setAmountCell(item, colTax, l.d.tax);
  ui::setAmountCell(item, colHandling, l.d.handling);
  ui::setAmountCell(item, colNet, l.d.net);
  item->setText(colDrCode, l.drCode);
  item->setText(colDrTitle, l.drTitle);
  item->setText(colAccount, l.accountNum);
  item->setData(colTrans, kSortRole, l.seqNo);
  // Stops at the 23 table columns; the Index column of the assigned list has no entry there.
  for (int k = 0; k < 23; ++k)
    if (kPFListColumns[k].amount) item->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
  if (assigned) {
    // Lets RemoveItems put the fee back in the pending list it came from.
    item->setText(colIndex, QString::number(l.source));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Giving a row a check state is what makes its box appear. Pending rows get none and therefore
    // show no box.
    item->setCheckState(colPatient, Qt::Unchecked);
  }
  // Stored before the row joins the list, so that whatever looks up the row's key finds its fee.
  lines_.insert(key, l);
  const bool sorted = list->isSortingEnabled();
  // The list owns the row from here on; the pointer returned is for further use, not for deleting
  // by the caller.
  list->addTopLevelItem(item);
  if (sorted) list->sortItems(list->sortColumn(), list->header()->sortIndicatorOrder());
  return item;
}

// ---------------------------------------------------------------- totals and lists

// The ticked fees of the assigned list, in list order.
QList<FeeLine> frmPFVDetail::tickedLines() const {
  // Returns copies of the fees, so the result stays good after rows are moved or deleted. Both the
  // totals and the save take their fees from here, which keeps them on the same selection.
  QList<FeeLine> ticked;
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ui_.lvwAllocated->topLevelItem(i);
    // A key missing from lines_ would yield a blank fee instead of an error, which is why each
    // removal of a row also has to handle its entry.
    if (item->checkState(colPatient) == Qt::Checked) ticked << lines_.value(item->data(colPatient, kKeyRole).toString());
  }
  return ticked;
}

// The net is what the ticked fees pay, as the save computes it: the house
// cases are taken off (the list's Net column keeps each fee's own net).
void frmPFVDetail::DisplayTotal() {
  // The gross adds up the full amounts: ticked fees of 1,000 and 500 show 1,500, whatever tax,
  // charges or house cases take off the net.
  Currency gross;
  const QList<FeeLine> ticked = tickedLines();
  for (const FeeLine& l : ticked) gross += l.amount;
  ui_.txtTotal->setText(app::FormatAmount(gross));
  ui_.txtNet->setText(app::FormatAmount(feesPayable(ticked)));
  // The voucher amount depends on the ticks too, so it has to follow each change of the gross and
  // net.
  DisplayVoucherAmount();
}

// What the voucher will be saved with: the ticked fees' net less the
// Deductions tab's lines, computed as the save computes it.
void frmPFVDetail::DisplayVoucherAmount() {
  // Reached from both sides, from DisplayTotal when ticks change and from RefreshExpenseTotals
  // when deductions do, so the amount shown follows either.
  ui_.txtVoucherAmount->setText(app::FormatAmount(pfVoucherAmount(tickedLines(), expenseLines())));
}

void frmPFVDetail::chkSelectAll_Click() {
  // With 200 fees listed, the totals are worked out once at the end instead of after each of the
  // 200 ticks.
  filling_ = true;
  const Qt::CheckState s = ui_.chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i) ui_.lvwAllocated->topLevelItem(i)->setCheckState(colPatient, s);
  filling_ = false;
  DisplayTotal();
}

// Depending on a setting, asks for a range of dates or for one report date, then retrieves each
// day separately and reports on it. Cancelling the dialog ends it before anything is retrieved.
// The fees are not listed here; cmdLoad_Click does that.
void frmPFVDetail::cmdRetrieve_Click() {
  QString start, end;
  bool check = true;
  if (app::Parameters().EnablePFUploadDateRange()) {
    if (!forms::instance<ui::dialogs::frmSelectDate>().ShowDialog(start, end, check)) return;
  } else {
    if (!forms::instance<ui::dialogs::frmSelectReportDate>().ShowDialog(start, check)) return;
    // A single date becomes a range of one day, so the loop below serves both cases.
    end = start;
  }
  // Each day in its own transaction, its message after it committed.
  for (QDate day = QDate::fromString(start, Qt::ISODate), last = QDate::fromString(end, Qt::ISODate);
       day.isValid() && day <= last; day = day.addDays(1)) {
    // From 1 to 3 March the loop runs three times. Text that is not an ISO date gives an invalid
    // day, and the loop then does not run at all; nor does it when the end lies before the start.
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    int rows = 0;
    QStringList notes;
    {
      // The inner block ends the busy state before the message box waits for the user.
      forms::Hourglass busy;
      rows = retrieveFeeDay(db::DBConnection(), day, &notes);
    }
    if (rows == 0)
      MsgBox(QStringLiteral("Transactions for %1 was already loaded and assigned with vouchers.").arg(text),
             forms::vbExclamation);
    else
      MsgBox(QStringLiteral("Professional fee transactions for %1 retrieved.").arg(text), forms::vbInformation);
    // Shown whatever the row count, since a day that yields no rows may still have notes.
    showRetrievalNotes(text, notes);
  }
}

// What a retrieval found that cannot be paid as it stands, after its own
// message.
void frmPFVDetail::showRetrievalNotes(const QString& dates, const QStringList& notes) {
  if (notes.isEmpty()) return;
  MsgBox(QStringLiteral("Fees of %1 that cannot be paid as they stand (listed with the incomplete transactions):\n\n%2")
             .arg(dates, notes.join(u'\n')),
         forms::vbExclamation);
}

// Retrieves the whole range in one call with one message at the end, unlike cmdRetrieve_Click,
// which goes day by day.
void frmPFVDetail::cmdPHICTransactions_Click() {
  QString start, end;
  bool check = true;
  if (!forms::instance<ui::dialogs::frmSelectDate>().ShowDialog(start, end, check)) return;
  // One day reads as itself, a longer range as "2024-03-01 to 2024-03-31".
  const QString dates = start == end ? start : QStringLiteral("%1 to %2").arg(start, end);
  int rows = 0;
  QStringList notes;
  {
    forms::Hourglass busy;
    rows = retrievePhicFees(db::DBConnection(), QDate::fromString(start, Qt::ISODate),
                            QDate::fromString(end, Qt::ISODate), &notes);
  }
  if (rows == 0)
    MsgBox(QStringLiteral("No transactions for %1 retrieved.").arg(dates), forms::vbExclamation);
  else
    MsgBox(QStringLiteral("Professional fee transactions for %1 retrieved.").arg(dates), forms::vbInformation);
  showRetrievalNotes(dates, notes);
}

// A single call returns the three pending lists and the incomplete fees together, so all four tabs
// are filled from the same result.
void frmPFVDetail::cmdLoad_Click() {
  forms::Hourglass busy;
  const FeeLists lists = processAndLoadFeeLists(db::DBConnection(), feeListSettings());
  // The list is handed over by address, so LoadDetails does not query again; it is used during the
  // call and not kept.
  for (int i = 0; i < 3; ++i) LoadDetails(i, false, &lists.pending[i]);
  LoadIncomplete(lists.incomplete);
}

// These rows get no key and no entry in lines_, so neither gathering nor the totals can reach
// them. Each load replaces the former rows.
void frmPFVDetail::LoadIncomplete(const QList<FeeLine>& fees) {
  QTreeWidget* list = ui_.lvwIncomplete;
  list->clear();
  for (const FeeLine& l : fees) {
    auto* item = new PFListItem;
    ui::setDateCell(item, icDate, l.receiptDate);
    item->setText(icReceipt, text::singleLine(l.receiptNum));
    item->setText(icCode, text::singleLine(l.doctorID));
    item->setText(icDoctor, l.doctor);
    item->setText(icPatient, l.patient);
    ui::setAmountCell(item, icAmount, l.amount);
    item->setTextAlignment(icAmount, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(icVoucher, l.pfVoucher);
    item->setText(icReason, l.incomplete);
    // The reason can be longer than its column, and the tooltip shows it whole.
    item->setToolTip(icReason, l.incomplete);
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    list->addTopLevelItem(item);
  }
}

// Fills one list from one of three sources: the called-up voucher's fees when assigned is true
// (index is then not used), the list handed over in pending, or a query for the pending fees of
// that index when pending is null.
void frmPFVDetail::LoadDetails(int index, bool assigned, const QList<FeeLine>* pending) {
  const FeeListSettings settings = feeListSettings();
  QTreeWidget* list = assigned ? ui_.lvwAllocated : ui_.lvwUnallocated[index];
  const QList<FeeLine> rows = assigned  ? loadVoucherFees(db::DBConnection(), voucherTag_, settings)
                              : pending ? *pending
                                        : loadPendingFees(db::DBConnection(), index, settings);
  if (rows.isEmpty()) return;
  // A fee already in the assigned list stays there only: listing it twice
  // would let it be gathered, and paid, twice.
  QSet<QString> inAssigned;
  if (!assigned)
    for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i)
      inAssigned.insert(lineKey(lines_.value(ui_.lvwAllocated->topLevelItem(i)->data(colPatient, kKeyRole).toString())));
  filling_ = true;
  // The keys are read from the rows, so the entries must go before the list is cleared; afterwards
  // nothing would lead to them.
  for (int i = 0; i < list->topLevelItemCount(); ++i) lines_.remove(list->topLevelItem(i)->data(colPatient, kKeyRole).toString());
  list->clear();
  const bool sorted = list->isSortingEnabled();
  // Rows are added with sorting off, so that the list is not reordered for each one; the former
  // setting comes back after the loop.
  list->setSortingEnabled(false);
  for (const FeeLine& l : rows)
    if (!inAssigned.contains(lineKey(l))) addItem(list, l);
  list->setSortingEnabled(sorted);
  filling_ = false;
}

// Keeps the assigned list to one payee. If its fees belong to another payee than the box names,
// they are ticked and sent back: with "D01" assigned and "D02" in the box, the D01 fees return to
// their lists before any D02 fee is gathered. An empty box counts as different too.
void frmPFVDetail::ReviewAssignedTransactions(int index) {
  if (ui_.lvwAllocated->topLevelItemCount() == 0) return;
  // The first row can speak for the whole list because fees are gathered for one payee at a time.
  const QString payee = ui_.lvwAllocated->topLevelItem(0)->text(colVendor);
  if (ui_.txtBatch[index]->text() == payee) return;
  filling_ = true;
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ui_.lvwAllocated->topLevelItem(i);
    if (item->text(colVendor) == payee) item->setCheckState(colPatient, Qt::Checked);
  }
  filling_ = false;
  // RemoveItems works on ticked rows, which is why the rows were ticked above; it also refreshes
  // the totals.
  RemoveItems();
}

// Sends the ticked fees back to the pending lists they came from and leaves the unticked ones
// assigned.
void frmPFVDetail::RemoveItems() {
  forms::Hourglass busy;
  QList<QTreeWidgetItem*> moved;
  filling_ = true;
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ui_.lvwAllocated->topLevelItem(i);
    if (item->checkState(colPatient) != Qt::Checked) continue;
    const QString key = item->data(colPatient, kKeyRole).toString();
    // Copies the fee and drops its old entry in one step; addItem stores it again under the new
    // row's key.
    FeeLine l = lines_.take(key);
    // The number picks one of three lists, so it is held between 0 and 2: empty text reads as 0,
    // and 7 would become 2.
    const int source = qBound(0, item->text(colIndex).toInt(), 2);
    l.source = source;
    addItem(ui_.lvwUnallocated[source], l);
    moved << item;
  }
  // Deleting a row also takes it out of its list. Done inside the loop above, it would shift the
  // rows below and the loop would skip some.
  for (QTreeWidgetItem* item : moved) delete item;
  filling_ = false;
  // The ticked rows are gone, so the gross, net and voucher amount have to be worked out again.
  DisplayTotal();
}

// Moves all fees of the payee in the box from this tab to the assigned list. Fees of the same
// payee already assigned from another tab stay, so one voucher can cover several tabs.
void frmPFVDetail::cmdBatch_Click(int index) {
  // Must run before gathering, or the fees of two payees would stand in the list together.
  ReviewAssignedTransactions(index);
  const QString payee = ui_.txtBatch[index]->text();
  if (payee.isEmpty()) return;
  forms::Hourglass busy;
  QTreeWidget* from = ui_.lvwUnallocated[index];
  QList<QTreeWidgetItem*> moved;
  filling_ = true;
  for (int i = 0; i < from->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = from->topLevelItem(i);
    if (item->text(colVendor) != payee) continue;
    FeeLine l = lines_.take(item->data(colPatient, kKeyRole).toString());
    // Records this tab as the fee's origin; addItem writes it to the Index column.
    l.source = index;
    addItem(ui_.lvwAllocated, l);
    moved << item;
  }
  for (QTreeWidgetItem* item : moved) delete item;
  // No totals are refreshed here: the gathered rows are unticked and add nothing yet.
  filling_ = false;
}

// ---------------------------------------------------------------- expense lines

void frmPFVDetail::InitGrdExpenses() {
  // Row 0 holds the headings and row 1 is the first entry row, so loops over the entries start at
  // 1.
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(8);
  g->Rows(2);
  g->SetText(0, exCode, QStringLiteral("Code"));
  g->SetText(0, exDept, QStringLiteral("Department"));
  g->SetText(0, exDescription, QStringLiteral("Description"));
  g->SetText(0, exAmount, QStringLiteral("Amount"));
  // Columns of width 0 are out of sight but in use: exSubsidiary keeps the account's department
  // setting and exTitle its plain title, both read by the grid's handlers.
  const qint16 widths[] = {0, 1500, 1000, 4550, 2010, 0, 0, 0};
  for (qint16 c = 0; c < 8; ++c) g->SetColWidth(c, widths[c]);
  g->SetColumnFilter(exCode, 1);
  g->SetColumnFilter(exDescription, 1);
  g->SetColumnFilter(exAmount, 2);
  g->SetMoneyColumn(exAmount);
  // For one client setting the description may be typed over; for the others it comes from the
  // account and department alone.
  g->SetColumnLock(exDescription, app::Client != QLatin1String("TELM"));
  g->SetColumnLock(exSubsidiary, true);
  g->SetColumnLock(exTitle, true);
  g->SetColumnLock(exAmount, false);
  g->SetColumnLock(exUnused7, true);
  g->ValidateBlank(exDept, true);
}

void frmPFVDetail::grdAccounts_EnterCell(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  // A department can be entered only when the row's account has the subsidiary setting 1. A row
  // without an account has an empty setting and is refused as well.
  if (g->Col() == exDept) cancel = g->GetText(g->Row(), exSubsidiary) != QLatin1String("1");
}

// Checks a typed account code or department and fills the cells that depend on it; an unknown one
// sets cancel. The other columns pass unchecked here.
void frmPFVDetail::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  if (g->Col() == exCode) {
    masters::clsAccount account;
    if (account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
      // Replaces what was typed with the code as the account record holds it.
      g->TextEntry(account.AccountCode());
      g->SetText(row, exDescription, account.AccountTitle());
      g->SetText(row, exSubsidiary, QString::number(account.Subsidiary()));
      // A second, plain copy of the title: the description may later be lengthened by a
      // department, and a changed department has to start from the title alone.
      g->SetText(row, exTitle, account.AccountTitle());
      // An account that takes no department must not keep the one entered for the row's former
      // account.
      if (account.Subsidiary() != 1) g->SetText(row, exDept, QString());
    } else {
      cancel = true;
    }
  } else if (g->Col() == exDept) {
    if (g->GetText(row, exSubsidiary) == QLatin1String("1")) {
      masters::clsCostCenter centre;
      if (centre.Validate(g->TextEntry())) {
        g->TextEntry(centre.Code());
        // Built from the plain title, so "Supplies" with the department "Ward" gives "Supplies -
        // Ward", and changing to "Laboratory" gives "Supplies - Laboratory" instead of adding to
        // the old text.
        g->SetText(row, exDescription, g->GetText(row, exTitle) + QStringLiteral(" - ") + centre.Description());
      } else {
        cancel = true;
      }
    }
  }
}

void frmPFVDetail::grdAccounts_AfterValidate() {
  // The other columns do not enter into the sum.
  if (ui_.grdAccounts->Col() == exAmount) RefreshExpenseTotals();
}

void frmPFVDetail::RefreshExpenseTotals() {
  Currency total;
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r) total += app::Value(ui_.grdAccounts->GetText(r, exAmount));
  ui_.txtExpenses->setText(app::FormatAmount(total));
  // The deductions reduce what the voucher pays, so that amount has to change along with their
  // total.
  DisplayVoucherAmount();
}

// The Deductions tab's lines, one a grid row.
QList<FeeExpenseLine> frmPFVDetail::expenseLines() const {
  // Each entry row gives a line, a blank one included; what receives the list has to expect lines
  // with an empty code.
  QList<FeeExpenseLine> lines;
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r)
    lines << FeeExpenseLine{ui_.grdAccounts->GetText(r, exCode).trimmed(), ui_.grdAccounts->GetText(r, exDept).trimmed(),
                            ui_.grdAccounts->GetText(r, exDescription), app::Value(ui_.grdAccounts->GetText(r, exAmount))};
  return lines;
}

// ---------------------------------------------------------------- the voucher number

void frmPFVDetail::lockVoucherBox(bool lock) {
  // Locked once a number is accepted, because voucherTag_ and the fees on screen then belong to
  // that number; Clear_Form unlocks it. Read-only text can still be selected and copied.
  ui_.txtVoucherNum->setReadOnly(lock);
  ui_.txtVoucherNum->setBackgroundRole(lock ? QPalette::Button : QPalette::Base);
  ui_.txtVoucherNum->setAutoFillBackground(lock);
}

// Leaves the box with one of three results: "NEW" starts a fresh voucher, a number on file calls
// that voucher up, and anything refused or not found sets cancel and leaves the entry as it was.
void frmPFVDetail::txtVoucherNum_Validate(bool& cancel) {
  const QString typed = ui_.txtVoucherNum->text().trimmed();
  // Accepted again only when the text changed since.
  if (typed.isEmpty() || typed == acceptedNumber_) return;
  if (typed == QLatin1String("NEW")) {
    ui_.dtpReportDate->setDate(runtime::today());
    lockVoucherBox(true);
    // Drops the tie to any voucher called up before, so that cmdSave_Click passes an empty
    // voucher. Fees already gathered stay in the list.
    voucherTag_.clear();
    calledUp_ = {};
    acceptedNumber_ = typed;
    return;
  }
  std::optional<LoadedPFVoucher> loaded;
  try {
    // Two kinds of failure are told apart: a refusal comes as an exception with its own text, a
    // number not on file as an empty result.
    loaded = loadPFVoucher(db::DBConnection(), typed, app::Parameters().UsePrintVoucher(), feeListSettings());
  } catch (const payables::VoucherRefusal& r) {
    MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    // acceptedNumber_ is left alone, so the same text is looked up again at the next attempt
    // instead of being taken as accepted.
    cancel = true;
    return;
  }
  if (!loaded) {
    MsgBox(QStringLiteral("PF Voucher is not found on file."), forms::vbExclamation);
    cancel = true;
    return;
  }
  // The whole entry is kept because cmdSave_Click starts from it; values that have no control on
  // the form go back with the save.
  calledUp_ = loaded->entry;
  // Taken from what was loaded and not from the box, since the number typed may be a print number.
  // The save uses this one.
  voucherTag_ = loaded->entry.voucher;
  acceptedNumber_ = typed;
  ui_.dtpReportDate->setDate(loaded->entry.reportDate);
  lockVoucherBox(true);
  // Its fees, unticked, each with the list it came from; its expense lines.
  filling_ = true;
  // Entries go first, as their keys are read from the rows that the next step deletes.
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i)
    lines_.remove(ui_.lvwAllocated->topLevelItem(i)->data(colPatient, kKeyRole).toString());
  ui_.lvwAllocated->clear();
  QSet<QString> onVoucher;
  for (const FeeLine& l : loaded->entry.ticked) {
    addItem(ui_.lvwAllocated, l);
    // Remembers the voucher's fees by date and sequence number, so that the pending lists can be
    // searched for the same fees below.
    onVoucher.insert(lineKey(l));
  }
  // Not listed twice: a fee of the voucher still standing in a pending list.
  for (QTreeWidget* list : ui_.lvwUnallocated)
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
      // The rows are walked from the last to the first: taking out row 3 moves row 4 into its
      // place, which an upward loop would then miss.
      const QString key = list->topLevelItem(i)->data(colPatient, kKeyRole).toString();
      if (onVoucher.contains(lineKey(lines_.value(key)))) {
        lines_.remove(key);
        // Taking a row out hands it over to the caller, so it has to be deleted here.
        delete list->takeTopLevelItem(i);
      }
    }
  filling_ = false;
  ui::ctlGrid* g = ui_.grdAccounts;
  // Reduces the grid to its headings and one entry row, then removes that row, so nothing of a
  // former entry stays under the loaded lines.
  g->Rows(2);
  g->RemoveRow(1);
  qint16 row = 1;
  for (const FeeExpenseLine& x : loaded->entry.expenses) {
    // The count includes the heading row, so row 1 needs a count of 2, and three deductions make
    // the grid grow to 4. The test holds whether or not a blank row was left above.
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    // The account's title and department setting, as typing the code sets
    // them: a department entered again builds its description from them.
    masters::clsAccount account;
    account.Search(x.code, QStringLiteral("ALL"));
    g->SetText(row, exCode, x.code);
    g->SetText(row, exDept, x.dept);
    g->SetText(row, exDescription, x.description);
    g->SetText(row, exAmount, app::FormatAmount(x.amount));
    if (account.Found()) {
      g->SetText(row, exSubsidiary, QString::number(account.Subsidiary()));
      g->SetText(row, exTitle, account.AccountTitle());
    } else {
      // For an account not found, the stored line decides: one with a department gets "1", so that
      // its department cell can still be entered, and one without gets "0".
      g->SetText(row, exSubsidiary, x.dept.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    }
    ++row;
  }
  RefreshExpenseTotals();
  DisplayTotal();
  // Taken last, when fees, date and deductions are all in place, so that closing an untouched
  // voucher asks nothing.
  shownState_ = entryState();
}

// Looks up the number under which a saved voucher is shown and printed; gives an empty text when
// the function returns no row.
QString frmPFVDetail::GetDisplayVoucher(const QString& voucher) {
  const db::Recordset rs = db::DBConnection().Call(QStringLiteral("fn_GetDisplayVoucher"), {voucher});
  return rs.Eof() ? QString() : rs.Text(QStringLiteral("Voucher"));
}

// ---------------------------------------------------------------- saving and clearing

void frmPFVDetail::cmdSave_Click() {
  if (ui_.txtVoucherNum->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please enter PF Voucher number."), forms::vbExclamation);
    ui_.txtVoucherNum->setFocus();
    return;
  }
  // Nothing has been gathered, so it ends without a message. Whether any fee is ticked is not
  // tested here; the list goes to savePFVoucher as it is.
  if (ui_.lvwAllocated->topLevelItemCount() == 0) return;
  // Starts from the called-up entry, blank for a new voucher, and lays the screen's values over
  // it, so that what the form does not show is carried into the save.
  PFVoucherEntry e = calledUp_;
  // The box may read "NEW" or a print number, so the number to save under comes from voucherTag_.
  e.voucher = voucherTag_;
  e.reportDate = ui_.dtpReportDate->date();
  e.userCode = app::UserCode;
  e.accounts = feeAccounts();
  e.ticked = tickedLines();
  e.expenses = expenseLines();
  payables::SavedVoucher saved;
  try {
    forms::Hourglass busy;
    saved = savePFVoucher(db::DBConnection(), e);
  } catch (const payables::VoucherRefusal& r) {
    MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    // The form is not cleared after a refusal, so the user can correct the entry and save again.
    return;
  }
  // Chosen once so that the message and the printout name the voucher by the same number.
  const QString number = app::Parameters().UsePrintVoucher() ? GetDisplayVoucher(saved.voucher) : saved.voucher;
  if (MsgBox(QStringLiteral("PF Voucher has been saved.\nVoucher No. %1\n\nDo you want to print the voucher now?")
                 .arg(number),
             forms::vbYesNo + forms::vbInformation) == forms::vbYes)
    ui::rptAPVoucher(number, number);
  // Also empties the pending lists; the next voucher starts with loading them again.
  Clear_Form();
}

// Returns the form to a blank new voucher. It serves the Ignore button, a finished save and the
// form's loading, and asks nothing before it drops the entry.
void frmPFVDetail::Clear_Form() {
  filling_ = true;
  ui_.txtVoucherNum->setText(QStringLiteral("NEW"));
  voucherTag_.clear();
  calledUp_ = {};
  // Left empty although the box reads "NEW", so that leaving the box runs the validation, which
  // sets the date and locks the number.
  acceptedNumber_.clear();
  ui_.dtpReportDate->setDate(runtime::today());
  for (QLineEdit* b : ui_.txtBatch) b->clear();
  ui_.txtTotal->clear();
  ui_.txtNet->clear();
  ui_.txtVoucherAmount->clear();
  ui_.txtExpenses->clear();
  for (QTreeWidget* l : ui_.lvwUnallocated) l->clear();
  ui_.lvwIncomplete->clear();
  ui_.lvwAllocated->clear();
  // All rows that held keys are gone by now, so the whole map can be emptied at once.
  lines_.clear();
  ui_.grdAccounts->Rows(2);
  ui_.grdAccounts->RemoveRow(1);
  ui_.txtVoucherNum->setEnabled(true);
  ui_.txtVoucherNum->setFocus();
  // Setting the box by code does not raise clicked, so chkSelectAll_Click does not run.
  ui_.chkSelectAll->setChecked(false);
  lockVoucherBox(false);
  ui_.SSTab2->setCurrentIndex(0);
  filling_ = false;
  // Has to stay the last step: taken earlier, it would hold remains of the old entry, and closing
  // a blank form would ask about changes.
  shownState_ = entryState();
}

}  // namespace orv::fees
