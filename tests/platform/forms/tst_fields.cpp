#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "TestMain.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Form.h"

using namespace orv::forms;

namespace {

// A dialog whose fields move on with Enter, a date picker among them, and a
// last field that keeps Enter to itself.
class frmFieldsSample : public Form {
 public:
  frmFieldsSample() : Form(QStringLiteral("frmFieldsSample")) {}
  int returns = 0;  // Enter as the first field still reports it

 protected:
  void buildControls(QWidget* w) override {
    auto* layout = new QVBoxLayout(w);
    auto* first = NewControl<QLineEdit>(w, "txtFirst");
    QDateEdit* date = NewDatePicker(w, "dtpDate", QStringLiteral("MM/dd/yyyy"));
    auto* middle = NewControl<QLineEdit>(w, "txtMiddle");
    auto* last = NewControl<QLineEdit>(w, "txtLast");
    for (QWidget* field : {static_cast<QWidget*>(first), static_cast<QWidget*>(date), static_cast<QWidget*>(middle),
                           static_cast<QWidget*>(last)})
      layout->addWidget(field);
    EnterMovesOn(first);
    EnterMovesOn(middle);
    on(first, &QLineEdit::returnPressed, QStringLiteral("txtFirst_KeyPress"), [this] { ++returns; });
  }
};

// A code with its browse button and the name it looks up (read-only), then
// the next input.
class frmBrowseSample : public Form {
 public:
  frmBrowseSample() : Form(QStringLiteral("frmBrowseSample")) {}

 protected:
  void buildControls(QWidget* w) override {
    auto* layout = new QVBoxLayout(w);
    auto* code = NewControl<QLineEdit>(w, "txtCode");
    auto* browse = NewButton(w, "cmdCode", QStringLiteral("..."));
    auto* name = NewControl<QLineEdit>(w, "txtName");
    name->setReadOnly(true);
    auto* next = NewControl<QLineEdit>(w, "txtNext");
    for (QWidget* field : {static_cast<QWidget*>(code), static_cast<QWidget*>(browse), static_cast<QWidget*>(name),
                           static_cast<QWidget*>(next)})
      layout->addWidget(field);
    EnterMovesOn(code);
  }
};

}  // namespace

class TestFields : public QObject {
  Q_OBJECT
 private slots:
  // Each Enter moves one field on, from a text box and from a date picker;
  // Tab leaves the picker instead of stepping to its month and year; a field
  // without the helper keeps the focus.
  void enterMovesToTheNextField() {
    frmFieldsSample f;
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    auto* first = f.control<QLineEdit>(QStringLiteral("txtFirst"));
    auto* date = f.control<QDateEdit>(QStringLiteral("dtpDate"));
    auto* middle = f.control<QLineEdit>(QStringLiteral("txtMiddle"));
    auto* last = f.control<QLineEdit>(QStringLiteral("txtLast"));
    date->setDate(QDate(2024, 2, 15));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QTRY_VERIFY(date->hasFocus());
    QCOMPARE(f.returns, 1);
    QTest::qWait(20);
    QVERIFY(date->hasFocus());  // one field per Enter

    QTest::keyClick(date, Qt::Key_Enter);
    QTRY_VERIFY(middle->hasFocus());
    QCOMPARE(date->date(), QDate(2024, 2, 15));
    QTest::keyClick(middle, Qt::Key_Return);
    QTRY_VERIFY(last->hasFocus());

    date->setFocus();
    QTest::keyClick(date, Qt::Key_Tab);
    QVERIFY(middle->hasFocus());

    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    QTest::qWait(20);
    QVERIFY(last->hasFocus());
    f.Unload();
  }

  // A date typed key by key into a picker reached by Tab, with slashes or
  // digits only, is the date typed; Tab then leaves for the next field, which
  // receives none of the keys.
  void typedDateIsKept_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("slashes") << "12/14/2026" << QDate(2026, 12, 14);
    QTest::newRow("digits only") << "12142026" << QDate(2026, 12, 14);
    QTest::newRow("short month and day") << "1/5/2027" << QDate(2027, 1, 5);
    QTest::newRow("short month, digits") << "03072025" << QDate(2025, 3, 7);
    QTest::newRow("one-digit month and day, slashes") << "3/7/2025" << QDate(2025, 3, 7);
  }
  void typedDateIsKept() {
    QFETCH(QString, keys);
    QFETCH(QDate, expected);
    frmFieldsSample f;
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    auto* first = f.control<QLineEdit>(QStringLiteral("txtFirst"));
    auto* date = f.control<QDateEdit>(QStringLiteral("dtpDate"));
    auto* middle = f.control<QLineEdit>(QStringLiteral("txtMiddle"));
    date->setDate(QDate(2024, 2, 15));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(date->hasFocus());
    for (const QChar c : keys) {
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QVERIFY2(date->hasFocus(), qPrintable(QStringLiteral("left the picker at \"%1\"").arg(c)));
    }
    QTest::keyClick(date, Qt::Key_Tab);
    QTRY_VERIFY(middle->hasFocus());
    QCOMPARE(date->date(), expected);
    QCOMPARE(middle->text(), QString());
    f.Unload();
  }

  // A whole date typed over the one shown is the date typed, however the
  // box was entered: by Tab, by a click at the left of the month or in the
  // day, or with its text selected by Ctrl+A.
  void dateTypedOverAnother_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("expected");
    const struct {
      const char* name;
      const char* keys;
      QDate date;
    } dates[] = {{"two-digit month and day", "11/30/2026", QDate(2026, 11, 30)},
                 {"one-digit month and day", "1/5/2027", QDate(2027, 1, 5)},
                 {"one-digit month", "3/24/2026", QDate(2026, 3, 24)},
                 {"one-digit day", "10/7/2026", QDate(2026, 10, 7)}};
    for (const char* entered : {"tab", "ctrl-a", "click left", "click day"})
      for (const auto& d : dates)
        QTest::addRow("%s, %s", entered, d.name) << QString::fromLatin1(entered) << QString::fromLatin1(d.keys) << d.date;
  }
  void dateTypedOverAnother() {
    QFETCH(QString, entered);
    QFETCH(QString, keys);
    QFETCH(QDate, expected);
    frmFieldsSample f;
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    auto* first = f.control<QLineEdit>(QStringLiteral("txtFirst"));
    auto* date = f.control<QDateEdit>(QStringLiteral("dtpDate"));
    auto* box = date->findChild<QLineEdit*>();
    date->setDate(QDate(2026, 12, 16));
    first->setFocus();
    if (entered == QLatin1String("tab")) {
      QTest::keyClick(first, Qt::Key_Tab);
    } else {
      box->setCursorPosition(entered == QLatin1String("click day") ? 4 : 0);
      const QPoint at = entered == QLatin1String("click day") ? box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() : QPoint(1, box->height() / 2);
      box->setCursorPosition(0);
      QTest::mouseClick(box, Qt::LeftButton, {}, at);
      if (entered == QLatin1String("ctrl-a")) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    }
    QTRY_VERIFY(date->hasFocus());
    for (const QChar c : keys) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(date->date(), expected);
    f.Unload();
  }

  // Enter goes from a code to the next input, over its "..." button and the
  // read-only name; Tab still stops on the button.
  void enterPassesOverBrowseButtonsAndReadOnlyBoxes() {
    frmBrowseSample f;
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    auto* code = f.control<QLineEdit>(QStringLiteral("txtCode"));
    auto* next = f.control<QLineEdit>(QStringLiteral("txtNext"));
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    QTRY_VERIFY(next->hasFocus());
    QTest::qWait(20);
    QVERIFY(next->hasFocus());
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.control<QWidget>(QStringLiteral("cmdCode")));
    f.Unload();
  }

  // The picker shows English month names in its format and no date before
  // 1753.
  // Typed into the day alone (a click in it, no separator), the digits are
  // the day.
  void dayTypedAlone() {
    frmFieldsSample f;
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    auto* date = f.control<QDateEdit>(QStringLiteral("dtpDate"));
    auto* box = date->findChild<QLineEdit*>();
    date->setDate(QDate(2026, 12, 16));
    box->setCursorPosition(4);
    const QPoint at = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(date->date(), QDate(2026, 12, 20));
    f.Unload();
  }

  void datePickerFormat() {
    QWidget parent;
    QDateEdit* picker = NewDatePicker(&parent, "dtpMonth", QStringLiteral("MMM yyyy"));
    QCOMPARE(picker->objectName(), QStringLiteral("dtpMonth"));
    picker->setDate(QDate(2024, 2, 1));
    QCOMPARE(picker->text(), QStringLiteral("Feb 2024"));
    QVERIFY(picker->calendarPopup());
    QCOMPARE(picker->minimumDate(), QDate(1753, 1, 1));
  }
};

ORV_TEST_CLASS(TestFields)
#include "tst_fields.moc"
