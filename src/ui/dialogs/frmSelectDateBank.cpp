/*
 * Runs three dialogs that ask for a bank together with a day, a day range or a month. Each shows
 * itself through showForResult, and its OK handler first requires a bank, then turns the picker
 * values into text members and closes. Only then does the ShowDialog call copy those members and
 * the fields of bank_ to the caller, so a cancelled dialog leaves the caller's variables
 * untouched. The window frame, the bank row and the OK handling are built alike in all three.
 */
#include "ui/dialogs/frmSelectDateBank.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Fields.h"
#include "platform/runtime/Clock.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

namespace {
// The form in which days go back, unlike the one on screen: 5 March 2024 shows as 03/05/2024 and
// returns as "2024-03-05".
const QString kIsoDate = QStringLiteral("yyyy-MM-dd");

// The window of the three bank dialogs: its caption and the frame of its
// fields.
QFormLayout* dateRangeFrame(QWidget* w, QVBoxLayout*& layout) {
  w->setWindowTitle(QStringLiteral("Select Report Date"));
  // Handed back through the reference, because the caller still has to add the option buttons
  // below the frame.
  layout = new QVBoxLayout(w);
  auto* frame = new QGroupBox(QStringLiteral("Date Range"), w);
  auto* fields = new QFormLayout(frame);
  layout->addWidget(frame);
  return fields;
}
}  // namespace

// ---------------------------------------------------------------- frmSelectDateBank

bool frmSelectDateBank::ShowDialog(QString& ReportDate, qint16& BankID, QString& BankName, QString& AccountCode) {
  // The date handed in is not proposed, as Form_Load sets the picker to today; OK overwrites this
  // copy.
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
  QVBoxLayout* layout = nullptr;
  QFormLayout* fields = dateRangeFrame(w, layout);
  ui_.dtpReportDate = forms::NewDatePicker(w, "dtpReportDate", QStringLiteral("MM/dd/yyyy"));
  fields->addRow(QStringLiteral("Ending Date"), ui_.dtpReportDate);
  addBankRow(w, fields, ui_.txtBank, ui_.cmdCashInBank);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { cmdOK_Click(); });
}

void frmSelectDateBank::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpReportDate->setDate(runtime::today());
  ui_.dtpReportDate->setFocus();
}

void frmSelectDateBank::cmdOK_Click() {
  // Without a bank the dialog stays open and reportDate_ is not touched.
  if (!RequireBank(bank_)) return;
  reportDate_ = ui_.dtpReportDate->date().toString(kIsoDate);
  closeWithOk();
}

// ---------------------------------------------------------------- frmSelectDateRangeBank

bool frmSelectDateRangeBank::show(QString& StartDate, QString& EndDate) {
  // Shared by both public calls, which differ only in the bank field they copy afterwards. The
  // pickers open on today whatever dates come in.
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
  QVBoxLayout* layout = nullptr;
  QFormLayout* fields = dateRangeFrame(w, layout);
  ui_.dtpReportDateStart = forms::NewDatePicker(w, "dtpReportDateStart", QStringLiteral("MM/dd/yyyy"));
  ui_.dtpReportDateEnd = forms::NewDatePicker(w, "dtpReportDateEnd", QStringLiteral("MM/dd/yyyy"));
  fields->addRow(QStringLiteral("Start Date"), ui_.dtpReportDateStart);
  fields->addRow(QStringLiteral("Ending Date"), ui_.dtpReportDateEnd);
  addBankRow(w, fields, ui_.txtBank, ui_.cmdCashInBank);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { cmdOK_Click(); });
}

void frmSelectDateRangeBank::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpReportDateStart->setDate(runtime::today());
  ui_.dtpReportDateEnd->setDate(runtime::today());
  ui_.dtpReportDateStart->setFocus();
}

void frmSelectDateRangeBank::cmdOK_Click() {
  if (!RequireBank(bank_)) return;
  // The order is not checked: 31 May as start and 1 May as end go back just so, and the caller has
  // to cope with it.
  startDate_ = ui_.dtpReportDateStart->date().toString(kIsoDate);
  endDate_ = ui_.dtpReportDateEnd->date().toString(kIsoDate);
  closeWithOk();
}

// ---------------------------------------------------------------- frmSelectPeriodBank

bool frmSelectPeriodBank::ShowDialog(QString& Period, QString& AccountCode, qint16& BankID) {
  // Nothing is taken from the caller's Period beforehand; it serves for the answer alone.
  if (!showForResult()) return false;
  Period = period_;
  AccountCode = bank_.accountCode;
  BankID = bank_.bankId;
  return true;
}

void frmSelectPeriodBank::buildControls(QWidget* w) {
  ui_ = {};
  QVBoxLayout* layout = nullptr;
  QFormLayout* fields = dateRangeFrame(w, layout);
  addBankRow(w, fields, ui_.txtBank, ui_.cmdCashInBank);
  ui_.dtpReportDate = forms::NewDatePicker(w, "dtpReportDate", QStringLiteral("MMM yyyy"));
  fields->addRow(QStringLiteral("Period"), ui_.dtpReportDate);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { cmdOK_Click(); });
}

void frmSelectPeriodBank::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpReportDate->setDate(runtime::today());
  ui_.txtBank->setFocus();
}

void frmSelectPeriodBank::cmdOK_Click() {
  if (!RequireBank(bank_)) return;
  // The picker shows month and year but holds a full date; PeriodOf keeps the month, so 17 March
  // 2024 gives "202403".
  period_ = PeriodOf(ui_.dtpReportDate->date());
  closeWithOk();
}

}  // namespace orv::ui::dialogs
