/*
 * Turns the rows of three stored procedures into pending-document lists of one shape. Each public
 * method picks the procedure, its arguments and a PendingKind, and pendingRows reads the result
 * set to its end, choosing column names by that kind. The kind must match the procedure called,
 * since the sources name their columns differently. Nothing is kept between calls, so a list shows
 * the state at the moment it was read.
 */
#include "payables/purchases/clsInventory.h"

#include "app/module1.h"
#include "platform/runtime/AppError.h"

namespace orv::purchases {

namespace {

enum class PendingKind { Receipts, Returns, Deliveries };

std::shared_ptr<clsRRs> pendingRows(const QString& procedure, const QVariantList& args, PendingKind kind) {
  auto rows = std::make_shared<clsRRs>();
  db::Recordset rs = app::DBConnection().Call(procedure, args);
  const bool fa = kind == PendingKind::Deliveries;
  auto text = [&](const char* name) { return rs.Text(QString::fromLatin1(name)); };
  for (; !rs.Eof(); rs.MoveNext()) {
    auto r = std::make_shared<clsRR>();
    // Receipts and returns share "IN", so clsRR::Header makes an inventory header for both.
    r->SourceType = fa ? QStringLiteral("FA") : QStringLiteral("IN");
    r->RecordNumber = text(fa ? "CANum" : "RecordNumber").trimmed();
    r->Location = text("Location");
    r->SupplierName = text(fa ? "SupplierName" : "Supplier Name");
    r->DocNum = text(fa ? "IVNum" : "Doc. #");
    r->TransDate = rs.Date(fa ? QStringLiteral("TransDate") : QStringLiteral("Trans. Date"));
    const QString total = fa ? QStringLiteral("TotalCost")
                             : (kind == PendingKind::Returns ? QStringLiteral("TotalNetCost") : QStringLiteral("Total Cost"));
    // Recorded apart from the amount, because a missing total is shown as 0.00 just like a true
    // zero.
    r->TotalMissing = rs.IsNull(total);
    // A return of 150.00 is kept as -150.00, so it counts against the receipts when totals are
    // added up.
    r->Total_Cost = kind == PendingKind::Returns ? -rs.Money(total) : rs.Money(total);
    r->SupplierID = text("SupplierID").trimmed();
    r->PO_Inv = text(fa ? "PONum" : "PO Inv");
    r->TransNum = text(fa ? "IVNum" : "TransNum");
    if (fa) {
      r->RRNumber = r->RecordNumber;
    } else {
      r->RRNumber = kind == PendingKind::Returns ? QStringLiteral("CM") + text("TransNum") : text("RR #");
      r->Remarks = text("Remarks");
      r->PORecordNumber = text("PORecordNumber");
      r->PU_ID = text("PU_ID").trimmed();
    }
    const char* prefix = fa ? "FA" : (kind == PendingKind::Returns ? "RS" : "PU");
    // The prefix keeps the sources apart: "PU1001", "RS1007", "FACA-0001".
    r->Key = QString::fromLatin1(prefix) + r->RecordNumber;
    rows->Add(r, r->Key);
  }
  return rows;
}

}  // namespace

std::shared_ptr<clsRRs> clsInventory::GetPendingRR(const QString& text) {
  try {
    return pendingRows(QStringLiteral("sp_Filter_Inv_RR_Ver2"), {text.trimmed()}, PendingKind::Receipts);
  }
  ORV_CATCH_RETHROW("clsInventory", "GetPendingRR")
}

std::shared_ptr<clsRRs> clsInventory::GetPendingRrBySupplier(const QString& supplierID) {
  try {
    return pendingRows(QStringLiteral("sp_Filter_Inv_RR_Ver3"), {supplierID}, PendingKind::Receipts);
  }
  ORV_CATCH_RETHROW("clsInventory", "GetPendingRrBySupplier")
}

std::shared_ptr<clsRRs> clsInventory::GetPendingReturnsBySupplier(const QString& supplierID) {
  try {
    // The second argument makes the procedure used for receipts list returns; their total then
    // comes from TotalNetCost, hence PendingKind::Returns.
    return pendingRows(QStringLiteral("sp_Filter_Inv_RR_Ver3"), {supplierID, QStringLiteral("RS")}, PendingKind::Returns);
  }
  ORV_CATCH_RETHROW("clsInventory", "GetPendingReturnsBySupplier")
}

std::shared_ptr<clsRRs> clsInventory::GetPendingRrFromFixedAssetBySupplier(const QString& supplierID) {
  try {
    return pendingRows(QStringLiteral("sp_GetFixedAssetDeliveriesForApBySupplier"), {supplierID.trimmed()},
                       PendingKind::Deliveries);
  }
  ORV_CATCH_RETHROW("clsInventory", "GetPendingRrFromFixedAssetBySupplier")
}

}  // namespace orv::purchases
