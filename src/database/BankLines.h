#pragma once
// The clearing rows of bank lines. Every ledger line on a bank's account
// (BANK.Acct) has a row in BankClearing under its book, document and line,
// with the account it was on, whether the line is a credit (CreditLine) and
// Date_Cleared Null until the bank clears it.
// The reconciliation reads a month's open items from those rows by account
// and clearing date instead of every line of the account's history, so
// every writer of ledger lines calls noteBankLines after writing a
// document's lines, in the same transaction.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace orv::database {

// A book's documents and lines: its code, header and lines tables, the
// document's key and date columns.
struct LedgerBook {
  const char* book;
  const char* header;
  const char* lines;
  const char* key;
  const char* date;
};
// The five books with ledger lines: JV, AR, CR, CD, AP.
const QList<LedgerBook>& ledgerBooks();

// Adds the clearing rows of the lines of some documents of a book ("JV",
// "AR", "CR", "CD", "AP") that are on a bank's account, and moves an existing
// row to the account its line is on now. A clearing date already there stays;
// a new row of a check voucher's line paid by a check takes the check's.
void noteBankLines(db::Connection& c, const QString& book, const QStringList& documents);

// The same for every line on one account (or, for an empty account, on every
// bank's account) in every book: a new bank, a bank moved to another account,
// and the schema step that brings an existing database up to date.
void noteAccountBankLines(db::Connection& c, const QString& account = QString());

// After a check's clearing date changed: the clearing row of its voucher's
// line takes it (see noteBankLines: such a row only keeps the check out of
// the account's open rows).
void noteCheckCleared(db::Connection& c, const QVariant& checkId);

}  // namespace orv::database
