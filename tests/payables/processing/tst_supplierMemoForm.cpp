#include <QtTest>
#include <QtWidgets>

#include "CreditMemoWindows.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "platform/runtime/DateText.h"

using namespace orv;
using test::MemoFormFixture;

namespace {
// "record doc" of each return the list shows.
QStringList listedReturns(QWidget* list) {
  auto* g = list->findChild<QTableWidget*>(QStringLiteral("grdReturns"));
  QStringList out;
  for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, 0)->text();
  return out;
}
}  // namespace

class TestSupplierMemoForm : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void returnCreditedFromTheList();
  void staleReturnDoesNotOpen();
  void ignoreReloadsAndSavedMemoIsShown();
  void deleteRowAsks();
  void fieldsAndInvoicesAsTheManualMemo();
};

// "Returns to Supplier" › the demo return 1007: the memo proposes the next
// number and fills itself from the return; passing through the payable
// types keeps an edited line, choosing one rebuilds the lines; an account
// that keeps a subsidiary ledger asks for its department, which is saved;
// the save confirms the number, closes the form and the list shows neither
// the return nor its companion.
void TestSupplierMemoForm::returnCreditedFromTheList() {
  MemoFormFixture f;
  f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET Subsidiary = 1 WHERE Code = '1051'"));
  QVERIFY(f.entry("mnuCreditUpload")->isEnabled());
  QStringList seen, after;
  f.inWindow([&](QWidget* list) {
    seen << listedReturns(list).join(u',');
    list->findChild<QTableWidget*>(QStringLiteral("grdReturns"))->setCurrentCell(0, 1);
    f.inWindow([&](QWidget*) {
      auto& s = f.s;
      seen << s.ctl<QLineEdit>("txtVoucher")->text() << s.ctl<QLineEdit>("txtVendorID")->text()
           << (s.ctl<QLineEdit>("txtVendorID")->isEnabled() ? "open" : "locked") << s.text("grdAccounts", 3, 1)
           << s.ctl<QLineEdit>("txtDifference")->text() << s.ctl<QLineEdit>("txtAmount")->text();
      // An edited description survives Tab through the types.
      s.ctl<ui::ctlGrid>("grdAccounts")->SetText(3, 3, QStringLiteral("GLOVES BACK"));
      s.ctl<QComboBox>("cboType")->setFocus();
      QTest::keyClick(s.ctl<QComboBox>("cboType"), Qt::Key_Tab);
      seen << s.text("grdAccounts", 3, 3);
      // Choosing "(COMPOUND ENTRY)" rebuilds them.
      auto* type = s.ctl<QComboBox>("cboType");
      type->setCurrentIndex(1);
      emit type->activated(1);
      seen << s.text("grdAccounts", 3, 3);
      s.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
      f.prompts.answer(forms::vbOK);
      s.click("cmdOption0");
      s.cell("grdAccounts", 3, 2, QStringLiteral("LAB"), 1);
      s.cell("grdAccounts", 4, 2, QStringLiteral("LAB"), 1);
      f.prompts.answer(forms::vbOK);
      s.click("cmdOption0");
    });
    test::click(list->findChild<QPushButton*>(QStringLiteral("cmdPost")));
    after << listedReturns(list).join(u',');
    list->close();
  });
  f.entry("mnuCreditUpload")->trigger();
  QCOMPARE(seen, (QStringList{"1007,1008,1009", "CM000300", "S0002", "locked", "1051", "0.00", "150.00",
                              "GLOVES BACK", "Inventory - Medical Supplies"}));
  QCOMPARE(f.prompts.messages(), (QStringList{"Please select a department for account 1051.",
                                              "Credit memo successfully saved as CM000300."}));
  QCOMPARE(after, QStringList{"1009"});
  auto h = f.c().OpenRecordset(QStringLiteral("SELECT Amount, APType, Reference FROM AP WHERE Voucher = 'CM000300'"));
  QCOMPARE(h.Money(0), -Currency(150));
  QCOMPARE(h.Int(1), 0);
  QVERIFY(!h.Text(2).isEmpty());
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT count(*) FROM APDT WHERE Voucher = 'CM000300' AND Dept = 'LAB'")).toInt(), 2);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT count(*) FROM INVENTORY.tbInvRRHeader WHERE Voucher = 'CM000300'")).toInt(), 2);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A return another clerk credited after the list was shown: told, the form
// does not open, and the list drops it.
void TestSupplierMemoForm::staleReturnDoesNotOpen() {
  MemoFormFixture f;
  QStringList after;
  f.inWindow([&](QWidget* list) {
    list->findChild<QTableWidget*>(QStringLiteral("grdReturns"))->setCurrentCell(2, 1);
    f.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = 'CM000077' WHERE RecordNumber = 1009"));
    f.prompts.answer(forms::vbOK);
    test::click(list->findChild<QPushButton*>(QStringLiteral("cmdPost")));
    after << listedReturns(list).join(u',');
    list->close();
  });
  f.entry("mnuCreditUpload")->trigger();
  QCOMPARE(f.prompts.messages(),
           QStringList{"This return (Record Number: 1009) was already credited by CM000077."});
  QCOMPARE(after, QStringList{"1007,1008"});
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "&Ignore" loads the return again over the clerk's changes; a saved memo
// opened in another mode is shown read only with its department.
void TestSupplierMemoForm::ignoreReloadsAndSavedMemoIsShown() {
  MemoFormFixture f;
  auto& form = forms::instance<processing::frmCreditMemoEntrySupplier>();
  QStringList seen;
  f.inWindow([&](QWidget*) {
    auto& s = f.s;
    s.ctl<ui::ctlGrid>("grdAccounts")->SetText(1, 4, QStringLiteral("1.00"));
    s.fill("txtVoucher", QStringLiteral("CM000777"));
    s.click("cmdOption1");
    seen << s.text("grdAccounts", 1, 4) << s.ctl<QLineEdit>("txtVoucher")->text();
    // No receipt of the return's PO: the clerk picks type and terms.
    s.ctl<QComboBox>("cboType")->setCurrentIndex(1);
    s.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
    s.cell("grdAccounts", 3, 2, QStringLiteral("LAB"), 1);
    f.prompts.answer(forms::vbOK);
    s.click("cmdOption0");
  });
  form.RecordNumber = QStringLiteral("1009");
  form.TransType = QStringLiteral("NEW");
  QVERIFY(form.ShowFor(nullptr));

  f.inWindow([&](QWidget*) {
    auto& s = f.s;
    seen << s.ctl<QLabel>("lblTransType")->text() << s.ctl<QLineEdit>("txtAmount")->text()
         << s.text("grdAccounts", 3, 2) << s.text("grdInvoice", 1, 2)
         << (s.ctl<QPushButton>("cmdOption0")->isEnabled() ? "save" : "no save");
    s.click("cmdOption2");
  });
  form.TransType.clear();
  form.MemoNumber = QStringLiteral("CM000300");
  QVERIFY(form.ShowFor(nullptr));
  QCOMPARE(seen, (QStringList{"160.00", "CM000300", "Edit Voucher", "-160.00", "LAB", "RS-1009", "no save"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "&Delete Row" asks ("Warning!"); Yes removes the current line and the totals follow,
// No keeps it.
void TestSupplierMemoForm::deleteRowAsks() {
  MemoFormFixture f;
  auto& form = forms::instance<processing::frmCreditMemoEntrySupplier>();
  QStringList seen;
  f.inWindow([&](QWidget*) {
    auto& s = f.s;
    auto* g = s.ctl<ui::ctlGrid>("grdAccounts");
    g->Row(5);
    f.prompts.answer(forms::vbNo);
    s.click("cmdOption3");
    seen << s.text("grdAccounts", 5, 1) << s.ctl<QLineEdit>("txtDifference")->text();
    g->Row(5);
    f.prompts.answer(forms::vbYes);
    s.click("cmdOption3");
    seen << s.text("grdAccounts", 5, 1) << s.ctl<QLineEdit>("txtDifference")->text();
    s.click("cmdOption2");
  });
  form.RecordNumber = QStringLiteral("1007");
  form.TransType = QStringLiteral("NEW");
  QVERIFY(form.ShowFor(nullptr));
  QCOMPARE(seen, (QStringList{app::VATCode, "0.00", QString(), "16.07"}));
  QCOMPARE(f.prompts.messages(), (QStringList{"Do you really wish to delete row?", "Do you really wish to delete row?"}));
  QCOMPARE(f.prompts.last().title, QStringLiteral("Warning!"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The number and payee code take capitals and no apostrophe, F10 in the
// payee code opens the payee file; the memo keeps the return's date; the
// invoice grid refuses a number another voucher of the payee lists and a
// text past 25 characters, dates a new row and totals the amounts; a
// reloaded memo marks its lines and document "*".
void TestSupplierMemoForm::fieldsAndInvoicesAsTheManualMemo() {
  MemoFormFixture f;
  auto& form = forms::instance<processing::frmCreditMemoEntrySupplier>();
  QStringList opened;
  app::registerFormOpener(QStringLiteral("frmBuildVendors"), [&](QWidget*) { opened << QStringLiteral("vendors"); });
  // A supplier invoice of the payee on a voucher of its own.
  const QString other =
      f.c().Scalar(QStringLiteral("SELECT MIN(Voucher) FROM AP WHERE VendorID = 'S0002' AND Cancelled = 0")).toString();
  f.c().Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Invoice, VendorID, Amount, SeqNo, Source) "
                               "VALUES (?, '4455', 'S0002', 0, 9, 'AP')"),
                db::Params{other});
  QStringList seen;
  f.inWindow([&](QWidget*) {
    auto& s = f.s;
    seen << (s.ctl<QDateEdit>("dtpInvDate")->isEnabled() ? "date open" : "date fixed");
    auto* number = s.ctl<QLineEdit>("txtVoucher");
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("cm'000399"));
    seen << number->text();
    s.ctl<QLineEdit>("txtVendorID")->setEnabled(true);
    s.ctl<QLineEdit>("txtVendorID")->setFocus();
    QTest::keyClick(s.ctl<QLineEdit>("txtVendorID"), Qt::Key_F10);
    s.ctl<ui::ctlGrid>("grdInvoice")->Rows(3);
    s.ctl<ui::ctlGrid>("grdInvoice")->SetText(2, 5, QStringLiteral("40.00"));
    f.prompts.answer(forms::vbOK);
    s.cell("grdInvoice", 2, 1, QStringLiteral("4455"), 0);
    f.prompts.answer(forms::vbOK);
    s.cell("grdInvoice", 2, 1, QString(26, u'X'), 0);
    s.cell("grdInvoice", 2, 1, QStringLiteral("SI-77"), 0);
    const QString total = app::FormatAmount(app::Value(s.text("grdInvoice", 1, 5)) + Currency(40));
    seen << s.text("grdInvoice", 2, 4) << (s.ctl<QLabel>("lblTotInvoice")->text() == total ? "total" : total)
         << (s.ctl<QLineEdit>("txtAmount")->text() == total ? "amount" : total);
    s.click("cmdOption2");
  });
  form.RecordNumber = QStringLiteral("1007");
  form.TransType = QStringLiteral("NEW");
  QVERIFY(form.ShowFor(nullptr));
  app::unregisterFormOpener(QStringLiteral("frmBuildVendors"));
  const QString returnDate = dates::shownDate(
      f.c().Scalar(QStringLiteral("SELECT TransDate FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 1007")).toDate());
  QCOMPARE(seen, (QStringList{"date fixed", "CM000399", returnDate, "total", "amount"}));
  QCOMPARE(opened, QStringList{QStringLiteral("vendors")});
  QCOMPARE(f.prompts.messages(),
           (QStringList{QStringLiteral("Invoice number was already used by APV %1.").arg(other.trimmed()),
                        "Please limit length to 25 chars."}));
  ORV_VERIFY_PROMPTS(f.prompts);

  // Saved, then shown again: its lines and document are marked.
  const QString saved = processing::saveCreditMemo(f.c(), test::returnMemo(f.c()));
  QStringList marks;
  f.inWindow([&](QWidget*) {
    marks << f.s.text("grdAccounts", 1, 0) << f.s.text("grdAccounts", 2, 0) << f.s.text("grdInvoice", 1, 0);
    f.s.click("cmdOption2");
  });
  form.TransType.clear();
  form.MemoNumber = saved;
  QVERIFY(form.ShowFor(nullptr));
  QCOMPARE(marks, (QStringList{"*", "*", "*"}));
}

ORV_TEST_CLASS(TestSupplierMemoForm)
#include "tst_supplierMemoForm.moc"
