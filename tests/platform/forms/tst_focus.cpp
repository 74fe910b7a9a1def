#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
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

// txtDate, on the first of two tab pages, refuses to be left empty; the
// second page holds txtOther.
struct PagedWindow {
  QWidget w;
  QTabWidget* tabs = new QTabWidget(&w);
  QLineEdit* txtDate = new QLineEdit;
  QLineEdit* txtOther = new QLineEdit;
  FocusValidation* validation = new FocusValidation(&w, QStringLiteral("frmPaged"));

  PagedWindow() {
    w.setObjectName(QStringLiteral("frmPaged"));
    txtDate->setObjectName(QStringLiteral("txtDate"));
    for (auto [box, caption] : {std::pair{txtDate, "&Payment"}, std::pair{txtOther, "&Journal Entries"}}) {
      auto* page = new QWidget;
      (new QVBoxLayout(page))->addWidget(box);
      tabs->addTab(page, QString::fromLatin1(caption));
    }
    (new QVBoxLayout(&w))->addWidget(tabs);
    validation->onValidate(txtDate, [this](bool& cancel) {
      if (txtDate->text().isEmpty()) {
        MsgBox(QStringLiteral("Date: Invalid date!"), vbExclamation);
        cancel = true;
      }
    });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    txtDate->setFocus();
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

  // Turning the page a refused field stands on, by a click on the other
  // tab (through the window or straight to the tab bar), its access key or
  // Ctrl+Tab: the page stays and so does the focus, so that
  // the correction typed next reaches the field; corrected, the same
  // gesture turns the page.
  void refusalKeepsThePage_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"click through the window", "click on the tab bar", "access key", "Ctrl+Tab"})
      QTest::newRow(how) << QString::fromLatin1(how);
  }
  void refusalKeepsThePage() {
    QFETCH(QString, how);
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    PagedWindow e;
    const auto turn = [&] {
      QTabBar* bar = e.tabs->tabBar();
      const QPoint tab = bar->tabRect(1).center();
      if (how == QLatin1String("click through the window"))
        QTest::mouseClick(e.w.windowHandle(), Qt::LeftButton, {}, bar->mapTo(&e.w, tab));
      else if (how == QLatin1String("click on the tab bar"))
        QTest::mouseClick(bar, Qt::LeftButton, {}, tab);
      else if (how == QLatin1String("access key"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
      else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    };
    turn();
    QCOMPARE(e.tabs->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), e.txtDate);
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.messages(), QStringList{QStringLiteral("Date: Invalid date!")});
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("03/12/2026"));
    QCOMPARE(e.txtDate->text(), QStringLiteral("03/12/2026"));
    turn();
    QCOMPARE(e.tabs->currentIndex(), 1);
    QCOMPARE(p.seen().size(), 1);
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
