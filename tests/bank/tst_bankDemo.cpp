#include <QtTest>
#include <functional>
#include <QtWidgets>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/Register.h"
#include "bank/recon/Register.h"
#include "bank/recon/frmBankRecon.h"
#include "bank/recon/frmChkClear_2.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Clock.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"

using namespace orv;
using db::Params;

// The demo's Metrobank month as the manual walks through it: last month's
// reconciliation opened from the CD window, the bank charge cleared on the
// month's last day in "Clear non-check transactions", the statement's
// balance typed again.
namespace {

// Answers the CD window's date and bank dialog: the day, the bank whose
// name starts so, then `then` on the window that follows.
void pickBank(const QDate& day, const char* bank, const std::function<void(QWidget*)>& then) {
  test::whenModal([=](QWidget* w) {
    test::find<QDateEdit>(w, QStringLiteral("dtpReportDate"))->setDate(day);
    test::whenModal([&](QWidget* list) {
      auto* view = test::find<QTableView>(list, QStringLiteral("grdDispWindow"));
      for (int r = 0; view && r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString().startsWith(QString::fromLatin1(bank)))
          view->setCurrentIndex(view->model()->index(r, 0));
      test::click(test::find<QPushButton>(list, QStringLiteral("cmdSelect")));
    });
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
    if (then) test::whenModal(then);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
  });
}

// Opens "Bank Reconciliation Entry" from the CD window for a month and the
// bank whose name starts so, lets `type` work the form, and answers what
// its boxes show then: the previous balance per book, the balance per book,
// the adjusted book balance, the deposits in transit, the outstanding
// checks and the adjusted bank balance. The form is closed, a typed balance
// dropped.
QStringList reconcileShowing(test::ScriptedPrompts& prompts, const QDate& month, const char* bank,
                             const std::function<void(QWidget*)>& type) {
  QStringList seen;
  pickBank(month, bank, [&](QWidget* form) {
    const auto text = [&](const char* box) { return test::find<QLineEdit>(form, QString::fromLatin1(box))->text(); };
    type(form);
    seen << text("txtPreviousBalancePerBook") << text("txtBookBalance") << text("txtBookAdj") << text("txtDeposit")
         << text("txtOutstanding") << text("txtBankAdj");
    prompts.answer(forms::vbYes);  // a typed balance is dropped
    test::click(test::find<QPushButton>(form, QStringLiteral("cmdCancel")));
  });
  ui::runBookAction(QStringLiteral("frmCDB.mnuRecon2"), {}, nullptr);
  return seen;
}

struct DemoRecon {
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  DemoRecon() {
    db::setDBConnection(&db.conn());
    runtime::setToday(test::TestDatabase::demoDate());
    app::UserCode = QStringLiteral("E0001");
    app::Parameters().LoadParameters();
    subsystems::register_bank();
    subsystems::register_bank_recon();
  }
  ~DemoRecon() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
};

}  // namespace

class TestBankDemo : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // While no earlier month is saved the previous balance per book is the
  // clerk's to type, and the balance per book follows it; once the month
  // before is saved, the box shows that month's balance, closed to entry.
  void previousBookBalanceTypedWhileNoneIsSaved() {
    DemoRecon f;
    const QDate built = test::TestDatabase::demoDate();
    const QDate started = QDate(built.year(), built.month(), 1).addMonths(-2);  // BDO's starting month
    bool open = false;
    QStringList seen = reconcileShowing(f.prompts, started.addMonths(-1), "BDO", [&](QWidget* form) {
      auto* previous = test::find<QLineEdit>(form, QStringLiteral("txtPreviousBalancePerBook"));
      open = previous->isEnabled() && !previous->isReadOnly() && previous->text().isEmpty();
      test::typeInto(previous, QStringLiteral("2,512,345.67"));
      test::typeInto(test::find<QLineEdit>(form, QStringLiteral("txtBankBalance")), QStringLiteral("1.00"));
    });
    QVERIFY(open);
    QCOMPARE(seen.mid(0, 3), (QStringList{"2,512,345.67", "2,512,345.67", "2,512,345.67"}));
    seen = reconcileShowing(f.prompts, started.addMonths(1), "BDO", [&](QWidget* form) {
      auto* previous = test::find<QLineEdit>(form, QStringLiteral("txtPreviousBalancePerBook"));
      open = previous->isEnabled() && !previous->isReadOnly();
      test::typeInto(test::find<QLineEdit>(form, QStringLiteral("txtBankBalance")), QStringLiteral("1.00"));
    });
    QVERIFY(!open);
    QCOMPARE(seen.value(0), QStringLiteral("2,500,000.00"));
  }

  // A bank charge of 31 December found late, before the first year kept
  // (its opening entered as beginning balances): its month closed, the
  // year-end close and the forwarding run again as the program tells. Every
  // saved month of BDO after it is 350.00 off the ledger and says so, on the
  // window and on its report, until prepared again; the next month starts
  // from the books, the charge in them.
  void lateLineBeforeTheFirstYearKept_data() {
    QTest::addColumn<int>("posted");
    QTest::newRow("posted") << 1;
    QTest::newRow("not posted") << 0;  // in the opening all the same, never a reconciling item
  }
  void lateLineBeforeTheFirstYearKept() {
    QFETCH(int, posted);
    DemoRecon f;
    const QString kept = f.db->Scalar(QStringLiteral("SELECT MIN(Year) FROM BegBalance WHERE Code = ''")).toString();
    QCOMPARE(kept, QStringLiteral("2026"));
    const QDate before = test::TestDatabase::demoDate();
    const QDate saved = QDate(before.year(), before.month(), 1).addMonths(-2);  // BDO's month on file: January
    f.db->Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Particular, Posted, Cancelled)"
                                 " VALUES ('JV-LATE', '2025-12-31', 'JV', '202512', 'Found late', ?, 0)"),
                  {posted});
    f.db->Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Code, Description, Debit, Credit, Period) VALUES"
                                 " ('JV-LATE', 1, '6150', 'Found late', ?, 0, '202512'),"
                                 " ('JV-LATE', 2, '1021', 'Found late', 0, ?, '202512')"),
                  {db::Params::money(Currency::parse(QStringLiteral("350"))),
                   db::Params::money(Currency::parse(QStringLiteral("350")))});
    f.db->Call(QStringLiteral("sp_PostGLtoGL"), {QStringLiteral("202512"), QStringLiteral("JV"), QStringLiteral("E0001")});
    f.db->Call(QStringLiteral("sp_YearEndClose"),
               {kept, f.db->Scalar(QStringLiteral("SELECT RetainedEarning FROM SYS")).toString()});
    f.db->Call(QStringLiteral("sp_PostForwardedBal"), {kept});

    const QString told = QStringLiteral("The reconciliation of BDO - CURRENT ACCOUNT 0012-3456-78 for January 2026 was saved "
                                        "before this change: its "
                                        "book balance is now 2,499,650.00; prepare it again.");
    const db::Recordset report =
        f.db->Call(QStringLiteral("sp_Report_BankRecon"), {saved.toString(QStringLiteral("yyyyMM")), QStringLiteral("1021")});
    QCOMPARE(report.Text(QStringLiteral("OutOfDate")), told);
    QString shown;
    QStringList seen = reconcileShowing(f.prompts, saved, "BDO", [&](QWidget* form) {
      shown = test::find<QLabel>(form, QStringLiteral("lblOutOfDate"))->text();
      test::typeInto(test::find<QLineEdit>(form, QStringLiteral("txtBankBalance")), QStringLiteral("1.00"));
    });
    QCOMPARE(shown, told);
    seen = reconcileShowing(f.prompts, saved.addMonths(1), "BDO", [&](QWidget* form) {
      test::typeInto(test::find<QLineEdit>(form, QStringLiteral("txtBankBalance")), QStringLiteral("1.00"));
    });
    QCOMPARE(seen.value(0), QStringLiteral("2,499,650.00"));
    const db::Recordset items = f.db->Call(QStringLiteral("sp_ReconBookAdjustments"),
                                           {saved.addMonths(1).toString(QStringLiteral("yyyyMM")), QStringLiteral("1021")});
    for (const db::Row& r : items.Rows()) QVERIFY2(!r.value(0).toString().contains(QLatin1String("JV-LATE")), "counted twice");
  }

  void demoMonthReconciles() {
    DemoRecon f;
    test::ScriptedPrompts& prompts = f.prompts;
    const QDate today = test::TestDatabase::demoDate();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate last = first.addMonths(1).addDays(-1);
    const QString charge = QStringLiteral("BC-") + first.toString(QStringLiteral("yyMM"));

    // Uncleared, the charge is the difference.
    QStringList seen;
    const auto reconcile = [&](const char* statement) {
      seen = reconcileShowing(prompts, first, "METROBANK", [&](QWidget* form) {
        test::typeInto(test::find<QLineEdit>(form, QStringLiteral("txtBankBalance")), QString::fromLatin1(statement));
      });
    };
    reconcile("540,394.75");
    QCOMPARE(seen.mid(3), (QStringList{"12,345.10", "65,727.04", "487,012.81"}));
    QCOMPARE(seen.value(2), QStringLiteral("487,362.81"));

    // "Clear non-check transactions" on the month's last day, METROBANK:
    // the charge ticked and saved.
    seen.clear();
    pickBank(last, "METROBANK", nullptr);
    ui::runBookAction(QStringLiteral("frmCDB.mnuClearNoncheck"), {}, nullptr);
    auto& clearing = forms::instance<bank::frmChkClear_2>();
    QVERIFY(clearing.IsLoaded());
    auto* lvw = clearing.control<QTreeWidget>(QStringLiteral("lvwChecks"));
    QTreeWidgetItem* charged = nullptr;
    for (int i = 0; i < lvw->topLevelItemCount(); ++i)
      if (lvw->topLevelItem(i)->text(3) == charge) charged = lvw->topLevelItem(i);
    QVERIFY(charged);
    charged->setCheckState(0, Qt::Checked);
    prompts.answer(forms::vbOK);
    test::click(clearing.control<QPushButton>(QStringLiteral("cmdSave")));
    QCOMPARE(prompts.last().text,
             QStringLiteral("Cleared on %1: JV/%2.").arg(last.toString(QStringLiteral("MM/dd/yyyy")), charge));
    reconcile("540,394.75");
    QCOMPARE(seen, (QStringList{"500,000.00", seen.value(1), "487,362.81", "12,345.10", "65,377.04", "487,362.81"}));
    QVERIFY(QStringList({"487,712.81", "487,362.81"}).contains(seen.value(1)));
  }
};

ORV_TEST_CLASS(TestBankDemo)
#include "tst_bankDemo.moc"
