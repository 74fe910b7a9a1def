// The tax forms over a year of check vouchers: 100,000 CVs with a
// withholding row each (10,000 of them in March) to 500 payees. Times the
// Form 2307 of March's CVs by check voucher range (the procedure writing
// the run's rows, the layout filled and laid out, the PDF written, the rows
// deleted), the Form 2307 of March by dates ("2307_Ver2.rpt") and the monthly
// alphalist file (the procedure, the text, the Windows-1252 bytes written),
// on the engine ORVANTA_TEST_ENGINE names (sqlite by default; postgres with
// ORVANTA_TEST_PG). Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

#include "TestDb.h"
#include "platform/db/Connection.h"
#include "platform/reports/Export.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/Report.h"
#include "ui/dialogs/frmExport.h"

using orv::Currency;
using orv::db::Params;

namespace {

constexpr int kPayees = 500;
constexpr int kCVs = 100000;
constexpr int kMarch = 10000;
constexpr int kYear = 2026;

// Reads the clock without restarting it, so figures taken one after another on the same timer add
// up: 1.0 after the procedure and 3.0 after the layout means that the layout took 2.0.
double seconds(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

QString cvNo(int i) { return QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')); }

// Payees (one in five a doctor, a person), the three ATCs, the hospital's
// registration; CVs numbered in date order, March's the 10,000 from
// 0016364, each with one withholding row.
void fill(orv::db::Connection& c) {
  // A fixed seed gives the same payees and amounts in every run, so that runs and engines can be
  // compared.
  QRandomGenerator rng(20261214);
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral("UPDATE tbBIRRegistration SET TIN = '004-123-456-002', RegisteredName = 'ST. RAPHAEL GENERAL"
                           " HOSPITAL, INC.', Address1 = '1207 Rizal Avenue', Address2 = 'Manila', RDOCode = '031'"));
  c.Execute(QStringLiteral("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent) VALUES"
                           " ('WC158', 'Income payments to suppliers of goods', 10000),"
                           " ('WC160', 'Income payments to suppliers of services', 20000),"
                           " ('WI010', 'Professional fees - individuals', 100000)"));
  orv::db::Statement vend(c, QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, LastName, FirstName, ADDR1,"
                                            " ZIP, Active) VALUES (?, ?, ?, ?, ?, ?, 'Rizal St.', '1000', 1)"));
  for (int i = 0; i < kPayees; ++i) {
    // Payees 0, 5, 10 and so on get class D with a last and a first name, the others class A
    // without them. The TIN follows the index: payee 7 has 107-207-307-000.
    const bool doctor = i % 5 == 0;
    vend.Execute(Params{QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')),
                        doctor ? QStringLiteral("Dr. Payee %1").arg(i) : QStringLiteral("SUPPLIER %1, INC.").arg(i),
                        doctor ? QStringLiteral("D") : QStringLiteral("A"),
                        QStringLiteral("%1-%2-%3-000").arg(100 + i % 900).arg(200 + i % 700).arg(300 + i % 600),
                        doctor ? QStringLiteral("PAYEE %1").arg(i) : QString(), doctor ? QStringLiteral("MARIA") : QString()});
  }
  orv::db::Statement cdb(c, QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Period) VALUES (?, ?, ?, ?, 'PAYEE', ?)"));
  orv::db::Statement wtax(c, QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE) VALUES (?, 1, ?, ?, ?, ?, ?)"));
  // In whole numbers 90,000 * 2 / 11 is 16,363, so March takes indexes 16,363 to 26,362, the CVs
  // 0016364 to 0026363. The function run works out its range with the same expression, so the two
  // must change together.
  const int before = (kCVs - kMarch) * 2 / 11;  // January and February
  for (int i = 0; i < kCVs; ++i) {
    // Scales the index to a month within its stretch: 8,181 is still January (16,362 / 16,363
    // gives 0), 8,182 is February, and the last, 99,999, gives 4 + 73,636 * 9 / 73,637 = 12.
    int month;
    if (i < before) month = 1 + i * 2 / before;
    else if (i < before + kMarch) month = 3;
    else month = 4 + (i - before - kMarch) * 9 / (kCVs - before - kMarch);
    // Days stop at 28, so that the date is valid in February too.
    const QDate date(kYear, month, 1 + i % 28);
    const int payee = int(rng.bounded(kPayees));
    // Must be the same one-in-five rule the payees were written with, so that a doctor gets the
    // individuals' code. Payee 5 has WI010 at 10, payee 7 WC158 at 1 and payee 8 WC160 at 2.
    const bool doctor = payee % 5 == 0;
    const QString atc = doctor ? QStringLiteral("WI010") : payee % 2 ? QStringLiteral("WC158") : QStringLiteral("WC160");
    const int rate = doctor ? 10 : payee % 2 ? 1 : 2;
    // The raw gross is 10,000 times a whole number from 100 to 50,099, so the division by 100
    // below leaves no remainder: 12,340,000 at rate 2 gives 246,800 withheld.
    const qint64 gross = 10000 * (100 + qint64(rng.bounded(50000)));
    const QString no = cvNo(i), vendor = QStringLiteral("P%1").arg(payee, 5, 10, QLatin1Char('0'));
    cdb.Execute(Params{no, date, Params::money(Currency::fromRaw(gross)), vendor, date.toString(QStringLiteral("yyyyMM"))});
    wtax.Execute(Params{no, Params::money(Currency::fromRaw(gross)), rate * 10000,
                        Params::money(Currency::fromRaw(gross * rate / 100)), vendor, atc});
  }
  tx.commit();
}

// Leaves the caller's timer running, so both printed times count from its last start: "laid out"
// includes the procedure or the opening of the report before it, and "PDF written" includes the
// layout.
void pdf(const char* what, orv::reports::Report& r, orv::db::Connection& c, QTemporaryDir& dir, QElapsedTimer& t) {
  const orv::reports::Document doc = orv::reports::layoutReport(r, c);
  const double laid = seconds(t);
  orv::reports::renderPdf(doc, dir.filePath(QStringLiteral("form.pdf")));
  std::printf("  %s: %d pages, laid out %.2f s, PDF written %.2f s\n", what, doc.pageCount(), laid, seconds(t));
}

void run(orv::db::Connection& c, QTemporaryDir& dir) {
  const QString first = cvNo((kCVs - kMarch) * 2 / 11), last = cvNo((kCVs - kMarch) * 2 / 11 + kMarch - 1);
  QElapsedTimer t;
  t.start();
  // The procedure is given the key BENCH, the form reads by the same key through its parameter 0,
  // and the DELETE below names it again; the three must agree.
  c.Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), {first, last, QStringLiteral("BENCH")});
  const double procedure = seconds(t);
  auto form = orv::reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/Form2307.rpt"));
  form->setParameterValue(0, QStringLiteral("BENCH"));
  std::printf("  Form2307.rpt, CVs %s to %s: procedure %.2f s\n", qPrintable(first), qPrintable(last), procedure);
  pdf("Form2307.rpt", *form, c, dir, t);
  // Takes this round's rows out of PRINT_2307, so that they are not left there for the next round.
  c.Execute(QStringLiteral("DELETE FROM PRINT_2307 WHERE BatchKey = 'BENCH'"));
  std::printf("  Form2307.rpt, rows deleted: %.2f s in all\n", seconds(t));

  t.restart();
  auto ver2 = orv::reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/2307_Ver2.rpt"));
  ver2->setParameterValue(QStringLiteral("Hospital"), QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL, INC."));
  ver2->setParameterValue(QStringLiteral("@ReportDate1"), QStringLiteral("2026-03-01"));
  ver2->setParameterValue(QStringLiteral("@ReportDate2"), QStringLiteral("2026-03-31"));
  pdf("2307_Ver2.rpt, March", *ver2, c, dir, t);

  t.restart();
  const orv::db::Recordset rows =
      c.Call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")});
  const double procedure2 = seconds(t);
  const QString text = orv::ui::dialogs::frmExportTextFile::TextOf(rows);
  // The conversion can come back without a value; then no file is written and the size is printed
  // as -1.
  const auto bytes = orv::reports::toWindows1252(text);
  // QSaveFile writes to a temporary file and gives it this name at the commit, so the commit
  // belongs inside the time measured.
  QSaveFile out(dir.filePath(QStringLiteral("0041234560020320261601E.dat")));
  if (bytes && out.open(QIODevice::WriteOnly)) {
    out.write(*bytes);
    out.commit();
  }
  std::printf("  alphalist file, March: %d lines, %lld bytes: procedure %.2f s, written %.2f s\n", rows.RecordCount(),
              bytes ? qint64(bytes->size()) : -1LL, procedure2, seconds(t));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  orv::db::setDBConnection(&db.conn());
  auto& c = db.conn();
  std::printf("engine: %s\n", qPrintable(orv::test::engineName()));
  QElapsedTimer t;
  t.start();
  fill(c);
  // Runs before the time is printed, so the fill figure includes it.
  c.Execute(QStringLiteral("ANALYZE"));
  std::printf("fill %d payees, %d check vouchers with withholding: %.1f s\n", kPayees, kCVs, seconds(t));
  QTemporaryDir dir;
  for (int round = 1; round <= 3; ++round) {
    std::printf("round %d\n", round);
    run(c, dir);
  }
  // Cleared while db is still alive, so that the global pointer does not outlast the connection.
  orv::db::setDBConnection(nullptr);
  return 0;
}
