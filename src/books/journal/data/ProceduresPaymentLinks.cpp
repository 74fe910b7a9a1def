// The payments table APCDB: which payables items each paying document pays,
// and the registry of the vouchers a document makes of its own (Vouchers).
// A paying document is a check voucher or debit memo (series CD) or a
// journal batch (series JV, AR, CR: the book). What an item owes and what is
// paid on it follow one rule (VoucherBalances.h).
#include <exception>

#include "books/journal/data/JournalBatches.h"
#include "payables/data/Payables.h"
#include "database/Numbering.h"
#include "database/Periods.h"
#include "books/journal/data/JournalData.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Bulk.h"
#include "platform/db/Procedures.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

const QString kCD = QStringLiteral("CD");

// The series a caller names: a book code; "CV" means the CD book.
QString seriesOf(const QVariant& v) {
  const QString s = v.toString().trimmed().toUpper();
  if (s == QLatin1String("CV")) return kCD;
  if (const JournalBook* b = journalBook(s)) return b->Code();
  return s;
}

// The paying document as stored: whether it is there, its month, whether it
// is posted. Inside a transaction its row is locked (as lockBatch).
struct Document {
  bool exists = false;
  QString period;
  QDate date;
  bool posted = false;
};
Document lockDocument(Connection& c, const char* procedure, const QString& series, const QString& number) {
  Document d;
  if (const JournalBook* book = journalBook(series)) {
    const BatchState s = lockBatch(c, *book, number);
    d = {s.exists, s.period, s.batchDate, s.posted};
  } else if (series == kCD) {
    const QString lock = QStringLiteral("SELECT CVNo FROM CDB WHERE CVNo = ? FOR UPDATE");
    if (c.isPostgres() && c.TransactionLevel() > 0) c.Execute(lock, Params{number});
    const auto rs = c.OpenRecordset(QStringLiteral("SELECT Period, CVDate, Posted FROM CDB WHERE CVNo = ?"),
                                    Params{number});
    if (!rs.Eof()) d = {true, rs.Text(0), rs.Value(1).toDate(), rs.Value(2).toInt() != 0};
  } else {
    refuse(procedure, QStringLiteral("Series %1 is not a paying book.").arg(quoted(series)));
  }
  return d;
}

// Refuses a change to the links of a document that is posted or whose month
// is closed. The JV application to payables (the callers' trailing argument
// "APPLY") may change a posted JV batch's links: it changes no line of it.
void requireChangeableDocument(Connection& c, const char* procedure, const QString& series, const QString& number,
                               bool application = false) {
  const Document d = lockDocument(c, procedure, series, number);
  if (d.posted && !(application && series == QLatin1String("JV")))
    refuse(procedure, QStringLiteral("Document %1 %2 is posted.").arg(series, quoted(number)));
  requireOpenMonth(c, QString::fromLatin1(procedure), series, d.period);
}

// The trailing argument of the JV application to payables.
bool isApplication(const QVariant& v) { return v.toString().trimmed().compare(QLatin1String("APPLY"), Qt::CaseInsensitive) == 0; }

// Whether the voucher is one the document makes of its own: a batch's book
// and number, or a memo's or check voucher's number ("000123", "000123CV",
// "CV000123", and the credit of a relinked voucher: an all-digit number by
// its value, "123CV").
bool isOwnVoucher(const QString& voucher, const QString& series, const QString& number) {
  if (series != kCD) return voucher.compare(series + number, Qt::CaseInsensitive) == 0;
  if (!number.isEmpty() && isAllDigits(number)) {
    qsizetype first = 0;
    while (first < number.size() - 1 && number[first] == QLatin1Char('0')) ++first;
    if (voucher.compare(number.mid(first) + QStringLiteral("CV"), Qt::CaseInsensitive) == 0) return true;
  }
  return voucher.compare(number, Qt::CaseInsensitive) == 0 ||
         voucher.compare(number + QStringLiteral("CV"), Qt::CaseInsensitive) == 0 ||
         voucher.compare(QStringLiteral("CV") + number, Qt::CaseInsensitive) == 0;
}

// sp_Init_APCDB(document, series[, 'APPLY']): the document has no APCDB rows
// of the series left, so the rows inserted next are its whole set. Refuses an
// empty series (it would remove every book's rows), a posted document (but
// for the JV application) and a closed month of the document's book.
Recordset spInitAPCDB(Connection& c, const QVariantList& args) {
  const char* name = "sp_Init_APCDB";
  const QString number = arg(args, 0).toString().trimmed();
  const QString series = seriesOf(arg(args, 1));
  if (series.isEmpty()) refuse(name, QStringLiteral("The document's series is required."));
  requireChangeableDocument(c, name, series, number, isApplication(arg(args, 2)));
  c.Execute(QStringLiteral("DELETE FROM APCDB WHERE CVNo = ? AND CVSeries = ?"), Params{number, series});
  if (series == kCD) refreshCDOpenAmounts(c, {number});
  return {};
}

// sp_Insert_APCDB, by the number of arguments:
//   (voucher, document, amount, account, series, line[, 'APPLY'])
//                                                      a journal batch;
//   (voucher, document, amount, account)                a CD document, line 0.
// Adds one APCDB row; an amount of 0 is accepted and not stored. The
// voucher's row is locked first (AP, or the registry Vouchers), so two
// documents paying one voucher at once are checked one after the other.
//
// Refuses: a cancelled voucher; a voucher that is neither an AP voucher, nor
// a registry voucher, nor this document's own (which the caller registers
// next, in the same transaction); a posted document or a closed month of its
// book; a payment that leaves the item owing less than nothing. The balance
// is taken without this document's stored links other than those this save
// already made, so an edit that first removed them relinks cleanly.
struct LinkCall {
  QString voucher;
  QString number;
  Currency amount;
  QString account;
  QString series;
  qint64 seqNo = 0;
  bool application = false;
};

// One call's arguments, with the refusals that need nothing stored.
LinkCall readLinkCall(const QVariantList& args) {
  const char* name = "sp_Insert_APCDB";
  const bool batchLayout = args.size() > 4;
  LinkCall l;
  l.voucher = arg(args, 0).toString().trimmed();
  l.number = arg(args, 1).toString().trimmed();
  l.amount = moneyArg(name, arg(args, 2));
  l.account = arg(args, 3).toString().trimmed();
  l.series = batchLayout ? seriesOf(arg(args, 4)) : kCD;
  l.seqNo = batchLayout ? arg(args, 5).toLongLong() : 0;
  l.application = batchLayout && isApplication(arg(args, 6));
  if (l.voucher.isEmpty()) refuse(name, QStringLiteral("The voucher paid is required."));
  if (l.series.isEmpty()) refuse(name, QStringLiteral("The document's series is required."));
  return l;
}

const QStringList kAPCDBColumns{QStringLiteral("CVNo"),   QStringLiteral("CVSeries"), QStringLiteral("APVoucher"),
                                QStringLiteral("Amount"), QStringLiteral("ACCT"),     QStringLiteral("SeqNo")};

QVariantList linkRow(const LinkCall& l, const QString& storedVoucher) {
  return {l.number, l.series, storedVoucher, Params::money(l.amount), l.account, l.seqNo};
}

void refuseOverpaid(const QString& voucher, Currency amount, Currency owing) {
  refuse("sp_Insert_APCDB", QStringLiteral("Voucher %1 would be overpaid by %2.")
                                .arg(quoted(voucher), (amount - owing).format(QStringLiteral("#,##0.00"))));
}

Recordset spInsertAPCDB(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_APCDB";
  const LinkCall l = readLinkCall(args);
  const QString& voucher = l.voucher;
  const QString& number = l.number;
  const QString& series = l.series;
  requireChangeableDocument(c, name, series, number, l.application);
  if (l.amount.isZero()) return {};

  // The item: an AP voucher, a registry voucher, or the document's own.
  const VoucherState ap = lockVoucher(c, voucher);
  bool registry = false;
  if (ap.exists) {
    if (ap.cancelled) refuse(name, QStringLiteral("Voucher %1 is cancelled.").arg(quoted(voucher)));
  } else {
    if (c.isPostgres() && c.TransactionLevel() > 0)
      c.Execute(QStringLiteral("SELECT Voucher FROM Vouchers WHERE Voucher = ? FOR UPDATE"), Params{voucher});
    registry = c.Scalar(QStringLiteral("SELECT 1 FROM Vouchers WHERE Voucher = ?"), Params{voucher}).isValid();
    if (!registry && !isOwnVoucher(voucher, series, number))
      refuse(name, QStringLiteral("Voucher %1 is not on file.").arg(quoted(voucher)));
  }

  // What the item owes before this payment: its opening (an AP voucher's;
  // a registry voucher's comes from its links) less the live links of the
  // other documents, less the links this document has made so far.
  if (l.amount > Currency() && (ap.exists || (registry && !isOwnVoucher(voucher, series, number)))) {
    const QString others = QStringLiteral("NOT (p.CVSeries = ? AND p.CVNo = ?)");
    const QString mine =
        QStringLiteral("CAST((SELECT COALESCE(SUM(m.Amount), 0) FROM APCDB m WHERE m.APVoucher = ? "
                       "AND m.CVSeries = ? AND m.CVNo = ?) AS BIGINT)");
    const QString sql =
        ap.exists ? QStringLiteral("SELECT %1 - %2 - %3 FROM AP a WHERE a.Voucher = ?")
                        .arg(openingSql(QStringLiteral("a")), paidSql(QStringLiteral("a.Voucher"), others), mine)
                  : QStringLiteral("SELECT 0 - %1 - %2").arg(paidSql(QStringLiteral("?"), others), mine);
    Params params;
    if (!ap.exists) params.add(voucher);
    params.add(series).add(number).add(voucher).add(series).add(number);
    if (ap.exists) params.add(voucher);
    const Currency owing = Currency::fromVariant(c.Scalar(sql, params), true);
    if (owing - l.amount < Currency()) refuseOverpaid(voucher, l.amount, owing);
  }
  db::insertRows(c, QStringLiteral("APCDB"), kAPCDBColumns, {linkRow(l, ap.exists ? ap.voucher : voucher)});
  if (series == kCD) refreshCDOpenAmounts(c, {number});
  return {};
}

// Many sp_Insert_APCDB calls, checked in two passes that refuse as the calls
// one by one would (the first refusing call's refusal, nothing written):
// first each call's arguments and its document (locked and checked at its
// first call, as the calls lock it before the items); then the items they
// pay, locked in voucher order and read in three statements (their state
// and opening, the registry, their links by document), each call checked
// against those figures and the calls before it. The links are then written
// a hundred at a time.
void spInsertAPCDBMany(Connection& c, const QList<QVariantList>& calls) {
  const char* name = "sp_Insert_APCDB";
  const auto keyOf = [](const QString& v) { return v.toUpper(); };
  QList<LinkCall> links;
  links.reserve(calls.size());
  std::exception_ptr firstRefusal;
  QSet<QString> documentsChecked;
  for (const QVariantList& args : calls) {
    try {
      const LinkCall l = readLinkCall(args);
      const QString document = l.series + QChar(0) + keyOf(l.number) + (l.application ? QStringLiteral("+") : QString());
      if (!documentsChecked.contains(document)) {
        requireChangeableDocument(c, name, l.series, l.number, l.application);
        documentsChecked.insert(document);
      }
      links << l;
    } catch (const AppError& err) {
      if (!err.isRefusal()) throw;
      firstRefusal = std::current_exception();
      break;
    }
  }

  QStringList vouchers;
  QSet<QString> listed;
  for (const LinkCall& l : std::as_const(links)) {
    if (l.amount.isZero() || listed.contains(keyOf(l.voucher))) continue;
    listed.insert(keyOf(l.voucher));
    vouchers << l.voucher;
  }
  lockVouchersInOrder(c, vouchers);
  const QVariant list = db::valuesParam(vouchers);
  struct Item {
    QString stored;
    bool cancelled = false;
    Currency opening;
  };
  QHash<QString, Item> ap;
  QSet<QString> registry;
  // Per item its live links (all documents); per item and document what
  // the document has linked to it, and how much of that is live.
  QHash<QString, Currency> livePaid;
  QHash<QString, Currency> liveByDocument;
  QHash<QString, Currency> byDocument;
  const auto docKey = [&](const QString& v, const QString& series, const QString& number) {
    return keyOf(v) + QChar(0) + series.toUpper() + QChar(0) + keyOf(number);
  };
  if (!vouchers.isEmpty()) {
    c.ForEachRow(QStringLiteral("SELECT a.Voucher, a.Cancelled, %1 FROM AP a WHERE a.Voucher %2")
                     .arg(openingSql(QStringLiteral("a")), db::valuesInSql(c)),
                 Params{list}, [&](const QStringList&, const db::Row& r) {
                   ap.insert(keyOf(r.value(0).toString().trimmed()),
                             Item{r.value(0).toString(), r.value(1).toInt() != 0,
                                  Currency::fromVariant(r.value(2), true)});
                   return true;
                 });
    for (const QString& v : db::existingValues(c, QStringLiteral("Vouchers"), QStringLiteral("Voucher"), vouchers))
      registry.insert(keyOf(v));
    c.ForEachRow(QStringLiteral("SELECT p.APVoucher, p.CVSeries, p.CVNo, CAST(SUM(p.Amount) AS BIGINT), "
                                "CAST(SUM(CASE WHEN %1 THEN p.Amount ELSE 0 END) AS BIGINT) FROM APCDB p "
                                "WHERE p.APVoucher %2 GROUP BY p.APVoucher, p.CVSeries, p.CVNo")
                     .arg(liveLinkSql(QStringLiteral("p")), db::valuesInSql(c)),
                 Params{list}, [&](const QStringList&, const db::Row& r) {
                   const QString item = r.value(0).toString().trimmed();
                   const QString k = docKey(item, r.value(1).toString().trimmed(), r.value(2).toString().trimmed());
                   const Currency live = Currency::fromVariant(r.value(4), true);
                   byDocument[k] += Currency::fromVariant(r.value(3), true);
                   liveByDocument[k] += live;
                   livePaid[keyOf(item)] += live;
                   return true;
                 });
  }

  QList<QVariantList> rows;
  rows.reserve(links.size());
  for (const LinkCall& l : std::as_const(links)) {
    if (l.amount.isZero()) continue;
    const QString k = keyOf(l.voucher);
    const auto item = ap.constFind(k);
    const bool isAP = item != ap.cend();
    const bool own = isOwnVoucher(l.voucher, l.series, l.number);
    if (isAP) {
      if (item->cancelled) refuse(name, QStringLiteral("Voucher %1 is cancelled.").arg(quoted(l.voucher)));
    } else if (!registry.contains(k) && !own) {
      refuse(name, QStringLiteral("Voucher %1 is not on file.").arg(quoted(l.voucher)));
    }
    const QString dk = docKey(l.voucher, l.series, l.number);
    if (l.amount > Currency() && (isAP || (registry.contains(k) && !own))) {
      const Currency opening = isAP ? item->opening : Currency();
      const Currency owing = opening - (livePaid.value(k) - liveByDocument.value(dk)) - byDocument.value(dk);
      if (owing - l.amount < Currency()) refuseOverpaid(l.voucher, l.amount, owing);
    }
    byDocument[dk] += l.amount;
    rows << linkRow(l, isAP ? item->stored : l.voucher);
  }
  if (firstRefusal) std::rethrow_exception(firstRefusal);
  db::insertRows(c, QStringLiteral("APCDB"), kAPCDBColumns, rows);
  QStringList cdDocuments;
  for (const LinkCall& l : std::as_const(links))
    if (l.series == kCD && !l.amount.isZero()) cdDocuments << l.number;
  refreshCDOpenAmounts(c, cdDocuments);
}

// sp_Insert_Vouchers(voucher, source, document, payee, date): registers a
// voucher a document makes of its own (a batch's book and number, a memo's
// or check voucher's number), one row per number. The source is the book
// the number names (JV, AR, CR), else CD: the callers send "JV" for every
// batch. An empty payee is the one payee of the batch's payables lines when
// there is exactly one; a Null date is the document's date. Refuses a number
// that is an AP voucher. A re-run gives the same row.
Recordset spInsertVouchers(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_Vouchers";
  const QString voucher = arg(args, 0).toString().trimmed();
  const QString number = arg(args, 2).toString().trimmed();
  QString payee = arg(args, 3).toString().trimmed();
  QDate date = dateArg(name, arg(args, 4));
  if (voucher.isEmpty()) refuse(name, QStringLiteral("The voucher number is required."));
  QString source = kCD;
  for (const char* code : {"JV", "AR", "CR"}) {
    const QString book = QString::fromLatin1(code);
    if (voucher.compare(book + number, Qt::CaseInsensitive) == 0) source = book;
  }
  if (c.Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ?"), Params{voucher}).isValid())
    refuse(name, QStringLiteral("Voucher %1 is a payables voucher.").arg(quoted(voucher)));
  const JournalBook* book = journalBook(source);
  if (payee.isEmpty() && book) {
    const auto payees = c.OpenRecordset(
        QStringLiteral("SELECT DISTINCT d.SubCode FROM %1 d WHERE d.Batch = ? AND COALESCE(d.SubCode, '') <> '' "
                       "AND d.Code = (SELECT s.APAcct FROM SYS s WHERE s.SysID = 1)")
            .arg(book->Detail()),
        Params{number});
    if (payees.RecordCount() == 1) payee = payees.Text(0);
  }
  if (!date.isValid()) date = lockDocument(c, name, source, number).date;
  c.Execute(c.dialect().upsert(QStringLiteral("Vouchers"),
                               {QStringLiteral("Voucher"), QStringLiteral("Source"), QStringLiteral("DocNum"),
                                QStringLiteral("VendorID"), QStringLiteral("VoucherDate")},
                               {QStringLiteral("Voucher")}),
            Params{voucher, source, number, payee, date.isValid() ? QVariant(date) : QVariant()});
  return {};
}

}  // namespace

void registerPaymentLinksProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Init_APCDB"), spInitAPCDB,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_APCDB"), spInsertAPCDB,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Insert_APCDB"), spInsertAPCDBMany);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_Vouchers"), spInsertVouchers,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
