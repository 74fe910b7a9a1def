#pragma once
#include "books/journal/BatchListForm.h"

namespace orv::books::journal {

// Posting and unposting of the open book's batches ("List of Vouchers" with
// a check box on each row). Post mode lists the unposted batches of every
// batch type; unpost mode the posted batches of one period. The ticked
// batches are posted or unposted together, in one transaction
// (postBatches, unpostBatches).
class frmChecklistBatch : public BatchListForm {
 public:
  frmChecklistBatch();

  // Shows the checklist modal in post mode; returns when it closes.
  void PostBatches(QWidget* parent = nullptr);
  // Shows it modal in unpost mode for the period ("yyyyMM").
  void UnpostBatches(const QString& period, QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Load_List();
  void cmdPost_Click();

  bool PostMode = true;
  QString PostPeriod;
};

}  // namespace orv::books::journal
