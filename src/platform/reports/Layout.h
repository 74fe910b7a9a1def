#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <vector>

#include "platform/reports/ReportFile.h"

namespace orv::db {
class Connection;
}

namespace orv::reports {

class Report;

// One thing drawn on a page, kept small: pages of a long report are held as
// these display lists, never as pictures. Positions are millimetres from the
// paper's top left corner.
struct DrawItem {
  enum Kind : quint8 { Text, PageText, Line, Box, Image };
  // What a text shows, for the spreadsheet export.
  enum Value : quint8 { NoValue, NumberValue, MoneyValue, DateValue };
  Kind kind = Text;
  Value value = NoValue;
  quint8 font = 0;
  quint8 band = 0;  // BandKind it came from
  quint16 align = 0;
  bool wrap = false;
  float x = 0, y = 0, w = 0, h = 0;  // lines: x1 y1 x2 y2
  quint32 textAt = 0, textLen = 0;   // into Page::text
  float pen = 0;
  QRgb fill = 0;  // 0: none
  union {
    double number;
    qint64 raw;  // money: ten-thousandths; dates: Julian day
  };
  DrawItem() : raw(0) {}
};

struct Page {
  std::vector<DrawItem> items;
  QString text;  // every text of the page, one after another
  // The number the page shows as {page}, and the last number of its run of
  // pages ({pages}); numbering starts again where a group restarts it.
  int number = 0;
  int last = 0;
};

// A report laid out: its pages, fonts, paper and group tree.
class Document {
 public:
  QString title;
  QPageSize pageSize = QPageSize(QPageSize::Letter);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF paper;  // mm, turned for landscape
  QList<FontDef> fonts;
  std::vector<Page> pages;

  struct GroupNode {
    int level = 0;
    QString label;
    int page = 0;
    int parent = -1;
  };
  std::vector<GroupNode> groups;

  int pageCount() const { return int(pages.size()); }
  QString textOf(const Page& p, const DrawItem& d) const { return p.text.mid(int(d.textAt), int(d.textLen)); }
  // The text an item shows on page `index`, with {page} and {pages} filled.
  QString shownText(int index, const DrawItem& d) const;
  // Images by file, loaded once.
  const QImage& image(const QString& file) const;
  // The texts of one page, top to bottom then left to right, one line per
  // printed line (a plain dump for checks and tests).
  QString pageText(int index) const;
  // Every item drawn on the pages, one line each, for tests that check where
  // things print: "p<page> <kind> x=<mm> y=<mm> w=<mm> h=<mm> f=<style> <text>",
  // positions to 0.1 mm; lines as "p<page> line x1 y1 x2 y2".
  QString dump() const;

 private:
  mutable QHash<QString, QImage> images_;
};

// Runs the report's data (and its sub-reports') on the connection and lays
// every page out once. Rows stream through: only the current and previous
// rows are held.
Document layoutReport(Report& report, db::Connection& conn);

// The schema name under which a database's tables are reached on this
// connection: "ACCOUNTING" is the main one; the siblings carry their names.
QString schemaOf(db::Connection& conn, const QString& database);

// A value as a field format shows it. format=money reads an integer as a
// money column's ten-thousandths and a number with decimals as its value; a
// value that is neither raises ExpressionError.
QString formatValue(const QVariant& v, const Format& f, bool blankZero = false);

}  // namespace orv::reports
