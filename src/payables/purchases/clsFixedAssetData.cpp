/*
 * Builds the journal of a voucher that pays fixed-asset deliveries. Load reads the picked
 * deliveries and their lines into Items and gathers the description, but leaves each line's VAT
 * and tax amounts at zero. UpdateTaxRates works those out for one delivery, and LoadJournalEntries
 * turns the lines into entries, so it has to run again after a change of rates. The payable is
 * added last because it is what remains of all the other entries.
 */
#include "payables/purchases/clsFixedAssetData.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/purchases/clsRR.h"
#include "platform/runtime/AppError.h"

namespace orv::purchases {

void clsFixedAssetDocumentItem::UpdateTaxRates(double VatRate, double TaxRate) {
  for (const auto& d : Details) {
    // The rates come as percents and are kept as fractions, so 12 becomes 0.12, the form in which
    // they are passed on.
    d->VatRate = VatRate * 0.01;
    d->TaxRate = TaxRate * 0.01;
    app::ComputeInvoiceAmount(d->Amount, d->VatRate, d->TaxRate, d->NetAmount, d->VATAmount, d->TaxAmount);
  }
}

void clsFixedAssetData::Load(const PickedDocuments& Documents) {
  try {
    int deliveries = 0;
    int lines = 0;
    db::Connection& c = app::DBConnection();
    for (const auto& row : Documents) {
      const QString number = row->RecordNumber.trimmed();
      const db::Recordset h = c.OpenRecordset(
          QStringLiteral("SELECT A.*, S.SupplierName FROM FIXEDASSET.tbFACAHeader A "
                         "LEFT JOIN FIXEDASSET.tbFASupplier S ON A.SupplierID = S.SupplierID WHERE A.CANum = ?"),
          db::Params{number});
      if (h.Eof()) continue;
      // Supplier and payee come from the first delivery found; picked numbers not on file do not
      // count.
      if (deliveries++ == 0) {
        SupplierID = h.Text(QStringLiteral("SupplierID")).trimmed();
        SupplierName = h.Text(QStringLiteral("SupplierName"));
        VendorID = GetVendorID(SupplierID);
      }
      auto item = std::make_shared<clsFixedAssetDocumentItem>();
      item->IVNum = h.Text(QStringLiteral("IVNum"));
      item->CANum = h.Text(QStringLiteral("CANum"));
      item->PONum = h.Text(QStringLiteral("PONum"));
      item->IVDate = h.Date(QStringLiteral("IVDate"));
      item->VAT = h.Money(QStringLiteral("VAT"));
      item->Amount = h.Money(QStringLiteral("TotalCost")) + item->VAT;
      item->Discount = h.Money(QStringLiteral("Discount"));
      item->InputTaxCode = app::Parameters().EnableVatInFixedAssetsApJournalEntry()
                               ? app::Parameters().CapitalGoodsInputTaxCode()
                               : QString();
      LoadDetails(number, lines, *item);
      Items << item;
    }
  }
  ORV_CATCH_RETHROW("clsFixedAssetData", "Load")
}

QString clsFixedAssetData::GetVendorID(const QString& supplier) {
  try {
    return app::DBConnection()
        .Scalar(QStringLiteral("SELECT VendorID FROM VENDSUPPLIERFA WHERE SupplierID = ?"), db::Params{supplier})
        .toString()
        .trimmed();
  }
  ORV_CATCH_RETHROW("clsFixedAssetData", "GetVendorID")
}

void clsFixedAssetData::LoadDetails(const QString& RecordNumber, int& LineCount, clsFixedAssetDocumentItem& Item) {
  try {
    Item.Details.clear();
    db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_GetFixedAssetRrDetails"), {RecordNumber});
    for (; !rs.Eof(); rs.MoveNext()) {
      auto d = std::make_shared<clsFaDocumentDetailItem>();
      d->Item = rs.Text(QStringLiteral("Item"));
      d->Quantity = int(rs.Number(QStringLiteral("Quantity")));
      d->UnitCost = rs.Money(QStringLiteral("UnitCost"));
      d->Account = rs.Text(QStringLiteral("Account")).trimmed();
      d->DeptID = rs.Text(QStringLiteral("DeptID")).trimmed();
      // LineCount runs on through all the deliveries of one Load, so the opening words appear
      // once. Two lines, DESK with quantity 2 and CHAIR with quantity 0, give PAYMENT FOR 2 UNIT
      // DESK; CHAIR.
      Description += LineCount == 0 ? QStringLiteral("PAYMENT FOR ") : QStringLiteral("; ");
      if (d->Quantity != 0) Description += QString::number(d->Quantity) + QStringLiteral(" UNIT ");
      Description += d->Item;
      d->Amount = d->UnitCost * qint64(d->Quantity);
      d->NetAmount = d->Amount;
      if (LineCount == 0) Item.FirstAccount = d->Account;
      ++LineCount;
      Item.Details << d;
    }
  }
  ORV_CATCH_RETHROW("clsFixedAssetData", "LoadDetails")
}

void clsFixedAssetData::AddEntry(const QString& Code, const QString& Dept, Currency Debit, Currency Credit) {
  for (const auto& e : Entries)
    if (e->Code == Code && e->Dept == Dept) {
      // Both sides are summed apart; a debit is not netted against a credit.
      e->Debit += Debit;
      e->Credit += Credit;
      return;
    }
  auto e = std::make_shared<clsAccountEntry>();
  e->Code = Code;
  e->Dept = Dept;
  e->Debit = Debit;
  e->Credit = Credit;
  Entries << e;
}

void clsFixedAssetData::AddPayablesEntry() {
  Currency debits, credits;
  for (const auto& e : Entries) {
    // Rounding comes before summing so that the payable balances the entries as they are written.
    // Two debits of 10.004 round to 10.00 each and give 20.00, while their raw sum of 20.008 would
    // round to 20.01.
    e->Debit = e->Debit.round2();
    e->Credit = e->Credit.round2();
    debits += e->Debit;
    credits += e->Credit;
  }
  const Currency payable = debits - credits;
  // A balance below zero is still written as a credit, with a minus sign; a zero one gets no
  // entry.
  if (!payable.isZero()) AddEntry(app::APAcct, QString(), Currency(), payable);
  PayablesAmount = payable;
}

void clsFixedAssetData::LoadJournalEntries() {
  try {
    Entries.clear();
    const bool vatOn = app::Parameters().EnableVatInFixedAssetsApJournalEntry();
    Currency vat, tax, discount;
    for (const auto& item : Items) {
      for (const auto& d : item->Details) {
        Currency debit = d->Amount;
        // With VAT on, a line of 1,120.00 holding VAT of 120.00 and tax of 10.00 debits its
        // account with 1,000.00 and input tax with 120.00; the tax is credited and 1,110.00 is
        // left as payable. With VAT off the account takes the full 1,120.00 and the payable is the
        // same.
        if (vatOn) {
          debit -= d->VATAmount;
          vat += d->VATAmount;
        }
        AddEntry(d->Account, d->DeptID, debit, Currency());
        tax += d->TaxAmount;
      }
      discount += item->Discount;
    }
    if (vatOn && !vat.isZero()) AddEntry(app::Parameters().CapitalGoodsInputTaxCode(), QString(), vat, Currency());
    if (!discount.isZero()) AddEntry(app::Parameters().PurchaseDiscountCode(), QString(), Currency(), discount);
    if (!tax.isZero()) AddEntry(app::EWTax, QString(), Currency(), tax);
    AddPayablesEntry();
  }
  ORV_CATCH_RETHROW("clsFixedAssetData", "LoadJournalEntries")
}

}  // namespace orv::purchases
