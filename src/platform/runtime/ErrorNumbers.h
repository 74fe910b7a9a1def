#pragma once

// Every error number the program raises, in one list. The numbers are the
// ones the original platform used for the same failure, so that a message
// box reads as the users know it; name a new one here before raising it.
namespace orv {

// The base of object-defined error numbers; procedures re-raise 100 above it.
constexpr long kObjectErrorBase = -2147221504L;
constexpr long kRethrowNumber = kObjectErrorBase + 100L;  // -2147221404

enum ErrorNumber : long {
  // The language runtime's own.
  errInvalidArgument = 5,        // "Invalid procedure call or argument"
  errOverflow = 6,               // "Overflow"
  errSubscriptOutOfRange = 9,    // "Subscript out of range"
  errDivisionByZero = 11,        // "Division by zero"
  errTypeMismatch = 13,          // "Type mismatch"
  errPathFileAccess = 75,        // "Path/File access error": a file that cannot be written
  errObjectNotSet = 91,          // "Object variable or With block variable not set"
  errInvalidPropertyValue = 380, // "Invalid property value"
  errKeyExists = 457,            // "This key is already associated with an element of this collection"
  errPrinter = 482,              // "Printer error"

  // The database server's and the data-access layer's.
  errProcedureNotFound = 2812,   // "Could not find stored procedure '…'."
  errNoCurrentRecord = 3021,     // "Either BOF or EOF is True, or the current record has been deleted."
  errItemNotFound = 3265,        // "Item cannot be found in the collection …": no such field
  errObjectClosed = 3704,        // "Operation is not allowed when the object is closed": no transaction open
  errConnectionClosed = 3709,    // "The connection cannot be used to perform this operation …"
  errDatabase = -2147217900,     // the driver's "statement failed"

  // The program's own, above the object-error base.
  errSchemaVersion = kObjectErrorBase + 1,  // the database is newer than the program
  errNotFound = kObjectErrorBase + 2,       // a file or row the program needs is missing
  // The database server's connection was lost: the user reads the plain
  // text (never an error box or a location); the statement goes to the log.
  errConnectionLost = kObjectErrorBase + 6,
  // The server broke a transaction off to resolve a deadlock or a
  // serialization failure (PostgreSQL 40P01, 40001): nothing it wrote stays,
  // and the same work may succeed when run again from its start. The user
  // reads the plain text (another user was saving the same records); the
  // server's words and the statement go to the error output.
  errLockConflict = kObjectErrorBase + 7,
  // A database file cannot take the work (SQLite: the disk is full, the
  // file or its folder cannot be written, another program holds its write
  // lock, the file is damaged): nothing was written, and the user reads the
  // plain text, which names the file and what to do; the engine's words and
  // the statement go to the error output.
  errDatabaseFile = kObjectErrorBase + 8,

  // Refusals: the request cannot be done as asked, and the description is
  // the message the user reads (a validation message, never an error box).
  errRefused = kObjectErrorBase + 3,        // any other refusal (closed month, changed meanwhile, bad value)
  errInUse = kObjectErrorBase + 4,          // a code that records use cannot be deleted
  errNotOnFile = kObjectErrorBase + 5,      // a code or document no longer on file (another user removed it)
};

// Whether an error number is one of the refusals above.
constexpr bool isRefusalNumber(long number) {
  return number == errRefused || number == errInUse || number == errNotOnFile;
}

// Whether an error is told as a plain message as it stands: a refusal, a
// lost connection, a lock conflict, or a database file that cannot take
// the work.
constexpr bool isPlainMessageNumber(long number) {
  return isRefusalNumber(number) || number == errConnectionLost || number == errLockConflict ||
         number == errDatabaseFile;
}

}  // namespace orv
