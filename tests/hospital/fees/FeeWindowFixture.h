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
#include "hospital/fees/vouchers/Register.h"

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
      if (window) window->close();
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
