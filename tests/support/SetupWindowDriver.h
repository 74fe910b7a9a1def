#pragma once
// Drives a set-up window (a SetupTabForm: a list tab and an edit tab, the
// option buttons and Save/Cancel) as the user does (header only).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "FormDriver.h"
#include "platform/forms/Form.h"
#include "ui/SetupTabForm.h"

namespace orv::test {

// A set-up window shown as the user sees it, driven as the user drives it.
struct SetupWindow {
  forms::Form& form;
  explicit SetupWindow(forms::Form& f) : form(f) {
    form.Show();
    QApplication::setActiveWindow(form.window());
    if (!QTest::qWaitForWindowActive(form.window())) qWarning("The window did not become active");
  }
  template <class W = QLineEdit>
  W* get(const QString& name) {
    return find<W>(form.window(), name);
  }
  QAbstractButton* button(const QString& name) { return get<QAbstractButton>(name); }
  QTabWidget* tabs() { return get<QTabWidget>(QStringLiteral("tabAcct")); }
  void clickTab(int index) {
    QTabBar* bar = tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }
  // Finds a record by the text of its first column and opens it.
  void open(const QString& text) {
    typeInto(get(QStringLiteral("txtSearch")), text);
    clickTab(ui::SetupTabForm::tabEdit);
  }
  // Add on the edit tab.
  void add() {
    if (tabs()->currentIndex() != ui::SetupTabForm::tabEdit) clickTab(ui::SetupTabForm::tabEdit);
    click(button(QStringLiteral("cmdOption(1)")));
  }
  void type(const QString& box, const QString& text) {
    QWidget* field = get<QWidget>(box);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(field)) {
      lines->setFocus(Qt::OtherFocusReason);
      lines->selectAll();
      QTest::keyClick(lines, Qt::Key_Delete);
    }
    typeInto(field, text);
  }
  // Types into a box and leaves it with Enter.
  void enter(const QString& box, const QString& text) {
    type(box, text);
    pressEnter(get<QWidget>(box));
    QApplication::processEvents();
  }
  // Ticks or clears a check box by a click on its box.
  void tick(const QString& name) {
    auto* box = get<QCheckBox>(name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }
  void save() { click(button(QStringLiteral("cmdOpt(0)"))); }
  void cancel() { click(button(QStringLiteral("cmdOpt(1)"))); }
  QStringList listed(int column) {
    auto* lvw = get<QTreeWidget>(QStringLiteral("lvwList"));
    QStringList out;
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) out << lvw->topLevelItem(i)->text(column);
    return out;
  }
};

}  // namespace orv::test
