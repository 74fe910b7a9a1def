#pragma once
// The demo hospital with the link windows registered, the look-ups they use
// and a user answering from a plan; the windows are opened from the main
// window's File Maintenance › Hospital Links entries (header only).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "CallRefusal.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "SetupWindowDriver.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "links/inventory/setup/Register.h"
#include "links/inventory/setup/frmBuildFixedAssetCategory.h"
#include "links/inventory/setup/frmBuildFixedAssetDepartment.h"
#include "links/inventory/setup/frmBuildFixedAssetMajorCategory.h"
#include "links/inventory/setup/frmBuildInvClass.h"
#include "links/inventory/setup/frmBuildInvClassMatrix.h"
#include "links/inventory/setup/frmBuildInvLocation.h"
#include "links/inventory/setup/frmBuildSupplier.h"
#include "links/inventory/setup/frmBuildSupplierFA.h"
#include "masters/accounts/Register.h"
#include "masters/payees/Register.h"
#include "platform/runtime/AppError.h"
#include "ui/LinkSetupForm.h"
#include "ui/modReports.h"

namespace orv::test {

inline const QString kLinkChanged = QStringLiteral("This record was changed by another user. Cancel to see the changes.");

struct LinksFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  LinksFixture() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    subsystems::register_masters_accounts();
    subsystems::register_masters_payees();
    subsystems::register_links_inventory_setup();
  }
  ~LinksFixture() {
    unloadAll();
    auto& m = forms::instance<app::frmMain>();
    if (m.IsLoaded()) m.Unload();
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  static void unloadAll() {
    forms::instance<links::frmBuildInvLocation>().Unload();
    forms::instance<links::frmBuildInvClass>().Unload();
    forms::instance<links::frmBuildInvClassMatrix>().Unload();
    forms::instance<links::frmBuildSupplier>().Unload();
    forms::instance<links::frmBuildSupplierFA>().Unload();
    forms::instance<links::frmBuildFixedAssetCategory>().Unload();
    forms::instance<links::frmBuildFixedAssetMajorCategory>().Unload();
    forms::instance<links::frmBuildFixedAssetDepartment>().Unload();
  }
  db::Connection& c() { return db.conn(); }

  // A setting of PARAMETERS, then loaded as the program loads them.
  void setting(const QString& code, const QString& value) {
    c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{code});
    c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
                db::Params{code, value});
    app::Parameters().LoadParameters();
  }
  // The first row of a query, its columns joined by "|"; "<none>" when none.
  QString row(const QString& sql, const db::Params& params = {}) {
    const db::Recordset rs = c().OpenRecordset(sql, params);
    if (rs.Eof()) return QStringLiteral("<none>");
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Text(i);
    return out.join(u'|');
  }
  // What a procedure refused, "" when it went through.
  QString refusal(const QString& procedure, const QVariantList& args) {
    try {
      c().Call(procedure, args);
    } catch (const AppError& e) {
      return e.description();
    }
    return QString();
  }

  // The main window as the demo's administrator has it.
  app::frmMain& frame() {
    auto& m = forms::instance<app::frmMain>();
    if (!m.IsLoaded()) {
      app::UserCode = QStringLiteral("E0001");
      app::UserAccess = std::make_unique<app::clsUserAccess>();
      app::UserAccess->LoadSettings(app::UserCode);
      m.Show();
    }
    return m;
  }
  // Chooses File Maintenance › Hospital Links › <entry> and runs `user` on
  // the window it shows; the window is closed afterwards if still open.
  template <class F>
  void fromMenu(const char* entry, const std::function<void(SetupWindow&)>& user) {
    app::frmMain& m = frame();
    QAction* a = m.Menu(QString::fromLatin1(entry));
    QVERIFY2(a && a->isEnabled(), entry);
    bool ran = false;
    whenModal([&](QWidget*) {
      ran = true;
      SetupWindow w(forms::instance<F>());
      user(w);
      if (forms::instance<F>().IsLoaded()) forms::instance<F>().Unload();
    });
    a->trigger();
    QVERIFY2(ran, entry);
  }
};

// The list of a set-up window.
inline QTreeWidget* linkList(SetupWindow& w) { return w.get<QTreeWidget>(QStringLiteral("lvwList")); }

// The row of the list whose column holds the text, nullptr when none.
inline QTreeWidgetItem* linkRow(SetupWindow& w, int column, const QString& text) {
  QTreeWidget* lvw = linkList(w);
  for (int i = 0; i < lvw->topLevelItemCount(); ++i)
    if (lvw->topLevelItem(i)->text(column) == text) return lvw->topLevelItem(i);
  return nullptr;
}

// Selects a row of the list by a click, then opens the edit tab.
inline void openRow(SetupWindow& w, int column, const QString& text) {
  QTreeWidgetItem* item = linkRow(w, column, text);
  QVERIFY2(item, qPrintable(text));
  QTreeWidget* lvw = linkList(w);
  lvw->scrollToItem(item);
  QTest::mouseClick(lvw->viewport(), Qt::LeftButton, {}, QPoint(40, lvw->visualItemRect(item).center().y()));
  w.clickTab(ui::SetupTabForm::tabEdit);
}

// The texts of a field of the window.
inline QString fieldText(SetupWindow& w, const char* name) { return w.get(QString::fromLatin1(name))->text(); }

// The shipped matrix report in a report folder of its own, as the report
// service finds it while a test runs.
struct MatrixReportFolder {
  QTemporaryDir dir;
  MatrixReportFolder() {
    QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
    QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/ReportInvClassLocation.rpt"),
                dir.filePath(QStringLiteral("Reports/ReportInvClassLocation.rpt")));
    ui::ReportContext rc;
    rc.applicationFolder = dir.path();
    rc.client = QStringLiteral("TEST");
    ui::setReportContext(rc);
  }
  ~MatrixReportFolder() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

}  // namespace orv::test
