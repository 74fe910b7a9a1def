#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

#include "payables/purchases/PurchaseHooks.h"
#include "platform/runtime/Currency.h"

namespace orv::purchases {

// One line of a delivery.
struct clsFaDocumentDetailItem {
  QString Item;
  int Quantity = 0;
  Currency UnitCost;
  QString Account;
  QString DeptID;
  Currency Amount;
  Currency NetAmount;
  double VatRate = 0;  // a fraction
  Currency VATAmount;
  double TaxRate = 0;  // a fraction
  Currency TaxAmount;
};

// One delivery: Amount is the total cost plus the VAT.
struct clsFixedAssetDocumentItem {
  QString IVNum, CANum, PONum;
  QDate IVDate;
  Currency Amount;
  QList<std::shared_ptr<clsFaDocumentDetailItem>> Details;
  Currency VAT, Discount;
  QString InputTaxCode;
  QString FirstAccount;
  // Sets every line's VAT and withholding rates (percents) and takes the
  // VAT and the tax out of its amount.
  void UpdateTaxRates(double VatRate, double TaxRate);
};

// One journal entry.
struct clsAccountEntry {
  QString Code, Dept;
  Currency Debit, Credit;
  QString Remarks;
};

// The journal of a voucher for fixed-asset deliveries: purchase debits per
// account and department, the input tax, the discount, the withholding and
// the payable that balances them.
class clsFixedAssetData {
 public:
  QString SupplierID, SupplierName, VendorID, Description;
  QList<std::shared_ptr<clsFixedAssetDocumentItem>> Items;
  QList<std::shared_ptr<clsAccountEntry>> Entries;
  Currency PayablesAmount;

  // Reads each delivery and its lines; one not on file is skipped.
  void Load(const PickedDocuments& Documents);
  // Rebuilds Entries from Items.
  void LoadJournalEntries();

 private:
  QString GetVendorID(const QString& SupplierID);
  void LoadDetails(const QString& RecordNumber, int& LineCount, clsFixedAssetDocumentItem& Item);
  void AddEntry(const QString& Code, const QString& Dept, Currency Debit, Currency Credit);
  void AddPayablesEntry();
};

}  // namespace orv::purchases
