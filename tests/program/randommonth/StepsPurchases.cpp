#include "RandomMonth.h"

namespace randommonth {

// The VAT inside an amount that holds it, to the centavo.
Currency vatInside(const Currency& amount, int percent) { return centavos(amount.raw() * percent / (100 + percent)); }

// The inventory system's next record number; a second clerk's step (two
// clerks at once) numbers from another range, as two of its terminals do.
qint64 nextRecord(Month& m) {
  const qint64 from = Month::clerk ? 50000 : 5000, to = Month::clerk ? 99999 : 49999;
  return std::max<qint64>(from, m.c().Scalar(QStringLiteral("SELECT MAX(RecordNumber) FROM INVENTORY.tbInvRRHeader WHERE "
                                                            "RecordNumber BETWEEN ? AND ?"),
                                             {from, to})
                                    .toLongLong() +
                                    1);
}

void writeInventoryLine(Month& m, qint64 record, int line, const QString& item, int quantity, const Currency& cost,
                        const Currency& discount, int vat) {
  const Currency net = cost * qint64(quantity) - discount;
  m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                             "Discount, VatRate, VAT, TotalNetCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {record, line, item, db::Params::money(Currency(quantity)), db::Params::money(cost),
               db::Params::money(discount), db::Params::money(Currency(vat)), db::Params::money(vatInside(net, vat)),
               db::Params::money(net)});
}

void writeInventoryHeader(Month& m, qint64 record, const QString& supplier, bool isReturn, const QString& document,
                          const QString& invoice, const QDate& on, const QString& location) {
  m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                             "TransDate, InvoiceDate, PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, "
                             "CorrectionEntry, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 3, 'P', 0, '')"),
              {record, supplier, isReturn ? QStringLiteral("RS") : QStringLiteral("PU"), document, on, on, invoice,
               QStringLiteral("%1-%2").arg(isReturn ? QStringLiteral("RS") : QStringLiteral("RR")).arg(record), document,
               location});
}

// A receipt of one of the suppliers at a location: one or two lines, each
// with its VAT at 12 % inside its cost at times and a discount at times.
void supplierReceipt(Month& m) {
  const QString supplier = QStringLiteral("SUP-000%1").arg(m.between(1, 4));
  const Stock first = kStock[m.between(0, 4)];
  const QDate on = m.someDay();
  const qint64 record = nextRecord(m);
  const QString document = QStringLiteral("SI-R%1").arg(record);
  m.is(QStringLiteral("the inventory receives %1 of %2 at %3 on %4:")
           .arg(QString::number(record), supplier, QLatin1String(first.location), day(on)));
  writeInventoryHeader(m, record, supplier, false, document, QString(), on, QLatin1String(first.location));
  for (int n = 1, count = m.between(1, 2); n <= count; ++n) {
    const Stock s = n == 1 ? first : kStock[m.between(0, 4)];
    if (QLatin1String(s.location) != QLatin1String(first.location)) continue;
    const int quantity = m.between(1, 40);
    const Currency cost = m.amount(3000);
    const Currency discount = m.chance(30) ? m.partOf(cost) : Currency();
    const int vat = m.chance(80) ? 12 : 0;
    writeInventoryLine(m, record, n, QLatin1String(s.item), quantity, cost, discount, vat);
    m.step += QStringLiteral(" %1 x %2 %3 less %4, VAT %5 %;").arg(quantity).arg(text(cost), QLatin1String(s.item), text(discount)).arg(vat);
  }
}

// A return to the supplier of goods of one of its receipts (at times more
// than the receipt received): one line of the receipt's item at its cost,
// less the receipt line's discount for the part returned.
namespace {
void returnToTheSupplier(Month& m, bool discountedOnly) {
  const auto r = m.oneOf(QStringLiteral("SELECT h.SupplierID, h.TransNum, h.LocationID, d.ItemID, d.Quantity, d.ListCost, "
                                        "d.VatRate, d.Discount FROM INVENTORY.tbInvRRHeader h JOIN INVENTORY.tbInvRRDetails d ON "
                                        "d.RecordNumber = h.RecordNumber WHERE h.SummaryCode = 'PU' AND h.PU_ID = 1 AND "
                                        "h.TransNum <> '' %1ORDER BY h.RecordNumber, d.LineNo")
                             .arg(discountedOnly ? QStringLiteral("AND d.Discount <> 0 ") : QString()));
  if (!r) return;
  const QString supplier = r->at(0).toString().trimmed(), invoice = r->at(1).toString().trimmed();
  const int received = int(Currency::fromRaw(r->at(4).toLongLong()).raw() / 10000);
  const int quantity = m.chance(85) ? m.between(1, std::max(1, received)) : received + m.between(1, 5);
  const QDate on = m.someDay();
  const qint64 record = nextRecord(m);
  const Currency discount = centavos(r->at(7).toLongLong() * quantity / std::max(1, received));
  m.is(QStringLiteral("the inventory returns %1 of %2 to %3 on %4 (invoice %5) less %6 = %7")
           .arg(quantity)
           .arg(r->at(3).toString().trimmed(), supplier, day(on), invoice, text(discount))
           .arg(record));
  writeInventoryHeader(m, record, supplier, true, QStringLiteral("RT-%1").arg(record), invoice, on, r->at(2).toString().trimmed());
  writeInventoryLine(m, record, 1, r->at(3).toString().trimmed(), quantity, Currency::fromRaw(r->at(5).toLongLong()), discount,
                     int(Currency::fromRaw(r->at(6).toLongLong()).raw() / 10000));
}
}  // namespace

void supplierReturn(Month& m) { returnToTheSupplier(m, false); }

// A pending return credited by its memo, as the supplier memo window saves
// it from the return.
namespace {
void creditReturnByItsMemo(Month& m, bool discountedOnly) {
  const auto r = m.oneOf(QStringLiteral("SELECT h.RecordNumber FROM INVENTORY.tbInvRRHeader h WHERE h.SummaryCode = 'RS' AND "
                                        "h.PU_ID = 1 AND COALESCE(h.Voucher, '') = '' AND h.TransDate >= ? %1"
                                        "ORDER BY h.RecordNumber")
                             .arg(discountedOnly ? QStringLiteral("AND EXISTS (SELECT 1 FROM INVENTORY.tbInvRRDetails d "
                                                                  "WHERE d.RecordNumber = h.RecordNumber AND d.Discount <> 0) ")
                                                 : QString()),
                         {m.first});
  if (!r) return;
  const QString record = r->at(0).toString().trimmed();
  m.is(QStringLiteral("credit memo of return %1").arg(record));
  const processing::ReturnMemo memo = processing::loadReturnMemo(m.c(), record);
  m.returnMemos[record] = memo.entry.lines;
  m.step += QStringLiteral(" (%1 against %2)").arg(text(memo.entry.amount), memo.entry.reference);
  m.step += QStringLiteral(" = ") + processing::saveCreditMemo(m.c(), memo.entry);
}
}  // namespace

void returnMemo(Month& m) { creditReturnByItsMemo(m, false); }

// Goods bought at a discount returned and the return credited by its memo
// (long runs: the ordinary steps meet one seldom).
void discountedReturnMemo(Month& m) {
  returnToTheSupplier(m, true);
  creditReturnByItsMemo(m, true);
}

// The supplier voucher's window on the documents a pick list hands over:
// the voucher dated today or an earlier day, the first payable type and
// terms when it shows none, saved as built. Its refusal is the message it
// shows instead of the saved one.
QString saveSupplierVoucher(Month& m, const purchases::PickedDocuments& documents, const QString& source) {
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  const QDate dated = m.someDay();
  // What the step types is valid: a box before the save is the window
  // refusing it, and fails the step (driveWindow). What the save answers
  // is an outcome.
  // A day of a closed month is the window's to refuse: the save tells it.
  prompts.expect(QStringLiteral(" is closed for "));
  driveWindow(prompts, QStringLiteral("frmAPVEntryPurchase"), [&](QWidget* w) {
    const QPointer<QWidget> shown(w);
    auto* date = test::find<QDateEdit>(w, QStringLiteral("dtpInvDate"));
    date->setFocus(Qt::OtherFocusReason);
    date->setDate(dated);
    QTest::keyClick(date, Qt::Key_Tab);
    // A row withholding without an ATC: the clerk types one in, or
    // takes the rate off.
    auto* refs = test::find<ui::ctlGrid>(w, QStringLiteral("grdInvoice"));
    for (qint16 r = 1; r < refs->Rows(); ++r) {
      const Currency withheld = Currency::parseLenient(refs->GetText(r, kWithheldColumn).remove(u',').trimmed());
      if (withheld.isZero() || !refs->GetText(r, kAtcColumn).trimmed().isEmpty()) continue;
      if (m.chance(60))
        test::typeGridCell(refs, r, kAtcColumn, m.chance(50) ? QStringLiteral("WC158") : QStringLiteral("WC160"));
      else
        test::typeGridCell(refs, r, kTaxRateColumn, QStringLiteral("0"));
    }
    auto* terms = test::find<QComboBox>(w, QStringLiteral("cboTerms"));
    if (terms->currentIndex() < 0) terms->setCurrentIndex(0);
    auto* type = test::find<QComboBox>(w, QStringLiteral("cboType"));
    if (type->isVisible() && type->currentIndex() <= 0) type->setCurrentIndex(1);
    prompts.expect(QString()).expect(QStringLiteral("Voucher successfully saved as "), forms::vbNo);  // print now?
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    if (shown && shown->isVisible()) {
      prompts.expect(QStringLiteral("Changes will be ignored!"), forms::vbYes);  // drop the voucher?
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
    }
  }, [&] {
    forms::instance<purchases::frmAPVEntryPurchase>().NewEntry(documents, source);
    forms::instance<purchases::frmAPVEntryPurchase>().Unload();
  });
  const QString saved = prompts.messages().filter(QStringLiteral("Voucher successfully saved as ")).value(0);
  m.step += QStringLiteral(" dated %1").arg(day(dated));
  if (saved.isEmpty()) throw Refused{prompts.messages().value(0, QStringLiteral("nothing saved"))};
  return saved.section(QStringLiteral(" as "), 1).section(u'.', 0, 0);
}

// A pending receipt (with its free goods, as the list pairs them) or
// delivery of a supplier made a supplier voucher, as its pick list hands
// it over: the supplier's payee found or made first.
void voucherOfPending(Month& m, bool delivery) {
  const auto s = m.oneOf(delivery ? QStringLiteral("SELECT DISTINCT SupplierID FROM FIXEDASSET.tbFACAHeader WHERE "
                                                   "COALESCE(Voucher, '') = '' ORDER BY SupplierID")
                                  : QStringLiteral("SELECT DISTINCT SupplierID FROM INVENTORY.tbInvRRHeader WHERE SummaryCode "
                                                   "= 'PU' AND Status = 'P' AND COALESCE(Voucher, '') = '' ORDER BY SupplierID"));
  if (!s) return;
  const QString supplier = s->at(0).toString().trimmed();
  purchases::clsInventory inventory;
  const auto pending =
      delivery ? inventory.GetPendingRrFromFixedAssetBySupplier(supplier) : inventory.GetPendingRrBySupplier(supplier);
  if (!pending || pending->Count() == 0) return;
  purchases::PickedDocuments picked{pending->Item(m.between(1, pending->Count()))};
  // At times two of them on one voucher, the setting that lets the list
  // tick several turned on.
  if (pending->Count() > 1 && m.chance(40)) {
    if (!app::Parameters().EnableMultipleRrInVoucher()) {
      m.c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEMULTIPLERRINVOUCHER'"));
      m.c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ENABLEMULTIPLERRINVOUCHER', 'Y', '')"));
      app::Parameters().LoadParameters();
    }
    for (const auto& other : pending->NewEnum())
      if (other->Key != picked[0]->Key && picked.size() < 2 && m.chance(50)) picked << other;
  }
  QStringList named;
  for (const auto& rr : picked) named << rr->RecordNumber + QStringLiteral(" (") + text(rr->Total_Cost) + u')';
  m.is(QStringLiteral("supplier voucher of %1 %2 of %3")
           .arg(delivery ? QStringLiteral("delivery") : QStringLiteral("receipt"), named.join(QStringLiteral(", ")), supplier));
  m.c().Call(delivery ? QStringLiteral("sp_Check_VendSupplier_FA") : QStringLiteral("sp_Check_VendSupplier"), {supplier});
  const bool approve = m.chance(85);
  const QString voucher = saveSupplierVoucher(m, picked, delivery ? QStringLiteral("FA") : QStringLiteral("IN"));
  m.step += QStringLiteral(" = ") + voucher;
  if (approve) {
    m.step += QStringLiteral(", approved");
    approveForPayment(m, voucher);
  }
}

void supplierVoucher(Month& m) { voucherOfPending(m, false); }

void assetVoucher(Month& m) { voucherOfPending(m, true); }

// A delivery of the fixed-asset system: its lines at cost before VAT, the
// VAT and a discount beside them.
void assetDelivery(Month& m) { assetDeliveryOf(m, std::nullopt); }

// A delivery of the cost and VAT given (one line), else drawn.
void assetDeliveryOf(Month& m, std::optional<std::pair<Currency, Currency>> costAndVat) {
  const bool lab = m.chance(50);
  const QString supplier = lab ? QStringLiteral("FA01") : QStringLiteral("FA02");
  const QDate on = m.someDay();
  const QString number = QStringLiteral("CA-R%1").arg(m.serial());
  m.is(QStringLiteral("the fixed-asset system receives %1 from %2 on %3:").arg(number, supplier, day(on)));
  Currency cost;
  const int lines = costAndVat ? 1 : m.between(1, 2);
  for (int n = 1; n <= lines; ++n) {
    const int quantity = costAndVat ? 1 : m.between(1, 5);
    const Currency unit = costAndVat ? costAndVat->first : m.amount(80000);
    cost += unit * qint64(quantity);
    m.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACADetail (CANum, LineNo, Item, Quantity, UnitCost, CategoryID, "
                               "DeptID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {number, n, QStringLiteral("ASSET %1").arg(n), db::Params::money(Currency(quantity)), db::Params::money(unit),
                 lab ? QStringLiteral("C01") : QStringLiteral("C02"), lab ? QStringLiteral("D01") : QStringLiteral("D02")});
  }
  const Currency vat = costAndVat ? costAndVat->second : m.chance(80) ? centavos(cost.raw() * 12 / 100) : Currency();
  const Currency discount = m.chance(30) ? m.partOf(cost / 10) : Currency();
  m.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACAHeader (CANum, SupplierID, IVNum, IVDate, PONum, TransDate, "
                             "TotalCost, VAT, Discount) VALUES (?, ?, ?, ?, NULL, ?, ?, ?, ?)"),
              {number, supplier, QStringLiteral("INV-%1").arg(number), on, on, db::Params::money(cost), db::Params::money(vat),
               db::Params::money(discount)});
  m.step += QStringLiteral(" cost %1, VAT %2, discount %3").arg(text(cost), text(vat), text(discount));
}

// An accrual: a JV batch crediting a liability (an open item of it).
void accrual(Month& m) {
  const QString account = kLiabilities[m.between(0, 1)];
  if (m.c().Scalar(QStringLiteral("SELECT COALESCE(VendorID, '') FROM ACCTCODE WHERE Code = ?"), {account}).toString().isEmpty())
    m.c().Call(QStringLiteral("sp_Update_AcctVend"), {account, QStringLiteral("U0005")});
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = m.someDay();
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Accrual on %1").arg(account);
  b.userCode = kUser;
  const Currency amount = m.amount(30000);
  b.lines = {{QStringLiteral("6410"), QString(), QStringLiteral("Expense"), amount, {}, QString(), false, QString()},
             {account, QString(), QStringLiteral("Accrued"), {}, amount, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch accruing %1 on %2 dated %3").arg(text(amount), account, day(b.batchDate)));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
}

// An other-payables voucher settling a liability owed to its linked payee,
// dated on the day given, as its window starts one: no items yet.
payables::OtherVoucherEntry otherVoucherOn(Month& m, const QString& account, const QString& vendor, const QDate& date) {
  payables::OtherVoucherEntry e;
  e.voucherDate = e.dueDate = date;
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Settlement of %1").arg(account);
  e.account = account;
  e.userCode = kUser;
  e.terms = 1;
  e.proposed = true;
  return e;
}

// An other-payables voucher of a liability linked to a payee, paying some
// of its open items, each in part or whole: the liability debited, the
// payee owed on the payables account.
void otherVoucher(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT Code, VendorID FROM ACCTCODE WHERE VendorID <> '' AND Code IN ('2032', '2040') "
                                        "ORDER BY Code"));
  if (!a) return;
  const QString account = a->at(0).toString().trimmed(), vendor = a->at(1).toString().trimmed();
  payables::OtherVoucherEntry e = otherVoucherOn(m, account, vendor, m.someDay());
  e.voucher = app::GetNewAPNoByDate(e.voucherDate, m.c());
  QStringList paid;
  qint16 row = 0;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_AP_Others"), {QString(), account}); !r.Eof(); r.MoveNext()) {
    ++row;
    const Currency open = r.Money(QStringLiteral("a"));
    if (open <= Currency() || !m.chance(60)) continue;
    const Currency part = m.partOf(open);
    const QString type = r.Text(QStringLiteral("BatchType")).trimmed(), num = r.Text(QStringLiteral("BatchNum")).trimmed();
    e.items << payables::OtherItemPaid{row, type + u' ' + num, type, num, r.Date(QStringLiteral("BatchDate")), part};
    e.amount += part;
    paid << type + u' ' + num + u' ' + text(part);
  }
  e.itemRows = row + 1;
  if (e.items.isEmpty()) return;
  e.lines = {{1, account, QStringLiteral("Settled"), e.amount, {}}, {2, QStringLiteral("2010"), QStringLiteral("Payable"), {}, e.amount}};
  const bool approve = m.chance(85);
  m.is(QStringLiteral("other-payables voucher of %1 on %2 dated %3: pays %4%5")
           .arg(vendor, account, day(e.voucherDate), paid.join(QStringLiteral(", ")),
                approve ? QStringLiteral(", approved") : QString()));
  const QString voucher = payables::saveOtherVoucher(m.c(), e);
  m.step += QStringLiteral(" = ") + voucher;
  if (approve) approveForPayment(m, voucher);
}

// A check voucher of a payee the month's supplier or other-payables
// vouchers owe (the suppliers of the deliveries, the liabilities' payees),
// paying its vouchers as the pay list offers them.
void purchasesCheckVoucher(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT DISTINCT VendorID FROM AP WHERE Cancelled = 0 AND Period = ? AND "
                                        "(FromRR <> 0 OR OthersAcct IN ('2032', '2040')) ORDER BY VendorID"),
                         {m.period()});
  if (a) checkVoucherOf(m, a->at(0).toString().trimmed());
}

}  // namespace randommonth
