/*
 * Exercises the frmSearch pick list against a real database: how search text is bound into queries
 * and procedure calls, what the window lists, and what it returns. The binding tests call static
 * functions and show no window. Most others configure the form through form(), then pass a script
 * of key presses and clicks to showAndDrive, which runs it inside the modal loop. The script
 * copies what it sees into local variables, and the checks follow once the window has closed. Each
 * test gets a fresh database and form, while the procedure registry and g_calls are shared by the
 * whole run.
 */
#include <QtTest>
#include <QtWidgets>
#include <functional>

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "ui/frmSearch.h"

using orv::db::Params;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;
using orv::ui::frmSearch;

namespace {

// "##" marks where the search text goes, here as a prefix. The column order matters: listed()
// prints column 0 and then column 1, and this list returns its second column as the code.
const QString kQuery = QStringLiteral(
    "SELECT Company AS Description, VendorID AS Code FROM tstPayee WHERE Company LIKE '##%' ORDER BY Company");

// A few payees, in a table of the test's own.
void createPayees(orv::db::Connection& c) {
  // Both column types compare without regard to case, so the engines agree on which payees match
  // and on their order.
  const QString text = c.isPostgres() ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
  // The one arg() call fills both %1 markers, so code and name get the same type.
  c.Execute(QStringLiteral("CREATE TABLE tstPayee (VendorID %1 NOT NULL, Company %1)").arg(text));
  // Later tests count on these values: three names start with "AC", one starts with "B", one holds
  // an apostrophe and one has an empty code. Two tests also expect exactly six rows at the end.
  const QList<QPair<QString, QString>> rows{{"V001", "ACME MEDICAL SUPPLY"}, {"V002", "ACE HARDWARE"},
                                            {"V003", "ACXION LABORATORIES"}, {"V004", "BAYANIHAN PHARMA"},
                                            {"V005", "O'BRIEN SURGICAL"},     {"", "NO CODE TRADING"}};
  for (const auto& r : rows)
    c.Execute(QStringLiteral("INSERT INTO tstPayee (VendorID, Company) VALUES (?, ?)"), Params{r.first, r.second});
  // The window's lblHospital is expected to show this name; its apostrophe goes in as a bound
  // value.
  c.Execute(QStringLiteral("UPDATE SYS SET Company = ?"), Params{QStringLiteral("St. Raphael's Hospital")});
}

// A pick-list procedure as the look-ups call them: (status, text, extra).
// It keeps the arguments of each call; a text holding "!" fails.
QList<QVariantList> g_calls;
// Registers the procedure that stands behind the procedure pick lists. It reads the search text
// from argument 1 and a code to leave out from argument 2. An empty argument 2 leaves out the
// payee with the empty code, since the condition is VendorID <> ''.
void registerSearchProcedure() {
  orv::db::ProcedureRegistry::add(QStringLiteral("tst_Search_Payee"), [](orv::db::Connection& c, const QVariantList& args) {
    // Recorded before the check below, so a call that throws is kept too.
    g_calls << args;
    const QString text = orv::db::arg(args, 1).toString();
    if (text.contains(u'!'))
      throw orv::AppError(orv::errInvalidArgument, QStringLiteral("tst_Search_Payee"), QStringLiteral("No list for ") + text);
    return c.OpenRecordset(QStringLiteral("SELECT Company AS Description, VendorID AS Code FROM tstPayee "
                                          "WHERE Company LIKE ? AND VendorID <> ? ORDER BY Company"),
                           Params{text + u'%', orv::db::arg(args, 2).toString()});
  });
}

// Gives each line as "description|code", read through the model as the grid gets it. Only rows
// loaded so far appear, which matters for a list that reads in pages. The single empty line of a
// search without a match comes out as "|".
QStringList listed(frmSearch& f) {
  auto* v = f.control<QTableView>(QStringLiteral("grdDispWindow"));
  QStringList out;
  for (int r = 0; r < v->model()->rowCount(); ++r)
    out << v->model()->index(r, 0).data().toString() + u'|' + v->model()->index(r, 1).data().toString();
  return out;
}

QLineEdit* searchBox(frmSearch& f) { return f.control<QLineEdit>(QStringLiteral("txtSearchStr")); }

// Shows the pick list modally and drives it as the user would; a window the
// user left open is closed with Cancel afterwards. True when it was left open.
bool showAndDrive(frmSearch& f, const std::function<void()>& user) {
  bool leftOpen = false;
  // ShowModal returns only when the window closes, so the user's steps are queued first and run
  // from its event loop. They capture locals by reference, so this helper is for a form whose
  // window does open.
  QTimer::singleShot(0, qApp, [&] {
    if (!f.window() || !QTest::qWaitForWindowActive(f.window())) qWarning("pick list not active");
    user();
    // IsLoaded is asked first, so the window is looked at only while the form is loaded; the
    // user's steps may already have closed it.
    leftOpen = f.IsLoaded() && f.window()->isVisible();
    // Without this click a window left open would keep ShowModal from ever returning.
    if (leftOpen) QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdCancel")), Qt::LeftButton);
  });
  f.ShowModal();
  return leftOpen;
}

// A call's arguments as text: s:<text>, i:<integer>, null.
QString describe(const QVariantList& args) {
  QStringList out;
  for (const QVariant& v : args) {
    if (!v.isValid()) out << QStringLiteral("null");
    else if (v.typeId() == QMetaType::LongLong) out << QStringLiteral("i:") + v.toString();
    else out << QStringLiteral("s:") + v.toString();
  }
  return out.join(u'|');
}

}  // namespace

// QtTest runs initTestCase once, and init and cleanup around each test function, and around each
// row of a data-driven one. The slots ending in _data supply the rows for the slot of the same
// name.
class TestFrmSearch : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    // Once is enough: the procedure is handed its connection on each call and so is not tied to
    // one test's database.
    registerSearchProcedure();
  }
  void init();
  void cleanup();
  void searchTextIsBound_data();
  void searchTextIsBound();
  void procedureCallArgumentsAreBound_data();
  void procedureCallArgumentsAreBound();
  void opensOnCriteriaAndRefillsAsTheUserTypes();
  void movingInTheListShowsTheDescriptionWithoutRefill();
  void enterAndDoubleClickSelect();
  void selectNeedsACode();
  void apostropheAndSqlInTheSearchAreJustText();
  void procedurePickListBindsWhatIsTyped();
  void cancelAndCloseBoxChooseNothing();
  void rejectedQueryShowsTheErrorAndOpensNothing();
  void failingRefillShowsTheErrorAndGoesOn();
  void typedCallBindsTheSearchTextAndKeepsTypes();
  void listSettings_data();
  void listSettings();
  void typedWildcardsMatchLiterally_data();
  void typedWildcardsMatchLiterally();
  void emptyBoxListsAPageAndScrollingReachesTheLastRow();

 private:
  // Declared before form_, so it is destroyed after it; the form is given a pointer to this
  // database's connection.
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<frmSearch> form_;

  // Sets up the current test's form without showing it. The criteria is the search text the window
  // opens on. The same object comes back each time, so a test can show it again to see what
  // survives from one showing to the next.
  frmSearch& form(const QString& criteria, const QString& query = kQuery) {
    form_->SearchCaption(QStringLiteral("Payees"));
    form_->Criteria(criteria);
    form_->Query(query);
    return *form_;
  }
};

// The table must exist before a form queries it, and the form needs its connection before it is
// shown.
void TestFrmSearch::init() {
  db_ = std::make_unique<TestDatabase>(TestDatabase::Schema);
  createPayees(db_->conn());
  form_ = std::make_unique<frmSearch>();
  form_->setConnection(&db_->conn());
  // g_calls outlives a test; left filled, g_calls.first() would return a call made by an earlier
  // one.
  g_calls.clear();
}

// The form goes first, while the connection it points to still exists.
void TestFrmSearch::cleanup() {
  form_.reset();
  db_.reset();
}

// Each row gives a query, the SQL expected and the values bound, in the order of the "?" marks. A
// quoted literal holding "##" becomes one "?" as a whole, and its text, without the quotes and
// with the mark replaced, becomes the value. With O'B typed, '%##%' turns into "?" bound to %O'B%.
// Literals without a mark stay in the SQL.
void TestFrmSearch::searchTextIsBound_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QStringList>("values");
  const QString t = QStringLiteral("O'B");
  QTest::newRow("prefix literal") << "WHERE a LIKE '##%'" << "WHERE a LIKE ?" << QStringList{"O'B%"};
  QTest::newRow("inside literal") << "WHERE a LIKE '%##%' OR b = '##'" << "WHERE a LIKE ? OR b = ?"
                                  << QStringList{"%O'B%", "O'B"};
  // One literal makes one value, however many marks it holds.
  QTest::newRow("twice in one literal") << "x = '##-##'" << "x = ?" << QStringList{"O'B-O'B"};
  // In a bound literal the doubled apostrophe becomes a single one, because the value is no longer
  // SQL text. The second literal stays in the SQL and so keeps its doubling.
  QTest::newRow("doubled apostrophes kept") << "x = 'it''s ##' AND y = 'it''s'" << "x = ? AND y = 'it''s'"
                                            << QStringList{"it's O'B"};
  QTest::newRow("bare mark") << "x LIKE ## || '%'" << "x LIKE ? || '%'" << QStringList{"O'B"};
  // Double quotes enclose a name, which cannot be a bound value, so the mark in it is left alone.
  QTest::newRow("quoted name untouched") << "SELECT \"a##\" FROM t" << "SELECT \"a##\" FROM t" << QStringList{};
  QTest::newRow("no mark") << "SELECT 1" << "SELECT 1" << QStringList{};
  QTest::newRow("with") << " with x AS (SELECT '##' AS a) SELECT a FROM x" << " with x AS (SELECT ? AS a) SELECT a FROM x"
                        << QStringList{"O'B"};
}

void TestFrmSearch::searchTextIsBound() {
  QFETCH(QString, query);
  QFETCH(QString, sql);
  QFETCH(QStringList, values);
  const auto b = frmSearch::bindSearchText(query, QStringLiteral("O'B"));
  QCOMPARE(b.sql, sql);
  QStringList bound;
  // Values are compared as text, so this test does not check their types.
  for (const QVariant& v : b.params.positional()) bound << v.toString();
  QCOMPARE(bound, values);
}

// The rows give a call, the procedure name expected and its arguments in the notation of
// describe(). The rows with an empty name hold texts that look like a call but do not parse as one
// to the end.
void TestFrmSearch::procedureCallArgumentsAreBound_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("args");  // "" with name "" : refused
  QTest::newRow("look-up call") << "sp_Search_Vend '0','##',''" << "sp_Search_Vend" << "s:0|s:O'B; --|s:";
  // EXEC is dropped while the "dbo." prefix stays part of the name. Whole numbers arrive as 64-bit
  // integers, but 1.50 arrives as text and keeps its trailing zero. A bare ## passes the typed
  // text as an argument of its own.
  QTest::newRow("exec, numbers, null, bare mark")
      << "EXEC dbo.sp_X '%##%', 12, -3, 1.50, NULL, ##" << "dbo.sp_X" << "s:%O'B; --%|i:12|i:-3|s:1.50|null|s:O'B; --";
  QTest::newRow("doubled apostrophe") << "execute sp_X 'it''s ##'" << "sp_X" << "s:it's O'B; --";
  // A call without arguments is valid. Its empty argument text looks like that of a refused row,
  // so it is the name that tells them apart.
  QTest::newRow("no arguments") << "  sp_X  " << "sp_X" << "";
  QTest::newRow("statement after") << "sp_X '##'; DROP TABLE tstPayee" << "" << "";
  QTest::newRow("no comma") << "sp_X 'a' 'b'" << "" << "";
  QTest::newRow("missing argument") << "sp_X 'a'," << "" << "";
  QTest::newRow("open quote") << "sp_X 'a" << "" << "";
  QTest::newRow("expression") << "sp_X 1+1" << "" << "";
  QTest::newRow("parenthesis") << "sp_X('a')" << "" << "";
  QTest::newRow("no name") << "'a'" << "" << "";
}

void TestFrmSearch::procedureCallArgumentsAreBound() {
  QFETCH(QString, query);
  QFETCH(QString, name);
  QFETCH(QString, args);
  // Holds for the refused rows as well: they are recognised as calls, so it falls to
  // bindProcedureCall to turn them down.
  QVERIFY(frmSearch::isProcedureCall(query));
  // Holds an apostrophe, a semicolon and a comment mark, which would change the statement if the
  // text were spliced into it.
  const QString typed = QStringLiteral("O'B; --");
  if (name.isEmpty()) {
    QVERIFY_THROWS_EXCEPTION(orv::AppError, frmSearch::bindProcedureCall(query, typed));
    return;
  }
  const frmSearch::ProcedureCall call = frmSearch::bindProcedureCall(query, typed);
  QCOMPARE(call.name, name);
  QCOMPARE(describe(call.args), args);
}

void TestFrmSearch::opensOnCriteriaAndRefillsAsTheUserTypes() {
  frmSearch& f = form(QStringLiteral("AC"));
  // Filled by the script and compared after the window closes: a QCOMPARE that fails inside the
  // lambda would leave only the lambda, and the test would run on.
  QStringList first, afterX, afterBackspace;
  QString box, boxTyped, selected, total;
  QStringList labels;
  showAndDrive(f, [&] {
    labels = QStringList{f.window()->windowTitle(), f.control<QLabel>(QStringLiteral("lblSTitle"))->text(),
                         f.control<QLabel>(QStringLiteral("lblHospital"))->text(), f.control<QGroupBox>(QStringLiteral("fraDispWinFrame"))->title()};
    first = listed(f);
    total = f.control<QLabel>(QStringLiteral("lblTotal"))->text();
    auto* box1 = f.control<QLineEdit>(QStringLiteral("txtSearchStr"));
    box = box1->text();
    selected = box1->selectedText();
    // The opening text is all selected: typing replaces it.
    QTest::keyClicks(box1, QStringLiteral("acx"));
    boxTyped = box1->text();
    afterX = listed(f);
    // Takes "ACX" back to "AC", so the three opening lines must return. Enter then takes the first
    // of them, ACE HARDWARE, which is why V002 is expected.
    QTest::keyClick(box1, Qt::Key_Backspace);
    afterBackspace = listed(f);
    QTest::keyClick(box1, Qt::Key_Return);
  });
  QCOMPARE(labels, (QStringList{"Payees", "Payees", "St. Raphael's Hospital", "Records List"}));
  QCOMPARE(first, (QStringList{"ACE HARDWARE|V002", "ACME MEDICAL SUPPLY|V001", "ACXION LABORATORIES|V003"}));
  QCOMPARE(total, QStringLiteral("3"));
  // The box opens on the first line's description, not on the "AC" that was searched for.
  QCOMPARE(box, QStringLiteral("ACE HARDWARE"));
  QCOMPARE(selected, box);
  QCOMPARE(boxTyped, QStringLiteral("ACX"));
  QCOMPARE(afterX, QStringList{"ACXION LABORATORIES|V003"});
  QCOMPARE(afterBackspace, first);
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V002"));
}

// Checks that the box follows the current line without its new text being taken for a search.
void TestFrmSearch::movingInTheListShowsTheDescriptionWithoutRefill() {
  frmSearch& f = form(QStringLiteral("AC"));
  QString boxAfterMove;
  QStringList listAfterMove;
  bool listFocused = false;
  showAndDrive(f, [&] {
    auto* box = f.control<QLineEdit>(QStringLiteral("txtSearchStr"));
    auto* list = f.control<QTableView>(QStringLiteral("grdDispWindow"));
    // Down in the box hands the focus to the list; the next two presses are sent to the list
    // itself and end on its third line.
    QTest::keyClick(box, Qt::Key_Down);
    listFocused = list->hasFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    boxAfterMove = box->text();
    listAfterMove = listed(f);
    QTest::keyClick(list, Qt::Key_Return);
  });
  QVERIFY(listFocused);
  QCOMPARE(boxAfterMove, QStringLiteral("ACXION LABORATORIES"));
  // The box now reads ACXION LABORATORIES. A refill on that text would have left one line instead
  // of three.
  QCOMPARE(listAfterMove.size(), 3);
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V003"));
}

void TestFrmSearch::enterAndDoubleClickSelect() {
  frmSearch& f = form(QStringLiteral("B"));
  showAndDrive(f, [&] {
    auto* list = f.control<QTableView>(QStringLiteral("grdDispWindow"));
    // visualRect gives viewport coordinates, and an item view takes its mouse events on the
    // viewport, so both clicks are sent there.
    const QRect r = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    // The window has to survive the single click before it; the double click then selects the only
    // payee starting with "B".
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
  });
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V004"));
}

void TestFrmSearch::selectNeedsACode() {
  // A line without a code: Select leaves the window open and chooses nothing.
  frmSearch& f = form(QStringLiteral("NO CODE"));
  // This and the next variable start with values the checks reject, so a script that never ran
  // cannot pass.
  bool validWhileOpen = true;
  QString codeWhileOpen = QStringLiteral("unset");
  bool open = showAndDrive(f, [&] {
    QTest::keyClick(f.control<QLineEdit>(QStringLiteral("txtSearchStr")), Qt::Key_Return);
    validWhileOpen = f.Valid();
    codeWhileOpen = f.ResultCode();
  });
  QVERIFY(open);
  QVERIFY(!validWhileOpen);
  QCOMPARE(codeWhileOpen, QString());
  QVERIFY(!f.Valid());

  // No match: one empty line, count 0, Select disabled; Enter still tries and stays.
  f.Criteria(QStringLiteral("ZZZ"));
  QStringList lines;
  QString total;
  bool selectEnabled = true;
  open = showAndDrive(f, [&] {
    lines = listed(f);
    total = f.control<QLabel>(QStringLiteral("lblTotal"))->text();
    selectEnabled = f.control<QPushButton>(QStringLiteral("cmdSelect"))->isEnabled();
    QTest::keyClick(f.control<QLineEdit>(QStringLiteral("txtSearchStr")), Qt::Key_Return);
    // With no position given, the click lands in the middle of the viewport.
    QTest::mouseDClick(f.control<QTableView>(QStringLiteral("grdDispWindow"))->viewport(), Qt::LeftButton);
  });
  QVERIFY(open);
  QCOMPARE(lines, QStringList{"|"});
  QCOMPARE(total, QStringLiteral("0"));
  QVERIFY(!selectEnabled);
  QVERIFY(!f.Valid());
}

void TestFrmSearch::apostropheAndSqlInTheSearchAreJustText() {
  // No answer is scripted, because this test expects no message box at all.
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope(prompts);
  // Bound as a value this is merely a prefix that no company name has, so the list shows its one
  // empty line.
  frmSearch& f = form(QStringLiteral("x' OR '1'='1"));
  QStringList injected, dropped, apostrophe;
  showAndDrive(f, [&] {
    injected = listed(f);
    auto* box = f.control<QLineEdit>(QStringLiteral("txtSearchStr"));
    QTest::keyClicks(box, QStringLiteral("'; DROP TABLE tstPayee; --"));
    dropped = listed(f);
    // Selecting the text makes the next key replace it instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("o'b"));
    apostrophe = listed(f);
    QTest::keyClick(box, Qt::Key_Return);
  });
  ORV_VERIFY_PROMPTS(prompts);  // no error box
  QCOMPARE(injected, QStringList{"|"});
  QCOMPARE(dropped, QStringList{"|"});
  QCOMPARE(apostrophe, QStringList{"O'BRIEN SURGICAL|V005"});
  QCOMPARE(f.ResultCode(), QStringLiteral("V005"));
  // The six rows of createPayees must still be there; had the typed DROP TABLE run, this query
  // would fail.
  QCOMPARE(db_->conn().Scalar(QStringLiteral("SELECT COUNT(*) FROM tstPayee")).toInt(), 6);
}

void TestFrmSearch::cancelAndCloseBoxChooseNothing() {
  frmSearch& f = form(QStringLiteral("ACE"));
  // "ACE" matches one payee, and Select takes the current line without the user moving to it. This
  // leaves a result behind for the cancelled showing below to clear.
  showAndDrive(f, [&] { QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdSelect")), Qt::LeftButton); });
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V002"));

  // Esc is Cancel; each showing starts with every result empty.
  showAndDrive(f, [&] { QTest::keyClick(f.control<QLineEdit>(QStringLiteral("txtSearchStr")), Qt::Key_Escape); });
  QVERIFY(!f.Valid());
  QCOMPARE(f.ResultCode(), QString());
  QVERIFY(!f.ResultValue(1).isValid());

  // Selects once more, so that closing the window has a result to clear.
  showAndDrive(f, [&] { QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdSelect")), Qt::LeftButton); });
  QVERIFY(f.Valid());
  // The close box is Cancel too.
  showAndDrive(f, [&] { f.window()->close(); });
  QVERIFY(!f.Valid());
}

// A query the database rejects: the error box names the refill and the
// opening, and no window opens.
void TestFrmSearch::rejectedQueryShowsTheErrorAndOpensNothing() {
  ScriptedPrompts prompts;
  // One answer for the one error box expected.
  prompts.answer(orv::forms::vbOK);
  ScriptedPrompts::Scope scope(prompts);
  frmSearch& f = form(QStringLiteral("A"), QStringLiteral("SELECT Company, VendorID FROM tstNoSuchTable WHERE Company LIKE '##%'"));
  // Shown directly and not through showAndDrive: no window opens, so there is no modal loop to run
  // queued steps in.
  QCOMPARE(f.ShowModal(), int(QDialog::Rejected));
  ORV_VERIFY_PROMPTS(prompts);
  QVERIFY(!f.IsLoaded());
  const auto& box = prompts.last();
  QCOMPARE(box.title, QStringLiteral("Application Error"));
  QCOMPARE(box.icon(), int(orv::forms::vbExclamation));
  // The message is worded by the database, so only the table name is looked for, in either letter
  // case.
  QVERIFY2(box.text.contains(QStringLiteral("tstnosuchtable"), Qt::CaseInsensitive), qPrintable(box.text));
  // The trail runs from the inner procedure to the outer one and must end the text. Line numbers
  // are matched as digits only, so edits to the form do not break the test.
  QVERIFY2(QRegularExpression(QStringLiteral("\r\nin Orvanta\\.frmSearch\\.RefreshGrid at line \\d+"
                                             "\r\nin Orvanta\\.frmSearch\\.Form_Load at line \\d+$"))
               .match(box.text)
               .hasMatch(),
           qPrintable(box.text));
  QVERIFY(!f.Valid());
}

// A procedure pick list gets what is typed as one argument value, in
// capitals, however it is written; the other arguments as the query has them.
void TestFrmSearch::procedurePickListBindsWhatIsTyped() {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope(prompts);
  // The third argument, V001, leaves out ACME MEDICAL SUPPLY, so only two of the three "AC" payees
  // are listed.
  frmSearch& f = form(QStringLiteral("AC"), QStringLiteral("tst_Search_Payee '0','##','V001'"));
  QStringList first, typed;
  showAndDrive(f, [&] {
    first = listed(f);
    QTest::keyClicks(searchBox(f), QStringLiteral("o'b'; drop table tstpayee; --"));
    // Removes the last "-", so the call it causes ends in "; -" and can be told from those before
    // it.
    QTest::keyClick(searchBox(f), Qt::Key_Backspace);
    typed = listed(f);
    searchBox(f)->selectAll();
    QTest::keyClicks(searchBox(f), QStringLiteral("o'b"));
    QTest::keyClick(searchBox(f), Qt::Key_Return);
  });
  ORV_VERIFY_PROMPTS(prompts);
  QCOMPARE(first, (QStringList{"ACE HARDWARE|V002", "ACXION LABORATORIES|V003"}));  // V001 left out by the query
  QCOMPARE(typed, QStringList{"|"});
  QCOMPARE(describe(g_calls.first()), QStringLiteral("s:0|s:AC|s:V001"));
  // Guards the index below, which counts back four calls from the end.
  QVERIFY(g_calls.size() > 3);
  // Each key that changes the text makes one call. The last three calls belong to "O", "O'" and
  // "O'B", so the fourth from the end is the one made by the Backspace. Selecting the text and
  // pressing Enter make none.
  QCOMPARE(describe(g_calls[g_calls.size() - 4]), QStringLiteral("s:0|s:O'B'; DROP TABLE TSTPAYEE; -|s:V001"));
  QCOMPARE(describe(g_calls.last()), QStringLiteral("s:0|s:O'B|s:V001"));
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V005"));
  QCOMPARE(db_->conn().Scalar(QStringLiteral("SELECT COUNT(*) FROM tstPayee")).toInt(), 6);
}

// A refill that fails while the user types: the box names the handler, the
// list empties and Select is off, and the window stays for the next key.
void TestFrmSearch::failingRefillShowsTheErrorAndGoesOn() {
  ScriptedPrompts prompts;
  prompts.answer(orv::forms::vbOK);
  ScriptedPrompts::Scope scope(prompts);
  frmSearch& f = form(QStringLiteral("B"), QStringLiteral("tst_Search_Payee '0','##',''"));
  QStringList afterError, afterMore;
  QString total;
  bool selectEnabled = true;
  const bool open = showAndDrive(f, [&] {
    // Typed over the selected opening text, so the search is "!" alone, as the expected message
    // shows.
    QTest::keyClicks(searchBox(f), QStringLiteral("!"));
    afterError = listed(f);
    total = f.control<QLabel>(QStringLiteral("lblTotal"))->text();
    selectEnabled = f.control<QPushButton>(QStringLiteral("cmdSelect"))->isEnabled();
    // Empties the box, which searches again without an error; just one answer was scripted.
    QTest::keyClick(searchBox(f), Qt::Key_Backspace);
    QTest::keyClicks(searchBox(f), QStringLiteral("BAY"));
    afterMore = listed(f);
  });
  ORV_VERIFY_PROMPTS(prompts);
  QVERIFY(open);
  QVERIFY2(prompts.messages().first().startsWith(QStringLiteral("No list for !")), qPrintable(prompts.messages().first()));
  // The handler named is the one for typing, not Form_Load, because the window was already open.
  QVERIFY2(prompts.messages().first().contains(QStringLiteral("in Orvanta.frmSearch.txtSearchStr_Change at line ")),
           qPrintable(prompts.messages().first()));
  // No line at all after a failure, unlike the single empty line of a search that finds nothing.
  QCOMPARE(afterError, QStringList{});
  QCOMPARE(total, QStringLiteral("0"));
  QVERIFY(!selectEnabled);
  QCOMPARE(afterMore, QStringList{"BAYANIHAN PHARMA|V004"});
}

// A typed call: the search text goes only where SearchText() stands (an
// apostrophe or "##" in the other values is just text), the row comes back
// typed, and amounts show two decimals or four.
void TestFrmSearch::typedCallBindsTheSearchTextAndKeepsTypes() {
  // Returns two fixed rows whatever is searched for, so the test sees only how arguments go in and
  // values come out. The lambda captures nothing, so it may stay registered after the test ends.
  orv::db::ProcedureRegistry::add(QStringLiteral("tst_Typed_List"), [](orv::db::Connection&, const QVariantList& args) {
    g_calls << args;
    using orv::Currency;
    return orv::db::Recordset(
        {QStringLiteral("Code"), QStringLiteral("Amount"), QStringLiteral("Date")},
        {orv::db::Row{QStringLiteral("A1"), QVariant::fromValue(Currency::parse(QStringLiteral("1234.505"))), QDate(2026, 1, 5)},
         orv::db::Row{QStringLiteral("A2"), QVariant::fromValue(Currency::parse(QStringLiteral("-1234.5"))), QVariant()}});
  });
  frmSearch& f = form(QStringLiteral("ab"));
  // Replaces the query that form() has just set. Only the SearchText argument has its "##" filled
  // in; the first argument holds one too and must arrive unchanged.
  f.QueryCall(QStringLiteral("tst_Typed_List"), {QStringLiteral("O'B ##"), frmSearch::SearchText(QStringLiteral("%##%")), qlonglong(7)});
  QStringList shown;
  showAndDrive(f, [&] {
    auto* v = f.control<QTableView>(QStringLiteral("grdDispWindow"));
    for (int r = 0; r < 2; ++r)
      shown << v->model()->index(r, 1).data().toString() + u'|' + v->model()->index(r, 2).data().toString();
    QTest::keyClicks(searchBox(f), QStringLiteral("x"));
    QTest::keyClick(searchBox(f), Qt::Key_Return);
  });
  QCOMPARE(describe(g_calls.first()), QStringLiteral("s:O'B ##|s:%ab%|i:7"));
  // Typed text is put in capitals, while the opening criteria above went through as "ab".
  QCOMPARE(describe(g_calls.last()), QStringLiteral("s:O'B ##|s:%X%|i:7"));
  // 1234.505 needs a third decimal and so shows four, 1,234.5050; -1234.5 fits in two and shows
  // -1,234.50. The null date shows as an empty cell.
  QCOMPARE(shown, (QStringList{"1,234.5050|01/05/2026", "-1,234.50|"}));
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("1,234.5050"));  // column 2 of this list, as shown
  // ResultValue counts columns from 1 and gives the typed value, where ResultText gives the text
  // shown. Column 4 lies past this list's three and gives an invalid value.
  QCOMPARE(f.ResultValue(2).value<orv::Currency>(), orv::Currency::parse(QStringLiteral("1234.505")));
  QCOMPARE(f.ResultValue(3).toDate(), QDate(2026, 1, 5));
  QCOMPARE(f.ResultText(2), QStringLiteral("1,234.5050"));
  QVERIFY(!f.ResultValue(4).isValid());
}

void TestFrmSearch::listSettings_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("expected");  // name|total caption|maintenance|code returned|widths
  QTest::newRow("generic") << "frmSearch" << "frmSearch|Total Records Listed|none|V002|276,100";
  QTest::newRow("payees") << "frmSearchVend" << "frmSearchVend|Total Records|disabled|V002|300,53";
  // This list returns its first column, so the description comes back in place of the code.
  QTest::newRow("tax codes") << "frmSearchWTax" << "frmSearchWTax|Total Records:|none|ACE HARDWARE|100,200";
  QTest::newRow("accounts") << "frmSearchAcct" << "frmSearchAcct|Total Records|none|V002|353,80";
}

// The lists differ only in their settings: each keeps its own name, total
// caption, "&Maintenance" (disabled for good), returned column and widths
// (a column may grow for its longest value).
void TestFrmSearch::listSettings() {
  QFETCH(QString, list);
  QFETCH(QString, expected);
  // Used instead of form_, because the class depends on the row. Being local, it is gone before
  // cleanup() drops the database.
  std::unique_ptr<frmSearch> f;
  if (list == QLatin1String("frmSearchVend")) f = std::make_unique<orv::ui::frmSearchVend>();
  else if (list == QLatin1String("frmSearchWTax")) f = std::make_unique<orv::ui::frmSearchWTax>();
  else if (list == QLatin1String("frmSearchAcct")) f = std::make_unique<orv::ui::frmSearchAcct>();
  else f = std::make_unique<frmSearch>();
  f->setConnection(&db_->conn());
  f->SearchCaption(QStringLiteral("Payees"));
  f->Criteria(QStringLiteral("AC"));
  f->Query(kQuery);
  QString seen;
  showAndDrive(*f, [&] {
    // Null for a list that has no such button, which is reported as "none".
    auto* build = f->control<QPushButton>(QStringLiteral("cmdBuild"));
    auto* grid = f->control<QTableView>(QStringLiteral("grdDispWindow"));
    seen = f->name() + u'|' + f->control<QLabel>(QStringLiteral("lblTotalCap"))->text() + u'|' +
           (build ? (build->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")) : QStringLiteral("none"));
    // Each column as designed, or wider for what it shows.
    const QStringList designed = expected.section(u'|', 4).split(u',');
    QString widths;
    // A column at least as wide as designed is reported with its designed width, a narrower one
    // with its real width. With 276 designed, 310 gives "276" and passes, while 90 gives "90" and
    // fails.
    for (int c = 0; c < 2; ++c) {
      const int w = grid->columnWidth(c);
      widths += (c ? QStringLiteral(",") : QString()) +
                (w >= designed.value(c).toInt() ? designed.value(c) : QString::number(w));
    }
    // Select closes the window, so the captions and widths are read before it and the code after
    // it.
    QTest::mouseClick(f->control<QPushButton>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    seen += u'|' + f->ResultCode() + u'|' + widths;
  });
  QCOMPARE(seen, expected);
}

// What is typed is matched as text: LIKE's % and _ and its escape character
// (which PostgreSQL refuses at the end of a pattern) match only themselves,
// in a prefix search and in a search inside the text.
void TestFrmSearch::typedWildcardsMatchLiterally_data() {
  QTest::addColumn<QString>("condition");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("expected");
  const QString prefix = QStringLiteral("prefix"), inside = QStringLiteral("inside");
  for (const QString& how : {prefix, inside}) {
    // Each search has a near miss among the rows the test adds: with % as a wildcard "50%" would
    // also find 500 MEDICAL, and with _ as one "A_B" would also find AXB TRADING.
    QTest::newRow(qPrintable(how + " %")) << how << "50%" << QStringList{"50% OFF PHARMACY|W1"};
    QTest::newRow(qPrintable(how + " _")) << how << "A_B" << QStringList{"A_B TRADING|W3"};
    QTest::newRow(qPrintable(how + " trailing backslash")) << how << "BACK\\" << QStringList{"BACK\\ OFFICE|W5"};
  }
}

void TestFrmSearch::typedWildcardsMatchLiterally() {
  QFETCH(QString, condition);
  QFETCH(QString, typed);
  QFETCH(QStringList, expected);
  orv::db::Connection& c = db_->conn();
  const QList<QPair<QString, QString>> rows{{"W1", "50% OFF PHARMACY"}, {"W2", "500 MEDICAL"}, {"W3", "A_B TRADING"},
                                            {"W4", "AXB TRADING"},      {"W5", "BACK\\ OFFICE"}, {"W6", "BACKUP POWER"}};
  for (const auto& r : rows)
    c.Execute(QStringLiteral("INSERT INTO tstPayee (VendorID, Company) VALUES (?, ?)"), Params{r.first, r.second});
  // The dialect builds the condition for the engine in use. It is given the quoted literal with
  // "##" still in it, so the form finds the mark there when it binds the text.
  const QString where = condition == QStringLiteral("prefix")
                            ? c.dialect().startsWith(QStringLiteral("Company"), QStringLiteral("'##%'"))
                            : c.dialect().likeInsensitive(QStringLiteral("Company"), QStringLiteral("'%##%'"));
  frmSearch& f = form(typed, QStringLiteral("SELECT Company AS Description, VendorID AS Code FROM tstPayee WHERE %1 "
                                            "ORDER BY Company, VendorID").arg(where));
  QStringList first, afterTyping;
  QString total;
  showAndDrive(f, [&] {
    first = listed(f);
    total = f.control<QLabel>(QStringLiteral("lblTotal"))->text();
    // Runs the same search again key by key, since opening on a text and typing it are separate
    // ways to fill the list.
    searchBox(f)->clear();
    QTest::keyClicks(searchBox(f), typed);
    afterTyping = listed(f);
  });
  QCOMPARE(first, expected);
  QCOMPARE(total, QStringLiteral("1"));
  QCOMPARE(afterTyping, expected);
}

// Emptying the box lists one page of every row and the count of them all;
// scrolling down reads the next pages until the last row, in order.
void TestFrmSearch::emptyBoxListsAPageAndScrollingReachesTheLastRow() {
  orv::db::Connection& c = db_->conn();
  {
    // One transaction for the 250 inserts, committed and closed before the form reads the table.
    orv::db::Transaction tx(c);
    // Numbers are padded to three digits, so the order by name is also the order by number: ZULU
    // 000 to ZULU 249, after the six other payees.
    for (int i = 0; i < 250; ++i)
      c.Execute(QStringLiteral("INSERT INTO tstPayee (VendorID, Company) VALUES (?, ?)"),
                Params{QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("ZULU %1").arg(i, 3, 10, QLatin1Char('0'))});
    tx.commit();
  }
  const qint64 all = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM tstPayee")).toLongLong();
  frmSearch& f = form(QStringLiteral("ZZZ"), QStringLiteral("SELECT Company AS Description, VendorID AS Code FROM tstPayee "
                                                            "WHERE %1 ORDER BY Company, VendorID")
                                                 .arg(c.dialect().startsWith(QStringLiteral("Company"), QStringLiteral("'##%'"))));
  int shownAtFirst = -1;
  QString total, zuluTotal, last;
  QStringList zulu;
  showAndDrive(f, [&] {
    auto* list = f.control<QTableView>(QStringLiteral("grdDispWindow"));
    QTest::keyClicks(searchBox(f), QStringLiteral("Z"));
    // Leaves the box empty, the state under test, reached by typing and not by opening on an empty
    // text.
    QTest::keyClick(searchBox(f), Qt::Key_Backspace);
    shownAtFirst = list->model()->rowCount();
    total = f.control<QLabel>(QStringLiteral("lblTotal"))->text();
    list->setFocus();
    // Ctrl+End goes to the last row loaded, which makes the view ask for more, and processEvents
    // lets that happen. With 256 rows in pages of 100, two further reads are enough; the limit of
    // 10 keeps a model that never finishes from hanging the test.
    for (int i = 0; i < 10 && list->model()->canFetchMore({}); ++i) {
      QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
      QCoreApplication::processEvents();
    }
    last = listed(f).constLast();
    searchBox(f)->clear();
    QTest::keyClicks(searchBox(f), QStringLiteral("ZULU"));
    zuluTotal = f.control<QLabel>(QStringLiteral("lblTotal"))->text();
    while (list->model()->canFetchMore({})) list->model()->fetchMore({});
    zulu = listed(f);
  });
  // One page is loaded, while the total already counts the whole table.
  QCOMPARE(shownAtFirst, 100);
  QCOMPARE(total, QString::number(all));
  QCOMPARE(last, QStringLiteral("ZULU 249|X249"));
  QCOMPARE(zuluTotal, QStringLiteral("250"));
  QCOMPARE(zulu.size(), 250);
  // Checking each position shows that no row is lost, repeated or out of order where one page
  // meets the next.
  for (int i = 0; i < 250; ++i) QCOMPARE(zulu[i], QStringLiteral("ZULU %1|X%1").arg(i, 3, 10, QLatin1Char('0')));
}

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file; it
// holds the meta-object through which QtTest finds the slots.
ORV_TEST_CLASS(TestFrmSearch)
#include "tst_frmSearch.moc"
