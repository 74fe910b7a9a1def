/*
 * Declares the start-up hook that registers the ledger's statement window.
 */
#pragma once

namespace orv::subsystems {
void register_ledger_statements();
}
