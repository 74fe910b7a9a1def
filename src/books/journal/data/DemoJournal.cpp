// The demo's journal batches, one unposted batch in each book, entered as
// the batch entry form saves them: the month's accrual of the electric bill
// (JV; the bill is not in yet, so the cost waits on the accrued expenses
// until the supplier's voucher takes it up), a day's charges to in-patients
// (AR) and that day's collections (CR).
#include "books/journal/data/JournalData.h"
#include "books/journal/data/JournalSave.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

namespace {

struct Line {
  const char* code;
  const char* dept;
  const char* description;
  int debit, credit;
};

void saveBatch(db::Connection& c, const char* bookCode, const char* type, const QDate& date, const char* particular,
               std::initializer_list<Line> lines) {
  const JournalBook& book = *journalBook(QString::fromLatin1(bookCode));
  const char* function = book.Code() == QLatin1String("AR")   ? "fn_NewARNum"
                         : book.Code() == QLatin1String("CR") ? "fn_NewCRBNum"
                                                              : "fn_NewJVNum";
  const QString batch = c.Call(QString::fromLatin1(function)).Text(0);
  const QString apAcct = c.Scalar(QStringLiteral("SELECT APAcct FROM SYS WHERE SysID = 1")).toString();
  BatchLines b{&book, batch, date, {}};
  for (const Line& l : lines) {
    BatchLine line;
    line.code = latin(l.code);
    line.dept = latin(l.dept);
    line.description = latin(l.description);
    line.debit = Currency(l.debit);
    line.credit = Currency(l.credit);
    line.isPayables = line.code == apAcct;
    b.lines << line;
  }
  const BatchTotals t = writeBatchLines(c, b);
  const char* header = book.Code() == QLatin1String("AR")   ? "sp_Insert_AR"
                       : book.Code() == QLatin1String("CR") ? "sp_Insert_CRB"
                                                            : "sp_Insert_JV";
  c.Call(QString::fromLatin1(header), {batch, date, latin(type), db::Params::money(t.credits),
                                       db::Params::money(t.debits), db::Params::money(t.credits),
                                       dates::period(date), latin(particular), latin(kDemoClerkEmployee)});
  // Printed numbering is off in the demo: the printed number is the batch's.
  if (book.Code() == QLatin1String("JV"))
    c.Call(QStringLiteral("sp_Insert_JV2"),
           {batch, batch, QString(), date.toString(QStringLiteral("yyyy")), date.toString(QStringLiteral("MM")), batch});
}

}  // namespace

void fillJournals(db::Connection& c, const QDate& today) {
  const QDate day = today.addDays(-2);
  saveBatch(c, "JV", "JV", day, "Accrual of electricity for the month",
            {{"6110", "ADM", "Electricity", 18000, 0},
             {"6110", "LAB", "Electricity", 12000, 0},
             {"2040", "", "Accrued Expenses Payable", 0, 30000}});
  saveBatch(c, "AR", "AR", day, "In-patient charges of the day",
            {{"1030", "", "Accounts Receivable - In-Patients", 25500, 0},
             {"4010", "NS2", "Room and Board - NURSING STATION - 2ND FLOOR WARDS", 0, 12000},
             {"4020", "", "Pharmacy Sales", 0, 8500},
             {"4030", "", "Laboratory Fees", 0, 5000}});
  saveBatch(c, "CR", "CR", day, "Collections of the day",
            {{"1010", "", "Cash on Hand - Cashier", 14750, 0},
             {"1030", "", "Accounts Receivable - In-Patients", 0, 10000},
             {"4020", "", "Pharmacy Sales", 0, 4750}});
}

}  // namespace orv::database::demo
