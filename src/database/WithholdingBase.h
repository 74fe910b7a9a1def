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
#include <QString>

namespace orv::database {

// A check voucher's or debit memo's row of WTAX, under the alias given: its
// gross less the VAT its grid took out (WTAX.VAT).
QString cdWithholdingBaseSql(const QString& wtax);

// An AP voucher's row of APWTAX, under the alias given: its gross (the
// invoice line's amount with VAT, before its discount) less the discount
// and the VAT of the voucher's invoice line of the same number
// (INVOICE.AmountDiscount, a supplier's invoice or return, and
// INVOICE.AmountVAT, source AP).
QString apWithholdingBaseSql(const QString& apwtax);

// Whether the row under the alias names its ATC or withholds tax: WTAX
// (TaxCODE, WHELD) or APWTAX (TaxCode, Amount).
QString cdWithholdingCountsSql(const QString& wtax);
QString apWithholdingCountsSql(const QString& apwtax);

}  // namespace orv::database
