// The selection dialogs over large tables, on the engine ORVANTA_TEST_ENGINE
// names (sqlite by default; postgres with ORVANTA_TEST_PG): with 1,000,000
// checks over 5 banks, the bank look-up of a code with its last issued check
// and the range dialog's test of a typed check number; with 100,000 rows,
// the two export windows shown and saved. Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "bank/clsBank.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "ui/dialogs/frmExport.h"
#include "ui/dialogs/frmSelectRange.h"

using orv::db::Params;

namespace {

constexpr int kBanks = 5;
constexpr int kChecks = 1000000;
constexpr int kExportRows = 100000;

double ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

struct Times {
  QList<double> v;
  void add(double x) { v << x; }
  double median() {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
  }
  double worst() const { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

// A series of numbers 0 … n-1, made inside the server.
QString series(orv::db::Connection& c, int n) {
  return c.isPostgres() ? QStringLiteral("SELECT i FROM generate_series(0, %1) AS g(i)").arg(n - 1)
                        : QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < %1)"
                                         " SELECT i FROM g")
                              .arg(n - 1);
}

// 1,000,000 checks, 200,000 a bank, numbered from 1 in six or seven digits
// (so the last ones pass 999999 into 1000000 and on); one in a hundred
// cancelled, one in a thousand unnumbered.
void fillChecks(orv::db::Connection& c) {
  for (int b = 1; b <= kBanks; ++b)
    c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                             " VALUES (?, ?, ?, 'A', '', 0)"),
              Params{b, QStringLiteral("BANK %1 CURRENT ACCOUNT").arg(b), QStringLiteral("101%1").arg(b)});
  const QString banks = QString::number(kBanks);
  // At least six digits; lpad alone would cut 1000000 to six.
  const QString n = QStringLiteral("CAST(800001 + i / ") + banks + QStringLiteral(" AS text)");
  const QString number = c.isPostgres() ? QStringLiteral("lpad(%1, greatest(6, length(%1)), '0')").arg(n)
                                        : QStringLiteral("printf('%06d', 800001 + i / ") + banks + u')';
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, Cancelled)"
                           " SELECT 'CV-' || CAST(i AS text), '101', CASE WHEN i % 1000 = 7 THEN '' ELSE ") +
            number + QStringLiteral(" END, NULL, 'PAYEE', 10000000, 1 + i % ") + banks +
            QStringLiteral(", '202401', CASE WHEN i % 100 = 3 THEN 1 ELSE 0 END FROM (") + series(c, kChecks) +
            QStringLiteral(") s"));
}

void fillExportRows(orv::db::Connection& c) {
  c.Execute(QStringLiteral("CREATE TABLE benchExport (id INTEGER, name TEXT, amount BIGINT, code TEXT, memo TEXT)"));
  c.Execute(QStringLiteral("INSERT INTO benchExport (id, name, amount, code, memo)"
                           " SELECT i, 'PAYEE ' || CAST(i AS text) || ', INC.', 12500000 + i, '000' || CAST(i % 1000 AS text),"
                           " 'Remittance for the month of January' FROM (") +
            series(c, kExportRows) + QStringLiteral(") s"));
  orv::db::ProcedureRegistry::add(QStringLiteral("bench_ExportRows"), [](orv::db::Connection& conn, const QVariantList&) {
    return conn.OpenRecordset(QStringLiteral("SELECT id, name, amount, code, memo FROM benchExport ORDER BY id"));
  });
}

void bankLookUp() {
  Times times;
  QString last;
  for (int round = 0; round < 20; ++round) {
    orv::bank::clsBank bank;
    QElapsedTimer t;
    t.start();
    if (!bank.Validate(QString::number(1 + round % kBanks))) std::printf("bank %d not found\n", 1 + round % kBanks);
    times.add(ms(t));
    last = bank.LastIssuedCheck();
  }
  std::printf("clsBank::Validate of a code with its last check (%s): median %.1f ms, worst %.1f ms\n", qPrintable(last),
              times.median(), times.worst());
  // The last check's plan: the statement of fn_GetLastIssuedCheck for bank
  // 3, run unprepared (PostgreSQL prepares no EXPLAIN).
  auto& c = orv::db::DBConnection();
  const QString number = QStringLiteral("CheckNo");
  QSqlQuery q(c.qt());
  if (q.exec((c.isPostgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) +
             QStringLiteral("SELECT CheckNo FROM CHECKS WHERE BankID = 3 AND ") + orv::schema::digitsOnly(number, c.engine()) +
             QStringLiteral(" ORDER BY ") + orv::schema::valueOrderKeys(number).join(QStringLiteral(" DESC, ")) +
             QStringLiteral(" DESC LIMIT 1")))
    while (q.next()) std::printf("  plan: %s\n", qPrintable(q.value(q.record().count() - 1).toString()));
}

// The range dialog of check numbers: a number typed into "From", then Tab,
// which looks it up before the focus moves on.
void rangeCheckNumber() {
  Times times;
  orv::test::whenModal([&](QWidget* w) {
    auto* from = w->findChild<QLineEdit*>(QStringLiteral("txtAPV(0)"));
    auto* to = w->findChild<QLineEdit*>(QStringLiteral("txtAPV(1)"));
    to->setText(QStringLiteral("1000000"));  // a check on file, after every number typed
    for (int i = 0; i < 30; ++i) {
      from->setFocus();
      from->clear();
      QTest::keyClicks(from, QStringLiteral("%1").arg(800001 + (i * 6607) % (kChecks / kBanks), 6, 10, QLatin1Char('0')));
      QElapsedTimer t;
      t.start();
      QTest::keyClick(from, Qt::Key_Tab);
      times.add(ms(t));
      if (!to->hasFocus()) std::printf("the number typed was refused\n");
    }
    w->close();
  });
  int kind = 2;
  QString from, to;
  orv::forms::instance<orv::ui::dialogs::frmSelectRange>().ShowDialog(kind, from, to);
  std::printf("range dialog, typed check number looked up on Tab: median %.2f ms, worst %.2f ms\n", times.median(),
              times.worst());
}

// Shows an export window over the rows and saves its file; the time until
// the window is up, and the time of the save.
template <class Show>
void exportWindow(const char* what, const char* saveButton, orv::test::ScriptedPrompts& prompts, const QString& file,
                  Show show) {
  for (int round = 0; round < 3; ++round) {
    QFile::remove(file);
    prompts.clear();
    prompts.saveAs(file).answer(orv::forms::vbOK);
    double shown = 0, saved = 0;
    QElapsedTimer t;
    orv::test::whenModal(
        [&](QWidget* w) {
          shown = ms(t);
          QElapsedTimer s;
          s.start();
          QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(saveButton)), Qt::LeftButton);
          saved = ms(s);
          QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        },
        60000);
    t.start();
    show();
    std::printf("%s, %d rows: shown %.0f ms, saved %.0f ms (%lld bytes)\n", what, kExportRows, shown, saved,
                qint64(QFileInfo(file).size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Headless, as every bench runs: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  orv::db::setDBConnection(&db.conn());
  auto& c = db.conn();
  std::printf("engine: %s\n", qPrintable(orv::test::engineName()));
  QElapsedTimer t;
  t.start();
  fillChecks(c);
  fillExportRows(c);
  c.Execute(QStringLiteral("ANALYZE"));
  std::printf("fill %d checks over %d banks, %d export rows: %.0f ms\n", kChecks, kBanks, kExportRows, ms(t));

  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  bankLookUp();
  rangeCheckNumber();

  QTemporaryDir dir;
  const orv::reports::ExportQuery rows =
      orv::reports::ExportQuery::call(QStringLiteral("bench_ExportRows"), {}, {QStringLiteral("amount")});
  exportWindow("CSV export window (frmExportGrid)", "cmdSaveAs", prompts, dir.filePath(QStringLiteral("rows.csv")), [&] {
    orv::forms::instance<orv::ui::dialogs::frmExportGrid>().ShowDialog(QStringLiteral("Bank Remittance Export"), rows);
  });
  exportWindow("text export window (frmExportTextFile)", "cmdDownload", prompts, dir.filePath(QStringLiteral("rows.dat")),
               [&] { orv::forms::instance<orv::ui::dialogs::frmExportTextFile>().ShowDialog(rows, QStringLiteral("rows.dat")); });
  orv::db::setDBConnection(nullptr);
  return 0;
}
