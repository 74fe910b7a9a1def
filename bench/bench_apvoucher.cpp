// The payables voucher over 100,000 vouchers of three invoice and five
// journal lines each: the save of a new voucher of 100 invoice lines with
// withholding and 100 account lines, from the click on "&Save" to the commit;
// reopening it; printing it to laid-out pages. Also the credits list over
// 100,000 check vouchers. On SQLite and, when ORVANTA_TEST_PG names a
// server, on PostgreSQL. Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>

#include "EntrySupport.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "payables/data/VoucherBalances.h"

namespace {

using orv::Currency;
using orv::db::Params;

// ORV_BENCH_VOUCHERS sets a smaller file for a quick look (a profile).
const int kVouchers = qEnvironmentVariableIsSet("ORV_BENCH_VOUCHERS") ? qEnvironmentVariableIntValue("ORV_BENCH_VOUCHERS")
                                                                     : 100000;
constexpr int kLines = 100;
constexpr int kSaves = 30;

const char* const kPayees[] = {"S0001", "S0002", "S0003", "S0004"};

// 100,000 vouchers over 2025, and 100,000 check vouchers paying them; one
// check voucher in 50 pays more than its voucher and leaves a credit.
void fill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  orv::db::Statement ap(c, QStringLiteral(
      "INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Particular, Amount, Payee, Period, Encoder, Trade, APType,"
      " Acct, Posted, Cancelled, Paid, RowVersion) VALUES (?, ?, ?, ?, 'Bench voucher', ?, 'PAYEE', ?, 'E0002', 1, 1,"
      " '2010', 1, 0, 0, 1)"));
  orv::db::Statement ap2(c, QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES (?, ?, ?, ?, ?)"));
  orv::db::Statement invoice(c, QStringLiteral(
      "INSERT INTO INVOICE (APVoucher, VendorID, Invoice, InvDate, Amount, Period, SeqNo, Source, AmountVAT, VatRate)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, 'AP', ?, 120000)"));
  orv::db::Statement wtax(c, QStringLiteral(
      "INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) VALUES (?, ?, 'WC158', ?, 10000, ?)"));
  orv::db::Statement line(c, QStringLiteral(
      "INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) VALUES (?, ?, ?, '', ?, ?, ?, ?)"));
  orv::db::Statement cdb(c, QStringLiteral(
      "INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID, Cancelled, Posted)"
      " VALUES (?, ?, ?, 'Bench payment', ?, 'PAYEE', ?, 1, 0, 1)"));
  orv::db::Statement cdbdt(c, QStringLiteral(
      "INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period) VALUES (?, ?, ?, '', ?, ?, ?)"));
  orv::db::Statement link(c, QStringLiteral(
      "INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) VALUES (?, 'CD', ?, ?, 1)"));
  const auto money = [](qint64 pesos) { return Params::money(Currency::fromUnits(pesos)); };
  for (int i = 0; i < kVouchers; ++i) {
    const QDate date = QDate(2025, 1, 1).addDays(i % 365);
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    const QString voucher = QStringLiteral("B%1").arg(i, 9, 10, QLatin1Char('0'));
    const QString payee = QString::fromLatin1(kPayees[i % 4]);
    ap.Execute(Params{voucher, payee, date, date.addDays(30), money(3330), period});
    ap2.Execute(Params{voucher, QStringLiteral("P") + voucher.mid(1), date.toString(QStringLiteral("yyyy")),
                       date.toString(QStringLiteral("MM")), i});
    for (int k = 1; k <= 3; ++k) {
      invoice.Execute(Params{voucher, payee, QStringLiteral("SI-%1-%2").arg(i).arg(k), date, money(1120), period, k,
                             money(120)});
      wtax.Execute(Params{voucher, k, money(1120), money(10)});
    }
    const struct {
      const char* code;
      qint64 debit, credit;
    } lines[] = {{"1050", 2000, 0}, {"1051", 1000, 0}, {"1060", 360, 0}, {"2031", 0, 30}, {"2010", 0, 3330}};
    int seq = 0;
    for (const auto& l : lines)
      line.Execute(Params{voucher, ++seq, QString::fromLatin1(l.code), QString::fromLatin1(l.code), money(l.debit),
                          money(l.credit), period});
    const QString cv = QStringLiteral("C%1").arg(i, 9, 10, QLatin1Char('0'));
    const qint64 paid = i % 50 == 0 ? 4000 : 3330;
    cdb.Execute(Params{cv, date.addDays(20), money(paid), payee, period});
    cdbdt.Execute(Params{cv, 1, QStringLiteral("2010"), money(paid), money(0), period});
    cdbdt.Execute(Params{cv, 2, QStringLiteral("1021"), money(0), money(paid), period});
    link.Execute(Params{cv, voucher, money(3330)});
  }
  orv::database::refreshAllCDOpenAmounts(c);  // as the writers keep them
  tx.commit();
  // PostgreSQL: vacuumed as a file in use would be, so that autovacuum does
  // not work through the fill's million rows while the saves are timed.
  c.Execute(c.isPostgres() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// With ORV_BENCH_PLANS set, SQLite's plan of a statement the save or the
// reopening runs for each voucher.
void plan(orv::db::Connection& c, const char* label, const QString& sql, const Params& params) {
  if (!qEnvironmentVariableIsSet("ORV_BENCH_PLANS")) return;
  // PostgreSQL does not prepare an EXPLAIN with parameters.
  if (c.isPostgres()) return;
  const auto rs = c.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
  std::printf("  plan of %s:\n", label);
  for (auto r = rs; !r.Eof(); r.MoveNext()) std::printf("    %s\n", qPrintable(r.Text(r.FieldCount() - 1)));
}

double percentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  const int i = std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5));
  return v[i];
}

// The grid cells and header fields of an entry, as the clerk left them.
struct EntrySnapshot {
  QList<QStringList> invoice, accounts, taxes;
  QString amount, debits, credits, withheld, total;
};

QList<QStringList> cells(orv::ui::ctlGrid* g) {
  QList<QStringList> out;
  for (qint16 r = 0; r < g->Rows(); ++r) {
    QStringList row;
    for (qint16 col = 0; col < g->Cols(); ++col) row << g->GetText(r, col);
    out << row;
  }
  return out;
}

void restore(orv::ui::ctlGrid* g, const QList<QStringList>& rows) {
  g->Rows(qint16(rows.size()));
  for (qint16 r = 0; r < rows.size(); ++r)
    for (qint16 col = 0; col < rows[r].size(); ++col) g->SetText(r, col, rows[r][col]);
}

void runEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::EntryFixture f;
  auto& c = f.db.conn();
  QElapsedTimer load;
  load.start();
  fill(c);
  std::printf("\n%s: %d vouchers and %d check vouchers loaded in %.1f s\n", engineName, kVouchers, kVouchers,
              load.elapsed() / 1000.0);
  std::fflush(stdout);

  plan(c, "the printed-number check of a save",
       QStringLiteral("SELECT 1 FROM AP2 WHERE PrintVoucher = ? AND Voucher <> ?"), Params{QStringLiteral("P000000001"), QStringLiteral("X")});
  plan(c, "the reopening by printed number",
       QStringLiteral("SELECT a.*, b.PrintVoucher FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher WHERE b.PrintVoucher = ?"),
       Params{QStringLiteral("P000000001")});
  plan(c, "the invoices of a voucher",
       QStringLiteral("SELECT * FROM INVOICE WHERE APVoucher = ? AND Source = 'AP'"), Params{QStringLiteral("B000000001")});

  // The clerk types the voucher once: 100 invoices of 1,120.00 at 12 % VAT
  // and 1 % withholding, 99 account lines of 1,000.00 and the input VAT.
  f.open();
  f.fill("txtVoucher", QStringLiteral("(AUTOGENERATED)"));
  f.setDate("dtpInvDate", QDate(2026, 3, 10));
  f.fill("txtVendorID", QStringLiteral("S0001"));  // its type and terms
  f.ctl("cboType")->setFocus();
  QTest::keyClick(f.ctl("cboType"), Qt::Key_Tab);
  auto* invoices = f.ctl<orv::ui::ctlGrid>("grdInvoice");
  auto* accounts = f.ctl<orv::ui::ctlGrid>("grdAccounts");
  invoices->Rows(kLines + 1);
  accounts->Rows(kLines + 1);
  for (int r = 1; r <= kLines; ++r) {
    f.cell("grdInvoice", r, 1, QStringLiteral("BENCH-%1").arg(r));
    f.cell("grdInvoice", r, 5, QStringLiteral("WC158"));
    f.cell("grdInvoice", r, 7, QStringLiteral("1120"));
    f.cell("grdInvoice", r, 8, QStringLiteral("12"));
  }
  for (int r = 1; r <= kLines; ++r) {
    f.cell("grdAccounts", r, 1, QString::fromLatin1(r < kLines ? "1050" : "1060"));
    f.cell("grdAccounts", r, 4, QString::fromLatin1(r < kLines ? "1000" : "12000"));
  }
  const EntrySnapshot entry{cells(invoices),
                            cells(accounts),
                            cells(f.ctl<orv::ui::ctlGrid>("grdAccounts2")),
                            f.ctl<QLineEdit>("txtAmount")->text(),
                            f.ctl<QLineEdit>("txtDebits")->text(),
                            f.ctl<QLineEdit>("txtCredits")->text(),
                            f.ctl<QLineEdit>("txtWheld")->text(),
                            f.ctl<QLabel>("lblTotInvoice")->text()};
  const int type = f.ctl<QComboBox>("cboType")->currentIndex();
  const int terms = f.ctl<QComboBox>("cboTerms")->currentIndex();

  // Each save starts from that entry on a cleared form.
  QList<double> saves;
  QList<double> statements;
  QString last;
  for (int i = 0; i < kSaves; ++i) {
    if (i > 0) {
      f.fill("txtVoucher", QStringLiteral("(AUTOGENERATED)"));
      f.setDate("dtpInvDate", QDate(2026, 3, 10));
      f.fill("txtVendorID", QStringLiteral("S0001"));
      f.ctl<QComboBox>("cboType")->setCurrentIndex(type);
      f.ctl<QComboBox>("cboTerms")->setCurrentIndex(terms);
      f.ctl("cboType")->setFocus();
      QTest::keyClick(f.ctl("cboType"), Qt::Key_Tab);
      restore(invoices, entry.invoice);
      restore(accounts, entry.accounts);
      restore(f.ctl<orv::ui::ctlGrid>("grdAccounts2"), entry.taxes);
      f.ctl<QLineEdit>("txtAmount")->setText(entry.amount);
      f.ctl<QLineEdit>("txtDebits")->setText(entry.debits);
      f.ctl<QLineEdit>("txtCredits")->setText(entry.credits);
      f.ctl<QLineEdit>("txtWheld")->setText(entry.withheld);
      f.ctl<QLabel>("lblTotInvoice")->setText(entry.total);
    }
    f.prompts.clear();
    f.prompts.answer(orv::forms::vbNo);  // print?
    const quint64 sentBefore = c.StatementsSent();
    QElapsedTimer t;
    t.start();
    f.click("cmdOption0");
    saves << t.nsecsElapsed() / 1e6;
    statements << double(c.StatementsSent() - sentBefore);
    const QStringList said = f.prompts.messages();
    if (said.size() != 1 || !said.first().startsWith(QStringLiteral("Voucher successfully saved as "))) {
      std::printf("  save %d failed: %s\n", i, qPrintable(said.join(u'|')));
      return;
    }
    last = said.first().mid(30, 10);
  }
  const int written = c.Scalar(QStringLiteral("SELECT count(*) FROM INVOICE WHERE APVoucher = ?"), Params{last}).toInt();
  std::printf("  save of %d invoice and %d account lines, click to commit (%d saves): median %.1f ms, p99 %.1f ms"
              " (%d invoice rows)\n",
              kLines, kLines, kSaves, percentile(saves, 0.5), percentile(saves, 0.99), written);
  std::printf("  statements sent per save: median %.0f, most %.0f\n", percentile(statements, 0.5),
              *std::max_element(statements.begin(), statements.end()));

  // The engine's own floor: a transaction that changes one row and commits
  // (SQLite with the sibling files attached, as the save runs).
  QList<double> commits;
  for (int i = 0; i < kSaves; ++i) {
    QElapsedTimer t;
    t.start();
    orv::db::Transaction tx(c);
    c.Execute(QStringLiteral("UPDATE SYS SET Voucher = Voucher WHERE SysID = ?"), Params{1});
    tx.commit();
    commits << t.nsecsElapsed() / 1e6;
  }
  std::printf("  bare commit of one changed row: median %.2f ms, p99 %.2f ms\n", percentile(commits, 0.5),
              percentile(commits, 0.99));

  // Reopening: the number typed, the edit question, the voucher on the form.
  QList<double> reopens;
  for (int i = 0; i < 7; ++i) {
    f.prompts.clear();
    f.prompts.answer(orv::forms::vbYes);
    QElapsedTimer t;
    t.start();
    f.fill("txtVoucher", last);
    reopens << t.nsecsElapsed() / 1e6;
    f.click("cmdOption1");  // &Ignore
  }
  std::printf("  reopen: median %.1f ms, worst %.1f ms\n", percentile(reopens, 0.5),
              *std::max_element(reopens.begin(), reopens.end()));

  // Printing: the layout opened, filled and laid out into pages.
  QList<double> prints;
  int pages = 0;
  for (int i = 0; i < 7; ++i) {
    QElapsedTimer t;
    t.start();
    auto report = orv::reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/ReportAPVoucher.rpt"));
    report->setParameterValue(QStringLiteral("HospitalName"), QStringLiteral("St. Raphael General Hospital"));
    report->setParameterValue(QStringLiteral("@Type"), 1);
    report->setParameterValue(QStringLiteral("@Voucher1"), last);
    report->setParameterValue(QStringLiteral("@Voucher2"), last);
    const orv::reports::Document doc = orv::reports::layoutReport(*report, c);
    prints << t.nsecsElapsed() / 1e6;
    pages = doc.pageCount();
  }
  std::printf("  print to laid-out pages (%d pages): median %.1f ms, worst %.1f ms\n", pages,
              percentile(prints, 0.5), *std::max_element(prints.begin(), prints.end()));

  // The credits list: the procedure, then the window.
  QList<double> credits;
  int rows = 0;
  for (int i = 0; i < 7; ++i) {
    QElapsedTimer t;
    t.start();
    const auto rs = c.Call(QStringLiteral("sp_List_AP_CreditsToApply"), {QStringLiteral("2010")});
    credits << t.nsecsElapsed() / 1e6;
    rows = rs.RecordCount();
  }
  std::printf("  credits list over %d check vouchers (%d rows): median %.1f ms, worst %.1f ms\n", kVouchers, rows,
              percentile(credits, 0.5), *std::max_element(credits.begin(), credits.end()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString only = qEnvironmentVariable("ORV_BENCH_ENGINE");  // sqlite or postgres: that engine alone
  for (const char* engine : {"sqlite", "postgres"})
    if (only.isEmpty() || only == QLatin1String(engine)) runEngine(engine);
  return 0;
}
