#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

#include "app/clsDocumentAmount.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv::payables {

// The advances a voucher applies: the payee's advances with what is left
// of each for this voucher; the clerk marks the ones to apply and may change
// the amount of one. It only reads; the voucher's save writes the choice.
class frmSearchAdvances : public forms::Form {
 public:
  frmSearchAdvances();

  // Shows the payee's advances for the voucher (its printed or internal
  // number, anything else a new voucher). True when the user pressed OK;
  // then `advances` holds the marked rows in the list's order. Otherwise
  // `advances` stays as it was.
  bool ShowDialog(const QString& VendorID, const QString& Payee, const QString& Voucher,
                  QList<app::clsDocumentAmount>& advances);

  // The grid's columns.
  enum Column {
    colMark, colCVNo, colDisplayCVNo, colCVDate, colBlank, colAmount, colBalance, colApplied, colNewBalance,
    colAcct, colParticulars, kColumns
  };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  struct Advance {
    QString cvNo;
    QString displayCVNo;
    QDate cvDate;
    Currency amount;
    Currency balance;  // what is left for this voucher
    bool hasApplied = false;
    Currency applied;
    bool marked = false;
    QString particulars;
  };

  void InitGrid();
  void LoadAdvancesToApply();
  void showRow(int row);
  void grdDispWindow_Click(int row, int column);
  void ItemCheck(int row);
  void Recompute();
  void cmdChangeAmount_Click();
  void cmdSelect_Click();
  int currentAdvance() const;  // -1 on the blank row or none

  struct Controls {
    QLabel* lblSupplier = nullptr;
    QLabel* lblSTitle = nullptr;
    QGroupBox* fraDispWinFrame = nullptr;
    QTableWidget* grdDispWindow = nullptr;
    QLabel* lblAmount = nullptr;
    QLineEdit* txtAmount = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdChangeAmount = nullptr;
  };
  Controls ui_;

  QString vendorID_;
  QString payee_;
  QString voucher_;
  QString account_;
  QVector<Advance> rows_;
  bool ok_ = false;
  QList<app::clsDocumentAmount> chosen_;
};

}  // namespace orv::payables
