#pragma once
#include "ui/LinkSetupForm.h"

namespace orv::links {

// A window of suppliers linked to payees: the inventory suppliers
// (frmBuildSupplier) or the fixed-asset suppliers (frmBuildSupplierFA),
// each with the payee its documents are paid to; every row dimmed, the
// inventory list ticking the active suppliers.
class SupplierLinkForm : public ui::LinkSetupForm {
 public:
  SupplierLinkForm(QString name, bool fixedAsset);

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  bool CodeExists(const QString& code) override;
  // The link's change counter, which SaveLink's procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  qint64 SaveLink(qint64 rowVersion) override;

 private:
  bool fixedAsset_;
  LinkField* payee_ = nullptr;
};

}  // namespace orv::links
