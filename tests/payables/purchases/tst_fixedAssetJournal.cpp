#include <QtTest>

#include "PurchasesFixture.h"
#include "TestMain.h"
#include "payables/purchases/clsFixedAssetData.h"
#include "payables/purchases/clsRR.h"

using namespace orv;
using db::Params;

namespace {

purchases::PickedDocuments faRows(const QStringList& deliveries) {
  purchases::PickedDocuments out;
  for (const QString& d : deliveries) {
    auto r = std::make_shared<purchases::clsRR>();
    r->SourceType = QStringLiteral("FA");
    r->RecordNumber = d;
    out << r;
  }
  return out;
}

QStringList faEntries(const purchases::clsFixedAssetData& data) {
  QStringList out;
  for (const auto& e : data.Entries) out << QStringList{e->Code, e->Dept, e->Debit.format(), e->Credit.format()}.join(u'|');
  return out;
}

}  // namespace

// The journal of a voucher for fixed-asset deliveries.
class TestFixedAssetJournal : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The demo's two deliveries: the two lines of one account and department
  // become one debit; the discount, then the payable that balances them.
  // A delivery not on file is skipped.
  void twoDeliveries() {
    test::PurchasesDemo d;
    purchases::clsFixedAssetData data;
    data.Load(faRows({"CA-0001", "CA-9999", "CA-0002"}));
    QCOMPARE(data.Items.size(), 2);
    QCOMPARE(data.SupplierName, QStringLiteral("MEDTECH EQUIPMENT TRADING"));
    QCOMPARE(data.VendorID, QString());
    QCOMPARE(data.Items[0]->Amount, Currency(280000));
    data.LoadJournalEntries();
    QCOMPARE(faEntries(data), (QStringList{"1072|D01|250000.00|0.00", "1073|D02|36000.00|0.00", "5090||0.00|5000.00",
                                           "2010||0.00|281000.00"}));
    QCOMPARE(data.PayablesAmount, Currency(281000));
  }

  // The particulars from the lines, a line without quantity of amount 0;
  // with the VAT switch on, the VAT out of the purchase debits into the
  // capital goods' input tax, the withholding credited, the payable the
  // rounded rest.
  void particularsTaxesAndRounding() {
    test::PurchasesDemo d;
    d.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACAHeader (CANum, SupplierID, IVNum, TotalCost, VAT, Discount) "
                                 "VALUES ('CA-0100', 'FA02', 'INV-1', ?, 0, 0)"),
                  Params{Params::money(Currency(10000))});
    const char* lines[][3] = {{"CHAIR", "2", "2500"}, {"DESK", "1", "5000"}, {"SERVICE", "0", "700"}};
    int n = 0;
    for (const auto& l : lines)
      d.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACADetail (CANum, LineNo, Item, Quantity, UnitCost, CategoryID, "
                                   "DeptID) VALUES ('CA-0100', ?, ?, ?, ?, 'C02', 'D02')"),
                    Params{++n, QString::fromLatin1(l[0]), Params::money(Currency(QString::fromLatin1(l[1]).toInt())),
                           Params::money(Currency(QString::fromLatin1(l[2]).toInt()))});
    d.setParameter(QStringLiteral("ENABLEVATINFIXEDASSETSAPJOURNALENTRY"), QStringLiteral("Y"));
    purchases::clsFixedAssetData data;
    data.Load(faRows({"CA-0100"}));
    QCOMPARE(data.Description, QStringLiteral("PAYMENT FOR 2 UNIT CHAIR; 1 UNIT DESK; SERVICE"));
    QCOMPARE(data.Items[0]->Details[2]->Amount, Currency());
    QCOMPARE(data.Items[0]->InputTaxCode, QStringLiteral("1060"));
    data.Items[0]->UpdateTaxRates(12, 1);
    data.LoadJournalEntries();
    // 10,000.00 with VAT: 8,928.5714 net, 1,071.4286 VAT, 89.2857 withheld.
    QCOMPARE(faEntries(data), (QStringList{"1073|D02|8928.57|0.00", "1060||1071.43|0.00", "2031||0.00|89.29",
                                           "2010||0.00|9910.71"}));
    // Without a payable no payable entry.
    purchases::clsFixedAssetData empty;
    empty.LoadJournalEntries();
    QVERIFY(empty.Entries.isEmpty());
    QCOMPARE(empty.PayablesAmount, Currency());
  }
};

ORV_TEST_CLASS(TestFixedAssetJournal)
#include "tst_fixedAssetJournal.moc"
