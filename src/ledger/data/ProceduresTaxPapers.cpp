// The withholding tax papers of a month, tax by tax: each withholding a
// voucher or a check voucher made, with the payee's TIN, the tax code
// (ATC) and its nature of payment, the tax base, the rate and the tax
// withheld, the working paper the monthly remittance is prepared from. The
// professional-fee, hand-entered and readers'-fee vouchers keep their tax on
// their fees: each fee that withholds tax is a line under its payee's ATC,
// booked on the doctors' withholding account (database/WithholdingBase.h).
#include "database/WithholdingBase.h"
#include "ledger/data/LedgerData.h"
#include "platform/db/Procedures.h"

namespace orv::database {
namespace {

using db::Connection;
using db::Params;
using db::Recordset;

// sp_Report_WTaxDetail(period, account, payee, scope[, kind]) → ATC,
// Nature, VendorID, Supplier, TIN, DocNo, DocDate, Base, Rate, Withheld,
// Account: the withholdings of the month's live vouchers, check vouchers and
// debit memos, by tax code, payee and document; a check voided in a later
// month counts back in the void's month, negated, under its check voucher
// and the void's date, and one voided in its own month is on neither
// (database/WithholdingBase.h); a voucher reversed by AP Voucher Adjustment
// in a later month counts back in the adjusting batch's month the same way,
// and one adjusted in its own month is on neither. Base is the amount the tax
// was computed on (database/WithholdingBase.h), so Base x Rate is the tax
// withheld. A row that names no ATC and withholds nothing (an applied
// advance) is left out; the rows that withhold tax without an ATC (a debit
// memo's withholding grid has none) come last, under an ATC of "". The
// scope "ALL" takes every tax code, else the rows booked on the account
// given (database/WithholdingBase.h: the account the row's journal
// credited, whatever its code's account is now); a payee code keeps that payee's. The kind
// "COMMISSION" keeps the codes whose nature names a commission, or with the
// scope "OTHERS" every other code.
Recordset spReportWTaxDetail(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_WTaxDetail";
  const QString period = ledgerPeriodArg(self, args, 0);
  const QString account = codeArg(args, 1), payee = codeArg(args, 2), scope = codeArg(args, 3).toUpper();
  const bool commissions = codeArg(args, 4).toUpper() == QLatin1String("COMMISSION");
  const bool all = scope == QLatin1String("ALL");
  const QString sql = QStringLiteral(
      "SELECT x.* FROM ("
      "SELECT TRIM(COALESCE(w.TaxCODE, '')) AS ATC, COALESCE(t.TaxDesc, '') AS Nature, COALESCE(h.VendorID, '') AS VendorID,"
      " COALESCE(v.Company, h.Payee, '') AS Supplier, COALESCE(v.TIN, '') AS TIN, h.CVNo AS DocNo, w.EventDate AS DocDate,"
      " %1 AS Base, w.RATE AS Rate, w.WHELD AS Withheld, %6 AS Account"
      " FROM %5 w JOIN CDB h ON h.CVNo = w.CVNO LEFT JOIN WTAXCODE t ON t.TaxCode = w.TaxCODE"
      " LEFT JOIN VEND v ON v.VendorID = h.VendorID"
      " WHERE (? = '' OR h.VendorID = ?) AND %3"
      " UNION ALL "
      "SELECT TRIM(COALESCE(w.TaxCode, '')) AS ATC, COALESCE(t.TaxDesc, '') AS Nature, COALESCE(w.VendorID, '') AS VendorID,"
      " COALESCE(v.Company, w.Payee, '') AS Supplier, COALESCE(v.TIN, '') AS TIN, w.Voucher AS DocNo,"
      " w.EventDate AS DocDate, w.Base AS Base, w.TaxRate AS Rate, w.Amount AS Withheld, w.Acct AS Account"
      " FROM %2 w LEFT JOIN WTAXCODE t ON t.TaxCode = w.TaxCode"
      " LEFT JOIN VEND v ON v.VendorID = w.VendorID"
      " WHERE (? = '' OR w.VendorID = ?) AND %4"
      " UNION ALL "
      "SELECT TRIM(COALESCE(v.ATC, '')) AS ATC, COALESCE(t.TaxDesc, '') AS Nature, COALESCE(f.VendorID, '') AS VendorID,"
      " COALESCE(v.Company, f.Payee, '') AS Supplier, COALESCE(v.TIN, '') AS TIN, f.Voucher AS DocNo,"
      " f.EventDate AS DocDate, f.Base AS Base, f.Rate AS Rate, f.Withheld AS Withheld, f.Acct AS Account"
      " FROM %7 f LEFT JOIN VEND v ON v.VendorID = f.VendorID LEFT JOIN WTAXCODE t ON t.TaxCode = v.ATC"
      " WHERE (? = '' OR f.VendorID = ?)) x"
      " WHERE (? = 1 OR x.Account = ?)"
      " AND (? = 0 OR (CASE WHEN UPPER(x.Nature) LIKE '%COMMISSION%' THEN 1 ELSE 0 END) = ?)"
      " ORDER BY CASE WHEN x.ATC = '' THEN 1 ELSE 0 END, x.ATC, x.VendorID, x.DocDate, x.DocNo")
                          .arg(cdWithholdingBaseSql(QStringLiteral("w")),
                               apWithholdingRowsSql(WithholdingSpan::Periods), cdWithholdingCountsSql(QStringLiteral("w")),
                               apWithholdingCountsSql(QStringLiteral("w")), cdWithholdingRowsSql(WithholdingSpan::Periods),
                               withholdingRowAccountSql(QStringLiteral("w"), QStringLiteral("t")),
                               feeWithholdingRowsSql(WithholdingSpan::Periods));
  // The check vouchers', the vouchers' and the fee vouchers' (two kinds)
  // months, each followed by the payee.
  Params params;
  for (int spans : {1, 1, 2}) {
    for (int i = 0; i < 8 * spans; ++i) params.add(period);
    params.add(payee).add(payee);
  }
  params.add(QVariant(all ? 1 : 0)).add(account).add(QVariant(commissions ? 1 : 0));
  return c.OpenRecordset(sql, params.add(QVariant(scope == QLatin1String("OTHERS") ? 0 : 1)));
}

}  // namespace

void registerTaxPaperProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_WTaxDetail"), spReportWTaxDetail);
}

}  // namespace orv::database
