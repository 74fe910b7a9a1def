#include <QtTest>
#include <cerrno>
#include <unistd.h>

#include "ReportFixtures.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/reports/Export.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::reports;
using orv::test::TestDatabase;

namespace {
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A part of an .xlsx file (a zip).
QString xlsxPart(const QString& path, const QString& part) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Rows whose texts need quoting, a Null, a negative amount and a date.
void createTrickyRows(db::Connection& c) {
  c.Execute(QStringLiteral("CREATE TABLE tTricky (Seq int, Payee varchar(60), Amount bigint, DocDate date)"));
  const QVariant amounts[] = {db::Params::money(Currency::parse(QStringLiteral("-1234.5"))), db::Params::null(),
                              db::Params::money(Currency::parse(QStringLiteral("0.0001")))};
  const QString payees[] = {QStringLiteral("Cruz, Juan \"JC\""), QStringLiteral("Line one\nLine two"), QString()};
  for (int i = 0; i < 3; ++i)
    c.Execute(QStringLiteral("INSERT INTO tTricky VALUES (?, ?, ?, ?)"),
              db::Params{i + 1, i == 2 ? db::Params::null() : QVariant(payees[i]), amounts[i],
                         i == 1 ? db::Params::null() : QVariant(QDate(2011, 8, 15))});
}
}  // namespace

// Exports of a query and of a laid-out report to CSV and to .xlsx.
class ReportExportTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void queryToCsv();
  void csvEncodings();
  void queryToXlsx();
  void reportToCsvAndXlsx();
  void unfinishedExportLeavesFileAlone();
  void failedReplaceKeepsTheFile_data();
  void failedReplaceKeepsTheFile();
  void refusedWriteGivesTheSystemsReason();
};

void ReportExportTest::queryToCsv() {
  TestDatabase db(TestDatabase::Schema);
  createTrickyRows(db.conn());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("q.csv"));
  ExportQuery q(QStringLiteral("SELECT Seq AS \"Seq\", Payee AS \"Payee\", Amount AS \"Amount\", DocDate AS \"DocDate\" "
                                "FROM tTricky ORDER BY Seq"));
  q.moneyColumns << QStringLiteral("amount");
  auto out = csvWriter(path);
  QCOMPARE(exportQuery(db.conn(), q, *out), 3);
  QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF\"Seq\",\"Payee\",\"Amount\",\"DocDate\"\r\n"
                                     "1,\"Cruz, Juan \"\"JC\"\"\",-1234.50,2011-08-15\r\n"
                                     "2,\"Line one\nLine two\",,\r\n"
                                     "3,,0.0001,2011-08-15\r\n"));
  // No rows: the header line alone.
  auto none = csvWriter(path);
  QCOMPARE(exportQuery(db.conn(), ExportQuery(QStringLiteral("SELECT Seq AS \"Seq\", Payee AS \"Payee\" FROM tTricky WHERE Seq > 9")), *none), 0);
  QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF\"Seq\",\"Payee\"\r\n"));
}

// A CSV is UTF-8 behind a byte-order mark (what a spreadsheet needs to read
// "PEÑA" as typed), to a file or a device; the bank's file stays in its
// Windows-1252 code page, with no mark.
void ReportExportTest::csvEncodings() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("e.csv"));
  auto write = [](TableWriter& w) {
    w.header({QStringLiteral("Payee")});
    w.row({Cell::ofText(QStringLiteral("PE\u00D1A"))});
    w.finish();
  };
  write(*csvWriter(path));
  QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF\"Payee\"\r\n\"PE\xC3\x91\x41\"\r\n"));
  write(*writerFor(path));
  QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF\"Payee\"\r\n\"PE\xC3\x91\x41\"\r\n"));
  QBuffer device;
  device.open(QIODevice::WriteOnly);
  write(*csvWriter(device, QStringLiteral("device.csv")));
  QCOMPARE(device.data(), QByteArray("\xEF\xBB\xBF\"Payee\"\r\n\"PE\xC3\x91\x41\"\r\n"));
  write(*csvWriter(path, CsvOptions{true, false}));
  QCOMPARE(readAll(path), QByteArray("\"Payee\"\r\n\"PE\xD1\x41\""));
}

void ReportExportTest::queryToXlsx() {
  TestDatabase db(TestDatabase::Schema);
  createTrickyRows(db.conn());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("q.xlsx"));
  ExportQuery q(QStringLiteral("SELECT Seq, Payee, Amount FROM tTricky ORDER BY Seq"));
  q.moneyColumns << QStringLiteral("Amount");
  auto out = writerFor(path);
  exportQuery(db.conn(), q, *out);
  const QString sheet = xlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  QVERIFY2(sheet.contains(QStringLiteral("Cruz, Juan &quot;JC&quot;")) || sheet.contains(QStringLiteral("Cruz, Juan \"JC\"")),
           qPrintable(sheet));
  QVERIFY(sheet.contains(QStringLiteral("Line one\nLine two")));
  QVERIFY(sheet.contains(QStringLiteral("<v>-1234.5</v>")));
  QVERIFY(sheet.contains(QStringLiteral("<v>0.0001</v>")));
  QVERIFY(!sheet.contains(QStringLiteral("r=\"C3\"")));  // the Null amount leaves its cell empty
}

void ReportExportTest::reportToCsvAndXlsx() {
  TestDatabase db(TestDatabase::Schema);
  test::createRegisterRows(db.conn());
  auto r = Report::open(test::reportFixture(QStringLiteral("Register.rpt")));
  r->setParameterValue(QStringLiteral("HospitalName"), QStringLiteral("Saint Luke Hospital"));
  r->setParameterValue(QStringLiteral("@From"), QDate(2011, 8, 1));
  r->setParameterValue(QStringLiteral("@To"), QDate(2011, 8, 31));
  const Document doc = layoutReport(*r, db.conn());
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("r.csv"));
  auto c = csvWriter(csv);
  exportDocument(doc, *c);
  const QStringList lines = QString::fromUtf8(readAll(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // Page header once, page footers never; amounts as plain numbers in their column.
  QCOMPARE(lines.count(QStringLiteral("\"Voucher\",\"Date\",,\"Amount\"")), 1);
  QVERIFY(lines.contains(QStringLiteral("\"V003\",2011-08-03,,-100.25")));
  QVERIFY(lines.contains(QStringLiteral(",\"Grand Total\",7,1003162.63")));
  QVERIFY(!QString::fromUtf8(readAll(csv)).contains(QStringLiteral("Page 1")));

  const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
  auto x = xlsxWriter(xlsx);
  exportDocument(doc, *x);
  const QString sheet = xlsxPart(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
  QVERIFY(sheet.contains(QStringLiteral("Vendor C")));
  QVERIFY(sheet.contains(QStringLiteral("<v>1003162.63</v>")));
  QVERIFY(sheet.contains(QStringLiteral("<v>-100.25</v>")));
}

void ReportExportTest::unfinishedExportLeavesFileAlone() {
  QTemporaryDir dir;
  for (const QString& name : {QStringLiteral("keep.csv"), QStringLiteral("keep.xlsx")}) {
    const QString path = dir.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("earlier export");
    f.close();
    {
      auto w = writerFor(path);
      w->header({QStringLiteral("A")});
      w->row({Cell::ofText(QStringLiteral("half"))});
    }  // dropped: a failure midway
    QCOMPARE(readAll(path), QByteArray("earlier export"));
  }
}

void ReportExportTest::failedReplaceKeepsTheFile_data() {
  QTest::addColumn<QString>("where");
  QTest::newRow("folder missing") << "missing";
  QTest::newRow("a folder by the file's name") << "folder";
  QTest::newRow("read-only folder") << "read-only";
}

// An .xlsx export that cannot replace the file: the file (or what holds its
// name) stays as it was, and the message gives the system's reason, for a
// CSV and an .xlsx export alike.
void ReportExportTest::failedReplaceKeepsTheFile() {
  QFETCH(QString, where);
  if (where == QLatin1String("read-only") && ::geteuid() == 0) QSKIP("the superuser writes in a read-only folder");
  QTemporaryDir dir;
  for (const QString& name : {QStringLiteral("keep.csv"), QStringLiteral("keep.xlsx")}) {
    QString path = dir.filePath(name);
    if (where == QLatin1String("missing")) {
      path = dir.filePath(QStringLiteral("gone/") + name);
    } else if (where == QLatin1String("folder")) {
      QVERIFY(QDir(dir.path()).mkpath(name + QStringLiteral("/inside")));
    } else {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("earlier export");
      f.close();
      QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    QString message;
    try {
      auto w = writerFor(path);
      w->header({QStringLiteral("A")});
      w->row({Cell::ofText(QStringLiteral("new"))});
      w->finish();
    } catch (const AppError& e) {
      message = e.description();
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString prefix = QStringLiteral("Cannot write %1: ").arg(path);
    QVERIFY2(message.startsWith(prefix), qPrintable(message));
    const QString reason = message.mid(prefix.size());
    QVERIFY2(!reason.isEmpty() && !reason.contains(QLatin1String("in use")) &&
                 !reason.contains(QLatin1String("cannot be created")),
             qPrintable(message));
    if (where == QLatin1String("folder")) QVERIFY(QFileInfo::exists(dir.filePath(name + QStringLiteral("/inside"))));
    if (where == QLatin1String("read-only")) QCOMPARE(readAll(path), QByteArray("earlier export"));
  }
}

// A device that fills up as a disk does: it takes what still fits (part of
// a write when only part fits, with no word) and refuses the next write
// with the system's reason for a full disk. The export stops with that
// reason, for a CSV and an .xlsx export alike, whether the device fills up
// within the rows or only when what was gathered is written out at the end.
void ReportExportTest::refusedWriteGivesTheSystemsReason() {
  class FillingDevice : public QIODevice {
   public:
    explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

   protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
      if (room_ == 0) {
        setErrorString(qt_error_string(ENOSPC));
        return -1;
      }
      const qint64 taken = qMin(length, room_);
      room_ -= taken;
      return taken;
    }

   private:
    qint64 room_;
  };
  for (const bool xlsx : {false, true})
    for (const int rows : {1, 5000}) {
      FillingDevice device(20);
      QString message;
      try {
        auto w = xlsx ? xlsxWriter(device, QStringLiteral("export.xlsx")) : csvWriter(device, QStringLiteral("export.csv"));
        w->header({QStringLiteral("A")});
        for (int r = 0; r < rows; ++r) w->row({Cell::ofText(QStringLiteral("a row that does not fit any more"))});
        w->finish();
      } catch (const AppError& e) {
        message = e.description();
      }
      QCOMPARE(message, QStringLiteral("Cannot write export.%1: No space left on device").arg(xlsx ? "xlsx" : "csv"));
    }
}

ORV_TEST_CLASS(ReportExportTest)
#include "tst_export.moc"
