/*
 * Counts a receipt's items, lets the user pick one and loads it, all through one stored procedure
 * whose first argument selects the step: "2" counts, "0" goes to the pick list, "1" fetches the
 * chosen row. The fields are assigned only after the last step has returned a row, so each earlier
 * exit leaves them as they were.
 */
#include "hospital/upload/clsReceiptDetails.h"

#include "hospital/upload/LookupHooks.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"

namespace orv::hospital::upload {

namespace {
const QString kReceiptItemsProcedure = QStringLiteral("billing..spCash_SearchReceiptDetails");
}

bool clsReceiptDetails::Validate(const QString& key) {
  try {
    db::Connection& c = db::DBConnection();
    const QString criteria = QStringLiteral("0");
    const db::Recordset count = c.Call(kReceiptItemsProcedure, {QStringLiteral("2"), key, QStringLiteral("0")});
    // Eof is tested first, so RecCount is read only when a row came back; no row and a zero count
    // end the same way.
    if (count.Eof() || count.Int(QStringLiteral("RecCount")) <= 0) {
      forms::MsgBox(QStringLiteral("Item does not exists."), forms::vbExclamation);
      return false;
    }
    // The list is shown even for one item: nothing is taken unchosen.
    ReceiptItemsRequest request;
    request.searchCaption = QStringLiteral("Receipt Items");
    request.procedure = kReceiptItemsProcedure;
    request.values = {QStringLiteral("0"), key, QString()};
    request.criteriaArg = 2;
    request.criteria = criteria;
    // With no hook set, a default PickAnswer takes the list's place and meets the same valid test
    // as a cancelled one.
    const PickAnswer answer = receiptItemsListHook ? receiptItemsListHook(request) : PickAnswer{};
    if (!answer.valid) return false;
    const db::Recordset rs = c.Call(kReceiptItemsProcedure, {QStringLiteral("1"), key, answer.resultCode});
    // The chosen item can be gone by the time it is fetched; this throws before any field changes.
    if (rs.Eof())
      throw AppError(errNoCurrentRecord, QStringLiteral("Orvanta.clsReceiptDetails"),
                     QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    AssessID = rs.Text(QStringLiteral("AssessID"));
    ChargeSlip = rs.Text(QStringLiteral("ChargeSlip"));
    RevenueID = rs.Text(QStringLiteral("RevenueID"));
    ItemID = rs.Text(QStringLiteral("ItemID"));
    ExamName = rs.Text(QStringLiteral("ExamName"));
    Amount = rs.Money(QStringLiteral("Amount"));
    DiscountType = rs.Text(QStringLiteral("DiscountType"));
    DiscountAmount = rs.Money(QStringLiteral("DiscountAmount"));
    NetAmount = rs.Money(QStringLiteral("NetAmount"));
    IDNum = rs.Text(QStringLiteral("IDNum"));
    // Money takes out the scale before the narrowing to float: a stored 10000 becomes 1.
    Quantity = float(rs.Money(QStringLiteral("Quantity")).toDouble());  // stored in ten-thousandths
    SourceID = rs.Text(QStringLiteral("SourceID"));
    RequestDocID = rs.Text(QStringLiteral("RequestDocID"));
    ReferenceCode = rs.Text(QStringLiteral("ReferenceCode"));
    LocationID = rs.Text(QStringLiteral("LocationID"));
    return true;
  }
  ORV_CATCH_RETHROW("clsReceiptDetails", "Validate")
}

}  // namespace orv::hospital::upload
