/*
 * Keeps the FiscalYears table: lists its rows, and adds, edits and deletes a year with its start
 * and end date. The form supplies steps to SetupTabForm: ListRows reads the list, LoadFile fills
 * the boxes from one row, CheckFields tests them and Save_Routine passes them to
 * sp_Update_FiscalYear. The adding state links these steps, as it decides whether a typed year is
 * looked up in the table, whether a save is sent as NEW or EDIT, and where AfterSave leads.
 * Form_Load attaches checks to the date boxes, so buildEditControls must have made them first.
 */
#include "masters/calendar/frmFiscalYear.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "masters/calendar/CalendarRecords.h"
#include "app/module1.h"
#include "masters/calendar/CalendarSupport.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::masters {

using namespace calendar;

namespace {

ui::SetupTabForm::Design fiscalYearDesign() {
  ui::SetupTabForm::Design d = CalendarDesign(
      QStringLiteral("Fiscal Years"), QStringLiteral("Fiscal Year"),
      {{QStringLiteral("Year"), 900}, {QStringLiteral("Start Date"), 1700}, {QStringLiteral("End Date"), 1700}});
  d.frameCaption = QStringLiteral("Periods");
  return d;
}

}  // namespace

frmFiscalYear::frmFiscalYear() : SetupTabForm(QStringLiteral("frmFiscalYear"), fiscalYearDesign()) {}

void frmFiscalYear::buildEditControls(QWidget* w, QFormLayout* rows) {
  // Back to null pointers first, so that nothing from an earlier build of the tab stays in ui_.
  ui_ = {};
  ui_.txtStart = forms::NewControl<QLineEdit>(w, "txtStart");
  ui_.txtEnd = forms::NewControl<QLineEdit>(w, "txtEnd");
  rows->addRow(QStringLiteral("Start Date"), ui_.txtStart);
  rows->addRow(QStringLiteral("End Date"), ui_.txtEnd);
  forms::EnterMovesOn(codeBox());
  for (QLineEdit* box : {ui_.txtStart, ui_.txtEnd}) {
    forms::EnterMovesOn(box);
    watchEdits(box);
  }
}

void frmFiscalYear::Form_Load() {
  validation()->onValidate(codeBox(), [this](bool& cancel) { txtPeriod_Validate(cancel); });
  // A text that is no date, an empty box included, is reported when its
  // box is left; the focus moves on all the same.
  for (QLineEdit* box : {ui_.txtStart, ui_.txtEnd})
    validation()->onValidate(box, [box](bool&) {
      if (!BoxDate(box).isValid())
        forms::MsgBox(QStringLiteral("Please enter a valid date."), forms::vbInformation);
    });
  // Going to the Add button does not set off the check of the box being left.
  validation()->setCausesValidation(optionButton(optAdd), false);
  SetupTabForm::Form_Load();
}

// The close box and Esc cancel as "&Cancel" does: the adding ends.
void frmFiscalYear::Form_QueryUnload(bool& cancel) {
  // The question belongs to the edit tab; from another tab the form closes without it. A refusal
  // returns before setAdding, so an adding in progress goes on.
  if (tabs()->currentIndex() == tabEdit && !MayCloseEdit(Changed(), codeBox()->text(), forms::vbQuestion)) {
    cancel = true;
    return;
  }
  setAdding(false);
}

QList<ui::SetupTabForm::ListRow> frmFiscalYear::ListRows() {
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT FiscalYear, StartDate, EndDate FROM FiscalYears ORDER BY StartDate"));
  QList<ListRow> rows;
  for (const db::Row& r : rs.Rows()) {
    const QString year = db::Recordset::textOf(r.value(0));
    // The cells must keep the order of the column headings in fiscalYearDesign.
    rows.append({{year, ListDate(r.value(1)), ListDate(r.value(2))}, year, {}});
  }
  return rows;
}

ui::SetupTabForm::Compared frmFiscalYear::RecordOf(const QString& code) const {
  return {fiscalYearRecord(code)};
}

bool frmFiscalYear::LoadFile(const QString& code) {
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT FiscalYear, StartDate, EndDate FROM FiscalYears WHERE FiscalYear = ?"),
      db::Params{code.trimmed()});
  // With no such row, the boxes and the adding state stay as they were.
  if (rs.Eof()) return false;
  codeBox()->setText(rs.Text(QStringLiteral("FiscalYear")));
  ShowDate(ui_.txtStart, rs.Date(QStringLiteral("StartDate")));
  ShowDate(ui_.txtEnd, rs.Date(QStringLiteral("EndDate")));
  // From here on a save is sent as EDIT, and the typed year is no longer looked up in the table.
  setAdding(false);
  return true;
}

void frmFiscalYear::ClearFields() {
  ui_.txtStart->clear();
  ui_.txtEnd->clear();
}

QWidget* frmFiscalYear::FirstField() const { return codeBox(); }

void frmFiscalYear::txtPeriod_Validate(bool& cancel) {
  // A year being edited is itself on file, so looking it up would refuse its own code; hence only
  // while adding.
  if (Adding()) RefuseKeyOnFile("FiscalYears", "FiscalYear", codeBox(), cancel);
}

bool frmFiscalYear::CheckFields() {
  if (codeBox()->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please enter the fiscal year."), forms::vbExclamation);
    codeBox()->setFocus();
    return false;
  }
  return CheckDateBoxes(ui_.txtStart, ui_.txtEnd);
}

void frmFiscalYear::Save_Routine() {
  SaveLoaded("sp_Update_FiscalYear", [&] {
    app::DBConnection().Call(QStringLiteral("sp_Update_FiscalYear"),
                             {codeBox()->text().trimmed(), BoxDate(ui_.txtStart), BoxDate(ui_.txtEnd),
                              Adding() ? QStringLiteral("NEW") : QStringLiteral("EDIT")});
  });
}

// Adding goes on with a further empty year; an edit returns to the list.
void frmFiscalYear::AfterSave() {
  if (Adding())
    PrepareNew();
  else
    SetupTabForm::AfterSave();
}

// The ledger counts its years by the fiscal years: after the question, the
// delete is refused while the year's months hold ledger lines.
void frmFiscalYear::Delete_Routine() {
  const QString year = SelectedCode();
  if (year.isEmpty()) return;
  if (forms::MsgBox(QStringLiteral("Are you sure you want to delete Period '%1' ?").arg(year),
                    forms::vbYesNo | forms::vbQuestion, QStringLiteral("Warning!")) != forms::vbYes)
    return;
  // Reached only after a Yes. The list is then read again so that it matches the table.
  app::DBConnection().Call(QStringLiteral("sp_Delete_FiscalYear"), {year});
  UpdateList();
}

}  // namespace orv::masters
