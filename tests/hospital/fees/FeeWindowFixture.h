#pragma once
// The fee windows as a clerk opens them: the demo, a signed-in clerk, the
// main window, the CD window and its doctors' entries.
#include <QtTest>
#include <QtWidgets>
#include <functional>

#include "FeesFixture.h"
#include "FormDriver.h"
#include "MainWindowSupport.h"
#include "ScriptedPrompts.h"
#include "platform/forms/modLayout.h"
#include "app/clsUserAccess.h"
#include "disbursements/vouchers/Register.h"
#include "disbursements/vouchers/frmCDB.h"
#include "hospital/fees/entry/Register.h"
#include "hospital/fees/readers/Register.h"
#include "hospital/fees/readers/frmRFVDetail.h"
#include "hospital/fees/vouchers/Register.h"
#include "hospital/fees/vouchers/frmPFVDetail.h"

namespace orv::test {

struct FeeWindowFixture : FeesFixture {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  FeeWindowFixture() {
    subsystems::register_disbursements_vouchers();
    subsystems::register_hospital_fees_vouchers();
    subsystems::register_hospital_fees_readers();
    subsystems::register_hospital_fees_entry();
    app::UserCode = QStringLiteral("E0001");
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
  }
  ~FeeWindowFixture() {
    for (const char* name : {"frmPFVDetail", "frmRFVDetail", "frmPFVEntry"}) forms::ManualUnloadForm(QString::fromLatin1(name));
    forms::instance<disbursements::frmCDB>().Unload();
    forms::instance<app::frmMain>().Unload();
    app::UserAccess.reset();
  }
  // A window the test left open: the fee voucher windows are unloaded by
  // the program (holding ticked fees they would ask first); the entry window
  // is closed as a clerk closes it, its tests answering its question.
  static void closeLeftOpen(QWidget* window, const char* form) {
    const QString name = QString::fromLatin1(form);
    if (name == QLatin1String("frmPFVDetail")) forms::instance<fees::frmPFVDetail>().Unload();
    else if (name == QLatin1String("frmRFVDetail")) forms::instance<fees::frmRFVDetail>().Unload();
    else window->close();
  }
  // Opens the window from the CD window's entry and runs `user` in it; the
  // window is closed after, unless `user` closed it.
  void fromMenu(const char* entry, const char* form, std::function<void(QWidget*)> user) {
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    QTest::mouseClick(m.Button(QStringLiteral("cmdCDB")), Qt::LeftButton);
    whenModalNamed(QString::fromLatin1(form), [user, form](QWidget* w) {
      const QPointer<QWidget> window(w);
      QApplication::setActiveWindow(w);
      if (!QTest::qWaitForWindowActive(w)) qWarning("%s did not become active", form);
      user(w);
      if (window) closeLeftOpen(window, form);
    });
    QAction* a = forms::instance<disbursements::frmCDB>().control<QAction>(QString::fromLatin1(entry));
    QVERIFY2(a && a->isVisible() && a->isEnabled(), entry);
    a->trigger();
  }
};

inline QTreeWidget* treeIn(QWidget* w, const QString& name) { return find<QTreeWidget>(w, name); }
inline QPushButton* buttonIn(QWidget* w, const QString& name) { return find<QPushButton>(w, name); }
inline QLineEdit* boxIn(QWidget* w, const QString& name) { return find<QLineEdit>(w, name); }

// A list's column, item by item.
inline QStringList columnOf(QTreeWidget* l, int c) {
  QStringList out;
  for (int i = 0; i < l->topLevelItemCount(); ++i) out << l->topLevelItem(i)->text(c);
  return out;
}

// Types the voucher number and presses Enter, which leaves the box.
inline void typeVoucherNumber(QWidget* w, const QString& number) {
  typeInto(boxIn(w, QStringLiteral("txtVoucherNum")), number);
  pressEnter(boxIn(w, QStringLiteral("txtVoucherNum")));
  QApplication::processEvents();
}

}  // namespace orv::test
