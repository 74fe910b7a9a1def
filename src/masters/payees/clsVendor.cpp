/*
 * Finds a payee by code, holds its VEND row and answers its properties. Validate and Search hand
 * load() to the look-up, which fills the fields and drops the linked doctor and supplier lists.
 * The getters for names, rates, TIN, contact and addresses go through doctor() or supplier(),
 * which read the links on first use, so these getters can query the database and throw.
 * UpdateTable works apart from this state: it writes its arguments to VEND and leaves the loaded
 * fields alone.
 */
#include "masters/payees/clsVendor.h"

#include "app/module1.h"
#include "ui/LookupProtocol.h"
#include "ui/frmSearch.h"
#include "masters/payees/clsDoctorsHIS.h"
#include "masters/payees/clsSuppliersHIS.h"
#include "masters/payees/clsTaxCode.h"
#include "masters/payees/data/PayeeClass.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/StoredText.h"

namespace orv::masters {

namespace {

// Takes the text by value, so the removal works on a copy and the stored number keeps its hyphens:
// "123-456-789" comes back as "123456789".
QString withoutHyphens(QString tin) { return tin.remove(u'-'); }
}  // namespace

clsVendor::clsVendor() = default;
clsVendor::~clsVendor() = default;

// The mode picks the kind of answer: 1 is used for an exact code, 2 for a count read from
// RecCount. Validate names mode 0 for its pick list in q.values instead of calling this method.
db::Recordset clsVendor::sp_SearchVendor(int mode, const QString& criteria, const QString& cls) {
  try {
    return app::DBConnection().Call(QStringLiteral("sp_Search_Vend"), {QString::number(mode), criteria, cls});
  }
  ORV_CATCH_RETHROW("clsVendor", "sp_SearchVendor")
}

void clsVendor::load(const db::Recordset& rs) {
  VendorID_ = rs.Text(QStringLiteral("VendorID"));
  Company_ = rs.Text(QStringLiteral("Company"));
  Address1_ = rs.Text(QStringLiteral("ADDR1"));
  Address2_ = rs.Text(QStringLiteral("ADDR2"));
  Phone_ = rs.Text(QStringLiteral("Phone"));
  VAT_ = rs.Text(QStringLiteral("VAT"));
  City_ = rs.Text(QStringLiteral("City"));
  Province_ = rs.Text(QStringLiteral("PROV"));
  ZipCode_ = rs.Text(QStringLiteral("ZIP"));
  TIN_ = rs.Text(QStringLiteral("TIN"));
  Contact_ = rs.Text(QStringLiteral("Contact"));
  Fax_ = rs.Text(QStringLiteral("Fax"));
  ClassificationID_ = rs.Text(QStringLiteral("Class"));
  WithholdingTax_ = rs.Text(QStringLiteral("WTax"));
  LastName_ = rs.Text(QStringLiteral("LastName"));
  FirstName_ = rs.Text(QStringLiteral("FirstName"));
  MiddleName_ = rs.Text(QStringLiteral("MiddleName"));
  ATC_ = rs.Text(QStringLiteral("ATC"));
  APType_ = qint16(rs.Int(QStringLiteral("APType")));
  APTerm_ = qint16(rs.Int(QStringLiteral("APTerm")));
  WTXRate_ = rs.Money(QStringLiteral("WTXRate"));
  VatRate_ = rs.Money(QStringLiteral("VatRate"));
  INRate_ = rs.Money(QStringLiteral("INRate"));
  // Every payee row says whether it is active; a row that does not counts
  // as active, as the column's default.
  Active_ = rs.IsNull(QStringLiteral("Active")) || rs.Bool(QStringLiteral("Active"));
  // The cached lists belong to the payee loaded before. Dropping them makes doctor() and
  // supplier() read again for the new VendorID_, and ends the life of pointers they returned
  // earlier.
  doctors_.reset();
  suppliers_.reset();
}

// The class goes to the exact search, the count and the pick list alike, so all three are asked
// with the same filter. Found_ is not set here; callers use the returned value.
bool clsVendor::Validate(const QString& Code, const QString& Class) {
  try {
    ui::LookupQueries q;
    q.exact = [&](const QString& code) { return sp_SearchVendor(1, code, Class); };
    q.count = [&](const QString& text) { return sp_SearchVendor(2, text, Class).Int(QStringLiteral("RecCount")); };
    q.kind = ui::PickKind::Payees;
    q.caption = isPayeeClass(Class, kDisbursingOfficerClass) ? QStringLiteral("Disbursing Officers") : QStringLiteral("Vendors");
    q.procedure = QStringLiteral("sp_Search_Vend");
    // Same order as the arguments in sp_SearchVendor: mode, criteria, class.
    q.values = {QStringLiteral("0"), ui::frmSearch::SearchText(), Class};
    q.load = [this](const db::Recordset& rs) { load(rs); };
    q.thing = QStringLiteral("payee");
    return ui::ValidateLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsVendor", "Validate")
}

// Passes an empty class, which stands for every payee, and sets no count or pick list.
void clsVendor::Search(const QString& Code) {
  try {
    ui::LookupQueries q;
    q.exact = [&](const QString& code) { return sp_SearchVendor(1, code, QString()); };
    q.load = [this](const db::Recordset& rs) { load(rs); };
    Found_ = ui::SearchLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsVendor", "Search")
}

// The pointer belongs to doctors_ and is good only until the next load(). An empty list is cached
// too, so a doctor payee without links is not queried again.
const clsDoctorHIS* clsVendor::doctor() {
  if (!isPayeeClass(ClassificationID_, kDoctorClass)) return nullptr;
  if (!doctors_) {
    // Filled in a local first: if the load throws, doctors_ stays null and the next call tries
    // again instead of taking a partial list as complete.
    auto loaded = std::make_unique<clsDoctorsHIS>();
    loaded->LoadVendorLink(VendorID_);
    doctors_ = std::move(loaded);
  }
  return doctors_->Count() > 0 ? doctors_->Item(1).get() : nullptr;
}

// Follows the same pattern as doctor(), with its own class test and cache, and the same limit on
// the pointer's life.
const clsSupplierHIS* clsVendor::supplier() {
  if (!isPayeeClass(ClassificationID_, kSupplierClass)) return nullptr;
  if (!suppliers_) {
    auto loaded = std::make_unique<clsSuppliersHIS>();
    loaded->LoadVendorLink(VendorID_);
    suppliers_ = std::move(loaded);
  }
  return suppliers_->Count() > 0 ? suppliers_->Item(1).get() : nullptr;
}

// A linked doctor's rate hides VatRate_, including a value given through the setter.
Currency clsVendor::VatRate() {
  try {
    const clsDoctorHIS* d = doctor();
    return d ? d->VAT : VatRate_;
  }
  ORV_CATCH_RETHROW("clsVendor", "VatRate")
}

Currency clsVendor::WTXRate() {
  try {
    const clsDoctorHIS* d = doctor();
    return d ? d->WithholdingTax : WTXRate_;
  }
  ORV_CATCH_RETHROW("clsVendor", "WTXRate")
}

QString clsVendor::MiddleName() {
  try {
    const clsDoctorHIS* d = doctor();
    return d ? d->MiddleName : MiddleName_;
  }
  ORV_CATCH_RETHROW("clsVendor", "MiddleName")
}

QString clsVendor::FirstName() {
  try {
    const clsDoctorHIS* d = doctor();
    return d ? d->FirstName : FirstName_;
  }
  ORV_CATCH_RETHROW("clsVendor", "FirstName")
}

QString clsVendor::LastName() {
  try {
    const clsDoctorHIS* d = doctor();
    return d ? d->LastName : LastName_;
  }
  ORV_CATCH_RETHROW("clsVendor", "LastName")
}

// A linked doctor settles the answer even with an empty number, while a supplier's empty TIN falls
// through to the payee's own.
QString clsVendor::TIN() {
  try {
    if (const clsDoctorHIS* d = doctor()) return withoutHyphens(d->TinNum);
    if (const clsSupplierHIS* s = supplier(); s && !s->TIN.isEmpty()) return withoutHyphens(s->TIN);
    return withoutHyphens(TIN_);
  }
  ORV_CATCH_RETHROW("clsVendor", "TIN")
}

QString clsVendor::Contact() {
  try {
    const clsSupplierHIS* s = supplier();
    return s ? s->ContactPerson : Contact_;
  }
  ORV_CATCH_RETHROW("clsVendor", "Contact")
}

QString clsVendor::Address1() {
  try {
    const clsSupplierHIS* s = supplier();
    return s ? s->Address1 : Address1_;
  }
  ORV_CATCH_RETHROW("clsVendor", "Address1")
}

QString clsVendor::Address2() {
  try {
    const clsSupplierHIS* s = supplier();
    return s ? s->Address2 : Address2_;
  }
  ORV_CATCH_RETHROW("clsVendor", "Address2")
}

void clsVendor::TaxCode(std::shared_ptr<clsTaxCode> v) { taxCode_ = std::move(v); }

// Searches only when the held code differs from ATC_, ignoring case, so repeated calls for one
// code cost no query. A new object with an empty ATC_ already matches and is returned blank.
clsTaxCode& clsVendor::TaxCode() {
  if (!taxCode_) taxCode_ = std::make_shared<clsTaxCode>();
  if (taxCode_->TaxCode().compare(ui::TrimCode(ATC_), Qt::CaseInsensitive) != 0) taxCode_->Search(ATC_);
  return *taxCode_;
}

bool clsVendor::Exists(const QString& code) {
  try {
    return !app::DBConnection()
                .OpenRecordset(QStringLiteral("SELECT VendorID FROM VEND WHERE VendorID = ?"),
                               db::Params{ui::TrimCode(code)})
                .Eof();
  }
  ORV_CATCH_RETHROW("clsVendor", "Exists")
}

void clsVendor::UpdateTable(const QString& VendorID, const QString& Company, const QString& LastName,
                            const QString& FirstName, const QString& MiddleName, const QString& Contact,
                            const QString& Phone, const QString& TIN, const QString& VAT, const QString& Address1,
                            const QString& Address2, const QString& City, const QString& Fax, const QString& Acct,
                            const QString& Class) {
  try {
    using text::fitToSize;
    // The code is cut before the existence test, so the test and the write use the same key.
    const QString code = fitToSize(ui::TrimCode(VendorID), 8);
    // The order must match the placeholders of both statements below. The code comes last because
    // it is the UPDATE's WHERE value and also the INSERT's VendorID.
    const db::Params values{fitToSize(Company, 50),   fitToSize(Address1, 70),  fitToSize(Address2, 70),
                            fitToSize(Phone, 25),     fitToSize(VAT, 30),       fitToSize(City, 40),
                            fitToSize(TIN, 30),       fitToSize(Contact, 50),   fitToSize(Acct, 12),
                            fitToSize(Fax, 25),       fitToSize(Class, 1),      fitToSize(LastName, 50),
                            fitToSize(FirstName, 50), fitToSize(MiddleName, 50), code};
    const bool existing = Exists(code);
    // PROV, ZIP and WTax have no argument here: a new payee gets them as empty text, and an update
    // leaves them as they are.
    app::DBConnection().Execute(
        existing ? QStringLiteral("UPDATE VEND SET Company = ?, ADDR1 = ?, ADDR2 = ?, Phone = ?, VAT = ?, City = ?,"
                                  " TIN = ?, Contact = ?, ACCT = ?, Fax = ?, Class = ?, LastName = ?, FirstName = ?,"
                                  " MiddleName = ? WHERE VendorID = ?")
                 : QStringLiteral("INSERT INTO VEND (Company, ADDR1, ADDR2, Phone, VAT, City, TIN, Contact, ACCT, Fax,"
                                  " Class, LastName, FirstName, MiddleName, VendorID, PROV, ZIP, WTax)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', '')"),
        values);
  }
  ORV_CATCH_RETHROW("clsVendor", "UpdateTable")
}

}  // namespace orv::masters
