#pragma once
// A check voucher laid out as the void example: line 1 debits 5,000.00 to
// the payables account (paying V1), line 2 credits 4,900.00 to the BDO bank,
// line 3 credits 100.00 of withholding; its check 000901 of 4,900.00.
#include "BooksTieOut.h"
#include "ChecksSupport.h"
#include "books/journal/JournalSave.h"
#include "disbursements/checks/CheckAdjust.h"
#include "payables/data/VoucherBalances.h"

namespace orv::test {

inline qint64 addExampleCV(ChecksFixture& f, const QString& cv = QStringLiteral("CV-9"),
                           const QString& checkNo = QStringLiteral("000901")) {
  const QString voucher = QStringLiteral("V-") + cv;
  f.addPayable(voucher, Currency(5000));
  auto& c = f.c();
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, "
                           "Cancelled, BankID, RowVersion) VALUES (?, ?, ?, 'Supplies', 'S0002', "
                           "'METRO MEDICAL SUPPLY CORPORATION', '202603', 0, 0, 1, 1)"),
            db::Params{cv, QDate(2026, 3, 10), db::Params::money(Currency(4900))});
  const char* lines[][4] = {{"1", "2010", "5000", "0"}, {"2", "1021", "0", "4900"}, {"3", "2031", "0", "100"}};
  for (const auto& l : lines)
    c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted, "
                             "Cancelled) VALUES (?, ?, ?, ?, ?, ?, '202603', 0, 0)"),
              db::Params{cv, QString::fromLatin1(l[0]).toInt(), QString::fromLatin1(l[1]),
                         QStringLiteral("Line ") + QString::fromLatin1(l[0]),
                         db::Params::money(Currency::parse(QString::fromLatin1(l[2]))),
                         db::Params::money(Currency::parse(QString::fromLatin1(l[3])))});
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount, ACCT) "
                           "VALUES (?, 'CD', 1, ?, ?, '2010')"),
            db::Params{cv, voucher, db::Params::money(Currency(5000))});
  const qint64 id = f.addCheck(cv, checkNo, kChecksBDO);
  c.Execute(QStringLiteral("UPDATE CHECKS SET Amount = ?, GLBank = '1021' WHERE CheckID = ?"),
            db::Params{db::Params::money(Currency(4900)), id});
  return id;
}

// A JV batch of 11 Mar 2026 debiting one account and crediting another;
// returns its number.
inline QString addJournalBatch(ChecksFixture& f, const char* debitAccount, const char* creditAccount, int amount) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = QDate(2026, 3, 11);
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("O'Neil's check back");
  b.userCode = QStringLiteral("E0002");
  for (const char* code : {debitAccount, creditAccount}) {
    database::BatchLine l;
    l.code = QString::fromLatin1(code);
    l.description = QStringLiteral("Line on ") + l.code;
    (code == debitAccount ? l.debit : l.credit) = Currency(amount);
    b.lines << l;
  }
  return books::journal::saveBatch(f.c(), b).batch;
}

// A JV batch of 11 Mar 2026 reversing a check voucher's lines, as a clerk
// writes one to link as the check's void; returns its number.
inline QString addReversingBatch(ChecksFixture& f, const QString& cv) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = QDate(2026, 3, 11);
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("O'Neil's check back");
  b.userCode = QStringLiteral("E0002");
  b.lines = disbursements::voidLines(f.c(), cv);
  return books::journal::saveBatch(f.c(), b).batch;
}

// What the live links have paid on the voucher.
inline QString paidOn(ChecksFixture& f, const QString& voucher) {
  return f.c()
      .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(p.Amount), 0) FROM APCDB p WHERE p.APVoucher = ? AND ") +
                         database::liveLinkSql(QStringLiteral("p")),
                     db::Params{voucher})
      .Money(0)
      .format(QStringLiteral("0.00"));
}

// The two figures a void or stale must leave as they were: what the BDO
// bank's reconciliation of the day's month differs by (book less bank, the
// balance per bank as saved), and what the AP aging of account 2010 on the
// day differs from the account's lines in the books by (GL of the year's
// other batches and every live document dated by then).
inline QString papersAgainstBooks(ChecksFixture& f, const QDate& day) {
  auto& c = f.c();
  bank::clsBankRecon recon;
  recon.Refresh(QStringLiteral("1021"), dates::period(day));
  const Currency difference = recon.BalancePerBook + recon.Adjustments.Total() -
                              (recon.BalancePerBank + recon.DepositInTransit - recon.OutstandingCheck);
  const QString from = QString::number(day.year()) + QStringLiteral("01"), to = dates::period(day);
  Currency books = c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Credit), 0) - COALESCE(SUM(Debit), 0) FROM GL "
                                                  "WHERE Code = '2010' AND Period >= ? AND Period <= ? AND BatchType "
                                                  "NOT IN ('AP', 'CD', 'AR', 'CR', 'JV')"),
                                   {from, to})
                       .Money(0);
  for (const tieout::Book& b : tieout::kBooks)
    books += c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Credit), 0) - COALESCE(SUM(d.Debit), 0) FROM %1 h "
                                            "JOIN %2 d ON d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 AND "
                                            "d.Code = '2010' AND h.Period >= ? AND h.Period <= ? AND h.%4 <= ?")
                                 .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key),
                                      QLatin1String(b.date)),
                             {from, to, day})
                 .Money(0);
  const Currency aging = tieout::sumColumn(c.Call(QStringLiteral("sp_Report_APAging"), {dates::isoDate(day)}),
                                           QStringLiteral("Balance"), QStringLiteral("2010"));
  return QStringLiteral("reconciliation %1, aging less books %2")
      .arg(difference.format(QStringLiteral("0.00")), (aging - books).format(QStringLiteral("0.00")));
}

}  // namespace orv::test
