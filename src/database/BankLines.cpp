#include "database/BankLines.h"

#include "platform/runtime/AppError.h"

namespace orv::database {
namespace {

// The lines of a book on a bank's account that match `where`, written as
// clearing rows (a row there already keeps its date and takes the account
// and whether its line is a credit).
// A check voucher's credit on the account of its check is the check, which
// clears in CHECKS: its row takes the check's clearing date, so that the
// account's open rows are not every check ever drawn (vwBankClearingLines
// leaves such lines out whatever the row holds). A few documents look their
// checks up by voucher; a whole account joins the checks grouped by voucher
// once (a look-up a line, over every line of an account, took minutes).
void bankLinesUpsert(db::Connection& c, const LedgerBook& b, const QString& where, const db::Params& params,
                     bool many) {
  const bool cd = QLatin1String(b.book) == QLatin1String("CD");
  QString cleared = QStringLiteral("NULL");
  QString checks;
  if (cd && many) {
    cleared = QStringLiteral("CASE WHEN L.Credit > 0 THEN K.Cleared END");
    checks = QStringLiteral(" LEFT JOIN (SELECT CVNo, GLBank, MAX(Date_Cleared) AS Cleared FROM CHECKS"
                            " WHERE Cancelled = 0 GROUP BY CVNo, GLBank) K ON K.CVNo = L.CVNo AND K.GLBank = L.Code");
  } else if (cd) {
    // By the voucher's index (SQLite, without statistics, would read every
    // check of the account for each line by the account's index).
    cleared = QStringLiteral("(SELECT MAX(K.Date_Cleared) FROM CHECKS K WHERE K.CVNo = L.CVNo AND %1K.GLBank = L.Code"
                             " AND K.Cancelled = 0 AND L.Credit > 0)")
                  .arg(c.isPostgres() ? QString() : QStringLiteral("+"));
  }
  c.Execute(QStringLiteral("INSERT INTO BankClearing (DocSource, DocNum, SeqNo, Acct, Date_Cleared, CreditLine)"
                           " SELECT '%1', L.%2, L.SeqNo, L.Code, %5, CASE WHEN L.Credit > 0 THEN 1 ELSE 0 END FROM %3 L%6"
                           " WHERE %4 AND L.Code IN (SELECT Acct FROM BANK WHERE Acct IS NOT NULL AND Acct <> '')"
                           " ON CONFLICT (DocSource, DocNum, SeqNo) DO UPDATE SET Acct = excluded.Acct,"
                           " CreditLine = excluded.CreditLine")
                .arg(QLatin1String(b.book), QLatin1String(b.key), QLatin1String(b.lines), where, cleared, checks),
            params);
}

}  // namespace

const QList<LedgerBook>& ledgerBooks() {
  static const QList<LedgerBook> books{{"JV", "JV", "JVDT", "Batch", "BatchDate"},
                                       {"AR", "AR", "ARDT", "Batch", "BatchDate"},
                                       {"CR", "CRB", "CRBDT", "Batch", "BatchDate"},
                                       {"CD", "CDB", "CDBDT", "CVNo", "CVDate"},
                                       {"AP", "AP", "APDT", "Voucher", "VoucherDate"}};
  return books;
}

void noteBankLines(db::Connection& c, const QString& book, const QStringList& documents) {
  const LedgerBook* found = nullptr;
  for (const LedgerBook& b : ledgerBooks())
    if (book.compare(QLatin1String(b.book), Qt::CaseInsensitive) == 0) found = &b;
  if (!found)
    throw AppError(errInvalidArgument, QStringLiteral("Orvanta.noteBankLines"),
                   QStringLiteral("There is no book \u00ab%1\u00bb.").arg(book));
  QStringList docs;
  for (const QString& d : documents)
    if (!d.trimmed().isEmpty() && !docs.contains(d.trimmed())) docs << d.trimmed();
  // A few hundred documents a statement keeps under every engine's limit of
  // bound values.
  for (qsizetype from = 0; from < docs.size(); from += 400) {
    const QStringList part = docs.mid(from, 400);
    db::Params params;
    for (const QString& d : part) params.add(d);
    QStringList marks;
    marks.fill(QStringLiteral("?"), part.size());
    bankLinesUpsert(c, *found, QStringLiteral("L.%1 IN (%2)").arg(QLatin1String(found->key), marks.join(u',')), params,
                    false);
  }
}

void noteAccountBankLines(db::Connection& c, const QString& account) {
  const QString acct = account.trimmed();
  for (const LedgerBook& b : ledgerBooks()) {
    if (acct.isEmpty())
      bankLinesUpsert(c, b, QStringLiteral("1 = 1"), {}, true);
    else
      bankLinesUpsert(c, b, QStringLiteral("L.Code = ?"), db::Params{acct}, true);
  }
}

void noteCheckCleared(db::Connection& c, const QVariant& checkId) {
  c.Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = (SELECT Date_Cleared FROM CHECKS WHERE CheckID = ?)"
                           " WHERE DocSource = 'CD' AND DocNum = (SELECT CVNo FROM CHECKS WHERE CheckID = ?)"
                           " AND SeqNo IN (SELECT L.SeqNo FROM CDBDT L JOIN CHECKS K ON K.CVNo = L.CVNo"
                           " AND K.GLBank = L.Code WHERE K.CheckID = ? AND L.Credit > 0)"),
            db::Params{checkId, checkId, checkId});
}

}  // namespace orv::database
