#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "platform/runtime/Currency.h"
#include "platform/runtime/StoredText.h"

namespace orv::payables {

// The arithmetic of a payables voucher's lines, free of any window.
//
// An invoice line carries its VAT-inclusive amount, a VAT rate and a
// withholding rate (both in percent). The VAT is taken out of the amount
// and the withholding taken on what is left, each rounded to the centavo
// per line with halves to the even centavo; totals and the tax journal
// lines are sums of these line amounts, so the voucher adds up exactly.
struct InvoiceLineAmounts {
  Currency vat;       // VAT taken out of the amount
  Currency taxable;   // amount less VAT
  Currency withheld;  // withholding tax on the taxable amount
  Currency net;       // amount less withholding
};

// amount: VAT inclusive; vatPercent and withholdingPercent: 12 is 12 %.
// Computed on integers: the amount less VAT (amount / (1 + rate)) to four
// decimals, the VAT to two, the withholding exactly then to two. Rates
// must lie from 0 to 100 (ParseRate); any other raises an error.
InvoiceLineAmounts ComputeInvoiceLine(Currency amount, Currency vatPercent, Currency withholdingPercent);

// A row of a voucher built from a document whose VAT is billed as an
// amount (a fixed-asset delivery's, as the supplier billed it): the VAT as
// it stands, the taxable amount the rest of the gross; the withholding and
// net as ComputeInvoiceAmount takes them. The withholding rate as in
// ComputeInvoiceLine.
InvoiceLineAmounts ComputeInvoiceAmountOfVat(Currency gross, Currency vat, Currency withholdingPercent);

// One row of a voucher built from purchase documents: the same rates, kept
// to the ten-thousandth. The amount less VAT is gross / (1 + rate) to four
// decimals, halves to even; the VAT is the rest of the gross; the
// withholding is the taxable amount times its rate, to four decimals,
// halves to even; the net is the gross less the withholding. Rates as in
// ComputeInvoiceLine.
InvoiceLineAmounts ComputeInvoiceAmount(Currency gross, Currency vatPercent, Currency withholdingPercent);

// A rate typed in a rate cell: empty is 0; otherwise a number from 0 to 100
// with at most four decimals. nullopt for anything else.
std::optional<Currency> ParseRate(const QString& text);

// An amount typed by a user: digits with optional thousands commas, at most
// twelve digits before the point and four after; a leading minus only when
// negatives are allowed. Blank text is nullopt too (callers decide what
// blank means).
std::optional<Currency> ParseAmount(const QString& text, bool allowNegative = false);

// One withholding line of the journal: an account and what is credited to
// it. Lines of the same account are summed, in the order each account
// first appears.
struct TaxLine {
  QString account;
  Currency credit;
};
QList<TaxLine> GroupTaxLines(const QList<TaxLine>& perInvoiceLine);

// The payables line that balances the journal: debits less credits of every
// other line. A positive difference is credited to the payables account
// (and is the voucher amount); a negative one is a debit.
struct PayablesLine {
  Currency debit;
  Currency credit;
  Currency amount;  // credit - debit
};
PayablesLine BalancePayablesLine(Currency otherDebits, Currency otherCredits);

// The texts a clerk types on a payables document, made what is stored
// (text::makeStorable): the payee and each supplier document's invoice, RR
// and PO numbers on one line, the particulars as typed. The refusal names
// the first field that cannot be stored; empty when every one can.
template <class Document>
QString makeDocumentTextsStorable(QString& payee, QString& particular, QList<Document>& documents) {
  QList<text::FieldText> fields{{QStringLiteral("Payee"), &payee}, {QStringLiteral("Particulars"), &particular, true}};
  for (Document& d : documents) {
    const QString row = QString::number(d.seqNo);
    fields << text::FieldText{QStringLiteral("Invoice No. of row ") + row, &d.invoice}
           << text::FieldText{QStringLiteral("RR No. of row ") + row, &d.rr}
           << text::FieldText{QStringLiteral("PO No. of row ") + row, &d.po};
  }
  return text::makeStorable(fields);
}

// The same for the description of each journal line (on one line), named
// by its row: "Description of line 2 holds …".
template <class Line>
QString makeLineTextsStorable(QList<Line>& lines) {
  QList<text::FieldText> fields;
  for (qsizetype i = 0; i < lines.size(); ++i)
    fields << text::FieldText{QStringLiteral("Description of line %1").arg(lines[i].seqNo > 0 ? int(lines[i].seqNo) : int(i + 1)),
                              &lines[i].description};
  return text::makeStorable(fields);
}

}  // namespace orv::payables
