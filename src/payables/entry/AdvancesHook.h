#pragma once
#include <QList>
#include <QString>
#include <functional>

#include "app/clsDocumentAmount.h"

namespace orv::payables {

// The advances dialog of the payables book (frmSearchAdvances.ShowDialog):
// given the payee's code and name and the voucher's number as shown, it
// lists the payee's open advances; Select answers true and replaces
// advances by the rows ticked (each with the amount to apply), Cancel
// answers false and leaves them. The voucher entry's "Advances" button is
// greyed while nothing fills this hook.
using AdvancesDialog = std::function<bool(const QString& vendorID, const QString& payee, const QString& voucher,
                                          QList<app::clsDocumentAmount>& advances)>;
extern AdvancesDialog advancesDialogHook;

}  // namespace orv::payables
