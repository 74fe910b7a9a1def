#pragma once
// What the payables benchmarks share (header only): a series of rows for
// set-based fills, timing, percentiles and the report line.
#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "TestDb.h"
#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"

namespace orv::bench {

// A whole number from the environment, to scale a file down for a quick look.
inline int payablesEnv(const char* name, int fallback) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

// 1 .. n as rows of a column `i`.
inline QString payablesSeries(db::Connection& c, qint64 n) {
  if (c.isPostgres()) return QStringLiteral("SELECT generate_series(1, %1) AS i").arg(n);
  return QStringLiteral("SELECT i FROM (WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                        "SELECT i FROM s) q")
      .arg(n);
}

inline double payablesPercentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  return v[std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5))];
}

inline void payablesReport(const QString& what, const QList<double>& ms) {
  std::printf("  %-64s median %8.2f ms, p99 %8.2f ms, worst %8.2f ms (%lld runs)\n", qPrintable(what),
              payablesPercentile(ms, 0.5), payablesPercentile(ms, 0.99), payablesPercentile(ms, 1.0),
              static_cast<long long>(ms.size()));
  std::fflush(stdout);
}

template <class Fn>
double payablesTimed(Fn fn) {
  QElapsedTimer t;
  t.start();
  fn();
  return t.nsecsElapsed() / 1e6;
}

// 100,000 (n) payables vouchers over 2025 set-based: a header, its printed
// number, two journal lines and a supplier document each, half of them
// other-payables vouchers of `otherAccount` when it is given.
inline void payablesFillVouchers(db::Connection& c, int n, const QString& otherAccount = QString()) {
  const QString series = payablesSeries(c, n);
  const QString v = QStringLiteral("'BV' || CAST(100000000 + i AS VARCHAR(12))");
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Particular, Amount, Payee, Period, "
                           "Encoder, Trade, APType, Acct, Posted, Cancelled, Paid, Others, FromRR, RowVersion) "
                           "SELECT %1, 'S0003', ?, ?, 'Bench voucher', 33300000, 'PAYEE', '202501', 'E0002', 1, 0, "
                           "CASE WHEN i % 2 = 0 AND ? <> '' THEN ? ELSE '2010' END, 1, 0, 0, "
                           "CASE WHEN i % 2 = 0 AND ? <> '' THEN 1 ELSE 0 END, 0, 1 FROM (%2) n")
                .arg(v, series),
            db::Params{QDate(2025, 1, 15), QDate(2025, 2, 14), otherAccount, otherAccount, otherAccount});
  c.Execute(QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) "
                           "SELECT %1, 'P' || %1, '2025', '01', i FROM (%2) n")
                .arg(v, series));
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                           "SELECT %1, 1, '1050', '', 'Purchases', 33300000, 0, '202501' FROM (%2) n")
                .arg(v, series));
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                           "SELECT %1, 2, '2010', '', 'Payable', 0, 33300000, '202501' FROM (%2) n")
                .arg(v, series));
  c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, InvDate, Amount, Period, SeqNo, Source, "
                           "AmountVAT, VatRate) SELECT %1, 'S0003', 'SI-' || CAST(i AS VARCHAR(12)), ?, 33300000, "
                           "'202501', 1, 'AP', 3600000, 120000 FROM (%2) n")
                .arg(v, series),
            db::Params{QDate(2025, 1, 15)});
}

// Answers every message box through `answer`, every other prompt with
// nothing.
class PayablesBenchPrompts : public forms::PromptService {
 public:
  explicit PayablesBenchPrompts(std::function<int(const QString&)> answer) : answer_(std::move(answer)) {}
  int messageBox(const forms::PromptRecord& p) override { return answer_(p.text); }
  std::optional<QString> inputBox(const forms::PromptRecord&) override { return std::nullopt; }
  QString saveFileName(const forms::PromptRecord&) override { return {}; }
  QString openFileName(const forms::PromptRecord&) override { return {}; }
  bool choosePrinter(const forms::PromptRecord&, QPrinter&) override { return false; }

 private:
  std::function<int(const QString&)> answer_;
};

// A benchmark's main(): offscreen, the data libraries registered, the
// prompts answered, then `run` on SQLite and on PostgreSQL (when
// ORVANTA_TEST_PG names a server; ORV_BENCH_ENGINE picks one engine).
inline int payablesBenchMain(int argc, char** argv, forms::PromptService& prompts,
                             const std::function<void(const char* engine)>& run) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  test::registerDataLibraries();
  forms::setPromptService(&prompts);
  for (const char* engine : {"sqlite", "postgres"}) {
    const QByteArray only = qgetenv("ORV_BENCH_ENGINE");
    if (!only.isEmpty() && only != engine) continue;
    qputenv("ORVANTA_TEST_ENGINE", engine);
    if (!test::engineAvailable()) {
      std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engine);
      continue;
    }
    run(engine);
  }
  forms::setPromptService(nullptr);
  return 0;
}

}  // namespace orv::bench
