// Links of the inventory and fixed-asset systems to payees, cost centers
// and accounts.
#include "database/SchemaSteps.h"

namespace orv::schema::detail {

// Builds the step whose tables map suppliers to payees, and locations, departments, item classes
// and asset categories to cost centers or accounts. It declares the tables without filling them
// and appends the step, which the upgrade later runs in version order.
void appendInventoryLinkSteps(QList<Step>& steps) {
  Step s;
  s.version = 90;
  s.title = QStringLiteral("Inventory and fixed-asset account links");
  // One declaration serves both tables, so a column added here lands in each of them.
  for (const char* name : {"VENDSUPPLIER", "VENDSUPPLIERFA"})
    s.tables << table(QString::fromLatin1(name), R"(
    SupplierID code!
    VendorID code!=''          -- '' = no payee
  )", R"(
    PK(SupplierID)
    IX(VendorID)
  )");
  // The account columns may be Null here, while those of the classification links below default to
  // ''.
  s.tables << table(QStringLiteral("CSTCTRLOCATION"), R"(
    LocationID code!
    CSTCTR code
    INVCODE code @account      -- purchase account
    GLCODE code @account       -- expense account
    COSTCODE code @account
    FreeGoodsCode code @account
    DonationCode code @account
    InputTaxCode code @account
    RetailCode code @account
  )", "PK(LocationID)");
  s.tables << table(QStringLiteral("FADepartmentCstCtr"), R"(
    DeptID code!
    CstCtr code!=''
  )", "PK(DeptID)");
  s.tables << table(QStringLiteral("tbinvclass_Link"), R"(
    ClassID code!              -- item classification
    ClassDesc text
    Code code!=''
    CodeDesc text!=''
    PurchaseCode code!='' @account
    RetailCode code!='' @account
    ExpenseCode code!='' @account
    CostCode code!='' @account
  )", "PK(ClassID)");
  // The pair is the key, so a classification can have different accounts at each location: (L1,
  // C1) and (L2, C1) are two rows, where tbinvclass_Link holds a single C1.
  s.tables << table(QStringLiteral("tbInvClassLocation_Link"), R"(
    LocationID code!
    ItemClassificationID code!
    PurchaseCode code!='' @account
    RetailCode code!='' @account
    ExpenseCode code!='' @account
    CostCode code!='' @account
  )", "PK(LocationID, ItemClassificationID)");
  for (const char* name : {"FACategoryLink", "FAMajorCategoryLink"})
    s.tables << table(QString::fromLatin1(name), R"(
    CategoryID code!
    PurchaseCode code!='' @account
    AccDepCode code!='' @account
  )", "PK(CategoryID)");
  steps << s;
}

}  // namespace orv::schema::detail
