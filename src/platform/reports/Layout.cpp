#include "platform/reports/Layout.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <unordered_map>

#include "platform/db/Connection.h"
#include "platform/reports/AmountWords.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"

namespace orv::reports {
namespace {
const QString kSource = QStringLiteral("Orvanta.Reports");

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
  return dates::parseDate(v.toString());
}

QString numberText(double d, int decimals) {
  static const QLocale c = [] {
    QLocale l = QLocale::c();
    l.setNumberOptions(QLocale::DefaultNumberOptions);  // with group separators
    return l;
  }();
  if (decimals < 0) return QString::number(d, 'g', 15);
  return c.toString(d, 'f', decimals);
}

}  // namespace

QString formatValue(const QVariant& v, const Format& f, bool blankZero) {
  if (!v.isValid() || v.isNull()) return QString();
  switch (f.kind) {
    case Format::Money: {
      const Currency c = Currency::fromVariant(v, true);
      if (blankZero && c.isZero()) return QString();
      return c.format(f.pattern);
    }
    case Format::Words:
    case Format::WordsUpper: {
      const QString w = amountInWords(Currency::fromVariant(v, true));
      return f.kind == Format::WordsUpper ? w.toUpper() : w;
    }
    case Format::Number: {
      const double d = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble() : v.toDouble();
      if (blankZero && d == 0) return QString();
      return numberText(d, f.decimals);
    }
    case Format::Date: {
      const QDate d = dateOf(v);
      return d.isValid() ? dates::format(d, f.pattern) : v.toString();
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

QString schemaOf(db::Connection& conn, const QString& database) {
  if (database.compare(QLatin1String("ACCOUNTING"), Qt::CaseInsensitive) == 0)
    return conn.isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
  for (const QString& s : db::siblingDatabases())
    if (s.compare(database, Qt::CaseInsensitive) == 0) return conn.isPostgres() ? s.toLower() : s;
  throw AppError(errInvalidArgument, kSource, QStringLiteral("Unknown database \"%1\"").arg(database));
}

QString Document::shownText(int index, const DrawItem& d) const {
  QString t = textOf(pages[size_t(index)], d);
  if (d.kind == DrawItem::PageText) {
    t.replace(QLatin1String("{pages}"), QString::number(pageCount()));
    t.replace(QLatin1String("{page}"), QString::number(index + 1));
  }
  return t;
}

const QImage& Document::image(const QString& file) const {
  auto it = images_.find(file);
  if (it == images_.end()) it = images_.insert(file, QImage(file));
  return *it;
}

QString Document::pageText(int index) const {
  const Page& p = pages[size_t(index)];
  std::vector<const DrawItem*> texts;
  for (const DrawItem& d : p.items)
    if ((d.kind == DrawItem::Text || d.kind == DrawItem::PageText) && d.textLen) texts.push_back(&d);
  std::stable_sort(texts.begin(), texts.end(), [](const DrawItem* a, const DrawItem* b) {
    if (std::abs(a->y - b->y) > 0.5f) return a->y < b->y;
    return a->x < b->x;
  });
  QStringList lines;
  QString line;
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

namespace {

struct Accumulator {
  bool money = false;
  Currency sum;
  double number = 0;
  qint64 count = 0;
  void reset() {
    sum = Currency();
    number = 0;
    count = 0;
  }
};

// One report or sub-report being laid out.
struct Frame {
  Report* report = nullptr;
  const ReportDefinition* def = nullptr;
  double left = 0;  // where its x = 0 lies on the paper (mm)
  QStringList names;
  db::Row row;  // the current row (empty before the first)
  std::unordered_map<const Element*, int> fieldIndex;  // resolved columns
  std::vector<int> groupKey, groupTree;  // column of each group's key and tree label
  std::unordered_map<const Element*, Accumulator> acc;
  bool namesKnown = false;
};

class Layouter {
 public:
  Layouter(Report& r, db::Connection& c) : main_(r), conn_(c) {
    const ReportDefinition& d = r.definition();
    doc_.title = d.title;
    doc_.pageSize = d.pageSize;
    doc_.orientation = d.orientation;
    doc_.paper = d.paperSize();
    doc_.fonts = d.fonts;
    margins_ = d.margins;
    for (const Band& b : d.bands)
      if (b.kind == BandKind::PageFooter) footerHeight_ += b.height;
    bottom_ = doc_.paper.height() - margins_.bottom() - footerHeight_;
  }

  Document run() {
    Frame f;
    f.report = &main_;
    f.def = &main_.definition();
    f.left = margins_.left();
    prepareAccumulators(f);
    flow(f, true);
    if (pageOpen_) finishPage(f);
    return std::move(doc_);
  }

 private:
  // ------------------------------------------------------------ data
  void forEachRow(Frame& f, const std::function<void()>& each) {
    const DataDef& d = f.def->data;
    if (d.kind == DataDef::None) return;
    const QString database = f.report->database();
    if (d.kind == DataDef::Sql) {
      QString sql = d.sql;
      if (sql.contains(QLatin1String("{db}"))) sql.replace(QLatin1String("{db}"), schemaOf(conn_, database));
      db::Params params;
      for (const QString& n : d.sqlParams) params.add(f.report->parameterValue(n));
      conn_.ForEachRow(sql, params, [&](const QStringList& names, const db::Row& row) {
        if (!f.namesKnown) learnNames(f, names);
        f.row = row;
        each();
        return true;
      });
      return;
    }
    QVariantList args;
    for (const auto& a : d.args) args << (a.isParam ? f.report->parameterValue(a.name) : a.literal);
    schemaOf(conn_, database);  // refuses a database the connection does not hold
    db::Recordset rs = conn_.Call(d.procedure, args);
    if (!f.namesKnown) learnNames(f, rs.FieldNames());
    for (const db::Row& row : rs.Rows()) {
      f.row = row;
      each();
    }
  }

  void learnNames(Frame& f, const QStringList& names) {
    f.names = names;
    f.namesKnown = true;
    auto column = [&](const QString& n, int line) {
      for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(n, Qt::CaseInsensitive) == 0) return i;
      throw AppError(errInvalidArgument, kSource,
                     QStringLiteral("The report file %1, line %2: the data has no field \"%3\".")
                         .arg(f.def->file).arg(line).arg(n));
    };
    for (const GroupDef& g : f.def->groups) {
      f.groupKey.push_back(column(g.field, g.line));
      f.groupTree.push_back(g.treeField.isEmpty() ? f.groupKey.back() : column(g.treeField, g.line));
    }
    for (const Band& b : f.def->bands)
      for (const Element& e : b.elements)
        if (e.kind == ElementKind::Field || (e.kind == ElementKind::Sum))
          f.fieldIndex[&e] = column(e.text, e.line);
  }

  QVariant fieldValue(const Frame& f, const Element& e) const {
    if (f.row.isEmpty()) return QVariant();
    auto it = f.fieldIndex.find(&e);
    return it == f.fieldIndex.end() ? QVariant() : f.row[it->second];
  }

  // ------------------------------------------------------------ totals
  void prepareAccumulators(Frame& f) {
    for (const Band& b : f.def->bands)
      for (const Element& e : b.elements)
        if (e.kind == ElementKind::Sum || e.kind == ElementKind::Count) {
          Accumulator a;
          a.money = e.format.kind == Format::Money || e.format.kind == Format::Words || e.format.kind == Format::WordsUpper;
          f.acc.emplace(&e, a);
        }
  }

  void accumulate(Frame& f) {
    for (auto& [e, a] : f.acc) {
      ++a.count;
      if (e->kind != ElementKind::Sum) continue;
      const QVariant v = fieldValue(f, *e);
      if (v.isNull()) continue;
      if (a.money) a.sum += Currency::fromVariant(v, true);
      else a.number += v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble() : v.toDouble();
    }
  }

  void resetScope(Frame& f, const QString& scope) {
    for (auto& [e, a] : f.acc)
      if (e->over.compare(scope, Qt::CaseInsensitive) == 0) a.reset();
  }

  // ------------------------------------------------------------ pages
  void startPage(Frame& mainFrame, bool first) {
    doc_.pages.emplace_back();
    pageOpen_ = true;
    y_ = margins_.top();
    pageBodyTop_ = y_;
    resetScope(mainFrame, QStringLiteral("page"));
    if (first)
      for (const Band& b : main_.definition().bands)
        if (b.kind == BandKind::ReportHeader) placeBand(mainFrame, b);
    for (const Band& b : main_.definition().bands)
      if (b.kind == BandKind::PageHeader) emitBand(mainFrame, b, y_), y_ += b.height;
    pageBodyTop_ = y_;
  }

  void finishPage(Frame& mainFrame) {
    double y = bottom_;
    for (const Band& b : main_.definition().bands)
      if (b.kind == BandKind::PageFooter) emitBand(mainFrame, b, y), y += b.height;
    pageOpen_ = false;
  }

  // Breaks the page when `height` does not fit below the cursor (unless the
  // page holds nothing but its header: an oversized band then prints anyway).
  void ensureSpace(double height) {
    if (y_ + height <= bottom_ + 1e-6 || y_ <= pageBodyTop_ + 1e-6) return;
    breakPage();
  }

  void breakPage() {
    finishPage(*mainFrame_);
    startPage(*mainFrame_, false);
  }

  // ------------------------------------------------------------ bands
  // Places a band at the cursor (breaking the page first if it does not fit),
  // with the sub-reports placed in it, and moves the cursor below it.
  void placeBand(Frame& f, const Band& b, double keepWith = 0) {
    if (pageOpen_) ensureSpace(b.height + keepWith);
    const double top = y_;
    emitBand(f, b, top);
    double end = top + b.height;
    for (const Element& e : b.elements) {
      if (e.kind != ElementKind::Subreport) continue;
      Report* sub = f.report->openSubreport(e.text);
      if (!sub) continue;
      Frame s;
      s.report = sub;
      s.def = &sub->definition();
      s.left = f.left + e.x;
      prepareAccumulators(s);
      y_ = top + e.y;
      const int pageBefore = doc_.pageCount();
      flow(s, false);
      // A sub-report that broke the page ends where it stopped.
      end = doc_.pageCount() != pageBefore ? y_ : std::max(end, y_);
    }
    y_ = end;
  }

  void emitBand(Frame& f, const Band& b, double top) {
    Page& page = doc_.pages.back();
    for (const Element& e : b.elements) {
      DrawItem d;
      d.band = quint8(b.kind);
      d.font = quint8(e.font);
      d.align = quint16(e.align);
      d.wrap = e.wrap;
      d.x = float(f.left + e.x);
      d.y = float(top + e.y);
      d.w = float(e.w);
      d.h = float(e.h);
      QString text;
      switch (e.kind) {
        case ElementKind::Text:
          text = e.text;
          if (text.contains(QLatin1String("{page"))) d.kind = DrawItem::PageText;
          break;
        case ElementKind::PageNumber:
          text = e.text;
          d.kind = DrawItem::PageText;
          break;
        case ElementKind::Stamp: text = main_.printStamp(); break;
        case ElementKind::Hospital: text = main_.hospitalName(); break;
        case ElementKind::Field: text = valueText(d, fieldValue(f, e), e); break;
        case ElementKind::Param: {
          const int i = f.report->parameterIndex(e.text);
          text = valueText(d, f.report->parameterValue(i), e);
          break;
        }
        case ElementKind::Sum:
        case ElementKind::Count: {
          const Accumulator& a = f.acc.at(&e);
          QVariant v;
          if (e.kind == ElementKind::Count) v = a.count;
          else if (a.money) v = QVariant::fromValue(a.sum);
          else v = a.number;
          text = valueText(d, v, e);
          break;
        }
        case ElementKind::Line:
          d.kind = DrawItem::Line;
          d.x = float(f.left + e.x);
          d.y = float(top + e.y);
          d.w = float(f.left + e.w);  // x2
          d.h = float(top + e.h);     // y2
          d.pen = float(e.pen);
          break;
        case ElementKind::Box:
          d.kind = DrawItem::Box;
          d.pen = float(e.pen);
          d.fill = e.fill.isValid() ? e.fill.rgba() : 0;
          break;
        case ElementKind::Image:
          d.kind = DrawItem::Image;
          text = QFileInfo(e.text).isAbsolute() ? e.text : QFileInfo(f.def->file).absolutePath() + u'/' + e.text;
          break;
        case ElementKind::Subreport: continue;
      }
      d.textAt = quint32(page.text.size());
      d.textLen = quint32(text.size());
      page.text += text;
      page.items.push_back(d);
    }
  }

  // The text of a value, noting the value itself for the spreadsheet export.
  QString valueText(DrawItem& d, const QVariant& v, const Element& e) const {
    Format f = e.format;
    const QString text = formatValue(v, f, e.blankZero);
    if (v.isNull() || !v.isValid() || text.isEmpty()) return text;
    if (f.kind == Format::Money || (f.kind == Format::Auto && v.metaType() == QMetaType::fromType<Currency>())) {
      d.value = DrawItem::MoneyValue;
      d.raw = Currency::fromVariant(v, true).raw();
    } else if (f.kind == Format::Number || (f.kind == Format::Auto && isNumeric(v))) {
      d.value = DrawItem::NumberValue;
      d.number = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble() : v.toDouble();
    } else if (f.kind == Format::Date || (f.kind == Format::Auto && v.metaType().id() == QMetaType::QDate)) {
      const QDate date = dateOf(v);
      if (date.isValid()) {
        d.value = DrawItem::DateValue;
        d.raw = date.toJulianDay();
      }
    }
    return text;
  }

  // ------------------------------------------------------------ flow
  void bandsOf(const Frame& f, BandKind k, int group, const std::function<void(const Band&)>& fn) {
    for (const Band& b : f.def->bands)
      if (b.kind == k && (group < 0 || b.group == group)) fn(b);
  }

  double detailHeight(const Frame& f) const {
    double h = 0;
    for (const Band& b : f.def->bands)
      if (b.kind == BandKind::Detail) h += b.height;
    return h;
  }

  void groupHeaders(Frame& f, int from, bool isMain) {
    const int n = int(f.def->groups.size());
    for (int g = from; g < n; ++g) {
      resetScope(f, f.def->groups[g].field);
      if (isMain) {
        Document::GroupNode node;
        node.level = g;
        node.label = Recordset_text(f.row.value(f.groupTree[size_t(g)]));
        node.page = doc_.pageCount() - 1;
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

  static QString Recordset_text(const QVariant& v) { return db::Recordset::textOf(v); }

  void groupFooters(Frame& f, int downTo) {
    for (int g = int(f.def->groups.size()) - 1; g >= downTo; --g)
      bandsOf(f, BandKind::GroupFooter, g, [&](const Band& b) { placeBand(f, b); });
  }

  // Lays out one report or sub-report: header, groups and details, footer.
  void flow(Frame& f, bool isMain) {
    if (isMain) mainFrame_ = &f;
    const int groups = int(f.def->groups.size());
    bool any = false;
    db::Row prev;
    auto begin = [&] {
      if (isMain) {
        startPage(f, true);
      } else {
        bandsOf(f, BandKind::ReportHeader, -1, [&](const Band& b) { placeBand(f, b); });
      }
    };
    forEachRow(f, [&] {
      if (!any) {
        any = true;
        begin();
        // Groups that start on a new page: the page group tree points at the
        // page the header lands on.
        groupHeaders(f, 0, isMain);
      } else {
        int changed = -1;
        for (int g = 0; g < groups && changed < 0; ++g)
          if (prev[f.groupKey[size_t(g)]] != f.row[f.groupKey[size_t(g)]]) changed = g;
        if (changed >= 0) {
          db::Row cur = f.row;
          f.row = prev;
          groupFooters(f, changed);
          f.row = cur;
          bool newPage = false;
          for (int g = changed; g < groups; ++g) newPage = newPage || f.def->groups[g].newPage;
          if (newPage && pageOpen_) breakPage();
          groupHeaders(f, changed, isMain);
        }
      }
      const double h = detailHeight(f);
      if (pageOpen_) ensureSpace(h);
      accumulate(f);
      bandsOf(f, BandKind::Detail, -1, [&](const Band& b) { placeBand(f, b); });
      prev = f.row;
    });
    if (!any) {
      begin();
    } else {
      f.row = prev;
      groupFooters(f, 0);
    }
    bandsOf(f, BandKind::ReportFooter, -1, [&](const Band& b) { placeBand(f, b); });
  }

  Report& main_;
  db::Connection& conn_;
  Document doc_;
  QMarginsF margins_;
  double footerHeight_ = 0;
  double bottom_ = 0;
  double y_ = 0;
  double pageBodyTop_ = 0;
  bool pageOpen_ = false;
  Frame* mainFrame_ = nullptr;
  std::vector<int> lastNode_;
};

}  // namespace

Document layoutReport(Report& report, db::Connection& conn) { return Layouter(report, conn).run(); }

}  // namespace orv::reports
