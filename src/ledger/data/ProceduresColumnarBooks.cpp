// The columnar books of a month: the payables book and the disbursements
// book as a manual journal is ruled, one row per document with its control
// column (the payables credit, the cash-in-bank credit), a column for each
// of the accounts the month's documents use most, and a sundry account and
// amount for the rest.
//
// A hospital that binds its book in several sheets prints one file per
// sheet: sheet n carries the n-th group of account columns. Each sheet lists
// every document with its control column and puts every line not in its own
// columns under sundry, so each sheet balances on its own and the single
// sheet is the usual form.
//
// Every line shows on its own side: the control column holds the credits on
// the control account alone (a voucher's debit on its own payables account,
// a credit memo's, is a debit like any other), and a column is one account
// on one side, so what each column and the sundry add up to is the book's
// lines, debits and credits apart.
#include "ledger/data/LedgerData.h"
#include "platform/db/Procedures.h"

#include <QHash>
#include <algorithm>

namespace orv::database {
namespace {

using db::Connection;
using db::Params;
using db::Recordset;

constexpr int kBookColumns = 5;

// An account on one side, as a column is headed: "5101 Dr", "2031 Cr".
QString sideOf(const QString& code, bool debit) {
  return code + (debit ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
}

struct BookLine {
  QVariant docNo, docDate, payee, particular;
  QString code, title;
  qint64 debit = 0, credit = 0;
  bool control = false;  // a credit on the document's control account
  // The side the line is written on: a debit when it carries one.
  bool onDebit() const { return debit != 0 || credit == 0; }
  qint64 amount() const { return onDebit() ? debit : credit; }
  QString column() const { return sideOf(code.toUpper(), onDebit()); }
};

// Every line of the book's live documents of the month, by document and
// line, each marked when it is a credit on the document's control account.
QVector<BookLine> readBookLines(Connection& c, bool payables, const QString& period) {
  const QString sql = payables
      ? QStringLiteral(
            "SELECT h.Voucher, h.VoucherDate, COALESCE(h.Payee, ''), COALESCE(h.Particular, ''), d.Code,"
            " COALESCE(a.Description, ''), d.Debit, d.Credit,"
            " CASE WHEN d.Code = COALESCE(NULLIF(h.Acct, ''), (SELECT y.APAcct FROM SYS y ORDER BY y.SysID LIMIT 1))"
            " THEN 1 ELSE 0 END"
            " FROM AP h JOIN APDT d ON d.Voucher = h.Voucher LEFT JOIN ACCTCODE a ON a.Code = d.Code"
            " WHERE h.Period = ? AND h.Cancelled = 0 ORDER BY h.Voucher, d.SeqNo")
      : QStringLiteral(
            "SELECT h.CVNo, h.CVDate, COALESCE(h.Payee, ''), COALESCE(h.Particular, ''), d.Code,"
            " COALESCE(a.Description, ''), d.Debit, d.Credit,"
            " CASE WHEN d.Code IN (SELECT b.Acct FROM BANK b WHERE b.BankID = h.BankID) THEN 1 ELSE 0 END"
            " FROM CDB h JOIN CDBDT d ON d.CVNo = h.CVNo LEFT JOIN ACCTCODE a ON a.Code = d.Code"
            " WHERE h.Period = ? AND h.Cancelled = 0 ORDER BY h.CVNo, d.SeqNo");
  QVector<BookLine> lines;
  c.ForEachRow(sql, Params{period}, [&](const QStringList&, const db::Row& r) {
    BookLine l;
    l.docNo = r[0];
    l.docDate = r[1];
    l.payee = r[2];
    l.particular = r[3];
    l.code = Recordset::textOf(r[4]).trimmed();
    l.title = Recordset::textOf(r[5]);
    l.debit = r[6].toLongLong();
    l.credit = r[7].toLongLong();
    const bool onControl = r[8].toLongLong() != 0;
    if (l.debit != 0 && l.credit != 0) {  // a line written on both sides shows on both
      BookLine credit = l;
      credit.debit = 0;
      credit.control = onControl;
      l.credit = 0;
      lines.push_back(std::move(l));
      lines.push_back(std::move(credit));
      return true;
    }
    l.control = onControl && !l.onDebit();
    lines.push_back(std::move(l));
    return true;
  });
  return lines;
}

// The first live check of each check voucher of the month.
QHash<QString, QString> firstChecks(Connection& c, const QString& period) {
  QHash<QString, QString> out;
  c.ForEachRow(QStringLiteral("SELECT k.CVNo, MIN(k.CheckNo) FROM CHECKS k JOIN CDB h ON h.CVNo = k.CVNo"
                              " WHERE h.Period = ? AND h.Cancelled = 0 AND k.Cancelled = 0 GROUP BY k.CVNo"),
               Params{period}, [&](const QStringList&, const db::Row& r) {
                 out.insert(Recordset::textOf(r[0]).trimmed().toUpper(), Recordset::textOf(r[1]));
                 return true;
               });
  return out;
}

struct BookColumn {
  QString code, title;
  bool debit = true;  // the column's side: its account's debits, or its credits
};

// The accounts on each side other than the control credits, most used first
// (by the number of documents using them, then by code, debits before
// credits): an account written on both sides in the month is two columns.
QVector<BookColumn> rankedAccounts(const QVector<BookLine>& lines) {
  struct Use {
    QString code, title;
    bool debit = true;
    int documents = 0;
    QVariant lastDoc;
  };
  QHash<QString, int> at;
  QVector<Use> uses;
  for (const BookLine& l : lines) {
    if (l.control) continue;
    auto it = at.find(l.column());
    if (it == at.end()) {
      it = at.insert(l.column(), int(uses.size()));
      uses.push_back({l.code, l.title, l.onDebit(), 0, {}});
    }
    Use& u = uses[*it];
    if (u.lastDoc != l.docNo) ++u.documents, u.lastDoc = l.docNo;
  }
  std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) {
    if (a.documents != b.documents) return a.documents > b.documents;
    if (const int byCode = a.code.compare(b.code, Qt::CaseInsensitive)) return byCode < 0;
    return a.debit && !b.debit;
  });
  QVector<BookColumn> out;
  for (const Use& u : uses) out.push_back({u.code, u.title, u.debit});
  return out;
}

// sp_Report_ColumnarBook(book, period, sheet) → DocNo, DocDate, CheckNo,
// Payee, Particular, LineNo, Control, A1…A5, H1…H5, T1…T5, SundryCode,
// SundryTitle, SundryDebit, SundryCredit: one row per live document of the
// month of the book "AP" or "CD", by number, and one row more for each
// further sundry line (LineNo 2, 3, … with nothing in the columns). Control
// is the credits on the control account; A1…A5 the lines on the sheet's
// five columns, each an account on one side (H: code and side, "Dr" or
// "Cr"; T: title); the sundry lines are the rest, each with its account on
// its side.
Recordset spReportColumnarBook(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_ColumnarBook";
  const QString book = codeArg(args, 0).toUpper();
  if (book != QLatin1String("AP") && book != QLatin1String("CD"))
    refuse(self, QStringLiteral("Unknown columnar book %1.").arg(quoted(codeArg(args, 0))));
  const QString period = ledgerPeriodArg(self, args, 1);
  bool ok = false;
  const int sheet = codeArg(args, 2).isEmpty() ? 1 : codeArg(args, 2).toInt(&ok);
  if (!codeArg(args, 2).isEmpty() && (!ok || sheet < 1)) refuse(self, QStringLiteral("The sheet must be 1 or more."));

  const bool payables = book == QLatin1String("AP");
  const QVector<BookLine> lines = readBookLines(c, payables, period);
  const QHash<QString, QString> checks = payables ? QHash<QString, QString>() : firstChecks(c, period);
  const QVector<BookColumn> ranked = rankedAccounts(lines);
  QVector<BookColumn> columns;
  for (qsizetype i = qsizetype(sheet - 1) * kBookColumns; i < ranked.size() && columns.size() < kBookColumns; ++i)
    columns.push_back(ranked[i]);
  QHash<QString, int> columnOf;
  for (int k = 0; k < columns.size(); ++k)
    columnOf.insert(sideOf(columns[k].code.toUpper(), columns[k].debit), k);

  QStringList names{QStringLiteral("DocNo"), QStringLiteral("DocDate"), QStringLiteral("CheckNo"), QStringLiteral("Payee"),
                    QStringLiteral("Particular"), QStringLiteral("LineNo"), QStringLiteral("Control")};
  for (const char* prefix : {"A", "H", "T"})
    for (int k = 1; k <= kBookColumns; ++k) names << QString::fromLatin1(prefix) + QString::number(k);
  names << QStringLiteral("SundryCode") << QStringLiteral("SundryTitle") << QStringLiteral("SundryDebit")
        << QStringLiteral("SundryCredit");
  const int firstAmount = 7, firstHeading = firstAmount + kBookColumns, firstTitle = firstHeading + kBookColumns,
            firstSundry = firstTitle + kBookColumns;

  db::Row blank(names.size());
  for (int k = 0; k < kBookColumns; ++k) {
    const bool used = k < columns.size();
    blank[firstAmount + k] = QVariant(qint64(0));
    blank[firstHeading + k] = used ? sideOf(columns[k].code, columns[k].debit) : QString();
    blank[firstTitle + k] = used ? columns[k].title : QString();
  }
  blank[6] = QVariant(qint64(0));
  blank[firstSundry] = QString();
  blank[firstSundry + 1] = QString();
  blank[firstSundry + 2] = QVariant(qint64(0));
  blank[firstSundry + 3] = QVariant(qint64(0));

  QVector<db::Row> rows;
  for (qsizetype i = 0; i < lines.size();) {
    qsizetype end = i;
    while (end < lines.size() && lines[end].docNo == lines[i].docNo) ++end;
    db::Row main = blank;
    main[0] = lines[i].docNo;
    main[1] = lines[i].docDate;
    main[2] = payables ? QString() : checks.value(lines[i].docNo.toString().trimmed().toUpper());
    main[3] = lines[i].payee;
    main[4] = lines[i].particular;
    main[5] = 1;
    qint64 control = 0;
    qint64 amounts[kBookColumns] = {};
    QVector<const BookLine*> sundry;
    for (qsizetype j = i; j < end; ++j) {
      const BookLine& l = lines[j];
      if (l.control) {
        control += l.credit;
        continue;
      }
      const auto k = columnOf.find(l.column());
      if (k == columnOf.end()) {
        sundry.push_back(&l);
        continue;
      }
      amounts[*k] += l.amount();
    }
    main[6] = control;
    for (int k = 0; k < kBookColumns; ++k) main[firstAmount + k] = amounts[k];
    for (qsizetype s = 0; s < std::max<qsizetype>(sundry.size(), 1); ++s) {
      db::Row row = s == 0 ? main : blank;
      if (s > 0) {
        row[0] = main[0], row[1] = main[1], row[2] = main[2], row[3] = main[3], row[4] = main[4];
        row[5] = int(s + 1);
      }
      if (s < sundry.size()) {
        row[firstSundry] = sundry[s]->code;
        row[firstSundry + 1] = sundry[s]->title;
        row[firstSundry + 2] = sundry[s]->debit;
        row[firstSundry + 3] = sundry[s]->credit;
      }
      rows.push_back(std::move(row));
    }
    i = end;
  }
  return Recordset(names, rows);
}

}  // namespace

void registerColumnarBookProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_ColumnarBook"), spReportColumnarBook);
}

}  // namespace orv::database
