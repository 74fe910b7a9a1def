/*
 * Runs the window where one month of one book is entered. Leaving the month or the book field
 * leads to LoadAccountDetails, which fills the grid and records the book, period, date and
 * snapshot that the grid now stands for. Edits are judged against that snapshot, and a change of
 * month or book over them needs the user's consent. Save checks the grid and writes it under the
 * recorded book and period, then closes the window. Ignore empties the window and leaves it open.
 */
#include "books/journal/frmBegBalancePeriod.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/modPeriods.h"
#include "app/module1.h"
#include "books/journal/frmBegBalanceLines.h"
#include "books/journal/data/BegBalances.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "ui/ctlGrid.h"

namespace orv::books::journal {

using app::DBConnection;
using forms::MsgBox;

namespace {

// The values follow the field order of Columns. Code to title are columns 1 to 7, and the count is
// 8 because column 0 is included.
const begbal::Columns kPeriodCols{1, 2, 3, 4, 5, 6, 7, 8};
const QString kBookMessage = QStringLiteral("Please enter AP, CD, CR, AR, or JV.");

// The comparison is exact, so the caller must trim and capitalize first, as txtBook_Validate does.
bool isBook(const QString& book) {
  static const QStringList books = {QStringLiteral("JV"), QStringLiteral("AP"), QStringLiteral("AR"),
                                    QStringLiteral("CR"), QStringLiteral("CD")};
  return books.contains(book);
}


}  // namespace

frmBegBalancePeriod::frmBegBalancePeriod() : Form(QStringLiteral("frmBegBalancePeriod")) {}

void frmBegBalancePeriod::buildControls(QWidget* w) {
  // Resets the pointers so that none from an earlier build of the window is left.
  ui_ = {};
  const begbal::Frame f = begbal::buildFrame(w);
  ui_.lblBanner = f.banner;
  f.header->addWidget(new QLabel(QStringLiteral("Month"), w));
  ui_.dtpPeriod = forms::NewDatePicker(w, "dtpPeriod", QStringLiteral("MM/yyyy"));
  f.header->addWidget(ui_.dtpPeriod);
  f.header->addWidget(new QLabel(QStringLiteral("Book"), w));
  ui_.txtBook = forms::NewControl<QLineEdit>(w, "txtBook");
  f.header->addWidget(ui_.txtBook);
  f.header->addStretch();
  ui_.grdAccounts = f.grid;
  ui_.txtDebits = f.debits;
  ui_.txtCredits = f.credits;
  ui_.txtDifference = f.difference;
  ui_.cmdOption0 = f.save;
  ui_.cmdOption1 = f.ignore;
  ui_.cmdOption2 = f.close;

  QWidget* order[] = {ui_.dtpPeriod, ui_.txtBook,       ui_.grdAccounts, ui_.txtDebits, ui_.txtCredits,
                      ui_.txtDifference, ui_.cmdOption2, ui_.cmdOption1, ui_.cmdOption0};
  // Links each control to the one before it, so nine controls make eight links. Close and Ignore
  // come before Save in the tab order.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  forms::EnterMovesOn(ui_.txtBook);

  ui_.validation = new forms::FocusValidation(w, name());
  // The month never holds the focus: its handler takes no cancel and puts the old date back
  // instead.
  ui_.validation->onValidate(ui_.dtpPeriod, [this](bool&) { dtpPeriod_Validate(); });
  ui_.validation->onValidate(ui_.txtBook, [this](bool& c) { txtBook_Validate(c); });
  // Ignore and Close must work while the book field holds something invalid; otherwise the user
  // would have to enter a valid book just to leave.
  ui_.validation->setCausesValidation(ui_.cmdOption1, false);
  ui_.validation->setCausesValidation(ui_.cmdOption2, false);

  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { cmdOption1_Click(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });

  // The department cell opens only when the line's hidden subsidiary cell holds 1, the same test
  // validateEntry makes before it looks up a department.
  on(ui_.grdAccounts, &ui::ctlGrid::EnterCell, QStringLiteral("grdAccounts_EnterCell"), [this](bool& cancel) {
    ui::ctlGrid* g = ui_.grdAccounts;
    if (g->Col() == kPeriodCols.dept && g->GetText(g->Row(), kPeriodCols.subsidiary) != QLatin1String("1"))
      cancel = true;
  }, KeepAnswer);
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { begbal::validateEntry(ui_.grdAccounts, kPeriodCols, cancel); });
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"), [this] {
    // Compared afresh after each entry, so typing a value and then restoring the loaded one clears
    // the flag again.
    edited_ = begbal::snapshot(ui_.grdAccounts) != snapshot_;
    const qint16 col = ui_.grdAccounts->Col();
    if (col == kPeriodCols.debit || col == kPeriodCols.credit) DisplayDebitCredit();
  });
}

// The columns must be set up first, because Clear_Values clears the grid and takes a snapshot over
// its columns.
void frmBegBalancePeriod::Form_Load() {
  InitGridAccounts();
  saved_ = false;
  Clear_Values();
  ui_.dtpPeriod->setFocus();
}

// Columns of width 0 are hidden and locked. Subsidiary and title are there for validateEntry to
// keep what it needs about the account.
void frmBegBalancePeriod::InitGridAccounts() {
  begbal::initGrid(ui_.grdAccounts, kPeriodCols.count,
                   {{0, "", 0, 0, true},
                    {kPeriodCols.code, "Code", 1440, 1, false},
                    {kPeriodCols.dept, "Dept", 1440, 1, false},
                    {kPeriodCols.description, "Description", 4475, 1, true},
                    {kPeriodCols.debit, "Debit", 1515, 2, false},
                    {kPeriodCols.credit, "Credit", 1470, 2, false},
                    {kPeriodCols.subsidiary, "", 0, 0, true},
                    {kPeriodCols.title, "", 0, 0, true}});
  begbal::setMoneyColumns(ui_.grdAccounts, kPeriodCols);
  ui_.grdAccounts->ValidateBlank(kPeriodCols.dept, true);
}

// Returns the window to the state before any load. The empty loadedBook_ is what tells
// dtpPeriod_Validate and cmdOption0_Click that there is no set to reload or save.
void frmBegBalancePeriod::Clear_Values() {
  ui_.dtpPeriod->setDate(runtime::today());
  ui_.txtBook->clear();
  begbal::clearGrid(ui_.grdAccounts);
  // The blank grid becomes the new baseline, so the next entry is compared with it and not with
  // the set just dropped.
  snapshot_ = begbal::snapshot(ui_.grdAccounts);
  loaded_ = {};
  loadedBook_.clear();
  loadedPeriod_.clear();
  loadedDate_ = {};
  edited_ = false;
}

// A new month reloads the book shown; over unsaved edits the user is asked
// first, and No puts the month back.
void frmBegBalancePeriod::dtpPeriod_Validate() {
  const QString period = app::GetPeriod(ui_.dtpPeriod->date());
  // Before the first load a new month does nothing by itself; the load waits for a book. Another
  // day of the same month gives the same period and keeps the grid as it is.
  if (loadedBook_.isEmpty() || period == loadedPeriod_) return;
  if (edited_ && !begbal::ignoreChanges()) {
    // The date is kept beside the period because the picker needs a full date to go back to.
    ui_.dtpPeriod->setDate(loadedDate_);
    return;
  }
  LoadAccountDetails(period, loadedBook_);
}

// The book, trimmed and in capitals, loads when it (or the month) changes;
// over unsaved edits the user is asked first, and No puts the book back.
void frmBegBalancePeriod::txtBook_Validate(bool& cancel) {
  const QString book = ui_.txtBook->text().trimmed().toUpper();
  if (!isBook(book)) {
    MsgBox(kBookMessage, forms::vbExclamation);
    // Holds the user in the field until the book is one of the five. A blank entry is refused too.
    cancel = true;
    return;
  }
  ui_.txtBook->setText(book);
  const QString period = app::GetPeriod(ui_.dtpPeriod->date());
  // Passing through the field without changing book or month does not reload, so edits in the grid
  // stay.
  if (book == loadedBook_ && period == loadedPeriod_) return;
  if (edited_ && !begbal::ignoreChanges()) {
    // Both fields go back, so that they again name the set the grid shows.
    ui_.txtBook->setText(loadedBook_);
    ui_.dtpPeriod->setDate(loadedDate_);
    return;
  }
  LoadAccountDetails(period, book);
}

// Callers must have asked about unsaved edits already, since the grid's lines are replaced without
// a question.
void frmBegBalancePeriod::LoadAccountDetails(const QString& period, const QString& book) {
  forms::Hourglass busy;
  // What is stored is read before what is shown: a save by another user in
  // between is then refused rather than lost.
  loaded_ = database::LoadedRecord::read(DBConnection(), {database::begBalancePeriodRecord(book, period)},
                                         QStringLiteral("Ignore and open the book again to see the changes."));
  db::Recordset rs = DBConnection().Call(QStringLiteral("sp_Load_BegBalDT"), {book, period});
  begbal::loadLines(ui_.grdAccounts, kPeriodCols, rs, QStringLiteral("AccountCode"));
  // From here on the recorded book and period name the set in the grid, and SaveRoutine writes to
  // them.
  loadedBook_ = book;
  loadedPeriod_ = period;
  loadedDate_ = ui_.dtpPeriod->date();
  edited_ = false;
  // Must come after loadLines; a snapshot taken earlier would make the freshly loaded lines look
  // like edits.
  snapshot_ = begbal::snapshot(ui_.grdAccounts);
  DisplayDebitCredit();
}

void frmBegBalancePeriod::DisplayDebitCredit() {
  begbal::displayTotals(ui_.grdAccounts, kPeriodCols, ui_.txtDebits, ui_.txtCredits, ui_.txtDifference);
}

void frmBegBalancePeriod::cmdOption0_Click() {
  // Without a loaded set there is no book and period to save under, even if lines have been typed
  // into the grid.
  if (loadedBook_.isEmpty()) {
    MsgBox(kBookMessage, forms::vbExclamation);
    ui_.txtBook->setFocus();
    return;
  }
  // The faults that can be seen in the grid are reported before the database is touched, and the
  // window stays open for the user to correct them.
  if (const QString why = begbal::problem(ui_.grdAccounts, kPeriodCols); !why.isEmpty()) {
    MsgBox(why, forms::vbExclamation);
    ui_.grdAccounts->setFocus();
    return;
  }
  if (SaveRoutine()) {
    // Must be set before Unload, because Form_QueryUnload reads it to decide whether to ask.
    saved_ = true;
    Unload();
  }
}

// Replaces the book's set of the month in one transaction: the book and
// month are held, the old rows removed, each line with an amount inserted,
// and the stored set must balance. Nothing is kept after a refusal or an
// error, and the window keeps its lines.
bool frmBegBalancePeriod::SaveRoutine() {
  // Taken from the loaded set and not from the fields, so the lines go back to the book and month
  // they were loaded for.
  const QString period = loadedPeriod_, book = loadedBook_;
  ui::ctlGrid* g = ui_.grdAccounts;
  const bool saved = begbal::saveSet(
      name(), g, kPeriodCols,
      {loaded_,
       QStringLiteral("sp_Init_BegBalDT"),
       {book, period},
       QStringLiteral("sp_Insert_BegBalDT"),
       [&](qint16 r, const database::BalanceTotals& line) {
         // The order of the values is the argument order of the insert procedure. The account and
         // department are read from the grid at row r, so the lines must not move during the save.
         return QVariantList{book,
                             period,
                             g->GetText(r, kPeriodCols.code).trimmed(),
                             g->GetText(r, kPeriodCols.dept).trimmed(),
                             QVariant::fromValue(line.debit),
                             QVariant::fromValue(line.credit)};
       },
       [&](db::Connection& c) { return database::storedPeriodTotals(c, book, period); }});
  // saveSet has already shown the reason, so only the success message is left to this method.
  if (!saved) return false;
  MsgBox(QStringLiteral("Data for the period ") + period + QStringLiteral(" successfully saved."), forms::vbInformation);
  return true;
}

// Asks even when nothing was edited. Yes drops the loaded set as well as the edits, and a book
// must be opened again before a save.
void frmBegBalancePeriod::cmdOption1_Click() {
  if (!begbal::ignoreChanges()) return;
  Clear_Values();
  ui_.dtpPeriod->setFocus();
}

// The question depends on saved_ and not on edited_, so closing an untouched window asks as well.
// No cancels the closing and leaves the grid as it was.
void frmBegBalancePeriod::Form_QueryUnload(bool& cancel) {
  if (!saved_ && !begbal::closeWithoutSaving()) {
    cancel = true;
    ui_.dtpPeriod->setFocus();
  }
}

}  // namespace orv::books::journal
