/*
 * Drives the grid and text export windows by clicking their own buttons, with the file choices and
 * message answers planned ahead, then compares what they say and the bytes they write. Rows go
 * into a table made anew for each test and reach a window through a procedure registered once by
 * name, whose argument is the lowest id to show. Prompts must be planned before the window opens,
 * and cleared between two runs in one test so that the message checks start at the first message
 * of the later run.
 */
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/Procedures.h"
#include "ui/dialogs/frmExport.h"

using orv::db::Params;
using orv::forms::instance;
using orv::reports::ExportQuery;
using orv::test::click;
using orv::test::drive;
using orv::test::find;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;
using orv::ui::dialogs::frmExportGrid;
using orv::ui::dialogs::frmExportTextFile;

namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// The export rows as the remittance procedure would give them.
void registerRows() {
  // The connection comes in as an argument, so one registration serves the new database of each
  // test. ORDER BY fixes the row order, which the byte comparisons rely on.
  orv::db::ProcedureRegistry::add(QStringLiteral("tst_ExportRows"), [](orv::db::Connection& c, const QVariantList& args) {
    return c.OpenRecordset(QStringLiteral("SELECT id, name, amount, code FROM tstExport WHERE id >= ? ORDER BY id"),
                           Params{orv::db::arg(args, 0)});
  });
}

}  // namespace

class TestExports : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ScriptedPrompts> prompts_;
  // Built on a reference to *prompts_, so it is made after the prompts and reset before them.
  std::unique_ptr<ScriptedPrompts::Scope> scope_;
  std::unique_ptr<QTemporaryDir> dir_;

  // A default QVariant() stores Null. The amount is a whole number of ten-thousandths when it is
  // exported as money: 12500000 becomes 1250.00.
  void row(int id, const QVariant& name, const QVariant& amount, const QVariant& code) {
    db_->conn().Execute(QStringLiteral("INSERT INTO tstExport (id, name, amount, code) VALUES (?, ?, ?, ?)"),
                        Params{id, name, amount, code});
  }
  QString path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }

  // Opens the grid window over the rows from `from` on and saves as the
  // prompts are planned; the window is closed afterwards.
  void saveGrid(int from, const std::function<void(QWidget*)>& more = {}) {
    drive(
        [&](QWidget* w) {
          click(find<QPushButton>(w, QStringLiteral("cmdSaveAs")));
          // Runs after the save and before the close, so a check here sees the window as the save
          // left it.
          if (more) more(w);
          click(find<QPushButton>(w, QStringLiteral("cmdClose")));
        },
        [&] {
          // The last list names the columns to write as money. textFile passes no such list, and
          // its amount 7 comes out as a plain 7.
          return instance<frmExportGrid>().ShowDialog(QStringLiteral("Bank Remittance Export"),
                                                      ExportQuery::call(QStringLiteral("tst_ExportRows"), {from}, {"amount"}));
        });
  }

 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    registerRows();
  }
  void init() {
    db_ = std::make_unique<TestDatabase>();
    // The connection is shared by the whole program, so it is set before a window can open and
    // taken back in cleanup before the database goes.
    orv::db::setDBConnection(&db_->conn());
    db_->conn().Execute(QStringLiteral("CREATE TABLE tstExport (id INTEGER, name TEXT, amount BIGINT, code TEXT)"));
    prompts_ = std::make_unique<ScriptedPrompts>();
    scope_ = std::make_unique<ScriptedPrompts::Scope>(*prompts_);
    dir_ = std::make_unique<QTemporaryDir>();
  }
  void cleanup() {
    // Has to come first, while the planned prompts still exist to be checked.
    ORV_VERIFY_PROMPTS(*prompts_);
    scope_.reset();
    prompts_.reset();
    orv::db::setDBConnection(nullptr);
    db_.reset();
  }

  // The CSV file: heading, quoting, amounts, Null, Windows-1252, no final
  // line end; the grid shows the same rows read-only.
  void csvFile() {
    row(1, QStringLiteral("Acme, Inc."), 12500000, QStringLiteral("000123"));
    row(2, QStringLiteral("He said \"hi\""), QVariant(), QString::fromUtf8("Peña"));
    row(3, QStringLiteral("two\r\nlines"), 0, QVariant());
    const QString file = path("out.csv");
    prompts_->saveAs(file).answer(orv::forms::vbOK);
    saveGrid(1, [](QWidget* w) {
      auto* grid = find<QTableView>(w, QStringLiteral("grdData"));
      QCOMPARE(grid->model()->rowCount(), 3);
      QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
      QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
      QCOMPARE(find<QLabel>(w, QStringLiteral("lblReportCaption"))->text(), QStringLiteral("Bank Remittance Export"));
    });
    QCOMPARE(prompts_->messages(), QStringList{QStringLiteral("You saved the data into ") + file});
    // Text is quoted with inner quotes doubled, and Null is an empty field without quotes, so row
    // 3 ends on its comma. The literal is split after \xF1 because the "a" would otherwise be read
    // as a further hex digit.
    QCOMPARE(contents(file), QByteArray("\"id\",\"name\",\"amount\",\"code\"\r\n"
                                        "1,\"Acme, Inc.\",1250.00,\"000123\"\r\n"
                                        "2,\"He said \"\"hi\"\"\",,\"Pe\xF1" "a\"\r\n"
                                        "3,\"two\r\nlines\",0.00,"));
  }

  // A character Windows-1252 cannot hold, a folder that is gone: a message
  // naming where, no file, the window stays.
  void csvRefused() {
    row(1, QStringLiteral("ok"), 1, QStringLiteral("a"));
    row(2, QString::fromUtf8("Ωmega"), 1, QStringLiteral("b"));
    const QString file = path("bad.csv");
    prompts_->saveAs(file).answer(orv::forms::vbOK);
    saveGrid(1);
    QVERIFY(prompts_->messages().value(0).contains(QStringLiteral("line 3, column 4")));
    QVERIFY(!QFile::exists(file));

    prompts_->clear();
    const QString gone = path("gone/out.csv");
    prompts_->saveAs(gone).answer(orv::forms::vbOK);
    saveGrid(1, [](QWidget* w) { QVERIFY(w->isVisible()); });
    QVERIFY(prompts_->messages().value(0).contains(gone));
    QVERIFY(!QFile::exists(gone));
  }

  // Cancel writes nothing; an existing file is replaced only on Yes.
  void csvCancelAndReplace() {
    row(5, QStringLiteral("x"), 1, QStringLiteral("y"));
    // An empty path plays the user cancelling the file choice; the OK then answers the "Dialog
    // Cancelled" message.
    prompts_->saveAs(QString()).answer(orv::forms::vbOK);
    saveGrid(1);
    QCOMPARE(prompts_->messages(), QStringList{QStringLiteral("Dialog Cancelled")});

    const QString file = path("old.csv");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    prompts_->clear();
    prompts_->saveAs(file).answer(orv::forms::vbNo);
    saveGrid(1);
    QCOMPARE(prompts_->messages(), QStringList{QStringLiteral("old.csv already exists.\r\nDo you want to replace it?")});
    QCOMPARE(contents(file), QByteArray("old"));
    prompts_->clear();
    // Two answers in the order they are asked for: Yes to the replacement, then OK to the message
    // that the data was saved.
    prompts_->saveAs(file).answer(orv::forms::vbYes).answer(orv::forms::vbOK);
    saveGrid(1);
    // The stored 1 is one ten-thousandth and needs all four decimals, whereas 12500000 in csvFile
    // shows just two.
    QCOMPARE(contents(file), QByteArray("\"id\",\"name\",\"amount\",\"code\"\r\n5,\"x\",0.0001,\"y\""));
  }

  // The text file: fields joined with nothing, CR LF after every line, Null
  // empty; its own overwrite question; nothing to save without rows.
  void textFile() {
    row(1, QStringLiteral("H1601E"), QVariant(), QStringLiteral("2024"));
    row(2, QStringLiteral("D,x"), 7, QVariant());
    const QString file = path("0001601E.dat");
    auto show = [&](int from, const std::function<void(QWidget*)>& user) {
      drive(
          [&](QWidget* w) {
            user(w);
            click(find<QPushButton>(w, QStringLiteral("cmdClose")));
          },
          [&] {
            // The second argument is the file name to propose; the check on defaultValue below
            // finds it at the end of the path offered.
            return instance<frmExportTextFile>().ShowDialog(ExportQuery::call(QStringLiteral("tst_ExportRows"), {from}),
                                                            QStringLiteral("0001601E.dat"));
          });
    };
    prompts_->saveAs(file).answer(orv::forms::vbOK);
    show(1, [](QWidget* w) {
      auto* text = find<QPlainTextEdit>(w, QStringLiteral("txtData"));
      QVERIFY(text->isReadOnly());
      QVERIFY(text->toPlainText().startsWith(QStringLiteral("1H1601E2024")));
      click(find<QPushButton>(w, QStringLiteral("cmdDownload")));
    });
    QVERIFY(prompts_->seen().first().defaultValue.endsWith(QStringLiteral("0001601E.dat")));
    QCOMPARE(prompts_->messages(), QStringList{QStringLiteral("The report has been saved to ") + file + u'.'});
    // Fields are neither quoted nor separated: 2, "D,x", 7 and Null give 2D,x7.
    QCOMPARE(contents(file), QByteArray("1H1601E2024\r\n2D,x7\r\n"));

    prompts_->clear();
    prompts_->saveAs(file).answer(orv::forms::vbNo);
    // Starts at row 2, so a replaced file would hold one line. Finding both lines afterwards
    // proves that No kept the old file.
    show(2, [](QWidget* w) { click(find<QPushButton>(w, QStringLiteral("cmdDownload"))); });
    QCOMPARE(prompts_->last().style,
             int(orv::forms::vbYesNo + orv::forms::vbQuestion + orv::forms::vbDefaultButton2));
    QCOMPARE(contents(file), QByteArray("1H1601E2024\r\n2D,x7\r\n"));

    prompts_->clear();
    // No answer is planned, because this window, unlike the grid, says nothing after a cancel.
    prompts_->saveAs(QString());
    show(1, [](QWidget* w) { click(find<QPushButton>(w, QStringLiteral("cmdDownload"))); });
    QVERIFY(prompts_->messages().isEmpty());  // cancelled: nothing more

    prompts_->clear();
    // Only an answer is planned and no file choice: with no rows from id 9 on, the message comes
    // instead of the file prompt.
    prompts_->answer(orv::forms::vbOK);
    show(9, [](QWidget* w) {
      QCOMPARE(find<QPlainTextEdit>(w, QStringLiteral("txtData"))->toPlainText(), QString());
      click(find<QPushButton>(w, QStringLiteral("cmdDownload")));
    });
    QCOMPARE(prompts_->messages(), QStringList{QStringLiteral("There is nothing to save.")});
  }
};

ORV_TEST_CLASS(TestExports)
#include "tst_exports.moc"
