#pragma once
#include <QString>

#include "hospital/fees/PFEntrySave.h"
#include "platform/forms/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace orv::ui {
class ctlGrid;
}
namespace orv::forms {
class FocusValidation;
}

namespace orv::fees {

// "Professional Fee Voucher Entry": one doctor's professional-fee voucher
// keyed by hand, one grid row per official receipt (company, receipt number
// and date, patient, amount, the hospital's share, the tax withheld); a
// saved one is called up by its number and corrected.
class frmPFVEntry : public forms::Form {
 public:
  frmPFVEntry() : Form(QStringLiteral("frmPFVEntry")) {}

  // The grid's columns.
  enum Column { colUnused, colCompany, colORNo, colORDate, colPatient, colAmount, colShare, colTax, colNet, colIDNum,
                colSeqNo, colCount };

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void Initgrid();
  void Clear_Values();
  void txtVoucherNum_Validate(bool& cancel);
  void LoadAllocatedTrans(const PFEntryVoucher& v);
  void txtDoctorID_Validate(bool& cancel);
  void cmdVendID_Click();
  void showDoctor(const QString& id, const QString& name);
  void grdEntry_ValidateEntry(bool& cancel);
  void grdEntry_AfterValidate();
  void cmdOption0_Click();
  QString entryState() const;
  bool mayDrop();

  struct Controls {
    QLineEdit *txtVoucherNum = nullptr, *txtDoctorID = nullptr, *txtDoctor = nullptr;
    QPushButton* cmdVendID = nullptr;
    QDateEdit* dtpReportDate = nullptr;
    ui::ctlGrid* grdEntry = nullptr;
    QPushButton *cmdOption0 = nullptr, *cmdOption1 = nullptr, *cmdOption2 = nullptr, *cmdOption3 = nullptr,
                *cmdOption4 = nullptr;
    forms::FocusValidation* validation = nullptr;
  } ui_;
  PFEntryVoucher calledUp_;  // the numbers of a called-up voucher
  QString acceptedNumber_;   // the voucher number's text last accepted
  QString shownState_;       // the entry as last cleared, saved or called up
  bool leaveAsked_ = false;  // Close asked already: the window goes without asking again
};

}  // namespace orv::fees
