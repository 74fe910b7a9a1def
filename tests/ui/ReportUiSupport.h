#pragma once
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <functional>

#include "ui/frmReportViewer.h"
#include "ui/modReports.h"

namespace orv::test {

inline QString uiFixture(const QString& name) { return QStringLiteral(ORV_UI_FIXTURES "/") + name; }

// Copies a fixture layout into a report folder under an application folder.
inline QString placeReport(const QString& appFolder, const QString& folder, const QString& fixture, const QString& as) {
  const QString dir = folder.isEmpty() ? appFolder : appFolder + u'/' + folder;
  QDir().mkpath(dir);
  const QString target = dir + u'/' + as;
  QFile::remove(target);
  QFile::copy(uiFixture(fixture), target);
  return target;
}

// Runs `drive` on the report viewer once it is shown modally, then closes it
// as the user would. Returns false when no viewer showed.
inline void whenViewerShown(std::function<void(ui::frmReportViewer&)> drive, bool* shown = nullptr, int tries = 200) {
  if (shown) *shown = false;
  QTimer::singleShot(tries == 200 ? 0 : 10, [drive = std::move(drive), shown, tries]() mutable {
    auto* v = qobject_cast<ui::frmReportViewer*>(QApplication::activeModalWidget());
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
