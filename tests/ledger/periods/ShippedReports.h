#pragma once
// The shipped layouts in a report folder of their own, as the report
// service finds them while a test runs (header only).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ReportUiSupport.h"
#include "platform/reports/ReportView.h"
#include "ui/modReports.h"

namespace orv::test {

struct ShippedReportFolder {
  QTemporaryDir dir;
  ShippedReportFolder() {
    copyLayouts(QStringLiteral(ORV_REPORTS_DIR), dir.filePath(QStringLiteral("Reports")));
    ui::ReportContext c;
    c.applicationFolder = dir.path();
    c.client = QStringLiteral("TEST");
    ui::setReportContext(c);
  }
  ~ShippedReportFolder() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

// What a print showed: its file, caption, values in the layout's order and
// whether the group tree was on.
struct ViewerShown {
  bool shown = false;
  QString file, caption;
  QStringList values;
  bool tree = false;
};

// Catches the next viewer and notes what it shows.
inline void catchViewer(ViewerShown& s) {
  whenViewerShown(
      [&s](QDialog& v) {
        s.caption = v.windowTitle();
        reports::Report* r = ui::CurrentReport();
        s.file = QFileInfo(r->file()).fileName();
        for (int i = 0; i < r->parameterCount(); ++i) s.values << r->parameterValue(i).toString();
        if (auto* view = v.findChild<reports::ReportView*>()) s.tree = view->groupTreeVisible();
      },
      &s.shown);
}

}  // namespace orv::test
