// The demo's purchases, this month:
//   - the inventory locations PHA, CSR and LAB linked to their cost centers
//     and inventory accounts (1050 to 1052), the three item classifications
//     linked to the same accounts, and a few items;
//   - pending receipts of the demo suppliers: medicines with a discount and
//     12 % VAT (1001), an emergency purchase (1002), a donation (1003), a
//     regular receipt of laboratory goods (1004) with its free-goods
//     receipt (1005);
//   - receipt 1006, METRO MEDICAL's DR 5521, taken up by the payables demo's
//     voucher of that delivery (stamped with its number), then a return of
//     part of its goods (1007, its PONumber naming the receipt's document)
//     with a free-goods return beside it (1008), and a plain return of LUZON
//     PHARMA (1009);
//   - two fixed-asset suppliers with their departments and categories
//     linked, a purchase order with terms and two pending deliveries;
//   - the settings of the purchase discount, the capital goods' input tax,
//     free goods and donations (both to Miscellaneous Income, 4590, so that
//     the demo's chart stays as the other parts count it).
#include "payables/purchases/data/PurchaseDocuments.h"
#include "payables/purchases/data/PurchasesData.h"

namespace orv::database::demo {
namespace {

// Keeps the amount a Currency inside the QVariant, so it is not turned into a floating-point
// number when bound.
QVariant purchaseMoney(Currency c) { return QVariant::fromValue(c); }
// Raw currency units are ten-thousandths, hence 100 to the cent: 250 cents become raw 25000, which
// is 2.50.
Currency purchaseCents(qint64 cents) { return Currency::fromRaw(cents * 100); }

// One item line. Returns are entered with positive figures too; clsInventory changes the sign of
// their totals when it lists them.
struct DemoLine {
  const char* item;
  int quantity;
  qint64 costCents;      // unit cost, VAT included
  // For the whole line, not per unit: the 10000 on receipt 1001 takes 100.00 off 1000 tablets
  // together.
  qint64 discountCents;
  int vatPercent;
};

// One document with its lines. fillReceipts writes a header row from it and one detail row for
// each entry in lines.
struct DemoReceipt {
  int record;
  const char* summary;  // PU or RS
  const char* supplier;
  const char* location;
  // In the rows below, 1 is a regular document, 2 an emergency purchase, 3 free goods and 4 a
  // donation.
  int puID;
  // Written to both TransNum and DocNum. A regular and a free-goods document pair up by supplier
  // and document number, so both must carry the same value here.
  const char* transNum;
  // On return 1007 this names the document of the receipt it goes back to: "DR-5521" is the
  // transNum of 1006.
  const char* poNumber;
  // Day of the month, counted from 1.
  int day;
  QList<DemoLine> lines;
};

// Some rows depend on each other or on other code. 1004 and 1005, like 1007 and 1008, must keep
// the same supplier and transNum to remain pairs, and stampPaidReceipt names record 1006 directly.
// The items, locations and accounts behind the rows come from fillPurchaseMasters.
const DemoReceipt kDemoReceipts[] = {
    {1001, "PU", "SUP-0001", "PHA", 1, "SI-24501", "PO-0311", 2, {{"MED-001", 1000, 250, 10000, 12}, {"MED-002", 500, 800, 0, 12}}},
    {1002, "PU", "SUP-0002", "CSR", 2, "DR-6120", "", 3, {{"SUP-001", 200, 1500, 0, 12}}},
    {1003, "PU", "SUP-0001", "PHA", 4, "DN-0088", "", 4, {{"MED-001", 200, 250, 0, 0}}},
    {1004, "PU", "SUP-0003", "LAB", 1, "SI-7781", "PO-0315", 5, {{"REA-001", 10, 150000, 0, 12}, {"SUP-002", 100, 1200, 0, 12}}},
    {1005, "PU", "SUP-0003", "LAB", 3, "SI-7781", "PO-0315", 5, {{"REA-001", 1, 150000, 0, 12}}},
    {1006, "PU", "SUP-0002", "CSR", 1, "DR-5521", "PO-0301", 1, {{"SUP-001", 800, 1400, 0, 12}}},
    {1007, "RS", "SUP-0002", "CSR", 1, "RT-0012", "DR-5521", 6, {{"SUP-001", 10, 1500, 0, 12}}},
    {1008, "RS", "SUP-0002", "CSR", 3, "RT-0012", "DR-5521", 6, {{"SUP-001", 2, 1500, 0, 12}}},
    {1009, "RS", "SUP-0001", "PHA", 1, "RT-0013", "SI-24117", 7, {{"MED-002", 20, 800, 0, 12}}},
};

// The VAT inside an amount that includes it, to the cent.
Currency vatInside(Currency amount, int percent) {
  // Goods without VAT, such as the donation 1003, give zero.
  if (percent == 0) return Currency();
  // Whole-number arithmetic; adding 50 before dividing by 100 rounds half a cent up. For 2400.00
  // at 12 %, raw 24000000 * 12 / 112 gives 2571428, plus 50 is 2571478, and cutting to whole cents
  // leaves 2571400, or 257.14.
  return Currency::fromRaw((amount.raw() * percent / (100 + percent) + 50) / 100 * 100);
}

// Writes the settings and master rows the receipts refer to. Except for the settings, the rows are
// inserted without deleting earlier ones, so the tables must not hold them yet.
void fillPurchaseMasters(db::Connection& c) {
  for (const auto& [code, value] : {std::pair{"PURCHASEDISCOUNTCODE", "5090"}, std::pair{"CAPITALGOODSINPUTTAXCODE", "1060"},
                                    std::pair{"FREEGOODSCODE", "4590"}, std::pair{"DONATIONCODE", "4590"}}) {
    // Removes the code for every client before inserting it with an empty one, so a setting
    // already present is replaced instead of doubled.
    c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{latin(code)});
    c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
              db::Params{latin(code), latin(value)});
  }

  struct Place {
    const char* id;
    const char* name;
    const char* account;
    const char* classification;
    const char* className;
  };
  // Each place carries one account, written to the location link, the classification link and the
  // link of both. Medicines at PHA thus reach 1050 by any of these routes. Receipt 1004 shows a
  // difference: its syringes have 1051 through their classification, but their location LAB has
  // 1052.
  const Place places[] = {{"PHA", "PHARMACY", "1050", "MED", "MEDICINES"},
                          {"CSR", "CENTRAL SUPPLY ROOM", "1051", "SUP", "MEDICAL SUPPLIES"},
                          {"LAB", "LABORATORY", "1052", "REA", "LABORATORY REAGENTS"}};
  for (const Place& p : places) {
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvLocation (LocationID, Location) VALUES (?, ?)"),
              db::Params{latin(p.id), latin(p.name)});
    // The location's ID is bound twice because its cost center has the same code.
    c.Execute(QStringLiteral("INSERT INTO CSTCTRLOCATION (LocationID, CSTCTR, INVCODE, FreeGoodsCode, DonationCode, "
                             "InputTaxCode) VALUES (?, ?, ?, '4590', '4590', '1060')"),
              db::Params{latin(p.id), latin(p.id), latin(p.account)});
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvClassification (ItemClassificationID, ItemClassificationName) "
                             "VALUES (?, ?)"),
              db::Params{latin(p.classification), latin(p.className)});
    c.Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, ClassDesc, PurchaseCode) VALUES (?, ?, ?)"),
              db::Params{latin(p.classification), latin(p.className), latin(p.account)});
    c.Execute(QStringLiteral("INSERT INTO tbInvClassLocation_Link (LocationID, ItemClassificationID, PurchaseCode) "
                             "VALUES (?, ?, ?)"),
              db::Params{latin(p.id), latin(p.classification), latin(p.account)});
  }
  struct Item {
    const char* id;
    const char* name;
    const char* desc;
    const char* classification;
  };
  const Item items[] = {{"MED-001", "PARACETAMOL", "500 MG TABLET", "MED"},
                        {"MED-002", "AMOXICILLIN", "500 MG CAPSULE", "MED"},
                        {"SUP-001", "SURGICAL GLOVES", "MEDIUM, PAIR", "SUP"},
                        {"SUP-002", "DISPOSABLE SYRINGE", "5 ML", "SUP"},
                        {"REA-001", "CBC REAGENT KIT", "500 TESTS", "REA"}};
  for (const Item& i : items)
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemDesc, ItemClassificationID) "
                             "VALUES (?, ?, ?, ?)"),
              db::Params{latin(i.id), latin(i.name), latin(i.desc), latin(i.classification)});
}

// Writes each receipt and return with its lines, using two prepared statements that are executed
// again with new values for each row.
void fillReceipts(db::Connection& c, const QDate& monthStart) {
  db::Statement header(c, QStringLiteral(
                              "INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                              "TransDate, InvoiceDate, PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, "
                              "CorrectionEntry, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3, 'P', 0, '')"));
  db::Statement line(c, QStringLiteral(
                            "INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                            "Discount, VatRate, VAT, TotalNetCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (const DemoReceipt& r : kDemoReceipts) {
    // Day 1 is monthStart itself, hence the subtraction; the date serves as both transaction and
    // invoice date.
    const QDate date = monthStart.addDays(r.day - 1);
    const bool ret = QLatin1String(r.summary) == QLatin1String("RS");
    // The values follow the column list, so transNum appears twice, for TransNum and DocNum. The
    // number reads "RR-1001" for a receipt and "RS-1007" for a return.
    header.Execute(db::Params{r.record, latin(r.supplier), latin(r.summary), latin(r.transNum), date, date,
                              latin(r.poNumber), QStringLiteral("%1-%2").arg(ret ? "RS" : "RR").arg(r.record),
                              latin(r.transNum), latin(r.location), r.puID});
    // Line numbers start at 1 again for each document.
    int n = 0;
    for (const DemoLine& l : r.lines) {
      // Quantity times unit cost, less the line's discount, VAT still included: 1000 * 2.50 -
      // 100.00 = 2400.00. The VAT is taken out of this net amount, so the discount lowers it as
      // well.
      const Currency net = purchaseCents(l.costCents) * qint64(l.quantity) - purchaseCents(l.discountCents);
      line.Execute(db::Params{r.record, ++n, latin(l.item), percent(l.quantity), purchaseMoney(purchaseCents(l.costCents)),
                              purchaseMoney(purchaseCents(l.discountCents)), percent(l.vatPercent),
                              purchaseMoney(vatInside(net, l.vatPercent)), purchaseMoney(net)});
    }
  }
}

// Receipt 1006 is the delivery the payables demo's METRO MEDICAL voucher
// pays (DR 5521): stamped with that voucher's number.
void stampPaidReceipt(db::Connection& c) {
  // The voucher is looked up by vendor and wording because its number is not fixed here. The
  // payables demo must have been filled before, and a change to that wording must be made here
  // too.
  const QString voucher =
      c.Scalar(QStringLiteral("SELECT Voucher FROM AP WHERE VendorID = 'S0002' AND Particular = 'Medical supplies, DR 5521'"))
          .toString()
          .trimmed();
  // Without a voucher nothing is stamped, and receipt 1006 stays among the pending ones.
  if (!voucher.isEmpty()) purchases::stampPurchaseDocuments(c, QStringLiteral("IN"), {QStringLiteral("1006")}, voucher);
}

// Writes the fixed-asset masters first, then the purchase order and the two deliveries with their
// lines.
void fillDeliveries(db::Connection& c, const QDate& monthStart) {
  for (const auto& [id, name] : {std::pair{"FA01", "MEDTECH EQUIPMENT TRADING"}, std::pair{"FA02", "ORTIGAS OFFICE FURNITURE CO."}})
    c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFASupplier (SupplierID, SupplierName, Status) VALUES (?, ?, 'A')"),
              db::Params{latin(id), latin(name)});
  // The third value is the cost center linked to the department, so lines for D01 lead to LAB and
  // those for D02 to ADM.
  for (const auto& [id, name, center] : {std::tuple{"D01", "LABORATORY", "LAB"}, std::tuple{"D02", "ADMINISTRATION", "ADM"}}) {
    c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFADepartment (DeptID, Department, Status) VALUES (?, ?, 1)"),
              db::Params{latin(id), latin(name)});
    c.Execute(QStringLiteral("INSERT INTO FADepartmentCstCtr (DeptID, CstCtr) VALUES (?, ?)"), db::Params{latin(id), latin(center)});
  }
  for (const auto& [major, majorName, cat, catName, account] :
       {std::tuple{"M01", "MEDICAL EQUIPMENT", "C01", "LABORATORY EQUIPMENT", "1072"},
        std::tuple{"M02", "FURNITURE AND FIXTURES", "C02", "OFFICE FURNITURE", "1073"}}) {
    c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFAMajorCategory (CategoryID, Category, Active) VALUES (?, ?, 1)"),
              db::Params{latin(major), latin(majorName)});
    c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACategory (CategoryID, Category, Active, MajorCategoryID) "
                             "VALUES (?, ?, 1, ?)"),
              db::Params{latin(cat), latin(catName), latin(major)});
    // Both link tables get the same account, but each is keyed by its own level: C01 in
    // FACategoryLink and M01 in FAMajorCategoryLink both lead to 1072. The table name is put in
    // with arg because SQL cannot bind a name as a value.
    for (const char* table : {"FACategoryLink", "FAMajorCategoryLink"})
      c.Execute(QStringLiteral("INSERT INTO %1 (CategoryID, PurchaseCode, AccDepCode) VALUES (?, ?, '1079')").arg(latin(table)),
                db::Params{latin(QLatin1String(table) == QLatin1String("FACategoryLink") ? cat : major), latin(account)});
  }
  // Delivery CA-0001 finds its terms through this order number, so the two literals must agree.
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFAPOHeader (PONum, TermsID) VALUES ('PO-FA-001', 3)"));
  db::Statement header(c, QStringLiteral("INSERT INTO FIXEDASSET.tbFACAHeader (CANum, SupplierID, IVNum, IVDate, PONum, "
                                         "TransDate, TotalCost, VAT, Discount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  // TotalCost must equal the sum of the detail lines: 1 * 150000 + 2 * 50000 = 250000. Unlike on
  // the inventory receipts, the VAT is not inside the costs but 12 % of them, here 30000.
  header.Execute(db::Params{QStringLiteral("CA-0001"), QStringLiteral("FA01"), QStringLiteral("INV-5521"),
                            monthStart.addDays(3), QStringLiteral("PO-FA-001"), monthStart.addDays(3),
                            purchaseMoney(Currency(250000)), purchaseMoney(Currency(30000)), purchaseMoney(Currency(5000))});
  // This delivery has no purchase order, so PONum is Null. Its lines come to 3 * 8000 + 6 * 2000 =
  // 36000, with 4320 as 12 % VAT.
  header.Execute(db::Params{QStringLiteral("CA-0002"), QStringLiteral("FA02"), QStringLiteral("INV-889"),
                            monthStart.addDays(6), QVariant(), monthStart.addDays(6), purchaseMoney(Currency(36000)),
                            purchaseMoney(Currency(4320)), purchaseMoney(Currency())});
  db::Statement line(c, QStringLiteral("INSERT INTO FIXEDASSET.tbFACADetail (CANum, LineNo, Item, Quantity, UnitCost, "
                                       "CategoryID, DeptID) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  line.Execute(db::Params{QStringLiteral("CA-0001"), 1, QStringLiteral("CENTRIFUGE"), percent(1),
                          purchaseMoney(Currency(150000)), QStringLiteral("C01"), QStringLiteral("D01")});
  line.Execute(db::Params{QStringLiteral("CA-0001"), 2, QStringLiteral("BINOCULAR MICROSCOPE"), percent(2),
                          purchaseMoney(Currency(50000)), QStringLiteral("C01"), QStringLiteral("D01")});
  line.Execute(db::Params{QStringLiteral("CA-0002"), 1, QStringLiteral("OFFICE DESK"), percent(3),
                          purchaseMoney(Currency(8000)), QStringLiteral("C02"), QStringLiteral("D02")});
  line.Execute(db::Params{QStringLiteral("CA-0002"), 2, QStringLiteral("OFFICE CHAIR"), percent(6),
                          purchaseMoney(Currency(2000)), QStringLiteral("C02"), QStringLiteral("D02")});
}

}  // namespace

// Fills the demo purchases in order of dependence: masters before the documents that use them, and
// receipts before the stamp, which needs record 1006 on file. Only the year and month of today
// count, so the documents fall on the 1st to the 7th whatever the day.
void fillPurchases(db::Connection& c, const QDate& today) {
  const QDate monthStart(today.year(), today.month(), 1);
  fillPurchaseMasters(c);
  fillReceipts(c, monthStart);
  stampPaidReceipt(c);
  fillDeliveries(c, monthStart);
}

}  // namespace orv::database::demo
