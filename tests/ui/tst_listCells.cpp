#include <QtTest>
#include <QTreeWidget>

#include "TestMain.h"
#include "platform/runtime/Currency.h"
#include "ui/ListCells.h"

using namespace orv;

// A list sorted on a heading orders its cells by what they hold: dates by
// date, amounts by value, numbers kept as any integer type or as a rate by
// value (not "10" before "9"), and plain texts by text.
class TestListCells : public QObject {
  Q_OBJECT
 private slots:
  void sortsByValue() {
    QTreeWidget list;
    list.setColumnCount(4);
    struct Row {
      int seq;
      double rate;
      const char* date;
      const char* amount;
    };
    const Row rows[] = {{10, 0.12, "2026-01-02", "1000.00"},
                        {9, 0.015, "2025-12-31", "999.9999"},
                        {100, 0.1, "2026-01-10", "-5.00"}};
    for (const Row& r : rows) {
      auto* item = new ui::ListRow(&list);
      item->setText(0, QString::number(r.seq));
      item->setData(0, ui::kSortKeyRole, r.seq);
      item->setText(1, QString::number(r.rate));
      item->setData(1, ui::kSortKeyRole, r.rate);
      ui::setDateCell(item, 2, QDate::fromString(QString::fromLatin1(r.date), Qt::ISODate));
      ui::setAmountCell(item, 3, Currency::parse(QString::fromLatin1(r.amount)));
    }
    const auto column = [&](int k) {
      QStringList seen;
      for (int i = 0; i < list.topLevelItemCount(); ++i) seen << list.topLevelItem(i)->text(k);
      return seen;
    };
    list.sortItems(0, Qt::AscendingOrder);
    QCOMPARE(column(0), (QStringList{"9", "10", "100"}));
    list.sortItems(1, Qt::AscendingOrder);
    QCOMPARE(column(1), (QStringList{"0.015", "0.1", "0.12"}));
    list.sortItems(2, Qt::AscendingOrder);
    QCOMPARE(column(2), (QStringList{"12/31/2025", "01/02/2026", "01/10/2026"}));
    list.sortItems(3, Qt::DescendingOrder);
    QCOMPARE(column(3), (QStringList{"1,000.00", "1,000.00", "-5.00"}));
    QCOMPARE(column(0), (QStringList{"10", "9", "100"}));  // 1000.00 above 999.9999
  }
};

ORV_TEST_CLASS(TestListCells)
#include "tst_listCells.moc"
