#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QLineEdit;

namespace orv::ui::dialogs {

// Prints the credit memos of a range of numbers ("CM000010" to
// "CM000012"), proposing the last one issued, and stays open for another
// range. The caller sets the task (1: credit memos) and shows it.
class frmVoucherRange : public SelectionDialog {
 public:
  frmVoucherRange() : SelectionDialog(QStringLiteral("frmVoucherRange")) {}
  void Task(int kind) { kind_ = kind; }

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void printCreditMemos();
  struct Controls {
    QLineEdit* txtAPV0 = nullptr;  // txtAPV(0)
    QLineEdit* txtAPV1 = nullptr;  // txtAPV(1)
    OptionButtons cmdOption;
  } ui_;
  int kind_ = 0;
};

// The number of the last credit memo issued, "CM" and six digits at the
// least, from the settings row's next number (Null counts as 1); "" with
// no settings row.
QString LastCreditMemo();

}  // namespace orv::ui::dialogs
