#pragma once
#include <QList>
#include <QString>

#include "payables/other/OtherPayablesSave.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace orv::forms {
class FocusValidation;
}
namespace orv::ui {
class ctlGrid;
}

namespace orv::payables {

// Voucher invoice references, "Data Entry": the supplier invoice, receiving
// report and purchase order numbers of a stored voucher (posted and paid
// ones too), entered again. Only the references change; the voucher's
// header, lines, advances and withholding stay. One voucher per opening;
// the window closes once the save succeeded.
class frmAPVEntryReference : public forms::Form {
 public:
  frmAPVEntryReference();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void InitGridInvoice();
  void Clear_Values();
  void txtVoucher_Validate(bool& cancel);
  void grdInvoice_ValidateEntry(bool& cancel);
  bool numberUsedElsewhere(const char* procedure, const QString& number, const QString& what, bool ask);
  void grdInvoice_AfterValidate();
  void DisplayTotInvoice();
  void cmdOption0_Click();
  void cmdOption3_Click();
  void cmdOption4_Click();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblTransType = nullptr;
    QLineEdit* txtVoucher = nullptr;
    QLineEdit* dtpInvDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLabel* lblType = nullptr;
    QLineEdit* cboType = nullptr;
    QLabel* lblTerms = nullptr;
    QLineEdit* cboTerms = nullptr;
    QLabel* lblDueDate = nullptr;
    QLineEdit* dtpDueDate = nullptr;
    QTabWidget* tabVoucher = nullptr;
    ui::ctlGrid* grdInvoice = nullptr;
    QLabel* lblTotInvoice = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    QPushButton* cmdOption3 = nullptr;
    QPushButton* cmdOption4 = nullptr;
  };
  Controls ui_;

  QString loadedVoucher_;
  QList<StoredReference> loaded_;
};

}  // namespace orv::payables
