// The AR code look-up and the saves of the business class, AR code,
// company, card, charge-slip suffix and petty-cash fund links.
#include <QtTest>
#include <thread>

#include "HospitalLinksFixture.h"
#include "LockWait.h"
#include "TestMain.h"
#include "hospital/links/CodeLinks.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/RevenueLinks.h"
#include "hospital/links/clsARCode.h"
#include "ui/frmSearch.h"

using namespace orv;
using namespace orv::test;

namespace {
// Plans the user's part in the next pick list: its rows' first column
// noted, then `act`.
void whenARList(QStringList* rows, std::function<void(QWidget*)> act) {
  watchModal([](QWidget* w) { return w->objectName() == QLatin1String("frmSearch"); },
             [rows, act = std::move(act)](QWidget* w) {
               const QPointer<QWidget> window(w);
               auto* view = w->findChild<QAbstractItemView*>(QStringLiteral("grdDispWindow"));
               for (int r = 0; view && r < view->model()->rowCount(); ++r)
                 *rows << view->model()->index(r, 0).data().toString();
               act(w);
               if (window) window->close();
             });
}
}  // namespace

class TestCodeLinkData : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Search loads only one exact row and otherwise keeps what it held;
  // Validate finds an exact code without asking, offers the codes whose
  // description begins with the text (in description order; every code for
  // an empty text), takes the code picked, names the code typed when
  // nothing begins with it, and never changes Found. Blanks around the
  // typed code do not count.
  void arCodeLookup() {
    HospitalLinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoARCode (ARCode, ARDescription) VALUES "
                                 "('O''NEIL', 'O''NEIL FOUNDATION SHARE'), ('PCT', '100% SHARE')"));
    hospital::clsARCode ar;
    ar.Search(QStringLiteral("SC"));
    QVERIFY(ar.Found());
    QCOMPARE(ar.Code() + u'|' + ar.Description(), QStringLiteral("SC|SENIOR CITIZEN DISCOUNT"));
    ar.Search(QStringLiteral("NONE"));
    QVERIFY(!ar.Found());
    QCOMPARE(ar.Code(), QStringLiteral("SC"));
    QVERIFY(ar.Validate(QStringLiteral("O'NEIL")));
    QCOMPARE(ar.Description(), QStringLiteral("O'NEIL FOUNDATION SHARE"));
    QVERIFY(!ar.Found());  // Validate leaves it
    QStringList rows;
    whenARList(&rows, [](QWidget* w) { click(button(w, "cmdSelect")); });
    QVERIFY(ar.Validate(QStringLiteral("e")));
    QCOMPARE(rows, QStringList({QStringLiteral("EMPLOYEE DISCOUNT"), QStringLiteral("EMPLOYEE'S DEPENDENT DISCOUNT")}));
    QCOMPARE(ar.Code(), QStringLiteral("EMP"));
    rows.clear();
    whenARList(&rows, [](QWidget* w) { click(button(w, "cmdCancel")); });
    QVERIFY(!ar.Validate(QString()));
    QCOMPARE(rows.size(), 10);
    QCOMPARE(f.prompts.seen().size(), 0);
    rows.clear();
    whenARList(&rows, [](QWidget* w) { click(button(w, "cmdCancel")); });
    QVERIFY(!ar.Validate(QStringLiteral("100%")));  // % is no wildcard: only "100% SHARE"
    QCOMPARE(rows, QStringList{QStringLiteral("100% SHARE")});
    f.prompts.answer(forms::vbOK);
    QVERIFY(!ar.Validate(QStringLiteral("1_")));  // nor is _
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Item does not exists: no AR code has the code 1_.")});
    // The typed code without blanks at either end.
    ar.Search(QStringLiteral(" PWD "));
    QVERIFY(ar.Found());
    QCOMPARE(ar.Code(), QStringLiteral("PWD"));
    QVERIFY(ar.Validate(QStringLiteral("EMP  ")));
    QCOMPARE(ar.Code(), QStringLiteral("EMP"));
    rows.clear();
    whenARList(&rows, [](QWidget* w) { click(button(w, "cmdCancel")); });
    QVERIFY(!ar.Validate(QStringLiteral(" 100% ")));
    QCOMPARE(rows, QStringList{QStringLiteral("100% SHARE")});
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A text that cannot be stored is refused before anything is written,
  // naming its box; a code takes no tab or line break either, where a
  // description keeps its tab.
  void unstorableTexts_data() {
    QTest::addColumn<int>("save");
    QTest::addColumn<QString>("refusal");
    const QString nul = QStringLiteral(" holds a character that cannot be stored.");
    QTest::newRow("AR code with a tab") << 0 << QStringLiteral("Code") + nul;
    QTest::newRow("AR description with a NUL") << 1 << QStringLiteral("Description") + nul;
    QTest::newRow("AR credit with a line break") << 2 << QStringLiteral("Credit Code") + nul;
    QTest::newRow("business class account") << 3 << QStringLiteral("GL") + nul;
    QTest::newRow("suffix cost center") << 4 << QStringLiteral("Cost Center") + nul;
    QTest::newRow("payable name code with a tab") << 5 << QStringLiteral("Payable name code") + nul;
    QTest::newRow("payroll description with a NUL") << 6 << QStringLiteral("Payroll description") + nul;
    QTest::newRow("revenue cash account") << 7 << QStringLiteral("Cash") + nul;
    QTest::newRow("description with a tab is stored") << 8 << QString();
  }
  void unstorableTexts() {
    QFETCH(int, save);
    QFETCH(QString, refusal);
    HospitalLinksFixture f;
    db::Connection& c = f.c();
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    const QString before = f.rows(QStringLiteral("SELECT ARCode, ARDescription, CreditCode FROM BUILD_FILE.tbCoARCode "
                                                 "ORDER BY ARCode"));
    const std::function<void()> saves[] = {
        [&] { hospital::saveARCode(c, {QStringLiteral("V\tT"), QStringLiteral("VETERANS"), "5910", "1030", ""}, true); },
        [&] { hospital::saveARCode(c, {QStringLiteral("SC"), nul, "5910", "1030", ""}, false, f.loaded(hospital::arCodeRecord("SC"))); },
        [&] {
          hospital::saveARCode(c, {QStringLiteral("SC"), QStringLiteral("SC"), "5910", QStringLiteral("10\n30"), ""}, false,
                               f.loaded(hospital::arCodeRecord("SC")));
        },
        [&] {
          hospital::saveBusinessClassLink(c, "SC", "SENIOR", QStringLiteral("10") + QChar(0x1b),
                                          f.loaded(hospital::businessClassLinkRecord("SC")));
        },
        [&] { hospital::saveSuffixCostCenter(c, "O", QStringLiteral("OR\r"), f.loaded(hospital::suffixCostCenterRecord("O"))); },
        [&] { hospital::savePayableNames(c, hospital::payableNameChanges({}, {{QStringLiteral("A\tB"), "NAME"}})); },
        [&] { hospital::savePayrollCodeLinks(c, {{QStringLiteral("UNIF"), nul, "1041", "", 0, "", ""}}); },
        [&] {
          hospital::RevenueLink l;
          l.revenueID = QStringLiteral("RB");
          l.cash = QStringLiteral("40") + QChar(0) + QStringLiteral("10");
          hospital::saveRevenueCodeLink(c, l);
        },
        [&] {
          hospital::saveARCode(c, {QStringLiteral("SC"), QStringLiteral("SENIOR\tCITIZEN"), "5910", "1030", "D"}, false,
                               f.loaded(hospital::arCodeRecord("SC")));
        },
    };
    QCOMPARE(refusalOf(saves[save]), refusal);
    if (refusal.isEmpty())
      QCOMPARE(f.row(QStringLiteral("SELECT ARDescription FROM BUILD_FILE.tbCoARCode WHERE ARCode = 'SC'")),
               QStringLiteral("SENIOR\tCITIZEN"));
    else
      QCOMPARE(f.rows(QStringLiteral("SELECT ARCode, ARDescription, CreditCode FROM BUILD_FILE.tbCoARCode ORDER BY ARCode")),
               before);
  }

  // The saves: each refuses a record the hospital system does not hold and
  // an account or cost center not on file (a dead code loaded unchanged
  // too), writing nothing; an emptied account is stored as it stands.
  void saves() {
    HospitalLinksFixture f;
    QCOMPARE(refusalOf([&] { hospital::saveBusinessClassLink(f.c(), "ZZ", "ORPHAN", "1033", f.loaded(hospital::businessClassLinkRecord("ZZ"))); }),
             QStringLiteral("Business class \u00ABZZ\u00BB does not exist."));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM tbVUNO_Acct_CodeLink WHERE PCode = 'ZZ'")), 0);
    hospital::saveBusinessClassLink(f.c(), "SC", "SENIOR CITIZENS", "1030", f.loaded(hospital::businessClassLinkRecord("SC")));
    QCOMPARE(f.row(QStringLiteral("SELECT ACode FROM tbVUNO_Acct_CodeLink WHERE PCode = 'SC'")), QStringLiteral("1030"));
    QCOMPARE(refusalOf([&] { hospital::saveCompanyReceivable(f.c(), "C999", "1033", f.loaded(hospital::companyReceivableRecord("C999"))); }),
             QStringLiteral("Company \u00ABC999\u00BB does not exist."));
    QCOMPARE(refusalOf([&] { hospital::saveCompanyReceivable(f.c(), "C015", "1099", f.loaded(hospital::companyReceivableRecord("C015"))); }),
             QStringLiteral("Account 1099 is not on file."));
    hospital::saveCompanyReceivable(f.c(), "C001", "", f.loaded(hospital::companyReceivableRecord("C001")));
    QCOMPARE(f.row(QStringLiteral("SELECT ARGL FROM BUILD_FILE.tbCoCompany WHERE AccountNum = 'C001'")), QString());
    QCOMPARE(refusalOf([&] { hospital::saveCardLink(f.c(), "", "1033", f.loaded(hospital::cardLinkRecord(""))); }), QStringLiteral("Select a card first."));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CardLink WHERE CardID = ''")), 0);
    hospital::saveCardLink(f.c(), "AMEX", "1033", f.loaded(hospital::cardLinkRecord("AMEX")));
    hospital::saveCardLink(f.c(), "VISA", "", f.loaded(hospital::cardLinkRecord("VISA")));
    QCOMPARE(f.rows(QStringLiteral("SELECT CardID, GLCode FROM CardLink WHERE CardID IN ('AMEX', 'VISA') ORDER BY CardID")),
             QStringLiteral("AMEX|1033;VISA|"));
    // The demo's operating-room suffix keeps a cost center since removed.
    QCOMPARE(refusalOf([&] { hospital::saveSuffixCostCenter(f.c(), "O", "ORS", f.loaded(hospital::suffixCostCenterRecord("O"))); }),
             QStringLiteral("Cost center ORS is no longer on file."));
    QCOMPARE(refusalOf([&] { hospital::saveSuffixCostCenter(f.c(), "Q", "OR", f.loaded(hospital::suffixCostCenterRecord("Q"))); }),
             QStringLiteral("Suffix \u00ABQ\u00BB does not exist."));
    hospital::saveSuffixCostCenter(f.c(), "O", "OR", f.loaded(hospital::suffixCostCenterRecord("O")));
    QCOMPARE(f.row(QStringLiteral("SELECT Location, CstCtr FROM BUILD_FILE.tbCoChargeSlipSuffix WHERE Suffix = 'O'")),
             QStringLiteral("OPERATING ROOM|OR"));
  }

  // AR codes: a new code only while absent; an existing one replaced.
  void arCodes() {
    HospitalLinksFixture f;
    QCOMPARE(refusalOf([&] { hospital::saveARCode(f.c(), {"SC", "X", "5910", "1030", "D"}, true); }),
             QStringLiteral("'SC' already exists. Please select another code."));
    hospital::saveARCode(f.c(), {"VET", "VETERAN'S DISCOUNT", "5910", "1030", "D"}, true);
    hospital::saveARCode(f.c(), {"SC", "SENIOR CITIZEN DISCOUNT (20%)", "5910", "1030", ""}, false,
                         f.loaded(hospital::arCodeRecord("SC")));
    QCOMPARE(refusalOf([&] { hospital::saveARCode(f.c(), {"EMP", "EMPLOYEE", "5999", "1030", ""}, false, f.loaded(hospital::arCodeRecord("EMP"))); }),
             QStringLiteral("Account 5999 is not on file."));
    const db::Recordset rs = f.c().Call(QStringLiteral("sp_Load_ARCode"), {QStringLiteral("VET")});
    QCOMPARE(rs.Text(QStringLiteral("ARDescription")) + u'|' + rs.Text(QStringLiteral("DrName")) + u'|' +
                 rs.Text(QStringLiteral("Income")),
             QStringLiteral("VETERAN'S DISCOUNT|Senior Citizen and PWD Discounts|D"));
    QCOMPARE(f.row(QStringLiteral("SELECT ARDescription, Income FROM BUILD_FILE.tbCoARCode WHERE ARCode = 'SC'")),
             QStringLiteral("SENIOR CITIZEN DISCOUNT (20%)|"));
  }

  // Petty-cash funds: the next code is one above the highest (gaps never
  // filled, "1" for none); an update keeps its code; two users adding at
  // once get two codes.
  void pettyCashFunds() {
    HospitalLinksFixture f;
    QCOMPARE(hospital::nextPettyCashCode(f.c()), QStringLiteral("10"));
    QCOMPARE(hospital::savePettyCashFund(f.c(), {QString(), QStringLiteral("pharmacy's fund"), QStringLiteral("2030")}),
             QStringLiteral("10"));
    QCOMPARE(hospital::savePettyCashFund(f.c(), {QStringLiteral("2"), QStringLiteral("nursing"), QString()},
                                         f.loaded(hospital::pettyCashFundRecord("2"))),
             QStringLiteral("2"));
    QCOMPARE(f.rows(QStringLiteral("SELECT Code, Description, OTaxacct FROM PC_FundCodes WHERE Code IN ('2', '10') "
                                   "ORDER BY CAST(Code AS INTEGER)")),
             QStringLiteral("2|NURSING|;10|PHARMACY'S FUND|2030"));
    QString second;
    {
      db::Transaction t(f.c());
      QCOMPARE(hospital::savePettyCashFund(f.c(), {QString(), QStringLiteral("A"), QString()}), QStringLiteral("11"));
      std::thread other([&] {
        auto b = f.db.openAnother();
        second = hospital::savePettyCashFund(*b, {QString(), QStringLiteral("B"), QString()});
      });
      QVERIFY(waitUntilBlocked(f.db));
      t.commit();
      other.join();
    }
    QCOMPARE(second, QStringLiteral("12"));
    f.c().Execute(QStringLiteral("DELETE FROM PC_FundCodes"));
    QCOMPARE(hospital::nextPettyCashCode(f.c()), QStringLiteral("1"));
  }
};

ORV_TEST_CLASS(TestCodeLinkData)
#include "tst_codeLinkData.moc"
