#pragma once
// The demo hospital for the cashiers' deposit: the upload fixture's empty
// 20th of the month, the cash receipts book's window and the deposit
// window registered, and deposits written from a short text: slips
// "bank,amount[,reference[,collection date]]" and cash-on-hand lines
// "COH ID,beginning,collection,deposited", each separated by ";" ("D" as a
// date is the fixture's day; an empty date is today's).
#include <QPointer>
#include <QTabWidget>

#include "GridDriver.h"
#include "UploadFixture.h"
#include "books/journal/Registration.h"
#include "books/journal/frmGeneral.h"
#include "hospital/upload/DepositSave.h"
#include "hospital/upload/deposit/Register.h"
#include "hospital/upload/deposit/frmDepositBatch.h"
#include "ui/ctlGrid.h"

namespace orv::test {

struct DepositFixture : UploadFixture {
  DepositFixture() {
    books::journal::registerBatchLists();
    subsystems::register_hospital_upload_deposit();
  }
  ~DepositFixture() {
    auto& deposit = forms::instance<hospital::upload::frmDepositBatch>();
    if (deposit.IsLoaded()) deposit.Unload();
    auto& book = forms::instance<books::journal::frmGeneral>();
    if (book.IsLoaded()) book.Unload();
  }

  QDate dateOf(const QString& text) const {
    if (text == QLatin1String("D")) return day;
    return text.isEmpty() ? QDate() : dates::parseDate(text);
  }

  hospital::upload::DepositEntry entry(const QString& slips, const QString& cash, const QDate& on = {}) const {
    hospital::upload::DepositEntry e;
    e.date = on.isValid() ? on : day;
    e.user = QStringLiteral("E0001");
    int row = 0;
    for (const QString& s : slips.split(u';', Qt::SkipEmptyParts)) {
      const QStringList f = s.split(u',');
      hospital::upload::DepositSlipEntry slip;
      slip.bank = f.value(0);
      slip.amount = Currency::parse(f.value(1));
      slip.reference = f.value(2);
      slip.collectionDate = f.size() > 3 ? dateOf(f.value(3)) : day;
      slip.row = ++row;
      e.slips << slip;
    }
    for (const QString& s : cash.split(u';', Qt::SkipEmptyParts)) {
      const QStringList f = s.split(u',');
      hospital::upload::DepositCashEntry line;
      line.cohId = f.value(0);
      line.collectionDate = e.date;
      line.beginning = Currency::parse(f.value(1));
      line.collection = Currency::parse(f.value(2));
      line.deposited = Currency::parse(f.value(3));
      e.cash << line;
    }
    return e;
  }
  hospital::upload::PostedDay save(const QString& slips, const QString& cash, const QDate& on = {}) {
    return hospital::upload::saveDeposit(c(), entry(slips, cash, on));
  }

  // The date's slips (bank|amount|reference|collection date|row), lines
  // (COH ID|beginning|collection|deposited|ending), its live kind-12 batch
  // in the cash receipts book (code|debit|credit) and its upload log entries.
  QStringList slips(const QDate& on = {}) {
    return rows(QStringLiteral("SELECT BankID, Amount, RefNum, CollectionDate, Sequence FROM BILLING.tbCashDepositSlips "
                               "WHERE DepositDate = ? ORDER BY Sequence"),
                {on.isValid() ? on : day});
  }
  QStringList lines(const QDate& on = {}) {
    return rows(QStringLiteral("SELECT COHID, BegBalance, Collection, Deposited, EndBalance FROM "
                               "BILLING.tbCashDepositCOH WHERE depdate = ? ORDER BY COHID"),
                {on.isValid() ? on : day});
  }
  QStringList batches(const QDate& on = {}) {
    return rows(QStringLiteral("SELECT Batch FROM CRB WHERE BatchType = '12' AND BatchDate = ? AND Cancelled = 0"),
                {on.isValid() ? on : day});
  }
  QStringList entryLines(const QDate& on = {}) {
    return rows(QStringLiteral("SELECT d.Code, d.Debit, d.Credit FROM CRBDT d JOIN CRB h ON h.Batch = d.Batch WHERE "
                               "h.BatchType = '12' AND h.BatchDate = ? AND h.Cancelled = 0 ORDER BY d.SeqNo"),
                {on.isValid() ? on : day});
  }
  QString logs(const QDate& on = {}) {
    return one(QStringLiteral("SELECT COUNT(*) FROM Reports.tbUploadLog WHERE UploadKind = '12' AND ReportDate = ?"),
               {on.isValid() ? on : day});
  }

  // Takes the demo's receipts, slips and cash-on-hand lines away, so that
  // the points hold only what a test gives them.
  void withoutDemoCash() {
    for (const char* table : {"BILLING.tbCashReceiptDetail", "BILLING.tbCashReceipt", "BILLING.tbCashDepositSlips",
                              "BILLING.tbCashDepositCOH"})
      c().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
  }
  // A cash receipt of a cashier (no items: a payment on account of patient
  // 9001), its status and cancel date as the billing system wrote them.
  void cashReceipt(const QString& no, const QDate& on, const QString& cashier, const QString& cash,
                   const QString& status = QStringLiteral("A"), const QDate& cancelled = {}) {
    const QVariant amount = db::Params::money(Currency::parse(cash));
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, CancelDate, PaymentFor, "
                               "IDNum, UserID, CashAmount, Amount) VALUES (?, ?, ?, ?, 'HOSP', '9001', ?, ?, ?)"),
                db::Params{no, on, status, cancelled.isValid() ? QVariant(cancelled) : QVariant(), cashier, amount,
                           amount});
  }
  // What the points hold after a date: the date's saved lines, else its
  // fresh ones, ended.
  Currency drawers(const QDate& on) {
    Currency held;
    for (db::Recordset rs = c().Call(QStringLiteral("spCash_DepositCOH_ByDate"), {dates::isoDate(on)}); !rs.Eof();
         rs.MoveNext())
      held += rs.Money("EndBalance");
    return held;
  }
  // Cash on hand (1010) in the cash receipts book through a date: every
  // live batch's lines on it.
  Currency cashInBooks(const QDate& on) {
    return Currency::fromVariant(
        c().Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(d.Debit - d.Credit), 0) AS BIGINT) FROM CRBDT d JOIN CRB h "
                                  "ON h.Batch = d.Batch WHERE d.Code = '1010' AND h.Cancelled = 0 AND h.BatchDate <= ?"),
                   {on}),
        true);
  }

  // Opens the cash receipts book from the main window as the demo's
  // administrator, presses its "deposit" button, chooses the date in the
  // date dialog, and runs `act` on the deposit window (the window is closed
  // after, unless a save closed it).
  void fromCRBook(const QDate& on, const std::function<void(hospital::upload::frmDepositBatch&)>& act) {
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = QStringLiteral("E0001");
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    QApplication::setActiveWindow(m.window());
    click(m.Button(QStringLiteral("cmdCRB")));
    auto& book = forms::instance<books::journal::frmGeneral>();
    QVERIFY(book.IsLoaded());
    auto& form = forms::instance<hospital::upload::frmDepositBatch>();
    bool ran = false;
    whenModalNamed(QStringLiteral("frmSelectReportDate"), [&](QWidget* w) {
      w->findChild<QDateEdit*>(QStringLiteral("dtpReportDate"))->setDate(on);
      click(w->findChild<QPushButton*>(QStringLiteral("cmdOption0")));
    });
    whenModalNamed(QStringLiteral("frmDepositBatch"), [&](QWidget*) {
      ran = true;
      act(form);
      if (form.IsLoaded()) form.Unload();
    });
    QAction* deposit = book.control<QAction>(QStringLiteral("deposit"));
    QVERIFY(deposit && deposit->isEnabled());
    deposit->trigger();
    QVERIFY(ran);
  }

  template <class W = QWidget>
  static W* on(hospital::upload::frmDepositBatch& form, const char* name) {
    return form.control<W>(QString::fromLatin1(name));
  }
  static ui::ctlGrid* grid(hospital::upload::frmDepositBatch& form, const char* name) {
    return on<ui::ctlGrid>(form, name);
  }
  // A grid's data rows, the given columns of each joined by "|".
  static QStringList gridRows(ui::ctlGrid* g, const QList<int>& cols) {
    QStringList out;
    for (qint16 r = 1; r < g->Rows(); ++r) {
      QStringList cells;
      for (int c : cols) cells << g->GetText(r, qint16(c));
      out << cells.join(u'|');
    }
    return out;
  }
  static QString totals(hospital::upload::frmDepositBatch& form) {
    return on<QLineEdit>(form, "txtTotal")->text() + u'|' + on<QLineEdit>(form, "txtTotalCOH")->text();
  }
  static void showTab(hospital::upload::frmDepositBatch& form, int tab) {
    on<QTabWidget>(form, "SSTab1")->setCurrentIndex(tab);
  }
  static void press(hospital::upload::frmDepositBatch& form, const char* button) {
    click(on<QPushButton>(form, button));
  }
};

}  // namespace orv::test
