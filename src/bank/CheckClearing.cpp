/*
 * Finds a bank's check by its number and sets or takes back clearing dates, for checks and for
 * other bank transactions. A look-up tries the number as stored and then, for plain digits, its
 * value. Clearing a check follows one of two paths that make the same tests in the same order: a
 * single statement on PostgreSQL, separate steps in a transaction otherwise. Both compare the date
 * the caller saw with the one the row holds, and both hand their result to the same refusal
 * messages, thrown as AppError.
 */
#include "bank/CheckClearing.h"

#include "bank/data/CheckStates.h"

#include "database/BankLines.h"
#include "database/Schema.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::bank {
namespace {

[[noreturn]] void refuseClearing(const char* where, const QString& message) {
  throw AppError(kRethrowNumber, AppError::location(QStringLiteral("bank"), QString::fromLatin1(where)), message);
}

// An absent date comes back as an invalid QDate, and two invalid dates compare equal, so "not
// cleared" matches "not cleared" in the tests below. The time of day is dropped: 2024-03-05 14:30
// and 2024-03-05 count as the same clearing date.
QDate clearingDateOf(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QString forUpdate(db::Connection& c) { return c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }

// Of several checks of one number, the uncancelled one (the latest).
QString checkNumberOrder(db::Connection& c) {
  // Cancelled sorts first, so a live check (0) wins over a newer cancelled one: with CheckID 7
  // live and 9 cancelled, the answer is 7.
  return QStringLiteral(" ORDER BY Cancelled, CheckID DESC ") + c.dialect().limit(1);
}

// Why a clearing is refused, in the order the tests are made.
enum CheckRefusal { kClearable = 0, kChangedMeanwhile, kCancelled, kAdjusted, kNotReleased, kBeforeCheckDate };

// The refusal numbers are also written out in the CASE of clearCheckAtOnce, so the enum and that
// CASE must change together.
void refuseCheckClearing(int refusal, const QString& number, const QDate& adjusted) {
  const char* self = "clearCheck";
  switch (refusal) {
    case kClearable:
      return;
    case kChangedMeanwhile:
      refuseClearing(self, QStringLiteral("Check %1 was changed by another user. Look it up again.").arg(number));
    case kCancelled:
      refuseClearing(self, QStringLiteral("Check is cancelled."));
    case kAdjusted:
      refuseClearing(self, QStringLiteral("Check was voided or staled on %1.").arg(adjusted.toString(QStringLiteral("MM/dd/yyyy"))));
    case kNotReleased:
      refuseClearing(self, QStringLiteral("Check not yet released. Only released checks can be cleared."));
    default:
      refuseClearing(self, QStringLiteral("A bank cannot clear a check before its date."));
  }
}

[[noreturn]] void refuseMissingCheck() {
  refuseClearing("clearCheck", QStringLiteral("Check Number does not exist! Please enter another."));
}

// PostgreSQL: the clearing as one statement, a transaction of its own
// unless the caller has one open. The check's row is locked first (a
// clearing by another user in progress is waited for, and its result read),
// the refusal is decided on what the row then holds, and the check and its
// line's clearing row (as database::noteCheckCleared sets it) are written
// only when there is none. One round trip where the steps took six.
void clearCheckAtOnce(db::Connection& c, qint64 checkId, const QDate& cleared, const QDate& shown) {
  // The statement takes its values by position, so the list after it must follow the order of its
  // question marks.
  const QVariant date = cleared.isValid() ? QVariant(cleared) : QVariant();
  const QVariant was = shown.isValid() ? QVariant(shown) : QVariant();
  // IS DISTINCT FROM counts two Nulls as equal; with <> a Null on either side would give Null, and
  // a change made meanwhile would pass. A Null new date makes tests 4 and 5 fail to match, so a
  // clearing can be taken back without them. A released, uncleared check dated 10 March and
  // cleared on 8 March gets 5: u then updates nothing, and b, fed by u, nothing either. PostgreSQL
  // runs u and b although the final SELECT reads only k.
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral(
          "WITH k AS (SELECT K.CheckID, K.CheckNo, K.CVNo, K.GLBank, K.Date_Adjusted,"
          " CASE WHEN K.Date_Cleared IS DISTINCT FROM CAST(? AS DATE) THEN 1 WHEN K.Cancelled <> 0 THEN 2"
          " WHEN K.Date_Adjusted IS NOT NULL THEN 3"
          " WHEN CAST(? AS DATE) IS NOT NULL AND NOT %1 THEN 4"
          " WHEN CAST(? AS DATE) < K.ChkDate THEN 5 ELSE 0 END AS Refusal"
          " FROM (SELECT K.* FROM CHECKS K WHERE K.CheckID = ? FOR UPDATE OF K) K),"
          " u AS (UPDATE CHECKS SET Date_Cleared = CAST(? AS DATE) FROM k WHERE CHECKS.CheckID = k.CheckID"
          " AND k.Refusal = 0 RETURNING CHECKS.CVNo, CHECKS.GLBank),"
          " b AS (UPDATE BankClearing C SET Date_Cleared = CAST(? AS DATE) FROM u WHERE C.DocSource = 'CD'"
          " AND C.DocNum = u.CVNo AND C.SeqNo IN (SELECT L.SeqNo FROM CDBDT L WHERE L.CVNo = u.CVNo"
          " AND L.Code = u.GLBank AND L.Credit > 0))"
          " SELECT CheckNo, Date_Adjusted, Refusal FROM k")
          .arg(checkReleasedSql(QStringLiteral("K"))),
      {was, date, date, checkId, date, date});
  // A refused check still yields its row with the reason, so no row means that no check has this
  // id.
  if (rs.Eof()) refuseMissingCheck();
  refuseCheckClearing(rs.Int(QStringLiteral("Refusal")), rs.Text(QStringLiteral("CheckNo")),
                      clearingDateOf(rs.Value(QStringLiteral("Date_Adjusted"))));
}

}  // namespace

namespace {

QString checkByStoredNumberSql(db::Connection& c) {
  return QStringLiteral("SELECT CheckID FROM CHECKS WHERE BankID = ? AND CheckNo = ?") + checkNumberOrder(c);
}

// For a number of digits, the check by its value, through the bank's index
// of its checks by number value; Null otherwise.
QVariant findCheckByValue(db::Connection& c, qint64 bankId, const QString& text) {
  // isDigit also accepts the digits of other scripts, hence the second test.
  for (const QChar ch : text)
    if (!ch.isDigit() || ch.unicode() >= 128) return {};
  const QString column = QStringLiteral("CheckNo");
  const QStringList keys = schema::valueOrderKeys(column);
  // Equal values have equal digits once the leading zeros are gone: "000123" becomes "123" and is
  // sought with length 3, "000" becomes an empty text with length 0.
  QString significant = text;
  while (significant.startsWith(u'0')) significant.remove(0, 1);
  return c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE BankID = ? AND ") + schema::digitsOnly(column, c.engine()) +
                      QStringLiteral(" AND %1 = ? AND %2 = ?").arg(keys[0], keys[1]) + checkNumberOrder(c),
                  {bankId, qint64(significant.size()), significant});
}

}  // namespace

QVariant findCheck(db::Connection& c, qint64 bankId, const QString& number) {
  const QString text = number.trimmed();
  if (text.isEmpty()) return {};
  // The exact text goes first so that, where a bank has both "123" and "0123", each is found under
  // its own number.
  const QVariant id = c.Scalar(checkByStoredNumberSql(c), {bankId, text});
  return id.isValid() ? id : findCheckByValue(c, bankId, text);
}

db::Recordset lookUpCheck(db::Connection& c, qint64 bankId, const QString& number) {
  const QString text = number.trimmed();
  if (text.isEmpty()) return {};
  // The text ends at the comparison so that it serves both searches, with a subquery or a known id
  // put after it. A subquery that finds nothing gives Null, which equals no CheckID, and the
  // result is empty.
  const QString row = QStringLiteral(
      "SELECT C.CheckID, C.CheckNo, C.Cancelled, C.Payee, C.Amount, C.CHKDATE, C.CVNo, C.Date_Cleared, C.ORNo,"
      " C.ORDate, C.Receivedby, C.Date_Adjusted, (SELECT P.APVoucher FROM APCDB P WHERE P.CVNo = C.CVNo"
      " AND P.CVSeries = 'CD' ORDER BY P.SeqNo %1) AS APVoucher FROM ChecksAll C WHERE C.CheckID = ")
                          .arg(c.dialect().limit(1));
  // The usual case, a number as stored, in one read.
  db::Recordset rs = c.OpenRecordset(row + u'(' + checkByStoredNumberSql(c) + u')', {bankId, text});
  if (!rs.Eof()) return rs;
  const QVariant id = findCheckByValue(c, bankId, text);
  return id.isValid() ? c.OpenRecordset(row + u'?', {id}) : db::Recordset();
}

void clearCheck(db::Connection& c, qint64 checkId, const QVariant& date, const QVariant& shown) {
  const QDate cleared = clearingDateOf(date);
  if (c.isPostgres()) {
    clearCheckAtOnce(c, checkId, cleared, clearingDateOf(shown));
    return;
  }
  db::Transaction t(c);
  const db::Recordset lock =
      c.OpenRecordset(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CheckID = ?") + forUpdate(c), {checkId});
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT K.CheckNo, K.Cancelled, K.ChkDate AS CHKDATE, K.Date_Cleared, K.Date_Adjusted,"
                     " CASE WHEN %1 THEN 1 ELSE 0 END AS Released FROM CHECKS K WHERE K.CheckID = ?")
          .arg(checkReleasedSql(QStringLiteral("K"))),
      {checkId});
  if (lock.Eof() || rs.Eof()) refuseMissingCheck();
  const QDate adjusted = clearingDateOf(rs.Value(QStringLiteral("Date_Adjusted")));
  const QDate checkDate = clearingDateOf(rs.Value(QStringLiteral("CHKDATE")));
  int refusal = kClearable;
  // The order matches the CASE in clearCheckAtOnce, so a check with several reasons for refusal
  // gets the same message on either path. The changed date comes first because the other answers
  // would rest on a row the user has not seen.
  if (clearingDateOf(rs.Value(QStringLiteral("Date_Cleared"))) != clearingDateOf(shown)) refusal = kChangedMeanwhile;
  else if (rs.Int(QStringLiteral("Cancelled")) != 0) refusal = kCancelled;
  else if (adjusted.isValid()) refusal = kAdjusted;
  else if (cleared.isValid() && rs.Int(QStringLiteral("Released")) == 0) refusal = kNotReleased;
  else if (cleared.isValid() && checkDate.isValid() && cleared < checkDate) refusal = kBeforeCheckDate;
  refuseCheckClearing(refusal, rs.Text(QStringLiteral("CheckNo")), adjusted);
  c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = ? WHERE CheckID = ?"),
            {cleared.isValid() ? QVariant(cleared) : QVariant(), checkId});
  // This gets the check's id but no date, so it comes after the update; before the commit, so that
  // both changes are kept or dropped together.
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
    // One stale row stops the whole save: if the third of five changes differs, the throw skips
    // the commit and the first two are not kept either.
    if (clearingDateOf(now) != clearingDateOf(ch.shown)) refuseClearing("saveTransactionClearings", kClearedMeanwhile);
    c.Call(QStringLiteral("sp_ClearTransaction"), {ch.source, ch.docNum, ch.seqNo, ch.cleared});
  }
  t.commit();
}

}  // namespace orv::bank
