/*
 * Prints a voucher, check register or AR income report for a range of days. ShowDialog stores the
 * option and shows the form modally, Form_Load puts one date in both pickers, and OK hands the
 * option and the two dates to printOf. That function is static, so it reads nothing from the
 * dialog; it returns the file, values, caption and error procedure as one record, which
 * cmdOK_Click opens in the viewer. An option printOf does not know gives an empty file name, and
 * OK then does nothing.
 */
#include "ledger/periods/frmRepDate.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "ui/modReports.h"

namespace orv::ledger::periods {

namespace {
// The program's short date.
const QString kRepDateShort = QStringLiteral("MM/dd/yyyy");
}  // namespace

frmRepDate::frmRepDate() : Form(QStringLiteral("frmRepDate")) {}

qint16 frmRepDate::ShowDialog(qint16 Option) {
  // Stored before ShowModal, because OK reads it while the dialog is up.
  option_ = Option;
  Unload();  // each showing starts again from the server's date
  ShowModal();
  return 0;
}

void frmRepDate::buildControls(QWidget* w) {
  // Drops the pointers of an earlier build before the new widgets are stored.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Enter Report Date"));
  auto* layout = new QVBoxLayout(w);
  auto* range = forms::NewControl<QGroupBox>(w, "fraFrame1");
  range->setTitle(QStringLiteral("Date Range"));
  auto* grid = new QGridLayout(range);
  grid->addWidget(new QLabel(QStringLiteral("Starting Date"), range), 0, 0);
  ui_.dtpStart = forms::NewDatePicker(w, "dtpStart", kRepDateShort);
  grid->addWidget(ui_.dtpStart, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Ending Date"), range), 1, 0);
  ui_.dtpEnd = forms::NewDatePicker(w, "dtpEnd", kRepDateShort);
  grid->addWidget(ui_.dtpEnd, 1, 1);
  layout->addWidget(range);
  auto* messages = forms::NewControl<QGroupBox>(w, "fraFrame2");
  messages->setTitle(QStringLiteral("Messages"));
  auto* note = new QVBoxLayout(messages);
  auto* label = new QLabel(
      QStringLiteral("NOTE: The Date Entered Determines the date of transaction to be  included in the report."),
      messages);
  label->setObjectName(QStringLiteral("lblLabel1"));
  label->setWordWrap(true);
  note->addWidget(label);
  layout->addWidget(messages);
  auto* buttons = new QHBoxLayout;
  const char* captions[3] = {"&Ok", "&Cancel", "&Help"};
  for (int i = 0; i < 3; ++i) {
    // The object names come out as cmdOption(0) to cmdOption(2). The byte array behind constData
    // lives until the end of this statement, so the pointer must not be kept.
    ui_.cmdOption[i] = forms::NewButton(w, QStringLiteral("cmdOption(%1)").arg(i).toLatin1().constData(),
                                        QString::fromLatin1(captions[i]));
    buttons->addWidget(ui_.cmdOption[i]);
  }
  layout->addLayout(buttons);
  ui_.cmdOption[1]->setShortcut(QKeySequence(Qt::Key_Escape));
  ui_.cmdOption[2]->setEnabled(false);  // Help has no action

  forms::EnterMovesOn(ui_.dtpStart);
  forms::EnterMovesOn(ui_.dtpEnd);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.dtpEnd, [this](bool& cancel) { dtpEnd_Validate(cancel); });
  // Cancel is exempt from the range check, so a reversed range does not hold the user in the
  // dialog.
  ui_.validation->setCausesValidation(ui_.cmdOption[1], false);
  on(ui_.cmdOption[0], &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOK_Click(); });
  on(ui_.cmdOption[1], &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
}

void frmRepDate::Form_Load() {
  // Read once, so both pickers get the same day even when midnight falls between the two calls.
  const QDate today = app::ServerDate().date();
  ui_.dtpStart->setDate(today);
  ui_.dtpEnd->setDate(today);
  ui_.dtpStart->setFocus();
}

// Only the end picker is checked: a start moved after the end prints its
// empty range.
void frmRepDate::dtpEnd_Validate(bool& cancel) {
  // The test is strict, so a range of one day passes: 03/05 to 03/05 is accepted, while 03/05 to
  // 03/04 is refused and the focus stays.
  if (ui_.dtpEnd->date() < ui_.dtpStart->date()) {
    forms::MsgBox(QStringLiteral("Please enter a greater value for Ending Period."), forms::vbExclamation);
    cancel = true;
  }
}

frmRepDate::Print frmRepDate::printOf(qint16 option, const QDate& start, const QDate& end) {
  Print p;
  switch (option) {
    case 8: p = {QStringLiteral("APVDaily.rpt"), {}, QStringLiteral("AP Vouchers - Daily"), QStringLiteral("rptAPVDaily")}; break;
    case 31:
      // The parameter chooses between two layouts of the same register: "2" takes the Ver2 file,
      // any other value the plain one. Caption and procedure are the same for both.
      p = {app::Parameters().ChkRegisterDateVersion() == QLatin1String("2") ? QStringLiteral("ChkRegisterDate_Ver2.rpt")
                                                                            : QStringLiteral("ChkRegisterDate.rpt"),
           {},
           QStringLiteral("Check Register Per Day"),
           QStringLiteral("rptChkRegisterDate")};
      break;
    case 103: p = {QStringLiteral("CVDaily.rpt"), {}, QStringLiteral("Check Vouchers - Daily"), QStringLiteral("rptCVDaily")}; break;
    case 70: p = {QStringLiteral("ARIncomeDetailedIn.rpt"), {}, QStringLiteral("AR Income Detailed - Inpatient"),
           QStringLiteral("rptARIncomeDetailedIn")}; break;
    case 71:
      p = {QStringLiteral("ARIncomeDetailedOut.rpt"), {}, QStringLiteral("AR Income Detailed - Outpatient"),
           QStringLiteral("rptARIncomeDetailedOut")};
      break;
    case 72: p = {QStringLiteral("ARIncomeSummary.rpt"), {}, QStringLiteral("AR Income Summary"), QStringLiteral("rptARIncomeSummary")}; break;
    // Returns before the values are filled, so the whole record is empty; the caller tests the
    // file name.
    default: return p;
  }
  // The reports share this list and take it by position, so its order must hold: company, address,
  // range text, first day, last day. For 5 to 9 March 2024 the last three are "From 03/05/2024 To
  // 03/09/2024", "2024-03-05" and "2024-03-09".
  p.values = {app::Company, app::Address1,
              QStringLiteral("From ") + start.toString(kRepDateShort) + QStringLiteral(" To ") +
                  end.toString(kRepDateShort),
              start.toString(Qt::ISODate), end.toString(Qt::ISODate)};
  return p;
}

void frmRepDate::cmdOK_Click() {
  // Ends the click before the dates are read when the field check fails.
  if (!ui_.validation->validateActive()) return;
  const Print p = printOf(option_, ui_.dtpStart->date(), ui_.dtpEnd->date());
  if (p.file.isEmpty()) return;
  // A report's error is told and the dialog stays open.
  forms::RunHandler(name(), p.procedure, [&] {
    ui::OpenMainReport(ui::ReportPath(p.file), p.values);
    ui::ShowReportViewer(false, p.caption, false, QString(), QString(), 100, false, {});
  });
}

}  // namespace orv::ledger::periods
