/*
 * Computes the VAT, withholding and net of invoice lines, reads typed rates and amounts, and sums
 * and balances journal lines. Amounts are handled as whole ten-thousandths, and products are
 * widened to 128 bits before halfEven divides and rounds them. The three Compute functions differ
 * in where they round and in whether the VAT is worked out or given; the remaining figures come
 * from subtraction, so the parts add up to the amount. The functions keep no state between calls.
 */
#include "payables/VoucherLines.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/runtime/AppError.h"

namespace orv::payables {
namespace {
// 100 % in ten-thousandths of a percent point.
constexpr qint64 kHundredPercent = 100 * Currency::kScale;
// One centavo in ten-thousandths.
constexpr qint64 kCentavo = 100;

// numerator / denominator (denominator > 0) to the nearest integer, halves
// to even, on 128 bits so that no product of two amounts overflows.
__int128 halfEven(__int128 numerator, __int128 denominator) {
  __int128 q = numerator / denominator;
  // Division in C++ truncates toward zero, so a negative numerator leaves a negative remainder.
  // For -5 / 2, q = -2 and r = -1 become q = -3 and r = 1; the tie with an odd q then rounds up to
  // -2, the even neighbour.
  __int128 r = numerator % denominator;
  if (r < 0) {  // floor division
    --q;
    r += denominator;
  }
  if (2 * r > denominator || (2 * r == denominator && q % 2 != 0)) ++q;
  return q;
}

Currency roundToCentavo(__int128 numerator, __int128 denominator) {
  // Rounds to whole centavos and scales back: raw 10750 (1.0750) is 107.5 centavos, a tie that
  // goes to the even 108, giving raw 10800 (1.08).
  return Currency::fromRaw(qint64(halfEven(numerator, denominator * kCentavo)) * kCentavo);
}
}  // namespace

// Example: 100.00 at 12 % VAT and 2 % withholding is 89.2857 less VAT, so the VAT is 10.71, the
// taxable amount 89.29, the withholding 1.79 and the net 98.21.
InvoiceLineAmounts ComputeInvoiceLine(Currency amount, Currency vatPercent, Currency withholdingPercent) {
  if (vatPercent < Currency() || vatPercent > Currency(100) || withholdingPercent < Currency() ||
      withholdingPercent > Currency(100))
    throw AppError(kRethrowNumber, AppError::location(QStringLiteral("VoucherLines"), QStringLiteral("ComputeInvoiceLine")),
                   QStringLiteral("A rate must lie from 0 to 100 percent."));
  InvoiceLineAmounts out;
  // Amount less VAT to four decimals: amount / (1 + v / 100).
  const qint64 lessVat =
      qint64(halfEven(__int128(amount.raw()) * kHundredPercent, kHundredPercent + vatPercent.raw()));
  out.vat = roundToCentavo(amount.raw() - lessVat, 1);
  // Taken by subtraction from the rounded VAT, so that VAT and taxable amount add up to the amount
  // exactly.
  out.taxable = amount - out.vat;
  // Withholding: taxable * w / 100 exactly, then to the centavo.
  out.withheld = roundToCentavo(__int128(out.taxable.raw()) * withholdingPercent.raw(), kHundredPercent);
  out.net = amount - out.withheld;
  return out;
}

// The example of ComputeInvoiceLine without centavo rounding: 100.00 at 12 % and 2 % gives taxable
// 89.2857, VAT 10.7143, withholding 1.7857 and net 98.2143.
InvoiceLineAmounts ComputeInvoiceAmount(Currency gross, Currency vatPercent, Currency withholdingPercent) {
  if (vatPercent < Currency() || vatPercent > Currency(100) || withholdingPercent < Currency() ||
      withholdingPercent > Currency(100))
    throw AppError(kRethrowNumber,
                   AppError::location(QStringLiteral("VoucherLines"), QStringLiteral("ComputeInvoiceAmount")),
                   QStringLiteral("A rate must lie from 0 to 100 percent."));
  InvoiceLineAmounts out;
  out.taxable = Currency::fromRaw(
      qint64(halfEven(__int128(gross.raw()) * kHundredPercent, kHundredPercent + vatPercent.raw())));
  out.vat = gross - out.taxable;
  out.withheld =
      Currency::fromRaw(qint64(halfEven(__int128(out.taxable.raw()) * withholdingPercent.raw(), kHundredPercent)));
  out.net = gross - out.withheld;
  return out;
}

InvoiceLineAmounts ComputeInvoiceAmountOfVat(Currency gross, Currency vat, Currency withholdingPercent) {
  if (withholdingPercent < Currency() || withholdingPercent > Currency(100))
    throw AppError(kRethrowNumber,
                   AppError::location(QStringLiteral("VoucherLines"), QStringLiteral("ComputeInvoiceAmountOfVat")),
                   QStringLiteral("A rate must lie from 0 to 100 percent."));
  InvoiceLineAmounts out;
  out.vat = vat;
  out.taxable = gross - vat;
  out.withheld =
      Currency::fromRaw(qint64(halfEven(__int128(out.taxable.raw()) * withholdingPercent.raw(), kHundredPercent)));
  out.net = gross - out.withheld;
  return out;
}

std::optional<Currency> ParseRate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return Currency();
  // Accepts "12", "12.", "+2.5" and ".5"; refuses a lone point, a minus sign and thousands commas.
  static const QRegularExpression re(QStringLiteral("^\\+?(\\d{1,3})(\\.\\d{0,4})?$|^\\+?\\.\\d{1,4}$"));
  if (!re.match(t).hasMatch()) return std::nullopt;
  const Currency rate = Currency::parseLenient(t);
  // Three digits can still exceed the range: "999" passes the pattern and is refused here.
  if (rate < Currency() || rate > Currency(100)) return std::nullopt;
  return rate;
}

std::optional<Currency> ParseAmount(const QString& text, bool allowNegative) {
  QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool negative = false;
  if (t.startsWith(u'-')) {
    if (!allowNegative) return std::nullopt;
    negative = true;
    t = t.mid(1).trimmed();
  } else if (t.startsWith(u'+')) {
    t = t.mid(1).trimmed();
  }
  // Digits grouped by commas in threes, or plain digits; then the decimals.
  static const QRegularExpression re(
      QStringLiteral("^(?:(\\d{1,3}(?:,\\d{3})+)|(\\d+))?(?:\\.(\\d{0,4}))?$"));
  const auto m = re.match(t);
  // Each part of the pattern is optional, so it also matches a lone point or nothing at all, as is
  // left of a bare "-". This test and the one on empty parts below refuse those.
  if (!m.hasMatch() || t == QLatin1String(".")) return std::nullopt;
  QString whole = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
  whole.remove(u',');
  if (whole.isEmpty() && m.captured(3).isEmpty()) return std::nullopt;
  while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
  // Leading zeros are already gone and do not count. Twelve digits times the scale of 10,000 stay
  // below 10^16, well within 64 bits.
  if (whole.size() > 12) return std::nullopt;
  QString decimals = m.captured(3);
  // Pads on the right, so the digits count as ten-thousandths: "1,234.5" gives "5000" and raw
  // 12345000.
  decimals = decimals.leftJustified(4, u'0');
  const qint64 raw = whole.toLongLong() * Currency::kScale + decimals.toLongLong();
  return Currency::fromRaw(negative ? -raw : raw);
}

QList<TaxLine> GroupTaxLines(const QList<TaxLine>& perInvoiceLine) {
  QList<TaxLine> out;
  for (const TaxLine& line : perInvoiceLine) {
    // Accounts are compared exactly, so codes that differ in case or blanks stay separate lines.
    auto it = std::find_if(out.begin(), out.end(), [&](const TaxLine& t) { return t.account == line.account; });
    if (it == out.end()) out.append(line);
    else it->credit += line.credit;
  }
  return out;
}

PayablesLine BalancePayablesLine(Currency otherDebits, Currency otherCredits) {
  PayablesLine p;
  // Debits of 100 and credits of 130 give an amount of -30 and a debit of 30. When both sides are
  // equal, debit and credit are both zero.
  p.amount = otherDebits - otherCredits;
  if (p.amount > Currency()) p.credit = p.amount;
  else p.debit = -p.amount;
  return p;
}

}  // namespace orv::payables
