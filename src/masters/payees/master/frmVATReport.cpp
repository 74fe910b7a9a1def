/*
 * Produces the VAT purchases report of one month or quarter. Open settles the period, end date and
 * heading before the window is shown, because loading depends on them. Form_Load then has the
 * database prepare the rows under an employee code, and LoadData reads them back under the same
 * code and builds the data text and its list of problems. Printing passes that code and the
 * heading to a report, while saving writes the text already held in data_.
 */
#include "masters/payees/master/frmVATReport.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/modPeriods.h"
#include "app/module1.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/clsCurrentUser.h"
#include "ui/dialogs/frmSelectPeriod.h"
#include "ui/modReports.h"

namespace orv::masters {

namespace {
// No is the default button, so pressing Enter without reading the question neither saves a file
// with problems nor replaces an existing one.
const int kQuestion = forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2;
}  // namespace

frmVATReport::frmVATReport() : Form(QStringLiteral("frmVATReport")) {}

// A code given through setEmployeeCode wins over the signed-in user's; with neither, the result is
// empty. Preparing, reading and printing must all use this one function, or they would address
// different sets of rows.
QString frmVATReport::employee() const {
  if (!employeeCode_.isEmpty()) return employeeCode_;
  return app::CurrentUser ? app::CurrentUser->EmployeeCode() : QString();
}

bool frmVATReport::Open(QWidget* parent) {
  if (range_ != QStringLiteral("QUARTER")) {
    // period_ goes in as the month to propose and is read afterwards as the month chosen. On
    // cancel the end date and heading stay as they were.
    if (!forms::instance<ui::dialogs::frmSelectPeriod>().ShowDialog(period_)) return false;
    endDate_ = app::GetPeriodEndDate(period_);
    endDateText_ = endDate_.toString(QStringLiteral("yyyy-MM-dd"));
    heading_ = QStringLiteral("For Month Ending ") + endDateText_;
  } else {
    auto& dialog = forms::instance<ui::dialogs::frmSelectQuarter>();
    dialog.ShowModal();
    if (!dialog.Valid()) return false;
    year_ = dialog.Year().toInt();
    quarter_ = dialog.Quarter();
    // Takes the first day of the quarter's last month, goes one month on and one day back, which
    // avoids any table of month lengths: quarter 1 of 2024 goes from 1 March to 1 April to 31
    // March.
    endDate_ = QDate(year_, quarter_ * 3, 1).addMonths(1).addDays(-1);
    // For a quarter the text used in the heading and the data comes from QuarterReportDate;
    // endDate_ itself serves only to name the saved file.
    endDateText_ = vat::QuarterReportDate(quarter_, year_);
    heading_ = QStringLiteral("For Quarter Ending ") + endDateText_;
  }
  ShowModal(parent);
  return true;
}

void frmVATReport::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Report"));
  w->resize(760, 460);
  auto* layout = new QVBoxLayout(w);
  ui_.tabSSTab1 = forms::NewControl<QTabWidget>(w, "tabSSTab1");
  for (QPlainTextEdit** box : {&ui_.txtData, &ui_.txtProblem}) {
    *box = new QPlainTextEdit(w);
    (*box)->setReadOnly(true);
    (*box)->setLineWrapMode(QPlainTextEdit::NoWrap);
  }
  ui_.txtData->setObjectName(QStringLiteral("txtData"));
  ui_.txtProblem->setObjectName(QStringLiteral("txtProblem"));
  ui_.tabSSTab1->addTab(ui_.txtData, QStringLiteral("Downloaded Data"));
  ui_.tabSSTab1->addTab(ui_.txtProblem, QStringLiteral("Data Problems"));
  layout->addWidget(ui_.tabSSTab1);
  auto* row = new QHBoxLayout;
  ui_.cmdPrint = forms::NewButton(w, "cmdPrint", QStringLiteral("&Print"));
  ui_.cmdPrintDetails = forms::NewButton(w, "cmdPrintDetails", QStringLiteral("&Print Details"));
  ui_.cmdDownload = forms::NewButton(w, "cmdDownload", QStringLiteral("&Save to Disk"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  row->addStretch();
  for (QPushButton* b : {ui_.cmdPrint, ui_.cmdPrintDetails, ui_.cmdDownload, ui_.cmdClose}) row->addWidget(b);
  layout->addLayout(row);
  on(ui_.cmdPrint, &QPushButton::clicked, QStringLiteral("cmdPrint_Click"),
     [this] { Print(QStringLiteral("ReportVAT.rpt")); });
  on(ui_.cmdPrintDetails, &QPushButton::clicked, QStringLiteral("cmdPrintDetails_Click"),
     [this] { Print(QStringLiteral("ReportVAT_PALQU.rpt")); });
  on(ui_.cmdDownload, &QPushButton::clicked, QStringLiteral("cmdDownload_Click"), [this] { cmdDownload_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
}

void frmVATReport::Form_Load() {
  // Cleared first because LoadData returns early when there are no rows, which would otherwise
  // leave the text of an earlier load in data_.
  data_.clear();
  hasRegistration_ = false;
  registration_ = {};
  forms::Hourglass busy;
  // This call has to come before LoadData: spReport_VAT is given only the employee code, not the
  // period, so it depends on what was prepared here.
  if (range_ != QStringLiteral("QUARTER"))
    app::DBConnection().Call(QStringLiteral("spLoad_VATMonthly"), {employee(), period_, QString()});
  else
    app::DBConnection().Call(QStringLiteral("spLoad_VATQuarterly"), {employee(), year_, quarter_, QString()});
  LoadData();
}

void frmVATReport::LoadData() {
  db::Connection& c = app::DBConnection();
  const db::Recordset reg = c.OpenRecordset(QStringLiteral("SELECT * FROM tbBIRRegistration"));
  // A missing registration does not stop loading or printing. The flag is kept for
  // cmdDownload_Click, where RegistrationProblem decides whether the file may be saved.
  hasRegistration_ = !reg.Eof();
  if (hasRegistration_) {
    const auto t = [&](const char* f) { return reg.Text(QString::fromLatin1(f)); };
    registration_ = {t("TIN"),       t("RegisteredName"), t("LastName"), t("FirstName"), t("MiddleName"),
                     t("TradeName"), t("Address1"),       t("Address2"), t("RDOCode")};
  }
  QList<vat::PayeeRow> rows;
  // Columns are taken by position, 1 to 9, the last two as money. The procedure's column order and
  // the field order of PayeeRow must stay in step, as no names tie them together.
  for (db::Recordset rs = c.Call(QStringLiteral("spReport_VAT"), {employee()}); !rs.Eof(); rs.MoveNext())
    rows << vat::PayeeRow{rs.Text(1), rs.Text(2), rs.Text(3), rs.Text(4), rs.Text(5), rs.Text(6), rs.Text(7),
                          rs.Money(8), rs.Money(9)};
  // Without rows there is nothing to save, so only that button is disabled; both text boxes stay
  // as built and the print buttons remain usable.
  if (rows.isEmpty()) {
    ui_.cmdDownload->setEnabled(false);
    return;
  }
  const vat::DataText text = vat::BuildDataText(registration_, rows, endDateText_);
  data_ = text.text;
  ui_.txtData->setPlainText(data_);
  // One problem to a line. cmdDownload_Click takes any text in this box as the sign that it must
  // ask before saving.
  ui_.txtProblem->setPlainText(text.problems.join(QStringLiteral("\r\n")));
}

// Both layouts get the same four parameters in the same order, so a new layout opened through here
// has to accept them too.
void frmVATReport::Print(const QString& file) {
  ui::OpenMainReport(ui::ReportPath(file), {employee(), app::Company, app::Address1, heading_});
  ui::ShowReportViewer(false, QStringLiteral("VAT Report"), false, QString(), QString(), 100, false, {});
}

// The file is written whole or not at all (QSaveFile), only after the user
// chose where and agreed to replace an existing one.
void frmVATReport::cmdDownload_Click() {
  // Comes before any question, so the user is not asked to decide about a file that would be
  // refused anyway. An empty text means there is no objection.
  const QString refusal = vat::RegistrationProblem(hasRegistration_, registration_);
  if (!refusal.isEmpty()) {
    forms::MsgBox(refusal, forms::vbExclamation);
    return;
  }
  if (!ui_.txtProblem->toPlainText().isEmpty()) {
    // Brings the problem list to the front, so that the user can see what the question is about.
    ui_.tabSSTab1->setCurrentIndex(1);
    if (forms::MsgBox(QStringLiteral("There are problems encountered while processing the report. Do you still want to "
                                     "continue to save the report to disk?"),
                      kQuestion) != forms::vbYes)
      return;
  }
  const QString base = baseFolder_.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                           : baseFolder_;
  // "BIR" is added below a folder set through setBaseFolder as well, not just below the documents
  // folder. It is created before the dialog opens so that the proposed path exists; mkpath also
  // succeeds when the folder is already there.
  const QString folder = QDir(base).filePath(QStringLiteral("BIR"));
  QDir().mkpath(folder);
  const QString path = forms::SaveAsBox(QStringLiteral("Save to Disk"),
                                        QDir(folder).filePath(vat::DataFileName(registration_, endDate_)),
                                        QStringLiteral("Data files (*.DAT);;All files (*)"));
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path) &&
      forms::MsgBox(QStringLiteral("A file has already been created for this report. Overwrite the existing file?"),
                    kQuestion) != forms::vbYes)
    return;
  QSaveFile out(path);
  const QByteArray bytes = data_.toLatin1();
  // The steps run from left to right and stop at the first failure, and a short write counts as
  // one. Until commit succeeds, a file already at this path keeps its old content.
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    forms::MsgBox(QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), out.errorString()),
                  forms::vbExclamation);
    return;
  }
  forms::MsgBox(QStringLiteral("The report has been saved to ") + QDir::toNativeSeparators(path) + u'.',
                forms::vbInformation);
}

}  // namespace orv::masters
