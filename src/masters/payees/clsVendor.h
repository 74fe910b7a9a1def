#pragma once
#include <QString>
#include <memory>

#include "platform/db/Recordset.h"
#include "platform/runtime/Currency.h"

namespace orv::masters {

class clsDoctorsHIS;
class clsSuppliersHIS;
struct clsDoctorHIS;
struct clsSupplierHIS;
class clsTaxCode;

// The payee look-up and record: one row of VEND, found from a code a user
// typed (with the "Vendors" pick list when the text is no exact code) or
// loaded by Search.
//
// For a doctor (class "D") the names, the two rates and the TIN come from
// the first active linked hospital-system doctor, even when empty; for an
// inventory supplier (class "A") the addresses and the contact come from
// the first active linked supplier, and its TIN when not empty. "First" is
// the lowest doctor or supplier code. The links are read once per loaded
// payee, on the first property that needs them. A TIN is shown without
// hyphens. Rates are percents: 12.5 % is 12.5000.
class clsVendor {
 public:
  clsVendor();
  ~clsVendor();
  clsVendor(const clsVendor&) = delete;
  clsVendor& operator=(const clsVendor&) = delete;

  // The tax code of ATC, searched again whenever ATC has changed.
  void TaxCode(std::shared_ptr<clsTaxCode> v);
  clsTaxCode& TaxCode();
  void ATC(const QString& v) { ATC_ = v; }
  QString ATC() const { return ATC_; }
  void INRate(Currency v) { INRate_ = v; }
  Currency INRate() const { return INRate_; }
  void VatRate(Currency v) { VatRate_ = v; }
  Currency VatRate();
  void WTXRate(Currency v) { WTXRate_ = v; }
  Currency WTXRate();
  void APTerm(qint16 v) { APTerm_ = v; }
  qint16 APTerm() const { return APTerm_; }
  void APType(qint16 v) { APType_ = v; }
  qint16 APType() const { return APType_; }
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void Active(bool v) { Active_ = v; }
  bool Active() const { return Active_; }

  // Adds or updates a payee's name, address and contact columns (values
  // cut to their columns' widths).
  void UpdateTable(const QString& VendorID, const QString& Company, const QString& LastName,
                   const QString& FirstName, const QString& MiddleName, const QString& Contact, const QString& Phone,
                   const QString& TIN, const QString& VAT, const QString& Address1, const QString& Address2,
                   const QString& City, const QString& Fax, const QString& Acct, const QString& Class);
  // Loads the payee of a code without asking; sets Found.
  void Search(const QString& Code);

  void MiddleName(const QString& v) { MiddleName_ = v; }
  QString MiddleName();
  void FirstName(const QString& v) { FirstName_ = v; }
  QString FirstName();
  void LastName(const QString& v) { LastName_ = v; }
  QString LastName();
  void WithholdingTax(const QString& v) { WithholdingTax_ = v; }
  QString WithholdingTax() const { return WithholdingTax_; }
  void ClassificationID(const QString& v) { ClassificationID_ = v; }
  QString ClassificationID() const { return ClassificationID_; }
  void Fax(const QString& v) { Fax_ = v; }
  QString Fax() const { return Fax_; }
  void Contact(const QString& v) { Contact_ = v; }
  QString Contact();
  void TIN(const QString& v) { TIN_ = v; }
  QString TIN();
  void ZipCode(const QString& v) { ZipCode_ = v; }
  QString ZipCode() const { return ZipCode_; }
  void Province(const QString& v) { Province_ = v; }
  QString Province() const { return Province_; }
  void City(const QString& v) { City_ = v; }
  QString City() const { return City_; }
  void VAT(const QString& v) { VAT_ = v; }
  QString VAT() const { return VAT_; }
  void Phone(const QString& v) { Phone_ = v; }
  QString Phone() const { return Phone_; }
  void Address2(const QString& v) { Address2_ = v; }
  QString Address2();
  void Address1(const QString& v) { Address1_ = v; }
  QString Address1();
  void Company(const QString& v) { Company_ = v; }
  QString Company() const { return Company_; }
  void VendorID(const QString& v) { VendorID_ = v; }
  QString VendorID() const { return VendorID_; }

  // Finds and loads the payee for a typed code, asking the user when the
  // code is no exact code; True when a payee was loaded.
  bool Validate(const QString& Code, const QString& Class);

 private:
  bool Exists(const QString& code);
  db::Recordset sp_SearchVendor(int mode, const QString& criteria, const QString& cls);
  void load(const db::Recordset& rs);
  // The first linked doctor of a doctor payee, or null.
  const clsDoctorHIS* doctor();
  // The first linked supplier of an inventory-supplier payee, or null.
  const clsSupplierHIS* supplier();

  QString VendorID_, Company_, Address1_, Address2_, Phone_, VAT_, City_, Province_, ZipCode_, TIN_, Contact_, Fax_,
      ClassificationID_, WithholdingTax_, LastName_, FirstName_, MiddleName_;
  bool Active_ = false;
  bool Found_ = false;
  qint16 APType_ = 0;
  qint16 APTerm_ = 0;
  Currency WTXRate_;
  Currency VatRate_;
  Currency INRate_;
  std::unique_ptr<clsDoctorsHIS> doctors_;
  std::unique_ptr<clsSuppliersHIS> suppliers_;
  QString ATC_;
  std::shared_ptr<clsTaxCode> taxCode_;
};

}  // namespace orv::masters
