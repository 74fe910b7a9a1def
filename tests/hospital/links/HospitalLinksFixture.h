#pragma once
// The demo hospital with the hospital code links' windows registered, the
// look-ups they use and a user answering from a plan (header only).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "CallRefusal.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "database/LoadedRecord.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/RevenueLinks.h"
#include "hospital/links/codes/Register.h"
#include "hospital/links/payroll/Register.h"
#include "hospital/links/revenue/Register.h"
#include "masters/accounts/Register.h"
#include "platform/runtime/AppError.h"
#include "ui/modReports.h"

namespace orv::test {

// A link as its window opens it: what is stored read before the user edits
// it, so that its save compares.
inline database::LoadedRecord opened(db::Connection& c, const database::RecordPlace& place) {
  return database::LoadedRecord::read(c, {place});
}
inline hospital::RevenueLink opened(db::Connection& c, hospital::RevenueLink l) {
  l.loaded = hospital::revenueLinksLoaded(c, QString()).of({l.revenueID, l.itemID});
  return l;
}
inline hospital::PayrollCodeLink opened(db::Connection& c, hospital::PayrollCodeLink l) {
  l.loaded = hospital::payrollCodeLinks(c, QString()).of({l.code});
  return l;
}
inline hospital::DepartmentLink opened(db::Connection& c, hospital::DepartmentLink l) {
  l.loaded = hospital::departmentLinksLoaded(c, QString()).of({l.code});
  return l;
}
inline QList<hospital::DepartmentLink> opened(db::Connection& c, QList<hospital::DepartmentLink> links) {
  for (hospital::DepartmentLink& l : links) l = opened(c, l);
  return links;
}
inline hospital::PayableNameChanges opened(db::Connection& c, hospital::PayableNameChanges changes) {
  changes.loaded = hospital::payableNamesLoaded(c, QString());
  return changes;
}
inline database::LoadedRecord codeIncomeOpened(db::Connection& c, const QString& code) {
  return hospital::codeIncomesLoaded(c, QString()).of({code});
}
inline database::LoadedRecord itemIncomeOpened(db::Connection& c, const QString& code, const QString& item) {
  return hospital::itemIncomesLoaded(c, QString()).of({code, item});
}

struct HospitalLinksFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  HospitalLinksFixture() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
  }
  ~HospitalLinksFixture() {
    auto& m = forms::instance<app::frmMain>();
    if (m.IsLoaded()) m.Unload();
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  // The windows registered as the program registers them.
  void registerWindows() {
    subsystems::register_masters_accounts();
    subsystems::register_hospital_links_revenue();
    subsystems::register_hospital_links_payroll();
    subsystems::register_hospital_links_codes();
  }
  // The main window as the demo's administrator has it.
  app::frmMain& frame() {
    auto& m = forms::instance<app::frmMain>();
    if (!m.IsLoaded()) {
      registerWindows();
      app::ResetGlobalVariables();
      app::Parameters().LoadParameters();
      app::UserCode = QStringLiteral("E0001");
      app::UserAccess = std::make_unique<app::clsUserAccess>();
      app::UserAccess->LoadSettings(app::UserCode);
      m.Show();
    }
    return m;
  }
  // Chooses File Maintenance › Hospital Links › <entry> and runs `user` on
  // the window it shows, which is closed afterwards when still open.
  void fromMenu(const char* entry, const std::function<void(QWidget*)>& user) {
    app::frmMain& m = frame();
    QAction* a = m.Menu(QString::fromLatin1(entry));
    QVERIFY2(a && a->isEnabled() && a->isVisible(), entry);
    bool ran = false;
    whenModal([&](QWidget* w) {
      ran = true;
      const QPointer<QWidget> window(w);
      user(w);
      if (window) window->close();
    });
    a->trigger();
    QVERIFY2(ran, entry);
  }
  db::Connection& c() { return db.conn(); }

  // The first row of a query, its columns joined by "|"; "<none>" when none.
  // A record as a window loads it before the user edits it.
  database::LoadedRecord loaded(const database::RecordPlace& place) { return database::LoadedRecord::read(c(), {place}); }
  QString row(const QString& sql, const db::Params& params = {}) {
    const db::Recordset rs = c().OpenRecordset(sql, params);
    if (rs.Eof()) return QStringLiteral("<none>");
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Text(i);
    return out.join(u'|');
  }
  // Every row of a query, each as row() gives it, joined by ";".
  QString rows(const QString& sql, const db::Params& params = {}) {
    db::Recordset rs = c().OpenRecordset(sql, params);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList cols;
      for (int i = 0; i < rs.FieldCount(); ++i) cols << rs.Text(i);
      out << cols.join(u'|');
    }
    return out.join(u';');
  }
  int count(const QString& sql, const db::Params& params = {}) { return c().Scalar(sql, params).toInt(); }
};

// The row of a list whose column 0 holds the code; nullptr when none.
inline QTreeWidgetItem* listRow(QWidget* w, const char* list, const QString& code) {
  auto* lvw = find<QTreeWidget>(w, QString::fromLatin1(list));
  for (int i = 0; i < lvw->topLevelItemCount(); ++i)
    if (lvw->topLevelItem(i)->text(0) == code) return lvw->topLevelItem(i);
  return nullptr;
}
// Selects a row of a list as a click does.
inline void selectRow(QWidget* w, const char* list, const QString& code) {
  auto* lvw = find<QTreeWidget>(w, QString::fromLatin1(list));
  QTreeWidgetItem* item = listRow(w, list, code);
  QVERIFY2(item, qPrintable(code));
  lvw->setFocus(Qt::MouseFocusReason);
  lvw->setCurrentItem(item);
  item->setSelected(true);
}
// Opens the row of the set-up list "lvwList" whose code column holds the
// code on the edit tab ("tabAcct" 1), as a click on the row and the tab do.
inline void openListEntry(QWidget* w, const QString& code, int codeColumn = 1) {
  auto* lvw = find<QTreeWidget>(w, QStringLiteral("lvwList"));
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < lvw->topLevelItemCount(); ++i)
    if (lvw->topLevelItem(i)->text(codeColumn) == code) item = lvw->topLevelItem(i);
  QVERIFY2(item, qPrintable(code));
  lvw->setCurrentItem(item);
  find<QTabWidget>(w, QStringLiteral("tabAcct"))->setCurrentIndex(1);
}
inline QAbstractButton* button(QWidget* w, const char* name) { return find<QAbstractButton>(w, QString::fromLatin1(name)); }
inline QLineEdit* box(QWidget* w, const char* name) { return find<QLineEdit>(w, QString::fromLatin1(name)); }
// Types into a box and leaves it with Tab.
inline void typeAndLeave(QWidget* w, const char* name, const QString& text) {
  typeInto(box(w, name), text);
  QTest::keyClick(box(w, name), Qt::Key_Tab);
}

// The shipped layouts in a report folder of their own, as the report
// service finds them while a test runs.
struct HospitalReportFolder {
  QTemporaryDir dir;
  HospitalReportFolder() {
    QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
    for (const char* f : {"ReportRevenueCode.rpt", "ReportPayrollCodes.rpt", "ReportPayrollDepartments.rpt"})
      QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(f),
                  dir.filePath(QStringLiteral("Reports/") + QString::fromLatin1(f)));
    ui::ReportContext rc;
    rc.applicationFolder = dir.path();
    rc.client = QStringLiteral("TEST");
    ui::setReportContext(rc);
  }
  ~HospitalReportFolder() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

}  // namespace orv::test
