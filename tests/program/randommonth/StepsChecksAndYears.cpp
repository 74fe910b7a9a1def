#include "RandomMonth.h"
#include "database/LoadedRecord.h"

namespace randommonth {

// A live check a document stands voided (JV) or staled (AP) by, in the
// book named or either: CheckID, CheckNo, the book, the document, GLBank.
std::optional<db::Row> adjustedCheck(Month& m, const QString& book) {
  return m.oneOf(QStringLiteral("SELECT CheckID, CheckNo, AdjustBook, Batch, GLBank FROM CHECKS WHERE Cancelled = 0 AND "
                                "Date_Adjusted IS NOT NULL AND COALESCE(Batch, '') <> '' AND AdjustBook LIKE ? "
                                "ORDER BY CheckID"),
                 {book.isEmpty() ? QStringLiteral("%") : book});
}

// The JV window's entry of a stored batch, as it loads it.
books::journal::BatchEntry storedBatch(Month& m, const QString& batch) {
  books::journal::BatchEntry e;
  const db::Recordset h = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchDate, h.RowVersion, h.BatchType, h.Particular, "
                                                           "p.PrintJVBatch, p.JVYear, p.JVMonth, p.JVSeries FROM JV h "
                                                           "LEFT JOIN JV2 p ON p.Batch = h.Batch WHERE h.Batch = ?"),
                                            {batch});
  if (h.Eof()) return e;
  e.book = QStringLiteral("JV");
  e.batch = batch;
  e.batchDate = h.Date(0);
  e.rowVersion = h.Value(1).toLongLong();
  e.batchType = h.Text(2).trimmed();
  e.particular = h.Text(3);
  e.display = h.Text(4).trimmed().isEmpty() ? batch : h.Text(4).trimmed();
  e.printed = h.Text(4).trimmed();
  e.year = h.Text(5).trimmed();
  e.month = h.Text(6).trimmed();
  e.series = h.Text(7).trimmed();
  e.userCode = kUser;
  const QString payables = m.c().Scalar(QStringLiteral("SELECT APAcct FROM SYS")).toString().trimmed();
  for (auto r = m.c().Call(QStringLiteral("sp_Load_BatchDT"), {QStringLiteral("JV"), batch}); !r.Eof(); r.MoveNext()) {
    database::BatchLine l;
    l.code = r.Text(QStringLiteral("Code")).trimmed();
    l.dept = r.Text(QStringLiteral("Dept")).trimmed();
    l.description = r.Text(QStringLiteral("Description"));
    l.debit = r.Money(QStringLiteral("Debit"));
    l.credit = r.Money(QStringLiteral("Credit"));
    l.subCode = r.Text(QStringLiteral("SubCode")).trimmed();
    l.isPayables = l.code.compare(payables, Qt::CaseInsensitive) == 0;
    const QString voucher = r.Text(QStringLiteral("Voucher")).trimmed();
    l.voucher = voucher.compare(QStringLiteral("JV") + batch, Qt::CaseInsensitive) == 0 ? QString() : voucher;
    e.lines << l;
  }
  return e;
}

// The document a check stands voided or staled by cancelled from its own
// book: the batch in the JV window, the voucher in AP Voucher Cancellation.
void cancelAdjustingDocument(Month& m) {
  const auto k = adjustedCheck(m);
  if (!k) return;
  const QString check = k->at(1).toString().trimmed(), book = k->at(2).toString().trimmed(),
                document = k->at(3).toString().trimmed();
  if (book == QLatin1String("AP")) {
    m.is(QStringLiteral("cancel voucher %1, which staled check %2").arg(document, check));
    m.c().Call(QStringLiteral("sp_APVCancel"), {document, kUser});
    return;
  }
  const books::journal::BatchEntry e = storedBatch(m, document);
  if (e.batch.isEmpty()) return;
  m.is(QStringLiteral("cancel batch %1, which voided check %2").arg(e.display, check));
  books::journal::removeBatch(m.c(), e);
}

// The batch a check stands voided by saved again in the JV window: with
// part of its bank line moved to an expense, or with only a reclass added.
void saveVoidingBatchAgain(Month& m) {
  const auto k = adjustedCheck(m, QStringLiteral("JV"));
  if (!k) return;
  books::journal::BatchEntry e = storedBatch(m, k->at(3).toString().trimmed());
  if (e.batch.isEmpty()) return;
  const QString bank = k->at(4).toString().trimmed();
  QString what;
  if (m.chance(50)) {
    for (database::BatchLine& l : e.lines)
      if (l.code == bank && l.debit > Currency()) {
        const Currency moved = m.partOf(l.debit);
        l.debit -= moved;
        e.lines << database::BatchLine{QStringLiteral("6410"), QString(), QStringLiteral("Charges"), moved, {}, QString(),
                                       false, QString()};
        what = QStringLiteral("%1 of its bank line moved to 6410").arg(text(moved));
        break;
      }
  }
  if (what.isEmpty()) {
    const Currency amount = m.amount(2000);
    e.lines << database::BatchLine{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Reclass"), amount, {},
                                   QString(), false, QString()}
            << database::BatchLine{QStringLiteral("6410"), QString(), QStringLiteral("Reclass"), {}, amount, QString(),
                                   false, QString()};
    what = QStringLiteral("a reclass of %1 added").arg(text(amount));
  }
  m.is(QStringLiteral("save batch %1, which voided check %2, again: %3").arg(e.display, k->at(1).toString().trimmed(), what));
  books::journal::saveBatch(m.c(), e);
}

// A check voided by a JV batch the clerk entered first (reversing its
// check voucher's lines), linked to it in the void window.
void voidByLinkedBatch(Month& m) {
  QString condition = QLatin1String(spare("void-on-account") ? kNothingOnAccount : "k.Date_Cleared IS NULL");
  const auto k = someCheck(m, qPrintable(condition));
  if (!k) return;
  const QString cv = m.c().Scalar(QStringLiteral("SELECT CVNo FROM CHECKS WHERE CheckID = ?"), {k->at(0)}).toString().trimmed();
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = std::max(k->at(2).toDate(), m.someDay());
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Reversal of check %1").arg(k->at(1).toString().trimmed());
  b.userCode = kUser;
  b.lines = disbursements::voidLines(m.c(), cv);
  // At times the clerk links a batch that does not reverse the check: part
  // of it, a bank charge, or a batch of another day.
  QString off;
  const db::Recordset check =
      m.c().OpenRecordset(QStringLiteral("SELECT GLBank, Amount FROM CHECKS WHERE CheckID = ?"), {k->at(0)});
  const QString bank = check.Text(0).trimmed();
  switch (m.chance(30) ? m.between(0, 2) : -1) {
    case 0: {
      const Currency part = m.partOf(check.Money(1));
      b.lines = {{bank, QString(), QStringLiteral("Part reversed"), part, {}, QString(), false, QString()},
                 {QStringLiteral("6790"), QString(), QStringLiteral("Part reversed"), {}, part, QString(), false, QString()}};
      off = QStringLiteral(" (of %1 only)").arg(text(part));
      break;
    }
    case 1:
      b.lines = {{QStringLiteral("6790"), QString(), QStringLiteral("Bank charge"), Currency(300), {}, QString(), false, QString()},
                 {bank, QString(), QStringLiteral("Bank charge"), {}, Currency(300), QString(), false, QString()}};
      off = QStringLiteral(" (a bank charge)");
      break;
    case 2:
      b.batchDate = m.last;
      off = QStringLiteral(" (dated at the month's end)");
      break;
    default:
      break;
  }
  m.is(QStringLiteral("JV batch dated %1 reversing check %2%3, linked as its void")
           .arg(day(b.batchDate), k->at(1).toString(), off));
  const QString batch = books::journal::saveBatch(m.c(), b).batch;
  m.step += QStringLiteral(" = ") + batch;
  try {
    disbursements::voidCheck(m.c(), {k->at(0).toLongLong(), b.batchDate, QString(), kUser, batch});
  } catch (const disbursements::CheckAdjustRefusal&) {
    // Not linked: the clerk cancels the batch entered for it.
    b.batch = batch;
    b.display = batch;
    b.rowVersion = m.c().Scalar(QStringLiteral("SELECT RowVersion FROM JV WHERE Batch = ?"), {batch}).toLongLong();
    books::journal::removeBatch(m.c(), b);
    throw;
  }
}

// "Unvoid Checks": the bank's checks already voided or staled, one of them
// voided, staled, released or cleared again, or its void or stale taken
// back ("&Unvoid").
void adjustedCheckAgain(Month& m) {
  const int bank = m.between(1, 2);
  struct Listed {
    qint64 id;
    QString check, document;
  };
  QList<Listed> listed;
  for (auto r = m.c().Call(QStringLiteral("sp_GetOutCheck"),
                         {QString(), QString(), QStringLiteral("6"), QString(), QString::number(bank)});
       !r.Eof(); r.MoveNext())
    listed << Listed{r.Value(QStringLiteral("CheckID")).toLongLong(), r.Text(QStringLiteral("CheckNo")).trimmed(),
                     r.Text(QStringLiteral("Batch")).trimmed()};
  if (listed.isEmpty()) return;
  const auto [id, check, document] = listed[m.between(0, int(listed.size()) - 1)];
  switch (m.between(0, 4)) {
    case 4:
      m.is(QStringLiteral("take back the void or stale of check %1 (%2)").arg(check, document));
      {
        const QStringList before = reconciliationsOutOfDate(m);
        answerNamesReconciliations(m, before, disbursements::takeBackAdjustment(m.c(), {id, document, kUser}).told);
      }
      break;
    case 0:
      m.is(QStringLiteral("void check %1 again from the list of adjusted checks").arg(check));
      disbursements::voidCheck(m.c(), {id, m.today, QStringLiteral("Void"), kUser, QString()});
      break;
    case 1:
      m.is(QStringLiteral("stale check %1 again from the list of adjusted checks").arg(check));
      disbursements::staleCheck(m.c(), {id, m.today, QStringLiteral("Stale"), m.payee(), kUser});
      break;
    case 2:
      m.is(QStringLiteral("release check %1, adjusted").arg(check));
      disbursements::releaseCheck(m.c(), id, {QStringLiteral("OR-%1").arg(m.serial()), m.today, QStringLiteral("Payee")});
      break;
    default:
      m.is(QStringLiteral("clear check %1, adjusted, on %2").arg(check, day(m.today)));
      try {
        bank::clearCheck(m.c(), id, m.today, QVariant());
      } catch (const AppError& e) {
        throw Refused{e.description()};
      }
  }
}

// A manual check (written by hand) entered for a day of the month, or one
// cleared, or unreleased in the release window.
void manualCheck(Month& m) {
  const int bank = m.between(1, 2);
  const auto k = m.oneOf(QStringLiteral("SELECT CheckID, CheckNo, ChkDate FROM CHECKS WHERE BankID = ? AND COALESCE(CVNo, '') "
                                        "= '' AND Cancelled = 0 AND Date_Cleared IS NULL AND ChkDate >= ? ORDER BY CheckID"),
                         {bank, m.first});
  if (!k || m.chance(40)) {
    bank::ManualCheck e{bank, bankAccount(m, bank), nextCheckNo(m, bank), QStringLiteral("HAND-WRITTEN PAYEE"), m.amount(5000),
                        m.someDay(), kUser};
    m.is(QStringLiteral("manual check %1 of bank %2 dated %3: %4").arg(e.checkNo).arg(bank).arg(day(e.date), text(e.amount)));
    try {
      bank::saveManualCheck(m.c(), e, true);
    } catch (const AppError& x) {
      throw Refused{x.description()};
    }
    return;
  }
  const qint64 id = k->at(0).toLongLong();
  const QString check = k->at(1).toString().trimmed();
  if (m.chance(50)) {
    const QDate on = std::max(k->at(2).toDate(), m.someDay());
    m.is(QStringLiteral("clear manual check %1 on %2").arg(check, day(on)));
    try {
      bank::clearCheck(m.c(), id, on, QVariant());
    } catch (const AppError& x) {
      throw Refused{x.description()};
    }
    return;
  }
  // The release window shows the receipt on file and saves none.
  disbursements::CheckReceipt shown;
  if (const auto r = m.oneOf(QStringLiteral("SELECT o.ORNo, o.ORDate, o.Receivedby FROM CheckOR o JOIN CHECKS k ON "
                                            "o.CVNo = COALESCE(k.CVNo, '') AND o.CheckNo = k.CheckNo AND o.BankID = k.BankID "
                                            "WHERE k.CheckID = ?"),
                             {id}))
    shown = {r->at(0).toString().trimmed(), r->at(1).toDate(), r->at(2).toString().trimmed()};
  m.is(QStringLiteral("unrelease manual check %1").arg(check));
  disbursements::releaseCheck(m.c(), id, {}, shown);
}

// A month of a year whose year-end close has run, opened again in a book
// (the year closed first when it is not), a document entered or changed
// there, and the month closed again; at times the year-end close and the
// next year's forwarding run again after it.
void closeBookOf(Month& m, const QString& period, const QString& book) {
  if (book == QLatin1String("AP")) m.c().Call(QStringLiteral("sp_PostAPtoGL"), {period, kUser});
  else if (book == QLatin1String("CD")) m.c().Call(QStringLiteral("sp_PostCDBtoGL"), {period, kUser});
  else m.c().Call(QStringLiteral("sp_PostGLtoGL"), {period, book, kUser});
}

void reopenClosedYear(Month& m) {
  const QDate month = m.first.addMonths(-m.between(1, 2));
  const QString year = QString::number(m.yearOf(month)), next = QString::number(m.yearOf(month) + 1);
  const QString period = dates::period(month);
  const QString book = QStringList{"AP", "JV", "JV", "CD", "CR"}[m.between(0, 4)];
  const QDate on = month.addDays(m.between(0, month.daysInMonth() - 1));
  QStringList done;
  if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM YearEndState WHERE Year = ?"), {year}).isValid()) {
    m.c().Call(QStringLiteral("sp_YearEndClose"), {next, app::RetainedEarning});
    done << QStringLiteral("year-end close of %1 run").arg(year);
  }
  m.is(QStringLiteral("open %1 again in the %2 book").arg(period, book));
  if (!done.isEmpty()) m.step.prepend(done.takeFirst() + QStringLiteral("; "));
  m.c().Call(QStringLiteral("sp_UnpostBook"), {period, book, kUser});
  // What the accountant came for.
  QString refused;
  try {
    if (book == QLatin1String("JV") && m.chance(80)) {
      books::journal::BatchEntry b;
      const auto earlier = m.oneOf(QStringLiteral("SELECT Batch FROM JV WHERE Cancelled = 0 AND Period = ? AND Particular = "
                                                  "'Accrual of the year' ORDER BY Batch"),
                                   {period});
      if (earlier && m.chance(50)) b = storedBatch(m, earlier->at(0).toString());
      const Currency amount = m.amount(20000);
      b.book = QStringLiteral("JV");
      b.batchDate = earlier && !b.batch.isEmpty() ? b.batchDate : on;
      b.batchType = QStringLiteral("JV");
      b.particular = QStringLiteral("Accrual of the year");
      b.userCode = kUser;
      b.lines = {{QStringLiteral("6410"), QString(), QStringLiteral("Accrued repairs"), amount, {}, QString(), false, QString()},
                 {QStringLiteral("2040"), QString(), QStringLiteral("Accrued repairs"), {}, amount, QString(), false, QString()}};
      done << (b.batch.isEmpty() ? QStringLiteral("accrual of %1 dated %2").arg(text(amount), day(b.batchDate))
                                 : QStringLiteral("accrual %1 saved again at %2").arg(b.display, text(amount)));
      books::journal::saveBatch(m.c(), b);
    } else if (book == QLatin1String("AP") && m.chance(80)) {
      payables::VoucherEntry e;
      e.voucherDate = on;
      e.vendorID = m.payee();
      e.payee = m.payeeName(e.vendorID);
      e.particular = QStringLiteral("Repairs of the year");
      e.amount = m.amount(20000);
      e.terms = 1;
      e.dueDate = on;
      e.apType = 8;
      e.userCode = kUser;
      e.account = QStringLiteral("2020");
      e.payablesCredit = e.amount;
      e.lines << payables::VoucherAccountLine{QStringLiteral("6410"), QString(), QStringLiteral("Repairs"), e.amount, {}};
      done << QStringLiteral("voucher of %1 dated %2: %3").arg(e.vendorID, day(on), text(e.amount));
      done.last() += QStringLiteral(" = ") + payables::saveVoucher(m.c(), e).voucher;
    }
  } catch (const payables::VoucherRefusal& r) {
    refused = r.text;
  } catch (const books::journal::BatchRefusal& r) {
    refused = r.text;
  }
  if (!refused.isEmpty()) done.last() += QStringLiteral(" (refused: %1)").arg(refused);
  if (m.chance(85)) {
    closeBookOf(m, period, book);
    done << QStringLiteral("closed again");
    if (!database::yearEndChangedAfter(m.c(), period).isEmpty()) done.last() += QStringLiteral(" (the close told stale)");
    if (m.chance(40)) {
      m.c().Call(QStringLiteral("sp_YearEndClose"), {next, app::RetainedEarning});
      done << QStringLiteral("year-end close run again");
      if (m.chance(50)) {
        m.c().Call(QStringLiteral("sp_PostForwardedBal"), {next});
        done << QStringLiteral("%1 forwarded").arg(next);
      }
    }
  }
  if (!done.isEmpty()) m.step += QStringLiteral(": ") + done.join(QStringLiteral(", "));
}

// The year-end close and the forwarding run again, as after a late entry
// of the year before, once the new year's first month has postings (a
// book of it closed first when none is yet): the year-end steps the
// program names as due run in their order, then the year before closed
// and the new year's openings forwarded again, as the year-end window
// runs them. Both are taken: the opening rests on the year before's last
// month, whatever the new year's months have posted.
void yearClosedAndForwardedAgain(Month& m) {
  if (m.years == Years::AfterTheDemo || Month::clerk) return;
  const int year = m.yearOf(m.first);
  if (m.yearStart(year) != m.first) return;
  const QString named = QString::number(year);
  m.is(QStringLiteral("close %1 and forward %2 again, %3 posted").arg(QString::number(year - 1), named, m.period()));
  if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE Period = ? AND BatchType NOT IN ('FB', 'YC')"), {m.period()}).isValid()) {
    const QString book = QStringList{"AP", "CD", "JV", "CR"}[m.between(0, 3)];
    closeBookOf(m, m.period(), book);
    m.step += QStringLiteral("; the %1 book of %2 closed first").arg(book, m.period());
  }
  try {
    for (const database::YearStep& due : database::yearStepsDue(m.c())) {
      m.step += (due.close ? QStringLiteral("; due first: the close of %1") : QStringLiteral("; due first: the forwarding of %1"))
                    .arg(due.year);
      if (due.close) m.c().Call(QStringLiteral("sp_YearEndClose"), {QString::number(due.year.toInt() + 1), app::RetainedEarning});
      else m.c().Call(QStringLiteral("sp_PostForwardedBal"), {due.year});
    }
    m.c().Call(QStringLiteral("sp_YearEndClose"), {named, app::RetainedEarning});
    m.c().Call(QStringLiteral("sp_PostForwardedBal"), {named});
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    unexpectedAnswer(QStringLiteral("the year-end close of %1 and the forwarding of %2 refused: %3")
                         .arg(QString::number(year - 1), named, e.description()));
  }
}

// A line found late for the year before the first year kept (its opening
// entered as beginning balances): a journal voucher dated in that year,
// its month closed, and the year-end close and the forwarding run again as
// the README says.
void lateLineBeforeFirstYear(Month& m) {
  const QVariant first = m.c().Scalar(QStringLiteral("SELECT MIN(Year) FROM BegBalance WHERE Code = '' AND (Debit <> 0 OR "
                                                     "Credit <> 0)"));
  if (!first.isValid() || first.isNull()) return;
  // Once the month's reconciliation is saved, such a line changes the
  // month's balance under it: the reconciliation must say it is out of
  // date.
  if (spare("late-line-under-reconciliation") && (Month::clerk || monthClosedIn(m, "JV"))) return;
  const int year = first.toInt() - 1;
  const QDate month = m.yearStart(year).addMonths(m.between(1, 12) - 1);
  if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM PERIODS WHERE Period = ?"), {dates::period(month)}).isValid()) return;
  const Currency amount = m.amount(2000);
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = month.addDays(m.between(0, month.daysInMonth() - 1));
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Found late");
  b.userCode = kUser;
  b.lines = {{QStringLiteral("6150"), QString(), QStringLiteral("Found late"), amount, {}, QString(), false, QString()},
             {QStringLiteral("1021"), QString(), QStringLiteral("Found late"), {}, amount, QString(), false, QString()}};
  m.is(QStringLiteral("a journal voucher of %1 dated %2 %3, before the first year kept")
           .arg(text(amount), day(b.batchDate), QString::number(year)));
  const QString period = dates::period(month);
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = 'JV' AND Period = ?"), {period}).isValid())
    m.c().Call(QStringLiteral("sp_UnpostBook"), {period, QStringLiteral("JV"), kUser});
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
  closeBookOf(m, period, QStringLiteral("JV"));
  const QString next = QString::number(year + 1);
  m.c().Call(QStringLiteral("sp_YearEndClose"), {next, app::RetainedEarning});
  m.c().Call(QStringLiteral("sp_PostForwardedBal"), {next});
  m.step += QStringLiteral(", closed, the year-end close of %1 and the forwarding to %2 run").arg(year).arg(next);
}

// The master files the closed years rest on changed as the set-up windows
// change them: an account with lines put in a group of another type (or of
// its own), a fiscal year added or its dates moved.
void accountRegrouped(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT a.Code, a.Description, COALESCE(a.BudgetClassID, ''), COALESCE(a.Mast_Dept, ''), "
                                        "a.Type, COALESCE(a.Subsidiary, 0), COALESCE(a.DefaultDept, ''), COALESCE(a.VendorID, "
                                        "''), COALESCE(a.GLGroup, '') FROM ACCTCODE a WHERE a.Code IN ('2040', '2032', '6410', "
                                        "'6150', '1050') ORDER BY a.Code"));
  if (!a) return;
  const bool sameSide = m.chance(50);
  const QString type = a->at(4).toString().trimmed().toUpper();
  const bool sheet = type == QLatin1String("AS") || type == QLatin1String("LI") || type == QLatin1String("EQ");
  const auto g = m.oneOf(QStringLiteral("SELECT GLGroup, Type FROM GLGROUP WHERE Type IN %1 AND GLGroup <> ? ORDER BY GLGroup")
                             .arg(sheet == sameSide ? QStringLiteral("('AS', 'LI', 'EQ')") : QStringLiteral("('IN', 'EX')")),
                         {a->at(8)});
  if (!g) return;
  masters::AccountEntry e;
  e.isNew = false;
  e.code = a->at(0).toString().trimmed();
  e.description = a->at(1).toString();
  e.budget = a->at(2).toString();
  e.reportingOnly = a->at(3).toString();
  e.group = g->at(0).toString().trimmed();
  e.subsidiary = a->at(5).toString();
  e.defaultDept = a->at(6).toString();
  e.vendorID = a->at(7).toString();
  m.is(QStringLiteral("account %1 (%2) put in group %3 (%4)")
           .arg(e.code, type, e.group, g->at(1).toString().trimmed()));
  e.loaded = database::LoadedRecord::read(m.c(), {masters::accountRecord(e.code)});
  masters::saveAccount(m.c(), e);
}

void fiscalYearChanged(Month& m) {
  const int year = m.first.year() + m.between(-1, 4);
  const QString name = QString::number(year);
  const bool onFile = m.c().Scalar(QStringLiteral("SELECT 1 FROM FiscalYears WHERE FiscalYear = ?"), {name}).isValid();
  if (onFile && m.chance(30)) {
    m.is(QStringLiteral("fiscal year %1 deleted").arg(name));
    m.c().Call(QStringLiteral("sp_Delete_FiscalYear"), {name});
    return;
  }
  const int startMonth = onFile && m.chance(50) ? m.between(1, 12) : 1;
  const QDate start(year, startMonth, 1);
  m.is(QStringLiteral("fiscal year %1 %2 from %3").arg(name, onFile ? QStringLiteral("moved to run") : QStringLiteral("added, running"), day(start)));
  m.c().Call(QStringLiteral("sp_Update_FiscalYear"),
             {name, start, start.addYears(1).addDays(-1), onFile ? QStringLiteral("EDIT") : QStringLiteral("NEW")});
}

}  // namespace randommonth
