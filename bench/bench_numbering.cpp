// Two copies of the program save numbered payables vouchers at the same time
// against a database holding 100,000 vouchers: each draws the internal
// number (GetNewAPNo) and the printed number (GetNextPrintVoucher, printed
// numbering on) inside its save's transaction, then writes AP and AP2. Runs
// both numbering schemes (sw_APVNo "0" and "1") on SQLite, and on PostgreSQL
// when ORVANTA_TEST_PG names a server. Also times IsBookOpen over 1,000,000
// ledger rows.
//   ./build/bench/bench_numbering [saves per copy]
// The copies are this program started again with "--save".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

using namespace orv;

namespace {

// The program plays two parts. As the parent, runEngine builds a database per numbering scheme
// with fill, has runCopies start this same executable once and then twice at a time, and compares
// the stored numbers with the expected ones in check. As a copy, saveCopy performs the saves and
// prints one line, which the parent takes apart with parse. The parent and its copies share
// nothing but the command line, that line and the database. A separate database then serves the
// IsBookOpen timing.
constexpr int kVouchers = 100000;
// kVouchers must divide evenly by this and by the batch size in fill. The last loaded month, index
// 49, is December 2026, the month of kSaveDate, so the copies continue a month that already holds
// 2,000 vouchers. check relies on this and also has 2026 and 12 written into its queries.
constexpr int kMonths = 50;  // 2,000 vouchers a month, 2022-11 to 2026-12
const QDate kSaveDate(2026, 12, 15);

// The 15th exists in every month, so addMonths never has to shorten the day.
QDate monthDate(int m) { return QDate(2022, 11, 15).addMonths(m); }

// The meaning of where depends on the engine: a file path for SQLite, a database name on the
// server for PostgreSQL. The parent and the copies both build their connection here, so they reach
// the same database.
db::ConnectionInfo infoFor(const QString& engine, const QString& where) {
  if (engine == QLatin1String("sqlite")) {
    db::ConnectionInfo i;
    i.file = where;
    return i;
  }
  auto i = db::ConnectionInfo::fromPostgresKeywords(qEnvironmentVariable("ORVANTA_TEST_PG"));
  i.database = where;
  return i;
}

// A database with 100,000 vouchers numbered by the scheme, their printed
// numbers, and printed numbering on.
void fill(db::Connection& c, const QString& scheme) {
  schema::upgrade(c);
  db::Transaction t(c);
  // Scheme "1" keeps its last number in SYS.Voucher, so this is set to 100000, the last voucher
  // loaded below, and the first save should draw 100001. Scheme "0" numbers within the month and
  // leaves the field empty.
  c.Execute(QStringLiteral("UPDATE SYS SET sw_APVNo = ?, Voucher = ?"),
            db::Params{scheme, scheme == QLatin1String("1") ? QStringLiteral("%1").arg(kVouchers, 6, 10, QLatin1Char('0'))
                                                            : QString()});
  for (const auto& [code, value] : {std::pair{"USEPRINTVOUCHER", "Y"}, std::pair{"PRINTVOUCHERFORMAT", "APYYYYMM-###"}})
    c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
              db::Params{QString::fromLatin1(code), QString::fromLatin1(value)});
  // One statement carries 250 rows of five values, 1,250 bound parameters. The loop below always
  // binds full batches, so the voucher count has to be a multiple of this.
  constexpr int kBatch = 250;
  QString ap = QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Period, Amount) VALUES ");
  QString ap2 = QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES ");
  for (int i = 0; i < kBatch; ++i) {
    ap += i ? QStringLiteral(",(?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?)");
    ap2 += i ? QStringLiteral(",(?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?)");
  }
  db::Statement insAP(c, ap), insAP2(c, ap2);
  for (int done = 0; done < kVouchers; done += kBatch) {
    db::Params a, b;
    for (int i = 0; i < kBatch; ++i) {
      const int n = done + i;
      // For n = 4001 the month index is 2 (January 2023) and the place in the month is 2. The
      // voucher is then 2023010002 under scheme "0" or 004002 under scheme "1", and the printed
      // number is AP202301-002.
      const int month = n / (kVouchers / kMonths), inMonth = n % (kVouchers / kMonths) + 1;
      const QDate d = monthDate(month);
      const QString period = d.toString(QStringLiteral("yyyyMM"));
      const QString voucher = scheme == QLatin1String("1") ? QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0'))
                                                           : period + QStringLiteral("%1").arg(inMonth, 4, 10, QLatin1Char('0'));
      // Three digits is a minimum width, not a limit: the 2,000th voucher of a month gets the
      // series 2000.
      const QString series = QStringLiteral("%1").arg(inMonth, 3, 10, QLatin1Char('0'));
      a.add(voucher).add(QStringLiteral("V%1").arg(n % 500)).add(d).add(period).add(Currency(100 + n % 900));
      b.add(voucher).add(QStringLiteral("AP%1-%2").arg(period, series)).add(d.toString(QStringLiteral("yyyy")))
          .add(d.toString(QStringLiteral("MM"))).add(series);
    }
    insAP.Execute(a);
    insAP2.Execute(b);
  }
  t.commit();
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE"));
}

// One copy: the given number of saves; prints one line of draw times (µs)
// and failures.
int saveCopy(const QString& engine, const QString& where, int saves) {
  // A copy is a new process and main branches to it before its own registration, so the procedures
  // have to be registered here as well.
  database::registerProcedures();
  auto c = db::Connection::open(infoFor(engine, where), /*createFiles=*/true);
  // The numbering functions called below take no connection and use the shared one, so this must
  // come before them and before the parameters are loaded.
  db::setDBConnection(c.get());
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  QList<qint64> draws;
  int failures = 0;
  QElapsedTimer total, draw;
  total.start();
  for (int i = 0; i < saves; ++i) {
    try {
      // Opened before the numbers are drawn, so that the draw, the two rows and the updated
      // counter are committed together. If an AppError is thrown, the block is left without a
      // commit, the save is counted as failed and the loop goes on without trying it again.
      db::Transaction t(*c);
      // Started after the transaction is open, so the time covers the two number draws but neither
      // the opening of the transaction nor the inserts.
      draw.start();
      const QString voucher = app::GetNewAPNoByDate(kSaveDate);
      QString printed, year, month, series;
      app::GetNextPrintVoucher(printed, year, month, series, kSaveDate, voucher);
      draws << draw.nsecsElapsed() / 1000;
      c->Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Period, Amount) VALUES (?, 'V1', ?, ?, ?)"),
                 db::Params{voucher, kSaveDate, app::GetPeriod(kSaveDate), db::Params::money(Currency(250))});
      c->Execute(QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES (?, ?, ?, ?, ?)"),
                 db::Params{voucher, printed, year, month, series});
      // Stores the drawn number where the scheme keeps its last one: SYS for the running number,
      // the month's PERIODS row for scheme "0". The test uses the program's own sw_APVNo, because
      // a copy is not told the scheme on its command line.
      if (app::sw_APVNo != QLatin1String("0"))
        c->Execute(QStringLiteral("UPDATE SYS SET Voucher = ?"), db::Params{voucher});
      else
        c->Execute(QStringLiteral("UPDATE PERIODS SET APVoucher = ? WHERE Period = ?"),
                   db::Params{voucher.toLongLong(), app::GetPeriod(kSaveDate)});
      t.commit();
    } catch (const AppError& e) {
      ++failures;
      std::fprintf(stderr, "save failed: %s\n", qPrintable(e.description()));
    }
  }
  // This line is what parse reads, so the words and their order matter: the draw times come last
  // because everything after "draws" is taken as a time. Failure texts go to stderr to keep them
  // out of it.
  std::printf("elapsed %lld failures %d draws", qint64(total.elapsed()), failures);
  for (qint64 d : draws) std::printf(" %lld", d);
  std::printf("\n");
  // The shared pointer is cleared while c still exists, as the connection closes on return.
  db::setDBConnection(nullptr);
  return 0;
}

// The total is in milliseconds but the draws are in microseconds, as saveCopy prints them;
// percentile does the conversion.
struct CopyResult {
  qint64 elapsedMs = 0;
  int failures = 0;
  QList<qint64> draws;
};

// From "elapsed 1200 failures 0 draws 850 910" this gives 1200 ms, no failures and two draws.
// Words that are absent leave the zeros in place, so a copy that printed nothing shows no failures
// here, and the lost saves appear as a mismatch in check instead.
CopyResult parse(const QByteArray& out) {
  CopyResult r;
  const QList<QByteArray> words = out.simplified().split(' ');
  for (int i = 0; i < words.size(); ++i) {
    if (words[i] == "elapsed" && i + 1 < words.size()) r.elapsedMs = words[i + 1].toLongLong();
    if (words[i] == "failures" && i + 1 < words.size()) r.failures = words[i + 1].toInt();
    if (words[i] == "draws")
      for (int j = i + 1; j < words.size(); ++j) r.draws << words[j].toLongLong();
  }
  return r;
}

// All copies are started before the first is waited for; waiting inside the first loop would run
// them one after another and they would never compete for a number. The wait has no time limit,
// and the results come back in starting order.
QList<CopyResult> runCopies(int copies, const QString& engine, const QString& where, int saves) {
  QList<QProcess*> procs;
  for (int i = 0; i < copies; ++i) {
    auto* p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--save"), engine, where, QString::number(saves)});
    procs << p;
  }
  QList<CopyResult> out;
  for (QProcess* p : procs) {
    p->waitForFinished(-1);
    out << parse(p->readAllStandardOutput());
    delete p;
  }
  return out;
}

// Picks the nearest rank from a sorted copy and turns microseconds into milliseconds. With 500
// draws, q = 0.99 gives 0.99 * 499 + 0.5 = 494.51, so index 494 is taken. An empty list answers 0.
double percentile(QList<qint64> v, double q) {
  if (v.isEmpty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min<qsizetype>(v.size() - 1, qsizetype(q * (v.size() - 1) + 0.5))] / 1000.0;
}

// Duplicates, gaps and rows of the save month.
QString check(db::Connection& c, const QString& scheme, int expected) {
  const QString period = kSaveDate.toString(QStringLiteral("yyyyMM"));
  const int rows = c.Scalar(QStringLiteral("SELECT count(*) FROM AP WHERE Period = ?"), db::Params{period}).toInt();
  const int distinctPrinted = c.Scalar(QStringLiteral("SELECT count(DISTINCT PrintVoucher) FROM AP2 WHERE APYear = ? "
                                                      "AND APMonth = ?"),
                                       db::Params{QStringLiteral("2026"), QStringLiteral("12")}).toInt();
  // The series is compared as a number, because as text "999" would sort above "2000".
  const int maxSeries = c.Scalar(QStringLiteral("SELECT max(CAST(CAST(APSeries AS TEXT) AS BIGINT)) FROM AP2 "
                                                "WHERE APYear = '2026' AND APMonth = '12'")).toInt();
  const qint64 maxVoucher = c.Scalar(QStringLiteral("SELECT max(CAST(CAST(Voucher AS TEXT) AS BIGINT)) FROM AP")).toLongLong();
  // The save month already holds its share of the loaded vouchers.
  const int before = kVouchers / kMonths;
  // After 500 good saves the highest voucher should be 100500 under scheme "1", or 2026122500
  // under scheme "0", where the year and month lead the number and 2,500 is the place in the
  // month.
  const qint64 expectedMax = scheme == QLatin1String("1") ? kVouchers + expected : 2026120000LL + before + expected;
  // The tests work together: if the count of distinct printed numbers and the highest series both
  // equal the number of rows, no number was used twice or skipped. Failed saves are not part of
  // expected, so a number drawn by one must be given out again for the result to match.
  const bool ok = rows == before + expected && distinctPrinted == before + expected && maxSeries == before + expected &&
                  maxVoucher == expectedMax;
  return ok ? QStringLiteral("0 duplicates, 0 gaps") : QStringLiteral("MISMATCH rows %1 printed %2 series %3 max %4")
                                                            .arg(rows).arg(distinctPrinted).arg(maxSeries).arg(maxVoucher);
}

void isBookOpen(db::Connection& c, const QString& engine) {
  schema::upgrade(c);
  constexpr int kRows = 1000000, kBatch = 500;
  QString sql = QStringLiteral("INSERT INTO GL (Code, Period, BatchType, Debit, Credit) VALUES ");
  for (int i = 0; i < kBatch; ++i) sql += i ? QStringLiteral(",(?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?)");
  {
    db::Transaction t(c);
    db::Statement st(c, sql);
    const char* books[] = {"AP", "CD", "AR", "CR", "JV"};
    for (int done = 0; done < kRows; done += kBatch) {
      db::Params p;
      for (int i = 0; i < kBatch; ++i) {
        const int n = done + i;
        // The rows cover 48 months, November 2022 to October 2026, and spread evenly over the five
        // books.
        p.add(QStringLiteral("%1").arg(1000 + n % 300))
            .add(monthDate(n % 48).toString(QStringLiteral("yyyyMM")))
            .add(QString::fromLatin1(books[n % 5]))
            .add(Currency(n % 97))
            .add(Currency());
      }
      st.Execute(p);
    }
    t.commit();
  }
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE GL"));
  // The two periods are opposite cases: AP has about 4,167 ledger rows in 202301, while 202612
  // lies after the last loaded month and has none.
  for (const auto& [book, period] : {std::pair{"AP", "202301"}, std::pair{"AP", "202612"}}) {
    QList<qint64> times;
    bool open = false;
    for (int i = 0; i < 1000; ++i) {
      QElapsedTimer t;
      t.start();
      open = app::IsBookOpen(QString::fromLatin1(book), QString::fromLatin1(period), c);
      times << t.nsecsElapsed() / 1000;
    }
    std::printf("%-10s IsBookOpen(%s, %s) over %d ledger rows: %s, median %.3f ms, p99 %.3f ms\n", qPrintable(engine),
                book, period, kRows, open ? "open" : "closed", percentile(times, 0.5), percentile(times, 0.99));
  }
}

void runEngine(const QString& engine, int saves) {
  QTemporaryDir dir;
  for (const QString& scheme : {QStringLiteral("0"), QStringLiteral("1")}) {
    QString where;
    std::unique_ptr<db::Connection> c;
    if (engine == QLatin1String("sqlite")) {
      where = dir.filePath(QStringLiteral("bench_%1.db").arg(scheme));
    } else {
      where = QStringLiteral("orv_bench_numbering_%1").arg(scheme);
      auto admin = db::Connection::open(db::ConnectionInfo::fromPostgresKeywords(qEnvironmentVariable("ORVANTA_TEST_PG")));
      admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(where));
      // PostgreSQL lets a new database have an encoding other than its template's only when it is
      // copied from template0, so naming it makes UTF8 work whatever the server's default is.
      admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(where));
    }
    // This connection stays open while the copies run, and check reads their committed rows
    // through it after each round.
    c = db::Connection::open(infoFor(engine, where), /*createFiles=*/true);
    QElapsedTimer t;
    t.start();
    fill(*c, scheme);
    std::printf("%-10s sw_APVNo %s: %d vouchers loaded in %.1f s\n", qPrintable(engine), qPrintable(scheme), kVouchers,
                t.elapsed() / 1000.0);
    std::fflush(stdout);
    // Counts the successful saves of both rounds, because the second round adds to the rows of the
    // first and check compares against everything stored so far.
    int total = 0;
    for (const int copies : {1, 2}) {
      const QList<CopyResult> results = runCopies(copies, engine, where, saves);
      QList<qint64> draws;
      qint64 elapsed = 0;
      int failures = 0;
      for (const CopyResult& r : results) {
        draws += r.draws;
        // The copies overlap in time, so the slowest one's duration stands for the round; adding
        // them up would halve the rate of two copies.
        elapsed = std::max(elapsed, r.elapsedMs);
        failures += r.failures;
      }
      total += copies * saves - failures;
      std::printf("%-10s sw_APVNo %s, %s: %d saves, %d failed, %.0f saves/s; draw median %.2f ms, p99 %.2f ms; %s\n",
                  qPrintable(engine), qPrintable(scheme), copies == 1 ? "alone    " : "two at once",
                  copies * saves, failures, copies * saves * 1000.0 / std::max<qint64>(elapsed, 1),
                  percentile(draws, 0.5), percentile(draws, 0.99), qPrintable(check(*c, scheme, total)));
      std::fflush(stdout);
    }
    // PostgreSQL refuses to drop a database that still has a session, so the connection is closed
    // first. The ledger database below gets the same effect from the inner block around its
    // connection.
    c.reset();
    if (engine != QLatin1String("sqlite")) {
      auto admin = db::Connection::open(db::ConnectionInfo::fromPostgresKeywords(qEnvironmentVariable("ORVANTA_TEST_PG")));
      admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(where));
    }
  }
  // IsBookOpen over a million ledger rows.
  QString where = engine == QLatin1String("sqlite") ? dir.filePath(QStringLiteral("ledger.db"))
                                                    : QStringLiteral("orv_bench_numbering_gl");
  if (engine != QLatin1String("sqlite")) {
    auto admin = db::Connection::open(db::ConnectionInfo::fromPostgresKeywords(qEnvironmentVariable("ORVANTA_TEST_PG")));
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(where));
    admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(where));
  }
  {
    auto c = db::Connection::open(infoFor(engine, where), /*createFiles=*/true);
    isBookOpen(*c, engine);
  }
  if (engine != QLatin1String("sqlite")) {
    auto admin = db::Connection::open(db::ConnectionInfo::fromPostgresKeywords(qEnvironmentVariable("ORVANTA_TEST_PG")));
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(where));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    // Must be decided before anything else runs: a copy that went on to runEngine would build
    // databases and start copies of its own.
    if (args.size() == 5 && args[1] == QLatin1String("--save")) return saveCopy(args[2], args[3], args[4].toInt());
    database::registerProcedures();
    // The count applies to each copy, so the round with two copies makes twice as many saves.
    const int saves = args.size() > 1 ? args[1].toInt() : 500;
    runEngine(QStringLiteral("sqlite"), saves);
    if (!qEnvironmentVariable("ORVANTA_TEST_PG").trimmed().isEmpty()) runEngine(QStringLiteral("postgres"), saves);
  } catch (const AppError& e) {
    // Reached by errors outside the save loop, such as a failed connection or load. An AppError
    // inside a save is caught in saveCopy and only counted.
    std::fprintf(stderr, "%s\n", qPrintable(e.description()));
    return 1;
  }
  return 0;
}
