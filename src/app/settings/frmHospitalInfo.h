#pragma once
#include <QString>
#include <array>

#include "app/settings/HospitalSettings.h"
#include "platform/forms/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace orv::ui {
class ctlGrid;
}

namespace orv::app {

// The program settings: the hospital's name, address and signatories, the
// accounts the books post to by default, the numbering and printing
// switches, the year type and the tax registration. It edits the settings
// row SYS, the parameters and the registration row, and is reached only
// through the administrator prompt.
//
// Save writes everything in one transaction and, once it is committed,
// reloads what the running copy uses (the settings globals, the
// parameters, the check and check voucher formats, the main window's name
// and Fiscal Years entry); a failure leaves every store and the window's
// entries as they were. Exit writes nothing.
class frmHospitalInfo : public forms::Form {
 public:
  frmHospitalInfo();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  using Pair = std::array<QRadioButton*, 2>;
  struct Controls {
    QTabWidget* sstEntry = nullptr;
    std::array<QWidget*, 4> fraTab{};
    // Hospital information.
    QLineEdit* txtHospital = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtPreparedby = nullptr;
    QLineEdit* txtPostedby = nullptr;
    QLineEdit* txtVerifiedby = nullptr;
    QLineEdit* txtVerifiedByPosition = nullptr;
    QLineEdit* txtNotedBy = nullptr;
    QLineEdit* txtNotedByPosition = nullptr;
    QLineEdit* txtReviewedBy = nullptr;
    QLineEdit* txtReviewedByPosition = nullptr;
    QLineEdit* txtApprovedby = nullptr;
    QLineEdit* txtApprovedByPosition = nullptr;
    QLineEdit* txtCDBClerk = nullptr;
    QPushButton* cmdCDBClerk = nullptr;
    QLineEdit* txtCDBClerkName = nullptr;
    Pair optYearType{};
    // Account codes.
    ui::ctlGrid* ctlCodes = nullptr;
    // Program settings.
    Pair optCheckNo{}, optCheckPrint{}, optAPVPrint{}, optCVNo{}, optJVNo{}, optCompare{}, optDirect{}, optCV{},
        optCheckRelease{};
    std::array<QRadioButton*, 3> optAPVNo{};
    QLineEdit* txtVoucherPrefix = nullptr;
    QLineEdit* txtVoucherFormat = nullptr;
    QLineEdit* txtPrintVoucherFormat = nullptr;
    QLineEdit* txtCVPrefix = nullptr;
    QLineEdit* txtCVFormat = nullptr;
    QLineEdit* txtPrintCVNoFormat = nullptr;
    QLineEdit* txtJVPrefix = nullptr;
    QLineEdit* txtJVFormat = nullptr;
    QLineEdit* txtPrintJVBatchFormat = nullptr;
    // Tax registration.
    QLineEdit* txtTIN = nullptr;
    QLineEdit* txtRegisteredName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtTradeName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtRDO = nullptr;
    QLineEdit* txtZipCode = nullptr;
    QLineEdit* txtRepresentative = nullptr;
    QLineEdit* txtRepresentativeTitle = nullptr;
    QLineEdit* txtRepresentativeTIN = nullptr;
    QLineEdit* txtBIRVendorID = nullptr;
    QPushButton* cmdBIRVendorID = nullptr;
    QLineEdit* txtBIRVendorDesc = nullptr;
    std::array<QPushButton*, 2> cmdOption{};  // Save, Exit
  };

  // A format or template box and the rule it is checked by.
  struct NumberBox {
    QLineEdit* box;
    const char* name;
    QRadioButton* periodic;  // templates: the choice that uses the template; formats: nullptr
  };

  void buildHospitalTab(QWidget* tab);
  void buildCodesTab(QWidget* tab);
  void buildSettingsTab(QWidget* tab);
  void buildRegistrationTab(QWidget* tab);
  QGroupBox* numberingFrame(QWidget* parent, const char* caption, const char* group, QRadioButton** choices,
                            int count, const QStringList& captions, int sequenceChoice, QLineEdit*& prefix,
                            const char* prefixName, QLineEdit*& format, const char* formatName,
                            QLineEdit*& periodic, const char* periodicName);
  std::array<NumberBox, 6> numberBoxes() const;

  void InitCodesGrid();
  void LoadDescriptions();
  void LoadBIRRegistration();
  void ctlCodes_ValidateEntry(bool& cancel);
  void cmdCDBClerk_Click();
  void txtBIRVendorID_Validate(bool& cancel);
  void cmdBIRVendorID_Click();
  void ValidateVendor(bool& cancel);
  bool numberBoxValid(const NumberBox& b, bool tell);
  bool codeInEntryValid();
  HospitalSettings Gathered() const;
  void Save_Routine();
  void Exit();

  Controls ui_;
  QString refusedEntry_;  // the code text the grid refused last, on its row
  int refusedRow_ = -1;
};

}  // namespace orv::app
