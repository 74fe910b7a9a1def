#pragma once

namespace orv::subsystems {
void register_disbursements_vouchers();
// The prints of the disbursement book window (actions "frmCDB.<entry>").
void register_cd_reports();
}
