/*
 * Saves the links from payroll codes, payable names and payroll departments to the accounting
 * side, and reads the loaded state those saves are checked against. A window reads its records
 * first and hands them back with its edits. A save then checks the texts, opens one transaction,
 * holds the records in key order, compares them with the stored rows and writes. Payable names
 * take one step more: payableNameChanges turns the rows before and after editing into removals,
 * changes and additions, which savePayableNames applies in that order. The editor for a single
 * payroll code link is a shared callback that has to be set before it can be used.
 */
#include "hospital/links/PayrollLinks.h"

#include <QHash>
#include <QSet>

#include "database/CodeHolds.h"
#include "database/ProcedureSupport.h"
#include "platform/runtime/StoredText.h"

namespace orv::hospital {

namespace {
// The editor lives in a function-local static, so it is built at first use and can be set even
// while other static objects are still being initialised.
PayrollCodeLinkEditor& payrollLinkEditor() {
  static PayrollCodeLinkEditor editor;
  return editor;
}
// The form in which payable codes are matched: " ab1 " and "AB1" give the same key. It serves
// comparison only; the codes written keep their own case.
QString payableKey(const QString& code) { return code.trimmed().toUpper(); }
}  // namespace

database::RecordPlace payrollCodeLinkRecord(const QString& code) {
  return {QStringLiteral("Payroll_Codes_Link"), {QStringLiteral("ppCode")}, {code.trimmed()},
          {QStringLiteral("aCode"), QStringLiteral("Subsidiary"), QStringLiteral("DefaultDept")}};
}

// Starts from the place of one link so that table and columns stay the same as there, then clears
// the key values so that the read is not limited to one code.
database::LoadedRecords payrollCodeLinks(db::Connection& c, const QString& reload) {
  database::RecordPlace every = payrollCodeLinkRecord(QString());
  every.keys.clear();
  return database::LoadedRecords::read(c, every, reload);
}

database::LoadedRecords payableNamesLoaded(db::Connection& c, const QString& reload) {
  return database::LoadedRecords::read(
      c, {QStringLiteral("payroll_payableName"), {QStringLiteral("PPNameCode")}, {}, {QStringLiteral("PPDescription")}},
      reload);
}

database::LoadedRecords departmentLinksLoaded(db::Connection& c, const QString& reload) {
  return database::LoadedRecords::read(
      c, {QStringLiteral("Payroll_Dept_Link"), {QStringLiteral("pdCode")}, {}, {QStringLiteral("aCode")}}, reload);
}

QList<database::LoadedRecord> savePayrollCodeLinks(db::Connection& c, const QList<PayrollCodeLink>& links) {
  for (const PayrollCodeLink& l : links) {
    text::requireStorableCode(QStringLiteral("Payroll code"), l.code);
    text::requireStorable(QStringLiteral("Payroll description"), l.description);
    text::requireStorableCode(QStringLiteral("Accounting code"), l.account);
    text::requireStorable(QStringLiteral("Accounting description"), l.accountName);
    text::requireStorableCode(QStringLiteral("Department"), l.department);
  }
  db::Transaction t(c);
  QList<const database::LoadedRecord*> records;
  for (const PayrollCodeLink& l : links) records << &l.loaded;
  // Two saves sharing some links may list them in different orders; going by key order keeps them
  // from each holding a row the other waits for.
  database::holdInKeyOrder(c, records);
  for (const PayrollCodeLink& l : links) {
    l.loaded.requireUnchanged(c, "savePayrollCodeLinks");
    c.Call(QStringLiteral("sp_Update_Payroll_Codes_Link"),
           {l.code, l.description, l.account, l.accountName, QVariant(), QVariant(), QVariant(), l.rule, l.department});
  }
  QList<database::LoadedRecord> saved;
  // Reread before the commit, so the records returned show this save's own rows and not a later
  // change by someone else. They follow the order of `links`, which lets the caller pair them by
  // position.
  for (const PayrollCodeLink& l : links) saved << l.loaded.reread(c);
  t.commit();
  return saved;
}

void setPayrollCodeLinkEditor(PayrollCodeLinkEditor editor) { payrollLinkEditor() = std::move(editor); }

// Without an editor set, the answer is false and the link stays as it was.
bool editPayrollCodeLink(PayrollCodeLink& link) {
  const PayrollCodeLinkEditor& editor = payrollLinkEditor();
  return editor ? editor(link) : false;
}

// Rows are matched by key, so a code altered to a different one comes out as a removal and an
// addition. Example: loaded A1 "Rent" and B2 "Tax", now a1 "Rent" and C3 "Fee". The key A1 matches
// but its spelling differs, so a1 is changed with loadedCode A1; C3 is added and B2 removed. Rows
// equal in both spelling and description appear in none of the lists.
PayableNameChanges payableNameChanges(const QList<PayableName>& loaded, const QList<PayableName>& now) {
  PayableNameChanges out;
  QHash<QString, QString> before;  // key -> description as loaded
  QHash<QString, QString> codeOf;  // key -> code as loaded
  for (const PayableName& p : loaded) {
    if (p.code.trimmed().isEmpty()) continue;
    before.insert(payableKey(p.code), p.description);
    codeOf.insert(payableKey(p.code), p.code.trimmed());
  }
  QSet<QString> kept;
  for (const PayableName& p : now) {
    const QString key = payableKey(p.code);
    if (key.isEmpty()) continue;  // a row without a code is dropped
    const PayableName row{p.code.trimmed(), p.description};
    if (before.contains(key) && !kept.contains(key)) {
      kept.insert(key);
      if (before.value(key) != p.description || codeOf.value(key) != row.code)
        out.changed << PayableName{row.code, row.description, codeOf.value(key)};
    } else {
      out.added << row;  // new, or a second row of one code (refused by the save)
    }
  }
  for (auto it = codeOf.cbegin(); it != codeOf.cend(); ++it)
    if (!kept.contains(it.key())) out.removed << it.value();
  return out;
}

void savePayableNames(db::Connection& c, const PayableNameChanges& changes) {
  const char* self = "savePayableNames";
  const auto used = [&](const QString& code) {
    database::refuse(self, QStringLiteral("Payable name code %1 is already used.").arg(code));
  };
  for (const QList<PayableName>* rows : {&changes.added, &changes.changed})
    for (const PayableName& p : *rows) {
      text::requireStorableCode(QStringLiteral("Payable name code"), p.code);
      text::requireStorable(QStringLiteral("Payable name description"), p.description);
    }
  // Catches a code given twice among the changed and added rows before the database is touched. A
  // second row spelled like an unchanged one passes here, as unchanged rows are not in the lists,
  // and is stopped by the insert's key conflict.
  QSet<QString> seen;
  for (const PayableName& p : changes.changed) seen.insert(payableKey(p.code));
  for (const PayableName& p : changes.added) {
    if (seen.contains(payableKey(p.code))) used(p.code);
    seen.insert(payableKey(p.code));
  }
  db::Transaction t(c);
  // Both lists are filled completely before addresses into them are taken below, because appending
  // could move their elements and leave the pointers dangling.
  QList<database::LoadedRecord> removed, changed;
  for (const QString& code : changes.removed) removed << changes.loaded.of({code});
  for (const PayableName& p : changes.changed) changed << changes.loaded.of({p.loadedCode.isEmpty() ? p.code : p.loadedCode});
  QList<const database::LoadedRecord*> records;
  for (const QList<database::LoadedRecord>* list : {&removed, &changed})
    for (const database::LoadedRecord& r : *list) records << &r;
  database::holdInKeyOrder(c, records);
  for (const database::LoadedRecord& r : removed) r.requireUnchanged(c, self);
  // A changed name another user removed is refused by its update below.
  for (const database::LoadedRecord& r : changed) r.requireUnchanged(c, self, database::WhenGone::LeaveToSave);
  // Deletes run first, so a code they free can be taken by the updates and inserts that follow.
  for (const QString& code : changes.removed)
    c.Execute(QStringLiteral("DELETE FROM payroll_payableName WHERE PPNameCode = ?"), db::Params{code.trimmed()});
  // The row is still stored under the spelling that was loaded, so that one selects it: for A1
  // respelled a1, the update sets a1 where the code is A1.
  for (const PayableName& p : changes.changed)
    if (c.Execute(QStringLiteral("UPDATE payroll_payableName SET PPNameCode = ?, PPDescription = ? WHERE PPNameCode = ?"),
                  db::Params{p.code, p.description, p.loadedCode.isEmpty() ? p.code : p.loadedCode}) != 1)
      database::refuse(self, QStringLiteral("Payable name code %1 was deleted by another user; it was not saved.")
                                 .arg(p.code));
  // Another user's row of the code, committed or not, stops the insert: the
  // key decides, not a look before it.
  for (const PayableName& p : changes.added)
    if (c.Execute(QStringLiteral("INSERT INTO payroll_payableName (PPNameCode, PPDescription) VALUES (?, ?) "
                                 "ON CONFLICT (PPNameCode) DO NOTHING"),
                  db::Params{p.code, p.description}) != 1)
      used(p.code);
  t.commit();
}

void saveDepartmentLinks(db::Connection& c, const QList<DepartmentLink>& changes) {
  const char* self = "saveDepartmentLinks";
  for (const DepartmentLink& d : changes) text::requireStorableCode(QStringLiteral("Cost Center"), d.costCenter);
  db::Transaction t(c);
  QList<const database::LoadedRecord*> records;
  for (const DepartmentLink& d : changes) records << &d.loaded;
  database::holdInKeyOrder(c, records);
  for (const DepartmentLink& d : changes) {
    const QString code = d.code.trimmed();
    d.loaded.requireUnchanged(c, self);
    const db::Recordset dept = c.OpenRecordset(
        QStringLiteral("SELECT pdCode, COALESCE(PDept, '') AS PDept FROM PAYROLL.tbPayrollDept WHERE pdCode = ?"),
        db::Params{code});
    if (dept.Eof())
      database::refuse(self, QStringLiteral("Payroll department %1 does not exist.").arg(database::quoted(code)),
                       errNotOnFile);
    const QString center = d.costCenter.trimmed();
    // An empty cost center means no link: the row is deleted, and a department that had none
    // passes without complaint.
    if (center.isEmpty()) {
      c.Execute(QStringLiteral("DELETE FROM Payroll_Dept_Link WHERE pdCode = ?"), db::Params{code});
      continue;
    }
    // Held before its description is read, so the center cannot be deleted between that read and
    // the commit.
    database::holdCodes(c, database::Master::CostCenter, {center});
    const QString name =
        c.Scalar(QStringLiteral("SELECT Description FROM CSTCTR WHERE CstCtr = ?"), db::Params{center}).toString();
    // The link row keeps copies of both names, taken here from the payroll department and the cost
    // center rather than from the caller.
    c.Execute(c.dialect().upsert(QStringLiteral("Payroll_Dept_Link"),
                                 {QStringLiteral("pdCode"), QStringLiteral("PDept"), QStringLiteral("aCode"),
                                  QStringLiteral("aDept")},
                                 {QStringLiteral("pdCode")}),
              db::Params{code, dept.Text(QStringLiteral("PDept")), center, name});
  }
  t.commit();
}

}  // namespace orv::hospital
