/*
 * Runs the report entries of the journal books (JV, AR and CR) against a seeded database and
 * checks what each one prints. BookReportsFixture sets up the connection, the rows, a private copy
 * of the layouts and the program's globals, and undoes the globals at the end. A test first arms
 * the callbacks that answer the selection dialog and inspect the viewer, then calls runBookReport,
 * because both windows come up inside that call. The viewer callback fills a Shown, which the test
 * compares with its data row afterwards. layoutsRender leaves out dialogs and viewer and lays the
 * report files out directly, so the seeded amounts are the source of its expected totals.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "FormDriver.h"
#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "books/journal/BookReports.h"
#include "masters/accounts/Register.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportView.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/dialogs/DialogSupport.h"

using namespace orv;
using test::click;
using test::find;
using test::ScriptedPrompts;

namespace {

// The fixture puts these two into app::Company and app::Address1, and the tests expect them back
// among the report values, so the same constants serve as input and as expectation.
const QString kHospital = QStringLiteral("St. Raphael General Hospital");
const QString kAddress = QStringLiteral("Manila");

// Amounts stay text until Currency parses them, so a figure such as 250.25 never passes through a
// floating-point literal on its way to the database.
QVariant money(const char* a) { return db::Params::money(Currency::parse(QString::fromLatin1(a))); }

// A few batches of January and February 2024 in each book, a cancelled JV
// batch, the hospital's receipts and charges behind the cash receipts and
// receivables, and the accounts and payee they name.
void seedBooks(db::Connection& c) {
  // The descriptions matter as well as the codes: the account dialog's look-up of 1030 has to give
  // "Accounts Receivable - In-Patients" as the last value of the analysis reports.
  c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description) VALUES ('1010', 'Cash on Hand'),"
                           " ('1030', 'Accounts Receivable - In-Patients'), ('2010', 'Accounts Payable - Trade'),"
                           " ('4010', 'Room and Board'), ('5010', 'Salaries')"));
  // V0001 is the SubCode of the second line of J-0001, and the JV analysis is expected to show
  // this company name for it.
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company) VALUES ('V0001', 'ACME MEDICAL, INC.')"));
  // A table name cannot be bound as a parameter, so arg() fills it in for %1 and the rest is
  // bound. The encoder is a literal, which leaves eleven placeholders for twelve columns; the
  // parameter list below must keep that order.
  const QString header = QStringLiteral(
      "INSERT INTO %1 (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular, Encoder, Posted,"
      " PostedBy, Cancelled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'E0001', ?, ?, ?)");
  struct Batch {
    const char* table;
    const char* batch;
    QDate date;
    const char* type;
    const char* total;
    const char* particular;
    int posted, cancelled;
  };
  // The expected totals of the register rest on these rows. The JV batches that are not cancelled
  // give 1500 + 700 + 250.25 = 2450.25; without the YE batch it is 1750.25, and the YE batch alone
  // is 700. J-0003 is there to be left out: counting its 900 would spoil each of the first two
  // sums. The apostrophe in "O'Brien's refund" checks that quotes survive the way to the page.
  const Batch batches[] = {
      {"JV", "J-0001", QDate(2024, 1, 10), "JV", "1500", "Salaries of January", 1, 0},
      {"JV", "J-0002", QDate(2024, 1, 31), "YE", "700", "Year-end accrual", 0, 0},
      {"JV", "J-0003", QDate(2024, 2, 5), "JV", "900", "Cancelled entry", 0, 1},
      {"JV", "J-0004", QDate(2024, 2, 20), "JV", "250.25", "O'Brien's refund", 0, 0},
      {"AR", "A-0001", QDate(2024, 1, 10), "1", "1000", "Daily charges", 0, 0},
      {"AR", "A-0002", QDate(2024, 1, 11), "2", "800", "Discharged patients", 0, 0},
      {"CRB", "C-0001", QDate(2024, 1, 10), "CR", "500", "Collections of January 10", 0, 0},
  };
  // Debits, credits and total get the same amount, so each header balances. The period is derived
  // from the batch date, 2024-01-31 giving "202401", which keeps the two from disagreeing.
  // PostedBy is filled only for a posted batch.
  for (const Batch& b : batches)
    c.Execute(header.arg(QString::fromLatin1(b.table)),
              db::Params{QString::fromLatin1(b.batch), b.date, QString::fromLatin1(b.type), money(b.total), money(b.total),
                         money(b.total), b.date.toString(QStringLiteral("yyyyMM")), QString::fromLatin1(b.particular),
                         b.posted, b.posted ? QStringLiteral("E0002") : QString(), b.cancelled});
  // Only J-0001 has a printed batch number. The tests therefore look for JV2401-001 for that
  // batch, but for J-0002 and J-0004 under their own numbers.
  c.Execute(QStringLiteral("INSERT INTO JV2 (Batch, PrintJVBatch, JVYear, JVMonth, JVSeries) VALUES"
                           " ('J-0001', 'JV2401-001', '2024', '01', '001')"));
  // Dept is a literal here, so nine values are bound for ten columns. The period comes before the
  // code and the date after it, an order the parameter list below has to follow.
  const QString line = QStringLiteral(
      "INSERT INTO %1 (Batch, SeqNo, Period, Code, Dept, BatchDate, Description, Debit, Credit, SubCode) VALUES"
      " (?, ?, ?, ?, '', ?, ?, ?, ?, ?)");
  struct Line {
    const char* table;
    const char* batch;
    int seq;
    QDate date;
    const char* code;
    const char* description;
    const char* debit;
    const char* credit;
    const char* sub;
  };
  // The lines of each batch balance and add up to the total in its header, so a report that sums
  // lines agrees with one that sums headers. A batch changed in one list must be changed in the
  // other.
  const Line lines[] = {
      {"JVDT", "J-0001", 1, QDate(2024, 1, 10), "5010", "January payroll", "1500", "0", ""},
      {"JVDT", "J-0001", 2, QDate(2024, 1, 10), "2010", "", "0", "1500", "V0001"},
      {"JVDT", "J-0002", 1, QDate(2024, 1, 31), "5010", "", "700", "0", ""},
      {"JVDT", "J-0002", 2, QDate(2024, 1, 31), "2010", "", "0", "700", ""},
      {"JVDT", "J-0003", 1, QDate(2024, 2, 5), "5010", "", "900", "0", ""},
      {"JVDT", "J-0003", 2, QDate(2024, 2, 5), "2010", "", "0", "900", ""},
      {"JVDT", "J-0004", 1, QDate(2024, 2, 20), "2010", "", "250.25", "0", ""},
      {"JVDT", "J-0004", 2, QDate(2024, 2, 20), "1010", "", "0", "250.25", ""},
      {"ARDT", "A-0001", 1, QDate(2024, 1, 10), "1030", "", "1000", "0", ""},
      {"ARDT", "A-0001", 2, QDate(2024, 1, 10), "4010", "", "0", "1000", ""},
      {"ARDT", "A-0002", 1, QDate(2024, 1, 11), "1030", "DELA CRUZ, JUAN", "800", "0", ""},
      {"ARDT", "A-0002", 2, QDate(2024, 1, 11), "4010", "DELA CRUZ, JUAN", "0", "800", ""},
      {"CRBDT", "C-0001", 1, QDate(2024, 1, 10), "1010", "OR-1001", "500", "0", ""},
      {"CRBDT", "C-0001", 2, QDate(2024, 1, 10), "1030", "OR-1001", "0", "500", ""},
  };
  for (const Line& l : lines)
    c.Execute(line.arg(QString::fromLatin1(l.table)),
              db::Params{QString::fromLatin1(l.batch), l.seq, l.date.toString(QStringLiteral("yyyyMM")),
                         QString::fromLatin1(l.code), l.date, QString::fromLatin1(l.description), money(l.debit),
                         money(l.credit), QString::fromLatin1(l.sub)});
  // Two valid receipts, 500 and 300, and one cancelled receipt of 90. The cashier check is to
  // total 800.00, so the 90 must stay out of it.
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, CancelDate, Status, PaymentFrom, IDNum,"
                           " UserID, Amount) VALUES ('OR-1001', ?, NULL, 'A', 'JUAN DELA CRUZ', 'ID-1', 'CASH1', ?),"
                           " ('OR-1002', ?, NULL, 'A', 'MARIA SANTOS', 'ID-2', 'CASH1', ?),"
                           " ('OR-1003', ?, ?, 'C', 'PEDRO REYES', 'ID-2', 'CASH1', ?)"),
            db::Params{QDate(2024, 1, 10), money("500"), QDate(2024, 1, 10), money("300"), QDate(2024, 1, 10),
                       QDate(2024, 1, 10), money("90")});
  // Links only OR-1001 to a cash receipts batch. OR-1002 deliberately has no link, and that is
  // what brings "NOT BOOKED" onto the cashier check.
  c.Execute(QStringLiteral("INSERT INTO tbAcctgLink (UploadKind, TransDate, RefNum, Amount, BATCHNO, STATUS) VALUES"
                           " ('4', ?, 'OR-1001', ?, 'C-0001', 'P')"),
            db::Params{QDate(2024, 1, 10), money("500")});
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, HospNum, LastName, FirstName, MiddleName, PatientType)"
                           " VALUES ('ID-1', 'H-1', 'DELA CRUZ', 'JUAN', 'P', 'I'), ('ID-2', 'H-2', 'SANTOS', 'MARIA', '', 'O')"));
  // The net amount is the charge less the discount: 2000 - 200 = 1800 for ID-1. Less the 500
  // received, the in-patient owes 1,300.00. The out-patient's 300 is met by OR-1002, which gives
  // 0.00; the cancelled 90 of the same patient would turn that into -90 if it were counted.
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, Amount, DiscountAmount,"
                           " NetAmount) VALUES ('CS-1', 1, ?, 'ID-1', ?, ?, ?), ('CS-2', 1, ?, 'ID-2', ?, 0, ?)"),
            db::Params{QDate(2024, 1, 9), money("2000"), money("200"), money("1800"), QDate(2024, 1, 10), money("300"),
                       money("300")});
}

// What a print showed: its file, caption, group tree, the values of its
// fields (in the layout's order, or of the names given) and its first page.
struct Shown {
  bool shown = false;
  QString file, caption, page;
  bool tree = false;
  QVariantList values;
};
// Must be called before the report is run. The callback keeps a reference to the Shown, so that
// object has to outlive the run, while the names are copied into it. Everything is read while the
// viewer is up, since the current report is what it shows.
void expectViewer(Shown& s, const QStringList& names = {}) {
  test::whenViewerShown(
      [&s, names](QDialog& v) {
        s.caption = v.windowTitle();
        if (auto* view = v.findChild<reports::ReportView*>(QStringLiteral("rptViewer"))) s.tree = view->groupTreeVisible();
        reports::Report* r = ui::CurrentReport();
        s.file = QFileInfo(r->file()).fileName();
        // With no names given, the values are taken by index in the layout's own order, and the
        // second loop has nothing to go through. With names, only those values are taken, in the
        // order of the list.
        if (names.isEmpty())
          for (int i = 0; i < r->parameterCount(); ++i) s.values << r->parameterValue(i);
        for (const QString& n : names) s.values << r->parameterValue(n);
        // Lays the report out afresh on the program's connection and keeps the text of the first
        // page only, so anything a test looks for must fit on that page.
        s.page = reports::layoutReport(*r, db::DBConnection()).pageText(0);
      },
      &s.shown);
}
// A Currency inside a QVariant is a custom type that toString() cannot turn into text by itself,
// so it is formatted explicitly. The result has no thousands separator: the values read "2450.25"
// where the page reads "2,450.25".
QStringList texts(const QVariantList& values) {
  QStringList out;
  for (const QVariant& v : values)
    out << (v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().format() : v.toString());
  return out;
}

// The program's connection on the fixture, the shipped layouts in a report
// folder of its own, the hospital's name and address, the prompts scripted.
struct BookReportsFixture {
  // Members are destroyed in reverse order, after the destructor's body. The scope thus ends
  // before the prompts it refers to, and the database goes last, when the program no longer points
  // to its connection.
  test::TestDatabase db;
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  QTemporaryDir dir;
  explicit BookReportsFixture(const QString& book = QStringLiteral("JV")) {
    // Comes first because the report code and the parameters work through the program's connection
    // rather than through this object.
    db::setDBConnection(&db.conn());
    seedBooks(db.conn());
    // The layouts are copied so that a test can delete one from its own folder without touching
    // the shipped files.
    test::copyLayouts(QStringLiteral(ORV_REPORTS_DIR), dir.filePath(QStringLiteral("Reports")));
    ui::ReportContext c;
    c.applicationFolder = dir.path();
    c.client = QStringLiteral("TEST");
    ui::setReportContext(c);
    // The date is pinned to February while the ledger period below is January, so a period taken
    // from the clock instead of from glperiod would show up in the expected values.
    runtime::setToday(QDate(2024, 2, 15));
    subsystems::register_masters_accounts();  // the account dialog's look-up
    app::Company = kHospital;
    app::Address1 = kAddress;
    app::glperiod = QStringLiteral("202401");
    app::BookCode = book;
    // Loaded last, when the connection is set and the tables are filled.
    app::Parameters().LoadParameters();
  }
  // These are globals that would otherwise leak into the next fixture. The report is released
  // while the connection and the report folder still exist, and the connection is unset before the
  // database member is destroyed.
  ~BookReportsFixture() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
    runtime::setToday(std::nullopt);
    app::BookCode.clear();
    db::setDBConnection(nullptr);
  }
  QString reportFile(const QString& name) const { return dir.filePath(QStringLiteral("Reports/") + name); }
  // Adds a parameter after the constructor has already loaded them, so they are loaded again. Call
  // it before running the entry that depends on the parameter.
  void setting(const QString& code, const QString& value) {
    db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"), db::Params{code, value});
    app::Parameters().LoadParameters();
  }
};

QPushButton* option(QWidget* w, int i) { return find<QPushButton>(w, QStringLiteral("cmdOption(%1)").arg(i)); }

// The user's part in each selection dialog.
void pickDates(QWidget* w) {  // frmSelectDate: January 2024
  find<QDateEdit>(w, QStringLiteral("dtpStartDate"))->setDate(QDate(2024, 1, 1));
  find<QDateEdit>(w, QStringLiteral("dtpEndDate"))->setDate(QDate(2024, 1, 31));
  click(find<QPushButton>(w, QStringLiteral("cmdOption0")));
}
// The order counts: the code is typed, the focus moves away so that the title is fetched, and only
// then is the dialog accepted. The title is one of the values the analysis report must receive.
void pickAccount(QWidget* w) {  // frmSelectDateEntity: an account over January 2024
  find<QDateEdit>(w, QStringLiteral("dtpReportDate1"))->setDate(QDate(2024, 1, 1));
  find<QDateEdit>(w, QStringLiteral("dtpReportDate2"))->setDate(QDate(2024, 1, 31));
  auto* code = find<QLineEdit>(w, QStringLiteral("txtCode"));
  test::typeInto(code, QStringLiteral("1030"));
  find<QDateEdit>(w, QStringLiteral("dtpReportDate1"))->setFocus();  // leaving the box looks the code up
  click(option(w, 0));
}
// This dialog serves other searches too, so the captions and the hidden entity field are checked
// before it is accepted. No date is entered, which makes the proposed range itself part of the
// test.
void pickOrRange(QWidget* w) {  // frmSelectPeriodRange as the O.R. search: as proposed
  QCOMPARE(w->windowTitle(), QStringLiteral("Search O.R. Ranged"));
  QCOMPARE(find<QGroupBox>(w, QStringLiteral("fraPeriod"))->title(), QStringLiteral("Search O.R."));
  QCOMPARE(find<QLabel>(w, QStringLiteral("lblRep(0)"))->text(), QStringLiteral("Start :"));
  QCOMPARE(find<QLabel>(w, QStringLiteral("lblRep(1)"))->text(), QStringLiteral("End :"));
  QVERIFY(find<QDateEdit>(w, QStringLiteral("dtpEnd"))->isVisible());
  QVERIFY(!find<QLineEdit>(w, QStringLiteral("txtEntity"))->isVisible());
  QVERIFY(!find<QLabel>(w, QStringLiteral("lblRep(2)"))->isVisible());
  click(option(w, 0));
}
void cancelDialog(QWidget* w) { w->close(); }

// The dialog an entry asks, by name in the test tables.
void answerDialog(const QString& dialog) {
  if (dialog == QLatin1String("dates")) test::whenModal(&pickDates);
  else if (dialog == QLatin1String("account")) test::whenModal(&pickAccount);
  else if (dialog == QLatin1String("O.R. range")) test::whenModal(&pickOrRange);
}

}  // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row.
// Each run builds its own fixture, so a setting or a deleted layout in one row does not reach the
// next.
class BookReportsTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this slot before the others, and a failure or skip here keeps them from running.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void entries_data();
  void entries();
  void cancelledDialogPrintsNothing();
  void batchRegister_data();
  void batchRegister();
  void batchRegisterWithoutVer2();
  void missingFileKeepsTheWindow();
  void layoutsRender();
};

void BookReportsTest::entries_data() {
  QTest::addColumn<QString>("book");
  QTest::addColumn<QString>("setting");  // "code=value", or empty
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QString>("file");  // empty: handed to the period dialog
  QTest::addColumn<QStringList>("values");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("tree");

  // The two books word their range differently, " - " for cash receipts and " to " for
  // receivables; the lists are kept apart for that reason alone.
  const QStringList crDates{"2024-01-01", "2024-01-31", kHospital, kAddress, "2024-01-01 - 2024-01-31"};
  const QStringList arDates{"2024-01-01", "2024-01-31", kHospital, kAddress, "2024-01-01 to 2024-01-31"};
  const QString dates = QStringLiteral("dates");
  // The return type is spelled out because the row must be streamed into by reference; plain
  // deduction would try to copy the QTestData.
  auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
  // The edition is appended to these to make a "code=value" setting. In both books 2 and 3 choose
  // the file of that number, 1 goes to the period dialog and an unknown value falls to Ver4: "X"
  // for CR and "9" for AR. With no setting at all, CR prints Ver2.
  const QString crb = QStringLiteral("CRBDETAILEDREPORTVERSION="), arb = QStringLiteral("ARDETAILEDREPORTVERSION=");

  row("CR detailed, default") << "CR" << QString() << "mnuReport1" << dates << "CRBDetailed_All_Ver2.rpt" << crDates
                              << "CRB Detailed" << true;
  row("CR detailed 3") << "CR" << crb + "3" << "mnuReport1" << dates << "CRBDetailed_All_Ver3.rpt" << crDates
                       << "CRB Detailed" << true;
  row("CR detailed 4") << "CR" << crb + "4" << "mnuReport1" << dates << "CRBDetailed_All_Ver4.rpt" << crDates
                       << "CRB Detailed" << true;
  row("CR detailed other") << "CR" << crb + "X" << "mnuReport1" << dates << "CRBDetailed_All_Ver4.rpt" << crDates
                           << "CRB Detailed" << true;
  row("CR detailed 1") << "CR" << crb + "1" << "mnuReport1" << dates << QString() << QStringList() << QString() << false;
  row("AR detailed 2") << "AR" << arb + "2" << "mnuReport1" << dates << "ARBDetailed_All_Ver2.rpt" << arDates
                       << "ARB Detailed" << false;
  row("AR detailed 3") << "AR" << arb + "3" << "mnuReport1" << dates << "ARBDetailed_All_Ver3.rpt" << arDates
                       << "ARB Detailed" << false;
  row("AR detailed other") << "AR" << arb + "9" << "mnuReport1" << dates << "ARBDetailed_All_Ver4.rpt" << arDates
                           << "ARB Detailed" << false;
  row("AR detailed 1") << "AR" << arb + "1" << "mnuReport1" << dates << QString() << QStringList() << QString() << false;
  row("JV detailed") << "JV" << QString() << "mnuReport1" << dates << QString() << QStringList() << QString() << false;
  // The summary goes to the period dialog in all three books. The temporary name lives until the
  // end of the statement, and newRow keeps its own copy.
  for (const char* book : {"JV", "AR", "CR"})
    row(qPrintable(QStringLiteral("%1 summary").arg(QLatin1String(book))))
        << book << QString() << "mnuReport2" << dates << QString() << QStringList() << QString() << false;
  row("JV adjustment of AP") << "JV" << QString() << "mnuReportAdjustmentAP" << dates << QString() << QStringList()
                             << QString() << false;
  row("AR daily charges") << "AR" << QString() << "mnuReportARSummaryCharges" << dates << "ARBDetailed_All_Charges.rpt"
                          << arDates << "ARB Detailed" << false;
  row("AR daily discharges") << "AR" << QString() << "mnuReportARSummaryDischarges" << dates
                             << "ARBDetailed_All_Discharges.rpt" << arDates << "ARB Detailed" << false;
  // The same dates as in the other lists, but passed as month/day/year. The last value is not
  // typed by the user; it is the title found for account 1030.
  const QStringList analysis{kHospital, kAddress, "01/01/2024", "01/31/2024", "1030", "",
                             "Accounts Receivable - In-Patients"};
  const QString account = QStringLiteral("account");
  row("AR analysis") << "AR" << QString() << "mnuReportAnalysisAccount" << account
                     << "ReportAnalysisPerAccountTitleAR.rpt" << analysis << "Analysis per Account Title" << true;
  row("CR analysis") << "CR" << QString() << "mnuReportAnalysisAccount" << account
                     << "ReportAnalysisPerAccountTitleCRB.rpt" << analysis << "Analysis per Account Title" << true;
  row("JV analysis") << "JV" << QString() << "mnuReportAnalysisAccount" << account
                     << "ReportAnalysisPerAccountTitleJV.rpt" << analysis << "Analysis per Account Title" << true;
  // Here the hospital and address come before the dates, the reverse of the detailed books. Values
  // are compared by position, so the order is part of what is tested.
  row("JV journal book") << "JV" << QString() << "mnuReportJournalBook" << dates << "ReportJournalBookJV.rpt"
                         << QStringList{kHospital, kAddress, "2024-01-01", "2024-01-31", "", ""} << "Journal Book"
                         << false;
  // Takes the address before the hospital, and months instead of dates. Both months are the
  // fixture's ledger period, since the dialog is accepted as proposed. The viewer is expected to
  // have no caption.
  row("CR cashier check") << "CR" << QString() << "mnuVerify_Cash" << "O.R. range"
                          << "Report_VerifyCashier_perOR.rpt" << QStringList{kAddress, kHospital, "202401", "202401"}
                          << QString() << true;
  row("AR patients") << "AR" << QString() << "mnuReportARPatients" << dates << "ReportAccountsReceivablesPatients.rpt"
                     << QStringList{"2024-01-01", "2024-01-31"} << "Accounts Receivable Report" << false;
}

// Each entry of each book: the file of its edition, its values in order,
// the viewer's caption and group tree; the entries of the period dialog
// print nothing here and say so.
void BookReportsTest::entries() {
  QFETCH(QString, book);
  QFETCH(QString, setting);
  QFETCH(QString, entry);
  QFETCH(QString, dialog);
  QFETCH(QString, file);
  QFETCH(QStringList, values);
  QFETCH(QString, caption);
  QFETCH(bool, tree);
  BookReportsFixture f(book);
  // Splits at the first equals sign: "CRBDETAILEDREPORTVERSION=3" gives the code before it and "3"
  // after it.
  if (!setting.isEmpty()) f.setting(setting.section(u'=', 0, 0), setting.section(u'=', 1));
  Shown shown;
  // Rows without a file name a dialog as well, but nothing is armed for them: runBookReport has to
  // return false and leave the asking to the period dialog.
  if (!file.isEmpty()) {
    answerDialog(dialog);
    expectViewer(shown);
  }
  // The return value tells whether the entry was dealt with here. False means that it belongs to
  // the period dialog, not that printing failed.
  QCOMPARE(books::journal::runBookReport(entry, nullptr), !file.isEmpty());
  QCOMPARE(shown.shown, !file.isEmpty());
  if (file.isEmpty()) return;
  QCOMPARE(shown.file, file);
  QCOMPARE(texts(shown.values), values);
  QCOMPARE(shown.caption, caption);
  QCOMPARE(shown.tree, tree);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Nothing opens a report when its dialog is cancelled (a viewer would
// block the test).
void BookReportsTest::cancelledDialogPrintsNothing() {
  BookReportsFixture f(QStringLiteral("CR"));
  // One entry for each kind of selection dialog: the register's months, plain dates, an account
  // and the O.R. range. Cancelling still returns true, because the entry was handled even though
  // nothing was printed.
  for (const char* entry : {"mnuReport0", "mnuReport1", "mnuReportAnalysisAccount", "mnuVerify_Cash"}) {
    test::whenModal(&cancelDialog);
    QVERIFY(books::journal::runBookReport(QString::fromLatin1(entry), nullptr));
    QVERIFY2(!ui::CurrentReport(), entry);
  }
  // Cancelling is to be silent, with no message box either.
  QVERIFY(f.prompts.seen().isEmpty());
}

void BookReportsTest::batchRegister_data() {
  QTest::addColumn<QString>("book");
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("end");
  QTest::addColumn<int>("type");  // the JV book's choice: 0 general journal, 1 year end, 2 all
  QTest::addColumn<QStringList>("values");
  QTest::addColumn<QStringList>("listed");
  QTest::addColumn<QStringList>("unlisted");
  const QString janFeb = QStringLiteral("From Jan 2024 To Feb 2024");
  // The values leave out the hospital and address, which the test puts in front. The last one is
  // the batch type: "JV" or "YE" for a single type, empty for all of them.
  QTest::newRow("JV all, two months") << "JV" << "202401" << "202402" << 2
                                      << QStringList{janFeb, "2450.25", "202401", "202402", "JV", ""}
                                      << QStringList{"JV2401-001", "J-0002", "J-0004", "O'Brien's refund", "2,450.25"}
                                      << QStringList{"J-0003"};
  QTest::newRow("JV general journal") << "JV" << "202401" << "202402" << 0
                                      << QStringList{janFeb, "1750.25", "202401", "202402", "JV", "JV"}
                                      << QStringList{"JV2401-001", "J-0004", "1,750.25"} << QStringList{"J-0002", "J-0003"};
  QTest::newRow("JV year end") << "JV" << "202401" << "202402" << 1
                               << QStringList{janFeb, "700.00", "202401", "202402", "JV", "YE"}
                               << QStringList{"J-0002", "700.00"} << QStringList{"J-0001", "J-0004"};
  // A range without batches still prints the register, with a total of 0.00.
  QTest::newRow("JV empty months") << "JV" << "202306" << "202308" << 2
                                   << QStringList{"From Jun 2023 To Aug 2023", "0.00", "202306", "202308", "JV", ""}
                                   << QStringList{"0.00"} << QStringList{"J-0001"};
  // The type -1 leaves the type box alone, as this choice belongs to the JV book. Batches of the
  // other two books from the same month must not appear.
  QTest::newRow("CR one month") << "CR" << "202401" << "202401" << -1
                                << QStringList{"From Jan 2024 To Jan 2024", "500.00", "202401", "202401", "CR", ""}
                                << QStringList{"C-0001", "500.00"} << QStringList{"A-0001", "J-0001"};
}

// The register's named values; "totBatch" is what the register lists (the
// book, the months, the chosen type, no cancelled batch), and the page
// shows those batches and that total.
void BookReportsTest::batchRegister() {
  QFETCH(QString, book);
  QFETCH(QString, start);
  QFETCH(QString, end);
  QFETCH(int, type);
  QFETCH(QStringList, values);
  QFETCH(QStringList, listed);
  QFETCH(QStringList, unlisted);
  BookReportsFixture f(book);
  // Replaces the fixture's period before the dialog opens, because the dialog proposes its start
  // month from it.
  app::glperiod = start;
  test::whenModal([&](QWidget* w) {
    QCOMPARE(find<QDateEdit>(w, QStringLiteral("dtpStart"))->date(), dates::periodStart(start));
    // Only the month of this date matters: the end is reported as "202402", and J-0004 of February
    // 20 has to be listed.
    find<QDateEdit>(w, QStringLiteral("dtpEnd"))->setDate(dates::periodStart(end));
    if (type >= 0) find<QComboBox>(w, QStringLiteral("cboBatchType"))->setCurrentIndex(type);
    click(option(w, 0));
  });
  Shown shown;
  // Read by name, so the check does not depend on the order of the parameters in the layout. The
  // order of this list must match the values column, after the hospital and address.
  expectViewer(shown, {"HospitalName", "HospAddress", "PdRange", "totBatch", "@PdStart", "@PdEnd", "@BatchType",
                       "@BatchType2"});
  QVERIFY(books::journal::runBookReport(QStringLiteral("mnuReport0"), nullptr));
  QVERIFY(shown.shown);
  QCOMPARE(shown.file, QStringLiteral("BatchRegister_Ver2.rpt"));
  QCOMPARE(shown.caption, QStringLiteral("Batch Register"));
  QVERIFY(shown.tree);
  QCOMPARE(texts(shown.values), QStringList({kHospital, kAddress}) + values);
  // The page text is added to the message, so a failure shows what was printed.
  for (const QString& s : listed) QVERIFY2(shown.page.contains(s), qPrintable(s + u'\n' + shown.page));
  for (const QString& s : unlisted) QVERIFY2(!shown.page.contains(s), qPrintable(s + u'\n' + shown.page));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Without the newer edition in any report folder the older one prints.
void BookReportsTest::batchRegisterWithoutVer2() {
  BookReportsFixture f(QStringLiteral("AR"));
  // Removes the file from the fixture's copy. The dialog is then accepted as proposed, since only
  // the choice of file is tested here.
  QVERIFY(QFile::remove(f.reportFile(QStringLiteral("BatchRegister_Ver2.rpt"))));
  Shown shown;
  test::whenModal([](QWidget* w) { click(option(w, 0)); });
  expectViewer(shown);
  QVERIFY(books::journal::runBookReport(QStringLiteral("mnuReport0"), nullptr));
  QCOMPARE(shown.file, QStringLiteral("BatchRegister.rpt"));
  QCOMPARE(shown.caption, QStringLiteral("Batch Register"));
}

// A report file in no folder: the window's handler shows the report
// service's error in the "Application Error" box and goes on.
void BookReportsTest::missingFileKeepsTheWindow() {
  BookReportsFixture f(QStringLiteral("JV"));
  QVERIFY(QFile::remove(f.reportFile(QStringLiteral("ReportJournalBookJV.rpt"))));
  // The answer is queued beforehand because the error box comes up inside the handler.
  f.prompts.answer(forms::vbOK);
  test::whenModal(&pickDates);
  // RunHandler returns false when the handler ended in an error. The dialog is answered normally,
  // so the failure comes from opening the report and not from a cancelled selection.
  QVERIFY(!forms::RunHandler(QStringLiteral("frmGeneral"), QStringLiteral("mnuReportJournalBook_Click"),
                             [] { books::journal::runBookReport(QStringLiteral("mnuReportJournalBook"), nullptr); }));
  QVERIFY(!ui::CurrentReport());
  QCOMPARE(f.prompts.seen().size(), 1);
  QCOMPARE(f.prompts.last().title, QStringLiteral("Application Error"));
  QVERIFY2(f.prompts.last().text.contains(QStringLiteral("File not found. ")), qPrintable(f.prompts.last().text));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Every layout, run on the fixture with the values its entry passes, shows
// what it is for.
void BookReportsTest::layoutsRender() {
  // The fixture serves only for its data here. The layouts are opened from the shipped folder, and
  // the values are set by hand instead of coming from a dialog.
  BookReportsFixture f;
  const QVariantList crRange{"2024-01-01", "2024-01-31", kHospital, kAddress, "2024-01-01 - 2024-01-31"};
  const QVariantList arRange{"2024-01-01", "2024-01-31", kHospital, kAddress, "2024-01-01 to 2024-01-31"};
  // Runs to the end of February, unlike the dialog tests, so that J-0004 is included in the JV
  // analysis.
  auto analysis = [](const char* account, const char* title) {
    return QVariantList{kHospital, kAddress, "01/01/2024", "02/29/2024", account, "", title};
  };
  // The signed figures are debits less credits. For account 2010, January gives -1500 - 700 =
  // -2,200.00, and February's debit of 250.25 brings it to -1,949.75. Account 1030 stands at 1000
  // + 800 = 1,800.00 in the receivables book and at -500.00 in the cash receipts book. The charges
  // report shows the 1,000.00 of the type 1 batch and the discharges report the 800.00 of type 2.
  const struct {
    const char* file;
    QVariantList values;
    QStringList expected;
  } cases[] = {
      {"CRBDetailed_All_Ver2.rpt", crRange,
       {"CASH RECEIPTS BOOK", "2024-01-01 - 2024-01-31", "O.R./Batch C-0001", "Cash on Hand", "500.00"}},
      {"CRBDetailed_All_Ver3.rpt", crRange, {"CASH RECEIPTS BOOK", "C-0001", "Collections of January 10", "500.00"}},
      {"CRBDetailed_All_Ver4.rpt", crRange, {"CASH RECEIPTS BOOK", "C-0001", "Source: CR", "Recap by account"}},
      {"ARBDetailed_All_Ver2.rpt", arRange, {"ACCOUNTS RECEIVABLE BOOK", "Batch A-0001", "Batch A-0002", "1,800.00"}},
      {"ARBDetailed_All_Ver3.rpt", arRange, {"ACCOUNTS RECEIVABLE BOOK", "Discharged patients", "1,800.00"}},
      {"ARBDetailed_All_Ver4.rpt", arRange, {"ACCOUNTS RECEIVABLE BOOK", "Source: 2", "Room and Board"}},
      {"ARBDetailed_All_Charges.rpt", arRange, {"SUMMARY OF DAILY CHARGES", "Room and Board", "1,000.00"}},
      {"ARBDetailed_All_Discharges.rpt", arRange, {"SUMMARY OF DAILY DISCHARGES", "DELA CRUZ, JUAN", "800.00"}},
      {"ReportAnalysisPerAccountTitleAR.rpt", analysis("1030", "Accounts Receivable - In-Patients"),
       {"Account 1030 - Accounts Receivable - In-Patients", "A-0002", "1,800.00"}},
      {"ReportAnalysisPerAccountTitleCRB.rpt", analysis("1030", "Accounts Receivable - In-Patients"),
       {"C-0001", "-500.00"}},
      {"ReportAnalysisPerAccountTitleJV.rpt", analysis("2010", "Accounts Payable - Trade"),
       {"JV2401-001", "ACME MEDICAL, INC.", "-2,200.00", "-1,949.75"}},
      {"ReportJournalBookJV.rpt", {kHospital, kAddress, "2024-01-01", "2024-02-29", "", ""},
       {"GENERAL JOURNAL", "JV2401-001", "Salaries - January payroll", "O'Brien's refund", "2,450.25"}},
      {"Report_VerifyCashier_perOR.rpt", {kAddress, kHospital, "202401", "202401"},
       {"Cashier: CASH1", "OR-1001", "NOT BOOKED", "300.00", "800.00"}},
      {"ReportAccountsReceivablesPatients.rpt", {"2024-01-01", "2024-01-31"},
       {"In-Patients", "DELA CRUZ, JUAN P", "1,300.00", "Out-Patients", "0.00"}},
  };
  for (const auto& k : cases) {
    const QString file = QString::fromLatin1(k.file);
    auto r = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
    // Set by index, so each list above must follow the order of the parameters in its layout.
    for (int i = 0; i < k.values.size(); ++i) r->setParameterValue(i, k.values[i]);
    const QString page = reports::layoutReport(*r, f.db.conn()).pageText(0);
    for (const QString& e : k.expected) QVERIFY2(page.contains(e), qPrintable(file + u':' + e + u'\n' + page));
  }
  // Both editions take the same eight values in the same order, which is what lets the older file
  // stand in when the newer one is absent.
  for (const char* file : {"BatchRegister_Ver2.rpt", "BatchRegister.rpt"}) {
    auto r = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(file));
    const QVariantList values{kHospital, kAddress, "From Jan 2024 To Feb 2024", "2450.25", "202401", "202402", "JV", ""};
    for (int i = 0; i < values.size(); ++i) r->setParameterValue(i, values[i]);
    const QString page = reports::layoutReport(*r, f.db.conn()).pageText(0);
    for (const char* e : {"From Jan 2024 To Feb 2024", "JV2401-001", "J-0004", "2,450.25"})
      QVERIFY2(page.contains(QString::fromLatin1(e)), qPrintable(QString::fromLatin1(file) + u':' + page));
  }
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here,
// after the declaration.
ORV_TEST_CLASS(BookReportsTest)
#include "tst_bookReports.moc"
