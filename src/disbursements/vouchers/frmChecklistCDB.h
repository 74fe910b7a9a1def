#pragma once
#include "disbursements/vouchers/CDBListForm.h"

namespace orv::disbursements {

// Posting and unposting of check vouchers ("Post Check Vouchers" with a check
// box on each row). Post mode lists every voucher neither posted nor
// cancelled, of all periods; unpost mode the posted, uncancelled vouchers
// of one period. The ticked vouchers are posted or unposted together, in
// one transaction (postCheckVouchers, unpostCheckVouchers). A double click
// opens the voucher in the entry form, then the list is read again.
class frmChecklistCDB : public CDBListForm {
 public:
  frmChecklistCDB();

  // Shows the checklist modal in post mode; returns when it closes.
  void PostBatches(QWidget* parent = nullptr);
  // Shows it modal in unpost mode for the period ("yyyyMM").
  void UnpostBatches(const QString& period, QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Load_List();
  void EditItem();

  bool PostMode = true;
  QString UnpostPeriod;
};

}  // namespace orv::disbursements
