#pragma once
#include <QString>
#include <functional>

#include "payables/CreditRelinkHook.h"
#include "platform/forms/Form.h"

class QTableWidget;
class QToolBar;
class QToolButton;

namespace orv::payables {

// The open payments and payee credits on the payables account; a
// double-click opens the check voucher of the line for relinking, and a
// saved relinking reloads the list. It writes nothing itself.
class frmApplyCreditsList : public forms::Form {
 public:
  frmApplyCreditsList();

  // Only Company has an effect: it is the window's caption.
  void Period(const QString& v) { (void)v; }
  void VendorID(const QString& v) { vendorID_ = v; }
  void Company(const QString& v) { company_ = v; }

  enum Column { colLineID, colSource, colDocument, colCheck, colDate, colParticulars, colDebit, colCredit, kColumns };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void LoadList();
  void lvwList_DblClick();
  void ShowVerify(const QString& source, const QString& document);

  struct Controls {
    QToolBar* Toolbar1 = nullptr;
    QToolButton* cmdPrint = nullptr;
    QTableWidget* lvwList = nullptr;
  };
  Controls ui_;
  QString vendorID_;
  QString company_;
};

}  // namespace orv::payables
