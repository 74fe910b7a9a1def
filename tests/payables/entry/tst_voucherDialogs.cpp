/*
 * Drives the voucher reference, advances and credits dialogs through their real widgets and
 * compares what they show and hand back. The opening calls block until the dialog closes, so a
 * test seeds its VoucherFixture, queues the prompt answers, gives test::whenModal a script and
 * then makes the call. The script runs inside that call, works the widgets and copies texts and
 * flags into locals captured by reference. The comparisons follow once the call has returned, on
 * those locals and on the caller's values.
 */
#include <QtTest>
#include <QtWidgets>

#include "PickListDriver.h"
#include "TestMain.h"
#include "VoucherFixture.h"
#include "platform/runtime/DateText.h"
#include "payables/entry/AdvancesHook.h"
#include "payables/entry/Register.h"
#include "app/FormOpeners.h"
#include "payables/clsVoucher.h"
#include "payables/entry/frmApplyCreditsList.h"
#include "payables/entry/frmSearchAdvances.h"

using namespace orv;
using payables::frmSearchAdvances;
using test::money;
using test::Seen;
using test::VoucherFixture;

namespace {

const QDate kDialogDay(2026, 2, 2);

// findChild searches the widget tree by object name and gives null when the name or the class does
// not match. The callers use the result at once, so these names must stay equal to the forms'
// object names.
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
QRadioButton* option(QWidget* w, const char* name) { return w->findChild<QRadioButton*>(QString::fromLatin1(name)); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

// What the reference dialog showed: the option selected (and whether it
// could be chosen), the voucher, payee code and name boxes.
QString shown(QWidget* w) {
  QString opt;
  for (const char* o : {"optThis", "optNone", "optSearch"})
    if (option(w, o)->isChecked()) opt = QString::fromLatin1(o) + (option(w, o)->isEnabled() ? "" : " (disabled)");
  return QStringList{opt, box(w, "txtVoucher")->text(), box(w, "txtVendorID")->text(), box(w, "txtPayee")->text()}.join(u'|');
}

// The advances grid: mark, CV shown, balance, applied, per line.
QStringList advanceLines(QWidget* w) {
  auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdDispWindow"));
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) {
    // item() is null for a cell that was never filled; it reads as empty text, which lets the
    // blank row of an empty list come out as "|||".
    auto cell = [&](int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
    out << QStringList{cell(frmSearchAdvances::colMark).isEmpty() ? "" : "X", cell(frmSearchAdvances::colDisplayCVNo),
                       cell(frmSearchAdvances::colBalance), cell(frmSearchAdvances::colApplied)}
               .join(u'|');
  }
  return out;
}

// Clicks as a user would, so that the grid's own click handling runs. Scrolling comes first
// because visualRect gives viewport coordinates, and a row out of view would have its centre
// outside the area that takes the click.
void clickCell(QWidget* w, int row, int column) {
  auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdDispWindow"));
  grid->scrollToItem(grid->item(row, column));
  const QRect r = grid->visualRect(grid->model()->index(row, column));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

QString total(QWidget* w) { return box(w, "txtAmount")->text(); }

// S0002's advances: TK1 10,000 (TV-0001) with 3,000 applied by TB1 and
// 1,000 by TA1; TK8 1,000.1350.
void addAdvances(VoucherFixture& f) {
  f.ap("TA1", "S0002", "5000", kDialogDay, "P-77");
  f.ap("TB1", "S0002", "3000", kDialogDay);
  f.cv("TK1", "S0002", "10000", kDialogDay, "1040", "TV-0001");
  f.cv("TK8", "S0002", "1000.135", kDialogDay.addDays(2), "1040");
  // For TA1 the balance of TK1 is 10,000 - 3,000 = 7,000: what TB1 took is deducted, while TA1's
  // own 1,000 stays out of the sum and appears as the applied amount.
  f.advance("TK1", "TB1", 1, "3000");
  f.advance("TK1", "TA1", 1, "1000");
}

// Amount.toString() is plain text without grouping or trailing zeros, so the 1,000.1350 of the
// grid becomes 1000.135 here. An empty list gives an empty string.
QString describe(const QList<app::clsDocumentAmount>& list) {
  QStringList out;
  for (const auto& a : list) out << a.CVNo + u'|' + a.DisplayCVNo + u'|' + a.Amount.toString();
  return out.join(u';');
}

}  // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of the _data
// slot with the same name. The class stands in a .cpp file, so the moc include at the end is
// needed for Q_OBJECT to link.
class TestVoucherDialogs : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void referenceDialogOpens_data();
  void referenceDialogOpens();
  void referenceVoucherLookUp();
  void advancesListAndMarks();
  void changeAmount_data();
  void changeAmount();
  void advancesOkAndClose();
  void creditsList();
};

// The expected text is that of shown(), with "|refused" added where OK must leave the dialog open.
// The voucher TA1 is passed in each row, yet appears just for the search option: THIS shows the
// payee alone and NONE clears both.
void TestVoucherDialogs::referenceDialogOpens_data() {
  QTest::addColumn<QString>("client");
  QTest::addColumn<QString>("option");
  QTest::addColumn<QString>("vendor");
  QTest::addColumn<QString>("expected");
  const QString luzon = QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC.");
  QTest::newRow("THIS, other client") << "SRGH" << "THIS" << "S0001" << "optThis (disabled)||S0001|" + luzon;
  QTest::newRow("THIS, GUD") << "GUD" << "THIS" << "S0001" << "optThis||S0001|" + luzon;
  // The payee box has the focus: OK first checks the unknown code.
  QTest::newRow("THIS, unknown payee") << "GUD" << "THIS" << "ZZ9" << "optThis||ZZ9|Vendor ID not found!|refused";
  QTest::newRow("NONE") << "SRGH" << "NONE" << "S0001" << "optNone|||";
  QTest::newRow("empty option") << "SRGH" << "" << "S0001" << "optSearch|TA1|S0001|" + luzon;
  QTest::newRow("other option") << "SRGH" << "XYZ" << "S0001" << "optSearch|TA1|S0001|" + luzon;
}

// What each option shows; OK hands the option back as shown, a disabled
// "THIS" included.
void TestVoucherDialogs::referenceDialogOpens() {
  QFETCH(QString, client);
  QFETCH(QString, option);
  QFETCH(QString, vendor);
  QFETCH(QString, expected);
  VoucherFixture f;
  // A global that decides whether optThis can be chosen; it is set before the dialog opens and
  // emptied again afterwards for the next row.
  app::Client = client;
  const bool refused = expected.endsWith(QLatin1String("|refused"));
  // The message appears while the script is clicking OK, so its answer has to be queued before the
  // dialog opens.
  if (refused) f.prompts.answer(forms::vbOK);
  payables::clsVoucher v;
  QString seen, title;
  test::whenModal([&](QWidget* w) {
    seen = shown(w);
    title = w->findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
    test::click(button(w, "cmdOk"));
    if (refused) {
      // The suffix is added from what the window did, so a dialog that closed in spite of the
      // unknown code fails the comparison with the expected text.
      seen += w->isVisible() ? QStringLiteral("|refused") : QString();
      // OK kept the dialog open, so the script has to cancel it; otherwise InputVoucherInfo would
      // not return.
      test::click(button(w, "cmdCancel"));
    }
  });
  QCOMPARE(v.InputVoucherInfo(QStringLiteral("TA1"), vendor, QStringLiteral("REFERENCE OF LINE 2"), option), !refused);
  QCOMPARE(seen, expected);
  app::Client.clear();
  if (refused) {
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Item does not exists: no payee has the code ZZ9.")});
    QCOMPARE(v.VoucherOption(), QString());
    return;
  }
  QCOMPARE(title, QStringLiteral("Reference Of Line 2"));
  // THIS and NONE come back as given; the empty option and XYZ both come back as SEARCH.
  const QString back = option == QLatin1String("THIS") || option == QLatin1String("NONE") ? option : QStringLiteral("SEARCH");
  QCOMPARE(v.VoucherOption(), back);
}

// The voucher box is looked up trimmed and bound; OK hands it back as typed.
// A number not on file keeps the user in the box; Cancel keeps the caller's
// values.
void TestVoucherDialogs::referenceVoucherLookUp() {
  VoucherFixture f;
  f.ap("TA1", "S0001", "100", kDialogDay);
  f.ap("O'B1", "S0002", "100", kDialogDay);
  payables::clsVoucher v;
  QString afterLookUp, afterMissing, afterQuote;
  bool stayed = false;
  f.prompts.answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    // S0002 is typed first so that the S0001 read after the look-up can have come from voucher TA1
    // alone.
    test::typeInto(box(w, "txtVendorID"), QStringLiteral("S0002"));
    test::typeInto(box(w, "txtVoucher"), QStringLiteral(" ta1 "));
    test::pressEnter(box(w, "txtVoucher"));  // to the payee box: the voucher fills it
    QCoreApplication::processEvents();
    afterLookUp = shown(w);
    test::typeInto(box(w, "txtVoucher"), QStringLiteral("x' OR '1'='1"));
    test::click(button(w, "cmdOk"));
    stayed = box(w, "txtVoucher")->hasFocus() && w->isVisible();
    afterMissing = shown(w);
    // A single quote and a trailing blank in one number: it is matched as O'B1, which brings in
    // S0002, and is handed back with the blank.
    test::typeInto(box(w, "txtVoucher"), QStringLiteral("o'b1 "));
    test::click(button(w, "cmdOk"));
  });
  QVERIFY(v.InputVoucherInfo(QStringLiteral("TA0"), QStringLiteral("S0001"), QStringLiteral("x"), QStringLiteral("SEARCH")));
  QCOMPARE(afterLookUp, QStringLiteral("optSearch| ta1 |S0001|LUZON PHARMA DISTRIBUTORS, INC."));
  QVERIFY(stayed);
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Voucher not on file.")});
  QCOMPARE(v.Voucher(), QStringLiteral("o'b1 "));
  QCOMPARE(v.VendorID(), QStringLiteral("S0002"));
  ORV_VERIFY_PROMPTS(f.prompts);

  // Cancel after changes: the earlier answer stands.
  test::whenModal([&](QWidget* w) {
    // Both the number and the option are changed, so the checks below would notice if either got
    // through. The TA0 passed by the caller is not stored in v either.
    test::typeInto(box(w, "txtVoucher"), QStringLiteral("TA1"));
    option(w, "optNone")->setChecked(true);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QVERIFY(!v.InputVoucherInfo(QStringLiteral("TA0"), QStringLiteral("S0001"), QStringLiteral("x"), QStringLiteral("SEARCH")));
  QCOMPARE(v.Voucher(), QStringLiteral("o'b1 "));
  QCOMPARE(v.VoucherOption(), QStringLiteral("SEARCH"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The registered hook opens the dialog: the voucher's own advance comes
// marked, the balance is shown, the blank row of an empty list cannot be
// marked, and the total counts marked rows only.
void TestVoucherDialogs::advancesListAndMarks() {
  VoucherFixture f;
  addAdvances(f);
  subsystems::register_payables_entry();
  QVERIFY(payables::advancesDialogHook);
  // An earlier choice, put there to show that OK replaces the list and does not append to it.
  QList<app::clsDocumentAmount> chosen{{QStringLiteral("OLD"), QStringLiteral("OLD"), money("1")}};
  QStringList lines, afterMark, afterUnmark;
  QString caption, payee, total0, total1, total2;
  test::whenModal([&](QWidget* w) {
    caption = w->windowTitle();
    payee = w->findChild<QLabel*>(QStringLiteral("lblSupplier"))->text();
    lines = advanceLines(w);
    total0 = total(w);
    clickCell(w, 1, frmSearchAdvances::colMark);  // TK8: its whole balance, exactly
    afterMark = advanceLines(w);
    total1 = total(w);
    clickCell(w, 0, frmSearchAdvances::colMark);  // TK1 unmarked
    afterUnmark = advanceLines(w);
    total2 = total(w);
    test::click(button(w, "cmdSelect"));
  });
  QVERIFY(payables::advancesDialogHook(QStringLiteral("S0002"), QStringLiteral("LUZON"), QStringLiteral("P-77"), chosen));
  QCOMPARE(caption, QStringLiteral("Advances"));
  QCOMPARE(payee, QStringLiteral("LUZON"));
  QCOMPARE(lines, (QStringList{"X|TV-0001|7,000.00|1,000.00", "|TK8|1,000.1350|"}));
  QCOMPARE(total0, QStringLiteral("1,000.00"));
  QCOMPARE(afterMark, (QStringList{"X|TV-0001|7,000.00|1,000.00", "X|TK8|1,000.1350|1,000.1350"}));
  QCOMPARE(total1, QStringLiteral("2,000.1350"));
  QCOMPARE(afterUnmark, (QStringList{"|TV-0001|7,000.00|", "X|TK8|1,000.1350|1,000.1350"}));
  QCOMPARE(total2, QStringLiteral("1,000.1350"));
  QCOMPARE(describe(chosen), QStringLiteral("TK8|TK8|1000.135"));

  // Another payee's voucher: one blank line, which cannot be marked.
  QStringList blank;
  test::whenModal([&](QWidget* w) {
    clickCell(w, 0, frmSearchAdvances::colMark);
    blank = advanceLines(w);
    test::click(button(w, "cmdSelect"));
  });
  // OK with nothing marked is still an answer: the hook returns true and the TK8 left from the
  // first showing is removed.
  QVERIFY(payables::advancesDialogHook(QStringLiteral("S0003"), QStringLiteral("X"), QString(), chosen));
  QCOMPARE(blank, QStringList{"|||"});
  QVERIFY(chosen.isEmpty());
}

// Text that is no number is treated like Cancel, without a message; a number out of range brings a
// message and leaves the 1,000.00 applied before.
void TestVoucherDialogs::changeAmount_data() {
  QTest::addColumn<QString>("answer");  // "<cancel>" for Cancel
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("applied");  // TK1's applied amount afterwards
  const QString positive = QStringLiteral("Amount to apply must be more than zero, with at most four decimals.");
  QTest::newRow("abc") << "abc" << "" << "1,000.00";
  QTest::newRow("Cancel") << "<cancel>" << "" << "1,000.00";
  QTest::newRow("0") << "0" << positive << "1,000.00";
  QTest::newRow("-1") << "-1" << positive << "1,000.00";
  QTest::newRow("five decimals") << "12.34567" << positive << "1,000.00";
  QTest::newRow("the balance") << "7,000" << "" << "7,000.00";
  QTest::newRow("four decimals") << "12.3456" << "" << "12.3456";
  QTest::newRow("balance + 0.01") << "7000.01" << "Amount to apply must not be greater than the balance 7,000.00."
                                  << "1,000.00";
}

// "Change Amount" works on the "Applied" column only.
void TestVoucherDialogs::changeAmount() {
  QFETCH(QString, answer);
  QFETCH(QString, message);
  QFETCH(QString, applied);
  VoucherFixture f;
  addAdvances(f);
  if (answer == QLatin1String("<cancel>")) f.prompts.input(std::nullopt);
  else f.prompts.input(answer);
  if (!message.isEmpty()) f.prompts.answer(forms::vbOK);
  QList<app::clsDocumentAmount> chosen;
  bool offElsewhere = true, onApplied = false;
  QString after;
  test::whenModal([&](QWidget* w) {
    // The button follows the current column: off after a click on the number, on after a click on
    // the applied amount. The second click also makes TK1 the line to change.
    clickCell(w, 0, frmSearchAdvances::colDisplayCVNo);
    offElsewhere = !button(w, "cmdChangeAmount")->isEnabled();
    clickCell(w, 0, frmSearchAdvances::colApplied);
    onApplied = button(w, "cmdChangeAmount")->isEnabled();
    test::click(button(w, "cmdChangeAmount"));
    after = advanceLines(w).first().section(u'|', 3);
    test::click(button(w, "cmdSelect"));
  });
  QVERIFY(forms::instance<frmSearchAdvances>().ShowDialog(QStringLiteral("S0002"), QStringLiteral("L"), QStringLiteral("TA1"), chosen));
  QVERIFY(offElsewhere);
  QVERIFY(onApplied);
  QCOMPARE(after, applied);
  QStringList messages = f.prompts.messages();
  QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
  QCOMPARE(f.prompts.seen().first().text, QStringLiteral("Enter new amount:"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// OK refuses a marked amount above what is left; the close box after an
// earlier OK answers Cancel and keeps the caller's list.
void TestVoucherDialogs::advancesOkAndClose() {
  VoucherFixture f;
  addAdvances(f);
  f.advance("TK1", "TB1", 2, "6500");  // only 500 left for TA1, which applies 1,000
  f.prompts.answer(forms::vbOK);
  QList<app::clsDocumentAmount> chosen;
  auto& dlg = forms::instance<frmSearchAdvances>();
  bool stayed = false;
  test::whenModal([&](QWidget* w) {
    test::click(button(w, "cmdSelect"));
    stayed = w->isVisible();
    // Without its mark TK1 no longer stands in the way, so the second OK goes through and hands
    // back an empty list.
    clickCell(w, 0, frmSearchAdvances::colMark);
    test::click(button(w, "cmdSelect"));
  });
  QVERIFY(dlg.ShowDialog(QStringLiteral("S0002"), QStringLiteral("L"), QStringLiteral("TA1"), chosen));
  QVERIFY(stayed);
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Amount to apply must not be greater than the balance 500.00.")});
  QVERIFY(chosen.isEmpty());

  // The same form object is shown again, so the accepted answer of the first showing must be reset
  // for the close box to count as Cancel.
  chosen = {{QStringLiteral("KEEP"), QStringLiteral("KEEP"), money("2")}};
  test::whenModal([&](QWidget* w) {
    clickCell(w, 1, frmSearchAdvances::colMark);
    w->close();
  });
  QVERIFY(!dlg.ShowDialog(QStringLiteral("S0002"), QStringLiteral("L"), QStringLiteral("TA1"), chosen));
  QCOMPARE(describe(chosen), QStringLiteral("KEEP|KEEP|2"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The list shows the demo's payment on account; a double-click opens the
// relinking hook on the line's CV: a saved relinking reloads the list, one
// not saved does not; without the hook nothing happens.
void TestVoucherDialogs::creditsList() {
  VoucherFixture f;
  subsystems::register_payables_entry();
  QStringList first, afterNotSaved, afterSaved, opened;
  QString caption;
  bool saved = false;
  payables::creditRelinkHook = [&](const QString& cv) {
    opened << cv;
    // Meanwhile a relinking applies 10,000 of the payment.
    f.link("CD", cv, "X1", "10000");
    // The links pile up: the first call leaves 20,000 of the 30,000 unapplied, the second 10,000.
    // The list keeps showing 30,000 after the first, because false means nothing was saved.
    return saved;
  };
  auto lines = [](QWidget* w) {
    auto* list = w->findChild<QTableWidget*>(QStringLiteral("lvwList"));
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < list->columnCount(); ++c) cells << (list->item(r, c) ? list->item(r, c)->text() : QString());
      out << cells.join(u'|');
    }
    return out;
  };
  auto dblClick = [](QWidget* w) {
    auto* list = w->findChild<QTableWidget*>(QStringLiteral("lvwList"));
    // A real double-click makes the cell current before the signal is sent; emitting the signal
    // alone would not, so the order is kept by hand.
    list->setCurrentCell(0, payables::frmApplyCreditsList::colCheck);
    emit list->cellDoubleClicked(0, payables::frmApplyCreditsList::colCheck);
  };
  test::whenModal([&](QWidget* w) {
    caption = w->windowTitle();
    first = lines(w);
    dblClick(w);
    afterNotSaved = lines(w);
    saved = true;
    dblClick(w);
    afterSaved = lines(w);
    w->findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
  });
  app::APAcct = QStringLiteral("2010");
  QVERIFY(app::openForm(QStringLiteral("frmApplyCreditsList"), nullptr));
  QCOMPARE(caption, QString());
  const QString date = dates::shownDate(test::TestDatabase::demoDate().addDays(-10));
  QCOMPARE(first, QStringList{"1|CD|000003|104503|" + date + "|Payment on account|30,000.00|"});
  QCOMPARE(afterNotSaved, first);
  QCOMPARE(afterSaved, QStringList{"1|CD|000003|104503|" + date + "|Payment on account|10,000.00|"});
  QCOMPARE(opened, (QStringList{"000003", "000003"}));
  // The hook holds references to this function's locals, so it is set back to null before they go
  // out of scope.
  payables::creditRelinkHook = nullptr;
}

ORV_TEST_CLASS(TestVoucherDialogs)
#include "tst_voucherDialogs.moc"
