#include <QtTest>

#include "TestMain.h"
#include "masters/payees/Collection.h"

using namespace orv;

namespace {

struct CollectionEntry {
  QString name;
};

using CollectionOfEntries = masters::Collection<CollectionEntry>;

std::shared_ptr<CollectionEntry> collectionEntry(const QString& name) {
  return std::make_shared<CollectionEntry>(CollectionEntry{name});
}

QString collectionNameAt(const CollectionOfEntries& c, const QString& key) { return c.Item(key)->name; }

bool collectionRefuses(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const AppError&) {
    return true;
  }
  return false;
}

}  // namespace

// The keyed collection the look-ups and pick lists fill: keys found without
// regard to case, duplicates and missing keys refused, and the keys still
// finding their entries after entries before them are removed.
class TestCollection : public QObject {
  Q_OBJECT
 private slots:
  void keysAfterAddAndRemove() {
    CollectionOfEntries c(QStringLiteral("Test.Collection"));
    c.Add(collectionEntry(QStringLiteral("first")), QStringLiteral("PU100"));
    c.Add(collectionEntry(QStringLiteral("unkeyed")));
    c.Add(collectionEntry(QStringLiteral("second")), QStringLiteral("Pu101"));
    c.Add(collectionEntry(QStringLiteral("third")), QStringLiteral("FA-ÄB"));
    QCOMPARE(c.Count(), 4);
    QCOMPARE(collectionNameAt(c, QStringLiteral("pu101")), QStringLiteral("second"));
    QCOMPARE(collectionNameAt(c, QStringLiteral("fa-äb")), QStringLiteral("third"));
    QVERIFY(collectionRefuses([&] { c.Add(collectionEntry(QStringLiteral("again")), QStringLiteral("pu100")); }));
    QVERIFY(collectionRefuses([&] { c.Item(QStringLiteral("PU102")); }));
    QVERIFY(collectionRefuses([&] { c.Item(QString()); }));
    QCOMPARE(c.Count(), 4);

    // Removing the first entry moves the others up; their keys follow.
    c.Remove(1);
    QCOMPARE(collectionNameAt(c, QStringLiteral("PU101")), QStringLiteral("second"));
    QCOMPARE(c.Item(2)->name, QStringLiteral("second"));
    QVERIFY(collectionRefuses([&] { c.Item(QStringLiteral("PU100")); }));
    c.Remove(QStringLiteral("pu101"));
    QCOMPARE(collectionNameAt(c, QStringLiteral("FA-äB")), QStringLiteral("third"));
    QCOMPARE(c.Item(2)->name, QStringLiteral("third"));
    // A removed key may be added again.
    c.Add(collectionEntry(QStringLiteral("back")), QStringLiteral("PU100"));
    QCOMPARE(collectionNameAt(c, QStringLiteral("pu100")), QStringLiteral("back"));
    QCOMPARE(c.Count(), 3);
  }
};

ORV_TEST_CLASS(TestCollection)
#include "tst_collection.moc"
