/*
 * Keeps the PERIODS table: lists, adds, edits and deletes periods, each with a start date, an end
 * date and an AP voucher counter. The steps handed to SetupTabForm share three pieces of state.
 * The adding state picks NEW or EDIT for a save and the path after it, sortColumn_ sets the order
 * in which ListRows reads, and voucherEdited_ tells sp_Update_Period whether the user typed in the
 * counter's box. LoadFile and ClearFields reset that last flag, so it speaks only for the record
 * now in the boxes.
 */
#include "masters/calendar/frmPeriod.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "masters/calendar/CalendarRecords.h"
#include "app/module1.h"
#include "database/Periods.h"
#include "masters/calendar/CalendarSupport.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/DateText.h"

namespace orv::masters {

using namespace calendar;

namespace {

ui::SetupTabForm::Design periodDesign() {
  // Four headings for the four cells that ListRows gives each row, in the same order.
  return CalendarDesign(QStringLiteral("Periods"), QStringLiteral("Period (yyyymm)"),
                        {{QStringLiteral("PERIOD"), 900},
                         {QStringLiteral("PERIOD START"), 1700},
                         {QStringLiteral("PERIOD END"), 1700},
                         {QStringLiteral("AP VOUCHER"), 1400}});
}

}  // namespace

frmPeriod::frmPeriod() : SetupTabForm(QStringLiteral("frmPeriod"), periodDesign()) {}

void frmPeriod::buildEditControls(QWidget* w, QFormLayout* rows) {
  ui_ = {};
  ui_.txtStart = forms::NewControl<QLineEdit>(w, "txtStart");
  ui_.txtEnd = forms::NewControl<QLineEdit>(w, "txtEnd");
  ui_.txtAPVoucher = forms::NewControl<QLineEdit>(w, "txtAPVoucher");
  rows->addRow(QStringLiteral("Start Date"), ui_.txtStart);
  rows->addRow(QStringLiteral("End Date"), ui_.txtEnd);
  rows->addRow(QStringLiteral("AP Voucher #"), ui_.txtAPVoucher);
  ui_.fraSorting = forms::NewControl<QGroupBox>(w, "fraSorting");
  ui_.fraSorting->setTitle(QStringLiteral("Sorting"));
  auto* sorting = new QVBoxLayout(ui_.fraSorting);
  const QString captions[] = {QStringLiteral("Period"), QStringLiteral("Start ")};
  for (int i = 0; i < 2; ++i) {
    ui_.optSort[i] = new QRadioButton(captions[i], ui_.fraSorting);
    ui_.optSort[i]->setObjectName(QStringLiteral("optSort(%1)").arg(i));
    sorting->addWidget(ui_.optSort[i]);
    // The clicked signal comes from the user's click and not from setChecked, so the preset in
    // Form_Load does not read the list again.
    on(ui_.optSort[i], &QRadioButton::clicked, QStringLiteral("optSort_Click"), [this, i] {
      sortColumn_ = i == 0 ? QStringLiteral("Period") : QStringLiteral("PD_Start");
      UpdateList();
    });
  }

  forms::EnterMovesOn(codeBox());
  for (QLineEdit* box : {ui_.txtStart, ui_.txtEnd, ui_.txtAPVoucher}) {
    forms::EnterMovesOn(box);
    watchEdits(box);
  }
  // Qt sends textEdited for the user's typing but not for setText, so LoadFile can fill this box
  // without marking the counter as edited.
  on(ui_.txtAPVoucher, &QLineEdit::textEdited, QStringLiteral("txtAPVoucher_Change"), [this] { voucherEdited_ = true; });
  onGotFocus(ui_.txtStart, [this] { ProposeDate(ui_.txtStart, false); });
  onGotFocus(ui_.txtEnd, [this] { ProposeDate(ui_.txtEnd, true); });
}

void frmPeriod::Form_Load() {
  // Inserting at count - 1 puts the group before the column's last item: with 5 items it takes
  // index 4 and the last one moves to 5.
  sideColumn()->insertWidget(sideColumn()->count() - 1, ui_.fraSorting);
  validation()->onValidate(codeBox(), [this](bool& cancel) { txtPeriod_Validate(cancel); });
  validation()->setCausesValidation(optionButton(optAdd), false);
  // Needed before ListRows first runs: with an empty name, its query would end in a bare ORDER BY.
  sortColumn_ = QStringLiteral("Period");
  ui_.optSort[0]->setChecked(true);
  voucherEdited_ = false;
  SetupTabForm::Form_Load();
}

// The close box and Esc cancel as "&Cancel" does: the adding ends.
void frmPeriod::Form_QueryUnload(bool& cancel) {
  // Only an edit tab that may not be closed holds the form open; the adding state is then kept.
  if (tabs()->currentIndex() == tabEdit && !MayCloseEdit(Changed(), codeBox()->text(), forms::vbQuestion)) {
    cancel = true;
    return;
  }
  setAdding(false);
}

QList<ui::SetupTabForm::ListRow> frmPeriod::ListRows() {
  // A column name cannot be bound as a parameter, so it is joined to the SQL text. It must stay
  // one of the fixed names set in this form, Period or PD_Start, and never come from typed text.
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT Period, PD_Start, PD_END, APVoucher, Description FROM PERIODS ORDER BY ") + sortColumn_);
  QList<ListRow> rows;
  for (const db::Row& r : rs.Rows()) {
    const QString period = db::Recordset::textOf(r.value(0));
    // The search finds a period by its description too.
    rows.append({{period, ListDate(r.value(1)), ListDate(r.value(2)), db::Recordset::textOf(r.value(3))},
                 period,
                 {},
                 {db::Recordset::textOf(r.value(4))}});
  }
  return rows;
}

// The sort order concerns the list alone, so its buttons can be used only while the list tab is
// shown.
void frmPeriod::TabShown(int index) { ui_.fraSorting->setEnabled(index == tabList); }

ui::SetupTabForm::Compared frmPeriod::RecordOf(const QString& code) const { return {periodRecord(code)}; }

// A period loaded from the list is edited; its counter is written back only
// when the user types in its box.
bool frmPeriod::LoadFile(const QString& code) {
  voucherEdited_ = false;
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT Period, PD_Start, PD_END, APVoucher FROM PERIODS WHERE Period = ?"),
      db::Params{code.trimmed()});
  // Returns before any box is filled, but voucherEdited_ has already been reset above.
  if (rs.Eof()) return false;
  codeBox()->setText(rs.Text(QStringLiteral("Period")));
  ShowDate(ui_.txtStart, rs.Date(QStringLiteral("PD_Start")));
  ShowDate(ui_.txtEnd, rs.Date(QStringLiteral("PD_END")));
  ui_.txtAPVoucher->setText(rs.Text(QStringLiteral("APVoucher")));
  setAdding(false);
  return true;
}

void frmPeriod::ClearFields() {
  for (QLineEdit* box : {ui_.txtStart, ui_.txtEnd, ui_.txtAPVoucher}) box->clear();
  voucherEdited_ = false;
}

QWidget* frmPeriod::FirstField() const { return codeBox(); }

// Entering an empty date box proposes the first or last day of the month
// the period names; nothing for a text that names no month.
void frmPeriod::ProposeDate(QLineEdit* box, bool lastDay) {
  // A date already in the box is never overwritten. Even a single blank counts as text here, since
  // the box is not trimmed.
  if (!box->text().isEmpty()) return;
  const QString period = codeBox()->text().trimmed();
  if (!database::isValidPeriod(period)) return;
  // For 202402 the start box gets 1 February 2024 and the end box 29 February 2024.
  ShowDate(box, lastDay ? dates::periodEnd(period) : dates::periodStart(period));
  // The date was put in by code and not typed, so the record is marked as changed here.
  setChanged(true);
}

void frmPeriod::txtPeriod_Validate(bool& cancel) {
  // Only a new period can clash with one on file; an edited one would be found as itself.
  if (Adding()) RefuseKeyOnFile("PERIODS", "Period", codeBox(), cancel);
}

bool frmPeriod::CheckFields() {
  // The checks run from the code to the dates to the counter, and the first failure ends them, so
  // the user sees one problem at a time.
  if (!database::isValidPeriod(codeBox()->text().trimmed())) {
    forms::MsgBox(QStringLiteral("Please enter the period as yyyymm, with a month from 01 to 12."),
                  forms::vbExclamation);
    codeBox()->setFocus();
    return false;
  }
  if (!CheckDateBoxes(ui_.txtStart, ui_.txtEnd)) return false;
  const QString voucher = ui_.txtAPVoucher->text().trimmed();
  // Starts as true so that an empty counter passes. Otherwise the conversion sets it: 1200 passes,
  // while 12a, 1.5 and a number too large for 64 bits fail. The converted value is dropped, as the
  // save sends the text itself.
  bool whole = true;
  if (!voucher.isEmpty()) (void)voucher.toULongLong(&whole);
  if (!whole) {
    forms::MsgBox(QStringLiteral("The AP voucher number must be a whole number, or empty."), forms::vbExclamation);
    ui_.txtAPVoucher->setFocus();
    return false;
  }
  return true;
}

// One call, one transaction: the procedure refuses a period that another
// user added (while adding) or deleted (while editing) meanwhile, a closed
// month's new dates and a lowered counter.
void frmPeriod::Save_Routine() {
  SaveLoaded("sp_Update_Period", [&] {
    // The counter's text goes along on every save, and voucherEdited_ beside it tells the
    // procedure whether the user typed it.
    app::DBConnection().Call(QStringLiteral("sp_Update_Period"),
                             {codeBox()->text().trimmed(), BoxDate(ui_.txtStart), BoxDate(ui_.txtEnd),
                              ui_.txtAPVoucher->text().trimmed(), voucherEdited_,
                              Adding() ? QStringLiteral("NEW") : QStringLiteral("EDIT")});
  });
}

// Adding goes on with a further empty period, the list waiting until
// Cancel; an edit returns to the list.
void frmPeriod::AfterSave() {
  if (Adding())
    PrepareNew();
  else
    SetupTabForm::AfterSave();
}

void frmPeriod::Delete_Routine() {
  const QString period = SelectedCode();
  if (period.isEmpty()) return;
  // The helper gets the procedure that looks for uses, the message for a used period, the question
  // to ask and the DELETE statement. Its result tells whether the row is gone, so a refusal or a
  // No leaves the list as it is.
  const bool deleted = DeleteUnlessUsed(
      QStringLiteral("sp_VerifyPeriod"), period,
      QStringLiteral("Cannot delete Period '%1' because it was used.").arg(period),
      [&] {
        return forms::MsgBox(QStringLiteral("Are you sure you want to delete Period '%1' ?").arg(period),
                             forms::vbYesNo | forms::vbQuestion, QStringLiteral("Warning!")) == forms::vbYes;
      },
      QStringLiteral("DELETE FROM PERIODS WHERE Period = ?"));
  if (deleted) UpdateList();
}

}  // namespace orv::masters
