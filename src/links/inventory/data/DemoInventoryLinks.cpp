// The demo's links, so that every case the link windows show is there:
//   - locations: RADIOLOGY linked to its cost center and accounts, the
//     OPERATING ROOM linked to a cost center that is no longer on file, the
//     EMERGENCY ROOM never linked;
//   - classifications: X-RAY FILMS linked, its cost account one that has
//     left the chart, OFFICE SUPPLIES linked, LINEN AND TEXTILES never
//     linked; with the purchases' three, six locations by six
//     classifications, a matrix printed on two pages, two more pairs linked;
//   - suppliers: D'ANGELO SURGICAL TRADING without a payee, an inactive
//     supplier with one; a fixed-asset supplier linked (the purchases' two
//     are not);
//   - fixed-asset categories and major categories inactive (0) and without
//     a status (Null), an inactive department and one without a status.
#include "links/inventory/data/InventoryLinksData.h"

namespace orv::database::demo {

void fillInventoryLinks(db::Connection& c, const QDate&) {
  struct Place {
    const char* id;
    const char* name;
  };
  for (const Place& p : {Place{"RAD", "RADIOLOGY"}, Place{"OPR", "OPERATING ROOM"}, Place{"ER", "EMERGENCY ROOM"}})
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvLocation (LocationID, Location) VALUES (?, ?)"),
              db::Params{latin(p.id), latin(p.name)});
  c.Execute(QStringLiteral("INSERT INTO CSTCTRLOCATION (LocationID, CSTCTR, INVCODE, GLCODE, COSTCODE, FreeGoodsCode, "
                           "DonationCode, InputTaxCode, RetailCode) VALUES ('RAD', 'RAD', '1053', '6310', '5040', "
                           "'4590', '4590', '1060', '4040')"));
  // "ORS": a cost center the hospital has since removed.
  c.Execute(QStringLiteral("INSERT INTO CSTCTRLOCATION (LocationID, CSTCTR, INVCODE, InputTaxCode) "
                           "VALUES ('OPR', 'ORS', '1051', '1060')"));

  for (const Place& p : {Place{"XRF", "X-RAY FILMS"}, Place{"OFS", "OFFICE SUPPLIES"}, Place{"LIN", "LINEN AND TEXTILES"}})
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvClassification (ItemClassificationID, ItemClassificationName) "
                             "VALUES (?, ?)"),
              db::Params{latin(p.id), latin(p.name)});
  // 5049: a cost account since taken out of the chart.
  c.Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, ClassDesc, PurchaseCode, RetailCode, ExpenseCode, "
                           "CostCode) VALUES ('XRF', 'X-RAY FILMS', '1053', '4040', '', '5049')"));
  c.Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, ClassDesc, PurchaseCode, RetailCode, ExpenseCode, "
                           "CostCode) VALUES ('OFS', 'OFFICE SUPPLIES', '1054', '', '6310', '')"));
  c.Execute(QStringLiteral("INSERT INTO tbInvClassLocation_Link (LocationID, ItemClassificationID, PurchaseCode, "
                           "RetailCode, ExpenseCode, CostCode) VALUES ('RAD', 'XRF', '1053', '4040', '', '5040'), "
                           "('OPR', 'SUP', '1051', '', '', '5020')"));

  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN, Address1, Address2, "
                           "ContactPerson, isVAT, Status) VALUES ('SUP-0005', 'D''ANGELO SURGICAL TRADING', "
                           "'009-214-556-000', '12 Gil Puyat Avenue', 'Makati City', 'Rico D''Angelo', 1, 'A'), "
                           "('SUP-0006', 'NORTHERN HOSPITAL SUPPLY', '010-337-901-000', '5 Session Road', "
                           "'Baguio City', 'Liza M. Flores', 1, 'I')"));
  c.Execute(QStringLiteral("INSERT INTO VENDSUPPLIER (SupplierID, VendorID) VALUES ('SUP-0006', 'S0006')"));
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFASupplier (SupplierID, SupplierName, Status) "
                           "VALUES ('FA03', 'TAGUIG MEDICAL EQUIPMENT CENTER', 'A')"));
  c.Execute(QStringLiteral("INSERT INTO VENDSUPPLIERFA (SupplierID, VendorID) VALUES ('FA03', 'S0006')"));

  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFAMajorCategory (CategoryID, Category, Active) "
                           "VALUES ('M03', 'TRANSPORTATION EQUIPMENT', 0), ('M04', 'LEASEHOLD IMPROVEMENTS', NULL)"));
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACategory (CategoryID, Category, Active, MajorCategoryID) "
                           "VALUES ('C03', 'AMBULANCES', 0, 'M03'), ('C04', 'CLINIC RENOVATIONS', NULL, 'M04')"));
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFADepartment (DeptID, Department, Status) "
                           "VALUES ('D03', 'DIETARY', 0), ('D04', 'RADIOLOGY', NULL)"));
}

}  // namespace orv::database::demo
