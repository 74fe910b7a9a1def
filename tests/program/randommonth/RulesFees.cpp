#include "RandomMonth.h"

namespace randommonth {

// Each fee is on at most one live voucher: a doctor's reported fee (its
// receipt, doctor and kind), a hand-entered receipt of a doctor, a
// reader's reading of an exam.
Verdict eachFeeOnOneVoucher(Month& m) {
  for (const char* sql :
       {"SELECT d.ReceiptNum || ' ' || d.DoctorID || ' ' || COALESCE(v.VoucherType, 'PF'), COUNT(*) FROM "
        "PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher WHERE "
        "a.Cancelled = 0 GROUP BY d.ReceiptNum, d.DoctorID, COALESCE(v.VoucherType, 'PF'), "
        "COALESCE(d.TransType, '') HAVING COUNT(*) > 1 ORDER BY 1",
        "SELECT r.IDNum || ' ' || r.ItemID || ' ' || r.ReaderID, COUNT(*) FROM tbDailyReadersFee r JOIN AP a ON "
        "a.Voucher = r.Voucher WHERE a.Cancelled = 0 GROUP BY r.IDNum, r.ItemID, r.ReaderID HAVING COUNT(*) > 1 "
        "ORDER BY 1"}) {
    const db::Recordset r = m.c().OpenRecordset(QLatin1String(sql));
    if (!r.Eof()) return Broken{QStringLiteral("fee %1 on live vouchers").arg(r.Text(0)), QString::number(r.Int(1)), QStringLiteral("1")};
  }
  return std::nullopt;
}

// The fee withholding papers (the doctors' by the fees received in the
// month, the readers' by their vouchers' dates) hold what the month moved
// the fees' tax account by. The doctors' paper counts a fee in the month
// its receipt is dated: the tax of fees received before the month, on the
// month's vouchers, is on the paper of their own month.
Verdict feeWithholdingIsTheAccount(Month& m) {
  const QString tax = fees::feeAccountsOf(m.c()).tax;
  const Currency papers =
      tieout::sumColumn(m.c().Call(QStringLiteral("sp_Report_PFWithholding"), {m.first, m.last}), QStringLiteral("Tax")) +
      tieout::sumColumn(m.c().Call(QStringLiteral("sp_Report_RFVouchers"), {m.first, m.last}), QStringLiteral("Tax"));
  const Currency earlier =
      m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Tax), 0) FROM PFVoucherDetails d JOIN AP a ON a.Voucher = "
                                       "d.PFVoucher WHERE a.Cancelled = 0 AND a.Period = ? AND d.ReceiptDate < ?"),
                        {m.period(), m.first})
          .Money(0);
  return differ(QStringLiteral("fee withholding papers / %1 less the tax of fees received before the month").arg(tax),
                papers, booksCredited(m, tax, {"AP", "CD", "AR", "CR", "JV"}) - earlier);
}

// A PF or hand-entered voucher's amount is what its journal owes the
// doctor, and both are its fees' nets less its deductions; its journal
// credits the tax account with its fees' tax.
Verdict pfVoucherIsItsFees(Month& m) {
  const QString tax = fees::feeAccountsOf(m.c()).tax;
  for (auto r = m.c().OpenRecordset(
           QStringLiteral("SELECT a.Voucher, a.Amount, SUM(d.Amount - COALESCE(d.BankCharge, 0) - COALESCE(d.Tax, 0) - "
                          "COALESCE(d.HandlingAmount, 0) - COALESCE(d.HouseCase, 0) - CASE WHEN v.VoucherType = 'PE' THEN "
                          "COALESCE(d.DrShare, 0) ELSE 0 END) - COALESCE((SELECT SUM(x.Amount) FROM PFVoucherExpense x "
                          "WHERE x.PFVoucher = a.Voucher), 0), SUM(COALESCE(d.Tax, 0)), (SELECT COALESCE(SUM(l.Credit - "
                          "l.Debit), 0) FROM APDT l WHERE l.Voucher = a.Voucher AND l.Code = ?), (SELECT "
                          "COALESCE(SUM(l.Credit), 0) FROM APDT l WHERE l.Voucher = a.Voucher AND l.Code = a.Acct AND "
                          "l.SeqNo = (SELECT MAX(k.SeqNo) FROM APDT k WHERE k.Voucher = a.Voucher)) FROM AP a JOIN PFVoucher "
                          "v ON v.PFVoucher = a.Voucher JOIN PFVoucherDetails d ON d.PFVoucher = a.Voucher WHERE "
                          "a.Cancelled = 0 AND COALESCE(v.VoucherType, 'PF') <> 'RF' GROUP BY a.Voucher, a.Amount, a.Acct "
                          "ORDER BY a.Voucher"),
           {tax});
       !r.Eof(); r.MoveNext()) {
    const QString v = r.Text(0);
    if (auto x = differ(QStringLiteral("fee voucher %1: amount / fees' nets less deductions").arg(v), r.Money(1), r.Money(2)))
      return x;
    if (auto x = differ(QStringLiteral("fee voucher %1: payable line / amount").arg(v), r.Money(5), r.Money(1))) return x;
    if (auto x = differ(QStringLiteral("fee voucher %1: %2 credited / its fees' tax").arg(v, tax), r.Money(4), r.Money(3)))
      return x;
  }
  return std::nullopt;
}

// A quotient in ten-thousandths through the fee worksheet's rounding: to
// four decimals first (either neighbour where it lies half way, as the
// worksheet divides in floating point and may land on either side), then
// 0.0010 added and rounded to the centavo, a half going to the even one: so
// 784.5740 is 784.58, 784.5640 is 784.56 and 784.5739 is 784.57.
QList<qint64> throughRound2(__int128 numerator, __int128 denominator) {
  if (denominator < 0) numerator = -numerator, denominator = -denominator;
  __int128 whole = numerator / denominator, rest = numerator % denominator;
  if (rest < 0) whole -= 1, rest += denominator;
  QList<qint64> fourDecimals;
  if (2 * rest <= denominator) fourDecimals << qint64(whole);
  if (2 * rest >= denominator) fourDecimals << qint64(whole + 1);
  QList<qint64> centavos;
  for (const qint64 v : fourDecimals) {
    const qint64 added = v + 10;
    qint64 below = added / 100, part = added % 100;
    if (part < 0) below -= 1, part += 100;
    const qint64 rounded = (part > 50 || (part == 50 && below % 2 != 0) ? below + 1 : below) * 100;
    if (!centavos.contains(rounded)) centavos << rounded;
  }
  return centavos;
}

// Each retrieved fee on a live PF voucher withholds its rate of its part
// before VAT, worked out here from the fee, its bank charge and its two
// rates as the clerk's worksheet does: (fee - bank charge) / (1 + VAT rate)
// through Round2, times the withholding rate, through Round2.
Verdict feeTaxOnThePartBeforeVat(Month& m) {
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT d.PFVoucher, d.ReceiptNum, d.DoctorID, d.Amount, COALESCE(d.BankCharge, 0), "
                                                 "COALESCE(d.VatRate, 0), COALESCE(d.TaxRate, 0), COALESCE(d.Tax, 0) FROM "
                                                 "PFVoucherDetails d JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher JOIN AP a ON "
                                                 "a.Voucher = d.PFVoucher WHERE a.Cancelled = 0 AND COALESCE(v.VoucherType, 'PF') = 'PF' "
                                                 "ORDER BY d.PFVoucher, d.ReceiptNum"));
       !r.Eof(); r.MoveNext()) {
    const qint64 afterBank = (r.Money(3) - r.Money(4)).raw();
    const qint64 vat = r.Int(5), rate = r.Int(6);
    QList<qint64> taxes;
    for (const qint64 before : throughRound2(__int128(afterBank) * 1000000, __int128(1000000) + vat))
      for (const qint64 tax : throughRound2(__int128(before) * rate, 1000000))
        if (!taxes.contains(tax)) taxes << tax;
    if (!taxes.contains(r.Money(7).raw()))
      return Broken{QStringLiteral("fee voucher %1: receipt %2 of %3 (fee %4, bank charge %5, VAT %6 %, tax %7 %): its tax / by its part before VAT")
                        .arg(r.Text(0), r.Text(1), r.Text(2), text(r.Money(3)), text(r.Money(4)))
                        .arg(double(vat) / 10000.0)
                        .arg(double(rate) / 10000.0),
                    text(r.Money(7)), text(Currency::fromRaw(taxes.first()))};
  }
  return std::nullopt;
}

// The withholding working paper of the month, all accounts (read by
// several rules in a round; kept while nothing it read is written).
db::Recordset withholdingDetailOf(Month& m) {
  const auto read = [&] {
    return m.c().Call(QStringLiteral("sp_Report_WTaxDetail"), {m.period(), QStringLiteral("2031"), QString(), QStringLiteral("ALL")});
  };
  if (schedule::Tracker* due = schedule::current())
    return due->remembered(QStringLiteral("withholding detail"), std::function<db::Recordset()>(read));
  return read();
}

// The tax papers take each doctors' fee of a PF voucher on its own
// figures: its base the fee's part before VAT once its bank charge is
// off (the fee less its bank charge over one plus its VAT rate, through
// the worksheet's rounding), its rate the one the fee was taxed at, not
// what the paper's tax over its base gives. Each row of the working paper
// is a fee of its voucher by its tax (a cancellation's row the same,
// signed against it); a readers' or hand-entered voucher's rows are not
// these fees.
Verdict feePapersOnTheFeesOwnFigures(Month& m) {
  struct Fee {
    QString receipt;
    Currency amount, bankCharge, tax;
    qint64 vatRate, taxRate;
  };
  QHash<QString, QList<Fee>> fees;  // PF voucher → its fees with tax
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT d.PFVoucher, d.ReceiptNum, d.Amount, COALESCE(d.BankCharge, 0), "
                                                 "COALESCE(d.VatRate, 0), COALESCE(d.TaxRate, 0), d.Tax FROM "
                                                 "PFVoucherDetails d JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher WHERE "
                                                 "COALESCE(v.VoucherType, 'PF') = 'PF' AND COALESCE(d.Tax, 0) <> 0"));
       !r.Eof(); r.MoveNext())
    fees[r.Text(0).trimmed()] << Fee{r.Text(1).trimmed(), r.Money(2), r.Money(3), r.Money(6), r.Int(4), r.Int(5)};
  if (fees.isEmpty()) return std::nullopt;
  for (auto r = withholdingDetailOf(m); !r.Eof(); r.MoveNext()) {
    const auto own = fees.constFind(r.Text(QStringLiteral("DocNo")).trimmed());
    if (own == fees.constEnd()) continue;
    const Currency base = r.Money(QStringLiteral("Base")), withheld = r.Money(QStringLiteral("Withheld"));
    const qint64 rate = r.Value(QStringLiteral("Rate")).toLongLong();
    const qint64 sign = withheld < Currency() ? -1 : 1;
    QStringList worked;
    bool found = false;
    for (const Fee& f : *own) {
      if (f.tax.raw() != sign * withheld.raw()) continue;
      const QList<qint64> before = throughRound2(__int128((f.amount - f.bankCharge).raw()) * 1000000, __int128(1000000) + f.vatRate);
      if (before.contains(sign * base.raw()) && rate == f.taxRate) found = true;
      worked << QStringLiteral("%1 x %2 % (receipt %3: fee %4, bank charge %5, VAT %6 %)")
                    .arg(text(Currency::fromRaw(sign * before.first())))
                    .arg(double(f.taxRate) / 10000.0)
                    .arg(f.receipt, text(f.amount), text(f.bankCharge))
                    .arg(double(f.vatRate) / 10000.0);
    }
    if (!found && !worked.isEmpty())
      return Broken{QStringLiteral("withholding paper's row of fee voucher %1 withholding %2: base x rate / the fee's own")
                        .arg(r.Text(QStringLiteral("DocNo")).trimmed(), text(withheld)),
                    QStringLiteral("%1 x %2 %").arg(text(base)).arg(double(rate) / 10000.0), worked.join(QStringLiteral("; "))};
  }
  return std::nullopt;
}

// Each reading the last Readers Fee retrieval staged (not paid, without
// the billing system's fee) is worth its part of its exam's lines (the
// staged base among the exam's readings) at its item's own share when the
// item's row gives one (a fixed amount or a percentage), else at its
// code's: the fixed amount before the percentage, the percentage cut to
// the ten-thousandth and rounded to the centavo half away from zero.
Verdict readingsAtTheirItemsShare(Month& m) {
  for (auto r = m.c().OpenRecordset(QStringLiteral(
           "SELECT f.IDNum, f.ItemID, f.ReaderID, f.ResultDate, f.ExamBase, f.ExamReaders, f.Fee, COALESCE(i.RFAmountFixed, "
           "0), COALESCE(i.RFAmountPercent, 0), COALESCE(o.RFAmountFixed, 0), COALESCE(o.RFAmountPercent, 0) FROM "
           "tbUploadReadersFee f LEFT JOIN RevenueCode i ON i.RevenueID = f.RevenueID AND i.ItemID = f.ItemID LEFT JOIN "
           "RevenueCode o ON o.RevenueID = f.RevenueID AND o.ItemID = '' WHERE f.PaidSeqNo IS NULL AND "
           "COALESCE(f.ReadersFee, 0) <= 0 AND COALESCE(f.RevenueID, '') <> '' ORDER BY f.SeqNo"));
       !r.Eof(); r.MoveNext()) {
    const bool own = !r.Money(7).isZero() || !r.Money(8).isZero();
    const Currency fixed = own ? r.Money(7) : r.Money(9), percent = own ? r.Money(8) : r.Money(10);
    Currency fee = fixed;
    if (fixed <= Currency()) {
      const qint64 readers = r.Value(5).toLongLong();
      const qint64 part = readers == 0 ? 0 : r.Money(4).raw() * percent.raw() / (readers * 1000000);
      fee = Currency::fromRaw((part < 0 ? -1 : 1) * ((std::llabs(part) + 50) / 100 * 100));
    }
    if (auto v = differ(QStringLiteral("readers' fee of %1 %2 read by %3 on %4 / its part at its %5's share")
                            .arg(r.Text(0).trimmed(), r.Text(1).trimmed(), r.Text(2).trimmed(), day(dayOf(r.Value(3))),
                                 own ? QStringLiteral("item") : QStringLiteral("code")),
                        r.Money(6), fee))
      return v;
  }
  return std::nullopt;
}

}  // namespace randommonth
