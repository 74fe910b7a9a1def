/*
 * Tests how the program's settings are loaded: the global variables filled from the SYS row, and
 * the parameters object filled from the PARAMETERS table, with its defaults, fallbacks and saving.
 * Both loaders work on the program's own connection, so a fixture points that at a demo database
 * for the length of a test. The tests then change rows, load again and read the result. The
 * globals and the parameters object outlive a single test, so each test sets the state it depends
 * on first.
 */
#include <functional>

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::app;

namespace {

// A null value is stored as SQL NULL and an empty one as empty text; the cases below tell the two
// apart. An empty client marks a row meant for every client.
struct ParamRow {
  QString code, value, client;
};

// A demo hospital as the program's connection, with the PARAMETERS rows
// given in place of the demo's.
struct SettingsFixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  SettingsFixture() {
    // The loaders take no connection argument, so this one has to be in place before a test calls
    // them.
    db::setDBConnection(&db.conn());
    db->Execute(QStringLiteral("DELETE FROM PARAMETERS"));
    // Client is a global that some tests change, and it decides which client's rows count, so each
    // fixture sets it anew.
    Client = QStringLiteral("SRGH");
  }
  // The body of a destructor runs before the members are destroyed, so the program's connection is
  // cleared while db still exists.
  ~SettingsFixture() { db::setDBConnection(nullptr); }
  // Replaces the whole table, so an empty list means that every parameter is without a row.
  void rows(const QList<ParamRow>& rows) {
    db->Execute(QStringLiteral("DELETE FROM PARAMETERS"));
    for (const auto& r : rows)
      db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, ?)"),
                  {r.code, r.value.isNull() ? db::Params::null() : QVariant(r.value), r.client});
  }
};

// Turns a switch into text, so that switches, numbers and texts can share one expected column.
QString yes(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  void settingsRowFillsTheGlobals() {
    SettingsFixture f;
    // One value of each awkward kind: Null, text with outer blanks, a number and a text with an
    // apostrophe.
    f.db->Execute(QStringLiteral("UPDATE SYS SET APAcct = NULL, VATCode = ?, CSHAcct = ?, Vatable = ?"),
                  {QStringLiteral(" 2101 "), 5, QStringLiteral("x'y")});
    // Filled beforehand, so that the empty value checked below shows that Null clears the old
    // content.
    APAcct = QStringLiteral("old");
    ResetGlobalVariables();
    QCOMPARE(Company, QStringLiteral("St. Raphael General Hospital"));
    QCOMPARE(Client, QStringLiteral("SRGH"));
    QCOMPARE(YearType, QStringLiteral("CALENDAR"));
    QCOMPARE(APPERIOD, QStringLiteral("202603"));
    QCOMPARE(rptpdstart, QStringLiteral("202602"));  // the demo's prepared month
    QCOMPARE(sw_APVNo, QStringLiteral("0"));
    QCOMPARE(Postedby, QStringLiteral("MARIA L. SANTOS"));
    QCOMPARE(APAcct, QString());                   // Null
    QCOMPARE(VATCode, QStringLiteral(" 2101 "));  // as stored
    QCOMPARE(CSHAcct, QStringLiteral("5"));       // a number as text
    QCOMPARE(Vatable, QStringLiteral("x'y"));
  }

  void noSettingsRowLeavesTheGlobalsAlone() {
    SettingsFixture f;
    f.db->Execute(QStringLiteral("DELETE FROM SYS"));
    // Set after the fixture, which has put its own value into Client; a reset that cleared or
    // refilled the globals would show.
    Company = QStringLiteral("kept");
    Client = QStringLiteral("KEEP");
    ResetGlobalVariables();
    QCOMPARE(Company, QStringLiteral("kept"));
    QCOMPARE(Client, QStringLiteral("KEEP"));
  }

  // Columns are read in their order: those before a missing one are filled.
  void missingColumnFailsWithItsLocation() {
    SettingsFixture f;
    // Null in the column read earlier makes its filling visible: CashInBank goes from "before" to
    // empty, while CSHAcct keeps "before".
    f.db->Execute(QStringLiteral("UPDATE SYS SET CashInBank = NULL"));
    f.db->Execute(QStringLiteral("ALTER TABLE SYS DROP COLUMN CSHAcct"));
    CashInBank = CSHAcct = QStringLiteral("before");
    try {
      ResetGlobalVariables();
      QFAIL("no error");
    } catch (const AppError& e) {
      QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.ResetGlobalVariables"));
      // Stops short of the line number, which moves whenever the procedure is edited.
      QVERIFY(e.description().contains(QStringLiteral("\r\nin Orvanta.module1.ResetGlobalVariables at line ")));
    }
    QCOMPARE(CashInBank, QString());  // filled (Null) before the missing column
    QCOMPARE(CSHAcct, QStringLiteral("before"));
  }

  // Each case: the rows, then the property read after a load.
  void parametersFromTheirRows() {
    // The cases share one parameters object, so a case without rows also shows that the load
    // returns to the default: ENABLE_GL_BS2 is off after the Null row and on again in the next
    // case. Numbers are kept within a 16-bit range, so 99999 reads 32767, and a half goes to the
    // even neighbour, so 2.5 reads 2.
    const struct {
      const char* tag;
      QList<ParamRow> rows;
      // Called after the loop has loaded the case's rows; it may set more up and load again, as
      // the FAJ case does.
      std::function<QString()> read;
      QString expected;
    } cases[] = {
        {"Y switches on", {{"USEPRINTVOUCHER", "Y", ""}}, [] { return yes(Parameters().UsePrintVoucher()); }, "true"},
        {"N switches off", {{"ENABLE_GL_BS2", "N", ""}}, [] { return yes(Parameters().Enable_GL_BS2()); }, "false"},
        {"small y is off", {{"ENABLE_GL_BS2", "y", ""}}, [] { return yes(Parameters().Enable_GL_BS2()); }, "false"},
        {"Y and a blank is off", {{"ENABLE_GL_BS2", "Y ", ""}}, [] { return yes(Parameters().Enable_GL_BS2()); },
         "false"},
        {"empty is off", {{"ENABLE_GL_BS2", "", ""}}, [] { return yes(Parameters().Enable_GL_BS2()); }, "false"},
        {"Null is off", {{"ENABLE_GL_BS2", QString(), ""}}, [] { return yes(Parameters().Enable_GL_BS2()); }, "false"},
        {"no row: default on", {}, [] { return yes(Parameters().Enable_GL_BS2()); }, "true"},
        {"no row: default text", {}, [] { return Parameters().PrintVoucherFormat(); }, "APDMM-###-YY"},
        {"empty ignored where non-empty", {{"CHECKFORMAT", "", ""}}, [] { return Parameters().CheckFormat(); },
         "000000"},
        {"empty taken for plain text", {{"PRINTVOUCHERFORMAT", "", ""}},
         [] { return Parameters().PrintVoucherFormat(); }, ""},
        {"text as stored", {{"VOUCHERPREFIX", " AP-'x ", ""}}, [] { return Parameters().VoucherPrefix(); }, " AP-'x "},
        {"number 12", {{"REPORTAPDETAILEDPAGES", "12", ""}},
         [] { return QString::number(Parameters().ReportAPDetailedPages()); }, "12"},
        {"number 0 reads 1", {{"REPORTAPDETAILEDPAGES", "0", ""}},
         [] { return QString::number(Parameters().ReportAPDetailedPages()); }, "1"},
        {"empty number reads 1", {{"REPORTAPDETAILEDPAGES", "", ""}},
         [] { return QString::number(Parameters().ReportAPDetailedPages()); }, "1"},
        {"no number reads 1", {{"REPORTCDDETAILEDPAGES", "many", ""}},
         [] { return QString::number(Parameters().ReportCDDetailedPages()); }, "1"},
        {"number rounded half to even", {{"REPORTCDDETAILEDPAGES", "2.5", ""}},
         [] { return QString::number(Parameters().ReportCDDetailedPages()); }, "2"},
        {"number beyond the range held at the top", {{"REPORTCDDETAILEDPAGES", "99999", ""}},
         [] { return QString::number(Parameters().ReportCDDetailedPages()); }, "32767"},
        {"code in any case", {{"UsePrintVoucher", "Y", ""}}, [] { return yes(Parameters().UsePrintVoucher()); },
         "true"},
        {"mixed-case code ReadersFeeAPCode", {{"READERSFEEAPCODE", "2105", ""}},
         [] { return Parameters().ReadersFeeAPCode(); }, "2105"},
        {"mixed-case code CostOfServiceCode", {{"costofservicecode", "5101", ""}},
         [] { return Parameters().CostOfServiceCode(); }, "5101"},
        {"unknown code ignored", {{"NOSUCHTHING", "Y", ""}}, [] { return Parameters().CheckFormat(); }, "000000"},
        {"client row wins, whatever the order",
         {{"VOUCHERPREFIX", "MINE", "SRGH"}, {"VOUCHERPREFIX", "ALL", ""}, {"CVPREFIX", "ALL", ""}},
         [] { return Parameters().VoucherPrefix() + u'/' + Parameters().CVPrefix(); }, "MINE/ALL"},
        {"another client's row ignored", {{"VOUCHERPREFIX", "THEIRS", "OTHER"}},
         [] { return Parameters().VoucherPrefix(); }, ""},
        {"FAJ: batch upload always on", {{"ENABLEHOSPITALBATCHUPLOAD", "N", ""}},
         [] {
           // The loop has already loaded as SRGH. The exception for this client is applied during
           // a load, so the client is changed and the load repeated; the result is on although the
           // row says "N".
           Client = QStringLiteral("FAJ");
           Parameters().LoadParameters();
           return yes(Parameters().EnableHospitalBatchUpload());
         },
         "true"},
        {"other clients: batch upload by its row", {},
         [] { return yes(Parameters().EnableHospitalBatchUpload()); }, "false"},
        {"doctors' withholding falls back to SYS.WTax", {},
         [] { return Parameters().DrWTaxCode(); }, "2102"},
        {"doctors' withholding row kept", {{"DRWTAXCODE", "2199", ""}}, [] { return Parameters().DrWTaxCode(); },
         "2199"},
        {"signatories from SYS", {}, [] { return Parameters().VerifiedBy() + u'/' + Parameters().ApprovedBy(); },
         "JOSE P. REYES/DR. ANTONIO M. CRUZ"},
    };
    SettingsFixture f;
    // A known value for the fallback: without a DRWTAXCODE row the code reads 2102, with one it
    // reads the row's 2199.
    f.db->Execute(QStringLiteral("UPDATE SYS SET WTax = '2102'"));
    for (const auto& c : cases) {
      f.rows(c.rows);
      // Set for each case, because the FAJ case leaves another client behind.
      Client = QStringLiteral("SRGH");
      Parameters().LoadParameters();
      const QString got = c.read();
      QVERIFY2(got == c.expected,
               qPrintable(QStringLiteral("%1: got \"%2\", expected \"%3\"").arg(QLatin1String(c.tag), got, c.expected)));
    }
  }

  void doctorsPayableFallsBackToTheMDRevenueCode() {
    SettingsFixture f;
    // The demo may come without this table; it is made here with just the columns the test fills.
    if (!f.db->TableExists(QStringLiteral("RevenueCode")))
      f.db->Execute(QStringLiteral("CREATE TABLE RevenueCode (RevenueID varchar(10), ItemID varchar(10), "
                                   "CashAcct varchar(20))"));
    f.db->Execute(QStringLiteral("DELETE FROM RevenueCode WHERE RevenueID = 'MD'"));  // the demo's
    Parameters().LoadParameters();
    QCOMPARE(Parameters().DrPayableCode(), QString());  // no "MD" row: stays empty
    // PARAMETERS is still empty here, so 2110 can come only from the revenue code.
    f.db->Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, CashAcct) VALUES ('MD', '', '2110')"));
    Parameters().LoadParameters();
    QCOMPARE(Parameters().DrPayableCode(), QStringLiteral("2110"));
    // The "MD" row stays in place, so reading 2120 shows that the parameter's own row goes first.
    f.rows({{"DRPAYABLECODE", "2120", ""}});
    Parameters().LoadParameters();
    QCOMPARE(Parameters().DrPayableCode(), QStringLiteral("2120"));
  }

  // Kept properties keep the last load's value when their row goes; the
  // others return to their defaults.
  void keptPropertiesSurviveADeletedRow() {
    SettingsFixture f;
    // NOTEDBY and REPORTARDETAILEDPAGES are kept properties; REVIEWNAME is the contrast, which
    // goes back to empty once its row is gone.
    f.rows({{"NOTEDBY", "DR. LOPEZ", ""}, {"REVIEWNAME", "E. MARQUEZ", ""}, {"REPORTARDETAILEDPAGES", "7", ""}});
    Parameters().LoadParameters();
    f.rows({});
    Parameters().LoadParameters();
    QCOMPARE(Parameters().NotedBy(), QStringLiteral("DR. LOPEZ"));
    QCOMPARE(Parameters().ReportARDetailedPages(), qint16(7));
    QCOMPARE(Parameters().ReviewedBy(), QString());
  }

  void savedParameterIsReadBack() {
    SettingsFixture f;
    // CVPREFIX has one row for all clients and one for SRGH, to show which of them a save changes.
    f.rows({{"CHECKFORMAT", "000000", ""}, {"CVPREFIX", "OLD", ""}, {"CVPREFIX", "MINE", "SRGH"}});
    // The code is typed in small letters and must find the existing row; the value is read back
    // without its outer blanks.
    Parameters().UpdateParameters(QStringLiteral("checkformat"), QStringLiteral("  0000000 "), QStringLiteral("Check"));
    // There is no row for this code yet, so saving adds one. The apostrophes in value and
    // description must arrive unchanged.
    Parameters().UpdateParameters(QStringLiteral("REVIEWNAME"), QStringLiteral("O'BRIEN"), QStringLiteral("Reviewer's"));
    // Goes to the client's own row, so "MINE" becomes "NEW" and the row for all clients keeps
    // "OLD".
    Parameters().UpdateParameters(QStringLiteral("CVPREFIX"), QStringLiteral("NEW"), QString());
    Parameters().LoadParameters();
    QCOMPARE(Parameters().CheckFormat(), QStringLiteral("0000000"));
    QCOMPARE(Parameters().ReviewedBy(), QStringLiteral("O'BRIEN"));
    QCOMPARE(Parameters().CVPrefix(), QStringLiteral("NEW"));
    // Three rows to begin with and one added for REVIEWNAME; a save that added a row instead of
    // changing one would give more.
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS")).toInt(), 4);
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'CVPREFIX' AND Client = ''"))
                 .toString(),
             QStringLiteral("OLD"));
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Description FROM PARAMETERS WHERE Code = 'REVIEWNAME'")).toString(),
             QStringLiteral("Reviewer's"));
  }
};

ORV_TEST_CLASS(SettingsTest)
#include "tst_settings.moc"
