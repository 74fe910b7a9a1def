#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <initializer_list>

#include "platform/runtime/Currency.h"

namespace orv::db {

// Values bound to a statement, by position ("?") or by name (":name").
// Amounts go in as Currency, dates as QDate, flags as bool or int, Null as
// Params::null(). Nothing is ever spliced into SQL text.
class Params {
 public:
  Params() = default;
  Params(std::initializer_list<QVariant> positional) : positional_(positional) {}
  Params(const QVariantList& positional) : positional_(positional) {}

  Params& add(const QVariant& v) {
    positional_.append(v);
    return *this;
  }
  Params& add(Currency c) { return add(QVariant::fromValue(c)); }
  Params& bind(const QString& name, Currency c) { return bind(name, QVariant::fromValue(c)); }
  Params& bind(const QString& name, const QVariant& v) {
    named_.append({name.startsWith(u':') ? name : u':' + name, v});
    return *this;
  }
  static QVariant null() { return QVariant(); }
  static QVariant money(Currency c) { return QVariant::fromValue(c); }

  const QVariantList& positional() const { return positional_; }
  const QVector<QPair<QString, QVariant>>& named() const { return named_; }
  bool isEmpty() const { return positional_.isEmpty() && named_.isEmpty(); }

 private:
  QVariantList positional_;
  QVector<QPair<QString, QVariant>> named_;
};

}  // namespace orv::db
