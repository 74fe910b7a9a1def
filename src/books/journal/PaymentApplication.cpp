/*
 * Reads what a journal batch carries on payables accounts and which payments it has stored, works
 * out where a voucher stands, and replaces the batch's payments in one transaction. The entry
 * loads the batch's version, amount and payments first and hands them back with the save, which
 * reads them again under the batch's lock and refuses on a difference. The save then stores the
 * listed payments one by one and puts the rest, per account, on the batch's own voucher.
 */
#include "books/journal/PaymentApplication.h"

#include <QStringList>

#include "app/module1.h"
#include "books/journal/data/JournalBatches.h"
#include "database/Periods.h"
#include "payables/data/VoucherBalances.h"

namespace orv::books::journal {

namespace {

const QString kApply = QStringLiteral("APPLY");

const database::JournalBook& jvBook() { return *database::journalBook(QStringLiteral("JV")); }

// Holds a voucher until the save's transaction ends (PostgreSQL; SQLite's
// write transaction already holds the database).
void lockVoucherRow(db::Connection& c, const QString& voucher) {
  if (!c.isPostgres()) return;
  // Looks in AP first and in Vouchers when AP has no row, the order positionOf reads them in, so
  // the row locked is the one the balance comes from. A voucher in neither locks nothing and is
  // refused later by the save.
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ? FOR UPDATE"), db::Params{voucher}).isValid())
    c.Scalar(QStringLiteral("SELECT 1 FROM Vouchers WHERE Voucher = ? FOR UPDATE"), db::Params{voucher});
}

}  // namespace

QString ownVoucher(const QString& batch) { return database::ownVoucher(jvBook(), batch); }

// Debits count positive: 500 debit and 200 credit on one account give 300. An account that nets to
// zero is left out, and a batch without payables lines gives an empty map.
QMap<QString, Currency> payablesByAccount(db::Connection& c, const QString& batch) {
  QMap<QString, Currency> out;
  for (auto rs = c.OpenRecordset(
           QStringLiteral("SELECT d.Code, CAST(SUM(COALESCE(d.Debit, 0) - COALESCE(d.Credit, 0)) AS BIGINT) FROM JVDT d "
                          "WHERE d.Batch = ? AND d.Code IN (SELECT s.APAcct FROM SYS s WHERE s.SysID = 1 "
                          "UNION SELECT s.apnontrade FROM SYS s WHERE s.SysID = 1 UNION SELECT t.APAcct FROM APTYPE t "
                          "UNION SELECT a.Acct FROM AP a) GROUP BY d.Code ORDER BY d.Code"),
           db::Params{batch});
       !rs.Eof(); rs.MoveNext())
    if (!rs.Money(1).isZero()) out[rs.Text(0).trimmed()] += rs.Money(1);
  return out;
}

Currency payablesOf(db::Connection& c, const QString& batch) {
  Currency total;
  for (const Currency& amount : payablesByAccount(c, batch)) total += amount;
  return total;
}

// Sorting by all three columns makes equal rows give equal text whatever order they are stored in.
// A batch without payments gives an empty text.
QString applicationOf(db::Connection& c, const QString& batch) {
  QStringList out;
  auto rs = c.OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV' "
                                           "ORDER BY APVoucher, Amount, ACCT"),
                            db::Params{batch});
  for (; !rs.Eof(); rs.MoveNext())
    out << rs.Text(0).toUpper() + QLatin1Char('=') + rs.Money(1).toString() + QLatin1Char('@') + rs.Text(2).toUpper();
  return out.join(u';');
}

// Nothing here leaves a batch's own links out of the paid amount, so the save asks after
// sp_Init_APCDB has run. A voucher on neither table comes back with found false and zero amounts.
Position positionOf(db::Connection& c, const QString& voucher) {
  Position p;
  auto ap = c.OpenRecordset(
      QStringLiteral("SELECT a.Trade AS Trade, %1 AS Opening, %2 AS Paid, %3 AS Account FROM AP a WHERE a.Voucher = ?")
          .arg(database::openingSql(QStringLiteral("a")), database::paidSql(QStringLiteral("a.Voucher")),
               database::voucherAccountSql(QStringLiteral("a"))),
      db::Params{voucher});
  if (!ap.Eof()) {
    p.found = true;
    p.trade = ap.Int(0) != 0;
    p.opening = ap.Money(1);
    p.paid = ap.Money(2);
    p.account = ap.Text(3).trimmed();
    return p;
  }
  // Splits the voucher's links in two: the making document's link, negated, is the opening, the
  // others are payments. A making link of -500 and a payment of 200 give opening 500, paid 200,
  // balance 300.
  const QString creating = QStringLiteral("p.CVSeries = v.Source AND p.CVNo = v.DocNum");
  auto reg = c.OpenRecordset(QStringLiteral("SELECT -%1 AS Opening, %2 AS Paid FROM Vouchers v WHERE v.Voucher = ?")
                                 .arg(database::paidSql(QStringLiteral("v.Voucher"), creating),
                                      database::paidSql(QStringLiteral("v.Voucher"), QStringLiteral("NOT (") + creating + u')')),
                             db::Params{voucher});
  if (!reg.Eof()) {
    p.found = true;
    p.trade = true;  // registry vouchers are carried on the trade account
    p.account = app::APAcct.trimmed();
    p.opening = reg.Money(0);
    p.paid = reg.Money(1);
  }
  return p;
}

void saveApplication(db::Connection& c, const ApplicationEntry& e) {
  const QString& batch = e.batch;
  // Each refusal below is thrown before the commit, so the links already replaced are undone with
  // it.
  db::Transaction t(c);
  // The batch first, then its vouchers in voucher order: two saves lock
  // in the same order and never wait on each other crosswise.
  const database::BatchState header = database::lockBatch(c, jvBook(), batch);
  if (!header.exists || header.cancelled || header.rowVersion != e.rowVersion ||
      payablesOf(c, batch) != e.payablesAmount || applicationOf(c, batch) != e.application)
    throw PaymentRefusal{QStringLiteral("Batch %1 was changed by another user. Load it again.").arg(batch)};
  if (!database::isMonthOpen(c, QStringLiteral("JV"), header.period))
    throw PaymentRefusal{QStringLiteral("The month of this batch is already closed.")};
  QStringList order;
  for (const ApplicationLine& l : e.lines) order << l.voucher.toUpper();
  order.sort();
  order.removeDuplicates();
  for (const QString& v : order) lockVoucherRow(c, v);

  // "APPLY": a posted batch may be applied; it keeps its lines. Each voucher
  // is paid on its own payables account; what the vouchers leave of the
  // batch's amount on an account goes to the batch's own voucher there.
  c.Call(QStringLiteral("sp_Init_APCDB"), {batch, QStringLiteral("JV"), kApply});
  QMap<QString, Currency> left = payablesByAccount(c, batch);
  for (const ApplicationLine& l : e.lines) {
    const Position p = positionOf(c, l.voucher);
    if (!p.found) throw PaymentRefusal{QStringLiteral("APV %1 is not on file.").arg(l.voucher)};
    // With opening 500 and paid 200, a line may run from -200 to 300.
    if (l.amount > Currency() && l.amount > p.balance())
      throw PaymentRefusal{QStringLiteral("The amount to pay on APV %1 is more than its balance.").arg(l.voucher)};
    if (l.amount < Currency() && -l.amount > p.paid)
      throw PaymentRefusal{QStringLiteral("The amount to pay on APV %1 is more than what was paid on it.").arg(l.voucher)};
    // Stored before the next line is checked, so a voucher listed twice is measured against what
    // its first line left.
    c.Call(QStringLiteral("sp_Insert_APCDB"),
           {l.voucher, batch, QVariant::fromValue(l.amount), p.account, QStringLiteral("JV"), 0, kApply});
    // An account the batch has no lines on starts at zero here and goes negative. With 1000 on A,
    // paying 700 on A and 100 on B leaves 300 on A and -100 on B for the own voucher, so the links
    // still add up to 1000.
    left[p.account] -= l.amount;
  }
  bool own = false;
  for (auto it = left.cbegin(); it != left.cend(); ++it) {
    if (it.value().isZero()) continue;
    c.Call(QStringLiteral("sp_Insert_APCDB"),
           {ownVoucher(batch), batch, QVariant::fromValue(it.value()), it.key(), QStringLiteral("JV"), 0, kApply});
    own = true;
  }
  // The own voucher is registered when it took at least one remainder; a batch applied in full
  // needs none.
  if (own)
    c.Call(QStringLiteral("sp_Insert_Vouchers"), {ownVoucher(batch), QStringLiteral("JV"), batch, QString(),
                                                  e.batchDate.isValid() ? QVariant(e.batchDate) : QVariant()});
  t.commit();
}

}  // namespace orv::books::journal
