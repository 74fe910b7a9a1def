/*
 * Builds the parts that the check voucher windows share and leaves their state in the widgets.
 * initCVJournalList has to run before addStoredCVJournalLine, because it clears the list and sets
 * up the columns the lines fill. askCVAmountToPay works on a payable's row instead, with the
 * column numbers supplied by its caller.
 */
#include "disbursements/vouchers/CheckVoucherLists.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTreeWidget>

#include "app/module1.h"
#include "disbursements/AmountToPay.h"
#include "masters/accounts/clsAccount.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "ui/AmountEntry.h"
#include "ui/ctlGrid.h"

namespace orv::disbursements {

QLabel* addCVBanner(QWidget* w, QBoxLayout* outer) {
  auto* banner = new QHBoxLayout;
  auto* title = new QLabel(QStringLiteral("Disbursement Voucher Preparation"), w);
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  title->setFont(big);
  // No text is set here; the caller gets the label back to show its mode.
  auto* mode = forms::NewControl<QLabel>(w, "lblTransType");
  banner->addWidget(title);
  banner->addStretch();
  banner->addWidget(mode);
  outer->addLayout(banner);
  return mode;
}

void initCVJournalList(QTreeWidget* l) {
  l->clear();
  l->setColumnCount(cjCount);
  l->setHeaderLabels({QString(), QStringLiteral("Code"), QStringLiteral("Department"), QStringLiteral("Description"),
                      QStringLiteral("Debit"), QStringLiteral("Credit"), QString(), QString()});
  // Widths are in twips and divided down to pixels. There must be one for each column up to
  // cjCount, eight in all, as there must be header labels.
  const int widths[] = {300, 1500, 1000, 3720, 2010, 1830, 0, 0};
  for (int c = 0; c < cjCount; ++c) l->setColumnWidth(c, widths[c] / ui::ctlGrid::kTwipsPerPixel);
  l->headerItem()->setTextAlignment(cjDebit, Qt::AlignRight | Qt::AlignVCenter);
  l->headerItem()->setTextAlignment(cjCredit, Qt::AlignRight | Qt::AlignVCenter);
  l->setColumnHidden(cjSubsidiary, true);
  l->setColumnHidden(cjTitle, true);
}

QTreeWidgetItem* addStoredCVJournalLine(QTreeWidget* l, const clsCDBDT& d) {
  // Constructing the item with the list as parent appends it and makes the list its owner, so the
  // returned pointer dies when the list is cleared.
  auto* item = new QTreeWidgetItem(l);
  item->setText(cjCode, d.Code);
  item->setText(cjDept, d.Dept);
  item->setText(cjDescription, d.Description);
  item->setText(cjDebit, app::FormatAmount(d.Debit));
  item->setText(cjCredit, app::FormatAmount(d.Credit));
  item->setTextAlignment(cjDebit, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(cjCredit, Qt::AlignRight | Qt::AlignVCenter);
  // A fresh account for each line keeps one line's lookup from carrying over to the next.
  masters::clsAccount account;
  account.Search(d.Code, QStringLiteral("ALL"));
  item->setText(cjSubsidiary, account.Found() ? QString::number(account.Subsidiary()) : QString());
  item->setText(cjTitle, account.Found() ? account.AccountTitle() : QString());
  return item;
}

bool askCVAmountToPay(QTreeWidgetItem* item, int toPayCol, int balanceCol, int afterCol) {
  // Text that is no amount (a mistyped digit, past the limit, past the
  // centavo), an amount of the wrong sign or zero, and one past the APV
  // balance are refused, and the box comes back with the text as typed, to
  // be corrected.
  const Currency balance = app::Value(item->text(balanceCol));
  // The function returns the reason for a refusal. With a balance of 1,000.00, an answer of 400.00
  // leaves 600.00 after it.
  const std::optional<Currency> amount = ui::askAmount(
      QStringLiteral("Enter amount to pay."), QStringLiteral("Amount to pay"), item->text(toPayCol),
      [balance](Currency typed, const QString&) {
        // Zero is no amount to pay here: the row is ticked to be paid.
        if (typed.isZero()) return QStringLiteral("The amount to pay must have the sign of the APV balance.");
        return amountToPayRefusal(typed, balance, u'.');
      });
  // Leaving before either text is set keeps the row as it was.
  if (!amount) return false;
  // Each changed text makes the tree emit itemChanged, so a connected handler sees the new amount
  // before the new balance.
  item->setText(toPayCol, app::FormatAmount(*amount));
  item->setText(afterCol, app::FormatAmount(balance - *amount));
  return true;
}

}  // namespace orv::disbursements
