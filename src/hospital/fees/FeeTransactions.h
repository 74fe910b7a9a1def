#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "hospital/fees/FeeDeductions.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// The hospital's doctors' fees as the professional-fee voucher window
// lists them: retrieved from the hospital into the pending transactions,
// processed, and read with each fee's deductions.
namespace orv::fees {

// The source lists of pending fees, by index.
enum FeeSource { CashSource = 0, CompanySource = 1, PhicSource = 2 };
// The kind code a source is asked for by: '' cash, "AR" company, "PH" PHIC.
QString feeSourceKind(int source);

// One fee transaction as listed, keyed in the database by (receiptDate,
// seqNo), with its deductions as they were when it was read.
struct FeeLine {
  QDate receiptDate;
  qint64 seqNo = 0;
  QString patient;
  bool hemo = false;
  QString vendorID;
  QString doctorID;
  QString doctor;
  QString receiptNum;
  QString transType;  // its kind as retrieved (TransType); with the receipt
                      // and the doctor, the fee the hospital reported
  Currency amount;
  bool isHouseCase = false;
  Currency houseCase;
  qint64 bankChargeRate = 0;  // fractions in millionths
  qint64 vatRate = 0;
  qint64 taxRate = 0;
  bool handling = false;      // its handling value is above 0
  QString pfVoucher;
  QString scPwd;
  QString drCode;
  QString drTitle;
  QString accountNum;
  QString company;
  QString idNum;
  Currency storedTax;  // as the database holds it
  Currency drShare;
  int source = CashSource;  // the list it came from
  FeeDeductions d;
  QString incomplete;  // why it cannot be paid as it stands ("" when it can)
};

// The settings a listing computes the deductions under.
struct FeeListSettings {
  bool bankChargeOn = false;
  bool handlingOn = false;
};
// The program's: EnablePFBankCharge and EnablePFHandling.
FeeListSettings feeListSettings();

// Retrieves one day's cash and company fees from the hospital, in one
// transaction: a pending fee retrieved before is updated in place (its key
// kept), a new one added, a pending one the hospital no longer reports
// removed; a fee on a voucher is never touched. Answers the fees the
// hospital reported (0: nothing of the day is left to retrieve). Two
// retrievals of one day run one after the other.
int retrieveFeeDay(db::Connection& c, const QDate& day, QStringList* notes = nullptr);
// The same for the fees paid through PHIC whose official receipts fall in
// the range (the pending PHIC fees outside it are kept).
int retrievePhicFees(db::Connection& c, const QDate& from, const QDate& to, QStringList* notes = nullptr);

// Prepares the pending fees for listing (payee, account, what the hospital
// keeps with each fee); fees on a voucher are not touched.
void processPendingFees(db::Connection& c);
// The pending fees of one source, a cancelled voucher's among them.
QList<FeeLine> loadPendingFees(db::Connection& c, int source, const FeeListSettings& settings);
// The fees that cannot be paid as they stand, each saying why.
QList<FeeLine> loadIncompleteFees(db::Connection& c, const FeeListSettings& settings);
// What "&Load Pending" lists: the pending fees of each source (indexed by
// source) and the incomplete fees, each source read once.
struct FeeLists {
  QList<FeeLine> pending[3];
  QList<FeeLine> incomplete;
};
FeeLists loadFeeLists(db::Connection& c, const FeeListSettings& settings);
// What "&Load Pending" does: the pending fees prepared as processPendingFees
// prepares them (written only where something changed) and listed as
// loadFeeLists lists them, the fees read once for both.
FeeLists processAndLoadFeeLists(db::Connection& c, const FeeListSettings& settings);
// The fees on a voucher, each with the list it returns to.
QList<FeeLine> loadVoucherFees(db::Connection& c, const QString& voucher, const FeeListSettings& settings);

}  // namespace orv::fees
