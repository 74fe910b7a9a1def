// The cashiers' bank deposit of a day in the billing database: the deposit
// slips (bank, reference, collection date, amount) and the cash-on-hand
// lines (how much of each point's cash went to the bank). The deposit
// window reads them back and writes them one row a call, after it has
// taken the date's rows away, inside its save's transaction.
#include <QMap>
#include <QSet>
#include <utility>

#include "database/ProcedureSupport.h"
#include "hospital/upload/data/DepositData.h"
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

// What each cashier's receipts of a date brought to cash on hand: per
// receipt (cancelled ones left out) its cash, checks and postal money
// orders, to the centavo, as the collection upload debits them; a receipt
// without a cashier counts under the "No cashier" point. Answers UserID
// (trimmed, or the point's ID) and the amount.
Recordset collectedByCashier(Connection& c, const QDate& day) {
  return c.OpenRecordset(
      QStringLiteral("SELECT Point, CAST(SUM(Amount) AS BIGINT) FROM (SELECT COALESCE(NULLIF(TRIM(COALESCE(r.UserID, "
                     "'')), ''), CAST(? AS TEXT)) AS Point, %1 AS Amount FROM BILLING.tbCashReceipt r WHERE "
                     "%2 AND COALESCE(r.Status, '') <> 'C') x GROUP BY Point")
          .arg(centavosSql(QStringLiteral("COALESCE(r.CashAmount, 0) + COALESCE(r.CheckAmount, 0) + "
                                          "COALESCE(r.PMOAmount, 0)")),
               withinDaysSql(QStringLiteral("r.TransDate"))),
      QVariantList{kNoCashierPoint} << dayBounds(day));
}

// The points holding cash before a date: each point's ending balance on its
// last saved date before it.
Recordset heldBefore(Connection& c, const QDate& day) {
  return c.OpenRecordset(
      QStringLiteral("SELECT h.COHID, SUM(h.EndBalance) FROM BILLING.tbCashDepositCOH h WHERE h.depdate = "
                     "(SELECT MAX(x.depdate) FROM BILLING.tbCashDepositCOH x WHERE x.COHID = h.COHID AND "
                     "x.depdate < ?) GROUP BY h.COHID"),
      Params{day});
}

// The fresh cash-on-hand lines of a date: one per point, the points on file
// and any other that collected that day or still holds cash. Each begins
// with what its last saved line of an earlier date ended with, collects
// what the day's receipts its cashier took brought to cash on hand,
// deposits nothing yet.
Recordset freshCashOnHand(Connection& c, const QDate& day) {
  struct Point {
    QString description;
    Currency beginning, collection;
  };
  QMap<QString, Point> points;
  const Recordset onFile = c.OpenRecordset(
      QStringLiteral("SELECT COHID, Description FROM BILLING.tbCashOnHand WHERE COALESCE(Status, 'A') <> 'I'"));
  for (const db::Row& r : onFile.Rows()) points[r.value(0).toString().trimmed()].description = r.value(1).toString();
  const Recordset held = heldBefore(c, day);
  for (const db::Row& r : held.Rows()) {
    const Currency end = Currency::fromVariant(r.value(1), true);
    const QString id = r.value(0).toString().trimmed();
    if (!end.isZero() || points.contains(id)) points[id].beginning = end;
  }
  const Recordset collectedBy = collectedByCashier(c, day);
  for (const db::Row& r : collectedBy.Rows()) {
    const Currency collected = Currency::fromVariant(r.value(1), true);
    const QString id = r.value(0).toString().trimmed();
    if (!collected.isZero() || points.contains(id)) points[id].collection = collected;
  }
  QVector<db::Row> rows;
  for (auto it = points.cbegin(); it != points.cend(); ++it) {
    if (it.key().isEmpty()) continue;
    const Point& p = it.value();
    QString description = p.description;
    if (description.trimmed().isEmpty()) description = it.key() == kNoCashierPoint ? kNoCashierName : it.key();
    rows << db::Row{it.key(),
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
      if (h.beginning.isZero() && h.collection.isZero() && h.deposited.isZero() && h.ending.isZero()) continue;
      refuse(self, QStringLiteral("A cash-on-hand line with amounts needs its COH ID."));
    }
    kept << h;
    if (!ids.contains(id)) ids << id;
  }
  if (kept.isEmpty()) return;
  // The points' names, and which of the points not on file are cashiers
  // with receipts on the date or points still holding cash.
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
  QSet<QString> active;
  const Recordset collected = collectedByCashier(c, day), held = heldBefore(c, day);
  for (const db::Row& r : collected.Rows()) active.insert(r.value(0).toString().trimmed().toUpper());
  for (const db::Row& r : held.Rows())
    if (!Currency::fromVariant(r.value(1), true).isZero()) active.insert(r.value(0).toString().trimmed().toUpper());
  QSet<QString> entered;
  const Recordset saved = c.OpenRecordset(
      QStringLiteral("SELECT COHID, CollectionDate FROM BILLING.tbCashDepositCOH WHERE depdate = ?"), Params{day});
  for (const db::Row& r : saved.Rows())
    entered.insert(r.value(0).toString().trimmed().toUpper() + u'|' + dates::isoDate(r.value(1).toDate()));

  QList<QVariantList> values;
  for (const DepositCashRow& h : kept) {
    const QString id = h.cohId.trimmed();
    const QString key = id.toUpper();
    const QDate collected = h.collected.isValid() ? h.collected : day;
    QString shown = names.value(key);
    if (shown.isEmpty()) shown = key == kNoCashierPoint ? kNoCashierName : id;
    for (const auto& [label, amount] : {std::pair{"beginning", h.beginning}, std::pair{"collection", h.collection},
                                        std::pair{"deposited", h.deposited}, std::pair{"ending", h.ending}}) {
      const QString past =
          moneyRefusal(QStringLiteral("Cash on hand %1, %2").arg(shown, QString::fromLatin1(label)), amount);
      if (!past.isEmpty()) refuse(self, past);
    }
    if (!known.contains(key) && !active.contains(key))
      refuse(self, QStringLiteral("Cash on hand %1 is not on file, and no cashier of that code took receipts or "
                                  "held cash on %2.")
                       .arg(quoted(id), dates::shownDate(day)));
    if (h.deposited < Currency())
      refuse(self, QStringLiteral("The deposited amount of %1 cannot be negative.").arg(shown));
    if (h.ending != h.beginning + h.collection - h.deposited)
      refuse(self, QStringLiteral("The ending balance of %1 is not its beginning balance plus its collection less its "
                                  "deposit.")
                       .arg(shown));
    if (h.ending < Currency())
      refuse(self, QStringLiteral("Deposited amount of %1 is more than its cash on hand.").arg(shown));
    const QString line = key + u'|' + dates::isoDate(collected);
    if (entered.contains(line))
      refuse(self, QStringLiteral("Cash on hand %1 of %2 is entered twice.").arg(shown, dates::shownDate(collected)));
    entered.insert(line);
    values << QVariantList{day,
                           id,
                           collected,
                           Params::money(h.beginning),
                           Params::money(h.collection),
                           Params::money(h.deposited),
                           Params::money(h.ending)};
  }
  db::insertRows(c, QStringLiteral("BILLING.tbCashDepositCOH"),
                 {QStringLiteral("depdate"), QStringLiteral("COHID"), QStringLiteral("CollectionDate"),
                  QStringLiteral("BegBalance"), QStringLiteral("Collection"), QStringLiteral("Deposited"),
                  QStringLiteral("EndBalance")},
                 values);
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
// line of the date. A line without a COH ID and without amounts (a blank
// grid row) is accepted and not stored. Refuses a point neither on file nor
// a cashier with receipts or cash held on the date, amounts past the money
// limit or that do not add up (ending = beginning + collection -
// deposited), a negative deposit, more deposited than the point holds, and
// a point entered twice for one collection date.
Recordset spCashUpdateDepositCOHBatch(Connection& c, const QVariantList& a) {
  const char* self = "spCash_Update_DepositCOH_Batch";
  const QDate day = depositDateArg(self, db::arg(a, 0));
  DepositCashRow h;
  h.cohId = codeArg(a, 1);
  h.beginning = moneyOf(self, db::arg(a, 2));
  h.collection = moneyOf(self, db::arg(a, 3));
  h.deposited = moneyOf(self, db::arg(a, 4));
  h.ending = moneyOf(self, db::arg(a, 5));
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
