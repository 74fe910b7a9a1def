#pragma once

namespace orv::disbursements {
// The CD window's prints by check-number range and the cashier's list.
void registerCheckPrinting();
}  // namespace orv::disbursements
