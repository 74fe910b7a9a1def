#pragma once

// The stored procedures of each subsystem live in their own file
// (ProceduresCore.cpp, ProceduresLookups.cpp, ProceduresAccounts.cpp ...),
// each with one registration function, register<Set>Procedures(). A new file
// adds one line to this list; nothing else names its procedures.
#define ORV_PROCEDURE_SETS(X) \
  X(Core)                     \
  X(Lookups)                  \
  X(Numbering)                \
  X(Accounts)                 \
  X(Payees)                   \
  X(Banks)                    \
  X(Vouchers)                 \
  X(Dialogs)                  \
  X(Calendar)                 \
  X(Vendors)                  \
  X(Payables)                 \
  X(PaymentLinks)             \
  X(Journal)                  \
  X(BegBalances)              \
  X(JournalReports)           \
  X(APReports)

namespace orv::database {
#define ORV_DECLARE_PROCEDURE_SET(set) void register##set##Procedures();
ORV_PROCEDURE_SETS(ORV_DECLARE_PROCEDURE_SET)
#undef ORV_DECLARE_PROCEDURE_SET
}  // namespace orv::database
