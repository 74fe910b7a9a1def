#pragma once
// The check voucher windows on the demo hospital, driven as a clerk drives
// them (header only): the list and the entry form are modal, so a test
// plans what the clerk does in the window and then opens it.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "CheckVoucherSupport.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "app/modGeneral.h"
#include "disbursements/vouchers/frmChkVoucherEntry.h"
#include "disbursements/vouchers/frmListCDB.h"
#include "platform/runtime/Clock.h"
#include "ui/ctlGrid.h"

namespace orv::test {

struct CheckVoucherFormFixture : CheckVoucherFixture {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  CheckVoucherFormFixture() {
    runtime::setToday(QDate(2026, 3, 12));
    app::UserCode = QStringLiteral("E0002");
    app::LoadHospitalSettings();
    // Most cases leave the payable type out; the category case sets it.
    setParameter("ENABLEPAYABLETYPEENTRYINAP", "N");
  }
  ~CheckVoucherFormFixture() { runtime::setToday(std::nullopt); }

  // Runs the clerk's work in the next window that comes up.
  // The clerk's work in the window of that name once it is the modal one
  // on top (a window opened from another one).
  void inWindowNamed(const char* name, std::function<void(QWidget*)> act) {
    const QString wanted = QString::fromLatin1(name);
    test::watchModal([wanted](QWidget* w) { return w->objectName() == wanted; },
                     [act = std::move(act)](QWidget* w) { runAndClose(w, act); });
  }
  static void runAndClose(QWidget* w, const std::function<void(QWidget*)>& act) {
    QPointer<QWidget> window(w);
    act(w);
    if (window && window->isVisible()) {
      qWarning("The window stayed open");
      window->close();
      if (window && window->isVisible()) window->hide();
    }
  }
  // A window the work leaves up is closed, so that the test goes on (and
  // fails on what it then finds).
  void inWindow(std::function<void(QWidget*)> act) {
    whenModal([act = std::move(act)](QWidget* w) { runAndClose(w, act); });
  }
};

// What the clerk does in a window that is up.
struct CheckVoucherWindow {
  QWidget* w;

  template <class W = QWidget>
  W* ctl(const char* name) const {
    return find<W>(w, QString::fromLatin1(name));
  }
  QString text(const char* name) const {
    if (auto* e = qobject_cast<QLineEdit*>(ctl(name))) return e->text();
    if (auto* l = qobject_cast<QLabel*>(ctl(name))) return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(ctl(name))) return p->toPlainText();
    return {};
  }
  // Types into a field and leaves it with Tab (its check runs).
  void fill(const char* name, const QString& typed) const {
    QWidget* f = ctl(name);
    showPageOf(f);
    f->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(f)) {
      e->selectAll();
      if (typed.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
      QTest::keyClicks(e, typed);
    }
    QTest::keyClick(f, Qt::Key_Tab);
  }
  void setDate(const QDate& d) const {
    auto* e = ctl<QDateEdit>("dtpCVDate");
    e->setFocus(Qt::OtherFocusReason);
    e->setDate(d);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  void showPageOf(QWidget* f) const {
    auto* tabs = ctl<QTabWidget>("tabVoucher");
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->widget(i)->isAncestorOf(f)) tabs->setCurrentIndex(i);
  }
  // Types into a grid cell and accepts it with Enter.
  void cell(const char* grid, int row, int col, const QString& typed) const {
    auto* g = ctl<ui::ctlGrid>(grid);
    showPageOf(g);
    if (auto* table = g->findChild<QWidget*>(QStringLiteral("grdGrid")); table && !g->isAncestorOf(QApplication::focusWidget()))
      table->setFocus(Qt::TabFocusReason);
    g->Row(qint16(row));
    g->Col(qint16(col));
    g->ShowEntry();
    auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    entry->selectAll();
    QTest::keyClicks(entry, typed);
    QTest::keyClick(entry, Qt::Key_Return);
  }
  QString gridText(const char* grid, int row, int col) const {
    return ctl<ui::ctlGrid>(grid)->GetText(qint16(row), qint16(col));
  }
  void click(const char* button) const { QTest::mouseClick(ctl<QPushButton>(button), Qt::LeftButton); }
  // "&Close" over work not saved: Yes to "Changes will not be saved…".
  void closeDropping(ScriptedPrompts& prompts) const {
    prompts.answer(forms::vbYes);
    click("cmdOption2");
  }
  // The rows of a list, columns from 1 joined by "|" (the journal, the
  // payables to pay).
  QStringList rows(const char* list, int firstCol = 1) const {
    auto* l = ctl<QTreeWidget>(list);
    QStringList out;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
      QStringList cols;
      for (int c = firstCol; c < l->columnCount(); ++c) cols << l->topLevelItem(i)->text(c);
      while (!cols.isEmpty() && cols.last().isEmpty()) cols.removeLast();
      out << cols.join(u'|');
    }
    return out;
  }
  QTreeWidgetItem* item(const char* list, int row) const { return ctl<QTreeWidget>(list)->topLevelItem(row); }
  // Ticks or clears a payable as a click on its box does.
  void tick(int row, bool on = true) const {
    showPageOf(ctl("lvwVoucher"));
    item("lvwVoucher", row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  void select(const char* list, int row) const {
    auto* l = ctl<QTreeWidget>(list);
    l->setCurrentItem(l->topLevelItem(row));
  }
  // The bank by its code, leaving the field.
  void chooseBank(const QString& code) const { fill("txtBank", code); }
  // An expense voucher of the demo month to the engineering services
  // payee: 1,000.00 of security services (department ADM) with 2 %
  // withheld at 12 % VAT, paid from BDO.
  void enterExpenseVoucher() const {
    fill("txtVendorID", QStringLiteral("S0006"));
    cell("grdAccounts", 1, 1, QStringLiteral("6150"));
    cell("grdAccounts", 1, 2, QStringLiteral("ADM"));
    cell("grdAccounts", 1, 4, QStringLiteral("1000"));
    cell("grdWTax", 1, 1, QStringLiteral("WC160"));
    cell("grdWTax", 1, 3, QStringLiteral("1000"));
    chooseBank(QStringLiteral("1"));
  }
};

}  // namespace orv::test
