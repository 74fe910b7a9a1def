#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv::forms {
class FocusValidation;
}

namespace orv::payables {

// "Voucher Adjustment": reverses a posted voucher by a new JV batch. The
// voucher typed is tested as it is left and its lines are proposed last
// first with their sides exchanged; "&Adjust Voucher" saves through
// adjustVoucher (one transaction, numbered by the JV book) and closes. With
// BatchNum naming a batch that adjusted a voucher, that adjustment is shown
// read-only.
class frmAPAdjust : public forms::Form {
 public:
  frmAPAdjust() : Form(QStringLiteral("frmAPAdjust")) {}

  // Set before the form is shown: the batch's month ("yyyyMM") and, to show
  // a recorded adjustment, its batch number (empty for a new one).
  QString BatchPeriod;
  QString BatchNum;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Clear_Values();
  void clearVoucher();
  void LoadGrid();
  void txtVoucher_Validate(bool& cancel);
  void cmdAdjust_Click();
  void gridLine(int row, const QString& code, const QString& description, const QString& debit,
                const QString& credit);

  struct Controls {
    QLabel* lblBatchNum = nullptr;
    QLabel* lblTransType = nullptr;
    QLineEdit* txtVoucher = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtInvDate = nullptr;
    QLineEdit* txtTerms = nullptr;
    QLabel* lblTerms = nullptr;
    QLineEdit* txtDueDate = nullptr;
    QLineEdit* txtType = nullptr;
    QTableWidget* grdAccounts = nullptr;
    QPushButton* cmdAdjust = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdUnpost = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  QString periodEnd_;  // "yyyy-MM-dd", the end of BatchPeriod
  bool recorded_ = false;
};

}  // namespace orv::payables
