#pragma once
// The shipped layouts in a report folder of their own, as the report
// service finds them while a test runs (header only).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/modReports.h"

namespace orv::test {

struct ShippedReportFolder {
  QTemporaryDir dir;
  ShippedReportFolder() {
    QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
    for (const QString& f : QDir(QStringLiteral(ORV_REPORTS_DIR)).entryList({QStringLiteral("*.rpt")}))
      QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/") + f, dir.filePath(QStringLiteral("Reports/") + f));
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

}  // namespace orv::test
