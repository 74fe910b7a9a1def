#pragma once
#include <QList>
#include <QPointer>
#include <QString>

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
  // A row of the button array at the right, in the order given (index and
  // caption; each named "cmdOption(i)").
  QList<QPushButton*> addButtonRow(QWidget* w, QBoxLayout* layout, const QList<QPair<int, QString>>& buttons);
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
