/*
 * Shows check vouchers with a tick box on each row and posts or unposts the ticked ones.
 * PostBatches and UnpostBatches set PostMode, and the period where needed, before the form shows;
 * these two fields then decide the heading, the vouchers Load_List reads and the posting call that
 * runs.
 */
#include "disbursements/vouchers/frmChecklistCDB.h"

#include <QTreeWidget>

#include "platform/forms/Fit.h"
#include "app/WorkProgress.h"
#include "app/module1.h"
#include "bank/data/BankRecon.h"
#include "disbursements/CheckVoucherPosting.h"
#include "disbursements/vouchers/frmChkVoucherEntry.h"

namespace orv::disbursements {

frmChecklistCDB::frmChecklistCDB() : CDBListForm(QStringLiteral("frmChecklistCDB")) {}

void frmChecklistCDB::PostBatches(QWidget* parent) {
  PostMode = true;
  ShowModal(parent);
}

void frmChecklistCDB::UnpostBatches(const QString& period, QWidget* parent) {
  PostMode = false;
  UnpostPeriod = period;
  ShowModal(parent);
}

// The ticked vouchers change together or not at all; nothing ticked runs
// nothing.
void frmChecklistCDB::buildControls(QWidget* w) {
  buildPostingList(w, [this] {
    postTicked(
        QStringLiteral("vouchers"),
        [this](const QStringList& vouchers) {
          PostingOutcome out;
          const PostingProgressText text =
              postingProgress(QStringLiteral("CD"), int(vouchers.size()), QStringLiteral("check voucher"),
                              QStringLiteral("check vouchers"));
          // A false answer of the progress run marks the outcome as stopped. The result is copied
          // out inside the run, so the outcome keeps its initial counts if the work does not get
          // that far.
          out.stopped = !app::runWithWorkProgress(text.caption, text.what, text.stopped, [&] {
            db::Connection& c = app::DBConnection();
            const CheckVoucherPostingResult done = PostMode ? postCheckVouchers(c, vouchers, app::UserCode)
                                                            : unpostCheckVouchers(c, vouchers, UnpostPeriod);
            out.changed = done.changed;
            out.monthClosed = done.monthClosed;
            // The bank reconciliation is asked only when a voucher changed.
            if (done.changed > 0) out.told = bank::recon::outOfDateAfter(c, QStringLiteral("CD"), vouchers);
          });
          return out;
        },
        [this] { Load_List(); });
  });
  w->resize(9585 / 15, 6420 / 15);
  on(list(), &QTreeWidget::itemDoubleClicked, QStringLiteral("lvwList_DblClick"), [this] { EditItem(); });
}

void frmChecklistCDB::Form_Load() {
  setPostMode(PostMode, QStringLiteral("Check Vouchers"), UnpostPeriod);
  resetSort();
  // The list covers the main window.
  if (QWidget* frame = window()->parentWidget(); frame && !window()->isMinimized())
    forms::CoverWindow(window(), frame);
  Load_List();
}

void frmChecklistCDB::Load_List() {
  clsCheckVoucher vouchers;
  showVouchers(PostMode ? vouchers.GetPendingCheckVouchers() : vouchers.GetPostedCheckVouchers(UnpostPeriod));
}

void frmChecklistCDB::EditItem() {
  const clsCDB* v = listed(GetKey());
  if (!v) return;
  // Copied, because the entry form runs next and the list may be read again before these values
  // are done with.
  const clsCDB chosen = *v;
  forms::instance<frmChkVoucherEntry>().EditEntry(chosen.CVNo, chosen.PaidVouchers, chosen.IsVariousDr, window());
  // The checklist can have closed while the entry form was open; its list is then gone.
  if (IsLoaded()) Load_List();
}

}  // namespace orv::disbursements
