#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace orv::ui::dialogs {

// One report date ("yyyy-MM-dd") and a bank. The picker opens on today and
// the bank box empty; OK needs a bank chosen in this showing.
class frmSelectDateBank : public SelectionDialog {
 public:
  frmSelectDateBank() : SelectionDialog(QStringLiteral("frmSelectDateBank")) {}
  bool ShowDialog(QString& ReportDate, qint16& BankID, QString& BankName, QString& AccountCode);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  struct Controls {
    QDateEdit* dtpReportDate = nullptr;
    QLineEdit* txtBank = nullptr;
    QPushButton* cmdCashInBank = nullptr;
    OptionButtons cmdOption;
  } ui_;
  QString reportDate_;
};

// A start and an end date ("yyyy-MM-dd", in any order) and a bank, handed
// back by its code (ShowDialog) or its cash account (ShowDialogCode).
class frmSelectDateRangeBank : public SelectionDialog {
 public:
  frmSelectDateRangeBank() : SelectionDialog(QStringLiteral("frmSelectDateRangeBank")) {}
  bool ShowDialog(QString& StartDate, QString& EndDate, qint16& BankID);
  bool ShowDialogCode(QString& StartDate, QString& EndDate, QString& AccountCode);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  bool show(QString& StartDate, QString& EndDate);
  void cmdOK_Click();
  struct Controls {
    QDateEdit* dtpReportDateStart = nullptr;
    QDateEdit* dtpReportDateEnd = nullptr;
    QLineEdit* txtBank = nullptr;
    QPushButton* cmdCashInBank = nullptr;
    OptionButtons cmdOption;
  } ui_;
  QString startDate_, endDate_;
};

// A month ("yyyyMM") and a bank; the bank box has the focus on opening.
class frmSelectPeriodBank : public SelectionDialog {
 public:
  frmSelectPeriodBank() : SelectionDialog(QStringLiteral("frmSelectPeriodBank")) {}
  bool ShowDialog(QString& Period, QString& AccountCode, qint16& BankID);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  struct Controls {
    QLineEdit* txtBank = nullptr;
    QPushButton* cmdCashInBank = nullptr;
    QDateEdit* dtpReportDate = nullptr;
    OptionButtons cmdOption;
  } ui_;
  QString period_;
};

}  // namespace orv::ui::dialogs
