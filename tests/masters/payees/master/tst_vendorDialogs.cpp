/*
 * Drives the VAT window, the withholding tax and one-payee report dialogs and the ATC look-up
 * through their widgets, and compares what they show, save and print. A modal window holds up the
 * code that opens it, so a test first registers a handler for the window and queues the answers to
 * the prompts, and then makes the call or click that brings them up. The forms are shared
 * instances and some options are global variables, so a test sets the ones it depends on before it
 * opens a dialog. VendorDialogsFixture supplies the database, the report layouts and a temporary
 * documents folder.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "FormDriver.h"
#include "LookupTestSupport.h"
#include "MainWindowSupport.h"
#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VendorFixture.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "masters/payees/master/clsATC.h"
#include "masters/payees/master/frmRepVend.h"
#include "masters/payees/master/frmSelectWTPeriod.h"
#include "masters/payees/master/frmVATReport.h"
#include "ui/modReports.h"

using namespace orv;
using masters::frmVATReport;
using test::click;
using test::ScriptedPrompts;

namespace {

// Gives the file's bytes with their CR LF, as needed for a comparison with a file on disk;
// shownGolden converts them for the text boxes. A file that can't be opened gives an empty array.
QByteArray dialogGolden(const QString& name) {
  QFile f(QStringLiteral(ORV_GOLDEN_DIR "/") + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The dialogGolden file as the window's text box shows it (a line break for CR LF).
QByteArray shownGolden(const QString& name) { return dialogGolden(name).replace("\r\n", "\n"); }

// What a report print showed: its file, caption and values by position.
struct Shown {
  // Set through the pointer handed to whenViewerShown. It stays false when no viewer came, which
  // tells that case from a report without values.
  bool shown = false;
  QString file, caption;
  QVariantList values;
};
// Has to be called before the click that prints. The handler keeps a reference to s, so s must
// still exist when the viewer appears.
void expectViewer(Shown& s) {
  test::whenViewerShown(
      [&s](QDialog& v) {
        s.caption = v.windowTitle();
        reports::Report* r = ui::CurrentReport();
        // The folder is cut off because the layouts lie in a temporary directory whose path
        // differs from run to run.
        s.file = QFileInfo(r->file()).fileName();
        // The values are copied while the viewer is open, as the fixture's destructor later
        // releases the current report.
        for (int i = 0; i < r->parameterCount(); ++i) s.values << r->parameterValue(i);
      },
      &s.shown);
}

// The fixture documents, the hospital's registration, the shipped layouts
// in a report folder and a documents folder of its own.
struct VendorDialogsFixture {
  // Members are destroyed in reverse order, so the prompt scope ends before the prompts it refers
  // to, and the database goes last.
  test::TestDatabase db;
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  QTemporaryDir dir;
  VendorDialogsFixture() {
    db::setDBConnection(&db.conn());
    test::seedVendorDocuments(db.conn());
    test::seedRegistration(db.conn());
    // The layouts go into Reports under the temporary folder, and that same folder becomes the
    // report context's application folder just below.
    test::copyLayouts(QStringLiteral(ORV_REPORTS_DIR), dir.filePath(QStringLiteral("Reports")));
    ui::ReportContext c;
    c.applicationFolder = dir.path();
    c.client = QStringLiteral("TEST");
    ui::setReportContext(c);
    // Company and address are globals that come back as values of the printed reports, where the
    // tests compare them.
    app::Company = QStringLiteral("St. Raphael General Hospital");
    app::Address1 = QStringLiteral("Manila");
    // The VAT form is a shared instance, so the new temporary folder and the employee are set
    // again for each fixture.
    auto& vat = forms::instance<frmVATReport>();
    vat.setBaseFolder(dir.filePath(QStringLiteral("Documents")));
    vat.setEmployeeCode(QStringLiteral("E0002"));
  }
  // Report, context and connection are let go here, while the database and the folder still exist;
  // the members are destroyed after this body has run.
  ~VendorDialogsFixture() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
    db::setDBConnection(nullptr);
  }
  // An empty name gives the BIR folder itself, which the tests use to see whether it was created.
  QString birFile(const QString& name) const { return dir.filePath(QStringLiteral("Documents/BIR/") + name); }
};

// Opens the VAT window for January 2024 (or a quarter) and runs `act` in it.
bool openVAT(const QString& range, const std::function<void(QWidget*)>& act, bool cancel = false) {
  // Both handlers are registered before Open, since Open does not return until the windows are
  // done.
  auto& vat = forms::instance<frmVATReport>();
  vat.ReportRange(range);
  // The month is set for a quarter too. There the period comes from the question box instead,
  // where the first handler types 2024 and picks the first quarter.
  vat.Period(QStringLiteral("202401"));
  test::whenModal([range, cancel](QWidget* w) {
    if (range == QStringLiteral("QUARTER")) {
      test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2024"));
      test::find<QRadioButton>(w, QStringLiteral("optQuarter(0)"))->setChecked(true);
    }
    click(test::find<QPushButton>(w, cancel ? QStringLiteral("cmdOption(1)") : QStringLiteral("cmdOption(0)")));
  });
  // The second handler waits for the VAT window by name, so the question box doesn't trigger it.
  // After a cancel no such window comes, so none is registered, and act may be empty.
  if (!cancel) test::whenModalNamed(QStringLiteral("frmVATReport"), [act](QWidget* w) {
    const QPointer<QWidget> alive(w);  // what it presses may close and delete it
    act(w);
    // If act left the window open it is closed here; otherwise the modal call would go on waiting.
    if (alive && w->isVisible()) w->close();
  });
  return vat.Open();
}

QPushButton* button(QWidget* w, const char* name) { return test::find<QPushButton>(w, QString::fromLatin1(name)); }
// The text box returns plain line feeds, so compare this with shownGolden and not with
// dialogGolden.
QString text(QWidget* w, const char* name) { return test::find<QPlainTextEdit>(w, QString::fromLatin1(name))->toPlainText(); }

const QString kProblems = QStringLiteral(
    "There are problems encountered while processing the report. Do you still want to continue to save the report to disk?");
const QString kOverwrite = QStringLiteral("A file has already been created for this report. Overwrite the existing file?");

}  // namespace

class VendorDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void vatCancelledQuestionOpensNothing();
  void vatMonthSavedAsTheFile();
  void vatQuarterAndItsReports();
  void vatSaveRefusals();
  void vatWithoutRows();
  void withholdingRateChoosesTheLayout();
  void payablesOfOnePayee();
  void atcPicksActiveCodesOnly();
};

void VendorDialogsTest::vatCancelledQuestionOpensNothing() {
  VendorDialogsFixture f;
  QVERIFY(!openVAT(QStringLiteral("MONTH"), {}, true));
  QVERIFY(!forms::instance<frmVATReport>().IsLoaded());
  // The question comes before the preparation: after a cancel, no purchases have been written to
  // the table.
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM tbVATPurchases")).toInt(), 0);
  QVERIFY(!openVAT(QStringLiteral("QUARTER"), {}, true));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The data file proposed in BIR under the documents folder, written whole
// as Latin-1; Cancel writes nothing; an existing file is replaced only on Yes.
void VendorDialogsTest::vatMonthSavedAsTheFile() {
  // Clicks Save to Disk five times in one window. The month has a problem TIN, so the first prompt
  // of each click is the question kProblems, and the answers are queued in the order the prompts
  // appear.
  VendorDialogsFixture f;
  // Nine TIN digits, the letter P, then month and year: 000123456, P, 01 and 2024.
  const QString file = f.birFile(QStringLiteral("000123456P012024.DAT"));
  QVERIFY(openVAT(QStringLiteral("MONTH"), [&](QWidget* w) {
    QCOMPARE(text(w, "txtData").toLatin1(), shownGolden(QStringLiteral("month-202401.DAT")));
    QCOMPARE(text(w, "txtProblem"), QString::fromUtf8("TIN of \"JOSÉ PEPE DELA PEÑA  CO\" has greater than 9 digits."));
    // Yes goes on despite the problems, and the empty path stands for Cancel in the Save As box.
    f.prompts.answer(forms::vbYes).saveAs(QString());  // Cancel in the Save As box
    click(button(w, "cmdDownload"));
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(f.prompts.seen().last().defaultValue, file);
    // The BIR folder exists although the save was cancelled, so it is made before the Save As box
    // opens.
    QVERIFY(QFileInfo(f.birFile(QString())).isDir());
    // The file doesn't exist yet, so no overwrite question comes: Yes, the path, and OK for the
    // closing message.
    f.prompts.answer(forms::vbYes).saveAs(file).answer(forms::vbOK);
    click(button(w, "cmdDownload"));
    QCOMPARE(f.prompts.messages().last(), QStringLiteral("The report has been saved to ") + QDir::toNativeSeparators(file) + u'.');
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The bytes on disk are compared with the golden file itself, including its CR LF line ends.
    QCOMPARE(written.readAll(), dialogGolden(QStringLiteral("month-202401.DAT")));
    written.close();
    // The saved file is replaced with a short text, so that a refused overwrite can be told from
    // one that wrote the same content again.
    QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("old");
    written.close();
    f.prompts.answer(forms::vbYes).saveAs(file).answer(forms::vbNo);
    click(button(w, "cmdDownload"));
    QCOMPARE(f.prompts.messages().last(), kOverwrite);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("old"));
    written.close();
    // No to the problems question ends the save before the Save As box, so one answer is enough.
    f.prompts.answer(forms::vbNo);
    click(button(w, "cmdDownload"));
    QCOMPARE(f.prompts.messages().last(), kProblems);
    // The full sequence: continue despite the problems, choose the path, agree to overwrite,
    // confirm the closing message.
    f.prompts.answer(forms::vbYes).saveAs(file).answer(forms::vbYes).answer(forms::vbOK);
    click(button(w, "cmdDownload"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), dialogGolden(QStringLiteral("month-202401.DAT")));
  }));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void VendorDialogsTest::vatQuarterAndItsReports() {
  VendorDialogsFixture f;
  Shown summary, details;
  QVERIFY(openVAT(QStringLiteral("QUARTER"), [&](QWidget* w) {
    QCOMPARE(text(w, "txtData").toLatin1(), shownGolden(QStringLiteral("quarter-2024Q1.DAT")));
    QCOMPARE(text(w, "txtProblem").split(u'\n').size(), 3);
    // A handler serves one viewer, so it is registered anew before each of the two print buttons.
    expectViewer(summary);
    click(button(w, "cmdPrint"));
    expectViewer(details);
    click(button(w, "cmdPrintDetails"));
  }));
  // Both reports get the same four values in this order: employee, company, address and the period
  // as words. They differ in the layout file.
  const QVariantList values{QStringLiteral("E0002"), QStringLiteral("St. Raphael General Hospital"), QStringLiteral("Manila"),
                            QStringLiteral("For Quarter Ending 03/31/2024")};
  QVERIFY(summary.shown && details.shown);
  QCOMPARE(summary.file, QStringLiteral("ReportVAT.rpt"));
  QCOMPARE(details.file, QStringLiteral("ReportVAT_PALQU.rpt"));
  QCOMPARE(summary.caption, QStringLiteral("VAT Report"));
  QCOMPARE(summary.values, values);
  QCOMPARE(details.values, values);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Without a registration, with a short TIN or an RDO code that is not
// letters and digits, Save to Disk says what to fix and writes nothing.
void VendorDialogsTest::vatSaveRefusals() {
  VendorDialogsFixture f;
  const struct {
    const char* tin;
    const char* rdo;
    bool registered;
    const char* message;
  } cases[] = {
      {"", "", false, "The hospital's BIR registration is missing. Enter it in Program Settings first."},
      {"123-456-78", "039", true, "The hospital's TIN has fewer than nine digits. Correct it in Program Settings first."},
      {"123-456-789", "03-9", true, "The RDO code may hold only letters and digits. Correct it in Program Settings first."},
  };
  for (const auto& k : cases) {
    // The first case deletes the row the fixture seeded; the other two store a registration with
    // the TIN and RDO code under test.
    if (k.registered) test::seedRegistration(f.db.conn(), QString::fromLatin1(k.tin), QString::fromLatin1(k.rdo));
    else f.db->Execute(QStringLiteral("DELETE FROM tbBIRRegistration"));
    QVERIFY(openVAT(QStringLiteral("MONTH"), [&](QWidget* w) {
      // A single OK is queued although January has a problem TIN: the refusal comes before the
      // question about problems.
      f.prompts.answer(forms::vbOK);
      click(button(w, "cmdDownload"));
    }));
    QCOMPARE(f.prompts.messages().last(), QString::fromLatin1(k.message));
  }
  // Not even the BIR folder has been made, so the registration is checked before anything touches
  // the disk.
  QVERIFY(!QFileInfo::exists(f.birFile(QString())));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// June 2024 has no documents. The window still opens and Open returns true, but there is no text
// and nothing to save.
void VendorDialogsTest::vatWithoutRows() {
  VendorDialogsFixture f;
  auto& vat = forms::instance<frmVATReport>();
  vat.ReportRange(QStringLiteral("MONTH"));
  // The period is set here instead of through openVAT, which fixes the month at January.
  vat.Period(QStringLiteral("202406"));
  test::whenModal([](QWidget* w) { click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)"))); });
  test::whenModalNamed(QStringLiteral("frmVATReport"), [](QWidget* w) {
    QVERIFY(!button(w, "cmdDownload")->isEnabled());
    QCOMPARE(text(w, "txtData"), QString());
    w->close();
  });
  QVERIFY(vat.Open());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The rate's value picks the layout and the caption; the dialog passes the
// month and the rate as shown, and stays open.
void VendorDialogsTest::withholdingRateChoosesTheLayout() {
  VendorDialogsFixture f;
  // The rate is compared as a number, so "1.00" gives the same layout as "1". A rate without a
  // layout of its own, such as 5, and an empty one fall back to the general report.
  const struct {
    const char* rate;
    const char* file;
    const char* caption;
  } cases[] = {
      {"1", "APWTaxPur.rpt", "Withholding Tax (Purchases)"},
      {"1.00", "APWTaxPur.rpt", "Withholding Tax (Purchases)"},
      {"2", "APWTaxSer.rpt", "Withholding Tax (Services)"},
      {"10", "APWTaxTen.rpt", "Withholding Tax (Prof. Fee / Honorarium)"},
      {"15", "APWTaxFif.rpt", "Withholding Tax (Prof. Fee)"},
      {"5", "APWTaxRep.rpt", "Withholding Tax"},
      {"", "APWTaxRep.rpt", "Withholding Tax"},
  };
  for (const auto& k : cases) {
    const auto l = masters::frmSelectWTPeriod::layoutOf(QString::fromLatin1(k.rate));
    QCOMPARE(l.file, QString::fromLatin1(k.file));
    QCOMPARE(l.caption, QString::fromLatin1(k.caption));
  }
  // The shipped rates are replaced with four codes of which two share the rate 1, so the box has
  // to show three distinct rates.
  f.db->Execute(QStringLiteral("DELETE FROM WTAXCODE"));
  f.db->Execute(QStringLiteral("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent) VALUES ('A', 'a', ?), ('B', 'b', ?),"
                               " ('C', 'c', ?), ('D', 'd', ?)"),
                db::Params{test::amount("10"), test::amount("1"), test::amount("2.5"), test::amount("1")});
  app::APPERIOD = QStringLiteral("202401");
  auto& dialog = forms::instance<masters::frmSelectWTPeriod>();
  Shown shown;
  test::whenModal([&](QWidget* w) {
    auto* rate = test::find<QComboBox>(w, QStringLiteral("cboRate"));
    QCOMPARE(rate->count(), 3);
    // The middle entry shows the order to be numeric: sorted as text, 10 would stand between 1 and
    // 2.5. The rate is also shown without trailing zeros.
    QCOMPARE(rate->itemText(1), QStringLiteral("2.5"));
    QCOMPARE(test::find<QDateEdit>(w, QStringLiteral("dtpPeriod"))->date().month(), 1);
    expectViewer(shown);
    // Button 0 prints and leaves the dialog open; button 1 closes it, which lets ShowModal below
    // return.
    click(test::find<QPushButton>(w, QStringLiteral("cmdOption_0")));
    QVERIFY(w->isVisible());
    click(test::find<QPushButton>(w, QStringLiteral("cmdOption_1")));
  });
  dialog.ShowModal();
  QVERIFY(shown.shown);
  QCOMPARE(shown.file, QStringLiteral("APWTaxPur.rpt"));
  // The test chose neither month nor rate: 202401 comes from APPERIOD, and the rate is the one the
  // dialog had selected, passed as the text it shows.
  QCOMPARE(shown.values, (QVariantList{QStringLiteral("St. Raphael General Hospital"), QStringLiteral("Manila"),
                                       QStringLiteral("202401"), QStringLiteral("1")}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "All" sends "0"; "W/ Balance" or no choice "1"; an empty box is looked up
// first; the dialog prints only for the AP window's option values.
void VendorDialogsTest::payablesOfOnePayee() {
  VendorDialogsFixture f;
  auto& dialog = forms::instance<masters::frmRepVend>();
  QList<Shown> shown;
  const auto print = [&](QWidget* w, const char* option) {
    // A null option leaves the radio buttons as they are, to test printing before a choice has
    // been made.
    if (option) test::find<QRadioButton>(w, QString::fromLatin1(option))->setChecked(true);
    // The handler keeps a reference into the list. The viewer has to be done before the next
    // append, which may move the elements.
    shown.append(Shown());
    expectViewer(shown.last());
    click(test::find<QPushButton>(w, QStringLiteral("cmdOption_0")));
  };
  // The dialog decides by these two globals whether to print. They are set before it opens, and
  // the sub-option is changed later while it is still open.
  app::FormOption = 8;
  app::FormSubOption = 1;
  test::PickListSeen pick;
  test::whenModal([&](QWidget* w) {
    // The code is typed in lower case and has to stand in the box in capitals.
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtEntity")), QStringLiteral("v0001"));
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtEntity"))->text(), QStringLiteral("V0001"));
    print(w, nullptr);
    print(w, "optAll");
    print(w, "optBalance");
    test::find<QLineEdit>(w, QStringLiteral("txtEntity"))->clear();
    // The answer to the pick list is registered before the click, because the empty box makes the
    // click open the list.
    test::answerPickList(pick, test::PickAnswer::Cancel);
    click(test::find<QPushButton>(w, QStringLiteral("cmdOption_0")));  // the look-up, cancelled: no report
    // With sub-option 2 the same click must print nothing, even with a payee filled in.
    app::FormSubOption = 2;
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtEntity")), QStringLiteral("V0001"));
    click(test::find<QPushButton>(w, QStringLiteral("cmdOption_0")));  // another report's option: nothing
    click(test::find<QPushButton>(w, QStringLiteral("cmdOption_1")));
  });
  dialog.ShowModal();
  QVERIFY(pick.shown);
  QCOMPARE(shown.size(), 3);
  // The expected values follow the order of the print calls: no choice, All, W/ Balance.
  const QStringList options{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")};
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(shown[i].file, QStringLiteral("APVPerVendorOnly.rpt"));
    QCOMPARE(shown[i].caption, QStringLiteral("AP Voucher Per Vendor"));
    QCOMPARE(shown[i].values, (QVariantList{QStringLiteral("St. Raphael General Hospital"), QStringLiteral("Manila"),
                                            QStringLiteral("ACME MEDICAL, INC."), QStringLiteral("V0001"), options[i],
                                            QString(), QString()}));
  }
  // The options are globals that outlive the dialog, so they are put back to 0 for the tests that
  // follow.
  app::FormOption = 0;
  app::FormSubOption = 0;
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Exact codes load whatever their status; the pick list counts and offers
// active codes only, so text that begins only inactive descriptions opens
// no empty list.
void VendorDialogsTest::atcPicksActiveCodesOnly() {
  VendorDialogsFixture f;
  // Zeta begins one retired and one live description, Omega a retired one alone, which gives a
  // list with one entry and a case with none.
  f.db->Execute(QStringLiteral("INSERT INTO tbATC (ATC, Description, Status) VALUES ('WX999', 'Zeta retired code', 'I'),"
                               " ('WX998', 'Zeta live code', 'A'), ('WX997', 'Omega retired', 'I')"));
  test::frmLookupHost host;
  masters::clsATC atc;
  host.lookup = [&](const QString& code) { return atc.Validate(code); };
  // The exact code loads although its status is I, so documents with a retired code can still show
  // its description.
  QVERIFY(host.run(QStringLiteral("WX999")));
  QCOMPARE(atc.Description(), QStringLiteral("Zeta retired code"));
  test::PickListSeen seen;
  test::answerPickList(seen, test::PickAnswer::Select);
  // Text that is not a code is matched against the start of the description, whatever its case.
  // Two descriptions fit, but the list offers the active one.
  QVERIFY(host.run(QStringLiteral("zeta")));
  QCOMPARE(seen.lines, QStringList{QStringLiteral("Zeta live code|WX998")});
  QCOMPARE(atc.Code(), QStringLiteral("WX998"));
  // The OK is for the message that comes instead of an empty list when no active description fits.
  f.prompts.answer(forms::vbOK);
  QVERIFY(!host.run(QStringLiteral("Omega")));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Item does not exists.")});
  // Called directly, an unknown code just leaves Found false; no answer is queued for a message.
  atc.Search(QStringLiteral("nope"));
  QVERIFY(!atc.Found());
  host.Unload();
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The .moc file has to be included after the class, since its code refers to the class declared
// above.
ORV_TEST_CLASS(VendorDialogsTest)
#include "tst_vendorDialogs.moc"
