#pragma once

// The stored procedures of the application core live in their own files
// (ProceduresCore.cpp, ProceduresLookups.cpp ...), each with one
// registration function, register<Set>Procedures(). A subsystem's procedures
// live in its data library and are registered by it.
#define ORV_PROCEDURE_SETS(X) \
  X(Core)                     \
  X(Lookups)                  \
  X(Numbering)                \
  X(Dialogs)

namespace orv::database {
#define ORV_DECLARE_PROCEDURE_SET(set) void register##set##Procedures();
ORV_PROCEDURE_SETS(ORV_DECLARE_PROCEDURE_SET)
#undef ORV_DECLARE_PROCEDURE_SET
}  // namespace orv::database
