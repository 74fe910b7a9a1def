#pragma once
#include <QDate>
#include <QString>

#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace orv::hospital::upload {

// The hospital upload window ("Hospital Links - from Hospital System"): an
// accountant picks an upload kind and a day (or, with Batch Posting, a range
// of days), retrieves the day's lines from the hospital system, sees them
// with their totals and missing codes, and posts the day into its book.
// Shown modally over the whole main window.
class frmDataImport : public forms::Form {
 public:
  frmDataImport();

  // Runs the extraction of the chosen kind for a day; in a single-day run it
  // loads the grid and totals and sets dataFound. False when it was ended:
  // an error (shown in the "Application Error" box) or No to one of its
  // questions.
  bool IsExtractData(short mode, const QString& dateText, bool& dataFound);
  void Initialize_Grids();
  void Initialize_Details();
  // The totals of the grid's debit and credit columns (3 and 4): a cell
  // holding a number is rewritten in the regional format and counted, any
  // other text counts 0 and stays; Difference = debit − credit.
  void ComputeGrandTotal();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  class Events;
  struct Controls {
    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbParameters = nullptr;
    QCheckBox* chkBatchPosting = nullptr;
    QLabel* lblReportDate1 = nullptr;
    QDateEdit* dtpReportDate1 = nullptr;
    QLabel* lblReportDate2 = nullptr;
    QDateEdit* dtpReportDate2 = nullptr;
    QGroupBox* stabData = nullptr;
    QTableWidget* mshList_1 = nullptr;
    QLabel* Label1_1 = nullptr;
    QLineEdit* txtDebit = nullptr;
    QLineEdit* txtCredit = nullptr;
    QLabel* Label1_2 = nullptr;
    QLineEdit* txtDifference = nullptr;
    QPushButton* cmdCheck = nullptr;
    QPushButton* cmdCheckIncomplete = nullptr;
    QPushButton* cmdUpload[5] = {};
    QLabel* lblStatus = nullptr;
    QMenu* mnuCollection = nullptr;
    QMenu* mnuRevenue = nullptr;
  };

  void Form_Activate();
  void Form_Resize();
  void ResizeControls(const QString& name, int designWidth, int designHeight);
  void cmbParameters_Click();
  void chkBatchPosting_Click();
  void dtpReportDate1_Change();
  void cmdUpload_0_Click();
  void cmdUpload_1_Click();
  void cmdCheck_Click();
  void cmdCheckIncomplete_Click();
  // Printing what a retrieval extracted: Print the kind's journal entry,
  // Print Details its detailed listing (collections and revenue through a
  // pop-up menu of two layouts each).
  void cmdUpload_3_Click();
  void cmdUpload_4_Click();
  void mnuCollectionReceipt_Click();
  void mnuCollectionAccount_Click();
  void mnuRevenuePatient_Click();
  void mnuRevenueAccount_Click();
  // The selected entry's list text, "0" without a selection.
  QString listTextOrZero() const;
  // A detailed layout of the five values kind, date, company, title, mode.
  void printDetailByKind(const QString& file, bool groupTree);
  void fitKindList();
  // Fills the grid and totals with the staged lines of the day (the kind's
  // grid query); no line: the message, totals 0.00, the grid as it was.
  void LoadDayLines(const QString& dateText, bool& dataFound);
  void ShowRetrievedDay();
  void StopAtMissingCodes(const QDate& day);
  void SinglePosting();
  bool BatchPosting();
  bool IsEnablePostToBook();
  // Posts a day; false when it was refused or failed (the reason shown).
  bool SaveBook(const QString& dateText, short& mode);
  bool IsPosted(const QString& dateText);
  void ClearForm();
  void EnablePrintDetails();
  bool batchRun() const;
  QDate reportDay() const;

  Controls ui_;
  int UploadKind = 0;
  QString ReportDateText;
  QString KindTitle;
  short UploadMode = 0;
  QString UploadQuery;
  bool missingCodeRefusal_ = false;  // the last SaveBook was refused for a missing code
  QString refusal_;                  // the text of the last SaveBook's refusal
  QString missingNote_;              // what the last missing-code check found
};

}  // namespace orv::hospital::upload
