#pragma once
#include <QDate>

namespace orv::ledger {

// Whether the month of a transaction date is already closed for a book. A
// book's month is closed once the ledger (GL) holds a row of that book and
// month. The entry forms ask it when a date is left and when a document is
// saved, and refuse the date on 2 with ClosedMessage.
class clsPeriod {
 public:
  // Book index: 0 AP, 1 CD, 2 AR, 3 CR, anything else JV.
  // 1: the book's month of the date is open; 2: it is closed. The ledger is
  // read for every month, the present one too: a month may be closed
  // before it ends. Errors are raised with this class's location.
  qint32 CheckPeriodDate(const QDate& TransDate, qint32 Book) const;

  // "The <book> book is closed for <Month yyyy> (yyyyMM)." for the month of
  // the date.
  static QString ClosedMessage(const QDate& TransDate, qint32 Book);

  // The book code of an index.
  static QString BookCode(qint32 Book);
};

}  // namespace orv::ledger
