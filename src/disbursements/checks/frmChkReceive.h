#pragma once
#include <QDate>
#include <QString>

#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orv::disbursements {

// "Receive Checks from Accounting": the cashier loads the checks of a bank
// offered for the receive date, ticks those received and saves the marks.
// Save and "Chk&List" use the bank and date of the last "&Load"; choosing another bank
// empties the list until the next load.
class frmChkReceive : public forms::Form {
 public:
  frmChkReceive() : Form(QStringLiteral("frmChkReceive")) {}

  // "yyyy-MM-dd", set before the form is shown.
  void ReceiveDate(const QString& date) { receiveDate_ = date; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void LoadBankAccounts();
  void LoadOrders();
  void txtSearch_Change();
  void cmdSave_Click();
  void cmdList_Click();
  void cmdCancel_Click();
  void emptyList();
  QString tickState() const;

  struct Controls {
    QComboBox* cmbAccount = nullptr;
    QPushButton *cmdLoad = nullptr, *cmdList = nullptr, *cmdSave = nullptr, *cmdCancel = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lvwChecks = nullptr;
  };
  Controls ui_;
  QString receiveDate_;
  QList<int> bankCodes_;
  int loadedBank_ = -1;  // the bank of the last load; -1 none
  QString loadedTicks_;  // tickState() as loaded
  QDate loadedDate_;
  QString loadedBankName_;
  bool sortAscending_ = true;
};

}  // namespace orv::disbursements
