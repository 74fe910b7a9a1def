#include "books/journal/BookReports.h"

namespace orv::books::journal {

bool runBookReport(const QString& /*entry*/, QWidget* /*parent*/) { return false; }

}  // namespace orv::books::journal
