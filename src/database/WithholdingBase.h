#pragma once
// The amount a withholding row's tax was computed on (its tax base), defined
// once for every paper that prints withholding: the withholding working
// papers, the AP withholding schedules, the certificates of tax withheld,
// the alphalists and the monthly alphalist file. Each window computes the
// tax on the gross less its discount and the VAT it takes out of it and
// keeps the gross, so the base is the gross less that discount and that
// VAT, and base x rate is the tax withheld as the document rounded it.
//
// Which withholding a paper prints, also defined once: a row counts when it
// names its ATC or withholds tax. A row with neither (an applied advance,
// "less advance", kept on the voucher's grid with its negative amount) is
// on no paper.
//
// And when a check voucher's withholding counts, as the withholding account
// moved by it: in the month (or on the day) of the check voucher, and, once
// its check is voided by a live journal batch that books the tax back (a
// debit on a withholding account), back again in the month of that batch.
// Where both fall in the range a paper covers, the paper shows neither.
//
// An AP voucher's withholding counts the same way: in the voucher's month
// (or on its day), and, once AP Voucher Adjustment reverses the voucher by a
// live journal batch, back again in the month (on the day) of that batch,
// as the batch takes it off the withholding account.
#include <QString>

namespace orv::db {
class Connection;
}

namespace orv::database {

// A check voucher's or debit memo's row of WTAX, under the alias given: its
// gross less the VAT its grid took out (WTAX.VAT).
QString cdWithholdingBaseSql(const QString& wtax);

// An AP voucher's row of APWTAX, under the alias given: its gross (the
// invoice line's amount with VAT, before its discount) less the discount
// and the VAT of the voucher's invoice line of the same number
// (INVOICE.AmountDiscount, a supplier's invoice or return, and
// INVOICE.AmountVAT, source AP). A fixed-asset delivery's tax is on its
// cost, its discount off only what is owed: its VAT alone comes off.
QString apWithholdingBaseSql(const QString& apwtax);

// Whether the row under the alias names its ATC or withholds tax: WTAX
// (TaxCODE, WHELD) or APWTAX (TaxCode, Amount).
QString cdWithholdingCountsSql(const QString& wtax);
QString apWithholdingCountsSql(const QString& apwtax);

// The range a paper of check voucher withholding covers, and what it binds.
enum class WithholdingSpan {
  Periods,        // months first..last ("yyyyMM"): first, last four times
  Dates,          // days first..last: first, last four times
  CheckVouchers,  // check vouchers numbered first..last: first, last
};

// A derived table of the WTAX rows of live check vouchers and debit memos
// as the withholding account took them over the span: CVNO, ROWID,
// VENDORID, TaxCODE, RATE, VATRATE, GROSS, VAT, WHELD and Acct as stored, and
// EventDate (the check voucher's date) and EventPeriod (its month); for a
// voided check's row that counts back, GROSS, VAT and WHELD negated and the
// void's date and month. Over check voucher numbers a voided check's
// withholding is left out (its tax and the void's both belong to it).
QString cdWithholdingRowsSql(WithholdingSpan span);

// The AP vouchers reversed by a live journal batch (AP Voucher Adjustment,
// AP.BATCH): Voucher, AdjustBatch, AdjustDate (the batch's date) and
// AdjustPeriod (its month), one row per voucher.
QString apAdjustmentsSql();

// A derived table of the live AP vouchers over the span (Periods or Dates;
// binds as cdWithholdingRowsSql does) as the accounts took them: Voucher,
// Sign 1 in the voucher's own month (on its day), and -1 in the adjusting
// batch's of a voucher AP Voucher Adjustment reversed; EventDate and
// EventPeriod. A voucher adjusted within the span is not in it.
QString apVoucherEventsSql(WithholdingSpan span);

// A derived table of the APWTAX rows of live AP vouchers as the withholding
// account took them over the span (Periods or Dates; binds as
// cdWithholdingRowsSql does): Voucher, SeqNo, VendorID and Payee (the
// voucher's), TaxCode, TaxRate, Gross, Base (apWithholdingBaseSql), Amount,
// Acct (withholdingRowAccountSql), EventDate (the voucher's date) and
// EventPeriod (its book month); for an adjusted voucher's row that counts
// back, Gross, Base and Amount negated and the adjusting batch's date and
// month.
QString apWithholdingRowsSql(WithholdingSpan span);

// A derived table of the tax the live fee vouchers withheld over the span
// (Periods or Dates; binds as cdWithholdingRowsSql does, twice): one row per
// fee that withholds tax, of the professional-fee and hand-entered vouchers
// (PFVoucherDetails) and of the readers'-fee vouchers (tbDailyReadersFee),
// which keep their tax on their fees, not in APWTAX: Voucher, VendorID and
// Payee (the voucher's), Rate (percent in ten-thousandths: the fee's own,
// else its doctor's, unless the tax was not taken at it: then the tax over
// the base), Base (what the tax was computed on: a professional
// fee less its bank charge and VAT, as its deductions took them; a
// hand-entered fee whole, the hospital's share in it; a reading's fee),
// Withheld, Acct (the doctors' withholding account
// the vouchers credit, DRWTAXCODE), EventDate and EventPeriod; an adjusted
// voucher's fees counted back as apWithholdingRowsSql does.
QString feeWithholdingRowsSql(WithholdingSpan span);

// The account a withholding row (WTAX or APWTAX under the alias w, its tax
// code's WTAXCODE row under t) was booked on: its own (Acct, kept when its
// code's account changed after it was saved), else its code's, else the
// settings' withholding account. A code's account thus moves only what is
// saved after the change; past papers keep the account their journals
// credited.
QString withholdingRowAccountSql(const QString& w, const QString& t);

// The documents whose withholding rows keepCreditedWithholdingAccount sees
// to: an AP voucher (APWTAX over APDT) or a check voucher or debit memo
// (WTAX over CDBDT).
enum class WithholdingDocument { Voucher, CheckVoucher };

// Called by a document's save after its journal lines and withholding rows
// are written, in the same transaction: a row whose code's account (its
// own, else the settings' withholding account) the journal does not credit
// keeps the one withholding account the journal does credit, when there is
// exactly one. A supplier voucher from receipts credits the settings'
// withholding account whatever its rows' codes name, and a clerk may type
// another withholding account than the code's: the papers then file each
// row where the books hold it (withholdingRowAccountSql).
void keepCreditedWithholdingAccount(db::Connection& c, WithholdingDocument kind, const QString& document);

// The withholding accounts, a list for "Code IN (...)": every ATC's account,
// the settings' withholding and expanded withholding accounts, and every
// account a withholding row keeps from before its code's account changed.
QString withholdingAccountsSql();

// The check vouchers whose check stands voided by a live journal batch that
// books their withholding back: CVNo, VoidBatch, VoidDate (the batch's date)
// and VoidPeriod (its month), one row per check voucher.
QString cdWithholdingVoidsSql();

}  // namespace orv::database
