#pragma once
#include <QString>
#include <functional>

namespace orv::app {

// Hands the report service what it prints from the application: the client
// and its report folders, the signed-in user for the print stamp, the
// hospital, the signatories, the system parameters the prints read, and the
// look-ups the canned prints need. Every report re-reads them before it
// opens, so a changed setting shows at once.
void SetReportContext();

// The look-up of a bank's own check report file ("" when none), supplied by
// the banks at registration. Kept for every later SetReportContext and put
// into the context in force at once.
void setBankCheckReportLookup(std::function<QString(int bankCode)> lookup);

}  // namespace orv::app
