/*
 * Writes accounts and GL groups to the chart without overwriting another user's work. Both public
 * saves hand their query, entry and write step to one shared routine, which checks the stored
 * state and writes within a single transaction. A clash over existence comes back as an outcome,
 * while a changed record is refused by an exception. The record places name the table, key and
 * columns that identify what an editor loaded.
 */
#include "masters/accounts/ChartSave.h"

#include <functional>

namespace orv::masters {

namespace {

// Looks again at the code inside the save's transaction, then writes.
// An edited code is then compared with what its editor loaded.
ChartSaveOutcome saveChartCode(db::Connection& c, const char* self, const QString& lookAgain, const QString& code,
                               bool isNew, const database::LoadedRecord& loaded, const std::function<void()>& write) {
  db::Transaction tx(c);
  // The look-up uses the trimmed code, so surrounding blanks do not make an existing code seem
  // free.
  const bool onFile = !c.OpenRecordset(lookAgain, db::Params{code.trimmed()}).Eof();
  if (isNew && onFile) return ChartSaveOutcome::TakenMeanwhile;
  if (!isNew && !onFile) return ChartSaveOutcome::DeletedMeanwhile;
  // This has to come before write(), which would itself alter the stored values being compared. A
  // new code has no loaded record to compare.
  if (!isNew) loaded.requireUnchanged(c, self);
  write();
  tx.commit();
  return ChartSaveOutcome::Saved;
}

}  // namespace

// VendorID is among the compared columns although a separate procedure saves it, so a payee
// changed by someone else also counts as a change.
database::RecordPlace accountRecord(const QString& code) {
  return {QStringLiteral("ACCTCODE"), {QStringLiteral("Code")}, {code.trimmed()},
          {QStringLiteral("Description"), QStringLiteral("GLGroup"), QStringLiteral("Mast_Dept"),
           QStringLiteral("Subsidiary"), QStringLiteral("DefaultDept"), QStringLiteral("BudgetClassID"),
           QStringLiteral("VendorID")}};
}

database::RecordPlace glGroupRecord(const QString& code) {
  return {QStringLiteral("GLGROUP"), {QStringLiteral("GLGroup")}, {code.trimmed()},
          {QStringLiteral("Description"), QStringLiteral("MainGroup"), QStringLiteral("Type"), QStringLiteral("Class")}};
}

ChartSaveOutcome saveAccount(db::Connection& c, const AccountEntry& e) {
  return saveChartCode(c, "saveAccount", QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), e.code, e.isNew,
                       e.loaded, [&] {
    c.Call(QStringLiteral("sp_Update_AcctCode"), {e.code, e.description, QString(), QString(), e.budget,
                                                  e.reportingOnly, e.group, e.subsidiary, e.defaultDept});
    // Runs in the same transaction as the account's own update: if this call throws, the commit is
    // not reached.
    c.Call(QStringLiteral("sp_Update_AcctVend"), {e.code, e.vendorID});
  });
}

ChartSaveOutcome saveGLGroup(db::Connection& c, const GLGroupEntry& e) {
  return saveChartCode(c, "saveGLGroup", QStringLiteral("SELECT 1 FROM GLGROUP WHERE GLGroup = ?"), e.code, e.isNew,
                       e.loaded, [&] {
    c.Call(QStringLiteral("sp_Update_GLGroup"), {e.code, e.description, e.mainGroup, e.type, e.groupClass});
  });
}

}  // namespace orv::masters
