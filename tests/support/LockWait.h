#pragma once
// Seeing another connection wait for a lock, for the tests of two users at
// once: instead of sleeping "long enough" and hoping the other user is
// waiting by then, a test waits until it is.
#include "TestDb.h"

namespace orv::test {

// Waits until a connection to `db` is waiting for a lock another holds: on
// PostgreSQL a backend of this database whose wait event is a lock, on
// SQLite a connection of this process in its busy wait. False, with a warning, when none
// waits within `timeoutMs`. Any thread may call it.
bool waitUntilBlocked(const TestDatabase& db, int timeoutMs = 20000);

}  // namespace orv::test
