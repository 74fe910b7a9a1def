// Document numbering: the monthly series of printed numbers, the internal
// numbers of payables and check vouchers, the batch numbers of the journal
// books and the debit-memo and professional-fee voucher numbers.
//
// Numbers are drawn inside the saving transaction. Every function first
// takes the lock of the settings row (lockCounters), then reads the highest
// number stored and the counters. Nothing is reserved: a save that rolls
// back leaves its number to the next save. Outside a transaction a function
// answers with a preview. The unique keys of the tables are the last guard.
#include "database/Numbering.h"

#include <optional>

#include "database/Periods.h"
#include "database/ProcedureSets.h"
#include "database/ProcedureSupport.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

void requireCounters(Connection& c, const char* procedure) {
  if (!lockCounters(c)) refuse(procedure, QStringLiteral("The settings row (SYS) is missing."));
}

// The highest all-digit value of a column among the rows that meet a
// condition, taking lengths from `shortest` to `longest`, read as the
// highest text of each length (digits of one length sort as their numbers
// do; the table's by-length index serves each as one probe). Empty when a
// length's highest text is not all digits: the caller then reads the rows.
// 0 when no row has a value of those lengths.
std::optional<qint64> highestByLength(Connection& c, const QString& table, const QString& column,
                                      const QString& where, const Params& params, int shortest, int longest) {
  Params all{shortest, longest};
  for (const QVariant& v : params.positional()) all.add(v);
  qint64 highest = 0;
  bool readAll = false;
  c.ForEachRow(QStringLiteral("WITH RECURSIVE n(L) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT L + 1 FROM n "
                              "WHERE L < ?) SELECT (SELECT %1 FROM %2 WHERE %3 AND length(%1) = n.L ORDER BY %1 DESC "
                              "LIMIT 1) FROM n")
                   .arg(column, table, where),
               all, [&](const QStringList&, const db::Row& row) {
                 if (row[0].isNull()) return true;
                 const QString top = row[0].toString();
                 if (!isAllDigits(top)) {
                   readAll = true;
                   return false;
                 }
                 highest = std::max(highest, top.toLongLong());
                 return true;
               });
  if (readAll) return std::nullopt;
  return highest;
}

// Where the printed numbers of a kind are stored.
struct SeriesStore {
  const char* kind;
  const char* table;
  const char* year;
  const char* month;
  const char* series;
};
constexpr SeriesStore kStores[] = {
    {"AP", "AP2", "APYear", "APMonth", "APSeries"},
    {"CV", "CDB2", "CVYear", "CVMonth", "CVSeries"},
    {"JV", "JV2", "JVYear", "JVMonth", "JVSeries"},
};

const SeriesStore& storeOf(const char* procedure, const QString& kind) {
  for (const SeriesStore& s : kStores)
    if (kind.trimmed().compare(QLatin1String(s.kind), Qt::CaseInsensitive) == 0) return s;
  refuse(procedure, QStringLiteral("Numbering kind %1 is not known.").arg(quoted(kind)));
}

QString checkedPeriod(const char* procedure, const QVariant& value) {
  const QString period = value.toString().trimmed();
  if (!isValidPeriod(period)) refuse(procedure, invalidPeriodMessage(period));
  return period;
}

QString division(const QVariant& value) { return value.toString().trimmed(); }

// The highest series of at most four digits stored for the kind's year and
// month. Longer ones are internal numbers stored there while printed
// numbering was off; they must not leak into the series.
qint64 storedSeries(Connection& c, const SeriesStore& s, const QString& period) {
  const QString col = QString::fromLatin1(s.series);
  const QString where =
      QStringLiteral("%1 = ? AND %2 = ?").arg(QString::fromLatin1(s.year), QString::fromLatin1(s.month));
  const Params params{period.left(4), period.right(2)};
  if (const auto top = highestByLength(c, QString::fromLatin1(s.table), col, where, params, 1, 4)) return *top;
  return c.Scalar(QStringLiteral("SELECT max(CASE WHEN %1 AND length(%2) <= 4 THEN %3 END) FROM %4 WHERE %5")
                      .arg(allDigitsSql(col), col, numberSql(col), QString::fromLatin1(s.table), where),
                  params)
      .toLongLong();
}

// The counter row of (period, division, kind); -1 when there is none.
qint64 counterSeries(Connection& c, const QString& period, const QString& div, const SeriesStore& s) {
  const QVariant v = c.Scalar(QStringLiteral("SELECT Series FROM BatchNumbers WHERE Period = ? AND Division = ? "
                                             "AND Kind = ?"),
                              Params{period, div, QString::fromLatin1(s.kind)});
  return v.isValid() ? v.toLongLong() : -1;
}

// Creates the counter row when missing, seeded with the stored series.
void ensureCounterRow(Connection& c, const QString& period, const QString& div, const SeriesStore& s) {
  if (counterSeries(c, period, div, s) >= 0) return;
  c.Execute(QStringLiteral("INSERT INTO BatchNumbers (Period, Division, Kind, Series) VALUES (?, ?, ?, ?)"),
            Params{period, div, QString::fromLatin1(s.kind), storedSeries(c, s, period)});
}

// The highest all-digit value of a column among the values that sort after
// a floor (the counter, written as the function writes its numbers) and
// before the letters: a range of the column's index, so the read does not
// grow with the table. Every number above the floor lies there unless it is
// written with more leading zeros than the floor, or with more digits than
// an unpadded floor and a smaller first digit; the callers step past such
// numbers one by one, so no number is ever issued twice. 0 when none.
qint64 highestNumberAbove(Connection& c, const QString& table, const QString& column, const QString& floor) {
  return c.Scalar(QStringLiteral("SELECT max(%1) FROM %2 WHERE %3 > ? AND %3 < 'A'")
                      .arg(numberSql(column), table, column),
                  Params{floor})
      .toLongLong();
}

bool exists(Connection& c, const QString& table, const QString& column, const QString& value) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, column), Params{value}).isValid();
}

qint64 numberOf(const QString& text) {
  const QString t = text.trimmed();
  return isAllDigits(t) && t.size() <= 18 ? t.toLongLong() : 0;
}

// A system parameter as the parameter loader reads it: the hospital's own
// row wins over the row kept for all clients; an empty value counts as none.
QString parameter(Connection& c, const QString& code, const QString& fallback) {
  QString value = fallback;
  c.ForEachRow(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = ? AND (COALESCE(Client, '') = '' "
                              "OR Client = (SELECT Client FROM SYS WHERE SysID = 1)) "
                              "ORDER BY CASE WHEN COALESCE(Client, '') = '' THEN 0 ELSE 1 END"),
               Params{code}, [&](const QStringList&, const db::Row& row) {
                 const QString v = row[0].toString();
                 if (!v.isEmpty()) value = v;
                 return true;
               });
  return value;
}

Recordset scalarRow(const char* column, const QVariant& value) {
  return Recordset({QString::fromLatin1(column)}, {db::Row{value}});
}

// sp_Init_BatchNumbers(period, division, kind): ensures the counter row of
// the month, seeded with the highest series already stored. An existing row
// is left as it is. Refuses a period that is not a month and an unknown kind.
Recordset spInitBatchNumbers(Connection& c, const QVariantList& args) {
  const char* name = "sp_Init_BatchNumbers";
  requireCounters(c, name);
  const QString period = checkedPeriod(name, arg(args, 0));
  ensureCounterRow(c, period, division(arg(args, 1)), storeOf(name, arg(args, 2).toString()));
  return {};
}

// sp_Update_BatchNumbers(period, division, kind, series): records the
// series as used; the counter never goes down. A series that is not a run
// of at most four digits (an internal number, while printed numbering is
// off) records nothing.
Recordset spUpdateBatchNumbers(Connection& c, const QVariantList& args) {
  const char* name = "sp_Update_BatchNumbers";
  requireCounters(c, name);
  const QString period = checkedPeriod(name, arg(args, 0));
  const QString div = division(arg(args, 1));
  const SeriesStore& s = storeOf(name, arg(args, 2).toString());
  ensureCounterRow(c, period, div, s);
  const QString series = arg(args, 3).toString().trimmed();
  if (!isAllDigits(series) || series.size() > 4) return {};
  c.Execute(QStringLiteral("UPDATE BatchNumbers SET Series = ? WHERE Period = ? AND Division = ? AND Kind = ? "
                           "AND Series < ?"),
            Params{series.toLongLong(), period, div, QString::fromLatin1(s.kind), series.toLongLong()});
  return {};
}

// fn_NewSeriesNum(period, division, kind, template) → Voucher: one more than
// the higher of the month's counter and the highest series stored. One
// series per kind and month whatever the template, so a template changed in
// mid-month cannot repeat a printed number. Writes nothing.
Recordset fnNewSeriesNum(Connection& c, const QVariantList& args) {
  const char* name = "fn_NewSeriesNum";
  requireCounters(c, name);
  const QString period = checkedPeriod(name, arg(args, 0));
  const SeriesStore& s = storeOf(name, arg(args, 2).toString());
  const qint64 counter = counterSeries(c, period, division(arg(args, 1)), s);
  return scalarRow("Voucher", 1 + std::max(counter, storedSeries(c, s, period)));
}

// The next internal payables voucher number of the counter scheme: one more
// than the higher of SYS.Voucher and the highest all-digit AP voucher, in
// the voucher format, stepping past numbers the payables or the registry of
// vouchers already hold.
QString nextCounterVoucher(Connection& c) {
  const qint64 counter = numberOf(c.Scalar(QStringLiteral("SELECT Voucher FROM SYS WHERE SysID = 1")).toString());
  const QString format = parameter(c, QStringLiteral("VOUCHERFORMAT"), QStringLiteral("000000"));
  qint64 n = 1 + std::max(counter, highestNumberAbove(c, QStringLiteral("AP"), QStringLiteral("Voucher"),
                                                      formatNumber(counter, format)));
  QString voucher = formatNumber(n, format);
  while (exists(c, QStringLiteral("AP"), QStringLiteral("Voucher"), voucher) ||
         exists(c, QStringLiteral("Vouchers"), QStringLiteral("Voucher"), voucher))
    voucher = formatNumber(++n, format);
  return voucher;
}

// fn_NewAPNum() → Voucher. Writes nothing: the save advances SYS.Voucher.
Recordset fnNewAPNum(Connection& c, const QVariantList&) {
  requireCounters(c, "fn_NewAPNum");
  return scalarRow("Voucher", nextCounterVoucher(c));
}

// fn_NewARNum(), fn_NewCRBNum(), fn_NewJVNum() → Voucher: a batch number
// the book never used: one more than the higher of the book's counter in
// SYS and its highest all-digit batch, stepping past batch numbers already
// used. The counter is advanced inside the
// caller's transaction, so a rolled-back save gives its number back; a
// deleted batch never does.
Recordset nextBatch(Connection& c, const char* procedure, const char* table, const char* counter) {
  requireCounters(c, procedure);
  const QString col = QString::fromLatin1(counter);
  const qint64 stored = c.Scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM SYS WHERE SysID = 1").arg(col)).toLongLong();
  const QString batches = QString::fromLatin1(table);
  qint64 n = 1 + std::max(stored, highestNumberAbove(c, batches, QStringLiteral("Batch"), QString::number(stored)));
  while (exists(c, batches, QStringLiteral("Batch"), QString::number(n))) ++n;
  c.Execute(QStringLiteral("UPDATE SYS SET %1 = ? WHERE SysID = 1").arg(col), Params{n});
  return scalarRow("Voucher", QString::number(n));
}
Recordset fnNewARNum(Connection& c, const QVariantList&) { return nextBatch(c, "fn_NewARNum", "AR", "ARBatch"); }
Recordset fnNewCRBNum(Connection& c, const QVariantList&) { return nextBatch(c, "fn_NewCRBNum", "CRB", "CRBBatch"); }
Recordset fnNewJVNum(Connection& c, const QVariantList&) { return nextBatch(c, "fn_NewJVNum", "JV", "JVBatch"); }

// fn_NewCVNum(format) → Voucher: the higher of SYS.CVNo and one more than
// the highest all-digit CV number, in the format passed (else the CVFORMAT
// parameter), stepping past numbers check vouchers and debit memos hold.
// Writes nothing: the save sets SYS.CVNo.
Recordset fnNewCVNum(Connection& c, const QVariantList& args) {
  requireCounters(c, "fn_NewCVNum");
  QString format = arg(args, 0).toString().trimmed();
  if (format.isEmpty()) format = parameter(c, QStringLiteral("CVFORMAT"), QStringLiteral("000000"));
  const qint64 counter = c.Scalar(QStringLiteral("SELECT COALESCE(CVNo, 0) FROM SYS WHERE SysID = 1")).toLongLong();
  qint64 n = std::max(counter, 1 + highestNumberAbove(c, QStringLiteral("CDB"), QStringLiteral("CVNo"),
                                                      formatNumber(std::max<qint64>(counter - 1, 0), format)));
  QString cv = formatNumber(n, format);
  while (exists(c, QStringLiteral("CDB"), QStringLiteral("CVNo"), cv)) cv = formatNumber(++n, format);
  return scalarRow("Voucher", cv);
}

// fn_NewDMNum() → Voucher: "DM" and six digits, one more than SYS.DEBITMEMO,
// stepping past numbers in CDB. Writes nothing: the save stores the digits.
Recordset fnNewDMNum(Connection& c, const QVariantList&) {
  requireCounters(c, "fn_NewDMNum");
  qint64 n = 1 + numberOf(c.Scalar(QStringLiteral("SELECT DEBITMEMO FROM SYS WHERE SysID = 1")).toString());
  auto memo = [](qint64 k) { return QStringLiteral("DM") + formatNumber(k, QStringLiteral("000000")); };
  while (exists(c, QStringLiteral("CDB"), QStringLiteral("CVNo"), memo(n))) ++n;
  return scalarRow("Voucher", memo(n));
}

// fn_NextPFVoucher() → PFV: a professional-fee voucher is an ordinary
// payables voucher, so it takes the next payables number of the scheme the
// settings choose (sw_APVNo): the counter, or under the current period.
Recordset fnNextPFVoucher(Connection& c, const QVariantList&) {
  requireCounters(c, "fn_NextPFVoucher");
  const QString scheme = c.Scalar(QStringLiteral("SELECT sw_APVNo FROM SYS WHERE SysID = 1")).toString();
  if (scheme != QLatin1String("0")) return scalarRow("PFV", nextCounterVoucher(c));
  const QDate today = runtime::today();
  return scalarRow("PFV", nextVoucherUnderPrefix(c, QStringLiteral("%1%2").arg(today.year()).arg(today.month(), 2, 10,
                                                                                                 QLatin1Char('0'))));
}

// fn_GetDisplayCVNo(cv) → DisplayCVNo: the printed number of a check
// voucher when it has one, else its own number.
Recordset fnGetDisplayCVNo(Connection& c, const QVariantList& args) {
  const QString cv = arg(args, 0).toString();
  const QString printed =
      c.Scalar(QStringLiteral("SELECT PrintCVNo FROM CDB2 WHERE CVNo = ?"), Params{cv}).toString();
  return scalarRow("DisplayCVNo", printed.isEmpty() ? cv : printed);
}

}  // namespace

bool lockCounters(Connection& c) {
  const QString sql = c.isPostgres() && c.TransactionLevel() > 0
                          ? QStringLiteral("SELECT SysID FROM SYS WHERE SysID = 1 FOR UPDATE")
                          : QStringLiteral("SELECT SysID FROM SYS WHERE SysID = 1");
  return c.Scalar(sql).isValid();
}

QString allDigitsSql(const QString& expr) {
  // trim() with a set of characters strips digits from both ends on both
  // engines: only an all-digit text is left empty.
  return QStringLiteral("(%1 <> '' AND trim(%1, '0123456789') = '')").arg(expr);
}

QString numberSql(const QString& expr) {
  return QStringLiteral("CASE WHEN %1 AND length(%2) <= 18 THEN CAST(CAST(%2 AS TEXT) AS BIGINT) END")
      .arg(allDigitsSql(expr), expr);
}

bool isAllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar ch : text)
    if (ch < u'0' || ch > u'9') return false;
  return true;
}

QString formatNumber(qint64 n, const QString& format) {
  return QStringLiteral("%1").arg(n, int(format.count(u'0')), 10, QLatin1Char('0'));
}

QString nextVoucherUnderPrefix(Connection& c, const QString& prefix) {
  // The numbers under a period all begin with its six digits, so the
  // highest is the longest, then the highest text: one probe of the period
  // index. Anything else at the top (a letter, more than 18 digits) sends
  // the read through every voucher of the prefix.
  if (prefix.size() == 6 && isAllDigits(prefix)) {
    const QVariant top = c.Scalar(QStringLiteral("SELECT Voucher FROM AP WHERE substr(Voucher, 1, 6) = ? "
                                                 "ORDER BY length(Voucher) DESC, Voucher DESC LIMIT 1"),
                                  Params{prefix});
    if (!top.isValid()) return prefix + QStringLiteral("0001");
    const QString highest = top.toString();
    if (isAllDigits(highest) && highest.size() <= 18) return QString::number(highest.toLongLong() + 1);
  }
  QString sql = QStringLiteral("SELECT max(%1) FROM AP WHERE substr(Voucher, 1, %2) = ?")
                    .arg(numberSql(QStringLiteral("Voucher")))
                    .arg(prefix.size());
  Params params{prefix};
  // An all-digit prefix also bounds the read to the prefix's range of the
  // voucher index; digits sort the same in every collation.
  if (isAllDigits(prefix)) {
    QString upper = prefix;
    int i = int(upper.size()) - 1;
    while (i >= 0 && upper[i] == u'9') upper[i--] = u'0';
    if (i >= 0) {
      upper[i] = QChar(upper[i].unicode() + 1);
      sql += QStringLiteral(" AND Voucher >= ? AND Voucher < ?");
      params.add(prefix).add(upper);
    }
  }
  const QVariant highest = c.Scalar(sql, params);
  if (highest.isValid() && !highest.isNull()) return QString::number(highest.toLongLong() + 1);
  return prefix + QStringLiteral("0001");
}

void registerNumberingProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Init_BatchNumbers"), spInitBatchNumbers,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_BatchNumbers"), spUpdateBatchNumbers);
  db::ProcedureRegistry::add(QStringLiteral("fn_NewSeriesNum"), fnNewSeriesNum,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("fn_NewAPNum"), fnNewAPNum,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("fn_NewARNum"), fnNewARNum,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("fn_NewCRBNum"), fnNewCRBNum,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("fn_NewJVNum"), fnNewJVNum,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("fn_NewCVNum"), fnNewCVNum,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("fn_NewDMNum"), fnNewDMNum,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("fn_NextPFVoucher"), fnNextPFVoucher,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("fn_GetDisplayCVNo"), fnGetDisplayCVNo,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
