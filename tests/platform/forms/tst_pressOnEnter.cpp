/*
 * Shows a dialog with a field and a button and sends Return to each in turn, counting the button's
 * clicks.
 */
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "TestMain.h"
#include "platform/forms/SendKeys.h"

// Enter on a focused button presses it; Enter in a field does not press any.
class PressOnEnterTest : public QObject {
  Q_OBJECT
 private slots:
  void enterOnAButtonPressesIt() {
    QDialog dlg;
    auto* field = new QLineEdit(&dlg);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(field);
    layout->addWidget(ok);
    orv::forms::PressOnEnter(ok);
    int pressed = 0;
    connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    field->setFocus();
    // A QDialog normally lets Return in a field press its default button, so the count must still
    // be 0 after PressOnEnter.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(pressed, 0);
    QVERIFY(dlg.isVisible());
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QTRY_COMPARE(pressed, 1);
  }
};

ORV_TEST_CLASS(PressOnEnterTest)
#include "tst_pressOnEnter.moc"
