/*
 * Lays a report out as pages of positioned items by walking its rows and placing bands at a moving
 * cursor. layoutReport() runs a Layouter: prepare() registers the totals and, when a header prints
 * one, reads the rows a first time; flow() then walks them, closing and opening groups, breaking
 * pages, adding to totals and placing details. A sub-report goes through the same two steps with
 * its own Frame but shares the cursor and the page list. Order matters: a page breaks before a row
 * is counted, and footers print with the previous row put back. Page counts are filled in when the
 * finished Document is read.
 */
#include "platform/reports/Layout.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/db/Connection.h"
#include "platform/reports/AmountWords.h"
#include "platform/reports/Expression.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"

namespace orv::reports {
namespace {
const QString kLayoutSource = QStringLiteral("Orvanta.Reports");

// Currency is not among these types; callers test for it separately.
bool isNumeric(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::Short: return true;
    default: return false;
  }
}

QDate dateOf(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.metaType().id() == QMetaType::QString) {
    // A date column's text as SQLite keeps it ("yyyy-MM-dd") read directly.
    const QString t = v.toString();
    // Gives -1 at the first character that is not a digit. The size check below runs before the
    // first call, so the indexes stay inside the text.
    const auto digits = [&](int from, int n) {
      int value = 0;
      for (int i = from; i < from + n; ++i) {
        if (t[i] < u'0' || t[i] > u'9') return -1;
        value = value * 10 + (t[i].unicode() - u'0');
      }
      return value;
    };
    if (t.size() == 10 && t[4] == u'-' && t[7] == u'-') {
      const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
      // An impossible date of this shape, such as 2023-02-30, comes back invalid and is not tried
      // with parseDate; formatValue() then shows the text unchanged.
      if (y >= 0 && m >= 0 && d >= 0) return QDate(y, m, d);
    }
    return dates::parseDate(t);
  }
  return dates::parseDate(v.toString());
}

// A date as the pattern shows it: "MM/dd/yyyy", the one nearly every date
// prints with, written directly; any other through the English locale.
QString dateText(const QDate& d, const QString& pattern) {
  // The short way writes exactly four year digits, hence the range. The fifth of March 2024 gives
  // 03/05/2024.
  if (d.isValid() && d.year() >= 1000 && d.year() <= 9999 && pattern == QLatin1String("MM/dd/yyyy")) {
    const int m = d.month(), day = d.day(), y = d.year();
    const char text[10] = {char('0' + m / 10), char('0' + m % 10), '/', char('0' + day / 10), char('0' + day % 10), '/',
                           char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
    return QString::fromLatin1(text, 10);
  }
  return dates::format(d, pattern);
}

QString numberText(double d, int decimals) {
  static const QLocale c = [] {
    QLocale l = QLocale::c();
    // The C locale leaves group separators out by default; clearing its options brings them back.
    l.setNumberOptions(QLocale::DefaultNumberOptions);  // with group separators
    return l;
  }();
  // Negative decimals mean no fixed count: 1234.5 prints as 1234.5, where two decimals would give
  // 1,234.50.
  if (decimals < 0) return QString::number(d, 'g', 15);
  return c.toString(d, 'f', decimals);
}

// "#,##0.00", the pattern nearly every amount prints with, written straight
// from the ten-thousandths: the text Currency::format gives, without taking
// the pattern apart for each amount.
QString groupedMoneyText(qint64 raw) {
  const bool neg = raw < 0;
  // Negated in 128 bits because the lowest qint64 has no positive counterpart in 64.
  const unsigned __int128 a = neg ? static_cast<unsigned __int128>(-static_cast<__int128>(raw)) : static_cast<unsigned __int128>(raw);
  // For raw 12345678 (1234.5678) this is 123456 plus 1, as the remainder 78 rounds up: 1,234.57.
  const unsigned __int128 shown = a / 100 + ((a % 100) * 2 >= 100 ? 1 : 0);  // cents, half away from zero
  // Filled from the end backwards, with `at` on the first character used. The longest text a
  // qint64 can give here has 23 characters.
  char buf[40];
  int at = int(sizeof buf);
  const unsigned cents = unsigned(shown % 100);
  buf[--at] = char('0' + cents % 10);
  buf[--at] = char('0' + cents / 10);
  buf[--at] = '.';
  unsigned long long whole = static_cast<unsigned long long>(shown / 100);
  int digits = 0;
  // Runs at least once, so five cents print as 0.05 and not .05.
  do {
    if (digits > 0 && digits % 3 == 0) buf[--at] = ',';
    buf[--at] = char('0' + whole % 10);
    whole /= 10;
    ++digits;
  } while (whole);
  // An amount that rounds to nothing loses its sign: raw -49 prints as 0.00.
  if (neg && shown != 0) buf[--at] = '-';
  return QString::fromLatin1(buf + at, qsizetype(sizeof buf) - at);
}

}  // namespace

// Null gives empty text in every format. A set format decides first; Auto leaves the switch and
// goes by the value's own type. Expression::money can throw an ExpressionError from here, which
// valueText() turns into a message with the element's line. blankZero affects amounts and numbers
// only.
QString formatValue(const QVariant& v, const Format& f, bool blankZero) {
  if (!v.isValid() || v.isNull()) return QString();
  switch (f.kind) {
    case Format::Money: {
      const Currency c = Expression::money(v).value<Currency>();
      if (blankZero && c.isZero()) return QString();
      if (f.pattern == QLatin1String("#,##0.00")) return groupedMoneyText(c.raw());
      return c.format(f.pattern);
    }
    case Format::Words:
    case Format::WordsUpper: {
      const QString w = amountInWords(Expression::money(v).value<Currency>());
      return f.kind == Format::WordsUpper ? w.toUpper() : w;
    }
    case Format::Number: {
      const double d = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble() : v.toDouble();
      if (blankZero && d == 0) return QString();
      return numberText(d, f.decimals);
    }
    case Format::Date: {
      const QDate d = dateOf(v);
      // A value that cannot be read as a date is shown as it stands.
      return d.isValid() ? dateText(d, f.pattern) : v.toString();
    }
    case Format::Text: return v.toString();
    case Format::Auto: break;
  }
  if (v.metaType() == QMetaType::fromType<Currency>()) {
    const Currency c = v.value<Currency>();
    return blankZero && c.isZero() ? QString() : c.format(QStringLiteral("#,##0.00"));
  }
  switch (v.metaType().id()) {
    case QMetaType::QDate: return dates::shownDate(v.toDate());
    case QMetaType::QDateTime: return dates::shownDate(v.toDateTime().date()) + v.toDateTime().toString(QStringLiteral(" HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return blankZero && v.toDouble() == 0 ? QString() : QString::number(v.toDouble(), 'g', 15);
    default: break;
  }
  if (blankZero && isNumeric(v) && v.toLongLong() == 0) return QString();
  return v.toString();
}

// Finds the schema that holds a database on this connection. What it returns is a fixed word or
// the listed spelling, not the caller's text, so only known names replace {db} in a query.
QString schemaOf(db::Connection& conn, const QString& database) {
  if (database.compare(QLatin1String("ACCOUNTING"), Qt::CaseInsensitive) == 0)
    return conn.isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
  for (const QString& s : db::siblingDatabases())
    if (s.compare(database, Qt::CaseInsensitive) == 0) return conn.isPostgres() ? s.toLower() : s;
  throw AppError(errInvalidArgument, kLayoutSource, QStringLiteral("Unknown database \"%1\"").arg(database));
}

// Page placeholders stay in the stored text until it is read, because the number of pages is known
// only after the layout ends. A page numbered 0 falls back on its position and on the document's
// page count.
QString Document::shownText(int index, const DrawItem& d) const {
  QString t = textOf(pages[size_t(index)], d);
  if (d.kind == DrawItem::PageText) {
    const Page& p = pages[size_t(index)];
    t.replace(QLatin1String("{pages}"), QString::number(p.number ? p.last : pageCount()));
    t.replace(QLatin1String("{page}"), QString::number(p.number ? p.number : index + 1));
  }
  return t;
}

// A file that cannot be read is kept as a null image, so it is not tried again.
const QImage& Document::image(const QString& file) const {
  // Only reads once every image is loaded: a PDF's parts share them.
  if (auto it = images_.constFind(file); it != images_.constEnd()) return *it;
  return *images_.insert(file, QImage(file));
}

// Rebuilds the printed lines of a page from its items: sorted by height and then from left to
// right, with " | " between texts on the same line.
QString Document::pageText(int index) const {
  const Page& p = pages[size_t(index)];
  std::vector<const DrawItem*> texts;
  for (const DrawItem& d : p.items)
    if ((d.kind == DrawItem::Text || d.kind == DrawItem::PageText) && d.textLen) texts.push_back(&d);
  std::stable_sort(texts.begin(), texts.end(), [](const DrawItem* a, const DrawItem* b) {
    // Half a millimetre is the tolerance for one line: texts at 20.0 and 20.3 belong together and
    // are ordered by x.
    if (std::abs(a->y - b->y) > 0.5f) return a->y < b->y;
    return a->x < b->x;
  });
  QStringList lines;
  QString line;
  // Stands for "no line begun yet"; the tests against -1000 keep an empty first line out of the
  // result.
  float y = -1000;
  for (const DrawItem* d : texts) {
    if (std::abs(d->y - y) > 0.5f) {
      if (y > -1000) lines << line;
      line.clear();
      y = d->y;
    } else {
      line += QStringLiteral(" | ");
    }
    line += shownText(index, *d);
  }
  if (y > -1000) lines << line;
  return lines.join(u'\n');
}


QString Document::dump() const {
  // Indexed by the item's kind, so the order must follow that enum. The two text kinds share one
  // word.
  static const char* kinds[] = {"text", "text", "line", "box", "image"};
  QStringList out;
  auto mm = [](float v) { return QString::number(double(v), 'f', 1); };
  for (int i = 0; i < pageCount(); ++i) {
    for (const DrawItem& d : pages[size_t(i)].items) {
      QString l = QStringLiteral("p%1 %2 ").arg(i + 1).arg(QLatin1String(kinds[d.kind]));
      // For a line, w and h hold its end point and not a size, so the four numbers go without
      // labels.
      if (d.kind == DrawItem::Line) {
        l += QStringLiteral("%1 %2 %3 %4").arg(mm(d.x), mm(d.y), mm(d.w), mm(d.h));
      } else {
        l += QStringLiteral("x=%1 y=%2 w=%3 h=%4").arg(mm(d.x), mm(d.y), mm(d.w), mm(d.h));
        if (d.kind == DrawItem::Text || d.kind == DrawItem::PageText)
          l += QStringLiteral(" f=%1 %2").arg(fonts.value(d.font).name, shownText(i, d));
      }
      out << l;
    }
  }
  return out.join(u'\n');
}

namespace {

// Totals are exact: money sums as Currency, number sums as Currency too.
struct Accumulator {
  // Tells add() how to read whole numbers: 12500 is 1.25 in a money total and 12500 in any other.
  bool money = false;
  Currency sum;
  // Counts rows, including those whose value is Null.
  qint64 count = 0;
  void reset() {
    sum = Currency();
    count = 0;
  }
  QVariant value(bool isCount) const { return isCount ? QVariant(count) : QVariant::fromValue(sum); }
};

// A cross-tab's cells while its rows stream through.
struct CrossData {
  struct Row {
    QString label;
    std::map<QString, Currency> cells;
  };
  // Keyed by text, so rows print in text order, "10" before "9". The columns below follow the same
  // rule.
  std::map<QString, Row> rows;
  std::map<QString, QVariant> cols;  // key -> the value shown as the caption
  // Column positions in the data, filled in by learnNames(); labelCol stays -1 when the cross-tab
  // has no label field.
  int rowCol = -1, colCol = -1, valueCol = -1, labelCol = -1;
  // Keeps the column positions, which hold for every group of the same data.
  void reset() {
    rows.clear();
    cols.clear();
  }
};

// Text widths and lines, measured at a fine resolution in millimetres.
class Measure {
 public:
  explicit Measure(const QList<FontDef>& fonts) {
    // The one-pixel image is never drawn on; it only gives the fonts a resolution, 1200 dots per
    // inch or 47244 per metre.
    device_ = QImage(1, 1, QImage::Format_Mono);
    const int dpm = int(std::lround(kDpi / 0.0254));
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
    for (const FontDef& f : fonts) {
      QFont font(f.family);
      font.setPointSizeF(f.size);
      font.setBold(f.bold);
      font.setItalic(f.italic);
      font.setUnderline(f.underline);
      font.setStyleHint(QFont::SansSerif);
      Font m;
      m.font = QFont(font, &device_);
      m.metrics = std::make_unique<QFontMetricsF>(m.font, &device_);
      // The widths of the first 256 characters are kept, so ordinary text is measured by adding
      // them up.
      for (int c = 0; c < 256; ++c) m.advance[c] = m.metrics->horizontalAdvance(QChar(c));
      fonts_.push_back(std::move(m));
    }
  }
  double lineHeight(int font) const { return px2mm(at(font).metrics->lineSpacing()); }
  // An estimate, as it leaves kerning out. One character above 255 sends the whole text to the
  // font metrics instead.
  double width(int font, const QString& t) const {
    const Font& f = at(font);
    double w = 0;
    for (QChar c : t) {
      if (c.unicode() > 255) return px2mm(f.metrics->horizontalAdvance(t));
      w += f.advance[c.unicode()];
    }
    // Kerning makes the sum of advances a close estimate; measure when close.
    return px2mm(w);
  }
  bool fits(int font, const QString& t, double w) const {
    const double estimate = width(font, t);
    // A text estimated under 97% of the width is taken to fit; for a 40 mm box that is below 38.8
    // mm. Anything closer is measured exactly.
    if (estimate < w * 0.97) return true;
    return px2mm(at(font).metrics->horizontalAdvance(t)) <= w + 1e-6;
  }
  QString elided(int font, const QString& t, double w) const {
    return at(font).metrics->elidedText(t, Qt::ElideRight, mm2px(w));
  }
  // The text broken into lines that fit the width (words longer than the
  // width are broken inside).
  QStringList lines(int font, const QString& text, double w) const {
    QStringList out;
    // Line breaks in the text are kept. Even an empty text yields one line, so callers that want
    // none must test for emptiness first.
    for (const QString& para : text.split(u'\n')) {
      if (fits(font, para, w)) {
        out << para;
        continue;
      }
      QTextLayout tl(para, at(font).font, const_cast<QImage*>(&device_));
      QTextOption opt;
      opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      tl.setTextOption(opt);
      tl.beginLayout();
      for (;;) {
        QTextLine l = tl.createLine();
        if (!l.isValid()) break;
        l.setLineWidth(mm2px(w));
        // Trimmed because the space at a break belongs to the line before it and would upset right
        // alignment.
        out << para.mid(l.textStart(), l.textLength()).trimmed();
      }
      tl.endLayout();
    }
    return out;
  }
  // `text` with `fill` repeated before it (right-aligned), after it
  // (left-aligned) or on both sides (centred) until the width is used up.
  QString filled(int font, const QString& text, QChar fill, double w, int align) const {
    const double one = width(font, QString(fill));
    // A fill character without width would make the division below meaningless.
    if (one <= 0) return text;
    const double room = w - px2mm(at(font).metrics->horizontalAdvance(text));
    // With a 20 mm text in a 50 mm box and a 2 mm fill character, 15 of them fit. The small
    // addition keeps an exact fit from being rounded down.
    int n = int(std::floor(room / one + 1e-9));
    if (n <= 0) return text;
    if (align & Qt::AlignRight) return QString(n, fill) + text;
    // An odd character goes to the right: 5 become 2 before and 3 after.
    if (align & Qt::AlignHCenter) return QString(n / 2, fill) + text + QString(n - n / 2, fill);
    return text + QString(n, fill);
  }

 private:
  static constexpr double kDpi = 1200;
  struct Font {
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    double advance[256] = {};
  };
  // An index outside the list falls back on the first font, so at least one font must be defined
  // before anything is measured.
  const Font& at(int i) const { return fonts_[size_t(i >= 0 && size_t(i) < fonts_.size() ? i : 0)]; }
  static double px2mm(double px) { return px * 25.4 / kDpi; }
  static double mm2px(double mm) { return mm * kDpi / 25.4; }
  QImage device_;
  std::vector<Font> fonts_;
};

class Layouter;

// One report or sub-report being laid out.
struct Frame : ExpressionScope {
  Report* report = nullptr;
  const ReportDefinition* def = nullptr;
  const Layouter* layouter = nullptr;
  // Null for the main report. returned() climbs these links to find values handed back further
  // out.
  Frame* parent = nullptr;
  double left = 0;  // where its x = 0 lies on the paper (mm)
  QStringList names;
  db::Row row;  // the current row (empty before the first)
  // Keyed by the address of the element, like the maps below, so the report definition must stay
  // where it is while the frame is in use.
  std::unordered_map<const Element*, int> fieldIndex;  // resolved columns
  std::vector<int> groupKey, groupTree;  // column of each group's key and tree label
  std::unordered_map<const Element*, Accumulator> acc;
  std::unordered_map<const Element*, CrossData> cross;
  // What each cross-tab covers: a group's field or "report".
  std::unordered_map<const Element*, QString> crossScope;
  // Totals printed in headers, known before their rows print: one value per
  // start of the group they total (or one for the report).
  std::unordered_map<const Element*, std::vector<Currency>> ahead;
  // Counted the same way by readAhead() and groupHeaders(), since it selects the entry in `ahead`.
  std::vector<int> instance;  // how many times each group has started
  QHash<QString, QVariant> handedBack;  // "<sub-report>.<name>" values
  std::optional<db::Recordset> rows;  // a procedure's rows, kept for a second pass
  bool namesKnown = false;

  int columnOf(const QString& n) const {
    for (int i = 0; i < names.size(); ++i)
      if (names[i].compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  QVariant column(const QString& name, int& slot) const override {
    // The remembered position holds only while the name there still matches; otherwise it is
    // looked up again, as one expression may meet data with other columns.
    if (slot < 0 || slot >= names.size() || names[slot].compare(name, Qt::CaseInsensitive) != 0) slot = columnOf(name);
    if (slot < 0) {
      // Before the data has told its field names a wrong name cannot be recognised, so the column
      // reads as Null, as in the header of a report without rows.
      if (!namesKnown) return QVariant();
      throw ExpressionError(QStringLiteral("the data has no field \"%1\"").arg(name));
    }
    return row.isEmpty() ? QVariant() : row.value(slot);
  }
  QVariant parameter(const QString& name) const override {
    const int i = report->parameterIndex(name);
    if (i < 0) throw ExpressionError(QStringLiteral("no parameter \"%1\" is declared").arg(name));
    return report->parameterValue(i);
  }
  QVariant returned(const QString& name) const override;  // defined below: looks through parents
  int pageNumber() const override;
};

QVariant Frame::returned(const QString& name) const {
  // The nearest frame wins, then its parents in turn.
  for (const Frame* f = this; f; f = f->parent) {
    auto it = f->handedBack.constFind(name);
    if (it != f->handedBack.constEnd()) return *it;
  }
  // A name that begins with a declared sub-report but has no value yet reads as Null:
  // "Invoices.Total" is allowed above the place where Invoices prints. Any other name is an error.
  for (const Frame* f = this; f; f = f->parent)
    for (const auto& s : f->def->subreports)
      if (name.startsWith(s->name + u'.')) return QVariant();
  throw ExpressionError(QStringLiteral("\"%1\" is not a value a sub-report hands back").arg(name));
}

struct Pos {
  int page = 0;
  double y = 0;
  // Heights closer than the tolerance count as equal, so rounding in sums of millimetres does not
  // reorder positions.
  bool operator<(const Pos& o) const { return page < o.page || (page == o.page && y < o.y - 1e-9); }
};

// The height of a report's note line (mm).
constexpr double kNoteHeight = 6;

class Layouter {
 public:
  Layouter(Report& r, db::Connection& c) : main_(r), conn_(c), measure_(r.definition().fonts) {
    const ReportDefinition& d = r.definition();
    doc_.title = d.title;
    doc_.pageSize = d.pageSize;
    doc_.orientation = d.orientation;
    doc_.paper = d.paperSize();
    doc_.fonts = d.fonts;
    margins_ = d.margins;
    // Room is kept for all page footers on each page, even for one that ends up suppressed. A 297
    // mm page with a 10 mm bottom margin and 12 mm of footers has its limit at 275.
    for (const Band& b : d.bands)
      if (b.kind == BandKind::PageFooter) footerHeight_ += b.height;
    bottom_ = doc_.paper.height() - margins_.bottom() - footerHeight_;
    firstNumber_ = int(d.startPage);
    if (!d.startPageParam.isEmpty()) {
      // A numeric parameter overrides the number in the definition, with any fraction cut off;
      // other values leave it as it was.
      const QVariant v = r.parameterValue(d.startPageParam);
      const QVariant n = Expression::number(v);
      if (n.metaType() == QMetaType::fromType<Currency>()) firstNumber_ = int(n.value<Currency>().raw() / Currency::kScale);
    }
    // Zero must not occur as a page number, because shownText() takes it to mean that the page has
    // none.
    if (firstNumber_ < 1) firstNumber_ = 1;
  }

  // Can run only once, as it moves the document out at the end.
  Document run() {
    Frame f;
    f.report = &main_;
    f.def = &main_.definition();
    f.layouter = this;
    f.left = margins_.left();
    // Page headers and footers need the main report's frame even when a sub-report causes the
    // break. The pointer is good only while this function runs.
    mainFrame_ = &f;
    prepare(f);
    flow(f, true, false);
    if (pageOpen_) finishPage(f);
    // Needs the complete list of pages, so it comes after the last one is finished.
    numberRuns();
    return std::move(doc_);
  }

  int currentNumber() const { return doc_.pages.empty() ? firstNumber_ : doc_.pages.back().number; }

 private:
  [[noreturn]] void fail(const Frame& f, int line, const QString& why) const {
    throw AppError(errInvalidArgument, kLayoutSource, QStringLiteral("The report file %1, line %2: %3.").arg(f.def->file).arg(line).arg(why));
  }

  // ------------------------------------------------------------ data
  static bool hasSubreports(const ReportDefinition& d) {
    for (const Band& b : d.bands)
      for (const Element& e : b.elements)
        if (e.kind == ElementKind::Subreport) return true;
    return false;
  }

  // Calls `each` once per row with that row in f.row. Plain SQL is streamed and its query runs
  // again on a second pass; rows of a procedure, or of SQL in a report with sub-reports, are kept
  // in f.rows and reused. Without a data definition nothing is called and the field names stay
  // unknown.
  void forEachRow(Frame& f, const std::function<void()>& each) {
    const DataDef& d = f.def->data;
    if (d.kind == DataDef::None) return;
    const QString database = f.report->database();
    if (d.kind == DataDef::Sql && !f.rows) {
      QString sql = d.sql;
      if (sql.contains(QLatin1String("{db}"))) sql.replace(QLatin1String("{db}"), schemaOf(conn_, database));
      db::Params params;
      for (const QString& n : d.sqlParams) params.add(f.report->parameterValue(n));
      // Sub-reports run their own queries while this one's rows are read:
      // the connection cannot stream two at once, so these rows are read
      // first (a report with sub-reports lists documents, not ledgers).
      if (hasSubreports(*f.def)) {
        f.rows = conn_.OpenRecordset(sql, params);
      } else {
        conn_.ForEachRow(sql, params, [&](const QStringList& names, const db::Row& row) {
          if (!f.namesKnown) learnNames(f, names);
          f.row = row;
          each();
          return true;
        });
        return;
      }
    }
    if (d.kind == DataDef::Sql) {
      if (!f.namesKnown) learnNames(f, f.rows->FieldNames());
      for (const db::Row& row : f.rows->Rows()) {
        f.row = row;
        each();
      }
      return;
    }
    if (!f.rows) {
      QVariantList args;
      for (const auto& a : d.args) args << (a.isParam ? f.report->parameterValue(a.name) : a.literal);
      schemaOf(conn_, database);  // refuses a database the connection does not hold
      f.rows = conn_.Call(d.procedure, args);
    }
    if (!f.namesKnown) learnNames(f, f.rows->FieldNames());
    for (const db::Row& row : f.rows->Rows()) {
      f.row = row;
      each();
    }
  }

  // Resolves each field name the definition uses into a column position and stops at the file's
  // line when one is missing. It must run once per frame, which namesKnown ensures, because the
  // group lists are appended to.
  void learnNames(Frame& f, const QStringList& names) {
    f.names = names;
    f.namesKnown = true;
    auto column = [&](const QString& n, int line) {
      const int i = f.columnOf(n);
      if (i < 0) fail(f, line, QStringLiteral("the data has no field \"%1\"").arg(n));
      return i;
    };
    for (const GroupDef& g : f.def->groups) {
      f.groupKey.push_back(column(g.field, g.line));
      // Without a tree field the group's own key serves as its label in the tree.
      f.groupTree.push_back(g.treeField.isEmpty() ? f.groupKey.back() : column(g.treeField, g.line));
    }
    for (const Band& b : f.def->bands)
      for (const Element& e : b.elements) {
        if (e.kind == ElementKind::Field || e.kind == ElementKind::Sum) f.fieldIndex[&e] = column(e.text, e.line);
        if (e.crosstab) {
          CrossData& c = f.cross[&e];
          c.rowCol = column(e.crosstab->rowField, e.line);
          c.colCol = column(e.crosstab->colField, e.line);
          c.valueCol = column(e.crosstab->valueField, e.line);
          c.labelCol = e.crosstab->labelField.isEmpty() ? -1 : column(e.crosstab->labelField, e.line);
        }
      }
  }

  QVariant fieldValue(const Frame& f, const Element& e) const {
    // Null before the first row, and after readAhead() has cleared it.
    if (f.row.isEmpty()) return QVariant();
    auto it = f.fieldIndex.find(&e);
    return it == f.fieldIndex.end() ? QVariant() : f.row[it->second];
  }

  QVariant evaluate(const Frame& f, const Expression& x, int line) const {
    try {
      return x.evaluate(f);
    } catch (const ExpressionError& e) {
      fail(f, line, e.why());
    }
  }
  // No condition means the element prints, and so does a condition that gives Null.
  bool suppressed(const Frame& f, const std::shared_ptr<Expression>& cond, int line) const {
    return cond && Expression::truth(evaluate(f, *cond, line));
  }

  // ------------------------------------------------------------ totals
  static bool isHeader(BandKind k) { return k == BandKind::ReportHeader || k == BandKind::GroupHeader; }

  // Registers the totals and cross-tabs of a frame; accumulate() adds only to those registered
  // here, so this must come before the rows.
  void prepare(Frame& f) {
    f.instance.assign(size_t(f.def->groups.size()), 0);
    bool lookAhead = false;
    for (const Band& b : f.def->bands)
      for (const Element& e : b.elements) {
        if (e.kind == ElementKind::Sum || e.kind == ElementKind::Count) {
          Accumulator a;
          a.money = e.format.kind == Format::Money || e.format.kind == Format::Words || e.format.kind == Format::WordsUpper;
          f.acc.emplace(&e, a);
          // A total in a report or group header prints before its rows have been seen and needs
          // the first pass. Page totals are left out, since page breaks are not known until the
          // layout runs.
          if (isHeader(b.kind) && e.over != QLatin1String("page")) {
            // Only creates the entry; readAhead() fills it and totalOf() recognises the element by
            // it.
            f.ahead[&e];
            lookAhead = true;
          }
        }
        if (e.crosstab) {
          f.cross[&e];
          // In a group footer a cross-tab covers that group, anywhere else the whole report.
          f.crossScope[&e] = b.kind == BandKind::GroupFooter ? f.def->groups[b.group].field : QStringLiteral("report");
        }
      }
    if (lookAhead) readAhead(f);
  }

  // A first pass over the rows for the totals that print above their rows.
  void readAhead(Frame& f) {
    const int groups = int(f.def->groups.size());
    std::vector<int> inst(size_t(groups), 0);
    std::unordered_map<const Element*, Accumulator> acc;
    // Separate accumulators, so that the frame's own still stand at zero when the layout pass
    // begins.
    for (const auto& [e, v] : f.ahead) acc.emplace(e, f.acc.at(e));
    auto store = [&](const Element* e) {
      const int g = f.def->groupIndex(e->over);
      auto& list = f.ahead[e];
      // inst counts from 1 and the list from 0. A scope that is no group uses the single entry 0.
      const size_t at = g < 0 ? 0 : size_t(inst[size_t(g)] - 1);
      if (list.size() <= at) list.resize(at + 1);
      // Counts are kept as whole Currency units to share the list with sums; totalOf() turns them
      // back.
      list[at] = e->kind == ElementKind::Count ? Currency::fromUnits(acc.at(e).count) : acc.at(e).sum;
    };
    db::Row prev;
    bool any = false;
    forEachRow(f, [&] {
      // The outermost group that starts with this row: 0 for the first row, -1 when no key has
      // changed.
      int changed = any ? -1 : 0;
      for (int g = 0; any && g < groups && changed < 0; ++g)
        if (prev[f.groupKey[size_t(g)]] != f.row[f.groupKey[size_t(g)]]) changed = g;
      if (changed >= 0)
        for (int g = changed; g < groups; ++g) {
          ++inst[size_t(g)];
          for (auto& [e, a] : acc)
            if (e->over.compare(f.def->groups[g].field, Qt::CaseInsensitive) == 0) a.reset();
        }
      any = true;
      for (auto& [e, a] : acc) add(f, *e, a);
      // Stored after every row, so the last write for each start of a group leaves its full total.
      // Group A with amounts 5 and 7 and group B with 4 leave 12 and 4.
      for (const auto& [e, a] : acc) store(e);
      prev = f.row;
    });
    // Fields must read as Null again until the layout pass brings its own first row.
    f.row.clear();
  }

  void add(const Frame& f, const Element& e, Accumulator& a) const {
    // Counted before the test for Null below, so a Count includes rows without a value.
    ++a.count;
    if (e.kind != ElementKind::Sum) return;
    const QVariant v = fieldValue(f, e);
    if (v.isNull() || !v.isValid()) return;
    try {
      const QVariant n = a.money ? Expression::money(v) : Expression::number(v);
      if (n.metaType() != QMetaType::fromType<Currency>())
        throw ExpressionError(QStringLiteral("\"%1\" is not a number to total").arg(v.toString()));
      a.sum += n.value<Currency>();
    } catch (const ExpressionError& x) {
      fail(f, e.line, x.why());
    }
  }

  void accumulate(Frame& f) {
    for (auto& [e, a] : f.acc) add(f, *e, a);
    for (auto& [e, c] : f.cross) {
      const QVariant key = f.row.value(c.rowCol), col = f.row.value(c.colCol), v = f.row.value(c.valueCol);
      CrossData::Row& r = c.rows[db::Recordset::textOf(key)];
      // The first label that is not empty stays for the row.
      if (c.labelCol >= 0 && r.label.isEmpty()) r.label = db::Recordset::textOf(f.row.value(c.labelCol));
      const QString colKey = db::Recordset::textOf(col);
      // Done before the test for Null, so a column whose values are all Null still appears.
      c.cols.emplace(colKey, col);
      if (v.isNull() || !v.isValid()) continue;
      try {
        // Auto counts as money here, unlike in prepare(), to match placeCrosstab(), which prints
        // Auto cells as amounts.
        const bool money = e->format.kind == Format::Money || e->format.kind == Format::Auto;
        const QVariant n = money ? Expression::money(v) : Expression::number(v);
        if (n.metaType() != QMetaType::fromType<Currency>())
          throw ExpressionError(QStringLiteral("\"%1\" is not a number to total").arg(v.toString()));
        r.cells[colKey] += n.value<Currency>();
      } catch (const ExpressionError& x) {
        fail(f, e->line, x.why());
      }
    }
  }

  // The scope is a group's field or "page". A total over anything else is not touched and keeps
  // adding up to the end.
  void resetScope(Frame& f, const QString& scope) {
    for (auto& [e, a] : f.acc)
      if (e->over.compare(scope, Qt::CaseInsensitive) == 0) a.reset();
    for (auto& [e, c] : f.cross)
      if (f.crossScope[e].compare(scope, Qt::CaseInsensitive) == 0) c.reset();
  }

  QVariant totalOf(const Frame& f, const Element& e) const {
    auto ahead = f.ahead.find(&e);
    if (ahead != f.ahead.end()) {
      const int g = f.def->groupIndex(e.over);
      // groupHeaders() has already counted the start of the group whose header prints, so its
      // entry is one less. Before any start the first entry is used.
      const size_t at = g < 0 ? 0 : size_t(std::max(f.instance[size_t(g)] - 1, 0));
      const Currency c = at < ahead->second.size() ? ahead->second[at] : Currency();
      if (e.kind == ElementKind::Count) return QVariant(c.raw() / Currency::kScale);
      return QVariant::fromValue(c);
    }
    return f.acc.at(&e).value(e.kind == ElementKind::Count);
  }

  // ------------------------------------------------------------ pages
  void startPage(Frame& mainFrame, bool first) {
    Page p;
    // The first page and a restart take the first number; any other page takes one more than the
    // page before it.
    p.number = first || restartPending_ || doc_.pages.empty() ? firstNumber_ : doc_.pages.back().number + 1;
    restartPending_ = false;
    doc_.pages.push_back(std::move(p));
    pageOpen_ = true;
    y_ = margins_.top();
    if (!main_.note().isEmpty() && !doc_.fonts.isEmpty()) {
      // The report's note, one line across the page in the default font.
      DrawItem d;
      d.kind = DrawItem::Text;
      d.band = quint8(BandKind::PageHeader);
      d.x = float(margins_.left());
      d.y = float(y_);
      d.w = float(doc_.paper.width() - margins_.left() - margins_.right());
      d.h = float(kNoteHeight);
      push(lastPage(), d, main_.note());
      y_ += kNoteHeight;
    }
    // Provisional: a report header that starts here counts as standing at the top of the page. It
    // is set again below, once the page header is in place.
    pageBodyTop_ = y_;
    // Comes after the old page's footers have printed their page totals and before anything is
    // placed on the new one.
    resetScope(mainFrame, QStringLiteral("page"));
    if (first)
      for (const Band& b : main_.definition().bands)
        if (b.kind == BandKind::ReportHeader) placeBand(mainFrame, b);
    // A suppressed header takes up no room, because the cursor moves only when it prints.
    for (const Band& b : main_.definition().bands)
      if (b.kind == BandKind::PageHeader && !suppressed(mainFrame, b.suppress, b.line)) emitFixed(mainFrame, b, y_), y_ += b.height;
    pageBodyTop_ = y_;
  }

  // Stacks the page footers from bottom_ downwards into the room reserved for them. The page
  // totals they show are reset only in startPage().
  void finishPage(Frame& mainFrame) {
    double y = bottom_;
    for (const Band& b : main_.definition().bands)
      if (b.kind == BandKind::PageFooter && !suppressed(mainFrame, b.suppress, b.line)) emitFixed(mainFrame, b, y), y += b.height;
    pageOpen_ = false;
    // A finished page is kept for as long as the document: without the room
    // its lists grew into (up to half of a long report's memory).
    Page& done = doc_.pages.back();
    done.items.shrink_to_fit();
    done.text.squeeze();
  }

  // Each run of pages shows its own count as {pages}.
  void numberRuns() {
    // Works backwards: a run ends where the next number is not one higher. Pages numbered 1, 2, 3,
    // 1, 2 get 3, 3, 3, 2, 2.
    for (size_t i = doc_.pages.size(); i-- > 0;) {
      const bool runEnds = i + 1 == doc_.pages.size() || doc_.pages[i + 1].number != doc_.pages[i].number + 1;
      doc_.pages[i].last = runEnds ? doc_.pages[i].number : doc_.pages[i + 1].last;
    }
  }

  // Breaks the page when `height` does not fit below the cursor (unless the
  // page holds nothing but its header: an oversized band then prints anyway).
  void ensureSpace(double height) {
    // A cursor still at the body's top means a break would not gain any room and could repeat
    // without end.
    if (y_ + height <= bottom_ + 1e-6 || y_ <= pageBodyTop_ + 1e-6) return;
    breakPage();
  }

  void breakPage() {
    finishPage(*mainFrame_);
    startPage(*mainFrame_, false);
  }

  int lastPage() const { return doc_.pageCount() - 1; }

  // ------------------------------------------------------------ drawing
  void push(int page, DrawItem d, const QString& text) {
    Page& p = doc_.pages[size_t(page)];
    // A page keeps the texts of all its items in one string; the item stores only where its part
    // begins and how long it is.
    d.textAt = quint32(p.text.size());
    d.textLen = quint32(text.size());
    p.text += text;
    p.items.push_back(d);
  }

  // The text an element shows (texts, fields, parameters, totals, formulas),
  // noting the value itself for the spreadsheet export.
  QString elementText(Frame& f, const Element& e, DrawItem& d) {
    // Besides returning the text this may set the kind, value and number of `d`, so a caller that
    // only wants the text passes an item it throws away.
    switch (e.kind) {
      case ElementKind::Text:
        // Covers {page} and {pages} alike; shownText() fills them in later.
        if (e.text.contains(QLatin1String("{page"))) d.kind = DrawItem::PageText;
        return e.text;
      case ElementKind::PageNumber: d.kind = DrawItem::PageText; return e.text;
      case ElementKind::Stamp: return main_.printStamp();
      case ElementKind::Hospital: return main_.hospitalName();
      case ElementKind::Field: return valueText(f, d, fieldValue(f, e), e);
      case ElementKind::Param: return valueText(f, d, f.report->parameterValue(f.report->parameterIndex(e.text)), e);
      case ElementKind::Sum:
      case ElementKind::Count: return valueText(f, d, totalOf(f, e), e);
      case ElementKind::Calc: {
        const QVariant v = evaluate(f, *e.expr, e.line);
        if (e.format.kind == Format::Auto && v.metaType() == QMetaType::fromType<Currency>()) {
          // Every number in a formula is a Currency, so under Auto a result of 3 would print as
          // 3.00. Passing it on as text avoids that, and no amount is recorded for the export.
          Element plain = e;
          plain.format.kind = Format::Text;
          return valueText(f, d, v.value<Currency>().toString(), plain);
        }
        return valueText(f, d, v, e);
      }
      default: return QString();
    }
  }

  QString valueText(const Frame& f, DrawItem& d, const QVariant& v, const Element& e) const {
    const Format& fmt = e.format;
    QString text;
    try {
      text = formatValue(v, fmt, e.blankZero);
    } catch (const ExpressionError& x) {
      fail(f, e.line, QStringLiteral("%1: format=money takes a money column or a number").arg(x.why()));
    }
    if (v.isNull() || !v.isValid() || text.isEmpty()) return text;
    const bool isMoney = v.metaType() == QMetaType::fromType<Currency>();
    // The recorded value follows the format first and the value's type only under Auto. Texts and
    // amounts in words record none.
    if (fmt.kind == Format::Money || (fmt.kind == Format::Auto && isMoney)) {
      d.value = DrawItem::MoneyValue;
      // The exact ten-thousandths, even when the text shows two decimals.
      d.raw = Expression::money(v).value<Currency>().raw();
    } else if (fmt.kind == Format::Number || (fmt.kind == Format::Auto && isNumeric(v))) {
      d.value = DrawItem::NumberValue;
      d.number = isMoney ? v.value<Currency>().toDouble() : v.toDouble();
    } else if (fmt.kind == Format::Date || (fmt.kind == Format::Auto && v.metaType().id() == QMetaType::QDate)) {
      const QDate date = dateOf(v);
      if (date.isValid()) {
        d.value = DrawItem::DateValue;
        d.raw = date.toJulianDay();
      }
    }
    return text;
  }

  DrawItem itemOf(const Frame& f, const Band& b, const Element& e, double y) const {
    DrawItem d;
    d.band = quint8(b.kind);
    d.font = quint8(e.font);
    d.align = quint16(e.align);
    // Element positions count from the frame's left edge, while `y` is already a height on the
    // paper.
    d.x = float(f.left + e.x);
    d.y = float(y);
    d.w = float(e.w);
    d.h = float(e.h);
    return d;
  }

  // Draws a non-growing element at `y` on `page`: a text that does not fit
  // is cut with an ellipsis, never drawn past its box.
  void emitElement(Frame& f, const Band& b, const Element& e, int page, double y) {
    DrawItem d = itemOf(f, b, e, y);
    switch (e.kind) {
      case ElementKind::Line:
        d.kind = DrawItem::Line;
        d.w = float(f.left + e.w);  // x2
        // A line's h is its end height within the band, and y - e.y is the top of the band. Drawn
        // at 105 with e.y and e.h both 5, it ends at 105 and is level.
        d.h = float(y - e.y + e.h);  // y2
        d.pen = float(e.pen);
        push(page, d, QString());
        return;
      case ElementKind::Box:
        d.kind = DrawItem::Box;
        d.pen = float(e.pen);
        d.fill = e.fill.isValid() ? e.fill.rgba() : 0;
        push(page, d, QString());
        return;
      case ElementKind::Image:
        d.kind = DrawItem::Image;
        // A relative path counts from the folder of the report file.
        push(page, d, QFileInfo(e.text).isAbsolute() ? e.text : QFileInfo(f.def->file).absolutePath() + u'/' + e.text);
        return;
      case ElementKind::Subreport:
      // placeBand() places these itself. Page headers and footers come here through emitFixed(),
      // so in them such elements print nothing.
      case ElementKind::Crosstab: return;
      default: break;
    }
    QString text = elementText(f, e, d);
    if (text.isEmpty()) return;
    if (d.kind == DrawItem::PageText) {  // numbers known at the end: leave room, never cut
      push(page, d, text);
      return;
    }
    if (!e.wrap) {
      if (!measure_.fits(e.font, text, e.w)) text = measure_.elided(e.font, text, e.w);
      else if (!e.fillChar.isNull()) text = measure_.filled(e.font, text, e.fillChar, e.w, e.align);
      push(page, d, text);
      return;
    }
    // Wrapped inside its box: the lines that fit; the last one shown cut when
    // more follow.
    const double lh = measure_.lineHeight(e.font);
    QStringList lines = measure_.lines(e.font, text, e.w);
    // At least one line shows even in a box lower than a line; a box of 10 mm with 4 mm lines
    // shows two.
    const int room = std::max(1, int(std::floor(e.h / lh + 1e-6)));
    if (lines.size() > room) {
      lines = lines.mid(0, room);
      // The ellipses are added before cutting so that a last line which fits by itself still shows
      // that more follows.
      lines.last() = measure_.elided(e.font, lines.last() + QStringLiteral(" \u2026\u2026"), e.w);
      if (!lines.last().endsWith(QChar(0x2026))) lines.last() = measure_.elided(e.font, lines.last() + QChar(0x2026), e.w);
    }
    const double block = lines.size() * lh;
    double top = y;
    if (e.align & Qt::AlignVCenter) top = y + (e.h - block) / 2;
    else if (e.align & Qt::AlignBottom) top = y + e.h - block;
    for (int i = 0; i < lines.size(); ++i) {
      if (!e.fillChar.isNull() && i == lines.size() - 1) lines[i] = measure_.filled(e.font, lines[i], e.fillChar, e.w, e.align);
      DrawItem l = d;
      l.y = float(top + i * lh);
      l.h = float(lh);
      l.align = quint16((e.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
      // Only a text that stays on one line keeps its value; split over several, the same value
      // would be recorded with each piece.
      l.value = i == 0 && lines.size() == 1 ? d.value : DrawItem::NoValue;
      push(page, l, lines[i]);
    }
  }

  // Page header and footer: every element where the file puts it.
  void emitFixed(Frame& f, const Band& b, double top) {
    for (const Element& e : b.elements)
      if (!suppressed(f, e.suppress, e.line)) emitElement(f, b, e, lastPage(), top + e.y);
  }

  // ------------------------------------------------------------ bands
  // The height a band will need on the page (growing texts measured; a
  // sub-report counts with its box).
  double neededHeight(Frame& f, const Band& b) {
    // The largest excess counts, not the sum, and it cannot fall below zero. In a band of 10 mm, a
    // 5 mm box whose text needs 12 mm makes 17.
    double grow = 0;
    for (const Element& e : b.elements) {
      if (!e.grow || suppressed(f, e.suppress, e.line)) continue;
      DrawItem d;
      const QString text = elementText(f, e, d);
      const double need = measure_.lines(e.font, text, e.w).size() * measure_.lineHeight(e.font);
      grow = std::max(grow, need - e.h);
    }
    return b.height + grow;
  }

  // Places a band at the cursor (breaking the page first if it does not fit)
  // and moves the cursor below it. Growing texts, sub-reports and cross-tabs
  // push what lies below them down, across pages when they must.
  void placeBand(Frame& f, const Band& b, double keepWith = 0) {
    if (suppressed(f, b.suppress, b.line)) return;
    // `keepWith` asks for room below the band as well, so that a group header is not left alone at
    // the foot of a page.
    if (pageOpen_) ensureSpace(neededHeight(f, b) + keepWith);
    const int startPage = lastPage();
    const double top = y_;

    // Order of placing: top to bottom; sub-reports placed at the same height
    // stack in file order.
    struct Placed {
      const Element* e;
      double y;  // in the band, after stacking
      int order;
    };
    std::vector<Placed> order;
    for (int i = 0; i < b.elements.size(); ++i) order.push_back({&b.elements[i], b.elements[i].y, i});
    std::stable_sort(order.begin(), order.end(), [](const Placed& a, const Placed& c) { return a.y < c.y - 1e-9; });

    struct Grown {
      double bottom;  // its box's bottom in the band
      Pos end;        // where it ended on the page
    };
    std::vector<Grown> grown;
    // Turns a height in the band into a place on paper. The lowest grown box that ends at or above
    // it is the anchor, and the designed gap below that box is kept: if a box ending at 10
    // finished at 130, an element at 12 goes to 132. On equal bottoms the later entry wins.
    auto posOf = [&](double y) {
      const Grown* anchor = nullptr;
      for (const Grown& g : grown)
        if (g.bottom <= y + 1e-6 && (!anchor || g.bottom >= anchor->bottom)) anchor = &g;
      if (!anchor) return Pos{startPage, top + y};
      return Pos{anchor->end.page, anchor->end.y + (y - anchor->bottom)};
    };
    // What lies below a grown element goes to the next page when it would
    // pass the bottom: the rest of the band starts at the new page's top.
    // (A band taller than the page that starts at its top prints whole.)
    const bool oversized = top <= pageBodyTop_ + 1e-6;
    auto fit = [&](double y, double h) {
      Pos p = posOf(y);
      // True while the element still lies within the band's designed height on the page where the
      // band began.
      const bool inOwnBox = p.page == startPage && p.y + h <= top + b.height + 1e-6;
      const bool below = p.y + h > bottom_ + 1e-6 && p.y > pageBodyTop_ + 1e-6;
      if (p.page == lastPage() && pageOpen_ && below && !(oversized && inOwnBox)) {
        breakPage();
        // The break itself is recorded as an anchor, so the elements that follow continue on the
        // new page with their spacing kept.
        grown.push_back({y, Pos{lastPage(), y_}});
        p = posOf(y);
      }
      return p;
    };

    // Sub-reports placed at one height stack: each starts where the one
    // before it ended, and together they count as one box.
    std::unordered_map<double, Pos> stackEnd;
    for (const Placed& pl : order) {
      const Element& e = *pl.e;
      if (suppressed(f, e.suppress, e.line)) continue;
      if (e.kind == ElementKind::Subreport) {
        auto below = stackEnd.find(e.y);
        const Pos p = below != stackEnd.end() ? below->second : fit(pl.y, 0);
        // A sub-report starts at the shared cursor and leaves it where it ended, which is then
        // recorded as its lower edge.
        y_ = p.y;
        placeSubreport(f, e);
        grown.push_back({pl.y + e.h, Pos{lastPage(), y_}});
        stackEnd[e.y] = Pos{lastPage(), y_};
      } else if (e.kind == ElementKind::Crosstab) {
        const Pos p = fit(pl.y, 0);
        y_ = p.y;
        placeCrosstab(f, b, e);
        grown.push_back({pl.y + e.h, Pos{lastPage(), y_}});
      } else if (e.grow) {
        // Asks for one line at most, as placeGrowing() breaks the page for the rest.
        const Pos p = fit(pl.y, std::min(e.h, measure_.lineHeight(e.font)));
        const Pos end = placeGrowing(f, b, e, p);
        grown.push_back({pl.y + e.h, end});
      } else {
        // For a line e.h is the end height, so its extent is the distance between the two heights.
        const double h = e.kind == ElementKind::Line ? std::max(e.y, e.h) - std::min(e.y, e.h) : e.h;
        // An element without height on the band's lower edge stays with the band and does not
        // cause a page break.
        const Pos p = e.y >= b.height - 1e-6 && e.h <= 0 ? posOf(pl.y) : fit(pl.y, h);
        emitElement(f, b, e, p.page, p.y);
      }
    }
    // The band ends at its designed lower edge or where its furthest grown part ended, whichever
    // comes later.
    Pos end = posOf(b.height);
    for (const Grown& g : grown)
      if (end < g.end) end = g.end;
    // When the layout has moved to a newer page than that end, the cursor goes to the top of that
    // page's body.
    if (end.page < lastPage()) end = Pos{lastPage(), pageBodyTop_};
    y_ = end.y;
  }

  // A growing text: its lines one under the other, continued at the next
  // page's top when the page is full; returns where it ended.
  Pos placeGrowing(Frame& f, const Band& b, const Element& e, Pos p) {
    DrawItem d = itemOf(f, b, e, p.y);
    const QString text = elementText(f, e, d);
    const double lh = measure_.lineHeight(e.font);
    const QStringList lines = text.isEmpty() ? QStringList() : measure_.lines(e.font, text, e.w);
    const double start = p.y;
    int page = p.page;
    double y = p.y;
    for (int i = 0; i < lines.size(); ++i) {
      // Breaks only on the current page and only below its top, so a page too short for one line
      // cannot cause breaks without end.
      if (y + lh > bottom_ + 1e-6 && page == lastPage() && pageOpen_ && y > pageBodyTop_ + 1e-6) {
        breakPage();
        page = lastPage();
        y = pageBodyTop_;
      }
      DrawItem l = d;
      l.y = float(y);
      l.h = float(lh);
      l.align = quint16((e.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
      if (lines.size() > 1) l.value = DrawItem::NoValue;
      QString line = lines[i];
      if (!e.fillChar.isNull() && i == lines.size() - 1) line = measure_.filled(e.font, line, e.fillChar, e.w, e.align);
      push(page, l, line);
      y += lh;
    }
    // On its starting page the text takes at least the height of its box; after a break, only what
    // its lines used.
    if (page == p.page) y = std::max(y, start + e.h);
    return Pos{page, y};
  }

  void placeSubreport(Frame& f, const Element& e) {
    Report* sub = f.report->openSubreport(e.text);
    if (!sub) return;
    // Linked parameters take the main row's values for this placement.
    QList<std::pair<int, QVariant>> saved;
    for (const auto& [param, column] : e.links) {
      const int i = sub->parameterIndex(param);
      const int c = f.columnOf(column);
      if (f.namesKnown && c < 0) fail(f, e.line, QStringLiteral("the data has no field \"%1\" to link").arg(column));
      // The old value is noted before the new one is set, and put back at the end, so a link does
      // not outlast this placement.
      saved << std::pair(i, sub->parameterValue(i));
      try {
        // Without a current row the parameter is set to Null.
        sub->setParameterValue(i, c < 0 || f.row.isEmpty() ? QVariant() : f.row.value(c));
      } catch (const AppError& x) {
        fail(f, e.line, QStringLiteral("%1 cannot take the value of %2: %3").arg(param, column, x.description()));
      }
    }
    // The sub-report gets its own rows, groups and totals, while pages and cursor are the
    // Layouter's. The parent link lets its formulas read values handed back further out.
    Frame s;
    s.report = sub;
    s.def = &sub->definition();
    s.layouter = this;
    s.parent = &f;
    // Offsets add up when sub-reports are nested.
    s.left = f.left + e.x;
    prepare(s);
    // Not being the main report, it opens no first page and adds no nodes to the group tree.
    flow(s, false, e.hideEmpty);
    // Named totals and formulas are handed back to the main report.
    for (const Band& b : s.def->bands)
      for (const Element& x : b.elements) {
        if (x.name.isEmpty()) continue;
        QVariant v;
        if (x.kind == ElementKind::Calc) v = evaluate(s, *x.expr, x.line);
        else v = s.acc.at(&x).value(x.kind == ElementKind::Count);
        // A later placement of the same sub-report replaces the values of the earlier one.
        f.handedBack.insert(s.def->name + u'.' + x.name, v);
      }
    // Comes after the named formulas above, which may read the linked parameters.
    for (const auto& [i, v] : saved) sub->setParameterValue(i, v);
  }

  void placeCrosstab(Frame& f, const Band& b, const Element& e) {
    const CrosstabDef& ct = *e.crosstab;
    CrossData& data = f.cross.at(&e);
    const double lh = ct.lineHeight;
    std::vector<QString> cols;
    for (const auto& [k, v] : data.cols) cols.push_back(k);
    const bool totals = ct.totals;
    const int shown = int(cols.size()) + (totals ? 1 : 0);
    // At least one column per page, however narrow the box. A width of 180 with row labels of 30
    // and columns of 25 gives 6.
    const int perPage = std::max(1, int(std::floor((e.w - ct.rowWidth) / ct.colWidth + 1e-6)));
    std::map<QString, Currency> colTotal;
    std::map<QString, Currency> rowTotal;
    Currency grand;
    for (const auto& [rk, r] : data.rows)
      for (const auto& [ck, v] : r.cells) {
        colTotal[ck] += v;
        rowTotal[rk] += v;
        grand += v;
      }
    const double x0 = f.left + e.x;
    // Draws at the shared cursor on the last page. Empty text adds no item.
    auto cell = [&](double x, double w, const QString& text, int align, DrawItem::Value kind, qint64 raw) {
      DrawItem d = itemOf(f, b, e, y_);
      d.x = float(x);
      d.w = float(w);
      d.h = float(lh);
      d.align = quint16(align | Qt::AlignVCenter);
      d.value = kind;
      d.raw = raw;
      QString t = text;
      if (!measure_.fits(e.font, t, w)) t = measure_.elided(e.font, t, w);
      if (!t.isEmpty()) push(lastPage(), d, t);
    };
    const Format cellFormat = e.format.kind == Format::Auto ? Format{Format::Money, QStringLiteral("#,##0.00"), -1} : e.format;
    auto amount = [&](double x, Currency c) {
      cell(x, ct.colWidth, formatValue(QVariant::fromValue(c), cellFormat, e.blankZero), Qt::AlignRight, DrawItem::MoneyValue, c.raw());
    };
    // The lower bound of 1 lets a cross-tab without columns still pass through once.
    for (int from = 0; from < std::max(shown, 1); from += perPage) {
      // Columns that do not fit go on a new page, where header, row labels and totals print again.
      if (from > 0) breakPage();
      const int to = std::min(shown, from + perPage);
      auto header = [&] {
        cell(x0, ct.rowWidth, QString(), Qt::AlignLeft, DrawItem::NoValue, 0);
        for (int c = from; c < to; ++c) {
          const QString caption = c < int(cols.size()) ? db::Recordset::textOf(data.cols[cols[size_t(c)]]) : QStringLiteral("Total");
          cell(x0 + ct.rowWidth + (c - from) * ct.colWidth, ct.colWidth, caption, Qt::AlignRight, DrawItem::NoValue, 0);
        }
        y_ += lh;
      };
      header();
      auto line = [&](const QString& label, const std::function<Currency(const QString&)>& value, Currency total) {
        // The caption row is repeated after a break within the rows.
        if (y_ + lh > bottom_ + 1e-6 && y_ > pageBodyTop_ + 1e-6) {
          breakPage();
          header();
        }
        cell(x0, ct.rowWidth, label, Qt::AlignLeft, DrawItem::NoValue, 0);
        for (int c = from; c < to; ++c)
          amount(x0 + ct.rowWidth + (c - from) * ct.colWidth, c < int(cols.size()) ? value(cols[size_t(c)]) : total);
        y_ += lh;
      };
      for (const auto& [rk, r] : data.rows) {
        const QString label = r.label.isEmpty() ? rk : rk + QStringLiteral(" ") + r.label;
        line(label, [&](const QString& ck) {
          // A missing combination counts as zero, which blankZero can leave blank.
          auto it = r.cells.find(ck);
          return it == r.cells.end() ? Currency() : it->second;
        }, rowTotal[rk]);
      }
      if (totals) line(QStringLiteral("Total"), [&](const QString& ck) { return colTotal[ck]; }, grand);
    }
  }

  // ------------------------------------------------------------ flow
  void bandsOf(const Frame& f, BandKind k, int group, const std::function<void(const Band&)>& fn) {
    // Goes in file order; a negative group takes bands of every group.
    for (const Band& b : f.def->bands)
      if (b.kind == k && (group < 0 || b.group == group)) fn(b);
  }

  double detailHeight(const Frame& f) const {
    // Uses the heights in the file, without growing texts or suppression, so it is an estimate for
    // keeping headers with their details.
    double h = 0;
    for (const Band& b : f.def->bands)
      if (b.kind == BandKind::Detail) h += b.height;
    return h;
  }

  void groupHeaders(Frame& f, int from, bool isMain) {
    const int n = int(f.def->groups.size());
    for (int g = from; g < n; ++g) {
      // Totals are reset and the start is counted before the header prints, because totalOf()
      // picks its entry by that count.
      resetScope(f, f.def->groups[g].field);
      ++f.instance[size_t(g)];
      if (isMain) {
        Document::GroupNode node;
        node.level = g;
        node.label = db::Recordset::textOf(f.row.value(f.groupTree[size_t(g)]));
        node.page = doc_.pageCount() - 1;
        // The parent is the latest node one level up, given as an index into doc_.groups.
        node.parent = g == 0 || size_t(g - 1) >= lastNode_.size() ? -1 : lastNode_[size_t(g - 1)];
        lastNode_.resize(std::max<int>(int(lastNode_.size()), g + 1));
        lastNode_[size_t(g)] = int(doc_.groups.size());
        doc_.groups.push_back(node);
      }
      // Keep the header with the first detail line.
      double keep = detailHeight(f);
      bandsOf(f, BandKind::GroupHeader, g, [&](const Band& b) {
        placeBand(f, b, keep);
        keep = 0;
      });
    }
  }

  void groupFooters(Frame& f, int downTo) {
    // Innermost group first, out to the outermost one that has ended.
    for (int g = int(f.def->groups.size()) - 1; g >= downTo; --g)
      bandsOf(f, BandKind::GroupFooter, g, [&](const Band& b) { placeBand(f, b); });
  }

  // Lays out one report or sub-report: header, groups and details, footer.
  // An empty sub-report placed with hideEmpty prints nothing at all.
  void flow(Frame& f, bool isMain, bool hideEmpty) {
    const int groups = int(f.def->groups.size());
    bool any = false;
    db::Row prev;
    // Held back until the first row arrives, so headers can show its fields and an empty hidden
    // sub-report leaves no trace.
    auto begin = [&] {
      if (isMain) startPage(f, true);
      else bandsOf(f, BandKind::ReportHeader, -1, [&](const Band& b) { placeBand(f, b); });
    };
    forEachRow(f, [&] {
      if (!any) {
        any = true;
        begin();
        groupHeaders(f, 0, isMain);
      } else {
        int changed = -1;
        for (int g = 0; g < groups && changed < 0; ++g)
          if (prev[f.groupKey[size_t(g)]] != f.row[f.groupKey[size_t(g)]]) changed = g;
        if (changed >= 0) {
          db::Row cur = f.row;
          // The footers close the old group, so its last row is put back while their fields and
          // formulas are read.
          f.row = prev;
          groupFooters(f, changed);
          f.row = cur;
          bool newPage = false;
          for (int g = changed; g < groups; ++g) newPage = newPage || f.def->groups[g].newPage;
          // Numbering restarts when the restart group or one outside it changes: with restartGroup
          // 1, a change at level 0 or 1 counts and one at level 2 does not.
          if (isMain && f.def->restartGroup >= changed) restartPending_ = true;
          if (newPage && pageOpen_) breakPage();
          // Cleared even when no page was broken, so a later break in the middle of the group does
          // not restart the numbers.
          restartPending_ = false;
          groupHeaders(f, changed, isMain);
        }
      }
      // The page breaks before the row counts in its totals, so that a page
      // footer's totals hold exactly the rows above them.
      if (pageOpen_) {
        double h = 0;
        bandsOf(f, BandKind::Detail, -1, [&](const Band& b) {
          if (!suppressed(f, b.suppress, b.line)) h += neededHeight(f, b);
        });
        ensureSpace(h);
      }
      accumulate(f);
      bandsOf(f, BandKind::Detail, -1, [&](const Band& b) { placeBand(f, b); });
      prev = f.row;
    });
    if (!any) {
      if (hideEmpty) return;
      // Without rows the header and footer still print, but no groups or details.
      begin();
    } else {
      f.row = prev;
      groupFooters(f, 0);
    }
    bandsOf(f, BandKind::ReportFooter, -1, [&](const Band& b) { placeBand(f, b); });
  }

  Report& main_;
  db::Connection& conn_;
  Measure measure_;
  Document doc_;
  QMarginsF margins_;
  double footerHeight_ = 0;
  double bottom_ = 0;
  // The cursor, in millimetres from the top of the paper, shared by the main report and its
  // sub-reports.
  double y_ = 0;
  // Where the current page's body begins; a cursor here means that nothing below the header has
  // been placed.
  double pageBodyTop_ = 0;
  bool pageOpen_ = false;
  bool restartPending_ = false;
  int firstNumber_ = 1;
  Frame* mainFrame_ = nullptr;
  // For each group level, the index in doc_.groups of the latest node.
  std::vector<int> lastNode_;
};

int Frame::pageNumber() const { return layouter->currentNumber(); }

}  // namespace

Document layoutReport(Report& report, db::Connection& conn) { return Layouter(report, conn).run(); }

}  // namespace orv::reports
