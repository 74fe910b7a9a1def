#include "RandomMonth.h"

namespace randommonth {

// A return memo's journal, as a clerk checks it against the return's own
// rows: the payables account debited with what the goods cost as received
// (the lines' net cost, VAT inside, the discount off), the discount account
// debited with their discount, the input VAT account credited with their
// VAT, and the goods' accounts credited with the rest (their cost before
// the discount, without VAT). Each return the credit memo window credited
// in the month: the lines it built, and once a live memo holds them, the
// memo's stored lines.
Verdict returnMemoLinesAreTheReturn(Month& m) {
  if (m.returnMemos.isEmpty()) return std::nullopt;
  struct Expected {
    Currency net, discount, vat;
    QString memo;  // the live memo crediting the return
  };
  QHash<QString, Expected> returns;
  QStringList records;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.RecordNumber, COALESCE(SUM(d.TotalNetCost), 0), "
                                                 "COALESCE(SUM(d.Discount), 0), COALESCE(SUM(d.VAT), 0), MAX(a.Voucher) "
                                                 "FROM INVENTORY.tbInvRRHeader h JOIN INVENTORY.tbInvRRDetails d ON "
                                                 "d.RecordNumber = h.RecordNumber LEFT JOIN AP a ON a.Voucher = h.Voucher "
                                                 "AND a.Cancelled = 0 WHERE h.SummaryCode = 'RS' AND h.TransDate >= ? "
                                                 "GROUP BY h.RecordNumber"),
                                  {m.first});
       !r.Eof(); r.MoveNext())
    returns.insert(r.Text(0).trimmed(), Expected{r.Money(1), r.Money(2), r.Money(3), r.Text(4).trimmed()});
  QHash<QString, QMap<QString, Currency>> stored;  // memo → account → debit less credit
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT l.Voucher, l.Code, SUM(l.Debit - l.Credit) FROM APDT l WHERE "
                                                 "l.Voucher IN (SELECT h.Voucher FROM INVENTORY.tbInvRRHeader h WHERE "
                                                 "h.SummaryCode = 'RS' AND h.TransDate >= ?) GROUP BY l.Voucher, l.Code"),
                                  {m.first});
       !r.Eof(); r.MoveNext())
    stored[r.Text(0).trimmed()][r.Text(1).trimmed()] += r.Money(2);
  const QString payable = app::APAcct.trimmed(), discount = app::Parameters().PurchaseDiscountCode().trimmed(),
                vat = app::VATCode.trimmed();
  for (auto o = m.returnMemos.cbegin(); o != m.returnMemos.cend(); ++o) {
    const auto e = returns.constFind(o.key());
    if (e == returns.constEnd()) continue;
    QMap<QString, Currency> offered;
    for (const processing::CreditMemoLine& l : o.value()) offered[l.code.trimmed()] += l.debit - l.credit;
    const bool saved = !e->memo.isEmpty();
    const QMap<QString, Currency>& lines = saved ? stored.value(e->memo) : offered;
    Currency goods;
    for (auto l = lines.cbegin(); l != lines.cend(); ++l)
      if (l.key() != payable && l.key() != discount && l.key() != vat) goods -= l.value();
    const QString where = saved ? QStringLiteral("return %1's memo %2").arg(o.key(), e->memo)
                                : QStringLiteral("return %1's memo as built").arg(o.key());
    if (auto v = differ(where + QStringLiteral(": %1 debited / the lines' net cost").arg(payable), lines.value(payable), e->net))
      return v;
    if (auto v = differ(where + QStringLiteral(": %1 debited / the lines' discount").arg(discount), lines.value(discount),
                        e->discount))
      return v;
    if (auto v = differ(where + QStringLiteral(": %1 credited / the lines' VAT").arg(vat), -lines.value(vat), e->vat)) return v;
    if (auto v = differ(where + QStringLiteral(": the goods credited / the lines' cost before discount and VAT"), goods,
                        e->net - e->vat + e->discount))
      return v;
  }
  return std::nullopt;
}

// Each live AP voucher's opening (its beginning-balance lines, else its
// amount: a credit memo's is below zero) and what the live paying documents
// paid on it (check vouchers and debit memos not cancelled, JV batches not
// cancelled, AR and CR batches), worked out from their rows, by the
// voucher's number in capitals: those with a payment, or every one of
// `payee`'s when one is named.
QHash<QString, VoucherPaid> vouchersPaid(Month& m, const QString& payee) {
  QHash<QString, VoucherPaid> out;
  const QString live = QStringLiteral(
      "(p.CVSeries = 'CD' AND EXISTS (SELECT 1 FROM CDB d WHERE d.CVNo = p.CVNo AND COALESCE(d.Cancelled, 0) = 0)) OR "
      "(p.CVSeries = 'JV' AND EXISTS (SELECT 1 FROM JV j WHERE j.Batch = p.CVNo AND COALESCE(j.Cancelled, 0) = 0)) OR "
      "(p.CVSeries = 'AR' AND EXISTS (SELECT 1 FROM AR k WHERE k.Batch = p.CVNo)) OR "
      "(p.CVSeries = 'CR' AND EXISTS (SELECT 1 FROM CRB k WHERE k.Batch = p.CVNo))");
  const auto r = m.c().OpenRecordset(
      QStringLiteral("SELECT a.Voucher, COALESCE(b.Opening, a.Amount), COALESCE(x.Paid, 0) FROM AP a %1 JOIN (SELECT "
                     "p.APVoucher, SUM(p.Amount) AS Paid FROM APCDB p WHERE %2 GROUP BY p.APVoucher) x ON x.APVoucher = "
                     "a.Voucher LEFT JOIN (SELECT Voucher, SUM(Credit - Debit) AS Opening FROM VouchersPayable WHERE Source = "
                     "'BB' GROUP BY Voucher) b ON b.Voucher = a.Voucher WHERE a.Cancelled = 0 %3")
          .arg(payee.isEmpty() ? QStringLiteral("INNER") : QStringLiteral("LEFT"), live,
               payee.isEmpty() ? QString() : QStringLiteral("AND a.VendorID = ?")),
      payee.isEmpty() ? db::Params{} : db::Params{payee});
  for (auto v = r; !v.Eof(); v.MoveNext()) out.insert(v.Text(0).trimmed().toUpper(), VoucherPaid{v.Money(1), v.Money(2)});
  return out;
}

// Every amount a document pays on a voucher was taken within the
// voucher's balance and with its sign: what the live paying documents paid
// on each live voucher has the sign of its opening and is no larger than
// it.
Verdict amountsToPayWithinTheirVouchers(Month& m) {
  const QHash<QString, VoucherPaid> paid = vouchersPaid(m, QString());
  QStringList vouchers = paid.keys();
  vouchers.sort();
  for (const QString& v : vouchers) {
    const VoucherPaid p = paid.value(v);
    if (p.paid.isZero()) continue;
    if ((p.paid > Currency()) != (p.opening > Currency()) || p.paid.abs() > p.opening.abs())
      return Broken{QStringLiteral("voucher %1: paid by live documents / its opening").arg(v), text(p.paid), text(p.opening)};
  }
  return std::nullopt;
}

}  // namespace randommonth
