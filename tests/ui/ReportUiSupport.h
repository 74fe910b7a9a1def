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
// closes it as the user would. *shown tells whether a viewer showed; it is
// cleared once, by the first call: the retries keep looking for up to two
// seconds, after the caller's `shown` may be gone.
inline void whenViewerShown(std::function<void(QDialog&)> drive, bool* shown = nullptr, int tries = 200) {
  if (shown && tries == 200) *shown = false;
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
