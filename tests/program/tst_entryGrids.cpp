#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <functional>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "disbursements/verification/frmChkVoucherVP2.h"
#include "disbursements/vouchers/frmChkVoucherEntry.h"
#include "payables/purchases/voucher/frmAPVEntryPurchase.h"
#include "books/journal/PaymentApplication.h"
#include "ui/ctlGrid.h"

// Every subsystem's registration function, as main() declares them.
#define ORV_SUBSYSTEM(id) \
  namespace orv::subsystems { \
  void register_##id(); \
  }
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM

using namespace orv;

namespace {

// The demo hospital's administrator in the frame window, shared by every
// window of the table (nothing is meant to be written).
struct GridSession {
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  GridSession() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = QStringLiteral("E0001");
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    forms::instance<app::frmMain>().Show();
  }
  ~GridSession() {
    auto& m = forms::instance<app::frmMain>();
    if (m.IsLoaded()) m.Unload();
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
};

// A window with an entry grid and a button that saves or posts: the grid
// and the column (by its heading) a refused figure is typed into, the
// refusal it gets, and the button. `prepare` brings the window to where its
// grid takes entries; `open` opens it where the frame's menu does not.
struct EntryWindow {
  const char* form;
  const char* grid;
  const char* column;
  const char* typed;
  const char* refusal;
  const char* button;
  bool byKey = true;  // the button is pressed by its access key too
  int row = 1;        // 0: the grid's last row
  std::function<void(QWidget*)> prepare = {};
  std::function<void(app::frmMain&)> open = {};
};

// The refusal of 100.555 in an amount column.
#define CENTAVO(column) column ": 100.555 has more than two decimals; amounts are kept to the centavo."
// An amount past the money limit, and its refusal.
#define PAST_LIMIT "99999999999999999999"
#define LIMIT(column) column ": " PAST_LIMIT " is more than the largest amount the program takes (999,999,999,999.99)."

// Types into a box of the window and leaves it with Tab, as the clerk
// fills a window's heading before its lines.
void typeAndTab(QWidget* w, const char* box, const QString& text) {
  auto* field = test::find<QLineEdit>(w, QString::fromLatin1(box));
  if (!field) return;
  test::typeInto(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

// The first value a query finds in the demo hospital.
QString firstOf(const char* sql) {
  const auto rs = db::DBConnection().OpenRecordset(QString::fromLatin1(sql));
  return rs.Eof() ? QString() : rs.Text(0);
}

// A voucher of the demo hospital typed into the window's voucher number.
void voucherTyped(QWidget* w) {
  typeAndTab(w, "txtVoucher", firstOf("SELECT Voucher FROM AP WHERE Cancelled = 0 ORDER BY Voucher"));
}

// A payee of the demo hospital with vouchers still to pay.
QString payeeWithVouchersToPay() {
  auto& c = db::DBConnection();
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT DISTINCT VendorID FROM AP WHERE Cancelled = 0 ORDER BY VendorID"));
       !rs.Eof(); rs.MoveNext())
    for (auto r = c.Call(QStringLiteral("sp_Load_VouchersToPay"), {rs.Text(0), QStringLiteral("NEW")}); !r.Eof();
         r.MoveNext())
      if (!r.Money(QStringLiteral("APVBalance")).isZero()) return rs.Text(0);
  return {};
}

// A journal batch of the demo hospital that pays vouchers.
QString batchPayingVouchers() {
  auto& c = db::DBConnection();
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Batch FROM JV WHERE Cancelled = 0 ORDER BY Batch")); !rs.Eof();
       rs.MoveNext())
    if (!books::journal::payablesOf(c, rs.Text(0)).isZero()) return rs.Text(0);
  return {};
}

// Opens a window from the list that leads to it, on the list's first row;
// the list is closed once the window is.
void throughList(app::frmMain& m, const char* list, const char* button) {
  test::watchModal([list](QWidget* w) { return w->objectName() == QLatin1String(list); },
                   [button](QWidget* w) {
                     const QPointer<QWidget> alive(w);
                     QTimer::singleShot(0, w, [alive, button] {
                       if (auto* b = alive->findChild<QAbstractButton*>(QString::fromLatin1(button))) b->click();
                       if (auto* d = qobject_cast<QDialog*>(alive.data())) d->reject();
                     });
                   });
  app::openForm(QString::fromLatin1(list), m.window());
}

// A new check voucher of expenses, as the pending list's New opens it.
void newExpenseVoucher(app::frmMain& m) {
  forms::instance<disbursements::frmChkVoucherEntry>().NewEntryExpense(m.window());
}

// Relinking a check voucher's payments, as the payables credits list opens it.
void relinkFirstCheckVoucher(app::frmMain& m) {
  auto& f = forms::instance<disbursements::frmChkVoucherVP2>();
  f.IsManualEntry(false);
  f.CVNo(firstOf("SELECT CVNo FROM APCDB WHERE CVSeries <> 'JV' ORDER BY CVNo"));
  f.ShowModal(m.window());
}

// A debit memo for a payee with vouchers to pay.
void debitMemoPayee(QWidget* w) { typeAndTab(w, "txtVendorID", payeeWithVouchersToPay()); }

std::vector<EntryWindow>& entryWindows() {
  static std::vector<EntryWindow> windows = {
      // The journal books.
      {"frmJournEntry", "grdAccounts", "Debit", "100.555", CENTAVO("Debit"), "cmdOption0", true, 1, {},
       [](app::frmMain& m) {
         // The batch entry is opened from the JV book's window.
         if (QAbstractButton* jv = m.window()->findChild<QAbstractButton*>(QStringLiteral("cmdJV"))) jv->click();
         app::openForm(QStringLiteral("frmJournEntry"), m.window());
       }},
      {"frmJournEntryVP", "grdVoucher", "Amount to pay", "1-2", "Amount to pay: 1-2 is not a number.", "cmdOption0",
       true, 1, [](QWidget* w) { typeAndTab(w, "txtBatch", batchPayingVouchers()); }},
      {"frmJournEntryVP", "grdVoucher", "Amount to pay", PAST_LIMIT, LIMIT("Amount to pay"), "cmdOption0", true, 1,
       [](QWidget* w) { typeAndTab(w, "txtBatch", batchPayingVouchers()); }},
      {"frmBegBalanceYear", "grdAccounts", "Debit", "100.555", CENTAVO("Debit"), "cmdOption0"},
      {"frmBegBalancePeriod", "grdAccounts", "Debit", "100.555", CENTAVO("Debit"), "cmdOption0"},
      // Payables.
      {"frmAPVEntry", "grdInvoice", "Amount", "100.555", CENTAVO("Amount"), "cmdOption0"},
      {"frmAPVEntryPurchase", "grdAccounts", "Debit", "100.555", CENTAVO("Debit"), "cmdOption0", true, 1,
       [](QWidget* w) {
         auto* type = test::find<QComboBox>(w, QStringLiteral("cboType"));
         if (type && type->count() > 1) type->setCurrentIndex(1);
         typeAndTab(w, "txtDefaultDept", firstOf("SELECT CstCtr FROM CSTCTR ORDER BY CstCtr"));
       },
       [](app::frmMain& m) { forms::instance<purchases::frmAPVEntryPurchase>().ShowModal(m.window()); }},
      {"frmAPVEntryReference", "grdInvoice", "Amount", "100.555", CENTAVO("Amount"), "cmdOption0", true, 1,
       voucherTyped},
      {"frmAPOthers", "grdAccounts", "Debit", "100.555", CENTAVO("Debit"), "cmdOption0", true, 1,
       [](QWidget* w) {
         if (auto* pair = test::find<QComboBox>(w, QStringLiteral("cboAccounts"))) pair->setCurrentIndex(0);
         test::click(test::find<QPushButton>(w, QStringLiteral("cmdLock")));
         typeAndTab(w, "txtVoucher", QStringLiteral("9999999"));
       }},
      // Its Save has no access key; the lines loaded from elsewhere take no
      // entry, the empty last row does.
      {"frmVouchersPayableBegin", "grdAccounts", "Debit", "100.555", CENTAVO("Debit"), "cmdSave", false, 0,
       voucherTyped},
      // The memos' Debit columns take any number (no centavo rule): text
      // that is no number is refused.
      {"frmCreditMemoEntry", "grdAccounts", "Debit", "100.555", CENTAVO("Debit"), "cmdOption0"},
      {"frmCreditMemoEntrySupplier", "grdAccounts", "Debit", "100.555", CENTAVO("Debit"), "cmdOption0", true,
       1, {}, [](app::frmMain& m) { throughList(m, "frmRSHeader", "cmdPost"); }},
      // Disbursements.
      {"frmChkVoucherEntry", "grdAccounts", "Amount", "100.555", CENTAVO("Amount"), "cmdOption0", true, 1, {},
       newExpenseVoucher},
      {"frmChkVoucherEntry", "grdAccounts", "Amount", "100.555", CENTAVO("Amount"), "cmdOption1", true, 1, {},
       newExpenseVoucher},
      {"frmChkVoucherEntry", "grdWTax", "Gross", "100.555", CENTAVO("Gross"), "cmdOption0", true, 1, {},
       newExpenseVoucher},
      {"frmChkVoucherVP2", "grdVoucher", "Amount to pay", "1-2", "Amount to pay: 1-2 is not a number.", "cmdOption0",
       true, 1, {}, relinkFirstCheckVoucher},
      {"frmChkVoucherVP2", "grdVoucher", "Amount to pay", PAST_LIMIT, LIMIT("Amount to pay"), "cmdOption0", true, 1, {},
       relinkFirstCheckVoucher},
      {"frmDebitMemo", "grdVoucher", "Amount to pay", "1-2", "Amount to pay: 1-2 is not a number.", "cmdOption0", true,
       1, debitMemoPayee},
      {"frmDebitMemo", "grdVoucher", "Amount to pay", PAST_LIMIT, LIMIT("Amount to pay"), "cmdOption0", true, 1,
       debitMemoPayee},
      {"frmDebitMemo", "grdAccounts", "Debit", PAST_LIMIT, LIMIT("Debit"), "cmdOption0", true, 1, debitMemoPayee},
      {"frmDebitMemo", "grdWTax", "Amount", "100.555", CENTAVO("Amount"), "cmdOption0", true, 1, debitMemoPayee},
      // The hospital's deposits and fees.
      {"frmDepositBatch", "gridCOH", "Deposited Amount", "100.555", CENTAVO("Deposited Amount"), "cmdSave_0"},
      {"frmDepositBatch", "gridCOH", "Deposited Amount", "100.555", CENTAVO("Deposited Amount"), "cmdSave_1", false},
      {"frmPFVEntry", "grdEntry", "Amount", "100.555", CENTAVO("Amount"), "cmdOption0"},
      // Alt+S there also stands for "Select This Doctor": the key only moves the focus.
      {"frmPFVDetail", "grdAccounts", "Amount", "100.555", CENTAVO("Amount"), "cmdSave", false},
      // Set-up windows: codes looked up as they are left (an unknown one is
      // refused), and the cost centers' rates.
      {"frmHospitalInfo", "ctlCodes", "Code", "ZZZZ9", "Item does not exists: no account has the code ZZZZ9.",
       "cmdOption(0)"},
      {"frmBuildPayroll", "grdPDcode", "Cost Center", "ZZZZ9", "Item does not exists.", "cmdSavePD", false},
      {"frmBuildCstCtr", "grd", "Water", "abc", "Water: abc is not a rate from 0 to 100 with at most four decimals.",
       "cmdSaveRates"},
  };
  return windows;
}

// The key that presses a button: the letter after its "&", if any.
int accessKey(const QAbstractButton* b) {
  const QString text = b->text();
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != u'&') continue;
    if (text.at(i + 1) != u'&') return text.at(i + 1).toUpper().unicode();
    ++i;  // "&&" shows an ampersand
  }
  return 0;
}

// Brings forward every tab page the widget lies on.
void bringForward(QWidget* w) {
  for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()); tabs && tabs->indexOf(p) >= 0)
      tabs->setCurrentWidget(p);
}

int columnHeaded(ui::ctlGrid* g, const QString& heading) {
  for (qint16 c = 1; c < g->Cols(); ++c)
    if (g->GetText(0, c) == heading) return c;
  return -1;
}

}  // namespace

class TestEntryGrids : public QObject {
  Q_OBJECT
  std::unique_ptr<GridSession> session_;

 private slots:
  void initTestCase();
  void cleanupTestCase() { session_.reset(); }
  void saveStopsAtARefusedCell_data();
  void saveStopsAtARefusedCell();
};

void TestEntryGrids::initTestCase() {
  ORV_REQUIRE_ENGINE();
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
  session_ = std::make_unique<GridSession>();
}

void TestEntryGrids::saveStopsAtARefusedCell_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<bool>("byKey");  // the button's access key, else a click
  for (int i = 0; i < int(entryWindows().size()); ++i) {
    const EntryWindow& e = entryWindows()[i];
    QTest::addRow("%s %s, %s, %s clicked", e.form, e.column, e.typed, e.button) << i << false;
    if (e.byKey) QTest::addRow("%s %s, %s, %s by its key", e.form, e.column, e.typed, e.button) << i << true;
  }
}

// The windows with an entry grid and a button that saves: a refused figure
// typed into a cell, then the button pressed with the entry box still open,
// by a click and by its access key. The refusal is said once, the box keeps
// the focus and what was typed, the button's handler never runs (nothing
// is saved) and the window stays.
void TestEntryGrids::saveStopsAtARefusedCell() {
  QFETCH(int, window);
  QFETCH(bool, byKey);
  const EntryWindow& e = entryWindows()[window];
  auto& prompts = session_->prompts;
  prompts.clear();
  auto& frame = forms::instance<app::frmMain>();
  bool shown = false;
  test::watchModal([&](QWidget* w) { return w->objectName() == QLatin1String(e.form); },
                   [&](QWidget* w) {
                     shown = true;
                     const QPointer<QWidget> alive(w);
                     [&] {
                       if (e.prepare) e.prepare(w);
                       auto* g = test::find<ui::ctlGrid>(w, QString::fromLatin1(e.grid));
                       auto* save = test::find<QAbstractButton>(w, QString::fromLatin1(e.button));
                       QVERIFY(g && save);
                       bringForward(g);
                       QVERIFY2(save->isEnabled() && save->isVisibleTo(w), "the button is not there to press");
                       const int key = accessKey(save);
                       QVERIFY(!byKey || key);
                       const int col = columnHeaded(g, QString::fromLatin1(e.column));
                       QVERIFY2(col > 0, e.column);
                       QApplication::setActiveWindow(w);
                       auto* table = g->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
                       table->setFocus(Qt::TabFocusReason);
                       QCoreApplication::processEvents();
                       const qint16 row = qint16(e.row ? e.row : g->Rows() - 1);
                       g->Row(row);
                       g->Col(qint16(col));
                       g->ShowEntry();
                       auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
                       QVERIFY2(entry->isVisible() && entry->hasFocus(), "the cell takes no entry");
                       const QString was = g->GetText(row, qint16(col));
                       entry->selectAll();
                       QTest::keyClicks(entry, QString::fromLatin1(e.typed));
                       prompts.clear();
                       prompts.answer(forms::vbOK);
                       QSignalSpy pressed(save, &QAbstractButton::clicked);
                       if (byKey) QTest::keyClick(entry, Qt::Key(key), Qt::AltModifier);
                       else QTest::mouseClick(save, Qt::LeftButton);
                       QCOMPARE(prompts.messages(), QStringList{QString::fromUtf8(e.refusal)});
                       QCOMPARE(pressed.count(), 0);
                       QVERIFY(!save->isDown());  // no press waits to come
                       QVERIFY(alive && w->isVisible());
                       QVERIFY(entry->isVisible() && entry->hasFocus());
                       QCOMPARE(entry->text(), QString::fromLatin1(e.typed));
                       QCOMPARE(g->GetText(row, qint16(col)), was);
                       entry->setText(was);
                     }();
                     // Away without saving.
                     for (int i = 0; i < 4; ++i) prompts.answer(forms::vbYes);
                     if (alive) {
                       if (auto* d = qobject_cast<QDialog*>(alive.data())) d->reject();
                       if (alive && alive->isVisible()) alive->close();
                     }
                   },
                   15000);
  if (e.open) e.open(frame);
  else app::openForm(QString::fromLatin1(e.form), frame.window());
  QVERIFY2(shown, "the window did not open");
}

ORV_TEST_CLASS(TestEntryGrids)
#include "tst_entryGrids.moc"
