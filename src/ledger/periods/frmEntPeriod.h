#pragma once
#include <QDate>
#include <QString>

#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::ledger::periods {

// "Period Selection": the one modal dialog through which the book windows
// pick a month for a closing, a change of a book's current period, the
// reopening of a book's month, the preparation of the financial reports or
// a report of one month. The option decides the fields, the month it opens
// on and what OK runs; the dialog stays open after OK (save for the current
// periods) so that the step can be run again.
class frmEntPeriod : public forms::Form {
 public:
  frmEntPeriod();
  // Shows the dialog modally for the option; always 0.
  qint16 ShowDialog(qint16 Option, qint16 SubOption, const QString& Title);

  // What the reports of the month read after OK.
  qint16 Option() const { return option_; }
  qint16 SubOption() const { return subOption_; }
  QString Entity() const;
  QString Page() const;
  bool ForTheMonth() const;
  // 0 all, 1 trade, 2 non-trade.
  int Trade() const;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  QDate startMonth() const;
  void showEntityRow(bool label, bool field, bool browse);
  void showPageRows(const QString& caption, bool pageNumber);
  void cmdOption0_Click();
  void cmdEntity_Click();
  void txtEntity_Return();
  void txtEntity_Validate(bool& cancel);
  void closeStep();
  void PostGLPeriod();
  void UpdatePrd();
  void UnPostBook();
  void tellChangedYearEnd(const QString& period);
  void ReportPreparation();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QDateEdit* dtpPeriod = nullptr;
    QLabel* lblLabel2[3] = {};
    QLineEdit* txtEntity = nullptr;
    QPushButton* cmdEntity = nullptr;
    QLineEdit* txtPage = nullptr;
    QCheckBox* chkForThePeriod = nullptr;
    QRadioButton* optTrade[3] = {};
    QFrame* fraFrame1 = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption3 = nullptr;
  } ui_;
  qint16 option_ = 0;
  qint16 subOption_ = 0;
  QString title_;
};

}  // namespace orv::ledger::periods
