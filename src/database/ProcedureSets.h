#pragma once

// Each subsystem registers its stored procedures from its own file.
namespace orv::database {
void registerCoreProcedures();
void registerLookupProcedures();
}  // namespace orv::database
