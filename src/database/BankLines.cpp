#include "database/BankLines.h"

#include "platform/runtime/AppError.h"

namespace orv::database {
namespace {

// The lines of a book on a bank's account that match `where`, written as
// clearing rows (a row there already keeps its date and takes the account).
void bankLinesUpsert(db::Connection& c, const LedgerBook& b, const QString& where, const db::Params& params) {
  c.Execute(QStringLiteral("INSERT INTO BankClearing (DocSource, DocNum, SeqNo, Acct)"
                           " SELECT '%1', L.%2, L.SeqNo, L.Code FROM %3 L"
                           " WHERE %4 AND L.Code IN (SELECT Acct FROM BANK WHERE Acct IS NOT NULL AND Acct <> '')"
                           " ON CONFLICT (DocSource, DocNum, SeqNo) DO UPDATE SET Acct = excluded.Acct")
                .arg(QLatin1String(b.book), QLatin1String(b.key), QLatin1String(b.lines), where),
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
    bankLinesUpsert(c, *found, QStringLiteral("L.%1 IN (%2)").arg(QLatin1String(found->key), marks.join(u',')), params);
  }
}

void noteAccountBankLines(db::Connection& c, const QString& account) {
  const QString acct = account.trimmed();
  for (const LedgerBook& b : ledgerBooks()) {
    if (acct.isEmpty())
      bankLinesUpsert(c, b, QStringLiteral("1 = 1"), {});
    else
      bankLinesUpsert(c, b, QStringLiteral("L.Code = ?"), db::Params{acct});
  }
}

}  // namespace orv::database
