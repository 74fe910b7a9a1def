/*
 * Runs supplier look-ups with typed text against the demo database, and checks the links that lead
 * from a supplier to its payee and from a location to its accounts. One data-driven test puts
 * inventory, active and fixed-asset look-ups through the same two calls; the others use the
 * classes directly or call the stored procedures and read the tables back. Each test builds its
 * own PurchasesDemo, and the tests count on that: one deletes the payee link of SUP-0001, which a
 * later one expects to find. Pick list and prompt answers are scripted before the call that needs
 * them.
 */
#include <QtTest>

#include "LookupTestSupport.h"
#include "PurchasesFixture.h"
#include "TestMain.h"
#include "masters/payees/clsVendor.h"
#include "payables/purchases/SupplierLinks.h"
#include "payables/purchases/clsActiveSupplier.h"
#include "payables/purchases/clsSupplier.h"
#include "payables/purchases/clsSupplierFA.h"

using namespace orv;
using db::Params;
using test::PickAnswer;
using test::PickListSeen;
using test::PurchasesDemo;

namespace {

// One look-up of the three, as (validate, id, name).
struct LookupUnderTest {
  // True when the text led to a supplier, typed or picked; false after a cancelled list or an
  // unknown text.
  std::function<bool(const QString&)> validate;
  std::function<QString()> id;
};

// The three classes are wrapped in lambdas, so one test body can drive them all. Each lambda holds
// its own shared pointer and keep holds another, so the object outlives this function.
LookupUnderTest lookupOf(const QString& kind, std::shared_ptr<void>& keep) {
  if (kind == QLatin1String("inventory")) {
    auto s = std::make_shared<purchases::clsSupplier>();
    keep = s;
    return {[s](const QString& t) { return s->Validate(t); }, [s] { return s->SupplierID(); }};
  }
  if (kind == QLatin1String("active")) {
    auto s = std::make_shared<purchases::clsActiveSupplier>();
    keep = s;
    return {[s](const QString& t) { return s->Validate(t); }, [s] { return s->SupplierID(); }};
  }
  // Reached by "fa", and equally by a misspelt kind, so a new kind needs its own branch above.
  auto s = std::make_shared<purchases::clsSupplierFA>();
  keep = s;
  return {[s](const QString& t) { return s->Validate(t); }, [s] { return s->SupplierID(); }};
}

}  // namespace

// The three supplier look-ups and the links behind a supplier and a
// location.
class TestSupplierLookups : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Qt pairs this with validate() by name and runs that once for each row. The values of a row
  // must follow the order and types of the columns, and the QFETCH names must match.
  void validate_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");  // -1 no pick list expected, else the PickAnswer
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    const QStringList metroPacific{"METRO MEDICAL SUPPLY CORPORATION|SUP-0002"};
    // A code is matched whatever its case and taken without a list; the id comes back as stored,
    // in capitals.
    QTest::newRow("inventory code") << "inventory" << "sup-0003" << -1 << true << "SUP-0003" << "" << QStringList() << "";
    // A name goes through the pick list even when it matches a single supplier. Lines read
    // "name|code".
    QTest::newRow("inventory name picked") << "inventory" << "METRO" << int(PickAnswer::Select) << true << "SUP-0002"
                                           << "Supplier" << metroPacific << "";
    // Lower case finds the same supplier; after Cancel the id stays empty.
    QTest::newRow("inventory cancelled") << "inventory" << "me" << int(PickAnswer::Cancel) << false << "" << "Supplier"
                                         << metroPacific << "";
    QTest::newRow("inventory unknown") << "inventory" << "ZZZ" << -1 << false << "" << "" << QStringList()
                                       << "Item does not exists.";
    // The quote must reach the search as text: the outcome is the ordinary message for an unknown
    // supplier, not a database error.
    QTest::newRow("apostrophe is a letter") << "inventory" << "O'HARA" << -1 << false << "" << "" << QStringList()
                                            << "Item does not exists.";
    // ActiveSuppliers: found by Code, holding the supplier's own code.
    QTest::newRow("active fixed-asset code") << "active" << "FA-FA01" << -1 << true << "FA01" << "" << QStringList() << "";
    // The list shows the code FA-FA02, while SupplierID() gives FA02 without the prefix.
    QTest::newRow("active name picked") << "active" << "ORTIGAS" << int(PickAnswer::Select) << true << "FA02" << "Supplier"
                                        << QStringList{"ORTIGAS OFFICE FURNITURE CO. (FA)|FA-FA02"} << "";
    QTest::newRow("fixed-asset code") << "fa" << "FA02" << -1 << true << "FA02" << "" << QStringList() << "";
    QTest::newRow("fixed-asset empty lists all") << "fa" << "" << int(PickAnswer::Select) << true << "FA01"
                                                 << "Supplier (F.A.)"
                                                 << QStringList{"MEDTECH EQUIPMENT TRADING|FA01",
                                                                "ORTIGAS OFFICE FURNITURE CO.|FA02",
                                                                "TAGUIG MEDICAL EQUIPMENT CENTER|FA03"}
                                                 << "";
    // Two of the names listed above contain a Q, in EQUIPMENT, so this row also fixes that a
    // letter inside a name is no match.
    QTest::newRow("fixed-asset unknown") << "fa" << "Q" << -1 << false << "" << "" << QStringList()
                                         << "Item does not exists.";
  }
  void validate() {
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, taken);
    QFETCH(QString, id);
    QFETCH(QString, caption);
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    PurchasesDemo d;
    std::shared_ptr<void> keep;
    const LookupUnderTest l = lookupOf(kind, keep);
    PickListSeen seen;
    // Both answers are arranged before validate(), because the list and the message come up while
    // that call is still running.
    if (answer >= 0) test::answerPickList(seen, PickAnswer(answer));
    if (!message.isEmpty()) d.prompts.answer(forms::vbOK);
    QCOMPARE(l.validate(typed), taken);
    QCOMPARE(l.id(), id);
    QCOMPARE(seen.shown, answer >= 0);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.lines, lines);
    // The whole list of messages is compared, so an additional prompt fails the row as well.
    QCOMPARE(d.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
  }

  // Search sets Found and keeps the fields when nothing is found; Validate
  // leaves Found alone.
  void searchAndFound() {
    PurchasesDemo d;
    purchases::clsActiveSupplier a;
    a.Search(QStringLiteral("SUP-0001"));
    QVERIFY(a.Found());
    QCOMPARE(a.Source(), QStringLiteral("IN"));
    // The id of the previous supplier survives a failed search, so a caller has to ask Found()
    // before reading the fields.
    a.Search(QStringLiteral("NONE"));
    QVERIFY(!a.Found());
    QCOMPARE(a.SupplierID(), QStringLiteral("SUP-0001"));
    // Found() is still false after a successful Validate, so the return value is what tells
    // success here.
    purchases::clsSupplierFA f;
    QVERIFY(f.Validate(QStringLiteral("FA01")));
    QVERIFY(!f.Found());
  }

  // A supplier's payees, read once; a payee no longer on file is an empty
  // one; a location's cost center and input tax, Null as "".
  void supplierAndLocationLinks() {
    PurchasesDemo d;
    purchases::clsSupplier s;
    s.Search(QStringLiteral("SUP-0002"));
    QCOMPARE(s.Vendors().Count(), 1);
    // Counted after the first Vendors() call has read the links; the access below must then send
    // no statement.
    const quint64 sent = d.c().StatementsSent();
    QCOMPARE(s.Vendors().Item(1)->VendorID(), QStringLiteral("S0002"));
    QCOMPARE(d.c().StatementsSent(), sent);
    QCOMPARE(s.Vendors().Item(1)->Vendor().VendorID(), QStringLiteral("S0002"));
    // The link row stays but points to no payee: Item(1) still exists and its Vendor() has an
    // empty Company.
    d.c().Execute(QStringLiteral("UPDATE VENDSUPPLIER SET VendorID = 'GONE' WHERE SupplierID = 'SUP-0001'"));
    s.Search(QStringLiteral("SUP-0001"));
    QCOMPARE(s.Vendors().Item(1)->Vendor().Company(), QString());
    d.c().Execute(QStringLiteral("DELETE FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0001'"));
    // A fresh object, so no payees read earlier can hide the deleted link.
    purchases::clsSupplier none;
    none.Search(QStringLiteral("SUP-0001"));
    QCOMPARE(none.Vendors().Count(), 0);

    purchases::clsInvLocation l;
    l.LocationID(QStringLiteral("LAB"));
    QCOMPARE(l.CostCenters().Item(1)->CstCtr, QStringLiteral("LAB"));
    // A row with Null columns still counts as one cost center; only its texts are empty.
    d.c().Execute(QStringLiteral("UPDATE CSTCTRLOCATION SET CSTCTR = NULL, InputTaxCode = NULL WHERE LocationID = 'CSR'"));
    l.LocationID(QStringLiteral("CSR"));
    QCOMPARE(l.CostCenters().Count(), 1);
    QCOMPARE(l.CostCenters().Item(1)->CstCtr, QString());
    QCOMPARE(l.CostCenters().Item(1)->InputTaxCode, QString());
    purchases::clsInvLocation unknown;
    // The id asked for is not kept when no such location exists.
    unknown.Load(QStringLiteral("NOPE"));
    QCOMPARE(unknown.LocationID(), QString());
    QCOMPARE(unknown.Location(), QString());
  }

  // The payee a supplier is paid through: a linked supplier keeps its
  // payee; an unlinked one takes the one payee of its TIN (hyphens aside),
  // else a new payee of class "A", once.
  void payeeLink() {
    PurchasesDemo d;
    // A table name cannot be bound as a parameter, so it is put into the text; the supplier is
    // bound.
    auto payeeOf = [&](const char* table, const char* supplier) {
      return d.c().Scalar(QStringLiteral("SELECT VendorID FROM %1 WHERE SupplierID = ?").arg(QLatin1String(table)),
                          Params{QString::fromLatin1(supplier)}).toString();
    };
    auto payees = [&] { return d.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM VEND")).toInt(); };
    const int before = payees();
    // Neither a linked supplier nor an empty id may add a payee.
    d.c().Call(QStringLiteral("sp_Check_VendSupplier"), {"SUP-0001"});
    d.c().Call(QStringLiteral("sp_Check_VendSupplier"), {""});
    QCOMPARE(payees(), before);
    QCOMPARE(payeeOf("VENDSUPPLIER", "SUP-0001"), QStringLiteral("S0001"));

    // With the link gone, only the TIN, here written without hyphens, can lead back to S0002. The
    // unchanged payee count shows that none was created.
    d.c().Execute(QStringLiteral("DELETE FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0002'"));
    d.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvSupplier SET TIN = '005221904000' WHERE SupplierID = 'SUP-0002'"));
    d.c().Call(QStringLiteral("sp_Check_VendSupplier"), {"SUP-0002"});
    QCOMPARE(payeeOf("VENDSUPPLIER", "SUP-0002"), QStringLiteral("S0002"));
    QCOMPARE(payees(), before);

    d.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN, Address1, Status) "
                                 "VALUES ('SUP-0009', 'O''NEIL TRADING', '918-273-645-001', 'Cebu City', 'A')"));
    // The first call creates payee and link, the second finds the link, so the count rises by one,
    // not two.
    d.c().Call(QStringLiteral("sp_Check_VendSupplier"), {"SUP-0009"});
    d.c().Call(QStringLiteral("sp_Check_VendSupplier"), {"SUP-0009"});
    QCOMPARE(payees(), before + 1);
    const QString created = payeeOf("VENDSUPPLIER", "SUP-0009");
    const db::Recordset v = d.c().OpenRecordset(QStringLiteral("SELECT Company, Class, TIN FROM VEND WHERE VendorID = ?"),
                                                Params{created});
    QCOMPARE(v.Text(QStringLiteral("Company")), QStringLiteral("O'NEIL TRADING"));
    QCOMPARE(v.Text(QStringLiteral("Class")), QStringLiteral("A"));

    // Fixed-asset suppliers have a link table of their own. The count is before + 2 because the
    // payee of SUP-0009 is included.
    d.c().Call(QStringLiteral("sp_Check_VendSupplier_FA"), {"FA01"});
    d.c().Call(QStringLiteral("sp_Check_VendSupplier_FA"), {"FA01"});
    QCOMPARE(payees(), before + 2);
    QVERIFY(!payeeOf("VENDSUPPLIERFA", "FA01").isEmpty());

    // A name or address longer than the payee's column is cut at a whole
    // character, never inside a surrogate pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes two UTF-16 units. In the name it fills units 50 and 51, in the address 70
    // and 71, so a cut after unit 50 or 70 would leave half a pair. The whole character is dropped
    // instead, leaving 49 and 69 letters.
    d.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN, Address1, Status) "
                                 "VALUES ('SUP-0010', ?, '', ?, 'A')"),
                  Params{QString(49, u'N') + emoji + u'X', QString(69, u'C') + emoji});
    d.c().Call(QStringLiteral("sp_Check_VendSupplier"), {"SUP-0010"});
    const db::Recordset cut = d.c().OpenRecordset(QStringLiteral("SELECT Company, ADDR1 FROM VEND WHERE VendorID = ?"),
                                                  Params{payeeOf("VENDSUPPLIER", "SUP-0010")});
    QCOMPARE(cut.Text(0), QString(49, u'N'));
    QCOMPARE(cut.Text(1), QString(69, u'C'));
  }

  // The purchase account of a location and classification: added, then
  // replaced; Null keeps a stored account; an unknown account is refused.
  void classLocationLink() {
    PurchasesDemo d;
    // Gives "purchase|retail" for LAB and SUP, or an empty text while no row exists.
    auto link = [&] {
      const db::Recordset rs = d.c().OpenRecordset(
          QStringLiteral("SELECT PurchaseCode, RetailCode FROM tbInvClassLocation_Link WHERE LocationID = 'LAB' AND "
                         "ItemClassificationID = 'SUP'"));
      return rs.Eof() ? QString() : rs.Text(0) + u'|' + rs.Text(1);
    };
    d.c().Call(QStringLiteral("sp_Insert_InvClassLocation"), {"LAB", "SUP", "1051", "4080", QVariant()});
    QCOMPARE(link(), QStringLiteral("1051|4080"));
    // The purchase account changes from 1051 to 1052, while the Null retail account leaves 4080 in
    // place.
    d.c().Call(QStringLiteral("sp_Insert_InvClassLocation"), {"LAB", "SUP", "1052", QVariant(), QVariant()});
    QCOMPARE(link(), QStringLiteral("1052|4080"));
    // refusalOf hands back the text of the refusal, so the exact wording is checked.
    QCOMPARE(test::refusalOf([&] { d.c().Call(QStringLiteral("sp_Insert_InvClassLocation"), {"LAB", "SUP", "9999"}); }),
             QStringLiteral("Account 9999 does not exist."));
  }
};

ORV_TEST_CLASS(TestSupplierLookups)
#include "tst_purchaseLookups.moc"
