/*
 * Gives the report tests their fixture paths, a small voucher table and a way to read back the
 * text of a finished PDF.
 */
#pragma once
#include <QDate>
#include <QProcess>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::test {

inline QString reportFixture(const QString& name) { return QStringLiteral(ORV_REPORT_FIXTURES "/") + name; }

// Seven vouchers of August 2011 for three vendors (and one of September):
// vendor totals 1,150.25, 2,000.05 and 1,000,012.33.
inline void createRegisterRows(db::Connection& c) {
  // Amounts are held as whole numbers of ten-thousandths, so 250.50 is stored as 2505000;
  // Params::money binds them in that form.
  c.Execute(QStringLiteral("CREATE TABLE tRegister (Vendor varchar(40), VoucherNo varchar(20), DocDate date, Amount bigint)"));
  struct R {
    const char* vendor;
    const char* no;
    int day;
    const char* amount;
  };
  const R rows[] = {{"Vendor A", "V001", 1, "1000"},   {"Vendor A", "V002", 2, "250.50"}, {"Vendor A", "V003", 3, "-100.25"},
                    {"Vendor B", "V004", 4, "2000"},   {"Vendor B", "V005", 5, "0.05"},   {"Vendor C", "V006", 6, "999999.99"},
                    {"Vendor C", "V007", 7, "12.34"}};
  for (const R& r : rows)
    c.Execute(QStringLiteral("INSERT INTO tRegister VALUES (?, ?, ?, ?)"),
              db::Params{QString::fromLatin1(r.vendor), QString::fromLatin1(r.no), QDate(2011, 8, r.day),
                         db::Params::money(Currency::parse(QString::fromLatin1(r.amount)))});
  // This voucher is dated one day after August, so a report limited to that month must leave it
  // out of Vendor A's total.
  c.Execute(QStringLiteral("INSERT INTO tRegister VALUES (?, ?, ?, ?)"),
            db::Params{QStringLiteral("Vendor A"), QStringLiteral("V008"), QDate(2011, 9, 1), db::Params::money(Currency(5))});
}

// The text pdftotext reads from one page (1-based) of a PDF.
inline QString pdfPageText(const QString& pdf, int page) {
  // The same number as first and last page limits the output to one page, and "-" sends it to
  // standard output. If the program cannot be started, the result is an empty string.
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                        QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace orv::test
