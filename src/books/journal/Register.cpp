/*
 * Runs the four opener registrations of the journal books in turn, one for each group of forms.
 */
#include "books/journal/Register.h"

#include "books/journal/Registration.h"

namespace orv::subsystems {

void register_books_journal() {
  books::journal::registerBatchEntry();
  books::journal::registerBatchLists();
  books::journal::registerPayablesApplication();
  books::journal::registerBeginningBalances();
}

}  // namespace orv::subsystems
