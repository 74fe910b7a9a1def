/*
 * Declares the call that registers the opener for the deposit form.
 */
#pragma once

namespace orv::subsystems {
void register_hospital_upload_deposit();
}
