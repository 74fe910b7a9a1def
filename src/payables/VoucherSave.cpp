#include "payables/VoucherSave.h"

#include <algorithm>
#include <optional>

#include "app/clsParameters.h"
#include "app/PayablesAccount.h"
#include "app/modNumbering.h"
#include "app/modPeriods.h"
#include "app/modStatements.h"
#include "app/module1.h"
#include "bank/data/CheckStates.h"
#include "database/CodeHolds.h"
#include "database/Numbering.h"
#include "database/Periods.h"
#include "database/WithholdingBase.h"
#include "payables/VoucherLines.h"
#include "payables/data/VoucherWriting.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/StoredText.h"

namespace orv::payables {

namespace {

const QString kVoucherNotTally = QStringLiteral("Total Debit and Total Credit do not tally.");

// A percent in an amount's ten-thousandths is the fraction in millionths:
// "2" % is "0.02".
QString fractionText(Currency percent) {
  const qint64 m = percent.raw();
  const qint64 a = m < 0 ? -m : m;
  return QStringLiteral("%1%2.%3")
      .arg(m < 0 ? QStringLiteral("-") : QString())
      .arg(a / 1000000)
      .arg(a % 1000000, 6, 10, QLatin1Char('0'));
}

// Locks a stored voucher and refuses it when it changed since it was
// loaded or may no longer change; answers its month.
QString lockUnchangedVoucher(db::Connection& c, const VoucherEntry& e) {
  const database::VoucherState s = database::lockVoucher(c, e.voucher);
  if (!s.exists || s.rowVersion != e.rowVersion)
    throw VoucherRefusal{QStringLiteral("This voucher was changed by another user. Load it again to see the changes.")};
  if (auto refusal = e.fromRR ? supplierEditRefusal(s) : editRefusal(s, e.feeKind)) throw *refusal;
  return s.period;
}

// Takes out of `kept` the figure of a document saved again as it was: the
// same amount and second figure (`same`), on the same number (`byNumber`)
// or else on the same line; none when no figure is.
template <typename Kept, typename Same>
std::optional<Kept> takeKept(QList<Kept>& kept, bool byNumber, int seqNo, const QString& invoice, const Currency& amount,
                             const Same& same) {
  for (auto b = kept.begin(); b != kept.end(); ++b) {
    const bool document = byNumber ? !b->invoice.isEmpty() && b->invoice.compare(invoice.trimmed(), Qt::CaseInsensitive) == 0
                                   : b->seqNo == seqNo;
    if (!document || b->amount != amount || !same(*b)) continue;
    Kept taken = *b;
    kept.erase(b);
    return taken;
  }
  return std::nullopt;
}

// A supplier document with VAT part of which the references window moved
// to another reference: the amount its VAT was booked on stays in
// INVOICE.BookedAmount, which the VAT purchases read.
struct BookedDocument {
  int seqNo = 0;
  QString invoice;
  Currency amount, vat, booked;
};

QList<BookedDocument> readBookedDocuments(db::Connection& c, const QString& voucher) {
  QList<BookedDocument> out;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT SeqNo, Invoice, Amount, AmountVAT, BookedAmount FROM INVOICE "
                                               "WHERE APVoucher = ? AND Source = 'AP' AND BookedAmount IS NOT NULL "
                                               "AND COALESCE(AmountVAT, 0) <> 0 ORDER BY SeqNo"),
                                db::Params{voucher.trimmed()});
       !r.Eof(); r.MoveNext())
    out << BookedDocument{int(r.Int(0)), r.Text(1).trimmed(), r.Money(2), r.Money(3), r.Money(4)};
  return out;
}

// The documents saved again as they were (the same amount and VAT) keep
// the amount their VAT was booked on: the one of the same number first,
// else the one on the same line. A document whose amount or VAT the
// voucher changes has its VAT booked anew, on its amount.
void keepBookedAmounts(db::Connection& c, const QString& voucher, QList<BookedDocument> booked) {
  if (booked.isEmpty()) return;
  QList<BookedDocument> saved;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT SeqNo, Invoice, Amount, AmountVAT FROM INVOICE "
                                               "WHERE APVoucher = ? AND Source = 'AP' AND COALESCE(AmountVAT, 0) <> 0 "
                                               "ORDER BY SeqNo"),
                                db::Params{voucher.trimmed()});
       !r.Eof(); r.MoveNext())
    saved << BookedDocument{int(r.Int(0)), r.Text(1).trimmed(), r.Money(2), r.Money(3), {}};
  for (const bool byNumber : {true, false})
    for (BookedDocument& s : saved)
      if (s.booked.isZero())
        if (const auto b = takeKept(booked, byNumber, s.seqNo, s.invoice, s.amount,
                                    [&](const BookedDocument& k) { return k.vat == s.vat; }))
          s.booked = b->booked;
  for (const BookedDocument& s : saved)
    if (!s.booked.isZero())
      c.Execute(QStringLiteral("UPDATE INVOICE SET BookedAmount = ? WHERE APVoucher = ? AND Source = 'AP' AND SeqNo = ?"),
                db::Params{db::Params::money(s.booked), voucher.trimmed(), s.seqNo});
}

// A withheld document part of which the references window moved to
// another reference keeps the amount its tax was withheld on
// (APWTAX.Gross) while the document's own amount is the part left.
struct WithheldBase {
  int seqNo = 0;
  QString invoice;
  Currency amount, withheld, gross;
};

QList<WithheldBase> readWithheldBases(db::Connection& c, const QString& voucher) {
  QList<WithheldBase> out;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT w.SeqNo, i.Invoice, i.Amount, w.Amount, w.Gross FROM APWTAX w JOIN "
                                               "INVOICE i ON i.APVoucher = w.Voucher AND i.Source = 'AP' AND i.SeqNo = "
                                               "w.SeqNo WHERE w.Voucher = ? AND w.Gross <> i.Amount ORDER BY w.SeqNo"),
                                db::Params{voucher.trimmed()});
       !r.Eof(); r.MoveNext())
    out << WithheldBase{int(r.Int(0)), r.Text(1).trimmed(), r.Money(2), r.Money(3), r.Money(4)};
  return out;
}

// The base a document's withholding is written with: the one it was
// withheld on when the document is saved again as it was (the same amount
// and tax; the one of the same number first, else the one on the same
// line), else its amount.
Currency withheldBase(QList<WithheldBase>& kept, const VoucherInvoiceLine& l) {
  for (const bool byNumber : {true, false})
    if (const auto b = takeKept(kept, byNumber, l.seqNo, l.invoice, l.amount,
                                [&](const WithheldBase& k) { return k.withheld == l.withheld; }))
      return b->gross;
  return l.amount;
}

// The lines go to their procedures a hundred rows to a statement
// (db::Connection::CallEach), each line with the checks and the refusal of
// its own call.
void writeVoucherLines(db::Connection& c, const VoucherEntry& e, const QString& voucher, const QString& period) {
  // The journal: the account lines, the tax lines, the payables line last.
  app::Execute(app::Query_Delete_APDT(voucher), c);
  QList<QVariantList> journal;
  qint16 seq = 0;
  for (const VoucherAccountLine& l : e.lines) {
    if (l.code.trimmed().isEmpty()) continue;
    seq = l.seqNo > 0 ? l.seqNo : qint16(seq + 1);
    journal << app::Query_Insert_APDT({voucher, l.code, l.dept, l.description, l.debit, l.credit, period, seq}).values;
  }
  const qint16 payablesSeq = e.fromRR ? qint16(0) : ++seq;
  if (!e.fromRR)
    journal << app::Query_Insert_APDT({voucher, e.account, QString(), e.accountDescription, e.payablesDebit,
                                       e.payablesCredit, period, payablesSeq})
                   .values;
  c.CallEach(QStringLiteral("sp_Insert_APDT"), journal);

  // The supplier documents with their withholding.
  const QList<BookedDocument> booked = readBookedDocuments(c, voucher);
  QList<WithheldBase> withheldBases = readWithheldBases(c, voucher);
  c.Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = ? AND Source = 'AP'"), db::Params{voucher.trimmed()});
  c.Execute(QStringLiteral("DELETE FROM APWTAX WHERE Voucher = ?"), db::Params{voucher.trimmed()});
  QList<QVariantList> invoices, withholding;
  for (const VoucherInvoiceLine& l : e.invoices) {
    if (e.fromRR ? l.invoice.trimmed().isEmpty() && l.rr.trimmed().isEmpty() && l.po.trimmed().isEmpty()
                 : l.amount.isZero())
      continue;
    app::InsertInvoiceArgs line;
    line.voucher = voucher;
    line.invoice = text::fitToSize(l.invoice, 40);
    line.rr = l.rr;
    line.po = l.po;
    line.invDate = l.invDate;
    line.amount = l.amount;
    line.period = period;
    line.vendorID = e.vendorID;
    line.seqNo = l.seqNo;
    line.amountVAT = l.amountVAT;
    line.vatRate = l.vatRate.value_or(Currency()).toDouble();
    const bool records = l.sourceType != QLatin1String("FA");
    line.recordNumber = records && database::isAllDigits(l.recordNumber) ? l.recordNumber : QString();
    line.fgRecordNumber = records && database::isAllDigits(l.fgRecordNumber) ? l.fgRecordNumber : QString();
    line.fgAmount = l.fgAmount;
    line.amountDiscount = l.amountDiscount;
    line.amountDiscountRR = l.amountDiscountRR;
    line.amountRR = l.amountRR;
    line.sourceType = l.sourceType;
    line.classificationID = l.classificationID;
    line.debitAcct = l.debitAcct;
    line.debitDept = l.debitDept;
    invoices << app::Query_Insert_Invoice(line).values;
    withholding << QVariantList{voucher, l.taxCode.trimmed(), QVariant::fromValue(withheldBase(withheldBases, l)),
                                fractionText(l.taxRate.value_or(Currency())), QVariant::fromValue(l.withheld),
                                QVariant(), QVariant(), int(l.seqNo)};
  }
  c.CallEach(QStringLiteral("sp_Insert_Invoice"), invoices);
  keepBookedAmounts(c, voucher, booked);
  c.CallEach(QStringLiteral("sp_Insert_APWTax_Ver2"), withholding);
  database::keepCreditedWithholdingAccount(c, database::WithholdingDocument::Voucher, voucher.trimmed());

  // The advances applied: each locks its advance and takes no more than is left.
  if (e.advances) {
    c.Execute(QStringLiteral("DELETE FROM ADVANCES WHERE Voucher = ?"), db::Params{voucher});
    QList<QVariantList> applied;
    int k = 0;
    for (const app::clsDocumentAmount& a : *e.advances)
      applied << QVariantList{a.CVNo, voucher, QVariant::fromValue(a.Amount), ++k,
                              app::Parameters().AdvancesToSupplierCode()};
    try {
      c.CallEach(QStringLiteral("sp_Insert_Advances"), applied);
    } catch (const AppError& err) {
      // Its refusal (less left than applied, not an advance of the payee)
      // is the clerk's to correct, not an error.
      if (err.source() != AppError::location(QStringLiteral("database"), QStringLiteral("sp_Insert_Advances"))) throw;
      throw VoucherRefusal{err.description()};
    }
  }

  // The documents, once their rows are written.
  if (e.documents) e.documents(c, voucher);

  // The last guard: what was written balances, and the payables line is
  // the voucher amount.
  if (e.fromRR) {
    const auto sums = c.OpenRecordset(
        QStringLiteral("SELECT COALESCE(SUM(Debit), 0) AS D, COALESCE(SUM(Credit), 0) AS C, "
                       "COALESCE(SUM(CASE WHEN Code = ? THEN Credit - Debit ELSE 0 END), 0) AS P "
                       "FROM APDT WHERE Voucher = ?"),
        db::Params{e.account.trimmed(), voucher});
    if (sums.Money(QStringLiteral("D")) != sums.Money(QStringLiteral("C"))) throw VoucherRefusal{kVoucherNotTally};
    if (sums.Money(QStringLiteral("P")) != e.amount) throw VoucherRefusal{supplierPayableRefusal(e.account.trimmed())};
    return;
  }
  const auto sums = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(Debit), 0) AS D, COALESCE(SUM(Credit), 0) AS C FROM APDT WHERE Voucher = ?"),
      db::Params{voucher});
  const auto line = c.OpenRecordset(
      QStringLiteral("SELECT d.Credit - d.Debit AS Net, a.Amount AS Amount FROM APDT d JOIN AP a ON a.Voucher = d.Voucher "
                     "WHERE d.Voucher = ? AND d.SeqNo = ?"),
      db::Params{voucher, int(payablesSeq)});
  if (sums.Money(QStringLiteral("D")) != sums.Money(QStringLiteral("C")) || line.Eof() ||
      line.Money(QStringLiteral("Net")) != line.Money(QStringLiteral("Amount")))
    throw VoucherRefusal{kVoucherNotTally};
}

// A voucher of a payable type is payable on the type's account (the
// settings' payables account for a type that names none). A voucher built
// from purchase documents has no account box: its payable is where
// supplierPayable finds it, whatever its type.
void refuseOtherPayablesAccount(db::Connection& c, const VoucherEntry& e) {
  if (e.fromRR) return;
  if (!e.apType) return;
  const auto type = c.OpenRecordset(QStringLiteral("SELECT Description, APAcct FROM APTYPE WHERE Code = ?"),
                                    db::Params{int(e.apType)});
  if (type.Eof()) return;
  QString account = type.Text(QStringLiteral("APAcct")).trimmed();
  if (account.isEmpty()) account = app::APAcct.trimmed();
  if (e.account.trimmed().compare(account, Qt::CaseInsensitive) != 0)
    throw VoucherRefusal{QStringLiteral("The AP account %1 is not the account of payable type %2.")
                             .arg(e.account.trimmed(), type.Text(QStringLiteral("Description")).trimmed())};
}

bool sameAccount(const QString& a, const QString& b) {
  return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

SupplierPayable supplierPayable(const QList<VoucherAccountLine>& lines) {
  const QString trade = app::APAcct.trimmed(), nonTrade = app::apnontrade.trimmed();
  const auto onAccount = [&](const QString& account) {
    return std::any_of(lines.cbegin(), lines.cend(), [&](const VoucherAccountLine& l) { return sameAccount(l.code, account); });
  };
  SupplierPayable p;
  p.trade = onAccount(trade);
  p.account = p.trade || !onAccount(nonTrade) ? trade : nonTrade;
  for (const VoucherAccountLine& l : lines)
    if (sameAccount(l.code, p.account)) p.amount += l.credit - l.debit;
  return p;
}

QString supplierPayableRefusal(const QString& account) {
  return QStringLiteral("The Account ") + account + QStringLiteral(" must be equal to Voucher Amount.");
}

void advanceVoucherCounters(db::Connection& c, const QString& voucher, const QString& period) {
  if (!database::isAllDigits(voucher) || voucher.size() > 18) return;
  const qint64 n = voucher.toLongLong();
  c.Execute(QStringLiteral("UPDATE SYS SET Voucher = ? WHERE SysID = 1 AND COALESCE(%1, 0) < ?")
                .arg(database::numberSql(QStringLiteral("Voucher"))),
            db::Params{voucher, n});
  if (app::sw_APVNo == QLatin1String("0"))
    c.Execute(QStringLiteral("UPDATE PERIODS SET APVoucher = ? WHERE Period = ? AND COALESCE(APVoucher, 0) < ?"),
              db::Params{n, period, n});
}

std::optional<VoucherRefusal> supplierEditRefusal(const database::VoucherState& s) {
  if (!s.paid.isZero() || s.cancelled || s.posted) return editRefusal(s);
  if (!s.fromRR)
    return VoucherRefusal{QStringLiteral("Voucher %1 was not made from receipts.").arg(s.voucher.trimmed()), true};
  if (s.others) return VoucherRefusal{QStringLiteral("Voucher was used for Accounts Payable - Others."), true};
  return std::nullopt;
}

QString paidEditRefusalText(const database::PayingDocument& payer) {
  const QString tail = QStringLiteral(" the AP Voucher Number. You can no longer edit it.");
  if (payer.kind == QLatin1String("DM"))
    return QStringLiteral("Debit memo %1 has been applied to").arg(payer.number) + tail;
  if (payer.kind == QLatin1String("JV")) return QStringLiteral("JV batch %1 adjusts").arg(payer.number) + tail;
  if (payer.kind == QLatin1String("AR") || payer.kind == QLatin1String("CR"))
    return QStringLiteral("%1 batch %2 has been applied to").arg(payer.kind, payer.number) + tail;
  return QStringLiteral("Check has been prepared for") + tail;
}

std::optional<VoucherRefusal> editRefusal(const database::VoucherState& s, const QString& feeKind) {
  if (!s.paid.isZero()) return VoucherRefusal{paidEditRefusalText(s.payer), true};
  if (s.cancelled) return VoucherRefusal{QStringLiteral("Voucher number was cancelled! Please enter another.")};
  if (s.posted) return VoucherRefusal{QStringLiteral("Voucher number was already posted! Please enter another.")};
  if (s.feeKind != feeKind.trimmed().toUpper()) {
    if (feeKind.trimmed().isEmpty()) return VoucherRefusal{QStringLiteral("Voucher was used for Professional Fees."), true};
    return VoucherRefusal{QStringLiteral("Voucher %1 is not a professional-fee voucher.").arg(s.voucher.trimmed())};
  }
  if (!feeKind.trimmed().isEmpty()) return std::nullopt;
  if (s.fromRR) return VoucherRefusal{QStringLiteral("Voucher was used for Accounts Payable - Suppliers."), true};
  if (s.others) return VoucherRefusal{QStringLiteral("Voucher was used for Accounts Payable - Others."), true};
  return std::nullopt;
}

namespace {

// The journal lines the save writes for the entry, as an approval sees them.
QList<database::ApprovedLine> approvedLinesOf(const VoucherEntry& e) {
  QList<database::ApprovedLine> out;
  for (const VoucherAccountLine& l : e.lines)
    if (!l.code.trimmed().isEmpty()) out << database::ApprovedLine{l.code, l.dept, l.debit, l.credit};
  if (!e.fromRR) out << database::ApprovedLine{e.account, QString(), e.payablesDebit, e.payablesCredit};
  return out;
}

}  // namespace

std::optional<database::VoucherApproval> approvalLostBy(db::Connection& c, const VoucherEntry& e) {
  if (e.voucher.trimmed().isEmpty()) return std::nullopt;
  const database::VoucherApproval a = database::readVoucherApproval(c, e.voucher);
  if (!a.approved) return std::nullopt;
  if (database::approvedTerms(e.vendorID, e.amount, approvedLinesOf(e)) == a.terms)
    return std::nullopt;
  return a;
}

QString approvalLostQuestion(const QString& shownVoucher, const database::VoucherApproval& a) {
  return QStringLiteral("Voucher %1 was approved for payment on %2 by %3.\n\nSaving a new payee, amount or "
                        "account lines takes that approval away: no check pays the voucher until it is approved "
                        "again (AP \u203A Verify AP Voucher).\n\nSave the changes?")
      .arg(shownVoucher.trimmed(), dates::shownDate(a.date.date()), a.by.isEmpty() ? QStringLiteral("?") : a.by);
}

QString advancesAboveRefusal(const VoucherEntry& e) {
  if (!e.advances || e.amount >= Currency()) return {};
  Currency applied;
  for (const app::clsDocumentAmount& a : *e.advances) applied += a.Amount;
  if (applied <= Currency()) return {};
  const QString shown = QStringLiteral("#,##0.00");
  return QStringLiteral("The advances applied (%1) are more than the invoices owe (%2): lower the amount to apply.")
      .arg(applied.format(shown), (e.amount + applied).format(shown));
}

SavedVoucher saveVoucher(db::Connection& c, const VoucherEntry& entry) {
  VoucherEntry e = entry;
  if (const QString refusal = makeDocumentTextsStorable(e.payee, e.particular, e.invoices); !refusal.isEmpty())
    throw VoucherRefusal{refusal};
  if (const QString refusal = makeLineTextsStorable(e.lines); !refusal.isEmpty()) throw VoucherRefusal{refusal};
  if (const QString refusal = advancesAboveRefusal(e); !refusal.isEmpty()) throw VoucherRefusal{refusal};
  const bool isNew = e.voucher.isEmpty();
  if (e.fromRR) {
    const SupplierPayable payable = supplierPayable(e.lines);
    e.account = payable.account;
  }
  const QString period = app::GetPeriod(e.voucherDate);
  SavedVoucher out{e.voucher, e.printed, e.year, e.month, e.series};
  db::Transaction t(c);
  database::VoucherApproval approval;
  if (isNew) {
    out.voucher = app::GetNewAPNoByDate(e.voucherDate, c);
    if (voucherExists(c, out.voucher))
      throw VoucherRefusal{QStringLiteral("Voucher number %1 is already taken.").arg(out.voucher)};
    out.printed.clear();
    out.year.clear();
    out.month.clear();
    out.series.clear();
    app::GetNextPrintVoucher(out.printed, out.year, out.month, out.series, e.voucherDate, out.voucher, c);
  } else {
    const QString oldPeriod = lockUnchangedVoucher(c, e);
    approval = database::readVoucherApproval(c, out.voucher);
    if (!database::isMonthOpen(c, QStringLiteral("AP"), oldPeriod))
      throw VoucherRefusal{database::closedMonthMessage(QStringLiteral("AP"), oldPeriod), true};
    // A voucher that a check stands staled by keeps the check's amount on
    // the check's account, which the reconciliation leaves out with it,
    // and stays in the month of the stale.
    QList<bank::AccountAmount> booked;
    for (const VoucherAccountLine& l : e.lines) booked << bank::AccountAmount{l.code, l.debit - l.credit};
    const QString staled =
        bank::adjustedCheckSaveRefusal(c, QStringLiteral("AP"), out.voucher, out.voucher, booked, e.voucherDate);
    if (!staled.isEmpty()) throw VoucherRefusal{staled};
    // An edited voucher keeps its printed number; one without gets one.
    if (out.printed.trimmed().isEmpty())
      app::GetNextPrintVoucher(out.printed, out.year, out.month, out.series, e.voucherDate, out.voucher, c);
  }
  if (!database::isMonthOpen(c, QStringLiteral("AP"), period))
    throw VoucherRefusal{database::closedMonthMessage(QStringLiteral("AP"), period), true};
  refuseOtherPayablesAccount(c, e);
  if (out.voucher.trimmed().isEmpty())
    throw AppError(kRethrowNumber, QStringLiteral("Orvanta.VoucherSave"), QStringLiteral("The voucher number is required."));
  // The codes it stores stay on file until it commits (a delete waits).
  QStringList accounts{e.account}, centres;
  for (const VoucherAccountLine& l : e.lines) {
    if (l.code.trimmed().isEmpty()) continue;
    accounts << l.code;
    centres << l.dept;
  }
  database::holdCodes(c, database::Master::Payee, {e.vendorID});
  database::holdCodes(c, database::Master::Account, accounts);
  database::holdCodes(c, database::Master::CostCenter, centres);
  database::holdCodes(c, database::Master::Period, {period});

  // The header and its printed number.
  app::UpdateAPArgs header;
  header.vendorID = e.vendorID;
  header.voucher = out.voucher;
  header.voucherDate = e.voucherDate;
  header.terms = e.terms;
  header.dueDate = e.dueDate;
  header.particular = e.particular;
  header.amount = e.amount;
  header.payee = e.payee;
  header.period = period;
  header.userCode = e.userCode;
  header.trade = app::IsTradeAccount(e.account);
  header.apType = e.apType;
  header.account = e.account;
  header.transDate = e.transDate;
  header.fromRR = e.fromRR;
  header.reference = e.department;
  app::Execute(app::Query_Update_AP(header), c);
  {
    // The header's writer has locked and checked the voucher and its months;
    // its printed number and lines need not check them again.
    const database::VoucherWriting writing(c, out.voucher, period, database::VoucherWriting::HeaderWritten{});
    c.Call(QStringLiteral("sp_Insert_AP2"), {out.voucher, out.printed, QString(), out.year, out.month, out.series});
    writeVoucherLines(c, e, out.voucher, period);
  }
  out.approvalWithdrawn = database::clearChangedApproval(c, out.voucher, approval);
  if (isNew) advanceVoucherCounters(c, out.voucher, period);
  t.commit();
  return out;
}

bool voucherExists(db::Connection& c, const QString& voucher) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ?"), db::Params{voucher}).isValid();
}

}  // namespace orv::payables
