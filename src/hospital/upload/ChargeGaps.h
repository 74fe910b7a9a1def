#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Connection.h"

// What the daily charges upload takes without the hospital's full data: a
// charge without a net amount is left out, a charge of a patient not in the
// patient table is booked on the in-patient account. Neither stops the day
// (the clerk cannot mend the hospital's data from here); the window tells
// the clerk how many there are.
namespace orv::hospital::upload {

struct ChargeGaps {
  int withoutNet = 0;        // Null net amount: left out
  int patientNotOnFile = 0;  // with a net, of an IDNum not in the patient table
  bool any() const { return withoutNet != 0 || patientNotOnFile != 0; }
};

// The day's counts, read from the hospital's charges (not the staged lines,
// so also before a retrieval): sp_CheckUpload_Charges.
ChargeGaps chargeGaps(db::Connection& c, const QDate& day);

// "3 charges have no net amount and are left out; 2 charges of patients not
// on file are booked as in-patient." (either half alone when the other
// count is 0, "1 charge has …" / "1 charge of a patient …" for one); empty
// when there is none.
QString chargeGapsMessage(const ChargeGaps& g);

}  // namespace orv::hospital::upload
