/*
 * Declares the one call that registers the journal books' form openers.
 */
#pragma once

namespace orv::subsystems {
void register_books_journal();
}
