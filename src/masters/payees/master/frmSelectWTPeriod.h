#pragma once
#include "platform/forms/Form.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace orv::masters {

// The withholding-tax report of one month and one rate: the rate picks one
// of five layouts (1, 2, 10 and 15 % have their own). Opens on the AP book's
// month and stays open after each report.
class frmSelectWTPeriod : public forms::Form {
 public:
  frmSelectWTPeriod();
  // Fills the combo with the distinct rates of the tax codes, as exact
  // decimals ("1", "2.5"), lowest first.
  void LoadLocation(QComboBox& cbo);

  // The layout and viewer caption of a rate typed or chosen ("1.00" → the
  // purchases layout; anything else → "APWTaxRep.rpt").
  struct Layout {
    QString file;
    QString caption;
  };
  static Layout layoutOf(const QString& rateText);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  struct Controls {
    QDateEdit* dtpPeriod = nullptr;
    QComboBox* cboRate = nullptr;
    QPushButton* cmdOption_0 = nullptr;
    QPushButton* cmdOption_1 = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::masters
