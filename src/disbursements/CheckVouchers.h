#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Check vouchers as the disbursement windows read them: a header (clsCDB),
// its journal lines (clsCDBDT) and invoice rows (clsInvoice), and the
// queries that fill them (clsCheckVoucher). A record is a snapshot: nothing
// in it reads or writes the database.
namespace orv::disbursements {

// One check voucher header (CDB with CDB2 and, in the lists, its check).
struct clsCDB {
  QString CVNo;
  QDate CV_Date;  // none: the voucher has no date (a single record then takes TransDate's day)
  Currency CVAmt;
  QString Particular;
  QString VendorID;
  QString Payee;
  QString APVoucher;
  QString Period;
  bool Posted = false;
  bool Cancelled = false;
  QString Encoder;
  QDateTime TransDate;
  qint16 BankID = 0;
  qint16 APType = 0;
  QString EditEncoder;
  QDateTime EditTransDate;
  QString PrintCVNo;  // the CV number when it has none
  QString CVYear;
  QString CVMonth;
  QString CVSeries;
  QString Key;  // "K" and the CV number
  // Lists only (empty, 0, false in a single record):
  QString CheckNo;
  QDate CheckDate;
  qint16 PaidVouchers = 0;
  bool IsVariousDr = false;
  qint64 RowVersion = 0;  // single record only
};

// One journal line of a check voucher.
struct clsCDBDT {
  QString CVNo;
  QString Code;
  QString Dept;
  QString Description;
  Currency Debit;
  Currency Credit;
  QString Period;
  bool Posted = false;
  qint16 SeqNo = 0;
  bool Cancelled = false;
  QString Taxable;
  QString IsAuto;  // "Y": a line the entry form writes itself (payables, withholding, bank), not a typed one
};

// One INVOICE row of a check voucher (Source "CD").
struct clsInvoice {
  QString APVoucher;
  QString VendorID;
  QString Invoice;
  QString PO;
  QString RR;
  QDate InvDate;
  Currency Amount;
  QString Period;
  qint16 SeqNo = 0;
  QString Source;
  qint16 RecordNumber = 0;
  Currency FGAmount;
  qint16 FGRecordNumber = 0;
  Currency AmountDiscount;
  Currency AmountVAT;
};

// The check voucher queries; each call stands alone, on the connection given
// (the program's by default). Values are bound.
class clsCheckVoucher {
 public:
  explicit clsCheckVoucher(db::Connection& c = db::DBConnection()) : c_(c) {}

  // The pick lists "Check Vouchers": the number chosen, or "" when cancelled.
  QString ListPending();
  QString ListCVs();
  // Pending (not posted, not cancelled) vouchers, oldest date first, then
  // printed number, then CV number; one row per voucher. The debit memos
  // among them only `withMemos` (the posting checklist posts them; the
  // entry list, whose rows open in the check voucher form, hides them).
  QList<clsCDB> GetPendingCheckVouchers(bool withMemos = true);
  // Posted vouchers of a period ("" for every period), in the same order.
  QList<clsCDB> GetPostedCheckVouchers(const QString& period);
  // One payee's vouchers ("" for all), newest first, at most 5000.
  QList<clsCDB> GetCheckVouchers(const QString& vendorID);
  QList<clsCDBDT> GetVoucherDetails(const QString& cvNo);
  QList<clsInvoice> GetInvoicesByVoucher(const QString& cvNo);
  std::optional<clsCDB> GetVoucherByNumber(const QString& cvNo);

 private:
  QList<clsCDB> GetCollection(bool ascending, int limit, int posted, const QString& period, const QString& vendorID,
                              bool withMemos = true);
  db::Connection& c_;
};

// The next free check number of a bank from `start` on (the bank's counter
// itself first), in the format given: past every number the bank's checks
// hold, cancelled ones too. One statement.
QString GetNextCheckNo(db::Connection& c, qint16 bankID, qint64 start, const QString& format);

}  // namespace orv::disbursements
