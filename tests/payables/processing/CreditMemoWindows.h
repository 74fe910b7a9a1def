#pragma once
// The credit memo windows as the clerk reaches them: the AP window of the
// demo with the processing and returns entries registered.
#include <QtTest>
#include <QtWidgets>

#include "../other/OtherFixture.h"
#include "CreditMemoSupport.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "payables/entry/Register.h"
#include "payables/entry/frmAP.h"
#include "payables/processing/Register.h"
#include "payables/processing/frmCreditMemoEntry.h"
#include "payables/processing/frmCreditMemoEntrySupplier.h"
#include "payables/purchases/pick/Register.h"

namespace orv::test {

using MemoWindow = OtherWindow<processing::frmCreditMemoEntry>;
using SupplierMemoWindow = OtherWindow<processing::frmCreditMemoEntrySupplier>;

// The AP window of the demo with this subsystem's entries registered.
struct MemoFormFixture : ProcessingFixture {
  MemoWindow w{prompts};
  SupplierMemoWindow s{prompts};
  MemoFormFixture() {
    clearMemos(c());
    c().Execute(QStringLiteral("UPDATE SYS SET CreditMemo = 300"));
    subsystems::register_payables_entry();
    subsystems::register_payables_processing();
    subsystems::register_payables_purchases_pick();
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    QTest::mouseClick(m.Button(QStringLiteral("cmdAP")), Qt::LeftButton);
  }
  ~MemoFormFixture() {
    forms::instance<payables::frmAP>().Unload();
    forms::instance<app::frmMain>().Unload();
    app::UserAccess.reset();
  }
  QAction* entry(const char* name) {
    return forms::instance<payables::frmAP>().control<QAction>(QString::fromLatin1(name));
  }
  // Opens "Manual Credit Memo", runs the clerk's work, closes the window.
  void inMemoWindow(std::function<void()> act) {
    inWindow([this, act = std::move(act)](QWidget*) {
      act();
      w.click("cmdOption2");
    });
    entry("mnuCreditEdit")->trigger();
  }
  // A memo of 250.75 of the demo supplier, debiting the payables account.
  void enterMemo(const QString& number) {
    w.fill("txtVoucher", number);
    w.fill("txtVendorID", QStringLiteral("S0001"));
    w.fill("txtAmount", QStringLiteral("250.75"));
    w.ctl<QComboBox>("cboType")->setCurrentIndex(1);
    w.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
    w.cell("grdAccounts", 1, 1, app::APAcct, 1);
    w.cell("grdAccounts", 1, 3, QString(), 1);  // takes the memo amount
    w.cell("grdAccounts", 2, 1, QStringLiteral("1050"), 1);
    w.cell("grdAccounts", 2, 4, QStringLiteral("250.75"), 1);
  }
};


}  // namespace orv::test
