/*
 * Saves and loads debit memos and works out what their entry form shows: the action for a tab, the
 * amounts of a withholding row and the proposed journal. A save tests the entry first, then in one
 * transaction takes its locks, draws a number for a new memo, writes the header and its rows,
 * reads them back to see that they tally, and moves the counter before the commit. A load runs the
 * other way and carries the row version that the next save compares. Refusals are thrown as
 * CheckVoucherRefusal ahead of the commit. The form helpers at the end take no connection and work
 * only on what they are given.
 */
#include "disbursements/DebitMemoSave.h"

#include <QMap>

#include "app/modPeriods.h"
#include "app/module1.h"
#include "database/Numbering.h"
#include "database/Periods.h"
#include "database/WithholdingBase.h"
#include "disbursements/AmountToPay.h"
#include "disbursements/ProcedureRefusal.h"
#include "payables/VoucherLines.h"
#include "payables/data/Payables.h"
#include "payables/data/VoucherBalances.h"
#include "payables/data/VoucherWriting.h"
#include "platform/db/Bulk.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/StoredText.h"

namespace orv::disbursements {

const QString kNotADebitMemo = QStringLiteral("CV Number is not a debit memo! Please enter another.");

namespace {

// Serves alike for a memo that is gone, posted, cancelled or of another version, since in each
// case the form holds an outdated copy.
const QString kDMChanged = QStringLiteral("This voucher was changed by another user. Close it and open it again.");
const QString kDMNotTally = QStringLiteral("Total Debit and and Total Credit do not tally!");

// Gives the locking clause only on PostgreSQL inside a transaction: outside one, the lock would
// end with the statement. Elsewhere the query stays a plain read.
QString forUpdate(db::Connection& c) {
  return c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString();
}

// Cancelled checks count too: a number that ever carried a stored check is not treated as a memo.
bool hasCheck(db::Connection& c, const QString& cv) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE CVNo = ?"), db::Params{cv}).isValid();
}

// The stored memo, locked; refused when it may no longer change or changed
// since it was loaded.
void lockStoredMemo(db::Connection& c, const DebitMemoEntry& e) {
  // The row is read with its lock, so what is tested here still holds when the rows are replaced
  // later in the transaction.
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Period, Posted, Cancelled, RowVersion FROM CDB WHERE CVNo = ?") + forUpdate(c),
      db::Params{e.dmNo});
  if (rs.Eof()) throw CheckVoucherRefusal{kDMChanged};
  if (!e.dmNo.startsWith(QLatin1String("DM")) || hasCheck(c, e.dmNo)) throw CheckVoucherRefusal{kNotADebitMemo};
  if (rs.Value(1).toInt() != 0 || rs.Value(2).toInt() != 0) throw CheckVoucherRefusal{kDMChanged};
  // This is the month the memo is stored in; saveDebitMemo tests the month of the entered date.
  // Moving a memo from March to April thus needs both open.
  if (!database::isMonthOpen(c, QStringLiteral("CD"), rs.Text(0).trimmed()))
    throw CheckVoucherRefusal{database::closedMonthMessage(QStringLiteral("CD"), rs.Text(0)), true};
  // Tested last, so that a closed month is told as such and not as a change by another user.
  if (rs.Value(3).toLongLong() != e.rowVersion) throw CheckVoucherRefusal{kDMChanged};
}

// Replaces the stored rows as a whole instead of comparing them, so a row taken out in the form
// disappears. It must run inside the caller's transaction: a failure after a delete would
// otherwise leave the memo without its rows.
void writeMemoRows(db::Connection& c, const DebitMemoEntry& e, const QString& dm, const QString& period) {
  c.Call(QStringLiteral("sp_Init_APCDB"), {dm, QStringLiteral("CD")});
  QList<QVariantList> links;
  for (const CheckVoucherPayment& p : e.payments)
    if (!p.amount.isZero())
      links << QVariantList{p.apVoucher.trimmed(), dm, QVariant::fromValue(p.amount), p.account.trimmed()};
  asProcedureRefusal("sp_Insert_APCDB", [&] { c.CallEach(QStringLiteral("sp_Insert_APCDB"), links); });

  c.Execute(QStringLiteral("DELETE FROM CDBDT WHERE CVNo = ?"), db::Params{dm});
  QList<QVariantList> journal;
  for (const DebitMemoLine& l : e.lines) {
    // Only empty lines are lost here, as saveDebitMemo has already refused an amount without an
    // account.
    if (l.code.trimmed().isEmpty()) continue;
    // The values stand in the procedure's parameter order. A blank department goes in as null, not
    // as an empty text.
    journal << QVariantList{dm,
                            QString(),
                            l.description.trimmed(),
                            QVariant::fromValue(l.debit),
                            QVariant::fromValue(l.credit),
                            period,
                            int(l.seqNo),
                            l.code.trimmed(),
                            l.dept.trimmed().isEmpty() ? QVariant() : QVariant(l.dept.trimmed())};
  }
  asProcedureRefusal("sp_Insert_CDBDT", [&] { c.CallEach(QStringLiteral("sp_Insert_CDBDT"), journal); });
  if (journal.isEmpty()) database::refreshCDOpenAmounts(c, {dm});  // else the line writer did

  // The source condition spares invoice rows of other books that carry the same number.
  c.Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = ? AND Source = 'CD'"), db::Params{dm});
  QList<QVariantList> invoices;
  for (const DebitMemoInvoice& i : e.invoices) {
    // A row needs an invoice, RR or PO to be stored; an amount alone does not keep it.
    if (i.invoice.trimmed().isEmpty() && i.rr.trimmed().isEmpty() && i.po.trimmed().isEmpty()) continue;
    // Period and vendor come from the memo, not from the row, and a missing date is stored as
    // null. The order must match the column names given to insertRows below.
    invoices << QVariantList{dm,
                             text::fitToSize(i.invoice.trimmed(), 40),
                             i.rr.trimmed(),
                             i.po.trimmed(),
                             i.invDate.isValid() ? QVariant(i.invDate) : QVariant(),
                             db::Params::money(i.amount),
                             period,
                             e.vendorID.trimmed(),
                             int(i.seqNo),
                             QStringLiteral("CD")};
  }
  db::insertRows(c, QStringLiteral("INVOICE"),
                 {QStringLiteral("APVoucher"), QStringLiteral("Invoice"), QStringLiteral("RR"), QStringLiteral("PO"),
                  QStringLiteral("InvDate"), QStringLiteral("Amount"), QStringLiteral("Period"),
                  QStringLiteral("VendorID"), QStringLiteral("SeqNo"), QStringLiteral("Source")},
                 invoices);

  // Every used row that withholds something (tax or incentives), under the
  // memo's payee, to the centavo: a row of zeros is no withholding.
  c.Execute(QStringLiteral("DELETE FROM WTAX WHERE CVNO = ?"), db::Params{dm});
  QList<QVariantList> withholding;
  for (const DebitMemoWTax& w : e.wtax) {
    // The row's own vendor only tells whether the row is in use; the vendor stored is the memo's.
    // Row numbers are stored as entered, so a skipped row leaves a gap.
    if (w.vendorID.trimmed().isEmpty() || (w.withheld.isZero() && w.incentives.isZero())) continue;
    withholding << QVariantList{dm,
                                int(w.rowId),
                                db::Params::money(w.gross),
                                db::Params::money(w.rate),
                                db::Params::money(w.withheld),
                                db::Params::money(w.inRate),
                                db::Params::money(w.incentives),
                                e.vendorID.trimmed(),
                                db::Params::money(w.vatRate),
                                db::Params::money(w.vat)};
  }
  db::insertRows(c, QStringLiteral("WTAX"),
                 {QStringLiteral("CVNO"), QStringLiteral("ROWID"), QStringLiteral("GROSS"), QStringLiteral("RATE"),
                  QStringLiteral("WHELD"), QStringLiteral("INRATE"), QStringLiteral("INCENTIVES"),
                  QStringLiteral("VENDORID"), QStringLiteral("VATRATE"), QStringLiteral("VAT")},
                 withholding);
}

// The last guard, on what was written: the lines balance, each payables
// account's lines equal the links on it, the bank line equals the memo.
void requireMemoTally(db::Connection& c, const DebitMemoEntry& e, const QString& dm) {
  const auto sums = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(Debit), 0), COALESCE(SUM(Credit), 0), COUNT(*) FROM CDBDT WHERE CVNo = ?"),
      db::Params{dm});
  // Without the count, a memo with no lines would pass, its sums being 0 and 0.
  bool ok = sums.Money(0) == sums.Money(1) && sums.Value(2).toInt() > 0;
  // Both main payables accounts start at zero even without a link. A line of 500 typed on one of
  // them with nothing paid there then compares 500 with 0 and is refused.
  QMap<QString, Currency> linked, booked;
  for (const QString& a : {app::APAcct.trimmed(), app::apnontrade.trimmed()})
    if (!a.isEmpty()) linked[a] = Currency();
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT ACCT, SUM(Amount) FROM APCDB WHERE CVNo = ? AND "
                                                "CVSeries = 'CD' GROUP BY ACCT"),
                                 db::Params{dm});
       !rs.Eof(); rs.MoveNext())
    linked[rs.Text(0).trimmed()] += rs.Money(1);
  // A memo of 1,000 that pays 1,050 and withholds 50 has a payables debit of 1,050, a tax credit
  // of 50 and a bank credit of 1,000: the link matches the first, the header amount the last.
  Currency bank;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Code, SUM(Debit), SUM(Credit) FROM CDBDT WHERE CVNo = ? "
                                                "GROUP BY Code"),
                                 db::Params{dm});
       !rs.Eof(); rs.MoveNext()) {
    const QString code = rs.Text(0).trimmed();
    // Payables are netted as debit less credit, the bank below as credit less debit, so both come
    // out positive in an ordinary memo. Lines on other accounts matter only for the overall
    // balance.
    if (linked.contains(code)) booked[code] += rs.Money(1) - rs.Money(2);
    if (code == e.bankAccount.trimmed()) bank += rs.Money(2) - rs.Money(1);
  }
  // value gives zero for an account without lines, so a link that no journal line books is refused
  // too.
  for (auto it = linked.cbegin(); ok && it != linked.cend(); ++it) ok = booked.value(it.key()) == it.value();
  // The amount is read back from the stored header, not taken from the entry, so the test covers
  // what the header procedure wrote.
  const Currency amount =
      c.OpenRecordset(QStringLiteral("SELECT CVAmt FROM CDB WHERE CVNo = ?"), db::Params{dm}).Money(0);
  if (!ok || bank != amount) throw CheckVoucherRefusal{kDMNotTally};
}

// The memo's texts, each refused naming its field when it holds a
// character that cannot be stored (only the particulars take line breaks).
void requireMemoTextsStorable(const DebitMemoEntry& e) {
  // The first text that fails ends the save. Lines and invoice rows that writeMemoRows would skip
  // are tested as well.
  const auto require = [](const QString& field, const QString& value, bool lineBreaks = false) {
    if (!text::isStorable(value, lineBreaks)) throw CheckVoucherRefusal{text::unstorableMessage(field)};
  };
  require(QStringLiteral("Particulars"), e.particular, true);
  require(QStringLiteral("Payee"), e.payee);
  for (const DebitMemoLine& l : e.lines) {
    require(QStringLiteral("The account of line %1").arg(l.seqNo), l.code);
    require(QStringLiteral("The department of line %1").arg(l.seqNo), l.dept);
    require(QStringLiteral("The description of line %1").arg(l.seqNo), l.description);
  }
  for (const DebitMemoInvoice& i : e.invoices) {
    require(QStringLiteral("The invoice of row %1").arg(i.seqNo), i.invoice);
    require(QStringLiteral("The RR of row %1").arg(i.seqNo), i.rr);
    require(QStringLiteral("The PO of row %1").arg(i.seqNo), i.po);
  }
}

}  // namespace

// Returns the memo's number, the drawn one for a new memo. The tests that need no database come
// first, so an entry refused by them takes no lock and draws no number.
QString saveDebitMemo(db::Connection& c, const DebitMemoEntry& e) {
  requireMemoTextsStorable(e);
  // An empty number means a new memo; this decides below between drawing a number and locking the
  // stored row, and whether the counter moves.
  const bool isNew = e.dmNo.trimmed().isEmpty();
  const QString period = app::GetPeriod(e.date);
  if (!e.date.isValid()) throw CheckVoucherRefusal{QStringLiteral("Invalid date!")};
  if (e.amount <= Currency()) throw CheckVoucherRefusal{QStringLiteral("The amount must be greater than zero.")};
  if (e.bankID == 0 || e.bankAccount.trimmed().isEmpty())
    throw CheckVoucherRefusal{QStringLiteral("Please select a bank."), true};
  // writeMemoRows skips lines without an account, so without this test the amount would drop out
  // unnoticed or surface only as a journal that does not tally.
  for (const DebitMemoLine& l : e.lines)
    if (l.code.trimmed().isEmpty() && !(l.debit.isZero() && l.credit.isZero()))
      throw CheckVoucherRefusal{QStringLiteral("Line %1 has an amount but no account.").arg(l.seqNo)};

  db::Transaction t(c);
  // Locks are taken in one order, for new and edited memos alike: the counters, the stored memo,
  // then the vouchers paid. Saves that overlap then wait for each other instead of deadlocking.
  database::lockCounters(c);
  QString dm = e.dmNo.trimmed();
  if (!isNew) lockStoredMemo(c, e);
  {
    // Zero payments are left out, as writeMemoRows stores no link for them.
    QStringList paid;
    for (const CheckVoucherPayment& p : e.payments)
      if (!p.amount.isZero()) paid << p.apVoucher.trimmed();
    database::lockVouchersInOrder(c, paid);
  }
  if (isNew) {
    // Drawn under the counters' lock: no other save draws until this one ends.
    dm = c.Call(QStringLiteral("fn_NewDMNum"), {}).Text(QStringLiteral("Voucher")).trimmed();
    // The clerk did not type this number, so an empty or taken one is raised as a failure and not
    // as a refusal.
    if (dm.isEmpty() || c.Scalar(QStringLiteral("SELECT 1 FROM CDB WHERE CVNo = ?"), db::Params{dm}).isValid())
      throw AppError(kRethrowNumber, QStringLiteral("Orvanta.saveDebitMemo"),
                     QStringLiteral("Debit memo number %1 is already on file.").arg(dm));
  }
  if (!database::isMonthOpen(c, QStringLiteral("CD"), period))
    throw CheckVoucherRefusal{database::closedMonthMessage(QStringLiteral("CD"), period), true};

  // New and edited memos go through the same procedure. The header is written before its rows, and
  // the tally later reads its amount.
  asProcedureRefusal("sp_Insert_CDB", [&] {
    c.Call(QStringLiteral("sp_Insert_CDB"),
           {e.vendorID.trimmed(), dm, e.date, e.particular.trimmed(), QVariant::fromValue(e.amount), e.payee.trimmed(),
            period, e.userCode, int(e.bankID)});
  });
  {
    // The inner block bounds the life of this object: it spans the row writes and ends before the
    // account step and the tally.
    const database::VoucherWriting writing(c, dm, period, database::VoucherBook::CD);
    writeMemoRows(c, e, dm, period);
  }
  // Comes before the tally, so that the tally sees the rows as they will be committed.
  database::keepCreditedWithholdingAccount(c, database::WithholdingDocument::CheckVoucher, dm);
  requireMemoTally(c, e, dm);
  if (isNew) {
    // The counter keeps the digits and only moves forward.
    const QString digits = QString(dm).remove(QStringLiteral("DM"));
    // Eighteen digits fit a 64-bit integer whatever they are, while nineteen may not. A number
    // that cannot be read becomes -1, which is never above the old value, so the counter stays.
    const qint64 n = database::isAllDigits(digits) && digits.size() <= 18 ? digits.toLongLong() : -1;
    const QString stored = c.Scalar(QStringLiteral("SELECT DEBITMEMO FROM SYS WHERE SysID = 1")).toString().trimmed();
    // An empty or unreadable counter counts as 0, so the first readable number above it is stored.
    const qint64 old = database::isAllDigits(stored) && !stored.isEmpty() && stored.size() <= 18 ? stored.toLongLong() : 0;
    // A drawn DM0124 with 123 stored writes 0124, leading zero included; with 200 stored nothing
    // is written.
    if (n > old) c.Execute(QStringLiteral("UPDATE SYS SET DEBITMEMO = ? WHERE SysID = 1"), db::Params{digits});
  }
  // Everything above, the counter too, takes effect here together; a throw on the way never
  // reaches this line.
  t.commit();
  return dm;
}

// Gives none when the number is not on file. A memo that may not be edited comes back with its
// refusal and number only, so callers must look at the refusal before using the entry.
std::optional<LoadedDebitMemo> loadDebitMemo(db::Connection& c, const QString& dmNo) {
  db::Transaction t(c);
  const auto head = c.OpenRecordset(
      QStringLiteral("SELECT d.CVNo, d.CVDate, d.VendorID, d.Payee, d.Particular, d.CVAmt, d.BankID, d.Posted, "
                     "d.Cancelled, d.RowVersion, b.Description, b.Acct FROM CDB d LEFT JOIN BANK b ON b.BankID = "
                     "d.BankID WHERE d.CVNo = ?"),
      db::Params{dmNo.trimmed()});
  if (head.Eof()) return std::nullopt;
  LoadedDebitMemo out;
  DebitMemoEntry& e = out.entry;
  e.dmNo = head.Text(0).trimmed();
  // The order decides which message is told: a number that is no memo is named as such even when
  // it is also posted or cancelled.
  if (!e.dmNo.startsWith(QLatin1String("DM")) || hasCheck(c, e.dmNo)) out.refusal = kNotADebitMemo;
  else if (head.Value(7).toInt() != 0) out.refusal = QStringLiteral("CV Number was already posted! Please enter another.");
  else if (head.Value(8).toInt() != 0) out.refusal = QStringLiteral("CV Number was cancelled! Please enter another.");
  if (!out.refusal.isEmpty()) return out;
  e.date = head.Value(1).toDate();
  e.vendorID = head.Text(2).trimmed();
  e.payee = head.Text(3);
  e.particular = head.Text(4);
  e.amount = head.Money(5);
  e.bankID = qint16(head.Value(6).toInt());
  // Must travel unchanged through the form: lockStoredMemo compares it with the stored version at
  // the save.
  e.rowVersion = head.Value(9).toLongLong();
  out.bankName = head.Text(10);
  e.bankAccount = head.Text(11).trimmed();
  // The account is loaded with each payment because the save writes it back to the link, and the
  // tally groups the links by it.
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND "
                                                "CVSeries = 'CD' ORDER BY APVoucher"),
                                 db::Params{e.dmNo});
       !rs.Eof(); rs.MoveNext())
    e.payments << CheckVoucherPayment{rs.Text(0).trimmed(), rs.Money(1), rs.Text(2).trimmed()};
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT SeqNo, Invoice, RR, PO, InvDate, Amount FROM INVOICE WHERE "
                                                "APVoucher = ? AND Source = 'CD' ORDER BY SeqNo"),
                                 db::Params{e.dmNo});
       !rs.Eof(); rs.MoveNext())
    e.invoices << DebitMemoInvoice{qint16(rs.Value(0).toInt()), rs.Text(1).trimmed(), rs.Text(2).trimmed(),
                                   rs.Text(3).trimmed(), rs.Value(4).toDate(), rs.Money(5)};
  // The stored sequence numbers are kept, and a save writes them back as they stand.
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT SeqNo, Code, Dept, Description, Debit, Credit FROM CDBDT "
                                                "WHERE CVNo = ? ORDER BY SeqNo"),
                                 db::Params{e.dmNo});
       !rs.Eof(); rs.MoveNext())
    e.lines << DebitMemoLine{qint16(rs.Value(0).toInt()), rs.Text(1).trimmed(), rs.Text(2).trimmed(), rs.Text(3),
                             rs.Money(4), rs.Money(5)};
  // The vendor is left-joined for its name only, so a row whose vendor is not on file still loads.
  for (auto rs = c.OpenRecordset(
           QStringLiteral("SELECT w.ROWID, w.VENDORID, v.Company, w.GROSS, w.RATE, w.WHELD, w.VATRATE, w.VAT, "
                          "w.INRATE, w.INCENTIVES FROM WTAX w LEFT JOIN VEND v ON v.VendorID = w.VENDORID "
                          "WHERE w.CVNO = ? ORDER BY w.ROWID"),
           db::Params{e.dmNo});
       !rs.Eof(); rs.MoveNext())
    e.wtax << DebitMemoWTax{qint16(rs.Value(0).toInt()), rs.Text(1).trimmed(), rs.Text(2), rs.Money(3), rs.Money(4),
                            rs.Money(5), rs.Money(6), rs.Money(7), rs.Money(8), rs.Money(9)};
  t.commit();
  return out;
}

// Decides from the given state alone and changes nothing; the caller carries out the action. The
// order of the tests matters, as the first that applies wins.
DebitMemoTab debitMemoTabAction(const DebitMemoTabState& s) {
  if (!s.hasPayee) return s.tab == 0 ? DebitMemoTab::Nothing : DebitMemoTab::BackToVouchers;
  // Stands before the tests by tab, so a memo being edited only has its totals refreshed and gets
  // no proposals that could replace its stored rows.
  if (s.transType == QLatin1String("EDIT")) return DebitMemoTab::RefreshTotals;
  if (s.tab == 0) {
    if (s.suppressVoucherTab) return DebitMemoTab::Nothing;
    // With no voucher row or a single one there is nothing to choose between, so the form goes on
    // to the journal.
    return s.voucherRows < 2 ? DebitMemoTab::ToJournal : DebitMemoTab::FocusVouchers;
  }
  // Checked before leaving for the later tabs, so no tax, invoice or journal is proposed from an
  // amount the balance does not cover. A zero amount pays nothing and passes.
  if (!s.lastAmountToPay.isZero() && paysPastBalance(s.lastAmountToPay, s.lastAPVBalance))
    return DebitMemoTab::AmountTooLarge;
  switch (s.tab) {
    case 1: return DebitMemoTab::ProposeTax;
    case 2: return DebitMemoTab::ProposeInvoice;
    default: return DebitMemoTab::BuildJournal;
  }
}

// Overwrites the row's computed amounts from its gross and rates. VAT and tax come from the same
// calculation as a payables invoice line.
void computeDebitMemoWTax(DebitMemoWTax& row) {
  const payables::InvoiceLineAmounts line = payables::ComputeInvoiceLine(row.gross, row.vatRate, row.rate);
  row.vat = line.vat;
  row.withheld = line.withheld;
  // Incentives are taken on the full gross, with no VAT removed, and rounded to the centavo:
  // 1,234.56 at 2.5 percent is 30.864, stored as 30.86.
  row.incentives = (row.gross.times(row.inRate) / 100).round2();
}

// Builds the journal afresh and carries over the typed lines. Trade payables of 1,050 with 50
// withheld and an amount of 1,000 give a debit of 1,050, a credit of 50 and a bank credit of
// 1,000, numbered 1 to 3; typed lines follow from 4.
QList<DebitMemoLine> debitMemoJournal(const DebitMemoJournalInput& in, const QList<DebitMemoLine>& current) {
  QList<DebitMemoLine> out;
  auto add = [&](const QString& code, Currency debit, Currency credit) {
    out << DebitMemoLine{qint16(out.size() + 1), code, QString(), QString(), debit, credit};
  };
  // A negative total turns into a positive credit, so -200 becomes a credit of 200; zero writes no
  // line.
  auto payables = [&](const QString& code, Currency total) {
    if (total.isZero()) return;
    if (total > Currency()) add(code, total, Currency());
    else add(code, Currency(), total.abs());
  };
  payables(in.apAcct, in.trade);
  payables(in.apNonTrade, in.nonTrade);
  // The accounts are listed whether or not a line was written for them. An earlier line on an
  // account whose total has since become zero is thus dropped below instead of surviving as a
  // typed one.
  QStringList generated{in.apAcct, in.apNonTrade, in.wtaxAcct, in.bankAcct};
  for (const auto& [account, total] : in.otherPayables) {
    payables(account, total);
    generated << account;
  }
  if (!in.withheld.isZero()) add(in.wtaxAcct, Currency(), in.withheld);
  add(in.bankAcct, Currency(), in.amount);
  for (const DebitMemoLine& l : current) {
    // A line typed on one of the generated accounts is dropped too, or running this again on its
    // own result would double the automatic lines.
    if (l.code.trimmed().isEmpty() || generated.contains(l.code.trimmed())) continue;
    DebitMemoLine kept = l;
    // Renumbered to follow the generated lines without a gap; the account, texts and amounts stay
    // as typed.
    kept.seqNo = qint16(out.size() + 1);
    out << kept;
  }
  return out;
}

}  // namespace orv::disbursements
