#pragma once
// What the supplier voucher sees of a purchase document: its header
// (IInvHeader) and its lines (IInvReferences of clsInvReference), the same
// for an inventory receipt or return and a fixed-asset delivery.
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "masters/payees/Collection.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::purchases {

class clsInvLocation;
class clsSupplier;

// One line of a document.
struct clsInvReference {
  QString RecordNumber;
  QString ClassificationID;  // "" for inventory lines by location
  QString Classification;
  Currency Amount;    // before discount, VAT included
  Currency Discount;
  QString PurchaseCode;  // the account to debit
  double VatRate = 0;    // percent: 12 is 12 %
  // A fixed-asset delivery's line: its share of the VAT the supplier billed,
  // booked as it stands (none on an inventory document's line).
  std::optional<Currency> Vat;
};

// A document's lines. Each implementation decides how Add adds or merges.
class IInvReferences {
 public:
  IInvReferences() : lines_(QStringLiteral("Orvanta.IInvReferences")) {}
  virtual ~IInvReferences() = default;
  virtual std::shared_ptr<clsInvReference> Add(const QString& RecordNumber, const QString& ClassificationID,
                                               const QString& Classification, Currency Amount, Currency Discount,
                                               const QString& PurchaseCode, double VatRate, const QString& Key) = 0;
  std::shared_ptr<clsInvReference> Item(int position) const { return lines_.Item(position); }
  std::shared_ptr<clsInvReference> Item(const QString& key) const { return lines_.Item(key); }
  int Count() const { return lines_.Count(); }
  void Remove(int position) { lines_.Remove(position); }
  QList<std::shared_ptr<clsInvReference>> NewEnum() const { return lines_.NewEnum(); }
  // Discards every line and reads the document's lines again.
  virtual void Load(const QString& RecordNumber, const QString& SupplierID, const QString& SummaryCode) = 0;

 protected:
  class Lines : public masters::Collection<clsInvReference> {
   public:
    using Collection::Collection;
    using Collection::clear;
  };
  Lines lines_;
};

// A document's header. Load fills it from the database; MarkAsPaid stamps
// the voucher on the document (and a receipt's free-goods companion) inside
// the voucher's save transaction.
class IInvHeader {
 public:
  IInvHeader();
  virtual ~IInvHeader();

  // The location of LocationID and the inventory supplier of SupplierID,
  // read on first use and again when those codes changed.
  clsInvLocation& Location();
  void Location(std::shared_ptr<clsInvLocation> v);
  clsSupplier& Supplier();
  void Supplier(std::shared_ptr<clsSupplier> v);

  void RecordNumber(const QString& v) { RecordNumber_ = v; }
  QString RecordNumber() const { return RecordNumber_; }
  void SupplierID(const QString& v) { SupplierID_ = v; }
  QString SupplierID() const { return SupplierID_; }
  void SupplierName(const QString& v) { SupplierName_ = v; }
  QString SupplierName() const { return SupplierName_; }
  void SummaryCode(const QString& v) { SummaryCode_ = v; }
  QString SummaryCode() const { return SummaryCode_; }
  void TransNum(const QString& v) { TransNum_ = v; }
  QString TransNum() const { return TransNum_; }
  void InvoiceDate(const QDate& v) { InvoiceDate_ = v; }
  QDate InvoiceDate() const { return InvoiceDate_; }  // invalid when the source has none
  void PONumber(const QString& v) { PONumber_ = v; }
  QString PONumber() const { return PONumber_; }
  void RRNumber(const QString& v) { RRNumber_ = v; }
  QString RRNumber() const { return RRNumber_; }
  void LocationID(const QString& v) { LocationID_ = v; }
  QString LocationID() const { return LocationID_; }
  void LocationName(const QString& v) { LocationName_ = v; }
  QString LocationName() const { return LocationName_; }
  void PUID(int v) { PUID_ = v; }
  int PUID() const { return PUID_; }
  void RegularRecordNum(const QString& v) { RegularRecordNum_ = v; }
  QString RegularRecordNum() const { return RegularRecordNum_; }
  void FreeRecordNum(const QString& v) { FreeRecordNum_ = v; }
  QString FreeRecordNum() const { return FreeRecordNum_; }
  void TermsID(int v) { TermsID_ = v; }
  int TermsID() const { return TermsID_; }
  void Amount(Currency v) { Amount_ = v; }
  Currency Amount() const { return Amount_; }
  void Description(const QString& v) { Description_ = v; }
  QString Description() const { return Description_; }
  void VendorID(const QString& v) { VendorID_ = v; }
  QString VendorID() const { return VendorID_; }
  void ATC(const QString& v) { ATC_ = v; }
  QString ATC() const { return ATC_; }
  void CstCtr(const QString& v) { CstCtr_ = v; }
  QString CstCtr() const { return CstCtr_; }
  void InputTaxCode(const QString& v) { InputTaxCode_ = v; }
  QString InputTaxCode() const { return InputTaxCode_; }

  // The lines, read on first use and again while there are none or when
  // the first belongs to another document.
  IInvReferences& References();
  void References(std::shared_ptr<IInvReferences> v) { References_ = std::move(v); }

  virtual void Load(db::Connection& c, const QString& RecordNumber) = 0;
  virtual void MarkAsPaid(db::Connection& c, const QString& voucher) = 0;

 protected:
  virtual std::shared_ptr<IInvReferences> newReferences() const = 0;

  QString RecordNumber_, SupplierID_, SupplierName_, SummaryCode_, TransNum_;
  QDate InvoiceDate_;
  QString PONumber_, RRNumber_, LocationID_, LocationName_;
  int PUID_ = 0;
  QString RegularRecordNum_, FreeRecordNum_;
  int TermsID_ = 0;
  Currency Amount_;
  QString Description_, VendorID_, ATC_, CstCtr_, InputTaxCode_;
  std::shared_ptr<IInvReferences> References_;
  std::shared_ptr<clsInvLocation> Location_;
  std::shared_ptr<clsSupplier> Supplier_;
};

}  // namespace orv::purchases
