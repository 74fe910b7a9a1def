// The upload's own tables: which day each staged kind holds, the codes a
// staged line lacks a link for, the card of a receipt, one live uploaded
// batch per kind and day in each book, and the account each revenue code of
// an uploaded batch was credited to.
#include "hospital/upload/data/UploadData.h"

namespace orv::schema::detail {

namespace {

Column uploadColumn(const char* name, Type type) {
  Column c;
  c.name = QString::fromLatin1(name);
  c.type = type;
  return c;
}

// A step that adds one index of `columns` to `table`.
Step indexStep(int version, const char* title, const char* table, std::initializer_list<const char*> columns) {
  Step s;
  s.version = version;
  s.title = QString::fromUtf8(title);
  Index ix;
  for (const char* c : columns) ix.columns << QString::fromLatin1(c);
  s.addIndexes << qMakePair(QString::fromLatin1(table), ix);
  return s;
}

}  // namespace

void appendUploadSteps(QList<Step>& steps) {
  Step s;
  s.version = 1800;
  s.title = QStringLiteral("Hospital upload retrievals");
  // One row per staged kind: the day its staged lines are of, and who
  // retrieved them. A day without lines still has its row.
  s.tables << table(QStringLiteral("tbUploadRetrieval"), R"(
    UploadKind code!
    ReportDate date!
    EmployeeID code
    TransDate datetime
  )", "PK(UploadKind)");
  // A staged line without an account names the code that lacks its link:
  // the code, its name and what it lacks.
  s.addColumns << qMakePair(QStringLiteral("tbUploadData"), uploadColumn("LinkCode", Type::Code));
  s.addColumns << qMakePair(QStringLiteral("tbUploadData"), uploadColumn("LinkName", Type::Text));
  s.addColumns << qMakePair(QStringLiteral("tbUploadData"), uploadColumn("LinkNote", Type::Text));
  // The card a receipt's card amount was paid with.
  s.addColumns << qMakePair(QStringLiteral("BILLING.tbCashReceipt"), uploadColumn("CardID", Type::Code));
  steps << s;

  Step u;
  u.version = 1801;
  u.title = QStringLiteral("One live uploaded batch per kind and day");
  for (const char* book : {"AR", "CRB", "JV"}) {
    Index ix;
    ix.columns = QStringList{QStringLiteral("BatchType"), QStringLiteral("BatchDate")};
    ix.unique = true;
    ix.where = QStringLiteral("BatchType NOT IN ('AR', 'CR', 'JV', 'YE', 'SC') AND Cancelled = 0");
    ix.name = QStringLiteral("uk_%1_upload_day").arg(QString::fromLatin1(book).toLower());
    u.addIndexes << qMakePair(QString::fromLatin1(book), ix);
  }
  steps << u;

  Step v;
  v.version = 1802;
  v.title = QStringLiteral("Staged lines lacking a link");
  // The checks look for the lines that name a missing link; every
  // retrieval writes tens of thousands of lines that lack none.
  v.dropIndexes << qMakePair(QStringLiteral("tbUploadData"), QStringLiteral("ix_tbuploaddata_uploadkind_accountcode"));
  Index missing;
  missing.columns = QStringList{QStringLiteral("UploadKind")};
  missing.where = QStringLiteral("LinkNote IS NOT NULL");
  missing.name = QStringLiteral("ix_tbuploaddata_missing_account");
  v.addIndexes << qMakePair(QStringLiteral("tbUploadData"), missing);
  steps << v;

  Step w;
  w.version = 1803;
  w.title = QStringLiteral("The parts of a discharged patient's bill");
  // Who pays what of an admission's charges: a company (AccountNum), a
  // discount (an AR code), or the patient (neither).
  w.tables << table(QStringLiteral("BILLING.tbPatientBill"), R"(
    IDNum code!
    LineNo int!
    ARCode code
    AccountNum code
    Amount money!=0
  )", "PK(IDNum, LineNo)");
  // A patient's charges, by revenue code and item: a discharge sums them,
  // a reading finds its exam's.
  Index charges;
  charges.columns = QStringList{QStringLiteral("IDNum"), QStringLiteral("RevenueID"), QStringLiteral("ItemID")};
  charges.name = QStringLiteral("ix_tbcharges_idnum_revenue");
  w.addIndexes << qMakePair(QStringLiteral("BILLING.tbCharges"), charges);
  steps << w;

  Step x;
  x.version = 1805;
  x.title = QStringLiteral("Staged lines keep their source line");
  // The hospital document line a staged line comes from (a charge slip's
  // line, a receipt's item, an issuance's line, a reading), so that the
  // upload's detailed reports print what the line was.
  x.addColumns << qMakePair(QStringLiteral("tbUploadData"), uploadColumn("SourceDoc", Type::Code));
  x.addColumns << qMakePair(QStringLiteral("tbUploadData"), uploadColumn("SourcePart", Type::Int));
  x.addColumns << qMakePair(QStringLiteral("tbUploadData"), uploadColumn("SourceLine", Type::Int));
  steps << x;

  Step y;
  y.version = 1806;
  y.title = QStringLiteral("The charge lines each day's readers' fees counted");
  // Each charge line a day's readers' fees were taken of, kept with the day
  // while its batch is live (Batch '' for a day whose fees came to nothing
  // and wrote no batch): no other day counts it again.
  y.tables << table(QStringLiteral("tbReadersFeeCharge"), R"(
    ChargeSlip code!
    LineNo int!
    ResultDate date!
    Batch code!=''
  )", R"(
    PK(ChargeSlip, LineNo)
    IX(ResultDate)
  )");
  // The retrieved day's readings with their shares and fees, and the
  // charge lines they were taken of: what its "Post to Book" writes into
  // the readers' fees list and keeps with the day.
  y.tables << table(QStringLiteral("tbUploadReadersFee"), R"(
    SeqNo int!
    ResultDate date!
    IDNum code
    ReaderID code
    Patient text
    RefNum code
    RevenueID code
    ItemID code
    ReadersFee money           -- the billing system's
    SC_PWD code
    IsCash flag
    IsPHIC flag
    IsHospital flag
    PaidSeqNo int              -- its fee on a voucher (tbDailyReadersFee.SeqNo)
    ExamBase money!=0          -- the exam's lines it shares in
    ExamReaders int!=0         -- the readings sharing them
    Share money!=0
    Fee money!=0
  )", R"(
    PK(SeqNo)
    IX(IDNum, RevenueID)
    IX(PaidSeqNo)
  )");
  y.tables << table(QStringLiteral("tbUploadReadersFeeCharge"), R"(
    ChargeSlip code!
    LineNo int!
    ResultDate date!
    IDNum code
    RevenueID code
    ItemID code
    NetAmount money!=0
  )", R"(
    PK(ChargeSlip, LineNo)
    IX(IDNum, RevenueID)
  )");
  // A fee's share of its exam's lines: a fee on a voucher keeps it when the
  // day is posted again.
  y.addColumns << qMakePair(QStringLiteral("tbDailyReadersFee"), uploadColumn("ChargeShare", Type::Money));
  // A day's fees, read and replaced by its posting.
  Index feeDay;
  feeDay.columns = QStringList{QStringLiteral("ResultDate")};
  feeDay.name = QStringLiteral("ix_tbdailyreadersfee_resultdate");
  y.addIndexes << qMakePair(QStringLiteral("tbDailyReadersFee"), feeDay);
  // The days already in the book hold the lines they counted: the first
  // reading day of the exam on or after each line's charge date.
  y.apply = [](db::Connection& c) {
    c.Execute(QStringLiteral(
                  "INSERT INTO tbReadersFeeCharge (ChargeSlip, LineNo, ResultDate, Batch) "
                  "SELECT l.ChargeSlip, l.LineNo, h.BatchDate, h.Batch FROM (SELECT x.ChargeSlip, x.LineNo, "
                  "(SELECT MIN(%1) FROM BILLING.tbReadersFee g WHERE g.IDNum = x.IDNum AND g.RevenueID = x.RevenueID "
                  "AND COALESCE(g.ItemID, '') = COALESCE(x.ItemID, '') AND g.ResultDate >= %2) AS ReadDay "
                  "FROM BILLING.tbCharges x WHERE x.ChargeDate IS NOT NULL) l "
                  "JOIN JV h ON h.BatchType = '21' AND h.Cancelled = 0 AND h.BatchDate = l.ReadDay")
                  .arg(database::dayOfSql(c, QStringLiteral("g.ResultDate")),
                       database::dayOfSql(c, QStringLiteral("x.ChargeDate"))));
  };
  steps << y;

  Step z;
  z.version = 1807;
  z.title = QStringLiteral("The shares of readers' fees paid before shares were kept");
  // A fee on a voucher from before fees kept their share takes the share its
  // day's batch booked it on: the exam's lines its day holds, shared equally
  // among the exam's readings the day booked (its fees in the list), as a
  // posting of the day gives a fee it lists now.
  z.apply = [](db::Connection& c) {
    const QString day = database::dayOfSql(c, QStringLiteral("tbDailyReadersFee.ResultDate"));
    const QString exam = QStringLiteral(
        "%1.IDNum = tbDailyReadersFee.IDNum AND %1.RevenueID = tbDailyReadersFee.RevenueID AND "
        "COALESCE(%1.ItemID, '') = COALESCE(tbDailyReadersFee.ItemID, '')");
    c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ChargeShare = COALESCE((SELECT CAST(SUM(COALESCE("
                             "x.NetAmount, 0)) AS BIGINT) FROM tbReadersFeeCharge m JOIN BILLING.tbCharges x ON "
                             "x.ChargeSlip = m.ChargeSlip AND x.LineNo = m.LineNo WHERE m.ResultDate = %1 AND %2) / "
                             "(SELECT COUNT(*) FROM tbDailyReadersFee g WHERE %3 AND %4 = %1), 0) "
                             "WHERE ChargeShare IS NULL AND COALESCE(Voucher, '') <> ''")
                  .arg(day, exam.arg(QStringLiteral("x")), exam.arg(QStringLiteral("g")),
                       database::dayOfSql(c, QStringLiteral("g.ResultDate"))));
  };
  steps << z;

  Step r;
  r.version = 1808;
  r.title = QStringLiteral("The account each revenue code of an uploaded batch was credited to");
  // A batch booked by account (the daily charges, the cashiers'
  // collection) names no revenue code on its lines: it keeps here the
  // account each code's credits went to (the first in the batch's order
  // where they went to several), written and replaced with the batch. The
  // doctors' fees are paid from the account their day credited for "MD".
  r.tables << table(QStringLiteral("tbUploadRevenueAccount"), R"(
    BookCode code!
    Batch code!
    RevenueID code!
    AccountCode code! @account
  )", "PK(BookCode, Batch, RevenueID)");
  steps << r;

  Step a;
  a.version = 1809;
  a.title = QStringLiteral("The account each stock issuance line of an uploaded batch was debited to");
  // A stock issuance batch is booked by account: it keeps here the account
  // each issuance line's cost went to, written and replaced with the batch.
  // The cost of sales takes a retail line's cost back from that account,
  // wherever its link has moved since.
  a.tables << table(QStringLiteral("tbUploadIssuanceAccount"), R"(
    Batch code!
    IssuanceNum code!
    LineNo int!
    AccountCode code! @account
  )", R"(
    PK(Batch, IssuanceNum, LineNo)
    IX(IssuanceNum, LineNo)
  )");
  steps << a;

  Step d;
  d.version = 1815;
  d.title = QStringLiteral("The account each company's share of an uploaded discharge was debited to");
  // A discharge batch is booked by account: it keeps here the account each
  // company's share of each admission went to, written and replaced with
  // the batch. The company's payment, and its take-back, relieve that
  // account, wherever the company's link has moved since.
  d.tables << table(QStringLiteral("tbUploadDischargeAccount"), R"(
    Batch code!
    IDNum code!
    AccountNum code!
    AccountCode code! @account
  )", R"(
    PK(Batch, IDNum, AccountNum)
    IX(IDNum, AccountNum)
  )");
  steps << d;

  Step m;
  m.version = 1850;
  m.title = QStringLiteral("The hospital documents' marks indexed once by batch");
  // Each posting of a day marks its thousands of documents with the batch.
  // The index of the batch and book serves every read by batch; the one
  // of the batch alone only cost each mark a second entry (on PostgreSQL,
  // whose code columns fold case at each comparison, 5,000 marks took
  // 100–115 ms with it, 57–59 without).
  m.dropIndexes << qMakePair(QStringLiteral("tbAcctgLink"), QStringLiteral("ix_tbacctglink_batchno"));
  steps << m;

  Step k;
  k.version = 1851;
  k.title = QStringLiteral("The staged lines keyed by day and line first");
  // A day's retrieval inserts its tens of thousands of lines in the order of
  // their numbers: keyed by the day and the number first, each insert finds
  // its place without comparing the kind, which on PostgreSQL folds case at
  // every comparison (40,000 lines: 340-352 ms keyed by kind first, 191-212
  // so). No index leads with the kind: one would cost the inserts as much
  // again. A read of a kind's lines walks the table; for the day's charges
  // that is the read, and a small kind read beside them costs some 10-100 ms.
  k.primaryKeys << qMakePair(QStringLiteral("tbUploadData"),
                             QStringList{QStringLiteral("ReportDate"), QStringLiteral("SeqNo"), QStringLiteral("UploadKind")});
  steps << k;

  Step o;
  o.version = 1852;
  o.title = QStringLiteral("A discharge's shares found by admission on SQLite");
  // The account a live discharge put a share on is looked up for every line
  // of a discharged admission. SQLite, without counts of the open items,
  // read it through the key's book alone, every item of the receivables
  // book for each line (a week of days, each slower than the one before):
  // keyed by all it compares and reads, the admission's index is chosen.
  Index shares;
  shares.columns = QStringList{QStringLiteral("IDNum"), QStringLiteral("Item"), QStringLiteral("BookCode"),
                               QStringLiteral("AccountNum"), QStringLiteral("Batch"), QStringLiteral("AccountCode")};
  shares.onlyOn = db::Engine::SQLite;
  o.addIndexes << qMakePair(QStringLiteral("tbUploadOpenItem"), shares);
  steps << o;

  // A cashiers' day reads the receipts of the day and those cancelled on
  // it. With the day's receipts alone indexed, SQLite read every receipt
  // line the hospital ever wrote for the lines of the one or the other: a
  // read that grew with the years kept.
  steps << indexStep(1853, "The hospital's receipts found by their cancel date", "BILLING.tbCashReceipt", {"CancelDate"});
  // A cashiers' day asks, for each receipt it collects or takes back, which
  // live batch marked it: indexed by batch alone, each question read every
  // mark the books had ever written (a hospital's year holds hundreds of
  // thousands), so the day's retrieval grew with the months kept.
  steps << indexStep(1860, "The hospital documents' marks found by document", "tbAcctgLink", {"RefNum", "BookCode"});
  // A discharge day reads the admissions discharged that day and their
  // bills: without an index of the discharge date it read every admission
  // the hospital ever wrote, and every bill.
  steps << indexStep(1861, "The hospital's admissions found by their discharge date", "BILLING.tbPatient", {"DcrDate"});
  // A day of readings asks, for each reading, whether its fee is on a
  // voucher: found by the reader alone, each question read every fee the
  // reader had ever been paid.
  steps << indexStep(1862, "The readers' fees found by admission and reader", "tbDailyReadersFee", {"IDNum", "ReaderID"});
}

}  // namespace orv::schema::detail
