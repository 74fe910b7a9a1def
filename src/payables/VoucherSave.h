#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "app/clsDocumentAmount.h"
#include "payables/data/Payables.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Saving and loading a payables voucher: one transaction each, on the
// connection given (the entry form passes the program's; the tests also
// another user's). Nothing here shows anything: a refusal is thrown for the
// caller to tell.
namespace orv::payables {

// A refusal the user is told about: nothing was written, no number taken.
// `notice` marks the ones told as information rather than as a warning.
struct VoucherRefusal {
  QString text;
  bool notice = false;
};

// One journal line of the voucher (not its payables line).
struct VoucherAccountLine {
  QString code;  // lines without an account are skipped
  QString dept;
  QString description;
  Currency debit;
  Currency credit;
  qint16 seqNo = 0;  // its place in the entry (kept, gaps too); 0: numbered in order
};

// One supplier document of the voucher, with its VAT and withholding.
struct VoucherInvoiceLine {
  qint16 seqNo = 0;  // its place in the entry; lines without an amount are skipped
  QString invoice;   // up to 40 characters are stored
  QString rr;
  QString po;
  QDate invDate;
  QString taxCode;
  QString taxDescription;  // as loaded; not saved
  Currency amount;
  Currency amountVAT;
  std::optional<Currency> vatRate;  // percent; none stored as 0
  std::optional<Currency> taxRate;  // percent withheld; none stored as 0
  Currency withheld;
  // A voucher built from purchase documents also keeps these.
  QString recordNumber, fgRecordNumber;  // the receipts; Null unless digits
  Currency fgAmount, amountDiscount, amountDiscountRR, amountRR;
  QString sourceType;  // "IN" receipts, "FA" deliveries
  QString classificationID, debitAcct, debitDept;
};

// What the entry form holds of a voucher.
struct VoucherEntry {
  QString voucher;        // the internal number; empty for a new voucher
  qint64 rowVersion = 0;  // the header's version when it was loaded
  // The printed number as loaded (empty: a new one is drawn).
  QString printed, year, month, series;
  QDate voucherDate;
  QString vendorID;
  QString payee;
  QString particular;
  Currency amount;
  qint16 terms = 0;   // 0: none
  QDate dueDate;      // none when invalid
  qint16 apType = 0;  // 0: none
  QDate transDate;    // when it was first entered; none for a new voucher
  QString userCode;
  // The payables line, written last.
  QString account;
  QString accountDescription;
  Currency payablesDebit;
  Currency payablesCredit;
  QList<VoucherAccountLine> lines;  // the account lines, then the tax lines
  QList<VoucherInvoiceLine> invoices;
  // The advances applied; left as stored when not set.
  std::optional<QList<app::clsDocumentAmount>> advances;

  // A voucher built from purchase documents: marked so, its department
  // stored with the header, its journal lines holding the payables lines
  // (none is added; its account is the one supplierPayable finds among
  // them), its documents written when they carry an invoice, RR
  // or PO number. `documents` runs inside the
  // save's transaction once the lines are written, with the voucher's
  // number: it stamps (or releases) the documents and refuses by throwing.
  bool fromRR = false;
  QString department;
  std::function<void(db::Connection&, const QString& voucher)> documents;
  // A fee voucher's kind ("PF"): its save may change only a voucher of that
  // kind; empty for any other voucher, which may not change a fee voucher.
  QString feeKind;
};

// The payable of a voucher built from purchase documents: its lines on the
// settings' payables account, or, when none is there, its lines on the
// non-trade payables account (when the settings name one); what it owes is
// their credit less debit. The entry form's check, the save and the save's
// last guard all read the payable from here, whatever its payable type.
struct SupplierPayable {
  QString account;
  bool trade = false;  // a line on the settings' payables account
  Currency amount;
};
SupplierPayable supplierPayable(const QList<VoucherAccountLine>& lines);
// "The Account <account> must be equal to Voucher Amount."
QString supplierPayableRefusal(const QString& account);

struct SavedVoucher {
  QString voucher;
  QString printed, year, month, series;
  bool approvalWithdrawn = false;  // an approved voucher saved with a new payee, amount or lines
};

// Saves the voucher in one transaction. A new voucher draws its internal
// and printed numbers before anything is written; a stored one is locked
// and refused when another user changed it since it was loaded (rowVersion)
// or it may no longer change (editRefusal), or its month is closed; a stored
// voucher without a printed number gets one. Then the header, the journal
// lines with the payables line last, the supplier documents with their
// withholding and the advances (each takes no more than its advance has
// left) replace what was stored, and the counters move forward for a number
// this save drew. What was written must balance and its payables line equal
// the voucher amount. An approved voucher whose payee, amount or journal
// lines the save changes loses its approval: it waits to be approved again
// before a check pays it. Refusals raise VoucherRefusal, failures AppError;
// either way nothing stays written and no number is used up.
SavedVoucher saveVoucher(db::Connection& c, const VoucherEntry& entry);

// An advance takes off what the invoices owe, never more: a voucher whose
// advances applied leave it below zero is refused ("The advances applied
// (…) are more than the invoices owe (…): lower the amount to apply.");
// empty otherwise. A voucher without advances (a credit memo) may stay
// below zero.
QString advancesAboveRefusal(const VoucherEntry& entry);

// What the edit window tells before the save: the approval of the stored
// voucher that saving the entry would take away (its payee, amount or
// journal lines differ from what was approved); none when the voucher is
// new or unapproved, or the entry keeps what was approved.
std::optional<database::VoucherApproval> approvalLostBy(db::Connection& c, const VoucherEntry& entry);
// "Voucher X was approved for payment on <date> by <user>. …": the question
// the edit window asks before such a save.
QString approvalLostQuestion(const QString& shownVoucher, const database::VoucherApproval& approval);

// Moves the voucher counters forward (never back) past an all-digit number
// a new voucher's save drew: SYS.Voucher and, under sw_APVNo "0", the
// period's counter. Called inside the save's transaction.
void advanceVoucherCounters(db::Connection& c, const QString& voucher, const QString& period);

// The refusal of an edit of a voucher something pays, naming what: "Check
// has been prepared for the AP Voucher Number. You can no longer edit it."
// where a check voucher holds it, else the debit memo or batch, in the same
// words ("Debit memo DM000001 has been applied to the AP Voucher Number.
// …", "JV batch 2 adjusts the AP Voucher Number. …").
QString paidEditRefusalText(const database::PayingDocument& payer);

// Why a stored voucher may no longer change, in the order the user is told:
// paid, cancelled, posted, a fee voucher (or one not of the fee kind asked
// for), from receipts, other payables; none when it may.
std::optional<VoucherRefusal> editRefusal(const database::VoucherState& state, const QString& feeKind = QString());
// The same for a voucher built from purchase documents: paid, cancelled,
// posted, not from receipts, other payables.
std::optional<VoucherRefusal> supplierEditRefusal(const database::VoucherState& state);

// A stored voucher as loadVoucher reads it: the entry (its payables line
// is every line on its payables account; the advances are always set), what
// decides whether it may change, and whether it has a payables line at all.
struct LoadedVoucher {
  VoucherEntry entry;
  database::VoucherState state;
  bool hasPayablesLine = false;
};

// Reads a voucher in one transaction, by its internal number or, with
// `byPrinted`, its printed number; none when not on file. The payables
// account is the voucher's own, or the settings' when it names none.
std::optional<LoadedVoucher> loadVoucher(db::Connection& c, const QString& number, bool byPrinted = false);

// Whether a voucher of that internal number is on file.
bool voucherExists(db::Connection& c, const QString& voucher);

// The codes a voucher names, as the files hold them now, read in one
// transaction on the program's connection (where the look-ups read).
struct CodesOnFile {
  bool vendorFound = false;
  QHash<QString, qint16> subsidiary;      // an account found: its setting
  QHash<QString, QString> accountTitles;  // an account found: its title
  QSet<QString> taxAccounts;              // accounts that take withholding
  QSet<QString> centres;                  // cost centers found
  QSet<QString> taxCodes;                 // tax codes found
  QHash<QString, QString> taxCodeAccounts;  // every tax code asked: its account
};
struct CodesToRead {
  QString vendorID;  // empty: not looked up
  QSet<QString> accounts, centres, taxCodes;
};
CodesOnFile readCodes(const CodesToRead& codes);

}  // namespace orv::payables
