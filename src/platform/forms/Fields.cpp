#include "platform/forms/Fields.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLocale>

#include "platform/forms/SendKeys.h"

namespace orv::forms {
namespace {

// Tab leaves the picker for the next field, as it leaves any field, instead
// of stepping through its day, month and year sections.
class TabLeavesPicker : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// Sends one Tab for an Enter: the key-down only, so that a picker that
// sees both key-down and key-press still moves once.
class EnterSendsTab : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat())
        SendKeys(QStringLiteral("{Tab}"));
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void EnterMovesOn(QWidget* field) { field->installEventFilter(new EnterSendsTab(field)); }

QDateEdit* NewDatePicker(QWidget* parent, const char* name, const QString& format) {
  auto* picker = new TabLeavesPicker(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  picker->setDisplayFormat(format);
  picker->setCalendarPopup(true);
  picker->setMinimumDate(QDate(1753, 1, 1));
  EnterMovesOn(picker);
  return picker;
}

}  // namespace orv::forms
