/*
 * Drives the payable type, terms and tax account code windows with typed input and planned prompt
 * answers, then reads the tables back to see what was saved or refused. Except for the menu test,
 * each test starts with a PayeeSetupFixture, which sets the program-wide connection and settings
 * the windows work on. Answers are queued before the action that raises the prompt, and the
 * messages are compared afterwards. Further connections stand in for other users, and some tests
 * call the save procedures directly, without a window.
 */
#include <QtTest>
#include <QtWidgets>
#include <thread>

#include "FormDriver.h"
#include "LockWait.h"
#include "MainWindowSupport.h"
#include "ScriptedPrompts.h"
#include "SetupWindowDriver.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "masters/payees/setup/Register.h"
#include "masters/payees/setup/frmBuildPayables.h"
#include "masters/payees/setup/frmBuildTerms.h"
#include "masters/payees/setup/frmTaxAccountCode.h"
#include "platform/db/Command.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using db::Params;
using masters::frmBuildPayables;
using masters::frmBuildTerms;
using masters::frmTaxAccountCode;
using ui::SetupTabForm;

namespace {

// Compared word for word. kExists, kPercent and kDays are also expected as errors of the save
// procedures, so window and database must use the same wording.
const QString kComplete = QStringLiteral("Please complete the data before saving.");
const QString kChanged = QStringLiteral("This record was changed by another user. Cancel to see the changes.");
const QString kExists = QStringLiteral("Tax Account Code already exists!");
const QString kPercent = QStringLiteral("Percentage must be a number from 0 to 100.");
const QString kDays = QStringLiteral("Number of days must be a whole number from 0 to 999.");

// The demo hospital, the program's connection and settings on it, and a
// user answering the prompts from a plan.
struct PayeeSetupFixture {
  // The order of the members matters: the database is built first and destroyed last, and the
  // scope refers to the prompts declared before it.
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  PayeeSetupFixture() {
    // LoadParameters takes no connection, so the program-wide one has to be set before it is
    // called.
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
  }
  ~PayeeSetupFixture() {
    // The form instances outlive a test. Unloading them here keeps one test's entry out of the
    // next, and it is done while the connection is still set.
    for (forms::Form* f : std::initializer_list<forms::Form*>{&forms::instance<frmBuildPayables>(),
                                                              &forms::instance<frmBuildTerms>(),
                                                              &forms::instance<frmTaxAccountCode>()})
      f->Unload();
    // Takes the switch out again and reloads, so that no test starts with the setting of an
    // earlier one. The reload has to come before the connection is cleared.
    db->Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEMULTIPLETAXCODES'"));
    app::Parameters().LoadParameters();
    db::setDBConnection(nullptr);
  }
  // Stores the switch as Y or N and reloads the settings, so that the program and the table agree.
  // The tests call it before they open the window, whose boxes depend on it.
  void severalTaxCodes(bool on) {
    db->Call(QStringLiteral("sp_Update_Parameters"),
             {QStringLiteral("ENABLEMULTIPLETAXCODES"), on ? QStringLiteral("Y") : QStringLiteral("N"), QString()});
    app::Parameters().LoadParameters();
  }
  // One row of a query as "a|b|c".
  QString row(const QString& sql, const Params& params = {}) {
    const db::Recordset rs = db->OpenRecordset(sql, params);
    if (rs.Eof()) return QStringLiteral("<none>");
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Text(i);
    return out.join(u'|');
  }
  qint64 count(const QString& table) {
    // A table name cannot be a bound parameter, so it is joined into the statement. Pass a fixed
    // name.
    return db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
  }
};
}  // namespace

class TestPayeeSetup : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void payableTypeAddAndSave();
  void payableTypeAccounts();
  void termsDays_data();
  void termsDays();
  void termsAddClearsEverything();
  void taxRates_data();
  void taxRates();
  void taxCodeAdd();
  void taxAccountsFollowTheSwitch();
  void twoCopiesAdding();
  void newCodesUnderConcurrentAdds();
  void editAfterAnotherUsersSave_data();
  void editAfterAnotherUsersSave();
  void proceduresRefuse_data();
  void proceduresRefuse();
  void menuEntriesOpenTheWindows();
};

// Add starts blank (nothing of the type shown before), the database numbers
// the type, an apostrophe is kept, and a blank entry is ready for the next.
void TestPayeeSetup::payableTypeAddAndSave() {
  PayeeSetupFixture f;
  test::SetupWindow w(forms::instance<frmBuildPayables>());
  QCOMPARE(w.listed(0).first(), QStringLiteral("Government Remittances"));  // by description
  // Fills the boxes from an existing type first; otherwise the blank boxes after Add would prove
  // nothing.
  w.open(QStringLiteral("Medicines"));
  QVERIFY(w.get(QStringLiteral("txtAP"))->text().startsWith(QStringLiteral("2010 - ")));
  w.add();
  for (const char* box : {"txtDescription", "txtGL", "txtAP", "txtInputTax", "txtDiscount"})
    QVERIFY2(w.get(QString::fromLatin1(box))->text().isEmpty(), box);
  // "NEW" stands in the code box until the save; the procedure takes it as the request for the
  // next number.
  QCOMPARE(w.get(QStringLiteral("txtCode"))->text(), QStringLiteral("NEW"));
  QVERIFY(w.get<QCheckBox>(QStringLiteral("chkActive"))->isChecked());

  // An apostrophe would end a string early in a statement put together from text, so the
  // description is read back from the table below.
  w.enter(QStringLiteral("txtDescription"), QStringLiteral("O'Brien's Supplies"));
  w.enter(QStringLiteral("txtGL"), QStringLiteral("1050"));
  // The box now shows code and title together, but the row read below must hold the bare 1050.
  QVERIFY(w.get(QStringLiteral("txtGL"))->text().startsWith(QStringLiteral("1050 - ")));
  f.prompts.answer(forms::vbOK);
  w.save();
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Payable Type updated.")});
  // The demo data holds ten types, so the new one is 11. The three bars at the end are the account
  // boxes left empty.
  QCOMPARE(f.row(QStringLiteral("SELECT Code, Description, Status, VATClass, AcctCode, APAcct, ITxAcctCode,"
                                " DisAcctCode FROM APTYPE WHERE Code = 11")),
           QStringLiteral("11|O'Brien's Supplies|A|0|1050|||"));
  QVERIFY(w.listed(0).contains(QStringLiteral("O'Brien's Supplies")));
  QCOMPARE(w.tabs()->currentIndex(), int(SetupTabForm::tabList));
  w.clickTab(SetupTabForm::tabEdit);
  QCOMPARE(w.get(QStringLiteral("txtCode"))->text(), QStringLiteral("NEW"));
  QVERIFY(w.get(QStringLiteral("txtDescription"))->text().isEmpty());

  // Without a purchase account the user is asked; No saves nothing.
  w.type(QStringLiteral("txtDescription"), QStringLiteral("Linen"));
  // Answering No leaves the count at 11, the ten demo types and the one saved above, and leaves
  // "Linen" in the entry for the next save.
  f.prompts.answer(forms::vbNo);
  w.save();
  QCOMPARE(f.prompts.last().text, QStringLiteral("Purchase GL Code was not specified. Is this correct?"));
  QCOMPARE(f.count(QStringLiteral("APTYPE")), 11);
  // One save raises two prompts here, the question and then the message that it was saved, so two
  // answers are queued in that order.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  w.save();
  QCOMPARE(f.row(QStringLiteral("SELECT Description, AcctCode FROM APTYPE WHERE Code = 12")), QStringLiteral("Linen|"));

  // "&Active" cleared retires a type: it stays in the list, inactive.
  w.open(QStringLiteral("Linen"));
  w.tick(QStringLiteral("chkActive"));
  // Linen still has no purchase account, so the question comes up again on this save too.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  w.save();
  QCOMPARE(f.row(QStringLiteral("SELECT Status FROM APTYPE WHERE Code = 12")), QStringLiteral("I"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// An account box keeps its code, shows "code - title", refuses an unknown
// account (the focus stays) and forgets an emptied one.
void TestPayeeSetup::payableTypeAccounts() {
  PayeeSetupFixture f;
  test::SetupWindow w(forms::instance<frmBuildPayables>());
  // The same instance the driver works on; AccountTag is asked of the form itself.
  auto& form = forms::instance<frmBuildPayables>();
  w.open(QStringLiteral("Office Supplies"));
  // The tag holds the bare code, whatever the box shows at the moment.
  QCOMPARE(form.AccountTag(QStringLiteral("txtGL")), QStringLiteral("1054"));
  w.get(QStringLiteral("txtAP"))->setFocus();
  QCOMPARE(w.get(QStringLiteral("txtAP"))->text(), QStringLiteral("2020"));  // the bare code while in the box
  f.prompts.answer(forms::vbOK);
  w.enter(QStringLiteral("txtAP"), QStringLiteral("9999"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Item does not exists: no account has the code 9999.")});
  // The focus goes back to the box, so the user cannot move on and leave an unknown account
  // behind.
  QCOMPARE(QApplication::focusWidget(), w.get(QStringLiteral("txtAP")));
  f.prompts.answer(forms::vbOK);
  w.save();  // the check runs before the save, which does nothing
  // One message came from leaving the box and one from the save. A third would mean that the save
  // went on.
  QCOMPARE(f.prompts.messages().size(), 2);
  // An account may be left out. Emptying the box must drop the old 2020 as well, because the row
  // below expects an empty APAcct.
  w.enter(QStringLiteral("txtAP"), QStringLiteral(""));
  QVERIFY(form.AccountTag(QStringLiteral("txtAP")).isEmpty());
  // The blank at the end is cut off before the account is looked up and kept.
  w.enter(QStringLiteral("txtDiscount"), QStringLiteral("5090 "));
  QCOMPARE(form.AccountTag(QStringLiteral("txtDiscount")), QStringLiteral("5090"));
  f.prompts.answer(forms::vbOK);
  w.save();
  // The three accounts cover the three cases: 1054 was not touched, the payable account was
  // emptied and 5090 is new.
  QCOMPARE(f.row(QStringLiteral("SELECT AcctCode, APAcct, DisAcctCode FROM APTYPE WHERE Code = 5")),
           QStringLiteral("1054||5090"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestPayeeSetup::termsDays_data() {
  QTest::addColumn<QString>("days");
  QTest::addColumn<QString>("message");  // empty: saved
  QTest::addColumn<int>("icon");
  // Text that is no number has its own message and icon. Numbers that are negative, broken or too
  // large get the range message.
  QTest::newRow("letters") << "abc" << QStringLiteral("Invalid number.") << int(forms::vbCritical);
  QTest::newRow("empty") << "" << kComplete << int(forms::vbInformation);
  QTest::newRow("negative") << "-5" << kDays << int(forms::vbExclamation);
  QTest::newRow("fraction") << "30.5" << kDays << int(forms::vbExclamation);
  // With its separator, "1,000" is answered by the range message and not by "Invalid number.";
  // read as 1000 it would be one over the limit.
  QTest::newRow("thousands") << "1,000" << kDays << int(forms::vbExclamation);
  QTest::newRow("whole") << "150" << QString() << 0;
  QTest::newRow("two decimals") << "12.5" << kDays << int(forms::vbExclamation);
}

// The days typed into new terms, saved or refused before anything is written.
void TestPayeeSetup::termsDays() {
  QFETCH(QString, days);
  QFETCH(QString, message);
  QFETCH(int, icon);
  PayeeSetupFixture f;
  test::SetupWindow w(forms::instance<frmBuildTerms>());
  w.add();
  // The description is filled in every case, so the "empty" row is refused for the missing days
  // alone.
  w.enter(QStringLiteral("txtDescription"), QStringLiteral("Doctor's terms"));
  w.type(QStringLiteral("txtDays"), days);
  f.prompts.answer(forms::vbOK);
  w.save();
  if (message.isEmpty()) {
    QCOMPARE(f.prompts.last().text, QStringLiteral("Terms updated."));
    // The demo data holds seven terms, so the new ones get 8. The days come back exactly as typed,
    // 150 for "150".
    QCOMPARE(f.row(QStringLiteral("SELECT Terms, NoDays, Status, PDC FROM TERMS WHERE TermsID = 8")),
             QStringLiteral("Doctor's terms|") + days + QStringLiteral("|A|0"));
  } else {
    // Comparing the whole list also shows that no second message followed the refusal.
    QCOMPARE(f.prompts.messages(), QStringList{message});
    QCOMPARE(f.prompts.last().icon(), icon);
    QCOMPARE(f.count(QStringLiteral("TERMS")), 7);
    // The entry stays open after a refusal, so the user can correct the days.
    QCOMPARE(w.tabs()->currentIndex(), int(SetupTabForm::tabEdit));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// New terms take over nothing, not even the post-dated-check flag.
void TestPayeeSetup::termsAddClearsEverything() {
  PayeeSetupFixture f;
  test::SetupWindow w(forms::instance<frmBuildTerms>());
  // These terms have the flag set, so Add has something to clear.
  w.open(QStringLiteral("Post-Dated"));
  QVERIFY(w.get<QCheckBox>(QStringLiteral("chkPDC"))->isChecked());
  w.add();
  QVERIFY(!w.get<QCheckBox>(QStringLiteral("chkPDC"))->isChecked());
  QVERIFY(w.get(QStringLiteral("txtDays"))->text().isEmpty());
  // No answer is queued: nothing was typed since Add, so Cancel is expected to ask nothing.
  w.cancel();
  // An ordinary record opened next must show its own values, with the flag still off.
  w.open(QStringLiteral("30 Days"));
  QCOMPARE(w.get(QStringLiteral("txtDays"))->text(), QStringLiteral("30"));
  QVERIFY(!w.get<QCheckBox>(QStringLiteral("chkPDC"))->isChecked());
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestPayeeSetup::taxRates_data() {
  QTest::addColumn<QString>("rate");
  QTest::addColumn<QString>("message");  // empty: saved as `stored`
  QTest::addColumn<QString>("stored");
  QTest::newRow("letters") << "abc" << kPercent << "";
  QTest::newRow("empty") << "" << kComplete << "";
  QTest::newRow("negative") << "-5" << kPercent << "";
  QTest::newRow("fraction") << "30.5" << QString() << "30.5";
  QTest::newRow("thousands") << "1,000" << kPercent << "";
  QTest::newRow("over 100") << "150" << kPercent << "";
  QTest::newRow("decimals") << "12.5" << QString() << "12.5";
  // Four decimals are the finest rate that is kept. A fifth is refused, not rounded, as the next
  // row shows.
  QTest::newRow("four decimals") << "0.1234" << QString() << "0.1234";
  QTest::newRow("five decimals") << "0.12345" << kPercent << "";
}

void TestPayeeSetup::taxRates() {
  QFETCH(QString, rate);
  QFETCH(QString, message);
  QFETCH(QString, stored);
  PayeeSetupFixture f;
  test::SetupWindow w(forms::instance<frmTaxAccountCode>());
  w.add();
  // The code is new and the description is filled, so the rate alone decides whether the entry is
  // saved.
  w.enter(QStringLiteral("txtCode"), QStringLiteral("WX001"));
  w.type(QStringLiteral("txtDescription"), QStringLiteral("Test rate"));
  w.type(QStringLiteral("txtPercent"), rate);
  f.prompts.answer(forms::vbOK);
  w.save();
  if (message.isEmpty()) {
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Withholding Tax Account file updated.")});
    // The column holds the rate in ten-thousandths: 12.5 is stored as 125000 and 0.1234 as 1234.
    // The expected text is therefore turned into the raw value of a Currency.
    QCOMPARE(f.row(QStringLiteral("SELECT TaxPercent FROM WTAXCODE WHERE TaxCode = 'WX001'")),
             QString::number(Currency::parse(stored).raw()));
  } else {
    QCOMPARE(f.prompts.messages(), QStringList{message});
    QCOMPARE(f.row(QStringLiteral("SELECT TaxCode FROM WTAXCODE WHERE TaxCode = 'WX001'")), QStringLiteral("<none>"));
    // The focus is checked only for a rate that was refused; an empty one gets the general
    // message.
    if (message == kPercent) QCOMPARE(QApplication::focusWidget(), w.get<QWidget>(QStringLiteral("txtPercent")));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A new code: trimmed, compared without regard to case, refused when it
// exists; its text kept as typed; a new one starts without the account of
// the code shown before.
void TestPayeeSetup::taxCodeAdd() {
  PayeeSetupFixture f;
  // The account boxes show only with the switch on, so it is set before the window is opened.
  f.severalTaxCodes(true);
  test::SetupWindow w(forms::instance<frmTaxAccountCode>());
  // From the fourth character on, WC100 and WI100 both read "00" and WC010 reads "10", so the two
  // 100 codes come ahead of 010.
  QCOMPARE(w.listed(0).mid(0, 3), (QStringList{"WC100", "WI100", "WC010"}));  // by characters 4 to 13
  w.open(QStringLiteral("WI010"));
  QCOMPARE(w.get(QStringLiteral("txtGLCode"))->text(), QStringLiteral("2034"));
  // The code identifies the record, so it is locked on an existing entry and opened for typing
  // only by Add.
  QVERIFY(w.get(QStringLiteral("txtCode"))->isReadOnly());
  w.add();
  QVERIFY(!w.get(QStringLiteral("txtCode"))->isReadOnly());
  QVERIFY(w.get(QStringLiteral("txtGLCode"))->text().isEmpty());
  QVERIFY(w.get(QStringLiteral("txtGLDesc"))->text().isEmpty());
  // The same limit of 10 characters that the procedure keeps for @TAXCODE.
  QCOMPARE(w.get(QStringLiteral("txtCode"))->maxLength(), 10);

  f.prompts.answer(forms::vbOK);
  // Matches the existing WC158 in spite of the small letters and the blank. The refusal comes on
  // leaving the box, before any save, and the focus returns to it.
  w.enter(QStringLiteral("txtCode"), QStringLiteral("wc158 "));
  QCOMPARE(f.prompts.messages(), QStringList{kExists});
  QCOMPARE(QApplication::focusWidget(), w.get<QWidget>(QStringLiteral("txtCode")));

  // Only the blank at the end goes; the one inside the code is part of it, so "W'X 1 " is stored
  // as "W'X 1".
  w.enter(QStringLiteral("txtCode"), QStringLiteral("W'X 1 "));
  w.type(QStringLiteral("txtDescription"), QStringLiteral("Doctor's fee"));
  QTest::keyClick(w.get<QWidget>(QStringLiteral("txtDescription")), Qt::Key_Return);  // a second line
  // Text full of quotes, which would change the meaning of a statement it was pasted into. It must
  // come back as the plain characters typed.
  QTest::keyClicks(w.get<QWidget>(QStringLiteral("txtDescription")), QStringLiteral("x' OR '1'='1"));
  w.enter(QStringLiteral("txtPercent"), QStringLiteral("2"));
  w.enter(QStringLiteral("txtGLCode"), QStringLiteral("2031"));
  f.prompts.answer(forms::vbOK);
  w.save();
  QCOMPARE(f.prompts.last().text, QStringLiteral("Withholding Tax Account file updated."));
  // The code holds an apostrophe itself, so it is passed as a bound parameter. The percentage of 2
  // reads 20000, in ten-thousandths.
  QCOMPARE(f.row(QStringLiteral("SELECT TaxCode, TaxDesc, TaxPercent, GLCode FROM WTAXCODE WHERE TaxCode = ?"),
                 Params{QStringLiteral("W'X 1")}),
           QStringLiteral("W'X 1|Doctor's fee\nx' OR '1'='1|20000|2031"));
  // One more than the twelve demo codes: the refused wc158 added nothing.
  QCOMPARE(f.count(QStringLiteral("WTAXCODE")), 13);

  // Typing sets the changed flag: Cancel asks, and No keeps the entry.
  w.clickTab(SetupTabForm::tabEdit);
  w.type(QStringLiteral("txtCode"), QStringLiteral("WX002"));
  w.type(QStringLiteral("txtDescription"), QStringLiteral("half typed"));
  f.prompts.answer(forms::vbNo);
  w.cancel();
  QCOMPARE(f.prompts.last().text, QStringLiteral("Changes will be ignored! Do you wish to Cancel?"));
  QCOMPARE(w.tabs()->currentIndex(), int(SetupTabForm::tabEdit));
  // This window's description has several lines and is a QPlainTextEdit, so its text is read with
  // toPlainText.
  QCOMPARE(w.get<QPlainTextEdit>(QStringLiteral("txtDescription"))->toPlainText(), QStringLiteral("half typed"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The account boxes and the "GL" column show only while the hospital uses
// several tax codes; with them hidden a save keeps the code's account.
void TestPayeeSetup::taxAccountsFollowTheSwitch() {
  // The fixture is built inside the loop. Its destructor unloads the window and removes the
  // switch, so the second round starts afresh.
  for (bool several : {false, true}) {
    PayeeSetupFixture f;
    f.severalTaxCodes(several);
    test::SetupWindow w(forms::instance<frmTaxAccountCode>());
    auto* lvw = w.get<QTreeWidget>(QStringLiteral("lvwList"));
    QCOMPARE(lvw->isColumnHidden(3), !several);
    w.open(QStringLiteral("WI011"));
    QCOMPARE(w.get<QWidget>(QStringLiteral("txtGLCode"))->isVisible(), several);
    QCOMPARE(w.get<QLabel>(QStringLiteral("lblDefault"))->isVisible(), several);
    // The label is compared only when it shows. Its title is looked up from the account table, so
    // the test does not fix which account is the default.
    if (several)
      QCOMPARE(w.get<QLabel>(QStringLiteral("lblDefault"))->text(),
               QStringLiteral("Default: ") + app::WTax + QStringLiteral(" - ") +
                   f.row(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), Params{app::WTax}));
    w.type(QStringLiteral("txtDescription"), QStringLiteral("Professional fees over the limit"));
    f.prompts.answer(forms::vbOK);
    w.save();
    // 2034 is expected in both rounds. With the boxes hidden nobody sees the account, so a save
    // that wrote their contents blindly could blank it unnoticed.
    QCOMPARE(f.row(QStringLiteral("SELECT TaxDesc, GLCode FROM WTAXCODE WHERE TaxCode = 'WI011'")),
             QStringLiteral("Professional fees over the limit|2034"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
}

// Another copy adds while this one has its new entry open: each gets a code
// of its own, and a tax code the other added first is refused, not replaced.
void TestPayeeSetup::twoCopiesAdding() {
  PayeeSetupFixture f;
  // A second connection to the same database plays the other copy of the program.
  auto other = f.db.openAnother();
  {
    test::SetupWindow w(forms::instance<frmBuildPayables>());
    w.add();
    w.enter(QStringLiteral("txtDescription"), QStringLiteral("Mine"));
    w.enter(QStringLiteral("txtGL"), QStringLiteral("1050"));
    // Their save falls between this window's Add and its Save. If the number were fixed at Add,
    // both would claim 11; it is given at the save, so theirs is 11 and this one 12.
    other->Call(QStringLiteral("sp_Update_PayableType"),
                {QStringLiteral("NEW"), QStringLiteral("Theirs"), QStringLiteral("A"), QStringLiteral("0"),
                 QString(), QString(), QString(), QString()});
    f.prompts.answer(forms::vbOK);
    w.save();
    QCOMPARE(f.row(QStringLiteral("SELECT Description FROM APTYPE WHERE Code = 11")), QStringLiteral("Theirs"));
    QCOMPARE(f.row(QStringLiteral("SELECT Description FROM APTYPE WHERE Code = 12")), QStringLiteral("Mine"));
  }
  {
    test::SetupWindow w(forms::instance<frmBuildTerms>());
    w.add();
    w.enter(QStringLiteral("txtDescription"), QStringLiteral("Mine"));
    w.enter(QStringLiteral("txtDays"), QStringLiteral("10"));
    other->Call(QStringLiteral("sp_Update_Terms"),
                {QStringLiteral("NEW"), QStringLiteral("Theirs"), 20, QStringLiteral("A"), 0});
    f.prompts.answer(forms::vbOK);
    w.save();
    // The same for terms: seven exist, the other copy takes 8 and this one gets 9.
    QCOMPARE(f.row(QStringLiteral("SELECT Terms, NoDays FROM TERMS WHERE TermsID = 8")), QStringLiteral("Theirs|20"));
    QCOMPARE(f.row(QStringLiteral("SELECT Terms, NoDays FROM TERMS WHERE TermsID = 9")), QStringLiteral("Mine|10"));
  }
  {
    test::SetupWindow w(forms::instance<frmTaxAccountCode>());
    w.add();
    w.enter(QStringLiteral("txtCode"), QStringLiteral("WX009"));
    w.type(QStringLiteral("txtDescription"), QStringLiteral("Mine"));
    w.type(QStringLiteral("txtPercent"), QStringLiteral("1"));
    // Named parameters let the call set only what it needs and leave the others out.
    db::Command theirs(*other, QStringLiteral("sp_Update_TaxAcctCode"));
    theirs.SetValue(QStringLiteral("@TAXCODE"), QStringLiteral("wx009"));
    theirs.SetValue(QStringLiteral("@DESCRIPTION"), QStringLiteral("Theirs"));
    theirs.SetValue(QStringLiteral("@TAXPERCENT"), QStringLiteral("2"));
    // With this flag the procedure only adds, and refuses a code that exists already.
    theirs.SetValue(QStringLiteral("@ADDONLY"), true);
    theirs.Execute();
    f.prompts.answer(forms::vbOK);
    w.save();
    // WX009 was still free when it was typed, so the check on leaving the box passed. Only the
    // save can find the clash.
    QCOMPARE(f.prompts.last().text, kExists);
    // The row is found by 'WX009' but keeps the small letters of the user who added it.
    QCOMPARE(f.row(QStringLiteral("SELECT TaxCode, TaxDesc FROM WTAXCODE WHERE TaxCode = 'WX009'")),
             QStringLiteral("wx009|Theirs"));
    // The entry stays open with its code, so the user can pick another without typing the rest
    // again.
    QCOMPARE(w.tabs()->currentIndex(), int(SetupTabForm::tabEdit));
    QCOMPARE(w.get(QStringLiteral("txtCode"))->text(), QStringLiteral("WX009"));
  }
  // One prompt for each of the three windows, in order; anything more would be an unexpected
  // question.
  QCOMPARE(f.prompts.messages(), (QStringList{"Payable Type updated.", "Terms updated.", kExists}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Two saves of new types at the same instant: the second waits for the
// first and takes the next code.
void TestPayeeSetup::newCodesUnderConcurrentAdds() {
  PayeeSetupFixture f;
  auto first = f.db.openAnother();
  // The transaction stays open after the first save, so its code 11 is taken but not yet committed
  // when the second save starts.
  first->BeginTrans();
  const QVariantList type{QStringLiteral("NEW"), QStringLiteral("First"), QStringLiteral("A"), QStringLiteral("0"),
                          QString(), QString(), QString(), QString()};
  QCOMPARE(first->Call(QStringLiteral("sp_Update_PayableType"), type).Int(QStringLiteral("Code")), qint64(11));
  qint64 secondCode = 0;
  QString failure;
  // The second save blocks, so it needs a thread of its own, and it opens its own connection
  // there. The two results it writes are read only after join.
  std::thread second([&] {
    try {
      auto c = f.db.openAnother();
      QVariantList mine = type;
      mine[1] = QStringLiteral("Second");
      secondCode = c->Call(QStringLiteral("sp_Update_PayableType"), mine).Int(QStringLiteral("Code"));
    } catch (...) {
      // An exception leaving the thread function would end the whole program, so its text is
      // carried out in a string and checked later.
      failure = currentError().description();
    }
  });
  // The wait has to be seen before the commit that ends it. The result is only kept here and
  // checked after join: a failed QVERIFY2 returns at once, and destroying a thread that was not
  // joined ends the program.
  const bool secondWaited = test::waitUntilBlocked(f.db);
  first->CommitTrans();
  second.join();
  QVERIFY2(secondWaited, "the second save did not wait for the first");
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  // 12 shows that the second save counted on from the committed 11 and did not take the same
  // number.
  QCOMPARE(secondCode, qint64(12));
  QCOMPARE(f.row(QStringLiteral("SELECT Description FROM APTYPE WHERE Code = 11")), QStringLiteral("First"));
  QCOMPARE(f.row(QStringLiteral("SELECT Description FROM APTYPE WHERE Code = 12")), QStringLiteral("Second"));
}

void TestPayeeSetup::editAfterAnotherUsersSave_data() {
  QTest::addColumn<QString>("window");
  QTest::newRow("payable type") << "types";
  QTest::newRow("terms") << "terms";
  QTest::newRow("tax code") << "tax";
}

// A record another user saved after this window loaded it is not
// overwritten; Cancel and opening it again shows theirs, which can then be
// changed.
void TestPayeeSetup::editAfterAnotherUsersSave() {
  QFETCH(QString, window);
  PayeeSetupFixture f;
  auto other = f.db.openAnother();
  // The base class pointer lets one course of steps serve all three windows; the branches below
  // only choose the record, the query and the other user's save.
  forms::Form* form = nullptr;
  QString open, check;
  std::function<void()> theirSave;
  if (window == QLatin1String("types")) {
    form = &forms::instance<frmBuildPayables>();
    open = QStringLiteral("Medicines");
    check = QStringLiteral("SELECT Description FROM APTYPE WHERE Code = 1");
    // Only prepared here. It has to run after the window has loaded the record, so it is kept as a
    // function and called later.
    theirSave = [&] {
      other->Call(QStringLiteral("sp_Update_PayableType"),
                  {QStringLiteral("1"), QStringLiteral("Theirs"), QStringLiteral("A"), QStringLiteral("0"),
                   QStringLiteral("1050"), QString(), QString(), QString()});
    };
  } else if (window == QLatin1String("terms")) {
    form = &forms::instance<frmBuildTerms>();
    open = QStringLiteral("15 Days");
    check = QStringLiteral("SELECT Terms FROM TERMS WHERE TermsID = 2");
    theirSave = [&] {
      other->Call(QStringLiteral("sp_Update_Terms"),
                  {QStringLiteral("2"), QStringLiteral("Theirs"), 15, QStringLiteral("A"), 0});
    };
  } else {
    form = &forms::instance<frmTaxAccountCode>();
    open = QStringLiteral("WC158");
    check = QStringLiteral("SELECT TaxDesc FROM WTAXCODE WHERE TaxCode = 'WC158'");
    theirSave = [&] {
      // Without @ADDONLY the procedure changes the existing code instead of refusing it.
      db::Command c(*other, QStringLiteral("sp_Update_TaxAcctCode"));
      c.SetValue(QStringLiteral("@TAXCODE"), QStringLiteral("WC158"));
      c.SetValue(QStringLiteral("@DESCRIPTION"), QStringLiteral("Theirs"));
      c.SetValue(QStringLiteral("@TAXPERCENT"), QStringLiteral("1"));
      c.Execute();
    };
  }
  test::SetupWindow w(*form);
  w.open(open);
  // The order is the point of the test: this window loads the record, the other user saves it, and
  // only then is this one's change typed and saved.
  theirSave();
  w.type(QStringLiteral("txtDescription"), QStringLiteral("Mine"));
  f.prompts.answer(forms::vbOK);
  w.save();
  QCOMPARE(f.prompts.messages(), QStringList{kChanged});
  QCOMPARE(f.row(check), QStringLiteral("Theirs"));
  // The refused change stays on the screen until the user cancels it.
  QCOMPARE(w.tabs()->currentIndex(), int(SetupTabForm::tabEdit));

  f.prompts.answer(forms::vbYes);  // Cancel: the typed change goes
  w.cancel();
  // Types and terms are picked by description, which now reads "Theirs"; a tax code is still
  // picked by its code.
  w.open(window == QLatin1String("tax") ? open : QStringLiteral("Theirs"));
  // The tax window's description box keeps its text in the property "plainText", the single-line
  // boxes of the others in "text".
  QCOMPARE(w.get<QWidget>(QStringLiteral("txtDescription"))->property(
               window == QLatin1String("tax") ? "plainText" : "text").toString(),
           QStringLiteral("Theirs"));
  w.type(QStringLiteral("txtDescription"), QStringLiteral("Mine"));
  f.prompts.answer(forms::vbOK);
  w.save();
  // Opened again, the record is no longer out of date, so the same change is now accepted.
  QCOMPARE(f.row(check), QStringLiteral("Mine"));
  // A second save of the same entry is this user's own change, not another's.
  w.clickTab(SetupTabForm::tabEdit);
  // After its own save the window must take the saved record as its new starting point, or this
  // second save would be refused as well.
  w.type(QStringLiteral("txtDescription"), QStringLiteral("Mine again"));
  f.prompts.answer(forms::vbOK);
  w.save();
  QCOMPARE(f.row(check), QStringLiteral("Mine again"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestPayeeSetup::proceduresRefuse_data() {
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<QVariantList>("args");
  QTest::addColumn<QString>("message");
  const QString n = QStringLiteral("NEW");
  const QString a = QStringLiteral("A");
  // Two blanks count as an empty description, so the text is trimmed before the check.
  QTest::newRow("type: blank description") << "sp_Update_PayableType" << QVariantList{n, "  ", a, "0", "", "", "", ""}
                                           << "The description cannot be empty.";
  QTest::newRow("type: unknown account") << "sp_Update_PayableType" << QVariantList{n, "X", a, "0", "1050", "", "", "9999"}
                                         << "Account 9999 does not exist.";
  // Only NEW adds a type. A number that is not in the table is refused and not created.
  QTest::newRow("type: unknown code") << "sp_Update_PayableType" << QVariantList{"99", "X", a, "0", "", "", "", ""}
                                      << "There is no record of code 99.";
  // The code arrives as text, so the procedure itself has to check that it is a number.
  QTest::newRow("type: code not a number") << "sp_Update_PayableType"
                                           << QVariantList{"1 OR 1=1", "X", a, "0", "", "", "", ""}
                                           << "The code 1 OR 1=1 is not a number.";
  QTest::newRow("type: bad status") << "sp_Update_PayableType" << QVariantList{n, "X", "Z", "0", "", "", "", ""}
                                    << "The status must be A (active) or I (inactive).";
  QTest::newRow("terms: days text") << "sp_Update_Terms" << QVariantList{n, "X", "30, 'A'", a, 0} << "Invalid number.";
  // This row and the next stand just outside the allowed range, at -1 and 1000.
  QTest::newRow("terms: days negative") << "sp_Update_Terms" << QVariantList{n, "X", -1, a, 0} << QString(kDays);
  QTest::newRow("terms: days over 999") << "sp_Update_Terms" << QVariantList{n, "X", 1000, a, 0} << QString(kDays);
  // The arguments are the code, description, percentage, account and add-only flag; the last one
  // is left null in each of these rows.
  QTest::newRow("tax: empty code") << "sp_Update_TaxAcctCode" << QVariantList{" ", "X", "1", QVariant(), 0, QVariant()}
                                   << "The tax code cannot be empty.";
  QTest::newRow("tax: rate text") << "sp_Update_TaxAcctCode" << QVariantList{"WX1", "X", "abc", QVariant(), 0, QVariant()}
                                  << QString(kPercent);
  QTest::newRow("tax: unknown account") << "sp_Update_TaxAcctCode" << QVariantList{"WX1", "X", "1", "9999", 0, QVariant()}
                                        << "Account 9999 does not exist.";
  QTest::newRow("tax: add existing") << "sp_Update_TaxAcctCode" << QVariantList{"wc158 ", "X", "1", QVariant(), 1, QVariant()}
                                     << QString(kExists);
  // Eleven characters, one over the limit. It is refused, not cut to ten, which could make it
  // equal to another code.
  QTest::newRow("tax: code too long") << "sp_Update_TaxAcctCode"
                                      << QVariantList{"ABCDEFGHIJK", "X", "1", QVariant(), 1, QVariant()}
                                      << "@TAXCODE is longer than 10 characters.";
}

// Each save refuses what its window refuses, and writes nothing then.
void TestPayeeSetup::proceduresRefuse() {
  QFETCH(QString, procedure);
  QFETCH(QVariantList, args);
  QFETCH(QString, message);
  PayeeSetupFixture f;
  // Counts all three tables in one row, so whichever procedure is called, a single comparison
  // shows an added or lost record.
  const QString before = f.row(QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM TERMS),"
                                              " (SELECT COUNT(*) FROM WTAXCODE) FROM APTYPE"));
  try {
    // Each case must end in an AppError; getting past the call means the bad values were accepted.
    f.db->Call(procedure, args);
    QFAIL("the save was taken");
  } catch (const AppError& e) {
    QCOMPARE(e.description(), message);
    // The source names the procedure that refused, which tells its own error from one raised
    // elsewhere.
    QCOMPARE(e.source(), QStringLiteral("Orvanta.database.") + procedure);
  }
  QCOMPARE(f.row(QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM TERMS), (SELECT COUNT(*) FROM WTAXCODE)"
                                " FROM APTYPE")),
           before);
  // The counts would not show an overwritten record. WC158 is the code the "add existing" case
  // sends, so its description is checked too.
  QCOMPARE(f.row(QStringLiteral("SELECT TaxDesc FROM WTAXCODE WHERE TaxCode = 'WC158'")),
           QStringLiteral("Purchase of goods - corporate supplier"));
}

// File Maintenance → "&Payable Type", "&Terms", "Ta&x Account Codes" each
// shows its window modally.
void TestPayeeSetup::menuEntriesOpenTheWindows() {
  test::MainWindowFixture mf;
  // The windows are registered before the main window is shown and its entries are used.
  subsystems::register_masters_payees_setup();
  app::frmMain& m = mf.show(QStringLiteral("E0001"));
  const QList<QPair<QString, QString>> entries{{"mnuFilePayable", "Payable Type"},
                                               {"mnuFileTerms", "Terms"},
                                               {"mnuWTax", "Tax Account Codes"}};
  for (const auto& [entry, caption] : entries) {
    QString seen;
    // Has to be set up before the trigger, which does not return while the modal window is open.
    // The handler reads the title and then clicks the button that lets the window close; without
    // it the test would hang.
    test::whenModal([&seen](QWidget* w) {
      seen = w->windowTitle();
      test::click(test::find<QAbstractButton>(w, QStringLiteral("cmdOption(0)")));
    });
    m.Menu(entry)->trigger();
    // An empty string here means that no modal window came up for the entry.
    QCOMPARE(seen, caption);
  }
}

ORV_TEST_CLASS(TestPayeeSetup)
#include "tst_payeeSetup.moc"
