// The staged lines of the hospital upload: the staging every upload
// procedure shares, the lines for the upload window's grid, the
// missing-code checks and the upload log.
#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "books/journal/data/JournalBatches.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {
// The first key of the upload's transaction locks. The second: 0 for the
// upload's own lock, which every kind takes; 21 for the readers' fees list.
constexpr qint32 kUploadLockKey = 0x55504C44;  // "UPLD"
constexpr qint32 kUploadLock = 0;
constexpr qint32 kReadersFeeListLock = 21;
}  // namespace

void lockUploadForFees(Connection& c) {
  if (c.isPostgres()) c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), Params{kUploadLockKey, kUploadLock});
}

bool tryUploadLock(Connection& c) {
  if (!c.isPostgres()) return true;
  return c.Scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(?, ?)"), Params{kUploadLockKey, kUploadLock}).toBool();
}

void lockUploadKind(Connection& c, int stagedKind) {
  if (!c.isPostgres()) return;
  // One lock for every kind: each kind's day reads what the others booked
  // (the collections and the charges of one day move paid fees between
  // them, a payment relieves what the discharge put where), and a day's
  // post is a clerk's step of under a second, so finer locks gain nothing.
  c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), Params{kUploadLockKey, kUploadLock});
  // The readers' fees kind also holds the list its post writes, which the
  // fee vouchers' saves take in turn.
  if (stagedKind == 21) lockReadersFeeList(c);
  // The rest of the upload's transaction reads and writes a day: tens of
  // thousands of rows, through the day's indexes. Its statements run in
  // this process alone (starting parallel workers cost far more than their
  // share of such a statement: 0.2-0.6 s against 20 ms on a busy server),
  // and the sort that numbers a day's wide staged lines stays in memory.
  c.Execute(QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 0"));
  c.Execute(QStringLiteral("SET LOCAL work_mem = '64MB'"));
}

void lockReadersFeeList(Connection& c) {
  if (c.isPostgres())
    c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), Params{kUploadLockKey, kReadersFeeListLock});
}

QString uploadDayText(const QDate& day) { return dates::format(day, QStringLiteral("d MMM yyyy")); }

QString alreadyPostedMessage(const QDate& day) {
  return QStringLiteral("Data for %1 is already posted. This will not be re-uploaded.").arg(uploadDayText(day));
}

QString uploadedAsOverlap(Connection& c, const UploadKind& k, const QDate& day) {
  for (int kind : overlappingKinds(k.kind)) {
    const UploadKind* other = uploadKind(kind);
    const bool live = c.Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE BatchType = ? AND BatchDate = ? AND Cancelled = 0")
                                   .arg(journalBook(other->Book())->Header()),
                               Params{QString::number(other->kind), day})
                          .isValid();
    if (live)
      return QStringLiteral("Data for %1 is already uploaded as %2.").arg(uploadDayText(day), uploadedAsText(*other));
  }
  return QString();
}

bool isUploadDayPosted(Connection& c, const UploadKind& k, const QDate& day) {
  const JournalBook* book = journalBook(k.Book());
  const QVariant posted =
      c.Scalar(QStringLiteral("SELECT Posted FROM %1 WHERE BatchDate = ? AND BatchType = ? AND Cancelled = 0 "
                              "ORDER BY Posted DESC")
                   .arg(book->Header()),
               Params{day, QString::number(k.kind)});
  return posted.isValid() && !posted.isNull() && posted.toInt() != 0;
}

QString centavosSql(const QString& amount) {
  // Whole numbers throughout: a sum on PostgreSQL is numeric, whose
  // division would keep the fraction. The whole centavos and the rounding of
  // what is left are taken apart, so no amount the column holds overflows
  // on its way (the largest rounds down: its last two digits are 07).
  return QStringLiteral("(CAST(%1 AS BIGINT) / 100 * 100 + CASE WHEN CAST(%1 AS BIGINT) % 100 >= 50 THEN 100 "
                        "WHEN CAST(%1 AS BIGINT) % 100 <= -50 THEN -100 ELSE 0 END)")
      .arg(amount);
}

QString documentCentavosSql(const QString& upTo, const QString& before) {
  return QStringLiteral("(%1 - %2)").arg(centavosSql(upTo), centavosSql(before));
}

QString uploadLinkSql(const QString& column) {
  return QStringLiteral("(CASE WHEN TRIM(COALESCE(%1, '')) IN ('000', '000-000') THEN '' ELSE TRIM(COALESCE(%1, '')) "
                        "END)")
      .arg(column);
}

QString revenueAccountSql(const char* column) {
  const QString c = QString::fromLatin1(column);
  return QStringLiteral("COALESCE(NULLIF(%1, ''), %2)")
      .arg(uploadLinkSql(QStringLiteral("ri.") + c), uploadLinkSql(QStringLiteral("ro.") + c));
}

QDate uploadDayArg(const char* procedure, const QVariant& v) {
  const QDate d = dateArg(procedure, v);
  if (!d.isValid()) refuse(procedure, QStringLiteral("The upload date is required."));
  return d;
}

QString uploadOrderSql(const Connection& c, const QString& expr) {
  // PostgreSQL compares case-blind text through lower() at every step; the
  // staged lines need an order, not that one: its bytes do.
  return c.isPostgres() ? QStringLiteral("CAST(%1 AS TEXT) COLLATE \"C\"").arg(expr) : expr;
}

QString stagedKindSql(const Connection& c, const QString& column) {
  return c.isPostgres() ? QStringLiteral("CAST(%1 AS TEXT) = ?").arg(column) : QStringLiteral("%1 = ?").arg(column);
}

QString uploadParameter(Connection& c, const QString& code) {
  return c.Scalar(QStringLiteral("SELECT COALESCE(ParamValue, '') FROM PARAMETERS WHERE Code = ? AND (Client = '' OR "
                                 "Client = (SELECT COALESCE(MIN(Client), '') FROM SYS)) ORDER BY Client DESC"),
                  Params{code})
      .toString()
      .trimmed();
}

QDate retrievedDay(Connection& c, int stagedKind) {
  return c.Scalar(QStringLiteral("SELECT ReportDate FROM tbUploadRetrieval WHERE UploadKind = ?"),
                  Params{QString::number(stagedKind)})
      .toDate();
}

bool isAmountOverflow(const AppError& e) {
  const QString d = e.description();
  return !e.isRefusal() && (d.contains(QLatin1String("integer overflow"), Qt::CaseInsensitive) ||
                            d.contains(QLatin1String("out of range"), Qt::CaseInsensitive) ||
                            d.contains(QLatin1String("numeric field overflow"), Qt::CaseInsensitive));
}

namespace {

// A staged line as the clerk finds it in the hospital's records: its
// document and line as the hospital numbers them (Doc, Part and LineNo as
// the kind stages them, stageUploadLines), and its patient.
QString hospitalLineText(Connection& c, int stagedKind, const db::Row& r) {
  const QString doc = r.value(0).toString().trimmed();
  int part = r.value(1).toInt();
  const QString line = r.value(2).toString().trimmed();
  const QString ref = r.value(3).toString().trimmed(), link = r.value(4).toString().trimmed();
  const QString id = r.value(5).toString().trimmed();
  QString what;
  switch (stagedKind) {
    case 1: what = QStringLiteral("Charge slip %1, line %2").arg(doc).arg(part); break;
    case 4:
    case 15:
      if (part < 0) part = -part - 1;  // a take-back's parts
      what = part == 0   ? QStringLiteral("Receipt %1, its cash, checks and money orders").arg(doc)
             : part == 1 ? QStringLiteral("Receipt %1, its card amount").arg(doc)
             : part == 2 ? QStringLiteral("Receipt %1, item line %2").arg(doc, line)
                         : QStringLiteral("Receipt %1, its amount").arg(doc);
      break;
    case 2:
      what = part == 0   ? QStringLiteral("The charges of admission %1").arg(doc)
             : part == 1 ? QStringLiteral("Bill line %1 of admission %2").arg(line, doc)
                         : QStringLiteral("What admission %1 paid on account").arg(doc);
      break;
    case 10:
      what = part == 0 ? QStringLiteral("Payroll department %1, payroll code %2").arg(doc, link)
                       : QStringLiteral("The net pay of payroll department %1").arg(doc);
      break;
    case 8:
    case 11:
    case 13:
    case 14: what = QStringLiteral("Issuance %1, line %2").arg(doc).arg(part); break;
    case 21:
      what = QStringLiteral("The readers' fee of reader %1 for exam %2 of charge slip %3")
                 .arg(doc.section(u'/', 2), doc.section(u'/', 1, 1), ref);
      break;
    case 25: what = QStringLiteral("The depreciation of category and department %1").arg(doc); break;
    case 12:
      what = part == 0 ? QStringLiteral("Deposit slip %1").arg(ref)
                       : QStringLiteral("Cash on hand %1, deposited").arg(ref);
      break;
    default: what = QStringLiteral("Document %1, line %2").arg(doc).arg(part); break;
  }
  // The patient: an admission's (the discharges' document), else the
  // line's.
  const QString patient = stagedKind == 2 ? doc : id;
  if (patient.isEmpty()) return what;
  const QString name = c.Scalar(QStringLiteral("SELECT TRIM(COALESCE(LastName, '') || CASE WHEN COALESCE(FirstName, "
                                               "'') <> '' THEN ', ' || FirstName ELSE '' END) FROM BILLING.tbPatient "
                                               "WHERE IDNum = ?"),
                                Params{patient})
                           .toString()
                           .trimmed();
  if (stagedKind == 2) return name.isEmpty() ? what : QStringLiteral("%1 (%2)").arg(what, name);
  return QStringLiteral("%1 (%2admission %3)").arg(what, name.isEmpty() ? QString() : name + QStringLiteral(", "), id);
}


// The refusal of the first staged line of the kind whose amount is beyond
// what the books hold (kMoneyLimit); "" when there is none.
QString stagedAmountRefusal(Connection& c, int stagedKind) {
  const qint64 limit = kMoneyLimit.raw();
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT SourceDoc, SourcePart, SourceLine, RefNum, LinkCode, IDNum, Debit, Credit FROM "
                     "tbUploadData WHERE %1 AND (Debit > ? OR Debit < ? OR Credit > ? OR Credit < ?) ORDER BY SeqNo %2")
          .arg(stagedKindSql(c, QStringLiteral("UploadKind")), c.dialect().limit(1)),
      Params{QString::number(stagedKind), limit, -limit, limit, -limit});
  if (rs.Eof()) return {};
  const db::Row r = rs.Rows().value(0);
  // An amount the column held beyond the 64-bit count (SQLite keeps it as
  // a floating number) staged as the largest the rounding gives.
  const auto amountOf = [](const QVariant& v) {
    if (v.typeId() == QMetaType::Double && std::abs(v.toDouble()) >= 9.2e18)
      return Currency::fromRaw(v.toDouble() < 0 ? -9'223'372'036'854'775'800 : 9'223'372'036'854'775'800);
    return Currency::fromVariant(v, true);
  };
  const Currency debit = amountOf(r.value(6));
  const Currency amount = debit.abs() > kMoneyLimit ? debit : amountOf(r.value(7));
  return moneyRefusal(hospitalLineText(c, stagedKind, r), amount, false) +
         QStringLiteral(" Have the hospital correct it, then retrieve the day again.");
}

}  // namespace

int stageUploadLines(Connection& c, int stagedKind, const QDate& day, const QString& user, const QString& select,
                     const Params& params, bool departmentByAccount, bool sourceNamesDepartment) {
  lockUploadKind(c, stagedKind);
  // A day's staging is one statement of a few hundred milliseconds whose
  // estimate its joins and mark tests inflate: PostgreSQL compiled it
  // (JIT) for 70 ms a day of charges and 450 ms a cashiers' day, more than
  // the statement then ran.
  if (c.isPostgres() && c.TransactionLevel() > 0) c.Execute(QStringLiteral("SET LOCAL jit = off"));
  const QString kind = QString::number(stagedKind);
  c.Execute(QStringLiteral("DELETE FROM tbUploadData WHERE %1").arg(stagedKindSql(c, QStringLiteral("UploadKind"))),
            Params{kind});
  Params p{kind, day, user};
  for (const QVariant& v : params.positional()) p.add(v);
  // A line without a department on an account that needs one takes the
  // account's default department, where the kind says so.
  const QString dept = departmentByAccount
                           ? QStringLiteral("COALESCE(NULLIF(s.CostingCode, ''), CASE WHEN a.Subsidiary = 1 THEN "
                                            "a.DefaultDept END, '')")
                           : QStringLiteral("COALESCE(s.CostingCode, '')");
  const QString needsDept = departmentByAccount ? QStringLiteral("%1 = '' AND a.Subsidiary = 1").arg(dept)
                                                : QStringLiteral("1 = 0");
  // Where the source names what should have given the department, the line
  // names that instead of the account. A source that names the line without
  // a code (DeptLinkName given, DeptLinkCode '') keeps the code empty: the
  // account is no code of the source's.
  const auto named = [&](const char* column, const QString& otherwise) {
    return sourceNamesDepartment
               ? QStringLiteral("COALESCE(NULLIF(s.Dept%1, ''), %2)").arg(QString::fromLatin1(column), otherwise)
               : otherwise;
  };
  const QString linkCode =
      sourceNamesDepartment
          ? QStringLiteral("COALESCE(NULLIF(s.DeptLinkCode, ''), CASE WHEN COALESCE(s.DeptLinkName, '') <> '' THEN '' "
                           "ELSE a.Code END)")
          : QStringLiteral("a.Code");
  int staged = 0;
  try {
  staged = c.Execute(
      QStringLiteral(
          "INSERT INTO tbUploadData (UploadKind, ReportDate, EmployeeID, SeqNo, Tag, AccountCode, AccountName, Debit, "
          "Credit, CostingCode, RefNum, IDNum, RevenueID, ItemID, LinkCode, LinkName, LinkNote, SourceDoc, SourcePart, "
          "SourceLine) "
          "SELECT ?, ?, ?, ROW_NUMBER() OVER (ORDER BY %2, s.Part, s.LineNo), "
          "CASE WHEN a.Code IS NOT NULL AND %4 THEN %5 ELSE s.Tag END, COALESCE(a.Code, ''), "
          "COALESCE(a.Description, ''), s.Debit, s.Credit, %3, s.RefNum, s.IDNum, "
          "COALESCE(s.RevenueID, ''), COALESCE(s.ItemID, ''), "
          "CASE WHEN a.Code IS NOT NULL AND %4 THEN %6 ELSE COALESCE(s.LinkCode, '') END, "
          "CASE WHEN a.Code IS NOT NULL AND %4 THEN %7 ELSE COALESCE(s.LinkName, '') END, "
          "CASE WHEN a.Code IS NULL AND COALESCE(s.AccountCode, '') = '' "
          "       THEN COALESCE(NULLIF(s.LinkNote, ''), 'No account link') "
          "     WHEN a.Code IS NULL THEN 'Account ' || s.AccountCode || ' is not in the chart of accounts' "
          "     WHEN %4 THEN %8 "
          "     ELSE NULL END, "
          "CAST(s.Doc AS VARCHAR(200)), s.Part, s.LineNo "
          "FROM (%1) s LEFT JOIN ACCTCODE a ON a.Code = s.AccountCode "
          "WHERE s.Debit <> 0 OR s.Credit <> 0")
          .arg(select, uploadOrderSql(c, QStringLiteral("s.Doc")), dept, needsDept, named("Tag", QStringLiteral("s.Tag")),
               linkCode, named("LinkName", QStringLiteral("a.Description")),
               named("LinkNote", QStringLiteral("'Account ' || a.Code || ' (' || COALESCE(a.Description, '') || ') "
                                                "needs a department and has no default department'"))),
      p);
  } catch (const AppError& e) {
    if (!isAmountOverflow(e)) throw;
    const UploadKind* k = uploadKind(stagedKind);
    refuse("upload", QStringLiteral("The hospital's amounts of %1 of %2 add up, within one document, to more than the "
                                    "largest amount the program takes (%3). Have the hospital correct them, then "
                                    "retrieve the day again.")
                         .arg(k ? k->ListText() : QStringLiteral("upload kind %1").arg(stagedKind), uploadDayText(day),
                              moneyLimitText()));
  }
  // An amount beyond what the books hold is refused here, at the door,
  // naming the hospital's document and line: booked, the day's and the
  // month's sums would overflow the ledger's.
  if (const QString beyond = stagedAmountRefusal(c, stagedKind); !beyond.isEmpty()) refuse("upload", beyond);
  c.Execute(c.dialect().upsert(QStringLiteral("tbUploadRetrieval"),
                               {QStringLiteral("UploadKind"), QStringLiteral("ReportDate"), QStringLiteral("EmployeeID"),
                                QStringLiteral("TransDate")},
                               {QStringLiteral("UploadKind")}),
            Params{kind, day, user, runtime::now()});
  return staged;
}

QList<UploadLine> groupedUploadLines(Connection& c, const UploadKind& k) {
  const bool byRevenue = k.kind == 19 || k.kind == 20;
  const QString revenue = byRevenue ? QStringLiteral("t.RevenueID") : QStringLiteral("''");
  // The codes as stored (they come from the links alike), grouped and
  // ordered by their bytes. A line's account name is the chart's, staged
  // with it: read once per group, not carried through the sort of the
  // day's lines (a sixth of its time).
  const auto plain = [&c](const QString& column) { return uploadOrderSql(c, QStringLiteral("COALESCE(%1, '')").arg(column)); };
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT g.AccountCode, COALESCE(a.Description, ''), g.CostingCode, g.GroupRevenue, g.Debit, "
                     "g.Credit FROM (SELECT AccountCode, CostingCode, GroupRevenue, Side, CAST(SUM(Debit) AS BIGINT) "
                     "AS Debit, CAST(SUM(Credit) AS BIGINT) AS Credit FROM (SELECT %2 AS AccountCode, %3 AS "
                     "CostingCode, t.Debit, t.Credit, CASE WHEN t.Debit <> 0 THEN 0 ELSE 1 END AS Side, %1 AS "
                     "GroupRevenue FROM tbUploadData t WHERE %4) s GROUP BY Side, GroupRevenue, "
                     "AccountCode, CostingCode) g LEFT JOIN ACCTCODE a ON a.Code = g.AccountCode AND "
                     "g.AccountCode <> '' ORDER BY g.Side, g.GroupRevenue, g.AccountCode, g.CostingCode")
          .arg(plain(revenue), plain(QStringLiteral("t.AccountCode")), plain(QStringLiteral("t.CostingCode")),
               stagedKindSql(c, QStringLiteral("t.UploadKind"))),
      Params{k.Staged()});
  QList<UploadLine> out;
  for (const db::Row& r : rs.Rows())
    out << UploadLine{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                      Currency::fromVariant(r[4], true), Currency::fromVariant(r[5], true)};
  return out;
}

namespace {

// The kind argument of the procedures that take one ("1", "19" …).
const UploadKind& uploadKindArg(const char* procedure, const QVariant& v) {
  const QString text = v.toString().trimmed();
  bool ok = false;
  const UploadKind* k = uploadKind(text.toInt(&ok));
  if (!ok || !k) refuse(procedure, QStringLiteral("%1 is not an upload kind.").arg(quoted(text)));
  return *k;
}

// The kinds grouped by revenue add each line's revenue code, last.
Recordset uploadLinesRows(const QList<UploadLine>& lines, bool byRevenue) {
  QVector<db::Row> rows;
  for (const UploadLine& l : lines) {
    db::Row row{l.account, l.accountName, QVariant::fromValue(l.debit), QVariant::fromValue(l.credit), QVariant(),
                QVariant(), l.dept};
    if (byRevenue) row << l.revenue;
    rows << row;
  }
  QStringList names{QStringLiteral("AccountCode"), QStringLiteral("AccountName"), QStringLiteral("Debit"),
                    QStringLiteral("Credit"), QStringLiteral("DueDate"), QStringLiteral("TaxDate"),
                    QStringLiteral("CostingCode")};
  if (byRevenue) names << QStringLiteral("RevenueCode");
  return Recordset(names, rows);
}

// sp_UploadReport(kind) → AccountCode, AccountName, Debit, Credit, DueDate,
// TaxDate, CostingCode (and RevenueCode for 19 and 20): the kind's staged
// lines grouped as its batch will hold them. Read only.
Recordset spUploadReport(Connection& c, const QVariantList& args) {
  const UploadKind& k = uploadKindArg("sp_UploadReport", db::arg(args, 0));
  return uploadLinesRows(groupedUploadLines(c, k), k.kind == 19 || k.kind == 20);
}

// sp_UploadReport_COS(day): the cost of sales' lines, when the staged day is
// that day; none otherwise.
Recordset spUploadReportCOS(Connection& c, const QVariantList& args) {
  const QDate day = uploadDayArg("sp_UploadReport_COS", db::arg(args, 0));
  if (retrievedDay(c, 11) != day) return uploadLinesRows({}, false);
  return uploadLinesRows(groupedUploadLines(c, *uploadKind(11)), false);
}

// The missing-code checks: one row per code of the staged lines of their
// kinds that gave no account: Description (what lacks a link, naming the
// code), Code, RevenueID, ItemID, ItemName, LinkWindow (the window that
// links it), UploadKind, ReportDate. `kinds` are the staged kinds a check
// covers; a day, when given, keeps only lines of that day.
Recordset missingCodes(Connection& c, const QStringList& kinds, const QDate& day = {}) {
  Params p;
  QStringList marks;
  for (const QString& k : kinds) {
    marks << QStringLiteral("?");
    p.add(k);
  }
  QString dayFilter;
  if (day.isValid()) {
    dayFilter = QStringLiteral(" AND ReportDate = ?");
    p.add(day);
  }
  const auto rs = c.OpenRecordset(
      QStringLiteral(
          "SELECT COALESCE(LinkNote, '') AS Description, LinkCode AS Code, RevenueID, ItemID, LinkName AS ItemName, "
          "CASE Tag WHEN 'REVENUE' THEN 'File Maintenance > Hospital Links > Revenue Codes' "
          "         WHEN 'CARD' THEN 'File Maintenance > Hospital Links > Cards' "
          "         WHEN 'PAYROLL' THEN 'File Maintenance > Hospital Links > Payroll' "
          "         WHEN 'PAYDEPT' THEN 'File Maintenance > Hospital Links > Payroll Links > Departments' "
          "         WHEN 'INVENTORY' THEN 'File Maintenance > Hospital Links > Inventory Classification/Locations' "
          "         WHEN 'ASSET' THEN 'File Maintenance > Hospital Links > Fixed Asset Categories and Departments' "
          "         WHEN 'COMPANY' THEN 'File Maintenance > Hospital Links > Company Class' "
          "         WHEN 'BANK' THEN 'File Maintenance > Banks' "
          "         WHEN 'ACCOUNT' THEN 'File Maintenance > Chart of Accounts' "
          "         ELSE 'File Maintenance > Hospital Links' END AS LinkWindow, "
          "UploadKind, ReportDate "
          "FROM tbUploadData WHERE LinkNote IS NOT NULL AND UploadKind IN (%1)%2 "
          "GROUP BY UploadKind, ReportDate, Tag, LinkCode, RevenueID, ItemID, LinkName, LinkNote "
          "ORDER BY UploadKind, LinkCode, RevenueID, ItemID, LinkNote")
          .arg(marks.join(QStringLiteral(", ")), dayFilter),
      p);
  // For the reports: the kind's list text, the day as printed, the hospital.
  QStringList names = rs.FieldNames();
  names << QStringLiteral("KindText") << QStringLiteral("ReportDay") << QStringLiteral("HospitalName");
  const QString hospital = c.Scalar(QStringLiteral("SELECT COALESCE(Company, '') FROM SYS ORDER BY SysID")).toString();
  QVector<db::Row> rows;
  for (db::Row r : rs.Rows()) {
    const UploadKind* k = uploadKind(r[6].toString().toInt());
    r << (k && k->listed() ? k->ListText() : QStringLiteral("Upload kind %1").arg(r[6].toString()))
      << uploadDayText(r[7].toDate()) << hospital;
    rows << r;
  }
  return Recordset(names, rows);
}

// The staged kinds sp_CheckUpload covers, or the one kind it is given.
QStringList generalCheckKinds(const QVariantList& args) {
  const QString kind = db::arg(args, 0).toString().trimmed();
  if (!kind.isEmpty()) {
    bool ok = false;
    const UploadKind* k = uploadKind(kind.toInt(&ok));
    if (ok && k) return {k->Staged()};
  }
  QStringList out;
  for (const UploadKind& k : uploadKinds())
    if (k.Check() == QLatin1String("sp_CheckUpload") && !out.contains(k.Staged())) out << k.Staged();
  return out;
}

// sp_CheckUpload_WD([day[, kind]]): the staged retail (13) and consumption
// (14) issuances' codes without links; with a day only that day's lines,
// with a kind only that kind's: each kind is posted on its own lines.
Recordset spCheckUploadWD(Connection& c, const QVariantList& args) {
  const char* self = "sp_CheckUpload_WD";
  const QDate day = dateArg(self, db::arg(args, 0));
  const QString kind = codeArg(args, 1);
  if (kind.isEmpty()) return missingCodes(c, {QStringLiteral("13"), QStringLiteral("14")}, day);
  if (kind != QLatin1String("13") && kind != QLatin1String("14"))
    refuse(self, QStringLiteral("%1 is not a kind of stock issuance.").arg(quoted(kind)));
  return missingCodes(c, {kind}, day);
}

// Reports..spUpload_SaveLogFile(kind, mode, day, employee): one entry per
// posted day, kept as history, with the poster's name as it is now. Two
// entries of one second follow each other by a second.
Recordset spUploadSaveLogFile(Connection& c, const QVariantList& args) {
  const char* self = "spUpload_SaveLogFile";
  uploadKindArg(self, db::arg(args, 0));
  const QString kind = codeArg(args, 0);
  const QString mode = codeArg(args, 1);
  const QDate day = uploadDayArg(self, db::arg(args, 2));
  const QString employee = codeArg(args, 3);
  const QString name =
      c.Scalar(QStringLiteral("SELECT TRIM(COALESCE(FirstName, '') || ' ' || COALESCE(LastName, '')) "
                              "FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ?"),
               Params{employee})
          .toString();
  QDateTime at = runtime::now();
  at.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
  const QVariant last = c.Scalar(QStringLiteral("SELECT MAX(TransDate) FROM Reports.tbUploadLog WHERE UploadKind = ? "
                                                "AND UploadMode = ? AND ReportDate = ?"),
                                 Params{kind, mode, day});
  if (!last.isNull() && last.isValid()) {
    const QDateTime previous = last.toDateTime();
    if (previous.isValid() && previous >= at) at = previous.addSecs(1);
  }
  c.Execute(QStringLiteral("INSERT INTO Reports.tbUploadLog (UploadKind, UploadMode, ReportDate, EmployeeID, UserName, "
                           "TransDate) VALUES (?, ?, ?, ?, ?, ?)"),
            Params{kind, mode, day, employee, name.isEmpty() ? employee : name, at});
  return {};
}

// Reports..spReports_LoadLogFile(kind, mode, day) → TransDate, UserName:
// the day's entries of the kind, latest first; an entry of mode '' (a
// deposit's) answers any mode.
Recordset spReportsLoadLogFile(Connection& c, const QVariantList& args) {
  const char* self = "spReports_LoadLogFile";
  const QString kind = codeArg(args, 0);
  uploadKindArg(self, kind);
  return c.OpenRecordset(QStringLiteral("SELECT TransDate, UserName FROM Reports.tbUploadLog WHERE UploadKind = ? "
                                        "AND ReportDate = ? AND (UploadMode = ? OR UploadMode = '') "
                                        "ORDER BY TransDate DESC"),
                         Params{kind, uploadDayArg(self, db::arg(args, 2)), codeArg(args, 1)});
}

}  // namespace

void registerUploadStagingProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  const auto readOnly = CallAtomicity::RefusesBeforeWriting;
  ProcedureRegistry::add(QStringLiteral("sp_UploadReport"), spUploadReport, readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_UploadReport_COS"), spUploadReportCOS, readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_CheckUpload"),
                         [](Connection& c, const QVariantList& a) { return missingCodes(c, generalCheckKinds(a)); },
                         readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_CheckUploadPayroll"),
                         [](Connection& c, const QVariantList&) { return missingCodes(c, {QStringLiteral("10")}); },
                         readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_CheckUpload_WD"), spCheckUploadWD, readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_CheckUploadInv_StockIssuance_Daily"),
                         [](Connection& c, const QVariantList& a) {
                           return missingCodes(c, {QStringLiteral("8")},
                                               uploadDayArg("sp_CheckUploadInv_StockIssuance_Daily", db::arg(a, 0)));
                         },
                         readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_CheckUpload_Discharged"),
                         [](Connection& c, const QVariantList&) { return missingCodes(c, {QStringLiteral("2")}); },
                         readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_CheckUpload_COS"),
                         [](Connection& c, const QVariantList& a) {
                           return missingCodes(c, {QStringLiteral("11")},
                                               uploadDayArg("sp_CheckUpload_COS", db::arg(a, 0)));
                         },
                         readOnly);
  ProcedureRegistry::add(QStringLiteral("sp_CheckUpload_Depreciation"),
                         [](Connection& c, const QVariantList&) { return missingCodes(c, {QStringLiteral("25")}); },
                         readOnly);
  ProcedureRegistry::add(QStringLiteral("Reports..spUpload_SaveLogFile"), spUploadSaveLogFile, readOnly);
  ProcedureRegistry::add(QStringLiteral("Reports..spReports_LoadLogFile"), spReportsLoadLogFile, readOnly);
}

}  // namespace orv::database
