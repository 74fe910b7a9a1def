#include "masters/payees/master/Register.h"

#include <QApplication>

#include "app/FormOpeners.h"
#include "masters/payees/master/frmBuildVendors.h"
#include "masters/payees/master/frmRepVend.h"
#include "masters/payees/master/frmSelectWTPeriod.h"
#include "masters/payees/master/frmVATReport.h"

namespace orv::subsystems {

// The payee window opens inside the main frame; the report dialogs are
// modal. "frmVATReport" asks for a month and "frmVATReportQuarter" for a
// quarter (the AP window's "Monthly" and "Quarter"); frmRepVend prints for
// the FormOption and FormSubOption its caller set.
void register_masters_payees_master() {
  using namespace orv::masters;
  app::registerFormOpener(QStringLiteral("frmBuildVendors"), [](QWidget* frame) {
    auto& form = forms::instance<frmBuildVendors>();
    // Asked for from a modal window (F10 in the voucher entry), a window in
    // the frame could not be used until that one closes: it opens modal over
    // it instead. One already open in the frame closes first (asking about
    // its unsaved changes; kept when the clerk says no).
    if (QWidget* over = QApplication::activeModalWidget()) {
      if (form.IsLoaded()) form.Unload();
      if (!form.IsLoaded()) form.ShowModal(over);
      return;
    }
    form.asChildWindow(true);
    form.Show(frame);
  });
  app::registerFormOpener(QStringLiteral("frmRepVend"),
                          [](QWidget* frame) { forms::instance<frmRepVend>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmSelectWTPeriod"),
                          [](QWidget* frame) { forms::instance<frmSelectWTPeriod>().ShowModal(frame); });
  for (const char* range : {"MONTH", "QUARTER"})
    app::registerFormOpener(range[0] == 'M' ? QStringLiteral("frmVATReport") : QStringLiteral("frmVATReportQuarter"),
                            [range](QWidget* frame) {
                              auto& form = forms::instance<frmVATReport>();
                              form.ReportRange(QString::fromLatin1(range));
                              form.Open(frame);
                            });
}

}  // namespace orv::subsystems
