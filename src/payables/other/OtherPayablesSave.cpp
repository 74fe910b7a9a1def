/*
 * Saves other-payables vouchers, vouchers with a header only, and a voucher's beginning-balance
 * lines. Each save runs in one transaction: it locks, compares the stored state with what the
 * window loaded, checks the entry, and only then writes. A refusal is thrown as VoucherRefusal, so
 * commit() is not reached. For a new voucher the counters advance as the last step before the
 * commit. The checks belong after the locks, since before them another user could still change
 * what was checked.
 */
#include "payables/other/OtherPayablesSave.h"

#include "app/PayablesAccount.h"
#include "app/modNumbering.h"
#include "app/modStatements.h"
#include "app/module1.h"
#include "database/Numbering.h"
#include "database/Periods.h"
#include "payables/data/Payables.h"
#include "payables/data/VoucherBalances.h"
#include "payables/other/data/OtherPayablesData.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/StoredText.h"

namespace orv::payables {

namespace {

// An empty period passes. Callers changing a stored voucher check both its old period and its new
// one.
void otherRequireOpenMonth(db::Connection& c, const QString& period) {
  if (!period.isEmpty() && !database::isMonthOpen(c, QStringLiteral("AP"), period))
    throw VoucherRefusal{database::closedMonthMessage(QStringLiteral("AP"), period), true};
}

// A new number typed by the clerk: still free once the counters' lock is
// held (another copy saving it waits for that lock, then finds it taken).
void otherRequireFreeNumber(db::Connection& c, const QString& voucher) {
  database::lockCounters(c);
  if (voucherExists(c, voucher)) throw VoucherRefusal{takenMeanwhileText(voucher)};
}

// A stored voucher locked and checked as loaded: the same version, and
// still open to change.
database::VoucherState otherLockAsLoaded(db::Connection& c, const QString& voucher, qint64 rowVersion) {
  // The lock comes before the comparison, so the version that is compared can no longer change
  // during the save.
  const database::VoucherState s = database::lockVoucher(c, voucher);
  if (!s.exists || s.rowVersion != rowVersion) throw VoucherRefusal{changedMeanwhileText()};
  // The result of editRefusal is used without a test, so it must hold a refusal for each state
  // that leads here: paid, cancelled or posted.
  if (!s.paid.isZero()) throw *editRefusal(s);
  if (s.cancelled || s.posted) throw *editRefusal(s);
  return s;
}

// The header's arguments: the 13th marks an other-payables voucher, the
// 14th names its liability account.
app::UpdateAPArgs otherHeaderArgs(const OtherHeaderFields& e, const QString& voucher, const QString& period) {
  // The trade flag is left to the callers, since they differ in the account they settle on;
  // saveOtherVoucher also replaces the account set here.
  app::UpdateAPArgs h;
  h.voucher = voucher;
  h.period = period;
  h.others = true;
  h.vendorID = e.vendorID;
  h.voucherDate = e.voucherDate;
  h.terms = e.terms;
  h.dueDate = e.dueDate;
  h.particular = e.particular;
  h.amount = e.amount;
  h.payee = e.payee;
  h.userCode = e.userCode;
  h.apType = e.apType;
  h.account = e.account;
  return h;
}

// The window's checks of what the voucher holds, in its order: an amount, a
// total of the items paid that is the amount (when it pays any), the
// payables account credited with the amount, lines that balance; then each
// item paid an open item of the voucher's liability account.
void requireOtherVoucherTallies(db::Connection& c, const OtherVoucherEntry& e) {
  if (e.amount.isZero()) throw VoucherRefusal{QStringLiteral("Please enter Voucher Amount.")};
  Currency items;
  for (const OtherItemPaid& i : e.items) items += i.amount;
  // A total of zero skips the comparison, because a voucher need not pay any item. For an amount
  // of 1,000, items of 600 and 400 pass, 600 alone is refused, and no items pass.
  if (!items.isZero() && items != e.amount)
    throw VoucherRefusal{QStringLiteral("The total of invoices must be equal to the amount of the AP Voucher.")};
  Currency payables, debits, credits;
  for (const OtherJournalLine& l : e.lines) {
    // Counts the net credit on the payables account over all its lines: a credit of 1,200 and a
    // debit of 200 make 1,000, which must equal the voucher amount.
    if (l.code.trimmed().compare(app::APAcct.trimmed(), Qt::CaseInsensitive) == 0) payables += l.credit - l.debit;
    debits += l.debit;
    credits += l.credit;
  }
  if (payables != e.amount)
    throw VoucherRefusal{QStringLiteral("The Account ") + app::APAcct + QStringLiteral(" must be equal to Voucher Amount.")};
  if (debits != credits) throw VoucherRefusal{QStringLiteral("Total Debit and and Total Credit do not tally!")};
  // Comes last because it queries the database for each item. Items with a zero amount are skipped
  // here, as they are when the items are stored.
  for (const OtherItemPaid& i : e.items)
    if (!i.amount.isZero() && !database::isOtherItemOf(c, e.account, i.batchType, i.batchNum))
      throw VoucherRefusal{QStringLiteral("Item %1 is not an open item of account %2.")
                               .arg(i.reference.trimmed().isEmpty() ? i.batchType + u' ' + i.batchNum
                                                                    : i.reference.trimmed(),
                                    e.account.trimmed())};
}

// The account the journal owes the payee on (database::otherPayablesOwedAccount).
QString owedAccountOf(const OtherVoucherEntry& e) {
  // Nets the journal per account before asking for the owed account. Codes are compared trimmed
  // and without regard to case, so credits of 700 and 300 on one account become a single entry of
  // 1,000.
  QList<database::AccountNet> journal;
  for (const OtherJournalLine& l : e.lines) {
    if (l.code.trimmed().isEmpty()) continue;
    bool merged = false;
    for (database::AccountNet& a : journal)
      if (a.account.compare(l.code.trimmed(), Qt::CaseInsensitive) == 0) {
        // The field holds credit less debit, so it is negative for an account that is debited on
        // balance.
        a.credit += l.credit - l.debit;
        merged = true;
      }
    if (!merged) journal << database::AccountNet{l.code.trimmed(), l.credit - l.debit};
  }
  return database::otherPayablesOwedAccount(journal, e.amount);
}

}  // namespace

QString takenMeanwhileText(const QString& voucher) {
  return QStringLiteral("Voucher number %1 was saved by another user meanwhile. Enter another number.").arg(voucher);
}

QString changedMeanwhileText() {
  return QStringLiteral("This voucher was changed by another user. Load it again to see the changes.");
}

QString saveOtherVoucher(db::Connection& c, const OtherVoucherEntry& entry) {
  // A copy, because makeStorable works on the fields through pointers; the caller's entry stays as
  // it was.
  OtherVoucherEntry e = entry;
  if (const QString refusal =
          text::makeStorable({{QStringLiteral("Payee"), &e.payee}, {QStringLiteral("Particulars"), &e.particular, true}});
      !refusal.isEmpty())
    throw VoucherRefusal{refusal};
  const QString period = app::GetPeriod(e.voucherDate);
  QString voucher = e.voucher.trimmed();
  db::Transaction t(c);
  // Stays empty for a new voucher. For a stored one it is read before anything is written, so that
  // clearChangedApproval at the end has the earlier state to go by.
  database::VoucherApproval approval;
  if (e.isNew) {
    // A proposed number is fetched afresh inside the transaction, then checked like a typed one.
    // The voucher can therefore be saved under another number than the entry carried, and the
    // caller must go on with the returned one.
    if (e.proposed) voucher = app::GetNewAPNoByDate(e.voucherDate, c);
    otherRequireFreeNumber(c, voucher);
  } else {
    const database::VoucherState s = otherLockAsLoaded(c, voucher, e.rowVersion);
    approval = database::readVoucherApproval(c, voucher);
    if (!s.others) throw VoucherRefusal{QStringLiteral("Voucher was used for Accounts Payable Trade."), true};
    // The liability account is looked for in OthersAcct first, because this function writes the
    // account the journal owes on to the header, and that can be a different one. Acct serves when
    // OthersAcct is blank.
    const QString stored = c.Scalar(QStringLiteral("SELECT COALESCE(NULLIF(OthersAcct, ''), Acct, '') FROM AP "
                                                   "WHERE Voucher = ?"),
                                    db::Params{voucher})
                               .toString();
    if (stored.trimmed().compare(e.account.trimmed(), Qt::CaseInsensitive) != 0)
      throw VoucherRefusal{QStringLiteral("Voucher was used for %1 account.").arg(stored.trimmed()), true};
    // The stored period is checked as well as the new one below: moving a voucher from March to
    // April changes both months, so both must be open.
    otherRequireOpenMonth(c, s.period);
  }
  otherRequireOpenMonth(c, period);
  // The last check before the first write.
  requireOtherVoucherTallies(c, e);

  // Owed on the account its journal credits the payee on; the liability
  // whose items it pays kept beside it.
  app::UpdateAPArgs h = otherHeaderArgs(e, voucher, period);
  // Replaces the liability account that otherHeaderArgs put in. The trade flag is derived from the
  // new account, so this line must come first.
  h.account = owedAccountOf(e);
  h.trade = app::IsTradeAccount(h.account);
  app::Execute(app::Query_Update_AP(h), c);
  // Runs after the header is written, since a new voucher has no AP row to update before that.
  c.Execute(QStringLiteral("UPDATE AP SET OthersAcct = ? WHERE Voucher = ?"), db::Params{e.account.trimmed(), voucher});

  // The journal: each line's grid row is its number.
  app::Execute(app::Query_Delete_APDT(voucher), c);
  QList<QVariantList> journal;
  for (const OtherJournalLine& l : e.lines) {
    // Lines without an account are not stored, and the others keep their numbers: with row 2
    // blank, rows 1 and 3 are stored as 1 and 3.
    if (l.code.trimmed().isEmpty()) continue;
    journal << app::Query_Insert_APDT({voucher, l.code, QString(), l.description, l.debit, l.credit, period, l.row})
                   .values;
  }
  c.CallEach(QStringLiteral("sp_Insert_APDT"), journal);

  // The items paid: a supplier-document row and an item row each, numbered
  // by their row in the list. A debit memo's documents (Source 'CD') under
  // the same number are not this voucher's.
  c.Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = ? AND Source <> 'CD'"), db::Params{voucher});
  c.Execute(QStringLiteral("DELETE FROM APOTHERS WHERE VOUCHER = ?"), db::Params{voucher});
  for (const OtherItemPaid& i : e.items) {
    if (i.amount.isZero()) continue;
    // A missing date is stored as null.
    const QVariant date = i.batchDate.isValid() ? QVariant(i.batchDate) : QVariant();
    // The reference is fitted to 40 characters here. Both inserts use the item's row as SeqNo,
    // which ties the supplier document to its item.
    c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Invoice, RR, PO, InvDate, Amount, Period, VendorID, SeqNo) "
                             "VALUES (?, ?, '', '', ?, ?, ?, ?, ?)"),
              db::Params{voucher, text::fitToSize(i.reference, 40), date, db::Params::money(i.amount), period, e.vendorID,
                         int(i.row)});
    // The amount goes to the debit side, since paying an item reduces the liability.
    c.Execute(QStringLiteral("INSERT INTO APOTHERS (ACCT, BATCHTYPE, BATCHNUM, BATCHDATE, DEBIT, CREDIT, VOUCHER, SEQNO) "
                             "VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
              db::Params{e.account, i.batchType, i.batchNum, date, db::Params::money(i.amount), voucher, int(i.row)});
  }
  // The voucher's VAT rows are replaced by a single one with the voucher amount as gross and zero
  // for both rate and tax.
  c.Execute(QStringLiteral("DELETE FROM VAT WHERE VOUCHER = ?"), db::Params{voucher});
  c.Execute(QStringLiteral("INSERT INTO VAT (VOUCHER, ROWID, GROSS, VRATE, VAT) VALUES (?, ?, ?, 0, 0)"),
            db::Params{voucher, e.itemRows, db::Params::money(e.amount)});
  // Approved for another payee, amount or journal: approved again first.
  database::clearChangedApproval(c, voucher, approval);
  // Still inside the transaction, so the counters and the voucher that uses the number are
  // committed together.
  if (e.isNew) advanceVoucherCounters(c, voucher, period);
  t.commit();
  return voucher;
}

// Writes the header alone: no journal, no items and no tally checks. Unlike saveOtherVoucher it
// takes the number as entered, and the header keeps the entry's own account.
void saveVoucherHeader(db::Connection& c, const VoucherHeaderEntry& e) {
  const QString period = app::GetPeriod(e.voucherDate);
  const QString voucher = e.voucher.trimmed();
  db::Transaction t(c);
  if (e.isNew) {
    otherRequireFreeNumber(c, voucher);
  } else {
    const database::VoucherState s = otherLockAsLoaded(c, voucher, e.rowVersion);
    // A journal line means the voucher is more than a header by now, so it is refused as changed
    // even though its version matched.
    if (c.Scalar(QStringLiteral("SELECT 1 FROM APDT WHERE Voucher = ?"), db::Params{voucher}).isValid())
      throw VoucherRefusal{changedMeanwhileText()};
    otherRequireOpenMonth(c, s.period);
  }
  otherRequireOpenMonth(c, period);
  app::UpdateAPArgs h = otherHeaderArgs(e, voucher, period);
  h.trade = app::IsTradeAccount(e.account);
  app::Execute(app::Query_Update_AP(h), c);
  if (e.isNew) advanceVoucherCounters(c, voucher, period);
  t.commit();
}

// Reads the 'BB' rows up to and including the cut-off date. The fixed order matters, because
// saveBeginningLines compares two such lists element by element.
QList<StoredBeginningLine> readBeginningLines(db::Connection& c, const QString& voucher, const QDate& cutOff) {
  QList<StoredBeginningLine> out;
  auto rs = c.OpenRecordset(QStringLiteral("SELECT ReportDate, SeqNo, Debit, Credit, Particulars FROM VouchersPayable "
                                           "WHERE Voucher = ? AND Source = 'BB' AND ReportDate <= ? "
                                           "ORDER BY ReportDate, SeqNo"),
                            db::Params{voucher.trimmed(), cutOff});
  for (; !rs.Eof(); rs.MoveNext())
    out << StoredBeginningLine{rs.Date(QStringLiteral("ReportDate")),
                               rs.Int(QStringLiteral("SeqNo")), rs.Money(QStringLiteral("Debit")),
                               rs.Money(QStringLiteral("Credit")), rs.Text(QStringLiteral("Particulars"))};
  return out;
}

void saveBeginningLines(db::Connection& c, const QString& voucher, const QDate& cutOff, const QString& account,
                        const QList<StoredBeginningLine>& loaded, const QList<BeginningLine>& lines) {
  db::Transaction t(c);
  const database::VoucherState s = database::lockVoucher(c, voucher.trimmed());
  // Only a missing or cancelled voucher is refused here; payment and posting are not looked at,
  // unlike in otherLockAsLoaded.
  if (!s.exists || s.cancelled) throw VoucherRefusal{QStringLiteral("Voucher is not found on file.")};
  // Read again under the lock and compared as a whole. The loaded list must come from
  // readBeginningLines with the same voucher and cut-off date, or the save is refused although
  // nobody changed anything.
  if (readBeginningLines(c, voucher, cutOff) != loaded)
    throw VoucherRefusal{QStringLiteral("The beginning balances of voucher %1 were changed by another user. "
                                        "Load them again.")
                             .arg(voucher.trimmed())};
  // The lines stay on the account the voucher is owed on (its lines', else
  // its header's), read before its lines are replaced.
  const QString owedOn = c.Scalar(QStringLiteral("SELECT %1 FROM AP a WHERE a.Voucher = ?")
                                      .arg(database::voucherAccountSql(QStringLiteral("a"))),
                                  db::Params{voucher.trimmed()})
                             .toString()
                             .trimmed();
  c.Call(QStringLiteral("sp_Init_VouchersPayableBegin"), {voucher.trimmed(), cutOff});
  QList<database::BeginningBalanceLine> rows;
  // A line with neither debit nor credit is dropped, so zeroing both amounts removes it; a line
  // with a credit of 50 and no debit is kept.
  for (const BeginningLine& l : lines)
    if (!l.debit.isZero() || !l.credit.isZero())
      rows << database::BeginningBalanceLine{l.row, l.date, l.particulars, l.debit, l.credit};
  // The caller's account is used only when the voucher itself yields none.
  database::insertBeginningLines(c, voucher, owedOn.isEmpty() ? account : owedOn, rows);
  t.commit();
}

}  // namespace orv::payables
