#include "RandomMonth.h"

#include "app/FormOpeners.h"

namespace randommonth {

namespace {

// Types into a header box of a window and leaves it with Tab (its check
// runs).
void fillBox(QWidget* w, const char* name, const QString& typed) {
  auto* box = test::find<QLineEdit>(w, QString::fromLatin1(name));
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, typed);
  QTest::keyClick(box, Qt::Key_Tab);
}

// The row of a voucher in a window's vouchers grid (its number in column
// 2); 0 when it is not listed.
int rowOf(ui::ctlGrid* g, const QString& voucher) {
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, 2).trimmed().compare(voucher, Qt::CaseInsensitive) == 0) return r;
  return 0;
}

}  // namespace

// A payee's open items on an account as the pay lists read them: its
// approved vouchers owing something, and a credit memo's balance (below
// zero) by its number.
struct OpenItems {
  QList<Open> vouchers;
  QHash<QString, Currency> credits;
};

OpenItems openItemsOf(Month& m, const QString& vendor, const QString& account) {
  QSet<QString> approved;  // the window lists the approved vouchers
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Voucher FROM AP WHERE VendorID = ? AND ApprovedDate IS NOT NULL"),
                                    {vendor});
       !r.Eof(); r.MoveNext())
    approved << r.Text(0).trimmed();
  OpenItems out;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_VouchersToPay"), {vendor, QStringLiteral("AP")}); !r.Eof(); r.MoveNext()) {
    const QString voucher = r.Text(QStringLiteral("APVoucher")).trimmed();
    const Currency balance = r.Money(QStringLiteral("APVBalance"));
    if (r.Text(QStringLiteral("Acct")).trimmed() != account) continue;
    if (balance < Currency()) out.credits.insert(voucher, balance);
    else if (balance > Currency() && approved.contains(voucher))
      out.vouchers << Open{voucher, account, balance, r.Date(QStringLiteral("APVDate"))};
  }
  return out;
}

// A debit memo typed in its window paying part of a voucher and part of a
// credit memo of its payee on the same account (a credit memo of the
// month, else one the clerk writes first against the voucher; approved, as
// the verification does): the clerk types the amounts to pay in the
// vouchers grid, the credit's below zero, at times mistyping it first (a
// centavo past the credit's balance, or without its minus sign) and typing
// it again when the window refuses it; then the journal the window builds
// is saved. What the window takes stands, refused or not.
void debitMemoOfAVoucherAndACredit(Month& m) {
  const Currency centavo = Currency::fromRaw(100);
  // A voucher the memo may pay more of than the credit takes off, a
  // centavo past it included: the bank pays what is left.
  const auto payable = [&](const QList<Open>& vouchers, const Currency& credit) {
    QList<Open> out;
    for (const Open& o : vouchers)
      if (o.balance > credit.abs() + centavo + centavo) out << o;
    return out;
  };
  QString memo, vendor, account;
  Currency credit;
  QList<Open> large;
  if (const auto cm = m.oneOf(QStringLiteral("SELECT Voucher, VendorID, Acct FROM AP WHERE Cancelled = 0 AND Amount < 0 AND "
                                             "COALESCE(BATCH, '') = '' AND Period = ? ORDER BY Voucher"),
                              {m.period()})) {
    memo = cm->at(0).toString().trimmed(), vendor = cm->at(1).toString().trimmed(), account = cm->at(2).toString().trimmed();
    const OpenItems items = openItemsOf(m, vendor, account);
    credit = items.credits.value(memo);
    large = payable(items.vouchers, credit);
  }
  QString written;
  if (credit >= Currency() || large.isEmpty()) {
    const auto v = m.oneOf(QStringLiteral("SELECT Voucher, VendorID, Acct FROM AP WHERE Period = ? AND Cancelled = 0 AND "
                                          "Amount > 0 AND ApprovedDate IS NOT NULL AND COALESCE(BATCH, '') = '' ORDER BY Voucher"),
                           {m.period()});
    if (!v) return;
    vendor = v->at(1).toString().trimmed(), account = v->at(2).toString().trimmed();
    Currency balance;
    for (const Open& o : openItemsOf(m, vendor, account).vouchers)
      if (o.voucher == v->at(0).toString().trimmed()) balance = o.balance;
    if (balance <= Currency::fromRaw(300)) return;
    const Currency half = Currency::fromRaw(balance.raw() / 2 / 100 * 100);
    memo = creditMemoOn(m, v->at(0).toString().trimmed(), vendor, account, m.someDay(), m.partOf(half));
    written = m.step + QStringLiteral("; then ");
    const OpenItems items = openItemsOf(m, vendor, account);
    credit = items.credits.value(memo);
    large = payable(items.vouchers, credit);
    if (credit >= Currency() || large.isEmpty()) return;
  }
  const Open voucher = large[m.between(0, int(large.size()) - 1)];
  if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ? AND ApprovedDate IS NOT NULL"), {memo}).isValid())
    approveForPayment(m, memo);
  const Currency ofCredit = -m.partOf(credit.abs());
  const Currency ofVoucher = std::max(credit.abs() + centavo + centavo, m.partOf(voucher.balance));
  const int mistype = m.between(0, 2);  // none, a centavo past the credit, its sign left off
  const Currency mistyped = mistype == 1 ? credit - centavo : -ofCredit;
  const int bank = m.between(1, 2);
  m.is(written + QStringLiteral("debit memo window of %1 on bank %2: pays %3 of %4 (%5) and %6 of credit %7 (%8)%9")
           .arg(vendor)
           .arg(bank)
           .arg(text(ofVoucher), voucher.voucher, text(voucher.balance), text(ofCredit), memo, text(credit),
                mistype ? QStringLiteral(", %1 typed first").arg(text(mistyped)) : QString()));
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  QStringList refusedTyping;
  prompts.expect(QStringLiteral(" is closed for "));  // a closed month is the window's to tell
  // The amounts typed are valid but for the mistyped credit: a box while
  // the step types them is the window refusing what is valid, and fails
  // the step (driveWindow). What the save answers is an outcome.
  driveWindow(prompts, QStringLiteral("frmDebitMemo"), [&](QWidget* w) {
    const QPointer<QWidget> shown(w);
    fillBox(w, "txtCVNO", QStringLiteral("NEW"));
    fillBox(w, "txtVendorID", vendor);
    fillBox(w, "txtBank", QString::number(bank));
    auto* grid = test::find<ui::ctlGrid>(w, QStringLiteral("grdVoucher"));
    const int voucherRow = rowOf(grid, voucher.voucher), memoRow = rowOf(grid, memo);
    if (voucherRow > 0 && memoRow > 0) {
      if (mistype) {
        const qsizetype told = prompts.messages().size();
        prompts.expect(QStringLiteral("sign of the APV balance")).expect(QStringLiteral("should not be greater than APV Balance"));
        test::typeGridCell(grid, memoRow, 7, mistyped.format());
        prompts.unexpectAll().expect(QStringLiteral(" is closed for "));
        // Refused, the entry stays open on the cell: the amount typed again.
        if (prompts.messages().size() > told) {
          refusedTyping << prompts.messages().last();
          auto* entry = grid->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
          entry->selectAll();
          QTest::keyClicks(entry, ofCredit.format());
          QTest::keyClick(entry, Qt::Key_Return);
        }
      } else {
        test::typeGridCell(grid, memoRow, 7, ofCredit.format());
      }
      test::typeGridCell(grid, voucherRow, 7, ofVoucher.format());
      test::find<QTabWidget>(w, QStringLiteral("tabVoucher"))->setCurrentIndex(3);
      prompts.expect(QString());  // the save's answer, whatever it is
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    }
    if (shown && shown->isVisible()) {
      prompts.expect(QStringLiteral("Changes will not be saved"), forms::vbYes);  // leave without saving?
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
    }
  }, [] { app::openForm(QStringLiteral("frmDebitMemo"), nullptr); });
  if (!refusedTyping.isEmpty()) m.step += QStringLiteral(" (refused: %1)").arg(refusedTyping.join(QStringLiteral("; ")));
  const QString saved = prompts.messages().filter(QStringLiteral("Debit memo successfully saved as ")).value(0);
  if (saved.isEmpty()) {
    QStringList told = prompts.messages();
    for (const QString& r : refusedTyping) told.removeOne(r);
    throw Refused{told.value(0, QStringLiteral("nothing saved"))};
  }
  m.step += QStringLiteral(" = ") + saved.section(QStringLiteral(" as "), 1).section(u'.', 0, 0);
}

}  // namespace randommonth
