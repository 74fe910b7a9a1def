#include "bank/data/BankRecon.h"

#include <QLocale>

#include "database/BankLines.h"
#include "database/ListedKeys.h"

namespace orv::bank::recon {

QDate periodEnd(const QString& period) {
  const QString p = period.trimmed();
  if (p.size() != 6) return {};
  const QDate first = QDate::fromString(p + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
  return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

QString previousPeriod(const QString& period) {
  const QDate end = periodEnd(period);
  return end.isValid() ? QDate(end.year(), end.month(), 1).addMonths(-1).toString(QStringLiteral("yyyyMM")) : QString();
}

// The hospital's own row wins over the row kept for all clients.
bool transactionPostingOn(db::Connection& c) {
  QString value;
  c.ForEachRow(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ENABLETRANSACTIONPOSTING'"
                              " AND (COALESCE(Client, '') = '' OR Client = (SELECT Client FROM SYS WHERE SysID = 1))"
                              " ORDER BY CASE WHEN COALESCE(Client, '') = '' THEN 0 ELSE 1 END"),
               {}, [&](const QStringList&, const db::Row& row) {
                 if (!row[0].toString().isEmpty()) value = row[0].toString();
                 return true;
               });
  return value.trimmed().compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
}

BankList outstandingChecks(const QString& account, const QDate& asOf) {
  return {QStringLiteral(
              "SELECT K.CheckID, CASE WHEN K.CVNo = '' THEN K.ChkDate ELSE H.CVDate END AS DocDate, K.CheckNo,"
              " K.CVNo, K.Payee, K.Amount"
              " FROM CHECKS K LEFT JOIN CDB H ON H.CVNo = K.CVNo AND K.CVNo <> ''"
              // Not cleared by then, as two ranges of the account's index by
              // clearing date (an OR of them reads every check of the account).
              " WHERE K.CheckID IN (SELECT CheckID FROM CHECKS WHERE GLBank = ? AND Date_Cleared IS NULL"
              " UNION ALL SELECT CheckID FROM CHECKS WHERE GLBank = ? AND Date_Cleared > ?)"
              " AND K.Cancelled = 0"
              " AND (K.Date_Adjusted IS NULL OR K.Date_Adjusted > ?)"
              " AND ((K.CVNo = '' AND K.ChkDate <= ?) OR (H.Cancelled = 0 AND H.CVDate <= ?))"),
          db::Params{account, account, asOf, asOf, asOf, asOf}};
}

QString clearingLinesArm(const database::LedgerBook& b, bool postgres, const QString& rows) {
  const QString columns = QStringLiteral(
      "SELECT C.Acct, '%1' AS DocSource, L.DocNo AS DocNum, L.DocNo AS OrigDocNum, L.SeqNo, L.DocDate,"
      " L.Description AS Particular, L.Debit, L.Credit, C.Date_Cleared, '%1' AS Book, L.Period, L.Posted");
  // The line with its document: the row's own (PostgreSQL), or all of
  // them joined to the rows by key (SQLite flattens it).
  const QString line = QStringLiteral(
      "SELECT H.%4 AS DocNo, H.%5 AS DocDate, H.Period, H.Posted, L.SeqNo, L.Code, L.Description, L.Debit,"
      " L.Credit FROM %3 L JOIN %2 H ON H.%4 = L.%4 WHERE H.Cancelled = 0");
  QString arm = columns;
  if (postgres)
    arm += QStringLiteral(" FROM BankClearing C CROSS JOIN LATERAL (") + line +
           QStringLiteral(" AND L.%4 = C.DocNum AND L.SeqNo = C.SeqNo AND L.Code = C.Acct OFFSET 0) L");
  else
    arm += QStringLiteral(" FROM BankClearing C JOIN (") + line +
           QStringLiteral(") L ON L.DocNo = C.DocNum AND L.SeqNo = C.SeqNo AND L.Code = C.Acct");
  arm += QStringLiteral(" WHERE C.DocSource = '%1'%6 AND (SELECT 1 FROM CHECKS A WHERE A.Batch = L.DocNo"
                        " AND A.AdjustBook = '%1' AND A.GLBank = L.Code AND A.Date_Adjusted IS NOT NULL LIMIT 1) IS NULL");
  // A check voucher's credit on the account of its check is the check.
  if (QLatin1String(b.book) == QLatin1String("CD"))
    arm += QStringLiteral(" AND (L.Credit <= 0 OR (SELECT 1 FROM CHECKS K WHERE K.CVNo = L.DocNo"
                          " AND K.GLBank = L.Code AND K.Cancelled = 0 LIMIT 1) IS NULL)");
  return arm.arg(QLatin1String(b.book), QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key),
                 QLatin1String(b.date), rows.isEmpty() ? QString() : QStringLiteral(" AND ") + rows);
}

namespace {

// Whether the account is a bank's: only a bank's account has clearing rows
// kept for every line (database/BankLines.h).
bool hasClearingRows(db::Connection& c, const QString& account) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM BANK WHERE Acct = ?"), db::Params{account}).isValid();
}

// The rows of vwBankClearingLines of a bank's account not cleared by a day
// (open, or cleared after it; `fromTheDay`: or on it), as two ranges of
// their index, book by book, so that the check vouchers' rows can be thinned
// before their lines are looked up: most of their rows in either range are
// the lines of the checks themselves (a check's line carries its clearing
// date), and the checks count apart. A credit's row whose voucher has an
// uncancelled check of the account in the same range is left out by one
// read of those checks; every other row still takes the arm's own tests of
// its line. A derived table "X"; its values are added to `params`.
QString clearingRowsNotClearedBy(db::Connection& c, const QString& account, const QDate& day, bool fromTheDay,
                                 db::Params& params) {
  QStringList arms;
  for (const bool open : {true, false}) {
    const QString range = open ? QStringLiteral("Date_Cleared IS NULL")
                               : (fromTheDay ? QStringLiteral("Date_Cleared >= ?") : QStringLiteral("Date_Cleared > ?"));
    const auto addRange = [&] {
      params.add(account);
      if (!open) params.add(day);
    };
    for (const database::LedgerBook& b : database::ledgerBooks()) {
      QString rows = QStringLiteral("C.Acct = ? AND C.") + range;
      addRange();
      if (QLatin1String(b.book) == QLatin1String("CD")) {
        rows += QStringLiteral(" AND NOT (COALESCE(C.CreditLine, 0) = 1 AND C.DocNum IN (SELECT CVNo FROM CHECKS"
                               " WHERE GLBank = ? AND Cancelled = 0 AND CVNo IS NOT NULL AND ") +
                range + u')' + u')';
        addRange();
      }
      arms << clearingLinesArm(b, c.isPostgres(), rows);
    }
  }
  return QStringLiteral("(") + arms.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") X");
}

// The account's transactions other than checks on one side, dated by a day
// and not cleared by then. A bank's account reads its clearing rows; any
// other account (none has clearing rows kept for it) reads its whole
// history. The two are separate statements: PostgreSQL starts the workers of
// a parallel plan of the history even when a test of the statement rules it
// out.
BankList bankSideOpen(db::Connection& c, const QString& account, const QDate& asOf, const char* amount) {
  const QString columns = QStringLiteral("SELECT DocDate, DocSource, DocNum, OrigDocNum, SeqNo, Particular, %1 AS Amount")
                              .arg(QString::fromLatin1(amount));
  const QString side = QStringLiteral(" AND %1 > 0 AND DocDate <= ?").arg(QString::fromLatin1(amount));
  if (!hasClearingRows(c, account))
    return {columns + QStringLiteral(" FROM vwBankTransactions WHERE Acct = ? AND DocSource <> 'CHECK'") + side +
                QStringLiteral(" AND (Date_Cleared IS NULL OR Date_Cleared > ?)"),
            db::Params{account, asOf, asOf}};
  db::Params params;
  const QString rows = clearingRowsNotClearedBy(c, account, asOf, false, params);
  params.add(asOf);
  return {columns + QStringLiteral(" FROM ") + rows + QStringLiteral(" WHERE 1 = 1") + side, params};
}

}  // namespace

BankList clearingList(db::Connection& c, const QString& account, const QDate& from) {
  const QString columns =
      QStringLiteral("SELECT Particular, DocDate, OrigDocNum, Credit, Debit, Date_Cleared, DocSource, DocNum, SeqNo");
  const QString order = QStringLiteral(" ORDER BY DocDate, DocSource, OrigDocNum, SeqNo");
  if (!hasClearingRows(c, account))
    return {columns + QStringLiteral(", BankID FROM vwBankTransactions WHERE Acct = ? AND (Date_Cleared IS NULL OR"
                                     " Date_Cleared >= ?) AND DocSource <> 'CHECK' AND DocNum IS NOT NULL") +
                order,
            db::Params{account, from}};
  // A transaction other than a check belongs to the account's first bank.
  db::Params params;
  const QString rows = clearingRowsNotClearedBy(c, account, from, true, params);
  return {columns + QStringLiteral(", (SELECT MIN(B.BankID) FROM BANK B WHERE B.Acct = X.Acct) AS BankID FROM ") + rows +
              order,
          params};
}

BankList otherOutstanding(db::Connection& c, const QString& account, const QDate& asOf) {
  return bankSideOpen(c, account, asOf, "Credit - Debit");
}

BankList depositsInTransit(db::Connection& c, const QString& account, const QDate& asOf) {
  return bankSideOpen(c, account, asOf, "Debit - Credit");
}

BankList clearedTransactions(const QString& account, const QDate& first, const QDate& last) {
  return {QStringLiteral("SELECT DocDate, DocSource, DocNum, OrigDocNum, SeqNo, Particular, Debit, Credit,"
                         " Date_Cleared, Debit - Credit AS Amount FROM vwBankTransactions"
                         " WHERE Acct = ? AND Date_Cleared >= ? AND Date_Cleared <= ?"),
          db::Params{account, first, last}};
}

namespace {

// The first month of the first year kept (the earliest year with entered
// beginning balances): its forwarded opening's month, else the year's
// first month; empty when no year is kept.
QString firstKeptMonth(db::Connection& c) {
  const QString year = c.Scalar(QStringLiteral("SELECT MIN(Year) FROM BegBalance WHERE Code = ''")).toString().trimmed();
  if (year.isEmpty()) return {};
  const QString forwarded = c.Scalar(QStringLiteral("SELECT MIN(Period) FROM GL WHERE BatchType = 'FB' AND Batch = ?"),
                                     db::Params{QStringLiteral("FB") + year})
                                .toString()
                                .trimmed();
  if (!forwarded.isEmpty()) return forwarded;
  if (c.Scalar(QStringLiteral("SELECT YearType FROM SYS")).toString().trimmed().compare(QLatin1String("FISCAL"),
                                                                                        Qt::CaseInsensitive) == 0) {
    const QVariant start =
        c.Scalar(QStringLiteral("SELECT StartDate FROM FiscalYears WHERE FiscalYear = ?"), db::Params{year});
    if (start.isValid() && start.toDate().isValid()) return start.toDate().toString(QStringLiteral("yyyyMM"));
  }
  return year + QStringLiteral("01");
}

// The account's term of a month's lines. SQLite, without statistics, starts
// from the lines' account index, which holds the account's whole history;
// written "+Code" it starts from the month's documents (their period's index)
// and takes their lines by key.
QString bookAccountTerm(db::Connection& c) {
  return c.isPostgres() ? QStringLiteral("Code = ?") : QStringLiteral("+Code = ?");
}

}  // namespace

BankList bookLines(db::Connection& c, const QString& account, const QString& period) {
  QString sql = QStringLiteral("SELECT Book, DocNo, SeqNo, Credit - Debit AS Amount FROM vwLedgerLines"
                               " WHERE %1 AND Period = ?").arg(bookAccountTerm(c));
  if (transactionPostingOn(c)) sql += QStringLiteral(" AND Posted <> 0");
  return {sql, db::Params{account, period}};
}

BankList bookAdjustments(db::Connection& c, const QString& account, const QString& period) {
  if (!transactionPostingOn(c))
    return {QStringLiteral("SELECT '' AS Batch, 0 AS Amount, '' AS Particular, NULL AS DocDate WHERE 1 = 0"), {}};
  // A document before the first year kept is in its forwarded opening.
  return {QStringLiteral("SELECT Book || ' ' || DocNo AS Batch, SUM(Debit - Credit) AS Amount,"
                         " MAX(Description) AS Particular, MIN(DocDate) AS DocDate"
                         " FROM vwLedgerLines WHERE Code = ? AND Posted = 0 AND DocDate <= ? AND Period >= ?"
                         " GROUP BY Book, DocNo"),
          db::Params{account, periodEnd(period), firstKeptMonth(c)}};
}

namespace {

// "Payee / Memo" of a transaction: its document's payee (a check voucher's,
// a debit memo's, a payables voucher's), else the document's particulars;
// the bank line's own text (often the account's name) only when the
// document has neither.
QString shownParticular() {
  QString cases;
  for (const database::LedgerBook& b : database::ledgerBooks()) {
    const bool payee = QLatin1String(b.book) == QLatin1String("CD") || QLatin1String(b.book) == QLatin1String("AP");
    const QString memo = QStringLiteral("NULLIF(TRIM(H.Particular), '')");
    cases += QStringLiteral(" WHEN '%1' THEN (SELECT %2 FROM %3 H WHERE H.%4 = L.OrigDocNum)")
                 .arg(QLatin1String(b.book),
                      payee ? QStringLiteral("COALESCE(NULLIF(TRIM(H.Payee), ''), %1)").arg(memo) : memo,
                      QLatin1String(b.header), QLatin1String(b.key));
  }
  return QStringLiteral("COALESCE(CASE L.DocSource") + cases + QStringLiteral(" END, L.Particular)");
}

}  // namespace

db::Recordset readClearingList(db::Connection& c, const QString& account, const QDate& day) {
  // A transaction of its own (or the caller's) only for the planner's
  // setting below, which lasts until its end.
  db::Transaction t(c);
  compileNotForTheLists(c);
  const BankList list = clearingList(c, account, day);
  // A transaction dated after the day cannot be on the bank's statement of
  // that day: only those dated by it are offered.
  db::Params params = list.params;
  params.add(day.addDays(1));
  db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT ") + shownParticular() +
          QStringLiteral(" AS Particular, L.DocDate, L.OrigDocNum, L.Credit, L.Debit, L.Date_Cleared, L.DocSource,"
                         " L.DocNum, L.SeqNo, L.BankID FROM (") +
          list.sql +
          QStringLiteral(") L WHERE L.DocDate < ? ORDER BY L.DocDate, L.DocSource, L.OrigDocNum, L.SeqNo"),
      params);
  t.commit();
  return rs;
}

void compileNotForTheLists(db::Connection& c) {
  if (c.isPostgres() && c.TransactionLevel() > 0) c.Execute(QStringLiteral("SET LOCAL jit = off"));
}

Currency total(db::Connection& c, const BankList& list) {
  const QVariant v =
      c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM (") + list.sql + QStringLiteral(") X"), list.params);
  return Currency::fromVariant(v, true);
}

namespace {

QString money(const Currency& v) { return v.format(QStringLiteral("#,##0.00")); }

}  // namespace

namespace {

// A column that SQLite must not read through an index of its own (written
// "+column", the rows come by the index another term names: a span's
// periods); PostgreSQL plans by its statistics.
QString noIndexOn(db::Connection& c, const QString& column) {
  return c.isPostgres() ? column : QStringLiteral("+") + column;
}

// The closed months of each book from `from` up to `to` (not included), as
// the closing names them (GLClosedMonth), ascending. They are every month
// of a book that GL holds: the closing writes a month's rows and names it in
// one transaction, the reopening takes both away, and the table was filled
// from GL when it was added. A book's month written into GL any other way
// (outside the program) would be counted twice: in the ledger's balances and
// again from its documents' lines.
QMap<QString, QStringList> closedMonths(db::Connection& c, const QString& from, const QString& to) {
  QMap<QString, QStringList> closed;
  c.ForEachRow(QStringLiteral("SELECT BatchType, Period FROM GLClosedMonth WHERE Period >= ? AND Period < ?"),
               db::Params{from, to}, [&](const QStringList&, const db::Row& row) {
                 closed[row[0].toString().trimmed().toUpper()] << row[1].toString().trimmed();
                 return true;
               });
  for (QStringList& months : closed) months.sort();
  return closed;
}

// The month after a month "yyyyMM".
QString monthAfter(const QString& period) {
  const QDate end = periodEnd(period);
  return end.isValid() ? end.addDays(1).toString(QStringLiteral("yyyyMM")) : QString();
}

// The terms of the periods from `from` up to `to` (not included) that a
// book's closed months (ascending) leave open, each with its values: the
// spans before, between and after them. A document's period is a month
// (its save asks for the month's row of PERIODS), so two closed months in a
// row leave nothing between them.
QList<QPair<QString, db::Params>> openSpans(const QString& from, const QString& to, const QStringList& closed) {
  QList<QPair<QString, db::Params>> spans;
  QString low = from;
  bool lowIncluded = true;
  for (const QString& m : closed + QStringList{to}) {
    const bool empty = lowIncluded ? low >= m : monthAfter(low) == m || low >= m;
    if (!empty)
      spans.append({lowIncluded ? QStringLiteral("H.Period >= ? AND H.Period < ?")
                                : QStringLiteral("H.Period > ? AND H.Period < ?"),
                    db::Params{low, m}});
    low = m;
    lowIncluded = false;
  }
  return spans;
}

}  // namespace

std::optional<Currency> booksOpening(db::Connection& c, const QString& account, const QString& period) {
  // The closed months, the balances and the lines read in one state: a
  // month closed or reopened between two of the statements would be
  // counted twice or not at all.
  const db::ReadSnapshot oneState(c);
  const QString kept = firstKeptMonth(c);
  if (period < kept) return std::nullopt;
  const bool posting = transactionPostingOn(c);
  // Rows of an amount (Net) and of whether the books hold a counted row
  // there (N): an account with none before the month has no opening. The
  // month's own rows of no book stand at its start: its beginning balances,
  // and the forwarded opening of the first year kept.
  QStringList parts{QStringLiteral("SELECT Debit - Credit AS Net, 1 AS N FROM GL WHERE BatchType IN ('BB', ?)"
                                   " AND Period = ? AND Code = ?")};
  db::Params params{period == kept ? QStringLiteral("FB") : QStringLiteral("BB"), period, account};
  QMap<QString, QStringList> closed;
  if (kept < period) {
    // The months before: every ledger row of the account from the first
    // month kept through the month before, as the difference of the
    // ledger's balances at their ends (GLBalance: every writer of GL keeps
    // it), less the forwarded openings of later years (each restates the
    // lines before it).
    const QString balance = QStringLiteral("SELECT %1, 0 FROM GLBalance WHERE Code = ?"
                                           " AND Period = (SELECT MAX(Period) FROM GLBalance WHERE Period <= ?)");
    parts << balance.arg(QStringLiteral("Debit - Credit"));
    params.add(account).add(previousPeriod(period));
    if (!kept.isEmpty()) {
      parts << balance.arg(QStringLiteral("Credit - Debit"));
      params.add(account).add(previousPeriod(kept));
    }
    parts << QStringLiteral("SELECT Credit - Debit, 0 FROM GL WHERE BatchType = 'FB' AND Period > ? AND Period < ?"
                            " AND %1 = ?").arg(noIndexOn(c, QStringLiteral("Code")));
    params.add(kept).add(period).add(account);
    // A closed month's rows of a book are its live documents' lines as the
    // closing copied them, and no document of a closed month can change
    // since; only its posting can (EnableTransactionPosting on), which the
    // closing does not look at. Whether the books hold a row of the account
    // before the month: the first of its ledger rows there, a book's
    // counting only when its document is posted while posting is on.
    QString counted;
    if (posting) {
      QStringList posted{QStringLiteral("G.BatchType NOT IN ('AP', 'CD', 'AR', 'CR', 'JV')")};
      for (const database::LedgerBook& b : database::ledgerBooks())
        posted << QStringLiteral("(G.BatchType = '%1' AND EXISTS (SELECT 1 FROM %2 H WHERE H.%3 = G.Batch"
                                 " AND H.Posted <> 0))")
                      .arg(QLatin1String(b.book), QLatin1String(b.header), QLatin1String(b.key));
      counted = QStringLiteral(" AND (") + posted.join(QStringLiteral(" OR ")) + u')';
    }
    parts << QStringLiteral("SELECT 0, 1 FROM (SELECT 1 AS One FROM GL G WHERE G.Code = ? AND G.Period >= ?"
                            " AND G.Period < ? AND (G.BatchType <> 'FB' OR G.Period = ?)%1 LIMIT 1) E")
                 .arg(counted);
    params.add(account).add(kept).add(period).add(kept);
    // The months a book has not closed are read from their documents'
    // lines (the posted ones while posting is on), by their periods.
    closed = closedMonths(c, kept, period);
    const QString postedOnly = posting ? QStringLiteral(" AND H.Posted <> 0") : QString();
    for (const database::LedgerBook& b : database::ledgerBooks())
      for (const auto& [span, values] : openSpans(kept, period, closed.value(QLatin1String(b.book)))) {
        parts << QStringLiteral("SELECT L.Debit - L.Credit, 1 FROM %1 L JOIN %2 H ON H.%3 = L.%3 WHERE %4 = ?"
                                " AND %5 = 0 AND %6%7")
                     .arg(QLatin1String(b.lines), QLatin1String(b.header), QLatin1String(b.key),
                          noIndexOn(c, QStringLiteral("L.Code")), noIndexOn(c, QStringLiteral("H.Cancelled")), span,
                          postedOnly);
        params.add(account);
        for (const QVariant& v : values.positional()) params.add(v);
      }
  }
  const db::Recordset r = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(Net), 0), COALESCE(SUM(N), 0) FROM (") +
          parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") X"),
      params);
  if (r.Eof() || r.Value(1).toLongLong() == 0) return std::nullopt;
  Currency opening = Currency::fromVariant(r.Value(0), true);
  // The closed months' unposted documents (posting on) are in their
  // months' rows and not in the balance per book: taken out again.
  if (posting && kept < period)
    c.ForEachRow(QStringLiteral("SELECT Book, Period, SUM(Debit - Credit) FROM vwLedgerLines WHERE Code = ?"
                                " AND Posted = 0 AND Period >= ? AND Period < ? GROUP BY Book, Period"),
                 db::Params{account, kept, period}, [&](const QStringList&, const db::Row& row) {
                   if (closed.value(row[0].toString()).contains(row[1].toString().trimmed()))
                     opening = opening - Currency::fromVariant(row[2], true);
                   return true;
                 });
  return opening;
}

std::optional<Currency> openingOf(db::Connection& c, const QString& account, const QString& period) {
  const db::ReadSnapshot oneState(c);
  const std::optional<Currency> books = booksOpening(c, account, period);
  // The account's first saved month, when the books held nothing of the
  // account before it: its previous balance was typed, and stands for
  // what the books lack.
  const db::Recordset first = c.OpenRecordset(
      QStringLiteral("SELECT Period, COALESCE(BalancePerBook, 0) + COALESCE(Disbursements, 0) FROM BANKRECON"
                     " WHERE GLBank = ? AND Period = (SELECT MIN(Period) FROM BANKRECON WHERE GLBank = ?)"),
      db::Params{account, account});
  if (!first.Eof() && first.Text(0) < period && !booksOpening(c, account, first.Text(0)))
    return books.value_or(Currency()) + Currency::fromVariant(first.Value(1), true);
  return books;
}

Currency previousBookBalance(db::Connection& c, const QString& account, const QString& period) {
  return openingOf(c, account, period).value_or(Currency());
}

namespace {

// The month's figures from the previous book balance given.
Figures figuresFrom(db::Connection& c, const QString& account, const QString& period, const Currency& previous) {
  const QDate end = periodEnd(period);
  compileNotForTheLists(c);
  Figures f;
  f.previous = previous;
  f.disbursements = total(c, bookLines(c, account, period));
  f.outstanding = total(c, outstandingChecks(account, end)) + total(c, otherOutstanding(c, account, end));
  f.inTransit = total(c, depositsInTransit(c, account, end));
  f.adjustments = total(c, bookAdjustments(c, account, period));
  return f;
}

}  // namespace

Figures figuresNow(db::Connection& c, const QString& account, const QString& period) {
  const db::ReadSnapshot oneState(c);
  return figuresFrom(c, account, period, previousBookBalance(c, account, period));
}

QString outOfDate(db::Connection& c, const QString& account, const QString& period) {
  const db::ReadSnapshot oneState(c);
  const db::Recordset saved = c.OpenRecordset(
      QStringLiteral("SELECT BalancePerBook, Disbursements, OutstandingCheck, DepositInTransit, Adjustments"
                     " FROM BANKRECON WHERE Period = ? AND GLBank = ?"),
      db::Params{period, account});
  if (saved.Eof() || !periodEnd(period).isValid()) return {};
  const auto savedMoney = [&](int i) { return saved.IsNull(i) ? Currency() : saved.Money(i); };
  // The balance the account's first month started from, typed, is its own
  // to keep (as openingOf reads it).
  const Figures now = figuresFrom(c, account, period,
                                  openingOf(c, account, period).value_or(savedMoney(0) + savedMoney(1)));
  // Every figure that moved, in the statement's order.
  QStringList moved;
  if (now.book() != savedMoney(0)) moved << QStringLiteral("its book balance is now %1").arg(money(now.book()));
  if (now.adjustments != savedMoney(4))
    moved << QStringLiteral("its reconciling items are now %1").arg(money(now.adjustments));
  if (now.outstanding != savedMoney(2))
    moved << QStringLiteral("its outstanding checks are now %1").arg(money(now.outstanding));
  if (now.inTransit != savedMoney(3))
    moved << QStringLiteral("its deposits in transit are now %1").arg(money(now.inTransit));
  if (moved.isEmpty()) return {};
  QString what = moved.takeLast();
  if (!moved.isEmpty()) what = moved.join(QStringLiteral(", ")) + QStringLiteral(" and ") + what;
  QString bank = c.Scalar(QStringLiteral("SELECT Description FROM BANK WHERE Acct = ? ORDER BY BankID"), db::Params{account})
                     .toString()
                     .trimmed();
  if (bank.isEmpty()) bank = account;
  return QStringLiteral("The reconciliation of %1 for %2 was saved before this change: %3; prepare it again.")
      .arg(bank, QLocale::c().toString(periodEnd(period), QStringLiteral("MMMM yyyy")), what);
}

QStringList outOfDateFrom(db::Connection& c, const QString& from, const QString& account) {
  QString sql = QStringLiteral("SELECT Period, GLBank FROM BANKRECON WHERE Period >= ?");
  db::Params params{from};
  if (!account.isEmpty()) {
    sql += QStringLiteral(" AND GLBank = ?");
    params.add(account);
  }
  QList<QPair<QString, QString>> rows;
  for (db::Recordset r = c.OpenRecordset(sql + QStringLiteral(" ORDER BY Period, GLBank"), params); !r.Eof(); r.MoveNext())
    rows.append({r.Text(0), r.Text(1)});
  QStringList out;
  for (const auto& [period, glBank] : rows)
    if (const QString m = outOfDate(c, glBank, period); !m.isEmpty()) out << m;
  return out;
}

QStringList outOfDateAfter(db::Connection& c, const QString& book, const QStringList& documents) {
  if (documents.isEmpty()) return {};
  for (const database::LedgerBook& b : database::ledgerBooks()) {
    if (book.compare(QLatin1String(b.book), Qt::CaseInsensitive) != 0) continue;
    const QString from =
        c.Scalar(QStringLiteral("SELECT MIN(H.Period) FROM %1 H WHERE ")
                         .arg(QLatin1String(b.header)) +
                     database::keyIn(c, QStringLiteral("H.") + QLatin1String(b.key)) +
                     QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 L WHERE L.%2 = H.%2 AND L.Code IN"
                                    " (SELECT GLBank FROM BANKRECON))")
                         .arg(QLatin1String(b.lines), QLatin1String(b.key)),
                 db::Params{database::jsonList(documents)})
            .toString()
            .trimmed();
    return from.isEmpty() ? QStringList() : outOfDateFrom(c, from);
  }
  return {};
}

}  // namespace orv::bank::recon
