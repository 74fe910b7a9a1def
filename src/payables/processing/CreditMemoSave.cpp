/*
 * Stores a credit memo as a voucher with a negative amount: a header in AP, journal lines in APDT
 * and documents in INVOICE, and reads it back for editing. saveCreditMemo is the way in for a
 * save; it does the checks and the writing in one transaction, and a refused rule is thrown as a
 * VoucherRefusal before the commit. The order matters: the counters are locked before a number is
 * drawn, and the returns are checked and stamped before the memo is written. WriteCreditMemo then
 * replaces the lines and documents and checks the stored result. loadCreditMemo turns the sign
 * back and keeps the row version, by which a later save detects a change made in between.
 */
#include "payables/processing/CreditMemoSave.h"

#include "app/PayablesAccount.h"
#include "app/modNumbering.h"
#include "app/modPeriods.h"
#include "app/modStatements.h"
#include "app/module1.h"
#include "database/CodeHolds.h"
#include "database/Numbering.h"
#include "database/Periods.h"
#include "payables/VoucherLines.h"
#include "payables/data/VoucherBalances.h"
#include "payables/data/VoucherWriting.h"
#include "payables/processing/ReturnMemo.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/StoredText.h"

namespace orv::processing {

namespace {

using payables::VoucherRefusal;

const QString kMemoNotTally = QStringLiteral("Total Debit and and Total Credit do not tally!");

// Only the prefix is tested, in capitals: "CM-A" is a memo number too, though creditMemoSequence
// finds no sequence in it.
bool isMemoNumber(const QString& voucher) { return voucher.trimmed().startsWith(QLatin1String("CM")); }

bool memoOnFile(db::Connection& c, const QString& voucher) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ?"), db::Params{voucher.trimmed()}).isValid();
}

// The return a memo was credited from, when one carries its number.
QString memoReturn(db::Connection& c, const QString& voucher) {
  // When several returns carry the memo's number, the one with the lowest record number is
  // answered. An empty answer tells lockLoadedMemo that the memo did not come from a return.
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT RecordNumber FROM INVENTORY.tbInvRRHeader WHERE Voucher = ? "
                                                 "AND SummaryCode = 'RS' ORDER BY RecordNumber"),
                                  db::Params{voucher.trimmed()});
  return rs.Eof() ? QString() : rs.Text(0);
}

// The number a save stores: an edited memo keeps its own; a new memo
// showing the proposal draws the next free one; a typed one must be free.
QString memoNumber(db::Connection& c, const CreditMemoEntry& m) {
  const QString typed = m.voucher.trimmed();
  if (m.edit) return typed;
  // The proposal was only shown, not reserved, so a memo still showing it draws afresh here and
  // may get another number.
  if (typed.isEmpty() || typed == m.preview.trimmed()) {
    // If the drawn number is CM000041 and that one is on file, 41 + 1 gives CM000042, which is
    // looked up in turn until a free one is found.
    QString drawn = app::GetNextCreditMemo(c);
    // A number typed ahead of the counter may hold the next one.
    while (memoOnFile(c, drawn)) drawn = QStringLiteral("CM") + database::formatNumber(creditMemoSequence(drawn) + 1,
                                                                                       QStringLiteral("000000"));
    return drawn;
  }
  if (!isMemoNumber(typed)) throw VoucherRefusal{QStringLiteral("Credit Memo Number must begin with \"CM\".")};
  if (memoOnFile(c, typed)) {
    // The number is refused in either case; a memo for returns just gets the message that explains
    // why it cannot be added to an existing memo.
    if (!m.returns.isEmpty())
      throw VoucherRefusal{
          QStringLiteral("Credit memo %1 already exists. A return is credited with a new memo.").arg(typed)};
    throw VoucherRefusal{QStringLiteral("Credit memo number %1 is already taken.").arg(typed)};
  }
  return typed;
}

// An edited memo: still the one loaded, and still open to change.
void lockLoadedMemo(db::Connection& c, const CreditMemoEntry& m) {
  // Compares the stored row version with the one read at loading. A memo loaded at version 7 and
  // now standing at 8 is refused, since saving would overwrite the other user's change.
  const database::VoucherState s = database::lockVoucher(c, m.voucher.trimmed());
  if (!s.exists || s.rowVersion != m.rowVersion)
    throw VoucherRefusal{
        QStringLiteral("This credit memo was changed by another user. Load it again to see the changes.")};
  if (auto refusal = memoEditRefusal(s)) throw *refusal;
  if (!m.returns.isEmpty())
    throw VoucherRefusal{QStringLiteral("Credit memo %1 already exists. A return is credited with a new memo.")
                             .arg(m.voucher.trimmed())};
  if (!memoReturn(c, m.voucher).isEmpty())
    throw VoucherRefusal{QStringLiteral("Credit Memo number was made from a return to supplier. Cancel it and credit "
                                        "the return again to change it.")};
  // This is the month the memo is stored in; saveCreditMemo checks the month of its new date.
  // Moving a memo from one month to another therefore needs both open.
  if (!database::isMonthOpen(c, QStringLiteral("AP"), s.period))
    throw VoucherRefusal{database::closedMonthMessage(QStringLiteral("AP"), s.period), true};
}

// The lines and documents the memo names: every amount has an account.
void refuseLinesWithoutAccount(const CreditMemoEntry& m) {
  // WriteCreditMemo skips lines without an account, so an amount on such a line would be lost
  // without this refusal. A line with neither account nor amount passes. The message gives the
  // line's own number, or its position when it has none: the third line with seqNo 0 is called
  // line #3.
  int row = 0;
  for (const CreditMemoLine& l : m.lines) {
    ++row;
    if (l.code.trimmed().isEmpty() && (!l.debit.isZero() || !l.credit.isZero()))
      throw VoucherRefusal{
          QStringLiteral("Please enter an account for line #%1.").arg(l.seqNo > 0 ? int(l.seqNo) : row)};
  }
}

// What was written: the lines balance, and those on the memo's payables
// account net the memo amount.
void checkWrittenMemo(db::Connection& c, const CreditMemoEntry& m, const QString& voucher, const QString& account) {
  // Sums the rows as stored in APDT, not the entry in memory, so it has to run after the insert. P
  // is debit less credit on the payables account and N the count of its lines; with N at 0 there
  // is nothing to compare with the amount. For a memo of 500.00, a debit of 600.00 and a credit of
  // 100.00 on that account pass, since they net 500.00.
  const QString apAcct = app::VoucherPayablesAccount(account);
  const auto sums = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(Debit), 0) AS D, COALESCE(SUM(Credit), 0) AS C, "
                     "COALESCE(SUM(CASE WHEN Code = ? THEN Debit - Credit ELSE 0 END), 0) AS P, "
                     "COALESCE(SUM(CASE WHEN Code = ? THEN 1 ELSE 0 END), 0) AS N "
                     "FROM APDT WHERE Voucher = ?"),
      db::Params{apAcct, apAcct, voucher});
  if (sums.Money(QStringLiteral("D")) != sums.Money(QStringLiteral("C"))) throw VoucherRefusal{kMemoNotTally};
  if (sums.Int(QStringLiteral("N")) > 0 && sums.Money(QStringLiteral("P")) != m.amount)
    throw VoucherRefusal{QStringLiteral("The Account %1 must be equal to Voucher Amount.").arg(apAcct)};
}

// The returns a new memo credits: each still on file and not credited yet.
// The stamp that follows writes only an empty stamp, so a clerk who passed
// this at the same time as another finds the other's memo there.
void refuseTakenReturns(db::Connection& c, const QStringList& returns) {
  // Blank entries are passed over, and an empty list checks nothing.
  for (const QString& r : returns) {
    if (r.trimmed().isEmpty()) continue;
    const auto rs = c.OpenRecordset(QStringLiteral("SELECT Voucher FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = ?"),
                                    db::Params{r.trimmed().toLongLong()});
    // A text that is not a number is looked up as 0, so the digits test is needed to refuse it
    // whatever that lookup found.
    if (!database::isAllDigits(r.trimmed()) || rs.Eof())
      throw VoucherRefusal{QStringLiteral("Return (Record Number: %1) is no longer on file.").arg(r.trimmed())};
    const QString stamped = rs.Text(0).trimmed();
    if (!stamped.isEmpty())
      throw VoucherRefusal{
          QStringLiteral("This return (Record Number: %1) was already credited by %2.").arg(r.trimmed(), stamped)};
  }
}

// Two error numbers, a refusal and a document not on file, become a VoucherRefusal, which the form
// shows as a plain message. Any other error goes on unchanged.
void stampReturns(db::Connection& c, const QStringList& returns, const QString& voucher) {
  try {
    purchases::stampPurchaseDocuments(c, QStringLiteral("IN"), returns, voucher);
  } catch (const AppError& err) {
    if (err.number() != errRefused && err.number() != errNotOnFile) throw;
    throw VoucherRefusal{err.description()};
  }
}

// The payables account the memo's journal moves ("" when it moves none:
// the settings' one, as for every voucher). Refused: lines on two payables
// accounts, and a memo against a voucher that does not move the payables
// account the voucher is owed on (another one, or none at all: the memo
// would take from the voucher what the books still owe).
QString memoPayablesAccount(db::Connection& c, const CreditMemoEntry& m) {
  // Lines whose debit and credit are both zero move nothing, so their accounts are left out of the
  // question.
  QStringList codes;
  for (const CreditMemoLine& l : m.lines)
    if (!l.debit.isZero() || !l.credit.isZero()) codes << l.code;
  const QStringList moved = app::PayablesAccountsMoved(c, codes);
  if (moved.size() > 1)
    throw VoucherRefusal{QStringLiteral("A credit memo is on one payables account; its lines move both %1 and %2.")
                             .arg(moved.at(0), moved.at(1))};
  const QString account = moved.isEmpty() ? QString() : moved.first();
  // Without a reference there is no voucher to compare with, and the account of the lines stands
  // as it is.
  const QString against = m.reference.trimmed();
  if (against.isEmpty()) return account;
  // The voucher by its own number, else by its printed one.
  auto voucher = c.OpenRecordset(
      QStringLiteral("SELECT %1 FROM AP a WHERE a.Voucher = ?").arg(database::voucherAccountSql(QStringLiteral("a"))),
      db::Params{against});
  if (voucher.Eof())
    voucher = c.OpenRecordset(QStringLiteral("SELECT %1 FROM AP2 b JOIN AP a ON a.Voucher = b.Voucher"
                                             " WHERE b.PrintVoucher = ? AND b.PrintVoucher <> ''")
                                  .arg(database::voucherAccountSql(QStringLiteral("a"))),
                              db::Params{against});
  // A reference that matches neither number is not refused; the memo is then saved without this
  // comparison.
  if (voucher.Eof()) return account;
  const QString owed = voucher.Text(0).trimmed();
  if (account.isEmpty())
    throw VoucherRefusal{QStringLiteral("Voucher %1 is owed on payables account %2; this credit memo moves no payables "
                                        "account.")
                             .arg(against, owed)};
  // A memo on account 2020 against a voucher owed on 2010 is refused below, while a difference in
  // case alone is not.
  const QString own = app::VoucherPayablesAccount(account);
  if (owed.compare(own, Qt::CaseInsensitive) != 0)
    throw VoucherRefusal{QStringLiteral("Voucher %1 is owed on payables account %2; this credit memo moves %3.")
                             .arg(against, owed, own)};
  return account;
}

}  // namespace

// "CM000123" gives 123, while "CM-12" gives -1, the answer for a number outside the counted
// series. The limit of 17 digits keeps the value, and the 1 that callers add to it, within a
// qint64.
qint64 creditMemoSequence(const QString& voucher) {
  const QString digits = voucher.trimmed().mid(2);
  if (!voucher.trimmed().startsWith(QLatin1String("CM")) || !database::isAllDigits(digits) || digits.size() > 17)
    return -1;
  return digits.toLongLong();
}

// The first state that applies is told, so a memo that is both paid and posted gets the message
// about the check. That one is shown as information, the other two as warnings. Any paid amount
// other than zero counts, whatever its sign.
std::optional<VoucherRefusal> memoEditRefusal(const database::VoucherState& s) {
  if (!s.paid.isZero())
    return VoucherRefusal{
        QStringLiteral("Check has been prepared for the Credit Memo Number. You can no longer edit it."), true};
  if (s.cancelled) return VoucherRefusal{QStringLiteral("Credit Memo number was cancelled! Please enter another.")};
  if (s.posted) return VoucherRefusal{QStringLiteral("Credit Memo number was already posted! Please enter another.")};
  return std::nullopt;
}

// Expects the final number in `m.voucher`, and opens no transaction of its own: saveCreditMemo
// calls it inside the one it holds. New and edited memos take the same path, with the old lines
// and documents deleted and the given ones inserted.
void WriteCreditMemo(db::Connection& c, const CreditMemoEntry& m) {
  const QString voucher = m.voucher.trimmed();
  const QString period = app::GetPeriod(m.voucherDate);
  const QString account = memoPayablesAccount(c, m);
  // Approved for other terms, the memo waits for approval again.
  const database::VoucherApproval approval = database::readVoucherApproval(c, voucher);

  app::UpdateAPArgs header;
  header.vendorID = m.vendorID;
  header.voucher = voucher;
  header.voucherDate = m.voucherDate;
  header.terms = m.terms;
  header.dueDate = m.dueDate;
  header.particular = m.particular;
  // A memo lowers what is owed, so 500.00 on the form is stored as -500.00. loadCreditMemo turns
  // the sign back.
  header.amount = -m.amount;
  header.payee = m.payee;
  header.period = period;
  header.userCode = m.userCode;
  header.trade = app::IsTradeAccount(account);
  header.account = account;
  header.apType = m.apType;
  header.reference = m.reference.trimmed();
  app::Execute(app::Query_Update_AP(header), c);

  // The memo and its month are locked and checked once for all its lines.
  const database::VoucherWriting writing(c, voucher, period);
  app::Execute(app::Query_Delete_APDT(voucher), c);
  QList<QVariantList> journal;
  qint16 seq = 0;
  for (const CreditMemoLine& l : m.lines) {
    // A line's own number is used when it has one, else the previous number plus one: 0, 5, 0
    // become 1, 5, 6. The count moves on before blank lines are skipped, so a skipped line leaves
    // a gap and the others keep their places.
    seq = l.seqNo > 0 ? l.seqNo : qint16(seq + 1);
    if (l.code.trimmed().isEmpty()) continue;
    journal << app::Query_Insert_APDT({voucher, l.code, l.dept, l.description, l.debit, l.credit, period, seq}).values;
  }
  c.CallEach(QStringLiteral("sp_Insert_APDT"), journal);

  // Limited to the source 'AP', the same filter loadCreditMemo reads with; rows of another source
  // under this number stay.
  c.Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = ? AND Source = 'AP'"), db::Params{voucher});
  QList<QVariantList> documents;
  seq = 0;
  for (const CreditMemoDocument& d : m.documents) {
    seq = d.seqNo > 0 ? d.seqNo : qint16(seq + 1);
    // A row needs an invoice, RR or PO number to be stored; an amount alone does not make it a
    // document.
    if (d.invoice.trimmed().isEmpty() && d.rr.trimmed().isEmpty() && d.po.trimmed().isEmpty()) continue;
    app::InsertInvoiceArgs row;
    row.voucher = voucher;
    row.invoice = text::fitToSize(d.invoice.trimmed(), 40);
    row.rr = d.rr.trimmed();
    row.po = d.po.trimmed();
    row.invDate = d.invDate;
    row.amount = d.amount;
    row.period = period;
    row.vendorID = m.vendorID;
    row.seqNo = seq;
    // A record number that is not all digits is passed on as empty text.
    row.recordNumber = database::isAllDigits(d.recordNumber.trimmed()) ? d.recordNumber.trimmed() : QString();
    row.fgRecordNumber = database::isAllDigits(d.fgRecordNumber.trimmed()) ? d.fgRecordNumber.trimmed() : QString();
    row.fgAmount = d.fgAmount;
    row.amountDiscount = d.discount;
    row.amountVAT = d.vat;
    documents << app::Query_Insert_Invoice(row).values;
  }
  c.CallEach(QStringLiteral("sp_Insert_Invoice"), documents);
  // Must come before the commit in saveCreditMemo, so that a memo that does not balance is refused
  // and not kept.
  checkWrittenMemo(c, m, voucher, account);
  // Takes the approval as read before the header was rewritten; read at this point it could no
  // longer show the earlier terms.
  database::clearChangedApproval(c, voucher, approval);
}

// The checks that need no database come first, so a bad entry is refused before the transaction
// opens. Returns the number stored, which the caller may not have known.
QString saveCreditMemo(db::Connection& c, const CreditMemoEntry& memo) {
  refuseLinesWithoutAccount(memo);
  // The texts and the number are changed in this copy, so the caller's entry stays as it was, also
  // after a refusal.
  CreditMemoEntry m = memo;
  if (const QString refusal = payables::makeDocumentTextsStorable(m.payee, m.particular, m.documents);
      !refusal.isEmpty())
    throw VoucherRefusal{refusal};
  if (const QString refusal = payables::makeLineTextsStorable(m.lines); !refusal.isEmpty())
    throw VoucherRefusal{refusal};
  db::Transaction t(c);
  // Has to come before memoNumber: between its look into AP and the insert, another save could
  // otherwise settle on the same number.
  database::lockCounters(c);
  if (m.edit) lockLoadedMemo(c, m);
  m.voucher = memoNumber(c, m);
  // memoNumber answers an edited memo's number without testing it, so this stops an edit of a
  // voucher that is no credit memo.
  if (!isMemoNumber(m.voucher)) throw VoucherRefusal{QStringLiteral("Credit Memo Number must begin with \"CM\".")};
  const QString period = app::GetPeriod(m.voucherDate);
  if (!database::isMonthOpen(c, QStringLiteral("AP"), period))
    throw VoucherRefusal{database::closedMonthMessage(QStringLiteral("AP"), period), true};

  // The codes it stores stay on file until it commits (a delete waits).
  QStringList accounts, centres;
  // Skips the same lines that WriteCreditMemo skips, so codes are held for the lines that will be
  // stored.
  for (const CreditMemoLine& l : m.lines) {
    if (l.code.trimmed().isEmpty()) continue;
    accounts << l.code.trimmed();
    centres << l.dept.trimmed();
  }
  database::holdCodes(c, database::Master::Payee, {m.vendorID.trimmed()});
  database::holdCodes(c, database::Master::Account, accounts);
  database::holdCodes(c, database::Master::CostCenter, centres);

  // An edited memo has no returns by this point, as lockLoadedMemo has refused one that names
  // them; both checks then run over an empty list.
  refuseTakenReturns(c, m.returns);
  refuseReturnsAboveReceipt(c, m.returns);

  // The return and its companion are stamped once: only where empty.
  if (!m.returns.isEmpty()) stampReturns(c, m.returns, m.voucher);
  WriteCreditMemo(c, m);
  if (!m.edit) {
    // SYS.CreditMemo holds the next number and is only ever raised here. With the counter at 42,
    // saving CM000050 sets it to 51, while saving CM000010 leaves it at 42. A number without a
    // sequence gives -1 and does not touch it.
    const qint64 n = creditMemoSequence(m.voucher);
    if (n >= 0)
      c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = ? WHERE COALESCE(CreditMemo, 0) < ?"),
                db::Params{n + 1, n + 1});
  }
  t.commit();
  return m.voucher;
}

// Answers none when the voucher is not on file. A paid, cancelled or posted memo is still loaded:
// its state is returned alongside, in the form memoEditRefusal takes.
std::optional<LoadedCreditMemo> loadCreditMemo(db::Connection& c, const QString& voucher) {
  // Read as one snapshot; nothing is written.
  db::Transaction t(c);
  LoadedCreditMemo out;
  out.state = database::lockVoucher(c, voucher.trimmed());
  if (!out.state.exists) return std::nullopt;
  const auto h = c.OpenRecordset(
      QStringLiteral("SELECT Voucher, VendorID, Payee, Reference, VoucherDate, DueDate, TermsID, APType, Amount, "
                     "Particular, RowVersion FROM AP WHERE Voucher = ?"),
      db::Params{voucher.trimmed()});
  CreditMemoEntry& e = out.entry;
  // Together with the row version below, this sends a later save of the entry through
  // lockLoadedMemo.
  e.edit = true;
  e.voucher = h.Text(QStringLiteral("Voucher")).trimmed();
  e.vendorID = h.Text(QStringLiteral("VendorID")).trimmed();
  e.payee = h.Text(QStringLiteral("Payee")).trimmed();
  e.reference = h.Text(QStringLiteral("Reference")).trimmed();
  // A date that is NULL in the table leaves the entry's default in place.
  if (!h.IsNull(QStringLiteral("VoucherDate"))) e.voucherDate = h.Date(QStringLiteral("VoucherDate"));
  if (!h.IsNull(QStringLiteral("DueDate"))) e.dueDate = h.Date(QStringLiteral("DueDate"));
  e.terms = qint16(h.Int(QStringLiteral("TermsID")));
  e.apType = qint16(h.Int(QStringLiteral("APType")));
  e.amount = -h.Money(QStringLiteral("Amount"));
  e.particular = h.Text(QStringLiteral("Particular"));
  e.rowVersion = h.Int(QStringLiteral("RowVersion"));
  // Columns are read by position here and in the loop below, so a change to either SELECT list
  // must be matched in the indexes.
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Code, Dept, Description, Debit, Credit, SeqNo FROM APDT "
                                                "WHERE Voucher = ? ORDER BY SeqNo"),
                                 db::Params{e.voucher});
       !rs.Eof(); rs.MoveNext())
    e.lines << CreditMemoLine{rs.Text(0).trimmed(), rs.Text(1).trimmed(), rs.Text(2), rs.Money(3), rs.Money(4),
                              qint16(rs.Int(5))};
  for (auto rs = c.OpenRecordset(
           QStringLiteral("SELECT SeqNo, Invoice, RR, PO, InvDate, Amount, RecordNumber, FGRecordNumber, FGAmount, "
                          "AmountDiscount, AmountVAT FROM INVOICE WHERE APVoucher = ? AND Source = 'AP' ORDER BY SeqNo"),
           db::Params{e.voucher});
       !rs.Eof(); rs.MoveNext()) {
    CreditMemoDocument d;
    d.seqNo = qint16(rs.Int(0));
    d.invoice = rs.Text(1);
    d.rr = rs.Text(2);
    d.po = rs.Text(3);
    if (!rs.IsNull(4)) d.invDate = rs.Date(4);
    d.amount = rs.Money(5);
    d.recordNumber = rs.Text(6);
    d.fgRecordNumber = rs.Text(7);
    d.fgAmount = rs.Money(8);
    d.discount = rs.Money(9);
    d.vat = rs.Money(10);
    e.documents << d;
  }
  // The same lookup by which lockLoadedMemo refuses an edit, so the caller can know of it before
  // the clerk changes anything.
  out.fromReturn = memoReturn(c, e.voucher);
  // Ends the read without a commit, as there is nothing to keep.
  t.rollback();
  return out;
}

}  // namespace orv::processing
