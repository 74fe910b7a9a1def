#pragma once
#include <QList>
#include <QString>

#include "payables/processing/CreditMemoForms.h"
#include "payables/processing/CreditMemoSave.h"
#include "platform/forms/Form.h"


namespace orv::forms {
class FocusValidation;
}
namespace orv::processing {

// The manual credit memo, "Data Entry" / "Credit Memo": what the clerk
// leaves in the "CM No." box decides whether a memo is new or loaded for
// editing. "&Save" checks the memo and hands it to saveCreditMemo, which
// writes it in one transaction; the number shown for a new memo is only a
// proposal, drawn again when the memo is saved. A refused or failed save
// keeps the entry on the form.
class frmCreditMemoEntry : public forms::Form {
 public:
  frmCreditMemoEntry();

  struct TermsEntry {
    QString TermsID;
    QString Terms;
    QString NoDays;
  };
  struct APTypeEntry {
    qint16 Code = 0;
    QString Description;
  };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Clear_Values();
  void InitTerms();
  void InitAPType();
  void InitGrdAccounts();
  void InitGridInvoice();
  void SetTerm(const QString& termsID);
  void SetType(qint16 code);
  void DisplayTotInvoice();
  void proposeNext();

  void txtVoucher_Validate(bool& cancel);
  void txtReference_Validate(bool& cancel);
  void txtAmount_Validate(bool& cancel);
  void txtVendorID_Validate(bool& cancel);
  void cmdVendID_Click();
  void dtpInvDate_Validate(bool& cancel);
  void cboTerms_Validate();
  void dtpDueDate_Validate(bool& cancel);
  void grdAccounts_FocusEntry();
  void grdAccounts_ValidateEntry(bool& cancel);
  void grdInvoice_ValidateEntry(bool& cancel);
  void grdInvoice_AfterValidate();

  void cmdOption0_Click();
  bool checkMemo();
  CreditMemoEntry entryFromForm() const;

  struct Controls : MemoWindowControls {
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;

  QString EntryMode;  // "", "NEW" or "EDIT"
  QList<TermsEntry> TermsList;
  QList<APTypeEntry> APTypeList;
  QString preview_;          // the number proposed in the box
  qint64 rowVersion_ = 0;    // the loaded memo's version
  QString loaded_;           // the number of the memo loaded for editing
};

}  // namespace orv::processing
