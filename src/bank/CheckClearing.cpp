#include "bank/CheckClearing.h"

#include "database/BankLines.h"
#include "database/Schema.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::bank {
namespace {

[[noreturn]] void refuseClearing(const char* where, const QString& message) {
  throw AppError(kRethrowNumber, AppError::location(QStringLiteral("bank"), QString::fromLatin1(where)), message);
}

QDate clearingDateOf(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QString forUpdate(db::Connection& c) { return c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }

}  // namespace

QVariant findCheck(db::Connection& c, qint64 bankId, const QString& number) {
  const QString text = number.trimmed();
  if (text.isEmpty()) return {};
  const QString order = QStringLiteral(" ORDER BY Cancelled, CheckID DESC ") + c.dialect().limit(1);
  QVariant id = c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE BankID = ? AND CheckNo = ?") + order,
                         {bankId, text});
  bool digits = true;
  for (const QChar ch : text) digits = digits && ch.isDigit() && ch.unicode() < 128;
  if (id.isValid() || !digits) return id;
  // By value, through the bank's index of its checks by number value.
  const QString column = QStringLiteral("CheckNo");
  const QStringList keys = schema::valueOrderKeys(column);
  QString significant = text;
  while (significant.startsWith(u'0')) significant.remove(0, 1);
  id = c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE BankID = ? AND ") + schema::digitsOnly(column, c.engine()) +
                    QStringLiteral(" AND %1 = ? AND %2 = ?").arg(keys[0], keys[1]) + order,
                {bankId, qint64(significant.size()), significant});
  return id;
}

void clearCheck(db::Connection& c, qint64 checkId, const QVariant& date, const QVariant& shown) {
  const char* self = "clearCheck";
  db::Transaction t(c);
  const db::Recordset lock =
      c.OpenRecordset(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CheckID = ?") + forUpdate(c), {checkId});
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT CheckNo, Cancelled, CHKDATE, ORDate, CVNo, Date_Cleared, Date_Adjusted FROM ChecksAll"
                     " WHERE CheckID = ?"),
      {checkId});
  if (lock.Eof() || rs.Eof()) refuseClearing(self, QStringLiteral("Check Number does not exist! Please enter another."));
  const QString number = rs.Text(QStringLiteral("CheckNo"));
  if (clearingDateOf(rs.Value(QStringLiteral("Date_Cleared"))) != clearingDateOf(shown))
    refuseClearing(self, QStringLiteral("Check %1 was changed by another user. Look it up again.").arg(number));
  if (rs.Int(QStringLiteral("Cancelled")) != 0) refuseClearing(self, QStringLiteral("Check is cancelled."));
  const QDate adjusted = clearingDateOf(rs.Value(QStringLiteral("Date_Adjusted")));
  if (adjusted.isValid())
    refuseClearing(self, QStringLiteral("Check was voided or staled on %1.").arg(adjusted.toString(QStringLiteral("MM/dd/yyyy"))));
  const QDate cleared = clearingDateOf(date);
  if (cleared.isValid()) {
    const bool manual = rs.Text(QStringLiteral("CVNo")).isEmpty();
    if (!manual && rs.IsNull(QStringLiteral("ORDate")))
      refuseClearing(self, QStringLiteral("Check not yet released. Only released checks can be cleared."));
    const QDate checkDate = clearingDateOf(rs.Value(QStringLiteral("CHKDATE")));
    if (checkDate.isValid() && cleared < checkDate)
      refuseClearing(self, QStringLiteral("A bank cannot clear a check before its date."));
  }
  c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = ? WHERE CheckID = ?"),
            {cleared.isValid() ? QVariant(cleared) : QVariant(), checkId});
  database::noteCheckCleared(c, checkId);
  t.commit();
}

void saveTransactionClearings(db::Connection& c, const QList<TransactionClearing>& changes) {
  db::Transaction t(c);
  // One save of clearings at a time (SQLite's write transaction is so
  // already): what is read below is what the other saves left.
  if (c.isPostgres()) c.Execute(QStringLiteral("LOCK TABLE BankClearing IN SHARE ROW EXCLUSIVE MODE"));
  for (const TransactionClearing& ch : changes) {
    const QVariant now = c.Scalar(
        QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocSource = ? AND DocNum = ? AND SeqNo = ?"),
        {ch.source, ch.docNum, ch.seqNo});
    if (clearingDateOf(now) != clearingDateOf(ch.shown)) refuseClearing("saveTransactionClearings", kClearedMeanwhile);
    c.Call(QStringLiteral("sp_ClearTransaction"), {ch.source, ch.docNum, ch.seqNo, ch.cleared});
  }
  t.commit();
}

}  // namespace orv::bank
