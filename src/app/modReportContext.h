#pragma once

namespace orv::app {

// Hands the report service what it prints from the application: the client
// and its report folders, the signed-in user for the print stamp, the
// hospital, the signatories, the system parameters the prints read, and the
// look-ups the canned prints need. Every report re-reads them before it
// opens, so a changed setting shows at once.
void SetReportContext();

}  // namespace orv::app
