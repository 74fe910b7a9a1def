/*
 * Lists AP vouchers to be ticked and then posts or unposts the ticked ones. PostBatches and
 * UnpostBatches set the mode before showing the form, because Form_Load, Load_List and the posting
 * action all read it. The action runs under a progress display, and the list can then be loaded
 * again from the database.
 */
#include "payables/processing/frmChecklistAP.h"

#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>

#include "app/WorkProgress.h"
#include "app/module1.h"
#include "bank/data/BankRecon.h"
#include "payables/processing/VoucherPosting.h"
#include "platform/forms/Fit.h"
#include "platform/runtime/DateText.h"

namespace orv::payables {
namespace {
// Load_List passes its cells in this order, so a column added or moved here must be changed there
// too.
constexpr ui::ChecklistColumn kAPChecklistColumns[] = {{"Voucher", 2500},        {"Key", 0},
                                                       {"Voucher Date", 1440, false, true},   {"Payee", 3440},
                                                       {"Amount", 2000, true},   {"Particulars", 3440},
                                                       {"FromRR", 0}};
// The mark of a voucher made from receiving reports: a receipt slip, its
// lines of text and its torn lower edge.
QIcon receiptMark() {
  QPixmap mark(16, 16);
  // A new pixmap has undefined contents; without this fill the area around the slip could show
  // garbage.
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath slip;
  slip.moveTo(3, 1);
  slip.lineTo(13, 1);
  slip.lineTo(13, 14);
  for (int i = 0; i < 5; ++i) {
    // Draws the torn edge from right to left through (12,13), (10,15), (8,13), (6,15) and (4,13).
    slip.lineTo(12 - 2 * i, i % 2 ? 15 : 13);
  }
  slip.lineTo(3, 14);
  slip.closeSubpath();
  p.setPen(QPen(QColor(0x3c, 0x4a, 0x5a), 1));
  p.setBrush(QColor(0xff, 0xfb, 0xe6));
  p.drawPath(slip);
  p.setPen(QPen(QColor(0x2f, 0x6f, 0xb3), 1.2));
  // The line at y = 10 stops at 8.5 instead of 11, like the short last line of a paragraph.
  for (const int y : {4, 7, 10}) p.drawLine(QPointF(5, y), QPointF(y == 10 ? 8.5 : 11, y));
  return QIcon(mark);
}

}  // namespace

frmChecklistAP::frmChecklistAP() : ChecklistForm(QStringLiteral("frmChecklistAP"), kAPChecklistColumns, apKey) {}

void frmChecklistAP::PostBatches(QWidget* parent) {
  PostMode = true;
  ShowModal(parent);
}

// The period is stored before the form is shown, as the list and the unposting are both limited by
// it.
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
          // The helper's false result is recorded as stopped. The work fills out by reference, so
          // its counts are there when out is returned.
          out.stopped = !app::runWithWorkProgress(text.caption, text.what, text.stopped, [&] {
            db::Connection& c = app::DBConnection();
            const VoucherPostingResult done =
                PostMode ? postVouchers(c, vouchers, app::UserCode) : unpostVouchers(c, vouchers, UnpostPeriod);
            out.changed = done.changed;
            out.monthClosed = done.monthClosed;
            // Asked only when something changed; a run without changes leaves told as it was.
            if (done.changed > 0) out.told = bank::recon::outOfDateAfter(c, QStringLiteral("AP"), vouchers);
          });
          return out;
        },
        [this] { Load_List(); });
  });
  // Integer division gives 639 by 428 pixels.
  w->resize(9585 / 15, 6420 / 15);
}

void frmChecklistAP::Form_Load() {
  setPostMode(PostMode, QStringLiteral("AP Vouchers"), UnpostPeriod);
  resetSort();
  // The list covers the main window.
  if (QWidget* frame = window()->parentWidget(); frame && !window()->isMinimized())
    forms::CoverWindow(window(), frame);
  Load_List();
}

void frmChecklistAP::Load_List() {
  // Made once, on the first load, and shared by the rows. A pixmap needs the running GUI
  // application, so it cannot be built at namespace scope.
  static const QIcon rr = receiptMark();
  QList<QTreeWidgetItem*> rows;
  for (const PostingListRow& v : vouchersToPost(app::DBConnection(), PostMode, UnpostPeriod)) {
    // An invalid date and a null amount become blank cells.
    QTreeWidgetItem* item =
        newRow({v.displayVoucher, rowKey(v.voucher), v.voucherDate.isValid() ? dates::isoDate(v.voucherDate) : QString(),
                v.payee, v.amountNull ? QString() : app::FormatAmount(v.amount), v.particular,
                v.fromRR ? QStringLiteral("Y") : QStringLiteral("N")});
    // Keeps the unformatted amount beside the displayed text, so it can be used without parsing
    // that text.
    item->setData(apAmount, Qt::UserRole, v.amount.raw());
    if (v.fromRR) {
      item->setIcon(apVoucher, rr);
      item->setData(apVoucher, Qt::UserRole + 1, QStringLiteral("rr"));
      item->setToolTip(apVoucher, QStringLiteral("Made from receiving reports"));
    }
    rows << item;
  }
  fillList(rows);
}

}  // namespace orv::payables
