#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

namespace orv::forms {

// Validation when the focus leaves a field, for one window. A field's
// handler runs before the focus reaches another control of the window and
// can keep the focus in the field by setting cancel; a click that would
// have moved the focus is then dropped, so a button is not pressed. A
// control that does not cause validation (a Cancel or Close button) takes
// the focus without running it. A button pressed by its access key (which
// leaves the focus where it is) validates the field first the same way.
// Tab from a field onto a browse button ("...") that causes no validation
// still validates the field, as Tab out of any field does.
// Handlers run guarded under the name
// "<field>_Validate"; a handler that fails keeps the focus in its field.
class FocusValidation : public QObject {
 public:
  using Handler = std::function<void(bool& cancel)>;

  // Owned by the window; formName names the form in error boxes.
  FocusValidation(QWidget* window, QString formName);
  ~FocusValidation() override;

  void onValidate(QWidget* field, Handler handler);
  // Whether moving the focus to this control (or into it) validates the
  // field being left. Every control does unless told otherwise.
  void setCausesValidation(QWidget* control, bool causes);

  // Runs the handler of the field that has the focus, as a button that
  // causes no validation does before it acts; true when it passed.
  bool validateActive();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* fieldOf(QWidget* w) const;
  bool causesValidation(QWidget* w) const;
  bool runHandler(QWidget* field);  // true when passed
  void focusChanged(QWidget* old, QWidget* now);
  void refocus(QWidget* field);

  QPointer<QWidget> window_;
  QString form_;
  QHash<QWidget*, Handler> handlers_;
  QSet<QWidget*> exempt_;
  QPointer<QWidget> passedTarget_;   // validated by the click now arriving
  QPointer<QWidget> refusedTarget_;  // refused the focus just now
  QPointer<QWidget> tabFrom_;        // the field a Tab being handled leaves
  bool busy_ = false;
};

}  // namespace orv::forms
