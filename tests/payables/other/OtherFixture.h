#pragma once
// The other-payables tests' demo hospital: a liability account linked to a
// payee, open items on it from journal batches, and vouchers paying them.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "VoucherRows.h"
#include "app/modStatements.h"
#include "app/modNumbering.h"
#include "platform/runtime/AppError.h"
#include "app/module1.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Clock.h"
#include "ui/ctlGrid.h"

namespace orv::test {

inline const QString kOtherAcct = QStringLiteral("2040");
inline const QString kOtherPayee = QStringLiteral("S0001");
// The first number the demo month proposes.
inline const QString kFirstNewOther = QStringLiteral("2026030004");

struct OtherFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  OtherFixture() {
    db::setDBConnection(&db.conn());
    runtime::setToday(TestDatabase::demoDate());
    app::ResetGlobalVariables();
    app::UserCode = QStringLiteral("E0002");
    c().Call(QStringLiteral("sp_Update_AcctVend"), {kOtherAcct, kOtherPayee});
    // The tests count the beginning lines of their own vouchers only, and
    // the open items of their own batches (the demo's accrual of the
    // electricity, batch 1, is one on 2040).
    c().Execute(QStringLiteral("DELETE FROM VouchersPayable WHERE Voucher LIKE 'VP-%'"));
    c().Execute(QStringLiteral("UPDATE JV SET Cancelled = 1 WHERE Batch = '1'"));
  }
  ~OtherFixture() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  db::Connection& c() { return db.conn(); }

  // A journal batch crediting the account with the amount (an open item).
  void item(const char* batch, const QDate& date, const char* amount, const QString& acct = kOtherAcct,
            bool cancelled = false) {
    const QString b = QString::fromLatin1(batch);
    const Currency a = Currency::parse(QString::fromLatin1(amount));
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    c().Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Posted, Cancelled, Particular) "
                               "VALUES (?, ?, 'JV', ?, 0, ?, 'accrual')"),
                db::Params{b, date, period, cancelled ? 1 : 0});
    c().Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, BatchDate, Description, Debit, Credit) "
                               "VALUES (?, 1, ?, '5010', ?, 'expense', ?, 0), (?, 2, ?, ?, ?, 'accrual', 0, ?)"),
                db::Params{b, period, date, db::Params::money(a), b, period, acct, date, db::Params::money(a)});
  }
  // An other-payables voucher header (as its save writes it) and what it
  // pays on items, each "type num amount" with its row.
  void voucher(const QString& v, QList<std::tuple<QString, QString, const char*>> paid, bool cancelled = false,
               const QString& acct = kOtherAcct) {
    app::UpdateAPArgs h;
    h.vendorID = kOtherPayee;
    h.voucher = v;
    h.voucherDate = QDate(2026, 3, 10);
    h.period = QStringLiteral("202603");
    h.amount = Currency(0);
    h.others = true;
    h.account = acct;
    app::Execute(app::Query_Update_AP(h), c());
    int row = 0;
    for (const auto& [type, num, amount] : paid)
      c().Execute(QStringLiteral("INSERT INTO APOTHERS (ACCT, BATCHTYPE, BATCHNUM, BATCHDATE, DEBIT, CREDIT, VOUCHER, "
                                 "SEQNO) VALUES (?, ?, ?, NULL, ?, 0, ?, ?)"),
                  db::Params{acct, type, num, db::Params::money(Currency::parse(QString::fromLatin1(amount))), v,
                             ++row});
    if (cancelled) c().Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = ?"), db::Params{v});
  }
  // The rows of a query, "|" between the fields.
  QStringList rows(const QString& sql, const db::Params& params = {}) {
    QStringList out;
    for (auto r = c().OpenRecordset(sql, params); !r.Eof(); r.MoveNext()) {
      QStringList fields;
      for (int i = 0; i < r.FieldCount(); ++i) fields << r.Text(i);
      out << fields.join(u'|');
    }
    return out;
  }
  QStringList call(const char* procedure, const QVariantList& args) {
    QStringList out;
    for (auto r = c().Call(QString::fromLatin1(procedure), args); !r.Eof(); r.MoveNext()) {
      QStringList fields;
      for (int i = 0; i < r.FieldCount(); ++i) fields << r.Text(i);
      out << fields.join(u'|');
    }
    return out;
  }
};

}  // namespace orv::test

namespace orv::test {

// Drives one of the other-payables windows as a clerk would.
template <class F>
struct OtherWindow {
  ScriptedPrompts& prompts;

  F& form() { return forms::instance<F>(); }
  F& open() {
    auto& f = form();
    f.Show();
    QApplication::setActiveWindow(f.window());
    if (!QTest::qWaitForWindowActive(f.window())) qWarning("The window did not become active");
    return f;
  }
  void close() {
    if (!form().IsLoaded()) return;
    prompts.answer(forms::vbYes);  // a question about unsaved changes, if any
    form().Unload();
    prompts.clear();
  }
  template <class W = QWidget>
  W* ctl(const char* name) {
    W* w = form().template control<W>(QString::fromLatin1(name));
    if (!w) qWarning("No control %s", name);
    return w;
  }
  // Types into a field and leaves it with Tab (its check runs).
  void fill(const char* field, const QString& text) {
    auto* e = ctl<QLineEdit>(field);
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  void setDate(const char* field, const QDate& d) {
    auto* e = ctl<QDateEdit>(field);
    e->setFocus(Qt::OtherFocusReason);
    e->setDate(d);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  // Comes into a grid cell, types (nothing: takes what the cell proposes)
  // and accepts with Enter.
  void cell(const char* grid, int row, int col, const QString& text, int tab = -1) {
    ui::ctlGrid* g = this->template ctl<ui::ctlGrid>(grid);
    if (tab >= 0) ctl<QTabWidget>("tabVoucher")->setCurrentIndex(tab);
    if (auto* table = g->findChild<QWidget*>(QStringLiteral("grdGrid"));
        table && !g->isAncestorOf(QApplication::focusWidget()))
      table->setFocus(Qt::TabFocusReason);
    if (row >= g->Rows()) {
      qWarning("Row %d of %s is not there (%d rows)", row, grid, int(g->Rows()));
      return;
    }
    g->Row(qint16(row));
    g->Col(qint16(col));
    g->ShowEntry();
    auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    if (!text.isEmpty()) {
      entry->selectAll();
      QTest::keyClicks(entry, text);
    }
    QTest::keyClick(entry, Qt::Key_Return);
  }
  QString text(const char* grid, int row, int col) { return ctl<ui::ctlGrid>(grid)->GetText(qint16(row), qint16(col)); }
  void click(const char* button) { QTest::mouseClick(ctl<QPushButton>(button), Qt::LeftButton); }
};

}  // namespace orv::test
