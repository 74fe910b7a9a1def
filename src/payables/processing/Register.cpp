#include "payables/processing/Register.h"

#include "app/modPeriods.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
#include "payables/processing/DemoCreditMemo.h"
#include "payables/processing/frmAPAdjust.h"
#include "payables/processing/frmAPVCancel.h"
#include "payables/processing/frmAPVRange.h"
#include "payables/processing/frmChecklistAP.h"
#include "payables/processing/frmInvVerify.h"
#include "payables/processing/frmAPVVerify.h"
#include "payables/processing/frmCreditMemoEntry.h"
#include "payables/processing/frmCreditMemoEntrySupplier.h"
#include "payables/purchases/PurchaseHooks.h"
#include "app/FormOpeners.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmSelectPeriod.h"

namespace orv::subsystems {

void register_payables_processing() {
  app::registerFormOpener(QStringLiteral("frmAPVVerify"),
                          [](QWidget* frame) { forms::instance<payables::frmAPVVerify>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmInvVerify"),
                          [](QWidget* frame) { forms::instance<payables::frmInvVerify>().ShowModal(frame); });
  // One cancellation dialog: vouchers (F4 and the toolbar's "cancel") and
  // credit memos.
  ui::registerBookAction(QStringLiteral("frmAP.mnuInv2"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<payables::frmAPVCancel>().ShowDialog(0, parent);
  });
  ui::registerBookAction(QStringLiteral("frmAP.mnuCreditCancel"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<payables::frmAPVCancel>().ShowDialog(1, parent);
  });
  ui::registerBookAction(QStringLiteral("frmAP.mnuPost"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<payables::frmChecklistAP>().PostBatches(parent);
  });
  // A month whose AP book is closed is not offered; the checklist tests it
  // again when it unposts.
  ui::registerBookAction(QStringLiteral("frmAP.mnuUnpost"), [](const ui::BookContext&, QWidget* parent) {
    QString period;
    if (!forms::instance<ui::dialogs::frmSelectPeriod>().ShowDialog(period)) return;
    if (!app::IsBookOpen(QStringLiteral("AP"), period)) {
      forms::MsgBox(QStringLiteral("Book is already closed."), forms::vbInformation);
      return;
    }
    forms::instance<payables::frmChecklistAP>().UnpostBatches(period, parent);
  });
  app::registerFormOpener(QStringLiteral("frmCreditMemoEntry"),
                          [](QWidget* frame) { forms::instance<processing::frmCreditMemoEntry>().ShowModal(frame); });
  // The returns list hands over the return it credits (a stale one is told
  // and nothing opens).
  app::registerFormOpener(QStringLiteral("frmCreditMemoEntrySupplier"), [](QWidget* frame) {
    auto& f = forms::instance<processing::frmCreditMemoEntrySupplier>();
    f.RecordNumber = purchases::returnToCredit();
    f.TransType = QStringLiteral("NEW");
    f.ShowFor(frame);
  });
  // A new adjustment: the batch is numbered when it is saved, in the month
  // of the server's date.
  ui::registerBookAction(QStringLiteral("frmAP.mnuInvAdjust"), [](const ui::BookContext&, QWidget* parent) {
    auto& f = forms::instance<payables::frmAPAdjust>();
    f.BatchNum.clear();
    f.BatchPeriod = app::GetPeriod(app::ServerDate().date());
    f.ShowModal(parent);
  });
  // Printing by number range: AP vouchers from the AP window (F3 and the
  // toolbar's "print"); the journal window opens it with its mode in
  // FormOption (3, its book's batch journals).
  ui::registerBookAction(QStringLiteral("frmAP.mnuInv1"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<payables::frmAPVRange>().ShowDialog(0, parent);
  });
  app::registerFormOpener(QStringLiteral("frmAPVRange"), [](QWidget* frame) {
    forms::instance<payables::frmAPVRange>().ShowDialog(app::FormOption, frame);
  });
  // The demo's approval and manual credit memo go through the approval and
  // the memo's save, which live here: their steps are added once, after the
  // payables and supplier vouchers (90, 100); the approval comes before the
  // debit memo (103) that pays the approved vouchers.
  static const bool demo = [] {
    database::demo::addFill(102, processing::fillDemoApproval);
    database::demo::addFill(104, processing::fillDemoCreditMemo);
    return true;
  }();
  (void)demo;
}

}  // namespace orv::subsystems
