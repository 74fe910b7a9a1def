#pragma once
#include "books/journal/BatchListForm.h"

class QPushButton;

namespace orv::books::journal {

// The open book's unposted batches ("List of Vouchers"), shown modal by the
// book window: New starts a batch in the batch entry form, Edit opens the
// highlighted one; the list loads again when the entry form closes.
class frmListBatch : public BatchListForm {
 public:
  frmListBatch();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Load_List();
  void cmdNew_Click();
  void cmdEdit_Click();

  struct Controls {
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::books::journal
