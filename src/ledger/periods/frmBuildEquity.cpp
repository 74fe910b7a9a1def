/*
 * Keeps the equity figures of one report year: typing a year fills five boxes from its row, Edit
 * unlocks them and Save writes them together. Leaving the year box also takes a snapshot into
 * loaded_, which Save hands back so that the stored row can be compared before it is overwritten.
 * Each figure goes through figureRefusal twice, on leaving its box and again at Save. edited_ ties
 * the buttons together: it is false after each load, and Save writes nothing until Edit has set
 * it.
 */
#include "ledger/periods/frmBuildEquity.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "books/journal/data/BegBalances.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "ui/AmountEntry.h"

namespace orv::ledger::periods {

using app::DBConnection;
using forms::MsgBox;

namespace {
// Shown by Edit and Save. Leaving the year box with an unfinished year gives no message.
const QString kEquityYearMessage = QStringLiteral("Please enter a four-digit year.");
}  // namespace

frmBuildEquity::frmBuildEquity() : Form(QStringLiteral("frmBuildEquity")) {}

void frmBuildEquity::buildControls(QWidget* w) {
  // Pointers kept from an earlier build go back to null, so none can be taken for a live control.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("File Maintenance"));
  auto* layout = new QVBoxLayout(w);
  auto* heading = new QLabel(QStringLiteral("Equity"), w);
  heading->setObjectName(QStringLiteral("lblHeading"));
  layout->addWidget(heading);
  auto* yearRow = new QHBoxLayout;
  yearRow->addWidget(new QLabel(QStringLiteral("Year"), w));
  ui_.txtReportYear = forms::NewControl<QLineEdit>(w, "txtReportYear");
  ui_.cmdEdit = forms::NewButton(w, "cmdEdit", QStringLiteral("&Edit"));
  yearRow->addWidget(ui_.txtReportYear);
  yearRow->addWidget(ui_.cmdEdit);
  layout->addLayout(yearRow);
  ui_.fraInfo = new QGroupBox(w);
  ui_.fraInfo->setObjectName(QStringLiteral("fraInfo"));
  auto* grid = new QGridLayout(ui_.fraInfo);
  // Each row points at a member of ui_, so the loop below can store the box it creates there. The
  // label also becomes the box's accessible name, which figureRefusal passes on to the amount
  // check.
  const struct {
    QLineEdit** field;
    const char* name;
    const char* label;
    const char* unit;
  } rows[] = {{&ui_.txtCapitalStock, "txtCapitalStock", "Capital stock", "par value"},
              {&ui_.txtAuthorized, "txtAuthorized", "Authorized", "shares"},
              {&ui_.txtIssued, "txtIssued", "Issued/Outstanding", "shares"},
              {&ui_.txtSubscribed, "txtSubscribed", "Subscribed", "shares"},
              {&ui_.txtTreasury, "txtTreasury", "Treasury stock", "shares at cost "}};
  int r = 0;
  for (const auto& row : rows) {
    *row.field = forms::NewControl<QLineEdit>(ui_.fraInfo, row.name);
    (*row.field)->setAccessibleName(QString::fromLatin1(row.label));
    grid->addWidget(new QLabel(QString::fromLatin1(row.label), ui_.fraInfo), r, 0);
    grid->addWidget(*row.field, r, 1);
    grid->addWidget(new QLabel(QString::fromLatin1(row.unit), ui_.fraInfo), r, 2);
    forms::EnterMovesOn(*row.field);
    ++r;
  }
  layout->addWidget(ui_.fraInfo);
  auto* buttons = new QHBoxLayout;
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("C&lose"));
  // Replaces the shortcut that the ampersand gives. Setting the button's text after this would put
  // the letter back and lose Escape.
  ui_.cmdClose->setShortcut(QKeySequence(Qt::Key_Escape));
  buttons->addWidget(ui_.cmdSave);
  buttons->addWidget(ui_.cmdClose);
  layout->addLayout(buttons);
  forms::EnterMovesOn(ui_.txtReportYear);
  // Tab reaches Close before Save, although Save stands first in the row.
  QWidget* order[] = {ui_.txtReportYear, ui_.cmdEdit,     ui_.txtCapitalStock, ui_.txtAuthorized, ui_.txtIssued,
                      ui_.txtSubscribed, ui_.txtTreasury, ui_.cmdClose,        ui_.cmdSave};
  // Links neighbours, hence the start at 1: nine controls make eight pairs.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtReportYear, [this](bool& cancel) { txtReportYear_Validate(cancel); });
  // The box is captured by value, because the loop variable is gone by the time the handler runs.
  for (QLineEdit* f : {ui_.txtCapitalStock, ui_.txtAuthorized, ui_.txtIssued, ui_.txtSubscribed, ui_.txtTreasury})
    ui_.validation->onValidate(f, [this, f](bool& cancel) { figure_Validate(f, cancel); });
  // Without this a refused figure could keep the user from closing the window.
  ui_.validation->setCausesValidation(ui_.cmdClose, false);
  on(ui_.cmdEdit, &QPushButton::clicked, QStringLiteral("cmdEdit_Click"), [this] { cmdEdit_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
}

// Disabling the group box disables the five boxes inside it, so one switch locks the figures. The
// lock and edited_ change together, here and in cmdEdit_Click.
void frmBuildEquity::Form_Load() {
  ui_.fraInfo->setEnabled(false);
  edited_ = false;
}

// The trimmed text is the key for the check, the snapshot, the query and the save, so " 2025" and
// "2025" mean the same row.
QString frmBuildEquity::year() const { return ui_.txtReportYear->text().trimmed(); }

// A year's row fills the figures; a year without one clears them, so that
// a save never carries another year's figures unseen.
void frmBuildEquity::txtReportYear_Validate(bool&) {
  // Leaves boxes and snapshot as they are and lets the focus go; Edit and Save are the ones that
  // insist on a year.
  if (!database::isFourDigitYear(year())) return;
  // What is stored is read before what is shown: a save by another user in
  // between is then refused rather than lost.
  loaded_ = database::LoadedRecord::read(
      DBConnection(),
      {{QStringLiteral("EQUITY"), {QStringLiteral("ReportYear")}, {year()},
        {QStringLiteral("CapitalStock"), QStringLiteral("Authorized"), QStringLiteral("Issued"),
         QStringLiteral("Subscribed"), QStringLiteral("Treasury")}}},
      QStringLiteral("Type the year again to see the changes."));
  const db::Recordset r = DBConnection().OpenRecordset(
      QStringLiteral("SELECT CapitalStock, Authorized, Issued, Subscribed, Treasury FROM EQUITY WHERE ReportYear = ?"),
      db::Params{year()});
  const struct {
    QLineEdit* field;
    const char* column;
  } figures[] = {{ui_.txtCapitalStock, "CapitalStock"},
                 {ui_.txtAuthorized, "Authorized"},
                 {ui_.txtIssued, "Issued"},
                 {ui_.txtSubscribed, "Subscribed"},
                 {ui_.txtTreasury, "Treasury"}};
  for (const auto& f : figures) {
    const QString column = QString::fromLatin1(f.column);
    // A missing row and a NULL column both show as an empty box, not as 0.
    f.field->setText(r.Eof() || r.IsNull(column) ? QString() : r.Money(column).toString());
  }
}

// What refuses a figure: text that is no number, and an amount past the
// centavo or the program's limit, as the amount boxes refuse it. Empty
// when it may be saved (an empty field saves 0).
QString frmBuildEquity::figureRefusal(const QLineEdit* field) {
  const QString text = field->text().trimmed();
  if (text.isEmpty()) return QString();
  // Only the exception counts here; the parsed amount is dropped.
  try {
    Currency::parse(text);
  } catch (const std::exception&) {
    return QStringLiteral("Invalid entry.");
  }
  return ui::typedAmountRefusal(field->accessibleName(), text);
}

void frmBuildEquity::figure_Validate(QLineEdit* field, bool& cancel) {
  const QString refusal = figureRefusal(field);
  if (refusal.isEmpty()) return;
  MsgBox(refusal, forms::vbExclamation);
  // With the whole text selected, the next key typed replaces the refused entry.
  field->selectAll();
  cancel = true;
}

void frmBuildEquity::cmdEdit_Click() {
  if (!database::isFourDigitYear(year())) {
    MsgBox(kEquityYearMessage, forms::vbExclamation);
    ui_.txtReportYear->setFocus();
    return;
  }
  ui_.fraInfo->setEnabled(true);
  // Stays set until the form loads again, so another year typed after Edit can be changed without
  // pressing it again.
  edited_ = true;
  ui_.txtCapitalStock->setFocus();
}

// Only after Edit, with a four-digit year; a refusal keeps the window open.
void frmBuildEquity::cmdSave_Click() {
  // Alt+S can fire while the focus is still in a box, so that box is validated before its text is
  // used.
  if (!ui_.validation->validateActive()) return;
  if (!database::isFourDigitYear(year())) {
    MsgBox(kEquityYearMessage, forms::vbExclamation);
    ui_.txtReportYear->setFocus();
    return;
  }
  if (!edited_) {
    MsgBox(QStringLiteral("Press Edit to change the figures first."), forms::vbExclamation);
    return;
  }
  // The order is that of the procedure's arguments after the year, so it must not be changed
  // alone.
  const auto figures = {ui_.txtCapitalStock, ui_.txtAuthorized, ui_.txtIssued, ui_.txtSubscribed, ui_.txtTreasury};
  // A figure stored past the centavo before the box refused it is not saved
  // again unseen.
  for (QLineEdit* f : figures)
    if (const QString refusal = figureRefusal(f); !refusal.isEmpty()) {
      MsgBox(refusal, forms::vbExclamation);
      f->setFocus();
      f->selectAll();
      return;
    }
  QVariantList args{year()};
  // With year 2025, capital stock 100 and the rest empty, the arguments are 2025, 100, 0, 0, 0, 0.
  for (QLineEdit* f : figures) args << QVariant::fromValue(app::Value(f->text()));
  try {
    // loaded_ is replaced only when the save returns; an exception leaves the old snapshot in
    // place.
    loaded_ = database::saveUnchanged(DBConnection(), "sp_Update_Equity", loaded_,
                                      [&] { DBConnection().Call(QStringLiteral("sp_Update_Equity"), args); });
  } catch (const AppError& e) {
    // A row changed meanwhile is told in its own words as a warning; other errors are framed as a
    // failed save below.
    if (e.description().startsWith(database::kRecordChanged)) {
      MsgBox(e.description(), forms::vbExclamation);
      return;
    }
    MsgBox(QStringLiteral("Saving unsuccessful. ") + e.description() + u'.', forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral("Saving successful."), forms::vbInformation);
  Unload();
}

}  // namespace orv::ledger::periods
