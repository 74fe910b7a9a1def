#pragma once
#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

namespace orv::reports {

class Expression;

// A report file as read from disk: parameters, data, groups and bands of
// positioned elements. Lengths are millimetres, font sizes points. The text
// format is described in reports/README.md.

enum class ParamType { Text, Number, Currency, Boolean, Date, DateTime };

// The engine's value-type codes of parameter fields, as the report service
// reads them.
constexpr int kValueNumber = 7;
constexpr int kValueCurrency = 8;
constexpr int kValueBoolean = 9;
constexpr int kValueDate = 10;
constexpr int kValueDateTime = 15;
constexpr int kValueText = 12;
int valueTypeCode(ParamType t);

struct ParamDef {
  QString name;
  ParamType type = ParamType::Text;
  int line = 0;
};

// Where a report's rows come from.
struct DataDef {
  enum Kind { None, Sql, Procedure } kind = None;
  // Sql: the statement with every {name} turned into "?" and "{db}" kept
  // for the database the report runs against; the parameter names bound to
  // the "?" marks in order.
  QString sql;
  QStringList sqlParams;
  // Procedure: its name and arguments (a parameter's name, or a literal).
  QString procedure;
  struct Arg {
    bool isParam = false;
    QString name;
    QVariant literal;
  };
  QList<Arg> args;
  int line = 0;
};

struct FontDef {
  QString name;  // the style's name in the file ("default", "title" …)
  QString family;
  double size = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// How a value is shown.
struct Format {
  enum Kind { Auto, Text, Money, Number, Date, Words, WordsUpper } kind = Auto;
  QString pattern;  // money: Currency pattern; date: date pattern
  int decimals = -1;  // number: fixed decimals (-1: as needed)
};

enum class ElementKind { Text, Field, Param, Sum, Count, PageNumber, Stamp, Hospital, Line, Box, Image, Subreport, Calc, Crosstab };

// Reads a format= text ("money", "date:MMMM d, yyyy" …); false with the reason
// when the text is not a format.
bool parseFormatText(const QString& text, Format& out, QString* why);

// A cross-tab's layout: rows and columns taken from the data.
struct CrosstabDef {
  QString rowField, colField, valueField, labelField;
  double rowWidth = 50;   // the row captions' column
  double colWidth = 25;   // each value column, and the total column
  double lineHeight = 5;
  bool totals = true;     // row and column totals
};

// The engine's object-kind code of a placed sub-report.
constexpr int kSubreportObject = 5;

struct Element {
  ElementKind kind = ElementKind::Text;
  double x = 0, y = 0, w = 0, h = 0;  // line: x1 y1 x2 y2
  QString text;  // literal, field, parameter, image file or sub-report name
  Format format;
  int font = 0;  // index into ReportDefinition::fonts
  int align = 0;  // Qt::Alignment
  bool wrap = false;
  bool blankZero = false;
  QString over;  // sums and counts: "report", "page" or a group's field
  double pen = 0.25;
  QColor fill;
  int line = 0;
  // Grows downwards to hold its wrapped text; what lies below moves down.
  bool grow = false;
  // Printed only when this condition is false (any element).
  std::shared_ptr<Expression> suppress;
  // calc: the formula.
  std::shared_ptr<Expression> expr;
  // The character that fills the box up to the text (check protection).
  QChar fillChar;
  // sub-reports: its parameter fields given the main row's columns, each
  // placement; an empty sub-report prints nothing at all when hideEmpty.
  QList<std::pair<QString, QString>> links;  // parameter, column
  bool hideEmpty = false;
  // sums, counts and calcs of a sub-report: the name the main report reads
  // the final value by ("<sub-report>.<name>").
  QString name;
  std::shared_ptr<CrosstabDef> crosstab;
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct Band {
  BandKind kind = BandKind::Detail;
  int group = -1;  // group bands: index into groups
  double height = 0;
  QList<Element> elements;
  int line = 0;
  std::shared_ptr<Expression> suppress;  // not printed while this holds
};

struct GroupDef {
  QString field;      // the key: a new group starts when its value changes
  QString treeField;  // the group tree's label (the key when empty)
  bool newPage = false;  // every group after the first starts a new page
  int line = 0;
};

struct ReportDefinition {
  QString file;    // the path it was read from
  QString name;    // sub-reports: the name they are placed and opened by
  QString title;
  QPageSize pageSize = QPageSize(QPageSize::Letter);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QMarginsF margins{10, 10, 10, 10};  // left top right bottom, mm
  QList<FontDef> fonts;  // [0] is the default style
  QList<ParamDef> params;
  DataDef data;
  QList<GroupDef> groups;
  QList<Band> bands;  // in file order
  QList<std::shared_ptr<ReportDefinition>> subreports;
  // Page numbering: the first page's number (a literal, or a parameter
  // field's name), and the group whose every start begins the count again.
  double startPage = 1;
  QString startPageParam;
  int restartGroup = -1;

  int paramIndex(const QString& name) const;  // exact; -1 when absent
  int fontIndex(const QString& style) const;  // -1 when absent
  int groupIndex(const QString& field) const;  // without regard to case
  const ReportDefinition* subreport(const QString& name) const;  // exact
  // The page's size in millimetres, turned for landscape.
  QSizeF paperSize() const;
};

// Reads a report file. A missing file, or a line the format does not allow,
// raises an AppError naming the file and the line.
std::shared_ptr<ReportDefinition> loadReportFile(const QString& path);
// The same from text; `file` names it in messages.
std::shared_ptr<ReportDefinition> parseReport(const QString& text, const QString& file);

}  // namespace orv::reports
