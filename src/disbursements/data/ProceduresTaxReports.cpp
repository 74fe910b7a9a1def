// The tax reports' procedures: the certificates of creditable tax withheld
// (Form 2307) by check voucher range, by dates and by quarter, the
// alphalists of payees, and the lines of the monthly alphalist file. Each
// reads the withholding events of Withholding.h and nothing else, so every
// event counts once in every one of them.
#include <QDate>
#include <map>
#include <tuple>

#include "database/ProcedureSupport.h"
#include "disbursements/data/Withholding.h"
#include "platform/db/Bulk.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/StoredText.h"

namespace orv::database {

namespace {

using db::Connection;
using db::Recordset;

// A "yyyy-MM-dd" date argument (a date value too), as "yyyy-MM-dd".
QString taxDateArg(const char* procedure, const QVariantList& args, int i) {
  const QVariant v = db::arg(args, i);
  const QDate d = v.metaType().id() == QMetaType::QDate ? v.toDate() : dates::parseDate(v.toString().trimmed());
  if (!d.isValid()) refuse(procedure, QStringLiteral("The date %1 is not valid.").arg(quoted(v.toString())));
  return d.toString(Qt::ISODate);
}

void taxDateOrder(const char* procedure, const QString& first, const QString& last) {
  if (first > last) refuse(procedure, QStringLiteral("The start date comes after the end date."));
}

int taxYearArg(const char* procedure, const QVariantList& args, int i) {
  bool ok = false;
  const QString text = codeArg(args, i);
  const int year = text.toInt(&ok);
  if (!ok || text.size() != 4 || year < 1900) refuse(procedure, QStringLiteral("The year %1 is not valid.").arg(quoted(text)));
  return year;
}

// "" (or "ALL") every payee, "A" (or "SUPPLIERS") suppliers, "D" (or
// "DOCTORS") doctors.
QString taxClassArg(const char* procedure, const QVariantList& args, int i) {
  const QString k = codeArg(args, i).toUpper();
  if (k.isEmpty() || k == QLatin1String("ALL")) return QString();
  if (k == QLatin1String("A") || k == QLatin1String("SUPPLIERS")) return QStringLiteral("A");
  if (k == QLatin1String("D") || k == QLatin1String("DOCTORS")) return QStringLiteral("D");
  refuse(procedure, QStringLiteral("The payee class must be A (suppliers), D (doctors) or empty (every payee)."));
}

QDate taxQuarterStart(const QDate& d) { return QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1); }

// ---------------------------------------------------------------- certificates

// One ATC line of one certificate: a payee's income payments of one quarter
// under one ATC, per month of the quarter.
struct CertificateLine {
  WithholdingDay payee;  // the payee's and the ATC's texts
  QDate from, to;
  Currency month[3];
  Currency total, withheld;
};

// The days summed into certificate lines, in print order (payee name, payee,
// quarter, ATC). With `clampFrom`/`clampTo` valid, a line's period is its
// quarter cut to them (a range of dates); else the whole quarter.
QList<CertificateLine> certificateLines(const QList<WithholdingDay>& days, const QDate& clampFrom = {},
                                        const QDate& clampTo = {}) {
  std::map<std::tuple<QString, QString, QDate, QString>, CertificateLine> lines;
  for (const WithholdingDay& d : days) {
    const QDate q = taxQuarterStart(d.day);
    CertificateLine& l = lines[{d.payeeName.toUpper(), d.vendorId.toUpper(), q, d.taxCode.toUpper()}];
    if (!l.from.isValid()) {
      l.payee = d;
      l.from = clampFrom.isValid() && clampFrom > q ? clampFrom : q;
      const QDate end = q.addMonths(3).addDays(-1);
      l.to = clampTo.isValid() && clampTo < end ? clampTo : end;
    } else if (d.firstDocument < l.payee.firstDocument) {
      l.payee.firstDocument = d.firstDocument;
    }
    l.month[(d.day.month() - 1) % 3] += d.base;
    l.total += d.base;
    l.withheld += d.withheld;
  }
  QList<CertificateLine> out;
  for (auto& [key, l] : lines) out << l;
  return out;
}

const QStringList kCertificateColumns{"SeqNo",       "CVNo",         "VendorID",     "PayeeName",    "PayeeTIN",
                                      "PayeeAddress", "PayeeZip",    "TaxCode",      "TaxDesc",      "PeriodFrom",
                                      "PeriodTo",     "Month1Amount", "Month2Amount", "Month3Amount", "TotalAmount",
                                      "TaxWithheld"};

QVariantList certificateValues(int seq, const CertificateLine& l) {
  const WithholdingDay& p = l.payee;
  return {seq,          p.firstDocument, p.vendorId,           p.payeeName,          p.payeeTin,
          p.payeeAddress, p.payeeZip,    p.taxCode,            p.taxDesc,            l.from,
          l.to,         l.month[0].raw(), l.month[1].raw(),    l.month[2].raw(),     l.total.raw(),
          l.withheld.raw()};
}

// Certificate rows as a report reads them; Certificate keys one certificate
// (a payee's quarter), one page each.
Recordset certificateRecordset(const QList<CertificateLine>& lines) {
  QStringList names = kCertificateColumns;
  names << QStringLiteral("Certificate");
  QVector<db::Row> rows;
  rows.reserve(lines.size());
  int seq = 0;
  for (const CertificateLine& l : lines) {
    QVariantList v = certificateValues(++seq, l);
    v << l.payee.vendorId + u'|' + l.payee.payeeName + u'|' + l.from.toString(Qt::ISODate);
    rows << db::Row(v.begin(), v.end());
  }
  return Recordset(names, rows);
}

// Whether check voucher `first` may start a range ending at `last`: as whole
// numbers when both are digits only, else as texts without case.
bool taxCvRangeInOrder(const QString& first, const QString& last) {
  const auto digits = [](const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar ch : s)
      if (!ch.isDigit()) return false;
    return true;
  };
  if (digits(first) && digits(last)) {
    QString a = first, b = last;
    while (a.size() > 1 && a.startsWith(u'0')) a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(u'0')) b.remove(0, 1);
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
  }
  return first.compare(last, Qt::CaseInsensitive) <= 0;
}

// sp_Retrieve_Form2307_CheckVoucherRange(first CV, last CV, key): the rows of
// one Form 2307 run into PRINT_2307 under its key, one per payee, quarter
// and ATC over the live check vouchers numbered first to last (the
// withholding they carry, WTAX), with the income payments of months 1 to 3
// of the quarter (the amounts the tax was computed on, net of VAT) and the
// tax withheld. A run again under the same key
// replaces the key's rows; other keys' rows are never touched. Refuses an
// empty key and a first voucher after the last.
Recordset spRetrieveForm2307CheckVoucherRange(Connection& c, const QVariantList& args) {
  const char* self = "sp_Retrieve_Form2307_CheckVoucherRange";
  const QString first = codeArg(args, 0), last = codeArg(args, 1), key = codeArg(args, 2);
  if (key.isEmpty()) refuse(self, QStringLiteral("A Form 2307 run needs its key."));
  if (!taxCvRangeInOrder(first, last))
    refuse(self, QStringLiteral("The check voucher %1 comes after %2.").arg(quoted(first), quoted(last)));
  c.Execute(QStringLiteral("DELETE FROM PRINT_2307 WHERE BatchKey = ?"), db::Params{key});
  const QList<CertificateLine> lines =
      certificateLines(withholdingDays(c, WithholdingRange::ByCheckVoucher, first, last));
  QList<QVariantList> rows;
  rows.reserve(lines.size());
  int seq = 0;
  for (const CertificateLine& l : lines) rows << (QVariantList{key} + certificateValues(++seq, l));
  db::insertRows(c, QStringLiteral("PRINT_2307"), QStringList{QStringLiteral("BatchKey")} + kCertificateColumns, rows);
  return {};
}

// sp_Report_2307(first day, last day): the certificate lines of the dates,
// both sources (check vouchers and AP vouchers), each line's period its
// quarter cut to the dates.
Recordset spReport2307(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_2307";
  const QString first = taxDateArg(self, args, 0), last = taxDateArg(self, args, 1);
  taxDateOrder(self, first, last);
  return certificateRecordset(certificateLines(withholdingDays(c, WithholdingRange::ByDate, first, last),
                                               QDate::fromString(first, Qt::ISODate),
                                               QDate::fromString(last, Qt::ISODate)));
}

// sp_Report_2307_Quarter(year, quarter 1-4): sp_Report_2307 of the quarter.
Recordset spReport2307Quarter(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_2307_Quarter";
  const int year = taxYearArg(self, args, 0);
  const QString q = codeArg(args, 1);
  if (q.size() != 1 || q[0] < u'1' || q[0] > u'4')
    refuse(self, QStringLiteral("The quarter %1 is not valid.").arg(quoted(q)));
  const QDate from(year, (q.toInt() - 1) * 3 + 1, 1);
  return spReport2307(c, {from.toString(Qt::ISODate), from.addMonths(3).addDays(-1).toString(Qt::ISODate)});
}

// ---------------------------------------------------------------- alphalists

// One line of an alphalist: a payee's income payments (the tax bases)
// under one ATC and rate.
struct AlphalistLine {
  WithholdingDay payee;
  Currency income, withheld;
};

// The days summed per payee, ATC and rate, by payee name, then ATC.
QList<AlphalistLine> alphalistLines(const QList<WithholdingDay>& days) {
  std::map<std::tuple<QString, QString, QString, qint64>, AlphalistLine> lines;
  for (const WithholdingDay& d : days) {
    AlphalistLine& l = lines[{d.payeeName.toUpper(), d.vendorId.toUpper(), d.taxCode.toUpper(), d.rate}];
    if (!l.payee.day.isValid()) l.payee = d;
    l.income += d.base;
    l.withheld += d.withheld;
  }
  QList<AlphalistLine> out;
  for (auto& [key, l] : lines) out << l;
  return out;
}

Recordset alphalistRecordset(const QList<AlphalistLine>& lines) {
  QVector<db::Row> rows;
  rows.reserve(lines.size());
  int seq = 0;
  for (const AlphalistLine& l : lines) {
    const WithholdingDay& p = l.payee;
    // The rate in ten-thousandths, as a money column is: format=money prints 2.00.
    rows << db::Row{++seq,     p.vendorId, p.payeeTin,       p.payeeName,         p.payeeClass,
                    p.taxCode, p.taxDesc,  QVariant(p.rate), l.income.raw(),      l.withheld.raw()};
  }
  return Recordset({"SeqNo", "VendorID", "TIN", "PayeeName", "PayeeClass", "TaxCode", "TaxDesc", "Rate", "Gross",
                    "Withheld"},
                   rows);
}

// sp_Report_Alphalist(first day, last day, class): the payees from whom tax
// was withheld over the dates (both sources), one line per payee, ATC and
// rate, by payee name then ATC, numbered; class "" every payee, "A"
// suppliers, "D" doctors.
Recordset spReportAlphalist(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_Alphalist";
  const QString first = taxDateArg(self, args, 0), last = taxDateArg(self, args, 1);
  taxDateOrder(self, first, last);
  const QString payeeClass = taxClassArg(self, args, 2);
  return alphalistRecordset(alphalistLines(withholdingDays(c, WithholdingRange::ByDate, first, last, payeeClass)));
}

// sp_Report_Alphalist_Annual(year, class): sp_Report_Alphalist of the
// calendar year.
Recordset spReportAlphalistAnnual(Connection& c, const QVariantList& args) {
  const int year = taxYearArg("sp_Report_Alphalist_Annual", args, 0);
  return spReportAlphalist(c, {QDate(year, 1, 1).toString(Qt::ISODate), QDate(year, 12, 31).toString(Qt::ISODate),
                               db::arg(args, 1)});
}

// ---------------------------------------------------------------- the file

// A text of the file: on one line (a line break or tab a space, as every
// tax file writes its records), upper case, a quote doubled.
QString alphalistFileText(const QString& text) {
  QString t = text::singleLine(text).trimmed().toUpper();
  t.replace(u'"', QStringLiteral("\"\""));
  return u'"' + t + u'"';
}

// A taxpayer number as the file writes it: its digits, the first nine the
// number, the last three the branch, "000" (the head office) when it has
// nine digits or fewer; both empty without digits.
struct AlphalistFileTin {
  QString tin, branch;
};
AlphalistFileTin alphalistFileTin(const QString& stored) {
  QString digits;
  for (QChar ch : stored)
    if (ch.isDigit()) digits += ch;
  if (digits.isEmpty()) return {};
  return {digits.left(9), digits.size() <= 9 ? QStringLiteral("000") : digits.right(3)};
}

QString alphalistFileAmount(const Currency& c) { return c.format(QStringLiteral("0.00")); }

// sp_Report_Alphalist_Monthly_FILE(first day, last day): the lines of the
// monthly alphalist file "1601E.dat", one row each, whose columns joined make
// the line (each column after the first carries its own leading comma):
//   H1601E ,TIN ,branch ,"REGISTERED NAME" ,MM/yyyy ,RDO
//   D1601E ,seq ,TIN ,branch ,"PAYEE NAME" ,ATC ,rate ,income paid ,tax withheld
//   C1601E ,TIN ,branch ,MM/yyyy ,total income paid ,total tax withheld
// Payees as the alphalist lists them (every class, by name, then ATC; a
// person "LAST, FIRST MIDDLE"); texts in upper case with a quote doubled;
// rates and amounts with a point and two decimals, no grouping; TINs digits
// only. The month is the first day's. Rows have nine columns; the header's
// and the control line's last ones are Null (written as nothing).
Recordset spReportAlphalistMonthlyFile(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_Alphalist_Monthly_FILE";
  const QString first = taxDateArg(self, args, 0), last = taxDateArg(self, args, 1);
  taxDateOrder(self, first, last);
  const QList<AlphalistLine> lines = alphalistLines(withholdingDays(c, WithholdingRange::ByDate, first, last));

  const Recordset reg = c.OpenRecordset(QStringLiteral(
      "SELECT TIN, RegisteredName, LastName, FirstName, MiddleName, RDOCode FROM tbBIRRegistration ORDER BY RegID"));
  QString name, rdo;
  AlphalistFileTin agent;
  if (!reg.Eof()) {
    agent = alphalistFileTin(reg.Text(0));
    name = reg.Text(1).trimmed();
    if (name.isEmpty() && !reg.Text(2).trimmed().isEmpty())
      name = reg.Text(2).trimmed() + QStringLiteral(", ") +
             (reg.Text(3).trimmed() + u' ' + reg.Text(4).trimmed()).trimmed();
    rdo = text::singleLine(reg.Text(5)).trimmed();
  }
  const QString month = QDate::fromString(first, Qt::ISODate).toString(QStringLiteral("MM/yyyy"));
  const QString comma = QStringLiteral(",");
  QVector<db::Row> rows;
  rows.reserve(lines.size() + 2);
  rows << db::Row{QStringLiteral("H1601E"), comma + agent.tin, comma + agent.branch, comma + alphalistFileText(name),
                  comma + month,            comma + rdo,       QVariant(),          QVariant(),
                  QVariant()};
  Currency income, withheld;
  int seq = 0;
  for (const AlphalistLine& l : lines) {
    const AlphalistFileTin payee = alphalistFileTin(l.payee.payeeTin);
    rows << db::Row{QStringLiteral("D1601E"),
                    comma + QString::number(++seq),
                    comma + payee.tin,
                    comma + payee.branch,
                    comma + alphalistFileText(l.payee.payeeName),
                    comma + l.payee.taxCode.toUpper(),
                    comma + alphalistFileAmount(Currency::fromRaw(l.payee.rate)),
                    comma + alphalistFileAmount(l.income),
                    comma + alphalistFileAmount(l.withheld)};
    income += l.income;
    withheld += l.withheld;
  }
  rows << db::Row{QStringLiteral("C1601E"), comma + agent.tin, comma + agent.branch, comma + month,
                  comma + alphalistFileAmount(income), comma + alphalistFileAmount(withheld), QVariant(), QVariant(),
                  QVariant()};
  return Recordset({"RecordType", "Field2", "Field3", "Field4", "Field5", "Field6", "Field7", "Field8", "Field9"},
                   rows);
}

}  // namespace

void registerTaxReportProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  // Deletes, then inserts: its own savepoint, so a failure leaves the key's
  // rows as they were.
  ProcedureRegistry::add(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), spRetrieveForm2307CheckVoucherRange);
  ProcedureRegistry::add(QStringLiteral("sp_Report_2307"), spReport2307, CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_Report_2307_Quarter"), spReport2307Quarter,
                         CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_Report_Alphalist"), spReportAlphalist, CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_Report_Alphalist_Annual"), spReportAlphalistAnnual,
                         CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), spReportAlphalistMonthlyFile,
                         CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
