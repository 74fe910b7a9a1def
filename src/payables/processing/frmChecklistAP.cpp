#include "payables/processing/frmChecklistAP.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

#include "app/WorkProgress.h"
#include "app/module1.h"
#include "payables/processing/VoucherPosting.h"
#include "platform/runtime/DateText.h"

namespace orv::payables {
namespace {
constexpr ui::ChecklistColumn kAPChecklistColumns[] = {{"Voucher", 2500},        {"Key", 0},
                                                       {"Voucher Date", 1440},   {"Payee", 3440},
                                                       {"Amount", 2000, true},   {"Particulars", 3440},
                                                       {"FromRR", 0}};
}  // namespace

frmChecklistAP::frmChecklistAP() : ChecklistForm(QStringLiteral("frmChecklistAP"), kAPChecklistColumns, apKey) {}

void frmChecklistAP::PostBatches(QWidget* parent) {
  PostMode = true;
  ShowModal(parent);
}

void frmChecklistAP::UnpostBatches(const QString& period, QWidget* parent) {
  PostMode = false;
  UnpostPeriod = period;
  ShowModal(parent);
}

// The ticked vouchers change together or not at all; nothing ticked runs
// nothing.
void frmChecklistAP::buildControls(QWidget* w) {
  buildPostingList(w, [this] {
    postTicked(
        QStringLiteral("vouchers"),
        [this](const QStringList& vouchers) {
          PostingOutcome out;
          const PostingProgressText text = postingProgress(QStringLiteral("AP"), int(vouchers.size()), QStringLiteral("voucher"),
                                                               QStringLiteral("vouchers"));
          out.stopped = !app::runWithWorkProgress(text.caption, text.what, text.stopped, [&] {
            db::Connection& c = app::DBConnection();
            const VoucherPostingResult done =
                PostMode ? postVouchers(c, vouchers, app::UserCode) : unpostVouchers(c, vouchers, UnpostPeriod);
            out.changed = done.changed;
            out.monthClosed = done.monthClosed;
          });
          return out;
        },
        [this] { Load_List(); });
  });
  w->resize(9585 / 15, 6420 / 15);
}

void frmChecklistAP::Form_Load() {
  setPostMode(PostMode, QStringLiteral("AP Vouchers"), UnpostPeriod);
  resetSort();
  // The list covers the main window.
  if (QWidget* frame = window()->parentWidget(); frame && !window()->isMinimized())
    window()->setGeometry(frame->window()->geometry());
  Load_List();
}

void frmChecklistAP::Load_List() {
  const QIcon rr = QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
  QList<QTreeWidgetItem*> rows;
  for (const PostingListRow& v : vouchersToPost(app::DBConnection(), PostMode, UnpostPeriod)) {
    QTreeWidgetItem* item =
        newRow({v.displayVoucher, rowKey(v.voucher), v.voucherDate.isValid() ? dates::isoDate(v.voucherDate) : QString(),
                v.payee, v.amountNull ? QString() : app::FormatAmount(v.amount), v.particular,
                v.fromRR ? QStringLiteral("Y") : QStringLiteral("N")});
    item->setData(apAmount, Qt::UserRole, v.amount.raw());
    if (v.fromRR) {
      item->setIcon(apVoucher, rr);
      item->setData(apVoucher, Qt::UserRole + 1, QStringLiteral("rr"));
    }
    rows << item;
  }
  fillList(rows);
}

}  // namespace orv::payables
