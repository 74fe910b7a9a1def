#pragma once
#include "ui/LinkSetupForm.h"

namespace orv::links {

// "Inventory Location": each location of the inventory system with its
// cost center and, while the inventory accounts go by location, its seven
// accounts (purchase, retail, expense, cost, free goods, donation, input
// tax). Shown modally from the main window.
class frmBuildInvLocation : public ui::LinkSetupForm {
 public:
  frmBuildInvLocation();

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  void Form_Load() override;
  QList<LinkRow> LinkRows() override;
  void LinkLoaded(const QStringList& texts) override;
  QString LinkTitle(LinkKind kind, const QString& code) override;
  // The link's change counter, which SaveLink's procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  qint64 SaveLink(qint64 rowVersion) override;

 private:
  QFormLayout* rows_ = nullptr;
  LinkField* cstCtr_ = nullptr;
  LinkField* accounts_[7] = {};  // in the order of the list's columns 5 to 11
  bool byLocation_ = false;
};

}  // namespace orv::links
