#pragma once
#include "ui/LinkSetupForm.h"

namespace orv::links {

// "Inventory Classification": each item classification of the inventory
// system with its purchase, retail-withdrawal, expense-withdrawal and cost
// accounts. Shown modally from the main window.
class frmBuildInvClass : public ui::LinkSetupForm {
 public:
  frmBuildInvClass();

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  void LinkLoaded(const QStringList& texts) override;
  // The link's change counter, which SaveLink's procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  qint64 SaveLink(qint64 rowVersion) override;

 private:
  LinkField* accounts_[4] = {};  // purchase, retail, expense, cost
};

}  // namespace orv::links
