#include "hospital/upload/Register.h"

namespace orv::subsystems {

// The upload offers no look-up or hook by name; its windows register in
// hospital/upload/import.
void register_hospital_upload() {}

}  // namespace orv::subsystems
