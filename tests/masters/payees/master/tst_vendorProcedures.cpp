/*
 * Calls the payee procedures on a test database and checks both what they return and what they
 * leave in the tables, read back with plain SQL. Seed rows are mostly written straight into VEND
 * and the tables that refer to it, so a test picks its own codes and states. The argument lists
 * for insert and update are built by position from named values, while an expected failure is
 * turned into its message text and compared. Uses of a payee are covered by walking the declared
 * schema, which ties the in-use check, the merge and the delete to the same set of columns.
 */
#include <QtTest>
#include <thread>

#include "TestDb.h"
#include "TestMain.h"
#include "database/Schema.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using db::Params;

namespace {

const QString kInsert = QStringLiteral("sp_Insert_Vend");
const QString kUpdate = QStringLiteral("sp_Update_Vend");
const QString kMerge = QStringLiteral("sp_Maintenance_MergeVendors");
const QString kDelete = QStringLiteral("sp_Maintenance_DeleteVendor");
// Returns rows for the uses it finds and none for an unused payee; the first column names the
// table, as in PARAMETERS for a payee held in a setting.
const QString kVerify = QStringLiteral("sp_VerifyVendorID");

// The published order of the payee procedures' parameters.
enum P { VENDORID, ID, COMPANY, LASTNAME, FIRSTNAME, MIDDLENAME, CONTACT, PHONE, TIN, VAT, ADDR1, ADDR2, FAX, ZIP,
         // The values double as positions in the argument list, so a parameter added to the
         // procedures needs its name at the same place here. COUNT stays last: it is the length of
         // the list, 26 arguments.
         ATC, CLASS, XACCT, SID, INCODE, WTXRATE, VATRATE, INRATE, ACTIVE, APTYPE, APTERM, ROWVERSION, COUNT };

// Builds the full positional list from the few values a test cares about. Whatever is not named
// stays a null QVariant, which the update test relies on to mean "not sent".
QVariantList params(std::initializer_list<std::pair<P, QVariant>> given) {
  QVariantList v;
  for (int i = 0; i < COUNT; ++i) v << QVariant();
  // The order of the pairs does not matter, since each goes to its own position; if a parameter is
  // given twice, the later value wins.
  for (const auto& [p, value] : given) v[p] = value;
  return v;
}

// Parses the amount from text, so that a rate such as 0.125 is not written as a floating-point
// literal first.
QVariant money(const char* text) { return Params::money(Currency::parse(QString::fromLatin1(text))); }

// Writes the row without going through sp_Insert_Vend, so the test chooses the code itself. With
// no name given, V0001 becomes "PAYEE V0001", as the tests that omit it do not look at the name.
void addPayee(db::Connection& c, const QString& code, const QString& cls, const QString& name = QString()) {
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, Active) VALUES (?, ?, ?, 1)"),
            Params{code, name.isEmpty() ? QStringLiteral("PAYEE ") + code : name, cls});
}

// Gives the message of the AppError the call raises, or an empty string when the call succeeds, so
// comparing with an empty string asserts success. Other exception types pass through to the
// caller.
QString refusal(db::Connection& c, const QString& proc, const QVariantList& args, long* number = nullptr) {
  try {
    c.Call(proc, args);
  } catch (const AppError& e) {
    // Written only on a failure; after a successful call the variable keeps what it held before.
    if (number) *number = e.number();
    return e.description();
  }
  return QString();
}

// A value of a column's type, for a row written straight into any table.
QVariant sampleOf(const schema::Column& col, int n) {
  // The number n makes neighbouring columns differ, so a value that ends up in the wrong column
  // shows in the comparison: n = 3 gives 103 for an integer, 13 January for a date and "S3" for a
  // text. The day stays from 10 to 19 whatever n is. Flags, reals, date-times and periods are the
  // same for every n.
  switch (col.type) {
    case schema::Type::Money:
    case schema::Type::Rate4:
    case schema::Type::Rate6:
    case schema::Type::Int:
      return 100 + n;
    case schema::Type::Flag: return 0;
    case schema::Type::Real: return 1.5;
    case schema::Type::Date: return QDate(2024, 1, 10 + n % 10);
    case schema::Type::DateTime: return QDateTime(QDate(2024, 1, 10), QTime(9, 0));
    case schema::Type::Period: return QStringLiteral("202401");
    default: return QStringLiteral("S%1").arg(n);
  }
}

// The tables of the main database with a payee-code column, and that column.
QList<QPair<schema::Table, QString>> payeeColumns() {
  // Yields one entry per matching column, not per table: a table with both VendorID and SubCode
  // comes back twice, and each column is then tried on its own.
  QList<QPair<schema::Table, QString>> out;
  for (const schema::Table& t : schema::declaredModel().tables) {
    // VEND is left out because there VendorID is the payee's own key and not a use of it.
    if (!t.database.isEmpty() || t.name.compare(QStringLiteral("VEND"), Qt::CaseInsensitive) == 0) continue;
    for (const schema::Column& col : t.columns)
      if (col.name.compare(QStringLiteral("VendorID"), Qt::CaseInsensitive) == 0 ||
          col.name.compare(QStringLiteral("SubCode"), Qt::CaseInsensitive) == 0)
        out.append({t, col.name});
  }
  return out;
}

// Report preparations, written again on their next run: moved by a merge,
// but no use of the payee.
bool workRows(const QString& table) {
  // A table listed here is expected not to count as a use, so everyUseIsFoundAndMoved skips the
  // refused delete for it but still demands that the merge moves its row.
  for (const char* t : {"PRINT_2307", "tbVATPurchases", "tbVATPurchaseLines"})
    if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

// Qt Test runs the private slots in the order declared. Each test builds its own TestDatabase, so
// none depends on rows left by another.
class VendorProceduresTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before the tests; a failure or a skip raised here keeps the rest from running.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void newCodesPerClass();
  void twoUsersAddingAtOnce();
  void insertKeepsTextsAndRatesExact();
  void updateChangesOnlyWhatIsSent();
  void updateRefusesStaleOrMissingPayee();
  void everyUseIsFoundAndMoved();
  void mergeMovesSettingAndUtilityTag();
  void mergeRefusals();
  void mergeFailingHalfwayChangesNothing();
  void deleteRechecksUse();
  void textsAreStoredWhole();
};

// The number of a new code follows on from those already held by its class letter, with at least
// four digits, and starts at 0001 for a letter not yet used.
void VendorProceduresTest::newCodesPerClass() {
  test::TestDatabase db;
  auto& c = db.conn();
  addPayee(c, QStringLiteral("D0009"), QStringLiteral("D"));
  addPayee(c, QStringLiteral("DX123"), QStringLiteral("D"));  // not a number after the letter
  addPayee(c, QStringLiteral("A12345"), QStringLiteral("A"));
  // The cases share one database and build on each other, so their order matters: "D" takes D0010
  // after the seeded D0009, then "d" takes D0011. A12345 leads to A12346, so five digits are not
  // cut to four. An empty and a blank class both draw on the letter V, giving V0001 and then
  // V0002.
  const struct {
    const char* cls;
    const char* code;
  } cases[] = {{"D", "D0010"}, {"d", "D0011"}, {"A", "A12346"}, {"C", "C0001"}, {"", "V0001"}, {" ", "V0002"}};
  for (const auto& k : cases) {
    // Both code parameters carry the word NEW; the code really assigned is read from the returned
    // recordset.
    const db::Recordset rs = c.Call(kInsert, params({{VENDORID, QStringLiteral("NEW")}, {ID, QStringLiteral("NEW")},
                                                     {COMPANY, QStringLiteral("X")}, {CLASS, QString::fromLatin1(k.cls)}}));
    QCOMPARE(rs.Text(QStringLiteral("VendorID")), QString::fromLatin1(k.code));
  }
  // This row was added with class "d"; the class is stored in upper case.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Class FROM VEND WHERE VendorID = 'D0011'")).toString(), QStringLiteral("D"));
  // A name made only of blanks counts as no name.
  QCOMPARE(refusal(c, kInsert, params({{COMPANY, QStringLiteral("   ")}})), QStringLiteral("The payee's name is required."));
}

// Two threads insert into the same class at once, each over its own connection, to show that no
// code is handed out twice.
void VendorProceduresTest::twoUsersAddingAtOnce() {
  test::TestDatabase db;
  constexpr int kEach = 15;
  // One slot per thread, so neither writes where the other does and no lock is needed; the slots
  // are read only after both joins.
  QStringList codes[2];
  QString failures[2];
  auto clerk = [&](int who) {
    try {
      auto c = db.openAnother();
      for (int i = 0; i < kEach; ++i)
        codes[who] << c->Call(kInsert, params({{COMPANY, QStringLiteral("CLERK %1").arg(who)}, {CLASS, QStringLiteral("A")}}))
                          .Text(QStringLiteral("VendorID"));
    } catch (const AppError& e) {
      // The error is kept as text because an exception that leaves a std::thread function ends the
      // whole program.
      failures[who] = e.description();
    }
  };
  std::thread a(clerk, 0), b(clerk, 1);
  a.join();
  b.join();
  // Checked before the codes: a clerk stops at the first error, and its message tells more than a
  // wrong count would.
  QCOMPARE(failures[0], QString());
  QCOMPARE(failures[1], QString());
  QSet<QString> all(codes[0].begin(), codes[0].end());
  all.unite(QSet<QString>(codes[1].begin(), codes[1].end()));
  // A set drops duplicates, so one code given to both clerks would leave fewer than 2 * 15 = 30
  // entries.
  QCOMPARE(all.size(), 2 * kEach);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM VEND")).toInt(), 2 * kEach);
  QVERIFY(all.contains(QStringLiteral("A0001")) && all.contains(QStringLiteral("A0030")));
}

void VendorProceduresTest::insertKeepsTextsAndRatesExact() {
  test::TestDatabase db;
  auto& c = db.conn();
  // The apostrophe in the name would break a statement that pasted the text in unquoted, and the
  // rates have fractions that must come back unchanged.
  const QString code = c.Call(kInsert, params({{COMPANY, QStringLiteral("O'BRIEN & SONS")}, {TIN, QStringLiteral("123-456-789-000")},
                                               {WTXRATE, money("12.5")}, {VATRATE, money("0.125")}, {INRATE, money("0")},
                                               {ACTIVE, true}, {APTYPE, 2}, {APTERM, 3}, {XACCT, QString()}}))
                           .Text(QStringLiteral("VendorID"));
  const db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT * FROM VEND WHERE VendorID = ?"), Params{code});
  QCOMPARE(rs.Text(QStringLiteral("Company")), QStringLiteral("O'BRIEN & SONS"));
  QCOMPARE(rs.Text(QStringLiteral("TIN")), QStringLiteral("123-456-789-000"));
  // Compared as Currency and not as floating-point numbers, so the match is exact.
  QCOMPARE(rs.Money(QStringLiteral("WTXRate")), Currency::parse(QStringLiteral("12.5")));
  QCOMPARE(rs.Money(QStringLiteral("VatRate")), Currency::parse(QStringLiteral("0.125")));
  QCOMPARE(rs.Int(QStringLiteral("APTerm")), 3);
  // Only 0.0001 over the limit, so a check made on a rounded rate would let it through.
  QCOMPARE(refusal(c, kInsert, params({{COMPANY, QStringLiteral("X")}, {WTXRATE, money("100.0001")}})),
           QStringLiteral("The withholding tax rate must be from 0 to 100."));
}

// Reads the whole row before and after an update that sends one new value, and compares column by
// column.
void VendorProceduresTest::updateChangesOnlyWhatIsSent() {
  test::TestDatabase db;
  auto& c = db.conn();
  // Fills columns that the update below does not send, including costCenterTag, which has no place
  // among the parameters, so that a column wrongly cleared has something to lose.
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, TIN, ADDR1, Class, APType, APTerm, WTXRate, ACCT,"
                           " costCenterTag, Active) VALUES ('A0001', 'OLD', '1-2', 'STREET', 'A', 4, 5, ?, '2010', '3', 1)"),
            Params{money("2")});
  const auto row = [&] {
    return c.OpenRecordset(QStringLiteral("SELECT * FROM VEND WHERE VendorID = 'A0001'")).Rows().value(0);
  };
  const db::Row before = row();
  // The payee is named through ID alone, with a trailing blank, and must still be found. The empty
  // XACCT must not change any column compared below.
  c.Call(kUpdate, params({{ID, QStringLiteral("A0001 ")}, {COMPANY, QStringLiteral("NEW NAME")}, {XACCT, QString()}}));
  const db::Row after = row();
  const QStringList names = c.OpenRecordset(QStringLiteral("SELECT * FROM VEND WHERE VendorID = 'A0001'")).FieldNames();
  for (int i = 0; i < names.size(); ++i) {
    // Company is the one value meant to change and is checked after the loop; RowVersion goes up
    // with a save, as updateRefusesStaleOrMissingPayee shows.
    if (names[i].compare(QStringLiteral("Company"), Qt::CaseInsensitive) == 0 ||
        names[i].compare(QStringLiteral("RowVersion"), Qt::CaseInsensitive) == 0)
      continue;
    // Compared as text, by position; both reads select the same columns in the same order.
    QCOMPARE(after[i].toString(), before[i].toString());
  }
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = 'A0001'")).toString(), QStringLiteral("NEW NAME"));
}

// A save that carries a ROWVERSION goes through only if the row still has that version. Here the
// first save raises it from 0 to 1, so a second save with 0 is refused and the same save with 1 is
// accepted.
void VendorProceduresTest::updateRefusesStaleOrMissingPayee() {
  test::TestDatabase db;
  auto& c = db.conn();
  addPayee(c, QStringLiteral("V0001"), QString());
  auto other = db.openAnother();
  // Both users loaded version 0; the second save comes too late.
  other->Call(kUpdate, params({{VENDORID, QStringLiteral("V0001")}, {PHONE, QStringLiteral("111")}, {ROWVERSION, 0}}));
  QCOMPARE(refusal(c, kUpdate, params({{VENDORID, QStringLiteral("V0001")}, {PHONE, QStringLiteral("222")}, {ROWVERSION, 0}})),
           QStringLiteral("This record was changed by another user. Ignore to see the changes."));
  // Still the first user's number: the refused save wrote nothing.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Phone FROM VEND WHERE VendorID = 'V0001'")).toString(), QStringLiteral("111"));
  c.Call(kUpdate, params({{VENDORID, QStringLiteral("V0001")}, {PHONE, QStringLiteral("222")}, {ROWVERSION, 1}}));
  // No version is sent here, so the refusal is about the missing payee and not about a stale row.
  QCOMPARE(refusal(c, kUpdate, params({{VENDORID, QStringLiteral("V0404")}, {PHONE, QStringLiteral("1")}})),
           QStringLiteral("Vendor Code V0404 is no longer on file."));
}

// One row for the payee in every table that records a payee code (found by
// reading the schema, so a table added later and left out fails here): the
// in-use check finds it (work rows aside), delete refuses, the merge moves
// it with every other value as it was, and a second merge moves nothing.
void VendorProceduresTest::everyUseIsFoundAndMoved() {
  const auto columns = payeeColumns();
  // Without a lower bound, a schema search that matched nothing would leave the loop empty and the
  // test would pass having checked nothing.
  QVERIFY(columns.size() >= 17);
  for (const auto& [table, column] : columns) {
    // A new database for each column, so the row inserted below is the only use of V0001 and the
    // in-use check can have found nothing else.
    test::TestDatabase db;
    auto& c = db.conn();
    addPayee(c, QStringLiteral("V0001"), QString());
    addPayee(c, QStringLiteral("V0002"), QString());
    QStringList names, marks;
    Params values;
    int n = 0;
    for (const schema::Column& col : table.columns) {
      // Identity columns are numbered by the engine; left out of the names, they take no part in
      // the insert or the comparison either.
      if (col.type == schema::Type::Identity) continue;
      names << col.name;
      marks << QStringLiteral("?");
      // Only the column under test gets the payee code. If the table has the other payee column as
      // well, that one gets a sample value and must come through the merge unchanged.
      values.add(col.name == column ? QVariant(QStringLiteral("V0001")) : sampleOf(col, ++n));
    }
    c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
    const QString label = table.name + u'.' + column;
    const bool work = workRows(table.name);
    // Asked in lower case for a code stored in upper case, so the check must ignore case. Work
    // tables must yield no rows here.
    QCOMPARE(c.Call(kVerify, {QStringLiteral("v0001")}).RecordCount() > 0, !work);
    if (!work)
      QVERIFY2(refusal(c, kDelete, {QStringLiteral("V0001")}) == QStringLiteral("Cannot delete Code V0001 because it was used."),
               qPrintable(label));
    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), table.name);
    // Taken before the merge, with the same select as afterwards, so both rows line up with names
    // by index.
    const db::Row before = c.OpenRecordset(select).Rows().value(0);
    c.Call(kMerge, {QStringLiteral("V0001"), QStringLiteral("V0002")});
    const db::Recordset after = c.OpenRecordset(select);
    QVERIFY2(after.RecordCount() == 1, qPrintable(label));
    // The payee moves; a row's version is raised, so that a window holding
    // the row from before the merge cannot write the old payee back.
    for (int i = 0; i < names.size(); ++i) {
      if (names[i].compare(QStringLiteral("RowVersion"), Qt::CaseInsensitive) == 0) {
        QVERIFY2(after.Rows()[0][i].toLongLong() > before[i].toLongLong(), qPrintable(label + QStringLiteral(" RowVersion")));
        continue;
      }
      QVERIFY2(after.Rows()[0][i].toString() == (names[i] == column ? QStringLiteral("V0002") : before[i].toString()),
               qPrintable(label + QStringLiteral(" column ") + names[i]));
    }
    // After the merge the old code must have no use left, which is what lets the delete below
    // succeed.
    QCOMPARE(c.Call(kVerify, {QStringLiteral("V0001")}).RecordCount(), 0);
    c.Call(kMerge, {QStringLiteral("V0001"), QStringLiteral("V0002")});  // a re-run: nothing left to move
    c.Call(kDelete, {QStringLiteral("V0001")});
    // The merge itself leaves the merged payee on file; it is the delete that removes V0001, and
    // only V0002 remains.
    QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM VEND")).toInt(), 1);
  }
}

// Two things besides table rows follow a merge: the payee code held in the BIRVendorID setting and
// the cost centre tag on the payee itself.
void VendorProceduresTest::mergeMovesSettingAndUtilityTag() {
  test::TestDatabase db;
  auto& c = db.conn();
  addPayee(c, QStringLiteral("U0001"), QString());
  addPayee(c, QStringLiteral("U0002"), QString());
  c.Execute(QStringLiteral("UPDATE VEND SET costCenterTag = '2', CostCenterTagName = 'WATER' WHERE VendorID = 'U0001'"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('BIRVendorID', 'U0001', '')"));
  QCOMPARE(c.Call(kVerify, {QStringLiteral("U0001")}).Text(0), QStringLiteral("PARAMETERS"));
  c.Call(kMerge, {QStringLiteral("U0001"), QStringLiteral("U0002")});
  QCOMPARE(c.Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'BIRVendorID'")).toString(),
           QStringLiteral("U0002"));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CostCenterTagName FROM VEND WHERE VendorID = 'U0002'")).toString(),
           QStringLiteral("WATER"));
  // The tag is moved and not copied, so the merged payee ends up without one.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT costCenterTag FROM VEND WHERE VendorID = 'U0001'")).toString(), QString());
  // A retained payee with a tag of its own keeps it.
  addPayee(c, QStringLiteral("U0003"), QString());
  c.Execute(QStringLiteral("UPDATE VEND SET costCenterTag = '4', CostCenterTagName = 'POWER' WHERE VendorID = 'U0003'"));
  c.Call(kMerge, {QStringLiteral("U0003"), QStringLiteral("U0002")});
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CostCenterTagName FROM VEND WHERE VendorID = 'U0002'")).toString(),
           QStringLiteral("WATER"));
}

// Each case pairs two codes with the message expected. An empty message stands for a merge that
// succeeds, since refusal() returns an empty string then.
void VendorProceduresTest::mergeRefusals() {
  test::TestDatabase db;
  auto& c = db.conn();
  addPayee(c, QStringLiteral("D0001"), QStringLiteral("D"));
  addPayee(c, QStringLiteral("D0002"), QStringLiteral("D"));
  addPayee(c, QStringLiteral("A0001"), QStringLiteral("A"));
  addPayee(c, QStringLiteral("V0001"), QString());
  // "A0001" and "a0001 " count as the same payee despite case and the trailing blank. A missing
  // code is reported whichever side it stands on, and a doctor may not be mixed with another class
  // in either direction, while A with V and D with D go through.
  const struct {
    const char* merge;
    const char* retain;
    const char* message;
  } cases[] = {
      {"A0001", "a0001 ", "The payee to merge and the payee to retain must differ."},
      {"", "A0001", "Both payee codes are required."},
      {"X0404", "A0001", "Vendor Code X0404 is no longer on file."},
      {"A0001", "X0404", "Vendor Code X0404 is no longer on file."},
      {"D0001", "A0001", "A doctor's payee code can only be merged with another doctor's (D0001 and A0001)."},
      {"V0001", "D0002", "A doctor's payee code can only be merged with another doctor's (V0001 and D0002)."},
      {"A0001", "V0001", ""},
      {"D0001", "D0002", ""},
  };
  for (const auto& k : cases)
    QCOMPARE(refusal(c, kMerge, {QString::fromLatin1(k.merge), QString::fromLatin1(k.retain)}), QString::fromLatin1(k.message));
}

// A merge that fails on a late table leaves the earlier ones as they were.
void VendorProceduresTest::mergeFailingHalfwayChangesNothing() {
  test::TestDatabase db;
  auto& c = db.conn();
  addPayee(c, QStringLiteral("V0001"), QString());
  addPayee(c, QStringLiteral("V0002"), QString());
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Amount) VALUES ('APV-1', 'V0001', ?)"), Params{money("10")});
  // This row gives the merge something to update in VENDDOCTOR; the trigger fires per updated row,
  // so without it nothing would fail.
  c.Execute(QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) VALUES ('DR-1', 'V0001')"));
  // Both branches make any update of a VENDDOCTOR row fail. PostgreSQL needs a separate trigger
  // function, while the other engine takes the body inside the trigger.
  if (c.isPostgres()) {
    c.Execute(QStringLiteral("CREATE FUNCTION orv_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                             "LANGUAGE plpgsql"));
    c.Execute(QStringLiteral("CREATE TRIGGER orv_refuse BEFORE UPDATE ON VENDDOCTOR FOR EACH ROW EXECUTE FUNCTION orv_refuse()"));
  } else {
    // In SQLite, ABORT undoes only the statement that failed and keeps earlier changes of the
    // transaction, so AP is restored only if the merge rolls the whole transaction back.
    c.Execute(QStringLiteral("CREATE TRIGGER orv_refuse BEFORE UPDATE ON VENDDOCTOR BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  // Looks for the word within the message, as the text around it may differ between engines.
  QVERIFY(refusal(c, kMerge, {QStringLiteral("V0001"), QStringLiteral("V0002")}).contains(QStringLiteral("refused")));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT VendorID FROM AP")).toString(), QStringLiteral("V0001"));
  // The failed merge must not leave a transaction open on the connection, or later work would fall
  // inside it.
  QCOMPARE(c.TransactionLevel(), 0);
}

// The delete looks for uses itself: V0001 has none and goes, V0002 is held by a GL row through
// SubCode and stays.
void VendorProceduresTest::deleteRechecksUse() {
  test::TestDatabase db;
  auto& c = db.conn();
  addPayee(c, QStringLiteral("V0001"), QString());
  addPayee(c, QStringLiteral("V0002"), QString());
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Code, SubCode, Debit, Credit) VALUES ('202401', 'JV', '2010', 'V0002', 0, 5)"));
  c.Call(kDelete, {QStringLiteral("V0001")});
  c.Call(kDelete, {QStringLiteral("V0404")});  // not on file: nothing to do
  long number = 0;
  QCOMPARE(refusal(c, kDelete, {QStringLiteral("V0002")}, &number), QStringLiteral("Cannot delete Code V0002 because it was used."));
  QCOMPARE(number, long(errInUse));  // its own number: the window offers deactivating on it alone
  // V0002 alone is left: V0001 was deleted above and the refused delete removed nothing.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM VEND")).toInt(), 1);
  // Updating the payee just deleted is refused under a number different in purpose from the in-use
  // one, so a caller can tell the two without reading the text.
  QCOMPARE(refusal(c, kUpdate, params({{VENDORID, QStringLiteral("V0001")}, {PHONE, QStringLiteral("1")}}), &number),
           QStringLiteral("Vendor Code V0001 is no longer on file."));
  QCOMPARE(number, long(errNotOnFile));
}

// A text cut to its column keeps whole characters; a control character is
// refused naming the field, on both engines (no SQL error), nothing written.
void VendorProceduresTest::textsAreStoredWhole() {
  test::TestDatabase db;
  auto& c = db.conn();
  // One character that takes four bytes in UTF-8 and two units in a QString, so a cut counted in
  // units can fall in its middle.
  const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
  // 49 letters and the two-unit character make 51 units. A cut at 50 would leave half a pair, so
  // the whole character is dropped and 49 letters remain.
  const QString code = c.Call(kInsert, params({{COMPANY, QString(49, u'A') + grin}, {CONTACT, QStringLiteral("ANA\tB")}}))
                           .Text(QStringLiteral("VendorID"));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = ?"), Params{code}).toString(),
           QString(49, u'A'));
  // A tab is accepted and stored as it is, unlike the line break refused further down.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Contact FROM VEND WHERE VendorID = ?"), Params{code}).toString(),
           QStringLiteral("ANA\tB"));
  // 20 + 2 + 60 = 82 units are sent and 20 + 2 + 48 = 70 are kept; here the pair lies well before
  // the cut and survives.
  c.Call(kUpdate, params({{VENDORID, code}, {ADDR1, QString(20, u'x') + grin + QString(60, u'y')}}));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT ADDR1 FROM VEND WHERE VendorID = ?"), Params{code}).toString(),
           QString(20, u'x') + grin + QString(48, u'y'));
  long number = 0;
  QCOMPARE(refusal(c, kInsert, params({{COMPANY, QStringLiteral("NUL") + QChar(0) + QStringLiteral("CO")}}), &number),
           QStringLiteral("Complete Name holds a character that cannot be stored."));
  QCOMPARE(number, long(errRefused));
  // Half of a surrogate pair pasted into a name: refused, never stored changed.
  QCOMPARE(refusal(c, kInsert, params({{COMPANY, QStringLiteral("SMILE ") + QChar(0xd83d) + QStringLiteral(" CO")}})),
           QStringLiteral("Complete Name holds a character that cannot be stored."));
  QCOMPARE(refusal(c, kUpdate, params({{VENDORID, code}, {ADDR1, QStringLiteral("line\nbreak")}})),
           QStringLiteral("Address 1 holds a character that cannot be stored."));
  // Still the one payee added at the start: none of the refused inserts left a row.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM VEND")).toInt(), 1);
  // Any other writer: the connection refuses the text before the engine sees it.
  try {
    // A plain statement goes past the procedures, so the refusal cannot name a field and uses the
    // general wording.
    c.Execute(QStringLiteral("UPDATE VEND SET Phone = ? WHERE VendorID = ?"), Params{QStringLiteral("1") + QChar(0), code});
    QFAIL("not refused");
  } catch (const AppError& e) {
    QVERIFY(e.isRefusal());
    QCOMPARE(e.description(), QStringLiteral("A text holds a character that cannot be stored."));
  }
  // COALESCE makes an unset Phone read as empty text; anything else would mean that part of the
  // refused value had been written.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COALESCE(Phone, '') FROM VEND WHERE VendorID = ?"), Params{code}).toString(),
           QString());
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated .moc has to be included
// after it for the slots to be found.
ORV_TEST_CLASS(VendorProceduresTest)
#include "tst_vendorProcedures.moc"
