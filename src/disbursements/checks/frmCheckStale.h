#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::ui {
class ctlGrid;
}
namespace orv::forms {
class FocusValidation;
}

namespace orv::disbursements {

// "Void Check" / "Stale Check": an outstanding check, with its release
// information and the journal lines of the adjusting document. A void
// writes a JV batch reversing the check voucher (mode "NEW") or links the
// check to an existing batch ("LINK"); a stale writes a payables voucher to
// the payee. Post hands the whole of it to voidCheck or staleCheck (one
// transaction) and tells their refusals; the window then stays open.
class frmCheckStale : public forms::Form {
 public:
  frmCheckStale() : Form(QStringLiteral("frmCheckStale")) {}

  // 1 when Post saved; 2 otherwise (Exit or the close box).
  int ShowVoidDialog(const QString& batch, qint64 checkID, const QString& checkNo, int bankID, const QString& bankName,
                     const QString& mode, QWidget* parent = nullptr);
  int ShowStaleDialog(qint64 checkID, const QString& checkNo, int bankID, const QString& bankName,
                      QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  int showFor(QWidget* parent);
  void Clear_Values();
  void InitGrdAccounts();
  void LoadCheckInfo();
  void fillGrid(const QList<QStringList>& lines);
  void RefreshGridVoid();
  void RefreshGridStale();
  void cmdPost_Click();
  void cmdVendID_Click();
  void txtVendorID_Validate(bool& cancel);

  struct Controls {
    QLabel *lblBatchNum = nullptr, *lblDR = nullptr, *lblCR = nullptr;
    QDateEdit* dtpBatchDate = nullptr;
    QLineEdit *txtAccount1 = nullptr, *txtBankDesc = nullptr, *txtCheckNum1 = nullptr, *txtParticular = nullptr,
              *txtPayee = nullptr, *txtDate = nullptr, *txtAmount = nullptr, *txtAPVNo = nullptr,
              *txtCVNO = nullptr, *txtStatus = nullptr, *txtVendorID = nullptr, *txtVendor = nullptr,
              *txtORNo = nullptr, *txtORDate = nullptr, *txtReceivedby = nullptr, *txtCleared = nullptr;
    QPushButton *cmdVendID = nullptr, *cmdPost = nullptr, *cmdExit = nullptr, *cmdCancelPost = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  // Set by the opening functions before the window loads.
  QString batch_, checkNo_, bankName_, mode_;
  qint64 checkID_ = 0;
  int bankID_ = 0;
  bool stale_ = false;
  int result_ = 2;
};

}  // namespace orv::disbursements
