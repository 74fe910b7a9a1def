/*
 * Loads inventory receipts and returns as invoice headers for the payables voucher, one at a time
 * or in a batch, and stamps them when paid. Both ways share fillHeader, which turns a row into
 * fields and takes payee, cost center and input-tax account from the supplier and location links,
 * and loadParticulars, which runs after the companion search because it passes the free-goods
 * number on. The batch reads headers and amounts together and hands each finished header to its
 * document. A receipt may have a regular and a free-goods record, and both are stamped with the
 * same voucher.
 */
#include "payables/purchases/clsInvHeader.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/purchases/SupplierLinks.h"
#include "payables/purchases/clsRR.h"
#include "payables/purchases/clsSupplier.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "platform/runtime/AppError.h"

namespace orv::purchases {

namespace {

// A record number as the inventory tables key it; -1 for none.
qint64 invRecordNumber(const QString& text) {
  bool ok = false;
  // Spaces around the digits are dropped, so a padded 1052 still gives 1052; text that is no whole
  // number, or is too large for 64 bits, gives -1.
  const qint64 n = text.trimmed().toLongLong(&ok);
  return ok ? n : -1;
}

}  // namespace

std::shared_ptr<clsInvReference> clsInvReferences::Add(const QString& RecordNumber, const QString& ClassificationID,
                                                       const QString& Classification, Currency Amount, Currency Discount,
                                                       const QString& PurchaseCode, double VatRate, const QString& Key) {
  try {
    auto line = std::make_shared<clsInvReference>();
    *line = clsInvReference{RecordNumber, ClassificationID, Classification, Amount, Discount, PurchaseCode, VatRate, {}};
    lines_.Add(line, Key);
    return line;
  }
  ORV_CATCH_RETHROW("clsInvReferences", "IInvReferences_Add")
}

void clsInvReferences::Load(const QString& RecordNumber, const QString& SupplierID, const QString& SummaryCode) {
  try {
    // Fill tests the same parameter again to decide which columns to read, so the procedure chosen
    // here must agree with it.
    const bool byLocation = app::Parameters().IsInventoryBasedOnLocation();
    Fill(RecordNumber, app::DBConnection().Call(byLocation ? QStringLiteral("sp_Filter_Inv_Amount_ByLocation")
                                                           : QStringLiteral("sp_Filter_Inv_Amount_ByClassification"),
                                                {RecordNumber, SupplierID, SummaryCode}));
  }
  ORV_CATCH_RETHROW("clsInvReferences", "IInvReferences_Load")
}

void clsInvReferences::Fill(const QString& RecordNumber, db::Recordset rs) {
  try {
    lines_.clear();
    const bool byLocation = app::Parameters().IsInventoryBasedOnLocation();
    for (; !rs.Eof(); rs.MoveNext())
      Add(RecordNumber, byLocation ? QString() : rs.Text(QStringLiteral("ItemClassificationID")).trimmed(),
          byLocation ? QString() : rs.Text(QStringLiteral("ItemClassificationName")), rs.Money(QStringLiteral("RRTotal")),
          rs.Money(QStringLiteral("RRDiscount")), rs.Text(QStringLiteral("PurchaseCode")).trimmed(),
          rs.Number(QStringLiteral("VAT")), QString());
  }
  ORV_CATCH_RETHROW("clsInvReferences", "IInvReferences_Load")
}

clsInvHeader::clsInvHeader() = default;
clsInvHeader::~clsInvHeader() = default;

std::shared_ptr<IInvReferences> clsInvHeader::newReferences() const { return std::make_shared<clsInvReferences>(); }

void clsInvHeader::Load(db::Connection& c, const QString& RecordNumber) {
  try {
    const int freeType = int(app::Value(app::Parameters().FreeGoodsPurchaseType()).toDouble());
    const db::Recordset h = c.OpenRecordset(QStringLiteral("SELECT * FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = ?"),
                                            db::Params{invRecordNumber(RecordNumber)});
    if (!h.Eof()) {
      RecordNumber_ = RecordNumber.trimmed();
      // RecordNumber_ is set first because fillHeader copies it into the regular or the free
      // record number.
      fillHeader(h, freeType);
    }
    // The procedure takes the supplier and summary code that fillHeader has just set, so it cannot
    // be called earlier.
    const db::Recordset amount =
        c.Call(QStringLiteral("sp_Filter_Inv_Amount"), {RecordNumber_, SupplierID_, SummaryCode_});
    // Anything but a purchase counts against the voucher: a return whose TotalNetCost is 500.00
    // gets an amount of -500.00.
    if (!amount.Eof())
      Amount_ = SummaryCode_ == QLatin1String("PU") ? amount.Money(QStringLiteral("RRTotal"))
                                                     : -amount.Money(QStringLiteral("TotalNetCost"));
    // A receipt's free-goods companion: of the same supplier, summary code
    // and document number (a return's "CM/" number finds none).
    if (FreeRecordNum_.isEmpty() && !RecordNumber_.isEmpty()) {
      const qint64 free = freeGoodsCompanion(c, SummaryCode_, SupplierID_, TransNum_);
      if (free > 0) FreeRecordNum_ = QString::number(free);
    }
    loadParticulars(c);
  }
  ORV_CATCH_RETHROW("clsInvHeader", "IInvHeader_Load")
}

void clsInvHeader::fillHeader(const db::Recordset& h, int freeType) {
  SupplierID_ = h.Text(QStringLiteral("SupplierID")).trimmed();
  SummaryCode_ = h.Text(QStringLiteral("SummaryCode")).trimmed();
  const QString transNum = h.Text(QStringLiteral("TransNum"));
  // A return numbered 45 is held as CM/45, and it is this prefixed number that the companion
  // search gets.
  TransNum_ = SummaryCode_ == QLatin1String("RS") ? QStringLiteral("CM/") + transNum : transNum;
  InvoiceDate_ = h.Date(QStringLiteral("InvoiceDate"));
  PONumber_ = h.Text(QStringLiteral("PONumber"));
  RRNumber_ = h.Text(QStringLiteral("RRNumber"));
  LocationID_ = h.Text(QStringLiteral("LocationID")).trimmed();
  PUID_ = int(h.Int(QStringLiteral("PU_ID")));
  // The purchase type decides which of the two numbers is filled. A free-goods document has no
  // regular record, and since its free number is set, the callers do not search a companion for
  // it.
  if (PUID_ == freeType) {
    RegularRecordNum_.clear();
    FreeRecordNum_ = RecordNumber_;
  } else {
    RegularRecordNum_ = RecordNumber_;
    FreeRecordNum_.clear();
  }
  TermsID_ = h.IsNull(QStringLiteral("TermsID")) ? -1 : int(h.Int(QStringLiteral("TermsID")));
  VendorID_.clear();
  ATC_.clear();
  // Only the first linked payee is used; the links come in code order, so it is the one with the
  // lowest code.
  if (Supplier().Vendors().Count() >= 1) {
    const auto link = Supplier().Vendors().Item(1);
    VendorID_ = link->VendorID();
    ATC_ = link->Vendor().ATC();
  }
  CstCtr_.clear();
  InputTaxCode_.clear();
  if (Location().CostCenters().Count() >= 1) {
    const auto link = Location().CostCenters().Item(1);
    CstCtr_ = link->CstCtr;
    InputTaxCode_ = link->InputTaxCode;
  }
  SupplierName_ = Supplier().SupplierName();
  LocationName_ = Location().Location();
}

void clsInvHeader::loadParticulars(db::Connection& c) {
  Description_.clear();
  // The function is called only when the setting is 1; otherwise the description stays empty, as
  // it does when no row comes back.
  if (app::Parameters().APSuppliersParticulars() == QLatin1String("1")) {
    const db::Recordset p = c.Call(QStringLiteral("fn_APSuppliersParticulars_Ver1"), {RecordNumber_, FreeRecordNum_});
    if (!p.Eof()) Description_ = p.Text(QStringLiteral("Particulars"));
  }
}

QHash<QString, std::shared_ptr<IInvReferences>> LoadInventoryHeaders(db::Connection& c,
                                                                     const PickedDocuments& documents) {
  QHash<QString, std::shared_ptr<IInvReferences>> out;
  try {
    // The documents to read, each record once.
    QHash<qint64, std::shared_ptr<clsRR>> pending;
    QList<qint64> keys;
    for (const auto& rr : documents) {
      if (!rr || rr->SourceType != QLatin1String("IN") || rr->HeaderLoaded()) continue;
      const qint64 record = invRecordNumber(rr->RecordNumber);
      // When two documents name the same record, the first one alone gets the header from this
      // call.
      if (record < 0 || pending.contains(record)) continue;
      pending.insert(record, rr);
      keys << record;
    }
    if (pending.isEmpty()) return out;
    const int freeType = int(app::Value(app::Parameters().FreeGoodsPurchaseType()).toDouble());
    const db::Recordset h = readInventoryHeaders(c, keys);
    // Each supplier and location is read once for all the headers.
    QHash<QString, std::shared_ptr<clsSupplier>> suppliers;
    QHash<QString, std::shared_ptr<clsInvLocation>> locations;
    QList<std::shared_ptr<clsInvHeader>> headers;
    QList<qint64> records;
    for (db::Recordset r = h; !r.Eof(); r.MoveNext()) {
      const qint64 record = r.Int(QStringLiteral("RecordNumber"));
      const auto rr = pending.value(record);
      if (!rr) continue;
      auto header = std::make_shared<clsInvHeader>();
      header->RecordNumber_ = rr->RecordNumber.trimmed();
      const QString supplier = r.Text(QStringLiteral("SupplierID")).trimmed();
      const QString location = r.Text(QStringLiteral("LocationID")).trimmed();
      // The reference points into the hash, so an object made for an empty slot is stored at once,
      // and later headers with the same code share it.
      auto& s = suppliers[supplier];
      if (!s) s = std::make_shared<clsSupplier>();
      auto& l = locations[location];
      if (!l) l = std::make_shared<clsInvLocation>();
      // Supplier and location are attached before fillHeader runs because it asks them for their
      // links.
      header->Supplier(s);
      header->Location(l);
      header->fillHeader(r, freeType);
      // A return's "CM/" number is looked up on its own below.
      if (header->FreeRecordNum_.isEmpty() && header->SummaryCode_ != QLatin1String("RS") &&
          r.Int(QStringLiteral("FreeCompanion")) > 0)
        header->FreeRecordNum_ = QString::number(r.Int(QStringLiteral("FreeCompanion")));
      headers << header;
      records << record;
      // The companion's lines are wanted too, so its number joins the list for the same read. A
      // free-goods document carries its own number here and is already listed.
      if (!header->FreeRecordNum_.isEmpty() && header->FreeRecordNum_ != header->RecordNumber_)
        records << invRecordNumber(header->FreeRecordNum_);
    }
    const auto amounts = purchaseDocumentAmounts(c, records, app::Parameters().IsInventoryBasedOnLocation());
    for (auto it = amounts.begin(); it != amounts.end(); ++it) {
      auto refs = std::make_shared<clsInvReferences>();
      refs->Fill(QString::number(it.key()), it->groups);
      // Companions are included, so a caller finds their lines under their own record number,
      // written as a plain decimal.
      out.insert(QString::number(it.key()), refs);
    }
    for (const auto& header : headers) {
      const PurchaseDocumentAmounts a = amounts.value(invRecordNumber(header->RecordNumber_));
      header->Amount_ = header->SummaryCode_ == QLatin1String("PU") ? a.total : -a.gross;
      if (header->FreeRecordNum_.isEmpty() && header->SummaryCode_ == QLatin1String("RS")) {
        // The companion column of the batch query is not used for returns, so theirs is searched
        // one by one. A companion found here was not added to the list for the amounts read above.
        const qint64 free = freeGoodsCompanion(c, header->SummaryCode_, header->SupplierID_, header->TransNum_);
        if (free > 0) header->FreeRecordNum_ = QString::number(free);
      }
      header->loadParticulars(c);
      if (auto refs = out.value(header->RecordNumber_); refs && refs->Count() > 0) header->References(refs);
      // The document receives its header only once the amount, the free number and the particulars
      // are filled in.
      pending.value(invRecordNumber(header->RecordNumber_))->Header(header);
    }
  }
  ORV_CATCH_RETHROW("clsInvHeader", "LoadInventoryHeaders")
  return out;
}

void clsInvHeader::MarkAsPaid(db::Connection& c, const QString& voucher) {
  if (RegularRecordNum_.isEmpty() && FreeRecordNum_.isEmpty())
    throw AppError(errNotOnFile, AppError::location(QStringLiteral("clsInvHeader"), QStringLiteral("MarkAsPaid")),
                   QStringLiteral("This invoice was already processed in a previous voucher."));
  QStringList records;
  // A free-goods document alone has no regular number and stamps one record; a receipt with a
  // companion stamps two in one call.
  if (!RegularRecordNum_.isEmpty()) records << RegularRecordNum_;
  if (!FreeRecordNum_.isEmpty()) records << FreeRecordNum_;
  stampPurchaseDocuments(c, QStringLiteral("IN"), records, voucher);
}

}  // namespace orv::purchases
