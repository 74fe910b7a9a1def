#pragma once
#include <QDate>
#include <QString>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What every selection dialog shares: the signed-in user, the numbered
// buttons, the bank pick and the reading of the dates and periods callers
// hand in.
namespace orv::ui::dialogs {

// A member of a button array, named "cmdOption(0)" and so on.
QPushButton* NewOptionButton(QWidget* parent, int index, const QString& caption);

// A date handed in as "yyyy-MM-dd" (or "MM/dd/yyyy"); today when empty or
// not a date.
QDate DateOrToday(const QString& text);
// The first day of a period "yyyyMM"; nullopt when the text is no period.
std::optional<QDate> PeriodStart(const QString& period);
// The first day of the period, or of today's month when it is none.
QDate PeriodStartOrThisMonth(const QString& period);
QDate PeriodEndOrThisMonth(const QString& period);
QString PeriodOf(const QDate& day);

// "The date 15 Feb 2024 is not valid for this report. Select a different
// date." when the date is on or after the server's date.
bool BeforeServerDate(const QDate& day);

// Exactly four digits, a year from 1 on.
bool IsYear(const QString& text);
// Whether the box holds a year (blanks around it allowed); else "<text> is
// not a valid year." and the focus goes back to the box.
bool YearValid(QLineEdit* box);
// The frame "Messages" with "NOTE: Enter Year to Report".
void AddYearNote(QWidget* w, QBoxLayout* layout);

// The frame "Enter Parameters" with the boxes txtAPV(0) "From" and
// txtAPV(1) "To"; Enter moves on from each.
void AddRangeBoxes(QWidget* w, QBoxLayout* layout, QLineEdit*& from, QLineEdit*& to);

// The bank chosen in one showing of a bank dialog.
struct BankChoice {
  bool chosen = false;
  qint16 bankId = 0;
  QString description;
  QString accountCode;
};
// Lets the user pick an active bank from the list (the look-up "BANK"); the
// box shows it. False
// (the choice unchanged) when nothing was picked.
bool PickBank(BankChoice& choice, QLineEdit* box);
// "Please select a bank." unless a bank was chosen.
bool RequireBank(const BankChoice& choice);

}  // namespace orv::ui::dialogs
