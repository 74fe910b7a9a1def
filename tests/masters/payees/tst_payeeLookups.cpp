/*
 * Tests the look-ups for payees, withholding tax codes and payable types against a test database,
 * from the text a user types to the record then loaded. A fixture adds payees to the demo data,
 * makes its connection the program's, and holds scripted answers for message boxes and a host that
 * runs a look-up. One table of cases drives all three classes through a small set of functions.
 * Other tests cover linked doctors and suppliers, withholding accounts, and how the payee list is
 * counted, ordered and paged. Answers must be set before the look-up runs, because it asks for
 * them while running.
 */
#include <QtTest>

#include "LookupTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "masters/payees/clsAPType.h"
#include "masters/payees/clsTaxCode.h"
#include "masters/payees/clsVendor.h"
#include "platform/db/Pages.h"
#include "platform/db/Procedures.h"

using namespace orv;
using db::Params;
using masters::clsAPType;
using masters::clsTaxCode;
using masters::clsVendor;
using test::PickAnswer;
using test::PickListSeen;

namespace {

// The message the tax and type look-ups are expected to show, compared letter for letter, so its
// wording has to stay as it is. An unknown payee gets a longer message that protocol() builds from
// the code typed.
const QString kNotFound = QStringLiteral("Item does not exists.");

// Makes money values from decimal text, so that rates such as 12.5 and 0.25 reach the database and
// the comparisons without passing through a floating-point number.
Currency pct(const char* text) { return Currency::parse(QString::fromLatin1(text)); }

// The demo hospital, with payees whose links and rates show each rule.
struct PayeeLookupsFixture {
  // The order of these members matters: they are destroyed from last to first, so the host goes
  // before the prompts and the scope set on them, and the database goes last of all.
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  test::frmLookupHost host;
  PayeeLookupsFixture() {
    db::setDBConnection(&db.conn());
    // The general withholding account. taxPercentAndAccount() expects it when several tax codes
    // are not enabled, or when the code has no account of its own.
    app::WTax = QStringLiteral("2031");
    auto& c = db.conn();
    // Adds a doctor and links it to a payee, which need not exist yet as far as this helper
    // checks. Mind the argument order: withholding rate before VAT here, but VAT before
    // withholding rate in the payee helper below. Both are plain text, so swapping them compiles.
    const auto doctor = [&](const char* id, const char* last, const char* tin, const char* wtx, const char* vat,
                            const char* status, const char* payee) {
      c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TinNum,"
                               " WithholdingTax, VAT, Status) VALUES (?, ?, 'DOC', 'M', ?, ?, ?, ?)"),
                Params{QString::fromLatin1(id), QString::fromLatin1(last), QString::fromLatin1(tin),
                       Params::money(pct(wtx)), Params::money(pct(vat)), QString::fromLatin1(status)});
      c.Execute(QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) VALUES (?, ?)"),
                Params{QString::fromLatin1(id), QString::fromLatin1(payee)});
    };
    // Adds an active payee whose own columns hold recognisable values ('Own Street', 'OWN',
    // 'FIRST'), so a test can tell at once whether a property came from the payee or from a linked
    // record. INRate is left Null in each of them, which must read back as 0.
    const auto payee = [&](const char* id, const char* cls, const char* tin, const char* vat, const char* wtx) {
      c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, ADDR1, ADDR2, Contact, LastName,"
                               " FirstName, MiddleName, VatRate, WTXRate, INRate, APType, APTerm, ATC, Active)"
                               " VALUES (?, ?, ?, ?, 'Own Street', 'Own City', 'Own Contact', 'OWN', 'FIRST',"
                               " 'MIDDLE', ?, ?, NULL, 2, 3, 'WC158', 1)"),
                Params{QString::fromLatin1(id), QStringLiteral("PAYEE ") + QString::fromLatin1(id),
                       QString::fromLatin1(cls), QString::fromLatin1(tin), Params::money(pct(vat)),
                       Params::money(pct(wtx))});
    };
    // No class and no link, so its properties can come only from its own row. The fractional rates
    // would show any rounding.
    payee("P-OWN", "", "111-222-333-000", "12.5", "0.25");
    payee("P-TWO", "D", "555-555-555", "1", "2");
    // Three doctors on one payee settle which of them counts. DR-0 has the lowest code but is
    // inactive, and DR-2 is inserted before DR-1, so the expected DR-1 can be neither the lowest
    // code of all nor the first one inserted. Its VAT of 0 must also win over the payee's own 1,
    // so a zero rate from the doctor counts as a value.
    doctor("DR-0", "RETIRED", "999", "5", "5", "I", "P-TWO");
    doctor("DR-2", "SECOND", "222-000", "15", "12", "A", "P-TWO");
    doctor("DR-1", "FIRST", "111-000-111", "10", "0", "A", "P-TWO");
    // The doctor linked here has an empty TIN. The payee's must then read as empty too, rather
    // than fall back to its own 555-555-555.
    payee("P-NOTIN", "D", "555-555-555", "1", "2");
    doctor("DR-3", "NOTIN", "", "5", "12", "A", "P-NOTIN");
    // Class 'd' in lower case has to be treated as a doctor's class just like 'D'.
    payee("P-LOWER", "d", "444-444", "1", "2");
    doctor("DR-4", "LOWER", "444-000", "5", "12", "A", "P-LOWER");
    // A doctor's class without a linked doctor: the names must come from the payee's own row.
    payee("P-NODOC", "D", "333-333", "1", "2");
    payee("P-SUP", "A", "777-888-999", "12", "1");
    // The supplier's columns are Null or empty on purpose. An empty TIN leaves the payee's own
    // 777-888-999 in force, while the address and contact replace the payee's even where they are
    // empty, giving "Supplier Street//". A doctor's empty TIN is treated the other way round, as
    // P-NOTIN shows.
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN, Address1, Address2,"
                             " ContactPerson, isVAT, Status) VALUES ('SUP-9', 'X', '', 'Supplier Street', NULL, '',"
                             " NULL, 'A')"));
    c.Execute(QStringLiteral("INSERT INTO VENDSUPPLIER (SupplierID, VendorID) VALUES ('SUP-9', 'P-SUP')"));
  }
  // The order matters: the host is unloaded and the parameters are loaded again while the
  // connection is still set, and only then is it cleared. Deleting the row before loading keeps a
  // setting made by severalTaxCodes() from reaching the next test. Clearing the connection leaves
  // the program no pointer to a database about to be destroyed.
  ~PayeeLookupsFixture() {
    host.Unload();
    db->Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEMULTIPLETAXCODES'"));
    app::Parameters().LoadParameters();
    db::setDBConnection(nullptr);
  }
  // Stores the setting and then loads the parameters again, so that the look-ups see the new
  // value. Call it before asking for an account.
  void severalTaxCodes(bool on) {
    db->Call(QStringLiteral("sp_Update_Parameters"),
             {QStringLiteral("ENABLEMULTIPLETAXCODES"), on ? QStringLiteral("Y") : QStringLiteral("N"), QString()});
    app::Parameters().LoadParameters();
  }
};

// Reads a property by name as text, so one table can hold rates, names and addresses alike.
// Grouped properties are joined with slashes, which keeps empty parts visible: "Supplier Street//"
// is an address with an empty second line and contact.
QString property(clsVendor& v, const QString& name) {
  if (name == QLatin1String("VatRate")) return v.VatRate().toString();
  if (name == QLatin1String("WTXRate")) return v.WTXRate().toString();
  if (name == QLatin1String("INRate")) return v.INRate().toString();
  if (name == QLatin1String("TIN")) return v.TIN();
  if (name == QLatin1String("Names")) return v.LastName() + u'/' + v.FirstName() + u'/' + v.MiddleName();
  if (name == QLatin1String("Address")) return v.Address1() + u'/' + v.Address2() + u'/' + v.Contact();
  if (name == QLatin1String("Defaults"))
    return QStringLiteral("%1/%2/%3/%4").arg(v.APType()).arg(v.APTerm()).arg(v.ATC()).arg(v.Active());
  // A misspelt name in a data row stops the whole run instead of comparing against an empty text.
  qFatal("unknown property");
}

// One of the three look-ups of this subsystem, driven through the host.
struct Lookup {
  // Validate takes what the user typed, may open a pick list or a message box, and answers whether
  // a record was chosen. Search loads by code and reports through Found. The protocol relies on
  // these two staying separate.
  std::function<bool(const QString&)> validate;
  std::function<void(const QString&)> search;
  std::function<bool()> found;
  std::function<QString()> code;
};

}  // namespace

class TestPayeeLookups : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void protocol_data();
  void protocol();
  void searchTextIsOnlyText_data();
  void searchTextIsOnlyText();
  void disbursingOfficers();
  void payeeProperties_data();
  void payeeProperties();
  void linksAreReadOncePerPayee();
  void taxCodeFollowsATC();
  void taxPercentAndAccount_data();
  void taxPercentAndAccount();
  void payeeCountMatchesList_data();
  void payeeCountMatchesList();
  void emptiedPickListReachesTheLastPayee();
  void narrowedPickList_data();
  void narrowedPickList();
  void updateTableKeepsApostrophes();
  void demoPayeesAreLinked();

 private:
  Lookup lookup(const QString& kind);
  // Qt Test runs all rows and tests on one object of this class, so these three keep what an
  // earlier row loaded. A test that depends on the loaded record has to load its own starting
  // point first, as protocol() does.
  clsVendor vendor_;
  clsTaxCode tax_;
  clsAPType type_;
};

// Wraps one of the three members. The functions refer to this object's members, so they all see
// the same loaded record. The payee's Validate also takes a class, left empty here to admit every
// class; disbursingOfficers() passes one. A kind other than "payee" or "tax" yields the payable
// types.
Lookup TestPayeeLookups::lookup(const QString& kind) {
  if (kind == QLatin1String("payee"))
    return {[this](const QString& c) { return vendor_.Validate(c, QString()); },
            [this](const QString& c) { vendor_.Search(c); }, [this] { return vendor_.Found(); },
            [this] { return vendor_.VendorID(); }};
  if (kind == QLatin1String("tax"))
    return {[this](const QString& c) { return tax_.Validate(c); }, [this](const QString& c) { tax_.Search(c); },
            [this] { return tax_.Found(); }, [this] { return tax_.TaxCode(); }};
  return {[this](const QString& c) { return type_.Validate(c); }, [this](const QString& c) { type_.Search(c); },
          [this] { return type_.Found(); }, [this] { return type_.Code(); }};
}

// Each row: the look-up, what was loaded before, the text, what the user
// does in the pick list ("" when none may open), the answer and the code
// then loaded; a row that answers False says "Item does not exists." (for a
// payee naming the code typed) unless the user cancelled a pick.
void TestPayeeLookups::protocol_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("pick");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QString>("code");
  const QString payees = QStringLiteral("Vendors");
  const QString taxes = QStringLiteral("WITHHOLDING Tax CODES");
  const QString types = QStringLiteral("Payable Types");
  const QStringList luzon{QStringLiteral("LUZON ELECTRIC DISTRIBUTION CORPORATION|U0001"),
                          QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC.|S0001")};
  const QStringList goods{QStringLiteral("WC158|Purchase of goods - corporate supplier"),
                          QStringLiteral("WI158|Purchase of goods - individual supplier")};
  const QStringList med{QStringLiteral("Medical Equipment|9"), QStringLiteral("Medical Supplies|2"),
                        QStringLiteral("Medicines|1")};
  QTest::newRow("payee, lower case, blank") << "payee" << "G0001" << "s0001 " << "" << "" << QStringList() << true << "S0001";
  QTest::newRow("tax, lower case, blank") << "tax" << "WI100" << " wc158 " << "" << "" << QStringList() << true << "WC158";
  QTest::newRow("type, blanks") << "type" << "10" << " 3 " << "" << "" << QStringList() << true << "3";
  // The number after "select" counts the lines from 0: "select 1" takes the second luzon line,
  // S0001, and "select 2" below takes the third type, Medicines with code 1.
  QTest::newRow("payee, picked") << "payee" << "G0001" << "luzon" << "select 1" << payees << luzon << true << "S0001";
  QTest::newRow("tax, picked") << "tax" << "WI100" << "GOODS" << "select 1" << taxes << goods << true << "WI158";
  QTest::newRow("type, picked") << "type" << "10" << "med" << "select 2" << types << med << true << "1";
  QTest::newRow("payee, Cancel") << "payee" << "G0001" << "luzon" << "cancel" << payees << luzon << false << "G0001";
  QTest::newRow("tax, close box") << "tax" << "WI100" << "goods" << "close" << taxes << goods << false << "WI100";
  QTest::newRow("type, Esc") << "type" << "10" << "med" << "escape" << types << med << false << "10";
  // An empty text opens the list instead of failing. The lines column is left empty because
  // protocol() then skips comparing them; the caption and headings are still checked.
  QTest::newRow("payee, browse") << "payee" << "G0001" << "" << "cancel" << payees << QStringList() << false
                                 << "G0001";
  QTest::newRow("payee, none") << "payee" << "G0001" << "ZZZ" << "" << "" << QStringList() << false << "G0001";
  QTest::newRow("tax, none") << "tax" << "WI100" << "ZZZ" << "" << "" << QStringList() << false << "WI100";
  QTest::newRow("type, none") << "type" << "10" << "ZZZ" << "" << "" << QStringList() << false << "10";
  // A code's beginning finds the code as its description would.
  QTest::newRow("tax, part of a code") << "tax" << "WI100" << "wc15" << "select 1" << taxes
                                       << QStringList{QStringLiteral("WC158|Purchase of goods - corporate supplier")}
                                       << true << "WC158";
  // Type codes are numbers, so a text that is none must end as an ordinary miss, with the message
  // and the old type kept.
  QTest::newRow("type, not a number") << "type" << "10" << "abc" << "" << "" << QStringList() << false << "10";
  // Inactive records can still be reached by their full code but are not offered by name.
  // protocol() makes G0005 and type 7 inactive before it runs these rows and the three that
  // follow.
  QTest::newRow("payee, inactive by code") << "payee" << "G0001" << "G0005" << "" << "" << QStringList() << true
                                           << "G0005";
  QTest::newRow("payee, inactive not listed") << "payee" << "G0001" << "CITY TREAS" << "" << "" << QStringList()
                                              << false << "G0001";
  QTest::newRow("type, inactive by code") << "type" << "10" << "7" << "" << "" << QStringList() << true << "7";
  QTest::newRow("type, inactive not listed") << "type" << "10" << "Professional" << "" << "" << QStringList() << false
                                             << "10";
  // Texts that would break or widen a query if they were pasted into it. Each look-up must treat
  // them as plain text that matches nothing, and keep the record it had.
  for (const char* kind : {"payee", "tax", "type"}) {
    const QString before = QString::fromLatin1(kind) == QLatin1String("payee") ? QStringLiteral("G0001")
                            : QString::fromLatin1(kind) == QLatin1String("tax") ? QStringLiteral("WI100")
                                                                                  : QStringLiteral("10");
    QTest::addRow("%s, apostrophe", kind) << kind << before << "DOCTOR'S" << "" << "" << QStringList() << false << before;
    QTest::addRow("%s, condition", kind) << kind << before << "x' OR '1'='1" << "" << "" << QStringList() << false
                                         << before;
  }
}

void TestPayeeLookups::protocol() {
  QFETCH(QString, kind);
  QFETCH(QString, before);
  QFETCH(QString, text);
  QFETCH(QString, pick);
  QFETCH(QString, caption);
  QFETCH(QStringList, lines);
  QFETCH(bool, result);
  QFETCH(QString, code);
  PayeeLookupsFixture f;
  // Set for every row, though just the rows about inactive records depend on it.
  f.db->Execute(QStringLiteral("UPDATE VEND SET Active = 0 WHERE VendorID = 'G0005'"));
  f.db->Execute(QStringLiteral("UPDATE APTYPE SET Status = 'I' WHERE Code = 7"));
  Lookup l = lookup(kind);
  l.search(before);
  QVERIFY(l.found());
  // This miss does two jobs: it shows that the loaded record survives, and it leaves Found False.
  // Without it the check after the run could not tell whether Validate had touched Found, since
  // the search before it had set it True.
  l.search(QStringLiteral("NO SUCH"));
  QVERIFY(!l.found());
  QCOMPARE(l.code(), before);  // a Search miss keeps what was loaded
  f.host.lookup = l.validate;

  // The answer is arranged before the run, because the list opens and closes inside it. For
  // "select 2", mid(7) skips the word and the blank and leaves 2. An OK for a message box is
  // scripted only when no list is expected and the row fails; cancelling a list must show no
  // message.
  PickListSeen seen;
  if (pick.startsWith(QLatin1String("select")))
    test::answerPickList(seen, PickAnswer::Select, QString(), pick.mid(7).toInt());
  else if (pick == QLatin1String("cancel"))
    test::answerPickList(seen, PickAnswer::Cancel);
  else if (pick == QLatin1String("close"))
    test::answerPickList(seen, PickAnswer::CloseBox);
  else if (pick == QLatin1String("escape"))
    test::answerPickList(seen, PickAnswer::Escape);
  else if (!result)
    f.prompts.answer(forms::vbOK);
  QCOMPARE(f.host.run(text), result);
  QCOMPARE(l.code(), code);
  QVERIFY(!l.found());  // Validate never sets Found
  if (pick.isEmpty()) {
    QVERIFY(!seen.shown);
    // An unknown payee is named by the code typed.
    const QString missing = kind == QLatin1String("payee")
                                ? QStringLiteral("Item does not exists: no payee has the code %1.").arg(text.trimmed())
                                : kNotFound;
    if (!result) QCOMPARE(f.prompts.messages(), QStringList{missing});
  } else {
    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, caption);
    // An empty column means the row does not state its lines, not that the list must be empty.
    if (!lines.isEmpty()) QCOMPARE(seen.lines, lines);
    // The payee's code headed as the entry forms label it.
    if (kind == QLatin1String("payee")) QCOMPARE(seen.headings, (QStringList{"Company", "Vendor ID", "TIN", "Class"}));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// What the user types into the pick list is never SQL: it narrows the list.
void TestPayeeLookups::searchTextIsOnlyText_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("total");
  QTest::newRow("payee, apostrophe") << "payee" << "luzon" << "DOCTOR'S" << "0";
  QTest::newRow("payee, condition") << "payee" << "luzon" << "X' OR '1'='1" << "0";
  QTest::newRow("payee, narrowed") << "payee" << "luzon" << "LUZON P" << "1";
  QTest::newRow("tax, condition") << "tax" << "goods" << "X' OR '1'='1" << "0";
  QTest::newRow("tax, narrowed") << "tax" << "goods" << "GOODS - CORP" << "1";
  // The text typed in the box replaces the one the list was opened with. WI010 is not among the
  // lines found for "goods", yet typing it must give one match.
  QTest::newRow("tax, a code typed") << "tax" << "goods" << "WI010" << "1";
  QTest::newRow("type, condition") << "type" << "med" << "X' OR '1'='1" << "0";
  QTest::newRow("type, narrowed") << "type" << "med" << "MEDICINES" << "1";
}

void TestPayeeLookups::searchTextIsOnlyText() {
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(QString, typed);
  QFETCH(QString, total);
  PayeeLookupsFixture f;
  f.host.lookup = lookup(kind).validate;
  PickListSeen seen;
  // Types the text into the open list, then cancels, so the look-up answers False and just the
  // total shown is of interest.
  test::answerPickList(seen, PickAnswer::Cancel, typed);
  QVERIFY(!f.host.run(text));
  QCOMPARE(seen.total, total);
  // The demo's 28 payees and the doctors' fees' payee no longer active.
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM VEND")).toInt(), 29);
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestPayeeLookups::disbursingOfficers() {
  PayeeLookupsFixture f;
  // The class "C" passed to Validate narrows the list and also changes its caption.
  f.host.lookup = [this](const QString& c) { return vendor_.Validate(c, QStringLiteral("C")); };
  PickListSeen seen;
  test::answerPickList(seen, PickAnswer::Select);
  QVERIFY(f.host.run(QStringLiteral("an")));
  QCOMPARE(seen.caption, QStringLiteral("Disbursing Officers"));
  QCOMPARE(seen.lines, QStringList{QStringLiteral("ANA B. MENDOZA (PETTY CASH CUSTODIAN)|C0001")});
  QCOMPARE(vendor_.VendorID(), QStringLiteral("C0001"));
  // A payee of another class is no disbursing officer.
  f.prompts.answer(forms::vbOK);
  // S0001 is an existing payee, so this refusal comes from the class and not from an unknown code.
  QVERIFY(!f.host.run(QStringLiteral("S0001")));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestPayeeLookups::payeeProperties_data() {
  QTest::addColumn<QString>("payee");
  QTest::addColumn<QString>("property");
  QTest::addColumn<QString>("expected");
  QTest::newRow("own rates, exact") << "P-OWN" << "VatRate" << "12.5";
  QTest::newRow("own quarter percent") << "P-OWN" << "WTXRate" << "0.25";
  QTest::newRow("no incentives rate") << "P-OWN" << "INRate" << "0";
  QTest::newRow("own TIN, no hyphens") << "P-OWN" << "TIN" << "111222333000";
  QTest::newRow("own defaults") << "P-OWN" << "Defaults" << "2/3/WC158/1";
  QTest::newRow("first active doctor's VAT") << "P-TWO" << "VatRate" << "0";
  QTest::newRow("first active doctor's rate") << "P-TWO" << "WTXRate" << "10";
  QTest::newRow("first active doctor's names") << "P-TWO" << "Names" << "FIRST/DOC/M";
  QTest::newRow("first active doctor's TIN") << "P-TWO" << "TIN" << "111000111";
  QTest::newRow("doctor's empty TIN") << "P-NOTIN" << "TIN" << "";
  QTest::newRow("doctor leaves the address") << "P-NOTIN" << "Address" << "Own Street/Own City/Own Contact";
  QTest::newRow("class d is a doctor too") << "P-LOWER" << "Names" << "LOWER/DOC/M";
  QTest::newRow("class d takes the doctor's rate") << "P-LOWER" << "WTXRate" << "5";
  QTest::newRow("doctor payee without doctor") << "P-NODOC" << "Names" << "OWN/FIRST/MIDDLE";
  QTest::newRow("supplier without TIN") << "P-SUP" << "TIN" << "777888999";
  QTest::newRow("supplier's address, even empty") << "P-SUP" << "Address" << "Supplier Street//";
  QTest::newRow("supplier leaves the rates") << "P-SUP" << "VatRate" << "12";
  QTest::newRow("demo doctor") << "D0002" << "Names" << "BAUTISTA/CRISTINA/LOPEZ";
  QTest::newRow("demo supplier") << "S0003" << "TIN" << "006318772000";
}

void TestPayeeLookups::payeeProperties() {
  QFETCH(QString, payee);
  QFETCH(QString, property);
  QFETCH(QString, expected);
  PayeeLookupsFixture f;
  clsVendor v;
  v.Search(payee);
  QVERIFY(v.Found());
  // The leading colons are needed: the fetched text of the same name hides the helper, as would
  // the property() that QObject brings in.
  QCOMPARE(::property(v, property), expected);
}

void TestPayeeLookups::linksAreReadOncePerPayee() {
  PayeeLookupsFixture f;
  clsVendor v;
  v.Search(QStringLiteral("P-TWO"));
  // Reading a name before the update makes sure the link has been read, whether Search or the
  // first property reads it. The values after the update must then still be the old ones.
  QCOMPARE(v.LastName(), QStringLiteral("FIRST"));
  f.db->Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoDoctor SET LastName = 'CHANGED' WHERE DoctorID = 'DR-1'"));
  QCOMPARE(v.TIN(), QStringLiteral("111000111"));
  QCOMPARE(v.LastName(), QStringLiteral("FIRST"));
  // A miss keeps the payee and its links.
  v.Search(QStringLiteral("NO SUCH"));
  // A miss must not drop the links either, or the next property would read the changed row and
  // answer CHANGED.
  QCOMPARE(v.LastName(), QStringLiteral("FIRST"));
  // Payee B after payee A reads B's links.
  v.Search(QStringLiteral("P-SUP"));
  // The supplier has no TIN, so this one is the payee's own; the address on the next line is the
  // supplier's.
  QCOMPARE(v.TIN(), QStringLiteral("777888999"));
  QCOMPARE(v.Address1(), QStringLiteral("Supplier Street"));
  QCOMPARE(v.LastName(), QStringLiteral("OWN"));
  // Going back to an earlier payee reads its links afresh: the name changed above now appears, and
  // no supplier's address is left over.
  v.Search(QStringLiteral("P-TWO"));
  QCOMPARE(v.LastName(), QStringLiteral("CHANGED"));
  QCOMPARE(v.Address1(), QStringLiteral("Own Street"));
}

void TestPayeeLookups::taxCodeFollowsATC() {
  PayeeLookupsFixture f;
  clsVendor v;
  QCOMPARE(v.TaxCode().TaxCode(), QString());  // no ATC: a new, unsearched code
  QVERIFY(!v.TaxCode().Found());
  v.Search(QStringLiteral("D0001"));
  QCOMPARE(v.TaxCode().TaxCode(), QStringLiteral("WI010"));
  QCOMPARE(v.TaxCode().TaxPercent(), QStringLiteral("10"));
  // Callers may keep a reference to the tax code, so the object has to stay at the same address
  // when the payee changes. Only its content is searched again.
  clsTaxCode* held = &v.TaxCode();
  v.Search(QStringLiteral("S0001"));
  QCOMPARE(v.TaxCode().TaxCode(), QStringLiteral("WC158"));
  QCOMPARE(&v.TaxCode(), held);  // the one object, searched again
  // Setting the ATC alone, without a Search of the payee, must be enough for the tax code to
  // follow, and lower case must find it.
  v.ATC(QStringLiteral("wi100"));
  QCOMPARE(v.TaxCode().Description(), QStringLiteral("Rentals - individual lessor"));
}

void TestPayeeLookups::taxPercentAndAccount_data() {
  QTest::addColumn<bool>("several");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("percent");
  QTest::addColumn<QString>("account");
  // The same code gives two accounts depending on the setting: WI010 has its own account 2034,
  // used when several codes are enabled, and falls to the general 2031 when they are not. WC158
  // has none and gives 2031 either way.
  QTest::newRow("one code, own account") << false << "WI010" << "10" << "2031";
  QTest::newRow("one code, no account") << false << "WC158" << "1" << "2031";
  QTest::newRow("several, own account") << true << "WI010" << "10" << "2034";
  QTest::newRow("several, no account") << true << "WC158" << "1" << "2031";
  QTest::newRow("several, lower case, blank") << true << "wi011 " << "15" << "2034";
  QTest::newRow("half percent") << true << "WX125" << "12.5" << "2031";
  QTest::newRow("quarter percent") << true << "WX025" << "0.25" << "2031";
}

// The account the vouchers post a tax code's withholding to is the same
// whether they ask the look-up or the shared procedure.
void TestPayeeLookups::taxPercentAndAccount() {
  QFETCH(bool, several);
  QFETCH(QString, code);
  QFETCH(QString, percent);
  QFETCH(QString, account);
  PayeeLookupsFixture f;
  // One code has an empty account and the other a Null one; both have to fall back to the general
  // account. Their rates check that fractions survive as text and as money.
  f.db->Execute(QStringLiteral("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent, GLCode) VALUES (?, 'Half', ?, ''),"
                               " (?, 'Quarter', ?, NULL)"),
                Params{QStringLiteral("WX125"), Params::money(pct("12.5")), QStringLiteral("WX025"),
                       Params::money(pct("0.25"))});
  f.severalTaxCodes(several);
  clsTaxCode t;
  t.Search(code);
  QVERIFY(t.Found());
  QCOMPARE(t.TaxPercent(), percent);
  QCOMPARE(t.TaxPercentValue(), Currency::parse(percent));
  QCOMPARE(t.GLCode(), account);
  // The code is passed as the row has it, so "wi011 " also checks that the shared procedure copes
  // with lower case and a trailing blank.
  QCOMPARE(app::GetGLCodeByTaxCode(code), account);
}

void TestPayeeLookups::payeeCountMatchesList_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("cls");
  QTest::addColumn<int>("expected");
  // The fixture's six payees are all active and included here, so adding one there changes this
  // number.
  QTest::newRow("every active payee") << "" << "" << 27;
  QTest::newRow("code prefix") << "s00" << "" << 6;
  QTest::newRow("name prefix") << "metro" << "" << 2;
  QTest::newRow("code or name") << "D" << "" << 4;
  QTest::newRow("class") << "" << "A" << 5;
  // The text has to stand at the beginning: LUZON PHARMA DISTRIBUTORS, INC. contains PHARMA but
  // must not be counted.
  QTest::newRow("inside a name only") << "PHARMA" << "" << 0;
  QTest::newRow("condition") << "x' OR '1'='1" << "" << 0;
}

void TestPayeeLookups::payeeCountMatchesList() {
  QFETCH(QString, text);
  QFETCH(QString, cls);
  QFETCH(int, expected);
  PayeeLookupsFixture f;
  f.db->Execute(QStringLiteral("UPDATE VEND SET Active = 0 WHERE VendorID = 'G0005'"));
  // Mode "2" returns one row with the count and mode "0" the rows themselves. Both get the same
  // text and class, so a difference in their conditions shows up as a difference in numbers.
  const auto call = [&](const char* mode) {
    return f.db->Call(QStringLiteral("sp_Search_Vend"), {QString::fromLatin1(mode), text, cls});
  };
  QCOMPARE(call("2").Int(QStringLiteral("RecCount")), qint64(expected));
  const db::Recordset listed = call("0");
  QCOMPARE(listed.RecordCount(), expected);
  QCOMPARE(listed.FieldNames(), (QStringList{"Company", "Vendor ID", "TIN", "Class"}));
}

// The payee pick list reads a page at a time: emptying its box shows the
// first page and the count of every active payee; scrolling to the end
// lists each payee once, in the procedure's order (a run of equal names
// crossing the page boundaries), and the last one can be picked.
void TestPayeeLookups::emptiedPickListReachesTheLastPayee() {
  PayeeLookupsFixture f;
  {
    db::Transaction tx(f.db.conn());
    // Numbers ending in 3 are inactive, 23 of the 230. Of the 150 equal names 135 stay active,
    // more than a page of 100 holds, so at least one page boundary has to fall among them, where
    // only the code tells one payee from the next.
    for (int i = 0; i < 230; ++i)
      f.db->Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Active) VALUES (?, ?, ?)"),
                    Params{QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0')),
                           i < 150 ? QStringLiteral("ZZ SAME NAME") : QStringLiteral("ZZ TAIL %1").arg(i),
                           i % 10 == 3 ? 0 : 1});
    // Last by name but with a code that begins with A, so a list ordered by code would not end
    // with this payee.
    f.db->Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Active) VALUES ('A9999', 'ZZZ LAST PAYEE', 1)"));
    tx.commit();
  }
  QStringList expected;
  // Builds the expected lines straight from the procedure, name and code joined as the pick list
  // helper gives them, so the order is the database's own on either engine.
  for (db::Recordset rs = f.db->Call(QStringLiteral("sp_Search_Vend"), {QStringLiteral("0"), QString(), QString()});
       !rs.Eof(); rs.MoveNext())
    expected << rs.Text(0) + u'|' + rs.Text(1);
  QCOMPARE(expected.constLast(), QStringLiteral("ZZZ LAST PAYEE|A9999"));

  int firstPage = 0;
  QString total;
  QStringList lines;
  // Set up before the run, which does not return until the list is closed. The values are only
  // collected here and compared afterwards: a failing QCOMPARE would return from this function
  // alone and leave the list open.
  test::whenModal([&](QWidget* w) {
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearchStr"));
    auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // Read before any scrolling, so the count shows how much is loaded at first while the total
    // already covers every match.
    firstPage = grid->model()->rowCount();
    total = w->findChild<QLabel*>(QStringLiteral("lblTotal"))->text();
    grid->setFocus();
    // Going to the last loaded row makes the grid fetch the next page, and the events are
    // processed so that it can. The limit of 20 ends the loop should the model go on claiming more
    // rows.
    for (int i = 0; i < 20 && grid->model()->canFetchMore({}); ++i) {
      QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
      QCoreApplication::processEvents();
    }
    // Once nothing is left to fetch, the selection has to move to the true last row, because that
    // is the one the Select button takes.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    lines = test::pickListLines(w);
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
  });
  clsVendor v;
  f.host.lookup = [&](const QString& code) { return v.Validate(code, QString()); };
  QVERIFY(f.host.run(QStringLiteral("ZZ")));
  QCOMPARE(firstPage, 100);
  QCOMPARE(total, QString::number(expected.size()));
  QCOMPARE(lines, expected);
  QCOMPARE(v.VendorID(), QStringLiteral("A9999"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The pick list narrowed by a text: the active payees whose code or name
// begins with it (a payee matching by both listed once), by name without
// regard to case, the code breaking ties; a payee without a name sorts as
// each engine puts Null (first on SQLite, last on PostgreSQL). Each case is
// listed whole, counted by the procedure, and read two rows a page as the
// pick list reads it, the pages' count with it.
void TestPayeeLookups::narrowedPickList_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("cls");
  QTest::addColumn<QStringList>("codes");
  QTest::addColumn<QString>("nameless");  // where the payee without a name falls in, "" when not listed
  // Here d200, D400 and DX800 match by code, A300, X600 and X700 by name, and D100 by both, though
  // it may appear just once. The order is that of the names: alpha dental, DAVAO SUPPLY, DELTA
  // DRUG, delta drug, DZ%_ ODD NAME, ZETA.
  QTest::newRow("code and name overlap") << "d" << "" << QStringList{"d200", "A300", "D100", "X600", "X700", "DX800"}
                                         << "D400";
  QTest::newRow("name only, equal names") << "DEL" << "" << QStringList{"D100", "X600"} << "";
  QTest::newRow("class") << "d" << "D" << QStringList{"d200", "D100"} << "D400";
  QTest::newRow("class, name only") << "davao" << "a" << QStringList{"A300"} << "";
  QTest::newRow("wildcards are text") << "dz%_" << "" << QStringList{"X700"} << "";
  // As a pattern, "d_" would match D100 and most of the others; as text it begins no code and no
  // name.
  QTest::newRow("a wildcard matches no other") << "d_" << "" << QStringList() << "";
  QTest::newRow("inactive code") << "D5" << "" << QStringList() << "";
  QTest::newRow("inactive name") << "omega" << "" << QStringList() << "";
  QTest::newRow("every active payee") << "" << "" << QStringList{"d200", "A300", "D100", "X600", "X700", "DX800"}
                                      << "D400";
}

void TestPayeeLookups::narrowedPickList() {
  QFETCH(QString, text);
  QFETCH(QString, cls);
  QFETCH(QStringList, codes);
  QFETCH(QString, nameless);
  test::TestDatabase db;
  auto& c = db.conn();
  // Code, name, class and active flag. The table starts without the demo's payees, so the expected
  // lists can be complete. D500 repeats a name that does match, but is inactive.
  const char* payees[][4] = {
      {"D100", "DELTA DRUG", "D", "1"},   {"d200", "alpha dental", "D", "1"}, {"A300", "DAVAO SUPPLY", "A", "1"},
      {"D400", nullptr, "D", "1"},        {"D500", "DELTA DRUG", "D", "0"},   {"X600", "delta drug", "", "1"},
      {"X700", "DZ%_ ODD NAME", "", "1"}, {"DX800", "ZETA", "C", "1"},        {"Y900", "OMEGA", "", "0"},
  };
  for (const auto& p : payees)
    c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, Active) VALUES (?, ?, ?, ?)"),
              Params{QString::fromLatin1(p[0]), p[1] ? QVariant(QString::fromLatin1(p[1])) : QVariant(),
                     QString::fromLatin1(p[2]), QString::fromLatin1(p[3]).toInt()});
  if (!nameless.isEmpty()) {
    if (c.isPostgres()) codes.append(nameless);
    else codes.prepend(nameless);
  }
  const QString proc = QStringLiteral("sp_Search_Vend");
  QStringList listed;
  for (db::Recordset rs = c.Call(proc, {QStringLiteral("0"), text, cls}); !rs.Eof(); rs.MoveNext())
    listed << rs.Text(QStringLiteral("Vendor ID"));
  QCOMPARE(listed, codes);
  QCOMPARE(c.Call(proc, {QStringLiteral("2"), text, cls}).Int(QStringLiteral("RecCount")), qint64(codes.size()));

  // Fetches the statement behind the same procedure, so that paging is tested on the listing the
  // direct call has just checked.
  const std::optional<db::ListingStatement> listing =
      (*db::ProcedureRegistry::findListing(proc))(c, {QStringLiteral("0"), text, cls});
  QVERIFY(listing);
  const std::optional<db::Pages> pages =
      db::Pages::of(listing->sql, listing->params, c.dialect(), listing->countSql, listing->countParams);
  // The pages must be keyed, continuing after the rows already shown. Ordering by name alone would
  // not do, since D100 and X600 have equal names.
  QVERIFY(pages && pages->keyed());
  const db::Recordset first = pages->first(c, 2);
  QVector<db::Row> shown = first.Rows();
  // Each page is asked for with all rows shown so far, until an empty one ends the loop. On SQLite
  // the first case reads D400 and d200, then A300 and D100, then X600 and X700, then DX800, so the
  // equal names fall on two pages. When nothing matches, the call gets an empty list and must
  // return nothing.
  for (QVector<db::Row> next; !(next = pages->after(c, shown, 2)).isEmpty();) shown += next;
  QStringList paged;
  const int code = int(first.FieldNames().indexOf(QStringLiteral("Vendor ID")));
  for (const db::Row& r : shown) paged << r.value(code).toString();
  QCOMPARE(paged, codes);
  QCOMPARE(pages->count(c), qint64(codes.size()));
}

void TestPayeeLookups::updateTableKeepsApostrophes() {
  PayeeLookupsFixture f;
  clsVendor v;
  // 65 characters, 25 of them before the X's, so the stored name must be cut to 50 with its
  // apostrophes counted once and not doubled.
  const QString name = QStringLiteral("O'BRIEN'S SURGICAL SUPPLY") + QString(40, u'X');
  v.UpdateTable(QStringLiteral("V-NEW"), name, QStringLiteral("O'BRIEN"), QString(), QString(), QString(), QString(),
                QString(), QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("A"));
  v.Search(QStringLiteral("V-NEW"));
  QCOMPARE(v.Company(), name.left(50));
  QCOMPARE(v.LastName(), QStringLiteral("O'BRIEN"));
  // The code in lower case must update the row written above. Finding RENAMED under V-NEW shows
  // that it did.
  v.UpdateTable(QStringLiteral("v-new"), QStringLiteral("RENAMED"), QString(), QString(), QString(), QString(),
                QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString());
  v.Search(QStringLiteral("V-NEW"));
  QCOMPARE(v.Company(), QStringLiteral("RENAMED"));
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM VEND WHERE VendorID = 'V-NEW'")).toInt(), 1);
}

// The demo's doctor and supplier payees are linked, and the linked records
// agree with the payees' own columns.
void TestPayeeLookups::demoPayeesAreLinked() {
  PayeeLookupsFixture f;
  // The first letter of the code tells which link table to look in: D for doctors, S for
  // suppliers. Exactly one link is expected for each.
  for (const char* id : {"D0001", "D0002", "D0003", "S0001", "S0002", "S0003", "S0004"}) {
    const QString code = QString::fromLatin1(id);
    const bool doctor = code.startsWith(u'D');
    QCOMPARE(f.db->Scalar(doctor ? QStringLiteral("SELECT COUNT(*) FROM VENDDOCTOR WHERE VendorID = ?")
                                 : QStringLiteral("SELECT COUNT(*) FROM VENDSUPPLIER WHERE VendorID = ?"),
                          Params{code})
                 .toInt(),
             1);
    const db::Recordset own = f.db->OpenRecordset(QStringLiteral("SELECT * FROM VEND WHERE VendorID = ?"), Params{code});
    clsVendor v;
    v.Search(code);
    // The look-up gives the TIN without hyphens while the column keeps them, so they are removed
    // before comparing.
    QCOMPARE(v.TIN(), own.Text("TIN").remove(u'-'));
    QCOMPARE(v.WTXRate(), own.Money("WTXRate"));
    QCOMPARE(v.VatRate(), own.Money("VatRate"));
    QCOMPARE(v.LastName(), own.Text("LastName"));
    QCOMPARE(v.Address1(), own.Text("ADDR1"));
    QCOMPARE(v.Contact(), own.Text("Contact"));
  }
}

// The class with Q_OBJECT is defined in a .cpp file, so Qt's generated code has to be included
// after it.
ORV_TEST_CLASS(TestPayeeLookups)
#include "tst_payeeLookups.moc"
