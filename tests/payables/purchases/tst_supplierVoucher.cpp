#include <QtTest>
#include <QtWidgets>
#include <thread>

#include "FormDriver.h"
#include "PurchasesFixture.h"
#include "TestMain.h"
#include "database/WithholdingBase.h"
#include "app/modLookups.h"
#include "masters/accounts/clsAccount.h"
#include "payables/VoucherLines.h"
#include "payables/VoucherSave.h"
#include "platform/runtime/Clock.h"
#include "payables/purchases/PurchaseHooks.h"
#include "payables/purchases/PurchaseJournal.h"
#include "LockWait.h"
#include "LookupTestSupport.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "payables/purchases/IInvHeader.h"
#include "payables/purchases/clsRR.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "payables/purchases/pick/frmRRHeader.h"
#include "payables/purchases/pick/frmRRHeaderFA.h"
#include "payables/purchases/voucher/Register.h"
#include "payables/purchases/voucher/frmAPVEntryPurchase.h"
#include "ui/ctlGrid.h"
#include "ReportGolden.h"
#include "ui/modReports.h"

using namespace orv;
using db::Params;
using purchases::PurchaseGroup;
using purchases::PurchaseRow;

Q_DECLARE_METATYPE(QList<PurchaseRow>)

namespace {

Currency svMoney(const char* text) { return Currency::parse(QString::fromLatin1(text)); }

QString svFormatAmount(Currency c) { return app::FormatAmount(c); }
Currency svValue(const QString& text) { return app::Value(text); }

// A row as the voucher form holds it once computed: amount, discount and
// rates in, the row rule's figures filled.
PurchaseRow svRow(const char* account, const char* amount, int vat, int wtax, const char* location = "L1",
                  const char* itx = "ITX1", const char* discount = "0", bool isReturn = false) {
  PurchaseRow r;
  r.isReturn = isReturn;
  r.location = QString::fromLatin1(location);
  r.purchaseCode = QString::fromLatin1(account);
  r.costCenter = QStringLiteral("CC");
  r.inputTaxCode = QString::fromLatin1(itx);
  r.amount = svMoney(amount);
  r.discount = svMoney(discount);
  const auto a = payables::ComputeInvoiceAmount(r.amount - r.discount, Currency(vat), Currency(wtax));
  r.vat = a.vat;
  r.withheld = a.withheld;
  r.net = a.net;
  return r;
}

purchases::PurchaseJournalSettings svSettings(bool discountAccounts = true) {
  purchases::PurchaseJournalSettings s;
  s.freeGoodsCode = QStringLiteral("FG");
  s.discountCode = QStringLiteral("DISC");
  s.withholdingCode = QStringLiteral("WT");
  s.advancesCode = QStringLiteral("ADV");
  s.donationCode = QStringLiteral("DON");
  s.payablesCode = QStringLiteral("AP");
  s.discountAccounts = discountAccounts;
  s.donationPurchaseType = 4;
  s.department = QStringLiteral("DEPT");
  return s;
}

// The journal as "account D|C amount" lines, in order.
QStringList svLines(const purchases::PurchaseJournal& j) {
  QStringList out;
  for (const auto& l : j.lines)
    out << QStringLiteral("%1 %2 %3").arg(l.account, l.debit.isZero() ? QStringLiteral("C") : QStringLiteral("D"),
                                         (l.debit.isZero() ? l.credit : l.debit).format());
  return out;
}

}  // namespace

// The arithmetic of a row and of the journal, free of any window.
class TestSupplierVoucherRules : public QObject {
  Q_OBJECT
 private slots:
  void rowRule_data() {
    QTest::addColumn<QString>("gross");
    QTest::addColumn<int>("vat");
    QTest::addColumn<int>("wtax");
    QTest::addColumn<QString>("expected");  // VAT, taxable, withheld, net
    QTest::newRow("worked example") << "1120.00" << 12 << 1 << "120 1000 10 1110";
    QTest::newRow("four decimals") << "100.00" << 12 << 2 << "10.7143 89.2857 1.7857 98.2143";
    // 112.0014 / 1.12 = 100.00125: the tie goes to the even 100.0012.
    QTest::newRow("tie to even") << "112.0014" << 12 << 0 << "12.0002 100.0012 0 112.0014";
    QTest::newRow("after a discount of 112") << "1008.00" << 12 << 1 << "108 900 9 999";
    QTest::newRow("return") << "-1120.00" << 12 << 1 << "-120 -1000 -10 -1110";
    QTest::newRow("no VAT") << "500.00" << 0 << 2 << "0 500 10 490";
  }
  void rowRule() {
    QFETCH(QString, gross);
    QFETCH(int, vat);
    QFETCH(int, wtax);
    QFETCH(QString, expected);
    const auto a = payables::ComputeInvoiceAmount(Currency::parse(gross), Currency(vat), Currency(wtax));
    QCOMPARE(QStringList({a.vat.toString(), a.taxable.toString(), a.withheld.toString(), a.net.toString()}).join(u' '),
             expected);
  }

  void ratesTyped() {
    QCOMPARE(payables::ParseRate(QString()), std::optional<Currency>(Currency()));
    QCOMPARE(payables::ParseRate(QStringLiteral("12.5")), std::optional<Currency>(svMoney("12.5")));
    for (const char* bad : {"abc", "-1", "100.01", "1.23456"})
      QVERIFY2(!payables::ParseRate(QString::fromLatin1(bad)), bad);
  }

  void journal_data() {
    QTest::addColumn<QList<PurchaseRow>>("rows");
    QTest::addColumn<QString>("advances");
    QTest::addColumn<bool>("discountAccounts");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("payable");

    const PurchaseRow example = svRow("P1", "1120.00", 12, 1);
    QTest::newRow("worked example") << QList<PurchaseRow>{example} << "0" << true
                                    << QStringList{"P1 D 1000.00", "ITX1 D 120.00", "WT C 10.00", "AP C 1110.00"}
                                    << "1110.00";
    PurchaseRow free = example;
    free.freeGoods = svMoney("200");
    QTest::newRow("free goods") << QList<PurchaseRow>{free} << "0" << true
                                << QStringList{"P1 D 1200.00", "ITX1 D 120.00", "FG C 200.00", "WT C 10.00",
                                               "AP C 1110.00"}
                                << "1110.00";
    // Each line and each total to the centavo; the purchases' difference
    // goes to the first of the two equal lines.
    QTest::newRow("centavos") << QList<PurchaseRow>{svRow("P1", "100.00", 12, 1), svRow("P2", "100.00", 12, 1)} << "0"
                              << true
                              << QStringList{"P1 D 89.28", "P2 D 89.29", "ITX1 D 21.43", "WT C 1.79", "AP C 198.21"}
                              << "198.21";
    QTest::newRow("return") << QList<PurchaseRow>{svRow("P1", "-1120.00", 12, 1, "L1", "ITX1", "0", true)} << "0"
                            << true << QStringList{"P1 C 1000.00", "ITX1 C 120.00", "WT D 10.00", "AP D 1110.00"}
                            << "-1110.00";
    PurchaseRow donation = example;
    donation.purchaseType = 4;
    QTest::newRow("donation") << QList<PurchaseRow>{donation} << "0" << true
                              << QStringList{"P1 D 1000.00", "ITX1 D 120.00", "WT C 10.00", "DON C 1110.00"} << "0.00";
    QTest::newRow("advance") << QList<PurchaseRow>{example} << "500" << true
                             << QStringList{"P1 D 1000.00", "ITX1 D 120.00", "WT C 10.00", "ADV C 500.00",
                                            "AP C 610.00"}
                             << "610.00";
    const PurchaseRow discounted = svRow("P1", "1120.00", 12, 1, "L1", "ITX1", "112");
    QTest::newRow("discount account") << QList<PurchaseRow>{discounted} << "0" << true
                                      << QStringList{"P1 D 1012.00", "ITX1 D 108.00", "DISC C 112.00", "WT C 9.00",
                                                     "AP C 999.00"}
                                      << "999.00";
    QTest::newRow("discount accounts off") << QList<PurchaseRow>{discounted} << "0" << false
                                           << QStringList{"P1 D 900.00", "ITX1 D 108.00", "WT C 9.00", "AP C 999.00"}
                                           << "999.00";
    // Without discount accounts each row's discount comes off its own line:
    // a return's off its return line, not off the largest purchase line.
    const PurchaseRow returned = svRow("P2", "-560.00", 12, 1, "L1", "ITX1", "-56", true);
    QTest::newRow("return discount, accounts off")
        << QList<PurchaseRow>{discounted, returned} << "0" << false
        << QStringList{"P1 D 900.00", "P2 C 450.00", "ITX1 D 54.00", "WT C 4.50", "AP C 499.50"} << "499.50";
    QTest::newRow("return alone, accounts off") << QList<PurchaseRow>{returned} << "0" << false
                                                << QStringList{"P2 C 450.00", "ITX1 C 54.00", "WT D 4.50", "AP D 499.50"}
                                                << "-499.50";
    // One location, two input-tax accounts: a VAT line each; a row without
    // one keeps its VAT in its purchase line.
    QTest::newRow("input-tax accounts")
        << QList<PurchaseRow>{svRow("P1", "1120.00", 12, 0), svRow("P1", "560.00", 12, 0, "L1", "ITX2"),
                              svRow("P2", "112.00", 12, 0, "L1", "")}
        << "0" << true << QStringList{"P1 D 1500.00", "P2 D 112.00", "ITX1 D 120.00", "ITX2 D 60.00", "AP C 1792.00"}
        << "1792.00";
    PurchaseRow tiny = svRow("P1", "0.40", 0, 1, "L1", "");
    QTest::newRow("totals of 0.00 write no line")
        << QList<PurchaseRow>{tiny} << "0.004" << true << QStringList{"P1 D 0.40", "AP C 0.40"} << "0.40";
  }
  void journal() {
    QFETCH(QList<PurchaseRow>, rows);
    QFETCH(QString, advances);
    QFETCH(bool, discountAccounts);
    QFETCH(QStringList, lines);
    QFETCH(QString, payable);
    const auto j = purchases::BuildPurchaseJournal(rows, Currency::parse(advances), svSettings(discountAccounts));
    QCOMPARE(svLines(j), lines);
    QCOMPARE(j.payable.format(), payable);
    Currency debit, credit;
    for (const auto& l : j.lines) {
      debit += l.debit;
      credit += l.credit;
    }
    QCOMPARE(debit, credit);
  }
};

namespace {

// The demo with the supplier voucher registered, its pick list of receipts
// shown (tick boxes on).
struct SupplierVoucherFixture : test::PurchasesDemo {
  SupplierVoucherFixture() {
    subsystems::register_payables_purchases_voucher();
    setParameter(QStringLiteral("ENABLEMULTIPLERRINVOUCHER"), QStringLiteral("Y"));
  }
  ~SupplierVoucherFixture() {
    forms::instance<purchases::frmAPVEntryPurchase>().Unload();
    forms::instance<purchases::frmRRHeader>().Unload();
    forms::instance<purchases::frmRRHeaderFA>().Unload();
    purchases::setNewSupplierVoucher({});
  }
  QWidget* receipts() {
    auto& f = forms::instance<purchases::frmRRHeader>();
    f.Show();
    QWidget* w = f.window();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    return w;
  }
  // The deliveries' list shown, the supplier typed in and Enter pressed.
  static QWidget* deliveries(const QString& supplier) {
    auto& list = forms::instance<purchases::frmRRHeaderFA>();
    list.Show();
    QWidget* w = list.window();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    auto* box = test::find<QLineEdit>(w, QStringLiteral("txtSupplierID"));
    test::typeInto(box, supplier);
    test::pressEnter(box);
    QApplication::processEvents();
    return w;
  }
  static void tick(QWidget* list, const QString& rr) {
    auto* l = list->findChild<QTreeWidget*>(QStringLiteral("lvwHeader"));
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      if (l->topLevelItem(i)->text(0) == rr) l->topLevelItem(i)->setCheckState(0, Qt::Checked);
  }
  // Ticks the receipts, presses "&Post" and runs `act` on the voucher form.
  void post(const QStringList& rrs, std::function<void(QWidget*)> act) {
    QWidget* w = receipts();
    for (const QString& rr : rrs) tick(w, rr);
    test::whenModal(std::move(act));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
  }
  // Posts the receipts and saves the voucher as built; its number.
  QString saveFromPick(const QStringList& rrs) {
    prompts.answer(forms::vbNo);  // print now?
    post(rrs, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      svPickTypeIn(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      closeIfOpen(wShown);
    });
    return stamp(rrs.first().mid(3).toLongLong());
  }
  // Reopens a voucher and runs `act` on the form.
  void edit(const QString& voucher, std::function<void(QWidget*)> act) {
    test::whenModal(std::move(act));
    forms::instance<purchases::frmAPVEntryPurchase>().Edit(voucher);
  }
  // Closes the form unless the save already closed it: the form is held by a
  // guard taken before the save, since unloading deletes its window.
  void closeIfOpen(const QPointer<QWidget>& w) {
    if (!w || !w->isVisible()) return;
    prompts.answer(forms::vbYes);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
  }
  // Saves a delivery's voucher as shown: the first terms when the delivery
  // names none, a payable type; the window closed unless the save closed it.
  void saveDelivery(QWidget* v) {
    const QPointer<QWidget> shown(v);
    auto* terms = test::find<QComboBox>(v, QStringLiteral("cboTerms"));
    if (terms->currentIndex() < 0) terms->setCurrentIndex(0);
    svPickTypeIn(v);
    test::click(test::find<QPushButton>(v, QStringLiteral("cmdOption0")));
    closeIfOpen(shown);
  }
  static void svPickTypeIn(QWidget* w) {
    auto* type = test::find<QComboBox>(w, QStringLiteral("cboType"));
    if (type->isVisible()) type->setCurrentIndex(1);
  }
  // What a voucher's save wrote, table by table.
  QStringList written(const QString& voucher) {
    QStringList out;
    const QStringList queries{
        "SELECT Voucher, VendorID, Payee, Amount, Particular, Dept, TermsID, APType, DueDate, FromRR FROM AP "
        "WHERE Voucher = ?",
        "SELECT Voucher, PrintVoucher, APYear, APMonth, APSeries FROM AP2 WHERE Voucher = ?",
        "SELECT SeqNo, Code, Dept, Description, Debit, Credit FROM APDT WHERE Voucher = ? ORDER BY SeqNo",
        "SELECT SeqNo, Invoice, RR, PO, InvDate, Amount, FGAmount, RecordNumber, FGRecordNumber, AmountDiscount, "
        "AmountVAT, AmountRR, SourceType, VatRate, ClassificationID, InvCode, CstCtr FROM INVOICE "
        "WHERE APVoucher = ? ORDER BY SeqNo",
        "SELECT SeqNo, TaxCode, Gross, TaxRate, Amount FROM APWTAX WHERE Voucher = ? ORDER BY SeqNo",
        "SELECT SeqNo, CVNo, Amount, Code FROM ADVANCES WHERE Voucher = ? ORDER BY SeqNo"};
    for (const QString& q : queries) {
      const auto rs = c().OpenRecordset(q, Params{voucher});
      for (auto r = rs; !r.Eof(); r.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < r.FieldCount(); ++i) fields << r.Text(i);
        out << fields.join(u'|');
      }
    }
    return out;
  }
  Currency money(const char* sql, const QString& voucher) {
    return c().OpenRecordset(QString::fromLatin1(sql), Params{voucher}).Money(QStringLiteral("M"));
  }
  QStringList invoiceRows(const QString& voucher) {
    QStringList out;
    const auto rs = c().OpenRecordset(
        QStringLiteral("SELECT SeqNo, RR, Amount, FGAmount, RecordNumber, FGRecordNumber, SourceType, InvCode "
                       "FROM INVOICE WHERE APVoucher = ? ORDER BY SeqNo"),
        Params{voucher});
    for (auto r = rs; !r.Eof(); r.MoveNext())
      out << QStringList{r.Text(QStringLiteral("SeqNo")), r.Text(QStringLiteral("RR")),
                         r.Money(QStringLiteral("Amount")).format(), r.Money(QStringLiteral("FGAmount")).format(),
                         r.Text(QStringLiteral("RecordNumber")), r.Text(QStringLiteral("FGRecordNumber")),
                         r.Text(QStringLiteral("SourceType"))}
                 .join(u'|');
    return out;
  }
};

// Types into a cell of a grid as the clerk does (Enter ends the entry).
void svCell(ui::ctlGrid* g, int row, int col, const QString& text) {
  if (auto* table = g->findChild<QWidget*>(QStringLiteral("grdGrid")); table && !g->isAncestorOf(QApplication::focusWidget()))
    table->setFocus(Qt::TabFocusReason);
  g->Row(qint16(row));
  g->Col(qint16(col));
  g->ShowEntry();
  auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
  entry->selectAll();
  QTest::keyClicks(entry, text);
  QTest::keyClick(entry, Qt::Key_Return);
}

// The entry refused stays open: the clerk types over it.
void svRetype(ui::ctlGrid* g, const QString& text) {
  auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
  entry->selectAll();
  QTest::keyClicks(entry, text);
  QTest::keyClick(entry, Qt::Key_Return);
}

QTreeWidgetItem* svAdvance(QWidget* w, int i) {
  return test::find<QTreeWidget>(w, QStringLiteral("lvwAdvances"))->topLevelItem(i);
}

// Closes the voucher form when a step left it open (the close question
// answered Yes), so that the modal show returns.
void svEnsureClosed(test::ScriptedPrompts& prompts, QWidget* w) {
  if (!w->isVisible()) return;
  prompts.answer(forms::vbYes);
  test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
}

// The clerk picks "(COMPOUND ENTRY)" when the settings ask for a payable
// type (the demo's do).
void svPickType(QWidget* w) {
  auto* type = test::find<QComboBox>(w, QStringLiteral("cboType"));
  if (type->isVisible()) type->setCurrentIndex(1);
}

ui::ctlGrid* svGrid(QWidget* w, const char* name) { return test::find<ui::ctlGrid>(w, QString::fromLatin1(name)); }

// Goes to a cell of a grid as a click does; answers whether its entry box
// opened. An opened cell takes `text` when one is given (Enter ends it),
// else Enter leaves it as it was; on a closed cell a key typed goes nowhere.
bool svOpenCell(ui::ctlGrid* g, int row, int col, const QString& text = QString()) {
  auto* table = g->findChild<QWidget*>(QStringLiteral("grdGrid"));
  auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
  if (!g->isAncestorOf(QApplication::focusWidget())) table->setFocus(Qt::TabFocusReason);
  g->Row(qint16(row));
  g->Col(qint16(col));
  g->ShowEntry();
  if (!entry->isVisible()) {
    QTest::keyClicks(table, QStringLiteral("9"));
    return false;
  }
  if (!text.isNull()) {
    entry->selectAll();
    QTest::keyClicks(entry, text);
  }
  QTest::keyClick(entry, Qt::Key_Return);
  return true;
}

// A references row as "Amount|Free Goods|VAT|Withheld|Net|records".
QString svReference(ui::ctlGrid* g, qint16 row) {
  return QStringList{g->GetText(row, 8), g->GetText(row, 9), g->GetText(row, 15), g->GetText(row, 21),
                     g->GetText(row, 22), g->GetText(row, 10) + u'/' + g->GetText(row, 11)}
      .join(u'|');
}

// "&Delete Row" on the reference row of a receipt (the question answered as
// planned); false when no row names it.
bool svDeleteDocumentRow(QWidget* w, const char* record) {
  ui::ctlGrid* g = svGrid(w, "grdInvoice");
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, 10) == QLatin1String(record)) {
      g->Row(r);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption3")));
      return true;
    }
  return false;
}

// A voucher of receipt 1002 (loaded into `rr`) as the form hands it to the
// save, without documents: 100.00 of medical supplies and the given
// payable lines.
payables::VoucherEntry svPayableEntry(test::PurchasesDemo& f, purchases::clsRR& rr, qint16 type,
                                      const QList<std::pair<QString, Currency>>& payables) {
  rr.SourceType = QStringLiteral("IN");
  rr.RecordNumber = QStringLiteral("1002");
  rr.Header().Load(f.c(), QStringLiteral("1002"));
  payables::VoucherEntry e;
  e.voucherDate = runtime::today();
  e.vendorID = rr.Header().VendorID();
  e.payee = rr.Header().SupplierName();
  e.amount = Currency(100);
  e.terms = 3;
  e.apType = type;
  e.userCode = QStringLiteral("TEST");
  e.account = app::APAcct.trimmed();  // what the form named before
  e.fromRR = true;
  e.department = rr.Header().CstCtr();
  e.lines = {{QStringLiteral("1051"), QString(), QStringLiteral("Inventory - Medical Supplies"), Currency(100), {}, 1}};
  qint16 seq = 1;
  for (const auto& [account, credit] : payables)
    e.lines << payables::VoucherAccountLine{account, QString(), QStringLiteral("Payable"), {}, credit, ++seq};
  return e;
}

}  // namespace

// The form, reached from the receipts' pick list as the clerk reaches it.
class TestSupplierVoucherForm : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A receipt and its free-goods receipt, ticked both: one row per line of
  // the regular receipt, the free receipt's own line beside its match;
  // saved, both carry the voucher and leave the pending list.
  void pairPostedAndSaved() {
    SupplierVoucherFixture f;
    QString amount;
    QStringList references;
    f.prompts.answer(forms::vbNo);  // print now?
    QStringList items;
    f.post({QStringLiteral("RR-1004"), QStringLiteral("RR-1005")}, [&](QWidget* w) {
      ui::ctlGrid* g = svGrid(w, "grdInvoice");
      for (qint16 r = 1; r < g->Rows(); ++r) references << svReference(g, r);
      ui::ctlGrid* lines = svGrid(w, "ctlItems");
      for (qint16 r = 1; r < lines->Rows(); ++r) items << lines->GetText(r, 1) + u'|' + lines->GetText(r, 3) + u'|' + lines->GetText(r, 6);
      amount = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      svPickType(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      svEnsureClosed(f.prompts, w);
    });
    QCOMPARE(references,
             (QStringList{"15,000.00|1,500.00|1,607.1429|133.9286|14,866.0714|1004/1005",
                          "1,200.00||128.5714|10.7143|1,189.2857|1004/1005"}));
    QCOMPARE(amount, QStringLiteral("16,055.36"));
    // The items: both receipts' lines in record and line order, no empty row after them.
    QStringList expected;
    const auto rs = f.c().OpenRecordset(
        QStringLiteral("SELECT TransNum, COALESCE(ItemName, '') || ' ' || COALESCE(ItemDesc, '') AS Item, TotalNetCost "
                       "FROM vwRRDetails WHERE RecordNumber IN (1004, 1005) ORDER BY RecordNumber, LineNo"));
    for (auto r = rs; !r.Eof(); r.MoveNext())
      expected << r.Text(0) + u'|' + r.Text(1) + u'|' + app::FormatCurrency(r.Money(2));
    QVERIFY(expected.size() >= 2);
    QCOMPARE(items, expected);
    const QString voucher = f.stamp(1004);
    QVERIFY(!voucher.isEmpty());
    QCOMPARE(f.stamp(1005), voucher);
    QVERIFY2(f.prompts.messages().first().startsWith(QStringLiteral("Voucher successfully saved as ")),
             qPrintable(f.prompts.messages().join(u'\n')));
    const auto ap = f.c().OpenRecordset(
        QStringLiteral("SELECT Amount, FromRR, Dept FROM AP WHERE Voucher = ?"), Params{voucher});
    QCOMPARE(ap.Money(QStringLiteral("Amount")).format(), QStringLiteral("16055.36"));
    QVERIFY(ap.Bool(QStringLiteral("FromRR")));
    QVERIFY(!ap.Text(QStringLiteral("Dept")).isEmpty());
    QCOMPARE(f.invoiceRows(voucher), (QStringList{"1|RR-1004|15000.00|1500.00|1004|1005|IN",
                                                  "2|RR-1004|1200.00|0.00|1004|1005|IN"}));
    const auto sums = f.c().OpenRecordset(
        QStringLiteral("SELECT SUM(Debit) AS D, SUM(Credit) AS C FROM APDT WHERE Voucher = ?"), Params{voucher});
    QCOMPARE(sums.Money(QStringLiteral("D")), sums.Money(QStringLiteral("C")));
  }

  // The supplier's withholding code moved to an account of its own before
  // the voucher: the voucher's journal credits the settings' withholding
  // account with the tax, and every withholding paper files the rows there,
  // where the books hold them, not under the code's new account.
  void withholdingOnTheAccountItsJournalCredits() {
    SupplierVoucherFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept, GLGroup) "
                                 "VALUES ('2033', 'Withholding Tax Payable - Suppliers', 'LI', '', 'TAXP')"));
    // Every code on the settings' account moves (the supplier's among them).
    const auto codes = f.c().OpenRecordset(
        QStringLiteral("SELECT TaxCode, TaxDesc, TaxPercent FROM WTAXCODE WHERE COALESCE(GLCode, '') = '' ORDER BY TaxCode"));
    QVERIFY(!codes.Eof());
    for (auto r = codes; !r.Eof(); r.MoveNext())
      f.c().Call(QStringLiteral("sp_Update_TaxAcctCode"),
                 {r.Text(0).trimmed(), r.Text(1), r.Money(2).toString(), QStringLiteral("2033"), 0, QVariant()});
    f.prompts.answer(forms::vbNo);  // print now?
    f.post({QStringLiteral("RR-1004"), QStringLiteral("RR-1005")}, [&](QWidget* w) {
      svPickType(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      svEnsureClosed(f.prompts, w);
    });
    const QString voucher = f.stamp(1004);
    QVERIFY(!voucher.isEmpty());
    const QString period = f.c().Scalar(QStringLiteral("SELECT Period FROM AP WHERE Voucher = ?"), Params{voucher}).toString();
    const auto credited = [&](const char* account) {
      return f.c()
          .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Credit - Debit), 0) FROM APDT WHERE Voucher = ? AND Code = ?"),
                         Params{voucher, QString::fromLatin1(account)})
          .Money(0);
    };
    const auto filed = [&](const char* account) {
      Currency sum;
      for (auto r = f.c().Call(QStringLiteral("sp_Report_WTaxDetail"), {period, QString::fromLatin1(account), QString(), QString()});
           !r.Eof(); r.MoveNext())
        if (r.Text(QStringLiteral("DocNo")).trimmed() == voucher) sum += r.Money(QStringLiteral("Withheld"));
      return sum;
    };
    const QString wtax = app::WTax.trimmed();
    QCOMPARE(wtax, QStringLiteral("2031"));
    QVERIFY(credited("2031") > Currency());
    QCOMPARE(credited("2033"), Currency());
    QCOMPARE(filed("2031"), credited("2031"));
    QCOMPARE(filed("2033"), Currency());
  }

  // The grids as the clerk types into them. The references grid opens only
  // its two rates and the ATC (the discount too when the settings allow
  // it); typing on a locked cell changes nothing. The journal's "Dept"
  // opens only on a line whose account takes a department, and a line
  // changed to an account that takes none loses its department, so it is
  // never saved with one. "&Delete Row" asks first; on the journal it
  // removes the current line (the last one is emptied instead), on the
  // items tab nothing.
  void gridCells() {
    SupplierVoucherFixture f;
    const QString withDept = f.c().Scalar(QStringLiteral("SELECT MIN(Code) FROM ACCTCODE WHERE Subsidiary = 1")).toString();
    const QString withoutDept =
        f.c().Scalar(QStringLiteral("SELECT MIN(Code) FROM ACCTCODE WHERE COALESCE(Subsidiary, 0) = 0 AND Code <> ?"),
                     Params{app::APAcct.trimmed()})
            .toString();
    const QString centre = f.c().Scalar(QStringLiteral("SELECT MIN(CstCtr) FROM CSTCTR")).toString();
    QVERIFY(!withDept.isEmpty() && !withoutDept.isEmpty() && !centre.isEmpty());
    const QString atc = f.c().Scalar(QStringLiteral("SELECT MIN(TaxCode) FROM WTAXCODE")).toString();
    QVERIFY(!atc.isEmpty());
    // Column, whether it opens, and what the clerk types into it when it does.
    struct Case {
      bool discountEntry;
      int col;
      bool opens;
      QString typed;
    };
    const Case cases[] = {{false, 4, false, {}},     {false, 5, false, {}},    {false, 8, false, {}},
                          {false, 12, false, {}},    {false, 14, true, "12"},  {false, 15, false, {}},
                          {false, 18, true, atc},    {false, 20, true, "2"},   {false, 21, false, {}},
                          {false, 22, false, {}},    {true, 12, true, "0.00"}, {true, 8, false, {}}};
    for (const bool discountEntry : {false, true}) {
      f.setParameter(QStringLiteral("ENABLEENTRYDISCOUNTENTRYINAP"), discountEntry ? QStringLiteral("Y") : QStringLiteral("N"));
      QStringList wrong;
      f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
        const QPointer<QWidget> wShown(w);
        ui::ctlGrid* g = svGrid(w, "grdInvoice");
        for (const Case& c : cases) {
          if (c.discountEntry != discountEntry) continue;
          const QString before = g->GetText(1, qint16(c.col));
          const bool opened = svOpenCell(g, 1, c.col, c.typed);
          // A locked cell keeps its text; an open one takes what was typed.
          const QString now = g->GetText(1, qint16(c.col));
          if (opened != c.opens || (!c.opens && now != before) || (c.opens && svValue(now) != svValue(c.typed) && now != c.typed))
            wrong << QStringLiteral("%1: %2 -> %3").arg(c.col).arg(before, now);
        }
        f.closeIfOpen(wShown);
      });
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    QString deptOpenWith, deptAfterChange, deptOpenWithout, lastAfterDelete, invoiceRowsKept;
    qint16 rowsBefore = 0, rowsAfterNo = 0, rowsAfterYes = 0, rowsAfterItems = 0;
    bool deptOpensWith = false, deptOpensWithout = true;
    QString removedCode;
    f.prompts.answer(forms::vbNo).answer(forms::vbYes).answer(forms::vbYes).answer(forms::vbYes);
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      svPickType(w);
      auto* tabs = test::find<QTabWidget>(w, QStringLiteral("tabVoucher"));
      tabs->setCurrentIndex(2);
      ui::ctlGrid* g = svGrid(w, "grdAccounts");
      ui::ctlGrid* inv = svGrid(w, "grdInvoice");
      // A new line at row 1, on an account that takes a department.
      g->Row(1);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption4")));
      QVERIFY(svOpenCell(g, 1, 1, withDept));
      deptOpensWith = svOpenCell(g, 1, 2, centre);
      deptOpenWith = g->GetText(1, 2);
      // The same line moved to an account that takes none.
      QVERIFY(svOpenCell(g, 1, 1, withoutDept));
      deptAfterChange = g->GetText(1, 2);
      deptOpensWithout = svOpenCell(g, 1, 2, centre);
      deptOpenWithout = g->GetText(1, 2);

      // "&Delete Row" on the line: No keeps it, Yes removes it.
      rowsBefore = g->Rows();
      g->Row(1);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption3")));
      rowsAfterNo = g->Rows();
      removedCode = g->GetText(1, 1);
      g->Row(1);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption3")));
      rowsAfterYes = g->Rows();
      // The last row is emptied, not removed.
      const qint16 last = qint16(g->Rows() - 1);
      g->SetText(last, 1, withoutDept);
      g->SetText(last, 4, QStringLiteral("1.00"));
      g->Row(last);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption3")));
      lastAfterDelete = g->GetText(last, 1) + g->GetText(last, 4);
      // On the items tab the question removes nothing.
      const qint16 invoiceRows = inv->Rows();
      const qint16 journalRows = g->Rows();
      tabs->setCurrentIndex(3);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption3")));
      rowsAfterItems = g->Rows();
      invoiceRowsKept = inv->Rows() == invoiceRows && rowsAfterItems == journalRows ? QStringLiteral("kept") : QString();
      f.closeIfOpen(wShown);
    });
    QVERIFY(deptOpensWith);
    QCOMPARE(deptOpenWith, centre);
    QCOMPARE(deptAfterChange, QString());
    QVERIFY(!deptOpensWithout);
    QCOMPARE(deptOpenWithout, QString());
    QCOMPARE(removedCode, withoutDept);
    QCOMPARE(rowsAfterNo, rowsBefore);
    QCOMPARE(rowsAfterYes, qint16(rowsBefore - 1));
    QCOMPARE(lastAfterDelete, QString());
    QCOMPARE(invoiceRowsKept, QStringLiteral("kept"));
    QCOMPARE(f.prompts.messages().filter(QStringLiteral("Do you really wish to delete row?")).size(), 4);
  }

  // Another clerk took the receipt first: the save is refused with the
  // stamp's message, nothing of the voucher is written and the form keeps
  // the entry.
  void receiptTakenMeanwhile() {
    SupplierVoucherFixture f;
    const int vouchers = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt();
    bool keptOpen = false;
    f.prompts.answer(forms::vbOK).answer(forms::vbYes);  // the refusal; then the close question
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      {
        db::Transaction t(f.c());
        purchases::stampPurchaseDocuments(f.c(), QStringLiteral("IN"), {QStringLiteral("1002")},
                                          QStringLiteral("V-OTHER"));
        t.commit();
      }
      svPickType(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      keptOpen = w->isVisible() && test::find<QLineEdit>(w, QStringLiteral("txtVoucher"))->text() == "NEW";
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
      svEnsureClosed(f.prompts, w);
    });
    QVERIFY(keptOpen);
    QCOMPARE(f.prompts.messages().first(),
             QStringLiteral("This invoice (Record Number: 1002) was already processed in a previous voucher (V-OTHER)."));
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(), vouchers);
    QCOMPARE(f.stamp(1002), QStringLiteral("V-OTHER"));
  }

  // Saved, reopened and saved unchanged: the same rows in the six tables
  // and the same stamps. A document whose last row is removed gets its
  // stamp cleared; the other keeps it.
  void editAndSaveAgain() {
    SupplierVoucherFixture f;
    const QString voucher = f.saveFromPick({QStringLiteral("RR-1001"), QStringLiteral("RR-1003")});
    QVERIFY(!voucher.isEmpty());
    QCOMPARE(f.stamp(1003), voucher);
    const QStringList before = f.written(voucher);
    QString mode;
    f.prompts.answer(forms::vbYes).answer(forms::vbNo);  // overwrite; print now?
    f.edit(voucher, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      mode = test::find<QLabel>(w, QStringLiteral("lblTransType"))->text();
      SupplierVoucherFixture::svPickTypeIn(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      f.closeIfOpen(wShown);
    });
    QCOMPARE(mode, QStringLiteral("Edit Voucher"));
    QCOMPARE(f.written(voucher), before);
    QCOMPARE(f.stamp(1001), voucher);

    // The donation receipt's row removed: the journal follows, 1003 is free again.
    QString amountAfter;
    f.prompts.answer(forms::vbYes).answer(forms::vbYes).answer(forms::vbNo);  // delete; overwrite; print
    f.edit(voucher, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      QVERIFY(svDeleteDocumentRow(w, "1003"));
      amountAfter = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      SupplierVoucherFixture::svPickTypeIn(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      f.closeIfOpen(wShown);
    });
    QCOMPARE(f.stamp(1003), QString());
    QCOMPARE(f.stamp(1001), voucher);
    QCOMPARE(f.prompts.messages().filter(QStringLiteral("Voucher successfully saved as ")).size(), 3);
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM INVOICE WHERE APVoucher = ? AND RecordNumber = 1003"),
                          Params{voucher}).toInt(), 0);
    QCOMPARE(Currency::parse(amountAfter.remove(u',')), f.money("SELECT Amount AS M FROM AP WHERE Voucher = ?", voucher));
  }

  // The demo's supplier voucher (receipt 1010) reopens from the AP window
  // and saves again unchanged: the demo wrote what the form's save writes.
  void demoVoucherSavesUnchanged() {
    SupplierVoucherFixture f;
    const QString voucher = f.stamp(1010);
    QVERIFY(!voucher.isEmpty());
    const QStringList before = f.written(voucher);
    QCOMPARE(before.filter(QRegularExpression(QStringLiteral("^\\d+\\|(1051|1060|2031|2010)\\|"))).size(), 4);
    f.prompts.answer(forms::vbYes).answer(forms::vbNo);  // overwrite; print now?
    test::whenModal([&](QWidget* list) {
      auto* grid = list->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
      for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString().trimmed() == voucher)
          grid->setCurrentIndex(grid->model()->index(r, 0));
      test::whenModal([&](QWidget* w) {
        const QPointer<QWidget> wShown(w);
        svPickType(w);
        test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
        f.closeIfOpen(wShown);
      });
      test::click(list->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
    });
    ui::runBookAction(QStringLiteral("frmAP.mnuAPSuppliersEdit"), {}, nullptr);
    QVERIFY2(f.prompts.messages().filter(QStringLiteral("Voucher successfully saved as ")).size() == 1,
             qPrintable(f.prompts.messages().join(u'\n')));
    QCOMPARE(f.written(voucher), before);
    QCOMPARE(f.stamp(1010), voucher);
  }

  // Two receipts of LUZON PHARMA, the first with a free-goods receipt
  // beside it, 1 % withheld and 1,000.00 of advance CV-0001 applied: the
  // voucher's printed page.
  void printedPage() {
    const runtime::FixedToday day(test::TestDatabase::demoDate());
    SupplierVoucherFixture f;
    f.c().Execute(QStringLiteral(
        "INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, TransDate, InvoiceDate, "
        "PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, CorrectionEntry, Remarks) "
        "SELECT 1011, SupplierID, SummaryCode, TransNum, TransDate, InvoiceDate, PONumber, 'RR-1011', DocNum, "
        "LocationID, 3, TermsID, Status, 0, '' FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 1001"));
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, "
                                 "ListCost, Discount, VatRate, VAT, TotalNetCost) "
                                 "VALUES (1011, 1, 'MED-001', ?, ?, 0, ?, ?, ?)"),
                  Params{Params::money(Currency(10)), Params::money(svMoney("2.50")), Params::money(Currency(12)),
                         Params::money(svMoney("2.68")), Params::money(svMoney("25.00"))});
    f.prompts.input(QStringLiteral("1,000.00"));
    f.prompts.answer(forms::vbNo);  // print now?
    f.post({QStringLiteral("RR-1001"), QStringLiteral("RR-1003")}, [&](QWidget* w) {
      QTreeWidgetItem* a = svAdvance(w, 0);
      QVERIFY(a);
      a->setCheckState(0, Qt::Checked);
      test::find<QTreeWidget>(w, QStringLiteral("lvwAdvances"))->setCurrentItem(a);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdChangeAmount")));
      svPickType(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      svEnsureClosed(f.prompts, w);
    });
    const QString voucher = f.stamp(1001);
    QVERIFY2(!voucher.isEmpty(), qPrintable(f.prompts.messages().join(u'\n')));
    QCOMPARE(f.stamp(1011), voucher);
    QCOMPARE(f.stamp(1003), voucher);
    const QString saved = f.prompts.messages().filter(QStringLiteral("Voucher successfully saved as ")).value(0);
    const QString shown = saved.section(QStringLiteral(" as "), 1).section(u'.', 0, 0);
    QVERIFY(!shown.isEmpty());

    const auto sys = f.c().OpenRecordset(QStringLiteral("SELECT Company, Address1, Postedby, VerifiedBy, ApprovedBy FROM SYS"));
    const QString pages = test::reportPagesText(
        f.c(), QStringLiteral(ORV_REPORTS_DIR "/ReportAPVoucher.rpt"),
        {{QStringLiteral("HospitalName"), sys.Text(0)}, {QStringLiteral("HospAddress"), sys.Text(1)},
         {QStringLiteral("PostedBy"), sys.Text(2)}, {QStringLiteral("NotedBy"), sys.Text(3)},
         {QStringLiteral("ApprovedBy"), sys.Text(4)}, {QStringLiteral("@Type"), 1}, {QStringLiteral("@Voucher1"), shown},
         {QStringLiteral("@Voucher2"), shown}},
        QStringLiteral("Printed by: APCLERK; Print date: 3/15/2026 9:15:00 AM"));
    QCOMPARE(pages, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), QStringLiteral("SupplierVoucher.txt"), pages));
  }

  // Receipt 1002 of 3,000.00 (VAT inside), its payee withholding 1 %:
  // 3,000.00 / 1.12 x 1 % = 26.7857, withheld 26.79 on the invoice's
  // withholding record as on the journal's line, and the voucher pays the
  // rest.
  void withholdingToTheCentavo() {
    SupplierVoucherFixture f;
    const QString voucher = f.saveFromPick({QStringLiteral("RR-1002")});
    QVERIFY2(!voucher.isEmpty(), qPrintable(f.prompts.messages().join(u'\n')));
    QCOMPARE(f.money("SELECT SUM(Amount) AS M FROM APWTAX WHERE Voucher = ?", voucher), svMoney("26.79"));
    QCOMPARE(f.money("SELECT SUM(Credit) AS M FROM APDT WHERE Voucher = ? AND Code = '2031'", voucher).format(),
             QStringLiteral("26.79"));
    QCOMPARE(f.money("SELECT Amount AS M FROM AP WHERE Voucher = ?", voucher), svMoney("2973.21"));
  }

  // The print fails after the save committed: the clerk is told, and the
  // voucher and its stamp stay saved; the form closes as after any save.
  void printFailsAfterTheSave() {
    SupplierVoucherFixture f;
    QTemporaryDir empty;
    ui::ReportContext reports;
    reports.applicationFolder = empty.path();
    ui::setReportContext(reports);
    struct Restore {
      ~Restore() {
        ui::ReleaseCurrentReport();
        ui::setReportContext(ui::ReportContext());
      }
    } restore;
    f.prompts.answer(forms::vbYes).answer(forms::vbOK);  // print now? the error
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      svPickType(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      svEnsureClosed(f.prompts, w);
    });
    const QStringList messages = f.prompts.messages();
    QVERIFY2(messages.size() == 2 && messages[0].startsWith(QStringLiteral("Voucher successfully saved as ")),
             qPrintable(messages.join(u'\n')));
    const QString voucher = f.stamp(1002);
    QVERIFY(!voucher.isEmpty());
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE Voucher = ?"), Params{voucher}).toInt(), 1);
    QVERIFY(!forms::instance<purchases::frmAPVEntryPurchase>().IsLoaded());
  }

  // The journal grid as the clerk meets it: an empty first debit and the
  // payables line's credit propose the voucher amount when entered.
  void journalCells() {
    SupplierVoucherFixture f;
    QString firstDebit, payable, amount;
    QStringList chartWrong;
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      ui::ctlGrid* g = svGrid(w, "grdAccounts");
      amount = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      // Each line shows its account as the chart has it: title (with the
      // line's cost center's name), subsidiary setting.
      QStringList centres{test::find<QLineEdit>(w, QStringLiteral("txtDefaultDept"))->text()};
      ui::ctlGrid* inv = svGrid(w, "grdInvoice");
      for (qint16 r = 1; r < inv->Rows(); ++r) centres << inv->GetText(r, 24);
      for (qint16 r = 1; r < g->Rows(); ++r) {
        const QString code = g->GetText(r, 1).trimmed();
        if (code.isEmpty()) continue;
        masters::clsAccount a;
        a.Search(code, QStringLiteral("ALL"));
        bool named = false;
        for (const QString& cc : centres) named = named || g->GetText(r, 3) == app::GetAcctName(code, cc);
        if (!a.Found() || !named || g->GetText(r, 6) != QString::number(a.Subsidiary()) || g->GetText(r, 7) != a.AccountTitle())
          chartWrong << code + u'|' + g->GetText(r, 3) + u'|' + g->GetText(r, 6);
      }
      qint16 ap = 0;
      for (qint16 r = 1; r < g->Rows(); ++r)
        if (g->GetText(r, 1).trimmed() == app::APAcct.trimmed()) ap = r;
      QVERIFY(ap > 1);
      g->SetText(ap, 5, QStringLiteral("1.00"));
      svCell(g, ap, 5, QString());
      payable = g->GetText(ap, 5);
      g->SetText(1, 4, QString());
      svCell(g, 1, 4, QString());
      firstDebit = g->GetText(1, 4);
      f.closeIfOpen(wShown);
    });
    QCOMPARE(payable, amount);
    QCOMPARE(firstDebit, amount);
    QVERIFY2(chartWrong.isEmpty(), qPrintable(chartWrong.join(u'\n')));
  }

  // An advance: ticked, it applies its outstanding amount, and "Change amount
  // to apply" acts on it with no click on its row first; the amount can
  // be lowered, never to 0, below 0 or above what is outstanding, and text
  // that is no amount or goes past the centavo is refused as the amount
  // boxes refuse it (9.995 is not taken as 10.00): each refusal says what is
  // wrong and opens the box again with the text as typed; Cancel changes
  // nothing. Saved, the voucher's payable is less the advance.
  void advanceApplied() {
    SupplierVoucherFixture f;
    QString outstanding, afterTick, payableBefore, payableAfter;
    QStringList applied;
    // Refused each, the box opening again with the text as typed; then
    // cancelled; then a part of the advance applied.
    const QStringList refused = {"0", "-5", "1O0", "9.995", "99,999,999.00"};
    f.prompts.answer(forms::vbOK);  // nothing ticked yet
    for (const QString& typed : refused) f.prompts.input(typed).answer(forms::vbOK);
    f.prompts.input(std::nullopt);
    f.prompts.input(QStringLiteral("1,000.00"));
    f.prompts.answer(forms::vbNo);  // print now?
    f.post({QStringLiteral("RR-1001")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      QTreeWidgetItem* a = svAdvance(w, 0);
      QVERIFY(a);
      payableBefore = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      outstanding = a->text(4);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdChangeAmount")));  // nothing ticked yet
      a->setCheckState(0, Qt::Checked);  // ticked only: the button acts on the ticked row
      afterTick = a->text(5);
      for (int i = 0; i < 2; ++i) {
        test::click(test::find<QPushButton>(w, QStringLiteral("cmdChangeAmount")));
        applied << a->text(5);
      }
      payableAfter = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      SupplierVoucherFixture::svPickTypeIn(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      f.closeIfOpen(wShown);
    });
    QCOMPARE(afterTick, outstanding);
    QCOMPARE(applied, (QStringList{outstanding, "1,000.00"}));
    QCOMPARE(f.prompts.messages().mid(0, 6),
             (QStringList{"Tick or click the advance whose amount to apply is to change.",
                          "Amount to apply: 0 must be more than zero.", "Amount to apply: -5 must be more than zero.",
                          "Amount to apply: 1O0 is not a number.",
                          "Amount to apply: 9.995 has more than two decimals; amounts are kept to the centavo.",
                          "Amount to apply: 99,999,999.00 is more than what is outstanding on the advance (" +
                              outstanding + ")."}));
    QStringList offered;
    for (const forms::PromptRecord& p : f.prompts.seen())
      if (p.kind == forms::PromptRecord::Input) offered << p.defaultValue;
    QCOMPARE(offered.mid(1, 5), refused);
    QCOMPARE(Currency::parse(payableBefore.remove(u',')) - Currency(1000), Currency::parse(payableAfter.remove(u',')));
    const QString voucher = f.stamp(1001);
    QCOMPARE(f.money("SELECT SUM(Amount) AS M FROM ADVANCES WHERE Voucher = ?", voucher), Currency(1000));
  }

  // An advance ticked whole against invoices that owe less leaves the
  // voucher below zero: the save refuses it, naming both figures, writes
  // nothing and keeps the entry open with the tick as it was.
  void advanceAboveTheInvoices() {
    SupplierVoucherFixture f;
    const auto count = [&](const char* sql) { return f.c().Scalar(QString::fromLatin1(sql)).toLongLong(); };
    const qint64 vouchers = count("SELECT COUNT(*) FROM AP"), advances = count("SELECT COUNT(*) FROM ADVANCES");
    QString owed, outstanding, shown, applyAfter;
    bool stillOpen = false, stillTicked = false;
    f.prompts.answer(forms::vbOK);  // the refusal
    f.prompts.answer(forms::vbYes);  // the close question
    f.post({QStringLiteral("RR-1001")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      owed = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      QTreeWidgetItem* big = nullptr;
      auto* list = test::find<QTreeWidget>(w, QStringLiteral("lvwAdvances"));
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (svValue(list->topLevelItem(i)->text(4)) > svValue(owed)) big = list->topLevelItem(i);
      if (!big) return;
      outstanding = big->text(4);
      big->setCheckState(0, Qt::Checked);
      shown = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      SupplierVoucherFixture::svPickTypeIn(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      stillOpen = wShown && wShown->isVisible();
      stillTicked = stillOpen && big->checkState(0) == Qt::Checked;
      applyAfter = stillOpen ? big->text(5) : QString();
      f.closeIfOpen(wShown);
    });
    QVERIFY2(!outstanding.isEmpty(), "no advance above the invoices");
    QVERIFY2(svValue(shown) < Currency(), qPrintable(shown));
    QCOMPARE(f.prompts.messages().value(0),
             QStringLiteral("The advances applied (%1) are more than the invoices owe (%2): lower the amount to apply.")
                 .arg(outstanding, owed));
    QVERIFY(stillOpen);
    QVERIFY(stillTicked);
    QCOMPARE(applyAfter, outstanding);
    QCOMPARE(f.stamp(1001), QString());
    QCOMPARE(count("SELECT COUNT(*) FROM AP"), vouchers);
    QCOMPARE(count("SELECT COUNT(*) FROM ADVANCES"), advances);
  }

  // "&Delete Row" is an edit like any other: a stored voucher reopened, a
  // reference row or a journal line deleted, Close asks before the change
  // is dropped (No keeps the window open).
  void deletedRowAsksOnClose() {
    SupplierVoucherFixture f;
    const QString voucher = f.saveFromPick({QStringLiteral("RR-1002")});
    QVERIFY(!voucher.isEmpty());
    for (const auto& [tab, grid] : {std::pair{0, "grdInvoice"}, std::pair{2, "grdAccounts"}}) {
      f.prompts.clear();
      f.prompts.answer(forms::vbYes).answer(forms::vbNo).answer(forms::vbYes);  // delete; close? no; close? yes
      bool keptOpen = false;
      f.edit(voucher, [&, tab = tab, grid = grid](QWidget* w) {
        const QPointer<QWidget> shown(w);
        SupplierVoucherFixture::svPickTypeIn(w);  // another page needs one; set by code, it is no edit
        test::find<QTabWidget>(w, QStringLiteral("tabVoucher"))->setCurrentIndex(tab);
        svGrid(w, grid)->Row(1);
        test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption3")));
        test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
        keptOpen = shown && shown->isVisible();
        if (shown && shown->isVisible()) test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
      });
      QVERIFY2(keptOpen, grid);
      QCOMPARE(f.prompts.messages(), (QStringList{"Do you really wish to delete row?",
                                                  "Changes will be ignored! Do you wish to proceed?",
                                                  "Changes will be ignored! Do you wish to proceed?"}));
    }
  }

  // In the references, Tab from a clicked cell goes to the next cell that
  // takes typing, as Enter does, whether the cell clicked takes typing or
  // not: it never leaves the grid before its last cell.
  void tabMovesThroughTheReferences() {
    SupplierVoucherFixture f;
    QStringList seen;
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      ui::ctlGrid* g = svGrid(w, "grdInvoice");
      auto* table = g->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
      for (const int col : {8, 14, 18}) {
        const QRect r = table->visualRect(table->model()->index(0, col - 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QStringLiteral("%1>%2 %3").arg(col).arg(g->Col()).arg(g->isAncestorOf(QApplication::focusWidget()));
      }
      f.closeIfOpen(wShown);
    });
    QCOMPARE(seen, (QStringList{"8>14 1", "14>18 1", "18>20 1"}));
  }

  // The header as the clerk leaves its fields: the voucher date up to the
  // last day of the month, the due date from the first document's terms
  // and never before the voucher date, a payable type before another tab,
  // the close question after a key press; terms without a day count leave
  // the due date alone even after a 30-day voucher.
  void headerRules() {
    SupplierVoucherFixture f;
    f.c().Execute(QStringLiteral("DELETE FROM TERMS WHERE TermsID IN (90, 91)"));
    f.c().Execute(QStringLiteral("INSERT INTO TERMS (TermsID, Terms, NoDays, Status, PDC) VALUES (90, 'NET 30', 30, 'A', 0)"));
    f.c().Execute(QStringLiteral("INSERT INTO TERMS (TermsID, Terms, NoDays, Status, PDC) VALUES (91, 'C.O.D.', 0, 'A', 0)"));
    f.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET TermsID = 90 WHERE RecordNumber = 1004"));
    f.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET TermsID = 91 WHERE RecordNumber = 1002"));
    const QDate today = runtime::today();
    const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
    QDate firstDocument, due, dueAfterDate;
    bool refusedKeptFocus = false, tabKept = false, openAfterNo = false;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbNo).answer(forms::vbYes);
    f.post({QStringLiteral("RR-1004")}, [&](QWidget* w) {
      auto* date = test::find<QDateEdit>(w, QStringLiteral("dtpInvDate"));
      auto* dueBox = test::find<QDateEdit>(w, QStringLiteral("dtpDueDate"));
      auto* text = test::find<QLineEdit>(w, QStringLiteral("txtDescription"));
      firstDocument = QDate::fromString(svGrid(w, "grdInvoice")->GetText(1, 7), QStringLiteral("MM/dd/yyyy"));
      due = dueBox->date();
      auto leave = [&](QWidget* from, const QDate& d) {
        from->setFocus();
        static_cast<QDateEdit*>(from)->setDate(d);
        text->setFocus();
        QApplication::processEvents();
      };
      leave(date, nextMonth);  // refused
      refusedKeptFocus = QApplication::focusWidget() == date;
      leave(date, nextMonth.addDays(-1));  // the last day: accepted, the due date follows
      dueAfterDate = dueBox->date();
      leave(dueBox, nextMonth.addDays(-2));  // before the voucher date: refused
      dueBox->setDate(nextMonth.addDays(-1));
      text->setFocus();
      QApplication::processEvents();
      auto* tabs = test::find<QTabWidget>(w, QStringLiteral("tabVoucher"));
      test::find<QComboBox>(w, QStringLiteral("cboType"))->setCurrentIndex(0);  // the payee's type taken away
      tabs->setCurrentIndex(2);
      tabKept = tabs->currentIndex() == 0;
      QTest::keyClicks(text, QStringLiteral("x"));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
      openAfterNo = w->isVisible();
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
    });
    QCOMPARE(due, firstDocument.addDays(30));
    QVERIFY(refusedKeptFocus);
    QCOMPARE(dueAfterDate, nextMonth.addDays(-1));
    QVERIFY(tabKept);
    QVERIFY(openAfterNo);
    QCOMPARE(f.prompts.messages(),
             (QStringList{"''" + QLocale::c().toString(nextMonth, QStringLiteral("dd MMM yyyy")) +
                              "'' is not a valid voucher date.",
                          "Invalid date. The due date must not be earlier than the voucher date.",
                          "Please select an appropriate Payable Type.",
                          "Changes will be ignored! Do you wish to proceed?",
                          "Changes will be ignored! Do you wish to proceed?"}));

    // C.O.D. counts no days: the due date stays the voucher date.
    QDate codDue, codDate;
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      codDue = test::find<QDateEdit>(w, QStringLiteral("dtpDueDate"))->date();
      codDate = test::find<QDateEdit>(w, QStringLiteral("dtpInvDate"))->date();
      f.closeIfOpen(wShown);
    });
    QCOMPARE(codDue, codDate);
  }

  // A voucher that changed while it was open is refused at the save and
  // the entry stays; what may not be reopened is refused with its reason.
  void editRefusals() {
    SupplierVoucherFixture f;
    const QString voucher = f.saveFromPick({QStringLiteral("RR-1002")});
    QVERIFY(!voucher.isEmpty());
    f.prompts.clear();
    f.prompts.answer(forms::vbYes).answer(forms::vbOK);  // overwrite; the refusal
    bool keptOpen = false;
    f.edit(voucher, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      f.c().Execute(QStringLiteral("UPDATE AP SET RowVersion = RowVersion + 1 WHERE Voucher = ?"), Params{voucher});
      SupplierVoucherFixture::svPickTypeIn(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      keptOpen = w->isVisible();
      f.closeIfOpen(wShown);
    });
    QVERIFY(keptOpen);
    QCOMPARE(f.prompts.messages().mid(1, 1),
             QStringList{"This voucher was changed by another user. Load it again to see the changes."});

    struct Case {
      const char* name;
      database::VoucherState state;
      const char* message;
    };
    database::VoucherState open;
    open.exists = true;
    open.voucher = QStringLiteral("202601001");
    open.fromRR = true;
    database::VoucherState paid = open, cancelled = open, posted = open, regular = open;
    paid.paid = Currency(5);
    cancelled.cancelled = true;
    posted.posted = true;
    regular.fromRR = false;
    const Case cases[] = {
        {"paid", paid, "Check has been prepared for the AP Voucher Number. You can no longer edit it."},
        {"cancelled", cancelled, "Voucher number was cancelled! Please enter another."},
        {"posted", posted, "Voucher number was already posted! Please enter another."},
        {"not from receipts", regular, "Voucher 202601001 was not made from receipts."},
    };
    QVERIFY(!payables::supplierEditRefusal(open));
    for (const Case& c : cases) {
      const auto refusal = payables::supplierEditRefusal(c.state);
      QVERIFY2(refusal && refusal->text == QLatin1String(c.message), c.name);
    }
  }

  // Rates typed into the references: a bad one is refused with its
  // message and changes nothing; a good one recomputes the row, the
  // journal and the voucher amount.
  void ratesEdited() {
    SupplierVoucherFixture f;
    QString before, after, withheld, journal;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK);
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      ui::ctlGrid* g = svGrid(w, "grdInvoice");
      auto* amount = test::find<QLineEdit>(w, QStringLiteral("txtAmount"));
      before = amount->text();
      svCell(g, 1, 14, QStringLiteral("abc"));
      svRetype(g, QStringLiteral("12"));
      svCell(g, 1, 20, QStringLiteral("100.01"));
      svRetype(g, QStringLiteral("2"));
      after = amount->text();
      withheld = g->GetText(1, 21);
      ui::ctlGrid* a = svGrid(w, "grdAccounts");
      for (qint16 r = 1; r < a->Rows(); ++r)
        if (a->GetText(r, 1) == app::WTax) journal = a->GetText(r, 5);
      f.closeIfOpen(wShown);
    });
    QCOMPARE(f.prompts.messages().mid(0, 2),
             (QStringList{"ABC is not a valid VAT rate.", "100.01 is not a valid withholding rate."}));
    // 3,000.00 at 12 %: taxable 2,678.5714; 2 % withheld 53.5714.
    QCOMPARE(withheld, QStringLiteral("53.5714"));
    QCOMPARE(journal, QStringLiteral("53.57"));
    QCOMPARE(Currency::parse(before.remove(u',')) - Currency::parse(after.remove(u',')), svMoney("26.78"));
  }

  // "&AP - Suppliers (Editing)": the pending supplier vouchers; Cancel
  // opens nothing, a pick opens the voucher for editing; a posted one is
  // refused before the window opens.
  void editingFromTheAPWindow() {
    SupplierVoucherFixture f;
    const QString voucher = f.saveFromPick({QStringLiteral("RR-1002")});
    QVERIFY(!voucher.isEmpty());
    test::PickListSeen seen;
    test::answerPickList(seen, test::PickAnswer::Cancel);
    QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuAPSuppliersEdit"), {}, nullptr));
    QVERIFY(seen.shown);
    QVERIFY(!forms::instance<purchases::frmAPVEntryPurchase>().IsLoaded());

    QString shown, mode;
    auto pick = [&](std::function<void(QWidget*)> then) {
      test::whenModal([&, then](QWidget* w) {
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
          if (grid->model()->index(r, 0).data().toString().trimmed() == voucher)
            grid->setCurrentIndex(grid->model()->index(r, 0));
        if (then) test::whenModal(then);
        test::click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
      });
    };
    pick([&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      shown = test::find<QLineEdit>(w, QStringLiteral("txtVoucher"))->text();
      mode = test::find<QLabel>(w, QStringLiteral("lblTransType"))->text();
      f.closeIfOpen(wShown);
    });
    ui::runBookAction(QStringLiteral("frmAP.mnuAPSuppliersEdit"), {}, nullptr);
    QCOMPARE(shown, voucher);
    QCOMPARE(mode, QStringLiteral("Edit Voucher"));

    // Closed month of the voucher: refused with its text, nothing opens.
    f.c().Execute(QStringLiteral("UPDATE AP SET Period = '200001' WHERE Voucher = ?"), Params{voucher});
    f.c().Execute(QStringLiteral("INSERT INTO GL (BatchType, Period) VALUES ('AP', '200001')"));
    f.prompts.clear();
    pick({});
    ui::runBookAction(QStringLiteral("frmAP.mnuAPSuppliersEdit"), {}, nullptr);
    QCOMPARE(f.prompts.messages(),
             QStringList{QStringLiteral("Voucher %1 is in a closed month; it can no longer be changed.").arg(voucher)});
    QVERIFY(!forms::instance<purchases::frmAPVEntryPurchase>().IsLoaded());
  }

  // The save's checks, each on its own, in their order; the first two
  // both show when both fail. Nothing is saved while one fails.
  void saveChecks() {
    SupplierVoucherFixture f;
    f.setParameter(QStringLiteral("ENABLEENTRYDISCOUNTENTRYINAP"), QStringLiteral("Y"));
    QStringList seen;
    QString vatAfterDiscount, taxableAfterDiscount;
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      ui::ctlGrid* refs = svGrid(w, "grdInvoice");
      ui::ctlGrid* acc = svGrid(w, "grdAccounts");
      auto* save = test::find<QPushButton>(w, QStringLiteral("cmdOption0"));
      auto* type = test::find<QComboBox>(w, QStringLiteral("cboType"));
      auto* dept = test::find<QLineEdit>(w, QStringLiteral("txtDefaultDept"));
      auto* terms = test::find<QComboBox>(w, QStringLiteral("cboTerms"));
      auto attempt = [&](int answers) {
        for (int i = 0; i < answers; ++i) f.prompts.answer(forms::vbOK);
        f.prompts.clear();
        for (int i = 0; i < answers; ++i) f.prompts.answer(forms::vbOK);
        test::click(save);
        seen << f.prompts.messages().join(QStringLiteral(" + "));
      };
      // A discount above the amount is refused; a good one lowers the VAT.
      f.prompts.answer(forms::vbOK);
      svCell(refs, 1, 12, QStringLiteral("5000"));
      seen << f.prompts.messages().join(QStringLiteral(" + "));
      svRetype(refs, QStringLiteral("300"));
      vatAfterDiscount = refs->GetText(1, 15);
      taxableAfterDiscount = refs->GetText(1, 17);
      test::find<QLineEdit>(w, QStringLiteral("txtDescription"))->setFocus();
      QApplication::processEvents();

      const QString code = acc->GetText(1, 1);
      acc->SetText(1, 1, QString());
      attempt(2);
      acc->SetText(1, 1, code);
      type->setCurrentIndex(0);
      attempt(1);
      type->setCurrentIndex(1);
      const QString centre = dept->text();
      dept->clear();
      attempt(1);
      dept->setText(centre);
      const QString atc = refs->GetText(1, 18);
      refs->SetText(1, 18, QString());
      attempt(1);
      refs->SetText(1, 18, atc.isEmpty() ? QStringLiteral("WC158") : atc);
      const int t = terms->currentIndex();
      terms->setCurrentIndex(-1);
      attempt(1);
      terms->setCurrentIndex(t < 0 ? 0 : t);
      acc->SetText(1, 4, svFormatAmount(svValue(acc->GetText(1, 4)) + Currency(1)));
      attempt(1);
      f.prompts.answer(forms::vbYes);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
    });
    QCOMPARE(seen, (QStringList{
                       "The discount of line #1 must not exceed its amount.",
                       "Please enter an account for line #1. + Please check the Voucher Number and Account Entries! Any "
                       "one of them should not be blank!",
                       "Please select an appropriate Payable Type.",
                       "Please select the department.",
                       "Alphanumeric Tax code (ATC) is required on line #1.",
                       "Select the Terms for this voucher.",
                       "Total Debit and and Total Credit do not tally!",
                   }));
    // 2,700.00 after the discount at 12 %: taxable 2,410.7143.
    QCOMPARE(vatAfterDiscount, QStringLiteral("289.2857"));  // exact: read back as it is saved
    QCOMPARE(taxableAfterDiscount, QStringLiteral("2,410.7143"));
    QCOMPARE(f.stamp(1002), QString());
  }

  // A delivery: its rows from the delivery's lines, its items from the
  // delivery's; saved, its stamp is set and its documents keep no record
  // numbers.
  void deliverySaved() {
    SupplierVoucherFixture f;
    QWidget* w = SupplierVoucherFixture::deliveries(QStringLiteral("FA02"));
    SupplierVoucherFixture::tick(w, QStringLiteral("CA-0002"));
    int items = 0;
    f.prompts.answer(forms::vbNo);  // print now?
    test::whenModal([&](QWidget* v) {
      ui::ctlGrid* g = svGrid(v, "ctlItems");
      for (qint16 r = 1; r < g->Rows(); ++r)
        if (!g->GetText(r, 3).isEmpty()) ++items;
      // The supplier's payee has no ATC: no withholding.
      ui::ctlGrid* refs = svGrid(v, "grdInvoice");
      for (qint16 r = 1; r < refs->Rows(); ++r)
        if (!refs->GetText(r, 0).isEmpty()) svCell(refs, r, 20, QStringLiteral("0"));
      // Nor terms: the clerk picks them.
      f.saveDelivery(v);
    });
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
    QVERIFY(items > 0);
    const QString voucher = f.deliveryStamp(QStringLiteral("CA-0002"));
    QVERIFY2(!voucher.isEmpty(), qPrintable(f.prompts.messages().join(u'\n')));
    const auto rows = f.c().OpenRecordset(
        QStringLiteral("SELECT COUNT(*) AS N, SUM(CASE WHEN RecordNumber IS NULL AND FGRecordNumber IS NULL "
                       "AND SourceType = 'FA' THEN 1 ELSE 0 END) AS FA FROM INVOICE WHERE APVoucher = ?"),
        Params{voucher});
    QVERIFY(rows.Int(QStringLiteral("N")) > 0);
    QCOMPARE(rows.Int(QStringLiteral("FA")), rows.Int(QStringLiteral("N")));
  }

  // A delivery of 250,000.00 (its lines' cost, the register's figure) with
  // 30,000.00 VAT and a 5,000.00 discount, its supplier's payee withholding
  // 1 %. By hand: its row 280,000.00 (cost and VAT, what the deliveries list
  // says), VAT 280,000.00 × 12/112 = 30,000.00, taxable 250,000.00, withheld
  // 2,500.00; the asset debited with its cost 250,000.00 (not its cost and
  // the discount), the input VAT 30,000.00, the discount's 5,000.00 credited
  // apart (the demo's discount accounts on), the payable 272,500.00.
  void deliveryAtItsCostBeforeVat() {
    SupplierVoucherFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO VENDSUPPLIERFA (SupplierID, VendorID) VALUES ('FA01', 'S0001')"));
    f.c().Execute(QStringLiteral("UPDATE VEND SET ATC = 'WC158' WHERE VendorID = 'S0001'"));
    QCOMPARE(f.c().Call(QStringLiteral("sp_GetFixedAssetDeliveriesForApBySupplier"), {"FA01"})
                 .Money(QStringLiteral("TotalCost"))
                 .format(),
             QStringLiteral("280000.00"));
    QWidget* w = SupplierVoucherFixture::deliveries(QStringLiteral("FA01"));
    SupplierVoucherFixture::tick(w, QStringLiteral("CA-0001"));
    f.prompts.answer(forms::vbNo);  // print now?
    test::whenModal([&](QWidget* v) { f.saveDelivery(v); });
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
    const QString voucher = f.deliveryStamp(QStringLiteral("CA-0001")).trimmed();
    QVERIFY2(!voucher.isEmpty(), qPrintable(f.prompts.messages().join(u'\n')));
    const auto money = [&](const char* sql) {
      QStringList out;
      for (auto r = f.c().OpenRecordset(QString::fromLatin1(sql), Params{voucher}); !r.Eof(); r.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < r.FieldCount(); ++i)
          cells << (i == 0 && r.FieldCount() > 1 && QString::fromLatin1(sql).startsWith(QLatin1String("SELECT Code"))
                        ? r.Text(i).trimmed()
                        : r.Money(i).format());
        out << cells.join(u'|');
      }
      return out;
    };
    QCOMPARE(money("SELECT Amount, AmountDiscount, AmountVAT FROM INVOICE WHERE APVoucher = ?"),
             QStringList{"280000.00|5000.00|30000.00"});
    QCOMPARE(money("SELECT Amount FROM APWTAX WHERE Voucher = ?"), QStringList{"2500.00"});
    // The tax papers' base of that withholding: the asset's cost, 1 % of it withheld.
    QCOMPARE(Currency::fromVariant(f.c().Scalar(QStringLiteral("SELECT %1 FROM APWTAX w WHERE w.Voucher = ?")
                                                    .arg(database::apWithholdingBaseSql(QStringLiteral("w"))),
                                                Params{voucher}),
                                   true)
                 .format(),
             QStringLiteral("250000.00"));
    QCOMPARE(money("SELECT Amount FROM AP WHERE Voucher = ?"), QStringList{"272500.00"});
    const QStringList journal =
        money("SELECT Code, SUM(Debit), SUM(Credit) FROM APDT WHERE Voucher = ? GROUP BY Code ORDER BY Code");
    QCOMPARE(journal, (QStringList{"1060|30000.00|0.00", "1072|250000.00|0.00", "2010|0.00|272500.00",
                                   "2031|0.00|2500.00", "5090|0.00|5000.00"}));
    // The asset's debit is what the fixed-asset register holds of the delivery.
    QCOMPARE(Currency::fromVariant(
                 f.c().Scalar(QStringLiteral("SELECT TotalCost FROM FIXEDASSET.tbFACAHeader WHERE CANum = 'CA-0001'")),
                 true)
                 .format(),
             QStringLiteral("250000.00"));
  }

  // A delivery whose VAT is no round rate of its cost: 10,000,000.00 with
  // 666,666.67 VAT, as the supplier billed it. The voucher books the
  // register's cost on the asset and the supplier's VAT as they stand, and
  // the payable their sum: the test sums the voucher's journal lines.
  void deliveryVatAsBilled() {
    SupplierVoucherFixture f;
    const Currency cost = Currency::parse(QStringLiteral("10000000.00")),
                   vat = Currency::parse(QStringLiteral("666666.67"));
    f.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET TotalCost = ?, VAT = ? WHERE CANum = 'CA-0002'"),
                  Params{Params::money(cost), Params::money(vat)});
    f.c().Execute(QStringLiteral("DELETE FROM FIXEDASSET.tbFACADetail WHERE CANum = 'CA-0002' AND LineNo = 2"));
    f.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACADetail SET UnitCost = ?, Quantity = (SELECT q.Quantity FROM "
                                 "FIXEDASSET.tbFACADetail q WHERE q.CANum = 'CA-0001' AND q.LineNo = 1) "
                                 "WHERE CANum = 'CA-0002'"),
                  Params{Params::money(cost)});
    QWidget* w = SupplierVoucherFixture::deliveries(QStringLiteral("FA02"));
    SupplierVoucherFixture::tick(w, QStringLiteral("CA-0002"));
    f.prompts.answer(forms::vbNo);  // print now?
    test::whenModal([&](QWidget* v) {
      // The supplier's payee has no ATC: no withholding.
      ui::ctlGrid* refs = svGrid(v, "grdInvoice");
      for (qint16 r = 1; r < refs->Rows(); ++r)
        if (!refs->GetText(r, 0).isEmpty()) svCell(refs, r, 20, QStringLiteral("0"));
      f.saveDelivery(v);
    });
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
    const QString voucher = f.deliveryStamp(QStringLiteral("CA-0002")).trimmed();
    QVERIFY2(!voucher.isEmpty(), qPrintable(f.prompts.messages().join(u'\n')));
    const QString asset =
        f.c().Scalar(QStringLiteral("SELECT PurchaseCode FROM FACategoryLink WHERE CategoryID = 'C02'")).toString();
    const QString inputVat = f.c().Scalar(QStringLiteral("SELECT Code FROM APDT WHERE Voucher = ? AND Debit <> 0 AND "
                                                        "Code <> ?"),
                                          Params{voucher, asset})
                                 .toString()
                                 .trimmed();
    QStringList journal;
    for (auto r = f.c().OpenRecordset(QStringLiteral("SELECT Code, SUM(Debit), SUM(Credit) FROM APDT WHERE Voucher = ? "
                                                     "GROUP BY Code ORDER BY Code"),
                                      Params{voucher});
         !r.Eof(); r.MoveNext())
      journal << r.Text(0).trimmed() + u'|' + r.Money(1).format() + u'|' + r.Money(2).format();
    QStringList expected{asset + "|10000000.00|0.00", inputVat + "|666666.67|0.00", app::APAcct.trimmed() +
                                                                                       "|0.00|10666666.67"};
    expected.sort();
    QCOMPARE(journal, expected);
    // Reopened and saved again, it books the same.
    const QStringList before = f.written(voucher);
    f.prompts.answer(forms::vbYes).answer(forms::vbNo);  // overwrite; print now?
    f.edit(voucher, [&](QWidget* v) {
      const QPointer<QWidget> shown(v);
      SupplierVoucherFixture::svPickTypeIn(v);
      test::click(test::find<QPushButton>(v, QStringLiteral("cmdOption0")));
      f.closeIfOpen(shown);
    });
    QCOMPARE(f.written(voucher), before);
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT AmountVAT FROM INVOICE WHERE APVoucher = ?"), Params{voucher}).toString(),
             f.c().Scalar(QStringLiteral("SELECT VAT FROM FIXEDASSET.tbFACAHeader WHERE CANum = 'CA-0002'")).toString());
  }

  // Two clerks, one receipt: the second save waits for the first one's
  // transaction, then is refused naming the first voucher; it writes
  // nothing.
  void oneReceiptTwoClerks() {
    SupplierVoucherFixture f;
    purchases::clsRR rr;
    payables::VoucherEntry e = svPayableEntry(f, rr, 0, {{app::APAcct.trimmed(), Currency(100)}});
    purchases::IInvHeader* header = &rr.Header();
    e.documents = [header](db::Connection& c, const QString& voucher) { header->MarkAsPaid(c, voucher); };
    const int vouchers = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt();
    auto other = f.db.openAnother();
    f.c().BeginTrans();
    purchases::stampPurchaseDocuments(f.c(), QStringLiteral("IN"), {QStringLiteral("1002")}, QStringLiteral("V-FIRST"));
    QString refusal;
    std::thread second([&] { refusal = test::refusalOf([&] { payables::saveVoucher(*other, e); }); });
    QVERIFY(test::waitUntilBlocked(f.db));
    f.c().CommitTrans();
    second.join();
    QCOMPARE(refusal,
             QStringLiteral("This invoice (Record Number: 1002) was already processed in a previous voucher (V-FIRST)."));
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(), vouchers);
    QCOMPARE(f.stamp(1002), QStringLiteral("V-FIRST"));
  }
};



// Where a supplier voucher's payable lies and which documents it takes up.
class TestSupplierVoucherPayable : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Every payable type of the demo (and none) saves a voucher payable on
  // the settings' AP account, whatever account the type names; a payable
  // on the non-trade AP account saves too, marked so; payable lines that
  // do not make the amount are refused by the rule the form's check tells.
  void everyPayableType() {
    SupplierVoucherFixture f;
    QList<qint16> types{0};
    for (auto r = f.c().OpenRecordset(QStringLiteral("SELECT Code FROM APTYPE ORDER BY Code")); !r.Eof(); r.MoveNext())
      types << qint16(r.Int(0));
    QCOMPARE(types.size(), 11);
    const QString trade = app::APAcct.trimmed(), nonTrade = app::apnontrade.trimmed();
    QCOMPARE(nonTrade, QStringLiteral("2020"));
    struct Case {
      qint16 type;
      QList<std::pair<QString, Currency>> payables;
      QString expected;  // "APType|Acct|Trade" of the saved header, or the refusal
    };
    QList<Case> cases;
    for (qint16 t : types) cases << Case{t, {{trade, Currency(100)}}, QStringLiteral("%1|%2|1").arg(t).arg(trade)};
    cases << Case{9, {{nonTrade, Currency(100)}}, QStringLiteral("9|%1|0").arg(nonTrade)};
    cases << Case{2, {{trade, Currency(90)}, {nonTrade, Currency(10)}},
                  QStringLiteral("The Account %1 must be equal to Voucher Amount.").arg(trade)};
    QStringList got, wanted;
    for (const Case& c : cases) {
      wanted << QStringLiteral("%1: %2").arg(c.type).arg(c.expected);
      QString outcome;
      try {
        purchases::clsRR rr;
        const payables::SavedVoucher saved = payables::saveVoucher(f.c(), svPayableEntry(f, rr, c.type, c.payables));
        const auto ap = f.c().OpenRecordset(QStringLiteral("SELECT APType, Acct, Trade FROM AP WHERE Voucher = ?"),
                                            Params{saved.voucher});
        outcome = QStringLiteral("%1|%2|%3").arg(ap.Int(0)).arg(ap.Text(1).trimmed()).arg(ap.Int(2));
      } catch (const payables::VoucherRefusal& r) {
        outcome = r.text;
      } catch (const AppError& e) {
        outcome = e.description();
      }
      got << QStringLiteral("%1: %2").arg(c.type).arg(outcome);
    }
    QCOMPARE(got, wanted);
  }

  // Through the form: a "Medical Equipment" voucher whose payable line the
  // clerk moves to the non-trade AP account is saved there.
  void nonTradePayableFromTheForm() {
    SupplierVoucherFixture f;
    f.prompts.answer(forms::vbNo);  // print now?
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      auto* type = test::find<QComboBox>(w, QStringLiteral("cboType"));
      type->setCurrentIndex(type->findText(QStringLiteral("Medical Equipment")));
      test::find<QTabWidget>(w, QStringLiteral("tabVoucher"))->setCurrentIndex(2);
      ui::ctlGrid* g = svGrid(w, "grdAccounts");
      qint16 payable = 0;
      for (qint16 r = 1; r < g->Rows(); ++r)
        if (g->GetText(r, 1).trimmed() == app::APAcct.trimmed()) payable = r;
      QVERIFY(payable > 0);
      QVERIFY(svOpenCell(g, payable, 1, app::apnontrade.trimmed()));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      f.closeIfOpen(wShown);
    });
    const QString voucher = f.stamp(1002);
    QVERIFY2(!voucher.isEmpty(), qPrintable(f.prompts.messages().join(u'\n')));
    const auto ap = f.c().OpenRecordset(
        QStringLiteral("SELECT t.Description, a.Acct, a.Trade, (SELECT SUM(Credit) FROM APDT d WHERE d.Voucher = a.Voucher "
                       "AND d.Code = a.Acct) FROM AP a JOIN APTYPE t ON t.Code = a.APType WHERE a.Voucher = ?"),
        Params{voucher});
    QCOMPARE(QStringList({ap.Text(0), ap.Text(1).trimmed(), ap.Text(2)}),
             QStringList({QStringLiteral("Medical Equipment"), app::apnontrade.trimmed(), QStringLiteral("0")}));
    QCOMPARE(ap.Money(3), f.money("SELECT Amount AS M FROM AP WHERE Voucher = ?", voucher));
  }

  // Receipts 1001 and 1003 handed over, the rows of 1003 deleted before
  // the save: only 1001 carries the voucher; 1003 stays pending.
  void deletedDocumentStaysPending() {
    SupplierVoucherFixture f;
    f.prompts.answer(forms::vbYes).answer(forms::vbNo);  // delete the row? print now?
    f.post({QStringLiteral("RR-1001"), QStringLiteral("RR-1003")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      QVERIFY(svDeleteDocumentRow(w, "1003"));
      ui::ctlGrid* g = svGrid(w, "grdInvoice");
      for (qint16 r = 1; r < g->Rows(); ++r) QVERIFY(g->GetText(r, 10) != QLatin1String("1003"));
      svPickType(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      f.closeIfOpen(wShown);
    });
    const QString voucher = f.stamp(1001);
    QVERIFY2(!voucher.isEmpty(), qPrintable(f.prompts.messages().join(u'\n')));
    QCOMPARE(f.stamp(1003), QString());
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM INVOICE WHERE APVoucher = ? AND RecordNumber = 1003"),
                          Params{voucher}).toInt(), 0);
  }

  // A receipt whose supplier invoice reads "cm-7781" is a purchase, new
  // and reopened (a rate typed again rebuilds the journal from the rows);
  // a return stays a return.
  void returnsToldByTheirDocument() {
    SupplierVoucherFixture f;
    f.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET TransNum = 'cm-7781' WHERE RecordNumber IN (1004, 1005)"));
    QString amount, reopened;
    QStringList returnLines;
    f.prompts.answer(forms::vbNo);  // print now?
    f.post({QStringLiteral("RR-1004"), QStringLiteral("RR-1005")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      amount = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      svPickType(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      f.closeIfOpen(wShown);
    });
    QCOMPARE(amount, QStringLiteral("16,055.36"));
    const QString voucher = f.stamp(1004);
    QVERIFY2(!voucher.isEmpty(), qPrintable(f.prompts.messages().join(u'\n')));
    f.edit(voucher, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      svCell(svGrid(w, "grdInvoice"), 1, 14, QStringLiteral("12"));
      reopened = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
      f.closeIfOpen(wShown);
    });
    QCOMPARE(reopened, QStringLiteral("16,055.36"));

    // Return 1009 given a second line of another purchase account stays a
    // return: one returns line for its location, not a line per account.
    f.c().Execute(QStringLiteral(
        "INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, Discount, VatRate, "
        "VAT, TotalNetCost) SELECT RecordNumber, 2, 'SUP-001', Quantity, ListCost, Discount, VatRate, VAT, TotalNetCost "
        "FROM INVENTORY.tbInvRRDetails WHERE RecordNumber = 1009 AND LineNo = 1"));
    auto rr = std::make_shared<purchases::clsRR>();
    rr->SourceType = QStringLiteral("IN");
    rr->RecordNumber = QStringLiteral("1009");
    rr->Key = QStringLiteral("RS1009");
    QSet<QString> accounts;
    test::whenModal([&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      ui::ctlGrid* refs = svGrid(w, "grdInvoice");
      for (qint16 r = 1; r < refs->Rows(); ++r) accounts << refs->GetText(r, 3).trimmed();
      ui::ctlGrid* g = svGrid(w, "grdAccounts");
      for (qint16 r = 1; r < g->Rows(); ++r)
        if (!g->GetText(r, 1).trimmed().isEmpty()) returnLines << g->GetText(r, 1).trimmed();
      f.closeIfOpen(wShown);
    });
    forms::instance<purchases::frmAPVEntryPurchase>().NewEntry({rr}, QStringLiteral("IN"));
    QCOMPARE(accounts.size(), 2);
    QCOMPARE(returnLines.size(), 4);  // the return, input VAT, withholding, payable
    QVERIFY2(accounts.contains(returnLines.first()), qPrintable(returnLines.join(u',')));
  }

  // A line given its account after its amount counts in the totals once
  // the clerk leaves the journal.
  void journalTotalsWhenLeft() {
    SupplierVoucherFixture f;
    QString before, typed, left;
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      svPickType(w);
      test::find<QTabWidget>(w, QStringLiteral("tabVoucher"))->setCurrentIndex(2);
      ui::ctlGrid* g = svGrid(w, "grdAccounts");
      auto* debits = test::find<QLabel>(w, QStringLiteral("lblDR"));
      before = debits->text();
      g->Row(1);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption4")));
      QVERIFY(svOpenCell(g, 1, 4, QStringLiteral("100")));
      QVERIFY(svOpenCell(g, 1, 1, QStringLiteral("1051")));
      typed = debits->text();
      test::find<QLineEdit>(w, QStringLiteral("txtDescription"))->setFocus();
      QApplication::processEvents();
      left = debits->text();
      f.closeIfOpen(wShown);
    });
    QCOMPARE(typed, before);
    QCOMPARE(svValue(left), svValue(before) + Currency(100));
  }

  // With discount accounts off, each reference row's discount comes off
  // its own journal line, a return's off its return line: a receipt with a
  // return, and a return alone, saved from the form.
  void discountsOffTheirOwnLines() {
    const struct {
      const char* name;
      QStringList keys;  // the documents handed over
    } cases[] = {{"receipt and return", {"RR1003", "RS1009"}}, {"return alone", {"RS1009"}}};
    for (const auto& k : cases) {
      SupplierVoucherFixture f;
      f.setParameter(QStringLiteral("ENABLEDISCOUNTACCOUNTSINAP"), QStringLiteral("N"));
      f.setParameter(QStringLiteral("ENABLEENTRYDISCOUNTENTRYINAP"), QStringLiteral("Y"));
      // Return 1009 with its amounts below zero, as a return's rows are.
      f.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRDetails SET Quantity = -Quantity, VAT = -VAT, "
                                   "TotalNetCost = -TotalNetCost WHERE RecordNumber = 1009"));
      purchases::PickedDocuments documents;
      for (const QString& key : k.keys) {
        auto rr = std::make_shared<purchases::clsRR>();
        rr->SourceType = QStringLiteral("IN");
        rr->RecordNumber = key.mid(2);
        rr->Key = key;
        documents << rr;
      }
      // Each purchase account's debits and credits: what its rows come to
      // after their discounts and VAT (a return's on the credit side).
      QMap<QString, QString> expected;
      f.prompts.answer(forms::vbNo);  // print now?
      test::whenModal([&](QWidget* w) {
        const QPointer<QWidget> wShown(w);
        ui::ctlGrid* g = svGrid(w, "grdInvoice");
        QMap<QString, std::pair<Currency, Currency>> sides;
        for (qint16 r = 1; r < g->Rows(); ++r) {
          const bool isReturn = g->GetText(r, 10) == QLatin1String("1009");
          // A tenth of the amount off, of its sign.
          svCell(g, r, 12, (svValue(g->GetText(r, 8)) / 10).round2().toString());
          const Currency taxable = svValue(g->GetText(r, 17));
          auto& side = sides[g->GetText(r, 3).trimmed()];
          (isReturn ? side.second : side.first) += isReturn ? -taxable : taxable;
        }
        for (auto it = sides.cbegin(); it != sides.cend(); ++it)
          expected[it.key()] = it.value().first.format() + u'|' + it.value().second.format();
        svPickType(w);
        test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
        f.closeIfOpen(wShown);
      });
      forms::instance<purchases::frmAPVEntryPurchase>().NewEntry(documents, QStringLiteral("IN"));
      const QString voucher = f.stamp(1009);
      QVERIFY2(!voucher.isEmpty(), qPrintable(QString::fromLatin1(k.name) + u' ' + f.prompts.messages().join(u'\n')));
      QMap<QString, QString> saved;
      for (auto r = f.c().OpenRecordset(QStringLiteral("SELECT Code, SUM(Debit), SUM(Credit) FROM APDT WHERE Voucher = ? "
                                                       "GROUP BY Code"),
                                        Params{voucher});
           !r.Eof(); r.MoveNext())
        if (expected.contains(r.Text(0).trimmed()))
          saved[r.Text(0).trimmed()] = r.Money(1).format() + u'|' + r.Money(2).format();
      const auto shown = [](const QMap<QString, QString>& m) {
        QStringList out;
        for (auto it = m.cbegin(); it != m.cend(); ++it) out << it.key() + u' ' + it.value();
        return out.join(u',');
      };
      QVERIFY2(saved == expected, qPrintable(QStringLiteral("%1: saved %2, expected %3")
                                                 .arg(QLatin1String(k.name), shown(saved), shown(expected))));
    }
  }

  // The payee the receipt names brings its payable type ("Medical
  // Supplies") and, for a receipt without terms, its terms (30 days from
  // the receipt's date).
  void payeeBringsTypeAndTerms() {
    SupplierVoucherFixture f;
    f.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET TermsID = NULL WHERE RecordNumber = 1002"));
    QString type, terms;
    QDate due, document;
    f.post({QStringLiteral("RR-1002")}, [&](QWidget* w) {
      const QPointer<QWidget> wShown(w);
      type = test::find<QComboBox>(w, QStringLiteral("cboType"))->currentText();
      terms = test::find<QComboBox>(w, QStringLiteral("cboTerms"))->currentText();
      due = test::find<QDateEdit>(w, QStringLiteral("dtpDueDate"))->date();
      document = QDate::fromString(svGrid(w, "grdInvoice")->GetText(1, 7), QStringLiteral("MM/dd/yyyy"));
      f.closeIfOpen(wShown);
    });
    QCOMPARE(type, QStringLiteral("Medical Supplies"));
    QCOMPARE(terms, QStringLiteral("30 Days"));
    QVERIFY(document.isValid());
    QCOMPARE(due, document.addDays(30));
  }
};

ORV_TEST_CLASS(TestSupplierVoucherRules)
ORV_TEST_CLASS(TestSupplierVoucherForm)
ORV_TEST_CLASS(TestSupplierVoucherPayable)
#include "tst_supplierVoucher.moc"
