#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QLineEdit;
class QPushButton;

namespace orv::ui::dialogs {

// A from and a to value of one kind: 2 check numbers, 3 check-voucher
// numbers, 4 printed check-voucher numbers, 5 periods "yyyyMM", 6 years
// "yyyy". A typed value is looked up when its box is left and again on OK,
// and the ending value may not come before the beginning one (as whole
// numbers when both are digits only, else as texts without case). The
// check-voucher kinds propose the last voucher, its number written in the
// voucher-number format the caller hands in (the parameters' current one).
class frmSelectRange : public SelectionDialog {
 public:
  frmSelectRange() : SelectionDialog(QStringLiteral("frmSelectRange")) {}
  bool ShowDialog(int& Kind, QString& FromValue, QString& ToValue, const QString& VoucherFormat = QString());

  // Whether "to" may end a range starting at "from".
  static bool InOrder(const QString& from, const QString& to);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  bool valueValid(QLineEdit* box);
  bool orderValid();
  void cmdOK_Click();
  QString lastPrintedVoucher() const;
  struct Controls {
    QLineEdit* txtAPV0 = nullptr;  // txtAPV(0)
    QLineEdit* txtAPV1 = nullptr;  // txtAPV(1)
    OptionButtons cmdOption;
  } ui_;
  int kind_ = 0;
  QString from_, to_, voucherFormat_;
};

}  // namespace orv::ui::dialogs
