/*
 * Builds the comma-separated text of the VAT purchases file from one registration and a list of
 * payee rows. CleanTIN and CleanName make quoted fields with no comma or quote inside;
 * BuildDataText joins them into detail lines, sums both amounts and puts the header on top.
 * RegistrationProblem has to be asked before saving, since BuildDataText and DataFileName take the
 * registration unchecked.
 */
#include "masters/payees/master/VATData.h"

#include "platform/runtime/StoredText.h"

namespace orv::masters::vat {

namespace {
const QString kQuote = QStringLiteral("\"");

// Only ASCII digits count: "123-456-789" gives "123456789".
QString digitsOf(const QString& text) {
  QString out;
  for (const QChar ch : text)
    if (ch >= u'0' && ch <= u'9') out += ch;
  return out;
}

// Expects a character already upper-cased; a to z would be dropped. The gaps at 215 and 247 leave
// out the multiplication and division signs.
bool kept(char16_t c) {
  return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= 192 && c <= 214) ||
         (c >= 216 && c <= 246) || (c >= 248 && c <= 255);
}

QString amount(Currency c) { return c.format(QStringLiteral("0.00")); }
}  // namespace

QString CleanTIN(const QString& text) { return kQuote + digitsOf(text) + kQuote; }

// The cut comes after the filter, so dropped characters use up no length, and the two quotes come
// on top of it. "Cruz, Jr." becomes "CRUZ JR" in quotes.
QString CleanName(const QString& text, int length) {
  QString out;
  for (const QChar ch : text::singleLine(text)) {
    const QChar up = ch.toUpper();  // one character to one: "ß" stays "ß"
    if (kept(up.unicode())) out += up;
  }
  return kQuote + out.left(length) + kQuote;
}

// Quarter 2 of 2024 gives "06/30/2024"; a quarter outside 1 to 4 gives the year alone.
QString QuarterReportDate(int quarter, int year) {
  static const char* const ends[] = {"03/31/", "06/30/", "09/30/", "12/31/"};
  const QString end = quarter >= 1 && quarter <= 4 ? QString::fromLatin1(ends[quarter - 1]) : QString();
  return end + QStringLiteral("%1").arg(year, 4, 10, QChar(u'0'));
}

DataText BuildDataText(const Registration& h, const QList<PayeeRow>& rows, const QString& endDateText) {
  DataText out;
  const QString hospitalTIN = CleanTIN(h.TIN);
  QStringList lines;
  Currency total1, total2;
  for (const PayeeRow& r : rows) {
    const QString tin = CleanTIN(r.TIN);
    const QString name = CleanName(r.RegisteredName, 50);
    // Takes off the two quotes that CleanTIN adds.
    const int digits = int(tin.size()) - 2;
    // A problem is only noted: the payee's line is still written and its amounts still count in
    // the totals.
    if (digits == 0) out.problems << name + QStringLiteral(" does not have a TIN.");
    if (digits > 9) out.problems << QStringLiteral("TIN of ") + name + QStringLiteral(" has greater than 9 digits.");
    const QString address1 = CleanName(r.Address1, 30);
    if (address1 == kQuote + kQuote) out.problems << QStringLiteral("Address of ") + name + QStringLiteral(" is required.");
    total1 += r.Amount1;
    total2 += r.Amount2;
    lines << QStringList{QStringLiteral("D"), QStringLiteral("P"), tin, name, CleanName(r.LastName, 30),
                         CleanName(r.FirstName, 30), CleanName(r.MiddleName, 30), address1, CleanName(r.Address2, 30),
                         QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                         amount(r.Amount1), amount(r.Amount2), hospitalTIN, endDateText}
                 .join(u',');
  }
  // Built after the loop because it carries the totals: rows of 1000.00 and 500.00 give 1500.00.
  // RDOCode goes in without quotes or cleaning, so a comma in it would shift the fields after it.
  const QString header =
      QStringList{QStringLiteral("H"), QStringLiteral("P"), hospitalTIN, CleanName(h.RegisteredName, 50),
                  CleanName(h.LastName, 30), CleanName(h.FirstName, 30), CleanName(h.MiddleName, 30),
                  CleanName(h.TradeName, 50), CleanName(h.Address1, 30), CleanName(h.Address2, 30),
                  QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                  amount(total1), amount(total2), amount(total2), QStringLiteral("0.00"), h.RDOCode, endDateText,
                  QStringLiteral("12")}
          .join(u',');
  lines.prepend(header);
  out.text = lines.join(QStringLiteral("\r\n"));
  return out;
}

QString RegistrationProblem(bool hasRegistration, const Registration& h) {
  if (!hasRegistration)
    return QStringLiteral("The hospital's BIR registration is missing. Enter it in Program Settings first.");
  // Nine is what DataFileName takes; longer TINs pass.
  if (digitsOf(h.TIN).size() < 9)
    return QStringLiteral("The hospital's TIN has fewer than nine digits. Correct it in Program Settings first.");
  // An empty code passes this loop.
  for (const QChar ch : h.RDOCode)
    if (!((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')))
      return QStringLiteral("The RDO code may hold only letters and digits. Correct it in Program Settings first.");
  return QString();
}

// TIN "123-456-789-000" and June 2024 give "123456789P062024.DAT". An invalid date would leave the
// month and year out.
QString DataFileName(const Registration& h, const QDate& endDate) {
  return digitsOf(h.TIN).left(9) + QStringLiteral("P") + endDate.toString(QStringLiteral("MMyyyy")) +
         QStringLiteral(".DAT");
}

}  // namespace orv::masters::vat
