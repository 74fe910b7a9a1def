#include "ui/frmReportViewer.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Prompts.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/ReportView.h"
#include "platform/runtime/AppError.h"
#include "ui/modReports.h"

namespace orv::ui {

frmReportViewer::frmReportViewer() : Form(QStringLiteral("frmReportViewer")) {}

void frmReportViewer::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Report Viewer"));
  w->setWindowFlags(w->windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  w->resize(1000, 760);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menu = new QMenuBar(w);
  menu->setObjectName(QStringLiteral("menuBar"));
  ui_.mnu_export = menu->addAction(QStringLiteral("Export to Excel"));
  ui_.mnu_export->setObjectName(QStringLiteral("mnu_export"));
  ui_.mnuCSV = menu->addAction(QStringLiteral("Export to CSV"));
  ui_.mnuCSV->setObjectName(QStringLiteral("mnuCSV"));
  layout->setMenuBar(menu);
  ui_.rptViewer = new reports::ReportView(w);  // named rptViewer
  // Its Print starts from the printer chosen for reports, not the system's default.
  ui_.rptViewer->setPrinter(&ReportPrinter());
  layout->addWidget(ui_.rptViewer, 1);

  on(ui_.mnu_export, &QAction::triggered, QStringLiteral("mnu_export_Click"), [this] { mnu_export_Click(); });
  on(ui_.mnuCSV, &QAction::triggered, QStringLiteral("mnuCSV_Click"), [this] { mnuCSV_Click(); });
}

void frmReportViewer::Form_Load() {
  reports::Report* report = CurrentReport();
  if (!report)
    throw AppError(errObjectNotSet, QStringLiteral("Orvanta.frmReportViewer"), QStringLiteral("Object variable or With block variable not set"));
  doc_ = TakeLaidOutReport();
  if (!doc_) doc_ = std::make_shared<reports::Document>(reports::layoutReport(*report, db::DBConnection()));
  ui_.rptViewer->setDocument(doc_);
  ui_.rptViewer->setGroupTreeVisible(ShowGroupTree_);
  ui_.rptViewer->setGroupTreeEnabled(ShowGroupTree_);
  window()->setWindowTitle(ReportCaption_);
  ui_.mnuCSV->setVisible(ExportFileReport_);
  if (DirectPrint_) {
    ui_.rptViewer->printOn(ReportPrinter());
    Unload();
    return;
  }
  ui_.rptViewer->setZoom(ZoomLevel_);
  fitPage();
}

// The window opens wide enough to show the page's width whole at the zoom
// asked for; where the screen is too narrow for that, it takes the screen's
// width and the page is shown at the zoom that fits it, which the toolbar
// says.
void frmReportViewer::fitPage() {
  QWidget* w = window();
  // The screen's room, as every dialog takes it (1024 by 720 at least),
  // less the window's own frame.
  const QSize room = forms::WindowRoom(w);
  const int needed = ui_.rptViewer->widthFor(ZoomLevel_);
  const int height = std::min(w->height(), room.height());
  if (needed <= room.width()) {
    w->resize(needed, height);
    return;
  }
  w->resize(room.width(), height);
  ui_.rptViewer->setZoom(ui_.rptViewer->zoomToFit(room.width(), ZoomLevel_));
}

void frmReportViewer::Form_Unload() {
  ShowMain_.clear();
  MainType_.clear();
  if (ui_.rptViewer) ui_.rptViewer->setDocument(nullptr);
  doc_.reset();
  ReleaseCurrentReport();
  ui_ = {};
}

QString frmReportViewer::askFile(const QString& title, const QString& filter, const QString& extension,
                                 bool onlyExtension, bool* renamed) {
  QString file = forms::SaveAsBox(title, lastFile_, filter);
  if (file.isEmpty()) return QString();  // cancelled: nothing is written, whatever was chosen before
  const QString suffix = QFileInfo(file).suffix();
  if (suffix.isEmpty()) {
    file += u'.' + extension;
  } else if (onlyExtension && suffix.compare(extension, Qt::CaseInsensitive) != 0) {
    // ".xls" becomes ".xlsx"; any other extension is kept and ".xlsx" added.
    if (extension.startsWith(suffix, Qt::CaseInsensitive)) file.chop(suffix.size());
    else file += u'.';
    file += extension;
    if (renamed) *renamed = true;
  }
  if (QFileInfo::exists(file) &&
      forms::MsgBox(QStringLiteral("%1 already exists.\r\nDo you want to replace it?").arg(QFileInfo(file).fileName()),
                    forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) != forms::vbYes)
    return QString();
  lastFile_ = file;
  return file;
}

// The report as an Excel workbook. The file always gets the workbook's own
// extension: a name typed with another one (such as ".xls", which Excel
// would refuse to open holding a workbook) is changed, and the user is told
// the name written.
void frmReportViewer::mnu_export_Click() {
  bool renamed = false;
  const QString file = askFile(QStringLiteral("Export to Excel"), QStringLiteral("Excel Workbook (*.xlsx);;All Files (*.*)"),
                               QStringLiteral("xlsx"), true, &renamed);
  if (file.isEmpty() || !doc_) return;
  auto out = reports::xlsxWriter(file);
  reports::exportDocument(*doc_, *out);
  if (renamed) forms::MsgBox(QStringLiteral("File saved as ") + file + u'.', forms::vbOKOnly + forms::vbInformation);
}

void frmReportViewer::mnuCSV_Click() {
  const QString file = askFile(QStringLiteral("Export to CSV"),
                               QStringLiteral("Comma Separated Values (*.csv);;All Files (*.*)"), QStringLiteral("csv"), false);
  if (file.isEmpty()) return;
  auto out = reports::csvWriter(file);
  reports::exportQuery(db::DBConnection(), ExportQuery_, *out);
  forms::MsgBox(QStringLiteral("File saved as ") + file + u'.', forms::vbOKOnly + forms::vbInformation);
}

}  // namespace orv::ui
