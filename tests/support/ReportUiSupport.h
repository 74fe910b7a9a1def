#pragma once
// The report-viewer drivers the report and window tests share (header only).
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <filesystem>
#include <functional>

#include "ModalWatch.h"

#include "ui/modReports.h"

namespace orv::test {

// Copies the layouts of `from` that match `filters` into the folder `to`
// (made when missing). A plain copy: QFile::copy writes each file through a
// temporary one and waits for the disk, which for the two hundred shipped
// layouts is most of a test's own time.
inline void copyLayouts(const QString& from, const QString& to,
                        const QStringList& filters = {QStringLiteral("*.rpt")}) {
  QDir().mkpath(to);
  const std::filesystem::path target = to.toStdString();
  for (const QString& f : QDir(from).entryList(filters, QDir::Files)) {
    std::error_code e;
    std::filesystem::copy_file((from + u'/' + f).toStdString(), target / f.toStdString(),
                               std::filesystem::copy_options::overwrite_existing, e);
    if (e) QTest::qFail(qPrintable(QStringLiteral("Cannot copy the layout %1: %2").arg(f, QString::fromStdString(e.message()))),
                        __FILE__, __LINE__);
  }
}

#ifdef ORV_UI_FIXTURES
// A layout of the report tests' own fixtures (ORV_UI_FIXTURES names their
// folder in the test program that has them).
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
// A fixture never takes the name of a layout the program ships: it would
// hide that layout from the test (and a missing one from view).
inline QString placeReport(const QString& appFolder, const QString& folder, const QString& fixture, const QString& as) {
#ifdef ORV_REPORTS_DIR
  if (QFile::exists(QStringLiteral(ORV_REPORTS_DIR "/") + as)) {
    QTest::qFail(qPrintable(QStringLiteral("The fixture %1 takes the shipped layout name %2").arg(fixture, as)), __FILE__,
                 __LINE__);
    return QString();
  }
#endif
  const QString dir = folder.isEmpty() ? appFolder : appFolder + u'/' + folder;
  QDir().mkpath(dir);
  const QString target = dir + u'/' + as;
  QFile::remove(target);
  QFile::copy(uiFixture(fixture), target);
  return target;
}
#endif

namespace detail {
// Each watch gets the next number; a watch whose number is no longer the
// latest stops looking, so a watch for a viewer that never showed cannot
// fire later into the next print's viewer (its captures are gone by then).
inline int& viewerWatch() {
  static int latest = 0;
  return latest;
}
}  // namespace detail

// Runs `drive` on the report viewer's window once it is shown modally, then
// closes it as the user would. *shown tells whether a viewer showed. The
// watch keeps looking until the test that set it ends, `timeoutMs` passes, or
// the next watch is set: set a new watch before each print.
inline void whenViewerShown(std::function<void(QDialog&)> drive, bool* shown = nullptr,
                            int timeoutMs = kModalPatienceMs) {
  if (shown) *shown = false;
  const int watch = ++detail::viewerWatch();
  watchModal(
      [watch](QWidget* w) {
        return watch == detail::viewerWatch() && w->objectName() == QLatin1String("frmReportViewer") &&
               qobject_cast<QDialog*>(w);
      },
      [drive = std::move(drive), shown, watch](QWidget* w) {
        if (watch != detail::viewerWatch()) return;
        ++detail::viewerWatch();  // done: nothing of this watch runs again
        if (shown) *shown = true;
        const QPointer<QDialog> v(qobject_cast<QDialog*>(w));
        drive(*v);
        if (v) v->reject();
      },
      timeoutMs);
}

}  // namespace orv::test
