/*
 * Turns the text of a report file into a ReportDefinition, or throws an AppError that names the
 * file and the bad line. Parser takes the text line by line: tokenize splits a line, and
 * parseBlock sends its tokens to a setting, a band, an element of the current band or a nested
 * sub-report block, which it reads by calling itself on the same line position. Order matters,
 * since bands, elements and page-number settings look up parameters, groups and styles at once.
 * What may be defined further down is checked by finish when its block ends.
 */
#include "platform/reports/ReportFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSizeF>

#include "platform/reports/Expression.h"
#include "platform/runtime/AppError.h"

namespace orv::reports {

int valueTypeCode(ParamType t) {
  switch (t) {
    case ParamType::Number: return kValueNumber;
    case ParamType::Currency: return kValueCurrency;
    case ParamType::Boolean: return kValueBoolean;
    case ParamType::Date: return kValueDate;
    case ParamType::DateTime: return kValueDateTime;
    case ParamType::Text: break;
  }
  return kValueText;
}

// The match is case-sensitive, unlike fontIndex and groupIndex, so "Dept" and "dept" are two
// parameters. -1 means not declared.
int ReportDefinition::paramIndex(const QString& n) const {
  for (int i = 0; i < params.size(); ++i)
    if (params[i].name == n) return i;
  return -1;
}

// Returns -1 for an unknown style. Index 0 is the "default" style in a parsed definition, because
// parse adds it before it reads a line.
int ReportDefinition::fontIndex(const QString& style) const {
  for (int i = 0; i < fonts.size(); ++i)
    if (fonts[i].name.compare(style, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int ReportDefinition::groupIndex(const QString& field) const {
  for (int i = 0; i < groups.size(); ++i)
    if (groups[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

const ReportDefinition* ReportDefinition::subreport(const QString& n) const {
  for (const auto& s : subreports)
    if (s->name == n) return s.get();
  return nullptr;
}

QSizeF ReportDefinition::paperSize() const {
  QSizeF s = pageSize.size(QPageSize::Millimeter);
  // Landscape swaps the sides: A4 at 210 x 297 mm gives 297 x 210.
  if (orientation == QPageLayout::Landscape) s.transpose();
  return s;
}

bool parseFormatText(const QString& text, Format& f, QString* why) {
  // f starts from defaults, and on failure it can be left partly filled, so callers have to go by
  // the return value.
  f = Format();
  // Only the first colon splits, so "date:hh:mm" gives the kind "date" and the pattern "hh:mm".
  const int colon = int(text.indexOf(u':'));
  const QString kind = (colon < 0 ? text : text.left(colon)).toLower();
  const QString arg = colon < 0 ? QString() : text.mid(colon + 1);
  auto no = [&](const QString& w) {
    if (why) *why = w;
    return false;
  };
  if (kind == QLatin1String("text")) f.kind = Format::Text;
  else if (kind == QLatin1String("money")) {
    f.kind = Format::Money;
    f.pattern = arg.isEmpty() ? QStringLiteral("#,##0.00") : arg;
    static const QStringList patterns{QStringLiteral("0.00"), QStringLiteral("#,##0.00"), QStringLiteral("0.00########"),
                                      QStringLiteral("0"), QStringLiteral("#,##0"), QStringLiteral("0.0000"),
                                      QStringLiteral("#,##0.00;(#,##0.00)")};
    if (!patterns.contains(f.pattern)) return no(QStringLiteral("unknown money pattern \"%1\"").arg(f.pattern));
  } else if (kind == QLatin1String("number")) {
    f.kind = Format::Number;
    // Without decimals the default of Format stays. "number:2" sets 2, while "number:11" and
    // "number:x" are refused.
    if (!arg.isEmpty()) {
      bool ok = false;
      f.decimals = arg.toInt(&ok);
      if (!ok || f.decimals < 0 || f.decimals > 10) return no(QStringLiteral("number:<decimals> takes 0 to 10 decimals"));
    }
  } else if (kind == QLatin1String("date")) {
    f.kind = Format::Date;
    f.pattern = arg.isEmpty() ? QStringLiteral("MM/dd/yyyy") : arg;
  } else if (kind == QLatin1String("words")) {
    // kind was lower-cased, so the original text decides: "WORDS" gives WordsUpper, "words" and
    // "Words" give Words.
    f.kind = text.startsWith(QLatin1String("WORDS")) ? Format::WordsUpper : Format::Words;
  } else {
    return no(QStringLiteral("unknown format \"%1\"").arg(text));
  }
  return true;
}

namespace {

const QString kReportFileSource = QStringLiteral("Orvanta.Reports");

struct Token {
  QString text;
  bool quoted = false;  // the whole token was one quoted string
  QString key;          // key=value tokens: the key (lower case)
};

[[noreturn]] void refuse(const QString& file, int line, const QString& why) {
  throw AppError(errInvalidArgument, kReportFileSource,
                 QStringLiteral("The report file %1 is not valid: line %2: %3").arg(file).arg(line).arg(why));
}

// Splits a line into blank-separated tokens; "…" quotes, "" inside quotes is
// one quote; key=value and key="value" are one token.
QList<Token> tokenize(const QString& line, const QString& file, int lineNo) {
  QList<Token> out;
  int i = 0;
  const int n = int(line.size());
  // The key must be letters at the very start of the raw token, so a token that opens with a quote
  // never becomes key=value, whatever it contains.
  static const QRegularExpression keyRe(QStringLiteral("^([A-Za-z]+)="));
  while (i < n) {
    while (i < n && line[i].isSpace()) ++i;
    if (i >= n) break;
    // A # starts a comment only where a token would begin, so fill=#E0E0E0 keeps its colour.
    if (line[i] == u'#') break;  // the rest of the line is a comment
    Token t;
    const int start = i;
    bool sawQuote = false;
    QString text;
    // Blanks end a token only outside quotes, and a quote may open in mid-token, so name="Net
    // total" stays in one piece.
    while (i < n && !line[i].isSpace()) {
      if (line[i] == u'"') {
        sawQuote = true;
        ++i;
        bool closed = false;
        while (i < n) {
          if (line[i] == u'"') {
            if (i + 1 < n && line[i + 1] == u'"') {
              text += u'"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          text += line[i++];
        }
        if (!closed) refuse(file, lineNo, QStringLiteral("a quoted text is not closed"));
      } else {
        text += line[i++];
      }
    }
    const QString raw = line.mid(start, i - start);
    const auto m = keyRe.match(raw);
    if (m.hasMatch()) {
      t.key = m.captured(1).toLower();
      // The match was made on the raw token, but its length fits the unquoted text too, since no
      // quote can stand before the "=". For name="Net total" it is 5, which leaves Net total.
      t.text = text.mid(m.capturedLength(0));
    } else {
      t.text = text;
      t.quoted = sawQuote && raw.startsWith(u'"');
    }
    out << t;
  }
  return out;
}

// CASE words less END words on one line of SQL, outside quoted literals and
// "--" comments.
int caseBalance(const QString& line) {
  // "CASE WHEN a = 'end' THEN 1" gives 1, and "END AS total" gives -1. parseData adds these up to
  // tell an END inside the SQL from the one that closes it.
  int balance = 0;
  bool inLiteral = false;
  QString word;
  auto flush = [&] {
    if (word.compare(QLatin1String("case"), Qt::CaseInsensitive) == 0) ++balance;
    else if (word.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) --balance;
    word.clear();
  };
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (c == u'\'') {
      flush();
      inLiteral = !inLiteral;
      continue;
    }
    if (inLiteral) continue;
    if (c == u'-' && i + 1 < line.size() && line[i + 1] == u'-') break;
    // Underscores and digits belong to a word, so end_date does not count as END.
    if (c.isLetterOrNumber() || c == u'_') word += c;
    else flush();
  }
  // The last word has no separator after it, or was cut off by "--", so it is counted here.
  flush();
  return balance;
}

class Parser {
 public:
  Parser(const QString& text, const QString& file) : file_(file) {
    lines_ = text.split(u'\n');
    // Drops the \r of Windows line ends, which would otherwise be carried into the SQL text that
    // parseData takes over raw.
    for (QString& l : lines_)
      if (l.endsWith(u'\r')) l.chop(1);
  }

  std::shared_ptr<ReportDefinition> parse() {
    auto def = std::make_shared<ReportDefinition>();
    def->file = file_;
    // The default style must come first: parseFont treats index 0 as the one style that may be
    // replaced.
    def->fonts << FontDef{QStringLiteral("default"), QStringLiteral("DejaVu Sans"), 9, false, false, false};
    parseBlock(*def, nullptr);
    return def;
  }

 private:
  [[noreturn]] void fail(const QString& why) const { refuse(file_, lineNo_, why); }

  double number(const Token& t, const char* what) const {
    bool ok = false;
    const double v = t.text.toDouble(&ok);
    // Quoted numbers are refused as plain tokens, but width="0.5" passes, since tokenize does not
    // set quoted on key=value tokens.
    if (!ok || t.quoted) fail(QStringLiteral("%1 must be a number, not \"%2\"").arg(QLatin1String(what), t.text));
    return v;
  }

  // Reads lines into `def` until the end of the file (main report) or the
  // "end" that closes a sub-report block.
  void parseBlock(ReportDefinition& def, const ReportDefinition* parent, int opened = 0) {
    // While band is null, lines are settings; after a band line they are elements of that band.
    // The pointer leads into def.bands and is replaced on each append, since an append can move
    // the list's items.
    Band* band = nullptr;
    while (pos_ < lines_.size()) {
      lineNo_ = pos_ + 1;
      const QList<Token> t = tokenize(lines_[pos_++], file_, lineNo_);
      if (t.isEmpty()) continue;
      // A quoted first token yields an empty word, so "end" or "band" in quotes is never taken as
      // a keyword.
      const QString word = t[0].quoted ? QString() : t[0].text.toLower();
      if (word == QLatin1String("end")) {
        if (!parent) fail(QStringLiteral("\"end\" without a block to close"));
        finish(def);
        return;
      }
      if (word == QLatin1String("band")) {
        band = parseBand(def, t);
        continue;
      }
      if (word == QLatin1String("begin")) {
        if (parent) fail(QStringLiteral("a sub-report cannot hold another sub-report"));
        if (t.size() != 3 || t[1].text.toLower() != QLatin1String("subreport"))
          fail(QStringLiteral("expected: begin subreport <name>"));
        if (def.subreport(t[2].text)) fail(QStringLiteral("sub-report \"%1\" is defined twice").arg(t[2].text));
        auto sub = std::make_shared<ReportDefinition>();
        sub->file = def.file;
        sub->name = t[2].text;
        // The sub-report starts with the main report's paper, margins and fonts as they stand at
        // this line; settings further down do not reach it. As the styles are copied, the block
        // can restyle "default" but cannot declare another inherited style again.
        sub->pageSize = def.pageSize;
        sub->orientation = def.orientation;
        sub->margins = def.margins;
        sub->fonts = def.fonts;
        // The nested call moves the shared pos_ past the block's "end", so this loop goes on with
        // the line after it.
        parseBlock(*sub, &def, lineNo_);
        def.subreports << sub;
        // Elements after the block need a new band line; until then lines are read as settings
        // again.
        band = nullptr;
        continue;
      }
      if (band) {
        band->elements << parseElement(def, *band, t);
        continue;
      }
      parseSetting(def, parent, t, word);
    }
    if (parent) {
      // Points the message at the "begin" line rather than at the last line of the file.
      lineNo_ = opened;
      fail(QStringLiteral("sub-report \"%1\" has no \"end\"").arg(def.name));
    }
    finish(def);
  }

  // Runs once per block, at its end, because a band may place a sub-report that is defined further
  // down and SQL may name a parameter before its param line. Messages use the stored line of the
  // element or data, since lineNo_ has moved on by now.
  void finish(ReportDefinition& def) {
    // Sub-reports placed in bands must be defined somewhere in the file.
    for (const Band& b : def.bands)
      for (const Element& e : b.elements)
        if (e.kind == ElementKind::Subreport && !def.name.isEmpty())
          refuse(file_, e.line, QStringLiteral("a sub-report cannot place another sub-report"));
    // An empty name marks the main report. The parameter side of each link is checked against the
    // sub-report; the column side is not checked here.
    if (def.name.isEmpty()) {
      for (const Band& b : def.bands)
        for (const Element& e : b.elements)
          if (e.kind == ElementKind::Subreport) {
            const ReportDefinition* sub = def.subreport(e.text);
            if (!sub) refuse(file_, e.line, QStringLiteral("sub-report \"%1\" is not defined in this file").arg(e.text));
            for (const auto& [param, column] : e.links)
              if (sub->paramIndex(param) < 0)
                refuse(file_, e.line, QStringLiteral("sub-report \"%1\" has no parameter \"%2\" to link").arg(e.text, param));
          }
    }
    // Sums and counts over a group name a group the report has.
    for (const Band& b : def.bands)
      for (const Element& e : b.elements)
        if ((e.kind == ElementKind::Sum || e.kind == ElementKind::Count) && e.over != QLatin1String("report") &&
            e.over != QLatin1String("page") && def.groupIndex(e.over) < 0)
          refuse(file_, e.line, QStringLiteral("no group \"%1\" to total over").arg(e.over));
    // SQL names only declared parameters.
    for (const QString& p : def.data.sqlParams)
      if (def.paramIndex(p) < 0)
        refuse(file_, def.data.line, QStringLiteral("the data names {%1}, which is not a declared parameter").arg(p));
    for (const auto& a : def.data.args)
      if (a.isParam && def.paramIndex(a.name) < 0)
        refuse(file_, def.data.line, QStringLiteral("the data names {%1}, which is not a declared parameter").arg(a.name));
  }

  // Handles the lines that stand outside a band. `parent` is set inside a sub-report block, where
  // page, margins and pagenumbers are refused.
  void parseSetting(ReportDefinition& def, const ReportDefinition* parent, const QList<Token>& t, const QString& word) {
    if (word == QLatin1String("report")) {
      if (t.size() != 2) fail(QStringLiteral("expected: report \"<title>\""));
      def.title = t[1].text;
    } else if (word == QLatin1String("page")) {
      if (parent) fail(QStringLiteral("a sub-report prints on its main report's pages"));
      parsePage(def, t);
    } else if (word == QLatin1String("margins")) {
      if (parent) fail(QStringLiteral("a sub-report prints on its main report's pages"));
      for (int i = 1; i < t.size(); ++i) {
        const double v = number(t[i], "a margin");
        if (t[i].key == QLatin1String("left")) def.margins.setLeft(v);
        else if (t[i].key == QLatin1String("top")) def.margins.setTop(v);
        else if (t[i].key == QLatin1String("right")) def.margins.setRight(v);
        else if (t[i].key == QLatin1String("bottom")) def.margins.setBottom(v);
        else fail(QStringLiteral("expected: margins left=<mm> top=<mm> right=<mm> bottom=<mm>"));
      }
    } else if (word == QLatin1String("font")) {
      parseFont(def, t);
    } else if (word == QLatin1String("pagenumbers")) {
      if (parent) fail(QStringLiteral("a sub-report prints on its main report's pages"));
      for (int i = 1; i < t.size(); ++i) {
        if (t[i].key == QLatin1String("start")) {
          bool ok = false;
          const double v = t[i].text.toDouble(&ok);
          // A number wins over a parameter name. The parameter has to be declared above this line,
          // as does the group of restart=.
          if (ok) def.startPage = v;
          else if (def.paramIndex(t[i].text) >= 0) def.startPageParam = t[i].text;
          else fail(QStringLiteral("start= is a number or a declared parameter, not \"%1\"").arg(t[i].text));
        } else if (t[i].key == QLatin1String("restart")) {
          def.restartGroup = def.groupIndex(t[i].text);
          if (def.restartGroup < 0) fail(QStringLiteral("no group \"%1\" is declared").arg(t[i].text));
          def.groups[def.restartGroup].newPage = true;  // each one's pages are its own
        } else {
          fail(QStringLiteral("expected: pagenumbers [start=<number or parameter>] [restart=<group>]"));
        }
      }
    } else if (word == QLatin1String("param")) {
      if (t.size() != 3) fail(QStringLiteral("expected: param <name> <text|number|currency|boolean|date|datetime>"));
      static const QHash<QString, ParamType> types{
          {QStringLiteral("text"), ParamType::Text},         {QStringLiteral("number"), ParamType::Number},
          {QStringLiteral("currency"), ParamType::Currency}, {QStringLiteral("boolean"), ParamType::Boolean},
          {QStringLiteral("date"), ParamType::Date},         {QStringLiteral("datetime"), ParamType::DateTime}};
      const auto it = types.constFind(t[2].text.toLower());
      if (it == types.constEnd()) fail(QStringLiteral("unknown parameter type \"%1\"").arg(t[2].text));
      if (def.paramIndex(t[1].text) >= 0) fail(QStringLiteral("parameter \"%1\" is declared twice").arg(t[1].text));
      // parseData leaves {db} in the SQL in any letter case, so a parameter of that name could
      // never be bound there.
      if (t[1].text.compare(QLatin1String("db"), Qt::CaseInsensitive) == 0)
        fail(QStringLiteral("\"db\" is reserved for the database name"));
      def.params << ParamDef{t[1].text, *it, lineNo_};
    } else if (word == QLatin1String("data")) {
      // parseData sets the kind, so a second data line in the same block is caught here. A
      // sub-report has a data source of its own.
      if (def.data.kind != DataDef::None) fail(QStringLiteral("a report has one data source"));
      parseData(def, t);
    } else if (word == QLatin1String("group")) {
      if (t.size() < 2) fail(QStringLiteral("expected: group <field> [tree=<field>] [newpage]"));
      // Bands store an index into groups, looked up when the band line is read, so the group list
      // is settled first.
      if (!def.bands.isEmpty()) fail(QStringLiteral("groups are declared before the bands"));
      GroupDef g;
      g.field = t[1].text;
      g.line = lineNo_;
      for (int i = 2; i < t.size(); ++i) {
        if (t[i].key == QLatin1String("tree")) g.treeField = t[i].text;
        else if (t[i].key.isEmpty() && t[i].text.toLower() == QLatin1String("newpage")) g.newPage = true;
        else fail(QStringLiteral("unknown group option \"%1\"").arg(t[i].text));
      }
      if (def.groupIndex(g.field) >= 0) fail(QStringLiteral("group \"%1\" is declared twice").arg(g.field));
      def.groups << g;
    } else {
      fail(QStringLiteral("unknown line \"%1\"").arg(t[0].text));
    }
  }

  void parsePage(ReportDefinition& def, const QList<Token>& t) {
    if (t.size() < 2 || t.size() > 3) fail(QStringLiteral("expected: page <A4|A5|Letter|Legal|Folio|<w>x<h>> [portrait|landscape]"));
    const QString size = t[1].text.toLower();
    // Matches width x height in millimetres: "210x99.5" captures 210 and 99.5. The size was
    // lower-cased first, so "210X99.5" works too.
    static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
    if (size == QLatin1String("a4")) def.pageSize = QPageSize(QPageSize::A4);
    else if (size == QLatin1String("a5")) def.pageSize = QPageSize(QPageSize::A5);
    else if (size == QLatin1String("letter")) def.pageSize = QPageSize(QPageSize::Letter);
    else if (size == QLatin1String("legal")) def.pageSize = QPageSize(QPageSize::Legal);
    else if (size == QLatin1String("folio"))
      def.pageSize = QPageSize(QSizeF(215.9, 330.2), QPageSize::Millimeter, QStringLiteral("Folio"));
    else if (const auto m = custom.match(size); m.hasMatch())
      def.pageSize = QPageSize(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPageSize::Millimeter);
    else
      fail(QStringLiteral("unknown paper \"%1\"").arg(t[1].text));
    if (t.size() == 3) {
      const QString o = t[2].text.toLower();
      if (o == QLatin1String("portrait")) def.orientation = QPageLayout::Portrait;
      else if (o == QLatin1String("landscape")) def.orientation = QPageLayout::Landscape;
      else fail(QStringLiteral("orientation is portrait or landscape, not \"%1\"").arg(t[2].text));
    }
  }

  void parseFont(ReportDefinition& def, const QList<Token>& t) {
    if (t.size() < 4) fail(QStringLiteral("expected: font <style> \"<family>\" <size> [bold] [italic] [underline]"));
    FontDef f;
    f.name = t[1].text;
    f.family = t[2].text;
    f.size = number(t[3], "a font size");
    if (f.size <= 0) fail(QStringLiteral("a font size must be above zero"));
    for (int i = 4; i < t.size(); ++i) {
      const QString w = t[i].text.toLower();
      if (w == QLatin1String("bold")) f.bold = true;
      else if (w == QLatin1String("italic")) f.italic = true;
      else if (w == QLatin1String("underline")) f.underline = true;
      else fail(QStringLiteral("unknown font option \"%1\"").arg(t[i].text));
    }
    // fontIndex ignores case, so "Default" also lands on index 0. That style may be replaced
    // repeatedly, and the last one stands.
    const int at = def.fontIndex(f.name);
    if (at == 0) def.fonts[0] = f;  // "default" restyles every element without a style
    else if (at > 0) fail(QStringLiteral("font style \"%1\" is declared twice").arg(f.name));
    else def.fonts << f;
  }

  void parseData(ReportDefinition& def, const QList<Token>& t) {
    DataDef& d = def.data;
    d.line = lineNo_;
    if (t.size() < 2) fail(QStringLiteral("expected: data sql … end, or data call <procedure> [arguments]"));
    const QString how = t[1].text.toLower();
    if (how == QLatin1String("call")) {
      if (t.size() < 3) fail(QStringLiteral("expected: data call <procedure> [arguments]"));
      d.kind = DataDef::Procedure;
      d.procedure = t[2].text;
      // The whole token must be in braces and unquoted: {From} is a parameter, while "{From}" in
      // quotes is literal text. Since blanks split tokens, this form has no room for a name with
      // blanks.
      static const QRegularExpression paramRef(QStringLiteral("^\\{([^{}]+)\\}$"));
      for (int i = 3; i < t.size(); ++i) {
        DataDef::Arg a;
        if (const auto m = paramRef.match(t[i].text); m.hasMatch() && !t[i].quoted) {
          a.isParam = true;
          a.name = m.captured(1);
        } else if (t[i].quoted) {
          a.literal = t[i].text;
        } else {
          bool ok = false;
          const double v = t[i].text.toDouble(&ok);
          if (!ok) fail(QStringLiteral("a procedure argument is {parameter}, \"text\" or a number, not %1").arg(t[i].text));
          a.literal = v;
        }
        d.args << a;
      }
      return;
    }
    if (how != QLatin1String("sql") || t.size() != 2)
      fail(QStringLiteral("expected: data sql … end, or data call <procedure> [arguments]"));
    d.kind = DataDef::Sql;
    QStringList body;
    bool closed = false;
    int openCases = 0;  // CASE … END inside the SQL: an END of its own line then closes the CASE
    // These lines are taken raw, not through tokenize, so # and double quotes have no special
    // meaning in the SQL. lineNo_ stays on the data line, which is the line that errors below
    // report.
    while (pos_ < lines_.size()) {
      const QString l = lines_[pos_++];
      // The test comes before the line's own words are counted. With a CASE open, openCases is 1
      // and a lone END goes into the SQL and brings it to 0; the next lone END closes the block.
      if (openCases == 0 && l.trimmed().compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) {
        closed = true;
        break;
      }
      // The floor of 0 matters for an END without a CASE, such as "END;" after BEGIN: a negative
      // count could keep the closing "end" from being seen.
      openCases = std::max(0, openCases + caseBalance(l));
      body << l;
    }
    if (!closed) fail(QStringLiteral("the SQL has no \"end\""));
    const QString sql = body.join(u'\n');
    // {name} outside quoted SQL literals becomes a bound "?"; {db} stays.
    QString out;
    // The state runs across line breaks here because the lines are joined. A doubled '' inside a
    // literal flips it twice and so changes nothing.
    bool inLiteral = false;
    for (int i = 0; i < sql.size(); ++i) {
      const QChar c = sql[i];
      if (c == u'\'') inLiteral = !inLiteral;
      if (c == u'{' && !inLiteral) {
        const int close = int(sql.indexOf(u'}', i));
        if (close < 0) fail(QStringLiteral("a { in the SQL is not closed"));
        const QString name = sql.mid(i + 1, close - i - 1).trimmed();
        if (name.compare(QLatin1String("db"), Qt::CaseInsensitive) == 0) {
          // Spellings such as {DB} or { db } are brought to the one form {db}.
          out += QStringLiteral("{db}");
        } else {
          out += u'?';
          // Names are listed in the order of their "?" and repeated when used twice: "d >= {From}
          // AND d <= {To}" becomes "d >= ? AND d <= ?" with From, To.
          d.sqlParams << name;
        }
        i = close;
        continue;
      }
      out += c;
    }
    if (out.trimmed().isEmpty()) fail(QStringLiteral("the SQL is empty"));
    d.sql = out;
  }

  Band* parseBand(ReportDefinition& def, const QList<Token>& tokens) {
    static const QHash<QString, BandKind> kinds{
        {QStringLiteral("reportheader"), BandKind::ReportHeader}, {QStringLiteral("pageheader"), BandKind::PageHeader},
        {QStringLiteral("groupheader"), BandKind::GroupHeader},   {QStringLiteral("detail"), BandKind::Detail},
        {QStringLiteral("groupfooter"), BandKind::GroupFooter},   {QStringLiteral("pagefooter"), BandKind::PageFooter},
        {QStringLiteral("reportfooter"), BandKind::ReportFooter}};
    QList<Token> t = tokens;
    std::shared_ptr<Expression> suppress;
    // Goes backwards so that removeAt does not shift the tokens still to be visited. With two
    // suppress= options the one that stands first in the line wins, as it is read last.
    for (int i = int(t.size()) - 1; i >= 0; --i) {
      if (t[i].key == QLatin1String("suppress")) {
        suppress = formula(t[i].text);
        t.removeAt(i);
      } else if (!t[i].key.isEmpty()) {
        fail(QStringLiteral("unknown band option \"%1=%2\"").arg(t[i].key, t[i].text));
      }
    }
    // With the options gone, the places are fixed: "band detail 6" has its height at index 2,
    // "band groupheader Dept 8" at index 3.
    if (t.size() < 3) fail(QStringLiteral("expected: band <kind> [<group>] <height>"));
    const auto it = kinds.constFind(t[1].text.toLower());
    if (it == kinds.constEnd()) fail(QStringLiteral("unknown band \"%1\"").arg(t[1].text));
    Band b;
    b.kind = *it;
    b.line = lineNo_;
    b.suppress = suppress;
    int at = 2;
    if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
      if (t.size() != 4) fail(QStringLiteral("expected: band %1 <group field> <height>").arg(t[1].text));
      b.group = def.groupIndex(t[2].text);
      if (b.group < 0) fail(QStringLiteral("no group \"%1\" is declared").arg(t[2].text));
      at = 3;
    } else if (t.size() != 3) {
      fail(QStringLiteral("expected: band %1 <height>").arg(t[1].text));
    }
    b.height = number(t[at], "a band height");
    if (b.height < 0) fail(QStringLiteral("a band height cannot be negative"));
    if (!def.name.isEmpty() && (b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter))
      fail(QStringLiteral("a sub-report prints on its main report's pages and has no page bands"));
    def.bands << b;
    return &def.bands.last();
  }

  // Reads the kind, x, y, w and h, then a name for the kinds that need one, then options in any
  // order. Repeating an option replaces its value, except link=, which adds another pair.
  Element parseElement(const ReportDefinition& def, const Band& band, const QList<Token>& t) {
    static const QHash<QString, ElementKind> kinds{
        {QStringLiteral("text"), ElementKind::Text},         {QStringLiteral("field"), ElementKind::Field},
        {QStringLiteral("param"), ElementKind::Param},       {QStringLiteral("sum"), ElementKind::Sum},
        {QStringLiteral("count"), ElementKind::Count},       {QStringLiteral("pagenumber"), ElementKind::PageNumber},
        {QStringLiteral("stamp"), ElementKind::Stamp},       {QStringLiteral("hospital"), ElementKind::Hospital},
        {QStringLiteral("line"), ElementKind::Line},         {QStringLiteral("box"), ElementKind::Box},
        {QStringLiteral("image"), ElementKind::Image},       {QStringLiteral("subreport"), ElementKind::Subreport},
        {QStringLiteral("calc"), ElementKind::Calc},         {QStringLiteral("crosstab"), ElementKind::Crosstab}};
    const auto it = kinds.constFind(t[0].text.toLower());
    if (it == kinds.constEnd() || t[0].quoted) fail(QStringLiteral("unknown element \"%1\"").arg(t[0].text));
    Element e;
    e.kind = *it;
    e.line = lineNo_;
    if (t.size() < 5) fail(QStringLiteral("%1 needs four positions").arg(t[0].text));
    for (int i = 1; i <= 4; ++i)
      if (!t[i].key.isEmpty()) fail(QStringLiteral("%1 needs four positions").arg(t[0].text));
    e.x = number(t[1], "a position");
    e.y = number(t[2], "a position");
    e.w = number(t[3], "a position");
    e.h = number(t[4], "a position");
    int i = 5;
    const bool needsName = e.kind == ElementKind::Text || e.kind == ElementKind::Field || e.kind == ElementKind::Param ||
                           e.kind == ElementKind::Sum || e.kind == ElementKind::Image || e.kind == ElementKind::Subreport ||
                           e.kind == ElementKind::Calc;
    if (needsName) {
      // A token with a key is refused as a name, because an unquoted a=b reads as an option; a
      // formula that starts like that has to be quoted to get through.
      if (i >= t.size() || !t[i].key.isEmpty()) fail(QStringLiteral("%1 needs its text or name after the positions").arg(t[0].text));
      e.text = t[i++].text;
    } else if (e.kind == ElementKind::PageNumber) {
      e.text = QStringLiteral("{page}");
      // Only a quoted token replaces the default text, so a bare word such as wrap is left for the
      // options.
      if (i < t.size() && t[i].key.isEmpty() && t[i].quoted) e.text = t[i++].text;
    }
    if (e.kind == ElementKind::Calc) e.expr = formula(e.text);
    if (e.kind == ElementKind::Crosstab) {
      // A non-null crosstab is also what lets the option loop below accept row=, col=, value= and
      // the like.
      e.crosstab = std::make_shared<CrosstabDef>();
      if (band.kind != BandKind::ReportFooter && band.kind != BandKind::GroupFooter)
        fail(QStringLiteral("a cross-tab is placed in the report footer or a group footer"));
    }
    // Parameters are looked up here, so their param lines must stand above the element.
    if (e.kind == ElementKind::Param && def.paramIndex(e.text) < 0)
      fail(QStringLiteral("no parameter \"%1\" is declared").arg(e.text));
    if (e.kind == ElementKind::Subreport && band.kind != BandKind::ReportHeader && band.kind != BandKind::ReportFooter &&
        band.kind != BandKind::GroupHeader && band.kind != BandKind::GroupFooter && band.kind != BandKind::Detail)
      fail(QStringLiteral("a sub-report cannot be placed in a page band"));
    if (e.kind == ElementKind::Sum || e.kind == ElementKind::Count) {
      // The default scope follows the band: a sum in the footer of group Dept totals over Dept,
      // one in a page footer over "page", one elsewhere over "report". over= can replace it below,
      // and finish checks the group name.
      e.over = band.kind == BandKind::GroupFooter || band.kind == BandKind::GroupHeader ? def.groups[band.group].field
               : band.kind == BandKind::PageFooter                                      ? QStringLiteral("page")
                                                                                        : QStringLiteral("report");
    }
    e.align = Qt::AlignLeft | Qt::AlignVCenter;
    if ((e.kind == ElementKind::Sum || e.kind == ElementKind::Count)) e.align = Qt::AlignRight | Qt::AlignVCenter;
    // Decides how fill= is read further down: a single character for these kinds, a colour for the
    // others.
    const bool textual = e.kind == ElementKind::Text || e.kind == ElementKind::Field || e.kind == ElementKind::Param ||
                         e.kind == ElementKind::Sum || e.kind == ElementKind::Count || e.kind == ElementKind::Calc ||
                         e.kind == ElementKind::Hospital || e.kind == ElementKind::Stamp || e.kind == ElementKind::PageNumber;
    for (; i < t.size(); ++i) {
      const Token& o = t[i];
      if (o.key == QLatin1String("format")) {
        QString spec = o.text;
        // An unquoted date pattern with blanks ("date:MMMM d, yyyy") arrives
        // in pieces: the pieces made only of date letters belong to it.
        static const QRegularExpression datePiece(QStringLiteral("^[dMyHhmsAaP,./:'-]+$"));
        // format=date:MMMM d, yyyy comes as "date:MMMM", "d," and "yyyy" and is joined with single
        // blanks. ++i uses the pieces up, so they are not read as options. The bare option words
        // all hold a letter outside the set, so wrap or grow ends the pattern.
        if (spec.startsWith(QLatin1String("date:"), Qt::CaseInsensitive))
          while (i + 1 < t.size() && t[i + 1].key.isEmpty() && !t[i + 1].quoted && datePiece.match(t[i + 1].text).hasMatch())
            spec += u' ' + t[++i].text;
        e.format = parseFormat(spec);
      } else if (o.key == QLatin1String("suppress")) {
        e.suppress = formula(o.text);
      } else if (o.key == QLatin1String("name")) {
        if (e.kind != ElementKind::Sum && e.kind != ElementKind::Count && e.kind != ElementKind::Calc)
          fail(QStringLiteral("only sum, count and calc take name="));
        e.name = o.text;
      } else if (o.key == QLatin1String("link")) {
        const int eq = int(o.text.indexOf(u'='));
        // Splits at the first "=" of what follows link=: link=Dept=DeptId gives eq 4 and the pair
        // Dept, DeptId. Both sides must be non-empty.
        if (e.kind != ElementKind::Subreport || eq <= 0 || eq == o.text.size() - 1)
          fail(QStringLiteral("expected on a sub-report: link=<its parameter>=<column of this report>"));
        e.links << std::pair(o.text.left(eq), o.text.mid(eq + 1));
      } else if (e.crosstab && (o.key == QLatin1String("row") || o.key == QLatin1String("col") || o.key == QLatin1String("value") ||
                                o.key == QLatin1String("label"))) {
        (o.key == QLatin1String("row") ? e.crosstab->rowField : o.key == QLatin1String("col") ? e.crosstab->colField
                                                            : o.key == QLatin1String("value") ? e.crosstab->valueField
                                                                                               : e.crosstab->labelField) = o.text;
      } else if (e.crosstab && (o.key == QLatin1String("rowwidth") || o.key == QLatin1String("colwidth") ||
                                o.key == QLatin1String("lineheight"))) {
        const double v = number(o, "a width");
        if (v <= 0) fail(QStringLiteral("%1 must be above zero").arg(o.key));
        (o.key == QLatin1String("rowwidth") ? e.crosstab->rowWidth : o.key == QLatin1String("colwidth") ? e.crosstab->colWidth
                                                                                                         : e.crosstab->lineHeight) = v;
      } else if (e.crosstab && o.key.isEmpty() && o.text.toLower() == QLatin1String("nototals")) {
        e.crosstab->totals = false;
      } else if (o.key == QLatin1String("style")) {
        e.font = def.fontIndex(o.text);
        if (e.font < 0) fail(QStringLiteral("no font style \"%1\" is declared").arg(o.text));
      } else if (o.key == QLatin1String("align")) {
        const QString a = o.text.toLower();
        // Keeps the vertical half and replaces the horizontal one, so align= and valign= can come
        // in either order.
        const int v = e.align & Qt::AlignVertical_Mask;
        if (a == QLatin1String("left")) e.align = Qt::AlignLeft | v;
        else if (a == QLatin1String("center")) e.align = Qt::AlignHCenter | v;
        else if (a == QLatin1String("right")) e.align = Qt::AlignRight | v;
        else fail(QStringLiteral("align is left, center or right, not \"%1\"").arg(o.text));
      } else if (o.key == QLatin1String("valign")) {
        const QString a = o.text.toLower();
        const int h = e.align & Qt::AlignHorizontal_Mask;
        if (a == QLatin1String("top")) e.align = Qt::AlignTop | h;
        else if (a == QLatin1String("middle")) e.align = Qt::AlignVCenter | h;
        else if (a == QLatin1String("bottom")) e.align = Qt::AlignBottom | h;
        else fail(QStringLiteral("valign is top, middle or bottom, not \"%1\"").arg(o.text));
      } else if (o.key == QLatin1String("over")) {
        if (e.kind != ElementKind::Sum && e.kind != ElementKind::Count) fail(QStringLiteral("only sum and count take over="));
        // The two scope words are lower-cased because finish compares them exactly; a group name
        // is kept as written, since groupIndex ignores case.
        e.over = o.text.toLower() == QLatin1String("report") || o.text.toLower() == QLatin1String("page") ? o.text.toLower() : o.text;
      } else if (o.key == QLatin1String("width")) {
        e.pen = number(o, "a line width");
      } else if (o.key == QLatin1String("fill") && textual) {
        if (o.text.size() != 1) fail(QStringLiteral("fill= of a text is one character, such as *"));
        e.fillChar = o.text[0];
      } else if (o.key == QLatin1String("fill")) {
        e.fill = QColor(o.text);
        if (!e.fill.isValid()) fail(QStringLiteral("fill is a colour such as #E0E0E0, not \"%1\"").arg(o.text));
      } else if (o.key.isEmpty() && o.text.toLower() == QLatin1String("wrap")) {
        e.wrap = true;
      } else if (o.key.isEmpty() && o.text.toLower() == QLatin1String("blankzero")) {
        e.blankZero = true;
      } else if (o.key.isEmpty() && o.text.toLower() == QLatin1String("grow") && textual) {
        e.grow = true;
        e.wrap = true;
      } else if (o.key.isEmpty() && o.text.toLower() == QLatin1String("hideempty") && e.kind == ElementKind::Subreport) {
        e.hideEmpty = true;
      } else {
        fail(QStringLiteral("unknown option \"%1\"").arg(o.key.isEmpty() ? o.text : o.key + u'=' + o.text));
      }
    }
    // A sum without format= is treated as a number; a format given by the file is left alone.
    if (e.kind == ElementKind::Sum && e.format.kind == Format::Auto) e.format.kind = Format::Number;
    // Checked after the loop because the options come in any order. label= is optional.
    if (e.crosstab && (e.crosstab->rowField.isEmpty() || e.crosstab->colField.isEmpty() || e.crosstab->valueField.isEmpty()))
      fail(QStringLiteral("a cross-tab needs row=<column> col=<column> value=<column>"));
    if (e.grow && band.kind == BandKind::PageHeader) fail(QStringLiteral("a page band cannot grow"));
    if (e.grow && band.kind == BandKind::PageFooter) fail(QStringLiteral("a page band cannot grow"));
    return e;
  }

  Format parseFormat(const QString& text) const {
    Format f;
    QString why;
    if (!parseFormatText(text, f, &why)) fail(why);
    return f;
  }

  // ExpressionError is turned into an error that carries the line and the formula. fail does not
  // return, so there is no path without a result.
  std::shared_ptr<Expression> formula(const QString& text) const {
    try {
      return Expression::parse(text);
    } catch (const ExpressionError& e) {
      fail(QStringLiteral("%1 (in \"%2\")").arg(e.why(), text));
    }
  }

  QString file_;
  QStringList lines_;
  // Next line to read, from 0. Shared by parseBlock, its nested call and parseData, each of which
  // leaves it just past what it has read.
  int pos_ = 0;
  int lineNo_ = 0;
};

}  // namespace

// `file` is not opened here; it goes into messages and into the definition.
std::shared_ptr<ReportDefinition> parseReport(const QString& text, const QString& file) {
  return Parser(text, file).parse();
}

std::shared_ptr<ReportDefinition> loadReportFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw AppError(errNotFound, kReportFileSource, QStringLiteral("The report file %1 cannot be opened: %2").arg(path, f.errorString()));
  // The bytes are read as UTF-8. An empty file parses to a definition with no bands, since no rule
  // asks for one.
  return parseReport(QString::fromUtf8(f.readAll()), path);
}

}  // namespace orv::reports
