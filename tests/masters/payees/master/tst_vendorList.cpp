#include <QSet>
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "masters/payees/master/VendorListModel.h"
#include "platform/db/Connection.h"

using namespace orv;
using masters::VendorListModel;

namespace {

// 450 payees (four and a half pages): names in mixed case that tie without
// regard to case, share prefixes, hold blanks and an accented letter; a
// few without an address or a telephone; and three without a name, which
// the engines list first or last.
struct VendorListFixture {
  test::TestDatabase db;
  VendorListFixture() {
    db::setDBConnection(&db.conn());
    const QStringList names{QStringLiteral("Metro Pharma"), QStringLiteral("METRO PHARMA"), QStringLiteral("metro  drug"),
                            QStringLiteral("Acme"),         QStringLiteral("acme supply"),  QString::fromUtf8("Ñino Trading"),
                            QStringLiteral("Zenith"),       QStringLiteral("Mercury Drug"), QStringLiteral("Apex 10")};
    db::Transaction tx(db.conn());
    db::Statement insert(db.conn(), QStringLiteral("INSERT INTO VEND (VendorID, Company, ADDR1, Phone, Active) VALUES (?, ?, ?, ?, 1)"));
    for (int i = 0; i < 450; ++i)
      insert.Execute(db::Params{QStringLiteral("%1%2").arg(QChar(i % 3 ? u'v' : u'V')).arg((i * 37) % 450, 4, 10, QLatin1Char('0')),
                                names[i % names.size()] + (i % 4 ? QStringLiteral(" %1").arg(i % 50) : QString()),
                                i % 7 ? QVariant(QStringLiteral("%1 Street").arg(i % 11)) : QVariant(),
                                i % 5 ? QVariant(QStringLiteral("02-%1").arg(i)) : QVariant()});
    for (const char* code : {"N1", "n2", "N3"}) insert.Execute(db::Params{QString::fromLatin1(code), QVariant(), QVariant(), QVariant()});
    tx.commit();
  }
  ~VendorListFixture() { db::setDBConnection(nullptr); }
};

// Every row of the list, read page by page from the top.
QStringList codesInOrder(VendorListModel& m) {
  QStringList codes;
  for (int r = 0; r < m.rowCount(); ++r) codes << m.codeAt(r);
  return codes;
}

}  // namespace

class VendorListTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void findsRowsAsTheListShowsThem_data();
  void findsRowsAsTheListShowsThem();
};

void VendorListTest::findsRowsAsTheListShowsThem_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<bool>("descending");
  for (int column : {0, 1, 2, 4})
    for (bool descending : {false, true})
      QTest::addRow("column %d %s", column, descending ? "down" : "up") << column << descending;
}

// The row of a payee and of the first name with a prefix agree with the
// list as it reads from the top, in every order; a list that read the
// pages around a found row (and pages from the end) shows the same rows as
// one that read them in order.
void VendorListTest::findsRowsAsTheListShowsThem() {
  QFETCH(int, column);
  QFETCH(bool, descending);
  VendorListFixture f;
  VendorListModel list;
  list.setOrder(column, descending);
  constexpr int kRows = 453;
  QCOMPARE(list.rowCount(), kRows);
  const QStringList order = codesInOrder(list);
  QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), kRows);
  for (int r : {0, 1, 2, 3, 99, 100, 226, 349, 449, 450, 452}) QCOMPARE(list.rowOfCode(order[r]), r);

  for (const QString& prefix : {QStringLiteral("metro p"), QStringLiteral("METRO "), QStringLiteral("a"),
                                QStringLiteral("Zenith 4"), QStringLiteral("nobody"),
                                QStringLiteral("apex 1_"), QStringLiteral("%")}) {
    VendorListModel fresh;
    fresh.setOrder(column, descending);
    const int row = fresh.rowOfFirstName(prefix);
    int expected = -1;
    for (int r = 0; r < kRows && expected < 0; ++r) {
      const QString name = list.data(list.index(r, 0), Qt::DisplayRole).toString();
      if (name.startsWith(prefix, Qt::CaseInsensitive)) expected = r;
    }
    QCOMPARE(row, expected);
    // The rows around it, and the last rows, as the list read from the top shows them.
    for (int r : {row, row + 1, row + 60, kRows - 1, 300, 0})
      if (r >= 0 && r < kRows) QCOMPARE(fresh.codeAt(r), order[r]);
  }
}

ORV_TEST_CLASS(VendorListTest)
#include "tst_vendorList.moc"
