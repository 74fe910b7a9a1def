#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/forms/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::bank {

// "Cleared Checks Data Entry": the bank transactions of an account other than
// checks, not cleared or cleared from the clearing date on, each with a tick
// for "cleared on the clearing date". A child window of the frame, shown
// without waiting. The list loads when the window opens and when ShowDialog
// brings another date or account (asking first over unsaved ticks); "&Save"
// writes only the changes, in one transaction, and is refused, the list
// reloaded, when another user cleared one of them since it was loaded.
class frmChkClear_2 : public forms::Form {
 public:
  frmChkClear_2() : Form(QStringLiteral("frmChkClear_2")) {}

  // The date ("yyyy-MM-dd") and the GL cash account; always false.
  bool ShowDialog(const QString& date, const QString& account);

  enum Column { colTick, colParticular, colDocDate, colDocNo, colOutflow, colInflow, colCleared, colSource,
                colDocument, colSeqNo, colBankID };

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void LoadOrders();
  bool Unsaved() const;
  bool AskCancel();
  void lvwChecks_ItemChanged(QTreeWidgetItem* item, int column);
  void cmdSave_Click();
  void cmdCancel_Click();

  struct Controls {
    QDateEdit* dtpPeriodDate = nullptr;
    QLineEdit* txtBank = nullptr;
    QTabWidget* sstabRecon = nullptr;
    QTreeWidget* lvwChecks = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
  };
  Controls ui_;
  QDate date_;
  QString account_;
  bool filling_ = false;
  bool leaving_ = false;  // saved or cancelled: the window closes without asking
};

}  // namespace orv::bank
