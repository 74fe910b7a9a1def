// "Professional Fee Voucher Entry" as a clerk uses it, from CD › Doctors ›
// Professional Fees › "Data Entry": a voucher for a doctor picked by name,
// its number shown, called up and corrected; bad dates, Ignore, the kinds.
#include <QtTest>
#include <QtWidgets>

#include "FeeWindowFixture.h"
#include "GridDriver.h"
#include "LookupTestSupport.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "hospital/fees/entry/frmPFVEntry.h"
#include "ui/AmountEntry.h"
#include "ui/ctlGrid.h"

using namespace orv;
using test::feeDay;
using PEW = fees::frmPFVEntry;

namespace {

struct EntryWindowFixture : test::FeeWindowFixture {
  void fromMenu(std::function<void(QWidget*)> user) { FeeWindowFixture::fromMenu("mnuPFV0", "frmPFVEntry", user); }
};

QLineEdit* peBox(QWidget* w, const char* name) { return test::boxIn(w, QString::fromLatin1(name)); }
QPushButton* peButton(QWidget* w, const char* name) { return test::buttonIn(w, QString::fromLatin1(name)); }
ui::ctlGrid* peGrid(QWidget* w) { return test::find<ui::ctlGrid>(w, QStringLiteral("grdEntry")); }

// Types a receipt into a grid row: company, OR number and date, patient,
// amount, share, tax.
void peTypeReceipt(QWidget* w, int row, const QStringList& cells) {
  const int cols[] = {PEW::colCompany, PEW::colORNo, PEW::colORDate, PEW::colPatient, PEW::colAmount, PEW::colShare, PEW::colTax};
  for (int i = 0; i < cells.size(); ++i)
    if (!cells[i].isNull()) test::typeGridCell(peGrid(w), row, cols[i], cells[i]);
}

QString peSavedNumber(const QString& message) { return message.section(QStringLiteral("Voucher No. "), 1).trimmed(); }

}  // namespace

class TestPFEntryWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  // "new" arrives as "NEW"; the doctor picked from the list of every doctor
  // by "..."; two receipts (the second's share and tax take its whole
  // amount); a receipt without a date refused with the focus there; saved,
  // its number shown; called up with one empty row after its receipts,
  // corrected and saved again under its number.
  void clerkFlow() {
    EntryWindowFixture f;
    QString number;
    f.fromMenu([&](QWidget* w) {
      QTest::keyClicks(peBox(w, "txtVoucherNum"), QStringLiteral("new"));
      QCOMPARE(peBox(w, "txtVoucherNum")->text(), QStringLiteral("NEW"));
      test::pressEnter(peBox(w, "txtVoucherNum"));
      QApplication::processEvents();
      test::PickListSeen seen;
      test::answerPickList(seen, test::PickAnswer::Select, QString(), 0);
      test::click(peButton(w, "cmdVendID"));
      QCOMPARE(seen.caption, QStringLiteral("Doctors"));
      QCOMPARE(seen.lines.size(), 7);
      QCOMPARE(seen.lines.first(), QStringLiteral("BAUTISTA, CRISTINA LOPEZ|DR-0102"));
      QCOMPARE(peBox(w, "txtDoctorID")->text(), QStringLiteral("DR-0102"));
      QCOMPARE(peBox(w, "txtDoctor")->text(), QStringLiteral("Dr. BAUTISTA, CRISTINA LOPEZ"));

      peTypeReceipt(w, 1, {"O'HARA CO.", "OR-1", "03/10/2026", "DELA CRUZ, ANA", "1000", "100", "150"});
      QCOMPARE(peGrid(w)->GetText(1, PEW::colNet), QStringLiteral("750.00"));
      peTypeReceipt(w, 2, {QString(), "OR-2", QString(), "REYES, BEN", "500", "450", "50"});
      QCOMPARE(peGrid(w)->GetText(2, PEW::colNet), QStringLiteral("0.00"));
      f.prompts.answer(forms::vbOK);
      test::click(peButton(w, "cmdOption0"));
      QCOMPARE(f.prompts.messages().last(), QStringLiteral("Invalid date!"));
      QCOMPARE(peGrid(w)->Row() * 100 + peGrid(w)->Col(), 2 * 100 + PEW::colORDate);
      test::typeGridCell(peGrid(w), 2, PEW::colORDate, QStringLiteral("3/11/2026"));
      QCOMPARE(peGrid(w)->GetText(2, PEW::colORDate), QStringLiteral("03/11/2026"));
      f.prompts.answer(forms::vbOK);
      test::click(peButton(w, "cmdOption0"));
      QVERIFY2(f.prompts.messages().last().startsWith(QStringLiteral("PF Voucher has been saved.\nVoucher No. ")),
               qPrintable(f.prompts.messages().last()));
      number = peSavedNumber(f.prompts.messages().last());
      QCOMPARE(peBox(w, "txtVoucherNum")->text(), QString());
      QCOMPARE(peGrid(w)->Rows(), qint16(2));

      test::typeVoucherNumber(w, number);
      QCOMPARE(peBox(w, "txtDoctorID")->text(), QStringLiteral("DR-0102"));
      QCOMPARE(peGrid(w)->Rows(), qint16(4));  // the header, two receipts, one empty row
      QCOMPARE(peGrid(w)->GetText(2, PEW::colORNo) + u'|' + peGrid(w)->GetText(2, PEW::colTax),
               QStringLiteral("OR-2|50.00"));
      test::typeGridCell(peGrid(w), 1, PEW::colAmount, QStringLiteral("2000"));
      QCOMPARE(peGrid(w)->GetText(1, PEW::colNet), QStringLiteral("1,750.00"));
      f.prompts.answer(forms::vbOK);
      test::click(peButton(w, "cmdOption0"));
      QCOMPARE(peSavedNumber(f.prompts.messages().last()), number);
    });
    QCOMPARE(f.rows(QStringLiteral("SELECT VendorID, Particular, Amount AS A_m FROM AP WHERE Voucher = ?"), {number}),
             QStringLiteral("D0002|PROFESSIONAL FEES|1750.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptNum, Amount AS A_m, DrShare AS S_m, Tax AS T_m FROM PFVoucherDetails "
                                   "WHERE PFVoucher = ? ORDER BY RowNo"),
                    {number}),
             QStringLiteral("OR-1|2000.00|100.00|150.00\nOR-2|500.00|450.00|50.00"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // With printed voucher numbers: the number the save shows calls the
  // voucher up; a number not on file saved as a new voucher takes the next
  // number, named by the save; the receipt of a voucher typed again on a
  // new one is refused, naming the voucher, and nothing is saved.
  void printedNumbers() {
    EntryWindowFixture f;
    f.c().Call(QStringLiteral("sp_Update_Parameters"), {QStringLiteral("UsePrintVoucher"), QStringLiteral("Y"), QString()});
    const auto peVouchers = [&] { return f.rows(QStringLiteral("SELECT count(*) FROM PFVoucher WHERE VoucherType = 'PE'")); };
    const QString pesBefore = peVouchers();
    QString shown, internal;
    const auto enterReceipt = [&](QWidget* w) {
      test::typeInto(peBox(w, "txtDoctorID"), QStringLiteral("DR-0101"));
      test::pressEnter(peBox(w, "txtDoctorID"));
      peTypeReceipt(w, 1, {QString(), "OR-55001", "03/12/2026", "DELA CRUZ, ANA", "1000", "0", "100"});
      f.prompts.answer(forms::vbOK);
      test::click(peButton(w, "cmdOption0"));
    };
    f.fromMenu([&](QWidget* w) {
      f.prompts.answer(forms::vbYes);
      test::typeVoucherNumber(w, QStringLiteral("APD99-999-26"));
      QCOMPARE(f.prompts.messages().last(),
               QStringLiteral("PF Voucher is not found on file. Save it as a new voucher? It takes the next voucher "
                              "number."));
      enterReceipt(w);
      shown = peSavedNumber(f.prompts.messages().last());
      internal = f.rows(QStringLiteral("SELECT Voucher FROM AP2 WHERE PrintVoucher = ?"), {shown});
      QVERIFY2(!internal.isEmpty() && internal != shown, qPrintable(shown + u'|' + internal));

      const int asked = f.prompts.messages().size();
      test::typeVoucherNumber(w, shown);
      QCOMPARE(f.prompts.messages().size(), asked);
      QCOMPARE(peBox(w, "txtDoctorID")->text(), QStringLiteral("DR-0101"));
      QCOMPARE(peGrid(w)->GetText(1, PEW::colORNo), QStringLiteral("OR-55001"));
      f.prompts.answer(forms::vbOK);
      test::click(peButton(w, "cmdOption0"));
      QCOMPARE(peSavedNumber(f.prompts.messages().last()), shown);

      test::typeVoucherNumber(w, QStringLiteral("NEW"));
      enterReceipt(w);
      QCOMPARE(f.prompts.messages().last(),
               QStringLiteral("Receipt OR-55001 of doctor DR-0101 is already on voucher %1.").arg(shown));
      // The refused entry is still typed: the close box asks before it goes.
      f.prompts.answer(forms::vbYes);
    });
    QCOMPARE(peVouchers(), QString::number(pesBefore.toInt() + 1));
    f.c().Call(QStringLiteral("sp_Update_Parameters"), {QStringLiteral("UsePrintVoucher"), QStringLiteral("N"), QString()});
    app::Parameters().LoadParameters();
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A number not on file: No keeps the focus there, Yes accepts it; a
  // voucher of another kind refused; no doctor refused; Ignore answered No
  // keeps the entry, Yes clears it.
  void numbersDoctorsAndIgnore() {
    EntryWindowFixture f;
    f.fromMenu([&](QWidget* w) {
      f.prompts.answer(forms::vbNo);
      test::typeVoucherNumber(w, QStringLiteral("2026039999"));
      QCOMPARE(f.prompts.messages().last(),
               QStringLiteral("PF Voucher is not found on file. Save it as a new voucher? It takes the next voucher "
                              "number."));
      QVERIFY(peBox(w, "txtVoucherNum")->hasFocus());
      f.prompts.answer(forms::vbOK);
      peBox(w, "txtVoucherNum")->clear();
      test::typeVoucherNumber(w, QStringLiteral("2026030004"));
      QCOMPARE(f.prompts.messages().last(),
               QStringLiteral("Voucher 2026030004 is not a hand-entered professional-fee voucher."));
      peBox(w, "txtVoucherNum")->clear();
      test::typeVoucherNumber(w, QStringLiteral("NEW"));
      peTypeReceipt(w, 1, {QString(), "OR-9", "03/12/2026", "X", "100"});
      f.prompts.answer(forms::vbOK);
      test::click(peButton(w, "cmdOption0"));
      QCOMPARE(f.prompts.messages().last(), QStringLiteral("Please select the doctor."));
      f.prompts.answer(forms::vbNo);
      test::click(peButton(w, "cmdOption1"));
      QCOMPARE(peGrid(w)->GetText(1, PEW::colORNo), QStringLiteral("OR-9"));
      f.prompts.answer(forms::vbYes);
      test::click(peButton(w, "cmdOption1"));
      QCOMPARE(peGrid(w)->GetText(1, PEW::colORNo), QString());
      QCOMPARE(peBox(w, "txtVoucherNum")->text(), QString());
    });
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A hand-entered receipt's Amount typed "5O00" and its W/Tax "45O" (letter
  // O): each stays as typed, framed red, and Enter refuses it naming the
  // column, the cell keeping the typed text and the focus (never 500.00 or
  // 45.00); put right, the tax is 450.00 and the net 4,050.00. Esc with the
  // receipt typed asks as "&Close" does: No keeps the entry and the window,
  // Yes closes it.
  void typedAmountsAndEsc() {
    EntryWindowFixture f;
    QStringList seen;
    bool closedByEsc = false;
    f.fromMenu([&](QWidget* w) {
      test::typeVoucherNumber(w, QStringLiteral("NEW"));
      peTypeReceipt(w, 1, {"O'HARA CO.", "OR-7", "03/10/2026", "DELA CRUZ, ANA", "4500"});
      ui::ctlGrid* g = peGrid(w);
      auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
      for (const auto& [col, typed, right] : {std::tuple{PEW::colAmount, "5O00", "4500"}, std::tuple{PEW::colTax, "45O", "450"}}) {
        g->Row(1);
        g->Col(col);
        g->ShowEntry();
        const QString before = g->GetText(1, col);
        entry->selectAll();
        f.prompts.answer(forms::vbOK);
        QTest::keyClicks(entry, QString::fromLatin1(typed));
        seen << (ui::keyRefused(entry) ? "marked" : "not marked");
        QTest::keyClick(entry, Qt::Key_Return);
        seen << (entry->hasFocus() ? entry->text() : QStringLiteral("(left)"))
             << (g->GetText(1, col) == before ? "kept" : g->GetText(1, col));
        entry->selectAll();
        QTest::keyClicks(entry, QString::fromLatin1(right));
        QTest::keyClick(entry, Qt::Key_Return);
      }
      seen << g->GetText(1, PEW::colTax) << g->GetText(1, PEW::colNet);
      const QPointer<QWidget> window(w);
      f.prompts.answer(forms::vbNo);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QApplication::processEvents();
      seen << (window && window->isVisible() ? "open" : "closed") << g->GetText(1, PEW::colORNo);
      f.prompts.answer(forms::vbYes);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QApplication::processEvents();
      closedByEsc = !window || !window->isVisible();
    });
    QCOMPARE(seen, (QStringList{"marked", "5O00", "kept", "marked", "45O", "kept", "450.00", "4,050.00", "open",
                                "OR-7"}));
    QVERIFY(closedByEsc);
    QCOMPARE(f.prompts.messages(),
             (QStringList{"Amount: 5O00 is not a number.", "W/Tax: 45O is not a number.",
                          "Changes will be ignored! Do you wish to proceed?",
                          "Changes will be ignored! Do you wish to proceed?"}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestPFEntryWindow)
#include "tst_pfEntryWindow.moc"
