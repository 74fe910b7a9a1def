#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/runtime/Currency.h"

namespace orv::masters::vat {

// The VAT purchases data file for the tax authority: its cleaned texts, its
// lines and its name. Every kept character is one of the same byte in
// Windows-1252 and Latin-1, so the text written as Latin-1 is the file the
// authority reads.

// The digits of a text, in order, between double quotes ("" for none).
QString CleanTIN(const QString& text);
// The text on one line (a line break or tab is a space, as in every tax
// file), each character upper-cased by itself ("ß" stays one character) and kept
// when it is a blank, an ASCII digit, A to Z or an accented Latin letter
// (codes 192-214, 216-246, 248-255); cut to `length` characters and put
// between double quotes.
QString CleanName(const QString& text, int length);
// "03/31/", "06/30/", "09/30/" or "12/31/" for quarters 1 to 4, then the
// year in four digits.
QString QuarterReportDate(int quarter, int year);

// The hospital's registration (tbBIRRegistration), as stored.
struct Registration {
  QString TIN, RegisteredName, LastName, FirstName, MiddleName, TradeName, Address1, Address2, RDOCode;
};

// One prepared payee row (spReport_VAT's columns 1 to 9).
struct PayeeRow {
  QString TIN, RegisteredName, LastName, FirstName, MiddleName, Address1, Address2;
  Currency Amount1, Amount2;
};

struct DataText {
  QString text;          // header line, then one line per payee, CR LF between
  QStringList problems;  // the data problems found, in order
};

// The header line and the detail lines of the rows, with the problems
// noted (a payee without a TIN, one of more than nine digits, one without a
// first address line); endDateText ends each line and fills the header's
// field 20.
DataText BuildDataText(const Registration& hospital, const QList<PayeeRow>& rows, const QString& endDateText);

// What keeps the file from being saved, as a message naming what to fix in
// Program Settings; "" when it can be saved. hasRegistration: whether the
// registration row exists.
QString RegistrationProblem(bool hasRegistration, const Registration& hospital);

// The file's name: the first nine digits of the hospital's TIN, "P", the
// end date's month and year ("MMyyyy") and ".DAT".
QString DataFileName(const Registration& hospital, const QDate& endDate);

}  // namespace orv::masters::vat
