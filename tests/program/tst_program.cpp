#include <QAction>
#include <QDirIterator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QtTest>

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"

// Every subsystem's registration function, as main() declares them.
#define ORV_SUBSYSTEM(id) \
  namespace orv::subsystems { \
  void register_##id(); \
  }
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM

using namespace orv;
using orv::test::TestDatabase;

namespace {

// What the windows name but no subsystem brings yet: the name, and the
// subsystem folder that will bring it. A name leaves the list when its
// subsystem lands (the test then says so).
struct NotBuiltYet {
  const char* name;
  const char* folder;
};

// Forms and book-window actions ("<window>.<entry>").
const NotBuiltYet kFormsNotBuiltYet[] = {
    // The main window: its book buttons and File Maintenance entries.
    {"frmCDB", "disbursements/vouchers"},
    {"frmGL", "ledger"},
    {"frmBuildBank", "bank"},
    {"frmBuildBankDeposit", "bank"},
    {"frmDataImport", "hospital/upload"},
    {"frmBuildPCFundings", "hospital/links"},
    {"frmBuildPayroll", "hospital/links"},
    {"frmBuildCompanyClass", "hospital/links"},
    {"frmRevenueCodes", "hospital/links"},
    {"frmBuildChargeSlip", "hospital/links"},
    {"frmBuildCard", "hospital/links"},
    {"frmBuildDoctor", "hospital/fees"},
    {"frmBuildSupplier", "links/inventory"},
    {"frmBuildSupplierFA", "links/inventory"},
    {"frmBuildInvLocation", "links/inventory"},
    {"frmBuildInvClass", "links/inventory"},
    {"frmBuildInvClassMatrix", "links/inventory"},
    {"frmBuildFixedAssetDepartment", "links/inventory"},
    {"frmBuildFixedAssetCategory", "links/inventory"},
    {"frmBuildFixedAssetMajorCategory", "links/inventory"},
    // The AP window: the month's closing, current period and the period
    // reports go through the ledger's period dialogs.
    {"frmAP.mnuRegister2", "ledger"},
    {"frmAP.mnuRep1", "ledger"},
    {"frmAP.mnuRep2", "ledger"},
    {"frmAP.mnuRep4", "ledger"},
    {"frmAP.mnuRep5", "ledger"},
    {"frmAP.mnuRep7", "ledger"},
    {"frmAP.mnuRep9", "ledger"},
    {"frmAP.mnuRep10", "ledger"},
    {"frmAP.mnuRep11", "ledger"},
    {"frmAP.mnuRep12", "ledger"},
    {"frmAP.mnuRep14", "ledger"},
    {"frmAP.mnuRep15", "ledger"},
    {"frmAP.mnuVAT0", "ledger"},
    {"frmAP.mnuVAT1", "ledger"},
    {"frmAP.mnuOutput", "ledger"},
    {"frmAP.mnuDetailed", "ledger"},
    {"frmAP.mnuAsset0", "ledger"},
    {"frmAP.mnuAsset1", "ledger"},
    {"frmAP.mnuReportPharamcyInventory", "ledger"},
    {"frmAP.mnuReportInventoryCSR", "ledger"},
    {"frmAP.mnuReportRepairMaintenance", "ledger"},
    {"frmAP.mnuInv1", "payables/processing"},
    {"frmAP.mnuInv2", "payables/processing"},
    {"frmAP.mnuPost", "payables/processing"},
    {"frmAP.mnuUnpost", "payables/processing"},
    {"frmAP.mnuCreditPrint", "payables/processing"},
    {"frmAP.mnuCreditCancel", "payables/processing"},
    {"frmAPVVerify", "payables/processing"},
    {"frmInvVerify", "payables/processing"},
    {"frmCreditMemoEntry", "payables/processing"},
    {"frmRRHeader", "payables/purchases"},
    {"frmRRHeaderFA", "payables/purchases"},
    {"frmRSHeader", "payables/purchases"},
    {"frmAP.mnuAPSuppliersEdit", "payables/purchases"},
    {"frmAPOthers", "payables/other"},
    {"frmAPVEntryReference", "payables/other"},
    {"frmAPVNum", "payables/other"},
    {"frmVouchersPayableBegin", "payables/other"},
    // The journal books' window.
    {"frmAPVRange", "payables/processing"},
    {"frmDepositBatch", "hospital/upload"},
};

// Report files a procedure or window opens.
const NotBuiltYet kReportsNotBuiltYet[] = {
    {"BankReconReport.rpt", "bank"},
    {"ReconClearedBankTransactions.rpt", "bank"},
    {"ReconDepositInTransitByDate.rpt", "bank"},
    {"ReconOutstandingChecks.rpt", "bank"},
    {"ReconOutstandingChecksByDate.rpt", "bank"},
    {"ReportRFVoucherSingle.rpt", "hospital/fees"},
    // The REPORTVAT setting's default; the VAT window opens ReportVAT.rpt.
    {"VAT.rpt", "masters/payees"},
};

template <std::size_t N>
QStringList namesOf(const NotBuiltYet (&list)[N]) {
  QStringList out;
  for (const NotBuiltYet& n : list) out << QString::fromLatin1(n.name);
  return out;
}

QString sourceDir(const char* folder) { return QStringLiteral(ORV_SOURCE_DIR "/") + QString::fromLatin1(folder); }

QStringList childWindowNames(app::frmMain& m) {
  QStringList out;
  for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
    if (sub->widget()) out << sub->widget()->objectName();
  return out;
}

}  // namespace

class TestProgram : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void everyNameTheWindowsLookUpIsRegistered();
  void everyReportTheSourcesOpenShips();
  void fixturesNeverTakeAShippedName();
};

void TestProgram::initTestCase() {
  ORV_REQUIRE_ENGINE();
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
}

// The main window and the book windows look up every form and action they
// can open when they enable their entries; each such name is registered,
// save those still to be built. A book window's entry runs its action
// "<window>.<entry>" or, when it names one, the form looked up right after
// it: then the form is what must be there.
void TestProgram::everyNameTheWindowsLookUpIsRegistered() {
  TestDatabase db{TestDatabase::Demo};
  db::setDBConnection(&db.conn());
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope(prompts);
  QStringList looked;
  app::setFormLookupObserver([&looked](const QString& name) { looked << name; });
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  app::UserCode = QStringLiteral("E0001");
  app::UserAccess = std::make_unique<app::clsUserAccess>();
  app::UserAccess->LoadSettings(app::UserCode);
  auto& m = forms::instance<app::frmMain>();
  m.Show();
  // The AP window and the journal books' shared window.
  for (const char* book : {"mnuAP", "mnuJV"}) {
    QAction* a = m.Menu(QString::fromLatin1(book));
    QVERIFY2(a && a->isEnabled(), book);
    a->trigger();
  }
  app::setFormLookupObserver({});
  const QStringList open = childWindowNames(m);
  m.MdiArea()->closeAllSubWindows();
  m.Unload();
  db::setDBConnection(nullptr);
  app::UserAccess.reset();
  QVERIFY2(open.contains(QStringLiteral("frmAP")) && open.contains(QStringLiteral("frmGeneral")),
           qPrintable(open.join(u' ')));
  QVERIFY(looked.contains(QStringLiteral("frmBuildAcct")));  // the observer saw the main window's entries

  const QStringList pending = namesOf(kFormsNotBuiltYet);
  QStringList missing;
  for (int i = 0; i < looked.size(); ++i) {
    const QString& name = looked[i];
    if (app::hasFormOpener(name) || ui::hasBookAction(name) || pending.contains(name) || missing.contains(name))
      continue;
    if (name.contains(u'.') && i + 1 < looked.size() && !looked[i + 1].contains(u'.')) continue;
    missing << name;
  }
  QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("Named by a window, registered by no subsystem: ") +
                                         missing.join(QStringLiteral(", "))));
  for (const NotBuiltYet& n : kFormsNotBuiltYet) {
    const QString name = QString::fromLatin1(n.name);
    QVERIFY2(!app::hasFormOpener(name), qPrintable(name + QStringLiteral(" is registered now (") +
                                                   QString::fromLatin1(n.folder) +
                                                   QStringLiteral("); take it off the list of those not built yet")));
  }
}

// Every report file named in the sources ships in reports/, save those still
// to be built; each of those is still named and still missing.
void TestProgram::everyReportTheSourcesOpenShips() {
  static const QRegularExpression fileName(QStringLiteral(R"re("([A-Za-z0-9_ ]+\.rpt)")re"));
  QMap<QString, QString> named;  // file -> the first source naming it
  QDirIterator it(sourceDir("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = fileName.globalMatch(text); m.hasNext();) {
      const QString file = m.next().captured(1);
      if (!named.contains(file)) named.insert(file, QDir(sourceDir("")).relativeFilePath(path));
    }
  }
  QVERIFY(named.contains(QStringLiteral("ReportAPVoucher.rpt")));  // the scan found the sources
  const QStringList pending = namesOf(kReportsNotBuiltYet);
  QStringList missing;
  for (auto f = named.begin(); f != named.end(); ++f)
    if (!QFile::exists(sourceDir("reports/") + f.key()) && !pending.contains(f.key()))
      missing << f.key() + QStringLiteral(" (") + f.value() + u')';
  QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("Opened but not shipped in reports/: ") +
                                         missing.join(QStringLiteral(", "))));
  for (const QString& name : pending) {
    QVERIFY2(!QFile::exists(sourceDir("reports/") + name),
             qPrintable(name + QStringLiteral(" ships now; take it off the list of those not built yet")));
    QVERIFY2(named.contains(name), qPrintable(name + QStringLiteral(" is no longer opened; take it off the list")));
  }
}

// A test's layout never has the name of a shipped one.
void TestProgram::fixturesNeverTakeAShippedName() {
  QStringList taken;
  QDirIterator it(sourceDir("tests"), {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (QFile::exists(sourceDir("reports/") + QFileInfo(path).fileName()))
      taken << QDir(sourceDir("")).relativeFilePath(path);
  }
  QVERIFY2(taken.isEmpty(), qPrintable(QStringLiteral("Fixtures named as shipped layouts: ") + taken.join(u' ')));
}

ORV_TEST_CLASS(TestProgram)
#include "tst_program.moc"
