// The procedures of the link windows: the lists of the inventory and
// fixed-asset records with their links, and the save of one record's links.
//
// Every save takes the link's change counter last (0: the record had no
// link row; Null: none given, the row is written as it stands) and answers
// one row, RowVersion, the counter after the save. It refuses a record the
// other system does not hold, and a linked code not on file unless the link
// already holds it (a link to an account or cost center since removed is
// written back unchanged).
#include "links/inventory/data/InventoryLinksData.h"
#include "platform/runtime/StoredText.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;
using db::Row;

namespace {

Recordset linkVersionRow(qint64 version) { return Recordset({QStringLiteral("RowVersion")}, {Row{version}}); }

// The record's code: not empty, and held by the other system's table.
QString linkedRecordArg(Connection& c, const char* procedure, const QVariantList& args, const QString& table,
                        const QString& column, const QString& what) {
  const QString code = codeArg(args, 0);
  if (code.isEmpty()) refuse(procedure, QStringLiteral("The %1 code is required.").arg(what.toLower()));
  if (!text::isStorableCode(code)) refuse(procedure, text::unstorableMessage(what));
  if (!c.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(column, table), Params{code}).isValid())
    refuse(procedure, QStringLiteral("%1 %2 does not exist.").arg(what, code));
  return code;
}

// The link row of one record: its columns, each given (Null keeps it) as a
// code of its kind, saved under the counter that follows them.
qint64 saveRecordLink(Connection& c, const char* procedure, const QVariantList& args, const QString& code,
                      const QString& table, const QString& key, const QStringList& columns,
                      const QList<LinkedCode>& kinds) {
  const QStringList stored = storedLinkRow(c, table, {key}, {code}, columns);
  QVariantList values;
  for (int i = 0; i < columns.size(); ++i)
    values << linkedCodeArg(c, procedure, kinds[i], db::arg(args, i + 1), stored.value(i));
  return writeLinkRow(c, procedure, {table, {key}, {code}, columns, values},
                      rowVersionArg(db::arg(args, int(columns.size()) + 1)));
}

// sp_Load_Suppliers / sp_Load_FA_Suppliers: every supplier of the inventory
// (fixed-asset) system with its payee: SupplierName, SupplierID, VendorID
// ('' for none), Company, Status, RowVersion; by name.
Recordset loadSuppliers(Connection& c, bool fixedAsset) {
  return c.OpenRecordset(
      QStringLiteral("SELECT S.SupplierName, S.SupplierID, COALESCE(V.VendorID, '') AS VendorID, "
                     "COALESCE(P.Company, '') AS Company, S.Status, COALESCE(V.RowVersion, 0) AS RowVersion "
                     "FROM %1 S LEFT JOIN %2 V ON V.SupplierID = S.SupplierID "
                     "LEFT JOIN VEND P ON P.VendorID = V.VendorID ORDER BY S.SupplierName, S.SupplierID")
          .arg(fixedAsset ? QStringLiteral("FIXEDASSET.tbFASupplier") : QStringLiteral("INVENTORY.tbInvSupplier"),
               fixedAsset ? QStringLiteral("VENDSUPPLIERFA") : QStringLiteral("VENDSUPPLIER")));
}

// sp_Update_Vend_Supplier / sp_Update_Vend_Supplier_FA(supplier, payee,
// row version): the supplier's one payee; '' removes the link.
Recordset updateSupplierLink(Connection& c, const QVariantList& args, bool fixedAsset) {
  const char* self = fixedAsset ? "sp_Update_Vend_Supplier_FA" : "sp_Update_Vend_Supplier";
  const QString table = fixedAsset ? QStringLiteral("VENDSUPPLIERFA") : QStringLiteral("VENDSUPPLIER");
  const QString supplier = linkedRecordArg(
      c, self, args, fixedAsset ? QStringLiteral("FIXEDASSET.tbFASupplier") : QStringLiteral("INVENTORY.tbInvSupplier"),
      QStringLiteral("SupplierID"), QStringLiteral("Supplier"));
  if (codeArg(args, 1).isEmpty())
    return linkVersionRow(deleteLinkRow(c, self, table, {QStringLiteral("SupplierID")}, {supplier},
                                        rowVersionArg(db::arg(args, 2))));
  return linkVersionRow(saveRecordLink(c, self, args, supplier, table, QStringLiteral("SupplierID"),
                                       {QStringLiteral("VendorID")}, {LinkedCode::Payee}));
}

// sp_Update_CSTCTRLOC(location, cost center, expense (GLCODE), free goods,
// donation, purchase (INVCODE), cost, input tax, retail, row version): the
// location's row of CSTCTRLOCATION. A Null account keeps the stored one (the
// window sends Null for the accounts it does not show); '' clears it.
Recordset spUpdateCstCtrLoc(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_CSTCTRLOC";
  const QString location = linkedRecordArg(c, self, args, QStringLiteral("INVENTORY.tbInvLocation"),
                                           QStringLiteral("LocationID"), QStringLiteral("Location"));
  const QList<LinkedCode> kinds{LinkedCode::CostCenter, LinkedCode::Account, LinkedCode::Account, LinkedCode::Account,
                                LinkedCode::Account,    LinkedCode::Account, LinkedCode::Account, LinkedCode::Account};
  return linkVersionRow(saveRecordLink(
      c, self, args, location, QStringLiteral("CSTCTRLOCATION"), QStringLiteral("LocationID"),
      {QStringLiteral("CSTCTR"), QStringLiteral("GLCODE"), QStringLiteral("FreeGoodsCode"), QStringLiteral("DonationCode"),
       QStringLiteral("INVCODE"), QStringLiteral("COSTCODE"), QStringLiteral("InputTaxCode"), QStringLiteral("RetailCode")},
      kinds));
}

// sp_Load_FACategories / sp_Load_FAMajorCategories: every category (major
// category) with its accounts: CategoryID, Category, PurchaseCode,
// AccDepCode, Active (Null kept), RowVersion; by name.
Recordset loadCategories(Connection& c, bool major) {
  return c.OpenRecordset(
      QStringLiteral("SELECT C.CategoryID, C.Category, COALESCE(L.PurchaseCode, '') AS PurchaseCode, "
                     "COALESCE(L.AccDepCode, '') AS AccDepCode, C.Active, COALESCE(L.RowVersion, 0) AS RowVersion "
                     "FROM %1 C LEFT JOIN %2 L ON L.CategoryID = C.CategoryID ORDER BY C.Category, C.CategoryID")
          .arg(major ? QStringLiteral("FIXEDASSET.tbFAMajorCategory") : QStringLiteral("FIXEDASSET.tbFACategory"),
               major ? QStringLiteral("FAMajorCategoryLink") : QStringLiteral("FACategoryLink")));
}

// sp_Update_FACategoryLink / sp_Update_FAMajorCategoryLink(category,
// purchase, accumulated depreciation, row version).
Recordset updateCategoryLink(Connection& c, const QVariantList& args, bool major) {
  const char* self = major ? "sp_Update_FAMajorCategoryLink" : "sp_Update_FACategoryLink";
  const QString category = linkedRecordArg(
      c, self, args, major ? QStringLiteral("FIXEDASSET.tbFAMajorCategory") : QStringLiteral("FIXEDASSET.tbFACategory"),
      QStringLiteral("CategoryID"), QStringLiteral("Category"));
  return linkVersionRow(saveRecordLink(c, self, args, category,
                                       major ? QStringLiteral("FAMajorCategoryLink") : QStringLiteral("FACategoryLink"),
                                       QStringLiteral("CategoryID"),
                                       {QStringLiteral("PurchaseCode"), QStringLiteral("AccDepCode")},
                                       {LinkedCode::Account, LinkedCode::Account}));
}

// sp_Load_FADepartments: every department of the fixed-asset system with its
// cost center: PDeptID, PDept, CstCtr, Status (Null kept), RowVersion; by
// name.
Recordset spLoadFADepartments(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT D.DeptID AS PDeptID, D.Department AS PDept, COALESCE(X.CstCtr, '') AS CstCtr, D.Status, "
      "COALESCE(X.RowVersion, 0) AS RowVersion FROM FIXEDASSET.tbFADepartment D "
      "LEFT JOIN FADepartmentCstCtr X ON X.DeptID = D.DeptID ORDER BY D.Department, D.DeptID"));
}

// sp_Update_FADepartmentCstCtr(department, cost center, row version).
Recordset spUpdateFADepartmentCstCtr(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_FADepartmentCstCtr";
  const QString department = linkedRecordArg(c, self, args, QStringLiteral("FIXEDASSET.tbFADepartment"),
                                             QStringLiteral("DeptID"), QStringLiteral("Department"));
  return linkVersionRow(saveRecordLink(c, self, args, department, QStringLiteral("FADepartmentCstCtr"),
                                       QStringLiteral("DeptID"), {QStringLiteral("CstCtr")}, {LinkedCode::CostCenter}));
}

}  // namespace

void registerInventoryLinkProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  const auto reads = CallAtomicity::RefusesBeforeWriting;
  ProcedureRegistry::add(QStringLiteral("sp_Load_Suppliers"),
                         [](Connection& c, const QVariantList&) { return loadSuppliers(c, false); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Load_FA_Suppliers"),
                         [](Connection& c, const QVariantList&) { return loadSuppliers(c, true); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_Vend_Supplier"),
                         [](Connection& c, const QVariantList& a) { return updateSupplierLink(c, a, false); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_Vend_Supplier_FA"),
                         [](Connection& c, const QVariantList& a) { return updateSupplierLink(c, a, true); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_CSTCTRLOC"), spUpdateCstCtrLoc, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Load_FACategories"),
                         [](Connection& c, const QVariantList&) { return loadCategories(c, false); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Load_FAMajorCategories"),
                         [](Connection& c, const QVariantList&) { return loadCategories(c, true); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_FACategoryLink"),
                         [](Connection& c, const QVariantList& a) { return updateCategoryLink(c, a, false); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_FAMajorCategoryLink"),
                         [](Connection& c, const QVariantList& a) { return updateCategoryLink(c, a, true); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Load_FADepartments"), spLoadFADepartments, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_FADepartmentCstCtr"), spUpdateFADepartmentCstCtr, reads);
}

}  // namespace orv::database
