#include "books/journal/JournalSave.h"

#include <QMap>
#include <algorithm>

#include "app/modNumbering.h"
#include "app/modPeriods.h"
#include "app/modStatements.h"
#include "app/module1.h"
#include "bank/data/CheckStates.h"
#include "database/CodeHolds.h"
#include "database/PayablesLines.h"
#include "database/Periods.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::books::journal {

namespace {

const database::JournalBook& bookOf(const QString& code) {
  const database::JournalBook* b = database::journalBook(code);
  if (!b) throw AppError(kRethrowNumber, QStringLiteral("Orvanta.JournalSave"),
                         QStringLiteral("%1 is not a journal book.").arg(code));
  return *b;
}

// A refusal a procedure raised (its location is the database's) is told to
// the user like the form's own; any other error stays an error.
[[noreturn]] void rethrowAsRefusal(const AppError& e) {
  if (e.isRefusal())
    throw BatchRefusal{e.description()};
  throw e;
}

// Locks an edited batch's header and refuses it when it changed since the
// entry was opened.
database::BatchState lockUnchanged(db::Connection& c, const database::JournalBook& book, const BatchEntry& e) {
  const database::BatchState s = database::lockBatch(c, book, e.batch);
  if (!s.exists || s.cancelled || s.posted || s.rowVersion != e.rowVersion)
    throw BatchRefusal{changedByAnotherUser(e.display.isEmpty() ? e.batch : e.display)};
  return s;
}

// The first payables account on which the lines differ from the batch's
// stored lines (each line's amount, debit − credit, counted once); "" when
// none does.
QString changedPayablesAccount(db::Connection& c, const database::JournalBook& book, const QString& batch,
                               const QList<database::BatchLine>& lines) {
  QStringList payables;
  for (auto r = c.OpenRecordset(database::payablesLineAccountsSql()); !r.Eof(); r.MoveNext())
    payables << r.Text(0).trimmed().toUpper();
  QMap<QString, QList<qint64>> stored, entered;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, Debit, Credit FROM %1 WHERE Batch = ?").arg(book.Detail()),
                                {batch});
       !r.Eof(); r.MoveNext())
    if (payables.contains(r.Text(0).trimmed().toUpper()))
      stored[r.Text(0).trimmed().toUpper()] << (r.Money(1).round2() - r.Money(2).round2()).raw();
  for (const database::BatchLine& l : lines)
    if (payables.contains(l.code.trimmed().toUpper()))
      entered[l.code.trimmed().toUpper()] << (l.debit.round2() - l.credit.round2()).raw();
  QStringList codes = stored.keys() + entered.keys();
  codes.sort();
  for (const QString& code : codes) {
    QList<qint64> was = stored.value(code), now = entered.value(code);
    std::sort(was.begin(), was.end());
    std::sort(now.begin(), now.end());
    if (was != now) return code;
  }
  return {};
}

}  // namespace

QString changedByAnotherUser(const QString& display) {
  return QStringLiteral("Batch %1 was changed by another user. Close it and open it again.").arg(display);
}

SavedBatch saveBatch(db::Connection& c, const BatchEntry& e) {
  const database::JournalBook& book = bookOf(e.book);
  const bool jv = book.Code() == QLatin1String("JV");
  const QString period = app::GetPeriod(e.batchDate);
  SavedBatch out{e.batch.trimmed(), e.printed, e.year, e.month, e.series};
  try {
    db::Transaction t(c);
    QString oldPeriod;
    bool keepLinks = false;
    if (!out.batch.isEmpty()) {
      oldPeriod = lockUnchanged(c, book, e).period;
      // A batch that a check stands voided by keeps the check's amount on
      // the check's account, which the reconciliation leaves out with it,
      // and stays in the month of the void.
      QList<bank::AccountAmount> booked;
      for (const database::BatchLine& l : e.lines) booked << bank::AccountAmount{l.code, l.debit - l.credit};
      const QString voided = bank::adjustedCheckSaveRefusal(c, book.Code(), out.batch, e.display, booked, e.batchDate);
      if (!voided.isEmpty()) throw BatchRefusal{voided};
      // Its lines on the payables accounts carry the void's payment links
      // (what it takes back of the check's payments): they stay as they
      // are, and the save keeps the links.
      const QList<bank::AdjustedByDocument> checks = bank::checksAdjustedBy(c, book.Code(), out.batch);
      keepLinks = !checks.isEmpty();
      if (keepLinks)
        if (const QString code = changedPayablesAccount(c, book, out.batch, e.lines); !code.isEmpty())
          throw BatchRefusal{QStringLiteral("Batch %1 cannot be saved: it voided check %2 of %3, so its lines on %4 "
                                            "must stay as they are.")
                                 .arg(e.display.trimmed().isEmpty() ? out.batch : e.display.trimmed(),
                                      checks.first().checkNo, checks.first().bank, code)};
      if (keepLinks && book.Code() == QLatin1String("JV"))
        if (const QString sides = bank::voidBatchSidesRefusal(c, out.batch, e.display, booked); !sides.isEmpty())
          throw BatchRefusal{sides};
    }
    for (const QString& p : {oldPeriod, period})
      if (!p.isEmpty() && !database::isMonthOpen(c, book.Code(), p))
        throw BatchRefusal{database::closedMonthMessage(book.Code(), p)};

    // The numbers: a new batch draws its own; a JV batch without a printed
    // number keeps its batch number and draws only the printed one.
    if (out.batch.isEmpty()) out.batch = app::GetNewBatchNum(book.Code(), c);
    if (jv && out.printed.trimmed().isEmpty()) {
      app::BatchNumber = out.batch;
      app::GetNextJvNumber(out.printed, out.year, out.month, out.series, QString(), period, e.batchDate, c);
    }

    // The codes it stores stay on file until it commits (a delete waits).
    QStringList accounts, centres, payees;
    for (const database::BatchLine& l : e.lines) {
      if (l.code.trimmed().isEmpty()) continue;
      accounts << l.code;
      centres << l.dept;
      if (l.isPayables) payees << l.subCode;
    }
    database::holdCodes(c, database::Master::Account, accounts);
    database::holdCodes(c, database::Master::CostCenter, centres);
    database::holdCodes(c, database::Master::Payee, payees);
    database::holdCodes(c, database::Master::Period, {period});

    database::BatchLines lines{&book, out.batch, e.batchDate, e.lines, keepLinks};
    const database::BatchTotals sums = database::writeBatchLines(c, lines);
    app::Execute(app::Query_Insert_Batch({out.batch, e.batchDate, jv ? e.batchType : book.Code(), sums.credits,
                                          sums.debits, sums.credits, e.particular, e.userCode, book.Code()}),
                 c);
    if (jv) c.Call(QStringLiteral("sp_Insert_JV2"), {out.batch, out.printed, QString(), out.year, out.month, out.series});
    t.commit();
  } catch (const AppError& err) {
    rethrowAsRefusal(err);
  }
  return out;
}

void removeBatch(db::Connection& c, const BatchEntry& e) {
  const database::JournalBook& book = bookOf(e.book);
  const bool jv = book.Code() == QLatin1String("JV");
  try {
    db::Transaction t(c);
    database::lockForBatchRemoval(c, book, e.batch);
    const database::BatchState s = lockUnchanged(c, book, e);
    if (!database::isMonthOpen(c, book.Code(), s.period))
      throw BatchRefusal{database::closedMonthMessage(book.Code(), s.period)};
    const QString payer = database::ownVoucherPayer(c, book, e.batch);
    if (!payer.isEmpty())
      throw BatchRefusal{QStringLiteral("Batch %1 cannot be %2: its voucher %3 is paid by %4.")
                             .arg(e.display.isEmpty() ? e.batch : e.display,
                                  jv ? QStringLiteral("cancelled") : QStringLiteral("deleted"),
                                  database::ownVoucher(book, e.batch), payer)};
    c.Call(jv ? QStringLiteral("sp_Cancel_Batch") : QStringLiteral("sp_Delete_Batch"),
           {book.Code(), e.batch, e.userCode});
    t.commit();
  } catch (const AppError& err) {
    rethrowAsRefusal(err);
  }
}

bool hasApplication(db::Connection& c, const QString& batch) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV' AND SeqNo = 0"),
                  db::Params{batch.trimmed()})
      .isValid();
}

QString applicationQuestion(db::Connection& c, const QString& batch) {
  if (!hasApplication(c, batch)) return {};
  const QList<bank::AdjustedByDocument> checks = bank::checksAdjustedBy(c, QStringLiteral("JV"), batch.trimmed());
  if (checks.isEmpty())
    return QStringLiteral("This batch was applied to AP vouchers. Saving it replaces that application. "
                          "Do you wish to continue?");
  return QStringLiteral("This batch voided check %1 of %2 and takes back its payments of AP vouchers. Saving it "
                        "keeps that application as it is. Do you wish to continue?")
      .arg(checks.first().checkNo.trimmed(), checks.first().bank.trimmed());
}

qint64 currentVersion(db::Connection& c, const QString& book, const QString& batch) {
  const database::BatchState s = database::lockBatch(c, bookOf(book), batch);
  return s.exists && !s.cancelled && !s.posted ? s.rowVersion : -1;
}

}  // namespace orv::books::journal
