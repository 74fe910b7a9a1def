#include <QtTest>
#include <QtWidgets>
#include <atomic>
#include <thread>

#include "ProgressWatch.h"
#include "FormDriver.h"
#include "LockWait.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "bank/data/BankRecon.h"
#include "books/journal/BatchLists.h"
#include "books/journal/frmChecklistBatch.h"
#include "books/journal/frmListBatch.h"

using namespace orv;
using books::journal::BatchListKind;
using books::journal::frmChecklistBatch;
using books::journal::frmListBatch;

class TestBatchLists : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void listsShowTheirBatches_data();
  void listsShowTheirBatches();
  void rowColumns();
  void oldestFiveThousand();
  void headingsSort();
  void newAndEditOpenTheEntry();
  void nothingTicked_data();
  void nothingTicked();
  void postAllThenUnpostOne();
  void postingTellsASavedReconciliation();
  void unpostRefusedOnceTheMonthCloses();
  void unpostingShowsItsStepsAndStops();
  void failingUpdatePostsNone();
  void postAndUnpostAtOnce_data();
  void postAndUnpostAtOnce();
  void anotherUserActedFirst_data();
  void anotherUserActedFirst();
};

namespace {

// Batches of the three books:
//   JV: J1 (printed PJ-01), J2 (type YE, empty printed number), J3 (no JV2
//   row), J4 cancelled, J5 posted in 202403, J6 of type SC, J7 posted and
//   cancelled in 202402, J8 posted in 202402;
//   AR: A1, A2 of an upload kind, A3 posted in 202403;
//   CRB: C1, C2 of type AR.
struct BatchListsFixture {
  test::TestDatabase db{test::TestDatabase::Schema};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};

  BatchListsFixture() {
    db::setDBConnection(&db.conn());
    app::UserCode = QStringLiteral("E0009");
    app::BookCode = QStringLiteral("JV");
    header("JV", "J1", {2024, 3, 5}, "JV", "Zeta");
    header("JV", "J2", {2024, 3, 1}, "YE", "Beta");
    header("JV", "J3", {2024, 3, 1}, "JV", "Alpha");
    header("JV", "J4", {2024, 3, 2}, "JV", "Cancelled", 0, 1);
    header("JV", "J5", {2024, 3, 3}, "JV", "Posted", 1);
    header("JV", "J6", {2024, 3, 4}, "SC", "Void of a check");
    header("JV", "J7", {2024, 2, 10}, "JV", "Posted, cancelled", 1, 1);
    header("JV", "J8", {2024, 2, 11}, "JV", "O'Brien's", 1);
    header("AR", "A1", {2024, 3, 1}, "AR", "Receivables");
    header("AR", "A2", {2024, 2, 1}, "1", "Uploaded charges");
    header("AR", "A3", {2024, 3, 2}, "AR", "Posted", 1);
    header("CRB", "C1", {2024, 3, 1}, "CR", "Collections");
    header("CRB", "C2", {2024, 3, 2}, "AR", "Other type");
    db->Execute(QStringLiteral("INSERT INTO JV2 (Batch, PrintJVBatch, JVYear, JVMonth, JVSeries) VALUES "
                               "('J1', 'PJ-01', '2024', '03', '001'), ('J2', '', '2024', '03', '')"));
  }
  ~BatchListsFixture() { db::setDBConnection(nullptr); }

  void header(const char* table, const char* batch, QDate date, const char* type, const char* particular,
              int posted = 0, int cancelled = 0) {
    db->Execute(QStringLiteral("INSERT INTO %1 (Batch, BatchDate, BatchType, Period, Particular, Posted, PostedBy, "
                               "Cancelled) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(table)),
                db::Params{QString::fromLatin1(batch), date, QString::fromLatin1(type), date.toString("yyyyMM"),
                           QString::fromLatin1(particular), posted, posted ? QVariant(QStringLiteral("ORIG")) : QVariant(),
                           cancelled});
  }
  // Posted, PostedBy and PostedDate of a batch, as "1 E0009 <date>".
  QString state(const char* table, const char* batch) {
    db::Recordset rs = db->OpenRecordset(
        QStringLiteral("SELECT Posted, PostedBy FROM %1 WHERE Batch = ?").arg(QString::fromLatin1(table)),
        db::Params{QString::fromLatin1(batch)});
    return rs.Eof() ? QStringLiteral("none") : rs.Text(QStringLiteral("Posted")) + QLatin1Char(' ') + rs.Text(QStringLiteral("PostedBy"));
  }
};

QTreeWidget* listOf(QWidget* w) { return w->findChild<QTreeWidget*>(QStringLiteral("lvwList")); }

QStringList column(QWidget* w, int c = 0) {
  QStringList out;
  QTreeWidget* l = listOf(w);
  for (int i = 0; i < l->topLevelItemCount(); ++i) out << l->topLevelItem(i)->text(c);
  return out;
}

void tick(QWidget* w, const QString& display) {
  QTreeWidget* l = listOf(w);
  for (int i = 0; i < l->topLevelItemCount(); ++i)
    if (l->topLevelItem(i)->text(0) == display) l->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

// Shows the batch list or the checklist of a kind and runs `act` on it.
void showList(BatchListKind kind, const QString& period, std::function<void(QWidget*)> act) {
  test::whenModal([act](QWidget* w) {
    const QPointer<QWidget> alive(w);  // what it presses may close and delete it
    act(w);
    if (alive && w->isVisible()) test::click(button(w, "cmdClose"));
  });
  switch (kind) {
    case BatchListKind::Pending: forms::instance<frmListBatch>().ShowModal(); break;
    case BatchListKind::ToPost: forms::instance<frmChecklistBatch>().PostBatches(); break;
    case BatchListKind::ToUnpost: forms::instance<frmChecklistBatch>().UnpostBatches(period); break;
  }
}

void clickHeading(QWidget* w, int c) {
  QHeaderView* h = listOf(w)->header();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
}

}  // namespace

void TestBatchLists::listsShowTheirBatches_data() {
  QTest::addColumn<QString>("book");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("period");
  QTest::addColumn<QStringList>("shown");
  const int pending = int(BatchListKind::Pending), post = int(BatchListKind::ToPost),
            unpost = int(BatchListKind::ToUnpost);
  QTest::newRow("JV list") << "JV" << pending << "" << QStringList{"J2", "J3", "PJ-01"};
  QTest::newRow("JV post") << "JV" << post << "" << QStringList{"J2", "J3", "J6", "PJ-01"};
  QTest::newRow("JV unpost 202403") << "JV" << unpost << "202403" << QStringList{"J5"};
  QTest::newRow("JV unpost 202402") << "JV" << unpost << "202402" << QStringList{"J8"};
  QTest::newRow("AR list") << "AR" << pending << "" << QStringList{"A1"};
  QTest::newRow("AR post") << "AR" << post << "" << QStringList{"A2", "A1"};
  QTest::newRow("AR unpost") << "AR" << unpost << "202403" << QStringList{"A3"};
  QTest::newRow("CR list") << "CR" << pending << "" << QStringList{"C1"};
  QTest::newRow("CR post") << "CR" << post << "" << QStringList{"C1", "C2"};
  QTest::newRow("CR unpost, none") << "CR" << unpost << "202403" << QStringList{};
}

// Each list shows its book's batches, oldest first: the batch list only the
// book's own batch types, the checklist every type; cancelled journal
// vouchers never; a journal voucher under its printed number when it has a
// non-empty one.
void TestBatchLists::listsShowTheirBatches() {
  QFETCH(QString, book);
  QFETCH(int, kind);
  QFETCH(QString, period);
  QFETCH(QStringList, shown);
  BatchListsFixture f;
  app::BookCode = book;
  QStringList seen;
  showList(BatchListKind(kind), period, [&](QWidget* w) { seen = column(w); });
  QCOMPARE(seen, shown);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The columns of a row; the hidden key is the batch number that Edit and
// the posting act on.
void TestBatchLists::rowColumns() {
  BatchListsFixture f;
  showList(BatchListKind::Pending, {}, [&](QWidget* w) {
    QTreeWidget* l = listOf(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("List of Vouchers"));
    QCOMPARE(l->headerItem()->text(0), QStringLiteral("Batch"));
    QCOMPARE(l->headerItem()->text(2), QStringLiteral("Batch Date"));
    QCOMPARE(l->headerItem()->text(3), QStringLiteral("Particulars"));
    QVERIFY(l->isColumnHidden(1));
    QTreeWidgetItem* last = l->topLevelItem(2);
    QCOMPARE((QStringList{last->text(0), last->text(1), last->text(2), last->text(3)}),
             (QStringList{"PJ-01", "KJ1", "03/05/2024", "Zeta"}));
    QCOMPARE(l->currentItem(), l->topLevelItem(0));
  });
  app::BookCode = QStringLiteral("JV");
  showList(BatchListKind::ToUnpost, QStringLiteral("202402"), [&](QWidget* w) {
    QCOMPARE(column(w, 3), QStringList{QStringLiteral("O'Brien's")});
    QCOMPARE(listOf(w)->topLevelItem(0)->checkState(0), Qt::Unchecked);
  });
}

// Of 5,001 unposted batches the checklist holds the oldest 5,000 (by date,
// then number): the newest is left out.
void TestBatchLists::oldestFiveThousand() {
  BatchListsFixture f;
  f.db->Execute(QStringLiteral("DELETE FROM AR"));
  {
    db::Transaction t(f.db.conn());
    db::Statement insert(f.db.conn(), QStringLiteral("INSERT INTO AR (Batch, BatchDate, BatchType, Period, Posted) "
                                                     "VALUES (?, ?, 'AR', '202403', 0)"));
    for (int i = 0; i < 5001; ++i)
      insert.Execute(db::Params{QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')), QDate(2024, 3, 1 + i % 28)});
    t.commit();
  }
  app::BookCode = QStringLiteral("AR");
  QStringList batches;
  showList(BatchListKind::ToPost, {}, [&](QWidget* w) { batches = column(w); });
  QCOMPARE(batches.size(), 5000);
  // The newest: the last of 2024-03-28 (i % 28 == 27), B04983; the highest
  // number, B05000, is of 2024-03-17 and stays.
  QVERIFY(!batches.contains(QStringLiteral("B04983")));
  QVERIFY(batches.contains(QStringLiteral("B04955")));
  QVERIFY(batches.contains(QStringLiteral("B05000")));
  QCOMPARE(batches.first(), QStringLiteral("B00000"));
  QCOMPARE(batches.last(), QStringLiteral("B04955"));
}

// A heading sorts by its column's text; one order flag flips at each click,
// whichever the column.
void TestBatchLists::headingsSort() {
  BatchListsFixture f;
  QStringList byParticulars, reversed, byDate;
  showList(BatchListKind::Pending, {}, [&](QWidget* w) {
    clickHeading(w, 3);
    byParticulars = column(w);
    clickHeading(w, 3);
    reversed = column(w);
    clickHeading(w, 2);
    byDate = column(w, 2);
  });
  QCOMPARE(byParticulars, (QStringList{"J3", "J2", "PJ-01"}));
  QCOMPARE(reversed, (QStringList{"PJ-01", "J2", "J3"}));
  QCOMPARE(byDate, (QStringList{"03/01/2024", "03/01/2024", "03/05/2024"}));
}

// New opens an empty batch, Edit the highlighted one by its batch number
// (also under a printed number); the list loads again when the entry
// closes, without a batch cancelled there. A batch posted by another user
// since the list loaded is not opened: the entry says so and the list
// loads again. Edit in an empty list does nothing.
void TestBatchLists::newAndEditOpenTheEntry() {
  BatchListsFixture f;
  QStringList opened, afterCancel, afterPosted;
  auto entry = [&](QWidget* w, int row, const char* button, std::function<void(QWidget*)> inEntry = {}) {
    QTreeWidget* l = listOf(w);
    if (row >= 0) l->setCurrentItem(l->topLevelItem(row));
    test::whenModal([&opened, inEntry](QWidget* e) {
      opened << e->objectName() + QLatin1Char(':') + e->findChild<QLabel*>(QStringLiteral("lblLabel14"))->text();
      if (inEntry) inEntry(e);
      if (e->isVisible()) test::click(e->findChild<QPushButton*>(QStringLiteral("cmdOption1")));
    });
    test::click(::button(w, button));
  };
  // Close leaves an untouched batch, new or opened, without a question; the
  // cancel asks first.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  showList(BatchListKind::Pending, {}, [&](QWidget* w) {
    entry(w, -1, "cmdNew");
    entry(w, 2, "cmdEdit");
    entry(w, 1, "cmdEdit", [](QWidget* e) { test::click(e->findChild<QPushButton*>(QStringLiteral("cmdOption6"))); });
    afterCancel = column(w);
    f.db->Execute(QStringLiteral("UPDATE JV SET Posted = 1 WHERE Batch = 'J2'"));
    test::click(::button(w, "cmdEdit"));  // J2, the first row
    afterPosted = column(w);
  });
  QCOMPARE(opened, (QStringList{"frmJournEntry:NEW", "frmJournEntry:PJ-01", "frmJournEntry:J3"}));
  QCOMPARE(afterCancel, (QStringList{"J2", "PJ-01"}));
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = 'J3'")).toInt(), 1);
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Are you sure you want to cancel this batch ?",
                        "Batch J2 was changed by another user. Close it and open it again."}));
  QCOMPARE(afterPosted, QStringList{QStringLiteral("PJ-01")});

  app::BookCode = QStringLiteral("CR");
  f.db->Execute(QStringLiteral("DELETE FROM CRB"));
  showList(BatchListKind::Pending, {}, [&](QWidget* w) { test::click(::button(w, "cmdEdit")); });
  QCOMPARE(opened.size(), 3);
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestBatchLists::nothingTicked_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("message");
  QTest::newRow("post") << int(BatchListKind::ToPost) << "Please select the vouchers to post.";
  QTest::newRow("unpost") << int(BatchListKind::ToUnpost) << "Please select the vouchers to unpost.";
}

// Nothing ticked: the message, and nothing changes.
void TestBatchLists::nothingTicked() {
  QFETCH(int, kind);
  QFETCH(QString, message);
  BatchListsFixture f;
  f.prompts.answer(forms::vbOK);
  QStringList before, after;
  showList(BatchListKind(kind), QStringLiteral("202403"), [&](QWidget* w) {
    before = column(w);
    test::click(button(w, "cmdPost"));
    after = column(w);
  });
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(f.prompts.last().icon(), int(forms::vbExclamation));
  QCOMPARE(after, before);
  QCOMPARE(f.state("JV", "J3"), QStringLiteral("0 "));
  QCOMPARE(f.state("JV", "J5"), QStringLiteral("1 ORIG"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "Select All" and Post post every listed batch by the signed-in user at
// the server's time; the list empties while "Select All" stays ticked.
// Unposting keeps the poster; posting again replaces it.
void TestBatchLists::postAllThenUnpostOne() {
  BatchListsFixture f;
  f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
  const QDateTime before = app::ServerDate().addSecs(-1);
  showList(BatchListKind::ToPost, {}, [&](QWidget* w) {
    test::click(w->findChild<QCheckBox*>(QStringLiteral("chkAll")));
    test::click(button(w, "cmdPost"));
    QVERIFY(column(w).isEmpty());
    QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("chkAll"))->isChecked());
  });
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Selected vouchers have been posted successfully.")});
  QCOMPARE(f.prompts.last().icon(), int(forms::vbInformation));
  for (const char* b : {"J1", "J2", "J3", "J6"}) QCOMPARE(f.state("JV", b), QStringLiteral("1 E0009"));
  QCOMPARE(f.state("JV", "J4"), QStringLiteral("0 "));  // cancelled
  QCOMPARE(f.state("JV", "J5"), QStringLiteral("1 ORIG"));
  QCOMPARE(f.state("AR", "A1"), QStringLiteral("0 "));  // another book
  const QDateTime posted = f.db->OpenRecordset(QStringLiteral("SELECT PostedDate FROM JV WHERE Batch = 'J6'"))
                               .DateTime(QStringLiteral("PostedDate"));
  QVERIFY2(posted >= before && posted <= app::ServerDate().addSecs(1), qPrintable(posted.toString(Qt::ISODate)));

  showList(BatchListKind::ToUnpost, QStringLiteral("202403"), [&](QWidget* w) {
    tick(w, QStringLiteral("J5"));
    test::click(button(w, "cmdPost"));
    QCOMPARE(column(w), (QStringList{"J2", "J3", "J6", "PJ-01"}));
  });
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Selected vouchers have been unposted successfully."));
  QCOMPARE(f.state("JV", "J5"), QStringLiteral("0 ORIG"));

  app::UserCode = QStringLiteral("E0010");
  showList(BatchListKind::ToPost, {}, [&](QWidget* w) {
    tick(w, QStringLiteral("J5"));
    test::click(button(w, "cmdPost"));
  });
  QCOMPARE(f.state("JV", "J5"), QStringLiteral("1 E0010"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A charge of 25 March on the bank, unposted when March's reconciliation
// was saved (a reconciling item then), posted from the checklist in April:
// the posting's answer tells that March no longer ties.
void TestBatchLists::postingTellsASavedReconciliation() {
  BatchListsFixture f;
  f.db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ENABLETRANSACTIONPOSTING', 'Y', '')"));
  f.db->Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                               " VALUES (2, 'METROBANK', '1022', 'A', '', 1)"));
  f.header("JV", "JB", {2024, 3, 25}, "JV", "Bank charge");
  const QVariant amount = db::Params::money(Currency::parse(QStringLiteral("300")));
  f.db->Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Code, Description, Debit, Credit, Period) VALUES"
                               " ('JB', 1, '6790', 'Charge', ?, 0, '202403'), ('JB', 2, '1022', 'Charge', 0, ?, '202403')"),
                {amount, amount});
  // March saved as the books stood.
  const bank::recon::Figures march = bank::recon::figuresNow(f.db.conn(), QStringLiteral("1022"), QStringLiteral("202403"));
  QCOMPARE(march.adjustments, Currency::parse(QStringLiteral("-300")));
  f.db->Execute(QStringLiteral("INSERT INTO BANKRECON (Period, GLBank, BalancePerBook, PreviousBalancePerBook, Disbursements,"
                               " OutstandingCheck, DepositInTransit, Adjustments) VALUES ('202403', '1022', ?, ?, ?, ?, ?, ?)"),
                {db::Params::money(march.book()), db::Params::money(march.previous), db::Params::money(march.disbursements),
                 db::Params::money(march.outstanding), db::Params::money(march.inTransit),
                 db::Params::money(march.adjustments)});
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  showList(BatchListKind::ToPost, {}, [&](QWidget* w) {
    tick(w, QStringLiteral("JB"));
    test::click(button(w, "cmdPost"));
  });
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Selected vouchers have been posted successfully.",
                        "The reconciliation of METROBANK for March 2024 was saved before this change: its book balance is "
                        "now -300.00 and its reconciling items are now 0.00; prepare it again."}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The month closed after the checklist opened: the unposting checks again
// and changes nothing.
void TestBatchLists::unpostRefusedOnceTheMonthCloses() {
  BatchListsFixture f;
  f.prompts.answer(forms::vbOK);
  showList(BatchListKind::ToUnpost, QStringLiteral("202403"), [&](QWidget* w) {
    tick(w, QStringLiteral("J5"));
    f.db->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Debit, Credit) "
                                 "VALUES ('202403', 'JV', '', 0, '', 0, 0)"));
    test::click(button(w, "cmdPost"));
  });
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Book is already closed.")});
  QCOMPARE(f.state("JV", "J5"), QStringLiteral("1 ORIG"));
  // Another book's closing does not stop this one.
  app::BookCode = QStringLiteral("AR");
  f.prompts.answer(forms::vbOK);
  showList(BatchListKind::ToUnpost, QStringLiteral("202403"), [&](QWidget* w) {
    tick(w, QStringLiteral("A3"));
    test::click(button(w, "cmdPost"));
  });
  QCOMPARE(f.state("AR", "A3"), QStringLiteral("0 ORIG"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The checklist names the book and the month it unposts; the run shows its
// steps and Cancel stops it before its commit: nothing unposted, the tick
// kept; the second run unposts.
void TestBatchLists::unpostingShowsItsStepsAndStops() {
  BatchListsFixture f;
  test::ProgressWatch progress;
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QString title;
  showList(BatchListKind::ToUnpost, QStringLiteral("202403"), [&](QWidget* w) {
    title = w->windowTitle();
    tick(w, QStringLiteral("J5"));
    progress.stopAt = 1;
    test::click(button(w, "cmdPost"));
    QCOMPARE(f.state("JV", "J5"), QStringLiteral("1 ORIG"));
    QCOMPARE(listOf(w)->topLevelItem(0)->checkState(0), Qt::Checked);
    test::click(button(w, "cmdPost"));
  });
  QCOMPARE(title, QStringLiteral("Unpost JV Batches, March 2024 (202403)"));
  const QString what = QStringLiteral("Unposting|JV book, 1 batch\n");
  QCOMPARE(progress.seen, (QStringList{what + "Waiting for the ticked documents (step 1 of 3)…|Cancel",
                                       what + "Marking them unposted (step 2 of 3)…|Cancel",
                                       what + "Waiting for the ticked documents (step 1 of 3)…|Cancel",
                                       what + "Marking them unposted (step 2 of 3)…|Cancel",
                                       what + "Saving (step 3 of 3)…|-"}));
  QCOMPARE(f.prompts.messages(), (QStringList{"The unposting was stopped. Nothing was changed.",
                                              "Selected vouchers have been unposted successfully."}));
  QCOMPARE(f.state("JV", "J5"), QStringLiteral("0 ORIG"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The update fails on one batch: the error shows and none is posted.
void TestBatchLists::failingUpdatePostsNone() {
  BatchListsFixture f;
  if (f.db->isPostgres()) {
    f.db->Execute(QStringLiteral("CREATE FUNCTION refuse_j3() RETURNS trigger AS $$ BEGIN "
                                 "IF NEW.Batch = 'J3' THEN RAISE EXCEPTION 'posting refused'; END IF; "
                                 "RETURN NEW; END $$ LANGUAGE plpgsql"));
    f.db->Execute(QStringLiteral("CREATE TRIGGER refuse_j3 BEFORE UPDATE ON JV FOR EACH ROW EXECUTE FUNCTION refuse_j3()"));
  } else {
    f.db->Execute(QStringLiteral("CREATE TRIGGER refuse_j3 BEFORE UPDATE ON JV WHEN NEW.Batch = 'J3' "
                                 "BEGIN SELECT RAISE(ABORT, 'posting refused'); END"));
  }
  f.prompts.answer(forms::vbOK);
  QStringList after;
  showList(BatchListKind::ToPost, {}, [&](QWidget* w) {
    test::click(w->findChild<QCheckBox*>(QStringLiteral("chkAll")));
    test::click(button(w, "cmdPost"));
    after = column(w);
  });
  QCOMPARE(f.prompts.seen().size(), 1);
  QCOMPARE(f.prompts.last().title, QStringLiteral("Application Error"));
  QVERIFY2(f.prompts.last().text.contains(QStringLiteral("posting refused")), qPrintable(f.prompts.last().text));
  for (const char* b : {"J1", "J2", "J3", "J6"}) QCOMPARE(f.state("JV", b), QStringLiteral("0 "));
  QCOMPARE(after.size(), 4);
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestBatchLists::postAndUnpostAtOnce_data() {
  QTest::addColumn<bool>("firstPosts");
  QTest::addColumn<bool>("secondPosts");
  QTest::addColumn<QString>("batch");
  QTest::addColumn<int>("secondChanged");
  QTest::addColumn<QString>("state");
  QTest::newRow("two posters: the first kept") << true << true << "J3" << 0 << "1 FIRST";
  QTest::newRow("post, then unpost") << true << false << "J3" << 1 << "0 FIRST";
  QTest::newRow("unpost, then post") << false << true << "J5" << 1 << "1 SECOND";
  QTest::newRow("two unposters") << false << false << "J5" << 0 << "0 ORIG";
}

// Two users act on one batch at once (the second on its own connection and
// thread, while the first's transaction is open): the second waits for the
// first and then acts on what the first left, so the batch ends in one
// state and a batch already posted keeps its first poster.
void TestBatchLists::postAndUnpostAtOnce() {
  QFETCH(bool, firstPosts);
  QFETCH(bool, secondPosts);
  QFETCH(QString, batch);
  QFETCH(int, secondChanged);
  QFETCH(QString, state);
  BatchListsFixture f;
  const QString book = QStringLiteral("JV"), period = QStringLiteral("202403");
  auto act = [&](db::Connection& c, bool post, const QString& user) {
    return post ? books::journal::postBatches(c, book, {batch}, user).changed
                : books::journal::unpostBatches(c, book, {batch}, period).changed;
  };
  auto& c = f.db.conn();
  c.BeginTrans();
  QCOMPARE(act(c, firstPosts, QStringLiteral("FIRST")), 1);
  std::atomic<int> changed{-1};
  std::atomic<bool> done{false};
  QString failure;
  std::thread second([&] {
    try {
      auto other = f.db.openAnother();
      changed = act(*other, secondPosts, QStringLiteral("SECOND"));
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
    done = true;
  });
  const bool waited = test::waitUntilBlocked(f.db) && !done;
  c.CommitTrans();
  second.join();
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  QVERIFY(waited);
  QCOMPARE(int(changed), secondChanged);
  QCOMPARE(f.state("JV", qPrintable(batch)), state);
}

void TestBatchLists::anotherUserActedFirst_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("taken");  // posted (or unposted) by another user after the list was shown
  QTest::addColumn<QString>("message");
  const int post = int(BatchListKind::ToPost), unpost = int(BatchListKind::ToUnpost);
  QTest::newRow("post: all") << post << QStringList{} << "Selected vouchers have been posted successfully.";
  QTest::newRow("post: some") << post << QStringList{"J3"}
                              << "1 of 2 selected batches were posted; the others had been posted by another user.";
  QTest::newRow("post: none") << post << QStringList{"J3", "J6"}
                              << "Nothing was posted: another user posted the selected batches.";
  QTest::newRow("unpost: all") << unpost << QStringList{} << "Selected vouchers have been unposted successfully.";
  QTest::newRow("unpost: some")
      << unpost << QStringList{"J3"}
      << "1 of 2 selected batches were unposted; the others had been unposted by another user.";
  QTest::newRow("unpost: none") << unpost << QStringList{"J3", "J6"}
                                << "Nothing was unposted: another user unposted the selected batches.";
}

// Another user posts (or unposts) some of the ticked batches between the
// list and the click: the message counts only what this run changed.
void TestBatchLists::anotherUserActedFirst() {
  QFETCH(int, kind);
  QFETCH(QStringList, taken);
  QFETCH(QString, message);
  BatchListsFixture f;
  const bool posting = kind == int(BatchListKind::ToPost);
  if (!posting) f.db->Execute(QStringLiteral("UPDATE JV SET Posted = 1, PostedBy = 'ORIG' WHERE Batch IN ('J3', 'J6')"));
  f.prompts.answer(forms::vbOK);
  showList(BatchListKind(kind), QStringLiteral("202403"), [&](QWidget* w) {
    tick(w, QStringLiteral("J3"));
    tick(w, QStringLiteral("J6"));
    for (const QString& b : taken)
      f.db->Execute(QStringLiteral("UPDATE JV SET Posted = ?, PostedBy = 'OTHER' WHERE Batch = ?"),
                    db::Params{posting ? 1 : 0, b});
    test::click(button(w, "cmdPost"));
  });
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(f.prompts.last().icon(), int(forms::vbInformation));
  for (const char* b : {"J3", "J6"}) QCOMPARE(f.state("JV", b).left(1), QString::number(posting ? 1 : 0));
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestBatchLists)
#include "tst_batchLists.moc"
