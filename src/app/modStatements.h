#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include "app/clsDocumentAmount.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::app {

// The rows the book saves write, as typed commands. A builder touches no
// database: it returns a registered procedure's name with its values in the
// procedure's order (or a fixed statement with its values). The save runs
// each command inside its own transaction, after drawing its numbers:
//
//   db::Transaction t(DBConnection());
//   QString voucher = GetNewAPNo(period);
//   Execute(Query_Update_AP({.vendorID = payee, .voucher = voucher /* … */}));
//   t.commit();
//
// Values: amounts are Currency ("0.00" amounts rounded to two decimals,
// halves away from zero; plain amounts keep four decimals); dates are QDate;
// texts that are trimmed are marked; an empty optional value is Null. Each
// field's comment gives its argument number in the builder's list.
struct Command {
  enum Kind { Procedure, Statement };
  Kind kind = Procedure;
  QString name{};  // the procedure, or the statement's SQL
  QVariantList values{};
};

// Runs a command: a procedure through Connection::Call (atomic inside the
// caller's transaction, see db::CallAtomicity), a statement through Execute.
void Execute(const Command& command, db::Connection& c = db::DBConnection());

// sp_Update_AP: a payables voucher header.
struct UpdateAPArgs {
  QString vendorID{};       // 1: the payee code
  QString voucher{};        // 2: the voucher number
  QDate voucherDate{};      // 3
  qint16 terms = 0;       // 4: 0 is Null
  QDate dueDate{};          // 5: none is Null
  QString particular{};     // 6: trimmed
  Currency amount{};        // 7: "0.00"
  QString payee{};          // 8: the payee's name, trimmed
  QString period{};         // 9
  QString userCode{};       // 10
  bool trade = false;     // 11: payable in the settings' AP account
  qint16 apType = 0;      // 12: the payable type
  bool others = false;    // 13
  QString account{};        // 14: the payables account
  bool fromRR = false;    // 15: built from receipts
  QString reference{};      // 16: a credit memo's voucher, or the department of a voucher from receipts
  QString unused17{};       // 17: empty is Null
  QDate transDate{};        // 18: none is Null
};
Command Query_Update_AP(const UpdateAPArgs& a);

// DELETE FROM APDT WHERE Voucher = ? (the voucher trimmed).
Command Query_Delete_APDT(const QString& voucher);

// sp_Insert_APDT: one line of a payables voucher.
struct InsertAPDTArgs {
  QString voucher{};      // 1
  QString code{};         // 2: the account, trimmed
  QString dept{};         // 3: the cost center, trimmed
  QString description{};  // 4: trimmed
  Currency debit{};       // 5: "0.00"
  Currency credit{};      // 6: "0.00"
  QString period{};       // 7
  qint16 seqNo = 0;     // 8
};
Command Query_Insert_APDT(const InsertAPDTArgs& a);

// sp_Insert_CDBDT: one line of a check voucher. The procedure's layout is
// the callers': the second value is always empty, the description third and
// the period sixth.
struct InsertCDBDTArgs {
  QString cvNo{};         // 1: trimmed
  QString description{};  // 3: trimmed
  Currency debit{};       // 4: "0.00"
  Currency credit{};      // 5: "0.00"
  QString period{};       // 6: trimmed
  qint16 seqNo = 0;     // 7
  QString code{};         // 8: the account, trimmed; empty is Null
  QString dept{};         // 9: the cost center, trimmed; empty is Null
  QString taxable{};      // 10: trimmed; empty is Null
};
Command Query_Insert_CDBDT(const InsertCDBDTArgs& a);

// sp_Insert_CDB: a check voucher header, the payee first.
struct InsertCDBArgs {
  QString vendorID{};        // 1: the payee code
  QString cvNo{};            // 2: the check voucher number
  QDate cvDate{};            // 3
  QString particular{};      // 4: trimmed
  Currency amount{};         // 5: plain
  QString payee{};           // 6: the payee's name, trimmed
  QString period{};          // 7
  QString userCode{};        // 8
  qint16 bankID = 0;       // 9: 0 is Null
  qint16 apType = 0;       // 10: 0 is Null
  bool variousDr = false;  // 11
};
Command Query_Insert_CDB(const InsertCDBArgs& a);

// sp_Insert_Invoice: one invoice line of a payables voucher, source "AP".
struct InsertInvoiceArgs {
  QString voucher{};            // 1
  QString invoice{};            // 2
  QString rr{};                 // 3: the receipt
  QString po{};                 // 4: the purchase order
  QDate invDate{};              // 5: none is Null
  Currency amount{};            // 6: plain
  QString period{};             // 7
  QString vendorID{};           // 8
  qint16 seqNo = 0;           // 9
  QString recordNumber{};       // 10: a number, else Null; Null for a fixed asset
  Currency fgAmount{};          // 11: plain
  QString fgRecordNumber{};     // 12: as 10
  Currency amountDiscount{};    // 13: plain
  Currency amountVAT{};         // 14: plain
  double vatRate = 0;         // 15: percent
  Currency amountDiscountRR{};  // 16: plain
  Currency amountRR{};          // 17: plain
  QString sourceType{};         // 18: "FA" for a fixed asset; empty is "IN"
  QString classificationID{};   // 19
  QString debitAcct{};          // 20
  QString debitDept{};          // 21
};
Command Query_Insert_Invoice(const InsertInvoiceArgs& a);

// sp_PostStaledCheck: marks a check as voided or staled.
struct PostStaledCheckArgs {
  QString document{};  // 1: the voiding JV batch, or the new payables voucher of a staled check
  QDate date{};        // 2
  QString checkNo{};   // 3
  qint16 bankID = 0; // 4
  QString userCode{};  // 5: empty is Null
  QString book{};      // 6: "JV" voids, "AP" stales
};
Command Query_PostStaledCheck(const PostStaledCheckArgs& a);

// sp_Insert_AR, sp_Insert_CRB or sp_Insert_JV (by the book code: "AR",
// "CR", any other): a journal batch header.
struct InsertBatchArgs {
  QString batch{};       // 1
  QDate batchDate{};     // 2: also gives the period
  QString batchType{};   // 3
  Currency credits{};    // 4: "0.00"
  Currency debits{};     // 5: "0.00"
  Currency total{};      // 6: "0.00"
  QString particular{};  // 7: trimmed
  QString userCode{};    // 8
  QString book{};        // 9
};
Command Query_Insert_Batch(const InsertBatchArgs& a);

// The advances applied to a payables voucher, in order, each with the
// paying check voucher's number as shown (its printed number when it has
// one). Advances is replaced.
void LoadAdvances(const QString& Voucher, QList<clsDocumentAmount>& Advances, db::Connection& c = db::DBConnection());

}  // namespace orv::app
