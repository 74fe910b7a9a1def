#include "platform/db/Pages.h"

#include <QRegularExpression>

#include "platform/db/Connection.h"

namespace orv::db {

namespace {

// A word of the statement outside literals, quoted names and parentheses.
struct PagesWord {
  QString upper;
  int pos = 0;
};

bool pagesIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The words and commas at the top level of a piece of SQL; false when a
// literal or a quoted name is not closed.
bool pagesScan(const QString& sql, QVector<PagesWord>& words, QVector<int>* commas = nullptr) {
  int depth = 0;
  const int n = int(sql.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      const int j = sql.indexOf(c, i + 1);
      if (j < 0) return false;
      i = j;  // '' inside a literal reads as two literals, which is the same
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      --depth;
    } else if (depth == 0 && c == u',') {
      if (commas) commas->append(i);
    } else if (pagesIdentChar(c) && (i == 0 || !pagesIdentChar(sql[i - 1]))) {
      int end = i;
      while (end < n && pagesIdentChar(sql[end])) ++end;
      if (depth == 0) words.append({sql.mid(i, end - i).toUpper(), i});
      i = end - 1;
    }
  }
  return true;
}

// The pieces of a list separated by top-level commas, each trimmed.
QStringList pagesSplit(const QString& list) {
  QVector<PagesWord> words;
  QVector<int> commas;
  pagesScan(list, words, &commas);
  QStringList out;
  int from = 0;
  for (int comma : commas) {
    out << list.mid(from, comma - from).trimmed();
    from = comma + 1;
  }
  out << list.mid(from).trimmed();
  return out;
}

// An expression as written, for comparing two spellings of it: blanks
// collapsed, without regard to case.
QString pagesSpelling(const QString& expr) { return expr.simplified().remove(u' ').toLower(); }

// A name without its double quotes.
QString pagesUnquoted(QString name) {
  name = name.trimmed();
  if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) name = name.mid(1, name.size() - 2);
  return name;
}

bool pagesHasWord(const QVector<PagesWord>& words, const char* word) {
  for (const PagesWord& w : words)
    if (w.upper == QLatin1String(word)) return true;
  return false;
}

}  // namespace

std::optional<Pages> Pages::of(const QString& sql, const Params& params, const Dialect& dialect,
                               const QString& countSql, const Params& countParams) {
  QVector<PagesWord> words;
  // The page's own values follow the statement's by position.
  if (!params.named().isEmpty() || !pagesScan(sql, words)) return std::nullopt;
  // The last ORDER BY at the top level ends the statement.
  int order = -1;
  for (int i = 0; i + 1 < words.size(); ++i)
    if (words[i].upper == QLatin1String("ORDER") && words[i + 1].upper == QLatin1String("BY")) order = i;
  if (order < 0) return std::nullopt;
  const QVector<PagesWord> tail = words.mid(order + 2);
  const QString orderText = sql.mid(words[order].pos);
  if (orderText.contains(u';') || pagesHasWord(tail, "LIMIT") || pagesHasWord(tail, "OFFSET") ||
      pagesHasWord(tail, "FETCH") || pagesHasWord(tail, "FOR"))
    return std::nullopt;

  Pages p;
  p.sql_ = sql;
  p.params_ = params;
  const int orderPos = words[order].pos;
  if (countSql.isEmpty()) {
    p.count_ = QStringLiteral("SELECT COUNT(*) FROM (") + sql.left(orderPos) + QStringLiteral(") pick_rows");
    p.countParams_ = params;
  } else {
    p.count_ = countSql;
    p.countParams_ = countParams;
  }
  p.orderBy_ = QLatin1Char(' ') + orderText.trimmed();

  // Read by key only a plain SELECT … FROM … [WHERE …] ORDER BY.
  const QVector<PagesWord> head = words.mid(0, order);
  if (head.isEmpty() || head.first().upper != QLatin1String("SELECT") || sql.left(head.first().pos).trimmed().size())
    return p;
  int from = -1, where = -1;
  for (int i = 1; i < head.size(); ++i) {
    const QString& w = head[i].upper;
    static const QStringList refused{"SELECT", "UNION", "INTERSECT", "EXCEPT", "GROUP", "HAVING", "WINDOW",
                                     "LIMIT",  "OFFSET", "FETCH",   "WITH",   "VALUES"};
    if (refused.contains(w)) return p;
    if (w == QLatin1String("FROM") && from < 0) from = i;
    else if (w == QLatin1String("WHERE")) {
      if (from < 0 || where >= 0) return p;
      where = i;
    }
  }
  if (from < 0 || orderText.contains(u'?')) return p;

  // The select list: each item's expression and the name it is listed under.
  QString list = sql.mid(head[0].pos + 6, head[from].pos - head[0].pos - 6);
  static const QRegularExpression distinct(QStringLiteral("^\\s*(DISTINCT|ALL)\\b"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch dm = distinct.match(list);
  const bool distinctRows = dm.hasMatch() && dm.captured(1).compare(QLatin1String("DISTINCT"), Qt::CaseInsensitive) == 0;
  if (dm.hasMatch()) {
    list = list.mid(dm.capturedEnd(0));
    const QString rest = list.trimmed();
    if (rest.startsWith(QLatin1String("ON"), Qt::CaseInsensitive) && (rest.size() == 2 || !pagesIdentChar(rest[2])))
      return p;
  }
  struct Item {
    QString expr, alias;
  };
  QVector<Item> items;
  for (const QString& piece : pagesSplit(list)) {
    QVector<PagesWord> pw;
    pagesScan(piece, pw);
    // A window function's value cannot be compared in WHERE.
    if (pagesHasWord(pw, "OVER")) return p;
    Item item{piece, QString()};
    for (int i = int(pw.size()) - 1; i >= 0; --i)
      if (pw[i].upper == QLatin1String("AS")) {
        item.expr = piece.left(pw[i].pos).trimmed();
        item.alias = pagesUnquoted(piece.mid(pw[i].pos + 2));
        break;
      }
    items.append(item);
  }

  bool star = false;
  for (const Item& item : items) star = star || item.expr == QLatin1String("*") || item.expr.endsWith(QLatin1String(".*"));

  // Each key: a column of the list, by alias, spelling or position; else a
  // column added after the list's own, which the rows carry unnamed.
  static const QRegularExpression suffix(QStringLiteral("\\s+(ASC|DESC|NULLS\\s+FIRST|NULLS\\s+LAST)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression position(QStringLiteral("^\\d+$"));
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.$\"]+$"));
  QVector<Key> keys;
  QStringList hidden;
  for (QString piece : pagesSplit(p.orderBy_.mid(p.orderBy_.indexOf(QLatin1String("BY"), 0, Qt::CaseInsensitive) + 2))) {
    Key k;
    std::optional<bool> nullsFirst;
    for (QRegularExpressionMatch m = suffix.match(piece); m.hasMatch(); m = suffix.match(piece)) {
      const QString s = m.captured(1).simplified().toUpper();
      if (s == QLatin1String("DESC")) k.descending = true;
      else if (s == QLatin1String("NULLS FIRST")) nullsFirst = true;
      else if (s == QLatin1String("NULLS LAST")) nullsFirst = false;
      piece = piece.left(m.capturedStart(0));
    }
    piece = piece.trimmed();
    int column = -1;
    if (position.match(piece).hasMatch()) {
      column = piece.toInt() - 1;
      if (column >= items.size()) column = -1;
    }
    for (int i = 0; column < 0 && i < items.size(); ++i)
      if (!items[i].alias.isEmpty() && pagesUnquoted(piece).compare(items[i].alias, Qt::CaseInsensitive) == 0) column = i;
    for (int i = 0; column < 0 && i < items.size(); ++i)
      if (pagesSpelling(piece) == pagesSpelling(items[i].expr)) column = i;
    QString expr = column >= 0 ? items[column].expr : piece;
    if (column < 0) {
      // An added column would make rows of a DISTINCT list distinct again.
      if (distinctRows || star) return p;
      column = int(items.size() + hidden.size());
      hidden << piece;
    }
    if (expr == QLatin1String("*")) return p;
    k.column = column;
    k.expr = plain.match(expr).hasMatch() ? expr : u'(' + expr + u')';
    // SQLite sorts Null below every value, PostgreSQL above.
    k.nullsFirst = nullsFirst.value_or(dialect.isPostgres() == k.descending);
    keys.append(k);
  }
  p.keys_ = keys;
  p.hasWhere_ = where >= 0;
  if (p.hasWhere_) {
    const int afterWhere = head[where].pos + 5;
    p.beforeOrder_ = sql.left(afterWhere) + QStringLiteral(" (") + sql.mid(afterWhere, orderPos - afterWhere).trimmed() + u')';
  } else {
    p.beforeOrder_ = sql.left(orderPos).trimmed();
  }
  if (!hidden.isEmpty()) {
    // The keys that are no listed column are listed after the others.
    QString added;
    for (int i = 0; i < hidden.size(); ++i) added += QStringLiteral(", %1 AS pick_key%2").arg(hidden[i]).arg(i + 1);
    const int fromPos = head[from].pos;
    auto withKeys = [&](const QString& text) { return text.left(fromPos).trimmed() + added + u' ' + text.mid(fromPos); };
    p.sql_ = withKeys(p.sql_);
    p.beforeOrder_ = withKeys(p.beforeOrder_);
    p.visible_ = int(items.size());
  }
  return p;
}

qint64 Pages::count(Connection& c) const { return c.Scalar(count_, countParams_).toLongLong(); }

Recordset Pages::first(Connection& c, int rows) const {
  Params p = params_;
  p.add(QVariant(rows));
  Recordset rs = c.OpenRecordset(sql_ + QStringLiteral(" LIMIT ?"), p);
  if (visible_ < 0) return rs;
  return Recordset(rs.FieldNames().mid(0, visible_), rs.Rows());
}

// The rows not before the row `last` in the order's keys: the keys as a row
// compared at once where every key runs one way and none of last's is Null,
// with the rows whose Null keys sort after last's values; else key by key.
QString Pages::condition(const Row& last, Params& params) const {
  auto isNull = [&](const Key& k) {
    const QVariant v = last.value(k.column);
    return !v.isValid() || v.isNull();
  };
  bool oneWay = true, noNull = true;
  for (const Key& k : keys_) {
    oneWay = oneWay && k.descending == keys_.first().descending;
    noNull = noNull && !isNull(k);
  }
  // The keys before i equal to last's.
  auto equalBefore = [&](int i) {
    QStringList eq;
    for (int j = 0; j < i; ++j) {
      if (isNull(keys_[j])) {
        eq << keys_[j].expr + QStringLiteral(" IS NULL");
      } else {
        eq << keys_[j].expr + QStringLiteral(" = ?");
        params.add(last.value(keys_[j].column));
      }
    }
    return eq;
  };
  QStringList terms;
  if (oneWay && noNull) {
    QStringList exprs, marks;
    for (const Key& k : keys_) {
      exprs << k.expr;
      marks << QStringLiteral("?");
      params.add(last.value(k.column));
    }
    const QString cmp = keys_.first().descending ? QStringLiteral(" <= ") : QStringLiteral(" >= ");
    terms << (keys_.size() == 1 ? exprs.first() + cmp + marks.first()
                                : u'(' + exprs.join(QStringLiteral(", ")) + QStringLiteral(")") + cmp + u'(' +
                                      marks.join(QStringLiteral(", ")) + u')');
    for (int i = 0; i < keys_.size(); ++i) {
      if (keys_[i].nullsFirst) continue;
      QStringList t = equalBefore(i);
      t << keys_[i].expr + QStringLiteral(" IS NULL");
      terms << t.join(QStringLiteral(" AND "));
    }
  } else {
    for (int i = 0; i <= keys_.size(); ++i) {
      // Nothing sorts after a Null that sorts last.
      if (i < keys_.size() && isNull(keys_[i]) && !keys_[i].nullsFirst) continue;
      QStringList t = equalBefore(i);
      if (i < keys_.size()) {
        const Key& k = keys_[i];
        if (isNull(k)) {
          t << k.expr + QStringLiteral(" IS NOT NULL");
        } else {
          QString after = k.expr + (k.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
          params.add(last.value(k.column));
          if (!k.nullsFirst) after = u'(' + after + QStringLiteral(" OR ") + k.expr + QStringLiteral(" IS NULL)");
          t << after;
        }
      }
      terms << (t.isEmpty() ? QStringLiteral("1 = 1") : t.join(QStringLiteral(" AND ")));
    }
  }
  return terms.size() == 1 ? terms.first() : u'(' + terms.join(QStringLiteral(") OR (")) + u')';
}

Pages::Statement Pages::afterStatement(const Row& last, int rows) const {
  Statement s;
  s.params = params_;
  const QString cond = condition(last, s.params);
  s.sql = beforeOrder_ + (hasWhere_ ? QStringLiteral(" AND (") : QStringLiteral(" WHERE (")) + cond + u')' + orderBy_ +
          QStringLiteral(" LIMIT ?");
  s.params.add(QVariant(rows));
  return s;
}

bool Pages::mayEqual(const Row& a, const Row& b) const {
  for (const Key& k : keys_) {
    const QVariant x = a.value(k.column), y = b.value(k.column);
    const bool xNull = !x.isValid() || x.isNull(), yNull = !y.isValid() || y.isNull();
    if (xNull || yNull) {
      if (xNull != yNull) return false;
      continue;
    }
    if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString) {
      if (x.toString().compare(y.toString(), Qt::CaseInsensitive) != 0) return false;
    } else if (x != y) {
      return false;
    }
  }
  return true;
}

QVector<Row> Pages::after(Connection& c, const QVector<Row>& shown, int rows) const {
  if (shown.isEmpty()) return first(c, rows).Rows();
  if (!keyed()) {
    Params p = params_;
    p.add(QVariant(rows)).add(QVariant(int(shown.size())));
    return c.OpenRecordset(sql_ + QStringLiteral(" LIMIT ? OFFSET ?"), p).Rows();
  }
  // The rows shown last whose keys may equal the last row's are read again.
  const Row& last = shown.last();
  int equal = 0;
  while (equal < shown.size() && mayEqual(shown[shown.size() - 1 - equal], last)) ++equal;
  const Statement s = afterStatement(last, rows + equal);
  QVector<Row> again = shown.mid(shown.size() - equal);
  QVector<Row> out;
  const Recordset read = c.OpenRecordset(s.sql, s.params);
  for (const Row& r : read.Rows()) {
    const qsizetype seen = again.indexOf(r);
    if (seen >= 0) again.remove(seen);
    else out.append(r);
  }
  return out;
}

}  // namespace orv::db
