// The fee tables' later columns and tables: what the hospital's doctors'
// fees carry for the voucher (bank account, card bank-charge rate, house
// case, hemodialysis), the doctors' bank accounts for the remittance file,
// the expense lines a fee voucher keeps, and one pending row per retrieved
// fee.
#include "hospital/fees/data/FeesData.h"

namespace orv::schema::detail {

namespace {
Column feeColumn(const char* name, Type type, const char* defaultSql = nullptr, bool notNull = false,
                 const char* holds = nullptr) {
  Column c;
  c.name = QString::fromLatin1(name);
  c.type = type;
  c.notNull = notNull;
  if (defaultSql) c.defaultSql = QString::fromLatin1(defaultSql);
  if (holds) c.holds = QString::fromLatin1(holds);
  return c;
}
}  // namespace

void appendFeeSteps(QList<Step>& steps) {
  Step s;
  s.version = 2000;
  s.title = QStringLiteral("Professional-fee vouchers: fee details, expense lines, doctors' bank accounts");
  const QString fee = QStringLiteral("BILLING.tbDoctorsFee");
  s.addColumns << qMakePair(fee, feeColumn("AccountNum", Type::Code))
               << qMakePair(fee, feeColumn("BankChargeRate", Type::Rate6))
               << qMakePair(fee, feeColumn("IsHouseCase", Type::Flag))
               << qMakePair(fee, feeColumn("HouseCase", Type::Money))
               << qMakePair(fee, feeColumn("IsHemoProcedure", Type::Flag))
               << qMakePair(QStringLiteral("BUILD_FILE.tbCoDoctor"), feeColumn("BankAccount", Type::Code));
  // A retrieved fee is one row, whichever day or range retrieves it again;
  // hand-entered receipts carry no source kind.
  Index once;
  once.columns = QStringList{QStringLiteral("ReceiptNum"), QStringLiteral("DoctorID"), QStringLiteral("TransType")};
  once.unique = true;
  once.where = QStringLiteral("TransType IS NOT NULL");
  s.addIndexes << qMakePair(QStringLiteral("PFVoucherDetails"), once);
  s.tables << table(QStringLiteral("PFVoucherExpense"), R"(
    PFVoucher code!
    SeqNo int!
    Acct code! @account
    Dept code
    Description text
    Amount money!=0
  )", "PK(PFVoucher, SeqNo)");
  steps << s;

  // The doctors' links count their changes as the other link tables do.
  Step v;
  v.version = 2001;
  v.title = QStringLiteral("Change counter of the doctors' payees");
  v.addColumns << qMakePair(QStringLiteral("VENDDOCTOR"), feeColumn("RowVersion", Type::Int, "1", true));
  steps << v;

  // The PHIC retrieval reads the hospital's PHIC fees by the date of their
  // official receipt; among years of fees, those of a month.
  Step w;
  w.version = 2002;
  w.title = QStringLiteral("The hospital's PHIC fees by receipt date");
  Index byReceipt;
  byReceipt.columns = QStringList{QStringLiteral("ORDate")};
  byReceipt.where = QStringLiteral("TransType = 'PH'");
  w.addIndexes << qMakePair(QStringLiteral("BILLING.tbDoctorsFee"), byReceipt);
  steps << w;

  // A paid fee whose amount the hospital has changed since: noted by the
  // retrieval of its day (or PHIC range) and listed with the incomplete
  // fees while the voucher that paid it stands. The program pays no
  // difference on its own.
  Step n;
  n.version = 2003;
  n.title = QStringLiteral("Paid doctors' fees the hospital has changed since; fees by receipt");
  n.tables << table(QStringLiteral("PFFeeNotice"), R"(
    ReceiptNum code!
    DoctorID code!
    TransType code!
    ReceiptDate date!
  )", R"(
    PK(ReceiptNum, DoctorID, TransType)
    IX(ReceiptDate)
  )");
  // Whether a receipt is paid already is asked of every fee listed and
  // saved, hand-entered receipts (which carry no kind) among them.
  Index receipt;
  receipt.columns = QStringList{QStringLiteral("ReceiptNum"), QStringLiteral("DoctorID")};
  n.addIndexes << qMakePair(QStringLiteral("PFVoucherDetails"), receipt);
  steps << n;

  // Whether a fee can be paid reads, for every fee listed, retrieved or
  // saved, its receipt's payments and the hospital's fees of it. On
  // PostgreSQL those reads go by the receipt's folded text (compared as
  // bytes, several times cheaper a probe than the case-blind text); SQLite's
  // case-blind indexes already compare so.
  Step h;
  h.version = 2004;
  h.title = QStringLiteral("Doctors' fees and the hospital's fees by receipt, folded");
  Index paidByReceipt;
  paidByReceipt.columns = QStringList{QStringLiteral("ReceiptNum")};
  paidByReceipt.folded = true;
  paidByReceipt.onlyOn = db::Engine::PostgreSQL;
  h.addIndexes << qMakePair(QStringLiteral("PFVoucherDetails"), paidByReceipt);
  Index reportedByReceipt;
  reportedByReceipt.columns = QStringList{QStringLiteral("RefNum")};
  reportedByReceipt.folded = true;
  reportedByReceipt.onlyOn = db::Engine::PostgreSQL;
  h.addIndexes << qMakePair(QStringLiteral("BILLING.tbDoctorsFee"), reportedByReceipt);
  steps << h;

  // The fees of the cancelled vouchers are open again: every fee step
  // (the processing, the lists, what a receipt's payments say) finds them
  // from the few cancelled vouchers among a hundred thousand live ones.
  Step x;
  x.version = 2005;
  x.title = QStringLiteral("Cancelled payables vouchers");
  Index cancelled;
  cancelled.columns = QStringList{QStringLiteral("Voucher")};
  cancelled.where = QStringLiteral("Cancelled <> 0");
  x.addIndexes << qMakePair(QStringLiteral("AP"), cancelled);
  steps << x;

  // Marking a day's readers' fees payable rewrites each of them once (its
  // settlement marks, none of them indexed). On PostgreSQL half of each page
  // of the table is kept free, so that a fee's new version stays on its page
  // and none of the table's five indexes takes a new entry for it; the
  // pages written before this step fill as they are.
  Step r;
  r.version = 2006;
  r.title = QStringLiteral("Readers' fees marked in place");
  r.apply = [](db::Connection& c) {
    if (c.isPostgres()) c.Execute(QStringLiteral("ALTER TABLE tbDailyReadersFee SET (fillfactor = 50)"));
  };
  steps << r;
}

}  // namespace orv::schema::detail
