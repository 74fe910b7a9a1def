/*
 * Turns the text of a formula into a tree of nodes and evaluates that tree against a scope that
 * supplies columns, parameters, sub-report values and the page number. ExprParser descends from
 * the loosest operator to the tightest and checks argument counts, which lets Node::eval and its
 * helpers index their operands without further tests. Operands of arithmetic pass through
 * number(), so sums and products are worked out in Currency. Failures leave as ExpressionError;
 * evaluate() also rewraps an AppError raised on the way. The static conversions truth, number and
 * money serve the layout as well.
 */
#include "platform/reports/Expression.h"

#include <QDate>
#include <functional>
#include <vector>

#include "platform/reports/AmountWords.h"
#include "platform/reports/Layout.h"
#include "platform/reports/ReportFile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"

namespace orv::reports {

namespace {

[[noreturn]] void refuse(const QString& why) { throw ExpressionError(why); }

bool isCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }
QVariant ofCurrency(Currency c) { return QVariant::fromValue(c); }

// Null and blank text count as zero, because number() turns both into Null. Text that does not
// parse, and dates, are refused with `where` opening the message.
Currency asNumber(const QVariant& v, const char* where) {
  const QVariant n = Expression::number(v);
  if (n.isNull()) return Currency();
  if (!isCurrency(n)) refuse(QStringLiteral("%1 needs a number, not \"%2\"").arg(QLatin1String(where), v.toString()));
  return n.value<Currency>();
}

// Null becomes empty text and a date-time loses its time, so 'No ' & null gives "No ".
QString asText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  if (isCurrency(v)) return v.value<Currency>().toString();
  if (v.metaType().id() == QMetaType::QDate) return dates::shownDate(v.toDate());
  if (v.metaType().id() == QMetaType::QDateTime) return dates::shownDate(v.toDateTime().date());
  if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return v.toString();
}

// False for Null and for blank text too: number() answers Null for them, which is not a Currency.
bool isNumberLike(const QVariant& v) {
  const QVariant n = Expression::number(v);
  return isCurrency(n);
}

QDate asDate(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  return dates::parseDate(v.toString());
}

// -1, 0, 1; Null sorts before everything.
int compare(const QVariant& a, const QVariant& b) {
  const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
  // Two Nulls compare as equal, so in a formula null = null is true and null <> 0 is true as well.
  if (an || bn) return an && bn ? 0 : an ? -1 : 1;
  const int ta = a.metaType().id(), tb = b.metaType().id();
  const bool ad = ta == QMetaType::QDate || ta == QMetaType::QDateTime, bd = tb == QMetaType::QDate || tb == QMetaType::QDateTime;
  // A date on one side is enough for the other side to be read as a date. Times are dropped, so
  // two date-times on the same day are equal.
  if (ad || bd) {
    const QDate x = asDate(a), y = asDate(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  // With a Boolean on either side both are read as conditions: true = 5 holds, and False sorts
  // before True.
  if (ta == QMetaType::Bool || tb == QMetaType::Bool) {
    const bool x = Expression::truth(a), y = Expression::truth(b);
    return x == y ? 0 : x ? 1 : -1;
  }
  const bool textA = ta == QMetaType::QString, textB = tb == QMetaType::QString;
  // Two texts are not compared as numbers: '10' sorts before '9' as text, while '10' against the
  // number 9 is greater.
  if ((!textA || !textB) && isNumberLike(a) && isNumberLike(b)) {
    const Currency x = asNumber(a, "a comparison"), y = asNumber(b, "a comparison");
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const int c = asText(a).compare(asText(b), Qt::CaseInsensitive);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

// `kind` decides which fields count. Unary has one entry in args, Binary two, and Call as many as
// the parser let through. A node left at its defaults is the literal Null, which is how the word
// null is parsed.
struct Expression::Node {
  enum Kind { Literal, Column, Param, Returned, Call, Unary, Binary } kind = Literal;
  QVariant value;   // literals
  QString name;     // columns, parameters, returned values, functions, operators
  std::vector<std::unique_ptr<Node>> args;
  // Mutable because eval() is const while the scope writes the column's position here; -1 means it
  // has not been looked up yet.
  mutable int slot = -1;

  QVariant eval(const ExpressionScope& s) const {
    switch (kind) {
      case Literal: return value;
      case Column: return s.column(name, slot);
      case Param: return s.parameter(name);
      case Returned: return s.returned(name);
      case Unary: {
        const QVariant v = args[0]->eval(s);
        if (name == QLatin1String("not")) return !truth(v);
        // Null stays Null under a minus; asNumber() would have made it zero.
        if (v.isNull() || !v.isValid()) return QVariant();
        return ofCurrency(-asNumber(v, "\"-\""));
      }
      case Binary: return binary(s);
      case Call: return call(s);
    }
    return QVariant();
  }

  QVariant binary(const ExpressionScope& s) const {
    // The right side is evaluated only when the left has not settled the answer, so a first
    // condition can guard a second one that would fail. Null counts as false and the result is a
    // Boolean.
    if (name == QLatin1String("and")) return truth(args[0]->eval(s)) && truth(args[1]->eval(s));
    if (name == QLatin1String("or")) return truth(args[0]->eval(s)) || truth(args[1]->eval(s));
    const QVariant a = args[0]->eval(s), b = args[1]->eval(s);
    if (name == QLatin1String("&")) return asText(a) + asText(b);
    if (name == QLatin1String("=")) return compare(a, b) == 0;
    if (name == QLatin1String("<>")) return compare(a, b) != 0;
    // The four ordering operators are false as soon as one side is Null, so null >= null is false
    // although null = null is true.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (name == QLatin1String("<")) return !an && !bn && compare(a, b) < 0;
    if (name == QLatin1String("<=")) return !an && !bn && compare(a, b) <= 0;
    if (name == QLatin1String(">")) return !an && !bn && compare(a, b) > 0;
    if (name == QLatin1String(">=")) return !an && !bn && compare(a, b) >= 0;
    // Arithmetic: a Null counts as zero; "+" with a text operand joins texts.
    if (name == QLatin1String("+") && ((a.metaType().id() == QMetaType::QString && !isNumberLike(a)) ||
                                        (b.metaType().id() == QMetaType::QString && !isNumberLike(b))))
      return asText(a) + asText(b);
    // Null comes out only when both sides are Null. With one Null the other side is taken against
    // zero: 5 - null is 5 and null * 5 is 0.
    if (an && bn) return QVariant();
    const Currency x = asNumber(a, "arithmetic"), y = asNumber(b, "arithmetic");
    if (name == QLatin1String("+")) return ofCurrency(x + y);
    if (name == QLatin1String("-")) return ofCurrency(x - y);
    if (name == QLatin1String("*")) return ofCurrency(x.times(y));
    // Dividing by zero gives Null instead of an error, and a Null divisor counts as zero, so 10 /
    // null is Null too.
    if (name == QLatin1String("/")) return y.isZero() ? QVariant() : ofCurrency(x.dividedBy(y));
    return QVariant();
  }

  // There is no bounds check here: primary() has already held the number of arguments against
  // kFunctions.
  QVariant arg(const ExpressionScope& s, size_t i) const { return args[i]->eval(s); }

  QVariant call(const ExpressionScope& s) const {
    const QString& f = name;
    // Only the chosen branch is evaluated. Without a third argument a false condition gives Null.
    if (f == QLatin1String("if")) return truth(arg(s, 0)) ? arg(s, 1) : (args.size() > 2 ? arg(s, 2) : QVariant());
    if (f == QLatin1String("isnull")) {
      const QVariant v = arg(s, 0);
      const bool null = !v.isValid() || v.isNull();
      // With one argument this is a test; with two it returns the first value unless that is Null,
      // then the second.
      if (args.size() == 1) return null;
      return null ? arg(s, 1) : v;
    }
    if (f == QLatin1String("page")) return ofCurrency(Currency::fromUnits(s.pageNumber()));
    // The functions below share this first argument. "page" takes none and must be answered above,
    // or args[0] would be read from an empty list.
    const QVariant v = arg(s, 0);
    if (f == QLatin1String("money")) return money(v);
    if (f == QLatin1String("number")) return number(v);
    if (f == QLatin1String("text")) {
      if (args.size() == 1) return asText(v);
      Format fmt;
      QString why;
      // The format can itself be a formula, so it is read at evaluation, and a malformed one is
      // refused here instead of in parse().
      const QString spec = asText(arg(s, 1));
      if (!parseFormatText(spec, fmt, &why)) refuse(why);
      return formatValue(v, fmt);
    }
    if (f == QLatin1String("upper")) return asText(v).toUpper();
    if (f == QLatin1String("lower")) return asText(v).toLower();
    if (f == QLatin1String("trim")) return asText(v).trimmed();
    if (f == QLatin1String("len")) return ofCurrency(Currency::fromUnits(asText(v).size()));
    if (f == QLatin1String("left") || f == QLatin1String("right")) {
      // The division cuts the fraction: a count of 2.9 has raw 29000 and takes 2 characters.
      // Negative counts are raised to 0 because QString::left and right return the whole text for
      // them.
      const int n = int(asNumber(arg(s, 1), "left and right").raw() / Currency::kScale);
      return f == QLatin1String("left") ? asText(v).left(std::max(n, 0)) : asText(v).right(std::max(n, 0));
    }
    if (f == QLatin1String("abs")) return v.isNull() || !v.isValid() ? QVariant() : ofCurrency(asNumber(v, "abs").abs());
    if (f == QLatin1String("round")) {
      const int d = args.size() > 1 ? int(asNumber(arg(s, 1), "round").raw() / Currency::kScale) : 0;
      // Four is the limit because a Currency holds four decimals.
      if (d < 0 || d > 4) refuse(QStringLiteral("round takes 0 to 4 decimals"));
      return v.isNull() || !v.isValid() ? QVariant() : ofCurrency(asNumber(v, "round").rounded(d));
    }
    if (f == QLatin1String("words")) return v.isNull() || !v.isValid() ? QString() : amountInWords(asNumber(v, "words"));
    if (f == QLatin1String("date")) {
      const QDate d = asDate(v);
      // An invalid date turns into Null, so isnull(date(x)) can test for it.
      return d.isValid() ? QVariant(d) : QVariant();
    }
    if (f == QLatin1String("year") || f == QLatin1String("month") || f == QLatin1String("day")) {
      const QDate d = asDate(v);
      if (!d.isValid()) return QVariant();
      const int n = f == QLatin1String("year") ? d.year() : f == QLatin1String("month") ? d.month() : d.day();
      return ofCurrency(Currency::fromUnits(n));
    }
    return QVariant();
  }
};

namespace {

// Both bounds are inclusive.
struct FunctionArity {
  const char* name;
  int min, max;
};
// A function needs an entry here and a branch in Node::call; with the entry alone it parses but
// evaluates to Null. Names are in lower case because the parser lowers the word before comparing.
constexpr FunctionArity kFunctions[] = {
    {"if", 2, 3},    {"isnull", 1, 2}, {"page", 0, 0},  {"money", 1, 1}, {"number", 1, 1}, {"text", 1, 2},
    {"upper", 1, 1}, {"lower", 1, 1},  {"trim", 1, 1},  {"len", 1, 1},   {"left", 2, 2},   {"right", 2, 2},
    {"abs", 1, 1},   {"round", 1, 2},  {"words", 1, 1}, {"date", 1, 1},  {"year", 1, 1},   {"month", 1, 1},
    {"day", 1, 1}};

// Each level parses its operands with the next tighter level, and all of them move the one cursor
// i_. So 1 + 2 * 3 = 7 becomes "=" over "+" and 7, with "*" under the "+".
class ExprParser {
 public:
  explicit ExprParser(const QString& t) : s_(t) {}

  std::unique_ptr<Expression::Node> parseAll() {
    auto n = orExpr();
    skip();
    // Text left over is an error; without this check "1 2" would pass as 1.
    if (i_ < s_.size()) refuse(QStringLiteral("unexpected \"%1\" in the formula").arg(s_.mid(i_)));
    return n;
  }

 private:
  using NodeP = std::unique_ptr<Expression::Node>;

  void skip() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
  }
  // Matches whole words only: "or" is found in "a or b" but not at the start of "order". Leading
  // spaces are skipped even when the answer is no.
  bool peekWord(const char* w) {
    skip();
    const QLatin1String word(w);
    if (!s_.mid(i_, word.size()).startsWith(word, Qt::CaseInsensitive)) return false;
    const int end = i_ + int(word.size());
    return end >= s_.size() || !(s_[end].isLetterOrNumber() || s_[end] == u'_');
  }
  bool eatWord(const char* w) {
    if (!peekWord(w)) return false;
    i_ += int(qstrlen(w));
    return true;
  }
  // Matches a bare prefix, so a caller must try a longer operator before a shorter one that begins
  // it.
  bool eat(const char* op) {
    skip();
    const QLatin1String o(op);
    if (!s_.mid(i_).startsWith(o)) return false;
    i_ += int(o.size());
    return true;
  }
  static NodeP binary(const QString& op, NodeP a, NodeP b) {
    auto n = std::make_unique<Expression::Node>();
    n->kind = Expression::Node::Binary;
    n->name = op;
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return n;
  }

  NodeP orExpr() {
    NodeP a = andExpr();
    while (eatWord("or")) a = binary(QStringLiteral("or"), std::move(a), andExpr());
    return a;
  }
  NodeP andExpr() {
    NodeP a = notExpr();
    while (eatWord("and")) a = binary(QStringLiteral("and"), std::move(a), notExpr());
    return a;
  }
  // Stands above comparison, so not a = b means not (a = b).
  NodeP notExpr() {
    if (eatWord("not")) {
      auto n = std::make_unique<Expression::Node>();
      n->kind = Expression::Node::Unary;
      n->name = QStringLiteral("not");
      n->args.push_back(notExpr());
      return n;
    }
    return comparison();
  }
  // Takes at most one operator: in a < b < c the rest "< c" stays behind and parseAll() refuses
  // it.
  NodeP comparison() {
    NodeP a = concat();
    // The two-character operators come first; otherwise "<=" would be read as "<" with a stray "="
    // after it.
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"})
      if (eat(op)) return binary(QLatin1String(op), std::move(a), concat());
    return a;
  }
  NodeP concat() {
    NodeP a = additive();
    while (eat("&")) a = binary(QStringLiteral("&"), std::move(a), additive());
    return a;
  }
  // Looping instead of recursing groups from the left, so 10 - 3 - 2 is 5.
  NodeP additive() {
    NodeP a = multiplicative();
    for (;;) {
      if (eat("+")) a = binary(QStringLiteral("+"), std::move(a), multiplicative());
      else if (eat("-")) a = binary(QStringLiteral("-"), std::move(a), multiplicative());
      else return a;
    }
  }
  NodeP multiplicative() {
    NodeP a = unary();
    for (;;) {
      if (eat("*")) a = binary(QStringLiteral("*"), std::move(a), unary());
      else if (eat("/")) a = binary(QStringLiteral("/"), std::move(a), unary());
      else return a;
    }
  }
  // Binds tighter than "*", so -2 * 3 is (-2) * 3. Recursion allows a repeated minus.
  NodeP unary() {
    if (eat("-")) {
      auto n = std::make_unique<Expression::Node>();
      n->kind = Expression::Node::Unary;
      n->name = QStringLiteral("-");
      n->args.push_back(unary());
      return n;
    }
    return primary();
  }

  NodeP primary() {
    skip();
    if (i_ >= s_.size()) refuse(QStringLiteral("the formula ends too early"));
    auto n = std::make_unique<Expression::Node>();
    const QChar c = s_[i_];
    if (c == u'(') {
      ++i_;
      // Parentheses start again at the loosest level and leave no node of their own.
      NodeP inner = orExpr();
      if (!eat(")")) refuse(QStringLiteral("a \"(\" in the formula is not closed"));
      return inner;
    }
    if (c == u'\'') {  // 'text', '' inside is one quote
      ++i_;
      QString t;
      for (;;) {
        if (i_ >= s_.size()) refuse(QStringLiteral("a quoted text in the formula is not closed"));
        if (s_[i_] == u'\'') {
          if (i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
            t += u'\'';
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        t += s_[i_++];
      }
      n->value = t;
      return n;
    }
    if (c == u'{') {
      // Everything up to the next "}" is the name, so it may hold spaces. Whether such a parameter
      // exists is found out only at evaluation.
      const int close = int(s_.indexOf(u'}', i_));
      if (close < 0) refuse(QStringLiteral("a \"{\" in the formula is not closed"));
      n->kind = Expression::Node::Param;
      n->name = s_.mid(i_ + 1, close - i_ - 1).trimmed();
      i_ = close + 1;
      return n;
    }
    if (c.isDigit() || c == u'.') {
      // Takes the whole run of digits and points and leaves the judgement to Currency::parse. A
      // sign is not part of the number: unary() handles it.
      const int start = i_;
      while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.')) ++i_;
      try {
        n->value = QVariant::fromValue(Currency::parse(s_.mid(start, i_ - start)));
      } catch (const AppError&) {
        refuse(QStringLiteral("\"%1\" is not a number").arg(s_.mid(start, i_ - start)));
      }
      return n;
    }
    if (c.isLetter() || c == u'_' || c == u'@') {
      const int start = i_;
      while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_' || s_[i_] == u'@' || s_[i_] == u'.')) ++i_;
      const QString word = s_.mid(start, i_ - start);
      const QString lower = word.toLower();
      // true, false and null are recognised before columns, so a column with one of these names
      // cannot be reached by its bare word.
      if (lower == QLatin1String("true") || lower == QLatin1String("false")) {
        n->value = lower == QLatin1String("true");
        return n;
      }
      if (lower == QLatin1String("null")) return n;
      if (eat("(")) {
        const FunctionArity* fn = nullptr;
        for (const auto& f : kFunctions)
          if (lower == QLatin1String(f.name)) fn = &f;
        if (!fn) refuse(QStringLiteral("unknown function \"%1\"").arg(word));
        n->kind = Expression::Node::Call;
        n->name = lower;
        skip();
        if (!eat(")")) {
          do n->args.push_back(orExpr());
          while (eat(","));
          if (!eat(")")) refuse(QStringLiteral("expected \")\" after the arguments of %1").arg(word));
        }
        // Node::call relies on this check when it indexes its arguments.
        if (int(n->args.size()) < fn->min || int(n->args.size()) > fn->max)
          refuse(QStringLiteral("%1 takes %2 to %3 values").arg(word).arg(fn->min).arg(fn->max));
        return n;
      }
      // A dot in the word makes it a sub-report's value, so a column whose name holds a dot cannot
      // be written this way.
      n->kind = word.contains(u'.') ? Expression::Node::Returned : Expression::Node::Column;
      n->name = word;
      return n;
    }
    refuse(QStringLiteral("unexpected \"%1\" in the formula").arg(s_.mid(i_)));
  }

  QString s_;
  int i_ = 0;
};

}  // namespace

// Defined here because the unique_ptr to Node can only be destroyed where Node is complete.
Expression::~Expression() = default;

std::shared_ptr<Expression> Expression::parse(const QString& text) {
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<Expression> e(new Expression);
  e->text_ = text;
  e->root_ = ExprParser(text).parseAll();
  return e;
}

QVariant Expression::evaluate(const ExpressionScope& scope) const {
  try {
    return root_->eval(scope);
  } catch (const AppError& e) {  // Currency overflow, a text that is not a number
    throw ExpressionError(e.description());
  }
}

// Any text that is not empty is true, even '0' or 'False', and so is a valid date.
bool Expression::truth(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return false;
  if (isCurrency(v)) return !v.value<Currency>().isZero();
  switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: return !v.toString().isEmpty();
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble() != 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: return v.toLongLong() != 0;
    default: return true;
  }
}

// The result is Null, a Currency, or the value unchanged when it is no number, so callers must
// test the type before using it. Blank text gives Null.
QVariant Expression::number(const QVariant& v) {
  if (!v.isValid() || v.isNull() || isCurrency(v)) return v;
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: return ofCurrency(Currency::fromUnits(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return ofCurrency(Currency::fromDouble(v.toDouble()));
    case QMetaType::Bool: return ofCurrency(Currency(v.toBool() ? 1 : 0));
    case QMetaType::QString: {
      const QString t = v.toString().trimmed();
      if (t.isEmpty()) return QVariant();
      Currency c;
      try {
        c = Currency::parse(t);
      } catch (const AppError&) {
        return v;  // not a number: stays text
      }
      return ofCurrency(c);
    }
    default: return v;
  }
}

QVariant Expression::money(const QVariant& v) {
  if (!v.isValid() || v.isNull() || isCurrency(v)) return v;
  const int t = v.metaType().id();
  if (t == QMetaType::Double || t == QMetaType::Float) return ofCurrency(Currency::fromDouble(v.toDouble()));
  if (t == QMetaType::QString) {
    // PostgreSQL hands sums of money columns back as numeric text: whole
    // numbers are ten-thousandths; a number with decimals is its value.
    const QString s = v.toString().trimmed();
    // The text "12500" becomes 1.25 and "12.5" becomes 12.5, while number() would read "12500" as
    // 12500.
    bool whole = false;
    const qint64 raw = s.toLongLong(&whole);
    if (whole) return ofCurrency(Currency::fromRaw(raw));
    try {
      return ofCurrency(Currency::parse(s));
    } catch (const AppError&) {
      refuse(QStringLiteral("\"%1\" is not an amount").arg(s));
    }
  }
  if (t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::Bool)
    refuse(QStringLiteral("\"%1\" is not an amount").arg(asText(v)));
  return ofCurrency(Currency::fromVariant(v, true));
}

}  // namespace orv::reports
