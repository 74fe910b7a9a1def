#pragma once
// What the chart tests share: the demo hospital with a user's rights, and
// ways to reach the chart's tree and list as a user does (header only).
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsUserAccess.h"
#include "app/module1.h"
#include "masters/accounts/setup/frmBuildAcct.h"
#include "masters/accounts/setup/frmBuildAcct_2.h"
#include "masters/accounts/setup/frmBuildGLGroup_2.h"
#include "platform/db/Connection.h"

namespace orv::test {

constexpr const char* kAdmin = "E0001";  // every right
constexpr const char* kClerk = "E0002";  // the AP book only

struct ChartFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  explicit ChartFixture(const char* employee = kAdmin) {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(QString::fromLatin1(employee));
  }
  ~ChartFixture() {
    forms::instance<masters::frmBuildAcct>().Unload();
    app::UserAccess.reset();
    app::Client.clear();
    db::setDBConnection(nullptr);
  }
  db::Connection& c() { return db.conn(); }
  QString scalar(const QString& sql) { return c().Scalar(sql).toString(); }
};

inline masters::frmBuildAcct& chart() { return forms::instance<masters::frmBuildAcct>(); }

// Opens the chart (a window of its own: no frame here) and makes it the
// active window, as a user's click would.
inline void showChart() {
  chart().ShowInFrame(nullptr);
  QApplication::setActiveWindow(chart().window());
  if (!QTest::qWaitForWindowActive(chart().window())) qWarning("The chart did not become active");
}

inline QTreeWidget* tree() { return chart().control<QTreeWidget>(QStringLiteral("tvwChart")); }
inline QTreeWidget* list() { return chart().control<QTreeWidget>(QStringLiteral("lvwChart")); }
inline QAction* menu(const char* name) { return chart().control<QAction>(QString::fromLatin1(name)); }

inline QTreeWidgetItem* node(const QString& key) {
  for (QTreeWidgetItemIterator it(tree()); *it; ++it)
    if (masters::frmBuildAcct::keyOf(*it) == key) return *it;
  return nullptr;
}

// The node's parent's key ("" at the top).
inline QString parentOf(const QString& key) {
  QTreeWidgetItem* n = node(key);
  return n && n->parent() ? masters::frmBuildAcct::keyOf(n->parent()) : QString();
}

// Clicks a node of the tree as the user does.
inline void clickNode(const QString& key) {
  QTreeWidgetItem* n = node(key);
  QVERIFY2(n, qPrintable(key));
  QApplication::setActiveWindow(tree()->window());
  tree()->scrollToItem(n);
  QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(n).center());
}

// The list as "code|type" lines, in the order shown.
inline QStringList listed() {
  QStringList out;
  for (int i = 0; i < list()->topLevelItemCount(); ++i)
    out << list()->topLevelItem(i)->text(0) + u'|' + list()->topLevelItem(i)->text(2);
  return out;
}

inline void doubleClickEntry(const QString& code) {
  QApplication::setActiveWindow(list()->window());
  for (int i = 0; i < list()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* e = list()->topLevelItem(i);
    if (e->text(0) != code) continue;
    list()->scrollToItem(e);
    const QPoint at = list()->visualItemRect(e).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);  // a double click starts with a click
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    return;
  }
  QFAIL(qPrintable(QStringLiteral("No entry ") + code));
}

template <class W = QWidget>
W* in(QWidget* window, const char* name) {
  return find<W>(window, QString::fromLatin1(name));
}

inline void clickIn(QWidget* window, const char* name) { click(in<QPushButton>(window, name)); }

}  // namespace orv::test
