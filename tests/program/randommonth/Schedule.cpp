#include "RandomMonth.h"

namespace randommonth {

// Which rules a round of checks after a step runs when the month is told
// to check only the rules due (ORVANTA_RANDOM_RULES=due, which CTest sets
// for its fixed months; long runs and scripts/putback.py check every rule
// after every step). A rule is due at its first check; when it has not
// been checked for kMostRounds rounds (what a rule works out from the day,
// or from what the month keeps in memory, moves without a write); after
// the month's closing steps when a table it read at any of its checks so
// far has been written since its last check (a rule reading what nothing
// wrote gives the same verdict again); after any other step when such a
// table was written and kGap rounds have passed since its last check (the
// rules that read the whole books, which nearly every step writes, are
// checked every few steps, not after each); and at the end of the month,
// every rule. What a rule read and what the steps wrote are told by the
// statements the connections send: a statement that writes names its table
// (INSERT INTO, UPDATE, DELETE FROM…), one whose table cannot be told writes
// everything, and a view read stands for the tables its definition names.
// Every word of a rule's statements counts as a table read, so that its
// reads are never fewer than they are. The figures a rule works out from a
// report procedure (the aging of a day, the cash-on-hand lines of a day, an
// account's balance in the books) are kept from one round to the next while
// nothing they read is written, for kMostRounds rounds at most (remembered).
namespace schedule {

namespace {

QMutex lock;
bool tracking = false;
QSet<QString> seen;  // the statements sent since the last look
db::StatementObserver next = nullptr;

void observe(const db::ConnectionInfo& info, const QString& sql) {
  if (next) next(info, sql);
  QMutexLocker hold(&lock);
  if (tracking) seen.insert(sql);
}

QSet<QString> wordsOf(const QString& sql) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
  QSet<QString> out;
  for (auto it = word.globalMatch(sql); it.hasNext();) out.insert(it.next().captured().toLower());
  return out;
}

Parsed parse(const QString& sql) {
  Parsed p;
  p.writes = test::statementEffect(sql) != test::StatementEffect::None;
  if (!p.writes) {
    p.names = wordsOf(sql);
    return p;
  }
  static const QRegularExpression target(
      QStringLiteral("\\b(?:INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO|REPLACE\\s+INTO|UPDATE|DELETE\\s+FROM|TRUNCATE(?:\\s+TABLE)?|"
                     "(?:ALTER|DROP)\\s+(?:TABLE|VIEW)(?:\\s+IF\\s+EXISTS)?|CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?"
                     "(?:TABLE|VIEW)(?:\\s+IF\\s+NOT\\s+EXISTS)?)\\s+(?:ONLY\\s+)?\"?([A-Za-z_][A-Za-z0-9_]*)\"?"
                     "(?:\\.\"?([A-Za-z_][A-Za-z0-9_]*)\"?)?"),
      QRegularExpression::CaseInsensitiveOption);
  for (auto it = target.globalMatch(sql); it.hasNext();) {
    const auto m = it.next();
    p.names.insert((m.captured(2).isEmpty() ? m.captured(1) : m.captured(2)).toLower());
  }
  return p;
}

const Parsed& parsedOf(QHash<QString, Parsed>& known, const QString& sql) {
  auto it = known.find(sql);
  if (it == known.end()) it = known.insert(sql, parse(sql));
  return *it;
}

Tracker* g_current = nullptr;

}  // namespace

bool on() { return qEnvironmentVariable("ORVANTA_RANDOM_RULES") == QLatin1String("due"); }

Tracker* current() { return g_current; }

Tracker::Tracker(Month& m) {
  // The views' definitions: a view read is a read of the tables it names.
  const QString views = m.c().isPostgres()
                            ? QStringLiteral("SELECT viewname, definition FROM pg_views WHERE schemaname NOT IN "
                                             "('pg_catalog', 'information_schema')")
                            : QStringLiteral("SELECT name, sql FROM sqlite_temp_master WHERE type = 'view' UNION ALL "
                                             "SELECT name, sql FROM sqlite_master WHERE type = 'view'");
  for (auto r = m.c().OpenRecordset(views); !r.Eof(); r.MoveNext()) viewWords_.insert(r.Text(0).toLower(), wordsOf(r.Text(1)));
  // A view over views stands for the tables of those too.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto v = viewWords_.begin(); v != viewWords_.end(); ++v)
      for (const QString& w : QSet<QString>(*v))
        if (const auto inner = viewWords_.constFind(w); inner != viewWords_.cend() && inner.key() != v.key())
          for (const QString& x : *inner)
            if (!v->contains(x)) {
              v->insert(x);
              grew = true;
            }
  }
  rules_.resize(kRules.size());
  QMutexLocker hold(&lock);
  next = db::statementObserver();
  db::setStatementObserver(observe);
  seen.clear();
  tracking = true;
  g_current = this;
}

Tracker::~Tracker() {
  QMutexLocker hold(&lock);
  g_current = nullptr;
  tracking = false;
  seen.clear();
  db::setStatementObserver(next);
  next = nullptr;
}

QSet<QString> Tracker::take() {
  QMutexLocker hold(&lock);
  QSet<QString> out;
  out.swap(seen);
  return out;
}

// The tables and words the statements read, views standing for their
// tables. What a rule's report procedure writes for itself (a work table)
// is read as well: the words of such a statement count as read.
QSet<QString> Tracker::readsOf(const QSet<QString>& statements) {
  QSet<QString> out;
  for (const QString& sql : statements) {
    const Parsed& p = parsedOf(parsed_, sql);
    for (const QString& w : p.writes ? wordsOf(sql) : p.names) {
      out.insert(w);
      if (const auto v = viewWords_.constFind(w); v != viewWords_.cend()) out.unite(*v);
    }
  }
  return out;
}

bool Tracker::writtenSince(const QSet<QString>& reads, int round) const {
  if (everythingWrittenAt_ > round) return true;
  for (const QString& table : reads)
    if (writtenAt_.value(table, -1) > round) return true;
  return false;
}

void Tracker::stepsPlayed() {
  ++round_;
  for (const QString& sql : take()) {
    const Parsed& p = parsedOf(parsed_, sql);
    if (!p.writes) continue;
    if (p.names.isEmpty()) everythingWrittenAt_ = round_;
    for (const QString& table : p.names) writtenAt_[table] = round_;
  }
  checking_ = true;
}

void Tracker::roundDone() {
  take();
  checking_ = false;
}

bool Tracker::due(std::size_t rule, bool closedMonth) const {
  const RuleState& r = rules_[rule];
  if (r.checkedAt < 0 || round_ - r.checkedAt >= kMostRounds) return true;
  if (!closedMonth && round_ - r.checkedAt < kGap) return false;
  return writtenSince(r.reads, r.checkedAt);
}

void Tracker::checking() {
  take();
  recalled_.clear();
}

void Tracker::checked(std::size_t rule) {
  RuleState& r = rules_[rule];
  r.checkedAt = round_;
  r.reads.unite(readsOf(take()));
  r.reads.unite(recalled_);
}

template <typename T>
T Tracker::recall(const QString& key, const std::function<T()>& work, T Memo::*field) {
  if (!checking_) return work();
  if (const auto kept = memo_.constFind(key);
      kept != memo_.cend() && round_ - kept->round < kMostRounds && !writtenSince(kept->reads, kept->round)) {
    recalled_.unite(kept->reads);
    return (*kept).*field;
  }
  const QSet<QString> before = take();
  const T value = work();
  const QSet<QString> during = take();
  Memo& kept = memo_[key];
  kept.*field = value;
  kept.round = round_;
  kept.reads = readsOf(during);
  QMutexLocker hold(&lock);
  seen.unite(before);
  seen.unite(during);
  return value;
}

Currency Tracker::remembered(const QString& key, const std::function<Currency()>& work) {
  return recall(key, work, &Memo::value);
}

db::Recordset Tracker::remembered(const QString& key, const std::function<db::Recordset()>& work) {
  return recall(key, work, &Memo::rows);
}

}  // namespace schedule

}  // namespace randommonth
