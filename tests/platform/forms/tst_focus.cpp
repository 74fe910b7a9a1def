#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::forms;
using orv::test::ScriptedPrompts;

namespace {

// txtCode refuses to be left empty; txtName takes anything; cmdOK causes
// validation, cmdCancel does not.
struct EntryWindow {
  QWidget w;
  QLineEdit* txtCode = new QLineEdit(&w);
  QLineEdit* txtName = new QLineEdit(&w);
  QPushButton* cmdOK = new QPushButton(QStringLiteral("OK"), &w);
  QPushButton* cmdCancel = new QPushButton(QStringLiteral("Cancel"), &w);
  FocusValidation* validation = new FocusValidation(&w, QStringLiteral("frmEntry"));
  int validations = 0, okClicks = 0, cancelClicks = 0;
  bool throwInValidate = false;

  EntryWindow() {
    w.setObjectName(QStringLiteral("frmEntry"));
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtName->setObjectName(QStringLiteral("txtName"));
    auto* l = new QVBoxLayout(&w);
    for (QWidget* c : {static_cast<QWidget*>(txtCode), static_cast<QWidget*>(txtName),
                       static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)})
      l->addWidget(c);
    validation->onValidate(txtCode, [this](bool& cancel) {
      ++validations;
      if (throwInValidate) throw AppError(errNotFound, QStringLiteral("x"), QStringLiteral("lookup failed"));
      if (txtCode->text().isEmpty()) {
        MsgBox(QStringLiteral("Item does not exists."), vbExclamation);
        cancel = true;
      }
    });
    validation->setCausesValidation(cmdCancel, false);
    QObject::connect(cmdOK, &QPushButton::clicked, [this] { ++okClicks; });
    QObject::connect(cmdCancel, &QPushButton::clicked, [this] { ++cancelClicks; });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    txtCode->setFocus();
  }
};

}  // namespace

class FocusTest : public QObject {
  Q_OBJECT

 private slots:
  void sendKeysTabMovesToTheNextField_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("wait");
    QTest::newRow("{Tab} queued") << "{Tab}" << false;
    QTest::newRow("{tab} queued") << "{tab}" << false;
    QTest::newRow("{TAB} at once") << "{TAB}" << true;
  }
  void sendKeysTabMovesToTheNextField() {
    QFETCH(QString, keys);
    QFETCH(bool, wait);
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    EntryWindow e;
    e.txtCode->setText(QStringLiteral("A1"));
    SendKeys(keys, wait);
    if (!wait) {
      QCOMPARE(QApplication::focusWidget(), e.txtCode);  // not before the handler returns
      QTRY_COMPARE(QApplication::focusWidget(), e.txtName);
    }
    QCOMPARE(QApplication::focusWidget(), e.txtName);
    QCOMPARE(e.validations, 1);
  }

  void sendKeysTypesIntoTheFieldThatHasTheFocus() {
    EntryWindow e;
    e.txtCode->setText(QStringLiteral("A1"));
    SendKeys(QStringLiteral("{Tab}Ab"), true);
    QCOMPARE(e.txtName->text(), QStringLiteral("Ab"));
    QVERIFY_THROWS_EXCEPTION(AppError, SendKeys(QStringLiteral("{Nope}")));
    QVERIFY_THROWS_EXCEPTION(AppError, SendKeys(QStringLiteral("{Tab")));
  }

  // Enter in a field sends {Tab}, as the entry forms do: a refused field
  // keeps the focus.
  void refusedFieldKeepsTheFocus() {
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    EntryWindow e;
    SendKeys(QStringLiteral("{Tab}"), true);
    QCOMPARE(QApplication::focusWidget(), e.txtCode);
    QCOMPARE(e.validations, 1);
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.messages(), QStringList{QStringLiteral("Item does not exists.")});

    e.txtCode->setText(QStringLiteral("X"));
    QTest::keyClick(e.txtCode, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), e.txtName);
    QCOMPARE(e.validations, 2);
    // Leaving a field without a handler validates nothing.
    QTest::keyClick(e.txtName, Qt::Key_Tab);
    QCOMPARE(e.validations, 2);
  }

  // A click reaches a control either through its window (the user's mouse)
  // or straight (the test library's widget clicks): both are stopped.
  void refusalStopsTheClickButNotOnAButtonLeftOut_data() {
    QTest::addColumn<bool>("throughWindow");
    QTest::newRow("through the window") << true;
    QTest::newRow("straight to the button") << false;
  }
  void refusalStopsTheClickButNotOnAButtonLeftOut() {
    QFETCH(bool, throughWindow);
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    EntryWindow e;
    const auto click = [&](QPushButton* b) {
      if (throughWindow)
        QTest::mouseClick(e.w.windowHandle(), Qt::LeftButton, {}, b->mapTo(&e.w, b->rect().center()));
      else
        test::click(b);
    };
    click(e.cmdOK);
    QCOMPARE(e.okClicks, 0);
    QCOMPARE(QApplication::focusWidget(), e.txtCode);
    QCOMPARE(e.validations, 1);

    click(e.cmdCancel);  // left out of validation: no question asked
    QCOMPARE(e.cancelClicks, 1);
    QCOMPARE(e.validations, 1);
    ORV_VERIFY_PROMPTS(p);

    e.txtCode->setFocus();
    e.txtCode->setText(QStringLiteral("X"));
    click(e.cmdOK);
    QCOMPARE(e.okClicks, 1);
    QCOMPARE(e.validations, 2);  // once, not again when the focus arrives
  }

  void failingValidateShowsTheErrorAndKeepsTheFocus() {
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    EntryWindow e;
    e.throwInValidate = true;
    e.txtCode->setText(QStringLiteral("X"));
    QTest::keyClick(e.txtCode, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), e.txtCode);
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(p.last().text.startsWith(QStringLiteral("lookup failed\r\nin Orvanta.frmEntry.txtCode_Validate at line ")));
    QCOMPARE(p.last().title, QStringLiteral("Application Error"));
  }

  void validateActiveRunsTheFocusedFieldsHandler() {
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    EntryWindow e;
    QVERIFY(!e.validation->validateActive());
    e.txtCode->setText(QStringLiteral("X"));
    QVERIFY(e.validation->validateActive());
    ORV_VERIFY_PROMPTS(p);
  }
};

// The program's own message box (no scripted answers): raised from a field
// of a modal form, it opens over that form, and once answered the field has
// the focus again.
class RealPromptTest : public QObject {
  Q_OBJECT
 private slots:
  void boxOpensOverTheModalFormAndGivesTheFocusBack() {
    QDialog form;
    auto* l = new QVBoxLayout(&form);
    auto* before = new QLineEdit(&form);
    auto* field = new QLineEdit(&form);
    l->addWidget(before);
    l->addWidget(field);
    form.setModal(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    field->setFocus();
    QWidget* parent = nullptr;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = true;
      parent = box->parentWidget();
      before->setFocus();  // the box may move the focus; its answer must not leave it there
      box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(MsgBox(QStringLiteral("Invalid date!"), vbExclamation), int(vbOK));
    QVERIFY(seen);
    QCOMPARE(parent, static_cast<QWidget*>(&form));
    QCOMPARE(form.focusWidget(), static_cast<QWidget*>(field));
  }
};

ORV_TEST_CLASS(FocusTest)
ORV_TEST_CLASS(RealPromptTest)
#include "tst_focus.moc"
