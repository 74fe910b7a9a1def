#pragma once
#include <QString>
#include <QVariant>

#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orv::masters {

class VendorListModel;

// The payee file: the list of every payee (read page by page as it
// scrolls, searched and sorted by the database) beside the editing area of
// the payee chosen. Without the "VEND" right it only lists, searches and
// prints. A child window of the main frame when opened from its menu,
// modal when an entry form shows it.
class frmBuildVendors : public forms::Form {
 public:
  frmBuildVendors();
  ~frmBuildVendors() override;
  // The next showing becomes a child window of the main frame.
  void asChildWindow(bool on) { asChild_ = on; }

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  // The list and the payee shown.
  void UpdateList();
  void LoadItem();
  void LoadAcct();
  void SelectCode(const QString& code);
  void SetClass(const QString& Class);
  void SetType(qint64 code);
  void SetTerms(qint64 code);
  void SetATC(const QString& code);
  void LockEntries(bool lock);
  void InitAPType();
  void InitAPTerms();
  void ClearEntries();
  bool MayDiscard();
  void ShowLinked(const QString& cls);
  // The handlers.
  void lvwVendors_ItemClick();
  void txtSearch_Change();
  void lvwVendors_ColumnClick(int column);
  void lvwVendors_KeyDown();
  void cmdOption_1_Click();  // Add Vendor
  void cmdEditVendor_Click();
  void cmdOption_2_Click();  // Delete Vendor
  void cmdOpt_0_Click();     // Save
  void cmdOpt_1_Click();     // Ignore
  void cmdOption_3_Click();  // Print
  void cmdAtc_Click();
  void cmdInventory_Click();
  bool Save_Routine();
  void Deactivate(const QString& code);
  void rateValidate(QLineEdit* box, bool& cancel);

  struct Controls {
    QLineEdit* txtSearch = nullptr;
    QTableView* lvwVendors = nullptr;
    VendorListModel* list = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtContact = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtZip = nullptr;
    QLineEdit* txtTelNo = nullptr;
    QLineEdit* txtFaxNo = nullptr;
    QLineEdit* txtTIN = nullptr;
    QLineEdit* txtVAT = nullptr;
    QComboBox* cboClass = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cboType = nullptr;
    QLabel* lblTerm = nullptr;
    QComboBox* cboTerm = nullptr;
    QLineEdit* txtAtc = nullptr;
    QLineEdit* txtAtcDesc = nullptr;
    QPushButton* cmdAtc = nullptr;
    QLineEdit* txtWTXRate = nullptr;
    QLineEdit* txtVATRate = nullptr;
    QLineEdit* txtInRate = nullptr;
    QCheckBox* chkActive = nullptr;
    QPushButton* cmdInventory = nullptr;
    QLabel* lblLinked = nullptr;
    QPushButton* cmdOpt_0 = nullptr;
    QPushButton* cmdOpt_1 = nullptr;
    QPushButton* cmdOption_3 = nullptr;
    QPushButton* cmdOption_0 = nullptr;
    QPushButton* cmdOption_4 = nullptr;
    QPushButton* cmdOption_1 = nullptr;
    QPushButton* cmdEditVendor = nullptr;
    QPushButton* cmdOption_2 = nullptr;
  };
  Controls ui_;
  bool asChild_ = false;
  bool readOnly_ = false;
  bool changed_ = false;
  bool adding_ = false;
  QString mode_;           // txtCode.Tag: "EDIT" or "NEW"
  qint64 rowVersion_ = 0;  // of the payee shown, when it was loaded
  int classEntries_ = 0, typeEntries_ = 0, termEntries_ = 0;  // without the extra entries of one payee
};

}  // namespace orv::masters
