#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Connection.h"

namespace orv::app {

// Document numbers: internal payables voucher numbers, the printed numbers
// of payables vouchers, check vouchers and journal-voucher batches (a
// template with the date and a monthly series), the batch numbers of the
// AR, CR and JV books, and credit-memo numbers. Which scheme applies is
// chosen by sw_APVNo and the parameters UsePrintVoucher, UsePrintCVNo and
// UsePrintJVBatch. Each procedure reads through the connection given (the
// program's by default); errors carry this module's location.
//
// Calling contract:
//  - A save begins its transaction, draws every number it needs before it
//    writes anything, then writes and commits. Drawing takes the lock of the
//    settings row, so a second copy saving at the same time waits for the
//    commit and then draws the next number; a save that rolls back leaves
//    its number to the next save. Nothing is reserved.
//  - Outside a transaction a number is a preview. A proposal or preview shown
//    earlier is drawn again by the save, which stores the number it drew.
//  - A new check voucher's save passes an empty series to GetNextPrintCVNo;
//    the series kept in the window is for edits of a voucher that has one.
//  - GetNewBatchNum advances the book's counter: call it only from a save.
//
// Templates: every "MM" becomes the month, then every "YYYY" the year,
// then every "YY" its last two digits (upper case only); "###" becomes the
// series in three digits, and in the journal-voucher template "####" first
// becomes it in four. Values reach the database bound, so an apostrophe or
// "--" in a template is plain text.

// The next internal payables voucher number. sw_APVNo "0": the highest
// all-digit voucher under the prefix plus one, or the prefix and "0001";
// otherwise fn_NewAPNum (the prefix is not used).
QString GetNewAPNo(const QString& prefix, db::Connection& c = db::DBConnection());
// The same with the date's period as the prefix.
QString GetNewAPNoByDate(const QDate& voucherDate, db::Connection& c = db::DBConnection());
// The next series of a numbering kind ("AP", "CV", "JV") in a period
// (fn_NewSeriesNum; 1 when it answers Null).
qint16 GetNewSeriesCount(const QString& period, const QString& kind, const QString& numberTemplate,
                         db::Connection& c = db::DBConnection());
// A payables voucher's printed number and its year, month and series.
void GetNextPrintVoucher(QString& printVoucher, QString& year, QString& month, QString& series,
                         const QDate& voucherDate, const QString& voucher, db::Connection& c = db::DBConnection());
// A check voucher's printed number; reloads the parameters first. A series
// that arrives filled is kept, so that an edited voucher keeps it.
void GetNextPrintCVNo(QString& printCVNo, QString& year, QString& month, QString& series, const QDate& cvDate,
                      const QString& cvNo, db::Connection& c = db::DBConnection());
// A journal-voucher batch's printed number; unused is not read. With
// printed numbering off the series is BatchNumber when it is all digits,
// else a new JV batch number.
void GetNextJvNumber(QString& printJVBatch, QString& year, QString& month, QString& series, const QString& unused,
                     const QString& period, const QDate& batchDate, db::Connection& c = db::DBConnection());
// The internal number, year, month and series of a printed payables number;
// all four empty when AP2 does not hold it.
void GetInternalNumbersAP(const QString& printVoucher, QString& voucher, QString& year, QString& month,
                          QString& series, db::Connection& c = db::DBConnection());
// The next batch number of a book: "AR" fn_NewARNum, "CR" fn_NewCRBNum, any
// other code (compared with case) fn_NewJVNum.
QString GetNewBatchNum(const QString& book, db::Connection& c = db::DBConnection());
// "CM" and six digits of SYS.CreditMemo (1 when there is none). The
// credit-memo save writes the next one back.
QString GetNextCreditMemo(db::Connection& c = db::DBConnection());

}  // namespace orv::app
