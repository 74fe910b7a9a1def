#include "ui/frmReportViewer.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrinter>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/ReportView.h"
#include "platform/runtime/AppError.h"
#include "ui/modReports.h"

namespace orv::ui {
namespace {
// The form's error box: the description with the handler's location.
void showApplicationError(const char* procedure, int line) {
  const AppError e = AppError::withLocation(currentError(), QStringLiteral("frmReportViewer"),
                                            QString::fromLatin1(procedure), line);
  forms::MsgBox(e.description(), forms::vbExclamation, QStringLiteral("Application Error"));
}
}  // namespace

frmReportViewer::frmReportViewer(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmReportViewer"));
  setWindowTitle(QStringLiteral("Report Viewer"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  resize(1000, 760);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menu_ = new QMenuBar(this);
  menu_->setObjectName(QStringLiteral("menuBar"));
  mnu_export_ = menu_->addAction(QStringLiteral("Export to Excel"));
  mnu_export_->setObjectName(QStringLiteral("mnu_export"));
  mnuCSV_ = menu_->addAction(QStringLiteral("Export to CSV"));
  mnuCSV_->setObjectName(QStringLiteral("mnuCSV"));
  connect(mnu_export_, &QAction::triggered, this, &frmReportViewer::mnu_export_Click);
  connect(mnuCSV_, &QAction::triggered, this, &frmReportViewer::mnuCSV_Click);
  layout->setMenuBar(menu_);
  rptViewer_ = new reports::ReportView(this);
  layout->addWidget(rptViewer_, 1);
}

frmReportViewer::~frmReportViewer() { Form_Unload(); }

bool frmReportViewer::Form_Load() {
  try {
    reports::Report* report = CurrentReport();
    if (!report)
      throw AppError(errObjectNotSet, QStringLiteral("Orvanta.frmReportViewer"), QStringLiteral("Object variable or With block variable not set"));
    doc_ = std::make_shared<reports::Document>(reports::layoutReport(*report, db::DBConnection()));
    rptViewer_->setDocument(doc_);
    rptViewer_->setGroupTreeVisible(ShowGroupTree_);
    rptViewer_->setGroupTreeEnabled(ShowGroupTree_);
    setWindowTitle(ReportCaption_);
    mnuCSV_->setVisible(ExportFileReport_);
    if (DirectPrint_) {
      reports::printDocument(*doc_, ReportPrinter());
      return false;
    }
    rptViewer_->setZoom(ZoomLevel_);
    return true;
  } catch (...) {
    showApplicationError("Form_Load", __LINE__);
    return false;
  }
}

void frmReportViewer::showModal() {
  if (Form_Load()) exec();
  Form_Unload();
}

void frmReportViewer::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  ShowMain_.clear();
  MainType_.clear();
  rptViewer_->setDocument(nullptr);
  doc_.reset();
  ReleaseCurrentReport();
}

QString frmReportViewer::askFile(const QString& title, const QString& filter, const QString& extension) {
  QString file = forms::SaveAsBox(title, lastFile_, filter);
  if (file.isEmpty()) return QString();  // cancelled: nothing is written, whatever was chosen before
  if (QFileInfo(file).suffix().isEmpty()) file += u'.' + extension;
  if (QFileInfo::exists(file) &&
      forms::MsgBox(QStringLiteral("%1 already exists.\r\nDo you want to replace it?").arg(QFileInfo(file).fileName()),
                    forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) != forms::vbYes)
    return QString();
  lastFile_ = file;
  return file;
}

void frmReportViewer::mnu_export_Click() {
  try {
    const QString file = askFile(QStringLiteral("Export to Excel"),
                                 QStringLiteral("Excel Files (*.xlsx);;All Files (*.*)"), QStringLiteral("xlsx"));
    if (file.isEmpty() || !doc_) return;
    auto out = reports::xlsxWriter(file);
    reports::exportDocument(*doc_, *out);
  } catch (...) {
    showApplicationError("mnu_export_Click", __LINE__);
  }
}

void frmReportViewer::mnuCSV_Click() {
  try {
    const QString file = askFile(QStringLiteral("Export to CSV"),
                                 QStringLiteral("Comma Separated Values (*.csv);;All Files (*.*)"), QStringLiteral("csv"));
    if (file.isEmpty()) return;
    auto out = reports::csvWriter(file);
    reports::exportQuery(db::DBConnection(), ExportQuery_, *out);
    forms::MsgBox(QStringLiteral("File saved as ") + file + u'.', forms::vbOKOnly + forms::vbInformation);
  } catch (...) {
    showApplicationError("mnuCSV_Click", __LINE__);
  }
}

}  // namespace orv::ui
