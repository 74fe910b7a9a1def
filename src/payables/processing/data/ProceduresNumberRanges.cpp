// The data of the prints by number range: batch journals of a journal book
// and checks by check number.
#include "books/journal/data/JournalBatches.h"
#include "database/ProcedureSupport.h"
#include "payables/processing/data/ProcessingData.h"

namespace orv::database {
namespace {

// Numbers in the order the books give them: fewer characters first, then
// the text (so "9" comes before "10"). The condition on `column` takes its
// four values from rangeValues.
QString numberRangeSql(const QString& column) {
  return QStringLiteral("(length(%1) > ? OR (length(%1) = ? AND %1 >= ?)) "
                        "AND (length(%1) < ? OR (length(%1) = ? AND %1 <= ?))")
      .arg(column);
}
void rangeValues(db::Params& p, const QString& from, const QString& to) {
  p.add(QVariant(int(from.size())));
  p.add(QVariant(int(from.size())));
  p.add(from);
  p.add(QVariant(int(to.size())));
  p.add(QVariant(int(to.size())));
  p.add(to);
}

// A bound of a JV range typed as a printed number stands for its batch.
QString batchOfPrinted(db::Connection& c, const QString& number) {
  const QVariant batch =
      c.Scalar(QStringLiteral("SELECT Batch FROM JV2 WHERE PrintJVBatch = ?"), db::Params{number});
  return batch.isValid() && !batch.toString().trimmed().isEmpty() ? batch.toString().trimmed() : number;
}

// sp_Report_BatchJournal(book, from, to): the batches of the book whose
// numbers lie in the range (JV: printed numbers resolved to their batches),
// one row per line with the header's columns, by batch and line. A batch
// without lines gives one row without a line. PreparedBy is the preparer the
// settings name for printed documents.
db::Recordset spReportBatchJournal(db::Connection& c, const QVariantList& args) {
  const char* name = "sp_Report_BatchJournal";
  const JournalBook* book = journalBook(codeArg(args, 0));
  if (!book) refuse(name, QStringLiteral("%1 is not a journal book.").arg(quoted(codeArg(args, 0))));
  const bool jv = book->Code() == QLatin1String("JV");
  QString from = codeArg(args, 1), to = codeArg(args, 2);
  if (jv) {
    from = batchOfPrinted(c, from);
    to = batchOfPrinted(c, to);
  }
  db::Params p;
  rangeValues(p, from, to);
  return c.OpenRecordset(
      QStringLiteral("SELECT h.Batch, %1 AS PrintJVBatch, h.BatchDate, h.BatchType, h.Particular, h.Encoder, "
                     "h.Cancelled, h.Debits, h.Credits, d.SeqNo, d.Code, a.Description AS Title, d.Dept, "
                     "d.Description, d.Debit, d.Credit, (SELECT MAX(PreparedBy) FROM SYS) AS PreparedBy "
                     "FROM %2 h LEFT JOIN %3 d ON d.Batch = h.Batch LEFT JOIN ACCTCODE a ON a.Code = d.Code %4"
                     "WHERE %5 ORDER BY length(h.Batch), h.Batch, d.SeqNo")
          .arg(jv ? QStringLiteral("COALESCE(p.PrintJVBatch, '')") : QStringLiteral("''"), book->Header(),
               book->Detail(), jv ? QStringLiteral("LEFT JOIN JV2 p ON p.Batch = h.Batch ") : QString(),
               numberRangeSql(QStringLiteral("h.Batch"))),
      p);
}

// sp_Report_ChecksByNumber(from, to[, bank[, live only]]): the checks whose
// numbers lie in the range, compared as numbers (leading zeros aside), with
// their bank and voucher (LiveAmount: 0 for a cancelled check). Without a bank every bank's checks, the bank's
// name telling them apart; with live only (1) cancelled checks left out.
db::Recordset spReportChecksByNumber(db::Connection& c, const QVariantList& args) {
  const auto significant = [](const QString& n) {
    int i = 0;
    while (i < n.size() && n[i] == u'0') ++i;
    return n.mid(i);
  };
  const QString from = significant(codeArg(args, 0)), to = significant(codeArg(args, 1));
  const QString bank = codeArg(args, 2);
  const bool liveOnly = codeArg(args, 3) == QLatin1String("1");
  db::Params p;
  rangeValues(p, from, to);
  QString where = numberRangeSql(QStringLiteral("ltrim(c.CheckNo, '0')"));
  if (!bank.isEmpty()) {
    where += QStringLiteral(" AND c.BankID = ?");
    p.add(QVariant(bank.toInt()));
  }
  if (liveOnly) where += QStringLiteral(" AND c.Cancelled = 0");
  return c.OpenRecordset(
      QStringLiteral("SELECT c.CheckID, c.CheckNo, c.ChkDate, c.Payee, c.Amount, "
                     "CASE WHEN c.Cancelled = 0 THEN c.Amount ELSE 0 END AS LiveAmount, c.CVNo, c.BankID, "
                     "COALESCE(b.Description, '') AS BankName, c.Cancelled, COALESCE(d.Particular, '') AS Particular, "
                     "d.CVDate FROM CHECKS c LEFT JOIN BANK b ON b.BankID = c.BankID "
                     "LEFT JOIN CDB d ON d.CVNo = c.CVNo "
                     "WHERE c.CheckNo <> '' AND %1 "
                     "ORDER BY length(ltrim(c.CheckNo, '0')), ltrim(c.CheckNo, '0'), c.CheckNo, BankName, c.CheckID")
          .arg(where),
      p);
}

}  // namespace

void registerNumberRangeProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_BatchJournal"), spReportBatchJournal,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_ChecksByNumber"), spReportChecksByNumber,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
