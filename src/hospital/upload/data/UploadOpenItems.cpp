// The open items of the hospital's receivables: what each live upload batch
// of the AR and CR books put on a receivable account or took off it, kept
// with the batch (tbUploadOpenItem), so that what the hospital moves later
// comes off where the money stands, never off an account worked out again
// from today's links.
//
// Each row is one party's amount on one account in one batch: Item CHARGE
// (the day's charges of an admission on the AR closing account, RefNum '':
// the batch's marks name its slips; a day has tens of thousands of lines), AFTER (those of a day after its discharge, a return or a late
// charge, on the account the patient's share stands on), CLOSING (what a
// discharge takes off the AR closing account: the admission's charges, and
// moves back on it: what the patient paid on account before the discharge),
// SHARE (a discharge's part of the bill: a company's, AccountNum its code,
// or the patient's, AccountNum '', less what the patient paid before; kept
// when it comes to nothing, for its account), PAYMENT (a receipt without items: a
// payment on account, a company's payment; its take-back on another day
// above zero). Amounts are debits less credits.
//
// The doctors' fees: Item FEE (the day's charges and collections, RefNum
// the slip or receipt: what the batch credits of revenue code "MD" for it,
// on the account it credits it on) and MOVED (a paid fee the batch moves
// back, RefNum the receipt, AccountNum the doctor: the credit on the
// account the fee's payment debited). A fee voucher's payment and a paid
// fee moved back read the FEE items: which batch takes a receipt up, and on
// which account.
#include "books/journal/data/JournalBatches.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/runtime/DateText.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <QRegularExpression>

namespace orv::database {

using db::Connection;
using db::Params;

namespace {

// The item of a staged line of the kind, its company's code, and which of
// its staged lines are kept; empty for a kind that keeps none.
struct OpenItemRule {
  QString item, accountNum, lines, refNum = QStringLiteral("COALESCE(t.RefNum, '')");
};

OpenItemRule openItemRule(int kind) {
  const QString company = QStringLiteral("CASE WHEN t.Tag = 'COMPANY' THEN COALESCE(t.LinkCode, '') ELSE '' END");
  switch (kind) {
    case 1:
    case 19:
      return {QStringLiteral("CASE WHEN t.SourceLine = -1 THEN 'AFTER' ELSE 'CHARGE' END"), QStringLiteral("''"),
              QStringLiteral("t.Tag = 'AR'"), QStringLiteral("''")};
    case 2:
      return {QStringLiteral("CASE WHEN t.Tag = 'AR' THEN 'CLOSING' ELSE 'SHARE' END"), company,
              QStringLiteral("(t.Tag = 'COMPANY' OR t.Tag = 'AR' OR (t.SourcePart = 2 AND t.SourceLine = 1))")};
    case 4:
    case 20:
    case 15: return {QStringLiteral("'PAYMENT'"), company, QStringLiteral("t.Tag IN ('AR', 'COMPANY')")};
    default: return {};
  }
}

}  // namespace

namespace {

// The item of a staged line (alias t) of a kind that keeps open items. The
// discharge's move of what was paid before it: its first line takes it back
// onto the closing account (CLOSING), its second off the patient's share
// (SHARE); both are staged under tag AR.
QString openItemOfLineSql(int kind, const OpenItemRule& rule) {
  return kind == 2 ? QStringLiteral("CASE WHEN t.SourcePart = 2 AND t.SourceLine = 1 THEN 'SHARE' ELSE %1 END")
                         .arg(rule.item)
                   : rule.item;
}

}  // namespace

void keepOpenItems(Connection& c, const UploadKind& k, const QString& book, const QString& batch, bool written) {
  const OpenItemRule rule = openItemRule(k.kind);
  if (rule.item.isEmpty()) return;
  c.Execute(QStringLiteral("DELETE FROM tbUploadOpenItem WHERE BookCode = ? AND Batch = ?"), Params{book, batch});
  if (!written) return;
  // A discharge's SHARE items are kept whatever they come to: a patient who
  // paid the whole share on account before nets to nothing, and what is
  // returned, charged or paid after still comes off the share's account.
  // The tags are the upload's own words, compared by their bytes; an empty
  // code is empty in any case. (One pass for both statements cost more:
  // every group key then tested the line's kind again.) The admission
  // leads the group's key: most lines of a day part there, at its first
  // comparison.
  const QString tag = uploadOrderSql(c, QStringLiteral("t.Tag"));
  const QString account = uploadOrderSql(c, QStringLiteral("COALESCE(t.AccountCode, '')"));
  c.Execute(QStringLiteral("INSERT INTO tbUploadOpenItem (BookCode, Batch, Item, IDNum, RefNum, AccountNum, "
                           "AccountCode, Amount) SELECT ?, ?, Item, IDNum, RefNum, AccountNum, AccountCode, "
                           "CAST(SUM(Amount) AS BIGINT) FROM (SELECT %1 AS Item, COALESCE(t.IDNum, '') AS IDNum, "
                           "%4 AS RefNum, %2 AS AccountNum, t.AccountCode, t.Debit - t.Credit AS Amount FROM tbUploadData t "
                           "WHERE %6 AND %3 AND %5 <> '') x GROUP BY IDNum, "
                           "RefNum, AccountNum, AccountCode, Item HAVING SUM(Amount) <> 0 OR Item = 'SHARE'")
                .arg(openItemOfLineSql(k.kind, rule), rule.accountNum,
                     QString(rule.lines).replace(QStringLiteral("t.Tag"), tag), rule.refNum, account,
                     stagedKindSql(c, QStringLiteral("t.UploadKind"))),
            Params{book, batch, k.Staged()});
  if (k.kind != 1 && k.kind != 19 && k.kind != 4 && k.kind != 20) return;
  c.Execute(QStringLiteral("INSERT INTO tbUploadOpenItem (BookCode, Batch, Item, IDNum, RefNum, AccountNum, "
                           "AccountCode, Amount) SELECT ?, ?, 'FEE', MIN(COALESCE(t.IDNum, '')), t.RefNum, '', "
                           "t.AccountCode, CAST(SUM(t.Debit - t.Credit) AS BIGINT) FROM tbUploadData t WHERE "
                           "%4 AND %1 = 'REVENUE' AND t.RevenueID = 'MD' AND %2 <> '' AND %3 <> '' "
                           "GROUP BY t.RefNum, t.AccountCode HAVING SUM(t.Debit - t.Credit) <> 0")
                .arg(tag, uploadOrderSql(c, QStringLiteral("COALESCE(t.RefNum, '')")), account,
                     stagedKindSql(c, QStringLiteral("t.UploadKind"))),
            Params{book, batch, k.Staged()});
}

void keepMovedFeeItems(Connection& c, const QString& book, const QString& batch, const QList<MovedFee>& moved) {
  c.Execute(QStringLiteral("DELETE FROM tbUploadOpenItem WHERE BookCode = ? AND Batch = ? AND Item = 'MOVED'"),
            Params{book, batch});
  QHash<QString, Currency> rows;
  QHash<QString, QStringList> keys;
  for (const MovedFee& m : moved) {
    const QString key = m.receipt + u'\x1f' + m.doctor + u'\x1f' + m.from;
    rows[key] += m.amount;
    keys.insert(key, {m.idNum, m.receipt, m.doctor, m.from});
  }
  for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
    if (it.value().isZero()) continue;
    const QStringList& k = keys.value(it.key());
    c.Execute(QStringLiteral("INSERT INTO tbUploadOpenItem (BookCode, Batch, Item, IDNum, RefNum, AccountNum, "
                             "AccountCode, Amount) VALUES (?, ?, 'MOVED', ?, ?, ?, ?, ?)"),
              Params{book, batch, k[0], k[1], k[2], k[3], Params::money(Currency() - it.value())});
  }
}

void keepOwnBookingAccounts(Connection& c, const UploadKind& k, const QString& book, const QString& batch) {
  const OpenItemRule rule = openItemRule(k.kind);
  if (rule.item.isEmpty() || batch.isEmpty()) return;
  // The staged table has no alias in an UPDATE on both engines: its
  // columns are named by the table.
  const auto staged = [](QString sql) {
    return sql.replace(QRegularExpression(QStringLiteral("\\bt\\.")), QStringLiteral("tbUploadData."));
  };
  const QString own =
      staged(QStringLiteral("(SELECT MIN(o.AccountCode) FROM tbUploadOpenItem o WHERE o.BookCode = ? AND o.Batch = ? "
                            "AND o.Item = %1 AND o.IDNum = COALESCE(t.IDNum, '') AND o.RefNum = %2 AND "
                            "o.AccountNum = %3)")
                 .arg(openItemOfLineSql(k.kind, rule), rule.refNum, rule.accountNum));
  // A payment's account that the record gives (the share a live discharge
  // placed, or, taking a receipt back, what its collection credited)
  // follows the record; only one taken from the links keeps its own.
  const QString fromLinks =
      k.kind == 2 ? QStringLiteral("1 = 1")
                  : staged(QStringLiteral("COALESCE(CASE WHEN t.SourcePart < 0 THEN %1 END, CASE WHEN t.Tag = "
                                          "'COMPANY' THEN %2 ELSE %3 END) IS NULL")
                               .arg(receiptReliefAccountSql(QStringLiteral("t.RefNum")),
                                    dischargedCompanyAccountSql(QStringLiteral("COALESCE(t.IDNum, '')"),
                                                                QStringLiteral("COALESCE(t.LinkCode, '')")),
                                    dischargedPatientAccountSql(QStringLiteral("COALESCE(t.IDNum, '')"))));
  c.Execute(QStringLiteral("UPDATE tbUploadData SET AccountCode = %1 WHERE UploadKind = ? AND %2 AND %3 IS NOT NULL "
                           "AND %4")
                .arg(own, staged(rule.lines), own, fromLinks),
            Params{book, batch, k.Staged(), book, batch});
}

QString dischargedCompanyAccountSql(const QString& admission, const QString& company) {
  return QStringLiteral("(SELECT MIN(o.AccountCode) FROM tbUploadOpenItem o JOIN AR dh ON dh.Batch = o.Batch AND "
                        "dh.BatchType = '2' AND dh.Cancelled = 0 WHERE o.BookCode = 'AR' AND o.Item = 'SHARE' AND "
                        "o.IDNum = %1 AND o.AccountNum = %2)")
      .arg(admission, company);
}

QString dischargedPatientAccountSql(const QString& admission) {
  return dischargedCompanyAccountSql(admission, QStringLiteral("''"));
}

QString receiptReliefAccountSql(const QString& receipt) {
  return QStringLiteral("(SELECT MIN(o.AccountCode) FROM tbUploadOpenItem o JOIN CRB ch ON ch.Batch = o.Batch AND "
                        "ch.Cancelled = 0 AND ch.BatchType IN ('4', '20', '15') WHERE o.BookCode = 'CR' AND "
                        "o.Item = 'PAYMENT' AND o.RefNum = %1 AND o.Amount < 0)")
      .arg(receipt);
}

QString takeBackAccountSql(const QString& receipt, const QString& admission, const QString& company,
                           const QString& day) {
  // The discharge moved the payment when its day lies after the receipt's
  // collection (whose PAYMENT items of days before it it moves) and not
  // after the take-back (whose own it does not).
  const QString relief = receiptReliefAccountSql(receipt);
  return QStringLiteral("CASE WHEN COALESCE(%3, '') = '' AND %1 = (SELECT TRIM(COALESCE(ARAcct, '')) FROM SYS) THEN "
                        "COALESCE((SELECT MIN(so.AccountCode) FROM tbUploadOpenItem so JOIN AR dh ON dh.Batch = "
                        "so.Batch AND dh.BatchType = '2' AND dh.Cancelled = 0 WHERE so.BookCode = 'AR' AND so.Item = "
                        "'SHARE' AND so.IDNum = %2 AND so.AccountNum = '' AND dh.BatchDate <= %4 AND "
                        "dh.BatchDate > (SELECT MIN(ch.BatchDate) FROM tbUploadOpenItem o JOIN CRB ch ON ch.Batch = "
                        "o.Batch AND ch.Cancelled = 0 AND ch.BatchType IN ('4', '20', '15') WHERE o.BookCode = 'CR' "
                        "AND o.Item = 'PAYMENT' AND o.RefNum = %5 AND o.Amount < 0)), %1) ELSE %1 END")
      .arg(relief, admission, company, day, receipt);
}

// The admission's items are found by the admission: the book is compared
// as text, which no key serves, so that PostgreSQL, its counts older than
// the day's items, does not read every item of the book by its key.
QString heldChargesOnClosingSql(const QString& admission) {
  return QStringLiteral("CAST(COALESCE((SELECT SUM(o.Amount) FROM tbUploadOpenItem o JOIN AR ch ON ch.Batch = o.Batch "
                        "AND ch.BatchType IN ('1', '19') AND ch.Cancelled = 0 WHERE o.BookCode || '' = 'AR' AND o.Item = "
                        "'CHARGE' AND o.IDNum = %1 AND o.AccountCode = ?), 0) AS BIGINT)")
      .arg(admission);
}

QString paidOnClosingBeforeSql(const QString& admission) {
  return QStringLiteral("CAST(COALESCE((SELECT -SUM(o.Amount) FROM tbUploadOpenItem o JOIN CRB ch ON ch.Batch = o.Batch "
                        "AND ch.BatchType IN ('4', '20', '15') AND ch.Cancelled = 0 AND ch.BatchDate < ? WHERE "
                        "o.BookCode || '' = 'CR' AND o.Item = 'PAYMENT' AND o.IDNum = %1 AND o.AccountNum = '' AND "
                        "o.AccountCode = ?), 0) AS BIGINT)")
      .arg(admission);
}

namespace {

// A batch deleted (AR, CR) or cancelled (JV) from its book's window takes
// what the upload kept of it along: its open items, the accounts it
// credited its revenue codes on, those of its stock issuance lines. So the
// account use list, which counts these rows, counts live batches only.
// What later batches relieved of what it booked is booked again without
// it (whatReliesOnUploadBatch).
QString releaseUploadRecords(Connection& c, const JournalBook& book, const BatchState& s) {
  const auto rebook = whatReliesOnUploadBatch(c, book, s.batch, s.removedBy);
  c.Execute(QStringLiteral("DELETE FROM tbUploadRevenueAccount WHERE BookCode = ? AND Batch = ?"),
            Params{book.Code(), s.batch});
  if (book.Code() == QLatin1String("JV"))
    c.Execute(QStringLiteral("DELETE FROM tbUploadIssuanceAccount WHERE Batch = ?"), Params{s.batch});
  else
    c.Execute(QStringLiteral("DELETE FROM tbUploadOpenItem WHERE BookCode = ? AND Batch = ?"),
              Params{book.Code(), s.batch});
  if (rebook) rebook();
  return {};
}

// The bill parts of the live discharges written before the record, placed
// where each batch proves it debited them: a company's part on the account
// the batch kept for it; else, on an account where the batch's debits are
// just the parts that would stand there (a company's today's link, the
// patient's the discharge account, an AR code's its debit account); else
// on the one account whose debits left unexplained come to the part's
// amount, no other part left having that amount. A part placed by no proof
// is named in the log: what relieves it later takes the account as linked
// then. (Any line of the batch on today's link was no proof: a company
// re-linked to an account another party of the batch used took that
// party's line for its own.)
void placeSharesOfLiveDischarges(Connection& c, const QString& discharge) {
  struct Part {
    QString idNum, company, account;
    Currency amount;
    bool share = true, placed = false;
  };
  QMap<QString, QList<Part>> batches;
  for (auto r = c.OpenRecordset(
           QStringLiteral("SELECT h.Batch, b.IDNum, COALESCE(b.AccountNum, ''), COALESCE(b.ARCode, ''), %1, "
                          "COALESCE(da.AccountCode, ''), COALESCE(k.DebitCode, ''), COALESCE(NULLIF(co.ARGL, ''), "
                          "NULLIF(cl.ACode, ''), CAST(? AS TEXT)) FROM AR h JOIN tbAcctgLink l ON l.BookCode = 'AR' "
                          "AND l.BATCHNO = h.Batch JOIN BILLING.tbPatientBill b ON b.IDNum = l.RefNum JOIN "
                          "BILLING.tbPatient p ON p.IDNum = b.IDNum LEFT JOIN BUILD_FILE.tbCoARCode k ON k.ARCode = "
                          "b.ARCode LEFT JOIN BUILD_FILE.tbCoCompany co ON co.AccountNum = b.AccountNum LEFT JOIN "
                          "tbVUNO_Acct_CodeLink cl ON cl.PCode = p.CompanyClassID LEFT JOIN tbUploadDischargeAccount "
                          "da ON da.Batch = h.Batch AND da.IDNum = b.IDNum AND da.AccountNum = b.AccountNum WHERE "
                          "h.BatchType = '2' AND h.Cancelled = 0 ORDER BY h.Batch, b.IDNum, b.LineNo")
               .arg(centavosSql(QStringLiteral("COALESCE(b.Amount, 0)"))),
           Params{discharge});
       !r.Eof(); r.MoveNext()) {
    Part part;
    part.idNum = r.Text(1).trimmed();
    part.company = r.Text(2).trimmed();
    part.amount = r.Money(4);
    const bool arCode = !r.Text(3).trimmed().isEmpty();
    const QString kept = r.Text(5).trimmed();
    part.share = !arCode;
    part.account = arCode ? r.Text(6).trimmed() : part.company.isEmpty() ? discharge : kept.isEmpty() ? r.Text(7).trimmed() : kept;
    // An AR code's part and a company's kept account stand where they are.
    part.placed = arCode || (!part.company.isEmpty() && !kept.isEmpty());
    batches[r.Text(0).trimmed()] << part;
  }
  for (auto b = batches.begin(); b != batches.end(); ++b) {
    QList<Part>& parts = b.value();
    QHash<QString, Currency> left;  // each account's debits not yet explained
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, CAST(SUM(Debit) AS BIGINT) FROM ARDT WHERE Batch = ? "
                                                 "GROUP BY Code"),
                                  Params{b.key()});
         !r.Eof(); r.MoveNext())
      left[r.Text(0).trimmed()] += r.Money(1);
    for (const Part& p : parts)
      if (p.placed) left[p.account] -= p.amount;
    // The accounts whose debits are just the parts that would stand there.
    QHash<QString, Currency> would;
    for (const Part& p : parts)
      if (!p.placed) would[p.account] += p.amount;
    QSet<QString> proven;
    for (auto a = would.cbegin(); a != would.cend(); ++a)
      if (!a.key().isEmpty() && a.value() == left.value(a.key())) proven.insert(a.key());
    for (Part& p : parts)
      if (!p.placed && proven.contains(p.account)) p.placed = true;
    for (const QString& a : proven) left[a] = Currency();
    // Then each part whose amount only one account's unexplained debits
    // come to, and no other part left shares.
    for (bool moved = true; moved;) {
      moved = false;
      for (Part& p : parts) {
        if (p.placed || p.amount.isZero()) continue;
        QStringList fits;
        for (auto a = left.cbegin(); a != left.cend(); ++a)
          if (a.value() == p.amount) fits << a.key();
        const auto same = std::count_if(parts.cbegin(), parts.cend(),
                                        [&p](const Part& o) { return !o.placed && o.amount == p.amount; });
        if (fits.size() != 1 || same != 1) continue;
        p.account = fits.first();
        p.placed = moved = true;
        left[p.account] = Currency();
      }
    }
    QMap<QStringList, Currency> items;
    for (const Part& p : parts) {
      if (!p.share) continue;
      if (p.placed) {
        items[{p.idNum, p.company, p.account}] += p.amount;
        continue;
      }
      qWarning().noquote() << QStringLiteral(
                                  "Batch %1 of the AR book: a bill part of admission %2%3 (%4) stands on an account "
                                  "its lines do not tell; what later relieves it is booked on the account as linked "
                                  "then.")
                                  .arg(b.key(), p.idNum,
                                       p.company.isEmpty() ? QString() : QStringLiteral(", company ") + p.company,
                                       p.amount.format(QStringLiteral("#,##0.00")));
    }
    for (auto i = items.cbegin(); i != items.cend(); ++i)
      if (!i.value().isZero())
        c.Execute(QStringLiteral("INSERT INTO tbUploadOpenItem (BookCode, Batch, Item, IDNum, RefNum, AccountNum, "
                                 "AccountCode, Amount) VALUES ('AR', ?, 'SHARE', ?, ?, ?, ?, ?)"),
                  Params{b.key(), i.key()[0], i.key()[0], i.key()[1], i.key()[2], Params::money(i.value())});
  }
}

// What a database kept of its live upload batches before the record
// existed, placed in it: each batch's hospital rows (its marks in
// tbAcctgLink) on the accounts its own lines name, the account the upload
// would take today where the batch's lines name it, else the one the batch
// kept (a discharge's company share). An amount whose account the batch's
// lines do not tell is left out and named in the log: its relief takes the
// account as linked when it is booked.
void placeOpenItemsOfLiveBatches(Connection& c) {
  const QString ar = c.Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  const QString discharge = uploadParameter(c, QStringLiteral("DISCHARGECODE"));
  // Whether the batch (alias h) has a line on the account.
  const auto onBatch = [](const char* detail, const QString& account) {
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 bl WHERE bl.Batch = h.Batch AND bl.Code = %2)")
        .arg(QLatin1String(detail), account);
  };
  const auto dayOf = [&c](const QString& column) { return dayOfSql(c, column); };
  // Each source places its rows (Batch, IDNum, RefNum, AccountNum, Acct,
  // Amount; Acct Null where the batch does not tell it), then names those
  // it could not.
  const auto place = [&c](const QString& book, const QString& rows, const Params& p, const QString& what) {
    c.Execute(QStringLiteral("INSERT INTO tbUploadOpenItem (BookCode, Batch, Item, IDNum, RefNum, AccountNum, "
                             "AccountCode, Amount) SELECT '%1', Batch, Item, IDNum, RefNum, AccountNum, Acct, "
                             "CAST(SUM(Amount) AS BIGINT) FROM (%2) x WHERE Acct IS NOT NULL AND Acct <> '' GROUP BY "
                             "Batch, Item, IDNum, RefNum, AccountNum, Acct HAVING SUM(Amount) <> 0")
                  .arg(book, rows),
              p);
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT Batch, IDNum, RefNum, AccountNum, CAST(SUM(Amount) AS "
                                                 "BIGINT) FROM (%1) x WHERE Acct IS NULL OR Acct = '' GROUP BY Batch, "
                                                 "IDNum, RefNum, AccountNum ORDER BY Batch, IDNum, RefNum")
                                      .arg(rows),
                                  p);
         !r.Eof(); r.MoveNext())
      qWarning().noquote() << QStringLiteral(
                                  "Batch %1 of the %2 book: %3 of admission %4%5 (%6) stands on an account its "
                                  "lines do not tell; what later relieves it is booked on the account as linked then.")
                                  .arg(r.Text(0).trimmed(), book, what, r.Text(1).trimmed(),
                                       r.Text(3).trimmed().isEmpty() ? QString()
                                                                     : QStringLiteral(", company ") + r.Text(3).trimmed(),
                                       r.Money(4).format(QStringLiteral("#,##0.00")));
  };
  // The daily charges: each marked slip's lines of the batch's day, on the
  // discharge account where the admission was discharged before that day
  // and the batch has a line there, else on the closing account, where the
  // batch has a line on it (a day booked before the hospital set the
  // discharge back kept them there).
  place(QStringLiteral("AR"),
        QStringLiteral("SELECT h.Batch, CASE WHEN %2 < h.BatchDate AND %3 THEN 'AFTER' ELSE 'CHARGE' END AS Item, "
                       "COALESCE(t.IDNum, '') AS IDNum, '' AS RefNum, '' AS AccountNum, "
                       "CASE WHEN %2 < h.BatchDate AND %3 THEN CAST(? AS TEXT) WHEN %4 THEN "
                       "CAST(? AS TEXT) END AS Acct, %1 AS Amount FROM AR h JOIN tbAcctgLink l ON l.BookCode = 'AR' "
                       "AND l.BATCHNO = h.Batch JOIN BILLING.tbCharges t ON t.ChargeSlip = l.RefNum AND %5 = "
                       "h.BatchDate LEFT JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum WHERE h.BatchType IN ('1', "
                       "'19') AND h.Cancelled = 0")
            .arg(chargeLineCentavosSql(), dayOf(QStringLiteral("p.DcrDate")),
                 onBatch("ARDT", QStringLiteral("CAST(? AS TEXT)")), onBatch("ARDT", QStringLiteral("CAST(? AS TEXT)")),
                 dayOf(QStringLiteral("t.ChargeDate"))),
        Params{discharge, discharge, discharge, ar, ar}, QStringLiteral("the charges"));
  // The discharges: each marked admission's charges up to the discharge
  // day off the closing account, where the batch credits it (what it moved
  // back of the patient's payments before the day is not placed: nothing
  // relieves it later);
  const QString nextDay = c.isPostgres() ? QStringLiteral("(h.BatchDate + 1)")
                                         : QStringLiteral("date(h.BatchDate, '+1 day')");
  place(QStringLiteral("AR"),
        QStringLiteral("SELECT h.Batch, 'CLOSING' AS Item, l.RefNum AS IDNum, l.RefNum AS RefNum, '' AS AccountNum, "
                       "CASE WHEN %2 THEN CAST(? AS TEXT) END AS Acct, -%1 AS Amount FROM AR h JOIN tbAcctgLink l ON "
                       "l.BookCode = 'AR' AND l.BATCHNO = h.Batch WHERE h.BatchType = '2' AND h.Cancelled = 0")
            .arg(admissionChargesSql(QStringLiteral("l.RefNum"), nextDay),
                 onBatch("ARDT", QStringLiteral("CAST(? AS TEXT)"))),
        Params{ar, ar}, QStringLiteral("the charges"));
  // and its bill parts of a company and the patient's (placeSharesOfLiveDischarges).
  placeSharesOfLiveDischarges(c, discharge);
  const QString link = QStringLiteral("COALESCE(NULLIF(co.ARGL, ''), NULLIF(cl.ACode, ''), CAST(? AS TEXT))");
  // The collections: each marked payment on account (a receipt without
  // items), or its take-back, on the account the discharge placed its
  // party's share on where the receipt's day is on or after the discharge,
  // else the closing account (a company: its link), where the batch has a
  // line on it.
  const QString share = QStringLiteral(
      "CASE WHEN COALESCE(r.AccountNum, '') <> '' THEN COALESCE(%1, %2) WHEN %3 <= h.BatchDate THEN COALESCE(%4, "
      "CAST(? AS TEXT)) ELSE CAST(? AS TEXT) END")
                            .arg(dischargedCompanyAccountSql(QStringLiteral("r.IDNum"), QStringLiteral("r.AccountNum")),
                                 link, dayOf(QStringLiteral("pd.DcrDate")),
                                 dischargedPatientAccountSql(QStringLiteral("r.IDNum")));
  place(QStringLiteral("CR"),
        QStringLiteral("SELECT h.Batch, 'PAYMENT' AS Item, COALESCE(r.IDNum, '') AS IDNum, r.ORNo AS RefNum, COALESCE(r.AccountNum, '') "
                       "AS AccountNum, CASE WHEN %2 THEN %3 END AS Acct, CASE WHEN l.Amount < 0 THEN %1 ELSE -%1 END "
                       "AS Amount FROM CRB h JOIN tbAcctgLink l ON l.BookCode = 'CR' AND l.BATCHNO = h.Batch JOIN "
                       "BILLING.tbCashReceipt r ON r.ORNo = l.RefNum LEFT JOIN BILLING.tbPatient pd ON pd.IDNum = "
                       "r.IDNum LEFT JOIN BUILD_FILE.tbCoCompany co ON co.AccountNum = r.AccountNum LEFT JOIN "
                       "tbVUNO_Acct_CodeLink cl ON cl.PCode = pd.CompanyClassID WHERE h.BatchType IN ('4', '20', "
                       "'15') AND h.Cancelled = 0 AND NOT EXISTS (SELECT 1 FROM BILLING.tbCashReceiptDetail x WHERE "
                       "x.ORNo = r.ORNo)")
            .arg(centavosSql(QStringLiteral("COALESCE(r.Amount, 0)")), onBatch("CRBDT", share), share),
        Params{discharge, discharge, ar, discharge, discharge, ar}, QStringLiteral("a payment on account"));
  // The record now holds what the discharges kept of their companies; and
  // what the book windows left of batches they removed before goes.
  c.Execute(QStringLiteral("DELETE FROM tbUploadDischargeAccount"));
  c.Execute(QStringLiteral(
      "DELETE FROM tbUploadRevenueAccount WHERE NOT ((BookCode = 'AR' AND EXISTS (SELECT 1 FROM AR h WHERE h.Batch = "
      "tbUploadRevenueAccount.Batch AND h.Cancelled = 0)) OR (BookCode = 'CR' AND EXISTS (SELECT 1 FROM CRB h WHERE "
      "h.Batch = tbUploadRevenueAccount.Batch AND h.Cancelled = 0)) OR (BookCode = 'JV' AND EXISTS (SELECT 1 FROM JV "
      "h WHERE h.Batch = tbUploadRevenueAccount.Batch AND h.Cancelled = 0)))"));
  c.Execute(QStringLiteral("DELETE FROM tbUploadIssuanceAccount WHERE NOT EXISTS (SELECT 1 FROM JV h WHERE h.Batch = "
                           "tbUploadIssuanceAccount.Batch AND h.Cancelled = 0)"));
}

// The doctors' fees of the live charges and collections written before
// the record kept them: each marked slip's or receipt's lines of revenue
// code "MD" (a receipt taken back, negated) on the account the batch kept
// for the code; a batch that kept none is named in the log. Then the paid
// fees each of them moves back.
void placeFeeItemsOfLiveBatches(Connection& c) {
  const auto dayOf = [&c](const QString& column) { return dayOfSql(c, column); };
  // The account today's link of the line gives where the batch credits
  // it, else the one the batch kept for the code.
  const auto account = [](const char* detail, const QString& linked) {
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 bl WHERE bl.Batch = h.Batch AND bl.Credit <> 0 AND "
                          "bl.Code = %2) THEN %2 ELSE ra.AccountCode END")
        .arg(QLatin1String(detail), linked);
  };
  const auto linked = [](const QString& column) {
    return QStringLiteral("COALESCE(NULLIF(ri.%1, ''), ro.%1)").arg(column);
  };
  const QString links = QStringLiteral(
      "LEFT JOIN RevenueCode ri ON ri.RevenueID = 'MD' AND ri.ItemID = COALESCE(%1.ItemID, '') LEFT JOIN RevenueCode "
      "ro ON ro.RevenueID = 'MD' AND ro.ItemID = ''");
  const QString charges =
      QStringLiteral("SELECT 'AR' AS BookCode, h.Batch AS Batch, COALESCE(t.IDNum, '') AS IDNum, t.ChargeSlip AS RefNum, "
                     "%3 AS Acct, -%1 AS Amount FROM AR h JOIN tbAcctgLink l ON l.BookCode = 'AR' AND "
                     "l.BATCHNO = h.Batch JOIN BILLING.tbCharges t ON t.ChargeSlip = l.RefNum AND %2 = h.BatchDate "
                     "AND t.RevenueID = 'MD' LEFT JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum %4 LEFT JOIN "
                     "tbUploadRevenueAccount ra ON ra.BookCode = 'AR' AND ra.Batch = h.Batch AND ra.RevenueID = 'MD' "
                     "WHERE h.BatchType IN ('1', '19') AND h.Cancelled = 0")
          .arg(chargeLineCentavosSql(), dayOf(QStringLiteral("t.ChargeDate")),
               account("ARDT", QStringLiteral("CASE WHEN COALESCE(p.PatientType, 'I') = 'O' THEN %1 ELSE %2 END")
                                   .arg(linked(QStringLiteral("ChargeOutAcct")), linked(QStringLiteral("ChargeInAcct")))),
               links.arg(QStringLiteral("t")));
  const QString amount = centavosSql(QStringLiteral("COALESCE(x.NetAmount, 0)"));
  const QString collections =
      QStringLiteral("SELECT 'CR', h.Batch, COALESCE(x.IDNum, ''), x.ORNo, %2, CASE WHEN l.Amount < 0 "
                     "THEN %1 ELSE -%1 END FROM CRB h JOIN tbAcctgLink l ON l.BookCode = 'CR' AND l.BATCHNO = h.Batch "
                     "JOIN BILLING.tbCashReceiptDetail x ON x.ORNo = l.RefNum AND x.RevenueID = 'MD' %3 LEFT JOIN "
                     "tbUploadRevenueAccount ra ON ra.BookCode = 'CR' AND ra.Batch = h.Batch AND ra.RevenueID = 'MD' "
                     "WHERE h.BatchType IN ('4', '20') AND h.Cancelled = 0")
          .arg(amount, account("CRBDT", linked(QStringLiteral("CashAcct"))), links.arg(QStringLiteral("x")));
  const QString rows = charges + QStringLiteral(" UNION ALL ") + collections;
  c.Execute(QStringLiteral("INSERT INTO tbUploadOpenItem (BookCode, Batch, Item, IDNum, RefNum, AccountNum, "
                           "AccountCode, Amount) SELECT BookCode, Batch, 'FEE', MIN(IDNum), RefNum, '', Acct, "
                           "CAST(SUM(Amount) AS BIGINT) FROM (%1) x WHERE Acct IS NOT NULL GROUP BY BookCode, Batch, "
                           "RefNum, Acct HAVING SUM(Amount) <> 0")
                .arg(rows));
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT BookCode, Batch, COUNT(*) FROM (%1) x WHERE Acct IS NULL GROUP "
                                               "BY BookCode, Batch ORDER BY BookCode, Batch")
                                    .arg(rows));
       !r.Eof(); r.MoveNext())
    qWarning().noquote() << QStringLiteral(
                                "Batch %1 of the %2 book: %3 doctors' fee line(s) stand on an account the batch does "
                                "not tell; a paid fee of them is moved back by the batch once it is booked again.")
                                .arg(r.Text(1).trimmed(), r.Text(0).trimmed(), r.Text(2));
  placeMovedFeeItemsOfLiveBatches(c);
}

}  // namespace

void registerUploadOpenItems() { addBatchRemoval(QStringLiteral("upload records"), releaseUploadRecords); }

}  // namespace orv::database

namespace orv::schema::detail {

void appendUploadOpenItemSteps(QList<Step>& steps) {
  Step s;
  s.version = 1840;
  s.title = QStringLiteral("The open items of the receivables the hospital upload booked");
  s.tables << table(QStringLiteral("tbUploadOpenItem"), R"(
    BookCode code!
    Batch code!
    Item code!
    IDNum code!
    RefNum code!
    AccountNum code!
    AccountCode code! @account
    Amount money!
  )", R"(
    PK(BookCode, Batch, Item, IDNum, RefNum, AccountNum, AccountCode)
    IX(IDNum, Item)
    IX(RefNum, Item)
  )");
  s.apply = [](db::Connection& c) { database::placeOpenItemsOfLiveBatches(c); };
  steps << s;
  Step f;
  f.version = 1845;
  f.title = QStringLiteral("The doctors' fees the hospital upload booked, and the paid fees it moved back");
  f.apply = [](db::Connection& c) { database::placeFeeItemsOfLiveBatches(c); };
  steps << f;
}

}  // namespace orv::schema::detail
