#include "database/WithholdingBase.h"

namespace orv::database {

QString cdWithholdingBaseSql(const QString& w) {
  return QStringLiteral("(COALESCE(%1.GROSS, 0) - COALESCE(%1.VAT, 0))").arg(w);
}

QString apWithholdingBaseSql(const QString& w) {
  return QStringLiteral(
             "(COALESCE(%1.Gross, 0) - COALESCE((SELECT MAX(COALESCE(vi.AmountVAT, 0) + COALESCE(vi.AmountDiscount, 0))"
             " FROM INVOICE vi WHERE vi.APVoucher = %1.Voucher AND vi.Source = 'AP' AND vi.SeqNo = %1.SeqNo), 0))")
      .arg(w);
}

QString cdWithholdingCountsSql(const QString& w) {
  return QStringLiteral("(TRIM(COALESCE(%1.TaxCODE, '')) <> '' OR COALESCE(%1.WHELD, 0) <> 0)").arg(w);
}

QString apWithholdingCountsSql(const QString& w) {
  return QStringLiteral("(TRIM(COALESCE(%1.TaxCode, '')) <> '' OR COALESCE(%1.Amount, 0) <> 0)").arg(w);
}

}  // namespace orv::database
