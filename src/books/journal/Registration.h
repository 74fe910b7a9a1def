#pragma once

// The journal books register their forms in four groups, one per part of
// the subsystem, so that each part keeps its openers next to its forms.
namespace orv::books::journal {
void registerBatchEntry();         // batch entry and its save
void registerBatchLists();         // the book window, batch list, checklist, reports
void registerPayablesApplication();  // JV application to payables vouchers
void registerBeginningBalances();  // beginning balances by year and by period
}  // namespace orv::books::journal
