#pragma once
#include <QString>
#include <memory>

#include "platform/forms/Form.h"
#include "platform/reports/Export.h"

class QAction;

namespace orv::reports {
class Document;
class ReportView;
}  // namespace orv::reports

namespace orv::ui {

// The window every report is shown, printed and exported in. Unlike the
// other forms it has no single instance: the report service makes one for
// each report, sets its properties, shows it modally and deletes it once it
// has closed. It shows CurrentReport and releases it on closing.
class frmReportViewer : public forms::Form {
 public:
  frmReportViewer();

  void setShowGroupTree(bool on) { ShowGroupTree_ = on; }
  void setDirectPrint(bool on) { DirectPrint_ = on; }
  void setShowMain(const QString& s) { ShowMain_ = s; }
  void setMainType(const QString& s) { MainType_ = s; }
  void setZoomLevel(int percent) { ZoomLevel_ = percent; }
  void setExportFileReport(bool on) { ExportFileReport_ = on; }
  void setExportQuery(const reports::ExportQuery& q) { ExportQuery_ = q; }
  void setReportCaption(const QString& s) { ReportCaption_ = s; }

 protected:
  void buildControls(QWidget* window) override;
  // With DirectPrint the report goes to the printer and the window unloads
  // before it is shown.
  void Form_Load() override;
  void Form_Unload() override;

 private:
  void fitPage();
  void mnu_export_Click();
  void mnuCSV_Click();
  // The file to write, with `extension` added to a name typed without one;
  // "" when the user cancelled or would not replace an existing file.
  // `onlyExtension`: the file is written in that one format, so a name that
  // says an older form of it (".xls" for ".xlsx") gets the right extension,
  // and *renamed tells the caller.
  QString askFile(const QString& title, const QString& filter, const QString& extension, bool onlyExtension,
                  bool* renamed = nullptr);

  struct Controls {
    QAction* mnu_export = nullptr;
    QAction* mnuCSV = nullptr;
    reports::ReportView* rptViewer = nullptr;
  };
  Controls ui_;

  bool ShowGroupTree_ = false;
  bool DirectPrint_ = false;
  QString ShowMain_;
  QString MainType_;
  int ZoomLevel_ = 100;
  bool ExportFileReport_ = false;
  reports::ExportQuery ExportQuery_;
  QString ReportCaption_;

  std::shared_ptr<const reports::Document> doc_;
  QString lastFile_;  // the save box's last file, for this window only
};

}  // namespace orv::ui
