// Document numbering.
#include "app/modNumbering.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "database/Numbering.h"
#include "platform/runtime/AppError.h"

namespace orv::app {

// Shared by the whole program. GetNextJvNumber reads it only when printed batch numbering is off;
// digits found here become the series without a draw from the book's counter.
QString BatchNumber;

namespace {

// The padding keeps the month at two places, so March gives "03" and numbers of one year line up
// and sort by month.
QString monthOf(const QDate& d) { return QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')); }
QString yearOf(const QDate& d) { return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); }

// "MM", then "YYYY", then "YY".
QString expandDate(QString text, const QDate& d) {
  // "YYYY" has to go before "YY": the other way round, 2024 in a "YYYY" template would come out as
  // "2424". For 5 March 2024, "JV-MMYYYY-###" becomes "JV-032024-###". The text is this function's
  // own copy, so the caller's template keeps its marks.
  const QString year = yearOf(d);
  return text.replace(QStringLiteral("MM"), monthOf(d))
      .replace(QStringLiteral("YYYY"), year)
      .replace(QStringLiteral("YY"), year.right(2));
}

// Three is the least width, not a limit: 7 gives "007", while 1234 stays "1234" and makes the
// printed number longer.
QString series3(qint16 n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Starts the month's series of a kind (sp_Init_BatchNumbers) and draws its next value.
qint16 nextSeries(db::Connection& c, const QString& period, const QString& kind, const QString& numberTemplate) {
  // The month's series is started before it is drawn, with the same period and kind in both calls;
  // a mismatch would start one series and draw from another.
  c.Call(QStringLiteral("sp_Init_BatchNumbers"), {period, QStringLiteral(""), kind});
  return GetNewSeriesCount(period, kind, numberTemplate, c);
}

// The number functions answer in a column named Voucher whatever the book. The text is handed back
// as it stands, without padding or a numeric test.
QString voucherColumn(db::Connection& c, const QString& function) {
  return c.Call(function).Text(QStringLiteral("Voucher"));
}

}  // namespace

QString GetNewAPNo(const QString& prefix, db::Connection& c) {
  try {
    // This scheme leaves before lockCounters is reached, so here the numbering rests on the
    // database function alone.
    if (sw_APVNo != QLatin1String("0")) return voucherColumn(c, QStringLiteral("fn_NewAPNum"));
    // The lock comes before the search for the highest voucher. Without it two saves could both
    // find 2024030012 and both take 2024030013.
    database::lockCounters(c);
    return database::nextVoucherUnderPrefix(c, prefix);
  }
  ORV_CATCH_RETHROW("module1", "GetNewAPNo")
}

QString GetNewAPNoByDate(const QDate& voucherDate, db::Connection& c) {
  try {
    // The period serves as the prefix, so internal numbers restart each month: the first voucher
    // of March 2024 is "2024030001" under the prefix scheme.
    return GetNewAPNo(GetPeriod(voucherDate), c);
  }
  ORV_CATCH_RETHROW("module1", "GetNewAPNoByDate")
}

qint16 GetNewSeriesCount(const QString& period, const QString& kind, const QString& numberTemplate,
                         db::Connection& c) {
  try {
    const auto rs = c.Call(QStringLiteral("fn_NewSeriesNum"), {period, QStringLiteral(""), kind, numberTemplate});
    // An answer without a row is an error, unlike a row holding Null, which starts the series at
    // 1.
    if (rs.Eof())
      throw AppError(errNotFound, QStringLiteral("Orvanta.module1"),
                     QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    // Null has to be caught before the conversion below, which could not turn it into 1.
    if (rs.IsNull(QStringLiteral("Voucher"))) return 1;
    bool ok = false;
    // The value is read in 64 bits first so that the range test sees it whole. A series of 32768
    // then raises Overflow instead of wrapping to a negative number in the qint16.
    const qlonglong n = rs.Value(QStringLiteral("Voucher")).toLongLong(&ok);
    if (!ok) throw AppError(errTypeMismatch, QStringLiteral("Orvanta.module1"), QStringLiteral("Type mismatch"));
    if (n > 32767 || n < -32768) throw AppError(errOverflow, QStringLiteral("Orvanta.module1"), QStringLiteral("Overflow"));
    return qint16(n);
  }
  ORV_CATCH_RETHROW("module1", "GetNewSeriesCount")
}

void GetNextPrintVoucher(QString& printVoucher, QString& year, QString& month, QString& series,
                         const QDate& voucherDate, const QString& voucher, db::Connection& c) {
  try {
    const clsParameters& p = Parameters();
    year = yearOf(voucherDate);
    month = monthOf(voucherDate);
    if (p.UsePrintVoucher()) {
      const QString numberTemplate = p.PrintVoucherFormat();
      // The series belongs to the month of the voucher's date, not to today's. With template
      // "AP-YYYYMM-###", a date of 5 March 2024 and a draw of 7, the series is "007" and the
      // printed number "AP-202403-007".
      const QString s = series3(nextSeries(c, GetPeriod(voucherDate), QStringLiteral("AP"), numberTemplate));
      series = s;
      printVoucher = expandDate(numberTemplate, voucherDate).replace(QStringLiteral("###"), s);
    } else {
      series = voucher;
      // Only the prefix is expanded. The voucher is joined afterwards, so letters such as "MM"
      // inside it are left alone.
      printVoucher = expandDate(p.VoucherPrefix(), voucherDate) + voucher;
    }
  }
  ORV_CATCH_RETHROW("module1", "GetNextPrintVoucher")
}

void GetNextPrintCVNo(QString& printCVNo, QString& year, QString& month, QString& series, const QDate& cvDate,
                      const QString& cvNo, db::Connection& c) {
  try {
    clsParameters& p = Parameters();
    // The reload must precede the reads of UsePrintCVNo, the template and the prefix below, so
    // that all of them come from the settings just loaded. It changes the shared parameters
    // object, which other callers see too.
    p.LoadParameters(c);
    year = yearOf(cvDate);
    month = monthOf(cvDate);
    if (p.UsePrintCVNo()) {
      const QString numberTemplate = p.PrintCVNoFormat();
      // The series is both input and output. A filled one skips only the draw: the month's series
      // is still started for the date's period, and the text goes into the number unpadded, so
      // "12" prints as "12".
      if (series.isEmpty())
        series = series3(nextSeries(c, GetPeriod(cvDate), QStringLiteral("CV"), numberTemplate));
      else
        c.Call(QStringLiteral("sp_Init_BatchNumbers"), {GetPeriod(cvDate), QStringLiteral(""), QStringLiteral("CV")});
      printCVNo = expandDate(numberTemplate, cvDate).replace(QStringLiteral("###"), series);
    } else {
      // With printed numbering off, a series that arrived filled is overwritten by the voucher's
      // own number.
      series = cvNo;
      printCVNo = expandDate(p.CVPrefix(), cvDate) + cvNo;
    }
  }
  ORV_CATCH_RETHROW("module1", "GetNextPrintCVNo")
}

void GetNextJvNumber(QString& printJVBatch, QString& year, QString& month, QString& series, const QString& unused,
                     const QString& period, const QDate& batchDate, db::Connection& c) {
  Q_UNUSED(unused);
  try {
    const clsParameters& p = Parameters();
    year = yearOf(batchDate);
    month = monthOf(batchDate);
    if (p.UsePrintJVBatch()) {
      const QString numberTemplate = p.PrintJVBatchFormat();
      // The series is drawn for the caller's period, while the year, the month and the template's
      // date come from batchDate. The two should name the same month, or the number shows one
      // month and counts in another.
      const qint16 n = nextSeries(c, period, QStringLiteral("JV"), numberTemplate);
      series = series3(n);
      // The four-place mark is filled before the three-place one; otherwise "####" with a draw of
      // 7 would become "007#" instead of "0007".
      printJVBatch = expandDate(numberTemplate, batchDate)
                         .replace(QStringLiteral("####"), QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')))
                         .replace(QStringLiteral("###"), series);
    } else {
      const QString batch = ATrim(BatchNumber);
      // The batch number is used as it stands, without padding. Anything but digits leads to a
      // draw through GetNewBatchNum, so this branch can use up a batch number.
      series = database::isAllDigits(batch) ? batch : GetNewBatchNum(QStringLiteral("JV"), c);
      printJVBatch = expandDate(p.JVPrefix(), batchDate) + series;
    }
  }
  ORV_CATCH_RETHROW("module1", "GetNextJvNumber")
}

void GetInternalNumbersAP(const QString& printVoucher, QString& voucher, QString& year, QString& month,
                          QString& series, db::Connection& c) {
  try {
    // The results are emptied before the query, so neither an unknown number nor a failed read
    // leaves an earlier voucher's values behind. The caller must not pass one variable as both
    // printVoucher and a result, as it would be emptied before the search.
    voucher.clear();
    year.clear();
    month.clear();
    series.clear();
    const auto rs = c.OpenRecordset(
        QStringLiteral("SELECT Voucher, APYear, APMonth, APSeries FROM AP2 WHERE PrintVoucher = ?"),
        db::Params{printVoucher});
    if (rs.Eof()) return;
    voucher = rs.Text(QStringLiteral("Voucher"));
    year = rs.Text(QStringLiteral("APYear"));
    month = rs.Text(QStringLiteral("APMonth"));
    series = rs.Text(QStringLiteral("APSeries"));
  }
  ORV_CATCH_RETHROW("module1", "GetInternalNumbersAP")
}

QString GetNewBatchNum(const QString& book, db::Connection& c) {
  try {
    const QString function = book == QLatin1String("AR")   ? QStringLiteral("fn_NewARNum")
                             : book == QLatin1String("CR") ? QStringLiteral("fn_NewCRBNum")
                                                           : QStringLiteral("fn_NewJVNum");
    return voucherColumn(c, function);
  }
  ORV_CATCH_RETHROW("module1", "GetNewBatchNum")
}

QString GetNextCreditMemo(db::Connection& c) {
  try {
    // The lock is taken before the counter is read, so that two saves cannot read the same value.
    // The counter is not advanced here: until the save writes the next value, another call gives
    // the same number.
    database::lockCounters(c);
    // Should SYS hold several rows, the one with the lowest SysID gives the counter. A value of 42
    // becomes "CM000042".
    const QVariant memo = c.Scalar(QStringLiteral("SELECT CreditMemo FROM SYS ORDER BY SysID"));
    const qint64 n = memo.isValid() && !memo.isNull() ? memo.toLongLong() : 1;
    return QStringLiteral("CM") + database::formatNumber(n, QStringLiteral("000000"));
  }
  ORV_CATCH_RETHROW("module1", "GetNextCreditMemo")
}

}  // namespace orv::app
