#include "ui/dialogs/DialogSupport.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "ui/Lookups.h"

namespace orv::ui::dialogs {
namespace {

std::optional<QDate>& fixedToday() {
  static std::optional<QDate> day;
  return day;
}

// Tab leaves the picker for the next field, as it leaves any field; the
// day, month and year are moved between with the arrow keys or by typing.
class DatePicker : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// Sends one Tab for an Enter: the key-down only, so that a picker that
// sees both key-down and key-press still moves once.
class EnterAsTab : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat())
        forms::SendKeys(QStringLiteral("{Tab}"));
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QDate Today() { return fixedToday().value_or(QDate::currentDate()); }
void setToday(std::optional<QDate> day) { fixedToday() = day; }

QDateEdit* NewDatePicker(QWidget* parent, const char* name, const QString& format) {
  auto* picker = new DatePicker(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  picker->setDisplayFormat(format);
  picker->setCalendarPopup(true);
  picker->setMinimumDate(QDate(1753, 1, 1));
  TabOnEnter(picker);
  return picker;
}

void TabOnEnter(QWidget* field) { field->installEventFilter(new EnterAsTab(field)); }

QPushButton* NewOptionButton(QWidget* parent, int index, const QString& caption) {
  const QByteArray name = "cmdOption(" + QByteArray::number(index) + ')';
  return forms::NewButton(parent, name.constData(), caption);
}

QDate DateOrToday(const QString& text) {
  const QString t = text.trimmed();
  QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
  return d.isValid() ? d : Today();
}

std::optional<QDate> PeriodStart(const QString& period) {
  static const QRegularExpression six(QStringLiteral("^\\d{6}$"));
  const QString p = period.trimmed();
  if (!six.match(p).hasMatch()) return std::nullopt;
  const QDate d(p.left(4).toInt(), p.right(2).toInt(), 1);
  if (!d.isValid() || d.year() < 1753) return std::nullopt;
  return d;
}

QDate PeriodStartOrThisMonth(const QString& period) {
  const QDate today = Today();
  return PeriodStart(period).value_or(QDate(today.year(), today.month(), 1));
}

QDate PeriodEndOrThisMonth(const QString& period) {
  const QDate first = PeriodStartOrThisMonth(period);
  return first.addDays(first.daysInMonth() - 1);
}

QString PeriodOf(const QDate& day) { return day.toString(QStringLiteral("yyyyMM")); }

bool BeforeServerDate(const QDate& day) {
  db::Connection& c = db::DBConnection();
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
  TabOnEnter(from);
  TabOnEnter(to);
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
