#pragma once
#include <QHash>
#include <QString>

#include "disbursements/CheckVouchers.h"
#include "platform/forms/Form.h"

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace orv::disbursements {

// "Pending Check Vouchers": every check voucher that is neither posted nor
// cancelled, of all periods. "&New" starts a voucher of one of three kinds,
// "&Edit" (or a double click) opens the chosen one; the list is read again
// after every visit to the entry form. Each row carries its CV number in a
// hidden "Key" column ("K" and the number): the shown number may be the
// printed one, which two vouchers can share.
class frmListCDB : public forms::Form {
 public:
  frmListCDB();

  // The hidden key of the selected row; "" when none is selected.
  QString GetKey() const;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Load_List();
  void EditItem();
  void lvwList_ColumnClick(int column);
  void startNew(void (*open)(QWidget*));

  struct Controls {
    QTreeWidget* lvwList = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;
    QMenu* mnuNew = nullptr;
    QAction* mnuNewPayAP = nullptr;
    QAction* mnuNewVariousDr = nullptr;
    QAction* mnuNewPayDirect = nullptr;
  } ui_;

  QHash<QString, clsCDB> ListedVouchers;
  int sortColumn_ = -1;
  bool descending_ = true;  // the first click sorts ascending
};

}  // namespace orv::disbursements
