/*
 * Runs the cost center window: the list and edit tabs of SetupTabForm, a grid of each center's
 * rates for six utilities, and a tab that tags a payee with one of those utilities. Showing either
 * added tab reads its data afresh together with a snapshot of the stored values; the rate save,
 * the tagging and the untagging compare a snapshot inside their transaction before they write.
 * kUtilities ties option buttons, rate columns, grid columns and total boxes together by index.
 * Descriptions are saved through sp_Update_CstCtr, while rates, tags and deletes use SQL given
 * here.
 */
#include "masters/calendar/frmBuildCstCtr.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "masters/calendar/CalendarRecords.h"
#include "app/module1.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/calendar/CalendarSupport.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Fit.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Currency.h"
#include "ui/ctlGrid.h"
#include "ui/modReports.h"

namespace orv::masters {

using namespace calendar;

namespace {

// Tab positions: the base's list and edit tabs come first, then these two in the order
// buildRateTabs adds them. Changing that order means changing these numbers, because TabShown and
// Delete_Routine choose their work by them.
constexpr int kRates = 2;
constexpr int kCompany = 3;

ui::SetupTabForm::Design buildCstCtrDesign() {
  ui::SetupTabForm::Design d;
  d.caption = QStringLiteral("Cost Centers");
  d.heading = QStringLiteral("Cost Centers");
  d.editTab = QStringLiteral("Edit/Add");
  d.columns = {{QStringLiteral("Description"), 3600}, {QStringLiteral("Code"), 1000}};
  d.newCodeText.clear();  // the user types the code
  d.deleteOnList = true;
  d.printEnabled = true;
  d.initialSortColumn = 0;
  return d;
}

// The six utilities by the index of their option button: caption, tag
// name, rate column, the rates grid's column and the total box.
struct Utility {
  const char* caption;
  const char* tag;
  const char* column;
  int gridColumn;
  const char* totalBox;
  const char* totalLabel;
};
// The position in this array is also the option button's index and the digit written to
// VEND.costCenterTag, so reordering the entries would change what stored tags mean. The grid
// column is separate: Electric is entry 1 but stands in column 5, Telephone is entry 2 in column
// 4.
constexpr Utility kUtilities[6] = {
    {"Water", "WATER", "Water", 3, "txtWater", "Water:"},
    {"Electric", "ELECTRIC", "Electric", 5, "txtElec", "Electric :"},
    {"Telephone", "TELEPHONE", "Telephone", 4, "txtTele", "Telephone :"},
    {"Laundry", "LAUNDRY", "Laundry", 6, "txtLaundry", "Laundry :"},
    {"Security", "SECURITY", "Security", 7, "txtSecurity", "Security :"},
    {"Gas", "GAS", "Gas", 8, "txtGas", "Gas :"},
};
// The grid's headers, columns 1 to 8.
const char* const kGridHeaders[] = {"Cost Center ID", "Description", "Water",    "Telephone",
                                    "Electricity",    "Laundry",     "Security", "Gas"};

const QString kVerify = QStringLiteral("sp_VerifyCstCtr");
const QString kSeeChanges = QStringLiteral("Cancel to see the changes.");

// A rate as typed: a number from 0 to 100 with at most four decimals;
// blank is 0. Nothing for any other text.
std::optional<Currency> parseRate(const QString& typed) {
  // Accepts "12", "12.", "12.5" and ".25"; refuses "-1", "1,000" and "1.23456". Three digits are
  // let through here, so "150" passes the pattern and is stopped by the comparison with 100 below,
  // as is "100.0001".
  static const QRegularExpression form(QStringLiteral("^(\\d{1,3}(\\.\\d{0,4})?|\\.\\d{1,4})$"));
  const QString text = typed.trimmed();
  if (text.isEmpty()) return Currency();
  if (!form.match(text).hasMatch()) return std::nullopt;
  const Currency rate = Currency::parse(text);
  if (rate > Currency(100)) return std::nullopt;
  return rate;
}

// A rate read for the totals: what parses, or 0.
Currency rateOrZero(const QString& text) { return parseRate(text).value_or(Currency()); }

// Two decimals, or four when the sum has them (99.9999 is not 100.00).
QString totalText(Currency total) {
  return total.format(total.rounded(2) == total ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.0000"));
}

}  // namespace

frmBuildCstCtr::frmBuildCstCtr() : SetupTabForm(QStringLiteral("frmBuildCstCtr"), buildCstCtrDesign()) {}

void frmBuildCstCtr::buildEditControls(QWidget* w, QFormLayout* rows) {
  // Resets the control pointers that this method and later buildRateTabs fill, so it has to come
  // before the first assignment.
  ui_ = {};
  ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
  rows->addRow(QStringLiteral("Description"), ui_.txtDescription);
  forms::EnterMovesOn(codeBox());
  forms::EnterMovesOn(ui_.txtDescription);
  watchEdits(ui_.txtDescription);
  // The code box takes capitals only.
  on(codeBox(), &QLineEdit::textEdited, QStringLiteral("txtCode_KeyPress"), [this] {
    // setText moves the cursor to the end, so the position is kept and put back; otherwise typing
    // in the middle of a code would jump. setText does not emit textEdited, so the handler does
    // not call itself.
    const int at = codeBox()->cursorPosition();
    codeBox()->setText(codeBox()->text().toUpper());
    codeBox()->setCursorPosition(at);
    setChanged(true);
  });
}

// The two tabs of this window after the base's list and edit tabs.
void frmBuildCstCtr::buildRateTabs() {
  // Expense rates.
  auto* rates = new QWidget;
  auto* ratesLayout = new QVBoxLayout(rates);
  ui_.grd = forms::NewControl<ui::ctlGrid>(rates, "grd");
  ui_.grd->setMinimumHeight(240);
  ratesLayout->addWidget(ui_.grd, 1);
  auto* totals = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    const Utility& u = kUtilities[i];
    auto* box = forms::NewControl<QLineEdit>(rates, u.totalBox);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::NoFocus);
    ui_.totals[i] = box;
    // Three label and box pairs to a row: entry 4 (Security) lands in row 1, with its label in
    // column 2 and its box in column 3.
    totals->addWidget(new QLabel(QString::fromLatin1(u.totalLabel), rates), i / 3, (i % 3) * 2);
    totals->addWidget(box, i / 3, (i % 3) * 2 + 1);
  }
  ratesLayout->addLayout(totals);
  auto* rateButtons = new QHBoxLayout;
  rateButtons->addStretch();
  ui_.cmdSaveRates = forms::NewButton(rates, "cmdSaveRates", QStringLiteral("&Save"));
  ui_.cmdCancelRates = forms::NewButton(rates, "cmdCancelRates", QStringLiteral("&Cancel"));
  rateButtons->addWidget(ui_.cmdSaveRates);
  rateButtons->addWidget(ui_.cmdCancelRates);
  ratesLayout->addLayout(rateButtons);
  tabs()->addTab(rates, QStringLiteral("Expense Rates (%)"));

  // Company rated.
  auto* company = new QWidget;
  auto* companyLayout = new QVBoxLayout(company);
  auto* payee = new QHBoxLayout;
  payee->addWidget(new QLabel(QStringLiteral("Code"), company));
  ui_.txtID = forms::NewControl<QLineEdit>(company, "txtID");
  ui_.txtCompany = forms::NewControl<QLineEdit>(company, "txtCompany");
  // Only cmdCompany_Click fills these boxes, and it reads picked_ for the same payee. A code typed
  // here would leave picked_ describing another payee than the one saved.
  for (QLineEdit* box : {ui_.txtID, ui_.txtCompany}) {
    box->setReadOnly(true);
    box->setEnabled(false);
  }
  payee->addWidget(ui_.txtID);
  payee->addWidget(new QLabel(QStringLiteral("Name"), company));
  payee->addWidget(ui_.txtCompany, 1);
  ui_.cmdCompany = forms::NewButton(company, "cmdCompany", QStringLiteral("..."));
  payee->addWidget(ui_.cmdCompany);
  companyLayout->addLayout(payee);
  auto* options = new QHBoxLayout;
  for (int i = 0; i < 6; ++i) {
    ui_.Option1[i] = new QRadioButton(QString::fromLatin1(kUtilities[i].caption), company);
    ui_.Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    options->addWidget(ui_.Option1[i]);
  }
  companyLayout->addLayout(options);
  ui_.grdRated = forms::NewControl<QTableWidget>(company, "grdRated");
  ui_.grdRated->setColumnCount(5);
  ui_.grdRated->setHorizontalHeaderLabels(
      {QString(), QStringLiteral("Company"), QString(), QStringLiteral("Tag"), QString()});
  ui_.grdRated->verticalHeader()->hide();
  ui_.grdRated->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.grdRated->setSelectionBehavior(QAbstractItemView::SelectRows);
  const int ratedWidths[] = {100, 500, 3500, 700, 1500};
  // Integer division gives the pixel widths: 100 becomes 6 and 3500 becomes 233.
  for (int i = 0; i < 5; ++i) ui_.grdRated->setColumnWidth(i, ratedWidths[i] / 15);
  companyLayout->addWidget(ui_.grdRated, 1);
  auto* companyButtons = new QHBoxLayout;
  companyButtons->addStretch();
  ui_.cmdSaveCompanyRated = forms::NewButton(company, "cmdSaveCompanyRated", QStringLiteral("&Save"));
  ui_.cmdCancelCompanyRated = forms::NewButton(company, "cmdCancelCompanyRated", QStringLiteral("&Cancel"));
  companyButtons->addWidget(ui_.cmdSaveCompanyRated);
  companyButtons->addWidget(ui_.cmdCancelCompanyRated);
  companyLayout->addLayout(companyButtons);
  tabs()->addTab(company, QStringLiteral("Company Rated"));

  // Leaving the code box checks a new code; the buttons that leave without
  // saving do not.
  validation()->onValidate(codeBox(), [this](bool& cancel) { txtCode_Validate(cancel); });
  for (QPushButton* b : {optionButton(optAdd), ui_.cmdCancelRates, ui_.cmdCancelCompanyRated})
    validation()->setCausesValidation(b, false);

  on(ui_.grd, &ui::ctlGrid::ValidateEntry, QStringLiteral("grd_ValidateEntry"),
     [this](bool& cancel) { grd_ValidateEntry(cancel); });
  on(ui_.grd, &ui::ctlGrid::AfterValidate, QStringLiteral("grd_AfterValidate"), [this] {
    setChanged(true);
    refresh_Rate();
  });
  on(ui_.cmdSaveRates, &QPushButton::clicked, QStringLiteral("cmdSaveRates_Click"), [this] { cmdSaveRates_Click(); });
  on(ui_.cmdCancelRates, &QPushButton::clicked, QStringLiteral("cmdCancelRates_Click"), [this] { CancelTab(); });
  for (int i = 0; i < 6; ++i)
    on(ui_.Option1[i], &QRadioButton::clicked, QStringLiteral("Option1_Click"), [this, i] {
      // Kept as text because the save writes this digit into the tag; i is captured by value, so
      // each button keeps its own index.
      utility_ = QString::number(i);
      setChanged(true);
    });
  on(ui_.cmdCompany, &QPushButton::clicked, QStringLiteral("cmdCompany_Click"), [this] { cmdCompany_Click(); });
  on(ui_.cmdSaveCompanyRated, &QPushButton::clicked, QStringLiteral("cmdSaveCompanyRated_Click"),
     [this] { cmdSaveCompanyRated_Click(); });
  on(ui_.cmdCancelCompanyRated, &QPushButton::clicked, QStringLiteral("cmdCancelCompanyRated_Click"),
     [this] { CancelTab(); });
  on(optionButton(optPrint), &QPushButton::clicked, QStringLiteral("cmdOption_3_Click"), [this] { Print(); });
}

void frmBuildCstCtr::Form_Load() {
  // The added tabs must exist before the base class loads: TabShown uses the option buttons
  // without a null check.
  buildRateTabs();
  // setChecked does not emit clicked, so utility_ is not set by this line; TabShown copies the
  // checked index into it.
  ui_.Option1[0]->setChecked(true);
  SetupTabForm::Form_Load();
}

// The close box and Esc leave as the tab's Cancel does.
void frmBuildCstCtr::Form_QueryUnload(bool& cancel) {
  const int tab = tabs()->currentIndex();
  // MayCloseEdit asks nothing when the key is blank. The rates and company tabs have no key box,
  // so "-" is passed as a key that is never blank and their unsaved changes are asked about too.
  if (tab != tabList && !MayCloseEdit(Changed(), tab == tabEdit ? codeBox()->text() : QStringLiteral("-"),
                                      forms::vbExclamation)) {
    cancel = true;
    return;
  }
  // With adding off, txtCode_Validate returns at once, so leaving the code box while the window
  // closes raises no message about a duplicate.
  setAdding(false);
}

QList<ui::SetupTabForm::ListRow> frmBuildCstCtr::ListRows() {
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT CstCtr, Description FROM CSTCTR ORDER BY Description"));
  QList<ListRow> rows;
  for (const db::Row& r : rs.Rows()) {
    const QString code = db::Recordset::textOf(r.value(0));
    // The cells follow the order of the design's columns, description first and code second; the
    // code is then given once more on its own.
    rows.append({{db::Recordset::textOf(r.value(1)), code}, code, {}});
  }
  return rows;
}

ui::SetupTabForm::Compared frmBuildCstCtr::RecordOf(const QString& code) const {
  // costCenterRecord names the Description column alone, so rates saved meanwhile by another user
  // are no part of this comparison.
  return {costCenterRecord(code)};
}

// A cost center loaded from the list is edited, never added: its code
// stays as it is.
bool frmBuildCstCtr::LoadFile(const QString& code) {
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT Description FROM CSTCTR WHERE CstCtr = ?"), db::Params{code.trimmed()});
  // A code that is no longer on file answers false before the description box or the adding state
  // is touched.
  if (rs.Eof()) return false;
  ui_.txtDescription->setText(rs.Text(0));
  // From here Save_Routine sends "EDIT", and txtCode_Validate no longer looks the code up.
  setAdding(false);
  return true;
}

void frmBuildCstCtr::ClearFields() { ui_.txtDescription->clear(); }

QWidget* frmBuildCstCtr::FirstField() const { return codeBox(); }

void frmBuildCstCtr::TabShown(int index) {
  for (int i = 0; i < 6; ++i) {
    if (ui_.Option1[i]->isChecked()) {
      utility_ = QString::number(i);
      break;
    }
  }
  // Every showing of the rates tab refills the grid from the database, so rates typed but not
  // saved are replaced by the stored ones.
  if (index == kRates) init_grid();
  // Untagging is the company tab's Delete.
  if (index == kCompany) {
    Refresh_grdRated();
    optionButton(optDelete)->setEnabled(true);
  }
}

void frmBuildCstCtr::txtCode_Validate(bool& cancel) {
  // Gives early notice only while a new code is being typed. The binding check is the insert in
  // sp_Update_CstCtr, which adds nothing when another user has taken the code since.
  if (!Adding()) return;
  const QString code = codeBox()->text().trimmed();
  clsCostCenter lookup;
  lookup.Search(code);
  if (lookup.Found()) {
    forms::MsgBox(QStringLiteral("'%1' already exists. Please select another code.").arg(code), forms::vbExclamation);
    cancel = true;
  }
}

bool frmBuildCstCtr::CheckFields() {
  // Text of blanks alone counts as empty. The procedure refuses the same two cases, so this check
  // spares the call and leaves the user in the window.
  if (codeBox()->text().trimmed().isEmpty() || ui_.txtDescription->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please complete the data before saving."), forms::vbExclamation);
    return false;
  }
  return true;
}

// One call, one transaction: a code another user added meanwhile (while
// adding) or deleted (while editing) is refused with the window's message.
void frmBuildCstCtr::Save_Routine() {
  // "NEW" makes the procedure skip its UPDATE and go straight to the insert; "EDIT" makes it stop
  // when the UPDATE finds no row, so a deleted cost center is not created again.
  SaveLoaded("sp_Update_CstCtr", [&] {
    app::DBConnection().Call(QStringLiteral("sp_Update_CstCtr"),
                             {codeBox()->text().trimmed().toUpper(), ui_.txtDescription->text().trimmed(),
                              Adding() ? QStringLiteral("NEW") : QStringLiteral("EDIT")});
  });
}

// The Cancel of the rates and company tabs: back to the list, asking first
// when something was changed there.
void frmBuildCstCtr::CancelTab() {
  if (!MayCloseEdit(Changed(), QStringLiteral("-"), forms::vbExclamation)) return;
  // Cleared before the switch to the list, so that whatever runs on the tab change finds nothing
  // unsaved.
  setChanged(false);
  UpdateList();
  showTab(tabList);
  setAdding(false);
}

// A rate is refused as its cell is left, as Save would refuse it: the cell
// keeps its rate and the clerk what was typed.
void frmBuildCstCtr::grd_ValidateEntry(bool& cancel) {
  const ui::ctlGrid& g = *ui_.grd;
  const qint16 col = g.Col();
  const bool rate = std::any_of(std::begin(kUtilities), std::end(kUtilities),
                                [col](const Utility& u) { return u.gridColumn == col; });
  // The two locked columns, code and description, are not in kUtilities and pass unchecked. A
  // blank entry passes as well, because parseRate reads it as 0.
  if (!rate || parseRate(g.TextEntry())) return;
  forms::MsgBox(QStringLiteral("%1: %2 is not a rate from 0 to 100 with at most four decimals.")
                    .arg(g.GetText(0, col), g.TextEntry().trimmed()),
                forms::vbExclamation);
  cancel = true;
}

// Lays the rates grid out and fills it, one row per cost center; the
// totals start again from nothing.
void frmBuildCstCtr::init_grid() {
  ui::ctlGrid& g = *ui_.grd;
  g.Cols(9);
  const int widths[] = {100, 500, 2500, 800, 800, 800, 800, 800, 800};
  for (int c = 0; c < 9; ++c) g.SetColWidth(qint16(c), qint16(widths[c]));
  // The grid keeps one row at the least: with no cost center it is empty.
  g.Rows(2);
  for (int c = 1; c < 9; ++c) {
    g.SetText(0, qint16(c), QString::fromLatin1(kGridHeaders[c - 1]));
    g.SetText(1, qint16(c), QString());
  }
  // The code in column 1 is the key that cmdSaveRates_Click updates by, so it and the description
  // are locked and only rates can be typed.
  g.SetColumnLock(1, true);
  g.SetColumnLock(2, true);
  setChanged(false);
  // The rates as stored, read before the grid: a save compares them.
  rates_ = database::LoadedRecord::read(app::DBConnection(), {costCenterRatesRecord()}, kSeeChanges);
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT CstCtr, Description, Water, Electric, Telephone, Laundry, Security, Gas FROM CSTCTR "
                     "ORDER BY CstCtr"));
  // Row 0 holds the headers, so five cost centers need 6 rows; none or one gives the minimum of 2.
  g.Rows(qint16(std::max(2, rs.RecordCount() + 1)));
  qint16 row = 1;
  for (const db::Row& r : rs.Rows()) {
    g.SetText(row, 1, db::Recordset::textOf(r.value(0)));
    g.SetText(row, 2, db::Recordset::textOf(r.value(1)));
    for (int i = 0; i < 6; ++i) {
      const QVariant v = r.value(rs.FieldIndex(QString::fromLatin1(kUtilities[i].column)));
      // The rate goes to the utility's own grid column, not to position i: entry 1, Electric, is
      // written to column 5.
      g.SetText(row, qint16(kUtilities[i].gridColumn), Currency::fromVariant(v, true).toString());
    }
    ++row;
  }
  refresh_Rate();
}

// Each total box shows its utility's exact sum over the grid's rows.
void frmBuildCstCtr::refresh_Rate() {
  for (int i = 0; i < 6; ++i) {
    Currency total;
    // Starts below the header row. A blank cell, or one parseRate refuses, adds 0, so the totals
    // can be shown whatever the grid holds.
    for (qint16 row = 1; row < ui_.grd->Rows(); ++row)
      total += rateOrZero(ui_.grd->GetText(row, qint16(kUtilities[i].gridColumn)));
    ui_.totals[i]->setText(totalText(total));
  }
}

// Every cell is checked first; a utility whose rates do not come to 100 %
// asks; then every row is written in one transaction.
void frmBuildCstCtr::cmdSaveRates_Click() {
  struct RowRates {
    QString code;
    // In kUtilities order, which is also the order of the placeholders in the UPDATE below; the
    // two have to change together.
    Currency rates[6];
  };
  QList<RowRates> rows;
  Currency totals[6];
  for (qint16 row = 1; row < ui_.grd->Rows(); ++row) {
    RowRates r;
    r.code = ui_.grd->GetText(row, 1).trimmed();
    if (r.code.isEmpty()) continue;  // the empty row Enter adds below the last one
    for (int i = 0; i < 6; ++i) {
      // Parses the cell again without the fallback to 0 that the totals use, so a bad text stops
      // the save instead of being stored as 0.
      const std::optional<Currency> rate = parseRate(ui_.grd->GetText(row, qint16(kUtilities[i].gridColumn)));
      if (!rate) {
        forms::MsgBox(QStringLiteral("The %1 rate of cost center %2 must be a number from 0 to 100, with at most "
                                     "4 decimals. Nothing was saved.")
                          .arg(QString::fromLatin1(kUtilities[i].caption), r.code),
                      forms::vbExclamation);
        return;
      }
      r.rates[i] = *rate;
      totals[i] += *rate;
    }
    rows << r;
  }
  // In the grid's order: water, telephone, electricity, laundry, security, gas.
  QStringList off;
  // The outer loop over columns puts the names in grid order. A total of exactly 0 is accepted as
  // a utility without rates; 60 and 40 make 100 and pass, while three rates of 33.3333 make
  // 99.9999 and bring up the question.
  for (int column = 3; column <= 8; ++column)
    for (int i = 0; i < 6; ++i)
      if (kUtilities[i].gridColumn == column && totals[i] != Currency() && totals[i] != Currency(100))
        off << QString::fromLatin1(kGridHeaders[column - 1]);
  if (!off.isEmpty() &&
      forms::MsgBox(QStringLiteral("The rates of %1 do not add up to 100%. Save anyway?").arg(off.join(QStringLiteral(", "))),
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
    return;
  // Rates another user saved since the grid was filled are not written over.
  const bool saved = RunInTransaction([&](db::Connection& c) {
    // Compared inside the transaction that writes, against the snapshot init_grid took when it
    // filled the grid.
    rates_.requireUnchanged(c, "cmdSaveRates_Click");
    db::Statement update(c, QStringLiteral("UPDATE CSTCTR SET Water = ?, Electric = ?, Telephone = ?, Laundry = ?, "
                                           "Security = ?, Gas = ? WHERE CstCtr = ?"));
    for (const RowRates& r : rows) {
      db::Params p;
      for (const Currency& rate : r.rates) p.add(rate);
      p.add(r.code);
      // No row updated means the cost center is gone. Returning the message rolls back the rows
      // already written in this loop, so the rates are saved for all rows or for none.
      if (update.Execute(p) == 0)
        return QStringLiteral("Cost center '%1' was deleted by another user; the rates were not saved.").arg(r.code);
    }
    // Takes the rates just written as the new snapshot. Without it a second save from the same
    // grid would be compared with the values from before the first and be refused.
    rates_ = rates_.reread(c);
    return QString();
  });
  // RunInTransaction has already shown the reason; the grid keeps what was typed and the change
  // flag stays set.
  if (!saved) return;
  setChanged(false);
  forms::MsgBox(QStringLiteral("Expense rates are successfully saved!"), forms::vbInformation);
}

void frmBuildCstCtr::Refresh_grdRated() {
  setChanged(false);
  // A null QString makes payeeUtilityTagRecord drop its key, so the snapshot covers every payee;
  // Untag later picks one out of it. It is read before the list for the same reason as the rates
  // in init_grid.
  tagged_ = database::LoadedRecords::read(app::DBConnection(), payeeUtilityTagRecord(QString()), kSeeChanges);
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT VendorID, Company, costCenterTag, CostCenterTagName FROM VEND "
                     "WHERE length(trim(COALESCE(costCenterTag, ''))) <> 0 ORDER BY Company, VendorID"));
  // Going to zero rows first discards the old items, so nothing of the former list remains in the
  // grid.
  ui_.grdRated->setRowCount(0);
  ui_.grdRated->setRowCount(rs.RecordCount());
  for (int r = 0; r < rs.RecordCount(); ++r)
    for (int c = 0; c < 4; ++c)
      ui_.grdRated->setItem(r, c + 1, new QTableWidgetItem(db::Recordset::textOf(rs.Rows()[r].value(c))));
  forms::FitColumns(ui_.grdRated);
}

void frmBuildCstCtr::cmdCompany_Click() {
  clsVendor vendor;
  // When no payee is chosen, the boxes, picked_ and the change flag stay as they were.
  if (!vendor.Validate(QString(), QString())) return;
  // The tag is recorded at the moment of choosing, so the save can tell whether it has changed
  // since then.
  picked_ = database::LoadedRecord::read(app::DBConnection(), {payeeUtilityTagRecord(vendor.VendorID())}, kSeeChanges);
  ui_.txtID->setText(vendor.VendorID());
  ui_.txtCompany->setText(vendor.Company());
  setChanged(true);
}

void frmBuildCstCtr::cmdSaveCompanyRated_Click() {
  const QString vendorID = ui_.txtID->text().trimmed();
  if (vendorID.isEmpty()) {
    forms::MsgBox(QStringLiteral("Please choose the company first (\"...\")."), forms::vbExclamation);
    return;
  }
  // utility_ holds "0" to "5", set by TabShown when the tab is shown and by a click on an option
  // after that, so it is a valid index here.
  const Utility& u = kUtilities[utility_.toInt()];
  // A tag another user gave or took since the company was picked is not
  // written over.
  const bool saved = RunInTransaction([&](db::Connection& c) {
    picked_.requireUnchanged(c, "cmdSaveCompanyRated_Click", database::WhenGone::LeaveToSave);
    // The tag is the index followed by a space: Gas, entry 5, stores "5 " with the name "GAS".
    // Water stores "0 ", which is not blank after trimming and so still appears in the tagged
    // list. A payee deleted meanwhile shows as zero rows updated.
    if (c.Execute(QStringLiteral("UPDATE VEND SET costCenterTag = ?, CostCenterTagName = ? WHERE VendorID = ?"),
                  db::Params{utility_ + u' ', QString::fromLatin1(u.tag), vendorID}) == 0)
      return QStringLiteral("Payee '%1' was deleted by another user; it was not tagged.").arg(vendorID);
    return QString();
  });
  if (!saved) return;
  forms::MsgBox(QStringLiteral("List of Company with Rates are successfully updated."), forms::vbInformation);
  // Reloads the list with the new tag, takes a new snapshot for Untag and clears the change flag.
  Refresh_grdRated();
}

void frmBuildCstCtr::Delete_Routine() {
  // One Delete button serves two tabs: on the list it deletes the cost center, on the company tab
  // it removes a tag, and on the others it does nothing.
  if (tabs()->currentIndex() == tabList)
    DeleteCostCenter();
  else if (tabs()->currentIndex() == kCompany)
    Untag();
}

void frmBuildCstCtr::DeleteCostCenter() {
  const QString code = SelectedCode();
  if (code.isEmpty()) return;
  // The question is passed as a function because DeleteUnlessUsed calls it only after the first
  // use check, so the user is not asked about a code that cannot be deleted.
  const bool deleted = DeleteUnlessUsed(
      kVerify, code, QStringLiteral("Cannot delete Code %1 because it was used.").arg(code),
      [&] {
        return forms::MsgBox(QStringLiteral("Cost center : %1 will be permanently deleted from the list. Are you "
                                            "sure you want to do this?")
                                 .arg(code),
                             forms::vbYesNo | forms::vbCritical, QStringLiteral("Cost Center")) == forms::vbYes;
      },
      QStringLiteral("DELETE FROM CSTCTR WHERE CstCtr = ?"));
  if (deleted) UpdateList();
}

// Untags the payee of the grid's current row, after a question.
void frmBuildCstCtr::Untag() {
  const int row = ui_.grdRated->currentRow();
  if (row < 0) return;
  const auto text = [&](int column) {
    const QTableWidgetItem* item = ui_.grdRated->item(row, column);
    // A cell without an item reads as empty text, which for the payee code ends the method before
    // the question.
    return item ? item->text().trimmed() : QString();
  };
  const QString vendorID = text(1);
  const QString company = text(2);
  if (vendorID.isEmpty()) return;
  if (forms::MsgBox(QStringLiteral("Untag %1?").arg(company), forms::vbYesNo | forms::vbQuestion,
                    QStringLiteral("Cost Center")) != forms::vbYes)
    return;
  const bool untagged = RunInTransaction([&](db::Connection& c) {
    // Compares this payee's part of the snapshot alone, so tags changed on other payees do not
    // stop the untagging.
    tagged_.of({vendorID}).requireUnchanged(c, "Untag", database::WhenGone::LeaveToSave);
    // An empty tag takes the payee out of the list, since Refresh_grdRated selects only tags that
    // are not blank after trimming.
    if (c.Execute(QStringLiteral("UPDATE VEND SET costCenterTag = '', CostCenterTagName = '' WHERE VendorID = ?"),
                  db::Params{vendorID}) == 0)
      return QStringLiteral("Payee '%1' was deleted by another user; it was not untagged.").arg(vendorID);
    return QString();
  });
  if (!untagged) return;
  forms::MsgBox(company + QStringLiteral(" was untagged."), forms::vbInformation, QStringLiteral("Cost Center"));
  Refresh_grdRated();
}

void frmBuildCstCtr::Print() {
  // Only the report's path and the company texts are passed on; nothing typed in the tabs goes
  // with them.
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("CostCenters.rpt")), {app::Company, app::Address1, QString()});
  ui::ShowReportViewer(false, QStringLiteral("Cost Centers"), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::masters
