#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "disbursements/CheckVoucherSave.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Debit memos: a disbursement taken straight from a bank account, without a
// check, paying payables of one payee. Stored like a check voucher without a
// check: a CDB row numbered "DM" and six digits, its links (APCDB), journal
// (CDBDT), supplier documents (INVOICE, Source 'CD') and withholding (WTAX).
// The save and the load run one transaction each on the connection given;
// nothing here shows anything (refusals are CheckVoucherRefusal, failures
// AppError).
namespace orv::disbursements {

// One journal line; seqNo is its row in the entry (gaps kept).
struct DebitMemoLine {
  qint16 seqNo = 0;
  QString code;
  QString dept;
  QString description;
  Currency debit;
  Currency credit;
};

// One supplier document; seqNo is its row in the entry.
struct DebitMemoInvoice {
  qint16 seqNo = 0;
  QString invoice;  // cut to 40 characters when written
  QString rr;
  QString po;
  QDate invDate;  // none: Null
  Currency amount;
};

// One withholding row; rowId is its row in the entry. Rates in percent.
struct DebitMemoWTax {
  qint16 rowId = 0;
  QString vendorID;  // the row's payee as shown; the row is stored under the memo's
  QString payee;
  Currency gross;
  Currency rate;
  Currency withheld;
  Currency vatRate;
  Currency vat;
  Currency inRate;
  Currency incentives;
};

struct DebitMemoEntry {
  QString dmNo;           // the stored number; empty for a new memo
  qint64 rowVersion = 0;  // the header's version when it was loaded
  QDate date;
  QString vendorID;
  QString payee;
  QString particular;
  Currency amount;
  QString userCode;
  qint16 bankID = 0;
  QString bankAccount;  // the bank's cash account, credited by the bank line
  QList<CheckVoucherPayment> payments;  // account: the trade or the non-trade payables account
  QList<DebitMemoLine> lines;
  QList<DebitMemoInvoice> invoices;
  QList<DebitMemoWTax> wtax;
};

// The refusal of a number that is not a debit memo.
extern const QString kNotADebitMemo;

// Saves the memo in one transaction. A text holding a character that cannot
// be stored is refused first, naming its field ("Payee holds a character
// that cannot be stored."). Then the locks, in the order every
// save of the book takes them: the counters, the stored memo (an edit:
// refused when it changed since it was loaded, or may no longer change),
// the vouchers paid in voucher order. A new memo then draws its number
// (fn_NewDMNum; a number on file is refused, never replaced). Then the
// header, the links, the journal, the supplier documents and the
// withholding replace what was stored, and a new memo moves SYS.DEBITMEMO
// forward. What was written must balance, its lines on each payables
// account equal the links on that account, and the bank line equal the
// memo amount. Returns the memo's number.
QString saveDebitMemo(db::Connection& c, const DebitMemoEntry& entry);

// A stored memo as the entry shows it; `refusal` says why it may not be
// opened (empty when it may): not a memo, posted, cancelled.
struct LoadedDebitMemo {
  DebitMemoEntry entry;
  QString bankName;
  QString refusal;
};
std::optional<LoadedDebitMemo> loadDebitMemo(db::Connection& c, const QString& dmNo);

// The demo's pending memo of the month (a step of the demo hospital).
void fillDemoDebitMemo(db::Connection& c, const QDate& today);

// --- The entry's arithmetic, free of any window ---

// What showing a tab of the entry does (the tab asked: 0 vouchers, 1 tax,
// 2 invoices, 3 journal).
enum class DebitMemoTab {
  BackToVouchers,   // no payee yet
  RefreshTotals,    // a loaded memo: only the debit and credit totals
  Nothing,          // the vouchers tab while it is held back
  ToJournal,        // the vouchers tab of an entry without vouchers
  FocusVouchers,    // the vouchers tab
  AmountTooLarge,   // "Amount to Pay should not be greater than APV Balance!", back to the vouchers
  BuildJournal,     // the journal tab: totals, then the lines generated
  ProposeTax,       // the tax tab
  ProposeInvoice,   // the invoice tab
};
struct DebitMemoTabState {
  QString transType;
  bool hasPayee = false;
  bool suppressVoucherTab = false;
  Currency lastAmountToPay;
  Currency lastAPVBalance;
  int voucherRows = 2;  // the vouchers grid's Rows (header included)
  int tab = 0;
};
DebitMemoTab debitMemoTabAction(const DebitMemoTabState& s);

// A withholding row worked out from its base and rates (percent): the VAT
// taken out of the gross, the tax on what is left, and the incentives on
// the gross, each to the centavo with halves to the even centavo.
void computeDebitMemoWTax(DebitMemoWTax& row);

// The journal a new memo's "Account Entries" tab generates: the trade and
// the non-trade payables, then those of the vouchers on other payables
// accounts (a negative total on the credit side), the tax withheld, the
// bank. Lines on other accounts in `current` are kept after
// them; generated accounts' old lines are replaced.
struct DebitMemoJournalInput {
  QString apAcct, apNonTrade, wtaxAcct, bankAcct;
  Currency trade, nonTrade, withheld, amount;
  QList<std::pair<QString, Currency>> otherPayables;  // account, what its vouchers are paid
};
QList<DebitMemoLine> debitMemoJournal(const DebitMemoJournalInput& in, const QList<DebitMemoLine>& current);

}  // namespace orv::disbursements
