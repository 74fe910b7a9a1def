/*
 * Asks for a report month and a patient type in a modal dialog and leaves the answer in public
 * fields. Each load resets the picker to today, the type to its first entry and Valid to false.
 * Both buttons share cmdOption_Click, where index 0 stores the choice and accepts, and the other
 * index rejects without touching ReportDate or PatientType. The caller must therefore test Valid
 * before using them.
 */
#include "hospital/upload/lookups/frmSelectMonthPatient.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/runtime/Clock.h"

namespace orv::hospital::upload {

frmSelectMonthPatient::frmSelectMonthPatient() : Form(QStringLiteral("frmSelectMonthPatient")) {}

void frmSelectMonthPatient::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Report Date"));
  auto* frame = new QGroupBox(QStringLiteral("Date Range"), w);
  frame->setObjectName(QStringLiteral("fraFrame1"));
  auto* fields = new QGridLayout(frame);
  auto* month = new QLabel(QStringLiteral("Report Month"), frame);
  month->setObjectName(QStringLiteral("lblEndDate"));
  // Enter in the picker moves on to the patient type, as Tab.
  ui_.dtpReportDate = forms::NewDatePicker(frame, "dtpReportDate", QStringLiteral("MM/yyyy"));
  auto* type = new QLabel(QStringLiteral("Patient Type"), frame);
  type->setObjectName(QStringLiteral("Label1"));
  ui_.cmbPatient = forms::NewControl<QComboBox>(frame, "cmbPatient");
  fields->addWidget(month, 0, 0);
  fields->addWidget(ui_.dtpReportDate, 0, 1);
  fields->addWidget(type, 1, 0);
  fields->addWidget(ui_.cmbPatient, 1, 1);
  ui_.cmdOption_0 = forms::NewButton(w, "cmdOption_0", QStringLiteral("&Ok"));
  ui_.cmdOption_1 = forms::NewButton(w, "cmdOption_1", QStringLiteral("&Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ui_.cmdOption_0);
  buttons->addWidget(ui_.cmdOption_1);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  on(ui_.cmdOption_0, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOption_Click(0); });
  on(ui_.cmdOption_1, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOption_Click(1); });
}

void frmSelectMonthPatient::Form_Load() {
  // Emptied first, so that loading again does not add the two types twice.
  ui_.cmbPatient->clear();
  ui_.cmbPatient->addItems({QStringLiteral("INPATIENT"), QStringLiteral("OUTPATIENT")});
  ui_.cmbPatient->setCurrentIndex(0);
  Valid = false;
  ui_.dtpReportDate->setDate(runtime::today());
  ui_.dtpReportDate->setFocus(Qt::ActiveWindowFocusReason);
}

void frmSelectMonthPatient::cmdOption_Click(int index) {
  auto* dialog = static_cast<QDialog*>(window());
  if (index == 0) {
    // The day comes along although the picker hides it: opened on the 15th with May 2030 chosen,
    // this gives "2030-05-15".
    ReportDate = ui_.dtpReportDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Depends on the order in which Form_Load adds the entries; swapping them there would swap the
    // codes.
    PatientType = ui_.cmbPatient->currentIndex() == 0 ? QStringLiteral("I") : QStringLiteral("O");
    Valid = true;
    dialog->accept();
  } else {
    Valid = false;
    dialog->reject();
  }
}

}  // namespace orv::hospital::upload
