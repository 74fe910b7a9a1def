/*
 * Tests the helpers that size, dock, lock, center and unload windows and controls, using real
 * widgets and no scripted prompts. The size functions are driven from one table, since all three
 * must give the same result, and the lock helpers are checked through key presses and palette
 * colors as well as through their flags. CenterForm and ManualUnloadForm are not handed the main
 * window or the MDI area, so those must exist before the calls.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

#include "TestMain.h"
#include "platform/forms/modLayout.h"
#include "platform/forms/modShell.h"
#include "platform/runtime/AppError.h"

using namespace orv::forms;

class TestLayout : public QObject {
  Q_OBJECT
 private slots:
  void arithmetic_data();
  void arithmetic();
  void arithmeticOverflow();
  void lockTextBox();
  void lockComboBox();
  void lockDatePicker();
  void centerForm();
  void manualUnloadForm();
  void desktopPath();
};

void TestLayout::arithmetic_data() {
  QTest::addColumn<qint64>("now");
  QTest::addColumn<qint64>("design");
  QTest::addColumn<qint64>("control");
  QTest::addColumn<int>("expected");
  // The control changes by as much as the window did: 8415 + (12000 - 10560) = 9855. The result is
  // not held at zero, so a window of 1000 gives 8415 + (1000 - 10560) = -1145.
  QTest::newRow("wider window") << qint64(12000) << qint64(10560) << qint64(8415) << 9855;
  QTest::newRow("same size") << qint64(10560) << qint64(10560) << qint64(8415) << 8415;
  QTest::newRow("taller window") << qint64(9000) << qint64(6810) << qint64(4560) << 6750;
  QTest::newRow("negative passed on") << qint64(1000) << qint64(10560) << qint64(8415) << -1145;
}

void TestLayout::arithmetic() {
  QFETCH(qint64, now);
  QFETCH(qint64, design);
  QFETCH(qint64, control);
  QFETCH(int, expected);
  QCOMPARE(NewControlSize(now, design, control), expected);
  QCOMPARE(DockControlBottom(now, design, control), expected);
  QCOMPARE(DockControlRight(now, design, control), expected);
}

void TestLayout::arithmeticOverflow() {
  try {
    // 2147483647 - (-10) + 0 is 2147483657, ten more than a 32-bit int holds. The function must
    // raise the error and not return a wrapped number.
    NewControlSize(2147483647LL, -10, 0);
    QFAIL("no overflow raised");
  } catch (const orv::AppError& e) {
    QCOMPARE(e.number(), orv::kRethrowNumber);
    QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.NewControlSize"));
    QCOMPARE(e.description(), QStringLiteral("Overflow"));
  }
}

void TestLayout::lockTextBox() {
  QLineEdit box;
  box.setText(QStringLiteral("AP-0001"));
  const QColor editable = box.palette().color(QPalette::Base);
  const QColor face = QApplication::palette(&box).color(QPalette::Button);
  box.show();
  LockTextBox(&box, true);
  // Locking twice is deliberate: the second call must not remember the gray face as the color to
  // restore, or unlocking would leave the box gray.
  LockTextBox(&box, true);
  QVERIFY(box.isReadOnly());
  QCOMPARE(box.palette().color(QPalette::Base), face);
  box.setFocus();
  QTest::keyClicks(&box, QStringLiteral("X"));
  QCOMPARE(box.text(), QStringLiteral("AP-0001"));
  box.selectAll();
  QCOMPARE(box.selectedText(), QStringLiteral("AP-0001"));  // read and selected, not changed
  LockTextBox(&box, false);
  QVERIFY(!box.isReadOnly());
  QCOMPARE(box.palette().color(QPalette::Base), editable);
  // The text is still selected from above, and typing would replace it with "X". Moving to the end
  // without a selection makes the key append.
  box.end(false);
  QTest::keyClicks(&box, QStringLiteral("X"));
  QCOMPARE(box.text(), QStringLiteral("AP-0001X"));
}

void TestLayout::lockComboBox() {
  QComboBox box;
  box.addItems({QStringLiteral("CASH"), QStringLiteral("CHECK")});
  box.show();
  box.setFocus();
  LockComboBox(&box, true);
  QTest::keyClick(&box, Qt::Key_Down);
  // A combo box selects its first item when items are added to an empty list, so 0 means the Down
  // key had no effect.
  QCOMPARE(box.currentIndex(), 0);
  QCOMPARE(box.palette().color(QPalette::Base), QApplication::palette(&box).color(QPalette::Button));
  LockComboBox(&box, false);
  QTest::keyClick(&box, Qt::Key_Down);
  QCOMPARE(box.currentIndex(), 1);
  QCOMPARE(box.palette().color(QPalette::Base), QApplication::palette(&box).color(QPalette::Base));
}

void TestLayout::lockDatePicker() {
  QDateEdit picker;
  picker.setCalendarPopup(true);
  LockDatePicker(&picker, true);
  QVERIFY(!picker.isEnabled());
  QVERIFY(IsLocked(&picker));
  LockDatePicker(&picker, false);
  QVERIFY(picker.isEnabled());
  QVERIFY(!IsLocked(&picker));
}

void TestLayout::centerForm() {
  QMainWindow frame;
  frame.setObjectName(QStringLiteral("frmMain"));
  frame.resize(800, 600);
  QWidget narrow, wide;
  narrow.resize(400, 100);
  wide.resize(1000, 100);
  CenterForm(&narrow);
  // (800 - 400) / 2 = 200. The wide form gives (800 - 1000) / 2 = -100, which is kept negative so
  // that it sticks out equally on both sides.
  QCOMPARE(narrow.pos(), QPoint(200, kCenterFormTop));
  CenterForm(&wide);
  QCOMPARE(wide.x(), -100);
}

void TestLayout::manualUnloadForm() {
  QMdiArea area;
  area.resize(800, 600);
  auto* book = new QWidget;
  book->setObjectName(QStringLiteral("frmGeneral"));
  QPointer<QMdiSubWindow> sub = area.addSubWindow(book);
  sub->show();
  auto* other = new QWidget;
  other->setObjectName(QStringLiteral("frmAP"));
  area.addSubWindow(other)->show();
  area.show();

  ManualUnloadForm(QStringLiteral("frmNone"));
  // Names are matched with their case, so this one, like the unknown name before it, closes
  // nothing.
  ManualUnloadForm(QStringLiteral("frmgeneral"));
  QCOMPARE(area.subWindowList().size(), 2);

  ManualUnloadForm(QStringLiteral("frmGeneral"));
  // The subwindow may be deleted only once events are processed, so the check is retried. QPointer
  // turns null on deletion.
  QTRY_VERIFY(sub.isNull());
  QCOMPARE(area.subWindowList().size(), 1);
  QCOMPARE(area.subWindowList().first()->widget()->objectName(), QStringLiteral("frmAP"));
}

void TestLayout::desktopPath() { QVERIFY(getPathToDesktop().endsWith(QStringLiteral("Desktop"))); }

ORV_TEST_CLASS(TestLayout)
#include "tst_layout.moc"
