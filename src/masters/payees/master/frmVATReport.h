#pragma once
#include <QList>
#include <QString>

#include "masters/payees/master/VATData.h"
#include "platform/forms/Form.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace orv::masters {

// The VAT purchases of a month or a quarter: prepared by the database under
// the user's employee code, shown as the data file for the tax authority
// with the problems found in it, printed in two layouts and saved into the
// "BIR" folder of the user's documents (Latin-1, which is Windows-1252 for
// every character the file can hold).
class frmVATReport : public forms::Form {
 public:
  frmVATReport();
  // "QUARTER" asks for a quarter; anything else for a month.
  void ReportRange(const QString& v) { range_ = v; }
  // The month the month dialog proposes ("yyyyMM").
  void Period(const QString& v) { period_ = v; }
  // Asks for the month or the quarter, then shows the window modally; a
  // cancelled question shows no window. False when cancelled.
  bool Open(QWidget* parent = nullptr);
  // The folder the data file is proposed in; "" (the default) is "BIR"
  // under the user's documents folder.
  void setBaseFolder(const QString& folder) { baseFolder_ = folder; }
  // The employee code the preparation is kept under; "" (the default) is
  // the signed-in user's.
  void setEmployeeCode(const QString& code) { employeeCode_ = code; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  QString employee() const;
  void LoadData();
  void Print(const QString& file);
  void cmdDownload_Click();
  struct Controls {
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintDetails = nullptr;
    QPushButton* cmdDownload = nullptr;
    QPushButton* cmdClose = nullptr;
    QTabWidget* tabSSTab1 = nullptr;
    QPlainTextEdit* txtData = nullptr;
    QPlainTextEdit* txtProblem = nullptr;
  };
  Controls ui_;
  QString range_;
  QString period_;
  int year_ = 0;
  int quarter_ = 0;
  QDate endDate_;
  QString endDateText_;
  QString heading_;
  bool hasRegistration_ = false;
  vat::Registration registration_;
  QString data_;  // the data text, as shown and written
  QString baseFolder_;
  QString employeeCode_;
};

}  // namespace orv::masters
