// The VAT purchases of a quarter and of a month: 5,000 payees with 200,000
// VAT invoices over a year (50,000 a quarter), prepared by the database,
// read back and made into the data text for the tax authority, as the VAT
// window does, on the engine ORVANTA_TEST_ENGINE names (sqlite by default;
// postgres with ORVANTA_TEST_PG). Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <cstdio>

#include "TestDb.h"
#include "masters/payees/master/VATData.h"
#include "platform/db/Connection.h"

using orv::Currency;
using orv::db::Params;

namespace {

constexpr int kPayees = 5000;
constexpr int kVouchers = 100000;  // two VAT invoices each
constexpr int kYear = 2024;

double ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

QString payeeCode(int i) { return QStringLiteral("V%1").arg(i, 5, 10, QLatin1Char('0')); }

// Payees with names, TINs and addresses; one in ten a doctor linked to a
// doctor record, one in ten an inventory supplier linked to a supplier, so
// the preparation takes their overrides as well.
void fillPayees(orv::db::Connection& c) {
  const QStringList first{"ACME", "APEX", "BAYANIHAN", "CEBU", "DAVAO", "GLOBAL", "LUZON", "MANILA", "METRO", "ZENITH"};
  const QStringList second{"MEDICAL", "DRUG", "SURGICAL", "PHARMA", "OXYGEN", "OFFICE", "TRADING", "LINEN"};
  QRandomGenerator rng(20261214);
  orv::db::Transaction tx(c);
  orv::db::Statement vend(c, QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, ADDR1, ADDR2, Active)"
                                            " VALUES (?, ?, ?, ?, ?, ?, 1)"));
  orv::db::Statement doctor(c, QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName,"
                                              " MiddleName, TinNum, Status) VALUES (?, ?, 'MARIA', 'SANTOS', ?, 'A')"));
  orv::db::Statement doctorLink(c, QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) VALUES (?, ?)"));
  orv::db::Statement supplier(c, QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN,"
                                                " Address1, Address2, Status) VALUES (?, ?, ?, 'Warehouse St.', 'Pasig', 'A')"));
  orv::db::Statement supplierLink(c, QStringLiteral("INSERT INTO VENDSUPPLIER (SupplierID, VendorID) VALUES (?, ?)"));
  for (int i = 0; i < kPayees; ++i) {
    const QString code = payeeCode(i);
    const QString cls = i % 10 == 1 ? QStringLiteral("D") : i % 10 == 2 ? QStringLiteral("A") : QString();
    const QString name = QStringLiteral("%1 %2, INC. %3")
                             .arg(first[rng.bounded(int(first.size()))], second[rng.bounded(int(second.size()))])
                             .arg(i);
    const QString tin = QStringLiteral("%1-%2-%3").arg(100 + i % 900).arg(200 + i % 700).arg(300 + i % 600);
    vend.Execute(Params{code, name, cls, tin, QStringLiteral("%1 Rizal St.").arg(i), QStringLiteral("City %1").arg(i % 97)});
    if (cls == QLatin1String("D")) {
      doctor.Execute(Params{QStringLiteral("DR-%1").arg(i), QStringLiteral("DOCTOR %1").arg(i), tin});
      doctorLink.Execute(Params{QStringLiteral("DR-%1").arg(i), code});
    } else if (cls == QLatin1String("A")) {
      supplier.Execute(Params{QStringLiteral("SUP-%1").arg(i), name, tin});
      supplierLink.Execute(Params{QStringLiteral("SUP-%1").arg(i), code});
    }
  }
  tx.commit();
}

// 100,000 vouchers over the year's twelve periods, each with two VAT
// invoices (one in fifty cancelled); every twentieth invoice has no payee
// of its own and takes its voucher's.
void fillDocuments(orv::db::Connection& c) {
  QRandomGenerator rng(20261215);
  orv::db::Transaction tx(c);
  orv::db::Statement ap(c, QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee,"
                                          " Period, Cancelled) VALUES (?, ?, ?, 'Purchases', ?, 'PRINTED NAME', ?, ?)"));
  orv::db::Statement invoice(c, QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, InvDate, Amount,"
                                               " AmountVAT, Period, SeqNo, Source) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'AP')"));
  for (int v = 0; v < kVouchers; ++v) {
    const int month = 1 + v % 12;
    const QDate date(kYear, month, 1 + v % 28);
    const QString period = QStringLiteral("%1%2").arg(kYear).arg(month, 2, 10, QLatin1Char('0'));
    const QString voucher = QStringLiteral("APV-%1").arg(v, 7, 10, QLatin1Char('0'));
    const QString payee = payeeCode(int(rng.bounded(kPayees)));
    qint64 total = 0;
    for (int seq = 1; seq <= 2; ++seq) {
      const qint64 gross = 10000 * (100 + qint64(rng.bounded(500000)));  // 100.00 to 5,100.00
      const qint64 vat = gross * 12 / 112;
      total += gross;
      invoice.Execute(Params{voucher, (v * 2 + seq) % 20 == 0 ? QString() : payee,
                             QStringLiteral("SI-%1-%2").arg(v).arg(seq), date, Params::money(Currency::fromRaw(gross)),
                             Params::money(Currency::fromRaw(vat)), period, seq});
    }
    ap.Execute(Params{voucher, payee, date, Params::money(Currency::fromRaw(total)), period, v % 50 == 0 ? 1 : 0});
  }
  tx.commit();
}

// Prepares, reads and writes the text as the window does; prints the times.
void run(orv::db::Connection& c, const char* what, const QString& procedure, const QVariantList& args,
         const QString& endDate) {
  const QString employee = QStringLiteral("E0001");
  QElapsedTimer t, all;
  all.start();
  t.start();
  c.Call(procedure, QVariantList{employee} + args);
  const double prepare = ms(t);
  t.restart();
  QList<orv::masters::vat::PayeeRow> rows;
  for (orv::db::Recordset rs = c.Call(QStringLiteral("spReport_VAT"), {employee}); !rs.Eof(); rs.MoveNext())
    rows << orv::masters::vat::PayeeRow{rs.Text(1), rs.Text(2), rs.Text(3), rs.Text(4), rs.Text(5), rs.Text(6),
                                        rs.Text(7), rs.Money(8), rs.Money(9)};
  const double read = ms(t);
  t.restart();
  const orv::masters::vat::Registration hospital{QStringLiteral("000-123-456-000"), QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL"),
                                                 {}, {}, {}, QStringLiteral("ST. RAPHAEL"), QStringLiteral("100 ESPANA BLVD."),
                                                 QStringLiteral("MANILA"), QStringLiteral("039")};
  const orv::masters::vat::DataText text = orv::masters::vat::BuildDataText(hospital, rows, endDate);
  const double build = ms(t);
  t.restart();
  QPlainTextEdit shown;
  shown.setLineWrapMode(QPlainTextEdit::NoWrap);
  shown.setPlainText(text.text);
  const double show = ms(t);
  const qint64 lines =
      c.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbVATPurchaseLines WHERE EmployeeID = ?"), Params{employee}).toLongLong();
  std::printf("%s: %lld invoices, %lld payees: prepare %.0f ms, read %.0f ms, data text %.0f ms (%lld bytes),"
              " shown %.0f ms; total %.0f ms\n",
              what, lines, qint64(rows.size()), prepare, read, build, qint64(text.text.size()), show, ms(all));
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
  fillPayees(c);
  fillDocuments(c);
  c.Execute(QStringLiteral("ANALYZE"));
  std::printf("fill %d payees, %d vouchers, %d invoices: %.0f ms\n", kPayees, kVouchers, kVouchers * 2, ms(t));
  for (int round = 1; round <= 3; ++round) {
    std::printf("round %d\n", round);
    run(c, "quarter 2", QStringLiteral("spLoad_VATQuarterly"), {kYear, 2, QString()}, QStringLiteral("06/30/2024"));
    run(c, "month 202411", QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("202411"), QString()},
        QStringLiteral("11/30/2024"));
  }
  orv::db::setDBConnection(nullptr);
  return 0;
}
