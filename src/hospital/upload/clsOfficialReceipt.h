#pragma once
// One official receipt of the hospital's cashiering system as the billing
// database gives it: its numbers and dates, the total and its cash, check,
// card and PMO parts, the patient and account it paid for, and the
// remittance date of its principal receipt. RetrieveReceipt fills it; every
// field is the caller's to read or overwrite (nothing is written back).
#include <QString>
#include <QVariant>

#include "platform/runtime/Currency.h"

namespace orv::hospital::upload {

class clsOfficialReceipt {
 public:
  // Loads the receipt of the number. A number without a receipt empties
  // every field but ReceiptSummary and leaves ReceiptFound false. A Null
  // total, PMO amount or doctor's receipt number is an error, raised with
  // this class's location; ReceiptFound then keeps its earlier value.
  void RetrieveReceipt(const QString& receiptNo);

  QString RemitDate;
  bool ReceiptFound = false;
  // A slot for the caller; the class neither fills nor reads it.
  QVariant ReceiptSummary;
  QString Batch;
  QString PrincipalOR;
  QString Shift;
  QString CancelDate;
  QString Status;
  QString PaymentFor;
  QString DoctorOR;
  QString PaymentCode;  // the receipt's PrintType
  QString PaymentType;
  QString PaymentFrom;
  QString HospNum;
  QString IDNum;
  QString UserID;
  Currency PMOAmount;
  QString PMO;
  Currency CheckAmount;
  QString Bank;
  QString CheckNum;
  Currency CashAmount;
  Currency Amount;
  QString CutOffDate;
  QString TransDate;
  QString RefNum;
  Currency CardAmount;
  QString AccountNum;

 private:
  void clear();
};

}  // namespace orv::hospital::upload
