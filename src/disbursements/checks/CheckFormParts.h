#pragma once
// What the check windows share: the read-only "Check Information" frame and
// the vouchers a check voucher pays.
#include <QString>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"

class QLineEdit;
class QWidget;

namespace orv::disbursements {

// Adds the frame with one read-only box a field (its object name, its
// label), in order, to the window; each box is written to its pointer.
QWidget* addCheckInformation(QWidget* window, const std::vector<std::pair<QLineEdit**, const char*>>& boxes,
                             const std::vector<const char*>& labels);

// The vouchers the CV pays, in their order, joined by `separator`.
QString checkVoucherPays(db::Connection& c, const QString& cv, const QString& separator);

}  // namespace orv::disbursements
