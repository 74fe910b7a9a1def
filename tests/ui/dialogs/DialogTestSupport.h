#pragma once
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "bank/Register.h"
#include "masters/accounts/Register.h"
#include "masters/payees/Register.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Clock.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::test {

// What a dialog test starts from: a fresh database as the program's
// connection, the prompts answered by script, today fixed, and the look-ups
// the dialogs ask for by name registered as the program registers them.
struct DialogSession {
  TestDatabase db;
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  explicit DialogSession(QDate today = QDate(2024, 2, 15)) {
    db::setDBConnection(&db.conn());
    runtime::setToday(today);
    subsystems::register_bank();
    subsystems::register_masters_accounts();
    subsystems::register_masters_payees();
  }
  ~DialogSession() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;
};

// Plans the user's actions on the dialog, then runs its entry.
template <class Entry>
auto drive(std::function<void(QWidget*)> user, Entry entry) {
  whenModal(std::move(user));
  return entry();
}

inline QPushButton* option(QWidget* w, int i) { return find<QPushButton>(w, QStringLiteral("cmdOption(%1)").arg(i)); }
inline QDateEdit* picker(QWidget* w, const char* name) { return find<QDateEdit>(w, QString::fromLatin1(name)); }

// Picks the row shown so (its description) in the pick list that opens
// next; cancels the list when no row shows it.
inline void pickWhenListed(const QString& description) {
  whenModal([description](QWidget* w) {
    auto* view = find<QTableView>(w, QStringLiteral("grdDispWindow"));
    for (int r = 0; view && r < view->model()->rowCount(); ++r)
      if (view->model()->index(r, 0).data().toString() == description) {
        view->setCurrentIndex(view->model()->index(r, 0));
        click(find<QPushButton>(w, QStringLiteral("cmdSelect")));
        return;
      }
    click(find<QPushButton>(w, QStringLiteral("cmdCancel")));
  });
}

inline void addBanks(db::Connection& c) {
  c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status) VALUES (1, 'BDO - SAVINGS', '1021', 'A')"));
  c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status) VALUES (2, 'BPI - CURRENT', '1022', 'A')"));
}

}  // namespace orv::test
