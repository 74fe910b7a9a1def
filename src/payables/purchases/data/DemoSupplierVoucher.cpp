// The demo's supplier voucher: METRO MEDICAL's delivery of syringes to the
// central supply room (receipt 1010, DR 6188: 500 at 6.72, 3,360.00 with
// 12 % VAT, 1 % withheld on the 3,000.00 net of VAT), taken up by a voucher
// built from the receipt and stamped with its number. It is written as the
// supplier voucher's save writes it: the number drawn the same way, the
// header marked as made from receipts with its department, the journal, the
// document with its withholding, the stamp, then the counters. The clerk
// can reopen it ("&AP - Suppliers (Editing)"). The other receipts stay
// pending: LUZON PHARMA's (1001, 1003) beside its open advances CV-0001 and
// CV-0002, and the free-goods pair 1004/1005.
#include "database/Numbering.h"
#include "payables/data/PayablesData.h"
#include "payables/data/VoucherWriting.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "payables/purchases/data/PurchasesData.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {
namespace {

QVariant supplierMoney(const char* text) { return QVariant::fromValue(Currency::parse(QString::fromLatin1(text))); }

QString supplierLineTitle(db::Connection& c, const QString& code, const QString& dept) {
  const auto r = c.Call(QStringLiteral("fn_AccountTitle"), {code, dept});
  return r.Eof() ? QString() : r.Text(QStringLiteral("Description"));
}

}  // namespace

void fillSupplierVoucher(db::Connection& c, const QDate& today) {
  const QString record = QStringLiteral("1010");
  const QString invoice = QStringLiteral("DR-6188");
  const QString rr = QStringLiteral("RR-1010");
  const QString po = QStringLiteral("PO-0322");
  const QString department = QStringLiteral("CSR");
  const QDate invoiceDate = QDate(today.year(), today.month(), 1).addDays(5);
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                           "TransDate, InvoiceDate, PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, "
                           "CorrectionEntry, Remarks) VALUES (?, 'SUP-0002', 'PU', ?, ?, ?, ?, ?, ?, ?, 1, 3, 'P', 0, '')"),
            db::Params{record.toLongLong(), invoice, invoiceDate, invoiceDate, po, rr, invoice, department});
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                           "Discount, VatRate, VAT, TotalNetCost) VALUES (?, 1, 'SUP-002', ?, ?, ?, ?, ?, ?)"),
            db::Params{record.toLongLong(), percent(500), supplierMoney("6.72"), supplierMoney("0"), percent(12),
                       supplierMoney("360.00"), supplierMoney("3360.00")});

  const QDate date(today.year(), today.month(), std::min(today.day(), 8));
  const QString period = dates::period(date);
  const QString vendor = QStringLiteral("S0002");
  const QString payable = QStringLiteral("2010");
  lockCounters(c);
  const QString voucher = nextVoucherUnderPrefix(c, period);
  c.Call(QStringLiteral("sp_Update_AP"),
         {vendor, voucher, date, 3, invoiceDate.addDays(30), QStringLiteral("Disposable syringes, ") + invoice,
          supplierMoney("3330.00"), QStringLiteral("METRO MEDICAL SUPPLY CORPORATION"), period,
          latin(kDemoClerkEmployee), 1, 0, 0, payable, 1, department, QVariant(), QVariant()});
  c.Call(QStringLiteral("sp_Insert_AP2"), {voucher, voucher, QString(), date.toString(QStringLiteral("yyyy")),
                                           date.toString(QStringLiteral("MM")), voucher});
  {
    const VoucherWriting writing(c, voucher, period);
    // The journal the form builds from the receipt's row: the purchase net
    // of VAT on the location's account, the input VAT, the 1 % withheld on
    // the purchase net of VAT, and the payable.
    const struct {
      const char *code, *dept, *debit, *credit;
    } lines[] = {{"1051", "CSR", "3000.00", "0"},
                 {"1060", "", "360.00", "0"},
                 {"2031", "", "0", "30.00"},
                 {"2010", "", "0", "3330.00"}};
    int seq = 0;
    for (const auto& l : lines) {
      const QString code = latin(l.code), dept = latin(l.dept);
      c.Call(QStringLiteral("sp_Insert_APDT"), {voucher, QString(), supplierLineTitle(c, code, dept), supplierMoney(l.debit),
                                                supplierMoney(l.credit), period, ++seq, code, dept});
    }
    c.Call(QStringLiteral("sp_Insert_Invoice"),
           {voucher, vendor, invoice, po, rr, invoiceDate, supplierMoney("3360.00"), period, 1, QStringLiteral("AP"),
            record, supplierMoney("0"), QVariant(), supplierMoney("0"), supplierMoney("360.00"), supplierMoney("0"),
            supplierMoney("3360.00"), QStringLiteral("IN"), 12.0, QStringLiteral("SUP"), QStringLiteral("1051"),
            department});
    c.Call(QStringLiteral("sp_Insert_APWTax_Ver2"),
           {voucher, QStringLiteral("WC158"), supplierMoney("3360.00"), QStringLiteral("0.010000"),
            supplierMoney("30.00"), QVariant(), QVariant(), 1});
  }
  purchases::stampPurchaseDocuments(c, QStringLiteral("IN"), {record}, voucher);

  advanceDemoVoucherCounters(c, voucher, period);
}

}  // namespace orv::database::demo
