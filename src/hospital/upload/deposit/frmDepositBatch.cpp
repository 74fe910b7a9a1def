/*
 * Shows and edits the bank deposit of one date in a modal window, with bank slips in one grid and
 * cash-on-hand points in the other, each with a running total. Form_Load settles the date, lays
 * out the grids and has Load fill them from stored procedures. Edits pass a validating handler
 * first, and a recomputing handler then refreshes the totals from the cells. Saving copies both
 * grids into one DepositEntry for saveDeposit and closes the form only when that succeeds. The
 * loaders depend on depositDate_ and afresh_, so both must be settled before they run.
 */
#include "hospital/upload/deposit/frmDepositBatch.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/module1.h"
#include "bank/clsBank.h"
#include "hospital/upload/DepositSave.h"
#include "hospital/upload/UploadPosting.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"
#include "ui/modReports.h"

namespace orv::hospital::upload {

using app::Value;
using forms::MsgBox;

namespace {

const QString kCaption = QStringLiteral("Bank Deposit");
// The upload kind a deposit is posted as (its cash receipts batch).
constexpr int kDepositKind = 12;
const QString kSaved = QStringLiteral("Deposits breakdown successfully saved.");
// Two blanks before "Preview", as the cashiers know it.
const QString kSavedPreview = QStringLiteral("Deposits breakdown successfully saved. Click OK for Entry  Preview.");

// Amounts as the grids and totals show them.
QString amountText(const Currency& c) { return c.format(QStringLiteral("#,##0.00")); }

// What a date cell holds, read back (empty: none).
QDate cellDate(const QString& text) { return dates::parseDate(text.trimmed()); }

// Column 0 is left alone, as in Initgrid, where it gets no lock, filter or browse setting.
void clearRow(ui::ctlGrid* g, int row) {
  for (int col = 1; col < g->Cols(); ++col) g->SetText(qint16(row), qint16(col), QString());
}

// Grows the window to keep every column of a grid in view, as far as the
// screen allows (past that the grid scrolls sideways): when the grid shows,
// and each time a bank's name or an amount widens a column. It runs once
// the widening is done, on a window that has its size.
class GrowForColumns : public QObject {
 public:
  // The view becomes the parent of this object, so Qt deletes the two together and view_ does not
  // outlive its target.
  explicit GrowForColumns(QTableView* view) : QObject(view), view_(view) {
    view->installEventFilter(this);
    // Queued, so the fit waits for the event loop instead of running inside the resize that asked
    // for it. A load that widens three columns queues three fits, all of which see the finished
    // widths.
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, &GrowForColumns::fit, Qt::QueuedConnection);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The show event is only observed: it goes on to the base class, so the view still handles it
    // itself.
    if (e->type() == QEvent::Show) QMetaObject::invokeMethod(this, &GrowForColumns::fit, Qt::QueuedConnection);
    return QObject::eventFilter(watched, e);
  }

 private:
  void fit() {
    // A queued call can arrive when the grid's tab is no longer in front. It is then dropped, and
    // the next show event queues a new one.
    if (view_->isVisible()) forms::FitColumns(view_);
  }
  QTableView* view_;
};

}  // namespace

frmDepositBatch::frmDepositBatch() : Form(QStringLiteral("frmDepositBatch")) {}

// The date must be stored before ShowModal, because Form_Load reads depositDate_. If Form_Load
// replaces an unusable date, only the member changes and the caller's string stays as it was.
void frmDepositBatch::ShowDialog(QString& depositDate, QWidget* parent) {
  depositDate_ = depositDate;
  ShowModal(parent);
}

// Builds the widgets and wires their signals, without reading any data; column setup and loading
// are left to Form_Load.
void frmDepositBatch::buildControls(QWidget* w) {
  // Clears every stored control pointer before the build sets them again, so none from an earlier
  // build can linger.
  ui_ = {};
  w->setWindowTitle(kCaption);
  auto* layout = new QVBoxLayout(w);

  // The heading is two labels of one caption in one font: the grey one is
  // its shade, exactly behind it two pixels right and down, so that the two
  // read as one title.
  auto* heading = new QGridLayout;
  QFont big = w->font();
  big.setPointSize(16);
  big.setBold(true);
  // This container deliberately has no layout: a layout would override the setGeometry calls below
  // and pull the two overlapping labels apart.
  auto* title = new QWidget(w);
  ui_.lblTitle_1 = forms::NewControl<QLabel>(title, "lblTitle_1");
  ui_.lblTitle_0 = forms::NewControl<QLabel>(title, "lblTitle_0");
  // Both labels need the same text, font and zero margins, since the size hint of one is used as
  // the size of both.
  for (QLabel* l : {ui_.lblTitle_1, ui_.lblTitle_0}) {
    l->setText(QStringLiteral("D e p o s i t   E n t r y"));
    l->setFont(big);
    l->setMargin(0);
    l->setContentsMargins(0, 0, 0, 0);
  }
  QPalette shade = ui_.lblTitle_1->palette();
  shade.setColor(QPalette::WindowText, Qt::gray);
  ui_.lblTitle_1->setPalette(shade);
  const QSize captionSize = ui_.lblTitle_0->sizeHint();
  ui_.lblTitle_0->setGeometry(QRect(QPoint(0, 0), captionSize));
  ui_.lblTitle_1->setGeometry(QRect(QPoint(2, 2), captionSize));
  // The labels overlap, so the stacking order decides which is readable: the dark one has to lie
  // above its shade.
  ui_.lblTitle_0->raise();
  // Two pixels are added each way to make room for the shifted shade. A caption of 200 by 26 gives
  // a container of 202 by 28; without the extra the shade would be cut off at the right and
  // bottom.
  title->setFixedSize(captionSize + QSize(2, 2));
  heading->addWidget(title, 0, 0, Qt::AlignLeft);
  ui_.lblDate = forms::NewControl<QLabel>(w, "lblDate");
  ui_.lblDate->setText(QStringLiteral("Deposit Date"));
  ui_.lblDepositDate = forms::NewControl<QLabel>(w, "lblDepositDate");
  ui_.lblDepositDate->setFrameShape(QFrame::Panel);
  ui_.lblDepositDate->setFrameShadow(QFrame::Sunken);
  ui_.lblDepositDate->setMinimumWidth(100);
  heading->addWidget(ui_.lblDate, 0, 2, Qt::AlignRight);
  heading->addWidget(ui_.lblDepositDate, 0, 3);
  // The empty column 1 takes all spare width, which keeps the title at the left and the date at
  // the right edge.
  heading->setColumnStretch(1, 1);
  layout->addLayout(heading);

  ui_.SSTab1 = forms::NewControl<QTabWidget>(w, "SSTab1");
  // Created without a parent because addTab hands the page over to the tab widget, which then owns
  // it.
  auto* slipsTab = new QWidget;
  auto* slipsLayout = new QVBoxLayout(slipsTab);
  auto* frame1 = forms::NewControl<QGroupBox>(slipsTab, "Frame1");
  auto* frame1Layout = new QVBoxLayout(frame1);
  ui_.grdEntry = forms::NewControl<ui::ctlGrid>(frame1, "grdEntry");
  ui_.grdEntry->setMinimumSize(640, 260);
  frame1Layout->addWidget(ui_.grdEntry);
  slipsLayout->addWidget(frame1);
  // This page must stay the first one added: the row handlers take tab index 0 to mean the slips
  // grid, and Form_Load opens on it.
  ui_.SSTab1->addTab(slipsTab, QStringLiteral("Bank Account Breakdown"));

  auto* cashTab = new QWidget;
  auto* cashLayout = new QHBoxLayout(cashTab);
  auto* frame2 = forms::NewControl<QGroupBox>(cashTab, "Frame2");
  auto* frame2Layout = new QVBoxLayout(frame2);
  ui_.gridCOH = forms::NewControl<ui::ctlGrid>(frame2, "gridCOH");
  ui_.gridCOH->setMinimumSize(460, 260);
  frame2Layout->addWidget(ui_.gridCOH);
  cashLayout->addWidget(frame2, 1);
  auto* saveButtons = new QVBoxLayout;
  ui_.cmdIgnore = forms::NewButton(cashTab, "cmdIgnore", QStringLiteral("&Ignore"));
  ui_.cmdSave[0] = forms::NewButton(cashTab, "cmdSave_0", QStringLiteral("&Save"));
  ui_.cmdSave[1] = forms::NewButton(cashTab, "cmdSave_1", QStringLiteral("Save && Print"));
  saveButtons->addWidget(ui_.cmdIgnore);
  saveButtons->addWidget(ui_.cmdSave[0]);
  saveButtons->addWidget(ui_.cmdSave[1]);
  saveButtons->addStretch();
  cashLayout->addLayout(saveButtons);
  ui_.SSTab1->addTab(cashTab, QStringLiteral("Cash on Hand Breakdown"));
  layout->addWidget(ui_.SSTab1, 1);
  // The resizing helper needs the table view inside each grid; a grid without one simply gets no
  // helper. The bare new does not leak, because the view owns the helper.
  for (ui::ctlGrid* g : {ui_.grdEntry, ui_.gridCOH})
    if (auto* view = g->findChild<QTableView*>()) new GrowForColumns(view);

  // The totals, each behind a read-only caption box, and the row buttons.
  auto* bottom = new QHBoxLayout;
  auto* totals = new QGridLayout;
  ui_.txtCaption_0 = forms::NewControl<QLineEdit>(w, "txtCaption_0");
  ui_.txtCaption_0->setText(QStringLiteral("Deposits"));
  ui_.txtTotal = forms::NewControl<QLineEdit>(w, "txtTotal");
  ui_.txtCaption_1 = forms::NewControl<QLineEdit>(w, "txtCaption_1");
  ui_.txtCaption_1->setText(QStringLiteral("Deposited Cash on Hand"));
  ui_.txtTotalCOH = forms::NewControl<QLineEdit>(w, "txtTotalCOH");
  // These boxes are filled by code only, so they refuse typing and are skipped when the focus
  // moves.
  for (QLineEdit* box : {ui_.txtCaption_0, ui_.txtTotal, ui_.txtCaption_1, ui_.txtTotalCOH}) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
  }
  ui_.txtCaption_1->setMinimumWidth(170);
  for (QLineEdit* box : {ui_.txtTotal, ui_.txtTotalCOH}) {
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(130);
  }
  totals->addWidget(ui_.txtCaption_0, 0, 0);
  totals->addWidget(ui_.txtTotal, 0, 1);
  totals->addWidget(ui_.txtCaption_1, 1, 0);
  totals->addWidget(ui_.txtTotalCOH, 1, 1);
  bottom->addLayout(totals);
  bottom->addStretch();
  ui_.cmdAddRow = forms::NewButton(w, "cmdAddRow", QStringLiteral("&Add Row"));
  ui_.cmdRemRow = forms::NewButton(w, "cmdRemRow", QStringLiteral("&Remove Row"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  bottom->addWidget(ui_.cmdAddRow);
  bottom->addWidget(ui_.cmdRemRow);
  bottom->addWidget(ui_.cmdClose);
  layout->addLayout(bottom);

  // The rows menu has no caption and is never shown; the row buttons run
  // its entries.
  ui_.mnuRows = new QMenu(w);
  ui_.mnuRows->setObjectName(QStringLiteral("mnuRows"));
  ui_.mnuAddRow = ui_.mnuRows->addAction(QStringLiteral("Add Row"));
  ui_.mnuAddRow->setObjectName(QStringLiteral("mnuAddRow"));
  ui_.mnuDelRow = ui_.mnuRows->addAction(QStringLiteral("Delete Row"));
  ui_.mnuDelRow->setObjectName(QStringLiteral("mnuDelRow"));

  // A validating handler reads the pending text through TextEntry() and refuses it by setting
  // cancel, which is passed by reference.
  on(ui_.grdEntry, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdEntry_ValidateEntry"),
     [this](bool& cancel) { grdEntry_ValidateEntry(cancel); });
  on(ui_.grdEntry, &ui::ctlGrid::Browse, QStringLiteral("grdEntry_Browse"), [this] { grdEntry_Browse(); });
  on(ui_.grdEntry, &ui::ctlGrid::EnterCell, QStringLiteral("grdEntry_EnterCell"),
     [this](bool&) { grdEntry_EnterCell(); }, KeepAnswer);
  // An accepted entry runs the same handler as entering a cell, so a new amount reaches the total
  // without the cashier having to leave the row.
  on(ui_.grdEntry, &ui::ctlGrid::AfterValidate, QStringLiteral("grdEntry_AfterValidate"),
     [this] { grdEntry_EnterCell(); });
  on(ui_.gridCOH, &ui::ctlGrid::ValidateEntry, QStringLiteral("gridCOH_ValidateEntry"),
     [this](bool& cancel) { gridCOH_ValidateEntry(cancel); });
  on(ui_.gridCOH, &ui::ctlGrid::EnterCell, QStringLiteral("gridCOH_EnterCell"),
     [this](bool&) { RecomputeCOHTotal(); }, KeepAnswer);
  on(ui_.gridCOH, &ui::ctlGrid::AfterValidate, QStringLiteral("gridCOH_AfterValidate"),
     [this] { RecomputeCOHTotal(); });
  on(ui_.mnuAddRow, &QAction::triggered, QStringLiteral("mnuAddRow_Click"), [this] { mnuAddRow_Click(); });
  on(ui_.mnuDelRow, &QAction::triggered, QStringLiteral("mnuDelRow_Click"), [this] { mnuDelRow_Click(); });
  // The buttons trigger the menu actions instead of calling the handlers, so a button and its
  // action share one path and the work is wired once.
  QObject::connect(ui_.cmdAddRow, &QPushButton::clicked, ui_.mnuAddRow, &QAction::trigger);
  QObject::connect(ui_.cmdRemRow, &QPushButton::clicked, ui_.mnuDelRow, &QAction::trigger);
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { cmdIgnore_Click(); });
  on(ui_.cmdSave[0], &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(0); });
  on(ui_.cmdSave[1], &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(1); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  // Esc presses "&Remove Row" (the form's cancel button); there is no
  // default button.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  // The shortcut clicks the button rather than calling the handler, so a disabled button would
  // also disable Esc.
  QObject::connect(esc, &QShortcut::activated, ui_.cmdRemRow, &QPushButton::click);
}

// The order matters: the grids need their columns before Load fills them, and the date must be
// usable before any query takes it.
void frmDepositBatch::Form_Load() {
  // Load changes this flag only when saved slips exist, so it has to be reset here or the answer
  // given for an earlier date would carry over.
  afresh_ = false;
  ui_.SSTab1->setCurrentIndex(0);
  Initgrid();
  // A missing or unreadable date is replaced by today's, in ISO form, so the later parses of
  // depositDate_ work on a valid date.
  if (!dates::parseDate(depositDate_.trimmed()).isValid()) depositDate_ = dates::isoDate(runtime::today());
  ui_.lblDepositDate->setText(dates::shownDate(dates::parseDate(depositDate_)));
  Load();
  // A date whose month is closed in the cash receipts book is shown and
  // printed as saved, never saved again: told once, Save greyed.
  const QString closed = closedMonth(db::DBConnection(), kDepositKind, dates::parseDate(depositDate_));
  // An empty text means that the month is open. The check follows Load, so the entries are already
  // on the grids when the message appears.
  if (!closed.isEmpty()) {
    for (QPushButton* b : ui_.cmdSave) b->setEnabled(false);
    MsgBox(closed, forms::vbInformation);
  }
}

// In both tables the position of an entry is its grid column, so their order has to agree with the
// sc and cc constants used to read and write cells.
void frmDepositBatch::Initgrid() {
  struct Column {
    const char* header;
    int width, filter;
    bool editable, browse;
  };
  const Column slips[] = {{"", 500, 0, false, false},         {"Code", 1000, 1, true, true},
                          {"Description", 3000, 0, false, false}, {"Reference #", 2000, 0, true, false},
                          {"Collection Date", 1500, 4, true, false}, {"Amount", 2000, 2, true, false},
                          {"", 0, 0, false, false},           {"Sequence", 0, 0, false, false}};
  // COH ID and Collection Date have width 0 but are not spare: entryFromForm reads both back for
  // the save.
  const Column cash[] = {{"", 100, 0, false, false},
                         {"COH ID", 0, 0, false, false},
                         {"Description", 3500, 0, false, false},
                         {"Collection Date", 0, 0, false, false},
                         // What each point holds, before and after the deposit typed.
                         {"Begining Balance", 1700, 0, false, false},
                         {"Collection for the day", 2100, 0, false, false},
                         {"Deposited Amount", 2500, 2, true, false},
                         {"Ending Balance", 1700, 0, false, false}};
  // The parameter is a reference to an array of exactly eight columns, so a table that gains or
  // loses an entry fails to compile instead of disagreeing with Cols(8) and the loop.
  const auto setUp = [](ui::ctlGrid* g, const Column (&cols)[8]) {
    // Two rows are the header, row 0, and one blank row to type in. The loaders start from the
    // same size.
    g->Rows(2);
    g->Cols(8);
    for (int c = 0; c < 8; ++c) {
      const auto col = qint16(c);
      g->SetText(0, col, QString::fromLatin1(cols[c].header));
      g->SetColWidth(col, qint16(cols[c].width));
      if (c == 0) continue;
      g->SetColumnLock(col, !cols[c].editable);
      g->SetColumnFilter(col, cols[c].filter);
      // Filter 2 marks the typed amounts, here Amount and Deposited Amount, and these columns are
      // also set up as money.
      if (cols[c].filter == 2) g->SetMoneyColumn(col);
      g->SetColumnBrowse(col, cols[c].browse);
    }
    clearRow(g, 1);
  };
  setUp(ui_.grdEntry, slips);
  setUp(ui_.gridCOH, cash);
}

// With saved slips the cashier chooses: Yes loads the saved breakdown, No
// starts the date afresh (one empty slip, the cash-on-hand points as a new
// date gives them), which the next save puts in place of the saved one.
void frmDepositBatch::Load() {
  const QString shown = dates::shownDate(dates::parseDate(depositDate_));
  // Only the presence of a record matters here; LoadEntry runs the procedure again to get the
  // contents.
  const db::Recordset saved =
      db::DBConnection().Call(QStringLiteral("spCash_DepositSlips_ByDate"), {shown});
  // With nothing saved there is no question and afresh_ stays false. With saved slips, any answer
  // other than Yes starts afresh.
  if (!saved.Eof())
    afresh_ = MsgBox(QStringLiteral("Do you want to load the saved entries for the Deposit Date: ") + shown,
                     forms::vbYesNo | forms::vbQuestion, kCaption) != forms::vbYes;
  // Both loaders look at afresh_, so they can run only after the question is answered.
  LoadEntry();
  LoadCOHEntry();
}

// Rebuilds the slips grid and its total from the saved slips. When there are none, or the date is
// started afresh, one blank row and a zero total remain.
void frmDepositBatch::LoadEntry() {
  ui::ctlGrid* g = ui_.grdEntry;
  // Shrinking first drops the rows of an earlier load; otherwise a shorter breakdown would leave
  // old slips beneath it.
  g->Rows(2);
  clearRow(g, 1);
  Currency total;
  if (!afresh_) {
    db::Recordset rs = db::DBConnection().Call(QStringLiteral("spCash_DepositSlips_ByDate"), {depositDate_});
    int row = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      ++row;
      // The grid grows only when the record has no row yet. The first record uses row 1 of the two
      // rows present; the second finds Rows() at 2, not above its row 2, and raises it to 3.
      if (g->Rows() <= row) g->Rows(qint16(row + 1));
      const auto at = qint16(row);
      const Currency amount = rs.Money(QStringLiteral("Amount"));
      g->SetText(at, scCode, rs.Text(QStringLiteral("Code")));
      g->SetText(at, scDescription, rs.Text(QStringLiteral("Description")));
      g->SetText(at, scReference, rs.Text(QStringLiteral("RefNum")));
      const QDate collected = rs.Date(QStringLiteral("CollectionDate"));
      // A slip without a collection date shows a blank cell, which cellDate reads back as no date
      // when saving.
      g->SetText(at, scCollectionDate, collected.isValid() ? dates::shownDate(collected) : QString());
      g->SetText(at, scAmount, amountText(amount));
      // The slip's own key stays with its row, so that the save can send it back; a row that was
      // not loaded from a saved slip has none.
      g->SetText(at, scSlip, rs.Text(QStringLiteral("DepositSlip")));
      total += amount;
    }
  }
  ui_.txtTotal->setText(amountText(total));
}

// Unlike LoadEntry, this runs its query even when starting afresh, because the points and their
// balances are still needed to type against.
void frmDepositBatch::LoadCOHEntry() {
  ui::ctlGrid* g = ui_.gridCOH;
  g->Rows(2);
  clearRow(g, 1);
  QVariantList args{depositDate_};
  // The second argument is added only for a fresh start; otherwise the procedure receives the date
  // alone.
  if (afresh_) args << QStringLiteral("N");
  db::Recordset rs = db::DBConnection().Call(QStringLiteral("spCash_DepositCOH_ByDate"), args);
  Currency total;
  int row = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    ++row;
    if (g->Rows() <= row) g->Rows(qint16(row + 1));
    const auto at = qint16(row);
    g->SetText(at, ccCOHID, rs.Text(QStringLiteral("COHID")));
    g->SetText(at, ccDescription, rs.Text(QStringLiteral("Description")));
    g->SetText(at, ccCollectionDate, rs.Text(QStringLiteral("CollectionDate")));
    g->SetText(at, ccBeginning, amountText(rs.Money(QStringLiteral("BegBalance"))));
    g->SetText(at, ccCollection, amountText(rs.Money(QStringLiteral("Collection"))));
    g->SetText(at, ccDeposited, amountText(rs.Money(QStringLiteral("Deposited"))));
    g->SetText(at, ccEnding, amountText(rs.Money(QStringLiteral("EndBalance"))));
    // The total covers the deposited amounts only; balances and collections stay out of it.
    total += rs.Money(QStringLiteral("Deposited"));
  }
  ui_.txtTotalCOH->setText(amountText(total));
}

// ---------------------------------------------------------------- slips

void frmDepositBatch::grdEntry_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdEntry;
  const qint16 row = g->Row();
  // Only the bank code, the collection date and the amount are checked; an entry in another
  // column, such as the reference, passes as typed.
  switch (g->Col()) {
    case scCode: {
      bank::clsBank bank;
      // When no bank is settled on, the entry is refused and the description beside it stays
      // unchanged.
      if (!bank.Validate(g->TextEntry())) {
        cancel = true;
        return;
      }
      // The typed text is replaced by the bank's ID, and the description is written to the same
      // row, so that the two cells always name one bank after an accepted code.
      g->TextEntry(QString::number(bank.BankID()));
      g->SetText(row, scDescription, bank.Description());
      return;
    }
    case scCollectionDate: {
      // A blank entry gives no valid date and is refused too. An accepted one is rewritten in the
      // display form, so all typed dates look alike.
      const QDate d = cellDate(g->TextEntry());
      if (!d.isValid()) {
        MsgBox(QStringLiteral("Please enter a valid date."), forms::vbInformation);
        cancel = true;
        return;
      }
      g->TextEntry(dates::shownDate(d));
      return;
    }
    case scAmount:
      // Currency() is zero, so 0.00 is accepted and -5.00 is refused.
      if (Value(g->TextEntry()) < Currency()) {
        MsgBox(QStringLiteral("The amount cannot be negative."), forms::vbInformation);
        cancel = true;
      }
      return;
  }
}

// Picks a bank for the current row, in the code column only. The cells are written directly, and
// if no bank comes back both stay as they were.
void frmDepositBatch::grdEntry_Browse() {
  ui::ctlGrid* g = ui_.grdEntry;
  if (g->Col() != scCode) return;
  bank::clsBank bank;
  if (!bank.Validate(QString())) return;
  g->SetText(g->Row(), scCode, QString::number(bank.BankID()));
  g->SetText(g->Row(), scDescription, bank.Description());
}

// Entering a cell and accepting one: a new slip takes the collection date
// and the bank of the slip above it and starts at "0.00".
void frmDepositBatch::grdEntry_EnterCell() {
  ui::ctlGrid* g = ui_.grdEntry;
  const qint16 r = g->Row();
  // Row 0 holds the headers and must not receive slip defaults.
  if (r < 1) return;
  // Only a blank date is filled, so a typed one is kept. With row 1 dated and row 2 blank,
  // entering row 2 copies the date down; row 1 has no slip above it to copy from.
  if (g->GetText(r, scCollectionDate).trimmed().isEmpty() && r > 1)
    g->SetText(r, scCollectionDate, g->GetText(qint16(r - 1), scCollectionDate));
  if (g->GetText(r, scAmount).trimmed().isEmpty()) g->SetText(r, scAmount, QStringLiteral("0.00"));
  // A row that has only now inherited its bank is not summed in this call; the next one finds its
  // code set and recomputes the total.
  if (g->GetText(r, scCode).trimmed().isEmpty()) {
    if (r > 1) {
      g->SetText(r, scCode, g->GetText(qint16(r - 1), scCode));
      g->SetText(r, scDescription, g->GetText(qint16(r - 1), scDescription));
    }
  } else {
    RecomputeTotal();
  }
}

// Adds up the slips from the cell texts, so it must run after a change has reached the cells.
void frmDepositBatch::RecomputeTotal() {
  ui::ctlGrid* g = ui_.grdEntry;
  Currency total;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    // A row without a bank code does not count: 1,500.00 with a code and 200.00 without one give a
    // total of 1,500.00.
    if (g->GetText(r, scCode).isEmpty()) continue;
    // A blank amount on a coded row is written as "0" and adds nothing.
    if (g->GetText(r, scAmount).isEmpty()) g->SetText(r, scAmount, QStringLiteral("0"));
    else total += Value(g->GetText(r, scAmount));
  }
  ui_.txtTotal->setText(amountText(total));
}

// ---------------------------------------------------------------- cash on hand

void frmDepositBatch::gridCOH_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.gridCOH;
  // Only the deposited amount is typed in this grid, so it alone is checked. Zero passes.
  if (g->Col() == ccDeposited && Value(g->TextEntry()) < Currency()) {
    MsgBox(QStringLiteral("The amount cannot be negative."), forms::vbInformation);
    cancel = true;
    return;
  }
  // The sums read the cells and not TextEntry(), which is why AfterValidate runs the same
  // recompute once the entry is accepted.
  RecomputeCOHTotal();
}

void frmDepositBatch::RecomputeCOHTotal() {
  ui::ctlGrid* g = ui_.gridCOH;
  Currency total;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const Currency beginning = Value(g->GetText(r, ccBeginning));
    const Currency collection = Value(g->GetText(r, ccCollection));
    const Currency deposited = Value(g->GetText(r, ccDeposited));
    // The ending balance is always derived, never typed: a beginning balance of 1,000.00 with a
    // collection of 500.00 and a deposit of 700.00 leaves 800.00.
    g->SetText(r, ccEnding, amountText(beginning + collection - deposited));
    total += deposited;
  }
  ui_.txtTotalCOH->setText(amountText(total));
}

// ---------------------------------------------------------------- rows

// On the grid of the tab shown: adding opens a blank row at the current
// one, removing takes the current row out (the last row is only emptied).
// The totals follow at once.
void frmDepositBatch::mnuAddRow_Click() {
  ui::ctlGrid* g = ui_.SSTab1->currentIndex() == 0 ? ui_.grdEntry : ui_.gridCOH;
  // The position is held at 1 or more, so that no row is opened above the headers: a current row
  // of 0 becomes 1, while 3 stays 3.
  g->InsertRow(qMax<qint16>(1, g->Row()));
  if (g == ui_.grdEntry) RecomputeTotal();
  else RecomputeCOHTotal();
}

void frmDepositBatch::mnuDelRow_Click() {
  ui::ctlGrid* g = ui_.SSTab1->currentIndex() == 0 ? ui_.grdEntry : ui_.gridCOH;
  // With the header row current there is nothing to remove.
  if (g->Row() < 1) return;
  g->RemoveRow(g->Row());
  if (g == ui_.grdEntry) RecomputeTotal();
  else RecomputeCOHTotal();
}

// Drops unsaved typing by loading both grids again. The question is not repeated: afresh_ keeps
// the choice made on opening, so a date started afresh goes back to its fresh state.
void frmDepositBatch::cmdIgnore_Click() {
  LoadCOHEntry();
  LoadEntry();
}

// ---------------------------------------------------------------- saving

DepositEntry frmDepositBatch::entryFromForm() const {
  // Copies every row below the headers, blank ones included, without judging them; refusing an
  // entry is left to saveDeposit.
  DepositEntry e;
  e.date = dates::parseDate(depositDate_);
  e.user = app::UserCode;
  ui::ctlGrid* g = ui_.grdEntry;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    DepositSlipEntry s;
    s.slip = g->GetText(r, scSlip).trimmed();
    s.bank = g->GetText(r, scCode);
    s.reference = g->GetText(r, scReference);
    s.collectionDate = cellDate(g->GetText(r, scCollectionDate));
    s.amount = Value(g->GetText(r, scAmount));
    // The grid row travels with the slip, counted from 1 for the first row below the headers.
    s.row = r;
    e.slips << s;
  }
  ui::ctlGrid* h = ui_.gridCOH;
  for (qint16 r = 1; r < h->Rows(); ++r) {
    DepositCashEntry c;
    c.cohId = h->GetText(r, ccCOHID).trimmed();
    c.collectionDate = cellDate(h->GetText(r, ccCollectionDate));
    // The ending balance is not copied, since it follows from the three amounts that are.
    c.beginning = Value(h->GetText(r, ccBeginning));
    c.collection = Value(h->GetText(r, ccCollection));
    c.deposited = Value(h->GetText(r, ccDeposited));
    e.cash << c;
  }
  return e;
}

// Serves both Save buttons: index 0 only saves, index 1 also prints.
void frmDepositBatch::cmdSave_Click(int index) {
  const DepositEntry e = entryFromForm();
  try {
    saveDeposit(db::DBConnection(), e);
  } catch (const UploadRefusal& r) {
    MsgBox(r.text, forms::vbInformation);
    // Leaving here skips Unload, so the form stays open with everything typed still in place.
    return;
  } catch (const AppError& err) {
    // Any refusal is told as it stands, and the deposit stays to be mended.
    if (!err.isRefusal()) throw;
    // Only refusals are told here; any other error has been rethrown to the caller of this
    // handler.
    MsgBox(err.description(), forms::vbInformation);
    return;
  }
  if (index == 1) {
    MsgBox(kSavedPreview, forms::vbInformation);
    // The deposit is saved: a print that fails is told, and the form
    // closes all the same.
    forms::RunHandler(name(), QStringLiteral("cmdSave_Click"), [this] { PrintDeposit(); });
  } else {
    MsgBox(kSaved, forms::vbInformation);
  }
  // Reached only when saveDeposit has returned without an error, whichever button was used.
  Unload();
}

// The report receives the company, its address and the date, but nothing from the grids, so it has
// to run after the save to show what was typed.
void frmDepositBatch::PrintDeposit() {
  const QString shown = dates::shownDate(dates::parseDate(depositDate_));
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ReportDailyCashDeposit.rpt")),
                     {app::Company, app::Address1, shown, shown});
  ui::ShowReportViewer(false, QStringLiteral("Daily Deposits"), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::hospital::upload
