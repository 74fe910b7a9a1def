#include <QtTest>

#include "../SaveSupport.h"
#include "OtherFixture.h"
#include "TestMain.h"
#include "payables/VoucherSave.h"
#include "payables/other/OtherPayablesSave.h"
#include "payables/other/Register.h"
#include "payables/other/frmAPVEntryReference.h"
#include "platform/forms/modLayout.h"

using namespace orv;

class TestInvoiceReferences : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_payables_other();
  }
  void refusedAndLoadedVouchers();
  void newRowsAndLengths();
  void duplicateNumbers_data();
  void duplicateNumbers();
  void rewriteKeepsHiddenData();
  void staleTotalAndFailedSave();
  void referenceWithoutNumberStays_data();
  void referenceWithoutNumberStays();
  void splitReferencesKeepTheVATPurchases_data();
  void splitReferencesKeepTheVATPurchases();
  void splitReferenceOutlivesTheVoucherEdited_data();
  void splitReferenceOutlivesTheVoucherEdited();
};

namespace {

using RefWindow = test::OtherWindow<payables::frmAPVEntryReference>;

// Voucher VR (1,000.00, posted and paid) with a withheld invoice at line 2,
// a plain one at line 5, an advance at line 1 and a debit memo's document.
struct RefForm : test::OtherFixture {
  RefWindow w{prompts};
  RefForm() {
    voucher(QStringLiteral("VR"), {});
    c().Execute(QStringLiteral("UPDATE AP SET Amount = 10000000, Posted = 1 WHERE Voucher = 'VR'"));
    const QString ins = QStringLiteral(
        "INSERT INTO INVOICE (APVoucher, Invoice, RR, PO, InvDate, Amount, Period, VendorID, SeqNo, Source, AmountVAT, "
        "VatRate, RecordNumber) VALUES ('VR', ?, '', '', ?, ?, '202603', 'S0001', ?, ?, ?, ?, ?)");
    c().Execute(ins, db::Params{QStringLiteral("ADVANCES"), QVariant(), -1000000, 1, QStringLiteral("AP"), 0, 0, QVariant()});
    c().Execute(ins, db::Params{QStringLiteral("INV-A"), QDate(2026, 3, 3), 6000000, 2, QStringLiteral("AP"), 642857, 120000, 77});
    c().Execute(ins, db::Params{QStringLiteral("INV-B"), QVariant(), 4000000, 5, QStringLiteral("AP"), 0, 0, QVariant()});
    c().Execute(ins, db::Params{QStringLiteral("DM-1"), QVariant(), 500000, 1, QStringLiteral("CD"), 0, 0, QVariant()});
    c().Execute(QStringLiteral("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) "
                               "VALUES ('VR', 2, 'WC158', 6000000, 10000, 60000)"));
    w.open();
  }
  ~RefForm() { w.close(); }
  QStringList invoices() {
    return rows(QStringLiteral("SELECT Source, SeqNo, Invoice, InvDate, Amount, AmountVAT, VatRate, RecordNumber "
                               "FROM INVOICE WHERE APVoucher = 'VR' ORDER BY Source, SeqNo"));
  }
};

}  // namespace

// Not on file and cancelled are refused; a posted, paid voucher loads its
// documents, not its advance; a missing date shows empty.
void TestInvoiceReferences::refusedAndLoadedVouchers() {
  RefForm f;
  f.voucher(QStringLiteral("VC"), {}, true);
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  f.w.fill("txtVoucher", QStringLiteral("NOPE"));
  f.w.fill("txtVoucher", QStringLiteral("VC"));
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Voucher not found on file."),
                                              QStringLiteral("Voucher number was cancelled! Please enter another.")}));
  f.w.fill("txtVoucher", QStringLiteral("VR"));
  QCOMPARE(f.w.ctl<QLabel>("lblTransType")->text(), QStringLiteral("Edit Voucher"));
  QCOMPARE(f.w.text("grdInvoice", 1, 1), QStringLiteral("INV-A"));
  QCOMPARE(f.w.text("grdInvoice", 1, 4), QStringLiteral("03/03/2026"));
  QCOMPARE(f.w.text("grdInvoice", 2, 1), QStringLiteral("INV-B"));
  QCOMPARE(f.w.text("grdInvoice", 2, 4), QString());
  QCOMPARE(f.w.ctl<ui::ctlGrid>("grdInvoice")->Rows(), qint16(3));
  QCOMPARE(f.w.ctl<QLabel>("lblTotInvoice")->text(), QStringLiteral("1,000.00"));
  QVERIFY(forms::IsLocked(f.w.ctl("txtVoucher")));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A new row takes the voucher date and, below the voucher amount, the whole
// amount; over 25 characters a text number is refused, a numeric one only
// over 40.
void TestInvoiceReferences::newRowsAndLengths() {
  RefForm f;
  f.c().Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = 'VR' AND Invoice LIKE 'INV%'"));
  f.w.fill("txtVoucher", QStringLiteral("VR"));
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  f.w.cell("grdInvoice", 1, 1, QString(26, u'X'));
  f.w.cell("grdInvoice", 1, 1, QString(41, u'7'));
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Please limit length to 25 chars."),
                                              QStringLiteral("Please limit length to 40 chars.")}));
  f.w.cell("grdInvoice", 1, 1, QString(25, u'X'));
  QCOMPARE(f.w.text("grdInvoice", 1, 4), QStringLiteral("03/10/2026"));
  QCOMPARE(f.w.text("grdInvoice", 1, 5), QStringLiteral("1,000.00"));
  f.w.click("cmdOption4");  // a row above: the total is reached, so it takes 0.00
  f.w.cell("grdInvoice", 1, 1, QString(40, u'7'));
  QCOMPARE(f.w.text("grdInvoice", 1, 5), QStringLiteral("0.00"));
  QCOMPARE(f.w.text("grdInvoice", 2, 1), QString(25, u'X'));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestInvoiceReferences::duplicateNumbers_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<bool>("allowDuplicates");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("accepted");
  const QString asked = QStringLiteral("%1 number was already used by APV VX. Do you wish to accept the same number?");
  QTest::newRow("invoice, switch off") << 1 << false << int(forms::vbOK)
                                       << "Invoice number was already used by APV VX." << false;
  QTest::newRow("invoice, switch on, yes") << 1 << true << int(forms::vbYes) << asked.arg(QStringLiteral("Invoice")) << true;
  QTest::newRow("invoice, switch on, no") << 1 << true << int(forms::vbNo) << asked.arg(QStringLiteral("Invoice")) << false;
  QTest::newRow("PO always asks") << 3 << false << int(forms::vbYes) << asked.arg(QStringLiteral("PO")) << true;
}

void TestInvoiceReferences::duplicateNumbers() {
  QFETCH(int, column);
  QFETCH(bool, allowDuplicates);
  QFETCH(int, answer);
  QFETCH(QString, message);
  QFETCH(bool, accepted);
  RefForm f;
  f.voucher(QStringLiteral("VX"), {});
  f.c().Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Invoice, PO, Amount, SeqNo, VendorID) "
                               "VALUES ('VX', '12345', '12345', 0, 1, 'S0001')"));
  f.c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEDUPLICATEINVOICEINAPVENTRY'"));
  f.c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES "
                               "('ENABLEDUPLICATEINVOICEINAPVENTRY', ?, '')"),
                db::Params{allowDuplicates ? QStringLiteral("Y") : QStringLiteral("N")});
  f.w.fill("txtVoucher", QStringLiteral("VR"));
  f.prompts.answer(answer);
  f.w.cell("grdInvoice", 2, column, QStringLiteral("12345"));
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(f.w.text("grdInvoice", 2, column) == QLatin1String("12345"), accepted);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Rows move to their grid rows: the withheld invoice keeps its VAT, rate,
// record number and withholding under its new number; the advance and the
// debit memo's document stay; a removed row goes; an empty date is Null.
void TestInvoiceReferences::rewriteKeepsHiddenData() {
  RefForm f;
  f.w.fill("txtVoucher", QStringLiteral("VR"));
  auto* g = f.w.ctl<ui::ctlGrid>("grdInvoice");
  g->Row(1);
  f.w.click("cmdOption4");  // a new row above the withheld one
  f.w.cell("grdInvoice", 1, 2, QStringLiteral("RR-9"));
  f.w.cell("grdInvoice", 1, 5, QStringLiteral("0"));
  g->Row(3);  // INV-B
  f.prompts.answer(forms::vbYes).answer(forms::vbYes).answer(forms::vbOK);
  f.w.click("cmdOption3");
  g->Row(2);  // the withheld one cannot go
  f.w.click("cmdOption3");
  f.w.cell("grdInvoice", 2, 5, QStringLiteral("1000"));
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Do you really wish to delete row?"),
                                              QStringLiteral("Do you really wish to delete row?"),
                                              QStringLiteral("Line #2 has tax withheld; change it on the voucher itself."),
                                              QStringLiteral("Voucher successfully saved as VR.")}));
  QCOMPARE(f.invoices(), (QStringList{"AP|1|ADVANCES||-1000000|0|0|", "AP|2|INV-A|2026-03-03|10000000|642857|120000|77",
                                      "AP|3|||0|0|0|", "CD|1|DM-1||500000|0|0|"}));
  // The new row came first on the screen (row 1) but line 1 is the advance's.
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, RR FROM INVOICE WHERE APVoucher = 'VR' AND RR <> ''")),
           QStringList{QStringLiteral("3|RR-9")});
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, TaxCode FROM APWTAX WHERE Voucher = 'VR'")),
           QStringList{QStringLiteral("2|WC158")});
  QVERIFY(!f.w.form().IsLoaded());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A deleted row no longer counts in the total the save compares; a save
// refused because another user changed the references keeps the window.
void TestInvoiceReferences::staleTotalAndFailedSave() {
  RefForm f;
  f.w.fill("txtVoucher", QStringLiteral("VR"));
  auto* g = f.w.ctl<ui::ctlGrid>("grdInvoice");
  g->Row(2);
  f.w.click("cmdOption4");
  f.w.cell("grdInvoice", 2, 1, QStringLiteral("INV-C"));  // takes 0.00: the total is reached
  f.w.cell("grdInvoice", 2, 5, QStringLiteral("100"));
  QCOMPARE(f.w.ctl<QLabel>("lblTotInvoice")->text(), QStringLiteral("1,100.00"));
  g->Row(2);
  f.prompts.answer(forms::vbYes);
  f.w.click("cmdOption3");
  QCOMPARE(f.w.ctl<QLabel>("lblTotInvoice")->text(), QStringLiteral("1,000.00"));
  f.c().Execute(QStringLiteral("UPDATE INVOICE SET RR = 'X' WHERE APVoucher = 'VR' AND SeqNo = 5"));
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages().last(),
           QStringLiteral("The references of voucher VR were changed by another user. Load them again."));
  QVERIFY(f.w.form().IsLoaded());
  QCOMPARE(f.rows(QStringLiteral("SELECT RR FROM INVOICE WHERE APVoucher = 'VR' AND SeqNo = 5")), QStringList{"X"});
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestInvoiceReferences::referenceWithoutNumberStays_data() {
  QTest::addColumn<QString>("numberless");
  QTest::newRow("plain document") << "INV-B";
  QTest::newRow("document with VAT and tax withheld") << "INV-A";
}

// A stored document without a number (the voucher window saves one) is a
// part of the voucher the references window shows and counts in its total:
// saving the window keeps it, as it was, where it stood.
void TestInvoiceReferences::referenceWithoutNumberStays() {
  QFETCH(QString, numberless);
  RefForm f;
  f.c().Execute(QStringLiteral("UPDATE INVOICE SET Invoice = '' WHERE APVoucher = 'VR' AND Invoice = ?"),
                db::Params{numberless});
  const QString documents = QStringLiteral(
      "SELECT Invoice, Amount, AmountVAT, VatRate, RecordNumber FROM INVOICE WHERE APVoucher = 'VR' ORDER BY Amount");
  const QStringList before = f.rows(documents);
  f.w.fill("txtVoucher", QStringLiteral("VR"));
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Voucher successfully saved as VR.")});
  QCOMPARE(f.rows(documents), before);
  QCOMPARE(f.rows(QStringLiteral("SELECT i.Invoice, w.TaxCode FROM APWTAX w JOIN INVOICE i ON i.APVoucher = w.Voucher "
                                 "AND i.SeqNo = w.SeqNo AND i.Source = 'AP' WHERE w.Voucher = 'VR'")),
           QStringList{numberless == QLatin1String("INV-A") ? QStringLiteral("|WC158") : QStringLiteral("INV-A|WC158")});
  ORV_VERIFY_PROMPTS(f.prompts);
}

namespace {

// A posted voucher of March of a payee of its own: SI-REF1 of 11,200.00 with
// 1,200.00 of VAT and 1 % withheld on the rest (100.00), and SI-VAT2 of
// 1,120.00 with 120.00 of VAT; input VAT debited 1,320.00.
struct SplitFixture : test::OtherFixture {
  SplitFixture() {
    c().Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, ATC) "
                               "VALUES ('S0099', 'PAPERS SUPPLY CORP', 'A', '006-318-772-000', 'WC158')"));
    c().Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Payee, Period, Acct, Posted, "
                               "Cancelled, RowVersion) VALUES ('VS', 'S0099', ?, ?, 'PAPERS SUPPLY CORP', '202603', "
                               "'2010', 1, 0, 1)"),
                db::Params{QDate(2026, 3, 10), db::Params::money(Currency(12220))});
    const struct {
      const char* code;
      qint64 debit, credit;
    } lines[] = {{"1052", 11000, 0}, {"1060", 1320, 0}, {"2031", 0, 100}, {"2010", 0, 12220}};
    int seq = 0;
    for (const auto& l : lines)
      c().Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                                 "VALUES ('VS', ?, ?, '', '', ?, ?, '202603')"),
                  db::Params{++seq, QString::fromLatin1(l.code), db::Params::money(Currency(l.debit)),
                             db::Params::money(Currency(l.credit))});
    const QString ins = QStringLiteral(
        "INSERT INTO INVOICE (APVoucher, VendorID, Invoice, InvDate, Amount, AmountVAT, VatRate, Period, SeqNo, Source) "
        "VALUES ('VS', 'S0099', ?, ?, ?, ?, 120000, '202603', ?, 'AP')");
    c().Execute(ins, db::Params{QStringLiteral("SI-REF1"), QDate(2026, 3, 10), db::Params::money(Currency(11200)),
                                db::Params::money(Currency(1200)), 1});
    c().Execute(ins, db::Params{QStringLiteral("SI-VAT2"), QDate(2026, 3, 10), db::Params::money(Currency(1120)),
                                db::Params::money(Currency(120)), 2});
    c().Execute(QStringLiteral("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) "
                               "VALUES ('VS', 1, 'WC158', ?, 10000, ?)"),
                db::Params{db::Params::money(Currency(11200)), db::Params::money(Currency(100))});
  }
  // The references saved as the window saves them: "invoice amount" each,
  // a loaded one by its number.
  QString save(const QStringList& refs) {
    const QList<payables::StoredReference> loaded = payables::readReferences(c(), QStringLiteral("VS"));
    QList<payables::ReferenceRow> rows;
    for (const QString& ref : refs) {
      const QString number = ref.section(u' ', 0, 0);
      payables::ReferenceRow r{qint16(rows.size() + 1), 0, number, QString(), QString(), QDate(2026, 3, 10),
                               Currency::parse(ref.section(u' ', 1))};
      for (const payables::StoredReference& l : loaded)
        if (l.invoice.trimmed() == number) r.loadedSeq = l.seqNo;
      rows << r;
    }
    try {
      payables::saveReferences(c(), QStringLiteral("VS"), loaded, rows);
    } catch (const payables::VoucherRefusal& r) {
      return r.text;
    }
    return QString();
  }
  // The payee's VAT purchases of March: "purchases|input tax".
  QString vatPurchases() {
    c().Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202603"), QString()});
    for (auto r = c().Call(QStringLiteral("spReport_VAT"), {QStringLiteral("E0002")}); !r.Eof(); r.MoveNext())
      if (r.Text(QStringLiteral("VendorID")).trimmed() == QLatin1String("S0099"))
        return r.Money(QStringLiteral("PurchaseAmount")).format() + u'|' + r.Money(QStringLiteral("InputTax")).format();
    return QString();
  }
};

}  // namespace

void TestInvoiceReferences::splitReferencesKeepTheVATPurchases_data() {
  QTest::addColumn<QList<QStringList>>("saves");  // the references of each save, in turn
  QTest::addColumn<QString>("refusal");           // of the last save
  QTest::newRow("renumbered") << QList<QStringList>{{"SI-REF1 11200", "SI-VAT2 1120"}} << QString();
  QTest::newRow("part moved to a new reference")
      << QList<QStringList>{{"SI-REF1 7840", "SI-VAT2 1120", "SI-REF2 3360"}} << QString();
  QTest::newRow("split again")
      << QList<QStringList>{{"SI-REF1 7840", "SI-VAT2 1120", "SI-REF2 3360"},
                            {"SI-REF1 5000", "SI-VAT2 560", "SI-REF2 3360", "SI-REF3 3400"}}
      << QString();
  QTest::newRow("a reference with VAT taken off")
      << QList<QStringList>{{"SI-REF1 11200", "SI-REF3 1120"}}
      << QStringLiteral("Line #2 carries VAT; change it on the voucher itself.");
}

// However its references are split, the voucher's VAT purchases stay what
// it booked: its purchases net of VAT, and the input VAT its journal
// debited, which a reference with VAT taken off would leave without its
// purchase (refused); the withholding keeps its base.
void TestInvoiceReferences::splitReferencesKeepTheVATPurchases() {
  QFETCH(QList<QStringList>, saves);
  QFETCH(QString, refusal);
  SplitFixture f;
  const QString booked =
      f.rows(QStringLiteral("SELECT SUM(d.Debit - d.Credit) FROM APDT d JOIN AP a ON a.Voucher = d.Voucher "
                            "WHERE a.VendorID = 'S0099' AND a.Cancelled = 0 AND a.Period = '202603' AND d.Code = '1060'"))
          .join(QString());
  QCOMPARE(Currency::fromVariant(booked, true).format(), QStringLiteral("1320.00"));
  QCOMPARE(f.vatPurchases(), QStringLiteral("11000.00|1320.00"));
  QString answer;
  for (const QStringList& refs : saves) answer = f.save(refs);
  QCOMPARE(answer, refusal);
  QCOMPARE(f.vatPurchases(), QStringLiteral("11000.00|1320.00"));
  Currency base;
  for (auto r = f.c().Call(QStringLiteral("sp_Report_APWTax"), {QStringLiteral("202603"), QString()}); !r.Eof(); r.MoveNext())
    if (r.Text(QStringLiteral("VendorID")).trimmed() == QLatin1String("S0099")) base += r.Money(QStringLiteral("TaxBase"));
  QCOMPARE(base.format(), QStringLiteral("10000.00"));
}

void TestInvoiceReferences::splitReferenceOutlivesTheVoucherEdited_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("paper");  // the voucher's VAT purchases: "payee|purchases|input tax"
  QTest::addColumn<QString>("withholding");  // its withholding paper: "base|withheld"
  QTest::newRow("payee") << "payee" << "S0002|1000.00|120.00" << "1000.00|10.00";
  QTest::newRow("particulars") << "particulars" << "S0001|1000.00|120.00" << "1000.00|10.00";
  QTest::newRow("references in another order") << "reordered" << "S0001|1000.00|120.00" << "1000.00|10.00";
  // A document whose amount the voucher itself changes has its VAT booked
  // and its tax withheld on that amount.
  QTest::newRow("document with VAT retyped on the voucher") << "retyped" << "S0001|780.00|120.00" << "780.00|10.00";
}

// An approved voucher of 1,120.00 with 120.00 of VAT on INV-1001, 320.00 of
// which the references window moves to INV-1001B, then called up and saved
// again by the voucher window: the VAT purchases and the withholding base
// stay those it booked.
void TestInvoiceReferences::splitReferenceOutlivesTheVoucherEdited() {
  QFETCH(QString, change);
  QFETCH(QString, paper);
  QFETCH(QString, withholding);
  test::SaveFixture f;
  auto& c = f.c();
  const QString v = payables::saveVoucher(c, test::medicines(c)).voucher;
  c.Execute(QStringLiteral("UPDATE AP SET ApprovedDate = ?, ApprovedBy = 'ADMIN' WHERE Voucher = ?"),
            db::Params{QDateTime(QDate(2026, 3, 11), QTime(9, 30)), v});
  const auto voucherPaper = [&] {
    c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202603"), QString()});
    const auto r = c.OpenRecordset(QStringLiteral("SELECT MIN(VendorID), SUM(PurchaseAmount), SUM(InputTax) "
                                                  "FROM tbVATPurchaseLines WHERE EmployeeID = 'E0002' AND APVoucher = ?"),
                                   db::Params{v});
    return QStringList{r.Text(0).trimmed(), r.Money(1).format(), r.Money(2).format()}.join(u'|');
  };
  QCOMPARE(voucherPaper(), QStringLiteral("S0001|1000.00|120.00"));

  const QList<payables::StoredReference> loaded = payables::readReferences(c, v);
  QCOMPARE(loaded.size(), 1);
  const payables::StoredReference& l = loaded.first();
  payables::saveReferences(c, v, loaded,
                           {{1, l.seqNo, l.invoice, l.rr, l.po, l.invDate, Currency(800)},
                            {2, 0, QStringLiteral("INV-1001B"), QString(), QString(), l.invDate, Currency(320)}});
  QCOMPARE(voucherPaper(), QStringLiteral("S0001|1000.00|120.00"));

  payables::VoucherEntry e = payables::loadVoucher(c, v)->entry;
  QCOMPARE(e.invoices.size(), 2);
  if (change == QLatin1String("payee")) {
    e.vendorID = QStringLiteral("S0002");
    e.payee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");
  } else if (change == QLatin1String("particulars")) {
    e.particular = QStringLiteral("medicines, two deliveries");
  } else if (change == QLatin1String("reordered")) {
    std::swap(e.invoices[0], e.invoices[1]);
    e.invoices[0].seqNo = 1;
    e.invoices[1].seqNo = 2;
  } else {
    e.invoices[0].amount = Currency(900);
    e.lines[0].debit += Currency(100);
    e.amount += Currency(100);
    e.payablesCredit += Currency(100);
  }
  payables::saveVoucher(c, e);
  QCOMPARE(voucherPaper(), paper);
  Currency base, withheld;
  for (auto r = c.Call(QStringLiteral("sp_Report_WTaxDetail"), {QStringLiteral("202603"), QString(), QString(), QStringLiteral("ALL")});
       !r.Eof(); r.MoveNext())
    if (r.Text(QStringLiteral("DocNo")).trimmed() == v) {
      base += r.Money(QStringLiteral("Base"));
      withheld += r.Money(QStringLiteral("Withheld"));
    }
  QCOMPARE(base.format() + u'|' + withheld.format(), withholding);
}

ORV_TEST_CLASS(TestInvoiceReferences)
#include "tst_frmAPVEntryReference.moc"
