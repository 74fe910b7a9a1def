// The small text, number and date procedures every window uses.
#include <QUuid>

#include "app/module1.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Text.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

namespace orv::app {
namespace {

QString shown(const QDate& d) { return dates::shownDate(d); }

}  // namespace

QString SQLString(const QString& text) {
  try {
    // Doubles each apostrophe for use inside a quoted SQL literal: " O'Brien " becomes "O''Brien".
    // The enclosing quotes are left to the caller.
    return forms::TrimSpaces(text).replace(u'\'', QStringLiteral("''"));
  }
  ORV_CATCH_RETHROW("module1", "SQLString")
}

QString ATrim(const QString& text) {
  try {
    return forms::TrimSpaces(text);
  }
  ORV_CATCH_RETHROW("module1", "ATrim")
}

Currency Value(const QString& text) {
  try {
    return Currency::parseLenient(text);
  }
  ORV_CATCH_RETHROW("module1", "Value")
}

QDateTime ServerDate() {
  try {
    const auto rs = DBConnection().OpenRecordset(
        QStringLiteral("SELECT %1 AS ServerDate FROM SYS").arg(DBConnection().dialect().now()));
    // The clock is read through a row of SYS, so an empty table is an error rather than an invalid
    // date.
    if (rs.Eof())
      throw AppError(errNotFound, QStringLiteral("Orvanta.module1.ServerDate"),
                     QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return rs.DateTime(QStringLiteral("ServerDate"));
  }
  ORV_CATCH_RETHROW("module1", "ServerDate")
}

// Made here rather than asked of the server: SQLite has no such function,
// and the callers only need a value no other call returns.
QString GUID() {
  try {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  }
  ORV_CATCH_RETHROW("module1", "GUID")
}

QString BOM(const QString& dateText) {
  try {
    const QDate d = dates::parseDate(dateText.trimmed());
    if (d.isValid()) return shown(QDate(d.year(), d.month(), 1));
    // Text that is no date is taken as MM/DD/YYYY: the first three characters, "01" and the last
    // five turn "02/30/2024" into "02/01/2024".
    return dateText.left(3) + QStringLiteral("01") + dateText.right(5);
  }
  ORV_CATCH_RETHROW("module1", "BOM")
}

QString EOM(const QString& dateText) {
  try {
    QDate d = dates::parseDate(dateText.trimmed());
    // A day the month lacks gets a second try through BOM, so "02/30/2024" still yields the end of
    // February.
    if (!d.isValid()) d = dates::parseDate(BOM(dateText));
    if (!d.isValid())
      throw AppError(errTypeMismatch, QStringLiteral("Orvanta.module1.EOM"), QStringLiteral("Type mismatch"));
    // Going to the next month's first and back one day needs no month lengths: February 2024 gives
    // 1 March, then 29 February.
    return shown(QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1));
  }
  ORV_CATCH_RETHROW("module1", "EOM")
}

bool ValidDate(const QString& dateText) {
  try {
    // Blank text passes, so a caller that requires a date must test for it.
    if (forms::TrimSpaces(dateText).isEmpty()) return true;
    const QDate d = dates::parseDate(dateText.trimmed());
    if (d.isValid() && d >= QDate(1998, 1, 1)) return true;
    forms::MsgBox(QStringLiteral("Invalid date!"), forms::vbExclamation + forms::vbOKOnly);
    return false;
  }
  ORV_CATCH_RETHROW("module1", "ValidDate")
}

qint16 CountChars(const QString& text) {
  try {
    QString t = text;
    t.remove(QChar(10)).remove(QChar(13));
    const qsizetype n = forms::TrimSpaces(t).size();
    // The count leaves out line breaks and outer spaces; without this check a larger one would
    // wrap in the cast.
    if (n > 32767) throw AppError(errOverflow, QStringLiteral("Orvanta.module1.CountChars"), QStringLiteral("Overflow"));
    return qint16(n);
  }
  ORV_CATCH_RETHROW("module1", "CountChars")
}

QString FormatTin(const QString& tin) {
  try {
    QString digits = tin;
    digits.remove(u'-');
    // "123456789000" gives "123-456-789-000"; nine digits leave a trailing dash, and characters
    // after the fourteenth are dropped.
    return digits.mid(0, 3) + u'-' + digits.mid(3, 3) + u'-' + digits.mid(6, 3) + u'-' + digits.mid(9, 5);
  }
  ORV_CATCH_RETHROW("module1", "FormatTin")
}

Currency Round2(Currency amount) {
  try {
    // Ten raw units (10 / Currency::kScale) lift an amount just short of a tie; FormatAmount
    // rounds without them.
    return (amount + Currency::fromRaw(10)).rounded(2);
  }
  ORV_CATCH_RETHROW("module1", "Round2")
}

QString FormatCurrency(Currency amount) {
  try {
    return amount.format(QStringLiteral("0.00########"));
  }
  ORV_CATCH_RETHROW("module1", "FormatCurrency")
}

// No handler of its own: its errors reach the caller unchanged.
QString FormatAmount(Currency amount) { return amount.rounded(2).format(QStringLiteral("#,##0.00")); }

void ComputeInvoiceAmount(Currency gross, double vatRate, double taxRate, Currency& net, Currency& vat,
                          Currency& tax) {
  try {
    if (1.0 + vatRate == 0.0)
      throw AppError(errDivisionByZero, QStringLiteral("Orvanta.module1.ComputeInvoiceAmount"),
                     QStringLiteral("Division by zero"));
    // The gross includes the VAT: 1,120.00 at 0.12 gives net 1,000.00 and VAT 120.00, and a tax
    // rate of 0.02 then gives 20.00. Working by subtraction makes net and VAT add up to the gross
    // exactly.
    const Currency quotient = Currency::fromDouble(gross.toDouble() / (1.0 + vatRate));
    const Currency newVat = gross - quotient;
    const Currency newNet = gross - newVat;
    const Currency newTax = Currency::fromDouble(newNet.toDouble() * taxRate);
    // Assigned last, so an error above leaves the caller's variables as they were.
    vat = newVat;
    net = newNet;
    tax = newTax;
  }
  ORV_CATCH_RETHROW("module1", "ComputeInvoiceAmount")
}

}  // namespace orv::app
