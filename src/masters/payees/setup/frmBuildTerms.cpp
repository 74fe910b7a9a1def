/*
 * Supplies the payment-terms part of a shared set-up window: the list, the edit boxes, and the
 * loading, checking and saving of one record. The number of days has one set of rules in
 * DaysError, applied when the user leaves the box and again before saving. The row version read by
 * LoadFile travels back with the save, so the procedure can compare it with the stored one.
 */
#include "masters/payees/setup/frmBuildTerms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "masters/payees/data/SetupRules.h"
#include "masters/payees/setup/SetupSupport.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::masters {
namespace {

ui::SetupTabForm::Design buildTermsDesign() {
  ui::SetupTabForm::Design d;
  d.caption = QStringLiteral("Terms");
  d.heading = QStringLiteral("Terms File Maintenance");
  // ListRows must deliver its cells in this order: description, code, days.
  d.columns = {{QStringLiteral("Description"), 3600}, {QStringLiteral("Code"), 800}, {QStringLiteral("Days"), 1800}};
  d.initialSortColumn = 0;
  return d;
}

}  // namespace

frmBuildTerms::frmBuildTerms() : SetupTabForm(QStringLiteral("frmBuildTerms"), buildTermsDesign()) {}

void frmBuildTerms::buildEditControls(QWidget* w, QFormLayout* rows) {
  ui_ = {};
  ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
  rows->addRow(QStringLiteral("Description"), ui_.txtDescription);
  ui_.txtDays = forms::NewControl<QLineEdit>(w, "txtDays");
  rows->addRow(QStringLiteral("Number of Days"), ui_.txtDays);
  ui_.chkPDC = forms::NewControl<QCheckBox>(w, "chkPDC");
  ui_.chkPDC->setText(QStringLiteral("&For Post Dated Check"));
  rows->addRow(QString(), ui_.chkPDC);
  ui_.chkActive = forms::NewControl<QCheckBox>(w, "chkActive");
  ui_.chkActive->setText(QStringLiteral("&Active"));
  ui_.chkActive->setChecked(true);
  rows->addRow(QString(), ui_.chkActive);
  for (QLineEdit* box : {ui_.txtDescription, ui_.txtDays}) forms::EnterMovesOn(box);
  // The element type is spelled out because the list mixes line edits and check boxes, from which
  // no common type could be deduced. All four are watched, so ticking a box counts as an edit just
  // as typing does.
  for (QWidget* c : std::initializer_list<QWidget*>{ui_.txtDescription, ui_.txtDays, ui_.chkPDC, ui_.chkActive})
    watchEdits(c);
  validation()->onValidate(ui_.txtDays, [this](bool& cancel) { txtDays_Validate(cancel); });
}

// Blank passes so that the user can leave the box empty for now; CheckFields refuses it at saving.
// The number test comes first, so "abc" is reported as no number and "1000" as out of range.
QString frmBuildTerms::DaysError(const QString& text) {
  if (text.trimmed().isEmpty()) return {};
  if (!database::isNumber(text)) return database::kInvalidNumber;
  if (!database::termsDays(text)) return database::kDaysRange;
  return {};
}

void frmBuildTerms::txtDays_Validate(bool& cancel) {
  const QString error = DaysError(ui_.txtDays->text());
  if (error.isEmpty()) return;
  // The message itself tells which rule was broken: text that is no number gets the critical icon,
  // a number outside the range the milder one.
  forms::MsgBox(error, error == database::kInvalidNumber ? forms::vbCritical : forms::vbExclamation);
  cancel = true;
}

QList<ui::SetupTabForm::ListRow> frmBuildTerms::ListRows() {
  const db::Recordset rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT TermsID, Terms, NoDays, Status FROM TERMS ORDER BY TermsID"));
  QList<ListRow> rows;
  for (const db::Row& r : rs.Rows()) {
    const auto text = [&](int i) { return db::Recordset::textOf(r.value(i)); };
    // The SELECT gives the code first, but the list shows the description first, hence index 1
    // before 0. The second text(0) is the row's code, not a cell.
    rows.append({{text(1), text(0), text(2)},
                 text(0),
                 IsActiveStatus(text(3))});
  }
  return rows;
}

bool frmBuildTerms::LoadFile(const QString& code) {
  // A code that is no whole number finds no row, so false is returned with the boxes unchanged.
  const db::Recordset rs = LoadNumbered(QStringLiteral("TERMS"), QStringLiteral("TermsID"), code);
  if (rs.Eof()) return false;
  ui_.txtDescription->setText(rs.Text(QStringLiteral("Terms")));
  ui_.txtDays->setText(rs.Text(QStringLiteral("NoDays")));
  ui_.chkActive->setChecked(IsActiveStatus(rs.Text(QStringLiteral("Status"))));
  // Any value other than 0 ticks the box, while saving writes back just 1 or 0.
  ui_.chkPDC->setChecked(rs.Int(QStringLiteral("PDC")) != 0);
  setRowVersion(rs.Int(QStringLiteral("RowVersion")));
  return true;
}

// New terms start blank: nothing of the terms shown before is taken over.
void frmBuildTerms::ClearFields() {
  ui_.txtDescription->clear();
  ui_.txtDays->clear();
  ui_.chkPDC->setChecked(false);
  ui_.chkActive->setChecked(true);
}

bool frmBuildTerms::CheckFields() {
  // Days are tested for blank here because txtDays_Validate lets an empty box pass.
  if (codeBox()->text().isEmpty() || ui_.txtDescription->text().trimmed().isEmpty() ||
      ui_.txtDays->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please complete the data before saving."), forms::vbInformation);
    return false;
  }
  bool cancel = false;
  // Repeats the check made on leaving the box, message included, so that a true result means the
  // days are valid. On failure the cursor goes back to the box to be corrected.
  txtDays_Validate(cancel);
  if (cancel) ui_.txtDays->setFocus();
  return !cancel;
}

void frmBuildTerms::Save_Routine() {
  // Arguments go by position. Once CheckFields has passed, termsDays yields a number, so the -1
  // only stands in for a text that check would have refused.
  db::DBConnection().Call(QStringLiteral("sp_Update_Terms"),
                          {codeBox()->text(), ui_.txtDescription->text(), database::termsDays(ui_.txtDays->text()).value_or(-1),
                           ui_.chkActive->isChecked() ? QStringLiteral("A") : QStringLiteral("I"),
                           ui_.chkPDC->isChecked() ? 1 : 0, SentRowVersion()});
}

QString frmBuildTerms::SavedMessage() const { return QStringLiteral("Terms updated."); }

QWidget* frmBuildTerms::FirstField() const { return ui_.txtDescription; }

}  // namespace orv::masters
