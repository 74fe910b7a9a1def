#pragma once
#include <QDate>
#include <QString>

#include "platform/forms/Form.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::ledger::periods {

// "Name of Report": the book windows' reports over a range of whole months
// (the AP voucher register, invoices and fixed assets, the CD check register
// by payee and the withholding alphalist, the departmental expenses, the
// account detail). The user picks the starting and ending months and, for
// some reports, a payee or an account and "All" or "W/ Balance"; OK prints
// the option's report and the dialog stays open for another range. It
// writes nothing.
class frmRepPrd : public forms::Form {
 public:
  frmRepPrd();
  // Shows the dialog modally for the option; the title is not used. Always 0.
  qint16 ShowDialog(qint16 Option, qint16 SubOption, const QString& Title);

  // The range of the last OK ("yyyyMM"; the first and the last day).
  QString StartPeriod() const { return startPeriod_; }
  QString EndPeriod() const { return endPeriod_; }
  QDate StartDate() const { return startDate_; }
  QDate EndDate() const { return endDate_; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void showEntityRow(bool shown);
  void txtEntity_Validate(bool& cancel);
  void cmdEntity_Click();
  void cmdOK_Click();
  QString rangeText(const QString& format) const;
  void printByPosition(const QString& file, const QVariantList& values, const QString& caption);
  void rptAPVRegVendor(const QString& vendorCode);

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QGroupBox* fraPeriod = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QLabel* lblRep = nullptr;
    QLineEdit* txtEntity = nullptr;
    QPushButton* cmdEntity = nullptr;
    QGroupBox* fraAll = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optBalance = nullptr;
    QPushButton* cmdOption[4] = {};
  } ui_;
  qint16 option_ = 0;
  qint16 subOption_ = 0;
  QString startPeriod_, endPeriod_;
  QDate startDate_, endDate_;
};

}  // namespace orv::ledger::periods
