// The procedures of the other payables and of the beginning payables: the
// account and payee pairs that have open items, the open items of one
// account for one voucher, and the beginning-balance ("BB") lines of a
// voucher.
#include "payables/other/data/OtherPayablesData.h"

#include <QSet>

#include "books/journal/data/JournalBatches.h"
#include "database/ProcedureSupport.h"
#include "payables/data/Payables.h"
#include "platform/db/Bulk.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// An open item is a live document of the AR, CR, JV or CD book whose lines
// credit the account on balance (vwLedgerLines holds the lines of live
// documents only): O is that net credit. The AP book's own lines are the
// other-payables vouchers that settle the items, never items themselves.
// Columns Code, BatchType, BatchNum, BatchDate, O; `where` filters the lines.
QString otherItemsSql(const QString& where) {
  return QStringLiteral(
             "SELECT L.Code, L.Book AS BatchType, L.DocNo AS BatchNum, MIN(L.DocDate) AS BatchDate,"
             " CAST(SUM(L.Credit - L.Debit) AS BIGINT) AS O"
             " FROM vwLedgerLines L WHERE %1 AND L.Book <> 'AP'"
             " GROUP BY L.Code, L.Book, L.DocNo HAVING SUM(L.Credit - L.Debit) > 0")
      .arg(where);
}

}  // namespace

QString otherPayablesOwedAccount(const QList<AccountNet>& journal, Currency amount) {
  QString largest;
  Currency most;
  for (const AccountNet& l : journal) {
    if (!amount.isZero() && l.credit == amount) return l.account.trimmed();
    if (l.credit > most) {
      most = l.credit;
      largest = l.account.trimmed();
    }
  }
  return largest;
}

bool isOtherItemOf(Connection& c, const QString& account, const QString& batchType, const QString& batchNum) {
  // A journal batch is held from here to the caller's commit: its cancel or
  // delete (which locks the row for update) waits for the voucher paying it,
  // or the check below waits for the cancel and sees the batch gone. Two
  // vouchers paying one batch share the hold. SQLite's write transaction
  // already holds the database.
  if (const JournalBook* book = journalBook(batchType); book && c.isPostgres() && c.TransactionLevel() > 0)
    c.Execute(QStringLiteral("SELECT Batch FROM %1 WHERE Batch = ? FOR SHARE").arg(book->Header()),
              Params{batchNum.trimmed()});
  return c.Scalar(QStringLiteral("SELECT 1 FROM (%1) i")
                      .arg(otherItemsSql(QStringLiteral("L.Code = ? AND L.Book = ? AND L.DocNo = ?"))),
                  Params{account.trimmed(), batchType.trimmed(), batchNum.trimmed()})
      .isValid();
}

namespace {

// What the live other-payables vouchers paid on each item of an account:
// columns ACCT, BATCHTYPE, BATCHNUM, Paid; `where` filters APOTHERS (alias o).
QString otherPaidSql(const QString& where) {
  return QStringLiteral(
             "SELECT o.ACCT, o.BATCHTYPE, o.BATCHNUM, CAST(SUM(o.DEBIT) AS BIGINT) AS Paid"
             " FROM APOTHERS o JOIN AP h ON h.Voucher = o.VOUCHER"
             " WHERE h.Cancelled = 0 AND %1 GROUP BY o.ACCT, o.BATCHTYPE, o.BATCHNUM")
      .arg(where);
}

// sp_Load_AcctVend() → Description, Acct, VendorID: each account linked to
// a payee (ACCTCODE.VendorID) that carries an item not fully paid by the
// live other-payables vouchers. Description is the account's title, " - "
// and the payee's name; by description.
Recordset spLoadAcctVend(Connection& c, const QVariantList&) {
  const QString open =
      QStringLiteral("SELECT DISTINCT i.Code FROM (%1) i LEFT JOIN (%2) x"
                     " ON x.ACCT = i.Code AND x.BATCHTYPE = i.BatchType AND x.BATCHNUM = i.BatchNum"
                     " WHERE i.O - COALESCE(x.Paid, 0) <> 0")
          .arg(otherItemsSql(QStringLiteral(
                   "L.Code IN (SELECT Code FROM ACCTCODE WHERE VendorID IS NOT NULL AND VendorID <> '')")),
               otherPaidSql(QStringLiteral("1 = 1")));
  return c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(a.Description, '') || ' - ' || COALESCE(v.Company, '') AS Description,"
                     " a.Code AS Acct, a.VendorID AS VendorID"
                     " FROM ACCTCODE a JOIN VEND v ON v.VendorID = a.VendorID"
                     " WHERE a.Code IN (%1) ORDER BY 1, a.Code")
          .arg(open));
}

// sp_Load_AP_Others(voucher, account) → BatchType, BatchNum, BatchDate, O,
// a, p, B: the open items of the account as the voucher sees them. O is the
// item's net credit, p what this voucher pays on it, a the balance before
// this voucher (O less what the other live vouchers paid) and B = a − p.
// Items with a ≠ 0 or p ≠ 0, by date. Reads only.
Recordset spLoadAPOthers(Connection& c, const QVariantList& args) {
  const QString voucher = codeArg(args, 0);
  const QString account = codeArg(args, 1);
  return c.OpenRecordset(
      QStringLiteral("SELECT i.BatchType, i.BatchNum, i.BatchDate, i.O,"
                     " CAST(i.O - COALESCE(x.Paid, 0) AS BIGINT) AS a, CAST(COALESCE(m.Paid, 0) AS BIGINT) AS p,"
                     " CAST(i.O - COALESCE(x.Paid, 0) - COALESCE(m.Paid, 0) AS BIGINT) AS B"
                     " FROM (%1) i"
                     " LEFT JOIN (%2) x ON x.BATCHTYPE = i.BatchType AND x.BATCHNUM = i.BatchNum"
                     " LEFT JOIN (%3) m ON m.BATCHTYPE = i.BatchType AND m.BATCHNUM = i.BatchNum"
                     " WHERE i.O - COALESCE(x.Paid, 0) <> 0 OR COALESCE(m.Paid, 0) <> 0"
                     " ORDER BY i.BatchDate, i.BatchType, i.BatchNum")
          .arg(otherItemsSql(QStringLiteral("L.Code = ?")),
               otherPaidSql(QStringLiteral("o.ACCT = ? AND o.VOUCHER <> ?")),
               otherPaidSql(QStringLiteral("o.ACCT = ? AND o.VOUCHER = ?"))),
      Params{account, account, voucher, account, voucher});
}

// The voucher a beginning-balance procedure works on: on file and not
// cancelled, its AP row locked until the caller commits.
void requireLiveVoucher(Connection& c, const char* procedure, const QString& voucher) {
  const VoucherState s = lockVoucherHeader(c, voucher);
  if (!s.exists) refuse(procedure, QStringLiteral("Voucher %1 is not on file.").arg(quoted(voucher)));
  if (s.cancelled) refuse(procedure, QStringLiteral("Voucher %1 is cancelled.").arg(quoted(voucher)));
}

// sp_Init_VouchersPayableBegin(voucher, cut-off): removes the voucher's "BB"
// lines dated on or before the cut-off; lines of other sources and later
// "BB" lines stay. Payments dated before the cut-off are not refused: the
// beginning-balance window shows them beside the "BB" lines it saves, so
// that they are not entered twice. Refuses an unknown or cancelled voucher
// and a cut-off that is not a date.
Recordset spInitVouchersPayableBegin(Connection& c, const QVariantList& args) {
  const char* name = "sp_Init_VouchersPayableBegin";
  const QString voucher = codeArg(args, 0);
  const QDate cutOff = dateOrNull(name, db::arg(args, 1));
  if (!cutOff.isValid()) refuse(name, QStringLiteral("The cut-off date is required."));
  requireLiveVoucher(c, name, voucher);
  c.Execute(QStringLiteral("DELETE FROM VouchersPayable WHERE Voucher = ? AND Source = 'BB' AND ReportDate <= ?"),
            Params{voucher, cutOff});
  return {};
}

// The beginning-balance lines of a voucher, written by the procedure (one
// line) and by a window's save (all of them). Every line is checked before
// any is written; `nameLines` adds the line's number to a refusal. A line
// number already held by a "BB" line of the voucher (one dated after the
// cut-off, or one written just before) gives the next free number.
void writeBeginningLines(Connection& c, const char* procedure, const QString& voucher, const QString& account,
                         const QList<BeginningBalanceLine>& lines, bool nameLines) {
  for (const BeginningBalanceLine& l : lines) {
    QString problem;
    if (l.debit.isZero() && l.credit.isZero()) problem = QStringLiteral("A beginning balance line needs an amount");
    else if (l.debit < Currency() || l.credit < Currency()) problem = QStringLiteral("Amounts must not be negative");
    else if (!l.date.isValid()) problem = QStringLiteral("The date of the line is required");
    if (!problem.isEmpty())
      refuse(procedure, nameLines ? QStringLiteral("%1 (line #%2).").arg(problem).arg(l.seqNo) : problem + u'.');
  }
  requireLiveVoucher(c, procedure, voucher);
  if (lines.isEmpty()) return;
  QSet<qint64> held;
  qint64 top = 0;
  for (auto rs = c.OpenRecordset(
           QStringLiteral("SELECT SeqNo FROM VouchersPayable WHERE Voucher = ? AND Source = 'BB'"), Params{voucher});
       !rs.Eof(); rs.MoveNext()) {
    const qint64 seq = rs.Value(0).toLongLong();
    held.insert(seq);
    top = qMax(top, seq);
  }
  QList<QVariantList> rows;
  rows.reserve(lines.size());
  for (const BeginningBalanceLine& l : lines) {
    const qint64 seq = held.contains(l.seqNo) ? top + 1 : l.seqNo;
    held.insert(seq);
    top = qMax(top, seq);
    rows << QVariantList{voucher, l.date, QStringLiteral("BB"), seq, QStringLiteral(""), l.particulars,
                         Params::money(l.debit), Params::money(l.credit), account};
  }
  db::insertRows(c, QStringLiteral("VouchersPayable"),
                 QStringLiteral("Voucher, ReportDate, Source, SeqNo, Document, Particulars, Debit, Credit, Acct")
                     .split(QStringLiteral(", ")),
                 rows);
}

// sp_Insert_VouchersPayableBegin(voucher, line number, debit, credit,
// account, date, particulars): one "BB" line. The line number is the
// caller's (its grid row); when a "BB" line dated after the cut-off still
// holds it, the line takes the next free number. Refuses both amounts zero,
// a negative amount, an unknown or cancelled voucher and a date that cannot
// be read.
Recordset spInsertVouchersPayableBegin(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_VouchersPayableBegin";
  BeginningBalanceLine l;
  const QString voucher = codeArg(args, 0);
  l.seqNo = intOf(name, db::arg(args, 1));
  l.debit = moneyOf(name, db::arg(args, 2));
  l.credit = moneyOf(name, db::arg(args, 3));
  const QString account = codeArg(args, 4);
  l.date = dateOrNull(name, db::arg(args, 5));
  l.particulars = textArg(args, 6);
  writeBeginningLines(c, name, voucher, account, {l}, false);
  return {};
}

}  // namespace

void insertBeginningLines(Connection& c, const QString& voucher, const QString& account,
                          const QList<BeginningBalanceLine>& lines) {
  writeBeginningLines(c, "sp_Insert_VouchersPayableBegin", voucher.trimmed(), account.trimmed(), lines, true);
}

namespace {

// A journal batch whose lines are items a live other-payables voucher pays
// stays: cancelled or deleted, the voucher would settle what the books no
// longer owe.
QString keepItemsVouchersPay(Connection& c, const JournalBook& book, const BatchState& s) {
  const Recordset paid = c.OpenRecordset(QStringLiteral("SELECT o.VOUCHER FROM APOTHERS o JOIN AP h ON h.Voucher = o.VOUCHER "
                                                        "WHERE o.BATCHTYPE = ? AND TRIM(o.BATCHNUM) = ? AND "
                                                        "COALESCE(h.Cancelled, 0) = 0 ORDER BY o.VOUCHER"),
                                         Params{book.Code(), s.batch.trimmed()});
  if (paid.Eof()) return {};
  return QStringLiteral("Batch %1 is an item that other-payables voucher %2 pays: cancel the voucher before the batch.")
      .arg(s.batch.trimmed(), paid.Text(0).trimmed());
}

}  // namespace

void registerOtherPayablesProcedures() {
  addBatchRemoval(QStringLiteral("other payables' items"), keepItemsVouchersPay);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_AcctVend"), spLoadAcctVend,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_AP_Others"), spLoadAPOthers,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Init_VouchersPayableBegin"), spInitVouchersPayableBegin,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_VouchersPayableBegin"), spInsertVouchersPayableBegin,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
