#include "ui/dialogs/frmSelectDateBank.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

namespace {
const QString kIsoDate = QStringLiteral("yyyy-MM-dd");

QGroupBox* dateRangeFrame(QWidget* w, QVBoxLayout* layout, QFormLayout*& fields) {
  auto* frame = new QGroupBox(QStringLiteral("Date Range"), w);
  fields = new QFormLayout(frame);
  layout->addWidget(frame);
  return frame;
}
}  // namespace

// ---------------------------------------------------------------- frmSelectDateBank

bool frmSelectDateBank::ShowDialog(QString& ReportDate, qint16& BankID, QString& BankName, QString& AccountCode) {
  reportDate_ = ReportDate;
  if (!showForResult()) return false;
  ReportDate = reportDate_;
  BankID = bank_.bankId;
  BankName = bank_.description;
  AccountCode = bank_.accountCode;
  return true;
}

void frmSelectDateBank::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Report Date"));
  auto* layout = new QVBoxLayout(w);
  QFormLayout* fields = nullptr;
  dateRangeFrame(w, layout, fields);
  ui_.dtpReportDate = NewDatePicker(w, "dtpReportDate", QStringLiteral("MM/dd/yyyy"));
  fields->addRow(QStringLiteral("Ending Date"), ui_.dtpReportDate);
  addBankRow(w, fields, ui_.txtBank, ui_.cmdCashInBank);
  const auto buttons = addButtonRow(w, layout, {{0, QStringLiteral("&Ok")}, {1, QStringLiteral("&Cancel")}});
  ui_.cmdOK = buttons[0];
  ui_.cmdCancel = buttons[1];
  noValidation(w, ui_.cmdCancel);
  on(ui_.cmdOK, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOK_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { closeWithCancel(); });
}

void frmSelectDateBank::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpReportDate->setDate(Today());
  ui_.dtpReportDate->setFocus();
}

void frmSelectDateBank::cmdOK_Click() {
  if (!RequireBank(bank_)) return;
  reportDate_ = ui_.dtpReportDate->date().toString(kIsoDate);
  closeWithOk();
}

// ---------------------------------------------------------------- frmSelectDateRangeBank

bool frmSelectDateRangeBank::show(QString& StartDate, QString& EndDate) {
  startDate_ = StartDate;
  endDate_ = EndDate;
  if (!showForResult()) return false;
  StartDate = startDate_;
  EndDate = endDate_;
  return true;
}

bool frmSelectDateRangeBank::ShowDialog(QString& StartDate, QString& EndDate, qint16& BankID) {
  if (!show(StartDate, EndDate)) return false;
  BankID = bank_.bankId;
  return true;
}

bool frmSelectDateRangeBank::ShowDialogCode(QString& StartDate, QString& EndDate, QString& AccountCode) {
  if (!show(StartDate, EndDate)) return false;
  AccountCode = bank_.accountCode;
  return true;
}

void frmSelectDateRangeBank::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Report Date"));
  auto* layout = new QVBoxLayout(w);
  QFormLayout* fields = nullptr;
  dateRangeFrame(w, layout, fields);
  ui_.dtpReportDateStart = NewDatePicker(w, "dtpReportDateStart", QStringLiteral("MM/dd/yyyy"));
  ui_.dtpReportDateEnd = NewDatePicker(w, "dtpReportDateEnd", QStringLiteral("MM/dd/yyyy"));
  fields->addRow(QStringLiteral("Start Date"), ui_.dtpReportDateStart);
  fields->addRow(QStringLiteral("Ending Date"), ui_.dtpReportDateEnd);
  addBankRow(w, fields, ui_.txtBank, ui_.cmdCashInBank);
  const auto buttons = addButtonRow(w, layout, {{0, QStringLiteral("&Ok")}, {1, QStringLiteral("&Cancel")}});
  ui_.cmdOK = buttons[0];
  ui_.cmdCancel = buttons[1];
  noValidation(w, ui_.cmdCancel);
  on(ui_.cmdOK, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOK_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { closeWithCancel(); });
}

void frmSelectDateRangeBank::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpReportDateStart->setDate(Today());
  ui_.dtpReportDateEnd->setDate(Today());
  ui_.dtpReportDateStart->setFocus();
}

void frmSelectDateRangeBank::cmdOK_Click() {
  if (!RequireBank(bank_)) return;
  startDate_ = ui_.dtpReportDateStart->date().toString(kIsoDate);
  endDate_ = ui_.dtpReportDateEnd->date().toString(kIsoDate);
  closeWithOk();
}

// ---------------------------------------------------------------- frmSelectPeriodBank

bool frmSelectPeriodBank::ShowDialog(QString& Period, QString& AccountCode, qint16& BankID) {
  if (!showForResult()) return false;
  Period = period_;
  AccountCode = bank_.accountCode;
  BankID = bank_.bankId;
  return true;
}

void frmSelectPeriodBank::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Report Date"));
  auto* layout = new QVBoxLayout(w);
  QFormLayout* fields = nullptr;
  dateRangeFrame(w, layout, fields);
  addBankRow(w, fields, ui_.txtBank, ui_.cmdCashInBank);
  ui_.dtpReportDate = NewDatePicker(w, "dtpReportDate", QStringLiteral("MMM yyyy"));
  fields->addRow(QStringLiteral("Period"), ui_.dtpReportDate);
  const auto buttons = addButtonRow(w, layout, {{0, QStringLiteral("&Ok")}, {1, QStringLiteral("&Cancel")}});
  ui_.cmdOK = buttons[0];
  ui_.cmdCancel = buttons[1];
  noValidation(w, ui_.cmdCancel);
  on(ui_.cmdOK, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOK_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { closeWithCancel(); });
}

void frmSelectPeriodBank::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpReportDate->setDate(Today());
  ui_.txtBank->setFocus();
}

void frmSelectPeriodBank::cmdOK_Click() {
  if (!RequireBank(bank_)) return;
  period_ = PeriodOf(ui_.dtpReportDate->date());
  closeWithOk();
}

}  // namespace orv::ui::dialogs
