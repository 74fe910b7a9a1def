#pragma once
#include <QDate>

namespace orv::ledger {

// Whether the month of a transaction date is already closed for a book. A
// book's month is closed once the ledger (GL) holds a row of that book and
// month. The entry forms ask it when a date is left and when a document is
// saved, and refuse the date on 2.
class clsPeriod {
 public:
  // Book index: 0 AP, 1 CD, 2 AR, 3 CR, anything else JV.
  // 0: the date lies in the present month before its last day (nothing is
  //    read); 1: the book's month of the date is open; 2: it is closed.
  // Errors are raised with this class's location.
  qint32 CheckPeriodDate(const QDate& TransDate, qint32 Book) const;

  // The book code of an index.
  static QString BookCode(qint32 Book);
};

}  // namespace orv::ledger
