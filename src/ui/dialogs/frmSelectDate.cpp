/*
 * Asks for a start and an end date and hands them back as text. ShowDialog copies the caller's
 * values into members and shows the dialog; Form_Load puts them in the pickers, and the OK handler
 * checks the picked days and writes the members again. The members carry the values both ways, so
 * they must be set before showForResult. The caller's strings change only after an OK that passed
 * the checks.
 */
#include "ui/dialogs/frmSelectDate.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Prompts.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

bool frmSelectDate::ShowDialog(QString& StartDate, QString& EndDate, bool& CheckServerDate) {
  startDate_ = StartDate;
  endDate_ = EndDate;
  checkServerDate_ = CheckServerDate;
  if (!showForResult()) return false;
  StartDate = startDate_;
  EndDate = endDate_;
  return true;
}

void frmSelectDate::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Report Date"));
  auto* layout = new QVBoxLayout(w);
  auto* frame = new QGroupBox(QStringLiteral("Date Range"), w);
  auto* fields = new QFormLayout(frame);
  ui_.dtpStartDate = forms::NewDatePicker(w, "dtpStartDate", QStringLiteral("MM/dd/yyyy"));
  ui_.dtpEndDate = forms::NewDatePicker(w, "dtpEndDate", QStringLiteral("MM/dd/yyyy"));
  fields->addRow(QStringLiteral("Starting Date"), ui_.dtpStartDate);
  fields->addRow(QStringLiteral("Ending Date"), ui_.dtpEndDate);
  layout->addWidget(frame);
  auto* messages = new QGroupBox(QStringLiteral("Messages"), w);
  auto* note = new QLabel(
      QStringLiteral("NOTE: The Date Entered Determines  the date of transaction to be  included in the report."),
      messages);
  note->setWordWrap(true);
  (new QVBoxLayout(messages))->addWidget(note);
  layout->addWidget(messages);
  auto* row = new QHBoxLayout;
  row->addStretch();
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&OK"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Close"));
  row->addWidget(ui_.cmdOption0);
  row->addWidget(ui_.cmdOption1);
  layout->addLayout(row);
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { closeWithCancel(); });
}

void frmSelectDate::Form_Load() {
  SelectionDialog::Form_Load();
  const QDate start = DateOrToday(startDate_);
  // A blank end date, spaces included, takes the day the start picker got: "2024-03-01" and ""
  // open both pickers on 1 March 2024.
  const QDate end = endDate_.trimmed().isEmpty() ? start : DateOrToday(endDate_);
  ui_.dtpStartDate->setDate(start);
  ui_.dtpEndDate->setDate(end);
}

void frmSelectDate::cmdOption0_Click() {
  const QDate start = ui_.dtpStartDate->date();
  const QDate end = ui_.dtpEndDate->date();
  // Equal days pass, so a range may be a single day. A refusal returns without closing, and the
  // user can correct the dates.
  if (start > end) {
    forms::MsgBox(QStringLiteral("The Start Date must not be greater than End Date."), forms::vbExclamation);
    return;
  }
  // The start is reported first; the server's day is read for each.
  if (checkServerDate_ && (!BeforeServerDate(start) || !BeforeServerDate(end))) return;
  // The members are written only after the last check, so a refused OK leaves them as they were.
  startDate_ = start.toString(QStringLiteral("yyyy-MM-dd"));
  endDate_ = end.toString(QStringLiteral("yyyy-MM-dd"));
  closeWithOk();
}

}  // namespace orv::ui::dialogs
