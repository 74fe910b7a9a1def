/*
 * Runs the window where the beginning balances of a whole year are entered by account, without
 * departments. Leaving the year field with a new four-digit year loads that year's set into the
 * grid, and the snapshot taken then tells later whether the user has edited it. Each amount
 * entered brings the totals up to date. Save checks the year and the lines, replaces the stored
 * set and closes the window, while Ignore empties it for another year. The grid work, the line
 * checks and the save itself are done by the begbal functions.
 */
#include "books/journal/frmBegBalanceYear.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/module1.h"
#include "books/journal/frmBegBalanceLines.h"
#include "books/journal/data/BegBalances.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "ui/ctlGrid.h"

namespace orv::books::journal {

using app::DBConnection;
using forms::MsgBox;

namespace {

// The dept of -1 makes the shared functions skip their department steps. Code to title are columns
// 1 to 6, and with column 0 the count is 7.
const begbal::Columns kYearCols{1, -1, 2, 3, 4, 5, 6, 7};
const QString kYearMessage = QStringLiteral("Please enter a four-digit year.");

}  // namespace

frmBegBalanceYear::frmBegBalanceYear() : Form(QStringLiteral("frmBegBalanceYear")) {}

void frmBegBalanceYear::buildControls(QWidget* w) {
  // Clears pointers left by an earlier build before the new controls are stored.
  ui_ = {};
  const begbal::Frame f = begbal::buildFrame(w);
  ui_.lblBanner = f.banner;
  f.header->addWidget(new QLabel(QStringLiteral("Year"), w));
  ui_.txtYear = forms::NewControl<QLineEdit>(w, "txtYear");
  f.header->addWidget(ui_.txtYear);
  f.header->addStretch();
  ui_.grdAccounts = f.grid;
  ui_.txtDebits = f.debits;
  ui_.txtCredits = f.credits;
  ui_.txtDifference = f.difference;
  ui_.cmdOption0 = f.save;
  ui_.cmdOption1 = f.ignore;
  ui_.cmdOption2 = f.close;

  // The grid first, so the window opens there.
  QWidget* order[] = {ui_.grdAccounts,   ui_.txtYear,    ui_.txtDebits, ui_.txtCredits,
                      ui_.txtDifference, ui_.cmdOption2, ui_.cmdOption1, ui_.cmdOption0};
  // Links eight controls in the order of the array, so a control added to the window must be put
  // there to get its place.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  forms::EnterMovesOn(ui_.txtYear);

  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtYear, [this](bool& c) { txtYear_Validate(c); });
  // Lets the user ignore or close while the year field holds an entry that its validation would
  // refuse.
  ui_.validation->setCausesValidation(ui_.cmdOption1, false);
  ui_.validation->setCausesValidation(ui_.cmdOption2, false);

  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { cmdOption1_Click(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });

  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { begbal::validateEntry(ui_.grdAccounts, kYearCols, cancel); });
  // Restoring the loaded values by hand clears edited_ again, since the whole grid is compared
  // each time. The totals are refreshed only after an entry in an amount column.
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"), [this] {
    edited_ = begbal::snapshot(ui_.grdAccounts) != snapshot_;
    const qint16 col = ui_.grdAccounts->Col();
    if (col == kYearCols.debit || col == kYearCols.credit) DisplayDebitCredit();
  });
}

// The grid gets its columns before Clear_Values takes the snapshot over them.
void frmBegBalanceYear::Form_Load() {
  InitGridAccounts();
  saved_ = false;
  Clear_Values();
}

// The widths of 0 hide column 0, subsidiary and title. The description is locked because
// validateEntry fills it from the account.
void frmBegBalanceYear::InitGridAccounts() {
  begbal::initGrid(ui_.grdAccounts, kYearCols.count,
                   {{0, "", 0, 0, true},
                    {kYearCols.code, "Code", 1440, 1, false},
                    {kYearCols.description, "Description", 4475, 1, true},
                    {kYearCols.debit, "Debit", 1515, 2, false},
                    {kYearCols.credit, "Credit", 1470, 2, false},
                    {kYearCols.subsidiary, "", 0, 0, true},
                    {kYearCols.title, "", 0, 0, true}});
  begbal::setMoneyColumns(ui_.grdAccounts, kYearCols);
}

// Forgets the loaded set together with the lines. With loadedYear_ empty, entering the same year
// again loads it afresh instead of being taken as unchanged.
void frmBegBalanceYear::Clear_Values() {
  ui_.txtYear->clear();
  begbal::clearGrid(ui_.grdAccounts);
  snapshot_ = begbal::snapshot(ui_.grdAccounts);
  loaded_ = {};
  loadedYear_.clear();
  edited_ = false;
}

// The year loads when it changes; over unsaved edits the user is asked
// first, and No puts the year back.
void frmBegBalanceYear::txtYear_Validate(bool& cancel) {
  const QString year = ui_.txtYear->text().trimmed();
  // A blank year lets the user move on without a message; cmdOption0_Click refuses it at the save.
  // The year already loaded is not read again, which keeps the edits.
  if (year.isEmpty() || year == loadedYear_) return;
  if (!database::isFourDigitYear(year)) {
    MsgBox(kYearMessage, forms::vbExclamation);
    // Keeps the focus in the field, so a year such as 24 cannot be left standing there.
    cancel = true;
    return;
  }
  if (edited_ && !begbal::ignoreChanges()) {
    // The box must name the year whose lines are still in the grid.
    ui_.txtYear->setText(loadedYear_);
    return;
  }
  LoadAccountDetails(year);
}

// Replaces the grid without asking, so the question about unsaved edits belongs before the call.
void frmBegBalanceYear::LoadAccountDetails(const QString& year) {
  forms::Hourglass busy;
  // What is stored is read before what is shown: a save by another user in
  // between is then refused rather than lost.
  loaded_ = database::LoadedRecord::read(DBConnection(), {database::begBalanceYearRecord(year)},
                                         QStringLiteral("Ignore and open the year again to see the changes."));
  // The second argument is the same one that SaveRoutine gives to the init procedure and to each
  // inserted row, so the set shown here is the set a save replaces.
  db::Recordset rs = DBConnection().Call(QStringLiteral("sp_Load_BegBalance"), {year, QString()});
  begbal::loadLines(ui_.grdAccounts, kYearCols, rs, QStringLiteral("Code"));
  // Puts the trimmed year back in the box, so that it reads the same as loadedYear_.
  ui_.txtYear->setText(year);
  loadedYear_ = year;
  edited_ = false;
  // Taken once the lines are in, so that the first comparison finds no edit.
  snapshot_ = begbal::snapshot(ui_.grdAccounts);
  DisplayDebitCredit();
}

void frmBegBalanceYear::DisplayDebitCredit() {
  begbal::displayTotals(ui_.grdAccounts, kYearCols, ui_.txtDebits, ui_.txtCredits, ui_.txtDifference);
}

void frmBegBalanceYear::cmdOption0_Click() {
  const QString year = ui_.txtYear->text().trimmed();
  // Needed although the field has its own validation, because that lets a blank year through.
  if (!database::isFourDigitYear(year)) {
    MsgBox(kYearMessage, forms::vbExclamation);
    ui_.txtYear->setFocus();
    return;
  }
  // An empty text means the set passed. Otherwise the message names the first fault and the window
  // keeps its lines.
  if (const QString why = begbal::problem(ui_.grdAccounts, kYearCols); !why.isEmpty()) {
    MsgBox(why, forms::vbExclamation);
    ui_.grdAccounts->setFocus();
    return;
  }
  if (SaveRoutine()) {
    // Set only after a successful save and before Unload, so that this closing asks nothing while
    // one after a failed save still does.
    saved_ = true;
    Unload();
  }
}

// Replaces the year's entered set in one transaction: the year is held, the
// old set removed, each line with an amount stored, and the stored set must
// balance. Nothing is kept after a refusal or an error, and the window keeps
// its lines.
bool frmBegBalanceYear::SaveRoutine() {
  const QString year = ui_.txtYear->text().trimmed();
  ui::ctlGrid* g = ui_.grdAccounts;
  const bool saved = begbal::saveSet(
      name(), g, kYearCols,
      {loaded_,
       QStringLiteral("sp_Init_BegBalance"),
       {year, QString()},
       QStringLiteral("sp_Insert_BegBalance"),
       [&](qint16 r, const database::BalanceTotals& line) {
         // The values stand in the insert procedure's argument order, which puts the amounts
         // before the last argument. The account comes from the grid at the row saveSet recorded.
         return QVariantList{year, g->GetText(r, kYearCols.code).trimmed(), QVariant::fromValue(line.debit),
                             QVariant::fromValue(line.credit), QString()};
       },
       [&](db::Connection& c) { return database::storedYearTotals(c, year); }});
  // The refusal or error has been shown by then, and returning false keeps the window open.
  if (!saved) return false;
  MsgBox(QStringLiteral("Data for the period ") + ui_.txtYear->text() + QStringLiteral(" successfully saved."),
         forms::vbInformation);
  return true;
}

// Yes leaves an empty window with the focus on the year, ready for another set; the stored
// balances are not touched.
void frmBegBalanceYear::cmdOption1_Click() {
  if (!begbal::ignoreChanges()) return;
  Clear_Values();
  ui_.txtYear->setFocus();
}

// Runs for each attempt to close. Unless a save has succeeded the user must confirm, even with no
// edits, and No sends the focus back to the year.
void frmBegBalanceYear::Form_QueryUnload(bool& cancel) {
  if (!saved_ && !begbal::closeWithoutSaving()) {
    cancel = true;
    ui_.txtYear->setFocus();
  }
}

}  // namespace orv::books::journal
