#pragma once
// What the two credit memo windows share: the save's checks in their order
// and the save itself with its refusals told.
#include <QString>
#include <optional>

#include "payables/processing/CreditMemoSave.h"
#include "platform/runtime/Currency.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace orv::ui {
class ctlGrid;
}

namespace orv::processing {

// The controls both memo windows have, by their names.
struct MemoWindowControls {
  QLabel* lblTransType = nullptr;
  QLineEdit* txtVoucher = nullptr;
  QLineEdit* txtReference = nullptr;
  QDateEdit* dtpInvDate = nullptr;
  QLineEdit* txtAmount = nullptr;
  QLineEdit* txtVendorID = nullptr;
  QPushButton* cmdVendID = nullptr;
  QPlainTextEdit* txtDescription = nullptr;
  QComboBox* cboType = nullptr;
  QComboBox* cboTerms = nullptr;
  QDateEdit* dtpDueDate = nullptr;
  QLineEdit* txtPayee = nullptr;
  QTabWidget* tabVoucher = nullptr;
  ui::ctlGrid* grdInvoice = nullptr;
  QLabel* lblTotInvoice = nullptr;
  ui::ctlGrid* grdAccounts = nullptr;
  QPushButton* cmdOption0 = nullptr;
  QPushButton* cmdOption1 = nullptr;
  QPushButton* cmdOption2 = nullptr;
};

// Where a window adds its own parts to the shared layout.
struct MemoWindowLayout {
  QVBoxLayout* left = nullptr;     // under the tab strip
  QVBoxLayout* buttons = nullptr;  // the button column, "&Save" first
  QAction* mnuAccount = nullptr;
  QAction* mnuVendors = nullptr;
};

// Builds the window "Data Entry" with its "&Tools" menu, the "Credit Memo"
// banner, the fields in tab order (Enter moves on), the "References" and
// "Account Entries" tabs and "&Save", `extraButton` when given, "&Ignore"
// and "&Close".
MemoWindowLayout buildMemoWindow(QWidget* w, MemoWindowControls& ui, QPushButton* extraButton = nullptr);

// Field checks both windows make when a field is left; each tells its
// refusal and answers true when the field must keep the focus.
// The memo date in a closed AP month.
bool memoDateRefused(const MemoWindowControls& ui);
// A due date before the memo date.
bool memoDueDateRefused(const MemoWindowControls& ui);
// Entering the debit cell of a line on the payables account offers the
// memo amount.
void offerMemoAmount(const MemoWindowControls& ui, qint16 codeCol, qint16 debitCol);

// A code box (number, payee code, reference): capitals, and no apostrophe
// (typed or pasted).
void memoCodeField(QLineEdit* box);
// F10 in the payee code box opens the payee file, under the form's name.
void memoVendorF10(QLineEdit* box, const QString& formName);

// Where a window keeps the invoice grid's number, date and amount.
struct MemoInvoiceColumns {
  qint16 invoice = 1;
  qint16 date = 4;
  qint16 amount = 5;
};
// The invoice number being left: a numeric one another voucher of the
// payee already lists ("Invoice number was already used by APV …"), or any
// other of more than 25 characters ("Please limit length to 25 chars."), is
// told; answers true when the cell must keep the focus.
bool memoInvoiceNumberRefused(const MemoWindowControls& ui, const QString& text);
// After an invoice cell is accepted: an empty date of a row whose number
// was just typed gets the memo date; then the total.
void memoInvoiceAccepted(const MemoWindowControls& ui, const MemoInvoiceColumns& cols);
// The sum of the amounts of the rows that have a number, under the grid
// and as the memo amount.
void displayMemoInvoiceTotal(const MemoWindowControls& ui, const MemoInvoiceColumns& cols);

// The fields the checks read.
struct MemoFormFields {
  QString number;     // the number box, trimmed
  QString firstCode;  // the account of the first line, trimmed
  QString vendorID;   // trimmed
  int typeIndex = 0;  // 0: the blank item
  int termsIndex = 0;
  Currency debits, credits;  // every line, with or without an account
};

// A refused check: its message, whether it is told as information, and
// where the focus goes.
struct MemoFormRefusal {
  enum Focus { Stay, Accounts, Vendor };
  QString text;
  bool notice = false;
  Focus focus = Stay;
};

// The first check the fields fail, in the order the clerk is told.
std::optional<MemoFormRefusal> memoFormRefusal(const MemoFormFields& f);

// Reads the check's fields from the window (the accounts grid's columns
// given) and runs the checks; a refusal is told and the focus goes where it
// says. Answers whether every check passed.
bool checkMemoWindow(const MemoWindowControls& ui, qint16 codeCol, qint16 debitCol, qint16 creditCol);

// Saves the memo through saveCreditMemo under the form's error handling;
// a refusal is told. Answers the number stored, or none.
std::optional<QString> saveMemoFromForm(const QString& formName, const CreditMemoEntry& entry);

}  // namespace orv::processing
