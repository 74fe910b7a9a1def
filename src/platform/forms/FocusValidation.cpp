#include "platform/forms/FocusValidation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QWindow>

#include "platform/forms/Form.h"

namespace orv::forms {

FocusValidation::FocusValidation(QWidget* window, QString formName)
    : QObject(window), window_(window), form_(std::move(formName)) {
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &FocusValidation::focusChanged);
}

FocusValidation::~FocusValidation() { qApp->removeEventFilter(this); }

void FocusValidation::onValidate(QWidget* field, Handler handler) {
  handlers_[field] = std::move(handler);
  connect(field, &QObject::destroyed, this, [this, field] { handlers_.remove(field); });
}

void FocusValidation::setCausesValidation(QWidget* control, bool causes) {
  if (causes) exempt_.remove(control);
  else {
    exempt_.insert(control);
    connect(control, &QObject::destroyed, this, [this, control] { exempt_.remove(control); });
  }
}

// The registered field a widget belongs to (a date editor's inner line edit
// belongs to the editor), or nullptr.
QWidget* FocusValidation::fieldOf(QWidget* w) const {
  for (; w && w != window_; w = w->parentWidget())
    if (handlers_.contains(w)) return w;
  return nullptr;
}

bool FocusValidation::causesValidation(QWidget* w) const {
  for (; w && w != window_; w = w->parentWidget())
    if (exempt_.contains(w)) return false;
  return true;
}

bool FocusValidation::runHandler(QWidget* field) {
  const auto it = handlers_.constFind(field);
  if (it == handlers_.constEnd()) return true;
  const Handler handler = it.value();
  bool cancel = false;
  busy_ = true;
  const bool ran = RunHandler(form_, field->objectName() + QStringLiteral("_Validate"), [&] { handler(cancel); });
  busy_ = false;
  return ran && !cancel;
}

// Puts the focus back without validating anything on the way.
void FocusValidation::refocus(QWidget* field) {
  busy_ = true;
  field->setFocus(Qt::OtherFocusReason);
  busy_ = false;
}

bool FocusValidation::validateActive() {
  QWidget* field = fieldOf(QApplication::focusWidget());
  if (!field) return true;
  if (runHandler(field)) return true;
  refocus(field);
  return false;
}

// A click that would move the focus out of a field validates it first, so
// that a refusal also stops the click. The click is caught as it reaches the
// window, before Qt hands the focus to the control under the mouse.
bool FocusValidation::eventFilter(QObject* watched, QEvent* event) {
  if (busy_ || !window_) return false;
  // Tab from a field: noted for the focus move it makes at once (see
  // focusChanged), and forgotten once that key is handled.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (key->key() == Qt::Key_Tab && w && w->window() == window_ && fieldOf(w)) {
      tabFrom_ = fieldOf(w);
      QMetaObject::invokeMethod(this, [this] { tabFrom_.clear(); }, Qt::QueuedConnection);
    }
    return false;
  }
  // A button pressed by its access key is clicked where it stands, the focus
  // staying in the field: the field being left is validated first, and a
  // refusal drops the key.
  if (event->type() == QEvent::Shortcut) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || button->window() != window_) return false;
    QWidget* field = fieldOf(QApplication::focusWidget());
    if (!field || fieldOf(button) == field || !causesValidation(button)) return false;
    if (runHandler(field)) return false;
    refocus(field);
    return true;
  }
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
  if (watched != window_->windowHandle()) {
    // A click delivered straight to a control got the focus before this
    // filter saw it: when that focus move was just refused, drop the click.
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && refusedTarget_ && (w == refusedTarget_ || refusedTarget_->isAncestorOf(w))) {
      refusedTarget_.clear();
      return true;
    }
    return false;
  }
  refusedTarget_.clear();
  const auto* mouse = static_cast<QMouseEvent*>(event);
  QWidget* target = window_->childAt(mouse->position().toPoint());
  while (target && target != window_ && !(target->focusPolicy() & Qt::ClickFocus)) target = target->parentWidget();
  if (!target || target == window_ || !target->isEnabled()) return false;
  QWidget* field = fieldOf(QApplication::focusWidget());
  if (!field || fieldOf(target) == field || !causesValidation(target)) return false;
  if (runHandler(field)) {
    passedTarget_ = target;
    return false;
  }
  refocus(field);
  return true;
}

void FocusValidation::focusChanged(QWidget* old, QWidget* now) {
  if (busy_ || !window_ || !now || now->window() != window_) return;
  QWidget* field = fieldOf(old);
  QPointer<QWidget> passed = passedTarget_;
  passedTarget_.clear();
  refusedTarget_.clear();
  // A browse button ("...") that causes no validation, so that a click on it
  // checks nothing first, still checks the field Tab leaves for it: the
  // field is left by the keyboard as any other.
  const auto* browse = qobject_cast<const QAbstractButton*>(now);
  const bool tabbedOntoBrowse =
      field && tabFrom_ == field && browse && browse->text() == QLatin1String("...");
  tabFrom_.clear();
  if (!field || fieldOf(now) == field || (!causesValidation(now) && !tabbedOntoBrowse)) return;
  if (passed && (passed == now || passed->isAncestorOf(now))) return;
  if (!runHandler(field)) {
    refusedTarget_ = now;
    refocus(field);
  }
}

}  // namespace orv::forms
