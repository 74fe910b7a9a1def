#include <QtTest>
#include <QtWidgets>
#include <functional>

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "ui/frmSearch.h"

using orv::db::Params;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;
using orv::ui::frmSearch;

namespace {

const QString kQuery = QStringLiteral(
    "SELECT Company AS Description, VendorID AS Code FROM tstPayee WHERE Company LIKE '##%' ORDER BY Company");

// A few payees, in a table of the test's own.
void createPayees(orv::db::Connection& c) {
  const QString text = c.isPostgres() ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
  c.Execute(QStringLiteral("CREATE TABLE tstPayee (VendorID %1 NOT NULL, Company %1)").arg(text));
  const QList<QPair<QString, QString>> rows{{"V001", "ACME MEDICAL SUPPLY"}, {"V002", "ACE HARDWARE"},
                                            {"V003", "ACXION LABORATORIES"}, {"V004", "BAYANIHAN PHARMA"},
                                            {"V005", "O'BRIEN SURGICAL"},     {"", "NO CODE TRADING"}};
  for (const auto& r : rows)
    c.Execute(QStringLiteral("INSERT INTO tstPayee (VendorID, Company) VALUES (?, ?)"), Params{r.first, r.second});
  c.Execute(QStringLiteral("UPDATE SYS SET Company = ?"), Params{QStringLiteral("St. Raphael's Hospital")});
}

template <class T>
T* part(frmSearch& f, const char* name) {
  return f.findChild<T*>(QLatin1String(name));
}

QStringList listed(frmSearch& f) {
  auto* v = part<QTableView>(f, "grdDispWindow");
  QStringList out;
  for (int r = 0; r < v->model()->rowCount(); ++r)
    out << v->model()->index(r, 0).data().toString() + u'|' + v->model()->index(r, 1).data().toString();
  return out;
}

// Shows the pick list modally and drives it as the user would; a window the
// user left open is closed with Cancel afterwards. True when it was left open.
bool showAndDrive(frmSearch& f, const std::function<void()>& user) {
  bool leftOpen = false;
  QTimer::singleShot(0, &f, [&] {
    if (!QTest::qWaitForWindowActive(&f)) qWarning("pick list not active");
    user();
    leftOpen = f.isVisible();
    if (leftOpen) QTest::mouseClick(part<QPushButton>(f, "cmdCancel"), Qt::LeftButton);
  });
  f.Show();
  return leftOpen;
}

}  // namespace

class TestFrmSearch : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    // The program's one instance lives until the application goes.
    QCOMPARE(&frmSearch::instance(), &frmSearch::instance());
  }
  void init();
  void cleanup();
  void searchTextIsBound_data();
  void searchTextIsBound();
  void opensOnCriteriaAndRefillsAsTheUserTypes();
  void movingInTheListShowsTheDescriptionWithoutRefill();
  void enterAndDoubleClickSelect();
  void selectNeedsACode();
  void apostropheAndSqlInTheSearchAreJustText();
  void cancelAndCloseBoxChooseNothing();
  void rejectedQueryShowsTheErrorAndGoesOn();

 private:
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<frmSearch> form_;

  frmSearch& form(const QString& criteria, const QString& query = kQuery) {
    form_->SearchCaption(QStringLiteral("Payees"));
    form_->Criteria(criteria);
    form_->Query(query);
    return *form_;
  }
};

void TestFrmSearch::init() {
  db_ = std::make_unique<TestDatabase>(TestDatabase::Schema);
  createPayees(db_->conn());
  form_ = std::make_unique<frmSearch>();
  form_->setConnection(&db_->conn());
}

void TestFrmSearch::cleanup() {
  form_.reset();
  db_.reset();
}

void TestFrmSearch::searchTextIsBound_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QStringList>("values");
  const QString t = QStringLiteral("O'B");
  QTest::newRow("prefix literal") << "WHERE a LIKE '##%'" << "WHERE a LIKE ?" << QStringList{"O'B%"};
  QTest::newRow("inside literal") << "WHERE a LIKE '%##%' OR b = '##'" << "WHERE a LIKE ? OR b = ?"
                                  << QStringList{"%O'B%", "O'B"};
  QTest::newRow("twice in one literal") << "x = '##-##'" << "x = ?" << QStringList{"O'B-O'B"};
  QTest::newRow("doubled apostrophes kept") << "x = 'it''s ##' AND y = 'it''s'" << "x = ? AND y = 'it''s'"
                                            << QStringList{"it's O'B"};
  QTest::newRow("bare mark") << "x LIKE ## || '%'" << "x LIKE ? || '%'" << QStringList{"O'B"};
  QTest::newRow("quoted name untouched") << "SELECT \"a##\" FROM t" << "SELECT \"a##\" FROM t" << QStringList{};
  QTest::newRow("no mark") << "SELECT 1" << "SELECT 1" << QStringList{};
}

void TestFrmSearch::searchTextIsBound() {
  QFETCH(QString, query);
  QFETCH(QString, sql);
  QFETCH(QStringList, values);
  const auto b = frmSearch::bindSearchText(query, QStringLiteral("O'B"));
  QCOMPARE(b.sql, sql);
  QStringList bound;
  for (const QVariant& v : b.params.positional()) bound << v.toString();
  QCOMPARE(bound, values);
}

void TestFrmSearch::opensOnCriteriaAndRefillsAsTheUserTypes() {
  frmSearch& f = form(QStringLiteral("AC"));
  QStringList first, afterX, afterBackspace;
  QString box, boxTyped, selected, total;
  QStringList labels;
  showAndDrive(f, [&] {
    labels = QStringList{f.windowTitle(), part<QLabel>(f, "lblSTitle")->text(),
                         part<QLabel>(f, "lblHospital")->text(), part<QGroupBox>(f, "fraDispWinFrame")->title()};
    first = listed(f);
    total = part<QLabel>(f, "lblTotal")->text();
    auto* box1 = part<QLineEdit>(f, "txtSearchStr");
    box = box1->text();
    selected = box1->selectedText();
    // The opening text is all selected: typing replaces it.
    QTest::keyClicks(box1, QStringLiteral("acx"));
    boxTyped = box1->text();
    afterX = listed(f);
    QTest::keyClick(box1, Qt::Key_Backspace);
    afterBackspace = listed(f);
    QTest::keyClick(box1, Qt::Key_Return);
  });
  QCOMPARE(labels, (QStringList{"Payees", "Payees", "St. Raphael's Hospital", "Records List"}));
  QCOMPARE(first, (QStringList{"ACE HARDWARE|V002", "ACME MEDICAL SUPPLY|V001", "ACXION LABORATORIES|V003"}));
  QCOMPARE(total, QStringLiteral("3"));
  QCOMPARE(box, QStringLiteral("ACE HARDWARE"));
  QCOMPARE(selected, box);
  QCOMPARE(boxTyped, QStringLiteral("ACX"));
  QCOMPARE(afterX, QStringList{"ACXION LABORATORIES|V003"});
  QCOMPARE(afterBackspace, first);
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V002"));
}

void TestFrmSearch::movingInTheListShowsTheDescriptionWithoutRefill() {
  frmSearch& f = form(QStringLiteral("AC"));
  QString boxAfterMove;
  QStringList listAfterMove;
  bool listFocused = false;
  showAndDrive(f, [&] {
    auto* box = part<QLineEdit>(f, "txtSearchStr");
    auto* list = part<QTableView>(f, "grdDispWindow");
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
  QCOMPARE(listAfterMove.size(), 3);
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V003"));
}

void TestFrmSearch::enterAndDoubleClickSelect() {
  frmSearch& f = form(QStringLiteral("B"));
  showAndDrive(f, [&] {
    auto* list = part<QTableView>(f, "grdDispWindow");
    const QRect r = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
  });
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V004"));
}

void TestFrmSearch::selectNeedsACode() {
  // A line without a code: Select leaves the window open and chooses nothing.
  frmSearch& f = form(QStringLiteral("NO CODE"));
  bool validWhileOpen = true;
  QString codeWhileOpen = QStringLiteral("unset");
  bool open = showAndDrive(f, [&] {
    QTest::keyClick(part<QLineEdit>(f, "txtSearchStr"), Qt::Key_Return);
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
    total = part<QLabel>(f, "lblTotal")->text();
    selectEnabled = part<QPushButton>(f, "cmdSelect")->isEnabled();
    QTest::keyClick(part<QLineEdit>(f, "txtSearchStr"), Qt::Key_Return);
    QTest::mouseDClick(part<QTableView>(f, "grdDispWindow")->viewport(), Qt::LeftButton);
  });
  QVERIFY(open);
  QCOMPARE(lines, QStringList{"|"});
  QCOMPARE(total, QStringLiteral("0"));
  QVERIFY(!selectEnabled);
  QVERIFY(!f.Valid());
}

void TestFrmSearch::apostropheAndSqlInTheSearchAreJustText() {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope(prompts);
  frmSearch& f = form(QStringLiteral("x' OR '1'='1"));
  QStringList injected, dropped, apostrophe;
  showAndDrive(f, [&] {
    injected = listed(f);
    auto* box = part<QLineEdit>(f, "txtSearchStr");
    QTest::keyClicks(box, QStringLiteral("'; DROP TABLE tstPayee; --"));
    dropped = listed(f);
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
  QCOMPARE(db_->conn().Scalar(QStringLiteral("SELECT COUNT(*) FROM tstPayee")).toInt(), 6);
}

void TestFrmSearch::cancelAndCloseBoxChooseNothing() {
  frmSearch& f = form(QStringLiteral("ACE"));
  showAndDrive(f, [&] { QTest::mouseClick(part<QPushButton>(f, "cmdSelect"), Qt::LeftButton); });
  QVERIFY(f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V002"));

  // Esc is Cancel; the code of the earlier pick stays, but nothing is valid.
  showAndDrive(f, [&] { QTest::keyClick(part<QLineEdit>(f, "txtSearchStr"), Qt::Key_Escape); });
  QVERIFY(!f.Valid());
  QCOMPARE(f.ResultCode(), QStringLiteral("V002"));

  showAndDrive(f, [&] { QTest::mouseClick(part<QPushButton>(f, "cmdSelect"), Qt::LeftButton); });
  QVERIFY(f.Valid());
  // The close box is Cancel too.
  showAndDrive(f, [&] { f.close(); });
  QVERIFY(!f.Valid());
}

void TestFrmSearch::rejectedQueryShowsTheErrorAndGoesOn() {
  ScriptedPrompts prompts;
  prompts.answer(orv::forms::vbOK);
  ScriptedPrompts::Scope scope(prompts);
  frmSearch& f = form(QStringLiteral("A"), QStringLiteral("SELECT Company, VendorID FROM tstNoSuchTable WHERE Company LIKE '##%'"));
  bool open = showAndDrive(f, [] {});
  ORV_VERIFY_PROMPTS(prompts);
  QVERIFY(open);
  const auto& box = prompts.last();
  QCOMPARE(box.title, QStringLiteral("Application Error"));
  QCOMPARE(box.icon(), int(orv::forms::vbExclamation));
  QVERIFY2(box.text.contains(QStringLiteral("tstnosuchtable"), Qt::CaseInsensitive), qPrintable(box.text));
  QVERIFY2(QRegularExpression(QStringLiteral("\r\nin Orvanta\\.frmSearch\\.RefreshGrid at line \\d+$"))
               .match(box.text)
               .hasMatch(),
           qPrintable(box.text));
  QVERIFY(!f.Valid());
}

ORV_TEST_CLASS(TestFrmSearch)
#include "tst_frmSearch.moc"
