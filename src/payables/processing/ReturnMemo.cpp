/*
 * Turns a stored return to a supplier into a credit memo ready for the memo window, and checks
 * that returns of an invoice do not exceed what was received on it. loadReturnMemo reads the
 * return's header, its amounts, a free-goods companion and the voucher of the receipt it gives
 * goods back of, then has returnMemoLines build the journal lines and the memo amount.
 * refuseReturnsAboveReceipt works apart from that, from record numbers alone. Refusals are thrown
 * as VoucherRefusal.
 */
#include "payables/processing/ReturnMemo.h"

#include "app/clsParameters.h"
#include "app/modNumbering.h"
#include "app/module1.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "platform/runtime/Clock.h"

namespace orv::processing {

namespace {

using payables::VoucherRefusal;

// The setting is text: it is read as a decimal and cut to a whole number, so "3.0" gives 3. Empty
// or non-numeric text gives the fallback.
qint16 purchaseTypeSetting(const QString& value, int fallback) {
  bool ok = false;
  const int n = int(value.trimmed().toDouble(&ok));
  return qint16(ok ? n : fallback);
}

}  // namespace

// None means the code has no row, which callers can tell apart from an account with an empty
// title.
std::optional<AccountOnFile> accountOnFile(db::Connection& c, const QString& code) {
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT Description, Subsidiary FROM ACCTCODE WHERE Code = ?"),
                                  db::Params{code.trimmed()});
  if (rs.Eof()) return std::nullopt;
  return AccountOnFile{rs.Text(0).trimmed(), qint16(rs.Int(1))};
}

// The record must exist and carry no voucher yet. A supplier without a linked vendor is not
// refused: vendorID stays empty and payeeLinked is false.
ReturnMemo loadReturnMemo(db::Connection& c, const QString& record) {
  const auto& p = app::Parameters();
  ReturnMemo m;
  const QString rec = record.trimmed();
  const auto h = c.OpenRecordset(
      QStringLiteral("SELECT SupplierID, SummaryCode, TransNum, TransDate, PONumber, RRNumber, PU_ID, Voucher "
                     "FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = ?"),
      db::Params{rec.toLongLong()});
  // Empty text was looked up as record 0, so the text itself is tested as well as the result.
  if (rec.isEmpty() || h.Eof())
    throw VoucherRefusal{QStringLiteral("Return (Record Number: %1) is no longer on file.").arg(rec)};
  if (!h.Text(QStringLiteral("Voucher")).trimmed().isEmpty())
    throw VoucherRefusal{QStringLiteral("This return (Record Number: %1) was already credited by %2.")
                             .arg(rec, h.Text(QStringLiteral("Voucher")).trimmed())};
  m.supplierID = h.Text(QStringLiteral("SupplierID")).trimmed();
  const QString summary = h.Text(QStringLiteral("SummaryCode")).trimmed();
  const QString transNum = h.Text(QStringLiteral("TransNum")).trimmed();
  const QString poNumber = h.Text(QStringLiteral("PONumber")).trimmed();
  const qint16 puID = qint16(h.Int(QStringLiteral("PU_ID")));
  m.donation = puID == purchaseTypeSetting(p.DonationPurchaseType(), 4);
  const bool freeGoods = puID == purchaseTypeSetting(p.FreeGoodsPurchaseType(), 3);
  // Just one of the two records is set here; a regular return may gain its free-goods companion
  // further down.
  m.regularRecord = freeGoods ? QString() : rec;
  m.freeRecord = freeGoods ? rec : QString();

  CreditMemoEntry& e = m.entry;
  e.voucherDate = h.IsNull(QStringLiteral("TransDate")) ? runtime::today() : h.Date(QStringLiteral("TransDate"));
  e.dueDate = e.voucherDate;
  e.userCode = app::UserCode;
  m.supplierName = c.Scalar(QStringLiteral("SELECT SupplierName FROM INVENTORY.tbInvSupplier WHERE SupplierID = ?"),
                            db::Params{m.supplierID})
                       .toString()
                       .trimmed();
  e.payee = m.supplierName;
  e.vendorID = c.Scalar(QStringLiteral("SELECT VendorID FROM VENDSUPPLIER WHERE SupplierID = ?"), db::Params{m.supplierID})
                   .toString()
                   .trimmed();
  m.payeeLinked = !e.vendorID.isEmpty();

  CreditMemoDocument d;
  d.seqNo = 1;
  d.invoice = transNum;
  d.rr = h.Text(QStringLiteral("RRNumber")).trimmed();
  d.po = poNumber;
  d.invDate = e.voucherDate;
  const auto amounts = c.Call(QStringLiteral("sp_Filter_Inv_Amount"), {rec, m.supplierID, QStringLiteral("RS")});
  Currency net, discount, vat;
  // Without a row all three amounts stay zero.
  if (!amounts.Eof()) {
    net = amounts.Money(QStringLiteral("TotalNetCost"));
    discount = amounts.Money(QStringLiteral("RRDiscount"));
    vat = amounts.Money(QStringLiteral("RRVAT"));
  }
  // A free-goods return owes nothing for its goods, so its cost moves out of the net amount: a net
  // of 500 becomes fgAmount 500 and amount 0.
  if (freeGoods) {
    d.fgAmount = net;
    net = Currency();
  } else {
    // The companion of the same summary code: its item costs, exactly as
    // its credit lines carry them.
    const qint64 companion = purchases::freeGoodsCompanion(c, summary, m.supplierID, transNum);
    if (companion > 0) {
      // Must be set before the lines are built, since returnMemoLines passes it on to fetch the
      // companion's credit lines. The sum below is debited against those same lines, so the two
      // have to agree.
      m.freeRecord = QString::number(companion);
      for (auto rs = c.Call(QStringLiteral("sp_Load_RRDetails"), {QString(), m.freeRecord}); !rs.Eof(); rs.MoveNext())
        d.fgAmount += rs.Money(QStringLiteral("TotalNetCost"));
    }
  }
  d.amount = net;
  d.discount = discount;
  d.vat = vat;
  d.recordNumber = m.regularRecord;
  d.fgRecordNumber = m.freeRecord;
  e.documents = {d};
  // Both records are listed so that the save stamps the companion together with the return.
  for (const QString& r : {m.regularRecord, m.freeRecord})
    if (!r.isEmpty()) e.returns << r;

  // The latest vouchered receipt the return gives goods back of.
  if (!poNumber.isEmpty()) {
    // The return's PONumber is matched with the receipt's TransNum: it holds the number of the
    // invoice being returned, not of an order. Only the first row is used, the latest by date and
    // then by record number.
    const auto src = c.OpenRecordset(
        QStringLiteral("SELECT Voucher FROM INVENTORY.tbInvRRHeader WHERE SupplierID = ? AND TransNum = ? "
                       "AND CorrectionEntry = 0 AND COALESCE(Voucher, '') <> '' ORDER BY TransDate DESC, RecordNumber DESC"),
        db::Params{m.supplierID, poNumber});
    if (!src.Eof()) {
      const QString voucher = src.Text(0).trimmed();
      const auto ap = c.OpenRecordset(QStringLiteral("SELECT APType, TermsID FROM AP WHERE Voucher = ?"),
                                      db::Params{voucher});
      if (!ap.Eof()) {
        if (!ap.IsNull(0)) m.sourceType = qint16(ap.Int(0));
        if (!ap.IsNull(1)) m.sourceTerms = ap.Text(1).trimmed();
      }
      // The reference is set even when the voucher has no AP row; only type and terms then keep
      // their defaults.
      e.reference = voucher;
      if (p.UsePrintVoucher()) {
        const QString printed =
            c.Scalar(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), db::Params{voucher}).toString().trimmed();
        if (!printed.isEmpty()) e.reference = printed;
      }
    }
  }
  // A negative source type means none was found, and apType stays 0, the compound entry. Terms
  // that are not a whole number become 0, none.
  if (m.sourceType >= 0) e.apType = m.sourceType;
  e.terms = qint16(m.sourceTerms.toInt());
  // Comes last because it reads the document, both records and the donation flag filled above; it
  // also sets the memo amount.
  e.lines = returnMemoLines(c, m, &e.amount);
  return m;
}

// Compares item costs per invoice, leaving free goods out on both sides. With 1,000 received and
// 700 already credited, a return of 400 makes 1,100 and is refused; one of 300 just passes.
void refuseReturnsAboveReceipt(db::Connection& c, const QStringList& returns) {
  const int freeGoods = purchaseTypeSetting(app::Parameters().FreeGoodsPurchaseType(), 3);
  for (const QString& record : returns) {
    const qint64 number = record.trimmed().toLongLong();
    const auto h = c.OpenRecordset(QStringLiteral("SELECT SupplierID, PONumber FROM INVENTORY.tbInvRRHeader "
                                                  "WHERE RecordNumber = ? AND SummaryCode = 'RS' AND PU_ID <> ?"),
                                   db::Params{number, freeGoods});
    if (h.Eof()) continue;  // a free-goods return pays nothing back
    const QString supplier = h.Text(0).trimmed(), invoice = h.Text(1).trimmed();
    if (invoice.isEmpty()) continue;
    // Tested separately because the sum below is 0 when there is no receipt, which would refuse
    // every return that has a cost.
    const bool receipt = c.Scalar(QStringLiteral("SELECT 1 FROM INVENTORY.tbInvRRHeader WHERE SupplierID = ? AND "
                                                 "TransNum = ? AND SummaryCode = 'PU' AND CorrectionEntry = 0 AND "
                                                 "PU_ID <> ?"),
                                  db::Params{supplier, invoice, freeGoods})
                             .isValid();
    if (!receipt) continue;  // no receipt on file to measure it by
    // Shared start of both sums; its two placeholders take the supplier and the free-goods type,
    // so these come first in each parameter list.
    const QString costs = QStringLiteral(
        "SELECT COALESCE(SUM(D.TotalNetCost), 0) FROM INVENTORY.tbInvRRDetails D "
        "JOIN INVENTORY.tbInvRRHeader H ON H.RecordNumber = D.RecordNumber WHERE H.SupplierID = ? AND H.PU_ID <> ? AND ");
    const Currency received =
        c.OpenRecordset(costs + QStringLiteral("H.TransNum = ? AND H.SummaryCode = 'PU' AND H.CorrectionEntry = 0"),
                        db::Params{supplier, freeGoods, invoice})
            .Money(0);
    // Counts this return plus those already credited. The OR keeps it from counting twice if it
    // carries a voucher itself; other uncredited returns are left out.
    const Currency returned =
        c.OpenRecordset(costs + QStringLiteral("H.PONumber = ? AND H.SummaryCode = 'RS' "
                                               "AND (H.RecordNumber = ? OR COALESCE(H.Voucher, '') <> '')"),
                        db::Params{supplier, freeGoods, invoice, number})
            .Money(0);
    if (returned > received)
      throw VoucherRefusal{QStringLiteral("Return (Record Number: %1) cannot be credited: the returns of invoice %2 "
                                          "come to %3, more than the %4 received.")
                               .arg(record.trimmed(), invoice, app::FormatAmount(returned), app::FormatAmount(received))};
  }
}

// Debits the payable, discount and free goods; credits the items and VAT. For an amount of 1,000,
// discount 50 and VAT 114 the payable is 1,064: debits 1,064 + 50 equal credits 1,000 + 114. It
// balances only if the item costs add up to the amount plus fgAmount.
QList<CreditMemoLine> returnMemoLines(db::Connection& c, const ReturnMemo& m, Currency* amountOut) {
  const auto& p = app::Parameters();
  // An entry without documents yields a blank one here instead of failing.
  const CreditMemoDocument d = m.entry.documents.value(0);
  const Currency payable = d.amount - d.discount + d.vat;
  if (amountOut) *amountOut = payable;
  QList<CreditMemoLine> lines;
  auto line = [&](const QString& code, Currency amount, bool debit, const QString& missing = QString()) {
    CreditMemoLine l;
    l.code = code.trimmed();
    const auto account = accountOnFile(c, l.code);
    // An account not on file still gets its line, described by the fallback text, so the amount is
    // not lost from the entry.
    l.description = account ? account->title : missing;
    (debit ? l.debit : l.credit) = amount;
    // Numbered from the lines added so far, so skipped zero amounts leave no gaps.
    l.seqNo = qint16(lines.size() + 1);
    lines << l;
  };
  if (!payable.isZero()) line(m.donation ? p.DonationCode() : app::APAcct, payable, true);
  if (!d.discount.isZero()) line(p.PurchaseDiscountCode(), d.discount, true);
  if (!d.fgAmount.isZero()) line(p.FreeGoodsCode(), d.fgAmount, true);
  for (auto rs = c.Call(QStringLiteral("sp_Load_RRDetails"), {m.regularRecord, m.freeRecord}); !rs.Eof(); rs.MoveNext())
    line(rs.Text(QStringLiteral("PurchaseCode")), rs.Money(QStringLiteral("TotalNetCost")), false,
         (rs.Text(QStringLiteral("ItemClassificationName")).trimmed() + QStringLiteral(" - ") +
          rs.Text(QStringLiteral("Location")).trimmed())
             .toUpper());
  if (!d.vat.isZero()) line(app::VATCode, d.vat, false);
  return lines;
}

}  // namespace orv::processing
