#include <QtTest>

#include "CheckVoucherForms.h"
#include "TestMain.h"
#include "disbursements/vouchers/frmSelectCDB.h"

using namespace orv;
using test::CheckVoucherFormFixture;
using test::CheckVoucherWindow;

namespace {

// A voucher of the payee with its printed number, straight into the tables.
void cdPickerVoucher(db::Connection& c, const char* cv, const char* printed, const QDate& date, int posted = 0,
                     int cancelled = 0, const char* vendor = "S0006") {
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, "
                           "Cancelled) VALUES (?, ?, ?, 'Services', ?, 'PAYEE', ?, ?, ?)"),
            db::Params{QString::fromLatin1(cv), date, db::Params::money(Currency(500)), QString::fromLatin1(vendor),
                       date.toString(QStringLiteral("yyyyMM")), posted, cancelled});
  c.Execute(QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo, Division, CVYear, CVMonth, CVSeries) "
                           "VALUES (?, ?, '', '2026', '03', '')"),
            db::Params{QString::fromLatin1(cv), QString::fromLatin1(printed)});
}

QStringList cdPickerKeys(const CheckVoucherWindow& win) {
  auto* l = win.ctl<QTreeWidget>("lvwList");
  QStringList out;
  for (int i = 0; i < l->topLevelItemCount(); ++i)
    if (l->topLevelItem(i)->text(1).startsWith(QLatin1String("KP"))) out << l->topLevelItem(i)->text(1);
  return out;
}

// Types into the payee box and presses Enter (which moves on, so the box is
// checked).
void cdPickerType(const CheckVoucherWindow& win, const QString& typed) {
  auto* box = win.ctl<QLineEdit>("txtVendor");
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  QTest::keyClicks(box, typed);
  QTest::keyClick(box, Qt::Key_Return);
  // The Tab that Enter sends is posted, not sent at once.
  QTRY_VERIFY(!box->hasFocus());
}

}  // namespace

class TestCDPicker : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void choosesThePayeesVoucherByItsNumber();
  void closingChoosesNothing();
  void listsTheNewest5000();
};

// A payee's code lists its uncancelled vouchers, posted ones too, newest
// first, and the box then shows its name; leaving the box with that name
// looks nothing up again, a code of no payee keeps the list. The row chosen
// hands back its CV number, not the printed one it shows.
void TestCDPicker::choosesThePayeesVoucherByItsNumber() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.setParameter("USEPRINTCVNO", "Y");
  cdPickerVoucher(c, "P1", "CV-03-001", QDate(2026, 3, 2));
  cdPickerVoucher(c, "P2", "CV-03-002", QDate(2026, 3, 9), 1);
  cdPickerVoucher(c, "P3", "CV-03-003", QDate(2026, 3, 10), 0, 1);
  cdPickerVoucher(c, "P4", "CV-03-004", QDate(2026, 3, 11), 0, 0, "S0002");
  f.prompts.answer(forms::vbOK);  // the payee look-up's "no such payee"
  QStringList listed, kept;
  QString shown, unchanged;
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow win{w};
    QCOMPARE(win.ctl<QTreeWidget>("lvwList")->topLevelItemCount(), 0);
    cdPickerType(win, QStringLiteral("S0006"));
    shown = win.text("txtVendor");
    listed = cdPickerKeys(win);
    // The name shown is not looked up as a code when the box is left again.
    cdPickerType(win, shown);
    unchanged = win.text("txtVendor");
    cdPickerType(win, QStringLiteral("NOSUCHPAYEE"));
    kept = cdPickerKeys(win);
    auto* l = win.ctl<QTreeWidget>("lvwList");
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      if (l->topLevelItem(i)->text(1) == QLatin1String("KP2")) {
        QCOMPARE(l->topLevelItem(i)->text(0), QStringLiteral("CV-03-002"));
        l->setCurrentItem(l->topLevelItem(i));
      }
    win.click("cmdSelect");
  });
  QString cv = QStringLiteral("earlier");
  const bool chosen = forms::instance<disbursements::frmSelectCDB>().ShowDialog(cv);
  QVERIFY(chosen);
  QCOMPARE(cv, QStringLiteral("P2"));
  QVERIFY(!shown.isEmpty() && shown != QLatin1String("S0006"));
  QCOMPARE(unchanged, shown);
  QCOMPARE(listed, (QStringList{"KP2", "KP1"}));
  QCOMPARE(kept, listed);
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Item does not exists: no payee has the code NOSUCHPAYEE.")});
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Closing at once, or by the close box after an earlier choice, hands back
// no voucher; "&Select" on an empty list does nothing.
void TestCDPicker::closingChoosesNothing() {
  CheckVoucherFormFixture f;
  cdPickerVoucher(f.c(), "P1", "", QDate(2026, 3, 2));
  auto& picker = forms::instance<disbursements::frmSelectCDB>();
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow win{w};
    win.click("cmdSelect");
    QVERIFY(w->isVisible());
    win.click("cmdClose");
  });
  QString cv = QStringLiteral("earlier");
  QVERIFY(!picker.ShowDialog(cv));
  QCOMPARE(cv, QString());

  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow win{w};
    cdPickerType(win, QStringLiteral("S0006"));
    win.click("cmdSelect");
  });
  QVERIFY(picker.ShowDialog(cv));
  QVERIFY(!cv.isEmpty());
  f.inWindow([&](QWidget* w) { w->close(); });
  QVERIFY(!picker.ShowDialog(cv));
  QCOMPARE(cv, QString());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A payee with 5,001 vouchers: the picker's source gives the newest 5,000.
void TestCDPicker::listsTheNewest5000() {
  test::CheckVoucherFixture f;
  auto& c = f.c();
  const QString day = c.isPostgres() ? QStringLiteral("DATE '2030-01-01' + n.i")
                                     : QStringLiteral("date('2030-01-01', '+' || n.i || ' days')");
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Period, Posted, Cancelled) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5001) "
                           "SELECT 'Q' || CAST(10000 + n.i AS TEXT), %1, 10000, 'S0002', '203001', 0, 0 FROM n")
                .arg(day));
  const QList<disbursements::clsCDB> listed = disbursements::clsCheckVoucher(c).GetCheckVouchers(QStringLiteral("S0002"));
  QCOMPARE(listed.size(), 5000);
  QCOMPARE(listed.first().CVNo, QStringLiteral("Q15001"));
  QCOMPARE(listed.last().CVNo, QStringLiteral("Q10002"));
}

ORV_TEST_CLASS(TestCDPicker)
#include "tst_cdPicker.moc"
