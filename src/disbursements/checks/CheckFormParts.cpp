#include "disbursements/checks/CheckFormParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTreeWidget>

#include "app/module1.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Prompts.h"
#include "ui/ListCells.h"

namespace orv::disbursements {

void tellAdjusted(const QString& answer, const QStringList& told) {
  if (told.isEmpty()) forms::MsgBox(answer, forms::vbInformation, QString());
  else forms::MsgBox(answer + QStringLiteral("\n\n") + told.join(u'\n'), forms::vbExclamation, QString());
}

QWidget* addCheckInformation(QWidget* window, const std::vector<std::pair<QLineEdit**, const char*>>& boxes,
                             const std::vector<const char*>& labels) {
  auto* info = new QGroupBox(QStringLiteral("Check Information"), window);
  auto* form = new QFormLayout(info);
  for (size_t i = 0; i < boxes.size(); ++i) {
    auto* b = forms::NewControl<QLineEdit>(info, boxes[i].second);
    b->setReadOnly(true);
    // A payee's name, or the vouchers a check pays, shows whole.
    const QString name = b->objectName();
    if (name == QLatin1String("txtPayee") || name == QLatin1String("txtVendor") || name == QLatin1String("txtAPVNo"))
      forms::FitForNames({b});
    form->addRow(QString::fromLatin1(labels.at(i)), b);
    *boxes[i].first = b;
  }
  return info;
}

QString checkVoucherPays(db::Connection& c, const QString& cv, const QString& separator) {
  const db::Recordset paid = c.OpenRecordset(
      QStringLiteral("SELECT APVoucher FROM APCDB WHERE CVNo = ? ORDER BY CVSeries, SeqNo"), db::Params{cv});
  QStringList vouchers;
  for (const db::Row& r : paid.Rows()) vouchers << db::Recordset::textOf(r.value(0));
  return vouchers.join(separator);
}

CheckListControls addCheckList(QWidget* w, QVBoxLayout* top, const QStringList& more) {
  CheckListControls out;
  auto* band = new QHBoxLayout;
  auto* label = forms::NewControl<QLabel>(w, "lblLabel7");
  label->setText(QStringLiteral("Account"));
  out.cmbAccount = forms::NewControl<QComboBox>(w, "cmbAccount");
  out.cmdLoad = forms::NewButton(w, "cmdLoad", QStringLiteral("&Load"));
  out.cmdLoad->setAutoDefault(false);
  out.txtSearch = forms::NewControl<QLineEdit>(w, "txtSearch");
  band->addWidget(label);
  band->addWidget(out.cmbAccount, 1);
  band->addWidget(out.cmdLoad);
  band->addWidget(out.txtSearch);
  top->addLayout(band);
  out.body = new QHBoxLayout;
  out.lvwChecks = forms::NewControl<QTreeWidget>(w, "lvwChecks");
  out.lvwChecks->setRootIsDecorated(false);
  out.lvwChecks->setHeaderLabels(QStringList{QStringLiteral("Check No."), QStringLiteral("Payee"),
                                             QStringLiteral("Amount"), QStringLiteral("Chk. Date"),
                                             QStringLiteral("Disb. No."), QStringLiteral("Voucher"),
                                             QStringLiteral("Check ID")} +
                                 more);
  out.lvwChecks->setColumnHidden(6, true);
  out.lvwChecks->setSortingEnabled(true);
  out.lvwChecks->sortByColumn(0, Qt::AscendingOrder);
  out.body->addWidget(out.lvwChecks, 1);
  top->addLayout(out.body);
  return out;
}

QTreeWidgetItem* addCheckRow(QTreeWidget* list, const db::Recordset& rs) {
  auto* item = new ui::ListRow(list);
  item->setText(0, rs.Text(QStringLiteral("CheckNo")));
  item->setText(1, rs.Text(QStringLiteral("Payee")));
  const bool noAmount = rs.IsNull(QStringLiteral("Amount"));
  ui::setAmountCell(item, 2, noAmount ? Currency() : rs.Money(QStringLiteral("Amount")), noAmount);
  ui::setDateCell(item, 3, rs.IsNull(QStringLiteral("CHKDATE")) ? QDate() : rs.Date(QStringLiteral("CHKDATE")));
  item->setText(4, rs.Text(QStringLiteral("CVNo")));
  item->setText(5, rs.Text(QStringLiteral("APVoucher")));
  item->setText(6, rs.Text(QStringLiteral("CheckID")));
  return item;
}

QList<int> fillBankList(QComboBox* banks) {
  const QSignalBlocker block(banks);
  banks->clear();
  QList<int> codes;
  const db::Recordset rs =
      db::DBConnection().OpenRecordset(QStringLiteral("SELECT BankID, Description FROM BANK ORDER BY BankID"));
  int chosen = 0;
  for (const db::Row& r : rs.Rows()) {
    const int code = r.value(0).toInt();
    if (!app::CSHAcct.trimmed().isEmpty() && app::CSHAcct.trimmed() == QString::number(code))
      chosen = int(codes.size());
    codes << code;
    banks->addItem(db::Recordset::textOf(r.value(1)));
  }
  if (!codes.isEmpty()) banks->setCurrentIndex(chosen);
  return codes;
}

void findCheckByNumber(QTreeWidget* list, const QString& text) {
  const QString wanted = text.trimmed();
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    if (!item->text(0).startsWith(wanted)) continue;
    list->setCurrentItem(item);
    list->scrollToItem(item);
    return;
  }
}

}  // namespace orv::disbursements
