#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "hospital/fees/FeeTransactions.h"
#include "hospital/fees/FeeVoucherHeader.h"
#include "payables/VoucherSave.h"
#include "platform/db/Connection.h"

// Saving and calling up a professional-fee voucher: an ordinary payables
// voucher of the doctor's payee whose journal the fees and the expense lines
// make. One transaction each; refusals raise payables::VoucherRefusal.
namespace orv::fees {

// The accounts a professional-fee voucher posts to (Program Settings).
struct FeeAccounts {
  QString payable;     // DrPayableCode
  QString tax;         // DrWTaxCode
  QString handling;    // PFHandlingCode
  QString bankCharge;  // PFBankChargeCode
  QString houseCase;   // PFHouseCaseCode
};
// The program's settings.
FeeAccounts feeAccounts();
// The settings a database holds (for a caller without the program's).
FeeAccounts feeAccountsOf(db::Connection& c);

// One line of other deductions charged to the doctor.
struct FeeExpenseLine {
  QString code;
  QString dept;
  QString description;
  Currency amount;  // a negative one stays negative; 0 gives no line
};

// What the fees pay their doctor: each fee's net (the fee less its bank
// charge, tax and handling) less its house case, which stays with the
// hospital. The window's "Net :" shows this sum.
Currency feesPayable(const QList<FeeLine>& fees);

// The voucher's amount: what the fees pay (feesPayable) less the expense
// lines of the Deductions tab (a negative line adds to it). The window shows
// it beside "Net :" and the save writes it as the payable.
Currency pfVoucherAmount(const QList<FeeLine>& ticked, const QList<FeeExpenseLine>& expenses);

struct PFVoucherEntry : FeeVoucherKeys {
  QList<FeeLine> ticked;  // the fees to put on the voucher, in list order
  QList<FeeExpenseLine> expenses;
  FeeAccounts accounts;
};

// Saves the voucher: the header (payee of the fees' "Vendor Code",
// "PROFESSIONAL FEES", payable on accounts.payable), the journal (the
// doctors' debits merged by account and account number in first-seen order;
// the tax, handling, bank-charge and house-case credits merged by account;
// one credit per expense line; the payable last), the fees released from
// the voucher unless ticked and assigned to it with their deductions, its
// expense lines and its PFVoucher row. The amount is Σ gross − Σ tax −
// Σ handling − Σ bank charge − Σ house case − Σ expenses (pfVoucherAmount).
// Refused before anything is written, naming the expense line and column:
// an expense amount past the money limit or finer than the centavo, a text
// of a line that cannot be stored; a total of the lines or a voucher amount
// past the limit, or not above zero; a fee that cannot be paid as it stands
// (database::feeHoldReason), checked under its receipt's hold, which a
// hand-entered save of that receipt takes too.
payables::SavedVoucher savePFVoucher(db::Connection& c, const PFVoucherEntry& entry);

struct LoadedPFVoucher {
  PFVoucherEntry entry;  // with every fee on the voucher in `ticked`
  database::VoucherState state;
};
// Calls a professional-fee voucher up by its internal number or, with
// `byPrinted`, its printed number; none when not on file; a voucher of
// another kind is refused.
std::optional<LoadedPFVoucher> loadPFVoucher(db::Connection& c, const QString& number, bool byPrinted,
                                             const FeeListSettings& settings);

}  // namespace orv::fees
