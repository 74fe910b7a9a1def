#pragma once
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

namespace orv::reports {

// The small formula language of report files (reports/README.md, Formulas).
// Values are Null, Boolean, text, dates and numbers; every number is an exact
// Currency (four decimals), so amounts never pass through a double.

// Raised while parsing or evaluating; the layout adds the file and line.
class ExpressionError : public std::runtime_error {
 public:
  explicit ExpressionError(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
  const QString& why() const { return why_; }

 private:
  QString why_;
};

// What an expression reads while it is evaluated.
class ExpressionScope {
 public:
  virtual ~ExpressionScope() = default;
  // The current row's column (without regard to case); `slot` is a cache the
  // scope may use to remember where the column was found.
  virtual QVariant column(const QString& name, int& slot) const = 0;
  // A parameter field's value ({name}).
  virtual QVariant parameter(const QString& name) const = 0;
  // A value handed back by a sub-report ("Invoices.Total").
  virtual QVariant returned(const QString& name) const = 0;
  // The number the current page shows.
  virtual int pageNumber() const = 0;
};

class Expression {
 public:
  struct Node;
  // Parses the text; a malformed expression raises ExpressionError.
  static std::shared_ptr<Expression> parse(const QString& text);
  ~Expression();

  QVariant evaluate(const ExpressionScope& scope) const;
  // The value read as a condition: Null, False, zero and empty text are false.
  bool test(const ExpressionScope& scope) const { return truth(evaluate(scope)); }
  const QString& text() const { return text_; }

  static bool truth(const QVariant& v);
  // A value as a number of the language (integers as whole units).
  static QVariant number(const QVariant& v);
  // A money column's value as an amount: integers are ten-thousandths,
  // decimals their value; text that is not a number is refused.
  static QVariant money(const QVariant& v);

 private:
  Expression() = default;
  QString text_;
  std::unique_ptr<Node> root_;
};

}  // namespace orv::reports
