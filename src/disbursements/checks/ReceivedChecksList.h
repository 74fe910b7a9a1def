#pragma once
// The cashier's list of received checks ("Chk&List" of the receipt
// window), printed from the ticked rows as the window shows them.
#include <QList>
#include <QString>

#include "platform/db/Connection.h"

namespace orv::disbursements {

// One ticked row, its cells as shown.
struct ReceivedCheckRow {
  QString checkNo, payee, amount, checkDate, cvNo, apVoucher;
};

// Opens "ChkCleared.rpt" for the rows and lays its pages out, in one short
// transaction: TempOutstanding emptied and filled (PostgreSQL locks the
// table first) and the report laid out from it, so that two cashiers
// printing at once never mix or lose each other's rows. The amount cell is
// read back as a number (0 when it is none), the date cell as a date (Null
// when empty). The caller shows the laid-out report (ui::ShowReportViewer).
void layOutReceivedChecks(db::Connection& c, const QList<ReceivedCheckRow>& rows, const QString& receiveDate,
                          const QString& bankName);

}  // namespace orv::disbursements
