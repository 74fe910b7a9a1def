#pragma once
#include <QList>
#include <QString>

#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orv::disbursements {

// "List of Posted Checks": the outstanding checks of a bank ("NEW") or those
// already voided or staled ("EDIT"), six-month-old ones marked stale; a row
// is voided, linked to an existing JV batch or staled through frmCheckStale;
// in "EDIT" its void or stale is taken back ("&Unvoid").
// The rows keep the bank they were loaded for: another bank empties the
// list until "&Load".
class frmListStaledChecks : public forms::Form {
 public:
  frmListStaledChecks() : Form(QStringLiteral("frmListStaledChecks")) {}

  // Keeps the mode for the next load and shows the window beside the
  // caller; always false.
  bool ShowDialog(const QString& mode, QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void LoadBankAccounts();
  void LoadOrders();
  void emptyList();
  void lvwChecks_Click();
  void txtSearch_Change();
  void SaveRoutine(const QString& mode, const QString& batch);
  QString SearchJVByCode(int bank, qint64 checkID);
  void cmdLink_Click();
  void cmdStale_Click();
  void TakeBack();
  void applyMode();

  struct Controls {
    QComboBox* cmbAccount = nullptr;
    QPushButton *cmdLoad = nullptr, *cmdSave = nullptr, *cmdLink = nullptr, *cmdStale = nullptr,
                *cmdCancel = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lvwChecks = nullptr;
  };
  Controls ui_;
  QString mode_ = QStringLiteral("NEW");
  QList<int> bankCodes_;
  int loadedBank_ = -1;  // the bank of the rows shown; -1 none
  QString loadedBankName_;
};

}  // namespace orv::disbursements
