/*
 * Asks for a date range and a code with its name, where the entry point called decides which list
 * the code is looked up in. The three ShowDialog calls differ only in the mode they pass to show,
 * which stores it before the dialog opens because lookUp reads it while the user works. The code
 * box is filled by typing or by the browse button, and both ways end in lookUp. OK gathers dates,
 * code and name into members, and show copies them out only when the dialog was confirmed.
 */
#include "ui/dialogs/frmSelectDateEntity.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Text.h"
#include "ui/Lookups.h"
#include "platform/forms/Fields.h"
#include "platform/runtime/Clock.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

namespace {
// Used for the pickers and for the text handed back. Such strings do not sort by time:
// "12/31/2023" compares greater than "01/01/2024", so callers must parse them before comparing.
const QString kUsDate = QStringLiteral("MM/dd/yyyy");
}  // namespace

bool frmSelectDateEntity::ShowDialogBank(QString& StartDate, QString& EndDate, QString& Code, QString& Name) {
  return show(Mode::Bank, StartDate, EndDate, Code, Name);
}

bool frmSelectDateEntity::ShowDialogAccount(QString& StartDate, QString& EndDate, QString& Code, QString& Name) {
  return show(Mode::Account, StartDate, EndDate, Code, Name);
}

bool frmSelectDateEntity::ShowDialogVend(QString& StartDate, QString& EndDate, QString& Code, QString& Name) {
  return show(Mode::Vend, StartDate, EndDate, Code, Name);
}

bool frmSelectDateEntity::show(Mode mode, QString& StartDate, QString& EndDate, QString& Code, QString& Name) {
  mode_ = mode;
  startDate_ = StartDate;
  endDate_ = EndDate;
  if (!showForResult()) return false;
  StartDate = startDate_;
  EndDate = endDate_;
  Code = code_;
  Name = name_;
  return true;
}

void frmSelectDateEntity::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Report Date"));
  auto* layout = new QVBoxLayout(w);
  QFormLayout* fields = addFrame(w, layout, QStringLiteral("Date Range"));
  ui_.dtpReportDate1 = forms::NewDatePicker(w, "dtpReportDate1", kUsDate);
  ui_.dtpReportDate2 = forms::NewDatePicker(w, "dtpReportDate2", kUsDate);
  fields->addRow(QStringLiteral("Start Date"), ui_.dtpReportDate1);
  fields->addRow(QStringLiteral("Ending Date"), ui_.dtpReportDate2);
  auto* row = new QHBoxLayout;
  ui_.txtCode = forms::NewControl<QLineEdit>(w, "txtCode");
  ui_.cmdCode = forms::NewButton(w, "cmdCode", QStringLiteral("..."));
  row->addWidget(ui_.txtCode);
  row->addWidget(ui_.cmdCode);
  fields->addRow(QStringLiteral("Code"), row);
  ui_.lblDescription = forms::NewControl<QLabel>(w, "lblDescription");
  fields->addRow(QString(), ui_.lblDescription);
  forms::EnterMovesOn(ui_.txtCode);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { cmdOK_Click(); });
  noValidation(w, ui_.cmdCode);
  // The browse button does not check the box, so leaving the box by Tab or
  // Enter goes past it to OK, which does; the button comes last.
  QWidget::setTabOrder(ui_.txtCode, ui_.cmdOption.ok);
  QWidget::setTabOrder(ui_.cmdOption.cancel, ui_.cmdCode);
  on(ui_.cmdCode, &QPushButton::clicked, QStringLiteral("cmdCode_Click"), [this] {
    // The browse button asks with an empty code, whatever is typed in the box. When nothing is
    // found the box keeps its text, and the focus goes back to it.
    if (!lookUp(QString())) ui_.txtCode->setFocus();
  });
  // A typed code is looked up when the box is left; an empty box clears the
  // name, so that no name goes back without its code.
  validation(w).onValidate(ui_.txtCode, [this](bool& cancel) {
    // A box holding only spaces counts as empty and may be left. Any other text must be found, or
    // cancel is set.
    const QString typed = ui_.txtCode->text().trimmed();
    if (typed.isEmpty()) ui_.lblDescription->clear();
    else cancel = !lookUp(typed);
  });
}

void frmSelectDateEntity::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpReportDate1->setDate(runtime::today());
  ui_.dtpReportDate2->setDate(runtime::today());
  ui_.lblDescription->clear();
  ui_.txtCode->clear();
  ui_.dtpReportDate1->setFocus();
}

bool frmSelectDateEntity::lookUp(const QString& code) {
  LookupAnswer found;
  switch (mode_) {
    case Mode::Bank: found = ValidateByName(QStringLiteral("BANK"), code); break;
    case Mode::Account: found = ValidateByName(QStringLiteral("ACCT"), code, QStringLiteral("ALL")); break;
    case Mode::Vend: found = ValidateByName(QStringLiteral("VEND"), code); break;
  }
  // The boxes are written only after a hit, so a failed look-up leaves the earlier code and name
  // in place.
  if (!found.found) return false;
  // The code from the look-up replaces the typed one, so code and name on screen come from the
  // same answer.
  ui_.txtCode->setText(found.code);
  ui_.lblDescription->setText(found.name);
  return true;
}

void frmSelectDateEntity::cmdOK_Click() {
  startDate_ = ui_.dtpReportDate1->date().toString(kUsDate);
  endDate_ = ui_.dtpReportDate2->date().toString(kUsDate);
  code_ = forms::TrimSpaces(ui_.txtCode->text());
  // Judged by the trimmed code, so a box of spaces also gives an empty name.
  name_ = code_.isEmpty() ? QString() : forms::TrimSpaces(ui_.lblDescription->text());
  closeWithOk();
}

}  // namespace orv::ui::dialogs
