// Batch entry of the journal books: a change counter on each batch header,
// so that a save, cancel or delete of a batch another user changed since it
// was opened is refused; the index the batch lists read their pages by; and
// the book of the batch a hospital transaction was taken into, because batch
// numbers repeat across the AR, CR and JV books.
#include "books/journal/data/JournalData.h"

namespace orv::schema::detail {

void appendJournalBookSteps(QList<Step>& steps) {
  Step s;
  s.version = 130;
  s.title = QStringLiteral("Journal batch entry");
  Column version;
  version.name = QStringLiteral("RowVersion");
  version.type = Type::Int;
  version.notNull = true;
  version.defaultSql = QStringLiteral("0");
  for (const char* book : {"JV", "AR", "CRB"}) {
    const QString name = QString::fromLatin1(book);
    s.addColumns << qMakePair(name, version);
    Index ix;
    ix.columns = QStringList{QStringLiteral("Posted"), QStringLiteral("BatchDate"), QStringLiteral("Batch")};
    ix.name = indexName(schema::table(name, ""), ix);
    s.addIndexes << qMakePair(name, ix);
  }
  Column bookCode;
  bookCode.name = QStringLiteral("BookCode");
  bookCode.type = Type::Code;
  s.addColumns << qMakePair(QStringLiteral("tbAcctgLink"), bookCode);
  Index link;
  link.columns = QStringList{QStringLiteral("BATCHNO"), QStringLiteral("BookCode")};
  link.name = indexName(schema::table(QStringLiteral("tbAcctgLink"), ""), link);
  s.addIndexes << qMakePair(QStringLiteral("tbAcctgLink"), link);
  steps << s;
}

}  // namespace orv::schema::detail
