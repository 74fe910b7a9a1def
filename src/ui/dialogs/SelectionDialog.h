#pragma once
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/forms/Form.h"

#include "ui/dialogs/DialogSupport.h"

class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

#include "platform/forms/FocusValidation.h"

namespace orv::ui::dialogs {

// A modal selection dialog: its result is false from every opening until
// OK; the close box, Esc and Cancel leave it false. The values a caller
// hands in are copied back only after OK, so after Cancel the caller finds
// them as it passed them.
class SelectionDialog : public forms::Form {
 public:
  using Form::Form;

 protected:
  // Shows the window modally (no owner) and returns the result.
  bool showForResult();
  void Form_Load() override {
    result_ = false;
    bank_ = {};
  }
  // OK passed its checks: the result becomes true and the window closes.
  void closeWithOk();
  // The window closes with the result false.
  void closeWithCancel();
  // The button array cmdOption, in a row at the right: OK (index 0) runs
  // onOk, Cancel (index 1) closes with the result false and validates
  // nothing, Help (index 3, only when it has a caption) has nothing to show.
  struct OptionButtons {
    QPushButton* ok = nullptr;      // cmdOption(0)
    QPushButton* cancel = nullptr;  // cmdOption(1)
    QPushButton* help = nullptr;    // cmdOption(3)
  };
  OptionButtons addOptionButtons(QWidget* w, QBoxLayout* layout, std::function<void()> onOk,
                                 const QString& okCaption = QStringLiteral("&Ok"),
                                 const QString& cancelCaption = QStringLiteral("&Cancel"),
                                 const QString& helpCaption = QString());
  // The box txtYear ("Year"), which takes only a year of four digits when
  // it is left.
  QLineEdit* addYearBox(QWidget* w, QFormLayout* fields);
  // A titled frame of labelled fields, added to the layout.
  QFormLayout* addFrame(QWidget* w, QBoxLayout* layout, const QString& title);
  // The focus-leave checks of the window (made on first use each showing).
  forms::FocusValidation& validation(QWidget* w);
  // Cancel, Close, "...": taking the focus validates nothing.
  void noValidation(QWidget* w, QWidget* control);

  // The bank row: txtBank shows the bank chosen and takes no typing;
  // "..." (cmdCashInBank), or leaving the box while it is empty, opens the
  // list of banks, and the focus stays in the box when nothing is picked.
  void addBankRow(QWidget* w, QFormLayout* fields, QLineEdit*& txtBank, QPushButton*& cmdCashInBank);

  bool result_ = false;
  BankChoice bank_;  // the bank chosen in this showing

 private:
  QPointer<forms::FocusValidation> validation_;
};

}  // namespace orv::ui::dialogs
