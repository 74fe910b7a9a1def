/*
 * Supplies the window layout, grid handling, checks and save that the yearly and the monthly
 * beginning-balance windows share. The functions keep no state of their own: each takes the grid
 * and a Columns map, and a negative dept there switches the department handling off. A form builds
 * the frame, sets up the grid and loads the lines, then takes a snapshot against which later edits
 * are compared. Before a save the form calls problem, and only when that returns an empty text
 * does it go on to saveSet, which does not repeat those checks itself.
 */
#include "books/journal/frmBegBalanceLines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "ui/ctlGrid.h"

namespace orv::books::journal::begbal {

using app::FormatAmount;
using app::Value;

// The returned Frame holds plain pointers. The layouts make the widgets children of the window,
// which destroys them, so a caller must not delete them or use them after the window is gone.
Frame buildFrame(QWidget* w) {
  Frame f{};
  w->setWindowTitle(QStringLiteral("Data Entry"));
  w->resize(800, 480);
  auto* outer = new QVBoxLayout(w);
  f.banner = forms::NewControl<QLabel>(w, "lblBanner");
  f.banner->setText(QStringLiteral("Beginning Balance Entry"));
  QFont big = f.banner->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  f.banner->setFont(big);
  outer->addWidget(f.banner);
  f.header = new QHBoxLayout;
  outer->addLayout(f.header);
  f.grid = forms::NewControl<ui::ctlGrid>(w, "grdAccounts");
  // The stretch of 1 gives the grid the extra height when the window grows.
  outer->addWidget(f.grid, 1);

  auto* totals = new QGridLayout;
  // Puts a label above a locked, right-aligned box in the given column of the totals row. The user
  // cannot type there; displayTotals fills the boxes.
  auto box = [&](const char* name, const QString& label, int col) {
    auto* e = forms::NewControl<QLineEdit>(w, name);
    e->setAlignment(Qt::AlignRight);
    forms::LockTextBox(e, true);
    totals->addWidget(new QLabel(label, w), 0, col);
    totals->addWidget(e, 1, col);
    return e;
  };
  f.debits = box("txtDebits", QStringLiteral("Debit"), 0);
  f.credits = box("txtCredits", QStringLiteral("Credit"), 1);
  f.difference = box("txtDifference", QStringLiteral("Difference"), 2);
  outer->addLayout(totals);

  auto* buttons = new QHBoxLayout;
  f.save = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  f.ignore = forms::NewButton(w, "cmdOption1", QStringLiteral("&Ignore"));
  f.close = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  buttons->addStretch();
  for (QPushButton* b : {f.save, f.ignore, f.close}) buttons->addWidget(b);
  outer->addLayout(buttons);
  return f;
}

void initGrid(ui::ctlGrid* g, qint16 count, std::initializer_list<ColumnSpec> specs) {
  g->Cols(count);
  // Row 0 holds the headings and row 1 is the first entry line, which is why the loops over lines
  // start at 1.
  g->Rows(2);
  for (const ColumnSpec& s : specs) {
    g->SetText(0, s.col, QString::fromLatin1(s.heading));
    g->SetColWidth(s.col, s.width);
    if (s.filter) g->SetColumnFilter(s.col, s.filter);
    g->SetColumnLock(s.col, s.locked);
  }
}

void setMoneyColumns(ui::ctlGrid* g, const Columns& c) {
  for (qint16 col : {c.debit, c.credit}) g->SetMoneyColumn(col);
}

void clearGrid(ui::ctlGrid* g) {
  g->Rows(2);
  g->RemoveRow(1);
}

// Replaces the lines in the grid. An empty recordset leaves the one blank line that clearGrid
// made.
void loadLines(ui::ctlGrid* g, const Columns& c, db::Recordset& rs, const QString& codeField) {
  clearGrid(g);
  qint16 row = 0;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    // Grows the grid only when needed. The first record fits in row 1 of the two rows; the second
    // has row 2, which is not below 2, so the grid goes to three rows.
    if (++row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, c.code, rs.Text(codeField));
    if (c.dept >= 0) g->SetText(row, c.dept, rs.Text(QStringLiteral("Dept")));
    g->SetText(row, c.description, rs.Text(QStringLiteral("Description")));
    // As stored: a row kept past the centavo shows its decimals, and a save
    // refuses it rather than writing a rounded amount unseen.
    g->SetText(row, c.debit, rs.Money(QStringLiteral("Debit")).format(QStringLiteral("#,##0.00##")));
    // An amount of 1234.5 shows as 1,234.50, while 12.3456 keeps its four decimals.
    g->SetText(row, c.credit, rs.Money(QStringLiteral("Credit")).format(QStringLiteral("#,##0.00##")));
  }
}

// Leaves out the heading row and column 0. The hidden columns are included, so a look-up that
// changes only those also counts as an edit.
QString snapshot(const ui::ctlGrid* g) {
  QStringList cells;
  for (qint16 r = 1; r < g->Rows(); ++r)
    for (qint16 col = 1; col < g->Cols(); ++col) cells << g->GetText(r, col);
  // Blank lines added at the end are no edit.
  while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
  // The null character keeps cell borders apart: cells 12 and 3 give another text than cells 1 and
  // 23, which would look equal if simply run together.
  return cells.join(QChar(0));
}

database::BalanceTotals lineAmounts(const ui::ctlGrid* g, const Columns& c, qint16 row) {
  return {Value(g->GetText(row, c.debit)), Value(g->GetText(row, c.credit))};
}

// Returns the same sums it shows, so a caller can use them without reading the boxes back.
database::BalanceTotals displayTotals(const ui::ctlGrid* g, const Columns& c, QLineEdit* debits, QLineEdit* credits,
                                      QLineEdit* difference) {
  database::BalanceTotals t;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    // A line without an account is left out here, while problem adds up every line and refuses one
    // that has an amount but no account.
    if (g->GetText(r, c.code).trimmed().isEmpty()) continue;
    const auto line = lineAmounts(g, c, r);
    t.debit += line.debit;
    t.credit += line.credit;
  }
  debits->setText(FormatAmount(t.debit));
  credits->setText(FormatAmount(t.credit));
  // Debits of 100 against credits of 150 show a difference of -50, so the sign tells which side is
  // short.
  difference->setText(FormatAmount(t.debit - t.credit));
  return t;
}

// Works on the text being typed, not yet in the cell, and replaces it with the code as the account
// or cost centre gives it. A failed look-up sets cancel and leaves the line's other cells
// unchanged.
void validateEntry(ui::ctlGrid* g, const Columns& c, bool& cancel) {
  const qint16 row = g->Row();
  if (g->Col() == c.code) {
    masters::clsAccount account;
    if (!account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
      cancel = true;
      return;
    }
    g->TextEntry(account.AccountCode());
    g->SetText(row, c.description, account.AccountTitle());
    // The bare title is kept in its own column because the description may later get a department
    // added to it.
    g->SetText(row, c.title, account.AccountTitle());
    g->SetText(row, c.subsidiary, QString::number(account.Subsidiary()));
  } else if (c.dept >= 0 && g->Col() == c.dept && g->GetText(row, c.subsidiary) == QLatin1String("1")) {
    masters::clsCostCenter centre;
    if (!centre.Validate(g->TextEntry())) {
      cancel = true;
      return;
    }
    g->TextEntry(centre.Code());
    // Built from the title column and not from the present description, so choosing a second
    // department replaces the first one's name instead of adding another after it.
    g->SetText(row, c.description, g->GetText(row, c.title) + QStringLiteral(" - ") + centre.Description());
  }
}

// Lines are checked from the top and the first fault ends the search; the checks on the whole set
// come last. Nothing in the grid is changed.
QString problem(const ui::ctlGrid* g, const Columns& c) {
  QHash<QString, qint16> seen;  // account (and department) → first line
  masters::clsAccount account;
  database::BalanceTotals t;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const QString code = g->GetText(r, c.code).trimmed();
    const auto line = lineAmounts(g, c, r);
    t.debit += line.debit;
    t.credit += line.credit;
    // Such a line may hold an account without failing any check. saveSet uses the same test to
    // leave it out, so the two must change together.
    if (line.debit.isZero() && line.credit.isZero()) continue;  // not written
    if (code.isEmpty()) return QStringLiteral("Please enter an account for line #%1.").arg(r);
    if (line.debit < Currency() || line.credit < Currency())
      return QStringLiteral("Amounts must not be negative (line #%1).").arg(r);
    const QString dept = c.dept >= 0 ? g->GetText(r, c.dept).trimmed() : QString();
    // Capitals make codes that differ only in case count as repeats. The separator keeps account
    // 10 with department 1A apart from account 101 with department A.
    const QString key = code.toUpper() + QChar(0) + dept.toUpper();
    if (const auto it = seen.constFind(key); it != seen.constEnd())
      return QStringLiteral("Line #%1 repeats the account of line #%2.").arg(r).arg(*it);
    seen.insert(key, r);
    if (c.dept >= 0 && dept.isEmpty()) {
      // The account is looked up again rather than read from the subsidiary column, because
      // loadLines does not fill that column. An account that is not found passes this check.
      account.Search(code, QStringLiteral("ALL"));
      if (account.Found() && account.Subsidiary() == 1)
        return QStringLiteral("Please select a department for account %1.").arg(code);
    }
  }
  // Negative amounts were refused above, so two zero totals mean that no line has an amount.
  if (t.debit.isZero() && t.credit.isZero()) return QStringLiteral("There is nothing to save.");
  if (t.debit != t.credit) return kNotTally;
  return {};
}

// The second button, No, is the default, so pressing Enter by habit keeps the user's work.
bool ignoreChanges() {
  return forms::MsgBox(QStringLiteral("Changes will be ignored! Do you wish to ignore?"),
                       forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                       QStringLiteral("Warning!")) == forms::vbYes;
}

bool closeWithoutSaving() {
  return forms::MsgBox(QStringLiteral("Changes will not be saved! Do you wish to close?"),
                       forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                       QStringLiteral("Warning!")) == forms::vbYes;
}

// True means the handler ran without an error and the set was not refused. In both other cases the
// user has already been told, so the caller shows nothing more.
bool saveSet(const QString& form, const ui::ctlGrid* g, const Columns& c, const SetSave& save) {
  bool refused = false;
  const bool ran = forms::RunHandler(form, QStringLiteral("SaveRoutine"), [&] {
    try {
      // Declared inside the try so that it is destroyed before the catch block shows its message.
      forms::Hourglass busy;
      QList<BalanceLine> lines;
      for (qint16 r = 1; r < g->Rows(); ++r) {
        const database::BalanceTotals line = lineAmounts(g, c, r);
        if (!line.debit.isZero() || !line.credit.isZero()) lines << BalanceLine{r, line};
      }
      saveBalanceSet(app::DBConnection(), save, lines);
    } catch (const BalanceRefusal& r) {
      MsgBox(r.text, forms::vbExclamation);
      refused = true;
    }
  });
  // A refusal is caught inside the handler, so ran alone would report it as a success.
  return ran && !refused;
}

}  // namespace orv::books::journal::begbal
