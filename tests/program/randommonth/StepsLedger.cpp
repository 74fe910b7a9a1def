#include "RandomMonth.h"

namespace randommonth {

// The year-end steps the program names as due after a change, run in its
// order as the README asks; a refusal stops them and is told in the step.
void runYearStepsDue(Month& m) {
  const QList<database::YearStep> due = database::yearStepsDue(m.c());
  if (due.isEmpty()) return;
  QStringList done;
  try {
    for (const database::YearStep& s : due) {
      if (s.close) m.c().Call(QStringLiteral("sp_YearEndClose"), {QString::number(s.year.toInt() + 1), app::RetainedEarning});
      else m.c().Call(QStringLiteral("sp_PostForwardedBal"), {s.year});
      done << (s.close ? QStringLiteral("year-end close of %1") : QStringLiteral("forwarding to %1")).arg(s.year);
    }
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    done << QStringLiteral("refused: %1").arg(e.description());
  }
  m.step += QStringLiteral("; the steps due run again: ") + done.join(QStringLiteral(", "));
}

void saveBalances(Month& m, const database::LoadedRecord& loaded, const QString& init, const QVariantList& initArgs,
                  const QString& insert,
                  const std::function<QVariantList(const BalanceLine&)>& args,
                  const std::function<database::BalanceTotals(db::Connection&)>& stored, const QList<BalanceLine>& set) {
  QList<books::journal::begbal::BalanceLine> lines;
  for (qsizetype i = 0; i < set.size(); ++i)
    if (!set[i].amounts.debit.isZero() || !set[i].amounts.credit.isZero()) lines << std::pair{qint16(i), set[i].amounts};
  try {
    books::journal::begbal::saveBalanceSet(
        m.c(), {loaded, init, initArgs, insert, [&](qint16 row, const database::BalanceTotals&) { return args(set[row]); }, stored},
        lines);
  } catch (const books::journal::begbal::BalanceRefusal& r) {
    throw Refused{r.text};
  }
}

// An amount put on a debit and a credit account of a set (or, at times,
// taken off both when they hold it), as a correction is entered.
QString correctBalances(Month& m, QList<BalanceLine>& set, const BalanceLine& debit, const BalanceLine& credit) {
  const auto at = [&](const BalanceLine& l) {
    for (qsizetype i = 0; i < set.size(); ++i)
      if (set[i].account == l.account && set[i].dept == l.dept) return i;
    set << BalanceLine{l.account, l.dept, {}};
    return set.size() - 1;
  };
  const qsizetype d = at(debit), c = at(credit);
  Currency amount = m.amount(20000);
  if (m.chance(30) && set[d].amounts.debit >= amount && set[c].amounts.credit >= amount) amount = -amount;
  set[d].amounts.debit += amount;
  set[c].amounts.credit += amount;
  return QStringLiteral("%1 %2 on %3 and %4").arg(amount < Currency() ? QStringLiteral("less") : QStringLiteral("more"),
                                                  text(amount < Currency() ? -amount : amount), debit.account, credit.account);
}

// "Enter Beg. Balance (Year)": the first year kept's entered set loaded,
// corrected and saved; at times the clerk types another year (refused:
// forwarded, or before the first year kept). The year-end steps named due
// are run again at times.
void yearBeginningBalances(Month& m) {
  const QString kept = database::firstYearKept(m.c());
  if (kept.isEmpty()) return;
  const QString year = m.chance(80) ? kept : QString::number(kept.toInt() + (m.chance(50) ? 1 : -1));
  QList<BalanceLine> set;
  const auto loaded = database::LoadedRecord::read(m.c(), {database::begBalanceYearRecord(year)});
  for (auto r = m.c().Call(QStringLiteral("sp_Load_BegBalance"), {year, QString()}); !r.Eof(); r.MoveNext())
    set << BalanceLine{r.Text(QStringLiteral("Code")).trimmed(), QString(),
                       {r.Money(QStringLiteral("Debit")), r.Money(QStringLiteral("Credit"))}};
  const QString what = correctBalances(m, set, {kSheetDebits[m.between(0, 3)], QString(), {}},
                                       {kSheetCredits[m.between(0, 2)], QString(), {}});
  m.is(QStringLiteral("beginning balances of %1 entered again: %2").arg(year, what));
  saveBalances(
      m, loaded, QStringLiteral("sp_Init_BegBalance"), {year, QString()}, QStringLiteral("sp_Insert_BegBalance"),
      [&](const BalanceLine& l) {
        return QVariantList{year, l.account, QVariant::fromValue(l.amounts.debit), QVariant::fromValue(l.amounts.credit), QString()};
      },
      [&](db::Connection& c) { return database::storedYearTotals(c, year); }, set);
  if (m.chance(70)) runYearStepsDue(m);
}

// "Enter Beg. Balance (Period)": a book's set of a month (this one, or one
// of the year before the first year kept: a late line in a closed year)
// loaded, corrected and saved, and "Post Monthly Beg. Balance" of that
// month; the year-end steps named due run again at times.
void monthBeginningBalances(Month& m) {
  const QString kept = database::firstYearKept(m.c());
  const bool late = !kept.isEmpty() && m.chance(30);
  // Across a year's end, at times the month before, of the year closed.
  const bool closedYear = !late && m.years != Years::AfterTheDemo && m.chance(30);
  const QString period = late         ? dates::period(m.yearStart(kept.toInt() - 1).addMonths(m.between(1, 12) - 1))
                         : closedYear ? dates::period(m.first.addMonths(-1))
                                      : m.period();
  const QString book = QStringList{"JV", "JV", "AP", "CD", "CR", "AR"}[m.between(0, 5)];
  QList<BalanceLine> set;
  const auto loaded = database::LoadedRecord::read(m.c(), {database::begBalancePeriodRecord(book, period)});
  for (auto r = m.c().Call(QStringLiteral("sp_Load_BegBalDT"), {book, period}); !r.Eof(); r.MoveNext())
    set << BalanceLine{r.Text(QStringLiteral("AccountCode")).trimmed(), r.Text(QStringLiteral("Dept")).trimmed(),
                       {r.Money(QStringLiteral("Debit")), r.Money(QStringLiteral("Credit"))}};
  // An expense only in a month of a year whose close need not run for it.
  const BalanceLine debit = !late && m.chance(40) ? kExpenseDebits[m.between(0, 1)]
                                                  : BalanceLine{kSheetDebits[m.between(0, 3)], QString(), {}};
  const QString what = correctBalances(m, set, debit, {kSheetCredits[m.between(0, 2)], QString(), {}});
  m.is(QStringLiteral("beginning balances of the %1 book for %2 entered: %3").arg(book, period, what));
  saveBalances(
      m, loaded, QStringLiteral("sp_Init_BegBalDT"), {book, period}, QStringLiteral("sp_Insert_BegBalDT"),
      [&](const BalanceLine& l) {
        return QVariantList{book, period, l.account, l.dept, QVariant::fromValue(l.amounts.debit),
                            QVariant::fromValue(l.amounts.credit)};
      },
      [&](db::Connection& c) { return database::storedPeriodTotals(c, book, period); }, set);
  if (m.chance(15)) return;  // posted another day
  m.step += QStringLiteral(", posted to the ledger");
  m.c().Call(QStringLiteral("sp_PostBegBaltoGL"), {period, kUser});
  if (m.chance(70)) runYearStepsDue(m);
}

// A book's posting checklist: some of the documents it lists ticked and
// posted, at times one of the month's then unposted (posted by mistake);
// or, from the list of a month's posted ones, some unposted and at times
// posted again. The month before is closed in every book.
QStringList checklist(Month& m, const QString& book, bool post, const QString& period) {
  QStringList out;
  if (book == QLatin1String("AP")) {
    for (const payables::PostingListRow& r : payables::vouchersToPost(m.c(), post, period)) out << r.voucher.trimmed();
  } else if (book == QLatin1String("CD")) {
    disbursements::clsCheckVoucher list(m.c());
    for (const disbursements::clsCDB& v : post ? list.GetPendingCheckVouchers() : list.GetPostedCheckVouchers(period))
      out << v.CVNo.trimmed();
  } else {
    const auto q = books::journal::batchListQuery(
        book, post ? books::journal::BatchListKind::ToPost : books::journal::BatchListKind::ToUnpost, period);
    for (auto r = m.c().OpenRecordset(q.sql, q.params); !r.Eof(); r.MoveNext()) out << r.Text(0).trimmed();
  }
  return out;
}

// All of a list, or a few of it: the latest, the last of a list to post
// (the month's, when it has any).
QStringList someTicked(Month& m, QStringList listed, bool latest) {
  if (m.chance(30)) return listed;
  QStringList ticked;
  const int most = m.between(1, 3);
  while (!listed.isEmpty() && ticked.size() < most)
    ticked << listed.takeAt(latest ? int(listed.size()) - 1 : m.between(0, int(listed.size()) - 1));
  return ticked;
}

void postTicked(Month& m, const QString& book, bool post, const QString& period, const QStringList& ticked) {
  m.step += QStringLiteral("%1%2 %3").arg(m.step.endsWith(u':') ? QString() : QStringLiteral(";"),
                                        post ? QStringLiteral(" post") : QStringLiteral(" unpost"),
                                        ticked.join(QStringLiteral(", ")));
  database::ListedPostingResult done;
  if (book == QLatin1String("AP"))
    done = post ? payables::postVouchers(m.c(), ticked, kUser) : payables::unpostVouchers(m.c(), ticked, period);
  else if (book == QLatin1String("CD"))
    done = post ? disbursements::postCheckVouchers(m.c(), ticked, kUser) : disbursements::unpostCheckVouchers(m.c(), ticked, period);
  else {
    const books::journal::PostingResult r = post ? books::journal::postBatches(m.c(), book, ticked, kUser)
                                                 : books::journal::unpostBatches(m.c(), book, ticked, period);
    done = {r.changed, r.monthClosed};
  }
  if (done.monthClosed) throw Refused{QStringLiteral("Book is already closed.")};
  m.step += QStringLiteral(" (%1 changed)").arg(done.changed);
}

void postingChecklist(Month& m) {
  const QString book = QStringList{"JV", "AR", "CR", "AP", "CD", "AP", "CD"}[m.between(0, 6)];
  const QString period = m.chance(90) ? m.period() : dates::period(m.first.addMonths(-1));
  const QStringList posted = checklist(m, book, false, period);
  const bool post = posted.isEmpty() || m.chance(40);
  QStringList listed = post ? checklist(m, book, true, period) : posted;
  if (post && spare("posting-under-reconciliation"))
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT %2 FROM %1 WHERE Period < ?")
                                          .arg(book == QLatin1String("AP")   ? QStringLiteral("AP")
                                               : book == QLatin1String("CD") ? QStringLiteral("CDB")
                                                                             : books::journal::headerTable(book),
                                               book == QLatin1String("AP")   ? QStringLiteral("Voucher")
                                               : book == QLatin1String("CD") ? QStringLiteral("CVNo")
                                                                             : QStringLiteral("Batch")),
                                      {m.period()});
         !r.Eof(); r.MoveNext())
      listed.removeAll(r.Text(0).trimmed());
  if (listed.isEmpty()) return;
  m.is(QStringLiteral("the %1 book's checklist of %2:").arg(book, period));
  postTicked(m, book, post, period, someTicked(m, listed, post));
  if (m.chance(60)) {
    const QStringList again = post ? checklist(m, book, false, period) : checklist(m, book, true, period);
    if (!again.isEmpty()) postTicked(m, book, !post, period, someTicked(m, again, !post));
  }
}

void handEnteredBatch(Month& m) {
  books::journal::BatchEntry b;
  b.book = QStringList{"JV", "JV", "CR", "AR"}[m.between(0, 3)];
  b.batchDate = m.someDay();
  b.batchType = b.book;
  b.particular = QLatin1String(kByHand);
  b.userCode = kUser;
  const Currency amount = m.amount(5000);
  const auto line = [&](const char* code, const char* dept, bool debit) {
    return database::BatchLine{QLatin1String(code), QLatin1String(dept), QLatin1String(kByHand), debit ? amount : Currency(),
                               debit ? Currency() : amount, QString(), false, QString()};
  };
  if (b.book == QLatin1String("JV")) b.lines = {line("6150", "ADM", true), line("6410", "ADM", false)};
  else if (b.book == QLatin1String("CR")) b.lines = {line(m.chance(50) ? "1021" : "1022", "", true), line("4510", "", false)};
  else b.lines = {line("1033", "", true), line("4590", "", false)};
  m.is(QStringLiteral("%1 batch entered by hand dated %2: %3").arg(b.book, day(b.batchDate), text(amount)));
  const QString batch = books::journal::saveBatch(m.c(), b).batch;
  m.step += QStringLiteral(" = ") + batch;
  QMap<QString, Currency>& typed = m.enteredByHand[b.book + u' ' + batch];
  for (const database::BatchLine& l : b.lines)
    typed[l.dept.isEmpty() ? l.code : l.code + QStringLiteral(" / ") + l.dept.toUpper()] += l.debit - l.credit;
}

void batchRemoved(Month& m) {
  const auto r = m.oneOf(
      QStringLiteral("SELECT 'JV', Batch, RowVersion FROM JV WHERE Cancelled = 0 AND Period = ? AND (Particular = ? OR "
                     "Particular LIKE 'Offset of %') UNION ALL SELECT 'CR', Batch, RowVersion FROM CRB WHERE Period = ? AND "
                     "Particular = ? UNION ALL SELECT 'AR', Batch, RowVersion FROM AR WHERE Cancelled = 0 AND Period = ? AND "
                     "Particular = ? ORDER BY 1, 2"),
      {m.period(), QLatin1String(kByHand), m.period(), QLatin1String(kByHand), m.period(), QLatin1String(kByHand)});
  if (!r) return;
  books::journal::BatchEntry e;
  e.book = r->at(0).toString();
  e.batch = r->at(1).toString().trimmed();
  e.display = e.batch;
  e.rowVersion = r->at(2).toLongLong();
  e.userCode = kUser;
  m.is(QStringLiteral("%1 batch %2 %3").arg(e.book, e.batch, e.book == QLatin1String("JV") ? QStringLiteral("cancelled")
                                                                                           : QStringLiteral("deleted")));
  books::journal::removeBatch(m.c(), e);
}

// The bank's clearing window for its other transactions (deposits, bank
// charges, debit memos): of the list at a day, some open ones ticked as
// cleared that day, one cleared that day at times unticked.
void otherTransactionsCleared(Month& m) {
  const int bank = m.between(1, 2);
  const QDate on = m.someDay();
  QList<bank::TransactionClearing> changes;
  QStringList what;
  const db::Recordset list = bank::recon::readClearingList(m.c(), bankAccount(m, bank), on);
  for (const db::Row& r : list.Rows()) {
    const QDate cleared = dayOf(r.value(5)), dated = dayOf(r.value(1));
    const bool tick = !cleared.isValid() && m.chance(dated <= on ? 50 : 5);
    if (!tick && !(cleared == on && m.chance(30))) continue;
    changes << bank::TransactionClearing{r.value(6).toString(), r.value(2).toString(), r.value(8).toInt(),
                                         cleared.isValid() ? QVariant(cleared) : QVariant(), tick ? QVariant(on) : QVariant()};
    what << QStringLiteral("%1%2 %3").arg(tick ? QString() : QStringLiteral("not "), r.value(6).toString(), r.value(2).toString().trimmed());
  }
  if (changes.isEmpty()) return;
  m.is(QStringLiteral("bank %1's other transactions cleared on %2: %3").arg(bank).arg(day(on), what.join(QStringLiteral(", "))));
  try {
    bank::saveTransactionClearings(m.c(), changes);
  } catch (const AppError& e) {
    if (e.number() != kRethrowNumber) throw;
    throw Refused{e.description()};
  }
}

// The month before's papers done again once the bank statement is in: a
// bank's reconciliation refreshed and saved, or the month prepared for the
// statements again.
void monthBeforeReconciled(Month& m) {
  const QString period = dates::period(m.first.addMonths(-1)), account = bankAccount(m, m.between(1, 2));
  m.is(QStringLiteral("reconciliation of %1 for %2 refreshed and saved again").arg(account, period));
  bank::clsBankRecon recon;
  recon.Refresh(account, period);
  recon.Save();
}

void monthBeforePrepared(Month& m) {
  const QString period = dates::period(m.first.addMonths(-1));
  m.is(QStringLiteral("%1 prepared for the statements again").arg(period));
  ledger::prepareFinance(m.c(), period);
}

}  // namespace randommonth
