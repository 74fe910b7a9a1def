/*
 * Moves readers' fees between an unassigned and an assigned list and saves the ticked ones as one
 * voucher. Each row carries a key, and lines_ holds the full ReaderFeeLine under it; the save
 * works from lines_ rather than from the cell texts, so rows and lines_ have to change together.
 * Load Unassigned fills the upper list, Select This Doctor moves one reader's fees down, and
 * cmdSave_Click sends the ticked fees along with those taken off a called-up voucher. calledUp_
 * tells the save which voucher is being changed.
 */
#include "hospital/fees/readers/frmRFVDetail.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/TypedCapitals.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/Clock.h"
#include "ui/EntryState.h"
#include "ui/ListCells.h"
#include "ui/ctlGrid.h"
#include "ui/modReportPrints.h"

namespace orv::fees {

namespace {

using forms::MsgBox;

struct RFListColumn {
  const char* header;
  int width;  // twips; 0 hides the column, its values kept
  bool amount;
};
// The entries stand in the order of the form's columns, so a new column needs its entry at the
// same place. "Trans #" and "VoucherNum" have width 0: addLine fills them, but the lists hide
// them.
const RFListColumn kRFListColumns[frmRFVDetail::colCount] = {
    {"Patient", 2880, false}, {"Trans #", 0, false},      {"Date", 1440, false}, {"Code", 750, false},
    {"Doctor", 3000, false},  {"ReceiptNum", 1200, false}, {"Amount", 1440, true}, {"VoucherNum", 0, false},
    {"SC/PWD", 500, false},   {"VAT", 1440, true},         {"Tax", 1440, true},
};

constexpr int kKeyRole = Qt::UserRole;
constexpr int kSortRole = ui::kSortKeyRole;

QString keyOf(const QTreeWidgetItem* item) { return item->data(frmRFVDetail::colPatient, kKeyRole).toString(); }

}  // namespace

// ---------------------------------------------------------------- controls

void frmRFVDetail::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("RF Vouchers"));
  auto* top = new QVBoxLayout(w);

  auto* frame1 = new QGroupBox(w);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* head = new QHBoxLayout(frame1);
  head->addWidget(new QLabel(QStringLiteral("Voucher #"), frame1));
  ui_.txtVoucherNum = forms::NewControl<QLineEdit>(frame1, "txtVoucherNum");
  head->addWidget(ui_.txtVoucherNum);
  head->addWidget(new QLabel(QStringLiteral("Report Date"), frame1));
  ui_.txtReportDate = forms::NewDatePicker(frame1, "txtReportDate", QStringLiteral("MM/dd/yyyy"));
  head->addWidget(ui_.txtReportDate);
  head->addStretch();
  ui_.cmdRetrieve = forms::NewButton(frame1, "cmdRetrieve", QStringLiteral("&Retrieve Transactions"));
  ui_.cmdLoad = forms::NewButton(frame1, "cmdLoad", QStringLiteral("&Load Unassigned"));
  head->addWidget(ui_.cmdRetrieve);
  head->addWidget(ui_.cmdLoad);
  top->addWidget(frame1);

  auto* body = new QHBoxLayout;
  auto* lists = new QVBoxLayout;
  auto* fraUnassigned = new QGroupBox(QStringLiteral("Unassigned Transactions"), w);
  fraUnassigned->setObjectName(QStringLiteral("fraUnassigned"));
  auto* unassigned = new QVBoxLayout(fraUnassigned);
  ui_.lvwUnallocated = forms::NewControl<QTreeWidget>(fraUnassigned, "lvwUnallocated");
  unassigned->addWidget(ui_.lvwUnallocated);
  auto* batch = new QHBoxLayout;
  batch->addStretch();
  ui_.cmdBatch = forms::NewButton(fraUnassigned, "cmdBatch", QStringLiteral("&Select This Doctor"));
  ui_.txtBatch = forms::NewControl<QLineEdit>(fraUnassigned, "txtBatch");
  batch->addWidget(ui_.cmdBatch);
  batch->addWidget(ui_.txtBatch);
  unassigned->addLayout(batch);
  lists->addWidget(fraUnassigned, 3);

  auto* fraAssigned = new QGroupBox(QStringLiteral("Assigned Transactions"), w);
  fraAssigned->setObjectName(QStringLiteral("fraAssigned"));
  auto* assigned = new QVBoxLayout(fraAssigned);
  ui_.lvwAllocated = forms::NewControl<QTreeWidget>(fraAssigned, "lvwAllocated");
  assigned->addWidget(ui_.lvwAllocated);
  auto* marks = new QHBoxLayout;
  ui_.chkSelectAll = forms::NewControl<QCheckBox>(fraAssigned, "chkSelectAll");
  ui_.chkSelectAll->setText(QStringLiteral("Select All"));
  ui_.cmdRemove = forms::NewButton(fraAssigned, "cmdRemove", QStringLiteral("&Remove"));
  marks->addWidget(ui_.chkSelectAll);
  marks->addStretch();
  marks->addWidget(ui_.cmdRemove);
  assigned->addLayout(marks);
  lists->addWidget(fraAssigned, 2);
  body->addLayout(lists, 1);

  auto* buttons = new QVBoxLayout;
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("&Ignore"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdSave, ui_.cmdIgnore, ui_.cmdClose}) buttons->addWidget(b);
  buttons->addStretch();
  body->addLayout(buttons);
  top->addLayout(body, 1);

  auto* foot = new QHBoxLayout;
  ui_.lblNote = forms::NewControl<QLabel>(w, "lblNote");
  ui_.pBar = forms::NewControl<QProgressBar>(w, "pBar");
  foot->addWidget(ui_.lblNote);
  foot->addWidget(ui_.pBar, 1);
  top->addLayout(foot);
  showProgress(false);
  // Room for every control: the window is never laid out narrower.
  w->setMinimumSize(820, 520);
  w->resize(904, 561);
  // Its lists scroll rather than widen it past the 1024 pixels every window
  // keeps to.
  w->setMaximumWidth(1024);

  // "Revoke Entry" has nothing to do: shown greyed.
  ui_.mnuUnassigned = new QMenu(QStringLiteral("Unassigned"), w);
  ui_.mnuUnassigned->setObjectName(QStringLiteral("mnuUnassigned"));
  QAction* revoke = ui_.mnuUnassigned->addAction(QStringLiteral("Revoke Entry"));
  revoke->setObjectName(QStringLiteral("mnuRevoke"));
  revoke->setEnabled(false);
  ui_.lvwUnallocated->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point comes in viewport coordinates, so it is mapped from the viewport and not from the
  // list, whose header would shift it.
  QObject::connect(ui_.lvwUnallocated, &QWidget::customContextMenuRequested, ui_.mnuUnassigned,
                   [this](const QPoint& at) { ui_.mnuUnassigned->popup(ui_.lvwUnallocated->viewport()->mapToGlobal(at)); });

  forms::EnterMovesOn(ui_.txtVoucherNum);
  forms::EnterMovesOn(ui_.txtBatch);
  forms::CapitalsAsTyped(ui_.txtVoucherNum);
  // Sorts once, on the click. Automatic sorting stays off, so rows added later stand at the end
  // until a heading is clicked again.
  for (QTreeWidget* l : {ui_.lvwUnallocated, ui_.lvwAllocated})
    QObject::connect(l->header(), &QHeaderView::sectionClicked, l,
                     [l](int column) { l->sortItems(column, l->header()->sortIndicatorOrder()); });
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucherNum, [this](bool& c) { txtVoucherNum_Validate(c); });
  // Leaving the date locks it; accepting NEW and Clear_Form unlock it.
  ui_.validation->onValidate(ui_.txtReportDate, [this](bool&) { forms::LockDatePicker(ui_.txtReportDate, true); });
  for (QPushButton* b : {ui_.cmdIgnore, ui_.cmdClose}) ui_.validation->setCausesValidation(b, false);

  on(ui_.cmdRetrieve, &QPushButton::clicked, QStringLiteral("cmdRetrieve_Click"), [this] { cmdRetrieve_Click(); });
  on(ui_.cmdLoad, &QPushButton::clicked, QStringLiteral("cmdLoad_Click"), [this] { cmdLoad_Click(); });
  on(ui_.cmdBatch, &QPushButton::clicked, QStringLiteral("cmdBatch_Click"), [this] { cmdBatch_Click(); });
  on(ui_.lvwUnallocated, &QTreeWidget::itemClicked, QStringLiteral("lvwUnallocated_ItemClick"), [this] {
    if (QTreeWidgetItem* item = ui_.lvwUnallocated->currentItem()) ui_.txtBatch->setText(item->text(colCode));
  });
  on(ui_.cmdRemove, &QPushButton::clicked, QStringLiteral("cmdRemove_Click"), [this] { cmdRemove_Click(); });
  // The clicked signal comes from the user and not from setChecked, so Clear_Form can untick the
  // box without running the handler.
  on(ui_.chkSelectAll, &QCheckBox::clicked, QStringLiteral("chkSelectAll_Click"), [this] { chkSelectAll_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { Clear_Form(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] {
    if (ui::MayDropEntry(entryState(), shownState_)) Unload();
  });
}

void frmRFVDetail::Form_Load() {
  // The counter starts again only here, together with an empty lines_. Clear_Form leaves it
  // running, so keys stay unique while the window is open.
  KeyCounter = 0;
  lines_.clear();
  InitializeList(ui_.lvwUnallocated);
  InitializeList(ui_.lvwAllocated);
  Clear_Form();
}

// The close box and Esc leave changed ticks or fees only as Close does:
// asked first.
void frmRFVDetail::Form_QueryUnload(bool& cancel) {
  if (!UnloadingByCode() && !ui::MayDropEntry(entryState(), shownState_)) cancel = true;
}

// What Close would drop: the voucher, its date, and the fees gathered with
// their ticks.
QString frmRFVDetail::entryState() const {
  // The unassigned list is left out: loading it is no entry, and Close asks nothing after it
  // alone.
  return ui::EntryState({ui_.txtVoucherNum, ui_.txtReportDate, ui_.lvwAllocated});
}

void frmRFVDetail::InitializeList(QTreeWidget* list) {
  list->clear();
  list->setColumnCount(colCount);
  QStringList headers;
  for (const RFListColumn& c : kRFListColumns) headers << QString::fromLatin1(c.header);
  list->setHeaderLabels(headers);
  list->setRootIsDecorated(false);
  list->setSortingEnabled(false);
  list->header()->setSortIndicatorShown(true);
  list->header()->setSectionsClickable(true);
  for (int k = 0; k < colCount; ++k) {
    if (kRFListColumns[k].width == 0) list->setColumnHidden(k, true);
    else list->setColumnWidth(k, kRFListColumns[k].width / ui::ctlGrid::kTwipsPerPixel);
    if (kRFListColumns[k].amount) list->headerItem()->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
  }
}

// Puts one fee into a list and into lines_ under the same key. moveLines calls it with a key
// already in use, and the insert then only replaces the entry by an equal one.
QTreeWidgetItem* frmRFVDetail::addLine(QTreeWidget* list, const QString& key, const ReaderFeeLine& l, bool checkable) {
  auto* item = new ui::ListRow;
  item->setData(colPatient, kKeyRole, key);
  item->setText(colPatient, l.patient);
  item->setText(colTrans, QString::number(l.seqNo));
  // The number is kept beside the text for sorting, since as text "10" comes before "9".
  item->setData(colTrans, kSortRole, qlonglong(l.seqNo));
  ui::setDateCell(item, colDate, l.resultDate);
  item->setText(colCode, l.readerID);
  item->setText(colDoctor, l.doctor);
  item->setText(colReceipt, l.refNum);
  ui::setAmountCell(item, colAmount, l.fee);
  item->setText(colVoucher, l.voucher);
  item->setText(colSC, l.scPwd);
  // Worked out from the fee and its rate for show; it is not written back to the line kept in
  // lines_.
  const Currency vat = readersFeeVat(l.fee, l.vatRate);
  item->setText(colVat, vat.toString());
  item->setData(colVat, kSortRole, qlonglong(vat.raw()));
  item->setText(colTax, l.tax.toString());
  item->setData(colTax, kSortRole, qlonglong(l.tax.raw()));
  for (int k = 0; k < colCount; ++k)
    if (kRFListColumns[k].amount) item->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
  if (checkable) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A fee starts unticked, and cmdSave_Click puts only ticked ones on e.checked, so gathering
    // fees is not enough to save them.
    item->setCheckState(colPatient, Qt::Unchecked);
  }
  lines_.insert(key, l);
  list->addTopLevelItem(item);
  return item;
}

// ---------------------------------------------------------------- marking and loading

void frmRFVDetail::showProgress(bool on) {
  ui_.pBar->setVisible(on);
  ui_.lblNote->setVisible(on);
  if (!on) ui_.lblNote->clear();
}

void frmRFVDetail::cmdRetrieve_Click() {
  showProgress(true);
  // The destructor hides the bar on every way out, also when markReadersFees throws.
  struct Hide {
    frmRFVDetail* f;
    ~Hide() { f->showProgress(false); }
  } hide{this};
  int marked = 0;
  {
    forms::Hourglass busy;
    // Called back as the marking goes on. Only events other than user input are handled in
    // between: the bar is repainted, while clicks wait and cannot start another handler in the
    // middle.
    marked = markReadersFees(db::DBConnection(), [this](int done, int total, const QString& id) {
      ui_.pBar->setMaximum(total);
      ui_.pBar->setValue(done);
      ui_.lblNote->setText(id);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  }
  if (marked == 0) return;  // nothing pending: nothing to say
  // Hidden before the message, which would otherwise stand over the bar; the destructor's second
  // call changes nothing.
  showProgress(false);
  MsgBox(QStringLiteral("Readers fee transactions are now marked for voucher preparation."), forms::vbInformation);
}

void frmRFVDetail::cmdLoad_Click() {
  forms::Hourglass busy;
  const QList<ReaderFeeLine> rows = loadPendingReadersFees(db::DBConnection());
  if (rows.isEmpty()) return;
  // A fee already gathered stays in the assigned list only.
  QSet<qint64> gathered;
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i)
    gathered.insert(lines_.value(keyOf(ui_.lvwAllocated->topLevelItem(i))).seqNo);
  // The keys are read from the items, so the lines have to go before clear() deletes those items.
  for (int i = 0; i < ui_.lvwUnallocated->topLevelItemCount(); ++i) lines_.remove(keyOf(ui_.lvwUnallocated->topLevelItem(i)));
  ui_.lvwUnallocated->clear();
  showProgress(true);
  ui_.pBar->setRange(0, int(rows.size()));
  const bool sorted = ui_.lvwUnallocated->isSortingEnabled();
  ui_.lvwUnallocated->setSortingEnabled(false);
  int n = 0;
  for (const ReaderFeeLine& l : rows) {
    // Keys of pending fees start with U, those of called-up ones with A, and both draw on
    // KeyCounter: U1, U2, then A3. A fee keeps its key when it moves, so the letter does not tell
    // which list it is in.
    if (!gathered.contains(l.seqNo)) addLine(ui_.lvwUnallocated, QStringLiteral("U%1").arg(++KeyCounter), l, false);
    // n counts the skipped fees too; with 1200 rows the bar moves at 500 and 1000.
    if (++n % 500 == 0) ui_.pBar->setValue(n);
  }
  ui_.lvwUnallocated->setSortingEnabled(sorted);
  showProgress(false);
}

// Copies the chosen rows to the other list under their old keys, then deletes the originals. With
// checkedOnly the ticks decide and code is ignored; without it the code has to match exactly.
void frmRFVDetail::moveLines(QTreeWidget* from, QTreeWidget* to, bool checkedOnly, const QString& code) {
  forms::Hourglass busy;
  QList<QTreeWidgetItem*> moved;
  for (int i = 0; i < from->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = from->topLevelItem(i);
    if (checkedOnly && item->checkState(colPatient) != Qt::Checked) continue;
    if (!checkedOnly && item->text(colCode) != code) continue;
    const QString key = keyOf(item);
    addLine(to, key, lines_.value(key), to == ui_.lvwAllocated);
    moved << item;
  }
  // Deleting an item takes it out of its tree. Done inside the loop, that would shift the rows
  // after it and the next one would be skipped.
  qDeleteAll(moved);
}

void frmRFVDetail::cmdBatch_Click() {
  // The test below counts every assigned fee, also those of a called-up voucher, so Select This
  // Doctor works only on an empty assigned list.
  const QString code = ui_.txtBatch->text();
  // One reader a voucher, gathered at once.
  if (code.isEmpty() || ui_.lvwAllocated->topLevelItemCount() > 0) return;
  moveLines(ui_.lvwUnallocated, ui_.lvwAllocated, false, code);
}

// Fees keep the voucher they came with when they go back, which is how cmdSave_Click finds the
// ones to release.
void frmRFVDetail::cmdRemove_Click() { moveLines(ui_.lvwAllocated, ui_.lvwUnallocated, true, QString()); }

void frmRFVDetail::chkSelectAll_Click() {
  const Qt::CheckState s = ui_.chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i) ui_.lvwAllocated->topLevelItem(i)->setCheckState(colPatient, s);
}

// ---------------------------------------------------------------- the voucher number

void frmRFVDetail::txtVoucherNum_Validate(bool& cancel) {
  const QString typed = ui_.txtVoucherNum->text().trimmed();
  // Accepted again only when the text changed since.
  if (typed.isEmpty() || typed == acceptedNumber_) return;
  // Clear_Form puts NEW into the box and forgets the accepted number, so leaving the box then
  // comes here.
  if (typed == QLatin1String("NEW")) {
    ui_.txtReportDate->setDate(runtime::today());
    forms::LockDatePicker(ui_.txtReportDate, false);
    forms::LockTextBox(ui_.txtVoucherNum, true);
    calledUp_ = {};
    acceptedNumber_ = typed;
    return;
  }
  std::optional<LoadedReadersFeeVoucher> loaded;
  try {
    forms::Hourglass busy;
    loaded = loadReadersFeeVoucherEntry(db::DBConnection(), typed);
  } catch (const payables::VoucherRefusal& r) {
    MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    cancel = true;
    return;
  }
  if (!loaded) {
    MsgBox(QStringLiteral("PF Voucher is not found on file."), forms::vbExclamation);
    cancel = true;
    return;
  }
  calledUp_ = loaded->entry;
  acceptedNumber_ = typed;
  if (calledUp_.reportDate.isValid()) ui_.txtReportDate->setDate(calledUp_.reportDate);
  forms::LockTextBox(ui_.txtVoucherNum, true);
  LoadDetails(loaded->lines);
  // Taken after LoadDetails, so that a voucher just called up does not count as changed.
  shownState_ = entryState();
}

void frmRFVDetail::LoadDetails(const QList<ReaderFeeLine>& lines) {
  forms::Hourglass busy;
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i) lines_.remove(keyOf(ui_.lvwAllocated->topLevelItem(i)));
  ui_.lvwAllocated->clear();
  QSet<qint64> onVoucher;
  for (const ReaderFeeLine& l : lines) {
    addLine(ui_.lvwAllocated, QStringLiteral("A%1").arg(++KeyCounter), l, true);
    onVoucher.insert(l.seqNo);
  }
  // Not listed twice: a fee of the voucher still standing unassigned.
  for (int i = ui_.lvwUnallocated->topLevelItemCount() - 1; i >= 0; --i) {
    const QString key = keyOf(ui_.lvwUnallocated->topLevelItem(i));
    if (onVoucher.contains(lines_.value(key).seqNo)) {
      lines_.remove(key);
      delete ui_.lvwUnallocated->takeTopLevelItem(i);
    }
  }
}

// ---------------------------------------------------------------- saving and clearing

void frmRFVDetail::cmdSave_Click() {
  // Only an empty box is refused here; its text is not sent, as calledUp_ names the voucher.
  if (ui_.txtVoucherNum->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please enter PF Voucher number."), forms::vbExclamation);
    ui_.txtVoucherNum->setFocus();
    return;
  }
  ReadersFeeEntry e = calledUp_;
  e.reportDate = ui_.txtReportDate->date();
  e.userCode = app::UserCode;
  e.payableAccount = app::Parameters().ReadersFeeAPCode();
  e.taxAccount = app::Parameters().DrWTaxCode();
  // Both lists are built anew from what the window shows now.
  e.checked.clear();
  e.released.clear();
  for (int i = 0; i < ui_.lvwAllocated->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ui_.lvwAllocated->topLevelItem(i);
    if (item->checkState(colPatient) == Qt::Checked) e.checked << lines_.value(keyOf(item));
  }
  // The fees taken off the called-up voucher go back to no voucher.
  for (int i = 0; i < ui_.lvwUnallocated->topLevelItemCount(); ++i) {
    // A fee with seqNo 41 that was removed from its voucher still has that voucher on its line, so
    // 41 is released; a fee whose voucher is empty is passed over.
    const ReaderFeeLine& l = lines_[keyOf(ui_.lvwUnallocated->topLevelItem(i))];
    if (!l.voucher.isEmpty()) e.released << l.seqNo;
  }
  // The progress bar shows the fees taken off and put on as the save goes.
  e.progress = [this](int done, int total) {
    // Qt takes a range of 0 to 0 as a busy bar and ignores a value beyond the range. So a total of
    // 0 becomes 1, and 5 done of 3 shows as 3.
    ui_.pBar->setRange(0, std::max(total, 1));
    ui_.pBar->setValue(std::min(done, std::max(total, 1)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  payables::SavedVoucher saved;
  try {
    // Both hide and busy end with the try block, so a refusal is shown without the bar and the
    // hourglass, and the lists stay for another try.
    showProgress(true);
    struct Hide {
      frmRFVDetail* f;
      ~Hide() { f->showProgress(false); }
    } hide{this};
    forms::Hourglass busy;
    saved = saveReadersFeeVoucher(db::DBConnection(), e);
  } catch (const payables::VoucherRefusal& r) {
    MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    return;
  }
  const QString number =
      app::Parameters().UsePrintVoucher() && !saved.printed.isEmpty() ? saved.printed : saved.voucher;
  if (MsgBox(QStringLiteral("RF Voucher has been saved.\nVoucher No. %1\n\nDo you want to print the voucher now?")
                 .arg(number),
             forms::vbYesNo + forms::vbInformation) == forms::vbYes)
    ui::rptAPVoucher(number, number);
  // Cleared whether or not the voucher is printed, since it is already saved.
  Clear_Form();
}

void frmRFVDetail::Clear_Form() {
  ui_.txtVoucherNum->setText(QStringLiteral("NEW"));
  ui_.txtReportDate->setDate(runtime::today());
  ui_.txtBatch->clear();
  // The lists and lines_ are emptied together: a row without its line would give cmdSave_Click an
  // empty fee.
  ui_.lvwUnallocated->clear();
  ui_.lvwAllocated->clear();
  lines_.clear();
  calledUp_ = {};
  // With the number still accepted, typing it again would not load the voucher.
  acceptedNumber_.clear();
  ui_.chkSelectAll->setChecked(false);
  // Enabled before setFocus, because a disabled box cannot take the focus.
  ui_.txtVoucherNum->setEnabled(true);
  ui_.txtVoucherNum->setFocus();
  forms::LockTextBox(ui_.txtVoucherNum, false);
  forms::LockDatePicker(ui_.txtReportDate, false);
  // Taken last, so that the empty window closes without a question.
  shownState_ = entryState();
}

}  // namespace orv::fees
