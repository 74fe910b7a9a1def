#include "RandomMonth.h"

namespace randommonth {

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariable(name).toInt(&ok);
  return ok ? v : fallback;
}

// What a step's save refused, or rethrown when it is no refusal.
QString refusalOf(const std::function<void()>& play) {
  try {
    play();
  } catch (const Refused& r) {
    return r.text;
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  } catch (const disbursements::CheckVoucherRefusal& r) {
    return r.text;
  } catch (const disbursements::CheckAdjustRefusal& r) {
    return r.text;
  } catch (const books::journal::BatchRefusal& r) {
    return r.text;
  } catch (const books::journal::PaymentRefusal& r) {
    return r.text;
  } catch (const hospital::upload::UploadRefusal& r) {
    return r.text;
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    return e.description();
  }
  return QString();
}

// Each step says its number and kind as it starts, so that a month that
// crashes or hangs is told by the step it was in (the put-back script reads
// these lines).
static void announceStep(const QString& number, const QString& kind) {
  qInfo("step %s starts: %s", qPrintable(number), qPrintable(kind));
}

// The first clerk's step played inside a transaction left open until the
// second clerk's step, on a connection and thread of its own, either
// finishes or is seen waiting for a lock; then the first commits. What each
// was refused (a lock the server broke as a deadlock, or a plain refusal,
// is an outcome like any other) is logged; the rules are checked after
// both. The first's refusal is returned, the log written.
QString twoClerks(Month& m, const StepKind& first, const StepKind& second, QString& log) {
  QString refusal, secondRefusal, secondStep, secondFailure;
  bool secondConflict = false;  // the server broke the second off (a deadlock)
  std::atomic<bool> secondDone{false};
  {
    // Opened to read one state, as a save that reads figures in several
    // statements needs (its step is played whole before the second starts).
    db::Transaction held(m.c(), db::Reads::OneSnapshot);
    refusal = refusalOf([&] { first.play(m); });
    const QString firstStep = m.step;
    m.step.clear();
    db::Connection& program = db::DBConnection();
    std::thread other([&] {
      auto own = m.db.openAnother();
      Month::clerk = own.get();
      db::setDBConnection(own.get());
      try {
        secondRefusal = refusalOf([&] { second.play(m); });
      } catch (const AppError& e) {
        secondFailure = e.description();
        secondConflict = e.number() == errLockConflict;
      }
      secondStep = m.step;
      Month::clerk = nullptr;
      secondDone = true;
    });
    // Until the second is done or waits for the first, looked at every
    // few milliseconds on a connection of the month's own.
    if (!m.watcher) m.watcher = m.db.openAnother();
    QElapsedTimer clock;
    clock.start();
    bool waited = false;
    while (!secondDone && clock.elapsed() < 10000) {
      QThread::msleep(10);
      if (secondDone) break;
      if (m.watcher->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                           "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"))
              .toInt() > 0) {
        waited = true;
        break;
      }
    }
    held.commit();
    other.join();
    db::setDBConnection(&program);
    m.step = firstStep;
    if (firstStep.isEmpty() && secondStep.isEmpty()) return QString();
    log = QStringLiteral("%1%2 | while it is open, a second clerk: %3%4%5")
              .arg(firstStep.isEmpty() ? QStringLiteral("(nothing)") : firstStep,
                   refusal.isEmpty() ? QString() : QStringLiteral(" - refused: ") + refusal,
                   secondStep.isEmpty() ? QStringLiteral("(nothing)") : secondStep,
                   waited ? QStringLiteral(" (waited for the first)") : QString(),
                   !secondRefusal.isEmpty() ? QStringLiteral(" - refused: ") + secondRefusal
                   : !secondFailure.isEmpty() ? QStringLiteral(" - failed: ") + secondFailure
                                              : QString());
  }
  // A failure of the second that is no refusal (a broken statement, a lost
  // connection) is a fault, as the first's would be.
  if (!secondFailure.isEmpty() && !secondConflict)
    throw AppError(0, QStringLiteral("second clerk"), secondFailure);
  return refusal;
}

// The steps whose findings need the month closed come once a month, on
// the first step played on or after the 20th (the day the closing step
// closes from), so that a month of 60 steps reaches them: the month's
// checklist posted, the month closed in every book (unless its JV month
// is closed already), a line found late before the first year kept, and
// the books the closing closed opened again. They draw from a generator
// of their own, so the steps drawn before and after them stay as they
// were; each is checked as a step of its own ("44a.", "44b."…).
const std::pair<const char*, void (*)(Month&)> kClosedMonthPlays[] = {
    {"documents posted or unposted from a checklist", postingChecklist},
    {"closing", closeMonth},
    {"a late line before the first year kept", lateLineBeforeFirstYear},
    {"reopening", nullptr},  // the books the closing closed
};

// Plays the seed's month; the first rule broken, with the steps so far.
QString playMonth(quint64 seed, int steps) {
  announceStep(QStringLiteral("0"), QStringLiteral("the month's hospital made"));
  Month m(seed);
  int total = 0;
  const auto drawn = [](const StepKind& s) { return !(g_fixedSeeds && s.longRunsOnly); };
  for (const StepKind& s : kSteps)
    if (drawn(s)) total += s.weight;
  QString broken;
  // ORVANTA_RANDOM_TIMING prints at the end what each rule and each kind of
  // step took, to find where a month's time goes.
  const bool timing = qEnvironmentVariableIsSet("ORVANTA_RANDOM_TIMING");
  QMap<QString, qint64> spent;
  QMap<QString, int> checked;  // the checks of each rule
  // ORVANTA_RANDOM_RULES=due checks after a step only the rules due
  // (Schedule.cpp), every rule at the end; each due rule reads afresh (but
  // for the figures the tracker keeps), so that what it read is its own.
  std::optional<schedule::Tracker> due;
  if (schedule::on()) due.emplace(m);
  const auto checkRules = [&](const QString& after, bool every = false, bool closedMonth = false) {
    m.forget();
    const auto forgotten = qScopeGuard([&] { m.forget(); });
    if (due) due->stepsPlayed();
    const auto roundDone = qScopeGuard([&] {
      if (due) due->roundDone();
    });
    for (std::size_t i = 0; i < kRules.size(); ++i) {
      const Rule& r = kRules[i];
      if (due && !every && !due->due(i, closedMonth)) continue;
      if (due) {
        m.forget();
        due->checking();
      }
      QElapsedTimer clock;
      clock.start();
      const Verdict v = r.check(m);
      if (due) due->checked(i);
      if (timing) {
        spent[QStringLiteral("rule ") + QLatin1String(r.name)] += clock.nsecsElapsed();
        ++checked[QStringLiteral("rule ") + QLatin1String(r.name)];
      }
      if (v) {
        broken = QStringLiteral("rule \"%1\" broken %2: %3: %4 against %5")
                     .arg(QLatin1String(r.name), after, v->where, v->paper, v->books);
        return false;
      }
    }
    return true;
  };
  const auto drawKind = [&](bool serviceOnly) {
    for (;;) {
      int at = m.between(1, total);
      const StepKind* kind = kSteps.data();
      while (!drawn(*kind) || at > kind->weight) {
        if (drawn(*kind)) at -= kind->weight;
        ++kind;
      }
      if (!serviceOnly || !kind->window) return kind;
    }
  };
  const int clerks = m.c().isPostgres() ? envInt("ORVANTA_RANDOM_CLERKS", 10) : 0;
  bool closedMonthPlayed = false;
  const auto playClosedMonthSteps = [&](int after) {
    std::mt19937_64 own(seed ^ 0x9e3779b97f4a7c15ULL);
    std::swap(m.draw, own);
    const auto back = qScopeGuard([&] { std::swap(m.draw, own); });
    const bool wasClosed = monthClosedIn(m, "JV");
    QStringList closedBefore, closedHere;
    for (const tieout::Book& b : tieout::kBooks)
      if (monthClosedIn(m, b.code)) closedBefore << QString::fromLatin1(b.code);
    char letter = 'a';
    for (const auto& [name, play] : kClosedMonthPlays) {
      if (play == closeMonth && wasClosed) continue;
      announceStep(QStringLiteral("%1%2").arg(after).arg(letter), QString::fromUtf8(name));
      m.step.clear();
      QString refusal;
      try {
        if (play) {
          refusal = refusalOf([&] { play(m); });
          if (play == closeMonth)
            for (const tieout::Book& b : tieout::kBooks)
              if (!closedBefore.contains(QLatin1String(b.code)) && monthClosedIn(m, b.code)) closedHere << QString::fromLatin1(b.code);
        } else if (!closedHere.isEmpty()) {
          m.is(QStringLiteral("open %1 again in the %2 books").arg(m.period(), closedHere.join(QStringLiteral(", "))));
          for (const QString& book : closedHere)
            m.c().Call(QStringLiteral("sp_UnpostBook"), {m.period(), book, kUser});
        }
      } catch (const AppError& e) {
        m.played << QStringLiteral("%1%2. [%3] %4: failed: %5").arg(after).arg(letter).arg(day(m.today), m.step, e.description());
        broken = QStringLiteral("step %1%2 failed").arg(after).arg(letter);
        return false;
      }
      if (m.step.isEmpty()) continue;
      ++m.kinds[QLatin1String(name)];
      if (!refusal.isEmpty()) ++m.refusals[QLatin1String(name)];
      m.played << QStringLiteral("%1%2. [%3] %4%5")
                      .arg(after)
                      .arg(letter)
                      .arg(day(m.today), m.step, refusal.isEmpty() ? QString() : QStringLiteral(" - refused: ") + refusal);
      if (!checkRules(QStringLiteral("after step %1%2").arg(after).arg(letter), false, true)) return false;
      ++letter;
    }
    return true;
  };
  for (int i = 1; i <= steps; ++i) {
    if (m.chance(30)) m.today = std::min(m.last, m.today.addDays(m.between(1, 2)));
    runtime::setToday(m.today);
    const StepKind* kind = drawKind(false);
    announceStep(QString::number(i), QString::fromLatin1(kind->name));
    const StepClock stepClock(QStringLiteral("%1 (%2)").arg(i).arg(QLatin1String(kind->name)));
    // A window the step left waiting fails it, whatever the step made of it.
    const auto failed = [&](const AppError& e) { return stepClock.failure().isEmpty() ? e.description() : stepClock.failure(); };
    m.step.clear();
    QString refusal;
    coverage::counting = true;
    const auto notCounting = qScopeGuard([] { coverage::counting = false; });
    if (clerks > 0 && m.chance(clerks)) {
      // Two clerks at once: the step is played with its transaction held
      // open while a second clerk plays another on a connection of his own.
      const StepKind* second = drawKind(true);
      QString log;
      try {
        refusal = twoClerks(m, *kind, *second, log);
        if (!stepClock.failure().isEmpty()) throw AppError(0, QStringLiteral("step"), stepClock.failure());
      } catch (const AppError& e) {
        m.played << QStringLiteral("%1. [%2] %3: failed: %4").arg(i).arg(day(m.today), log, failed(e));
        broken = QStringLiteral("step %1 failed").arg(i);
        break;
      }
      if (log.isEmpty()) continue;
      ++m.kinds[QLatin1String(kind->name)];
      ++m.kinds[QStringLiteral("two clerks at once")];
      m.played << QStringLiteral("%1. [%2] %3").arg(i).arg(day(m.today), log);
      if (!checkRules(QStringLiteral("after step %1").arg(i))) break;
      continue;
    }
    try {
      QElapsedTimer clock;
      clock.start();
      refusal = refusalOf([&] { kind->play(m); });
      if (!stepClock.failure().isEmpty()) throw AppError(0, QStringLiteral("step"), stepClock.failure());
      if (timing) spent[QStringLiteral("step ") + QLatin1String(kind->name)] += clock.nsecsElapsed();
    } catch (const AppError& e) {
      m.played << QStringLiteral("%1. [%2] %3: failed: %4").arg(i).arg(day(m.today), m.step, failed(e));
      broken = QStringLiteral("step %1 failed").arg(i);
      break;
    }
    if (m.step.isEmpty()) continue;  // nothing of the kind to do yet
    ++m.kinds[QLatin1String(kind->name)];
    if (!refusal.isEmpty()) ++m.refusals[QLatin1String(kind->name)];
    m.played << QStringLiteral("%1. [%2] %3%4")
                    .arg(i)
                    .arg(day(m.today), m.step, refusal.isEmpty() ? QString() : QStringLiteral(" - refused: ") + refusal);
    if (!checkRules(QStringLiteral("after step %1").arg(i))) break;
    if (!closedMonthPlayed && m.today.day() >= 20 && !Month::clerk) {
      closedMonthPlayed = true;
      if (!playClosedMonthSteps(i)) break;
    }
  }
  // At the end, every rule once more when only those due were checked
  // after the steps, and the aging of every day of the month.
  if (broken.isEmpty() && due) checkRules(QStringLiteral("at the end"), true);
  if (broken.isEmpty()) {
    m.forget();
    for (QDate d = m.first; d <= m.last; d = d.addDays(1))
      if (const Verdict v = agingOfTheDay(m, d)) {
        broken = QStringLiteral("rule \"AP aging = account\" broken at the end: %1: %2 against %3").arg(v->where, v->paper, v->books);
        break;
      }
  }
  if (broken.isEmpty()) {
    // What was played: by kind, refusals after a slash.
    QStringList summary;
    for (auto k = m.kinds.cbegin(); k != m.kinds.cend(); ++k)
      summary << QStringLiteral("%1 %2/%3").arg(k.key()).arg(k.value()).arg(m.refusals.value(k.key()));
    qInfo("seed %llu on %s: %s", static_cast<unsigned long long>(seed), qPrintable(test::engineName()),
          qPrintable(summary.join(QStringLiteral(", "))));
    if (qEnvironmentVariableIsSet("ORVANTA_RANDOM_VERBOSE")) qInfo("%s", qPrintable(m.played.join(u'\n')));
    if (timing) {
      qInfo("%d checks of a rule", int(std::accumulate(checked.cbegin(), checked.cend(), 0)));
      QList<std::pair<qint64, QString>> costs;
      for (auto t = spent.cbegin(); t != spent.cend(); ++t) costs << std::pair{t.value(), t.key()};
      std::sort(costs.rbegin(), costs.rend());
      for (const auto& [ns, what] : costs)
        qInfo("%8.1f ms  %s%s", double(ns) / 1e6, qPrintable(what),
              checked.contains(what) ? qPrintable(QStringLiteral(" (%1 checks)").arg(checked.value(what))) : "");
    }
    return QString();
  }
  // A fixed seed's month leaves the long runs' steps out: it is replayed
  // as a fixed one.
  return QStringLiteral("seed %1 on %2 (replay: %3=%1): %4\nsteps played:\n  %5")
      .arg(seed)
      .arg(test::engineName(), g_fixedSeeds ? QStringLiteral("ORVANTA_RANDOM_FIXED") : QStringLiteral("ORVANTA_RANDOM_SEED"),
           broken, m.played.join(QStringLiteral("\n  ")));
}

}  // namespace randommonth
