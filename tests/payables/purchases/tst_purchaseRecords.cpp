#include <QtTest>
#include <thread>

#include "LockWait.h"
#include "PurchasesFixture.h"
#include "TestMain.h"
#include "payables/purchases/IInvHeader.h"
#include "payables/purchases/clsFAHeader.h"
#include "payables/purchases/clsInvHeader.h"
#include "payables/purchases/clsInventory.h"
#include "payables/purchases/clsRR.h"
#include "payables/purchases/data/PurchaseDocuments.h"

using namespace orv;
using db::Params;
using purchases::stampPurchaseDocuments;
using test::PurchasesDemo;
using test::refusalOf;

namespace {

Currency recordsMoney(const char* text) { return Currency::parse(QString::fromLatin1(text)); }

// The rows of a procedure as "col=value" lines, amounts "0.00".
QStringList recordsRows(db::Connection& c, const QString& procedure, const QVariantList& args, const QStringList& columns) {
  QStringList out;
  for (db::Recordset rs = c.Call(procedure, args); !rs.Eof(); rs.MoveNext()) {
    QStringList cells;
    for (const QString& col : columns) {
      static const QStringList amounts{"RRTotal", "TotalNetCost", "RRDiscount", "RRVAT", "TotalCost",
                                       "Discount", "UnitCost", "Amount"};
      cells << (amounts.contains(col, Qt::CaseInsensitive) ? rs.Money(col).format() : rs.Text(col).trimmed());
    }
    out << cells.join(u'|');
  }
  return out;
}

// A header with its lines on one line of text, every field the voucher reads.
QString recordsHeader(purchases::IInvHeader& h) {
  QStringList refs;
  for (const auto& r : h.References().NewEnum())
    refs << QStringList{r->RecordNumber, r->ClassificationID, r->Classification, r->Amount.format(), r->Discount.format(),
                        r->PurchaseCode, QString::number(r->VatRate)}
                .join(u'/');
  return QStringList{h.RecordNumber(), h.SupplierID(), h.SupplierName(), h.SummaryCode(), h.TransNum(),
                     h.InvoiceDate().toString(Qt::ISODate), h.PONumber(), h.RRNumber(), h.LocationID(), h.LocationName(),
                     QString::number(h.PUID()), h.RegularRecordNum(), h.FreeRecordNum(), QString::number(h.TermsID()),
                     h.Amount().format(), h.Description(), h.VendorID(), h.ATC(), h.CstCtr(), h.InputTaxCode(),
                     refs.join(u';')}
      .join(u'|');
}

}  // namespace

// The procedures over the documents, on the demo's receipts, returns and
// deliveries: amounts and lines agree, so that a voucher or memo balances.
class TestPurchaseProcedures : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Receipt 1001: 2,400.00 (2,500.00 less 100.00, VAT 257.14) and 4,000.00
  // (VAT 428.57); receipt 1004 holds reagents and supplies received at the
  // laboratory: one account by location, two by classification.
  void receiptAmountsAndLines() {
    PurchasesDemo d;
    QCOMPARE(recordsRows(d.c(), "sp_Filter_Inv_Amount", {"1001", "SUP-0001", "PU"},
                         {"RRTotal", "TotalNetCost", "RRDiscount", "RRVAT"}),
             QStringList{"6400.00|5814.29|100.00|685.71"});
    QCOMPARE(recordsRows(d.c(), "sp_Filter_Inv_Amount_ByClassification", {"1001", "SUP-0001", "PU"},
                         {"ItemClassificationID", "RRTotal", "RRDiscount", "PurchaseCode", "VAT"}),
             QStringList{"MED|6500.00|100.00|1050|12"});
    QCOMPARE(recordsRows(d.c(), "sp_Filter_Inv_Amount_ByClassification", {"1004", "SUP-0003", "PU"},
                         {"ItemClassificationID", "ItemClassificationName", "RRTotal", "PurchaseCode"}),
             (QStringList{"REA|LABORATORY REAGENTS|15000.00|1052", "SUP|MEDICAL SUPPLIES|1200.00|1051"}));
    QCOMPARE(recordsRows(d.c(), "sp_Filter_Inv_Amount_ByLocation", {"1004", "SUP-0003", "PU"},
                         {"LocationID", "RRTotal", "PurchaseCode", "VAT"}),
             QStringList{"LAB|16200.00|1052|12"});
    // A 0 % line beside the 12 % ones of the same account is a row of its own.
    d.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                                 "Discount, VatRate, VAT, TotalNetCost) VALUES (1001, 3, 'MED-001', ?, ?, 0, 0, 0, ?)"),
                  Params{Params::money(Currency(10)), Params::money(Currency(5)), Params::money(Currency(50))});
    QCOMPARE(recordsRows(d.c(), "sp_Filter_Inv_Amount_ByLocation", {"1001", "SUP-0001", "PU"},
                         {"RRTotal", "RRDiscount", "PurchaseCode", "VAT"}),
             (QStringList{"6500.00|100.00|1050|12", "50.00|0.00|1050|0"}));
  }

  // A return and its free-goods companion: their grouped lines add up to
  // the gross each document's amount gives, and the payable of the memo
  // (gross − discount + VAT) is the documents' net cost.
  void returnLinesAddUpToTheirTotals() {
    PurchasesDemo d;
    for (const char* record : {"1007", "1008"}) {
      const db::Recordset total = d.c().Call(QStringLiteral("sp_Filter_Inv_Amount"), {record, "SUP-0002", "RS"});
      Currency lines;
      for (db::Recordset rs = d.c().Call(QStringLiteral("sp_Load_RRDetails"), {"1007", "1008"}); !rs.Eof(); rs.MoveNext())
        if (rs.Text(QStringLiteral("RecordNumber")) == QLatin1String(record)) lines += rs.Money(QStringLiteral("TotalNetCost"));
      QCOMPARE(lines, total.Money(QStringLiteral("TotalNetCost")));
      QCOMPARE(total.Money(QStringLiteral("TotalNetCost")) - total.Money(QStringLiteral("RRDiscount")) +
                   total.Money(QStringLiteral("RRVAT")),
               total.Money(QStringLiteral("RRTotal")));
    }
    QCOMPARE(recordsRows(d.c(), "sp_Load_RRDetails", {"1007", "1008"}, {"RecordNumber", "PurchaseCode", "TotalNetCost", "Location"}),
             (QStringList{"1007|1051|133.93|CENTRAL SUPPLY ROOM", "1008|1051|26.79|CENTRAL SUPPLY ROOM"}));
    // The one-argument form: the detail lines, '' where no account is linked.
    d.c().Execute(QStringLiteral("DELETE FROM tbinvclass_Link WHERE ClassID = 'SUP'"));
    QCOMPARE(recordsRows(d.c(), "sp_Load_RRDetails", {"1004"}, {"PurchaseCode", "ItemClassificationID", "LocationID"}),
             (QStringList{"1052|REA|LAB", "|SUP|LAB"}));
  }

  // Pending: posted and unstamped, a Null and an empty stamp alike.
  void pendingListsAndStamps() {
    PurchasesDemo d;
    auto pending = [&](const QVariantList& args, const char* proc = "sp_Filter_Inv_RR_Ver3") {
      return recordsRows(d.c(), QString::fromLatin1(proc), args, {"RecordNumber"});
    };
    QCOMPARE(pending({""}, "sp_Filter_Inv_RR_Ver2"), (QStringList{"1001", "1002", "1003", "1004", "1005"}));
    QCOMPARE(pending({"sup-0003"}), (QStringList{"1004", "1005"}));
    QCOMPARE(pending({"SUP-0002", "RS"}), (QStringList{"1007", "1008"}));
    d.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = '' WHERE RecordNumber = 1004"));
    d.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = 'X1' WHERE RecordNumber = 1005"));
    d.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Status = 'O' WHERE RecordNumber = 1002"));
    QCOMPARE(pending({"SUP-0003"}), QStringList{"1004"});
    QCOMPARE(pending({""}, "sp_Filter_Inv_RR_Ver2"), (QStringList{"1001", "1003", "1004"}));
    // The search text: the beginning of the supplier's name, the RR or the
    // document number; an apostrophe is only a letter.
    QCOMPARE(pending({"pacific"}, "sp_Filter_Inv_RR_Ver2"), QStringList{"1004"});
    QCOMPARE(pending({"RR-1003"}, "sp_Filter_Inv_RR_Ver2"), QStringList{"1003"});
    QCOMPARE(pending({"SI-245"}, "sp_Filter_Inv_RR_Ver2"), QStringList{"1001"});
    QCOMPARE(pending({"O'Brien"}, "sp_Filter_Inv_RR_Ver2"), QStringList());
    QCOMPARE(recordsRows(d.c(), "sp_GetFixedAssetDeliveriesForApBySupplier", {"FA01"},
                         {"CANum", "TotalCost", "Location", "IVNum"}),
             QStringList{"CA-0001|280000.00|LABORATORY|INV-5521"});
    QCOMPARE(recordsRows(d.c(), "sp_GetFixedAssetDeliveriesForApBySupplier", {""}, {"CANum"}), QStringList());
  }

  // A delivery's lines: the account by the category setting, the rate from
  // the delivery's VAT and cost (0 without cost), each line's share of the
  // VAT (the last line with a cost takes the centavos left: 1,000.00 of VAT
  // on three lines of 100.00 is 333.33, 333.33, 333.34), its discount on
  // the first line only.
  void deliveryLines() {
    PurchasesDemo d;
    const QStringList cols{"ClassificationID", "Account", "VatRate", "Discount", "Quantity", "UnitCost", "DeptID", "VAT"};
    QCOMPARE(recordsRows(d.c(), "sp_GetFixedAssetRrDetails", {"CA-0001"}, cols),
             (QStringList{"C01|1072|12|5000.00|1|150000.00|D01|18000", "C01|1072|12|0.00|2|50000.00|D01|12000"}));
    d.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACADetail SET Quantity = ?, UnitCost = ? WHERE CANum = 'CA-0002'"),
                  {db::Params::money(Currency(1)), db::Params::money(Currency(100))});
    d.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACADetail (CANum, LineNo, Item, Quantity, UnitCost, "
                                 "CategoryID, DeptID) VALUES ('CA-0002', 3, 'LAMP', ?, ?, 'C02', 'D02')"),
                  {db::Params::money(Currency(1)), db::Params::money(Currency(100))});
    d.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET TotalCost = ?, VAT = ? WHERE CANum = 'CA-0002'"),
                  {db::Params::money(Currency(300)), db::Params::money(Currency(1000))});
    QCOMPARE(recordsRows(d.c(), "sp_GetFixedAssetRrDetails", {"CA-0002"}, {"VAT"}),
             (QStringList{"333.33", "333.33", "333.34"}));
    d.c().Execute(QStringLiteral("UPDATE FACategoryLink SET PurchaseCode = '1073' WHERE CategoryID = 'C01'"));
    d.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET TotalCost = 0 WHERE CANum = 'CA-0001'"));
    d.setParameter(QStringLiteral("FIXEDASSETCODELINK"), QStringLiteral("ACC"));
    QCOMPARE(recordsRows(d.c(), "sp_GetFixedAssetRrDetails", {"CA-0001"}, {"Account", "VatRate"}),
             (QStringList{"1073|0", "1073|0"}));
  }

  // The particulars a voucher proposes, the free-goods receipt's RR beside.
  void particulars() {
    PurchasesDemo d;
    QCOMPARE(recordsRows(d.c(), "fn_APSuppliersParticulars_Ver1", {"1004", "1005"}, {"Particulars"}),
             QStringList{"RR# RR-1004 & RR-1005 / DR# SI-7781 / PO# PO-0315 / PACIFIC DIAGNOSTICS PHILIPPINES, INC."});
    QCOMPARE(recordsRows(d.c(), "sp_Inv_Search_Free", {"SI-77"}, {"RecordNumber"}), QStringList{"1005"});
  }
};

// The documents as the supplier voucher sees them.
class TestPurchaseDocuments : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  void receiptHeaderAndPair() {
    PurchasesDemo d;
    purchases::clsInvHeader h;
    h.Load(d.c(), QStringLiteral("1004"));
    QCOMPARE(h.SupplierName(), QStringLiteral("PACIFIC DIAGNOSTICS PHILIPPINES, INC."));
    QCOMPARE(h.RegularRecordNum(), QStringLiteral("1004"));
    QCOMPARE(h.FreeRecordNum(), QStringLiteral("1005"));
    QCOMPARE(h.Amount(), recordsMoney("16200"));
    QCOMPARE(h.VendorID(), QStringLiteral("S0003"));
    QCOMPARE(h.CstCtr(), QStringLiteral("LAB"));
    QCOMPARE(h.InputTaxCode(), QStringLiteral("1060"));
    QCOMPARE(h.LocationName(), QStringLiteral("LABORATORY"));
    QCOMPARE(h.TermsID(), 3);
    QCOMPARE(h.Description(), QString());
    // Lines by classification (the default): two accounts.
    QCOMPARE(h.References().Count(), 2);
    QCOMPARE(h.References().Item(2)->PurchaseCode, QStringLiteral("1051"));
    QCOMPARE(h.References().Item(2)->Amount, recordsMoney("1200"));

    // The free-goods receipt by itself: no regular, no companion search.
    purchases::clsInvHeader free;
    free.Load(d.c(), QStringLiteral("1005"));
    QCOMPARE(free.RegularRecordNum(), QString());
    QCOMPARE(free.FreeRecordNum(), QStringLiteral("1005"));

    // Two free-goods receipts: the lowest is the companion.
    d.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                                 "PU_ID, Status, CorrectionEntry) VALUES (999, 'SUP-0003', 'PU', 'SI-7781', 3, 'P', 0)"));
    d.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                                 "PU_ID, Status, CorrectionEntry) VALUES (1500, 'SUP-0003', 'PU', 'SI-7781', 3, 'P', 0)"));
    purchases::clsInvHeader again;
    again.Load(d.c(), QStringLiteral("1004"));
    QCOMPARE(again.FreeRecordNum(), QStringLiteral("999"));
  }

  // The voucher's load reads the handed receipts together: each header,
  // its lines and its free-goods companion come out as loading the
  // receipts one by one gives them, by classification and by location,
  // with the particulars; a companion not handed has its lines read too; a
  // record not on file and a header already loaded are left alone.
  void readTogetherAsOneByOne() {
    PurchasesDemo d;
    // A second, higher free receipt of 1004's number: the lowest stays the companion.
    d.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                                 "PU_ID, Status, CorrectionEntry) SELECT 1500, SupplierID, SummaryCode, TransNum, PU_ID, "
                                 "'P', 0 FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 1005"));
    const QStringList all{"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009", "4242"};
    const struct {
      const char* byLocation;
      const char* particulars;
      QStringList handed;
    } cases[] = {{"N", "0", all}, {"Y", "1", all}, {"N", "1", {"1002", "1004", "1007", "4242"}}};
    for (const auto& c : cases) {
      d.setParameter(QStringLiteral("ISINVENTORYBASEDONLOCATION"), QString::fromLatin1(c.byLocation));
      d.setParameter(QStringLiteral("APSUPPLIERSPARTICULARS"), QString::fromLatin1(c.particulars));
      purchases::PickedDocuments picked;
      for (const QString& record : c.handed) {
        auto rr = std::make_shared<purchases::clsRR>();
        rr->SourceType = QStringLiteral("IN");
        rr->RecordNumber = record;
        picked << rr;
      }
      // One already loaded: kept as it is.
      auto loaded = std::make_shared<purchases::clsInvHeader>();
      loaded->Load(d.c(), c.handed.first());
      loaded->Description(QStringLiteral("kept"));
      picked.first()->Header(loaded);
      const auto lines = purchases::LoadInventoryHeaders(d.c(), picked);
      QVERIFY(&picked.first()->Header() == loaded.get());
      QCOMPARE(picked.first()->Header().Description(), QStringLiteral("kept"));
      for (const auto& rr : picked.mid(1)) {
        if (rr->RecordNumber == QLatin1String("4242")) {
          QVERIFY(!rr->HeaderLoaded());
          continue;
        }
        QVERIFY2(rr->HeaderLoaded(), qPrintable(rr->RecordNumber));
        purchases::clsInvHeader one;
        one.Load(d.c(), rr->RecordNumber);
        QCOMPARE(recordsHeader(rr->Header()), recordsHeader(one));
      }
      // The lines of 1004's free receipt, handed or not.
      QVERIFY2(lines.contains(QStringLiteral("1005")), qPrintable(QStringList(lines.keys()).join(u',')));
      purchases::clsInvReferences free;
      free.Load(QStringLiteral("1005"), QString(), QString());
      QStringList a, b;
      for (const auto& r : lines.value(QStringLiteral("1005"))->NewEnum()) a << r->PurchaseCode + u'/' + r->Amount.format();
      for (const auto& r : free.NewEnum()) b << r->PurchaseCode + u'/' + r->Amount.format();
      QCOMPARE(a, b);
    }
  }

  // A return: "CM/" before its number, its amount negative, never paired
  // (its free-goods return 1008 has the same number); the particulars only
  // with the setting exactly "1".
  void returnHeader() {
    PurchasesDemo d;
    purchases::clsInvHeader h;
    h.Load(d.c(), QStringLiteral("1007"));
    QCOMPARE(h.TransNum(), QStringLiteral("CM/RT-0012"));
    QCOMPARE(h.Amount(), -recordsMoney("133.93"));
    QCOMPARE(h.FreeRecordNum(), QString());
    QCOMPARE(h.Description(), QString());
    d.setParameter(QStringLiteral("APSUPPLIERSPARTICULARS"), QStringLiteral("1"));
    h.Load(d.c(), QStringLiteral("1001"));
    QCOMPARE(h.Description(), QStringLiteral("RR# RR-1001 / DR# SI-24501 / PO# PO-0311 / LUZON PHARMA DISTRIBUTORS, INC."));
  }

  // A supplier without payee and a location without link give empty codes;
  // a Null cost center reads as "".
  void missingLinks() {
    PurchasesDemo d;
    d.c().Execute(QStringLiteral("DELETE FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0001'"));
    d.c().Execute(QStringLiteral("UPDATE CSTCTRLOCATION SET CSTCTR = NULL, InputTaxCode = NULL WHERE LocationID = 'PHA'"));
    purchases::clsInvHeader h;
    h.Load(d.c(), QStringLiteral("1001"));
    QCOMPARE(h.VendorID(), QString());
    QCOMPARE(h.ATC(), QString());
    QCOMPARE(h.CstCtr(), QString());
    QCOMPARE(h.InputTaxCode(), QString());
    d.c().Execute(QStringLiteral("DELETE FROM CSTCTRLOCATION WHERE LocationID = 'LAB'"));
    h.Load(d.c(), QStringLiteral("1004"));
    QCOMPARE(h.CstCtr(), QString());
    // Not on file: the header stays as it was.
    h.Load(d.c(), QStringLiteral("4242"));
    QCOMPARE(h.RecordNumber(), QStringLiteral("1004"));
  }

  // A delivery: its department of the lowest line that has one, terms of
  // its order, amount with the VAT, lines merged by account and VAT rate;
  // the input tax only with the VAT switch on.
  void deliveryHeaderAndLines() {
    PurchasesDemo d;
    d.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACADetail SET DeptID = NULL WHERE CANum = 'CA-0001' AND LineNo = 1"));
    d.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFADepartment SET Department = 'LAB''S WING' WHERE DeptID = 'D01'"));
    purchases::clsFAHeader h;
    h.Load(d.c(), QStringLiteral("CA-0001"));
    QCOMPARE(h.Amount(), Currency(280000));
    QCOMPARE(h.TermsID(), 3);
    QCOMPARE(h.LocationID(), QStringLiteral("D01"));
    QCOMPARE(h.LocationName(), QStringLiteral("LAB'S WING"));
    QCOMPARE(h.CstCtr(), QStringLiteral("LAB"));
    QCOMPARE(h.InputTaxCode(), QString());
    QCOMPARE(h.References().Count(), 1);
    // The lines' cost with the delivery's VAT, 250,000.00 + 30,000.00; the
    // discount apart.
    QCOMPARE(h.References().Item(1)->Amount, Currency(280000));
    QCOMPARE(h.References().Item(1)->Discount, Currency(5000));
    QCOMPARE(h.References().Item(1)->VatRate, 12.0);
    purchases::clsFAHeader other;
    other.Load(d.c(), QStringLiteral("CA-0002"));
    QCOMPARE(other.TermsID(), -1);
    QCOMPARE(other.VendorID(), QString());
    // One line of another VAT rate stays apart.
    purchases::clsFAReferences lines;
    lines.Add("CA-0002", "C02", "", Currency(100), Currency(), "1073", 12, QString());
    lines.Add("CA-0002", "C02", "", Currency(50), Currency(), "1073", 0, QString());
    lines.Add("CA-0002", "C02", "", Currency(25), Currency(1), "1073", 12, QString());
    QCOMPARE(lines.Count(), 2);
    QCOMPARE(lines.Item(1)->Amount, Currency(125));
  }

  // Rows keyed by source and number; the header of a row is loaded once.
  void pendingRowsAndHeaders() {
    PurchasesDemo d;
    purchases::clsInventory inv;
    auto receipts = inv.GetPendingRrBySupplier(QStringLiteral("SUP-0001"));
    QCOMPARE(receipts->Count(), 2);
    QCOMPARE(receipts->Item(QStringLiteral("PU1001"))->Total_Cost, recordsMoney("6400"));
    QCOMPARE(receipts->Item(QStringLiteral("PU1001"))->TransDate, QDate(d.db.demoDate().year(), d.db.demoDate().month(), 2));
    auto returns = inv.GetPendingReturnsBySupplier(QStringLiteral("SUP-0002"));
    QCOMPARE(returns->Item(QStringLiteral("RS1007"))->Total_Cost, -recordsMoney("150"));
    QCOMPARE(returns->Item(QStringLiteral("RS1007"))->RRNumber, QStringLiteral("CMRT-0012"));
    auto deliveries = inv.GetPendingRrFromFixedAssetBySupplier(QStringLiteral("FA02"));
    QCOMPARE(deliveries->Item(QStringLiteral("FACA-0002"))->PU_ID, QString());
    // A receipt without lines: no total.
    d.c().Execute(QStringLiteral("DELETE FROM INVENTORY.tbInvRRDetails WHERE RecordNumber = 1003"));
    auto all = inv.GetPendingRR(QString());
    QVERIFY(all->Item(QStringLiteral("PU1003"))->TotalMissing);
    QCOMPARE(all->Item(QStringLiteral("PU1003"))->Total_Cost, Currency());

    auto row = receipts->Item(QStringLiteral("PU1001"));
    const quint64 before = d.c().StatementsSent();
    QCOMPARE(row->Header().RRNumber(), QStringLiteral("RR-1001"));
    const quint64 once = d.c().StatementsSent();
    QCOMPARE(row->Header().RRNumber(), QStringLiteral("RR-1001"));
    QCOMPARE(d.c().StatementsSent(), once);
    QVERIFY(once > before);
    QVERIFY(dynamic_cast<purchases::clsFAHeader*>(&deliveries->Item(1)->Header()));
  }
};

// The voucher stamps: one conditional write per document, inside the
// voucher's transaction, refused with the first voucher's number.
class TestPurchaseStamps : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  void stampOnceAndRefuseAnother() {
    PurchasesDemo d;
    {
      db::Transaction t(d.c());
      purchases::clsInvHeader h;
      h.Load(d.c(), QStringLiteral("1004"));
      h.MarkAsPaid(d.c(), QStringLiteral("V-1"));
      // A free-goods receipt ticked beside its regular: the same voucher passes.
      stampPurchaseDocuments(d.c(), QStringLiteral("IN"), {QStringLiteral("1005")}, QStringLiteral("V-1"));
      t.commit();
    }
    QCOMPARE(d.stamp(1004), QStringLiteral("V-1"));
    QCOMPARE(d.stamp(1005), QStringLiteral("V-1"));
    QVERIFY(!purchases::clsInventory().GetPendingRR(QString())->NewEnum().isEmpty());
    QCOMPARE(d.c().Call(QStringLiteral("sp_Filter_Inv_RR_Ver3"), {"SUP-0003"}).RecordCount(), 0);

    struct Case {
      const char* source;
      const char* record;
      const char* message;
    };
    d.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = 'CM000007' WHERE RecordNumber = 1007"));
    d.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET Voucher = 'V-9' WHERE CANum = 'CA-0001'"));
    const Case cases[] = {
        {"IN", "1004", "This invoice (Record Number: 1004) was already processed in a previous voucher (V-1)."},
        {"IN", "1007", "This return (Record Number: 1007) was already credited by CM000007."},
        {"FA", "CA-0001", "This invoice (Delivery: CA-0001) was already processed in a previous voucher (V-9)."},
        {"IN", "9999", "Document 9999 is no longer on file."},
        {"FA", "CA-9999", "Document CA-9999 is no longer on file."},
    };
    for (const Case& k : cases) {
      db::Transaction t(d.c());
      const QString refusal = refusalOf([&] {
        const QString source = QString::fromLatin1(k.source);
        stampPurchaseDocuments(d.c(), source,
                               {source == QLatin1String("FA") ? QStringLiteral("CA-0002") : QStringLiteral("1001"),
                                QString::fromLatin1(k.record)},
                               QStringLiteral("V-2"));
      });
      QCOMPARE(refusal, QString::fromLatin1(k.message));
    }
    // A receipt or delivery gone before its header loaded is one another
    // voucher took: the header has no number left to name.
    purchases::clsFAHeader goneDelivery;
    goneDelivery.Load(d.c(), QStringLiteral("CA-9999"));
    purchases::clsInvHeader goneReceipt;
    goneReceipt.Load(d.c(), QStringLiteral("9999"));
    for (purchases::IInvHeader* gone : std::initializer_list<purchases::IInvHeader*>{&goneDelivery, &goneReceipt}) {
      db::Transaction t(d.c());
      QCOMPARE(refusalOf([&] { gone->MarkAsPaid(d.c(), QStringLiteral("V-2")); }),
               QStringLiteral("This invoice was already processed in a previous voucher."));
    }
    // Each refusal rolled its save back: 1001 and CA-0002 are still pending.
    QCOMPARE(d.stamp(1001), QString());
    QCOMPARE(d.deliveryStamp("CA-0002"), QString());
    // Outside a transaction nothing is stamped.
    QVERIFY(!refusalOf([&] { stampPurchaseDocuments(d.c(), "IN", {"1001"}, "V-3"); }).isEmpty());
    QCOMPARE(d.stamp(1001), QString());
  }

  // The companion taken by another voucher after the header was loaded:
  // the regular receipt is not stamped either.
  void companionTakenStampsNothing() {
    PurchasesDemo d;
    purchases::clsInvHeader h;
    h.Load(d.c(), QStringLiteral("1004"));
    d.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = 'OTHER' WHERE RecordNumber = 1005"));
    {
      db::Transaction t(d.c());
      QCOMPARE(refusalOf([&] { h.MarkAsPaid(d.c(), QStringLiteral("V-1")); }),
               QStringLiteral("This invoice (Record Number: 1005) was already processed in a previous voucher (OTHER)."));
    }
    QCOMPARE(d.stamp(1004), QString());
  }

  void releaseAllOrSome() {
    PurchasesDemo d;
    {
      db::Transaction t(d.c());
      stampPurchaseDocuments(d.c(), "IN", {"1001", "1002"}, "V-7");
      stampPurchaseDocuments(d.c(), "FA", {"CA-0002"}, "V-7");
      t.commit();
    }
    QCOMPARE(purchases::releasePurchaseDocuments(d.c(), "V-7", {"1002"}), 1);
    QCOMPARE(d.stamp(1002), QString());
    QCOMPARE(d.stamp(1001), QStringLiteral("V-7"));
    QCOMPARE(purchases::releasePurchaseDocuments(d.c(), "V-7"), 2);
    QCOMPARE(d.deliveryStamp("CA-0002"), QString());
    QCOMPARE(d.c().Call(QStringLiteral("sp_Filter_Inv_RR_Ver3"), {"SUP-0001"}).RecordCount(), 2);
  }

  // Two clerks stamp the same fifty receipts, listed in opposite orders:
  // the second waits for the first, then is refused naming its voucher;
  // every receipt carries the first voucher.
  void twoClerksFiftyReceipts() {
    PurchasesDemo d;
    QStringList records;
    for (int n = 2001; n <= 2050; ++n) {
      d.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                                   "PU_ID, Status, CorrectionEntry) VALUES (?, 'SUP-0001', 'PU', ?, 1, 'P', 0)"),
                    Params{n, QStringLiteral("T%1").arg(n)});
      records << QString::number(n);
    }
    QStringList reversed(records.rbegin(), records.rend());
    auto other = d.db.openAnother();
    d.c().BeginTrans();
    stampPurchaseDocuments(d.c(), "IN", records, "V-A");
    QString refusal;
    std::thread second([&] {
      refusal = refusalOf([&] {
        db::Transaction t(*other);
        stampPurchaseDocuments(*other, "IN", reversed, "V-B");
        t.commit();
      });
    });
    QVERIFY(test::waitUntilBlocked(d.db));
    d.c().CommitTrans();
    second.join();
    QCOMPARE(refusal, QStringLiteral("This invoice (Record Number: 2001) was already processed in a previous voucher (V-A)."));
    QCOMPARE(d.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY.tbInvRRHeader WHERE Voucher = 'V-A'")).toInt(), 50);
  }
};

ORV_TEST_CLASS(TestPurchaseProcedures)
ORV_TEST_CLASS(TestPurchaseDocuments)
ORV_TEST_CLASS(TestPurchaseStamps)
#include "tst_purchaseRecords.moc"
