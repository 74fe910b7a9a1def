// The cashiers' bank deposit of a day in the billing database: the deposit
// slips (bank, reference, collection date, amount) and the cash-on-hand
// lines (how much of each point's cash went to the bank). The deposit
// window reads them back and writes them one row a call, after it has
// taken the date's rows away, inside its save's transaction.
#include <QMap>

#include "database/ProcedureSupport.h"
#include "hospital/upload/data/DepositData.h"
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

// The fresh cash-on-hand lines of a date: one per point, the points on file
// and any other that collected cash that day or still holds cash. Each
// begins with what its last saved line of an earlier date ended with,
// collects the cash of the day's receipts its cashier took (cancelled ones
// left out), deposits nothing yet.
Recordset freshCashOnHand(Connection& c, const QDate& day) {
  struct Point {
    QString description;
    Currency beginning, collection;
  };
  QMap<QString, Point> points;
  const Recordset onFile = c.OpenRecordset(
      QStringLiteral("SELECT COHID, Description FROM BILLING.tbCashOnHand WHERE COALESCE(Status, 'A') <> 'I'"));
  for (const db::Row& r : onFile.Rows()) points[r.value(0).toString().trimmed()].description = r.value(1).toString();
  const Recordset held = c.OpenRecordset(
      QStringLiteral("SELECT h.COHID, SUM(h.EndBalance) FROM BILLING.tbCashDepositCOH h WHERE h.depdate = "
                     "(SELECT MAX(x.depdate) FROM BILLING.tbCashDepositCOH x WHERE x.COHID = h.COHID AND "
                     "x.depdate < ?) GROUP BY h.COHID"),
      Params{day});
  for (const db::Row& r : held.Rows()) {
    const Currency end = Currency::fromVariant(r.value(1), true);
    const QString id = r.value(0).toString().trimmed();
    if (!end.isZero() || points.contains(id)) points[id].beginning = end;
  }
  const Recordset collected = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(UserID, ''), SUM(COALESCE(CashAmount, 0)) FROM BILLING.tbCashReceipt "
                     "WHERE TransDate = ? AND COALESCE(Status, '') <> 'C' AND COALESCE(CashAmount, 0) <> 0 "
                     "GROUP BY COALESCE(UserID, '')"),
      Params{day});
  for (const db::Row& r : collected.Rows()) {
    const QString id = r.value(0).toString().trimmed();
    if (id.isEmpty()) continue;
    points[id].collection = Currency::fromVariant(r.value(1), true);
  }
  QVector<db::Row> rows;
  for (auto it = points.cbegin(); it != points.cend(); ++it) {
    if (it.key().isEmpty()) continue;
    const Point& p = it.value();
    const QString description = p.description.trimmed().isEmpty() ? it.key() : p.description;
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
        QStringLiteral("SELECT h.COHID, COALESCE(p.Description, h.COHID) AS Description, h.CollectionDate, "
                       "h.BegBalance, h.Collection, h.Deposited, h.EndBalance FROM BILLING.tbCashDepositCOH h "
                       "LEFT JOIN BILLING.tbCashOnHand p ON p.COHID = h.COHID WHERE h.depdate = ? "
                       "ORDER BY h.COHID, h.CollectionDate"),
        Params{day});
    if (!saved.Eof()) return saved;
  }
  return freshCashOnHand(c, day);
}

// A slip's number when the caller gives none: "DS-" and the next of the
// numbers drawn so far (four digits at least).
QString nextSlipNumber(Connection& c) {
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
  for (;; ++next) {
    const QString id = QStringLiteral("DS-%1").arg(next, 4, 10, QChar(u'0'));
    if (!c.Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbCashDepositSlips WHERE DepositSlip = ?"), Params{id})
             .isValid())
      return id;
  }
}

// spCash_Update_DepositSlip_Batch(slip, amount, deposit date, bank, user,
// reference, collection date, row number, collection date): stores one
// slip of the date (the caller has taken the date's slips away). An empty
// slip number draws the next one. Refuses an amount of 0 or less, a bank
// not on file, a slip number another slip holds.
Recordset spCashUpdateDepositSlipBatch(Connection& c, const QVariantList& a) {
  const char* self = "spCash_Update_DepositSlip_Batch";
  QString slip = codeArg(a, 0);
  const Currency amount = moneyOf(self, db::arg(a, 1));
  const QDate day = depositDateArg(self, db::arg(a, 2));
  const QString bank = codeArg(a, 3);
  const QString user = codeArg(a, 4);
  const QString reference = textArg(a, 5);
  const QDate collected = dateOrNull(self, db::arg(a, 6));
  const qint64 row = intOf(self, db::arg(a, 7));
  if (amount <= Currency())
    refuse(self, QStringLiteral("The amount of a deposit slip must be more than zero."));
  bool numeric = false;
  const qint64 bankId = bank.toLongLong(&numeric);
  if (!numeric || !c.Scalar(QStringLiteral("SELECT 1 FROM BANK WHERE BankID = ?"), Params{bankId}).isValid())
    refuse(self, QStringLiteral("Bank %1 does not exist.").arg(quoted(bank)));
  if (slip.isEmpty()) {
    slip = nextSlipNumber(c);
  } else if (c.Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbCashDepositSlips WHERE DepositSlip = ?"), Params{slip})
                 .isValid()) {
    refuse(self, QStringLiteral("Deposit slip %1 is already saved.").arg(quoted(slip)));
  }
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashDepositSlips (DepositSlip, DepositDate, BankID, Amount, UserID, "
                           "RefNum, CollectionDate, Sequence) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            Params{slip, day, bankId, Params::money(amount), user, reference,
                   collected.isValid() ? QVariant(collected) : QVariant(), row});
  return {};
}

// spCash_Update_DepositCOH_Batch(deposit date, COH ID, beginning,
// collection, deposited, ending, collection date): stores one cash-on-hand
// line of the date. A line without a COH ID and without amounts (a blank
// grid row) is accepted and not stored. Refuses amounts that do not add up
// (ending = beginning + collection - deposited), a negative deposit, more
// deposited than the point holds, and a point entered twice for one
// collection date.
Recordset spCashUpdateDepositCOHBatch(Connection& c, const QVariantList& a) {
  const char* self = "spCash_Update_DepositCOH_Batch";
  const QDate day = depositDateArg(self, db::arg(a, 0));
  const QString id = codeArg(a, 1);
  const Currency beginning = moneyOf(self, db::arg(a, 2));
  const Currency collection = moneyOf(self, db::arg(a, 3));
  const Currency deposited = moneyOf(self, db::arg(a, 4));
  const Currency ending = moneyOf(self, db::arg(a, 5));
  QDate collected = dateOrNull(self, db::arg(a, 6));
  if (!collected.isValid()) collected = day;
  if (id.isEmpty()) {
    if (beginning.isZero() && collection.isZero() && deposited.isZero() && ending.isZero()) return {};
    refuse(self, QStringLiteral("A cash-on-hand line with amounts needs its COH ID."));
  }
  const QString name =
      c.Scalar(QStringLiteral("SELECT Description FROM BILLING.tbCashOnHand WHERE COHID = ?"), Params{id}).toString();
  const QString shown = name.trimmed().isEmpty() ? id : name.trimmed();
  if (deposited < Currency())
    refuse(self, QStringLiteral("The deposited amount of %1 cannot be negative.").arg(shown));
  if (ending != beginning + collection - deposited)
    refuse(self, QStringLiteral("The ending balance of %1 is not its beginning balance plus its collection less its "
                                "deposit.")
                     .arg(shown));
  if (ending < Currency())
    refuse(self, QStringLiteral("Deposited amount of %1 is more than its cash on hand.").arg(shown));
  if (c.Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbCashDepositCOH WHERE depdate = ? AND COHID = ? AND "
                              "CollectionDate = ?"),
               Params{day, id, collected})
          .isValid())
    refuse(self, QStringLiteral("Cash on hand %1 of %2 is entered twice.").arg(shown, dates::shownDate(collected)));
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashDepositCOH (depdate, COHID, CollectionDate, BegBalance, "
                           "Collection, Deposited, EndBalance) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            Params{day, id, collected, Params::money(beginning), Params::money(collection), Params::money(deposited),
                   Params::money(ending)});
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
