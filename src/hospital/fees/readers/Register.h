/*
 * Declares the call that registers the opener of the RF voucher window.
 */
#pragma once

namespace orv::subsystems {
void register_hospital_fees_readers();
}
