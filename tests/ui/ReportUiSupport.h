#pragma once
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <functional>

#include "ui/modReports.h"

namespace orv::test {

inline QString uiFixture(const QString& name) { return QStringLiteral(ORV_UI_FIXTURES "/") + name; }

// A report context over an application folder with the test hospital and
// its signatories.
inline ui::ReportContext hospitalContext(const QString& appFolder) {
  ui::ReportContext c;
  c.applicationFolder = appFolder;
  c.hospitalName = QStringLiteral("Saint Luke Hospital");
  c.hospitalAddress = QStringLiteral("Quezon City");
  c.postedBy = QStringLiteral("P. Santos");
  c.verifiedBy = QStringLiteral("V. Reyes");
  c.approvedBy = QStringLiteral("A. Lim");
  return c;
}

// Copies a fixture layout into a report folder under an application folder.
inline QString placeReport(const QString& appFolder, const QString& folder, const QString& fixture, const QString& as) {
  const QString dir = folder.isEmpty() ? appFolder : appFolder + u'/' + folder;
  QDir().mkpath(dir);
  const QString target = dir + u'/' + as;
  QFile::remove(target);
  QFile::copy(uiFixture(fixture), target);
  return target;
}

// Runs `drive` on the report viewer's window once it is shown modally, then
// closes it as the user would. *shown tells whether a viewer showed.
inline void whenViewerShown(std::function<void(QDialog&)> drive, bool* shown = nullptr, int tries = 200) {
  if (shown) *shown = false;
  QTimer::singleShot(tries == 200 ? 0 : 10, [drive = std::move(drive), shown, tries]() mutable {
    auto* v = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (v && v->objectName() != QLatin1String("frmReportViewer")) v = nullptr;
    if (!v) {
      if (tries > 0) whenViewerShown(std::move(drive), shown, tries - 1);
      return;
    }
    if (shown) *shown = true;
    drive(*v);
    v->reject();
  });
}

}  // namespace orv::test
