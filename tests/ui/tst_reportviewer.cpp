#include <QComboBox>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QtTest>

#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/reports/Layout.h"
#include "platform/reports/ReportView.h"
#include "ui/modReports.h"

using namespace orv;
using namespace orv::ui;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;

namespace {
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database with payees of two banks (tricky texts, a Null, a negative
// amount), the program's connection on it, and Payees.rpt opened.
struct ViewerFixture {
  TestDatabase db{TestDatabase::Schema};
  QTemporaryDir dir;
  ViewerFixture() {
    db->Execute(QStringLiteral("CREATE TABLE tPayees (Bank varchar(20), Payee varchar(60), Amount bigint)"));
    int n = 0;
    for (const QString& bank : {QStringLiteral("BDO"), QStringLiteral("PNB")})
      for (int i = 0; i < 12; ++i, ++n)
        db->Execute(QStringLiteral("INSERT INTO tPayees VALUES (?, ?, ?)"),
                    db::Params{bank, QStringLiteral("Payee %1").arg(n, 2, 10, QLatin1Char('0')), db::Params::money(Currency(100 + n))});
    db->Execute(QStringLiteral("INSERT INTO tPayees VALUES (?, ?, ?)"),
                db::Params{QStringLiteral("PNB"), QStringLiteral("Cruz, \"JC\"\nJr."), db::Params::money(Currency(-50))});
    db->Execute(QStringLiteral("INSERT INTO tPayees VALUES (?, ?, ?)"), db::Params{QStringLiteral("PNB"), db::Params::null(), db::Params::null()});
    db::setDBConnection(&db.conn());
    ReportContext c;
    c.applicationFolder = dir.path();
    setReportContext(c);
    OpenMainReport(test::uiFixture(QStringLiteral("Payees.rpt")), {});
  }
  ~ViewerFixture() {
    ReleaseCurrentReport();
    db::setDBConnection(nullptr);
    setReportContext(ReportContext());
  }
  QString file(const QString& name) const { return dir.filePath(name); }
};

void show(bool groupTree, const QString& caption, bool csv, const reports::ExportQuery& q = {}) {
  ShowReportViewer(groupTree, caption, false, QString(), QString(), 100, csv, q);
}

QAction* action(QDialog& v, const char* name) { return v.findChild<QAction*>(QLatin1String(name)); }
reports::ReportView* viewOf(QDialog& v) { return v.findChild<reports::ReportView*>(QStringLiteral("rptViewer")); }

// The printer prompt: the first choice (at the report's opening) picks a
// PDF "printer"; every prompt notes the printer it was offered.
class PrinterPrompts : public ScriptedPrompts {
 public:
  explicit PrinterPrompts(QString pdf) : pdf_(std::move(pdf)) {}
  QStringList offered;
  bool choosePrinter(const forms::PromptRecord& p, QPrinter& printer) override {
    offered << printer.outputFileName();
    if (offered.size() == 1) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf_);
    }
    return ScriptedPrompts::choosePrinter(p, printer);
  }

 private:
  QString pdf_;
};
}  // namespace

// The report viewer window as a user drives it: pages, group tree, caption,
// the two exports with their Save As boxes, and closing.
class ReportViewerTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void showsPagesAndReleasesReport();
  void exportToExcel();
  void exportToCsv();
  void exportErrorsKeepWindowOpen();
  void printsOnThePrinterChosenAtTheOpening();
  void opensWideEnoughForThePageOrFitsItsWidth();
};

void ReportViewerTest::showsPagesAndReleasesReport() {
  ViewerFixture f;
  bool shown = false;
  test::whenViewerShown(
      [](QDialog& v) {
        QCOMPARE(v.windowTitle(), QStringLiteral("Payees"));
        QVERIFY(action(v, "mnu_export")->isVisible());
        QVERIFY(!action(v, "mnuCSV")->isVisible());
        reports::ReportView* view = viewOf(v);
        QVERIFY(view->pageCount() >= 3);
        QCOMPARE(view->zoom(), 100);
        QVERIFY(view->groupTreeVisible());
        QCOMPARE(view->groupTree()->topLevelItemCount(), 2);
        // Read to the foot of a page, the next one opens at its top.
        view->setZoom(400);
        QCoreApplication::processEvents();
        QScrollBar* down = view->findChild<QScrollArea*>()->verticalScrollBar();
        QVERIFY(down->maximum() > 0);
        down->setValue(down->maximum());
        action(v, "actNext")->trigger();
        QCOMPARE(view->currentPage(), 1);
        QCOMPARE(down->value(), 0);
        down->setValue(down->maximum());
        action(v, "actPrevious")->trigger();
        QCOMPARE(down->value(), 0);
        view->setZoom(100);
        action(v, "actNext")->trigger();
        action(v, "actLast")->trigger();
        QCOMPARE(view->currentPage(), view->pageCount() - 1);
        QVERIFY(view->document()->pageText(view->currentPage()).contains(QStringLiteral("Total")));
        // Clicking a bank in the tree goes to the page its group starts on.
        QTreeWidgetItem* pnb = view->groupTree()->topLevelItem(1);
        QCOMPARE(pnb->text(0), QStringLiteral("PNB"));
        emit view->groupTree()->itemClicked(pnb, 0);
        QVERIFY(view->document()->pageText(view->currentPage()).contains(QStringLiteral("PNB")));
        QVERIFY(CurrentReport());
      },
      &shown);
  show(true, QStringLiteral("Payees"), false);
  QVERIFY(shown);
  QCOMPARE(CurrentReport(), nullptr);  // closing the viewer released the report

  // An empty caption gives an empty caption.
  OpenMainReport(test::uiFixture(QStringLiteral("Payees.rpt")), {});
  QString title = QStringLiteral("unset");
  test::whenViewerShown([&](QDialog& v) { title = v.windowTitle(); });
  show(false, QString(), false);
  QCOMPARE(title, QString());
}

// The workbook is always written under an .xlsx name: one typed without an
// extension gets it quietly, one typed with another (.xls) is changed and the
// user told the name written.
void ReportViewerTest::exportToExcel() {
  ViewerFixture f;
  const QString target = f.file(QStringLiteral("payees"));
  const QString xlsx = target + QStringLiteral(".xlsx");
  const QString other = f.file(QStringLiteral("payees.v2.xlsx"));
  ScriptedPrompts prompts;
  prompts.saveAs(target)     // first export
      .saveAs(QString())     // cancelled: nothing is written, not even to the earlier file
      .saveAs(xlsx).answer(forms::vbNo)    // exists, not replaced
      .saveAs(xlsx).answer(forms::vbYes)   // exists, replaced
      .saveAs(target + QStringLiteral(".XLS")).answer(forms::vbYes).answer(forms::vbOK)  // the .xlsx is replaced
      .saveAs(f.file(QStringLiteral("payees.v2"))).answer(forms::vbOK);
  ScriptedPrompts::Scope scope(prompts);
  test::whenViewerShown([&](QDialog& v) {
    QAction* excel = action(v, "mnu_export");
    excel->trigger();
    QVERIFY(readAll(xlsx).startsWith("PK"));
    QFile::remove(xlsx);
    excel->trigger();
    QVERIFY(!QFile::exists(xlsx));
    QFile keep(xlsx);
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("keep");
    keep.close();
    excel->trigger();
    QCOMPARE(readAll(xlsx), QByteArray("keep"));
    excel->trigger();
    QVERIFY(readAll(xlsx).startsWith("PK"));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    excel->trigger();  // typed .XLS: the .xlsx is replaced
    excel->trigger();
  });
  show(false, QStringLiteral("Payees"), false);
  ORV_VERIFY_PROMPTS(prompts);
  const auto& seen = prompts.seen();
  QCOMPARE(seen[0].kind, forms::PromptRecord::SaveFile);
  QVERIFY(seen[0].filter.startsWith(QStringLiteral("Excel Workbook (*.xlsx)")));
  const QString replace = QStringLiteral("payees.xlsx already exists.\r\nDo you want to replace it?");
  QCOMPARE(prompts.messages(), (QStringList{replace, replace, replace, QStringLiteral("File saved as ") + xlsx + u'.',
                                            QStringLiteral("File saved as ") + other + u'.'}));
  QCOMPARE(seen[3].style, forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2);
  QCOMPARE(prompts.last().style, forms::vbOKOnly + forms::vbInformation);
  QVERIFY(readAll(xlsx).startsWith("PK"));
  QVERIFY(readAll(other).startsWith("PK"));
  QVERIFY(!QFile::exists(target + QStringLiteral(".XLS")) && !QFile::exists(target + QStringLiteral(".xls")));
  QVERIFY(!QFile::exists(f.file(QStringLiteral("payees.v2"))));
}

void ReportViewerTest::exportToCsv() {
  ViewerFixture f;
  f.db->Execute(QStringLiteral("INSERT INTO tPayees VALUES ('PNB', ?, ?)"),
                db::Params{QStringLiteral("PE\u00D1A"), db::Params::money(Currency(75))});
  const QString csv = f.file(QStringLiteral("rows.csv"));
  reports::ExportQuery q(QStringLiteral("SELECT Payee AS \"Payee\", Amount AS \"Amount\" FROM tPayees "
                                        "WHERE Bank = 'PNB' AND (Payee IS NULL OR Payee NOT LIKE 'Payee%') ORDER BY Payee"));
  q.moneyColumns << QStringLiteral("Amount");
  ScriptedPrompts prompts;
  prompts.saveAs(csv).answer(forms::vbOK);
  ScriptedPrompts::Scope scope(prompts);
  test::whenViewerShown([&](QDialog& v) {
    QVERIFY(action(v, "mnuCSV")->isVisible());
    action(v, "mnuCSV")->trigger();
  });
  show(false, QStringLiteral("Upload Report"), true, q);
  ORV_VERIFY_PROMPTS(prompts);
  // UTF-8 behind its byte-order mark, so that a spreadsheet reads "PEÑA" as
  // typed; quotes doubled and the line break kept inside the quoted field;
  // Null empty.
  const QByteArray pena("\"PE\xC3\x91\x41\",75.00\r\n");
  const QByteArray expected = f.db.conn().isPostgres()
                                  ? QByteArray("\xEF\xBB\xBF\"Payee\",\"Amount\"\r\n\"Cruz, \"\"JC\"\"\nJr.\",-50.00\r\n") + pena + ",\r\n"
                                  : QByteArray("\xEF\xBB\xBF\"Payee\",\"Amount\"\r\n,\r\n\"Cruz, \"\"JC\"\"\nJr.\",-50.00\r\n") + pena;
  QCOMPARE(readAll(csv), expected);
  QCOMPARE(prompts.messages(), QStringList{QStringLiteral("File saved as ") + csv + u'.'});
  QCOMPARE(prompts.last().style, forms::vbOKOnly + forms::vbInformation);
}

void ReportViewerTest::exportErrorsKeepWindowOpen() {
  ViewerFixture f;
  ScriptedPrompts prompts;
  prompts.saveAs(f.file(QStringLiteral("bad.csv"))).answer(forms::vbOK);
  ScriptedPrompts::Scope scope(prompts);
  bool stillOpen = false;
  test::whenViewerShown([&](QDialog& v) {
    action(v, "mnuCSV")->trigger();
    stillOpen = v.isVisible();
  });
  show(false, QStringLiteral("x"), true, reports::ExportQuery(QStringLiteral("SELECT nothing FROM noSuchTable")));
  ORV_VERIFY_PROMPTS(prompts);
  QVERIFY(stillOpen);
  QVERIFY(!QFile::exists(f.file(QStringLiteral("bad.csv"))));
  QCOMPARE(prompts.last().title, QStringLiteral("Application Error"));
  QCOMPARE(prompts.last().icon(), int(forms::vbExclamation));
  QVERIFY(prompts.last().text.contains(QStringLiteral("\r\nin Orvanta.frmReportViewer.mnuCSV_Click at line ")));
}

// The viewer's Print offers, and prints on, the printer the user chose when
// the report was opened, not the system's default; so does a direct print.
void ReportViewerTest::printsOnThePrinterChosenAtTheOpening() {
  ViewerFixture f;
  const QString pdf = f.file(QStringLiteral("chosen.pdf"));
  struct Restore {
    ~Restore() {
      ReportPrinter().setOutputFileName(QString());
      ReportPrinter().setOutputFormat(QPrinter::NativeFormat);
    }
  } restore;
  PrinterPrompts prompts(pdf);
  prompts.printer(true).printer(true).printer(true);
  ScriptedPrompts::Scope scope(prompts);
  reportContext().alwaysShowPrintDialog = true;
  OpenMainReport(test::uiFixture(QStringLiteral("Payees.rpt")), {});
  QCOMPARE(prompts.offered.size(), 1);
  test::whenViewerShown([&](QDialog& v) { action(v, "actPrint")->trigger(); });
  show(false, QStringLiteral("Payees"), false);
  QCOMPARE(prompts.offered, (QStringList{QString(), pdf}));
  QVERIFY(readAll(pdf).startsWith("%PDF"));

  // Printed directly: on that printer too, with no window shown, and the
  // report released.
  QFile::remove(pdf);
  OpenMainReport(test::uiFixture(QStringLiteral("Payees.rpt")), {});
  bool shown = false;
  QTimer::singleShot(0, qApp, [&] {
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = true;
      w->reject();
    }
  });
  ShowReportViewer(false, QStringLiteral("Payees"), true, QString(), QString(), 100, false, reports::ExportQuery());
  QCoreApplication::processEvents();
  QVERIFY(!shown);
  QVERIFY(readAll(pdf).startsWith("%PDF"));
  QCOMPARE(CurrentReport(), nullptr);
  ORV_VERIFY_PROMPTS(prompts);
}

// The viewer opens wide enough to show a page's width whole at 100 %; a
// landscape page wider than the 1024-pixel screen is fitted to the screen's
// width instead, the toolbar saying the zoom, and no column lies off the
// right edge.
void ReportViewerTest::opensWideEnoughForThePageOrFitsItsWidth() {
  ViewerFixture f;
  struct Seen {
    int zoom = 0, windowWidth = 0, pageWidth = 0, roomWidth = 0;
    QString zoomShown;
    bool sideBar = true;
  };
  const auto look = [](Seen& seen) {
    return [&seen](QDialog& v) {
      QApplication::processEvents();
      reports::ReportView* view = viewOf(v);
      auto* scroll = view->findChild<QScrollArea*>();
      seen.zoom = view->zoom();
      seen.zoomShown = view->findChild<QComboBox*>(QStringLiteral("cboZoom"))->currentText();
      seen.windowWidth = v.width();
      seen.pageWidth = view->findChild<QWidget*>(QStringLiteral("page"))->width();
      seen.roomWidth = scroll->viewport()->width();
      seen.sideBar = scroll->horizontalScrollBar()->isVisible();
    };
  };
  // A page narrower than the screen, with its group tree: 100 %.
  Seen narrow;
  test::whenViewerShown(look(narrow));
  show(true, QStringLiteral("Payees"), false);
  QCOMPARE(narrow.zoom, 100);
  QCOMPARE(narrow.zoomShown, QStringLiteral("100%"));
  QVERIFY2(narrow.pageWidth <= narrow.roomWidth && !narrow.sideBar,
           qPrintable(QStringLiteral("page %1 in %2").arg(narrow.pageWidth).arg(narrow.roomWidth)));

  // Letter landscape: fitted to the width of the screen.
  OpenMainReport(test::uiFixture(QStringLiteral("Landscape.rpt")), {});
  Seen wide;
  test::whenViewerShown(look(wide));
  show(false, QStringLiteral("Landscape"), false);
  QVERIFY2(wide.zoom >= 80 && wide.zoom < 100, qPrintable(QString::number(wide.zoom)));
  QCOMPARE(wide.zoomShown, QStringLiteral("%1%").arg(wide.zoom));
  QVERIFY2(wide.windowWidth <= 1024, qPrintable(QString::number(wide.windowWidth)));
  QVERIFY2(wide.pageWidth <= wide.roomWidth && !wide.sideBar,
           qPrintable(QStringLiteral("page %1 in %2").arg(wide.pageWidth).arg(wide.roomWidth)));
  // Nearly all the room it has: one point more would not fit.
  QVERIFY2(wide.pageWidth * (wide.zoom + 1) / wide.zoom > wide.roomWidth,
           qPrintable(QStringLiteral("page %1 in %2").arg(wide.pageWidth).arg(wide.roomWidth)));
}

ORV_TEST_CLASS(ReportViewerTest)
#include "tst_reportviewer.moc"
