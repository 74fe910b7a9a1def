// The payee master window and its maintenance: the list's sort orders, the
// look-ups of a payee's use in the ledger and the books, the version of a
// payee row that tells a save another user changed it meanwhile, the
// invoice lines of the prepared VAT purchases, and the indexes the payee
// pick list reads.
#include "masters/payees/data/PayeesData.h"

namespace orv::schema::detail {

namespace {
QPair<QString, Index> plainIndex(const char* table, QStringList columns) {
  Index ix;
  ix.columns = std::move(columns);
  const QString name = QString::fromLatin1(table);
  ix.name = indexName(schema::table(name, ""), ix);
  return {name, ix};
}
}  // namespace

void appendVendorMaintenanceSteps(QList<Step>& steps) {
  Step s;
  s.version = 129;
  s.title = QStringLiteral("Payee maintenance");
  // The payee list reads pages ordered by one column with the code breaking
  // ties; the name's order is served by IX(Company) with the key.
  s.addIndexes << plainIndex("VEND", {QStringLiteral("Company"), QStringLiteral("VendorID")})
               << plainIndex("VEND", {QStringLiteral("ADDR1"), QStringLiteral("VendorID")})
               << plainIndex("VEND", {QStringLiteral("ADDR2"), QStringLiteral("VendorID")})
               << plainIndex("VEND", {QStringLiteral("Phone"), QStringLiteral("VendorID")});
  // What the in-use check and the merge seek a payee code by.
  s.addIndexes << plainIndex("GL", {QStringLiteral("SubCode")}) << plainIndex("JVDT", {QStringLiteral("SubCode")})
               << plainIndex("ARDT", {QStringLiteral("SubCode")}) << plainIndex("CRBDT", {QStringLiteral("SubCode")})
               << plainIndex("ACCTCODE", {QStringLiteral("VendorID")})
               << plainIndex("PFVoucherDetails", {QStringLiteral("VendorID")});
  // Raised by every change of the row through the payee procedures.
  Column version;
  version.name = QStringLiteral("RowVersion");
  version.type = Type::Int;
  version.notNull = true;
  version.defaultSql = QStringLiteral("0");
  s.addColumns << qMakePair(QStringLiteral("VEND"), version);
  // The invoices behind each prepared payee row of tbVATPurchases, kept
  // apart per preparing user (its employee code) like the payee rows.
  s.tables << table(QStringLiteral("tbVATPurchaseLines"), R"(
    EmployeeID code!
    RowNo int!
    VendorID code
    Source code                -- AP or CD
    APVoucher code
    Invoice code
    InvDate date
    PurchaseAmount money       -- net of VAT
    InputTax money
  )", R"(
    PK(EmployeeID, RowNo)
    IX(EmployeeID, VendorID)
  )");
  steps << s;
}

void appendPayeeListSteps(QList<Step>& steps) {
  Step s;
  s.version = 124;
  s.title = QStringLiteral("Payee list by folded name");
  // The payee list's name order, the folded name in byte order with the
  // folded code breaking ties: the index serves the list's pages, its name
  // search (a range of it) and the count of the payees before one (read
  // from the index alone). On SQLite it is the NOCASE index of the two.
  Index ix;
  ix.columns = QStringList{QStringLiteral("Company"), QStringLiteral("VendorID")};
  ix.folded = true;
  ix.name = indexName(table(QStringLiteral("VEND"), ""), ix);
  s.addIndexes << qMakePair(QStringLiteral("VEND"), ix);
  steps << s;
}

void appendPayeePickSteps(QList<Step>& steps) {
  Step s;
  s.version = 700;
  s.title = QStringLiteral("Payee pick list by code or name");
  // The pick list lists the active payees whose code or whose name begins
  // with the typed text: one range of each index below, each holding every
  // column the list shows, so that the list and its count read the indexes
  // alone. On PostgreSQL each key is the folded text in byte order, which
  // serves the folded prefix search; on SQLite the NOCASE columns.
  for (const QStringList& columns : {QStringList{QStringLiteral("VendorID"), QStringLiteral("Company"),
                                                 QStringLiteral("TIN"), QStringLiteral("Class")},
                                     QStringList{QStringLiteral("Company"), QStringLiteral("VendorID"),
                                                 QStringLiteral("TIN"), QStringLiteral("Class")}}) {
    Index ix;
    ix.columns = columns;
    ix.folded = true;
    ix.where = QStringLiteral("Active <> 0");
    ix.name = indexName(table(QStringLiteral("VEND"), ""), ix);
    s.addIndexes << qMakePair(QStringLiteral("VEND"), ix);
  }
  steps << s;

  // The inactive payees, few: the count of the active ones is every
  // payee's count less theirs, each read from an index.
  Step inactive;
  inactive.version = 701;
  inactive.title = QStringLiteral("Inactive payees");
  Index ix;
  ix.columns = QStringList{QStringLiteral("VendorID")};
  ix.where = QStringLiteral("Active = 0");
  ix.name = indexName(table(QStringLiteral("VEND"), ""), ix);
  inactive.addIndexes << qMakePair(QStringLiteral("VEND"), ix);
  steps << inactive;
}

}  // namespace orv::schema::detail
