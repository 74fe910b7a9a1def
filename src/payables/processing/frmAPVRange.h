#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QCheckBox;
class QLineEdit;

namespace orv::payables {

// Prints the documents of a range of numbers, "From" and "To", by mode:
// 0 AP vouchers, 1 checks, 2 check vouchers (nothing is printed), 3 the
// batch journals of the open book, 32 the check register by check number.
// Each mode proposes its latest document; every number typed is looked up
// as it is left; "&Ok" checks the order of the range, prints and closes.
class frmAPVRange : public ui::dialogs::SelectionDialog {
 public:
  frmAPVRange() : SelectionDialog(QStringLiteral("frmAPVRange")) {}

  // Shows the dialog modal in the mode; it prints by itself.
  void ShowDialog(int mode, QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  QString GetLastAPVoucher() const;
  QString lastBatch() const;
  void txtAPV_GotFocus(int index);
  void txtAPV_Validate(QLineEdit* box, bool& cancel);
  void cmdOk_Click();
  // The internal number a bound stands for, for the order check and mode
  // 0's print.
  QString internalNumber(const QString& typed) const;
  void rptChkPrinting(const QString& from, const QString& to);
  void rptChkRegisterChkNo(const QString& from, const QString& to);
  void rptBatchJournal(const QString& from, const QString& to);

  struct Controls {
    QLineEdit* txtAPV0 = nullptr;  // txtAPV(0), "From"
    QLineEdit* txtAPV1 = nullptr;  // txtAPV(1), "To"
    QCheckBox* chkEntries = nullptr;
    OptionButtons cmdOption;
  };
  Controls ui_;
  int RangeMode = 0;
};

}  // namespace orv::payables
