#include "database/CodeHolds.h"

#include <QSet>

#include "database/InUse.h"
#include "database/ProcedureSupport.h"

namespace orv::database {
namespace {

struct MasterFile {
  Master kind;
  const char* useKind;  // as the use lists name it
  const char* table;
  const char* column;
  const char* label;  // in the refusal
  bool rowRequired;
};

constexpr MasterFile kMasterFiles[] = {
    {Master::Payee, "payee", "VEND", "VendorID", "Vendor Code", true},
    {Master::Account, "account", "ACCTCODE", "Code", "Account", true},
    {Master::GLGroup, "GL group", "GLGROUP", "GLGroup", "GL group", true},
    {Master::CostCenter, "cost center", "CSTCTR", "CstCtr", "Cost center", true},
    {Master::Period, "period", "PERIODS", "Period", "Period", false},
};

const MasterFile& fileOf(Master kind) {
  for (const MasterFile& f : kMasterFiles)
    if (f.kind == kind) return f;
  return kMasterFiles[0];
}

// The refusal of a code its master file does not hold. A code still stored
// somewhere (a link, a document, the ledger) was on file when that was
// written and has left since: "no longer on file". Otherwise nothing tells
// that it ever was: "not on file" (a code typed that never existed, or one
// removed before anything stored it).
QString notOnFile(db::Connection& c, const MasterFile& f, const QString& code) {
  const bool stored = !UseList::of(QLatin1String(f.useKind)).find(c, code).Eof();
  return QStringLiteral("%1 %2 is %3 on file.")
      .arg(QLatin1String(f.label), code, stored ? QStringLiteral("no longer") : QStringLiteral("not"));
}

}  // namespace

void holdCodes(db::Connection& c, Master kind, const QStringList& codes) {
  const MasterFile& f = fileOf(kind);
  QStringList wanted;  // trimmed, once each (by upper case), sorted: the same lock order everywhere
  QSet<QString> seen;
  for (const QString& code : codes) {
    const QString t = code.trimmed();
    if (t.isEmpty() || seen.contains(t.toUpper())) continue;
    seen.insert(t.toUpper());
    wanted << t;
  }
  if (wanted.isEmpty()) return;
  std::sort(wanted.begin(), wanted.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QStringList marks;
  db::Params params;
  for (const QString& code : wanted) {
    marks << QStringLiteral("?");
    params.add(code);
  }
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) ORDER BY %1")
                    .arg(QLatin1String(f.column), QLatin1String(f.table), marks.join(QStringLiteral(", ")));
  if (c.isPostgres()) sql += QStringLiteral(" FOR KEY SHARE");
  db::Recordset rs = c.OpenRecordset(sql, params);
  if (!f.rowRequired) return;
  QSet<QString> found;
  for (; !rs.Eof(); rs.MoveNext()) found.insert(rs.Text(0).trimmed().toUpper());
  for (const QString& code : wanted)
    if (!found.contains(code.toUpper()))
      refuse("holdCodes", notOnFile(c, f, code), errNotOnFile);
}

bool lockForDelete(db::Connection& c, Master kind, const QString& code) {
  const MasterFile& f = fileOf(kind);
  QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(f.table), QLatin1String(f.column));
  if (c.isPostgres() && c.TransactionLevel() > 0) sql += QStringLiteral(" FOR UPDATE");
  return c.Scalar(sql, db::Params{code.trimmed()}).isValid();
}

std::optional<Master> masterOfKind(const QString& kind) {
  for (const MasterFile& f : kMasterFiles)
    if (kind.compare(QLatin1String(f.useKind), Qt::CaseInsensitive) == 0) return f.kind;
  return std::nullopt;
}

}  // namespace orv::database
