// The month closings into GL, the reopening of a book's month, the posting of
// a month's beginning balances, and the trial balance read from the balances.
//
// Rules:
// - A closing replaces the whole book-month in GL: the lines of the month's
//   live documents (cancelled ones are out, whatever Posted says), one GL row
//   each, or a single zero row when the book has no line in the month, so
//   that an empty month counts as closed too. A re-run gives the same rows.
//   GLClosedMonth names the book-months so closed, until they are reopened.
// - Proofs before commit: every line with an amount names a posting account
//   on file, every document balances, the rows written balance, and the
//   ledger still balances through the month. A failed proof refuses the
//   whole closing and leaves GL as it was.
// - The month lock keeps a clerk's save and the closing apart: a save either
//   commits before the closing reads the month or is refused after it.
// - A closing, a reopening or a posting of beginning balances that finds or
//   leaves a line with an amount marks what rests on the month's year as due
//   again: the year's close when it has run, the later years' forwardings
//   (YearEnds.h); it refuses nothing for it.
// - A closing names its steps (WorkSteps) for the window's progress; the
//   user may stop it between two steps, before its commit: the closing's
//   transaction then rolls back whole.
#include <functional>
#include <optional>

#include "books/journal/data/BegBalances.h"
#include "database/Periods.h"
#include "database/WorkSteps.h"
#include "ledger/data/LedgerBalances.h"
#include "ledger/data/LedgerData.h"
#include "ledger/data/YearEnds.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/Currency.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// Where a book's lines come from.
struct ClosingSource {
  const char* book;
  const char* header;
  const char* lines;
  const char* key;       // the document number, in both tables
  const char* date;      // the header's document date
  const char* docType;   // an expression over h
  const char* subCode;   // an expression over h and d
};

constexpr ClosingSource kClosingSources[] = {
    {"AP", "AP", "APDT", "Voucher", "VoucherDate", "'AP'", "h.VendorID"},
    {"CD", "CDB", "CDBDT", "CVNo", "CVDate", "'CD'", "h.VendorID"},
    {"AR", "AR", "ARDT", "Batch", "BatchDate", "h.BatchType", "d.SubCode"},
    {"CR", "CRB", "CRBDT", "Batch", "BatchDate", "h.BatchType", "d.SubCode"},
    {"JV", "JV", "JVDT", "Batch", "BatchDate", "h.BatchType", "d.SubCode"},
};

const ClosingSource* closingSourceOf(const QString& book) {
  for (const ClosingSource& s : kClosingSources)
    if (book.compare(QLatin1String(s.book), Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

QVariant closingUser(const QVariantList& args, int i) {
  const QString user = codeArg(args, i);
  return user.isEmpty() ? QVariant() : QVariant(user);
}

// Six digits, a month, and a row of PERIODS.
QString closingPeriod(Connection& c, const char* procedure, const QVariant& v) {
  const QString period = v.toString().trimmed();
  if (!isValidPeriod(period)) refuse(procedure, invalidPeriodMessage(period));
  if (!isPeriodSetUp(c, period)) refuse(procedure, noPeriodMessage(period));
  return period;
}

QString closingAmount(qint64 raw) { return Currency::fromRaw(raw).format(QStringLiteral("#,##0.00")); }

// Refuses the closing for the slice's first line with an amount and no
// posting account on file, when there is one.
void refuseFirstUnpostableLine(Connection& c, const char* procedure, const QString& batchType,
                               const QString& period, const QString& docWord) {
  const Recordset bad = c.OpenRecordset(
      QStringLiteral("SELECT g.Batch, g.SeqNo, g.Code, a.Code AS Known, COALESCE(a.Mast_Dept, '') AS Mast "
                     "FROM GL g LEFT JOIN ACCTCODE a ON a.Code = g.Code "
                     "WHERE g.BatchType = ? AND g.Period = ? AND (g.Debit <> 0 OR g.Credit <> 0) "
                     "AND (g.Code = '' OR a.Code IS NULL OR UPPER(COALESCE(a.Mast_Dept, '')) = 'MAS') "
                     "ORDER BY g.Batch, g.SeqNo"),
      Params{batchType, period});
  if (bad.Eof()) return;
  const QString doc = bad.Text(QStringLiteral("Batch")), code = bad.Text(QStringLiteral("Code"));
  if (code.isEmpty())
    refuse(procedure, QStringLiteral("%1 %2 line %3 has an amount and no account.")
                          .arg(docWord, doc, bad.Text(QStringLiteral("SeqNo"))));
  if (bad.IsNull(QStringLiteral("Known")))
    refuse(procedure, QStringLiteral("%1 %2: account %3 is not on file.").arg(docWord, doc, code));
  refuse(procedure, QStringLiteral("%1 %2: account %3 is a master account.").arg(docWord, doc, code));
}

// A document of a slice whose lines do not balance.
struct UnbalancedDocument {
  QString number;
  qint64 debit = 0, credit = 0;
};

// The slice's first document that does not balance, read from GL. Every
// line of a document carries its header's number as written, so on
// PostgreSQL the lines are grouped by that text as it stands: grouping by
// the citext number sorted the whole slice, folding both sides at each
// comparison (a second for a 100,000-line month).
std::optional<UnbalancedDocument> firstUnbalancedDocument(Connection& c, const QString& batchType,
                                                          const QString& period) {
  const Recordset r = c.OpenRecordset(
      c.isPostgres()
          ? QStringLiteral("SELECT Batch::text AS Batch, SUM(Debit) AS D, SUM(Credit) AS C FROM GL "
                           "WHERE BatchType = ? AND Period = ? GROUP BY Batch::text "
                           "HAVING SUM(Debit) <> SUM(Credit) ORDER BY lower(Batch::text) COLLATE \"C\"")
          : QStringLiteral("SELECT Batch, SUM(Debit) AS D, SUM(Credit) AS C FROM GL WHERE BatchType = ? AND Period = ? "
                           "GROUP BY Batch HAVING SUM(Debit) <> SUM(Credit) ORDER BY Batch"),
      Params{batchType, period});
  if (r.Eof()) return std::nullopt;
  return UnbalancedDocument{r.Text(QStringLiteral("Batch")), r.Int(QStringLiteral("D")), r.Int(QStringLiteral("C"))};
}

// The proofs of a slice just written, its sums in LedgerSliceSums, before
// the balances take it: every line with an amount names a posting account
// (the accounts looked up once a pair; only a slice with a line to refuse
// is read line by line, to name the first), every document balances (the
// first that does not from `unbalanced`), and so does the slice.
void proveSummedSlice(Connection& c, const char* procedure, const QString& batchType, const QString& period,
                      const QString& docWord, const std::function<std::optional<UnbalancedDocument>()>& unbalanced) {
  if (c.Scalar(QStringLiteral("SELECT 1 FROM LedgerSliceSums s LEFT JOIN ACCTCODE a ON a.Code = s.Code "
                              "WHERE s.N > 0 AND (s.Code = '' OR a.Code IS NULL OR "
                              "UPPER(COALESCE(a.Mast_Dept, '')) = 'MAS') LIMIT 1"))
          .isValid())
    refuseFirstUnpostableLine(c, procedure, batchType, period, docWord);
  if (const std::optional<UnbalancedDocument> u = unbalanced())
    refuse(procedure, QStringLiteral("%1 %2 does not balance (Dr %3, Cr %4).")
                          .arg(docWord, u->number, closingAmount(u->debit), closingAmount(u->credit)));
  const qint64 total =
      c.Scalar(QStringLiteral("SELECT COALESCE(SUM(D) - SUM(C), 0) FROM LedgerSliceSums")).toLongLong();
  if (total != 0)
    refuse(procedure, QStringLiteral("The rows posted for %1 do not balance (difference %2).")
                          .arg(period, closingAmount(total)));
}

// The proofs of a slice read back from GL; they leave the slice's sums in
// LedgerSliceSums (sumLedgerSlice) for the balances.
void proveLedgerSlice(Connection& c, const char* procedure, const QString& batchType, const QString& period,
                      const QString& docWord) {
  sumLedgerSlice(c, batchType, period);
  proveSummedSlice(c, procedure, batchType, period, docWord,
                   [&] { return firstUnbalancedDocument(c, batchType, period); });
}

// After the balances took the slice: the ledger still balances through the
// month and at its end.
void proveLedgerStillBalances(Connection& c, const char* procedure, const QString& period) {
  const QString last = c.Scalar(QStringLiteral("SELECT MAX(Period) FROM GLBalance")).toString();
  for (const QString& p : {period, last}) {
    if (p.isEmpty()) continue;
    const qint64 diff = ledgerDifferenceThrough(c, p);
    if (diff != 0)
      refuse(procedure, QStringLiteral("The ledger does not balance through %1 (difference %2).")
                            .arg(p, Currency::fromRaw(diff).toString()));
  }
}

// Whether a slice holds a line with an amount: a closing, reopening or
// posting that finds none before and writes none changes no figure, and
// marks no year-end step due.
bool sliceHasAmounts(Connection& c, const QString& batchType, const QString& period) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = ? AND Period = ? AND (Debit <> 0 OR Credit <> 0) "
                                 "LIMIT 1"),
                  Params{batchType, period})
      .isValid();
}

// The steps a closing names, in order (the last one commits).
constexpr int kClosingSteps = 6;
const QString kClosingStepWait = QStringLiteral("Waiting for the month's saves to finish");
const QString kClosingStepCopy = QStringLiteral("Copying the month's lines to the ledger");
const QString kClosingStepCheck = QStringLiteral("Checking the accounts and that each document balances");
const QString kClosingStepBalances = QStringLiteral("Updating the account balances");
const QString kClosingStepProve = QStringLiteral("Proving that the ledger balances");
const QString kClosingStepSave = QStringLiteral("Saving");

void closeBookMonth(Connection& c, const char* procedure, const ClosingSource& s, const QString& period,
                    const QVariant& user) {
  const QString book = QString::fromLatin1(s.book);
  WorkSteps::step(procedure, kClosingStepWait, 1, kClosingSteps);
  lockMonthForClosing(c, book, period);
  lockLedger(c);
  WorkSteps::step(procedure, kClosingStepCopy, 2, kClosingSteps);
  const bool had = sliceHasAmounts(c, book, period);
  removeLedgerSlice(c, book, period);
  const QString docWord = book == QLatin1String("AP")   ? QStringLiteral("Voucher")
                          : book == QLatin1String("CD") ? QStringLiteral("Check voucher")
                                                        : QStringLiteral("Batch");
  // The lines go in document order. On PostgreSQL the number is citext, and
  // sorting by it folded both sides at every comparison; sorting by the
  // number folded once a line under the database's collation (what citext
  // compares) gives the same order.
  const QString insert =
      QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, DocType, DocDate, SeqNo, Code, Dept, SubCode, "
                     "Description, Debit, Credit, PostedBy, PostedDate) "
                     "SELECT ?, ?, h.%1, %2, h.%3, d.SeqNo, COALESCE(d.Code, ''), COALESCE(d.Dept, ''), %4, "
                     "d.Description, d.Debit, d.Credit, ?, %5 FROM %6 h JOIN %7 d ON d.%1 = h.%1 "
                     "WHERE h.Period = ? AND COALESCE(h.Cancelled, 0) = 0 ORDER BY %8, d.SeqNo")
          .arg(QLatin1String(s.key), QLatin1String(s.docType), QLatin1String(s.date), QLatin1String(s.subCode),
               c.dialect().now(), QLatin1String(s.header), QLatin1String(s.lines),
               c.isPostgres() ? QStringLiteral("lower(h.%1::text)").arg(QLatin1String(s.key))
                              : QStringLiteral("h.%1").arg(QLatin1String(s.key)));
  const Params params{period, book, user, period};
  // PostgreSQL: the slice's sums by pair and its first unbalanced document
  // are taken from the rows the insert returns, in the same statement. Read
  // back from GL, the slice was planned blind (its month had no rows when GL
  // was last analysed) and read through (Period, Code, Dept), every book's
  // rows of the month. The pairs are grouped by their codes as written, then
  // case-blind as GL's keys compare (lower() is citext's folding), a pair
  // spelled as its first line.
  int rows = 0;
  bool summed = false;
  std::optional<UnbalancedDocument> unbalanced;
  if (c.isPostgres()) {
    emptyLedgerSliceSums(c);
    const Recordset r = c.OpenRecordset(
        QStringLiteral(
            "WITH w AS (%1 RETURNING GLID, Batch, Code, Dept, Debit, Credit), "
            "s AS (INSERT INTO LedgerSliceSums (Code, Dept, D, C, N) SELECT (array_agg(Code ORDER BY First))[1], "
            "(array_agg(Dept ORDER BY First))[1], SUM(D), SUM(C), SUM(N) FROM (SELECT MIN(GLID) AS First, "
            "Code::text AS Code, Dept::text AS Dept, SUM(Debit) AS D, SUM(Credit) AS C, "
            "SUM(CASE WHEN Debit <> 0 OR Credit <> 0 THEN 1 ELSE 0 END) AS N FROM w "
            "GROUP BY Code::text, Dept::text) t GROUP BY lower(Code), lower(Dept)) "
            "SELECT (SELECT COUNT(*) FROM w) AS Written, u.Batch AS Batch, u.D AS D, u.C AS C "
            "FROM (SELECT 1 AS One) o LEFT JOIN (SELECT Batch::text AS Batch, SUM(Debit) AS D, SUM(Credit) AS C "
            "FROM w GROUP BY Batch::text HAVING SUM(Debit) <> SUM(Credit) "
            "ORDER BY lower(Batch::text) COLLATE \"C\" LIMIT 1) u ON TRUE")
            .arg(insert),
        params);
    rows = int(r.Int(QStringLiteral("Written")));
    summed = rows > 0;
    if (!r.IsNull(QStringLiteral("Batch")))
      unbalanced = UnbalancedDocument{r.Text(QStringLiteral("Batch")), r.Int(QStringLiteral("D")),
                                      r.Int(QStringLiteral("C"))};
    if (summed) analyzeLedgerSliceSums(c);
  } else {
    rows = c.Execute(insert, params);
  }
  if (rows <= 0)
    c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Dept, Description, Debit, "
                             "Credit, PostedBy, PostedDate) VALUES (?, ?, '', 0, '', '', 'MONTH CLOSED', 0, 0, ?, %1)")
                  .arg(c.dialect().now()),
              Params{period, book, user});
  c.Execute(QStringLiteral("INSERT INTO GLClosedMonth (BatchType, Period) VALUES (?, ?) ON CONFLICT DO NOTHING"),
            Params{book, period});
  WorkSteps::step(procedure, kClosingStepCheck, 3, kClosingSteps);
  if (summed)
    proveSummedSlice(c, procedure, book, period, docWord, [&] { return unbalanced; });
  else
    proveLedgerSlice(c, procedure, book, period, docWord);
  WorkSteps::step(procedure, kClosingStepBalances, 4, kClosingSteps);
  addSummedLedgerSlice(c, period);
  WorkSteps::step(procedure, kClosingStepProve, 5, kClosingSteps);
  proveLedgerStillBalances(c, procedure, period);
  if (had || sliceHasAmounts(c, book, period)) noteClosedYearChanged(c, period);
  WorkSteps::lastStep(kClosingStepSave, kClosingSteps);
}

// sp_PostAPtoGL(period[, user]): closes the AP month.
Recordset spPostAPtoGL(Connection& c, const QVariantList& args) {
  const char* self = "sp_PostAPtoGL";
  closeBookMonth(c, self, *closingSourceOf(QStringLiteral("AP")), closingPeriod(c, self, arg(args, 0)),
                 closingUser(args, 1));
  return {};
}

// sp_PostCDBtoGL(period[, user]): closes the CD month. A live check voucher
// whose live checks differ from its amount would not match the check
// register, and is refused.
Recordset spPostCDBtoGL(Connection& c, const QVariantList& args) {
  const char* self = "sp_PostCDBtoGL";
  const QString period = closingPeriod(c, self, arg(args, 0));
  const Recordset off = c.OpenRecordset(
      QStringLiteral("SELECT h.CVNo, h.CVAmt, SUM(k.Amount) AS Checks FROM CDB h JOIN CHECKS k ON k.CVNo = h.CVNo "
                     "AND COALESCE(k.Cancelled, 0) = 0 WHERE h.Period = ? AND COALESCE(h.Cancelled, 0) = 0 "
                     "GROUP BY h.CVNo, h.CVAmt HAVING SUM(k.Amount) <> h.CVAmt ORDER BY h.CVNo"),
      Params{period});
  if (!off.Eof())
    refuse(self, QStringLiteral("The checks of check voucher %1 (%2) differ from its amount (%3).")
                     .arg(off.Text(QStringLiteral("CVNo")), closingAmount(off.Int(QStringLiteral("Checks"))),
                          closingAmount(off.Int(QStringLiteral("CVAmt")))));
  closeBookMonth(c, self, *closingSourceOf(QStringLiteral("CD")), period, closingUser(args, 1));
  return {};
}

// sp_PostGLtoGL(period, book[, user]): closes the AR, CR or JV month.
Recordset spPostGLtoGL(Connection& c, const QVariantList& args) {
  const char* self = "sp_PostGLtoGL";
  const QString period = closingPeriod(c, self, arg(args, 0));
  const QString book = codeArg(args, 1).toUpper();
  if (book != QLatin1String("AR") && book != QLatin1String("CR") && book != QLatin1String("JV"))
    refuse(self, QStringLiteral("Use the closing of the AP or CD book."));
  closeBookMonth(c, self, *closingSourceOf(book), period, closingUser(args, 2));
  return {};
}

// sp_UnpostBook(period, book): removes every GL row of the book's month, so
// that the month is open again. An open month is left as it is.
Recordset spUnpostBook(Connection& c, const QVariantList& args) {
  const char* self = "sp_UnpostBook";
  const QString period = codeArg(args, 0);
  if (!isValidPeriod(period)) refuse(self, invalidPeriodMessage(period));
  const ClosingSource* s = closingSourceOf(codeArg(args, 1));
  if (!s) refuse(self, QStringLiteral("Enter the book to open: AP, CD, AR, CR or JV."));
  const QString book = QString::fromLatin1(s->book);
  lockMonthForClosing(c, book, period);
  lockLedger(c);
  const bool had = sliceHasAmounts(c, book, period);
  removeLedgerSlice(c, book, period);
  c.Execute(QStringLiteral("DELETE FROM GLClosedMonth WHERE BatchType = ? AND Period = ?"), Params{book, period});
  proveLedgerStillBalances(c, self, period);
  if (had) noteClosedYearChanged(c, period);
  return {};
}

// sp_PostBegBaltoGL(period[, user]): the month's beginning balances of every
// book (BEGBALDT) as GL rows of BatchType 'BB', replacing the month's earlier
// ones. 'BB' is no book, so no month closes.
Recordset spPostBegBaltoGL(Connection& c, const QVariantList& args) {
  const char* self = "sp_PostBegBaltoGL";
  const QString period = closingPeriod(c, self, arg(args, 0));
  const QString bb = QStringLiteral("BB");
  WorkSteps::step(self, kClosingStepWait, 1, kClosingSteps);
  lockLedger(c);
  QStringList books;
  for (Recordset r = c.OpenRecordset(
           QStringLiteral("SELECT DISTINCT BatchType FROM BEGBALDT WHERE Period = ? ORDER BY BatchType"),
           Params{period});
       !r.Eof(); r.MoveNext())
    books << r.Text(QStringLiteral("BatchType"));
  for (const QString& book : books) {
    lockBegBalancePeriod(c, book, period);
    if (!storedPeriodTotals(c, book, period).balanced())
      refuse(self, QStringLiteral("Beginning balances of %1 %2 do not balance.").arg(book, period));
  }
  WorkSteps::step(self, kClosingStepCopy, 2, kClosingSteps);
  const bool had = sliceHasAmounts(c, bb, period);
  removeLedgerSlice(c, bb, period);
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, DocType, SeqNo, Code, Dept, Description, "
                           "Debit, Credit, PostedBy, PostedDate) "
                           "SELECT ?, ?, ?, BatchType, ROW_NUMBER() OVER (ORDER BY BatchType, Acct, Dept), Acct, "
                           "COALESCE(Dept, ''), 'BEGINNING BALANCE', Debit, Credit, ?, %1 FROM BEGBALDT "
                           "WHERE Period = ? AND (Debit <> 0 OR Credit <> 0)")
                .arg(c.dialect().now()),
            Params{period, bb, bb + period, closingUser(args, 1), period});
  WorkSteps::step(self, kClosingStepCheck, 3, kClosingSteps);
  proveLedgerSlice(c, self, bb, period, QStringLiteral("Beginning balances"));
  WorkSteps::step(self, kClosingStepBalances, 4, kClosingSteps);
  addSummedLedgerSlice(c, period);
  WorkSteps::step(self, kClosingStepProve, 5, kClosingSteps);
  proveLedgerStillBalances(c, self, period);
  if (had || sliceHasAmounts(c, bb, period)) noteClosedYearChanged(c, period);
  WorkSteps::lastStep(kClosingStepSave, kClosingSteps);
  return {};
}

// sp_TrialBalance(period1[, period2]) → Code, Dept, Description, GLGroup,
// Type, Debit, Credit, Balance: with one period the fiscal year through that
// month (the forwarded balances included), with two the months from the
// first to the second; one row per account and department with a movement,
// read from the balances (two months' difference), never from GL's lines.
Recordset spTrialBalance(Connection& c, const QVariantList& args) {
  const char* self = "sp_TrialBalance";
  const QString p1 = codeArg(args, 0), p2 = codeArg(args, 1);
  if (!isValidPeriod(p1)) refuse(self, invalidPeriodMessage(p1));
  if (!p2.isEmpty() && !isValidPeriod(p2)) refuse(self, invalidPeriodMessage(p2));
  const QString from = p2.isEmpty() ? fiscalYearStart(c, p1) : p1;
  const QString to = p2.isEmpty() ? p1 : p2;
  const QString hi = balanceMonthFor(c, to), lo = balanceMonthFor(c, previousPeriod(from));
  // PostgreSQL: both months stacked and grouped (a join of the two months
  // costs it more than the grouping), then sorted by the keys folded once a
  // row and compared as bytes, the order SQLite's case-blind keys give.
  // Sorting by the citext keys folded both sides at every comparison: half
  // of the statement's time at 5,000 pairs. Two months of balances are a
  // few thousand rows: starting parallel workers for them cost more than
  // they saved (20 of 46 ms), so the read runs without, and the setting is
  // put back as it was before the rows are handed over, since a caller's
  // transaction would otherwise keep it.
  if (c.isPostgres()) {
    const QVariant workers = c.Scalar(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')"));
    c.Execute(QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 0"));
    Recordset rs = c.OpenRecordset(
        QStringLiteral(
            "SELECT x.Code AS Code, x.Dept AS Dept, COALESCE(a.Description, '') AS Description, "
            "COALESCE(a.GLGroup, '') AS GLGroup, COALESCE(a.Type, '') AS Type, x.Debit AS Debit, "
            "x.Credit AS Credit, x.Debit - x.Credit AS Balance FROM (SELECT Code, Dept, SUM(Debit) AS Debit, "
            "SUM(Credit) AS Credit FROM (SELECT Code, Dept, Debit, Credit FROM GLBalance WHERE Period = ? "
            "UNION ALL SELECT Code, Dept, -Debit, -Credit FROM GLBalance WHERE Period = ?) y GROUP BY Code, Dept) x "
            "LEFT JOIN ACCTCODE a ON a.Code = x.Code WHERE x.Debit <> 0 OR x.Credit <> 0 "
            "ORDER BY lower(x.Code::text) COLLATE \"C\", lower(x.Dept::text) COLLATE \"C\""),
        Params{hi, lo});
    c.Scalar(QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', ?, true)"), Params{workers});
    return rs;
  }
  // SQLite: the later month holds a row for every pair the earlier one holds,
  // so one read of it in key order, each pair's earlier row found by the key,
  // gives the difference already sorted, with no grouping (a range given
  // backwards reads the other way round, its figures negated).
  const bool forwards = hi >= lo;
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT x.Code AS Code, x.Dept AS Dept, COALESCE(a.Description, '') AS Description, "
          "COALESCE(a.GLGroup, '') AS GLGroup, COALESCE(a.Type, '') AS Type, x.Debit AS Debit, x.Credit AS Credit, "
          "x.Debit - x.Credit AS Balance FROM (SELECT b.Code AS Code, b.Dept AS Dept, "
          "? * (b.Debit - COALESCE(o.Debit, 0)) AS Debit, ? * (b.Credit - COALESCE(o.Credit, 0)) AS Credit "
          "FROM GLBalance b LEFT JOIN GLBalance o ON o.Period = ? AND o.Code = b.Code AND o.Dept = b.Dept "
          "WHERE b.Period = ?) x "
          "LEFT JOIN ACCTCODE a ON a.Code = x.Code WHERE x.Debit <> 0 OR x.Credit <> 0 ORDER BY x.Code, x.Dept"),
      Params{forwards ? 1 : -1, forwards ? 1 : -1, forwards ? lo : hi, forwards ? hi : lo});
}

}  // namespace

void registerClosingProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_PostAPtoGL"), spPostAPtoGL);
  db::ProcedureRegistry::add(QStringLiteral("sp_PostCDBtoGL"), spPostCDBtoGL);
  db::ProcedureRegistry::add(QStringLiteral("sp_PostGLtoGL"), spPostGLtoGL);
  db::ProcedureRegistry::add(QStringLiteral("sp_UnpostBook"), spUnpostBook);
  db::ProcedureRegistry::add(QStringLiteral("sp_PostBegBaltoGL"), spPostBegBaltoGL);
  db::ProcedureRegistry::add(QStringLiteral("sp_TrialBalance"), spTrialBalance);
}

}  // namespace orv::database
