/*
 * Writes query results and report documents as CSV files or xlsx workbooks. exportQuery and
 * exportDocument turn values into cells and drive a TableWriter: the header first, then the rows,
 * then finish, which puts the result in place. Both writers send their bytes through Output, the
 * CSV writer as its lines are made, the workbook writer only once its temporary file is complete.
 * When an error stops an export to a path before the commit, the QSaveFile is dropped and the
 * earlier file stays.
 */
#include "platform/reports/Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <xlsxwriter.h>

#include "platform/db/Connection.h"
#include "platform/reports/Layout.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"

namespace orv::reports {
namespace {
const QString kExportSource = QStringLiteral("Orvanta.Reports");

[[noreturn]] void cannotWrite(const QString& path, const QString& why) {
  throw AppError(errPathFileAccess, kExportSource, QStringLiteral("Cannot write %1: %2").arg(path, why));
}

// Where an export goes: the file it replaces (a QSaveFile, committed at the
// end) or a device the caller opened, under a name for the messages. What
// is written is gathered here and handed on in large pieces, each written
// to its end: a device may take part of a piece and refuse the rest only at
// the next write, and only that refusal carries the system's reason (a
// full disk: "No space left on device"), which a file committed after a
// failed write no longer knows ("Unknown error").
class Output {
 public:
  // The file is opened unbuffered because pending_ already gathers the small writes.
  explicit Output(const QString& path) : own_(std::make_unique<QSaveFile>(path)), out_(own_.get()), name_(path) {
    if (!own_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) cannotWrite(path, own_->errorString());
  }
  Output(QIODevice& device, const QString& name) : out_(&device), name_(name) {
    if (!device.isWritable()) cannotWrite(name, QStringLiteral("the device is not open for writing"));
  }
  const QString& name() const { return name_; }
  // The whole of pending_ goes out once it reaches kPiece, so a piece can be larger than 64 KiB.
  void write(const QByteArray& b) {
    pending_ += b;
    if (pending_.size() >= kPiece) drain();
  }
  void finish() {
    drain();
    // A file device can hold bytes in a buffer of its own, so a failed write may first show at the
    // flush. It has to come before the commit or close, while the reason can still be read.
    if (auto* file = qobject_cast<QFileDevice*>(out_); file && !file->flush()) cannotWrite(name_, out_->errorString());
    if (own_) {
      if (!own_->commit()) cannotWrite(name_, own_->errorString());
    } else {
      // The caller's device is closed here but not deleted; it remains the caller's.
      out_->close();
    }
  }

 private:
  static constexpr qsizetype kPiece = 1 << 16;
  void drain() {
    const char* at = pending_.constData();
    // A write may take fewer bytes than offered, and the loop goes on from where it stopped.
    // Taking 0 bytes counts as a failure, because the loop would otherwise never end.
    for (qint64 left = pending_.size(); left > 0;) {
      const qint64 n = out_->write(at, left);
      if (n < 0) cannotWrite(name_, out_->errorString());
      if (n == 0) cannotWrite(name_, QStringLiteral("the device takes nothing more"));
      at += n;
      left -= n;
    }
    pending_.clear();
  }
  // own_ is null when the caller supplied the device. It has to stay declared before out_: members
  // are initialised in this order, and the path constructor takes out_ from own_.
  std::unique_ptr<QSaveFile> own_;
  QIODevice* out_;
  QString name_;
  QByteArray pending_;
};

// Quotes inside the text are doubled: a"b becomes "a""b".
QString quotedAlways(const QString& t) {
  QString s = t;
  s.replace(u'"', QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

QString invariantNumber(double d) {
  // The bound of 1e15 keeps the cast to qint64 in range. Other values get up to 15 significant
  // digits, so 0.1 + 0.2 is written as 0.3. QString::number uses a decimal point whatever the
  // locale.
  if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
  return QString::number(d, 'g', 15);
}

class CsvWriter : public TableWriter {
 public:
  CsvWriter(std::unique_ptr<Output> out, const CsvOptions& options)
      : path_(out->name()), options_(options), file_(std::move(out)) {}
  void header(const QStringList& names) override {
    if (names.isEmpty()) return;
    QStringList f;
    for (const QString& n : names) f << quotedAlways(n);
    line(f);
  }
  void row(const QVector<Cell>& cells) override {
    QStringList f;
    for (const Cell& c : cells) {
      switch (c.kind) {
        // An empty cell leaves nothing between its commas, while an empty text is written as a
        // pair of quotes, so the two can be told apart.
        case Cell::Empty: f << QString(); break;
        case Cell::Text: f << quotedAlways(c.text); break;
        case Cell::Number: f << invariantNumber(c.number); break;
        case Cell::Money: f << Currency::fromRaw(c.raw).format(QStringLiteral("0.00########")); break;
        case Cell::Date: f << c.when.date().toString(Qt::ISODate); break;
        case Cell::DateTime: f << c.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); break;
        case Cell::Boolean: f << (c.flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE")); break;
      }
    }
    line(f);
  }
  void finish() override { file_->finish(); }

 private:
  void line(const QStringList& fields) {
    // Counted before use: lines_ is the number of the current line, starting at 1, for the line
    // ends, the byte-order mark and the error message.
    ++lines_;
    QString text = fields.join(u',');
    // With finalLineEnd each line closes with its own line end. Without it the line end goes in
    // front of each line but the first, so that the file stops right after its last field.
    if (options_.finalLineEnd) text += QStringLiteral("\r\n");
    else if (lines_ > 1) text.prepend(QStringLiteral("\r\n"));
    QByteArray b;
    if (options_.windows1252) {
      qsizetype bad = 0;
      const std::optional<QByteArray> encoded = toWindows1252(text, &bad);
      if (!encoded) unencodable(text, bad);
      b = *encoded;
    } else {
      // UTF-8 behind its byte-order mark: without the mark a spreadsheet
      // reads the file in the system's code page ("PEÑA" as "PEÃ‘A").
      if (lines_ == 1) b = QByteArrayLiteral("\xEF\xBB\xBF");
      b += text.toUtf8();
    }
    file_->write(b);
  }
  // Names the line and column of a character the code page cannot hold.
  [[noreturn]] void unencodable(QString text, qsizetype at) const {
    if (!options_.finalLineEnd && lines_ > 1) {
      text.remove(0, 2);  // the line end put before the line
      at -= 2;
    }
    throw AppError(errInvalidArgument, QStringLiteral("csvWriter"),
                   QStringLiteral("The character \"%1\" (U+%2) on line %3, column %4, cannot be written in the "
                                  "Windows-1252 code page of %5.")
                       .arg(text.mid(at, QChar::isHighSurrogate(text[at].unicode()) ? 2 : 1))
                       .arg(text[at].unicode(), 4, 16, QLatin1Char('0'))
                       .arg(lines_)
                       .arg(at + 1)
                       .arg(path_));
  }
  // path_ has to stay declared before file_: it reads the name through out, which is empty once
  // file_ has been initialised from it.
  QString path_;
  CsvOptions options_;
  std::unique_ptr<Output> file_;
  int lines_ = 0;
};

class XlsxWriter : public TableWriter {
 public:
  // The workbook is built in a temporary folder for a path and a device alike. The target is first
  // opened or tested in finish, so one that cannot be written shows up only there.
  XlsxWriter(const QString& path, QIODevice* device) : path_(path), device_(device) {
    if (!tmp_.isValid()) cannotWrite(path, QStringLiteral("no temporary folder"));
    work_ = tmp_.filePath(QStringLiteral("export.xlsx"));
    tmpDir_ = QFile::encodeName(tmp_.path());
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory and flushes it when a later
    // one begins. Rows must therefore be written from the top down, and a finished row cannot be
    // changed.
    options.constant_memory = LXW_TRUE;
    // The options take a bare pointer, so the encoded path is kept in a member that lasts as long
    // as the workbook.
    options.tmpdir = tmpDir_.data();
    book_ = workbook_new_opt(QFile::encodeName(work_).constData(), &options);
    if (!book_) cannotWrite(path, QStringLiteral("the workbook cannot be created"));
    sheet_ = workbook_add_worksheet(book_, nullptr);
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
    money_ = workbook_add_format(book_);
    format_set_num_format(money_, "#,##0.00");
    date_ = workbook_add_format(book_);
    format_set_num_format(date_, "mm/dd/yyyy");
    dateTime_ = workbook_add_format(book_);
    format_set_num_format(dateTime_, "mm/dd/yyyy hh:mm:ss");
  }
  // The workbook is closed in the destructor's body, before the members go, and thus while tmp_
  // still holds the folder it writes to.
  ~XlsxWriter() override {
    if (book_) workbook_close(book_);  // an unfinished export: the temporary folder goes with it
  }
  void header(const QStringList& names) override {
    if (names.isEmpty()) return;
    for (int c = 0; c < names.size(); ++c) text(c, names[c], bold_);
    ++row_;
  }
  void row(const QVector<Cell>& cells) override {
    for (int c = 0; c < cells.size(); ++c) {
      const Cell& cell = cells[c];
      const lxw_col_t col = lxw_col_t(c);
      switch (cell.kind) {
        case Cell::Empty: break;
        case Cell::Text: text(c, cell.text, nullptr); break;
        case Cell::Number: worksheet_write_number(sheet_, row_, col, cell.number, nullptr); break;
        // The format shows two decimals, but the cell keeps the amount's further ones.
        case Cell::Money: worksheet_write_number(sheet_, row_, col, Currency::fromRaw(cell.raw).toDouble(), money_); break;
        case Cell::Boolean: worksheet_write_boolean(sheet_, row_, col, cell.flag, nullptr); break;
        case Cell::Date:
        case Cell::DateTime: {
          const QDate d = cell.when.date();
          const QTime t = cell.when.time();
          // Seconds are passed whole; a fraction of a second is dropped.
          lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
          worksheet_write_datetime(sheet_, row_, col, &dt, cell.kind == Cell::Date ? date_ : dateTime_);
          break;
        }
      }
    }
    ++row_;
    if (row_ >= LXW_ROW_MAX) throw AppError(errOverflow, kExportSource, QStringLiteral("Too many rows for a worksheet."));
  }
  void finish() override {
    const lxw_error e = workbook_close(book_);
    // workbook_close frees the workbook even when it returns an error. The pointer is cleared
    // before the throw below, or the destructor would close it a second time.
    book_ = nullptr;
    if (e != LXW_NO_ERROR) cannotWrite(path_, QString::fromLatin1(lxw_strerror(e)));
    // The workbook replaces the file in one step, as the CSV export does: a
    // copy that fails leaves the earlier file as it was.
    QFile work(work_);
    if (!work.open(QIODevice::ReadOnly)) cannotWrite(path_, work.errorString());
    Output out = device_ ? Output(*device_, path_) : Output(path_);
    while (!work.atEnd()) {
      const QByteArray chunk = work.read(1 << 16);
      if (chunk.isEmpty() && work.error() != QFileDevice::NoError) cannotWrite(path_, work.errorString());
      out.write(chunk);
    }
    out.finish();
  }

 private:
  void text(int c, const QString& s, lxw_format* f) {
    // A worksheet cell holds at most 32,767 characters and libxlsxwriter refuses a longer string
    // altogether, so the text is cut to that length first.
    const QByteArray b = s.left(32767).toUtf8();
    worksheet_write_string(sheet_, row_, lxw_col_t(c), b.constData(), f);
  }
  QString path_;
  QIODevice* device_ = nullptr;
  QTemporaryDir tmp_;
  QString work_;
  QByteArray tmpDir_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* money_ = nullptr;
  lxw_format* date_ = nullptr;
  lxw_format* dateTime_ = nullptr;
  lxw_row_t row_ = 0;
};

// The order of the tests matters. Null values become empty cells even in a money column, and the
// money flag comes before the value's own type, so a number or text in such a column is exported
// as money.
Cell cellOf(const QVariant& v, bool money) {
  if (!v.isValid() || v.isNull()) return Cell();
  if (money) return Cell::ofMoney(Currency::fromVariant(v, true).raw());
  if (v.metaType() == QMetaType::fromType<Currency>()) return Cell::ofMoney(v.value<Currency>().raw());
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float: return Cell::ofNumber(v.toDouble());
    case QMetaType::Bool: {
      Cell c;
      c.kind = Cell::Boolean;
      c.flag = v.toBool();
      return c;
    }
    case QMetaType::QDate: return Cell::ofDate(v.toDate());
    case QMetaType::QDateTime: {
      Cell c;
      c.kind = Cell::DateTime;
      c.when = v.toDateTime();
      return c;
    }
    default: break;
  }
  // SQLite hands dates back as ISO text: export them as the dates they are,
  // the same on both engines.
  const QString t = v.toString();
  // The patterns settle the shape and isValid the calendar: 2024-13-45 matches but is no date, and
  // stays text. Text of this shape becomes a date whichever column it comes from, unless that is a
  // money column.
  static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  static const QRegularExpression isoDateTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}:\\d{2}$"));
  if (isoDate.match(t).hasMatch()) {
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid()) return Cell::ofDate(d);
  } else if (isoDateTime.match(t).hasMatch()) {
    // The replacement works on a copy, so that t is still as it came if it has to be exported as
    // text.
    const QDateTime d = QDateTime::fromString(QString(t).replace(u' ', u'T'), Qt::ISODate);
    if (d.isValid()) {
      Cell c;
      c.kind = Cell::DateTime;
      c.when = d;
      return c;
    }
  }
  return Cell::ofText(t);
}

}  // namespace

QString csvQuoted(const QString& text) {
  // Here quotes are added only where a comma, a quote or a line break calls for them: a,b is
  // quoted and ab is not. The CSV writer itself quotes all its texts.
  if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) return quotedAlways(text);
  return text;
}

std::unique_ptr<TableWriter> csvWriter(const QString& path) { return csvWriter(path, CsvOptions{}); }
std::unique_ptr<TableWriter> csvWriter(const QString& path, const CsvOptions& options) {
  // Output opens the file as the writer is created, so a path that cannot be written fails before
  // a row is asked for.
  return std::make_unique<CsvWriter>(std::make_unique<Output>(path), options);
}
std::unique_ptr<TableWriter> csvWriter(QIODevice& device, const QString& name, const CsvOptions& options) {
  return std::make_unique<CsvWriter>(std::make_unique<Output>(device, name), options);
}

std::optional<QByteArray> toWindows1252(const QString& text, qsizetype* badAt) {
  // The code page's bytes 0x80 to 0x9F; 0 where it has no character.
  static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // In these two ranges the byte equals the Unicode value, so no lookup is needed.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.append(char(c));
      continue;
    }
    int byte = -1;
    // The place in the table gives the byte: a match at index 5 is 0x85. A character found nowhere
    // ends the conversion, with its index left in badAt if the caller asked for it.
    for (int k = 0; k < 32 && byte < 0; ++k)
      if (high[k] && high[k] == c) byte = 0x80 + k;
    if (byte < 0) {
      if (badAt) *badAt = i;
      return std::nullopt;
    }
    out.append(char(byte));
  }
  return out;
}
std::unique_ptr<TableWriter> xlsxWriter(const QString& path) { return std::make_unique<XlsxWriter>(path, nullptr); }
std::unique_ptr<TableWriter> xlsxWriter(QIODevice& device, const QString& name) {
  return std::make_unique<XlsxWriter>(name, &device);
}
// A name without the .csv ending, whatever else it ends in, gets a workbook.
std::unique_ptr<TableWriter> writerFor(const QString& path) {
  if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) return csvWriter(path);
  return xlsxWriter(path);
}

Cell exportCell(const QVariant& value, bool money) { return cellOf(value, money); }

int exportQuery(db::Connection& conn, const ExportQuery& q, TableWriter& out) {
  int rows = 0;
  // One flag per column, in the order of the names. head fills the list and put reads it by
  // position without a check, so head must run before the first row, and a row must not have more
  // values than there were names.
  std::vector<bool> money;
  bool headed = false;
  auto head = [&](const QStringList& names) {
    headed = true;
    out.header(names);
    for (const QString& n : names) money.push_back(q.moneyColumns.contains(n, Qt::CaseInsensitive));
  };
  auto put = [&](const db::Row& r) {
    QVector<Cell> cells;
    cells.reserve(r.size());
    for (int i = 0; i < r.size(); ++i) cells << cellOf(r[i], money[size_t(i)]);
    out.row(cells);
    ++rows;
  };
  if (!q.procedure.trimmed().isEmpty()) {
    const db::Recordset rs = conn.Call(q.procedure, q.args);
    head(rs.FieldNames());
    for (const db::Row& r : rs.Rows()) put(r);
  } else {
    conn.ForEachRow(q.sql, q.params, [&](const QStringList& names, const db::Row& r) {
      // The names arrive along with each row, so the header is written at the first one only.
      if (!headed) head(names);
      put(r);
      return true;
    });
    // Without rows the callback never ran and no names are known. The query is opened once more
    // just for its field names, so that an empty result still gets a header.
    if (!headed) head(conn.OpenRecordset(q.sql, q.params).FieldNames());
  }
  out.finish();
  return rows;
}

// Works in two passes. The first collects the left edges of the exported texts over all pages, so
// that a column means the same on each page; the second cuts each page into lines and puts every
// text into the column of its edge.
void exportDocument(const Document& doc, TableWriter& out) {
  // Page footers are left out, and page headers count on the first page only, so they do not recur
  // between the rows.
  auto exported = [](int page, const DrawItem& d) {
    if (d.kind != DrawItem::Text || !d.textLen) return false;
    if (d.band == quint8(BandKind::PageFooter)) return false;
    if (d.band == quint8(BandKind::PageHeader) && page > 0) return false;
    return true;
  };
  // Columns: the distinct left edges (to the half millimetre) of what is exported.
  std::map<int, int> columns;
  // Doubling before rounding makes keys of half a millimetre: 9.9 and 10.2 both give 20, and 10.3
  // gives 21.
  for (int p = 0; p < doc.pageCount(); ++p)
    for (const DrawItem& d : doc.pages[size_t(p)].items)
      if (exported(p, d)) columns.emplace(int(std::lround(d.x * 2)), 0);
  int n = 0;
  // A std::map is walked in ascending key order, so the columns are numbered from left to right:
  // edges 20, 85 and 150 become 0, 1 and 2.
  for (auto& [x, c] : columns) c = n++;
  out.header(QStringList());
  std::vector<const DrawItem*> items;
  for (int p = 0; p < doc.pageCount(); ++p) {
    const Page& page = doc.pages[size_t(p)];
    items.clear();
    for (const DrawItem& d : page.items)
      if (exported(p, d)) items.push_back(&d);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
      if (std::abs(a->y - b->y) > 0.5f) return a->y < b->y;
      return a->x < b->x;
    });
    size_t i = 0;
    while (i < items.size()) {
      const float y = items[i]->y;
      QVector<Cell> cells(n);
      // A line takes the items within 0.5 of its first item's height, not of the one before: of
      // 10.0, 10.4 and 10.8 the first two share a line and the third starts the next. The first
      // item is within reach of itself, so each round moves i on.
      for (; i < items.size() && std::abs(items[i]->y - y) <= 0.5f; ++i) {
        const DrawItem& d = *items[i];
        // The key must be rounded just as in the first pass; one not found there would be added by
        // the map with column 0.
        Cell& c = cells[columns[int(std::lround(d.x * 2))]];
        const QString text = doc.textOf(page, d);
        if (c.kind != Cell::Empty) {  // two texts at one edge: keep both
          c = Cell::ofText(c.text + u' ' + text);
          continue;
        }
        switch (d.value) {
          case DrawItem::MoneyValue: c = Cell::ofMoney(d.raw); break;
          case DrawItem::NumberValue: c = Cell::ofNumber(d.number); break;
          // For a date, raw holds the Julian day number; for money, the raw amount.
          case DrawItem::DateValue: c = Cell::ofDate(QDate::fromJulianDay(d.raw)); break;
          case DrawItem::NoValue: c = Cell::ofText(text); break;
        }
        // A typed cell also keeps its printed text, because a second text at the same edge is
        // joined to it and turns the cell into text.
        if (c.kind != Cell::Text) c.text = text;
      }
      out.row(cells);
    }
  }
  out.finish();
}

}  // namespace orv::reports
