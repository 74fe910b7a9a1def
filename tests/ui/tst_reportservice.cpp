/*
 * Checks how the report service finds a report file, opens it and fills its parameter fields. A
 * test first builds a temporary application folder, which also installs a global report context,
 * then calls the open functions and inspects the current report they leave behind. That report and
 * that context are shared state, so the folder object must outlive the opens and clears both when
 * it goes. Failures are read from the description of the thrown error, and prompts are answered
 * from a script installed for a scope.
 */
#include <QtTest>

#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "platform/runtime/AppError.h"
#include "ui/modReports.h"

using namespace orv;
using namespace orv::ui;
using orv::test::ScriptedPrompts;

namespace {
// A temporary application folder for the report service.
struct AppFolder {
  // Deleted together with the report files in it. As a member it goes after the destructor body
  // has run, so the report is released while its file still exists.
  QTemporaryDir dir;
  // Installs the context as a side effect, so constructing the object is enough to point
  // ReportPath at this folder. The client code becomes the suffix of the client's folder: ZUL
  // gives Reports_ZUL.
  explicit AppFolder(const QString& client = QStringLiteral("ZUL")) {
    ReportContext c;
    c.applicationFolder = dir.path();
    c.client = client;
    c.userName = QStringLiteral("Ana Cruz");
    c.majorVersion = 8;
    c.hospitalName = QStringLiteral("Saint Luke Hospital");
    setReportContext(c);
  }
  // Puts back the global state for the next test. Two of these objects must not overlap, because
  // the first to go would wipe the context of the other.
  ~AppFolder() {
    ReleaseCurrentReport();
    setReportContext(ReportContext());
  }
  QString path() const { return dir.path(); }
  // Places the Typed.rpt fixture in the given folder and returns the path to open. Its fields are,
  // in order, N, C, B, T and Extra, and the positional fills depend on that order.
  QString typed(const QString& folder = QStringLiteral("Reports")) const {
    return test::placeReport(path(), folder, QStringLiteral("Typed.rpt"), QStringLiteral("Typed.rpt"));
  }
};

// Turns a thrown AppError into its description, so that a test can compare it as text. An empty
// result stands for no error; an exception of another type passes through.
QString descriptionOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}
}  // namespace

// Finding, opening and filling reports: folder order, the four typing rules,
// the named fill, sub-reports, the printer prompt and the print stamp.
class ReportServiceTest : public QObject {
  Q_OBJECT
 private slots:
  void folderOrder();
  void missingFiles();
  void typingRules_data();
  void typingRules();
  void fewerAndMoreValuesThanFields();
  void namedFillVisitsOneMoreField();
  void subReportsByExactName();
  void printerPrompt();
  void printStampAndDatabase();
};

// Each case has its own block, so that one folder's context is cleared before the next is
// installed.
void ReportServiceTest::folderOrder() {
  {
    AppFolder app;
    const QString both = QStringLiteral("Both.rpt");
    test::placeReport(app.path(), QStringLiteral("Reports"), QStringLiteral("Typed.rpt"), both);
    // The same name lies in both folders, so the comparison below shows that the client's folder
    // is searched before the shared one.
    test::placeReport(app.path(), QStringLiteral("Reports_ZUL"), QStringLiteral("Typed.rpt"), both);
    test::placeReport(app.path(), QStringLiteral("Reports"), QStringLiteral("Typed.rpt"), QStringLiteral("Shared.rpt"));
    test::placeReport(app.path(), QString(), QStringLiteral("Typed.rpt"), QStringLiteral("AppOnly.rpt"));
    QCOMPARE(ReportPath(both), app.path() + QStringLiteral("/Reports_ZUL/Both.rpt"));
    QCOMPARE(ReportPath(QStringLiteral("Shared.rpt")), app.path() + QStringLiteral("/Reports/Shared.rpt"));
    QCOMPARE(ReportPath(QStringLiteral("AppOnly.rpt")), app.path() + QStringLiteral("/AppOnly.rpt"));
    // A file found nowhere still gets a path, the one in the application folder. ReportPath raises
    // no error itself; that is left to the open.
    QCOMPARE(ReportPath(QStringLiteral("Nowhere.rpt")), app.path() + QStringLiteral("/Nowhere.rpt"));
    // A client's folder is exact: another client's copy is not used.
    test::placeReport(app.path(), QStringLiteral("Reports_VOK"), QStringLiteral("Typed.rpt"), QStringLiteral("Vok.rpt"));
    QCOMPARE(ReportPath(QStringLiteral("Vok.rpt")), app.path() + QStringLiteral("/Vok.rpt"));
  }
  {
    AppFolder app{QString()};  // no client code: the folder is "Reports_"
    test::placeReport(app.path(), QStringLiteral("Reports_"), QStringLiteral("Typed.rpt"), QStringLiteral("X.rpt"));
    QCOMPARE(ReportPath(QStringLiteral("X.rpt")), app.path() + QStringLiteral("/Reports_/X.rpt"));
  }
  {
    // A client code that leads out of the report folders is not followed:
    // the layout planted where it leads is never used, the shared one prints.
    AppFolder app{QStringLiteral("/../Outside")};
    // The client code makes the path Reports_/../Outside. Some systems resolve the ".." only if
    // Reports_ exists, so without this folder the planted layout would be out of reach and the
    // check would prove nothing.
    QDir(app.path()).mkpath(QStringLiteral("Reports_"));
    test::placeReport(app.path(), QStringLiteral("Outside"), QStringLiteral("Typed.rpt"), QStringLiteral("Z.rpt"));
    test::placeReport(app.path(), QStringLiteral("Reports"), QStringLiteral("Typed.rpt"), QStringLiteral("Z.rpt"));
    QCOMPARE(ReportPath(QStringLiteral("Z.rpt")), app.path() + QStringLiteral("/Reports/Z.rpt"));
  }
}

void ReportServiceTest::missingFiles() {
  AppFolder app;
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope(prompts);
  const QString path = ReportPath(QStringLiteral("Nowhere.rpt"));
  // Only the first line of the description is compared, since the lines after it tell where the
  // error arose.
  QCOMPARE(descriptionOf([&] { OpenMainReport(path, {}); }).section(QStringLiteral("\r\n"), 0, 0),
           QStringLiteral("File not found. ") + path);
  ReportDictionary d;
  const QString named = descriptionOf([&] { OpenMainReport2(path, d); });
  QCOMPARE(named.section(QStringLiteral("\r\n"), 0, 0),
           QStringLiteral("File not found: ") + path + QStringLiteral(". Contact EDP/IT/Helpdesk to install this file."));
  QVERIFY(named.contains(QStringLiteral("\r\nin Orvanta.modReports.OpenMainReport2 at line ")));
  // The positional open of a named database leaves the missing file to the engine.
  QVERIFY(descriptionOf([&] { OpenMainReport1(QStringLiteral("REPORTS"), path, {}); }).contains(path));
  // None of the three failed opens may leave a current report behind.
  QCOMPARE(CurrentReport(), nullptr);
  ORV_VERIFY_PROMPTS(prompts);
}

// Each row names a rule, a field, the value given and the value expected. The rule letter selects
// the open call: A is OpenMainReport, B OpenMainReport1, C OpenSubReport and D OpenMainReport2.
void ReportServiceTest::typingRules_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QVariant>("expected");  // invalid: a type mismatch
  // A default QVariant is invalid, which no successful row expects, so it can mark the rows that
  // must fail.
  const QVariant mismatch;
  const QVariant text1250 = QStringLiteral("12.50"), abc = QStringLiteral("abc");
  for (const char* rule : {"A", "B", "C", "D"})
    QTest::addRow("%s: number field, text 12.50", rule) << rule << "N" << text1250 << QVariant(12.5);
  QTest::newRow("A: number field, text abc") << "A" << "N" << QVariant(abc) << mismatch;
  QTest::newRow("B: number field, text abc") << "B" << "N" << QVariant(abc) << mismatch;
  QTest::newRow("C: number field, text abc") << "C" << "N" << QVariant(abc) << mismatch;
  // Rule D differs from the other three here: text without a leading number becomes 0 instead of
  // raising an error.
  QTest::newRow("D: number field, text abc") << "D" << "N" << QVariant(abc) << QVariant(0.0);
  // Blanks are skipped and reading stops at the first character that cannot belong to the number:
  // " 1 2.5kg" is read as 12.5.
  QTest::newRow("D: number field, leading number") << "D" << "N" << QVariant(QStringLiteral(" 1 2.5kg")) << QVariant(12.5);
  QTest::newRow("A: currency field, text abc") << "A" << "C" << QVariant(abc) << mismatch;
  // The thousands comma is accepted, so the text equals the amount 1234.5.
  QTest::newRow("A: currency field, 1,234.50")
      << "A" << "C" << QVariant(QStringLiteral("1,234.50")) << QVariant::fromValue(Currency::parse(QStringLiteral("1234.5")));
  QTest::newRow("D: currency field, text abc") << "D" << "C" << QVariant(abc) << QVariant::fromValue(Currency());
  QTest::newRow("A: Boolean field, True") << "A" << "B" << QVariant(true) << QVariant(true);
  QTest::newRow("A: Boolean field, text abc") << "A" << "B" << QVariant(abc) << mismatch;
  QTest::newRow("D: Boolean field, True") << "D" << "B" << QVariant(true) << QVariant(true);
  QTest::newRow("A: text field, a number") << "A" << "T" << QVariant(12.5) << QVariant(QStringLiteral("12.5"));
  // Text that looks like a date must reach a text field unchanged.
  QTest::newRow("D: text field, a date text") << "D" << "T" << QVariant(QStringLiteral("2011-08-01"))
                                              << QVariant(QStringLiteral("2011-08-01"));
}

void ReportServiceTest::typingRules() {
  QFETCH(QString, rule);
  QFETCH(QString, field);
  QFETCH(QVariant, value);
  QFETCH(QVariant, expected);
  AppFolder app;
  const QString path = app.typed();
  const QStringList fields{QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("T")};
  // Neutral values for the other fields, the tested value at its field's place.
  QVariantList values{0, 0, false, QStringLiteral("x")};
  // The field must be one of the four listed, as indexOf gives -1 for any other. For field C the
  // list becomes 0, the tested value, False and "x", so only the tested value can cause a
  // mismatch.
  values[fields.indexOf(field)] = value;
  // Stays null if the open throws, because each branch sets it only after its open has returned.
  reports::Report* target = nullptr;
  const QString error = descriptionOf([&] {
    if (rule == QLatin1String("A")) {
      OpenMainReport(path, values);
      target = CurrentReport();
    } else if (rule == QLatin1String("B")) {
      OpenMainReport1(QStringLiteral("REPORTS"), path, values);
      target = CurrentReport();
    } else if (rule == QLatin1String("C")) {
      // The main report is opened without values, so a type mismatch can only come from filling
      // the sub-report.
      OpenMainReport(path, {});
      OpenSubReport(QStringLiteral("Lines"), values);
      target = CurrentReport()->subreport(QStringLiteral("Lines"));
    } else {
      ReportDictionary d;  // every field by name, in the order of the fields
      for (int i = 0; i < fields.size(); ++i) d.Add(fields[i], values[i]);
      OpenMainReport2(path, d);
      target = CurrentReport();
    }
  });
  if (!expected.isValid()) {
    // Only the module is checked, not the procedure, because the rows reach the error through
    // different open calls.
    QVERIFY2(error.startsWith(QStringLiteral("Type mismatch\r\nin Orvanta.modReports.")), qPrintable(error));
    return;
  }
  QVERIFY2(error.isEmpty(), qPrintable(error));
  QVERIFY(target);
  const QVariant got = target->parameterValue(field);
  if (expected.metaType() == QMetaType::fromType<Currency>()) QCOMPARE(got.value<Currency>(), expected.value<Currency>());
  else QCOMPARE(got, expected);
}

void ReportServiceTest::fewerAndMoreValuesThanFields() {
  AppFolder app;
  const QString path = app.typed();
  // Values go to the fields by position. Two values fill N and C, and the fields after them stay
  // unset, which shows as an invalid value and not as 0 or empty text.
  OpenMainReport(path, {QStringLiteral("7"), QStringLiteral("2.5")});
  QCOMPARE(CurrentReport()->parameterValue(QStringLiteral("N")), QVariant(7.0));
  QVERIFY(!CurrentReport()->parameterValue(QStringLiteral("B")).isValid());
  QVERIFY(!CurrentReport()->parameterValue(QStringLiteral("T")).isValid());
  // Five of the seven values find a field, the fifth being Extra; the last two are dropped without
  // an error.
  OpenMainReport(path, {1, 2, true, QStringLiteral("t"), QStringLiteral("e"), QStringLiteral("surplus"), 99});
  QCOMPARE(CurrentReport()->parameterValue(QStringLiteral("Extra")), QVariant(QStringLiteral("e")));
}

void ReportServiceTest::namedFillVisitsOneMoreField() {
  AppFolder app;
  const QString path = app.typed();
  // Three entries: fields N, C, B and T are visited (one more than the
  // entries), Extra is not, even though the dictionary holds it.
  ReportDictionary d;
  // Added in another order than the report's fields, so the values can only arrive correctly if
  // they are matched by name.
  d.Add(QStringLiteral("T"), QStringLiteral("text"));
  d.Add(QStringLiteral("Extra"), QStringLiteral("never"));
  d.Add(QStringLiteral("N"), QStringLiteral("5"));
  OpenMainReport2(path, d);
  reports::Report* r = CurrentReport();
  QCOMPARE(r->parameterValue(QStringLiteral("N")), QVariant(5.0));
  QCOMPARE(r->parameterValue(QStringLiteral("C")).value<Currency>(), Currency());  // missing: 0
  QCOMPARE(r->parameterValue(QStringLiteral("T")), QVariant(QStringLiteral("text")));
  // The dictionary has grown to five entries by the end of the fill, yet Extra was not reached.
  // The limit of 3 + 1 fields therefore comes from the count before the look-ups added C and B.
  QVERIFY(!r->parameterValue(QStringLiteral("Extra")).isValid());
  // The look-ups of missing names left empty entries behind.
  QCOMPARE(d.Keys(), QStringList({QStringLiteral("T"), QStringLiteral("Extra"), QStringLiteral("N"), QStringLiteral("C"),
                                  QStringLiteral("B")}));

  // A sub-report with four fields and a dictionary of three also visits the fourth.
  ReportDictionary s;
  s.Add(QStringLiteral("N"), QStringLiteral("1"));
  s.Add(QStringLiteral("T"), QStringLiteral("sub"));
  // No field checked here has this name, but the entry counts towards the limit: three entries
  // reach the fourth field, T. With two entries the fill would stop at the third and T would stay
  // unset.
  s.Add(QStringLiteral("Other"), QStringLiteral("x"));
  OpenSubReport2(QStringLiteral("Lines"), s);
  reports::Report* sub = r->subreport(QStringLiteral("Lines"));
  QVERIFY(sub);
  QCOMPARE(sub->parameterValue(QStringLiteral("T")), QVariant(QStringLiteral("sub")));
  QCOMPARE(sub->parameterValue(QStringLiteral("C")).value<Currency>(), Currency());
}

void ReportServiceTest::subReportsByExactName() {
  AppFolder app;
  OpenMainReport(app.typed(), {});
  ReportDictionary d;
  d.Add(QStringLiteral("T"), QStringLiteral("x"));
  OpenSubReport2(QStringLiteral("lines"), d);  // a name differing in case: nothing happens
  // An unknown sub-report name is passed over without an error, like the one differing in case.
  OpenSubReport(QStringLiteral("Missing"), {1});
  // The sub-report exists in the layout, but it is null here until it has been opened by its exact
  // name.
  QCOMPARE(CurrentReport()->subreport(QStringLiteral("Lines")), nullptr);
  OpenSubReport(QStringLiteral("Lines"), {1, 2, true, QStringLiteral("y")});
  QCOMPARE(CurrentReport()->subreport(QStringLiteral("Lines"))->parameterValue(QStringLiteral("T")), QVariant(QStringLiteral("y")));
  // Without a main report a sub-report cannot be opened.
  ReleaseCurrentReport();
  QVERIFY(descriptionOf([] { OpenSubReport(QStringLiteral("Lines"), {}); }).contains(QStringLiteral("OpenSubReport")));
}

void ReportServiceTest::printerPrompt() {
  AppFolder app;
  const QString path = app.typed();
  {
    ScriptedPrompts prompts;  // switch off: no prompt at all
    ScriptedPrompts::Scope scope(prompts);
    OpenMainReport(path, {});
    ORV_VERIFY_PROMPTS(prompts);
  }
  // Set in the shared context, so it holds for the opens below until the folder object resets the
  // context.
  reportContext().alwaysShowPrintDialog = true;
  for (int op = 0; op < 3; ++op) {
    ScriptedPrompts prompts;
    // The user cancels the printer choice, then confirms the message that follows.
    prompts.printer(false).answer(forms::vbOK);
    ScriptedPrompts::Scope scope(prompts);
    // Without this, a report left by the previous pass could satisfy the check that this pass
    // opened one.
    ReleaseCurrentReport();
    ReportDictionary d;
    if (op == 0) OpenMainReport(path, {});
    else if (op == 1) OpenMainReport1(QStringLiteral("REPORTS"), path, {});
    else OpenMainReport2(path, d);
    ORV_VERIFY_PROMPTS(prompts);
    QCOMPARE(prompts.messages(), QStringList{QStringLiteral("No printer selected.")});
    QCOMPARE(prompts.last().style, 0);  // OK only, no icon
    QCOMPARE(prompts.last().title, forms::applicationTitle());
    QVERIFY(CurrentReport());  // the report opens all the same
  }
  {
    ScriptedPrompts prompts;
    // With a printer chosen no message follows, so no further answer is scripted.
    prompts.printer(true);
    ScriptedPrompts::Scope scope(prompts);
    OpenMainReport(path, {});
    ORV_VERIFY_PROMPTS(prompts);
  }
}

void ReportServiceTest::printStampAndDatabase() {
  AppFolder app;
  const QString path = app.typed();
  OpenMainReport(path, {});
  // The open stamps the current time, which a test cannot know, so only its form is matched. The
  // fixed date further down checks the exact text.
  static const QRegularExpression stamp(
      QStringLiteral("^Printed by: Ana Cruz; Print date: \\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2} [AP]M; HALVEX 8\\.0$"));
  QVERIFY2(stamp.match(CurrentReport()->printStamp()).hasMatch(), qPrintable(CurrentReport()->printStamp()));
  QVERIFY(CurrentReport()->hospitalName().isEmpty());  // only the named-database open hands it over
  // Month, day and hour carry no leading zero, while minutes and seconds have two digits: 21:05
  // becomes 9:05:00 PM. Major version 8 is printed as 8.0.
  QCOMPARE(PrintStampText(QDateTime(QDate(2011, 8, 31), QTime(21, 5, 0))),
           QStringLiteral("Printed by: Ana Cruz; Print date: 8/31/2011 9:05:00 PM; HALVEX 8.0"));
  reportContext().userName.clear();  // a user without a name row
  QVERIFY(PrintStampText(QDateTime::currentDateTime()).startsWith(QStringLiteral("Printed by: ; Print date: ")));

  OpenMainReport1(QStringLiteral("REPORTS"), path, {});
  QCOMPARE(CurrentReport()->hospitalName(), QStringLiteral("Saint Luke Hospital"));
  QCOMPARE(CurrentReport()->database(), QStringLiteral("REPORTS"));
}

// The test class is declared in this source file, so the moc output with its meta-object code has
// to be included here, after the class.
ORV_TEST_CLASS(ReportServiceTest)
#include "tst_reportservice.moc"
