/*
 * Loads a fixed-asset delivery as an invoice header for the payables voucher, with its billing
 * lines, and stamps it when a voucher pays it. Load takes the header, the linked payee and the
 * department from three queries, the payee being searched by the supplier that the first one gave.
 * The lines come from a stored procedure and pass through Add, which joins those of one account
 * and VAT rate. MarkAsPaid relies on the record number that a successful Load leaves behind.
 */
#include "payables/purchases/clsFAHeader.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "platform/runtime/AppError.h"

namespace orv::purchases {

std::shared_ptr<clsInvReference> clsFAReferences::Add(const QString& RecordNumber, const QString& ClassificationID,
                                                      const QString& Classification, Currency Amount, Currency Discount,
                                                      const QString& PurchaseCode, double VatRate, const QString& Key) {
  try {
    // Lines of one account and one VAT rate become one.
    for (const auto& line : lines_.NewEnum())
      if (line->PurchaseCode == PurchaseCode && line->VatRate == VatRate) {
        // A joined line keeps the record number, classification and key of the first, and the new
        // key is dropped. Lines of 1,120.00 and 560.00 on one account at the same rate end as one
        // line of 1,680.00 with the classification of the 1,120.00 line.
        line->Discount += Discount;
        line->Amount += Amount;
        return line;
      }
    auto line = std::make_shared<clsInvReference>();
    *line = clsInvReference{RecordNumber, ClassificationID, Classification, Amount, Discount, PurchaseCode, VatRate, {}};
    lines_.Add(line, Key);
    return line;
  }
  ORV_CATCH_RETHROW("clsFAReferences", "IInvReferences_Add")
}

void clsFAReferences::Load(const QString& RecordNumber, const QString&, const QString&) {
  try {
    lines_.clear();
    db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_GetFixedAssetRrDetails"), {RecordNumber});
    // A delivery's lines are its cost before VAT, the figure the fixed-asset
    // register holds: a line's amount is its cost with its share of the VAT
    // (TotalCost + VAT in all, as the deliveries list says), and the discount
    // it carries is credited apart on the voucher, so that the asset is
    // debited with its cost.
    for (; !rs.Eof(); rs.MoveNext()) {
      const double quantity = rs.Number(QStringLiteral("Quantity"));
      const Currency discount = rs.Money(QStringLiteral("Discount"));
      // UnitCost is per unit and VAT is for the whole line, so only the cost is multiplied: 2
      // units at 1,000.00 with VAT of 240.00 give 2,240.00.
      const Currency amount = rs.Money(QStringLiteral("UnitCost")) * quantity + rs.Money(QStringLiteral("VAT"));
      // Add may hand back a line made by an earlier row. A new line's Vat is unset, which value_or
      // below takes as zero.
      const auto line = Add(RecordNumber, rs.Text(QStringLiteral("ClassificationID")).trimmed(),
                            rs.Text(QStringLiteral("Classification")), amount, discount,
                            rs.Text(QStringLiteral("Account")).trimmed(), rs.Number(QStringLiteral("VatRate")), QString());
      // The line's share of the billed VAT, summed with the lines it joins.
      line->Vat = line->Vat.value_or(Currency()) + rs.Money(QStringLiteral("VAT"));
    }
  }
  ORV_CATCH_RETHROW("clsFAReferences", "IInvReferences_Load")
}

clsFAHeader::clsFAHeader() = default;
clsFAHeader::~clsFAHeader() = default;

std::shared_ptr<IInvReferences> clsFAHeader::newReferences() const { return std::make_shared<clsFAReferences>(); }

void clsFAHeader::Load(db::Connection& c, const QString& RecordNumber) {
  try {
    const QString delivery = RecordNumber.trimmed();
    // The order and the supplier are joined from the left, so a delivery without either still
    // loads; without an order its terms become -1.
    const db::Recordset h = c.OpenRecordset(
        QStringLiteral("SELECT A.*, P.TermsID AS POTerms, S.SupplierName FROM FIXEDASSET.tbFACAHeader A "
                       "LEFT JOIN FIXEDASSET.tbFAPOHeader P ON A.PONum = P.PONum "
                       "LEFT JOIN FIXEDASSET.tbFASupplier S ON A.SupplierID = S.SupplierID WHERE A.CANum = ?"),
        db::Params{delivery});
    if (!h.Eof()) {
      RecordNumber_ = delivery;
      SupplierID_ = h.Text(QStringLiteral("SupplierID")).trimmed();
      SummaryCode_ = QStringLiteral("PU");
      TransNum_ = h.Text(QStringLiteral("IVNum"));
      InvoiceDate_ = h.Date(QStringLiteral("IVDate"));
      PONumber_ = h.Text(QStringLiteral("PONum"));
      RRNumber_ = h.Text(QStringLiteral("CANum"));
      LocationID_.clear();
      PUID_ = 0;
      TermsID_ = h.IsNull(QStringLiteral("POTerms")) ? -1 : int(h.Int(QStringLiteral("POTerms")));
      // The whole delivery counts as the regular record; no free-goods number is kept for it.
      RegularRecordNum_ = RecordNumber_;
      FreeRecordNum_.clear();
      SupplierName_ = h.Text(QStringLiteral("SupplierName"));
      Amount_ = h.Money(QStringLiteral("TotalCost")) + h.Money(QStringLiteral("VAT"));
      // The payee linked to the fixed-asset supplier, when still on file.
      const db::Recordset v = c.OpenRecordset(
          QStringLiteral("SELECT V.VendorID, V.ATC FROM VENDSUPPLIERFA X JOIN VEND V ON V.VendorID = X.VendorID "
                         "WHERE X.SupplierID = ? ORDER BY V.VendorID"),
          db::Params{SupplierID_});
      // Of several linked payees the one with the lowest code is taken; with none, both fields are
      // emptied so that nothing stays from an earlier load.
      VendorID_ = v.Eof() ? QString() : v.Text(QStringLiteral("VendorID")).trimmed();
      ATC_ = v.Eof() ? QString() : v.Text(QStringLiteral("ATC")).trimmed();
    }
    // The department of the lowest line that has one, and its cost center.
    const db::Recordset d = c.OpenRecordset(
        QStringLiteral("SELECT D.DeptID, COALESCE(C.CstCtr, '') AS CstCtr, E.Department FROM FIXEDASSET.tbFACADetail D "
                       "LEFT JOIN FIXEDASSET.tbFADepartment E ON D.DeptID = E.DeptID "
                       "LEFT JOIN FADepartmentCstCtr DX ON D.DeptID = DX.DeptID "
                       "LEFT JOIN CSTCTR C ON DX.CstCtr = C.CstCtr "
                       "WHERE D.CANum = ? AND COALESCE(D.DeptID, '') <> '' ORDER BY D.LineNo LIMIT 1"),
        db::Params{delivery});
    if (!d.Eof()) {
      LocationID_ = d.Text(QStringLiteral("DeptID")).trimmed();
      LocationName_ = d.Text(QStringLiteral("Department"));
      CstCtr_ = d.Text(QStringLiteral("CstCtr")).trimmed();
    }
    // An empty account means that the row books no VAT of its own, so the parameter for VAT on
    // fixed assets decides here whether input tax is split off.
    InputTaxCode_ = app::Parameters().EnableVatInFixedAssetsApJournalEntry() ? app::Parameters().CapitalGoodsInputTaxCode()
                                                                              : QString();
    Description_.clear();
  }
  ORV_CATCH_RETHROW("clsFAHeader", "IInvHeader_Load")
}

void clsFAHeader::MarkAsPaid(db::Connection& c, const QString& voucher) {
  // Load sets RecordNumber_ only when it found the delivery, so a header that was never loaded is
  // refused before anything is stamped.
  if (RecordNumber_.isEmpty())
    throw AppError(errNotOnFile, AppError::location(QStringLiteral("clsFAHeader"), QStringLiteral("MarkAsPaid")),
                   QStringLiteral("This invoice was already processed in a previous voucher."));
  stampPurchaseDocuments(c, QStringLiteral("FA"), {RecordNumber_}, voucher);
}

}  // namespace orv::purchases
