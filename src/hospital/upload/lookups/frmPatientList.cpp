/*
 * Lets the user search for a patient and hands back the first column of the chosen line. Form_Load
 * clears the previous answer and runs a first search with the text it was given; Enter in the
 * search box runs ShowList again. ShowList calls the procedure, refills the grid and enables
 * Select only when there are rows. Choosing a line sets the result and accepts the dialog, so the
 * caller reads the answer after the modal showing ends.
 */
#include "hospital/upload/lookups/frmPatientList.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "hospital/upload/lookups/LookupSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Controls.h"

namespace orv::hospital::upload {

namespace {
// Widths are divided as integers, so 1000 becomes 66 pixels and 2000 becomes 133.
constexpr int kPatientTwipsPerPixel = 15;
// The row-header column, then the first six columns of the list.
const int kPatientTwips[] = {200, 1000, 2000, 2000, 2000, 1750, 1750};
constexpr int kPatientColumnsShown = 6;
}  // namespace

frmPatientList::frmPatientList() : Form(QStringLiteral("frmPatientList")) {}

// Splits the search at commas into two arguments: "CRUZ, ANA" gives "CRUZ" and "ANA". The added
// comma provides an empty second part when none was typed, and anything after a second comma is
// dropped.
frmPatientList::PatientCall frmPatientList::spPatientList(const QString& kind, const QString& searchText) const {
  const QStringList parts = (searchText + u',').split(u',');
  auto withoutLeadingBlanks = [](QString s) {
    int i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
  };
  return {patientQuery_, {kind, withoutLeadingBlanks(parts.value(0)), withoutLeadingBlanks(parts.value(1))}};
}

void frmPatientList::buildControls(QWidget* w) {
  ui_ = {};
  auto* dialog = static_cast<QDialog*>(w);
  w->resize(760, 440);
  ui_.lblLabel_0 = forms::NewControl<QLabel>(w, "lblLabel_0");
  QFont bold = ui_.lblLabel_0->font();
  bold.setBold(true);
  ui_.lblLabel_0->setFont(bold);
  ui_.Frame2 = forms::NewControl<QGroupBox>(w, "Frame2");
  ui_.lblLabel_1 = new QLabel(QStringLiteral("Search"), ui_.Frame2);
  ui_.lblLabel_1->setObjectName(QStringLiteral("lblLabel_1"));
  ui_.cmbSearch = forms::NewControl<QComboBox>(ui_.Frame2, "cmbSearch");
  ui_.txtSearch = forms::NewControl<QLineEdit>(ui_.Frame2, "txtSearch");
  auto* search = new QHBoxLayout(ui_.Frame2);
  search->addWidget(ui_.lblLabel_1);
  search->addWidget(ui_.cmbSearch);
  search->addWidget(ui_.txtSearch, 1);
  ui_.Frame1 = new QGroupBox(QStringLiteral("Patient List"), w);
  ui_.Frame1->setObjectName(QStringLiteral("Frame1"));
  ui_.grdTable = forms::NewControl<QTableWidget>(ui_.Frame1, "grdTable");
  QTableWidget* grid = ui_.grdTable;
  setUpLookupGrid(grid);
  (new QVBoxLayout(ui_.Frame1))->addWidget(grid);
  ui_.cmdSelect = forms::NewButton(w, "cmdSelect", QStringLiteral("&Select"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ui_.cmdSelect);
  buttons->addWidget(ui_.cmdClose);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(ui_.lblLabel_0);
  layout->addWidget(ui_.Frame2);
  layout->addWidget(ui_.Frame1, 1);
  layout->addLayout(buttons);

  // What is typed shows in capitals.
  on(ui_.txtSearch, &QLineEdit::textEdited, QStringLiteral("txtSearch_Change"), [this] {
    QLineEdit* box = ui_.txtSearch;
    const QString upper = box->text().toUpper();
    // Text already in capitals is left alone, so the cursor and selection are not disturbed.
    if (upper == box->text()) return;
    const int at = box->cursorPosition();
    // setText does not emit textEdited, so this handler is not entered again; it does move the
    // cursor to the end, hence the saved position.
    box->setText(upper);
    box->setCursorPosition(at);
  });
  // Enter lists the matches; Down goes to the list's first line.
  new LookupKeyFilter(ui_.txtSearch, [this, grid](QKeyEvent* k) {
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      forms::RunHandler(name(), QStringLiteral("txtSearch_KeyPress"), [this] { ShowList(); });
      // Taking the key here keeps Enter from reaching the dialog, where it could press a default
      // button.
      return true;
    }
    if (k->key() == Qt::Key_Down) {
      forms::RunHandler(name(), QStringLiteral("txtSearch_KeyDown"), [&] {
        if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
        if (grid->isVisible()) grid->setFocus(Qt::OtherFocusReason);
      });
      return true;
    }
    return false;
  });
  // A double-click on a line, and Enter in the list.
  on(grid, &QTableWidget::activated, QStringLiteral("grdTable_DblClick"), [this] {
    // The button's state also guards this path: without matches the grid still has one empty line,
    // which must not be chosen.
    if (ui_.cmdSelect->isEnabled()) cmdSelect_Click();
  });
  on(ui_.cmdSelect, &QPushButton::clicked, QStringLiteral("cmdSelect_Click"), [this] { cmdSelect_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this, dialog] {
    valid_ = false;
    dialog->reject();
  });
}

void frmPatientList::Form_Load() {
  // Close, Esc and the close box end a showing with nothing chosen.
  resultCode_.clear();
  valid_ = false;
  ui_.cmbSearch->clear();
  ui_.cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission #")});
  ui_.cmbSearch->setCurrentIndex(0);
  window()->setWindowTitle(listCaption_);
  ui_.lblLabel_0->setText(listCaption_ + QStringLiteral("    "));
  // The search box and combo must be set before ShowList, which reads both.
  ui_.txtSearch->setText(patientRecord_);
  ShowList();
  ui_.txtSearch->setFocus(Qt::ActiveWindowFocusReason);
}

void frmPatientList::ShowList() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor restores the cursor even when the database call throws.
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  const PatientCall call =
      spPatientList(QString::number(ui_.cmbSearch->currentIndex()), ui_.txtSearch->text().trimmed());
  const db::Recordset rs = db::DBConnection().Call(call.procedure, call.args);
  // No match: one empty line, and nothing to select.
  fillLookupGrid(ui_.grdTable, rs, 1, [](int, const QString& text) { return new QTableWidgetItem(text); });
  InitTable();
  // Must follow InitTable, which disables Select.
  ui_.cmdSelect->setEnabled(!rs.Eof());
}

// Columns from the seventh on are hidden but keep their data. The width table is read at c + 1
// because its first entry belongs to the row header.
void frmPatientList::InitTable() {
  QTableWidget* grid = ui_.grdTable;
  grid->verticalHeader()->setFixedWidth(kPatientTwips[0] / kPatientTwipsPerPixel);
  for (int c = 0; c < grid->columnCount(); ++c) {
    grid->setColumnHidden(c, c >= kPatientColumnsShown);
    if (c < kPatientColumnsShown) grid->setColumnWidth(c, kPatientTwips[c + 1] / kPatientTwipsPerPixel);
  }
  ui_.cmdSelect->setEnabled(false);
}

void frmPatientList::cmdSelect_Click() {
  const int row = ui_.grdTable->currentRow();
  // Without a current line the first one is taken; a missing cell gives an empty code.
  const QTableWidgetItem* number = ui_.grdTable->item(row < 0 ? 0 : row, 0);
  valid_ = true;
  resultCode_ = number ? number->text() : QString();
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::hospital::upload
