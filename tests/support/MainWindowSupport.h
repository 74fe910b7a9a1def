#pragma once
// The main window loaded for a user of the demo hospital, with stand-in
// forms registered for every form it opens (header only, for the main
// window and user-rights tests).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "FormDriver.h"
#include "TestDb.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/module1.h"

namespace orv::test {

// Every form the main window opens.
inline const QStringList& openedForms() {
  static const QStringList names = {
      QStringLiteral("frmAP"), QStringLiteral("frmCDB"), QStringLiteral("frmGeneral"), QStringLiteral("frmGL"),
      QStringLiteral("frmDataImport"), QStringLiteral("frmBuildAcct"), QStringLiteral("frmBuildCstCtr"),
      QStringLiteral("frmPeriod"), QStringLiteral("frmFiscalYear"), QStringLiteral("frmBuildVendors"),
      QStringLiteral("frmBuildTerms"), QStringLiteral("frmBuildPayables"), QStringLiteral("frmBuildBank"),
      QStringLiteral("frmBuildEquity"), QStringLiteral("frmTaxAccountCode"), QStringLiteral("frmBuildPCFundings"),
      QStringLiteral("frmBuildPayroll"), QStringLiteral("frmBuildCompanyClass"), QStringLiteral("frmRevenueCodes"),
      QStringLiteral("frmRevenueCodesQEV"), QStringLiteral("frmBuildCompanyAR"), QStringLiteral("frmBuildAR"),
      QStringLiteral("frmBuildSupplier"), QStringLiteral("frmBuildSupplierFA"), QStringLiteral("frmBuildDoctor"),
      QStringLiteral("frmBuildBankDeposit"), QStringLiteral("frmBuildInvLocation"), QStringLiteral("frmBuildInvClass"),
      QStringLiteral("frmBuildInvClassMatrix"), QStringLiteral("frmBuildFixedAssetDepartment"),
      QStringLiteral("frmBuildFixedAssetCategory"), QStringLiteral("frmBuildFixedAssetMajorCategory"),
      QStringLiteral("frmBuildChargeSlip"), QStringLiteral("frmBuildCard")};
  return names;
}

// The demo hospital, the program's connection on it, the settings and the
// rights of one employee loaded as start-up loads them, and an opener for
// every form that records what was opened.
struct MainWindowFixture {
  TestDatabase db{TestDatabase::Demo};
  QStringList opened;

  MainWindowFixture() {
    db::setDBConnection(&db.conn());
    for (const QString& name : openedForms())
      app::registerFormOpener(name, [this, name](QWidget*) { opened << name; });
  }
  ~MainWindowFixture() {
    forms::instance<app::frmMain>().Unload();
    for (const QString& name : openedForms()) app::unregisterFormOpener(name);
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  // Loads the settings and the employee's rights, then the main window.
  app::frmMain& show(const QString& employee) {
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(employee);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    QApplication::setActiveWindow(m.window());
    if (!QTest::qWaitForWindowActive(m.window())) qWarning("The main window did not become active");
    return m;
  }
};

// Runs `act` on the modal window of the given name once it is the one on
// top (windows opened from a handler of another modal window).
inline void whenModalNamed(const QString& name, std::function<void(QWidget*)> act, int timeoutMs = kModalPatienceMs) {
  watchModal([name](QWidget* w) { return w->objectName() == name; },
             [act = std::move(act)](QWidget* w) {
               const QPointer<QWidget> window(w);
               act(w);
               if (QTest::currentTestFailed() && window && QApplication::activeModalWidget() == window) window->close();
             },
             timeoutMs, [name] { qWarning("No modal window %s came up", qPrintable(name)); });
}

// The MDI child windows of the frame with the given form name.
inline QList<QMdiSubWindow*> childWindows(app::frmMain& m, const QString& name) {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) out << sub;
  return out;
}

}  // namespace orv::test
