#pragma once
#include <QList>
#include <QString>
#include <functional>

#include "app/clsDocumentAmount.h"

namespace orv::payables {

// The advances dialog of the voucher form: given the payee's code and name,
// the voucher number as it stands on the form, and the advances the voucher
// applies now, it lets the user choose; true when the user confirmed, and
// then `advances` holds the choice. Empty until the dialog's subsystem is
// registered; the voucher form enables its "Advances" button only when set.
using AdvancesDialog = std::function<bool(const QString& vendorID, const QString& payee, const QString& voucher,
                                          QList<app::clsDocumentAmount>& advances)>;
extern AdvancesDialog advancesDialogHook;

}  // namespace orv::payables
