#pragma once
// The ledger's period, year and period-range dialogs as the other windows
// reach them (the general-ledger window among them): filled at start-up by
// the registration of the dialogs' library, so that a caller never includes
// it. Each shows its dialog modally and returns when it closes; with none
// registered it does nothing.
#include <QString>
#include <functional>

#include "platform/db/Connection.h"

namespace orv::ledger {

using PeriodDialogOpener = std::function<void(qint16 option, qint16 subOption, const QString& title)>;

void setPeriodDialogOpener(PeriodDialogOpener opener);
void setYearDialogOpener(PeriodDialogOpener opener);
void setPeriodRangeDialogOpener(std::function<void(qint16 option, qint16 subOption)> opener);

void showPeriodDialog(qint16 option, qint16 subOption, const QString& title);
void showYearDialog(qint16 option, qint16 subOption, const QString& title);
void showPeriodRangeDialog(qint16 option, qint16 subOption);

// The book whose current period an option of the period dialog sets:
// 51 the GL book (also the AR, CR and JV books), 61 AP, 71 CD.
// Stores the month in SYS, then, once that succeeded, in the global.
void setCurrentPeriod(db::Connection& c, qint16 option, const QString& period);

// The preparation of the financial reports for a month: the reporting
// period of SYS and the prepared figures in one transaction; the globals
// take the month only after the commit, so a failure leaves the old month
// everywhere.
void prepareFinance(db::Connection& c, const QString& period);

}  // namespace orv::ledger
