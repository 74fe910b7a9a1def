// The procedures and saves of the revenue, income and payroll links, on the
// demo hospital.
#include <QtTest>

#include "HospitalLinksFixture.h"
#include "TestMain.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/RevenueLinks.h"

// Checks the stored procedures and save functions behind the hospital's account links by running
// them on a demo database and reading the tables back. Each test builds its own
// HospitalLinksFixture, calls a procedure or a save through its connection, then compares rows
// flattened to "a|b|c" strings. Refusals are caught by refusalOf and compared as text, followed by
// a look at the rows to show that nothing was written. Expected values lean on the demo data, so a
// change there breaks tests here. The metatype lets a RevenueLink travel through Qt Test's data
// tables.
Q_DECLARE_METATYPE(orv::hospital::RevenueLink)

using namespace orv;
using test::HospitalLinksFixture;
using test::refusalOf;

namespace {

// A RevenueCode row as "in|out|cash|dept|percent|fixed", the shares as
// "0.00" or "NULL"; "<none>" when there is no row.
QString revenueRow(HospitalLinksFixture& f, const QString& code, const QString& item) {
  // Code links and item links share this table: a code's own row is asked for with an empty item,
  // an item's row with its ID. The column order matters, since the loops below read by position.
  const db::Recordset rs = f.c().OpenRecordset(
      QStringLiteral("SELECT ChargeInAcct, ChargeOutAcct, CashAcct, Dept, RFAmountPercent, RFAmountFixed FROM RevenueCode "
                     "WHERE RevenueID = ? AND ItemID = ?"),
      db::Params{code, item});
  if (rs.Eof()) return QStringLiteral("<none>");
  QStringList out;
  for (int i = 0; i < 4; ++i) out << rs.Text(i);
  // Null is spelled out rather than shown as an empty field or 0.00, so a test can tell a share
  // that was never set from a zero that was stored.
  for (int i = 4; i < 6; ++i) out << (rs.IsNull(i) ? QStringLiteral("NULL") : rs.Money(i).format());
  return out.join(u'|');
}

// Builds the link as a user would have typed it. An empty item makes it the code's own link.
// Left-out shares stay empty, and the saves are expected to store them as Null.
hospital::RevenueLink revenueLink(const QString& code, const QString& item, const QString& in, const QString& out,
                                  const QString& cash, const QString& dept, const QString& pct = QString(),
                                  const QString& fixed = QString()) {
  hospital::RevenueLink l;
  l.revenueID = code;
  l.itemID = item;
  l.inpatient = in;
  l.outpatient = out;
  l.cash = cash;
  l.dept = dept;
  // The shares start from typed text, so entries such as "100.01", "-1" or "250.505" can be tried
  // against the saves' own checks.
  l.rfPercent = app::Value(pct);
  l.rfFixed = app::Value(fixed);
  return l;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name. The class has no fields: tests share no state, so each
// can be run alone.
class TestLinkData : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this slot once before the first test; a skip or a failure raised here keeps the
  // others from running.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The list of the revenue codes: each code once, with its own row's
  // links, its with-items flag as the hospital system says, the shares
  // Null for none and the client edition's income account with its title.
  void revenueCodesListed() {
    HospitalLinksFixture f;
    db::Recordset rs = f.c().Call(QStringLiteral("Codes_RevenueCode"), {QString()});
    QVERIFY(rs.RecordCount() >= 40);  // the demo's 40, and any the upload's demo adds
    // Rows are gathered by code so that the checks don't depend on the order in which the
    // procedure returns them. Each value joins nine columns, from the name at position 0 to the
    // income title at position 8.
    QHash<QString, QString> byCode;
    for (; !rs.Eof(); rs.MoveNext())
      byCode.insert(rs.Text(QStringLiteral("RevenueID")),
                    QStringList{rs.Text(QStringLiteral("ItemName")), rs.Text(QStringLiteral("RWith")),
                                rs.Text(QStringLiteral("ChargeInAcct")), rs.Text(QStringLiteral("CashAcct")),
                                rs.Text(QStringLiteral("Dept")), rs.Text(QStringLiteral("RecordStatus")),
                                rs.IsNull(QStringLiteral("RFAmountPercent"))
                                    ? QStringLiteral("NULL")
                                    : rs.Money(QStringLiteral("RFAmountPercent")).format(),
                                rs.Text(QStringLiteral("IncomeCode")), rs.Text(QStringLiteral("IncomeDesc"))}
                        .join(u'|'));
    // Read against the join above: name LABORATORY, with items Y, in-patient and cash account
    // 4030, department LAB, status A, no percentage, then income account 4030 with its title.
    QCOMPARE(byCode.value(QStringLiteral("LB")), QStringLiteral("LABORATORY|Y|4030|4030|LAB|A|NULL|4030|Laboratory Fees"));
    QCOMPARE(byCode.value(QStringLiteral("XR")), QStringLiteral("X-RAY|Y|4040|4040|RAD|A|15.00|4040|Radiology Fees"));
    // MD has accounts but no department and no income account, so the empty fields must come
    // through as empty and not drop the code from the list.
    QCOMPARE(byCode.value(QStringLiteral("MD")), QStringLiteral("DOCTORS' FEES|N|2021|2021||A|NULL||"));
    // section() counts fields from 0: field 1 is the with-items flag, and field 5 on the next line
    // is the record status.
    QCOMPARE(byCode.value(QStringLiteral("RA")).section(u'|', 1, 1), QStringLiteral("N"));
    QCOMPARE(byCode.value(QStringLiteral("FL")).section(u'|', 5, 5), QStringLiteral("I"));
    // VC is listed by name although it has no link at all; codeLinkOfAnUnknownCode relies on that
    // to save a first row for it.
    QCOMPARE(byCode.value(QStringLiteral("VC")), QStringLiteral("VACCINES|N||||A|NULL||"));
  }

  // The items of a code with both editions' columns; items without a row of
  // their own have no links.
  void itemsListed() {
    HospitalLinksFixture f;
    db::Recordset rs = f.c().Call(QStringLiteral("Codes_ItemCodes"), {QStringLiteral("LB")});
    QCOMPARE(rs.RecordCount(), 30);
    QHash<QString, QString> byItem;
    for (; !rs.Eof(); rs.MoveNext()) {
      // The two columns carry the same ID under both names, and this holds for each row returned.
      QCOMPARE(rs.Text(QStringLiteral("Code")), rs.Text(QStringLiteral("ItemID")));
      byItem.insert(rs.Text(QStringLiteral("ItemID")),
                    QStringList{rs.Text(QStringLiteral("Description")), rs.Text(QStringLiteral("ChargeInAcct")),
                                rs.Text(QStringLiteral("CashAcct")), rs.Text(QStringLiteral("Dept")),
                                rs.Text(QStringLiteral("Status")), rs.Text(QStringLiteral("IncomeCode")),
                                rs.Text(QStringLiteral("IncomeDesc"))}
                        .join(u'|'));
    }
    // This item has links of its own, with a cash account that differs from its in-patient one,
    // but no income account. The two kinds of link are set independently.
    QCOMPARE(byItem.value(QStringLiteral("LB023")), QStringLiteral("CULTURE AND SENSITIVITY|4030|2020|LAB|A||"));
    // The reverse case: an income account and no links. The blanks also show that the code's own
    // 4030 and LAB are not filled in for an item without a row.
    QCOMPARE(byItem.value(QStringLiteral("LB003")), QStringLiteral("FECALYSIS||||A|4030|Laboratory Fees"));
    QCOMPARE(byItem.value(QStringLiteral("LB030")), QStringLiteral("MISCELLANEOUS LABORATORY|||LAB|A|4030|Laboratory Fees"));
    QCOMPARE(byItem.value(QStringLiteral("LB029")).section(u'|', 4, 4), QStringLiteral("I"));
    // The table is read directly here: the item carries a fixed share of 150.00 and a Null
    // percentage, while its code XR has 15.00 percent.
    QCOMPARE(revenueRow(f, QStringLiteral("XR"), QStringLiteral("XR003")), QStringLiteral("4040|4040|4040|RAD|NULL|150.00"));
    // A code that isn't there gives an empty recordset, not an error.
    QCOMPARE(f.c().Call(QStringLiteral("Codes_ItemCodes"), {QStringLiteral("NONE")}).RecordCount(), 0);
  }

  // A code's own row: the placeholders each box accepts, the department
  // rule, the shares (0 stored as Null, the fixed amount to the cent) and
  // the refusals, which write nothing.
  void codeLinkSaves_data() {
    // An empty "refused" means the save must go through. "stored" is the row expected afterwards
    // in either case, so a refused save is checked for leaving the row alone.
    QTest::addColumn<hospital::RevenueLink>("link");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("stored");
    const QString rb = QStringLiteral("RB");
    // RB's row as the demo data has it, and so the expected row after each refusal. It comes back
    // for each table row because the test builds a new fixture each time.
    const QString kept = QStringLiteral("4010|4010|4010|NS2|NULL|NULL");
    // The placeholders are stored as the text that was typed; they become neither Null nor an
    // empty string.
    QTest::newRow("placeholders as typed") << revenueLink(rb, {}, "000", "000-000", "000-000", "NS2") << QString()
                                           << QStringLiteral("000|000-000|000-000|NS2|NULL|NULL");
    QTest::newRow("000 only in the in-patient box")
        << revenueLink(rb, {}, "4010", "000", "", "NS2")
        << QStringLiteral("\"000\" is not allowed in the Outpatient box; \"000-000\" stands for no account there.") << kept;
    // The typed text has a leading blank, yet the message quotes "000" without it: the entry is
    // trimmed before it is checked.
    QTest::newRow("000 not in the cash box")
        << revenueLink(rb, {}, "4010", "", " 000", "NS2")
        << QStringLiteral("\"000\" is not allowed in the Cash box; \"000-000\" stands for no account there.") << kept;
    QTest::newRow("000-000 not in the in-patient box")
        << revenueLink(rb, {}, "000-000", "", "", "NS2")
        << QStringLiteral("\"000-000\" is not allowed in the Inpatient box; \"000\" stands for no account there.") << kept;
    // This row and the next differ only in the department: 4020 and 4010 are refused with none and
    // accepted with ADM. The cash box left empty is stored empty.
    QTest::newRow("an account needing a department") << revenueLink(rb, {}, "4020", "4010", "", "")
                                                     << QStringLiteral("Please assign the default department.") << kept;
    QTest::newRow("with its department") << revenueLink(rb, {}, "4020", "4010", "", "ADM") << QString()
                                         << QStringLiteral("4020|4010||ADM|NULL|NULL");
    QTest::newRow("an unknown cost center") << revenueLink(rb, {}, "4010", "", "", "ZZZ")
                                            << QStringLiteral("Cost center ZZZ is not on file.") << kept;
    // Both shares may be set at once. They read back with two decimals, so 12.5 shows as 12.50 and
    // 1500 as 1500.00.
    QTest::newRow("shares") << revenueLink(rb, {}, "4010", "4010", "4010", "NS2", "12.5", "1500") << QString()
                            << QStringLiteral("4010|4010|4010|NS2|12.50|1500.00");
    // The accounts and the department equal the demo row, so the result matches it only if both
    // zeros were turned into Null; stored zeros would read 0.00.
    QTest::newRow("zero shares are none") << revenueLink(rb, {}, "4010", "4010", "4010", "NS2", "0", "0") << QString()
                                          << kept;
    // The smallest step of two decimals past the upper bound; 100 itself lies within the range the
    // message gives.
    QTest::newRow("percentage above 100") << revenueLink(rb, {}, "4010", "4010", "4010", "NS2", "100.01")
                                          << QStringLiteral("Invalid entry. Input a number from 0 to 100.") << kept;
    QTest::newRow("negative fixed amount") << revenueLink(rb, {}, "4010", "4010", "4010", "NS2", "", "-1")
                                           << QStringLiteral("Invalid entry.") << kept;
  }
  // Runs one row of the table: save, compare the refusal, then compare the row. The link is
  // prepared by opened() inside the lambda, so a refusal raised there would be caught as well.
  void codeLinkSaves() {
    QFETCH(hospital::RevenueLink, link);
    QFETCH(QString, refused);
    QFETCH(QString, stored);
    HospitalLinksFixture f;
    QCOMPARE(refusalOf([&] { hospital::saveRevenueCodeLink(f.c(), opened(f.c(), link)); }), refused);
    QCOMPARE(revenueRow(f, link.revenueID, QString()), stored);
    // Must hold after a refusal too: a transaction left open would swallow later work on the same
    // connection.
    QCOMPARE(f.c().TransactionLevel(), 0);
  }

  // A code the hospital system does not hold gets no row; a code without a
  // row gets its first one.
  void codeLinkOfAnUnknownCode() {
    HospitalLinksFixture f;
    // The account is one that incomeAccounts saves with success, and the message names the code,
    // so it is the code that stops this save.
    QCOMPARE(refusalOf([&] { hospital::saveRevenueCodeLink(f.c(), opened(f.c(), revenueLink("ZZ", {}, "4590", "", "", ""))); }),
             QStringLiteral("Revenue code \u00ABZZ\u00BB does not exist."));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM RevenueCode WHERE RevenueID = 'ZZ'")), 0);
    // No old row exists here to replace. The department is given because 4020 is refused without
    // one, as the table above shows.
    hospital::saveRevenueCodeLink(f.c(), opened(f.c(), revenueLink("VC", {}, "4020", "4020", "4020", "PHA")));
    QCOMPARE(revenueRow(f, QStringLiteral("VC"), QString()), QStringLiteral("4020|4020|4020|PHA|NULL|NULL"));
  }

  // The new row's insert fails after the old row went: the old row is
  // there again, whole.
  void failedInsertKeepsTheOldRow() {
    HospitalLinksFixture f;
    // Makes the insert fail on purpose, and only for department ER, so that other rows can still
    // be written. PostgreSQL needs a function behind the trigger; the other engine takes the
    // condition and the error in the trigger itself.
    if (f.c().isPostgres()) {
      f.c().Execute(QStringLiteral("CREATE FUNCTION refuse_boom() RETURNS trigger AS $$ BEGIN "
                                   "IF NEW.Dept = 'ER' THEN RAISE EXCEPTION 'boom'; END IF; RETURN NEW; END $$ "
                                   "LANGUAGE plpgsql"));
      f.c().Execute(QStringLiteral("CREATE TRIGGER revenue_boom BEFORE INSERT ON RevenueCode FOR EACH ROW "
                                   "EXECUTE FUNCTION refuse_boom()"));
    } else {
      // ABORT undoes only the failing statement and leaves the transaction open, so an earlier
      // delete comes back only if the save rolls back.
      f.c().Execute(QStringLiteral("CREATE TRIGGER revenue_boom BEFORE INSERT ON RevenueCode WHEN NEW.Dept = 'ER' "
                                   "BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    }
    const QString before = revenueRow(f, QStringLiteral("LB"), QString());
    // Only the presence of an error is checked, because its wording comes from the database
    // engine. The trigger fires on insert, so a save that merely updated the row would raise
    // nothing and fail here.
    QVERIFY(!refusalOf([&] { hospital::saveRevenueCodeLink(f.c(), opened(f.c(), revenueLink("LB", {}, "4060", "4060", "4060", "ER"))); })
                 .isEmpty());
    QCOMPARE(revenueRow(f, QStringLiteral("LB"), QString()), before);
    // The same again for an item's row, which goes through a different save function. LB023 is
    // used because it has a row to lose.
    const QString item = revenueRow(f, QStringLiteral("LB"), QStringLiteral("LB023"));
    QVERIFY(!refusalOf([&] {
               hospital::saveRevenueItemLink(f.c(), opened(f.c(), revenueLink("LB", "LB023", "4060", "4060", "4060", "ER")));
             }).isEmpty());
    QCOMPARE(revenueRow(f, QStringLiteral("LB"), QStringLiteral("LB023")), item);
  }

  // An item's row: "000-000" stands for none in every box; unknown items,
  // accounts and cost centers are refused.
  void itemLinkSaves() {
    HospitalLinksFixture f;
    // The fixed share past the centavo is refused, not rounded.
    QCOMPARE(refusalOf([&] {
               hospital::saveRevenueItemLink(
                   f.c(), revenueLink("LB", "LB001", "000-000", "000-000", "000-000", "000-000", "", "250.505"));
             }),
             QStringLiteral("RF Fixed Amt: 250.505 has more than two decimals; amounts are kept to the centavo."));
    // "000-000" is also taken in the department box and stored as typed. The fixed share keeps its
    // cents while the empty percentage becomes Null.
    hospital::saveRevenueItemLink(f.c(), opened(f.c(), revenueLink("LB", "LB001", "000-000", "000-000", "000-000", "000-000", "", "250.50")));
    QCOMPARE(revenueRow(f, QStringLiteral("LB"), QStringLiteral("LB001")),
             QStringLiteral("000-000|000-000|000-000|000-000|NULL|250.50"));
    // The code's own row lies in the same table under the same RevenueID, so this shows that the
    // save replaced by code and item together.
    QCOMPARE(revenueRow(f, QStringLiteral("LB"), QString()), QStringLiteral("4030|4030|4030|LAB|NULL|NULL"));
    QCOMPARE(refusalOf([&] { hospital::saveRevenueItemLink(f.c(), opened(f.c(), revenueLink("LB", "LB999", "4030", "", "", ""))); }),
             QStringLiteral("Item \u00ABLB999\u00BB of revenue code \u00ABLB\u00BB does not exist."));
    // "000" has no special meaning for an item, unlike in a code's in-patient box, so it is looked
    // up as an account and not found.
    QCOMPARE(refusalOf([&] { hospital::saveRevenueItemLink(f.c(), opened(f.c(), revenueLink("LB", "LB002", "000", "", "", ""))); }),
             QStringLiteral("Account 000 is not on file."));
    QCOMPARE(revenueRow(f, QStringLiteral("LB"), QStringLiteral("LB002")), QStringLiteral("<none>"));
  }

  // The client edition's income accounts: set, cleared with '', refused
  // when not on file; apostrophes are data.
  void incomeAccounts() {
    HospitalLinksFixture f;
    // Reads the income account straight from the client edition's table, bypassing the procedures,
    // so the saves are checked against what was really stored.
    const auto codeIncome = [&](const char* code) {
      return f.row(QStringLiteral("SELECT GLCode FROM BUILD_FILE.tbCoRevenueCode WHERE RevenueID = ?"),
                   db::Params{QString::fromLatin1(code)});
    };
    // Looks up by item alone, without the revenue code, so these checks need item IDs that are
    // unique across codes.
    const auto itemIncome = [&](const char* item) {
      return f.row(QStringLiteral("SELECT GLCode FROM BUILD_FILE.tbCoRevenueItem WHERE ItemID = ?"),
                   db::Params{QString::fromLatin1(item)});
    };
    hospital::saveCodeIncome(f.c(), QStringLiteral("VC"), QStringLiteral("4020"), codeIncomeOpened(f.c(), "VC"));
    QCOMPARE(codeIncome("VC"), QStringLiteral("4020"));
    // LB starts out with 4030, as revenueCodesListed shows, so the empty result proves that the
    // account was cleared.
    hospital::saveCodeIncome(f.c(), QStringLiteral("LB"), QString(), codeIncomeOpened(f.c(), "LB"));
    QCOMPARE(codeIncome("LB"), QString());
    // In a statement put together from text, the apostrophe would end the string early. The
    // ordinary refusal shows that the value reached the lookup whole.
    QCOMPARE(refusalOf([&] { hospital::saveCodeIncome(f.c(), QStringLiteral("XR"), QStringLiteral("40'40"), codeIncomeOpened(f.c(), "XR")); }),
             QStringLiteral("Account 40'40 is not on file."));
    QCOMPARE(codeIncome("XR"), QStringLiteral("4040"));
    hospital::saveItemIncome(f.c(), QStringLiteral("LB"), QStringLiteral("LB001"), QStringLiteral("4590"),
                             itemIncomeOpened(f.c(), "LB", "LB001"));
    QCOMPARE(itemIncome("LB001"), QStringLiteral("4590"));
    hospital::saveItemIncome(f.c(), QStringLiteral("LB"), QStringLiteral("LB003"), QString(),
                             itemIncomeOpened(f.c(), "LB", "LB003"));
    QCOMPARE(itemIncome("LB003"), QString());
    QCOMPARE(refusalOf([&] { hospital::saveItemIncome(f.c(), QStringLiteral("LB"), QStringLiteral("LB001"), "9999",
                                                      itemIncomeOpened(f.c(), "LB", "LB001")); }),
             QStringLiteral("Account 9999 is not on file."));
    // The account is on file and LB001 exists, but under LB. The save must check the pair of code
    // and item, not the item alone.
    QCOMPARE(refusalOf([&] { hospital::saveItemIncome(f.c(), QStringLiteral("XR"), QStringLiteral("LB001"), "4040",
                                                      itemIncomeOpened(f.c(), "XR", "LB001")); }),
             QStringLiteral("Item \u00ABLB001\u00BB of revenue code \u00ABXR\u00BB does not exist."));
    // The value set earlier has survived both refusals.
    QCOMPARE(itemIncome("LB001"), QStringLiteral("4590"));
    // Nothing of the client edition reaches the links of the upload.
    QCOMPARE(revenueRow(f, QStringLiteral("LB"), QStringLiteral("LB001")), QStringLiteral("<none>"));
  }

  // The payroll codes with their links; unlinked ones with rule 0.
  void payrollCodesListed() {
    HospitalLinksFixture f;
    db::Recordset rs = f.c().Call(QStringLiteral("sp_Payroll_LoadCodes"), {QString()});
    QCOMPARE(rs.RecordCount(), 20);  // the upload's demo payroll uses these
    QHash<QString, QString> byCode;
    for (; !rs.Eof(); rs.MoveNext()) {
      // The columns are joined in a fixed order: account, its title, department rule, default
      // department and its name. An unlinked code therefore reads "||0||", with only the rule
      // filled in.
      QStringList cols;
      for (const char* c : {"aCode", "ADescription", "Subsidiary", "DefaultDept", "DefaultDeptDesc"})
        cols << rs.Text(QString::fromLatin1(c));
      byCode.insert(rs.Text(QStringLiteral("ppCode")), cols.join(u'|'));
    }
    QCOMPARE(byCode.value(QStringLiteral("UNIF")), QStringLiteral("||0||"));
    // Rule 2 goes with a default department, here ADM, and the procedure returns the names of both
    // the account and the department.
    QCOMPARE(byCode.value(QStringLiteral("RATA")), QStringLiteral("6010|Salaries and Wages|2|ADM|ADMINISTRATION"));
    QCOMPARE(byCode.value(QStringLiteral("WTAX")), QStringLiteral("2032|Withholding Tax Payable - Compensation|0||"));
    // Only the first four characters, the account, are compared for this code.
    QCOMPARE(byCode.value(QStringLiteral("SSS")).left(4), QStringLiteral("2035"));
  }

  // The payroll departments by a name prefix: the text is matched
  // literally, an apostrophe included.
  void payrollDepartmentSearch_data() {
    // "codes" lists the expected departments parted by spaces and in the order returned, so the
    // order is checked along with the matches.
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("codes");
    // D09 isn't in the demo data; the test adds it before each search.
    QTest::newRow("all") << QString() << QStringLiteral("D01 D02 D03 D04 D05 D06 D07 D08 D09");
    QTest::newRow("prefix, any case") << QStringLiteral("ra") << QStringLiteral("D04");
    // As a wildcard this would match every department; taken literally, it matches none.
    QTest::newRow("percent is no wildcard") << QStringLiteral("%") << QString();
    // As a wildcard the underscore would stand for the R of RADIOLOGY.
    QTest::newRow("underscore is no wildcard") << QStringLiteral("_ADIOLOGY") << QString();
    QTest::newRow("apostrophe") << QStringLiteral("o'b") << QStringLiteral("D09");
    QTest::newRow("nothing") << QStringLiteral("zz") << QString();
  }
  void payrollDepartmentSearch() {
    QFETCH(QString, search);
    QFETCH(QString, codes);
    HospitalLinksFixture f;
    // The doubled apostrophe is SQL's way of writing one, so the stored name is O'BRIEN WING and
    // the search "o'b" must find it in spite of the case.
    f.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollDept (pdCode, PDept) VALUES ('D09', 'O''BRIEN WING')"));
    db::Recordset rs = f.c().Call(QStringLiteral("sp_Payroll_LoadDept"), {search});
    QStringList got;
    for (; !rs.Eof(); rs.MoveNext()) got << rs.Text(QStringLiteral("pdCode"));
    QCOMPARE(got.join(u' '), codes);
    // One search is enough to check the linked cost center. The loop has left the recordset at its
    // end, so it must go back to the first row before reading.
    if (search == QLatin1String("ra")) {
      rs.MoveFirst();
      QCOMPARE(rs.Text(QStringLiteral("aCode")) + u'|' + rs.Text(QStringLiteral("aDept")),
               QStringLiteral("RAD|RADIOLOGY"));
    }
  }

  // A code's link: upserted by code, removed by an empty account with rule
  // 0; the refusals write nothing.
  void payrollCodeLinkUpdates_data() {
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("stored");
    // The procedure takes its arguments by position: code, description, account, account title,
    // three unset values, rule and department. The title is passed as "ignored" so that a stored
    // copy would show; the expected rows hold the title of the account on file instead.
    const auto call = [](const char* code, const char* account, QVariant rule, const char* dept) {
      return QVariantList{QString::fromLatin1(code), QStringLiteral("UNIFORM D'DUCTION"), QString::fromLatin1(account),
                          QStringLiteral("ignored"), QVariant(), QVariant(), QVariant(), rule, QString::fromLatin1(dept)};
    };
    QTest::newRow("new link") << call("UNIF", "1041", 0, "") << QString()
                              << QStringLiteral("UNIFORM D'DUCTION|1041|Advances to Officers and Employees|0|");
    // RATA is linked to the same account with department ADM in the demo data, so the department
    // and the description are what change.
    QTest::newRow("replaced") << call("RATA", "6010", 2, "NS3") << QString()
                              << QStringLiteral("UNIFORM D'DUCTION|6010|Salaries and Wages|2|NS3");
    QTest::newRow("removed") << call("WTAX", "", 0, "") << QString() << QStringLiteral("<none>");
    // The first value past the range. For refused rows "stored" stays empty and isn't used, since
    // the test compares with the row as it was.
    QTest::newRow("rule out of range") << call("WTAX", "2032", 3, "")
                                       << QStringLiteral("The department rule must be 0, 1 or 2.") << QString();
    QTest::newRow("unknown account") << call("WTAX", "2099", 0, "") << QStringLiteral("Account 2099 is not on file.")
                                     << QString();
    QTest::newRow("rule 2 without department") << call("WTAX", "2032", 2, "")
                                               << QStringLiteral("Please assign the default department.") << QString();
    QTest::newRow("unknown department") << call("WTAX", "2032", 2, "ZZZ")
                                        << QStringLiteral("Cost center ZZZ is not on file.") << QString();
    // An empty account means removal only together with rule 0; with another rule it counts as a
    // missing account and the link stays.
    QTest::newRow("a rule without an account") << call("WTAX", "", 1, "")
                                               << QStringLiteral("Please assign the account of payroll code WTAX.")
                                               << QString();
  }
  void payrollCodeLinkUpdates() {
    QFETCH(QVariantList, args);
    QFETCH(QString, refused);
    QFETCH(QString, stored);
    HospitalLinksFixture f;
    const QString sql = QStringLiteral(
        "SELECT pDescription, aCode, ADescription, Subsidiary, DefaultDept FROM Payroll_Codes_Link WHERE ppCode = ?");
    // Read before the call, because the codes start from different states: WTAX has a link, UNIF
    // has none. A refused call must leave exactly this.
    const QString before = f.row(sql, db::Params{args[0]});
    QCOMPARE(refusalOf([&] { f.c().Call(QStringLiteral("sp_Update_Payroll_Codes_Link"), args); }), refused);
    QCOMPARE(f.row(sql, db::Params{args[0]}), refused.isEmpty() ? stored : before);
  }

  // Several marked links in one save: one refused, none saved.
  void payrollCodeLinksSaveWhole() {
    HospitalLinksFixture f;
    hospital::PayrollCodeLink ok{QStringLiteral("UNIF"), QStringLiteral("UNIFORM DEDUCTION"), QStringLiteral("1041"),
                                 QString(), 0, QString(), QString()};
    // Rule 2 without a department makes this link invalid. It comes second in the list, so the
    // valid one would already be saved if the links were written one by one.
    hospital::PayrollCodeLink bad{QStringLiteral("OT"), QStringLiteral("OVERTIME PAY"), QStringLiteral("6010"),
                                  QString(), 2, QString(), QString()};
    QCOMPARE(refusalOf([&] { hospital::savePayrollCodeLinks(f.c(), {opened(f.c(), ok), opened(f.c(), bad)}); }),
             QStringLiteral("Please assign the default department."));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Payroll_Codes_Link WHERE ppCode = 'UNIF'")), 0);
    // With the department filled in, the same two links go through, so the missing department was
    // the only thing that held back the first save.
    bad.department = QStringLiteral("ER");
    hospital::savePayrollCodeLinks(f.c(), {opened(f.c(), ok), opened(f.c(), bad)});
    QCOMPARE(f.row(QStringLiteral("SELECT aCode, Subsidiary, DefaultDept FROM Payroll_Codes_Link WHERE ppCode = 'OT'")),
             QStringLiteral("6010|2|ER"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Payroll_Codes_Link WHERE ppCode = 'UNIF'")), 1);
  }

  // Payable names saved by key: rows a search hid stay, a renamed code
  // moves, a removed or emptied row goes, a code twice or already on file is
  // refused and nothing is written.
  void payableNamesByKey() {
    HospitalLinksFixture f;
    const QString all = QStringLiteral("SELECT PPNameCode, PPDescription FROM payroll_payableName ORDER BY PPNameCode");
    const QString before = f.rows(all);
    // The grid as the search "P" showed it: PAG-IBIG FUND, PAYROLL ACCOUNT - BDO, PHILHEALTH.
    const QList<hospital::PayableName> loaded{{QStringLiteral("HDMF"), QStringLiteral("PAG-IBIG FUND")},
                                              {QStringLiteral("BDO"), QStringLiteral("PAYROLL ACCOUNT - BDO")},
                                              {QStringLiteral("PHIC"), QStringLiteral("PHILHEALTH")}};
    // Works out the changes from the loaded grid to the edited one and saves them, returning the
    // refusal or an empty string. The changes are computed inside the lambda, so a refusal from
    // that step is caught too.
    const auto saveGrid = [&](const QList<hospital::PayableName>& now) {
      return refusalOf([&] { hospital::savePayableNames(f.c(), opened(f.c(), hospital::payableNameChanges(loaded, now))); });
    };
    // The code is used twice within the grid itself. BDO and PHIC are also left out of this grid,
    // so the unchanged table shows that their removal wasn't written either.
    QCOMPARE(saveGrid({{QStringLiteral("HDMF"), QStringLiteral("PAG-IBIG")}, {QStringLiteral("HDMF"), QStringLiteral("X")}}),
             QStringLiteral("Payable name code HDMF is already used."));
    // SSS is on file but was hidden by the search, so the grid alone can't reveal the clash. Codes
    // are compared without regard to case, and the message quotes the code as typed.
    QCOMPARE(saveGrid({{QStringLiteral("HDMF"), QStringLiteral("PAG-IBIG")}, {QStringLiteral("sss"), QStringLiteral("X")}}),
             QStringLiteral("Payable name code sss is already used."));
    QCOMPARE(f.rows(all), before);
    // Four edits in one save: HDMF gets a new description, BDO becomes BDO2, the row of PHIC goes
    // because its code was emptied, and MED'C is new.
    QCOMPARE(saveGrid({{QStringLiteral("HDMF"), QStringLiteral("PAG-IBIG FUND (HOUSING)")},
                       {QStringLiteral("BDO2"), QStringLiteral("PAYROLL ACCOUNT - BDO")},
                       {QString(), QStringLiteral("PHILHEALTH")},
                       {QStringLiteral("MED'C"), QStringLiteral("MEDICARE")}}),
             QString());
    QCOMPARE(f.rows(all), QStringLiteral("BDO2|PAYROLL ACCOUNT - BDO;BIR|BUREAU OF INTERNAL REVENUE;"
                                         "COOP|EMPLOYEES' CREDIT COOPERATIVE;HDMF|PAG-IBIG FUND (HOUSING);"
                                         "MED'C|MEDICARE;SSS|SOCIAL SECURITY SYSTEM"));
    // An unedited grid gives no changes at all, so saving it has nothing to write.
    QVERIFY(hospital::payableNameChanges(loaded, loaded).isEmpty());
    // A code whose case changed is the same row; a changed row another user
    // removed meanwhile is refused, and nothing of the save is written.
    const QString housing = QStringLiteral("PAG-IBIG FUND (HOUSING)");
    const hospital::PayableName bdo{QStringLiteral("BDO2"), QStringLiteral("PAYROLL ACCOUNT - BDO")};
    const hospital::PayableName medicare{QStringLiteral("MED'C"), QStringLiteral("MEDICARE")};
    // Since codes are compared without case, "hdmf" equals the row's own old code. The duplicate
    // check must not count the row against itself, and the new spelling must still be stored.
    QCOMPARE(refusalOf([&] {
               hospital::savePayableNames(f.c(), opened(f.c(), hospital::payableNameChanges({{QStringLiteral("HDMF"), housing}, bdo, medicare},
                                                                              {{QStringLiteral("hdmf"), housing}, bdo, medicare})));
             }),
             QString());
    QCOMPARE(f.row(QStringLiteral("SELECT PPNameCode FROM payroll_payableName WHERE PPDescription = ?"), db::Params{housing}),
             QStringLiteral("hdmf"));
    // Plays the other user: the row vanishes from the table while the grid below still holds it as
    // loaded.
    f.c().Execute(QStringLiteral("DELETE FROM payroll_payableName WHERE PPNameCode = 'MED''C'"));
    const QString kept = f.rows(all);
    // The change to hdmf is valid and comes before the refused one. Comparing the whole table
    // afterwards shows that it wasn't left behind.
    QCOMPARE(refusalOf([&] {
               hospital::savePayableNames(
                   f.c(), opened(f.c(), hospital::payableNameChanges(
                                            {{QStringLiteral("hdmf"), housing}, bdo, medicare},
                                            {{QStringLiteral("hdmf"), QStringLiteral("PAG-IBIG")}, bdo,
                                             {QStringLiteral("MED'C"), QStringLiteral("MEDICARE PLUS")}})));
             }),
             QStringLiteral("Payable name code MED'C was deleted by another user; it was not saved."));
    QCOMPARE(f.rows(all), kept);
  }

  // Department links by key: a link added, one removed by an emptied cost
  // center, the cost center's description copied; refusals write nothing.
  void departmentLinks() {
    HospitalLinksFixture f;
    const QString all = QStringLiteral("SELECT pdCode, aCode, aDept FROM Payroll_Dept_Link ORDER BY pdCode");
    // The first link is valid and the second is not, so this also checks that a list is saved
    // whole or not at all.
    QCOMPARE(refusalOf([&] {
               hospital::saveDepartmentLinks(
                   f.c(), opened(f.c(), QList<hospital::DepartmentLink>{
                                            {QStringLiteral("D08"), QStringLiteral("ENGINEERING"), QStringLiteral("ADM"), {}},
                                            {QStringLiteral("D01"), {}, QStringLiteral("ZZZ"), {}}}));
             }),
             QStringLiteral("Cost center ZZZ is not on file."));
    QCOMPARE(refusalOf([&] { hospital::saveDepartmentLinks(
                 f.c(), opened(f.c(), QList<hospital::DepartmentLink>{{QStringLiteral("D99"), {}, QStringLiteral("ADM"), {}}}));
             }),
             QStringLiteral("Payroll department \u00ABD99\u00BB does not exist."));
    // The number of links in the demo data; D08 from the first refused save would have made it
    // eight.
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Payroll_Dept_Link")), 7);
    hospital::saveDepartmentLinks(f.c(), opened(f.c(), QList<hospital::DepartmentLink>{
                                                        {QStringLiteral("D08"), QStringLiteral("ENGINEERING"), QStringLiteral("ADM"), {}},
                                                        {QStringLiteral("D01"), {}, QString(), {}}}));
    // The stored department name is the full one, not the shorter "ENGINEERING" passed in, and the
    // cost center's name is filled in although none was given.
    QCOMPARE(f.row(QStringLiteral("SELECT PDept, aCode, aDept FROM Payroll_Dept_Link WHERE pdCode = 'D08'")),
             QStringLiteral("ENGINEERING AND MAINTENANCE|ADM|ADMINISTRATION"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Payroll_Dept_Link WHERE pdCode = 'D01'")), 0);
  }
};

// The class is declared with Q_OBJECT in a .cpp file, so moc's output has to be included after it,
// under the name of this source file.
ORV_TEST_CLASS(TestLinkData)
#include "tst_linkData.moc"
