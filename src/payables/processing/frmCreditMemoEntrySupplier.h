#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "payables/processing/CreditMemoForms.h"
#include "payables/processing/ReturnMemo.h"
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}
namespace orv::processing {

// The supplier credit memo, "Data Entry" / "Credit Memo", opened by the
// returns list for one return (RecordNumber, TransType "NEW"): it fills
// itself from the return, the clerk completes or corrects it, and "&Save"
// hands it to saveCreditMemo, which writes the memo and stamps the return
// and its free-goods companion in one transaction, then closes the form.
// A return credited meanwhile or gone is told and the form does not open.
// With another mode it shows the memo in the number box, read only.
class frmCreditMemoEntrySupplier : public forms::Form {
 public:
  frmCreditMemoEntrySupplier();

  QString RecordNumber;
  QString TransType;
  // The memo shown when TransType is not "NEW".
  QString MemoNumber;

  // Shows the form modally for the return or memo set above; answers
  // whether it opened (a stale return is told and nothing opens).
  bool ShowFor(QWidget* parent);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void InitGridInvoice();
  void InitGrdAccounts();
  void InitTerms();
  void InitAPType();
  void SetTerm(const QString& termsID);
  void SetType(qint16 code);
  void Clear_Values();
  void LoadRR();
  void LoadVoucher();
  void showLines(const QList<CreditMemoLine>& lines, const QString& mark = QString());
  void showDocument(const CreditMemoDocument& d, bool amounts);
  void UpdateAccountEntries();
  void DisplayDebitCredit();

  void dtpInvDate_Validate(bool& cancel);
  void txtVendorID_Validate(bool& cancel);
  void cboTerms_Validate();
  void dtpDueDate_Validate(bool& cancel);
  void grdAccounts_FocusEntry();
  void grdAccounts_ValidateEntry(bool& cancel);
  void cmdOption0_Click();
  void cmdOption1_Click();
  void cmdOption3_Click();
  bool checkMemo();
  CreditMemoEntry entryFromForm() const;

  struct Controls : MemoWindowControls {
    forms::FocusValidation* validation = nullptr;
    QLineEdit* txtDebits = nullptr;
    QLineEdit* txtCredits = nullptr;
    QLineEdit* txtDifference = nullptr;
    QPushButton* cmdOption3 = nullptr;
  };
  Controls ui_;

  struct TypeEntry {
    qint16 Code = 0;
    QString Description;
  };
  QList<TypeEntry> APTypeList;
  QStringList TermsIDs, TermsDays;
  std::optional<ReturnMemo> memo_;  // the return as loaded
  QString preview_;
  QString refusal_;  // why the return could not be loaded
};

}  // namespace orv::processing
