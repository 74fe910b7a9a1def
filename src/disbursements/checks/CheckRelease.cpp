#include "disbursements/checks/CheckRelease.h"

#include "database/ProcedureSupport.h"
#include "disbursements/checks/data/Checks.h"
#include "platform/runtime/DateText.h"

namespace orv::disbursements {
namespace {

database::CheckState releasableCheck(db::Connection& c, const char* procedure, qint64 checkID) {
  const database::CheckState s = database::lockCheck(c, checkID);
  if (!s.exists) database::refuse(procedure, QStringLiteral("Check is not found on file."), errNotOnFile);
  if (s.cancelled)
    database::refuse(procedure, QStringLiteral("Check number was already cancelled! Please enter another."));
  if (s.isAdjusted())
    database::refuse(procedure,
                     QStringLiteral("Check %1 was already adjusted by %2.")
                         .arg(s.checkNo.trimmed(), database::adjustingDocument(c, s)));
  if (s.cleared.isValid())
    database::refuse(procedure, QStringLiteral("Check %1 was already cleared on %2.")
                                    .arg(s.checkNo.trimmed(), dates::shownDate(s.cleared)));
  return s;
}

}  // namespace

void handOverCheck(db::Connection& c, qint64 checkID) {
  db::Transaction t(c);
  releasableCheck(c, "HandOverCheck", checkID);
  c.Execute(QStringLiteral("UPDATE CHECKS SET Transfer = 'A' WHERE CheckID = ?"), db::Params{checkID});
  t.commit();
}

void releaseCheck(db::Connection& c, qint64 checkID, const CheckReceipt& receipt, const CheckReceipt& shown) {
  db::Transaction t(c);
  const database::CheckState s = releasableCheck(c, "ReleaseCheck", checkID);
  const db::Params key{s.cvNo, s.checkNo, s.bankID};
  // Another user's release (or its undoing) since the check was shown is
  // never replaced unseen.
  const auto stored =
      c.OpenRecordset(QStringLiteral("SELECT ORNo, ORDate, Receivedby FROM CheckOR WHERE CVNo = ? AND CheckNo = ? AND "
                                     "BankID = ?"),
                      key);
  const CheckReceipt now = stored.Eof() ? CheckReceipt{}
                                        : CheckReceipt{stored.Text(0).trimmed(), stored.Value(1).toDate(),
                                                       stored.Text(2).trimmed()};
  if (now.orNo != shown.orNo.trimmed() || now.orDate != shown.orDate || now.receivedBy != shown.receivedBy.trimmed())
    database::refuse("ReleaseCheck",
                     QStringLiteral("The release of check %1 was changed by another user since it was shown. "
                                    "Please enter the check again.")
                         .arg(s.checkNo.trimmed()));
  c.Execute(QStringLiteral("DELETE FROM CheckOR WHERE CVNo = ? AND CheckNo = ? AND BankID = ?"), key);
  c.Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate, Receivedby) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            db::Params{s.cvNo, s.checkNo, s.bankID, receipt.orNo,
                       receipt.orDate.isValid() ? QVariant(receipt.orDate) : QVariant(), receipt.receivedBy});
  c.Execute(QStringLiteral("UPDATE CHECKS SET Released = ? WHERE CheckID = ?"),
            db::Params{receipt.orDate.isValid() ? 1 : 0, checkID});
  t.commit();
}

void receiveChecks(db::Connection& c, int bankID, const QDate& date, const QList<qint64>& ticked) {
  db::Transaction t(c);
  database::saveCheckReceipt(c, bankID, date, ticked);
  t.commit();
}

}  // namespace orv::disbursements
