#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <memory>
#include <optional>

#include "platform/db/Params.h"

class QIODevice;

namespace orv::db {
class Connection;
}

namespace orv::reports {

class Document;

// One cell of an exported table.
struct Cell {
  enum Kind { Empty, Text, Number, Money, Date, DateTime, Boolean } kind = Empty;
  QString text;
  double number = 0;
  qint64 raw = 0;  // money: ten-thousandths
  QDateTime when;  // dates and date-times
  bool flag = false;

  static Cell ofText(const QString& t) { Cell c; c.kind = Text; c.text = t; return c; }
  static Cell ofNumber(double d) { Cell c; c.kind = Number; c.number = d; return c; }
  static Cell ofMoney(qint64 raw) { Cell c; c.kind = Money; c.raw = raw; return c; }
  static Cell ofDate(const QDate& d) { Cell c; c.kind = Date; c.when = d.startOfDay(); return c; }
};

// Where exported rows go, one row at a time (nothing is held).
class TableWriter {
 public:
  virtual ~TableWriter() = default;
  virtual void header(const QStringList& names) = 0;
  virtual void row(const QVector<Cell>& cells) = 0;
  // Completes the file; until then an existing file of that name is untouched,
  // and a writer dropped without finish() leaves nothing behind.
  virtual void finish() = 0;
};

// RFC 4180: CRLF line ends; header names and texts in double quotes with
// quotes doubled; numbers, money and dates unquoted in invariant form
// (1234.5, -1234.50, 2011-08-01); Null empty. UTF-8 with a byte-order mark,
// so that a spreadsheet opens every character as written.
std::unique_ptr<TableWriter> csvWriter(const QString& path);
// The same in the Windows-1252 code page (what banks and the tax office
// read; no byte-order mark) and, when asked, with no line end after the last
// line. A character that code page cannot hold stops the file with an error
// naming its line and field; nothing is written then.
struct CsvOptions {
  bool windows1252 = false;
  bool finalLineEnd = true;
};
std::unique_ptr<TableWriter> csvWriter(const QString& path, const CsvOptions& options);
// A text in Windows-1252; nullopt when a character has no place there, its
// index then in *badAt.
std::optional<QByteArray> toWindows1252(const QString& text, qsizetype* badAt = nullptr);
// .xlsx through libxlsxwriter in constant-memory mode; money and numbers as
// numbers (money shown #,##0.00), dates as dates.
std::unique_ptr<TableWriter> xlsxWriter(const QString& path);
// The same two writers onto a device the caller opened for writing (a
// pipe, a socket) in place of a file they replace, named in their messages
// by `name`: finish() writes out what is left and closes the device, and a
// write the device refuses stops the export with the device's reason.
std::unique_ptr<TableWriter> csvWriter(QIODevice& device, const QString& name, const CsvOptions& options = {});
std::unique_ptr<TableWriter> xlsxWriter(QIODevice& device, const QString& name);
// Chosen by the file's extension: .csv, else .xlsx.
std::unique_ptr<TableWriter> writerFor(const QString& path);

// Quotes one CSV field when it must be (commas, quotes, line breaks).
QString csvQuoted(const QString& text);

// A query whose rows are exported: SQL with bound values, or a stored
// procedure by name with its arguments. Money columns (stored as
// ten-thousandths) are named so that they export as amounts.
struct ExportQuery {
  QString sql;
  db::Params params;
  QString procedure;
  QVariantList args;
  QStringList moneyColumns;

  ExportQuery() = default;
  ExportQuery(const QString& s) : sql(s) {}  // NOLINT: plain SQL without values
  ExportQuery(const char* s) : sql(QString::fromUtf8(s)) {}  // NOLINT
  static ExportQuery call(const QString& name, const QVariantList& args, const QStringList& money = {}) {
    ExportQuery q;
    q.procedure = name;
    q.args = args;
    q.moneyColumns = money;
    return q;
  }
  bool isEmpty() const { return sql.trimmed().isEmpty() && procedure.trimmed().isEmpty(); }
};

// One value of a query as an exported cell; money columns are named.
Cell exportCell(const QVariant& value, bool money);

// Writes the query's field names and rows. Returns the number of rows.
int exportQuery(db::Connection& conn, const ExportQuery& q, TableWriter& out);

// Writes a laid-out report as a table: one row per printed line, one column
// per distinct left edge; page headers once, page footers not at all.
void exportDocument(const Document& doc, TableWriter& out);

}  // namespace orv::reports
