// The fee vouchers on paper and to the bank: the voucher print's pages of
// a professional-fee, a readers'-fee and a hand-entered voucher with their
// fee lines; the doctors' bank remittance of a check voucher.
#include <QtTest>

#include "BooksTieOut.h"
#include "FeeWindowFixture.h"
#include "FeesFixture.h"
#include "ReportGolden.h"
#include "RunTogether.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "hospital/fees/PFEntrySave.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"

using namespace orv;
using test::feeDay;
using test::FeesFixture;

namespace {

// The pages of the payables voucher print of one voucher.
QString voucherPages(FeesFixture& f, const QString& voucher) {
  const auto sys = f.c().OpenRecordset(QStringLiteral("SELECT Company, Address1, Postedby, VerifiedBy, ApprovedBy FROM SYS"));
  return test::reportPagesText(
      f.c(), QStringLiteral(ORV_REPORTS_DIR "/ReportAPVoucher.rpt"),
      {{QStringLiteral("HospitalName"), sys.Text(0)}, {QStringLiteral("HospAddress"), sys.Text(1)},
       {QStringLiteral("PostedBy"), sys.Text(2)}, {QStringLiteral("NotedBy"), sys.Text(3)},
       {QStringLiteral("ApprovedBy"), sys.Text(4)}, {QStringLiteral("@Type"), 1}, {QStringLiteral("@Voucher1"), voucher},
       {QStringLiteral("@Voucher2"), voucher}},
      QStringLiteral("Printed by: APCLERK; Print date: 3/15/2026 9:15:00 AM"));
}

QString demoVoucher(FeesFixture& f, const char* kind) {
  return f.rows(QStringLiteral("SELECT PFVoucher FROM PFVoucher WHERE VoucherType = ?"), {QString::fromLatin1(kind)});
}

}  // namespace

class TestFeePrints : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  // The demo's three fee vouchers, each with its own fee lines: the doctors'
  // fees with their deductions, the readers' fees with their tax, the
  // receipts with the hospital's share; both engines print the same pages.
  void goldenPages_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QStringList>("shows");
    QTest::newRow("professional fees") << "PF" << "PFVoucher.txt"
                                       << QStringList{"Bank Chg", "OR-50101", "O'NEIL, MARIA T."};
    QTest::newRow("readers' fees") << "RF" << "RFVoucher.txt"
                                   << QStringList{"Readers' Fee", "RF-7006", "ESPINO, JUAN C.", "2,250.00"};
    QTest::newRow("hand-entered") << "PE" << "PEVoucher.txt"
                                  << QStringList{"Share", "OR-61001", "ST. JUDE'S", "2,250.00", "1,275.00"};
  }
  void goldenPages() {
    QFETCH(QString, kind);
    QFETCH(QString, golden);
    QFETCH(QStringList, shows);
    FeesFixture f;
    const QString voucher = demoVoucher(f, kind.toLatin1().constData());
    QVERIFY(!voucher.isEmpty());
    const QString pages = voucherPages(f, voucher);
    for (const QString& s : shows) QVERIFY2(pages.contains(s), qPrintable(s + u'\n' + pages));
    QCOMPARE(pages, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), golden, pages));
  }

  // "Print PF Vouchers" of a day holding the demo's fee vouchers and one of a
  // house case: the fee vouchers and the hand-entered one, a page each, the
  // readers' fees left out. The headings print whole and apart; every row
  // adds up across the columns printed under the headings (fee less bank
  // charge, tax, handling, house case and share is the net), each voucher's
  // expense lines are taken off its net total, and the amount printed is its
  // voucher's amount.
  void dailyPrint() {
    FeesFixture f;
    const QString pf = demoVoucher(f, "PF"), pe = demoVoucher(f, "PE");
    fees::retrieveFeeDay(f.c(), feeDay(13));
    auto e = f.entry(f.pendingOf(fees::CashSource, QStringLiteral("D0003")));
    e.expenses = {{QStringLiteral("4520"), QString(), QStringLiteral("RENT"), Currency(10)}};
    const QString houseCase = fees::savePFVoucher(f.c(), e).voucher;
    f.c().Execute(QStringLiteral("UPDATE PFVoucher SET ReportDate = ?"), {feeDay(14)});
    const auto sys = f.c().OpenRecordset(QStringLiteral("SELECT Company, Address1 FROM SYS"));
    auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/ReportPFVoucher.rpt"));
    report->setParameterValue(QStringLiteral("HospitalName"), sys.Text(0));
    report->setParameterValue(QStringLiteral("HospitalAddress"), sys.Text(1));
    report->setParameterValue(QStringLiteral("@ReportDate"), feeDay(14));
    report->setPrintStamp(QStringLiteral("Printed by: APCLERK; Print date: 3/15/2026 9:15:00 AM"));
    const reports::Document doc = reports::layoutReport(*report, f.c());
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageText(i);
    const QString text = pages.join(QStringLiteral("\n----- page break -----\n")) + u'\n';
    QCOMPARE(pages.size(), 3);
    QVERIFY2(!text.contains(QStringLiteral("RF-7006")), qPrintable(text));
    // Every heading printed whole, and no two closer than a space.
    for (int page = 0; page < doc.pageCount(); ++page) {
      QVERIFY2(pages[page].contains(QStringLiteral("\nReceipt Date | Receipt No. | Patient | Company | PF | Bank Chg. | "
                                                   "W/Tax | Handling | House Case | Share | Net | VAT in Net\n")),
               qPrintable(pages[page]));
      const QStringList joined = test::runTogether(doc, page, 1.0f);
      QVERIFY2(joined.isEmpty(), qPrintable(joined.join(QStringLiteral(", "))));
    }

    // The texts of each page's rows by the heading they print under (the
    // same x), a row by its y.
    const QStringList headings = {"PF", "Bank Chg.", "W/Tax", "Handling", "House Case", "Share", "Net", "VAT in Net"};
    const QRegularExpression item(QStringLiteral("^p(\\d+) text x=(\\S+) y=(\\S+) w=\\S+ h=\\S+ f=\\S* (.*)$"));
    QMap<int, QHash<QString, QString>> columnAt;  // page → x → heading
    QMap<int, QMap<QString, QHash<QString, QString>>> rows;  // page → y → heading or label → text
    const QStringList dump = doc.dump().split(u'\n');
    for (const QString& l : dump)
      if (const auto m = item.match(l); m.hasMatch() && headings.contains(m.captured(4)))
        columnAt[m.captured(1).toInt()].insert(m.captured(2), m.captured(4));
    for (const QString& l : dump) {
      const auto m = item.match(l);
      if (!m.hasMatch()) continue;
      const int page = m.captured(1).toInt();
      auto& row = rows[page][m.captured(3)];
      if (headings.contains(m.captured(4))) continue;
      if (const QString heading = columnAt[page].value(m.captured(2)); !heading.isEmpty()) row.insert(heading, m.captured(4));
      else row.insert(QStringLiteral("label"), row.value(QStringLiteral("label")) + m.captured(4));
    }
    QStringList vouchers;
    for (int page = 1; page <= pages.size(); ++page) {
      const QString voucher = pages[page - 1].section(QStringLiteral("Voucher: | "), 1).section(u' ', 0, 0);
      vouchers << voucher;
      QCOMPARE(columnAt[page].size(), headings.size());
      Currency total, expenses, printedAmount;
      int receipts = 0;
      for (const auto& row : std::as_const(rows[page])) {
        if (!row.contains(QStringLiteral("Net"))) continue;
        const Currency net = app::Value(row.value(QStringLiteral("Net")));
        const QString label = row.value(QStringLiteral("label"));
        if (label.startsWith(QStringLiteral("Less:"))) {
          expenses += net;
        } else if (label == QLatin1String("Voucher Amount")) {
          printedAmount = net;
        } else {
          Currency across = app::Value(row.value(QStringLiteral("PF")));
          for (const QString& h : headings.mid(1, 5)) across -= app::Value(row.value(h));
          QVERIFY2(across == net, qPrintable(voucher + u' ' + label));
          if (label == QLatin1String("Total")) total = net;
          else ++receipts;
        }
      }
      QVERIFY(receipts > 0);
      QCOMPARE(total - expenses, printedAmount);
      QCOMPARE(app::FormatAmount(printedAmount),
               app::FormatAmount(Currency::fromVariant(
                   f.c().Scalar(QStringLiteral("SELECT Amount FROM AP WHERE Voucher = ?"), {voucher}), true)));
    }
    QCOMPARE(vouchers, QStringList({pf, pe, houseCase}));
    // The house case and the expense lines print: the demo's 500.00 line, the
    // 10.00 one; LIM's fee of 2,500.00 less 250.00 tax and 1,000.00 house case.
    for (const char* shown : {"Less: | 4520 | ", "House Case", "| 2,500.00 | 250.00 | 1,000.00 | 1,250.00"})
      QVERIFY2(text.contains(QLatin1String(shown)), qPrintable(shown + (u'\n' + text)));
    QCOMPARE(text, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), QStringLiteral("PFVoucherDay.txt"), text));
  }

  // A cancelled fee voucher is on no paper: its fees left pending, or paid
  // again on another voucher, count once, on the live one. The demo's
  // voucher of the 12th (OR-50101 3,500.00 and OR-50102 1,200.00, 10 %
  // withheld: 350.00 and 115.80 after its bank charge) cancelled and
  // OR-50101 paid again; the demo's readers'-fee voucher cancelled.
  void cancelledVouchersOffThePapers() {
    FeesFixture f;
    const QString pf = demoVoucher(f, "PF"), rf = demoVoucher(f, "RF");
    const auto procedure = [&](const char* name, const QVariantList& args, const QStringList& columns) {
      QStringList out;
      for (auto r = f.c().Call(QString::fromLatin1(name), args); !r.Eof(); r.MoveNext()) {
        QStringList cells;
        for (const QString& col : columns) cells << r.Text(col).trimmed();
        out << cells.join(u'|');
      }
      return out;
    };
    const QVariantList march{feeDay(1), feeDay(31)};
    const QStringList doctor{"DoctorID", "Gross", "Tax"};
    QVERIFY(procedure("sp_Report_PFWithholding", march, doctor).contains(QStringLiteral("DR-0101|47000000|4658000")));
    for (const QString& v : {pf, rf}) f.c().Call(QStringLiteral("sp_APVCancel"), {v});
    QList<fees::FeeLine> again;
    for (const fees::FeeLine& l : f.pendingOf(fees::CashSource, QStringLiteral("D0001")))
      if (l.receiptNum.trimmed() == QLatin1String("OR-50101")) again << l;
    QCOMPARE(again.size(), 1);
    const QString paidAgain = fees::savePFVoucher(f.c(), f.entry(again, feeDay(12))).voucher;

    const QStringList withholding = procedure("sp_Report_PFWithholding", march, doctor);
    QVERIFY2(withholding.contains(QStringLiteral("DR-0101|35000000|3500000")), qPrintable(withholding.join(u'\n')));
    QCOMPARE(procedure("sp_Report_PFVoucher", {feeDay(12)}, {"PFVoucher", "VoucherAmount"}),
             QStringList{paidAgain + QStringLiteral("|31500000")});
    QCOMPARE(procedure("sp_Report_RFVouchers", march, {"Voucher"}), QStringList());
  }

  void remittanceFromTheBook();
  void feeVouchersOnTheTaxPapers();

  // One row per doctor the check voucher pays through fee vouchers of any
  // kind, with the doctor's bank account; two vouchers of one doctor make
  // one row naming both; a regular voucher on the check is left out; a
  // check voucher not on file or cancelled is refused.
  void remittanceExport() {
    FeesFixture f;
    const QString pf = demoVoucher(f, "PF"), rf = demoVoucher(f, "RF"), hand = demoVoucher(f, "PE");
    fees::PFEntryVoucher e;
    e.reportDate = feeDay(14);
    e.userCode = QStringLiteral("E0002");
    e.accounts = fees::feeAccountsOf(f.c());
    e.doctorID = QStringLiteral("DR-0101");
    e.rows = {{QStringLiteral("OR-1"), feeDay(10), QString(), QString(), QStringLiteral("A"), Currency(400), {}, {}}};
    const QString pe = fees::savePFEntryVoucher(f.c(), e).voucher;
    f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, Cancelled) VALUES ('000777', ?, 0), ('000778', ?, 1)"),
                  {feeDay(15), feeDay(15)});
    int seq = 0;
    for (const auto& [voucher, amount] : QList<QPair<QString, int>>{{pf, 1000}, {hand, 2250}, {rf, 2250},
                                                                    {test::kOpen, 500}, {pe, 400}})
      f.c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount) VALUES "
                                   "('000777', 'CD', ?, ?, ?)"),
                    {++seq, voucher, db::Params::money(Currency(amount))});
    const auto rs = f.c().Call(QStringLiteral("sp_PFBankRemittanceExport"), {QStringLiteral("000777")});
    QStringList out;
    for (const db::Row& r : rs.Rows())
      out << QStringLiteral("%1|%2|%3|%4|%5").arg(r[0].toString(), r[1].toString(),
                                                  r[2].value<Currency>().format(QStringLiteral("0.00")),
                                                  r[3].toString(), r[5].toString());
    QCOMPARE(out, QStringList({"0023-4567-89|BAUTISTA, CRISTINA LOPEZ|2250.00|000777|" + hand,
                               "0034-5678-90|NAVARRO, EMMANUEL PADILLA|2250.00|000777|" + rf,
                               "0012-3456-78|VILLANUEVA, RAMON SANTOS|1400.00|000777|" + pf + ", " + pe}));
    for (const char* cv : {"000778", "000999"})
      QVERIFY_THROWS_EXCEPTION(AppError, f.c().Call(QStringLiteral("sp_PFBankRemittanceExport"), {QString::fromLatin1(cv)}));
  }
};

// From the CD book: "Bank Remittance Export" picks a check voucher from the
// payee's list, shows one row per doctor it pays, and saves them as a file.
void TestFeePrints::remittanceFromTheBook() {
  test::FeeWindowFixture f;
  const QString pf = demoVoucher(f, "PF"), pe = demoVoucher(f, "PE");
  f.c().Call(QStringLiteral("sp_Update_Parameters"),
             {QStringLiteral("ENABLEPFBANKREMITTANCEEXPORT"), QStringLiteral("Y"), QString()});
  app::Parameters().LoadParameters();
  f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Payee, Particular, CVAmt, Period, Cancelled, "
                               "Posted) VALUES ('000777', ?, 'D0001', 'DOCTORS', 'PROFESSIONAL FEES', ?, '202603', 0, 0)"),
                {feeDay(15), db::Params::money(Currency(3250))});
  int seq = 0;
  for (const auto& [voucher, amount] : QList<QPair<QString, int>>{{pf, 1000}, {pe, 2250}})
    f.c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount) VALUES "
                                 "('000777', 'CD', ?, ?, ?)"),
                  {++seq, voucher, db::Params::money(Currency(amount))});
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("remittance.csv"));
  QStringList shown;
  auto& m = forms::instance<app::frmMain>();
  m.Show();
  QTest::mouseClick(m.Button(QStringLiteral("cmdCDB")), Qt::LeftButton);
  test::whenModalNamed(QStringLiteral("frmSelectCDB"), [&](QWidget* w) {
    test::typeInto(test::boxIn(w, QStringLiteral("txtVendor")), QStringLiteral("D0001"));
    test::pressEnter(test::boxIn(w, QStringLiteral("txtVendor")));
    QTRY_VERIFY(!test::boxIn(w, QStringLiteral("txtVendor"))->hasFocus());  // Enter moves on, posted
    auto* list = test::treeIn(w, QStringLiteral("lvwList"));
    QVERIFY(list);
    const auto found = list->findItems(QStringLiteral("000777"), Qt::MatchExactly, 0);
    QVERIFY2(found.size() == 1, qPrintable(test::columnOf(list, 0).join(u',')));
    list->setCurrentItem(found.first());
    found.first()->setSelected(true);
    test::whenModalNamed(QStringLiteral("frmExportGrid"), [&](QWidget* g) {
      auto* grid = test::find<QTableView>(g, QStringLiteral("grdData"));
      QVERIFY(grid);
      for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 3; ++c) cells << grid->model()->index(r, c).data().toString();
        shown << cells.join(u'|');
      }
      f.prompts.saveAs(file).answer(forms::vbOK);
      test::click(test::buttonIn(g, QStringLiteral("cmdSaveAs")));
      test::click(test::buttonIn(g, QStringLiteral("cmdClose")));
    });
    test::click(test::buttonIn(w, QStringLiteral("cmdSelect")));
  });
  QAction* a = forms::instance<disbursements::frmCDB>().control<QAction>(QStringLiteral("mnuBankRemittanceExport"));
  QVERIFY(a && a->isVisible() && a->isEnabled());
  a->trigger();
  QCOMPARE(shown, QStringList({"0023-4567-89|BAUTISTA, CRISTINA LOPEZ|2250",
                               "0012-3456-78|VILLANUEVA, RAMON SANTOS|1000"}));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("You saved the data into ") + file});
  QFile csv(file);
  QVERIFY(csv.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromLatin1(csv.readAll()),
           QStringLiteral("\"AccountNum\",\"Doctor\",\"Amount\",\"CVNo\",\"CVDate\",\"Reference\"\r\n"
                          "\"0023-4567-89\",\"BAUTISTA, CRISTINA LOPEZ\",2250.00,\"000777\",2026-03-15,\"%1\"\r\n"
                          "\"0012-3456-78\",\"VILLANUEVA, RAMON SANTOS\",1000.00,\"000777\",2026-03-15,\"%2\"")
               .arg(pe, pf));
  f.c().Call(QStringLiteral("sp_Update_Parameters"),
             {QStringLiteral("ENABLEPFBANKREMITTANCEEXPORT"), QStringLiteral("N"), QString()});
  app::Parameters().LoadParameters();
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The papers that claim the month's expanded withholding carry the tax the
// fee vouchers keep on their fees: the summary alphalist, the 1601E file,
// the certificates and the working paper hold what the month's documents credited the withholding
// accounts by (2031 and the doctors' 2034), the doctors' alphalist and the
// doctors' certificates and the working paper of 2034 what they credited
// 2034 by; a cancelled fee voucher
// takes its tax off both sides.
void TestFeePrints::feeVouchersOnTheTaxPapers() {
  FeesFixture f;
  auto& c = f.c();
  // What the month's live documents moved an account by, credit less debit.
  const auto booked = [&](const char* account) {
    qint64 sum = 0;
    for (const char* sql : {"SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM APDT d JOIN AP h ON h.Voucher = d.Voucher"
                            " WHERE h.Cancelled = 0 AND h.Period = '202603' AND d.Code = ?",
                            "SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM CDBDT d JOIN CDB h ON h.CVNo = d.CVNo"
                            " WHERE h.Cancelled = 0 AND h.Period = '202603' AND d.Code = ?",
                            "SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM JVDT d JOIN JV h ON h.Batch = d.Batch"
                            " WHERE h.Cancelled = 0 AND h.Period = '202603' AND d.Code = ?"})
      sum += c.Scalar(QString::fromLatin1(sql), {QString::fromLatin1(account)}).toLongLong();
    return Currency::fromRaw(sum);
  };
  const auto doctor = [&](const QString& vendor) {
    return c.Scalar(QStringLiteral("SELECT Class FROM VEND WHERE VendorID = ?"), {vendor}).toString().trimmed() ==
           QLatin1String("D");
  };
  // A paper's tax: every line, and the doctors' lines.
  const auto paper = [&](const char* procedure, const QVariantList& args, const char* column) {
    std::pair<Currency, Currency> sums;
    for (auto r = c.Call(QString::fromLatin1(procedure), args); !r.Eof(); r.MoveNext()) {
      sums.first += r.Money(QString::fromLatin1(column));
      if (doctor(r.Text(QStringLiteral("VendorID")).trimmed())) sums.second += r.Money(QString::fromLatin1(column));
    }
    return sums;
  };
  const QString first = feeDay(1).toString(Qt::ISODate), last = feeDay(31).toString(Qt::ISODate);
  // The first paper that differs from the books, "" when none does.
  const auto check = [&](const char* when, Currency& expanded) {
    expanded = booked("2034");
    const Currency all = booked("2031") + expanded;
    QStringList wrong;
    Currency filed;
    for (auto r = c.Call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {first, last}); !r.Eof(); r.MoveNext())
      if (r.Text(0) == QLatin1String("C1601E")) filed = Currency::parse(r.Text(5).mid(1));
    const auto [alphalist, alphalistDoctors] = paper("sp_Report_Alphalist", {first, last, ""}, "Withheld");
    const auto [certificates, certificatesDoctors] = paper("sp_Report_2307", {first, last}, "TaxWithheld");
    const struct {
      const char* paper;
      Currency shown, booked;
    } papers[] = {
        {"summary alphalist", alphalist, all},
        {"1601E file", filed, all},
        {"certificates", certificates, all},
        {"doctors' lines of the alphalist", alphalistDoctors, expanded},
        {"doctors' alphalist", paper("sp_Report_Alphalist", {first, last, "D"}, "Withheld").first, expanded},
        {"doctors' certificates", certificatesDoctors, expanded},
        {"working paper", paper("sp_Report_WTaxDetail", {"202603", "", "", "ALL"}, "Withheld").first, all},
        {"working paper of 2034", paper("sp_Report_WTaxDetail", {"202603", "2034", "", ""}, "Withheld").first, expanded},
    };
    for (const auto& p : papers)
      if (p.shown != p.booked)
        wrong << QStringLiteral("%1, %2: %3, the books %4")
                     .arg(QLatin1String(when), QLatin1String(p.paper), p.shown.format(), p.booked.format());
    return wrong.join(u'\n');
  };
  Currency before, after;
  const QString demo = check("the demo month", before);
  QVERIFY2(demo.isEmpty(), qPrintable(demo));
  QVERIFY(before > Currency());
  // A tax Round2 takes up (11,824.34 at 10 %: 1,182.434 withheld as
  // 1,182.44) is shown at the fee's own rate, not at 10.0001 %.
  {
    const auto fee = c.OpenRecordset(QStringLiteral("SELECT d.ReceiptDate, d.SeqNo, d.Amount, d.BankCharge, d.VAT, d.TaxRate, "
                                                    "d.Tax FROM PFVoucherDetails d WHERE d.PFVoucher = ? AND d.Tax <> 0 "
                                                    "ORDER BY d.ReceiptDate, d.SeqNo"),
                                     {demoVoucher(f, "PF")});
    QVERIFY(!fee.Eof());
    const QString set = QStringLiteral("UPDATE PFVoucherDetails SET Amount = ?, BankCharge = ?, VAT = ?, TaxRate = ?, Tax = ? "
                                       "WHERE ReceiptDate = ? AND SeqNo = ?");
    c.Execute(set, {db::Params::money(Currency::parse(QStringLiteral("11824.34"))), 0, 0, 100000,
                    db::Params::money(Currency::parse(QStringLiteral("1182.44"))), fee.Value(0), fee.Value(1)});
    QStringList shown;
    for (auto r = c.Call(QStringLiteral("sp_Report_WTaxDetail"), {"202603", "2034", "", ""}); !r.Eof(); r.MoveNext())
      if (r.Money(QStringLiteral("Base")) == Currency::parse(QStringLiteral("11824.34")))
        shown << r.Text(QStringLiteral("Rate")) + u' ' + r.Money(QStringLiteral("Withheld")).format();
    QCOMPARE(shown, QStringList{QStringLiteral("100000 1182.44")});
    c.Execute(set, {fee.Value(2), fee.Value(3), fee.Value(4), fee.Value(5), fee.Value(6), fee.Value(0), fee.Value(1)});
  }
  // The doctors' rates changed since: each fee's line still carries the
  // rate its tax was taken at, so that base x rate is its tax.
  c.Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoDoctor SET WithholdingTax = 150000"));
  Currency rated;
  const QString rates = check("the doctors' rates changed", rated);
  QVERIFY2(rates.isEmpty(), qPrintable(rates));
  for (auto r = c.Call(QStringLiteral("sp_Report_WTaxDetail"), {"202603", "2034", "", ""}); !r.Eof(); r.MoveNext())
    QVERIFY2(test::tieout::withheldIsBaseTimesRate(r.Money(QStringLiteral("Base")), r.Value(QStringLiteral("Rate")).toLongLong(),
                                                   r.Money(QStringLiteral("Withheld"))),
             qPrintable(r.Text(QStringLiteral("DocNo")) + u' ' + r.Money(QStringLiteral("Base")).format() + u' ' +
                        r.Text(QStringLiteral("Rate")) + u' ' + r.Money(QStringLiteral("Withheld")).format()));
  for (const char* kind : {"PF", "RF"}) c.Call(QStringLiteral("sp_APVCancel"), {demoVoucher(f, kind)});
  const QString cancelled = check("fee vouchers cancelled", after);
  QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
  QVERIFY(after < before);
}

ORV_TEST_CLASS(TestFeePrints)
#include "tst_feePrints.moc"
