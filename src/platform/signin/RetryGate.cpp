#include "platform/signin/RetryGate.h"

#include <QDateTime>
#include <algorithm>

namespace orv::signin {
namespace {

int g_retryDelayMs = RetryGate::kDefaultDelayMs;
std::function<qint64()> g_retryClock;

qint64 retryNow() { return g_retryClock ? g_retryClock() : QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

void RetryGate::setClock(std::function<qint64()> clock) { g_retryClock = std::move(clock); }
void RetryGate::setDelayMs(int ms) { g_retryDelayMs = ms; }
int RetryGate::delayMs() { return g_retryDelayMs; }

RetryGate::RetryGate(db::Connection& c, QString kind, QString subject)
    : c_(c), kind_(std::move(kind)), subject_(std::move(subject)) {}

int RetryGate::failures() const {
  return c_.Scalar(QStringLiteral("SELECT COUNT(*) FROM SIGNINFAILURES WHERE Kind = ? AND Subject = ?"),
                   db::Params{kind_, subject_})
      .toInt();
}

qint64 RetryGate::msLeft() const {
  const db::Recordset rs = c_.OpenRecordset(
      QStringLiteral("SELECT COUNT(*), MAX(FailedAt) FROM SIGNINFAILURES WHERE Kind = ? AND Subject = ?"),
      db::Params{kind_, subject_});
  if (rs.Eof() || rs.Value(0).toInt() < kFailuresBeforeWait) return 0;
  // A try stamped ahead of this machine's clock (another machine's clock
  // runs fast) waits no longer than one wait from now.
  const qint64 left = rs.Value(1).toLongLong() + g_retryDelayMs - retryNow();
  return std::clamp<qint64>(left, 0, g_retryDelayMs);
}

int RetryGate::secondsLeft() const { return int((msLeft() + 999) / 1000); }

QString RetryGate::waitMessage() const {
  const int seconds = secondsLeft();
  return QStringLiteral("Too many failed attempts. Please wait %1 %2 before the next try.")
      .arg(seconds)
      .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
}

bool RetryGate::failed() {
  // A database that can only be read keeps no count of new tries.
  if (c_.ReadOnly()) return failures() >= kFailuresBeforeWait;
  c_.Execute(QStringLiteral("INSERT INTO SIGNINFAILURES (Kind, Subject, FailedAt) VALUES (?, ?, ?)"),
             db::Params{kind_, subject_, retryNow()});
  return failures() >= kFailuresBeforeWait;
}

void RetryGate::succeeded() {
  // Nothing to forget writes nothing: a database that can only be read
  // still lets its users sign in.
  if (failures() == 0) return;
  c_.Execute(QStringLiteral("DELETE FROM SIGNINFAILURES WHERE Kind = ? AND Subject = ?"), db::Params{kind_, subject_});
}

}  // namespace orv::signin
