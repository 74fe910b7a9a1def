// The journal books (JV, AR, CR): a batch's lines for the entry form, the
// batch headers and JV printed numbers, the writing of a batch's lines with
// their payables links and daily lines, and the cancel (JV) or delete (AR,
// CR) of a batch.
//
// Every writer locks the batch header first and refuses a closed month of
// the book, the batch's stored period and its new one alike (Periods.h).
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <QMap>

#include "database/BankLines.h"
#include "database/PayablesLines.h"
#include "bank/data/CheckStates.h"
#include "books/journal/data/JournalBatches.h"
#include "books/journal/data/JournalSave.h"
#include "payables/data/Payables.h"
#include "database/Periods.h"
#include "database/ProcedureSupport.h"
#include "books/journal/data/JournalData.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Bulk.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::database {

namespace {
const JournalBook kBooks[] = {{"JV", "JV", "JVDT", ""}, {"AR", "AR", "ARDT", "tbDailyCharges"},
                              {"CR", "CRB", "CRBDT", "tbDailyCollection"}};
}  // namespace

const JournalBook* journalBook(const QString& code) {
  QString c = code.trimmed().toUpper();
  if (c == QLatin1String("CRB")) c = QStringLiteral("CR");
  for (const JournalBook& b : kBooks)
    if (c == QLatin1String(b.code)) return &b;
  return nullptr;
}

BatchState lockBatch(db::Connection& c, const JournalBook& book, const QString& batch) {
  const QString number = batch.trimmed();
  if (c.isPostgres() && c.TransactionLevel() > 0)
    c.Execute(QStringLiteral("SELECT Batch FROM %1 WHERE Batch = ? FOR UPDATE").arg(book.Header()), db::Params{number});
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Batch, Period, BatchDate, Posted, Cancelled, RowVersion FROM %1 WHERE Batch = ?")
          .arg(book.Header()),
      db::Params{number});
  BatchState s;
  if (rs.Eof()) return s;
  s.exists = true;
  s.batch = rs.Text(0);
  s.period = rs.Text(1);
  s.batchDate = rs.Value(2).toDate();
  s.posted = rs.Value(3).toInt() != 0;
  s.cancelled = rs.Value(4).toInt() != 0;
  s.rowVersion = rs.Value(5).toLongLong();
  return s;
}

namespace {
QList<QPair<QString, BatchRemoval>>& batchRemovals() {
  static QList<QPair<QString, BatchRemoval>> removals;
  return removals;
}
}  // namespace

void addBatchRemoval(const QString& name, BatchRemoval removal) {
  for (auto& r : batchRemovals())
    if (r.first == name) {
      r.second = removal;
      return;
    }
  batchRemovals().append({name, removal});
}

namespace {
QList<BatchRemovalLock>& batchRemovalLocks() {
  static QList<BatchRemovalLock> locks;
  return locks;
}
}  // namespace

void addBatchRemovalLock(BatchRemovalLock lock) {
  if (!batchRemovalLocks().contains(lock)) batchRemovalLocks().append(lock);
}

void lockForBatchRemoval(db::Connection& c, const JournalBook& book, const QString& batch) {
  for (BatchRemovalLock lock : batchRemovalLocks()) lock(c, book, batch);
}

Currency moneyArg(const char* procedure, const QVariant& v) { return moneyOf(procedure, v); }

QDate dateArg(const char* procedure, const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return {};
  const QDate d = dates::parseDate(t);
  if (!d.isValid()) refuse(procedure, QStringLiteral("%1 is not a date.").arg(quoted(t)));
  return d;
}

namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

const JournalBook& bookArg(const char* procedure, const QVariant& v) {
  const JournalBook* b = journalBook(v.toString());
  if (!b) refuse(procedure, QStringLiteral("%1 is not a journal book.").arg(quoted(v.toString().trimmed())));
  return *b;
}

// sp_Load_BatchDT(book, batch) → Code, Dept, Description, Voucher, SubCode,
// Debit, Credit, one row per line in line order. Voucher is the one the
// line was saved with, else the voucher its payables link pays; '' for none.
// Read only.
Recordset spLoadBatchDT(Connection& c, const QVariantList& args) {
  const JournalBook& book = bookArg("sp_Load_BatchDT", arg(args, 0));
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT d.Code AS Code, d.Dept AS Dept, d.Description AS Description,"
                     " COALESCE(NULLIF(d.Voucher, ''), (SELECT MIN(l.APVoucher) FROM APCDB l WHERE l.CVNo = d.Batch"
                     " AND l.CVSeries = ? AND l.SeqNo = d.SeqNo), '') AS Voucher,"
                     " COALESCE(d.SubCode, '') AS SubCode, d.Debit AS Debit, d.Credit AS Credit"
                     " FROM %1 d WHERE d.Batch = ? ORDER BY d.SeqNo")
          .arg(book.Detail()),
      Params{book.Code(), arg(args, 1).toString().trimmed()});
  QVector<db::Row> rows = rs.Rows();
  for (db::Row& r : rows)
    for (int i : {5, 6})
      if (!r[i].isNull()) r[i] = QVariant::fromValue(Currency::fromVariant(r[i], true));
  return Recordset(rs.FieldNames(), rows);
}

// sp_Insert_JV, sp_Insert_AR, sp_Insert_CRB (batch, date, type, credits,
// debits, total, period, particulars, user): one header row per batch. A new
// row is unposted and not cancelled, entered now, version 1; an edited one
// keeps its entry time and marks and goes up one version, so that a save of
// a batch read at an older version can tell that someone changed it.
// Refuses: no batch number or date; a period that is not the date's month;
// debits that differ from credits; a posted or cancelled batch; a closed
// month of the book, the stored period and the new one.
Recordset insertHeader(Connection& c, const QVariantList& args, const char* name, const JournalBook& book) {
  const QString batch = arg(args, 0).toString().trimmed();
  const QDate date = dateArg(name, arg(args, 1));
  if (batch.isEmpty()) refuse(name, QStringLiteral("The batch number is required."));
  if (!date.isValid()) refuse(name, QStringLiteral("The batch date is required."));
  const QString period = arg(args, 6).toString().trimmed();
  if (period != dates::period(date))
    refuse(name, QStringLiteral("Period %1 is not the month of the batch date.").arg(quoted(period)));
  const Currency credits = moneyArg(name, arg(args, 3));
  const Currency debits = moneyArg(name, arg(args, 4));
  const Currency total = moneyArg(name, arg(args, 5));
  if (debits != credits) refuse(name, QStringLiteral("Debit Total must be equal to Credit Total"));
  const BatchState old = lockBatch(c, book, batch);
  if (old.posted) refuse(name, QStringLiteral("Batch %1 is posted.").arg(quoted(batch)));
  if (old.cancelled) refuse(name, QStringLiteral("Batch %1 is cancelled.").arg(quoted(batch)));
  requireOpenMonths(c, QString::fromLatin1(name), book.Code(), old.period, period);
  Params values{date,
                arg(args, 2).toString().trimmed(),
                Params::money(credits),
                Params::money(debits),
                Params::money(total),
                period,
                arg(args, 7).toString(),
                arg(args, 8).toString().trimmed(),
                batch};
  if (!old.exists) {
    values.add(runtime::now());
    c.Execute(QStringLiteral("INSERT INTO %1 (BatchDate, BatchType, Credits, Debits, Total, Period, Particular, "
                             "Encoder, Batch, TransDate, Posted, Cancelled, RowVersion) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1)")
                  .arg(book.Header()),
              values);
  } else {
    c.Execute(QStringLiteral("UPDATE %1 SET BatchDate = ?, BatchType = ?, Credits = ?, Debits = ?, Total = ?, "
                             "Period = ?, Particular = ?, Encoder = ?, RowVersion = RowVersion + 1 WHERE Batch = ?")
                  .arg(book.Header()),
              values);
  }
  return {};
}
Recordset spInsertJV(Connection& c, const QVariantList& a) { return insertHeader(c, a, "sp_Insert_JV", kBooks[0]); }
Recordset spInsertAR(Connection& c, const QVariantList& a) { return insertHeader(c, a, "sp_Insert_AR", kBooks[1]); }
Recordset spInsertCRB(Connection& c, const QVariantList& a) { return insertHeader(c, a, "sp_Insert_CRB", kBooks[2]); }

// sp_Insert_JV2(batch, printed number, division, year, month, series): the
// printed number of a JV batch, one row per batch. A printed number once
// stored stays (a re-save never renumbers a batch); an empty one is
// replaced. Refuses a batch without a header, a posted or cancelled one, a
// closed month, and a printed number another batch carries.
Recordset spInsertJV2(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_JV2";
  const QString batch = arg(args, 0).toString().trimmed();
  const QString printed = arg(args, 1).toString().trimmed();
  const BatchState s = lockBatch(c, kBooks[0], batch);
  if (!s.exists) refuse(name, QStringLiteral("Batch %1 has no header.").arg(quoted(batch)));
  if (s.posted) refuse(name, QStringLiteral("Batch %1 is posted.").arg(quoted(batch)));
  if (s.cancelled) refuse(name, QStringLiteral("Batch %1 is cancelled.").arg(quoted(batch)));
  requireOpenMonth(c, QString::fromLatin1(name), QStringLiteral("JV"), s.period);
  if (!printed.isEmpty() &&
      c.Scalar(QStringLiteral("SELECT 1 FROM JV2 WHERE PrintJVBatch = ? AND Batch <> ?"), Params{printed, batch})
          .isValid())
    refuse(name, QStringLiteral("The printed number %1 belongs to another batch.").arg(quoted(printed)));
  const auto stored = c.OpenRecordset(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), Params{batch});
  const Params values{printed, arg(args, 2).toString().trimmed(), arg(args, 3).toString().trimmed(),
                      arg(args, 4).toString().trimmed(), arg(args, 5).toString().trimmed(), batch};
  if (stored.Eof())
    c.Execute(QStringLiteral("INSERT INTO JV2 (PrintJVBatch, Division, JVYear, JVMonth, JVSeries, Batch) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              values);
  else if (stored.Text(0).trimmed().isEmpty())
    c.Execute(QStringLiteral("UPDATE JV2 SET PrintJVBatch = ?, Division = ?, JVYear = ?, JVMonth = ?, JVSeries = ? "
                             "WHERE Batch = ?"),
              values);
  return {};
}

// A cashiers' bank deposit (a CR batch of type 12 whose date has deposit
// slips in the billing database) is changed only where its slips and
// drawer lines are kept with it, in the Bank Deposit window: deleting the
// batch alone would leave the slips deposited and the drawers short, and
// the date's lines are what later dates' drawers begin from. (The deposit's
// own save of a date without slips takes its slips away first, then its
// batch.)
void refuseDepositBatch(Connection& c, const char* name, const JournalBook& book, const QString& batch,
                        const QDate& date) {
  if (QLatin1String(book.code) != QLatin1String("CR") || !date.isValid()) return;
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM CRB h WHERE h.Batch = ? AND h.BatchType = '12' AND "
                               "EXISTS (SELECT 1 FROM BILLING.tbCashDepositSlips s WHERE s.DepositDate = ?)"),
                Params{batch, date})
           .isValid())
    return;
  refuse(name, QStringLiteral("Batch %1 is the bank deposit of %2: change or empty that deposit in the Bank Deposit "
                              "window (saving it without slips takes its batch away).")
                   .arg(batch, dates::shownDate(date)));
}

// sp_Cancel_Batch(book, batch[, clerk]) for the JV book,
// sp_Delete_Batch(book, batch[, clerk]) for the AR and CR books (the clerk
// who removes it, for the registered removals). Either takes the batch's payables links and its
// own registry voucher away with it: a cancelled or deleted batch pays
// nothing. A JV batch keeps its lines and printed number, marked cancelled
// (a voucher it adjusted is freed);
// an AR or CR batch loses its lines, header and daily lines, and the
// hospital transactions taken into it (its book and number) are freed.
// Refuses: a batch not on file, cancelled or posted; a closed month; a batch
// whose own voucher another live document pays; a JV batch that a check
// stands voided by (the void is taken back from the checks' side); a CR
// batch that is a cashiers' bank deposit (refuseDepositBatch); what a
// registered batch removal (addBatchRemoval) refuses.
Recordset removeBatch(Connection& c, const QVariantList& args, const char* name, bool cancel) {
  const JournalBook& book = bookArg(name, arg(args, 0));
  const QString batch = arg(args, 1).toString().trimmed();
  const bool jv = QLatin1String(book.code) == QLatin1String("JV");
  if (jv != cancel)
    refuse(name, cancel ? QStringLiteral("Only JV batches are cancelled.")
                          : QStringLiteral("JV batches are cancelled, not deleted."));
  lockForBatchRemoval(c, book, batch);
  BatchState s = lockBatch(c, book, batch);
  s.removedBy = arg(args, 2).toString().trimmed();
  if (!s.exists || s.cancelled) refuse(name, QStringLiteral("Batch %1 is not on file.").arg(quoted(batch)));
  if (s.posted) refuse(name, QStringLiteral("Batch %1 is posted.").arg(quoted(batch)));
  requireOpenMonth(c, QString::fromLatin1(name), book.Code(), s.period);
  if (cancel) {
    const QString printed = db::Recordset::textOf(
        c.Scalar(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), Params{batch})).trimmed();
    const QString voided = bank::adjustedCheckCancelRefusal(c, book.Code(), batch, printed);
    if (!voided.isEmpty()) refuse(name, voided);
  }
  if (!cancel) refuseDepositBatch(c, name, book, batch, s.batchDate);
  const QString own = ownVoucher(book, batch);
  const QString payer = ownVoucherPayer(c, book, batch);
  if (!payer.isEmpty())
    refuse(name, QStringLiteral("Batch %1 cannot be %2: its voucher %3 is paid by %4.")
                       .arg(batch, cancel ? QStringLiteral("cancelled") : QStringLiteral("deleted"), own, payer));
  // What other subsystems keep of the batch goes with it, or refuses it.
  for (const auto& r : batchRemovals())
    if (const QString refusal = r.second(c, book, s); !refusal.isEmpty()) refuse(name, refusal);
  c.Execute(QStringLiteral("DELETE FROM APCDB WHERE CVNo = ? AND CVSeries = ?"), Params{batch, book.Code()});
  c.Execute(QStringLiteral("DELETE FROM Vouchers WHERE Voucher = ? AND DocNum = ?"), Params{own, batch});
  if (cancel) {
    c.Execute(QStringLiteral("UPDATE JV SET Cancelled = 1, RowVersion = RowVersion + 1 WHERE Batch = ?"),
              Params{batch});
    // A batch that adjusted a voucher frees it: the voucher is open again.
    c.Execute(QStringLiteral("UPDATE AP SET BATCH = NULL, Date_Adjusted = NULL, RowVersion = RowVersion + 1 "
                             "WHERE BATCH = ?"),
              Params{batch});
    return {};
  }
  for (const QString& table : {book.Detail(), book.Header(), book.Daily()})
    c.Execute(QStringLiteral("DELETE FROM %1 WHERE Batch = ?").arg(table), Params{batch});
  c.Execute(QStringLiteral("UPDATE tbAcctgLink SET BATCHNO = NULL, STATUS = NULL WHERE BATCHNO = ? AND BookCode = ?"),
            Params{batch, book.Code()});
  return {};
}
Recordset spCancelBatch(Connection& c, const QVariantList& a) { return removeBatch(c, a, "sp_Cancel_Batch", true); }
Recordset spDeleteBatch(Connection& c, const QVariantList& a) { return removeBatch(c, a, "sp_Delete_Batch", false); }

}  // namespace


// The first live document other than the batch itself that pays the batch's
// own voucher, as "<series> <number>"; '' when none does.
QString ownVoucherPayer(db::Connection& c, const JournalBook& book, const QString& batch) {
  const auto payer = c.OpenRecordset(
      QStringLiteral("SELECT p.CVSeries, p.CVNo FROM APCDB p WHERE p.APVoucher = ? AND NOT (p.CVSeries = ? AND "
                     "p.CVNo = ?) AND %1 ORDER BY p.CVSeries, p.CVNo")
          .arg(liveLinkSql(QStringLiteral("p"))),
      db::Params{ownVoucher(book, batch), book.Code(), batch});
  return payer.Eof() ? QString() : payer.Text(0) + u' ' + payer.Text(1);
}

BatchTotals writeBatchLines(Connection& c, const BatchLines& b) {
  const char* name = "writeBatchLines";
  const JournalBook& book = *b.book;
  const QString batch = b.batch.trimmed();
  const QString period = dates::period(b.batchDate);
  const QString own = ownVoucher(book, batch);
  const QVariant date = b.batchDate.isValid() ? QVariant(b.batchDate) : QVariant();
  if (batch.isEmpty()) refuse(name, QStringLiteral("The batch number is required."));

  // The vouchers this batch pays, locked in voucher order, so that two saves
  // paying the same vouchers never wait on each other crosswise.
  QMap<QString, bool> vouchers;
  for (const BatchLine& l : b.lines)
    if (!b.keepLinks && l.isPayables && !l.voucher.trimmed().isEmpty() &&
        l.voucher.trimmed().compare(own, Qt::CaseInsensitive))
      vouchers.insert(l.voucher.trimmed().toUpper(), true);
  lockVouchersInOrder(c, vouchers.keys());

  // Kept links: the stored lines on payables accounts, whose voucher, payee
  // and links pass to the new line of the same account and amount.
  struct Kept {
    QString code;
    Currency net;
    QString voucher, subCode;
    int seq;
    bool taken = false;
  };
  QList<Kept> kept;
  if (b.keepLinks)
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT SeqNo, Code, Debit, Credit, Voucher, SubCode FROM %1 WHERE "
                                                 "Batch = ? AND Code IN (%2) ORDER BY SeqNo")
                                      .arg(book.Detail(), payablesLineAccountsSql()),
                                  Params{batch});
         !r.Eof(); r.MoveNext())
      kept << Kept{r.Text(1).trimmed(), r.Money(2).round2() - r.Money(3).round2(), r.Text(4).trimmed(),
                   r.Text(5).trimmed(), int(r.Int(0))};
  QList<std::pair<int, int>> renumbered;  // a kept line's number before and now

  c.Execute(QStringLiteral("DELETE FROM %1 WHERE Batch = ?").arg(book.Detail()), Params{batch});
  if (!b.keepLinks) c.Call(QStringLiteral("sp_Init_APCDB"), {batch, book.Code()});
  // The lines first, then their payables links: the batch's own voucher
  // takes its payee from the stored lines.
  struct Link {
    QString voucher;
    Currency amount;
    QString code;
    int seq;
    bool own;
  };
  QList<QVariantList> lineRows;
  QList<Link> links;
  int seq = 0;
  for (const BatchLine& l : b.lines) {
    if (l.code.trimmed().isEmpty()) continue;
    ++seq;
    QString voucher = l.voucher.trimmed(), subCode = l.subCode.trimmed();
    if (b.keepLinks) {
      voucher.clear();
      for (Kept& k : kept)
        if (!k.taken && k.code.compare(l.code.trimmed(), Qt::CaseInsensitive) == 0 &&
            k.net == l.debit.round2() - l.credit.round2()) {
          k.taken = true;
          voucher = k.voucher;
          subCode = k.subCode;
          if (k.seq != seq) renumbered << std::pair{k.seq, seq};
          break;
        }
      lineRows << QVariantList{batch, period, l.code.trimmed(), l.dept.trimmed(), date, l.description.trimmed(),
                               Params::money(l.debit.round2()), Params::money(l.credit.round2()), subCode, voucher, seq};
      continue;
    }
    const bool isOwn = l.isPayables && (voucher.isEmpty() || voucher.compare(own, Qt::CaseInsensitive) == 0);
    if (isOwn) voucher = own;
    if (!l.isPayables) voucher.clear();
    lineRows << QVariantList{batch, period, l.code.trimmed(), l.dept.trimmed(), date, l.description.trimmed(),
                             Params::money(l.debit.round2()), Params::money(l.credit.round2()),
                             subCode, voucher, seq};
    if (l.isPayables) links << Link{voucher, l.debit.round2() - l.credit.round2(), l.code.trimmed(), seq, isOwn};
  }
  db::insertRows(c, book.Detail(),
                 QStringLiteral("Batch, Period, Code, Dept, BatchDate, Description, Debit, Credit, SubCode, Voucher, "
                                "SeqNo")
                     .split(QStringLiteral(", ")),
                 lineRows);
  noteBankLines(c, book.Code(), {batch});
  // Kept links follow their lines' new numbers (through negative numbers,
  // so that no two links share one on the way).
  for (const auto& [was, now] : renumbered)
    c.Execute(QStringLiteral("UPDATE APCDB SET SeqNo = ? WHERE CVNo = ? AND CVSeries = ? AND SeqNo = ?"),
              Params{-now, batch, book.Code(), was});
  if (!renumbered.isEmpty())
    c.Execute(QStringLiteral("UPDATE APCDB SET SeqNo = -SeqNo WHERE CVNo = ? AND CVSeries = ? AND SeqNo < 0"),
              Params{batch, book.Code()});
  bool ownUsed = b.keepLinks;
  for (const Link& l : links) {
    c.Call(QStringLiteral("sp_Insert_APCDB"), {l.voucher, batch, Params::money(l.amount), l.code, book.Code(), l.seq});
    if (l.own && !ownUsed) {
      c.Call(QStringLiteral("sp_Insert_Vouchers"), {own, QStringLiteral("JV"), batch, QString(), date});
      ownUsed = true;
    }
  }
  if (!ownUsed) {
    // The batch no longer makes a voucher of its own: one that another
    // document pays must stay.
    const QString payer = ownVoucherPayer(c, book, batch);
    if (!payer.isEmpty())
      refuse(name, QStringLiteral("Batch %1 must keep its voucher %2: it is paid by %3.").arg(batch, own, payer));
    c.Execute(QStringLiteral("DELETE FROM Vouchers WHERE Voucher = ? AND DocNum = ?"), Params{own, batch});
  }

  // The AR and CR books' daily lines: one per line, on the side of its net.
  if (*book.daily) {
    c.Execute(QStringLiteral("DELETE FROM %1 WHERE Batch = ?").arg(book.Daily()), Params{batch});
    QList<QVariantList> dailyRows;
    QHash<QString, QString> groups;  // account code → its GL group, looked up once
    for (const BatchLine& l : b.lines) {
      const QString code = l.code.trimmed();
      if (code.isEmpty()) continue;
      auto group = groups.find(code);
      if (group == groups.end())
        group = groups.insert(code, c.Scalar(QStringLiteral("SELECT COALESCE(GLGroup, '') FROM ACCTCODE WHERE Code = ?"),
                                             Params{code})
                                        .toString());
      const Currency a = l.debit.round2() - l.credit.round2();
      const bool debit = a > Currency();
      const QString side = debit ? QStringLiteral("D") : QStringLiteral("C");
      dailyRows << QVariantList{batch, own, period, code, date, date, side, side, debit ? code : QString(),
                                debit ? QString() : code, Params::money(debit ? a : -a), group.value()};
    }
    db::insertRows(c, book.Daily(),
                   QStringLiteral("Batch, RefNum, Period, Code, DatePosted, TransDate, Side, DRCR, DrCode, CrCode, "
                                  "Amount, GLGroup")
                       .split(QStringLiteral(", ")),
                   dailyRows);
  }

  // The stored lines decide: they must balance to the ten-thousandth.
  const auto sums = c.OpenRecordset(
      QStringLiteral("SELECT CAST(COALESCE(SUM(Debit), 0) AS BIGINT), CAST(COALESCE(SUM(Credit), 0) AS BIGINT) "
                     "FROM %1 WHERE Batch = ?")
          .arg(book.Detail()),
      Params{batch});
  BatchTotals t{Currency::fromVariant(sums.Value(0), true), Currency::fromVariant(sums.Value(1), true)};
  if (t.debits != t.credits) refuse(name, QStringLiteral("Debit Total must be equal to Credit Total "));
  return t;
}

void registerJournalProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_BatchDT"), spLoadBatchDT,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_JV"), spInsertJV,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_AR"), spInsertAR,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_CRB"), spInsertCRB,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_JV2"), spInsertJV2,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Cancel_Batch"), spCancelBatch);
  db::ProcedureRegistry::add(QStringLiteral("sp_Delete_Batch"), spDeleteBatch);
}

}  // namespace orv::database
