#pragma once
#include <QString>
#include <QVariantList>
#include <functional>
#include <initializer_list>

#include "books/journal/BalanceSave.h"
#include "books/journal/data/BegBalances.h"
#include "platform/db/Recordset.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv::ui {
class ctlGrid;
}

// What the two beginning-balance windows (by year, by period) share: their
// grid of account lines, its totals, and the checks a set passes before it
// is saved.
namespace orv::books::journal::begbal {

// The window both share: the banner, a row for the form's own fields
// (header), the grid, the three total boxes and the three buttons, each
// named as the windows name them.
struct Frame {
  QLabel* banner;
  QHBoxLayout* header;
  ui::ctlGrid* grid;
  QLineEdit* debits;
  QLineEdit* credits;
  QLineEdit* difference;
  QPushButton* save;
  QPushButton* ignore;
  QPushButton* close;
};
Frame buildFrame(QWidget* w);

// The grid's columns; dept is -1 in the yearly grid, which has none.
struct Columns {
  qint16 code, dept, description, debit, credit, subsidiary, title, count;
};

struct ColumnSpec {
  qint16 col;
  const char* heading;
  qint16 width;
  int filter;  // the grid's key filter, 0 none
  bool locked;
};
// Sets the grid to `count` columns and one line with the headings, widths,
// key filters and locks given (also used by the JV application's grids).
void initGrid(ui::ctlGrid* g, qint16 count, std::initializer_list<ColumnSpec> specs);

// The debit and credit columns hold amounts, as a journal batch's do: an
// entry past the centavo or the money limit is refused.
void setMoneyColumns(ui::ctlGrid* g, const Columns& c);

// One blank line.
void clearGrid(ui::ctlGrid* g);

// Fills the grid from a load procedure's rows (codeField: the account's
// field), amounts as stored.
void loadLines(ui::ctlGrid* g, const Columns& c, db::Recordset& rs, const QString& codeField);

// Totals of the lines that have an account, shown in the three boxes.
database::BalanceTotals displayTotals(const ui::ctlGrid* g, const Columns& c, QLineEdit* debits, QLineEdit* credits,
                                      QLineEdit* difference);

// The account and department look-ups of the grid's entry box (column code
// or dept); cancel keeps the user in the cell.
void validateEntry(ui::ctlGrid* g, const Columns& c, bool& cancel);

// The first reason the grid's set cannot be saved, or an empty text: a line
// with an amount and no account, a negative amount, an account (with its
// department) repeated, a missing department, nothing to save, totals that
// do not tally.
QString problem(const ui::ctlGrid* g, const Columns& c);

// Every cell of the lines, to tell the user's edits from what was loaded.
QString snapshot(const ui::ctlGrid* g);

// The debit and the credit of a line.
database::BalanceTotals lineAmounts(const ui::ctlGrid* g, const Columns& c, qint16 row);

// "Changes will be ignored! Do you wish to ignore?"; true on Yes.
bool ignoreChanges();

// "Changes will not be saved! Do you wish to close?"; true on Yes.
bool closeWithoutSaving();

// Saves the grid as one whole set (saveBalanceSet): each line with an
// amount. A procedure's refusal, or a stored set that does not tally, is
// shown as a message; any other error in the form's error box at
// SaveRoutine. Nothing is kept unless it returns true.
bool saveSet(const QString& form, const ui::ctlGrid* g, const Columns& c, const SetSave& save);

}  // namespace orv::books::journal::begbal
