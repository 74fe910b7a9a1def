#include "platform/forms/FocusValidation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include "platform/forms/Form.h"

namespace orv::forms {
namespace {

// The tab widget whose page holds the field, within the window.
QTabWidget* pagesAround(QWidget* field, QWidget* window) {
  for (QWidget* w = field ? field->parentWidget() : nullptr; w && w != window; w = w->parentWidget())
    if (auto* pages = qobject_cast<QTabWidget*>(w)) return pages;
  return nullptr;
}

// Ctrl+Tab and Ctrl+Shift+Tab: the keys that turn a tab widget's page
// from a box on it.
bool turnsPage(const QKeyEvent* key) {
  return (key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
}

}  // namespace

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
// Turning the page of a tab widget the field stands on (a click on another
// tab, its access key, Ctrl+Tab) would hide the field
// without moving the focus first: the field is validated before, and a
// refusal keeps the page and the focus.
bool FocusValidation::eventFilter(QObject* watched, QEvent* event) {
  if (busy_ || !window_) return false;
  // Validates the field before the focus goes towards `target` (the pages
  // being turned): true when it passed, the move then not validating it
  // again; false when refused, the focus staying in the field.
  const auto leaveFor = [this](QWidget* field, QWidget* target) {
    if (runHandler(field)) {
      passedTarget_ = target;
      return true;
    }
    refocus(field);
    return false;
  };
  // A click on another tab at `at` (in the bar); false when refused.
  const auto turnPageByClick = [&](QTabBar* bar, const QPoint& at) {
    const int tab = bar->tabAt(at);
    QWidget* field = fieldOf(QApplication::focusWidget());
    QWidget* pages = bar->parentWidget();
    if (tab < 0 || tab == bar->currentIndex() || !field || !pages || !pages->isAncestorOf(field) ||
        !causesValidation(bar))
      return true;
    return leaveFor(field, pages);
  };
  // Tab from a field: noted for the focus move it makes at once (see
  // focusChanged), and forgotten once that key is handled.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != window_ || !fieldOf(w)) return false;
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ControlModifier)) {
      tabFrom_ = fieldOf(w);
      QMetaObject::invokeMethod(this, [this] { tabFrom_.clear(); }, Qt::QueuedConnection);
      return false;
    }
    // Ctrl+Tab turns the page the field stands on: the field is validated
    // first, and a refusal drops the key.
    QTabWidget* pages = pagesAround(fieldOf(w), window_);
    if (!pages || !turnsPage(key)) return false;
    return !leaveFor(fieldOf(w), pages);
  }
  // A button pressed by its access key is clicked where it stands, the focus
  // staying in the field: the field being left is validated first, and a
  // refusal drops the key.
  // A tab's access key turns its page the same way.
  if (event->type() == QEvent::Shortcut) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (!qobject_cast<QAbstractButton*>(target) && !qobject_cast<QTabBar*>(target)) return false;
    if (target->window() != window_) return false;
    QWidget* field = fieldOf(QApplication::focusWidget());
    if (!field || fieldOf(target) == field || !causesValidation(target)) return false;
    if (qobject_cast<QTabBar*>(target))
      return target->parentWidget()->isAncestorOf(field) && !leaveFor(field, target->parentWidget());
    if (runHandler(field)) return false;
    refocus(field);
    return true;
  }
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (watched != window_->windowHandle()) {
    auto* w = qobject_cast<QWidget*>(watched);
    // A click delivered straight to a tab (the test library's widget
    // clicks) is checked as one through the window.
    if (auto* bar = qobject_cast<QTabBar*>(w); bar && bar->window() == window_)
      return passedTarget_ != bar->parentWidget() && !turnPageByClick(bar, mouse->position().toPoint());
    // A click delivered straight to a control got the focus before this
    // filter saw it: when that focus move was just refused, drop the click.
    if (w && refusedTarget_ && (w == refusedTarget_ || refusedTarget_->isAncestorOf(w))) {
      refusedTarget_.clear();
      return true;
    }
    return false;
  }
  refusedTarget_.clear();
  QWidget* target = window_->childAt(mouse->position().toPoint());
  for (QWidget* w = target; w && w != window_; w = w->parentWidget())
    if (auto* bar = qobject_cast<QTabBar*>(w)) return !turnPageByClick(bar, bar->mapFrom(window_, mouse->position().toPoint()));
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
