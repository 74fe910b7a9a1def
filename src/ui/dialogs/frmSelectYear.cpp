/*
 * Asks for a year, proposing the current one, and acts on it according to the task the caller set
 * beforehand. With task 1, OK prints a report and leaves the window open; with any other task it
 * stores the year and closes.
 */
#include "ui/dialogs/frmSelectYear.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/modReports.h"

namespace orv::ui::dialogs {

void frmSelectYear::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Report Year"));
  auto* layout = new QVBoxLayout(w);
  AddYearNote(w, layout);
  auto* frame = new QGroupBox(w);
  frame->setObjectName(QStringLiteral("fraFrame1"));
  auto* fields = new QFormLayout(frame);
  ui_.txtYear = addYearBox(w, fields);
  layout->addWidget(frame);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { cmdOK_Click(); }, QStringLiteral("&Ok"), QStringLiteral("&Cancel"),
                                   QStringLiteral("&Help"));
}

void frmSelectYear::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.txtYear->setText(runtime::today().toString(QStringLiteral("yyyy")));
  ui_.txtYear->setFocus();
}

void frmSelectYear::cmdOK_Click() {
  // Must come first: printComparative turns the text into a number without checking it.
  if (!YearValid(ui_.txtYear)) return;
  if (task_ == 1) {
    printComparative();  // the window stays for another year
    return;
  }
  // Task 1 never gets here, so Year() keeps its earlier value after printing.
  year_ = ui_.txtYear->text().trimmed();
  closeWithOk();
}

// The year's revenue and expenses by department to its December period,
// against the year before.
void frmSelectYear::printComparative() {
  const QString path = ReportPath(QStringLiteral("CompDeptRevenueExpense.rpt"));
  if (!QFileInfo(path).isFile()) {
    forms::MsgBox(QStringLiteral("Cannot view report because the file ") + path + QStringLiteral(" was not found."),
                  forms::vbExclamation);
    return;
  }
  const QString year = ui_.txtYear->text().trimmed();
  // Padding keeps four digits: "2024" gives "2023" and "1000" gives "0999". The report then
  // receives the periods "202412" and "202312".
  const QString before = QStringLiteral("%1").arg(year.toInt() - 1, 4, 10, QLatin1Char('0'));
  const ReportContext& hospital = currentReportContext();
  // The values are passed by position, so their order has to match the report's parameters. The
  // report is opened before the viewer is shown, because the viewer displays the current report.
  OpenMainReport(path, {hospital.hospitalName, hospital.hospitalAddress, year + QStringLiteral("12"), before + QStringLiteral("12"), year, before});
  ShowReportViewer(false, QStringLiteral("Comparative Analysis of Dept Income/Expense"), false, QString(), QString(), 100,
                   false, {});
}

}  // namespace orv::ui::dialogs
