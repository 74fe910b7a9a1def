/*
 * Gives the selection dialogs their shared controls and the reading of dates, periods, years and
 * bank picks. The period functions build on each other: PeriodStart parses strictly,
 * PeriodStartOrThisMonth adds the fallback, and PeriodEndOrThisMonth counts on from that day. A
 * bank pick is written into the caller's BankChoice, which RequireBank tests later.
 */
#include "ui/dialogs/DialogSupport.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"
#include "ui/Lookups.h"

namespace orv::ui::dialogs {

QPushButton* NewOptionButton(QWidget* parent, int index, const QString& caption) {
  const QByteArray name = "cmdOption(" + QByteArray::number(index) + ')';
  return forms::NewButton(parent, name.constData(), caption);
}

// The year-first form is tried before the month-first one, so "02/03/2024" is 3 February. A day
// that does not exist, such as "2024-02-30", fits neither and gives today.
QDate DateOrToday(const QString& text) {
  const QString t = text.trimmed();
  QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
  return d.isValid() ? d : runtime::today();
}

// Six digits are not enough: "202413" passes the pattern, but month 13 makes the QDate invalid. A
// year before 1753 counts as no period too.
std::optional<QDate> PeriodStart(const QString& period) {
  static const QRegularExpression six(QStringLiteral("^\\d{6}$"));
  const QString p = period.trimmed();
  if (!six.match(p).hasMatch()) return std::nullopt;
  const QDate d(p.left(4).toInt(), p.right(2).toInt(), 1);
  if (!d.isValid() || d.year() < 1753) return std::nullopt;
  return d;
}

QDate PeriodStartOrThisMonth(const QString& period) {
  const QDate today = runtime::today();
  return PeriodStart(period).value_or(QDate(today.year(), today.month(), 1));
}

QDate PeriodEndOrThisMonth(const QString& period) {
  const QDate first = PeriodStartOrThisMonth(period);
  // For "202402" this is 1 February plus 28 days, 29 February 2024.
  return first.addDays(first.daysInMonth() - 1);
}

QString PeriodOf(const QDate& day) { return day.toString(QStringLiteral("yyyyMM")); }

bool BeforeServerDate(const QDate& day) {
  db::Connection& c = db::DBConnection();
  // The day comes from the database, not from this computer's clock. Both days are compared as
  // year-first text, which sorts in date order. If the query yields no date the text is empty,
  // nothing sorts below it, and the day is refused.
  const QString server =
      c.Scalar(QStringLiteral("SELECT %1").arg(c.dialect().today())).toDate().toString(QStringLiteral("yyyy-MM-dd"));
  if (day.toString(QStringLiteral("yyyy-MM-dd")) < server) return true;
  forms::MsgBox(QStringLiteral("The date ") +
                    QLocale(QLocale::English).toString(day, QStringLiteral("dd MMM yyyy")) +
                    QStringLiteral(" is not valid for this report. Select a different date."),
                forms::vbInformation);
  return false;
}

bool IsYear(const QString& text) {
  static const QRegularExpression four(QStringLiteral("^\\d{4}$"));
  // "0000" passes the pattern but fails here. Blanks are not trimmed, so YearValid does that
  // before it calls.
  return four.match(text).hasMatch() && text.toInt() >= 1;
}

bool YearValid(QLineEdit* box) {
  if (IsYear(box->text().trimmed())) return true;
  forms::MsgBox(box->text() + QStringLiteral(" is not a valid year."), forms::vbExclamation);
  box->setFocus();
  return false;
}

void AddYearNote(QWidget* w, QBoxLayout* layout) {
  auto* frame = new QGroupBox(QStringLiteral("Messages"), w);
  frame->setObjectName(QStringLiteral("fraFrame2"));
  auto* note = new QLabel(QStringLiteral("NOTE: Enter Year to Report"), frame);
  note->setObjectName(QStringLiteral("lblLabel3"));
  (new QVBoxLayout(frame))->addWidget(note);
  layout->addWidget(frame);
}

void AddRangeBoxes(QWidget* w, QBoxLayout* layout, QLineEdit*& from, QLineEdit*& to) {
  auto* frame = new QGroupBox(QStringLiteral("Enter Parameters"), w);
  frame->setObjectName(QStringLiteral("frame1"));
  auto* fields = new QFormLayout(frame);
  from = forms::NewControl<QLineEdit>(w, "txtAPV(0)");
  to = forms::NewControl<QLineEdit>(w, "txtAPV(1)");
  forms::EnterMovesOn(from);
  forms::EnterMovesOn(to);
  // The row's label becomes the buddy of its box, so Alt+F and Alt+T jump to the two boxes.
  fields->addRow(QStringLiteral("&From"), from);
  fields->addRow(QStringLiteral("&To"), to);
  layout->addWidget(frame);
}

bool PickBank(BankChoice& choice, QLineEdit* box) {
  const LookupAnswer bank = ValidateByName(QStringLiteral("BANK"), QString());
  if (!bank.found) {
    box->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // RequireBank tests this flag and not bankId, so a bank with code 0 would still count as chosen.
  choice.chosen = true;
  choice.bankId = qint16(bank.code.toInt());
  choice.description = bank.name;
  choice.accountCode = bank.extra.value(QStringLiteral("Acct")).toString();
  box->setText(choice.description);
  return true;
}

bool RequireBank(const BankChoice& choice) {
  if (choice.chosen) return true;
  forms::MsgBox(QStringLiteral("Please select a bank."), forms::vbExclamation);
  return false;
}

}  // namespace orv::ui::dialogs
