#include "masters/accounts/ChartSave.h"

#include <functional>

namespace orv::masters {

namespace {

// Looks again at the code inside the save's transaction, then writes.
ChartSaveOutcome saveChartCode(db::Connection& c, const QString& lookAgain, const QString& code, bool isNew,
                               const std::function<void()>& write) {
  db::Transaction tx(c);
  const bool onFile = !c.OpenRecordset(lookAgain, db::Params{code.trimmed()}).Eof();
  if (isNew && onFile) return ChartSaveOutcome::TakenMeanwhile;
  if (!isNew && !onFile) return ChartSaveOutcome::DeletedMeanwhile;
  write();
  tx.commit();
  return ChartSaveOutcome::Saved;
}

}  // namespace

ChartSaveOutcome saveAccount(db::Connection& c, const AccountEntry& e) {
  return saveChartCode(c, QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), e.code, e.isNew, [&] {
    c.Call(QStringLiteral("sp_Update_AcctCode"), {e.code, e.description, QString(), QString(), e.budget,
                                                  e.reportingOnly, e.group, e.subsidiary, e.defaultDept});
    c.Call(QStringLiteral("sp_Update_AcctVend"), {e.code, e.vendorID});
  });
}

ChartSaveOutcome saveGLGroup(db::Connection& c, const GLGroupEntry& e) {
  return saveChartCode(c, QStringLiteral("SELECT 1 FROM GLGROUP WHERE GLGroup = ?"), e.code, e.isNew, [&] {
    c.Call(QStringLiteral("sp_Update_GLGroup"), {e.code, e.description, e.mainGroup, e.type, e.groupClass});
  });
}

}  // namespace orv::masters
