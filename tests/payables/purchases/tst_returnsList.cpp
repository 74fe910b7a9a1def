#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "PurchasesFixture.h"
#include "TestMain.h"
#include "payables/purchases/PurchaseHooks.h"
#include "payables/purchases/pick/frmRSHeader.h"
#include "ui/FormOpeners.h"

using namespace orv;

namespace {

// The returns list of the demo, shown without waiting.
struct ReturnsList : test::PurchasesDemo {
  ReturnsList() {
    // A return of LUZON PHARMA numbered "...HOME", and one without lines.
    for (auto [record, transNum] : {std::pair{2001, "RT-HOME"}, std::pair{2002, "RT-EMPTY"}})
      c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                                 "TransDate, PONumber, RRNumber, LocationID, PU_ID, Status, CorrectionEntry) "
                                 "VALUES (?, 'SUP-0001', 'RS', ?, '2026-03-09', '', ?, 'PHA', 4, 'P', 0)"),
                  db::Params{record, QString::fromLatin1(transNum), QStringLiteral("RS-%1").arg(record)});
    c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                               "Discount, VatRate, VAT, TotalNetCost) VALUES (2001, 1, 'MED-001', 10000, 25000, 0, 0, 0, 25000)"));
    form().Show();
  }
  ~ReturnsList() {
    form().Unload();
    ui::unregisterFormOpener(QStringLiteral("frmCreditMemoEntrySupplier"));
  }
  purchases::frmRSHeader& form() { return forms::instance<purchases::frmRSHeader>(); }
  QTableWidget* grid() { return form().control<QTableWidget>(QStringLiteral("grdReturns")); }
  void search(const QString& text) {
    auto* box = form().control<QLineEdit>(QStringLiteral("txtSearch"));
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
  }
  // "record doc" of each row shown.
  QStringList rows() {
    QStringList out;
    for (int r = 0; r < grid()->rowCount(); ++r) out << grid()->item(r, 0)->text() + u' ' + grid()->item(r, 3)->text();
    return out;
  }
};

}  // namespace

class TestReturnsList : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void listsPendingReturnsAsTyped();
  void postHandsTheReturnOver();
};

// Every pending return with lines, by location, supplier and number; each
// keystroke narrows it to names that begin with the text or numbers that
// end with it; leading blanks are dropped; an apostrophe is plain text; no
// match disables the grid and "&Post". Rows are coloured by the purchase
// types of the settings.
void TestReturnsList::listsPendingReturnsAsTyped() {
  ReturnsList f;
  QCOMPARE(f.form().window()->windowTitle(), QStringLiteral("Purchase Recording"));
  QCOMPARE(f.rows(), (QStringList{"1007 RT-0012", "1008 RT-0012", "1009 RT-0013", "2001 RT-HOME"}));
  QCOMPARE(f.grid()->item(1, 5)->background().color(), QColor(192, 255, 192));
  QCOMPARE(f.grid()->item(3, 5)->background().color(), QColor(192, 192, 255));
  QCOMPARE(f.grid()->item(0, 1)->background().style(), Qt::NoBrush);
  QCOMPARE(f.grid()->item(3, 4)->text(), QStringLiteral("03/09/2026"));
  QCOMPARE(f.grid()->item(3, 5)->text(), QStringLiteral("2.50"));

  const struct {
    const char* typed;
    QStringList shown;
  } cases[] = {
      {"ME", {"1007 RT-0012", "1008 RT-0012", "2001 RT-HOME"}},
      {"  me", {"1007 RT-0012", "1008 RT-0012", "2001 RT-HOME"}},
      {"0013", {"1009 RT-0013"}},
      {"O'", {}},
      {"%", {}},
  };
  for (const auto& k : cases) {
    f.search(QString::fromLatin1(k.typed));
    QCOMPARE(f.rows(), k.shown);
    QCOMPARE(f.grid()->isEnabled(), !k.shown.isEmpty());
    QCOMPARE(f.form().control<QPushButton>(QStringLiteral("cmdPost"))->isEnabled(), !k.shown.isEmpty());
  }
  f.setParameter(QStringLiteral("DONATIONPURCHASETYPE"), QStringLiteral("9"));
  f.search(QStringLiteral("RT-HOME"));
  QCOMPARE(f.grid()->item(0, 5)->background().style(), Qt::NoBrush);
}

// "&Post" hands the current return to the credit memo by name, then lists
// again: a return credited meanwhile is gone.
void TestReturnsList::postHandsTheReturnOver() {
  ReturnsList f;
  QStringList handed;
  ui::registerFormOpener(QStringLiteral("frmCreditMemoEntrySupplier"), [&](QWidget*) {
    handed << purchases::returnToCredit();
    f.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = 'CM000009' WHERE RecordNumber = ?"),
                  db::Params{purchases::returnToCredit().toLongLong()});
  });
  f.form().Unload();
  f.form().Show();
  f.grid()->setCurrentCell(2, 1);
  test::click(f.form().control<QPushButton>(QStringLiteral("cmdPost")));
  QCOMPARE(handed, QStringList{"1009"});
  QCOMPARE(f.rows(), (QStringList{"1007 RT-0012", "1008 RT-0012", "2001 RT-HOME"}));
  QCOMPARE(purchases::returnToCredit(), QString());
}

ORV_TEST_CLASS(TestReturnsList)
#include "tst_returnsList.moc"
