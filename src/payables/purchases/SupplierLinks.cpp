/*
 * Reads the links of inventory suppliers and locations from the database and keeps them in
 * collections. A supplier's collection is filled by one query with payee codes alone, and a link
 * searches its payee when asked for it. A location reads its cost-center link in the same late
 * way, and compares the location code kept in the link with its own to tell whether the link still
 * belongs to it.
 */
#include "payables/purchases/SupplierLinks.h"

#include "app/module1.h"
#include "masters/payees/clsVendor.h"
#include "platform/runtime/AppError.h"
#include "ui/LookupProtocol.h"

namespace orv::purchases {

clsSupplierVendor::clsSupplierVendor() = default;
clsSupplierVendor::~clsSupplierVendor() = default;

masters::clsVendor& clsSupplierVendor::Vendor() {
  if (!Vendor_) Vendor_ = std::make_shared<masters::clsVendor>();
  // Comparing the codes makes one test serve both for a payee not yet searched and for a link
  // whose VendorID was changed since. A new payee object may end the old one, so a reference
  // returned earlier must not be kept across a change of VendorID.
  if (Vendor_->VendorID() != VendorID_) {
    Vendor_->Search(VendorID_);
    // The link names a payee no longer on file: an empty payee.
    if (!Vendor_->Found()) Vendor_ = std::make_shared<masters::clsVendor>();
  }
  return *Vendor_;
}

void clsSupplierVendor::Vendor(std::shared_ptr<masters::clsVendor> v) { Vendor_ = std::move(v); }

std::shared_ptr<clsSupplierVendor> clsSuppliersVendors::Add(const QString& VendorID, const QString& SupplierID,
                                                            const QString& Key) {
  try {
    auto link = std::make_shared<clsSupplierVendor>();
    link->VendorID(VendorID);
    link->SupplierID(SupplierID);
    Collection::Add(link, Key);
    return link;
  }
  ORV_CATCH_RETHROW("clsSuppliersVendors", "Add")
}

void clsSuppliersVendors::LoadVendors(const QString& SupplierID) {
  try {
    clear();
    db::Recordset rs = app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT VendorID FROM VENDSUPPLIER WHERE SupplierID = ? AND VendorID <> '' ORDER BY VendorID"),
        db::Params{ui::TrimCode(SupplierID)});
    // The key is empty, so the links are reached by position, in the order of the query.
    for (; !rs.Eof(); rs.MoveNext()) Add(rs.Text(0).trimmed(), SupplierID, QString());
  }
  ORV_CATCH_RETHROW("clsSuppliersVendors", "LoadVendors")
}

std::shared_ptr<clsCostCenterLocation> clsCostCentersLocations::Add(const QString& LocationID, const QString& CstCtr,
                                                                    const QString& InputTaxCode, const QString& Key) {
  try {
    auto link = std::make_shared<clsCostCenterLocation>();
    link->LocationID = LocationID;
    link->CstCtr = CstCtr;
    link->InputTaxCode = InputTaxCode;
    Collection::Add(link, Key);
    return link;
  }
  ORV_CATCH_RETHROW("clsCostCentersLocations", "Add")
}

void clsCostCentersLocations::LoadCostCenters(const QString& LocationID) {
  try {
    clear();
    const db::Recordset rs = app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT CSTCTR, InputTaxCode FROM CSTCTRLOCATION WHERE LocationID = ?"),
        db::Params{ui::TrimCode(LocationID)});
    // The entry keeps LocationID as it was passed, not trimmed as in the query, because
    // CostCenters() compares it with the location's own code.
    if (!rs.Eof())
      Add(LocationID, rs.Text(QStringLiteral("CSTCTR")).trimmed(), rs.Text(QStringLiteral("InputTaxCode")).trimmed(),
          QString());
  }
  ORV_CATCH_RETHROW("clsCostCentersLocations", "LoadCostCenters")
}

void clsInvLocation::Load(const QString& LocationID) {
  try {
    const db::Recordset rs = app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT Location FROM INVENTORY.tbInvLocation WHERE LocationID = ?"),
        db::Params{ui::TrimCode(LocationID)});
    if (rs.Eof()) return;
    LocationID_ = LocationID;
    Location_ = rs.Text(0);
  }
  ORV_CATCH_RETHROW("clsInvLocation", "Load")
}

clsCostCentersLocations& clsInvLocation::CostCenters() {
  if (!CostCenters_) CostCenters_ = std::make_shared<clsCostCentersLocations>();
  // The count is tested first because Item(1) needs an entry. Codes that differ only in case count
  // as the same location, so L01 and l01 do not cause a new read.
  if (CostCenters_->Count() == 0 ||
      CostCenters_->Item(1)->LocationID.compare(LocationID_, Qt::CaseInsensitive) != 0)
    CostCenters_->LoadCostCenters(LocationID_);
  return *CostCenters_;
}

}  // namespace orv::purchases
