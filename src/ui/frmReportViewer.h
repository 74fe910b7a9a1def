#pragma once
#include <QDialog>
#include <memory>

#include "platform/reports/Export.h"

class QAction;
class QMenuBar;

namespace orv::reports {
class Document;
class ReportView;
}  // namespace orv::reports

namespace orv::ui {

// The window every report is shown, printed and exported in. A new one is
// made for each report; it shows CurrentReport and releases it on closing.
class frmReportViewer : public QDialog {
  Q_OBJECT
 public:
  explicit frmReportViewer(QWidget* parent = nullptr);
  ~frmReportViewer() override;

  void setShowGroupTree(bool on) { ShowGroupTree_ = on; }
  void setDirectPrint(bool on) { DirectPrint_ = on; }
  void setShowMain(const QString& s) { ShowMain_ = s; }
  void setMainType(const QString& s) { MainType_ = s; }
  void setZoomLevel(int percent) { ZoomLevel_ = percent; }
  void setExportFileReport(bool on) { ExportFileReport_ = on; }
  void setExportQuery(const reports::ExportQuery& q) { ExportQuery_ = q; }
  void setReportCaption(const QString& s) { ReportCaption_ = s; }

  // Loads the report and shows the window modally; returns when it closes.
  // With DirectPrint the report goes to the printer and nothing is shown.
  void showModal();

  reports::ReportView* viewer() const { return rptViewer_; }
  const reports::Document* document() const { return doc_.get(); }

  void mnu_export_Click();
  void mnuCSV_Click();

 private:
  bool Form_Load();
  void Form_Unload();
  // The file to write, or "" when the user cancelled or would not replace it.
  QString askFile(const QString& title, const QString& filter, const QString& extension);

  bool ShowGroupTree_ = false;
  bool DirectPrint_ = false;
  QString ShowMain_;
  QString MainType_;
  int ZoomLevel_ = 100;
  bool ExportFileReport_ = false;
  reports::ExportQuery ExportQuery_;
  QString ReportCaption_;

  QMenuBar* menu_ = nullptr;
  QAction* mnu_export_ = nullptr;
  QAction* mnuCSV_ = nullptr;
  reports::ReportView* rptViewer_ = nullptr;
  std::shared_ptr<const reports::Document> doc_;
  QString lastFile_;
  bool unloaded_ = false;
};

}  // namespace orv::ui
