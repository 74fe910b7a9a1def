// The cashiers' bank deposit of a day in the billing database: the deposit
// slips (bank, reference, collection date, amount) and the cash-on-hand
// lines (how much of each point's cash went to the bank). The deposit
// window reads them back and writes them one row a call, after it has
// taken the date's rows away, inside its save's transaction.
#include <QMap>
#include <QSet>

#include "database/ProcedureSupport.h"
#include "hospital/upload/data/DepositData.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Bulk.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/DateText.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

QDate depositDateArg(const char* procedure, const QVariant& v) {
  const QDate d = dateOrNull(procedure, v);
  if (!d.isValid()) refuse(procedure, QStringLiteral("The deposit date is required."));
  return d;
}

// spCash_DepositSlips_ByDate(date): the date's saved slips in their order:
// Code (the bank), Description (its name), RefNum, CollectionDate, Amount,
// DepositSlip.
Recordset spCashDepositSlipsByDate(Connection& c, const QVariantList& a) {
  const QDate day = depositDateArg("spCash_DepositSlips_ByDate", db::arg(a, 0));
  return c.OpenRecordset(
      QStringLiteral("SELECT CAST(s.BankID AS VARCHAR(12)) AS Code, COALESCE(b.Description, '') AS Description, "
                     "s.RefNum, s.CollectionDate, s.Amount, s.DepositSlip FROM BILLING.tbCashDepositSlips s "
                     "LEFT JOIN BANK b ON b.BankID = s.BankID WHERE s.DepositDate = ? "
                     "ORDER BY COALESCE(s.Sequence, 0), s.DepositSlip"),
      Params{day});
}

// What each point holds before a date and has collected since, keyed by
// its COH ID in capitals. Its beginning is what its last saved line before
// the date ended with; its collection what every receipt its cashier took
// up to and including the date brought to cash on hand, less what its
// saved lines before the date counted already: per receipt its cash,
// checks and postal money orders, to the centavo, as the collection uploads
// debit them; a receipt without a cashier counts under the "No cashier"
// point. A receipt the hospital cancelled counts as the books hold it: not
// at all when it was cancelled before its day was booked; when its day's
// batch booked it, on its day, and taken off again on the day of the
// collection that took it back (its cancel date's). A day without a saved
// deposit thus hands its cash on to the next one, a receipt the hospital
// enters after its day's deposit was saved is counted by the next date's,
// and what the points hold is always what the books hold in cash on hand.
struct PointCash {
  QString id;  // as the lines or the receipts spell it
  Currency beginning, collection;
};
QMap<QString, PointCash> cashOfPoints(Connection& c, const QDate& day) {
  QMap<QString, PointCash> points;
  // Adds each row's amount (column 1) to its point's (column 0) figure.
  const auto add = [&points](const Recordset& rows, Currency PointCash::*figure, qint64 sign) {
    for (const db::Row& r : rows.Rows()) {
      const QString id = r.value(0).toString().trimmed();
      PointCash& p = points[id.toUpper()];
      if (p.id.isEmpty()) p.id = id;
      p.*figure += Currency::fromVariant(r.value(1), true) * sign;
    }
  };
  const Recordset held = c.OpenRecordset(
      QStringLiteral("SELECT h.COHID, SUM(h.EndBalance) FROM BILLING.tbCashDepositCOH h WHERE h.depdate = "
                     "(SELECT MAX(x.depdate) FROM BILLING.tbCashDepositCOH x WHERE x.COHID = h.COHID AND "
                     "x.depdate < ?) GROUP BY h.COHID"),
      Params{day});
  add(held, &PointCash::beginning, 1);
  const QString point =
      QStringLiteral("UPPER(COALESCE(NULLIF(TRIM(COALESCE(r.UserID, '')), ''), CAST(? AS TEXT)))");
  const QString amount = centavosSql(QStringLiteral("COALESCE(r.CashAmount, 0) + COALESCE(r.CheckAmount, 0) + "
                                                    "COALESCE(r.PMOAmount, 0)"));
  const Recordset collected = c.OpenRecordset(
      QStringLiteral("SELECT x.Point, CAST(SUM(x.Amount) AS BIGINT) FROM ("
                     "SELECT %1 AS Point, %2 AS Amount FROM BILLING.tbCashReceipt r WHERE r.TransDate < ? "
                     "AND (%3 OR %4) "
                     "UNION ALL SELECT %1, -(%2) FROM BILLING.tbCashReceipt r WHERE %5) x GROUP BY x.Point")
          .arg(point, amount, receiptNotCancelledSql(QStringLiteral("r")),
               receiptMarkSql(QStringLiteral("r"), false, "<"), receiptMarkSql(QStringLiteral("r"), true, "<")),
      // A receipt stamped with a time of day counts for its day.
      Params{kNoCashierPoint, day.addDays(1), day.addDays(1), kNoCashierPoint, day.addDays(1)});
  add(collected, &PointCash::collection, 1);
  const Recordset counted = c.OpenRecordset(
      QStringLiteral("SELECT MIN(COHID), SUM(Collection) FROM BILLING.tbCashDepositCOH WHERE depdate < ? "
                     "GROUP BY UPPER(COHID)"),
      Params{day});
  add(counted, &PointCash::collection, -1);
  return points;
}

// The fresh cash-on-hand lines of a date: one per point, the points on file
// and any other that collected since its last line or still holds cash,
// each with its beginning and collection (cashOfPoints), nothing deposited
// yet.
Recordset freshCashOnHand(Connection& c, const QDate& day) {
  struct Point {
    QString id, description;
    Currency beginning, collection;
  };
  QMap<QString, Point> points;
  const Recordset onFile = c.OpenRecordset(
      QStringLiteral("SELECT COHID, Description FROM BILLING.tbCashOnHand WHERE COALESCE(Status, 'A') <> 'I'"));
  for (const db::Row& r : onFile.Rows()) {
    const QString id = r.value(0).toString().trimmed();
    points[id.toUpper()] = Point{id, r.value(1).toString(), {}, {}};
  }
  const QMap<QString, PointCash> cash = cashOfPoints(c, day);
  for (auto it = cash.cbegin(); it != cash.cend(); ++it) {
    if (it->beginning.isZero() && it->collection.isZero() && !points.contains(it.key())) continue;
    Point& p = points[it.key()];
    if (p.id.isEmpty()) p.id = it->id;
    p.beginning = it->beginning;
    p.collection = it->collection;
  }
  QVector<db::Row> rows;
  for (auto it = points.cbegin(); it != points.cend(); ++it) {
    if (it.key().isEmpty()) continue;
    const Point& p = it.value();
    QString description = p.description;
    if (description.trimmed().isEmpty()) description = it.key() == kNoCashierPoint ? kNoCashierName : p.id;
    rows << db::Row{p.id,
                    description,
                    dates::isoDate(day),
                    p.beginning.raw(),
                    p.collection.raw(),
                    qint64(0),
                    (p.beginning + p.collection).raw()};
  }
  return Recordset({QStringLiteral("COHID"), QStringLiteral("Description"), QStringLiteral("CollectionDate"),
                    QStringLiteral("BegBalance"), QStringLiteral("Collection"), QStringLiteral("Deposited"),
                    QStringLiteral("EndBalance")},
                   rows);
}

// spCash_DepositCOH_ByDate(date[, 'N']): the date's saved cash-on-hand
// lines; a date without any, or 'N' (start the date afresh), the fresh
// lines. Columns COHID, Description, CollectionDate, BegBalance,
// Collection, Deposited, EndBalance.
Recordset spCashDepositCOHByDate(Connection& c, const QVariantList& a) {
  const QDate day = depositDateArg("spCash_DepositCOH_ByDate", db::arg(a, 0));
  if (codeArg(a, 1).compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0) {
    const Recordset saved = c.OpenRecordset(
        QStringLiteral("SELECT h.COHID, COALESCE(p.Description, CASE WHEN h.COHID = ? THEN ? ELSE h.COHID END) AS Description, h.CollectionDate, "
                       "h.BegBalance, h.Collection, h.Deposited, h.EndBalance FROM BILLING.tbCashDepositCOH h "
                       "LEFT JOIN BILLING.tbCashOnHand p ON p.COHID = h.COHID WHERE h.depdate = ? "
                       "ORDER BY h.COHID, h.CollectionDate"),
        Params{kNoCashierPoint, kNoCashierName, day});
    if (!saved.Eof()) return saved;
  }
  return freshCashOnHand(c, day);
}

// Slip numbers drawn for the slips without one: "DS-" and the next of the
// numbers drawn so far (four digits at least), none that another slip or
// `taken` holds.
QStringList nextSlipNumbers(Connection& c, int count, const QSet<QString>& taken) {
  QStringList out;
  if (count == 0) return out;
  const Recordset last = c.OpenRecordset(
      QStringLiteral("SELECT DepositSlip FROM BILLING.tbCashDepositSlips WHERE DepositSlip LIKE 'DS-%' "
                     "ORDER BY LENGTH(DepositSlip) DESC, DepositSlip DESC %1")
          .arg(c.dialect().limit(1)));
  qint64 next = 1;
  if (!last.Eof()) {
    bool ok = false;
    const qint64 n = last.Text(0).mid(3).toLongLong(&ok);
    if (ok) next = n + 1;
  }
  QSet<QString> skip;
  for (const QString& t : taken) skip.insert(t.toUpper());
  for (;;) {
    QStringList drawn;
    for (; drawn.size() < count - out.size(); ++next) {
      const QString id = QStringLiteral("DS-%1").arg(next, 4, 10, QChar(u'0'));
      if (!skip.contains(id)) drawn << id;
    }
    // A number another slip holds (one not in the order above) is passed by.
    const QSet<QString> held = db::existingValues(c, QStringLiteral("BILLING.tbCashDepositSlips"),
                                                  QStringLiteral("DepositSlip"), drawn);
    for (const QString& id : drawn) {
      if (held.contains(id)) skip.insert(id);
      else out << id;
    }
    if (out.size() == count) return out;
  }
}

// The shown name of a point: its description on file, "No cashier" for
// the receipts without one, else its COH ID.
QString pointName(const QMap<QString, QString>& names, const QString& id) {
  const QString shown = names.value(id.toUpper());
  if (!shown.isEmpty()) return shown;
  return id.toUpper() == kNoCashierPoint ? kNoCashierName : id;
}

// Later dates' lines begin where a date's end: once a date's lines are
// written (or taken away), each later date's lines, in date order, take
// their beginning and collection again (cashOfPoints) and their ending
// with them, so a date saved again, or taken back, reaches every deposit
// after it. A later deposit that would then take more than its point
// holds refuses the save.
// A point is refused only for its own deposit: one that takes more than
// its beginning and collection hold. A point that deposits nothing keeps
// what it holds, even short (below zero: a receipt cancelled after its cash
// went to the bank), and never stops the other points' deposits.
bool depositsMoreThanHeld(const PointCash& held, const Currency& deposited) {
  return deposited > Currency() && held.beginning + held.collection - deposited < Currency();
}
// A short point's figures, for its refusal.
QString cashFigures(const PointCash& held, const Currency& deposited) {
  return QStringLiteral("beginning %1, collection %2, deposited %3")
      .arg(held.beginning.format(QStringLiteral("#,##0.00")), held.collection.format(QStringLiteral("#,##0.00")),
           deposited.format(QStringLiteral("#,##0.00")));
}

void restateLaterCash(Connection& c, const char* self, const QDate& day) {
  const Recordset later = c.OpenRecordset(
      QStringLiteral("SELECT depdate, COHID, Deposited, BegBalance, Collection, EndBalance FROM BILLING.tbCashDepositCOH "
                     "WHERE depdate > ? ORDER BY depdate, COHID"),
      Params{day});
  if (later.Eof()) return;
  QMap<QString, QString> names;
  const Recordset onFile = c.OpenRecordset(QStringLiteral("SELECT COHID, Description FROM BILLING.tbCashOnHand"));
  for (const db::Row& r : onFile.Rows())
    names[r.value(0).toString().trimmed().toUpper()] = r.value(1).toString().trimmed();
  QDate at;
  QMap<QString, PointCash> cash;
  for (const db::Row& r : later.Rows()) {
    const QDate on = r.value(0).toDate();
    if (on != at) cash = cashOfPoints(c, at = on);
    const QString id = r.value(1).toString().trimmed();
    const PointCash held = cash.value(id.toUpper());
    const Currency deposited = Currency::fromVariant(r.value(2), true);
    const Currency ending = held.beginning + held.collection - deposited;
    if (depositsMoreThanHeld(held, deposited))
      refuse(self, QStringLiteral("Deposited amount of %1 is more than its cash on hand: its deposit of %2 would take "
                                  "more than it holds (%3).")
                       .arg(pointName(names, id), dates::shownDate(on), cashFigures(held, deposited)));
    if (held.beginning == Currency::fromVariant(r.value(3), true) &&
        held.collection == Currency::fromVariant(r.value(4), true) && ending == Currency::fromVariant(r.value(5), true))
      continue;
    c.Execute(QStringLiteral("UPDATE BILLING.tbCashDepositCOH SET BegBalance = ?, Collection = ?, EndBalance = ? "
                             "WHERE depdate = ? AND COHID = ?"),
              Params{Params::money(held.beginning), Params::money(held.collection), Params::money(ending), on,
                     r.value(1)});
  }
}

}  // namespace

void writeDepositSlips(Connection& c, const QDate& day, const QList<DepositSlipRow>& rows) {
  const char* self = "spCash_Update_DepositSlip_Batch";
  if (rows.isEmpty()) return;
  QSet<qint64> banks;
  const Recordset onFile = c.OpenRecordset(QStringLiteral("SELECT BankID FROM BANK"));
  for (const db::Row& r : onFile.Rows())
    banks.insert(r.value(0).toLongLong());
  QStringList kept;
  QSet<QString> keptKeys;
  for (const DepositSlipRow& s : rows) {
    const QString what = QStringLiteral("Deposit slip on row %1").arg(s.row);
    if (s.amount <= Currency()) refuse(self, QStringLiteral("The amount of a deposit slip must be more than zero."));
    const QString past = moneyRefusal(what, s.amount);
    if (!past.isEmpty()) refuse(self, past);
    bool numeric = false;
    const qint64 bankId = s.bank.trimmed().toLongLong(&numeric);
    if (!numeric || !banks.contains(bankId))
      refuse(self, QStringLiteral("Bank %1 does not exist.").arg(quoted(s.bank.trimmed())));
    const QString slip = s.slip.trimmed();
    if (slip.isEmpty()) continue;
    if (keptKeys.contains(slip.toUpper()))
      refuse(self, QStringLiteral("Deposit slip %1 is already saved.").arg(quoted(slip)));
    keptKeys.insert(slip.toUpper());
    kept << slip;
  }
  const QSet<QString> held =
      db::existingValues(c, QStringLiteral("BILLING.tbCashDepositSlips"), QStringLiteral("DepositSlip"), kept);
  for (const QString& slip : kept)
    if (held.contains(slip)) refuse(self, QStringLiteral("Deposit slip %1 is already saved.").arg(quoted(slip)));
  // Slips keeping their numbers go first, so a number drawn for a new slip
  // never takes one a kept slip has.
  int drawnCount = 0;
  for (const DepositSlipRow& s : rows)
    if (s.slip.trimmed().isEmpty()) ++drawnCount;
  const QStringList drawn = nextSlipNumbers(c, drawnCount, keptKeys);
  QList<QVariantList> values;
  int next = 0;
  for (const DepositSlipRow& s : rows) {
    const QString slip = s.slip.trimmed().isEmpty() ? drawn.at(next++) : s.slip.trimmed();
    values << QVariantList{slip,
                           day,
                           s.bank.trimmed().toLongLong(),
                           Params::money(s.amount),
                           s.user.trimmed(),
                           s.reference,
                           s.collected.isValid() ? QVariant(s.collected) : QVariant(),
                           s.row};
  }
  db::insertRows(c, QStringLiteral("BILLING.tbCashDepositSlips"),
                 {QStringLiteral("DepositSlip"), QStringLiteral("DepositDate"), QStringLiteral("BankID"),
                  QStringLiteral("Amount"), QStringLiteral("UserID"), QStringLiteral("RefNum"),
                  QStringLiteral("CollectionDate"), QStringLiteral("Sequence")},
                 values);
}

void writeDepositCash(Connection& c, const QDate& day, const QList<DepositCashRow>& rows) {
  const char* self = "spCash_Update_DepositCOH_Batch";
  QList<DepositCashRow> kept;
  QStringList ids;
  for (const DepositCashRow& h : rows) {
    const QString id = h.cohId.trimmed();
    if (id.isEmpty()) {
      if (h.deposited.isZero()) continue;
      refuse(self, QStringLiteral("A cash-on-hand line with amounts needs its COH ID."));
    }
    kept << h;
    if (!ids.contains(id)) ids << id;
  }
  if (kept.isEmpty()) {
    restateLaterCash(c, self, day);
    return;
  }
  // The points' names, and what each holds and has collected (cashOfPoints):
  // a point not on file must be a cashier with receipts since its last line
  // or a point still holding cash.
  QMap<QString, QString> names;
  QSet<QString> known;
  const Recordset points = c.OpenRecordset(
      QStringLiteral("SELECT COHID, Description FROM BILLING.tbCashOnHand WHERE COHID %1").arg(db::valuesInSql(c)),
      Params{db::valuesParam(ids)});
  for (const db::Row& r : points.Rows()) {
    const QString id = r.value(0).toString().trimmed();
    known.insert(id.toUpper());
    names[id.toUpper()] = r.value(1).toString().trimmed();
  }
  const QMap<QString, PointCash> cash = cashOfPoints(c, day);
  // A point has one line a date: its beginning and collection are counted
  // once.
  QSet<QString> entered;
  const Recordset saved =
      c.OpenRecordset(QStringLiteral("SELECT COHID FROM BILLING.tbCashDepositCOH WHERE depdate = ?"), Params{day});
  for (const db::Row& r : saved.Rows()) entered.insert(r.value(0).toString().trimmed().toUpper());

  QList<QVariantList> values;
  for (const DepositCashRow& h : kept) {
    const QString id = h.cohId.trimmed();
    const QString key = id.toUpper();
    const QDate collected = h.collected.isValid() ? h.collected : day;
    const QString shown = pointName(names, id);
    const QString past = moneyRefusal(QStringLiteral("Cash on hand %1, deposited").arg(shown), h.deposited);
    if (!past.isEmpty()) refuse(self, past);
    const PointCash held = cash.value(key);
    if (!known.contains(key) && held.beginning.isZero() && held.collection.isZero())
      refuse(self, QStringLiteral("Cash on hand %1 is not on file, and no cashier of that code took receipts or "
                                  "held cash on %2.")
                       .arg(quoted(id), dates::shownDate(day)));
    if (h.deposited < Currency())
      refuse(self, QStringLiteral("The deposited amount of %1 cannot be negative.").arg(shown));
    const Currency ending = held.beginning + held.collection - h.deposited;
    if (depositsMoreThanHeld(held, h.deposited))
      refuse(self, QStringLiteral("Deposited amount of %1 is more than its cash on hand (%2).")
                       .arg(shown, cashFigures(held, h.deposited)));
    if (entered.contains(key))
      refuse(self, QStringLiteral("Cash on hand %1 of %2 is entered twice.").arg(shown, dates::shownDate(collected)));
    entered.insert(key);
    values << QVariantList{day,
                           id,
                           collected,
                           Params::money(held.beginning),
                           Params::money(held.collection),
                           Params::money(h.deposited),
                           Params::money(ending)};
  }
  db::insertRows(c, QStringLiteral("BILLING.tbCashDepositCOH"),
                 {QStringLiteral("depdate"), QStringLiteral("COHID"), QStringLiteral("CollectionDate"),
                  QStringLiteral("BegBalance"), QStringLiteral("Collection"), QStringLiteral("Deposited"),
                  QStringLiteral("EndBalance")},
                 values);
  restateLaterCash(c, self, day);
}

namespace {

// spCash_Update_DepositSlip_Batch(slip, amount, deposit date, bank, user,
// reference, collection date, row number, collection date): stores one
// slip of the date (the caller has taken the date's slips away). An empty
// slip number draws the next one. Refuses an amount of 0 or less or past
// the money limit, a bank not on file, a slip number another slip holds.
Recordset spCashUpdateDepositSlipBatch(Connection& c, const QVariantList& a) {
  const char* self = "spCash_Update_DepositSlip_Batch";
  DepositSlipRow s;
  s.slip = codeArg(a, 0);
  s.amount = moneyOf(self, db::arg(a, 1));
  const QDate day = depositDateArg(self, db::arg(a, 2));
  s.bank = codeArg(a, 3);
  s.user = codeArg(a, 4);
  s.reference = textArg(a, 5);
  s.collected = dateOrNull(self, db::arg(a, 6));
  s.row = intOf(self, db::arg(a, 7));
  writeDepositSlips(c, day, {s});
  return {};
}

// spCash_Update_DepositCOH_Batch(deposit date, COH ID, beginning,
// collection, deposited, ending, collection date): stores one cash-on-hand
// line of the date. The beginning, collection and ending it is given are
// not taken: the line's are computed from the saved lines and the receipts
// (writeDepositCash). A line without a COH ID and without a deposit (a
// blank grid row) is accepted and not stored. Refuses a point neither on
// file nor a cashier with receipts or cash held, a deposit past the money
// limit, negative or more than the point holds, and a point entered twice
// on the date.
Recordset spCashUpdateDepositCOHBatch(Connection& c, const QVariantList& a) {
  const char* self = "spCash_Update_DepositCOH_Batch";
  const QDate day = depositDateArg(self, db::arg(a, 0));
  DepositCashRow h;
  h.cohId = codeArg(a, 1);
  h.deposited = moneyOf(self, db::arg(a, 4));
  h.collected = dateOrNull(self, db::arg(a, 6));
  writeDepositCash(c, day, {h});
  return {};
}

}  // namespace

void registerUploadDepositProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  ProcedureRegistry::add(QStringLiteral("spCash_DepositSlips_ByDate"), spCashDepositSlipsByDate,
                         CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("spCash_DepositCOH_ByDate"), spCashDepositCOHByDate,
                         CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("spCash_Update_DepositSlip_Batch"), spCashUpdateDepositSlipBatch,
                         CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("spCash_Update_DepositCOH_Batch"), spCashUpdateDepositCOHBatch,
                         CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database

namespace orv::schema::detail {

void appendUploadDepositSteps(QList<Step>& steps) {
  Step s;
  s.version = 1820;
  s.title = QStringLiteral("Cash-on-hand points of the billing cashiers");
  // Where the hospital's cash is held until it is deposited: a cashier's
  // drawer (the receipts' UserID), the pharmacy's.
  s.tables << table(QStringLiteral("BILLING.tbCashOnHand"), R"(
    COHID code!
    Description text
    Status code(1)
  )", "PK(COHID)");
  steps << s;
}

}  // namespace orv::schema::detail

namespace orv::database::demo {

void fillCashOnHandPoints(db::Connection& c, const QDate&) {
  const struct {
    const char* id;
    const char* description;
  } points[] = {{"CASHIER1", "Cashier 1 - Main Lobby"},
                {"CASHIER2", "Cashier 2 - Out-Patient Wing"},
                {"PHARMACY", "Pharmacy Cashier"}};
  for (const auto& p : points)
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashOnHand (COHID, Description, Status) VALUES (?, ?, 'A')"),
              db::Params{QString::fromLatin1(p.id), QString::fromLatin1(p.description)});
}

}  // namespace orv::database::demo
