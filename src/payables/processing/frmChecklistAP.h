#pragma once
#include "ui/ChecklistForm.h"

namespace orv::payables {

// Posting and unposting of AP vouchers ("Post AP Vouchers" with a check box
// on each row). Post mode lists every voucher neither posted nor cancelled,
// of all periods; unpost mode the posted, uncancelled vouchers of one
// period. The ticked vouchers change together in one transaction
// (postVouchers, unpostVouchers); a voucher built from receipts carries the
// "rr" icon.
class frmChecklistAP : public ui::ChecklistForm {
 public:
  frmChecklistAP();

  // Shows the checklist modal in post mode; returns when it closes.
  void PostBatches(QWidget* parent = nullptr);
  // Shows it modal in unpost mode for the period ("yyyyMM").
  void UnpostBatches(const QString& period, QWidget* parent = nullptr);

  enum Column { apVoucher, apKey, apDate, apPayee, apAmount, apParticular, apFromRR };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Load_List();

  bool PostMode = true;
  QString UnpostPeriod;
};

}  // namespace orv::payables
