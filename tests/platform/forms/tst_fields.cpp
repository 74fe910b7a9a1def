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

  // The picker shows English month names in its format and no date before
  // 1753.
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
