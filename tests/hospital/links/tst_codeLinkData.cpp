// The AR code look-up and the saves of the business class, AR code,
// company, card, charge-slip suffix and petty-cash fund links.
#include <QtTest>
#include <thread>

#include "HospitalLinksFixture.h"
#include "LockWait.h"
#include "TestMain.h"
#include "hospital/links/CodeLinks.h"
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
  // an empty text), takes the code picked, says "Item does not exists." when
  // nothing begins with it, and never changes Found.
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
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Item does not exists.")});
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The saves: each refuses a record the hospital system does not hold and
  // an account or cost center not on file (a dead code loaded unchanged
  // too), writing nothing; an emptied account is stored as it stands.
  void saves() {
    HospitalLinksFixture f;
    QCOMPARE(refusalOf([&] { hospital::saveBusinessClassLink(f.c(), "ZZ", "ORPHAN", "1033"); }),
             QStringLiteral("Business class \u00ABZZ\u00BB does not exist."));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM tbVUNO_Acct_CodeLink WHERE PCode = 'ZZ'")), 0);
    hospital::saveBusinessClassLink(f.c(), "SC", "SENIOR CITIZENS", "1030");
    QCOMPARE(f.row(QStringLiteral("SELECT ACode FROM tbVUNO_Acct_CodeLink WHERE PCode = 'SC'")), QStringLiteral("1030"));
    QCOMPARE(refusalOf([&] { hospital::saveCompanyReceivable(f.c(), "C999", "1033"); }),
             QStringLiteral("Company \u00ABC999\u00BB does not exist."));
    QCOMPARE(refusalOf([&] { hospital::saveCompanyReceivable(f.c(), "C015", "1099"); }),
             QStringLiteral("Account 1099 is no longer on file."));
    hospital::saveCompanyReceivable(f.c(), "C001", "");
    QCOMPARE(f.row(QStringLiteral("SELECT ARGL FROM BUILD_FILE.tbCoCompany WHERE AccountNum = 'C001'")), QString());
    QCOMPARE(refusalOf([&] { hospital::saveCardLink(f.c(), "", "1033"); }), QStringLiteral("Select a card first."));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CardLink WHERE CardID = ''")), 0);
    hospital::saveCardLink(f.c(), "AMEX", "1033");
    hospital::saveCardLink(f.c(), "VISA", "");
    QCOMPARE(f.rows(QStringLiteral("SELECT CardID, GLCode FROM CardLink WHERE CardID IN ('AMEX', 'VISA') ORDER BY CardID")),
             QStringLiteral("AMEX|1033;VISA|"));
    // The demo's operating-room suffix keeps a cost center since removed.
    QCOMPARE(refusalOf([&] { hospital::saveSuffixCostCenter(f.c(), "O", "ORS"); }),
             QStringLiteral("Cost center ORS is no longer on file."));
    QCOMPARE(refusalOf([&] { hospital::saveSuffixCostCenter(f.c(), "Q", "OR"); }),
             QStringLiteral("Suffix \u00ABQ\u00BB does not exist."));
    hospital::saveSuffixCostCenter(f.c(), "O", "OR");
    QCOMPARE(f.row(QStringLiteral("SELECT Location, CstCtr FROM BUILD_FILE.tbCoChargeSlipSuffix WHERE Suffix = 'O'")),
             QStringLiteral("OPERATING ROOM|OR"));
  }

  // AR codes: a new code only while absent; an existing one replaced.
  void arCodes() {
    HospitalLinksFixture f;
    QCOMPARE(refusalOf([&] { hospital::saveARCode(f.c(), {"SC", "X", "5910", "1030", "D"}, true); }),
             QStringLiteral("'SC' already exists. Please select another code."));
    hospital::saveARCode(f.c(), {"VET", "VETERAN'S DISCOUNT", "5910", "1030", "D"}, true);
    hospital::saveARCode(f.c(), {"SC", "SENIOR CITIZEN DISCOUNT (20%)", "5910", "1030", ""}, false);
    QCOMPARE(refusalOf([&] { hospital::saveARCode(f.c(), {"EMP", "EMPLOYEE", "5999", "1030", ""}, false); }),
             QStringLiteral("Account 5999 is no longer on file."));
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
    QCOMPARE(hospital::savePettyCashFund(f.c(), {QStringLiteral("2"), QStringLiteral("nursing"), QString()}),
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
