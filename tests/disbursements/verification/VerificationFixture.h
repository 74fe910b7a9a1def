#pragma once
// The relinking and verification tests: the demo hospital on the demo
// month, payables of METRO MEDICAL (S0002), and a check voucher paying two
// of them, driven as a clerk drives the windows.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "DemoSaveFixture.h"
#include "FormDriver.h"
#include "PickListDriver.h"
#include "ScriptedPrompts.h"
#include "VoucherRows.h"
#include "app/modGeneral.h"
#include "disbursements/CheckVoucherSave.h"
#include "platform/runtime/Clock.h"
#include "ui/ctlGrid.h"

namespace orv::test {

struct VerificationFixture : DemoSaveFixture {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  VerificationFixture() {
    runtime::setToday(QDate(2026, 3, 12));
    app::UserCode = QStringLiteral("E0002");
    app::LoadHospitalSettings();
  }
  ~VerificationFixture() { runtime::setToday(std::nullopt); }

  // An approved AP voucher of the payee on the trade account 2010, or on
  // the non-trade 2020.
  void addPayable(const QString& voucher, Currency amount, bool trade = true) {
    addPayableOn(voucher, amount, trade ? QStringLiteral("2010") : QStringLiteral("2020"));
  }
  // The same on any payables account, trade only on 2010.
  void addPayableOn(const QString& voucher, Currency amount, const QString& account) {
    c().Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Amount, Payee, Period, Acct, "
                               "Trade, Posted, Cancelled, Paid, ApprovedDate, RowVersion) "
                               "VALUES (?, 'S0002', ?, ?, ?, 'METRO MEDICAL SUPPLY CORPORATION', '202603', ?, ?, 0, 0, "
                               "0, ?, 1)"),
                db::Params{voucher, QDate(2026, 3, 2), QDate(2026, 3, 30), db::Params::money(amount), account,
                           account == QLatin1String("2010") ? 1 : 0, QDate(2026, 3, 3)});
  }

  // CV 000123 to S0002 by check 104521 on bank 1: V1 1,000.00 on the trade
  // account and V2 250.00 on the non-trade one, paid in full.
  // V1 owes 1,500.00, V2 250.00, V3 800.00.
  QString saveCV() {
    addPayable(QStringLiteral("V1"), Currency(1500));
    addPayable(QStringLiteral("V2"), Currency(250), false);
    addPayable(QStringLiteral("V3"), Currency(800));
    disbursements::CheckVoucherEntry e;
    e.typedCVNo = QStringLiteral("000123");
    e.cvDate = QDate(2026, 3, 12);
    e.vendorID = QStringLiteral("S0002");
    e.payee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");
    e.particular = QStringLiteral("Payment of O'Neil's invoices");
    e.amount = Currency(1250);
    e.userCode = QStringLiteral("E0002");
    e.bankID = 1;
    e.bankAccount = QStringLiteral("1021");
    e.checkNo = QStringLiteral("104521");
    e.checkDate = QDate(2026, 3, 13);
    e.checkPayee = e.payee;
    e.checkAmount = e.amount;
    e.payments = {{QStringLiteral("V1"), Currency(1000), QStringLiteral("2010")},
                  {QStringLiteral("V2"), Currency(250), QStringLiteral("2020")}};
    e.lines = {{QStringLiteral("2010"), QString(), QStringLiteral("Accounts payable - trade"), Currency(1000), {}},
               {QStringLiteral("2020"), QString(), QStringLiteral("Accounts payable - non-trade"), Currency(250), {}},
               {QStringLiteral("1021"), QString(), QStringLiteral("BDO - Current Account"), {}, Currency(1250)}};
    return disbursements::saveCheckVoucher(c(), e).cvNo;
  }

  // The voucher's links, its payee and the credit registry.
  QStringList relinkRows() {
    return queryRows(c(), {"SELECT CVNo, APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = '000123' ORDER BY APVoucher",
                           "SELECT Voucher, Source, DocNum, VendorID, VoucherDate FROM Vouchers "
                           "WHERE DocNum = '000123' ORDER BY Voucher",
                           "SELECT CVNo, VendorID, RowVersion FROM CDB WHERE CVNo = '000123'"});
  }
};

// What the clerk does in a window that is up.
struct VerificationWindow {
  QWidget* w;

  template <class W = QWidget>
  W* ctl(const char* name) const {
    return find<W>(w, QString::fromLatin1(name));
  }
  QString text(const char* name) const {
    if (auto* e = qobject_cast<QLineEdit*>(ctl(name))) return e->text();
    if (auto* l = qobject_cast<QLabel*>(ctl(name))) return l->text();
    return {};
  }
  // Types into a grid cell and accepts it with Enter.
  void cell(const char* grid, int row, int col, const QString& typed) const {
    auto* g = ctl<ui::ctlGrid>(grid);
    if (auto* table = g->findChild<QWidget*>(QStringLiteral("grdGrid")); table && !g->isAncestorOf(QApplication::focusWidget()))
      table->setFocus(Qt::TabFocusReason);
    g->Row(qint16(row));
    g->Col(qint16(col));
    g->ShowEntry();
    auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    entry->selectAll();
    QTest::keyClicks(entry, typed);
    QTest::keyClick(entry, Qt::Key_Return);
  }
  // A grid's data rows, columns from 1 joined by "|", trailing blanks cut.
  QStringList rows(const char* grid) const {
    auto* g = ctl<ui::ctlGrid>(grid);
    QStringList out;
    for (qint16 r = 1; r < g->Rows(); ++r) {
      QStringList cols;
      for (qint16 c = 1; c < g->Cols(); ++c) cols << g->GetText(r, c);
      while (!cols.isEmpty() && cols.last().isEmpty()) cols.removeLast();
      out << cols.join(u'|');
    }
    return out;
  }
  void click(const char* button) const { QTest::mouseClick(ctl<QPushButton>(button), Qt::LeftButton); }
  // Clicks `button`, whose pick list comes up over this window: its first
  // row is chosen; the window is active again afterwards. True when a list
  // came up.
  bool pickFirst(const char* button) const {
    bool picked = false;
    const QPointer<QTimer> watch = test::watchModal(
        [win = w](QWidget* list) { return list != win; },
        [&picked](QWidget* list) {
          const QPointer<QWidget> open(list);  // choosing may delete the list
          clickRow(list, 0);
          test::click(list->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
          picked = true;
          if (open && open->isVisible()) open->close();
        });
    click(button);
    test::stopWatch(watch);  // no list came: `picked` ends with this call
    QApplication::setActiveWindow(w);
    return picked && QTest::qWaitForWindowActive(w);
  }
};

}  // namespace orv::test
