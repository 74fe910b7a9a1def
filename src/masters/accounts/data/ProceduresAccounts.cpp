// Stored procedures of the chart of accounts, cost centers and calendar.
#include <QDate>
#include <utility>

#include "database/CodeHolds.h"
#include "database/InUse.h"
#include "masters/accounts/data/AccountsData.h"
#include "database/ProcedureSupport.h"
#include "database/SearchMode.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// An account's type and class are its group's, or the main group's when the
// group leaves them blank; an account without a group keeps its own type.
const char* kAcctFrom =
    " FROM ACCTCODE a"
    " LEFT JOIN GLGROUP g ON g.GLGroup = a.GLGroup"
    " LEFT JOIN GLGROUP m ON m.GLGroup = g.MainGroup";
const char* kAcctType = "COALESCE(NULLIF(g.Type, ''), NULLIF(m.Type, ''), a.Type, '')";
const char* kAcctClass = "COALESCE(NULLIF(g.Class, ''), m.Class, '')";

// sp_Search_Acct(mode, criteria, class)
//   mode 1: the account of that code (trimmed, without regard to case):
//           Code, Description, Type, Subsidiary, IsBankAcct (the code is
//           some bank's account), Class, GLGroup;
//   mode 0: the candidates for a text, "Account Title", Code, "GL Group":
//           the accounts whose code or title begins with the text, by title;
//   mode 2: one row, RecCount, the number of rows mode 0 lists;
//   mode 3: the master (reporting-only) accounts, "Account Title", Code,
//           Type; with a criteria other than "%" or "" only those whose
//           title begins with it.
// Modes 0 and 2 match a prefix of the code or the title, never a text
// inside the title: that is what an index can serve over a large chart.
// The class "ALL" lists every account; any other class only the accounts
// of that class.
db::ListingStatement searchAcctStatement(Connection& c, const QVariantList& args) {
  const int mode = searchMode(args, 3, "sp_Search_Acct");
  const QString criteria = arg(args, 1).toString().trimmed();
  const QString cls = arg(args, 2).toString().trimmed();

  const db::Dialect& d = c.dialect();
  QString where;
  Params params;
  if (mode == 1) {
    where = QStringLiteral("a.Code = ?");
    params.add(criteria);
  } else if (mode == 3) {
    where = QStringLiteral("a.Mast_Dept = 'MAS'");
    if (!criteria.isEmpty() && criteria != QStringLiteral("%")) {
      where += QStringLiteral(" AND ") + d.startsWith(QStringLiteral("a.Description"));
      params.add(db::Dialect::startsWithPattern(criteria));
    }
  } else if (criteria.isEmpty()) {
    where = QStringLiteral("1 = 1");  // every code begins with no text
  } else {
    where = QStringLiteral("(%1 OR %2)").arg(d.startsWith(QStringLiteral("a.Code")),
                                             d.startsWith(QStringLiteral("a.Description")));
    params.add(db::Dialect::startsWithPattern(criteria)).add(db::Dialect::startsWithPattern(criteria));
  }
  if (cls.compare(QStringLiteral("ALL"), Qt::CaseInsensitive) != 0) {
    where += QStringLiteral(" AND %1 = ?").arg(QString::fromLatin1(kAcctClass));
    params.add(cls);
  }

  QString select;
  switch (mode) {
    case 1:
      select = QStringLiteral(
                   "SELECT a.Code AS Code, a.Description AS Description, %1 AS Type,"
                   " COALESCE(a.Subsidiary, 0) AS Subsidiary,"
                   " CASE WHEN EXISTS (SELECT 1 FROM BANK b WHERE b.Acct = a.Code) THEN 1 ELSE 0 END AS IsBankAcct,"
                   " %2 AS Class, a.GLGroup AS GLGroup")
                   .arg(QString::fromLatin1(kAcctType), QString::fromLatin1(kAcctClass));
      break;
    case 0:
      select = QStringLiteral("SELECT a.Description AS \"Account Title\", a.Code AS \"Code\", a.GLGroup AS \"GL Group\"");
      break;
    case 2:
      return {QStringLiteral("SELECT COUNT(*) AS RecCount%1 WHERE %2").arg(QString::fromLatin1(kAcctFrom), where), params};
    case 3:
      select = QStringLiteral("SELECT a.Description AS \"Account Title\", a.Code AS \"Code\", %1 AS \"Type\"")
                   .arg(QString::fromLatin1(kAcctType));
      break;
  }
  const bool narrowed = !criteria.isEmpty() && criteria != QStringLiteral("%");
  const QString order =
      mode == 1 ? QString() : nameOrder(d, QStringLiteral("a.Description"), QStringLiteral("a.Code"), narrowed);
  return {select + QString::fromLatin1(kAcctFrom) + QStringLiteral(" WHERE ") + where + order, params};
}

Recordset spSearchAcct(Connection& c, const QVariantList& args) {
  const db::ListingStatement s = searchAcctStatement(c, args);
  return c.OpenRecordset(s.sql, s.params);
}

// The pick lists read modes 0 and 3 a page at a time.
std::optional<db::ListingStatement> searchAcctListing(Connection& c, const QVariantList& args) {
  const int mode = searchMode(args, 3, "sp_Search_Acct");
  if (mode != 0 && mode != 3) return std::nullopt;
  return searchAcctStatement(c, args);
}

// sp_Search_Inv_Location() → the inventory locations linked to a cost
// center: Location, CstCtr (the code a pick returns), LocationID; by
// location name.
Recordset spSearchInvLocation(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT l.Location AS Location, k.CSTCTR AS CstCtr, l.LocationID AS LocationID"
      " FROM INVENTORY.tbInvLocation l JOIN CSTCTRLOCATION k ON k.LocationID = l.LocationID"
      " WHERE COALESCE(k.CSTCTR, '') <> ''"
      " ORDER BY l.Location, l.LocationID"));
}



bool exists(Connection& c, const QString& sql, const QString& key) {
  return !c.OpenRecordset(sql, Params{key}).Eof();
}

// The code as stored (codes compare without regard to case), or "" when
// the query finds none.
QString onFile(Connection& c, const QString& sql, const QString& key) {
  const Recordset rs = c.OpenRecordset(sql, Params{key});
  return rs.Eof() ? QString() : rs.Text(0);
}

// Which side of the statements a type lies on: the balance sheet (AS, LI,
// EQ) or income (IN, EX); none for another.
int statementSide(const QString& type) {
  const QString t = type.trimmed().toUpper();
  if (t == QLatin1String("AS") || t == QLatin1String("LI") || t == QLatin1String("EQ")) return 1;
  if (t == QLatin1String("IN") || t == QLatin1String("EX")) return 2;
  return 0;
}

// The latest year whose year-end close has run and its last month, the
// ledger's year (twelve months from its FiscalYears start when SYS.YearType
// is "FISCAL", else from January); empty when no close has run.
std::pair<QString, QString> lastClosedYear(Connection& c) {
  const QString year = c.Scalar(QStringLiteral("SELECT MAX(Year) FROM YearEndState")).toString().trimmed();
  if (year.isEmpty()) return {};
  QDate start(year.toInt(), 1, 1);
  const QString type = c.Scalar(QStringLiteral("SELECT YearType FROM SYS")).toString().trimmed();
  if (type.compare(QLatin1String("FISCAL"), Qt::CaseInsensitive) == 0) {
    const QDate fiscal =
        c.Scalar(QStringLiteral("SELECT StartDate FROM FiscalYears WHERE FiscalYear = ?"), Params{year}).toDate();
    if (fiscal.isValid()) start = QDate(fiscal.year(), fiscal.month(), 1);
  }
  return {year, start.addMonths(11).toString(QStringLiteral("yyyyMM"))};
}

// The places where an account's lines are: the ledger and the books.
struct LinePlace {
  const char* table;
  const char* column;
  const char* what;
};
constexpr LinePlace kAccountLines[] = {
    {"GL", "Code", "the general ledger"},      {"JVDT", "Code", "journal voucher lines"},
    {"ARDT", "Code", "AR batch lines"},        {"CRBDT", "Code", "cash receipt lines"},
    {"APDT", "Code", "AP voucher lines"},      {"CDBDT", "Code", "check voucher lines"},
    {"BEGBALDT", "Acct", "beginning balances by period"}, {"BegBalance", "Acct", "beginning balances"},
};

// The first place holding a line of the account, "" when none does.
QString accountLinesIn(Connection& c, const QString& acct) {
  for (const LinePlace& p : kAccountLines)
    if (c.Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(QLatin1String(p.table), QLatin1String(p.column)),
                 Params{acct})
            .isValid())
      return QString::fromLatin1(p.what);
  return QString();
}

// Refuses moving accounts between the balance sheet and income while they
// have ledger lines in or before a year whose year-end close has run: the
// close took (or left) them, and the years after were forwarded from them.
// `accounts` is a query of their codes, with the one parameter `key`.
void refuseSideChangeUnderClosedYear(Connection& c, const char* proc, const QString& accounts, const QString& key,
                                     const QString& newType) {
  const auto [year, end] = lastClosedYear(c);
  if (year.isEmpty()) return;
  const Recordset moved = c.OpenRecordset(
      QStringLiteral("SELECT a.Code, a.Type FROM ACCTCODE a WHERE a.Code IN (%1) AND EXISTS "
                     "(SELECT 1 FROM GL g WHERE g.Code = a.Code AND g.Period <= ?) ORDER BY a.Code")
          .arg(accounts),
      Params{key, end});
  for (const db::Row& r : moved.Rows()) {
    const QString type = r.value(1).toString().trimmed().toUpper();
    if (statementSide(type) != statementSide(newType))
      refuse(proc, QStringLiteral("Account %1 has ledger lines in or before %2, whose year-end close has run: its "
                                  "type cannot change from %3 to %4.")
                       .arg(r.value(0).toString().trimmed(), year, type.isEmpty() ? QStringLiteral("none") : type,
                            newType.isEmpty() ? QStringLiteral("none") : newType.toUpper()));
  }
}

// sp_Load_Acct(code) → at most one row: the account with its group's,
// payee's and default department's names.
Recordset spLoadAcct(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT a.Code AS Code, a.Description AS Description, a.GLGroup AS GLGroup, g.Description AS GLDescription,"
      " a.Mast_Dept AS Mast_Dept, a.VendorID AS VendorID, v.Company AS Company, a.Subsidiary AS Subsidiary,"
      " a.DefaultDept AS DefaultDept, d.Description AS DefaultDeptDesc, a.BudgetClassID AS BudgetClassID"
      " FROM ACCTCODE a"
      " LEFT JOIN GLGROUP g ON g.GLGroup = a.GLGroup"
      " LEFT JOIN VEND v ON v.VendorID = a.VendorID"
      " LEFT JOIN CSTCTR d ON d.CstCtr = a.DefaultDept"
      " WHERE a.Code = ?"), Params{codeArg(args, 0)});
}

// sp_Update_AcctCode(code, description, '', '', budget category, 'MAS' or '',
// group, subsidiary, default department): adds the account or replaces it.
//   - codes are trimmed; an empty code, a group or a department not on file
//     is refused (an empty group or department means none);
//   - the type follows the group (its main group's when the group has none);
//     an account without a group keeps the type it had;
//   - the subsidiary is stored as 1 or 0 (-1, "nothing chosen", is 0);
//   - arguments 3 and 4 are not used.
// An existing row is updated and a new one inserted, never "insert or
// replace": two users adding the same code at once get one row, and the
// second save fails on the key.
Recordset spUpdateAcctCode(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Update_AcctCode";
  const QString acct = codeArg(args, 0);
  QString group = codeArg(args, 6);
  QString dept = codeArg(args, 8);
  const QString master = codeArg(args, 5).compare(QStringLiteral("MAS"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("MAS") : QString();
  const int subsidiary = arg(args, 7).toString().trimmed() == QStringLiteral("1") ? 1 : 0;
  if (acct.isEmpty()) refuse(proc, QStringLiteral("The account code must not be blank."));
  if (!group.isEmpty()) {
    const QString stored = onFile(c, QStringLiteral("SELECT GLGroup FROM GLGROUP WHERE GLGroup = ?"), group);
    if (stored.isEmpty()) refuse(proc, QStringLiteral("GL group '%1' is not on file.").arg(group));
    group = stored;
  }
  if (!dept.isEmpty()) {
    const QString stored = onFile(c, QStringLiteral("SELECT CstCtr FROM CSTCTR WHERE CstCtr = ?"), dept);
    if (stored.isEmpty()) refuse(proc, QStringLiteral("Cost center '%1' is not on file.").arg(dept));
    dept = stored;
  }
  // Held until this save commits: a delete of either waits and then finds it used.
  holdCodes(c, Master::GLGroup, {group});
  holdCodes(c, Master::CostCenter, {dept});

  Params values{textArg(args, 1), group, master, subsidiary, dept, codeArg(args, 4)};
  // An account on file is held as for a delete: a writer of a line of it
  // (which holds it) is waited for, and its line is then seen.
  const bool known = lockForDelete(c, Master::Account, acct);
  if (known) {
    const Recordset stored = c.OpenRecordset(QStringLiteral("SELECT Type, Mast_Dept FROM ACCTCODE WHERE Code = ?"),
                                             Params{acct});
    // A line of a master account could never be closed into the ledger.
    if (!master.isEmpty() && stored.Text(QStringLiteral("Mast_Dept")).trimmed().toUpper() != master)
      if (const QString where = accountLinesIn(c, acct); !where.isEmpty())
        refuse(proc, QStringLiteral("Account %1 has lines in %2: it cannot be made a master account.").arg(acct, where));
    if (!group.isEmpty()) {
      const Recordset t = c.OpenRecordset(
          QStringLiteral("SELECT COALESCE(NULLIF(g.Type, ''), NULLIF(m.Type, ''), '') FROM GLGROUP g "
                         "LEFT JOIN GLGROUP m ON m.GLGroup = g.MainGroup WHERE g.GLGroup = ?"),
          Params{group});
      if (!t.Eof())
        refuseSideChangeUnderClosedYear(c, proc, QStringLiteral("?"), acct, t.Text(0).trimmed().toUpper());
    }
  }
  if (known) {
    c.Execute(QStringLiteral("UPDATE ACCTCODE SET Description = ?, GLGroup = ?, Mast_Dept = ?, Subsidiary = ?,"
                             " DefaultDept = ?, BudgetClassID = ? WHERE Code = ?"),
              Params(values).add(acct));
  } else {
    c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Description, GLGroup, Mast_Dept, Subsidiary, DefaultDept,"
                             " BudgetClassID, Code, Type) VALUES (?, ?, ?, ?, ?, ?, ?, '')"),
              Params(values).add(acct));
  }
  c.Execute(QStringLiteral(
                "UPDATE ACCTCODE SET Type = COALESCE((SELECT COALESCE(NULLIF(g.Type, ''), NULLIF(m.Type, ''), '')"
                " FROM GLGROUP g LEFT JOIN GLGROUP m ON m.GLGroup = g.MainGroup WHERE g.GLGroup = ?), Type)"
                " WHERE Code = ?"),
            Params{group, acct});
  return {};
}

// sp_Update_AcctVend(code, payee) sets the account's payee; '' for none.
// An account or a payee not on file is refused.
Recordset spUpdateAcctVend(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Update_AcctVend";
  const QString acct = codeArg(args, 0);
  QString payee = codeArg(args, 1);
  if (!exists(c, QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), acct))
    refuse(proc, QStringLiteral("Account '%1' is not on file.").arg(acct));
  if (!payee.isEmpty()) {
    const QString stored = onFile(c, QStringLiteral("SELECT VendorID FROM VEND WHERE VendorID = ?"), payee);
    if (stored.isEmpty()) refuse(proc, QStringLiteral("Payee '%1' is not on file.").arg(payee));
    payee = stored;
  }
  holdCodes(c, Master::Payee, {payee});
  c.Execute(QStringLiteral("UPDATE ACCTCODE SET VendorID = ? WHERE Code = ?"), Params{payee, acct});
  return {};
}

// sp_VerifyAcct(code) → one row (Source, Uses) per place using the account;
// none when it is free.
Recordset spVerifyAcct(Connection& c, const QVariantList& args) {
  return UseList::of(QStringLiteral("account")).find(c, codeArg(args, 0));
}

// sp_VerifyGLGroup(code) → one row per place using the group: its
// accounts, its sub-groups, the settings' "Cash In Bank".
Recordset spVerifyGLGroup(Connection& c, const QVariantList& args) {
  return UseList::of(QStringLiteral("GL group")).find(c, codeArg(args, 0));
}

// The groups below a group, at any depth (a sub-group may have sub-groups
// of its own), and the group itself.
const char* kGroupAndBelow =
    "WITH RECURSIVE below(g) AS (SELECT GLGroup FROM GLGROUP WHERE GLGroup = ?"
    " UNION SELECT x.GLGroup FROM GLGROUP x JOIN below ON x.MainGroup = below.g)"
    " SELECT g FROM below";

// sp_Update_GLGroup(code, description, main group, type, class): adds the
// group or replaces it.
//   - codes are trimmed; an empty code is refused; a blank class is '';
//   - a sub-group names a group on file, which may itself be a sub-group
//     (as the chart draws them), but never the group itself or a group
//     below it; it takes the type and class of the main group at the top;
//   - the group's type and class are carried down to every group below it
//     and to the accounts of all of them, so the statements never mix types.
Recordset spUpdateGLGroup(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Update_GLGroup";
  const QString group = codeArg(args, 0);
  QString main = codeArg(args, 2);
  QString type = codeArg(args, 3).toUpper();
  QString cls = codeArg(args, 4).toUpper();
  if (group.isEmpty()) refuse(proc, QStringLiteral("The GL group code must not be blank."));
  const QString below = QString::fromLatin1(kGroupAndBelow);
  if (!main.isEmpty()) {
    const QString stored = onFile(c, QStringLiteral("SELECT GLGroup FROM GLGROUP WHERE GLGroup = ?"), main);
    if (stored.isEmpty()) refuse(proc, QStringLiteral("Main group '%1' is not on file.").arg(main));
    main = stored;
    const QString loop = QStringLiteral("SELECT 1 FROM (%1) b WHERE b.g = ?").arg(below);
    if (!c.OpenRecordset(loop, Params{group, main}).Eof())
      refuse(proc, QStringLiteral("GL group '%1' cannot be placed under itself or under one of its own sub-groups.")
                       .arg(group));
    // The type and class of the main group at the top.
    QString at = main;
    for (int depth = 0; depth < 64; ++depth) {
      Recordset rs = c.OpenRecordset(
          QStringLiteral("SELECT MainGroup, Type, Class FROM GLGROUP WHERE GLGroup = ?"), Params{at});
      if (rs.Eof()) break;
      type = rs.Text(QStringLiteral("Type")).trimmed();
      cls = rs.Text(QStringLiteral("Class")).trimmed();
      const QString up = rs.Text(QStringLiteral("MainGroup")).trimmed();
      if (up.isEmpty()) break;
      at = up;
    }
  }
  // The accounts of the group and of every group below it take its type.
  refuseSideChangeUnderClosedYear(
      c, proc, QStringLiteral("SELECT Code FROM ACCTCODE WHERE GLGroup IN (%1)").arg(below), group, type);
  Params values{textArg(args, 1), main, type, cls, group};
  if (exists(c, QStringLiteral("SELECT 1 FROM GLGROUP WHERE GLGroup = ?"), group))
    c.Execute(QStringLiteral("UPDATE GLGROUP SET Description = ?, MainGroup = ?, Type = ?, Class = ? WHERE GLGroup = ?"),
              values);
  else
    c.Execute(QStringLiteral("INSERT INTO GLGROUP (Description, MainGroup, Type, Class, GLGroup) VALUES (?, ?, ?, ?, ?)"),
              values);
  c.Execute(QStringLiteral("UPDATE GLGROUP SET Type = ?, Class = ? WHERE GLGroup IN (%1)").arg(below),
            Params{type, cls, group});
  c.Execute(QStringLiteral("UPDATE ACCTCODE SET Type = ? WHERE GLGroup IN (%1)").arg(below), Params{type, group});
  return {};
}

}  // namespace

void registerAccountsProcedures() {
  // It only reads (a bad mode is refused before any statement): no savepoint.
  db::ProcedureRegistry::add(QStringLiteral("sp_Search_Acct"), spSearchAcct, db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::addListing(QStringLiteral("sp_Search_Acct"), searchAcctListing);
  db::ProcedureRegistry::add(QStringLiteral("sp_Search_Inv_Location"), spSearchInvLocation);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_Acct"), spLoadAcct);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_AcctCode"), spUpdateAcctCode);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_AcctVend"), spUpdateAcctVend);
  db::ProcedureRegistry::add(QStringLiteral("sp_VerifyAcct"), spVerifyAcct);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_GLGroup"), spUpdateGLGroup);
  db::ProcedureRegistry::add(QStringLiteral("sp_VerifyGLGroup"), spVerifyGLGroup);
}

}  // namespace orv::database
