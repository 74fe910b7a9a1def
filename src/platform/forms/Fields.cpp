#include "platform/forms/Fields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/forms/SendKeys.h"

namespace orv::forms {
namespace {

// Tab leaves the picker for the next field, as it leaves any field, instead
// of stepping through its day, month and year sections. The picker's own
// section steps go on as before: a separator typed ("/" after the month)
// moves to the next section, so that "12/14/2026" gives that date.
class TabLeavesPicker : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const QScopedValueRollback<bool> leaving(leaving_, true);
        return QDateEdit::event(e);
      }
    }
    return QDateEdit::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      advanced_ = false;
      typed_.clear();
      const QScopedValueRollback<bool> leaving(leaving_, true);
      QDateEdit::keyPressEvent(e);
      return;
    }
    const QString text = e->text();
    const bool plain = text.size() == 1 && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    // A month typed by its name ("Jan 2027") in a box that shows month names.
    if (plain && (named_.isEmpty() ? text[0].isLetter() && displayFormat().contains(QLatin1String("MMM"))
                                   : text[0].isLetterOrNumber() || text[0] == u' ')) {
      typed_.clear();
      if (named_.isEmpty()) namedFrom_ = date();
      named_ += text[0];
      typeNamed();
      e->accept();
      return;
    }
    named_.clear();
    const bool typing = plain && (text[0].isDigit() || isSeparator(text[0]));
    if (!typing) {
      // Any other key (an arrow, Backspace, Ctrl+A) ends the typing.
      typed_.clear();
      QDateEdit::keyPressEvent(e);
      return;
    }
    retype(text[0]);
    e->accept();
  }
  void focusInEvent(QFocusEvent* e) override {
    advanced_ = false;
    typed_.clear();
    named_.clear();
    QDateEdit::focusInEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    typed_.clear();
    named_.clear();
    QDateEdit::mousePressEvent(e);
  }
  bool focusNextPrevChild(bool next) override {
    return leaving_ ? QWidget::focusNextPrevChild(next) : QDateEdit::focusNextPrevChild(next);
  }

 private:
  static bool isSeparator(QChar c) { return c.isPrint() && !c.isLetterOrNumber() && !c.isSpace(); }

  // What is typed from the moment the box is entered, or since the last
  // other key, is typed again from the date the box held then, into its
  // section selected whole: the section the cursor stood in, the first one
  // when the whole text was selected. Once a separator is typed it is a
  // whole date and starts at the first section (the month), wherever the
  // cursor was: so "11/30/2026" typed over any date, entered by Tab, by a
  // click anywhere or after Ctrl+A, is that date.
  void retype(QChar c) {
    QLineEdit* box = lineEdit();
    if (typed_.isEmpty()) {
      from_ = date();
      const bool whole = box->hasSelectedText() && box->selectedText() == box->text();
      fromSection_ = whole ? 0 : std::max(currentSectionIndex(), 0);
    }
    typed_ += c;
    bool whole = false;
    for (const QChar t : typed_) whole = whole || isSeparator(t);
    const QDate before = date();
    {
      const QSignalBlocker quiet(this);
      setDate(from_);
      const int section = whole ? 0 : fromSection_;
      setCurrentSectionIndex(section);
      setSelectedSection(sectionAt(section));
      advanced_ = false;
      for (const QChar t : typed_) {
        QKeyEvent k(QEvent::KeyPress, t.isDigit() ? Qt::Key_0 + t.digitValue() : int(t.unicode()), Qt::NoModifier,
                    QString(t));
        typeKey(&k);
      }
    }
    if (date() != before) {
      emit dateChanged(date());
      emit dateTimeChanged(dateTime());
    }
  }
  // The month named so far (the first month whose English name begins with
  // the letters typed: "Ju" is June, "Jul" July) and, once four digits
  // follow, the year; the day stays as it was, within the month.
  void typeNamed() {
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]+)\\s*([0-9]{0,4})$"));
    const QRegularExpressionMatch m = pattern.match(named_);
    if (!m.hasMatch()) return;
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    int month = 0;
    for (int i = 1; i <= 12 && !month; ++i)
      if (english.monthName(i, QLocale::LongFormat).startsWith(m.captured(1), Qt::CaseInsensitive)) month = i;
    if (!month) return;
    const int year = m.captured(2).size() == 4 ? m.captured(2).toInt() : namedFrom_.year();
    const QDate first(year, month, 1);
    if (!first.isValid()) return;
    setDate(QDate(year, month, std::min(namedFrom_.day(), first.daysInMonth())));
  }
  // One key into the box's sections.
  void typeKey(QKeyEvent* e) {
    // A section whose digits are complete ("12" of the month) already moved
    // on to the next: the separator typed after them ends the section just
    // left, not the one now entered.
    const QString text = e->text();
    const bool separator = text.size() == 1 && isSeparator(text[0]);
    if (separator && advanced_) {
      advanced_ = false;
      return;
    }
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(e);
    advanced_ = !separator && text.size() == 1 && text[0].isDigit() && currentSectionIndex() != before;
  }

 private:
  bool leaving_ = false;   // a Tab is being handled
  bool advanced_ = false;  // the last digit typed completed its section
  QString typed_;          // typed since the box was entered or another key
  QString named_;          // a month's name (and year) typed, likewise
  QDate namedFrom_;        // the date the box held when the name began
  QDate from_;             // the date the box held when that typing began
  int fromSection_ = 0;    // and the section it began in
};

// What Enter passes over on its way to the next input: a browse button
// ("...", which Tab still reaches and Space or a click presses) and a box
// the clerk cannot type into (a computed total, a looked-up name).
bool passedOverByEnter(const QWidget* w) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text() == QLatin1String("...");
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
  if (const auto* e = qobject_cast<const QAbstractSpinBox*>(w)) return e->isReadOnly();
  if (const auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->isReadOnly();
  if (const auto* e = qobject_cast<const QTextEdit*>(w)) return e->isReadOnly();
  return false;
}

// After the Tab an Enter sent: while the focus rests on something Enter
// passes over, in the same window, one more Tab. A field that refused to be
// left keeps the focus, and nothing more is sent.
void moveOnPastNonInputs(const QPointer<QWidget>& from) {
  for (int guard = 0; guard < 32; ++guard) {
    QWidget* at = QApplication::focusWidget();
    if (!at || !from || at == from || at->window() != from->window() || !passedOverByEnter(at)) return;
    SendKeys(QStringLiteral("{Tab}"), true);
    if (QApplication::focusWidget() == at) return;
  }
}

// Sends one Tab for an Enter: the key-down only, so that a picker that
// sees both key-down and key-press still moves once.
class EnterSendsTab : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
        SendKeys(QStringLiteral("{Tab}"));
        // Queued after the Tab, so it looks where the Tab went.
        QPointer<QWidget> from(qobject_cast<QWidget*>(watched));
        QMetaObject::invokeMethod(qApp, [from] { moveOnPastNonInputs(from); }, Qt::QueuedConnection);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// Selects a box's whole text on entry and keeps it selected through the
// click (or double-click) that enters it: the presses, moves, double-click
// and releases of that gesture never reach the box.
class WholeTextSelector : public QObject {
 public:
  explicit WholeTextSelector(QLineEdit* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn: {
        // Coming back from a message box or another window is no entry; the
        // focus given to the box while a dialog was open (a pick list's
        // choice proposing its text) arrives with the window, and is one.
        const bool returning = away_;
        away_ = false;
        if (returning && windowReason(event)) break;
        // A locked box takes nothing typed: entering it selects nothing.
        if (box_->isReadOnly()) {
          fresh_ = swallowing_ = false;
          break;
        }
        box_->selectAll();
        fresh_ = true;
        swallowing_ = false;
        break;
      }
      case QEvent::FocusOut:
        away_ = windowReason(event);
        fresh_ = swallowing_ = false;
        break;
      case QEvent::KeyPress:
        fresh_ = false;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        const bool sameGesture =
            swallowing_ || (gesture_.isValid() && gesture_.elapsed() <= QApplication::doubleClickInterval());
        if (!fresh_ && !sameGesture) break;
        if (fresh_) gesture_.start();
        fresh_ = false;
        swallowing_ = true;
        box_->selectAll();
        return true;
      }
      case QEvent::MouseMove:
        return swallowing_ && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton);
      case QEvent::MouseButtonRelease:
        if (!swallowing_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        swallowing_ = false;
        return true;
      default:
        break;
    }
    return false;
  }

 private:
  static bool windowReason(QEvent* event) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  }

  QLineEdit* box_;
  bool away_ = false;        // the focus left with its window (a dialog, another window)
  bool fresh_ = false;       // entered, and neither clicked nor typed in since
  bool swallowing_ = false;  // a press of the entering gesture is down
  QElapsedTimer gesture_;    // since the entering gesture's first press
};

}  // namespace

void WholeTextOnEntry(QLineEdit* box) { box->installEventFilter(new WholeTextSelector(box)); }

void EnterMovesOn(QWidget* field) { field->installEventFilter(new EnterSendsTab(field)); }

QDateEdit* NewDatePicker(QWidget* parent, const char* name, const QString& format) {
  auto* picker = new TabLeavesPicker(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  picker->setDisplayFormat(format);
  picker->setCalendarPopup(true);
  // The years a date can be stored in and shown with four digits.
  picker->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
  EnterMovesOn(picker);
  return picker;
}

}  // namespace orv::forms
