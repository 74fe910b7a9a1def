#pragma once
#include "ui/LinkSetupForm.h"

namespace orv::fees {

// "Doctors": the hospital's doctors and the payee each is paid through,
// with Add and the sort options; every row dimmed, ticked for an active
// doctor, bold when its payee is inactive. Shown modally from the main
// window.
class frmBuildDoctor : public ui::LinkSetupForm {
 public:
  frmBuildDoctor();

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  bool CodeExists(const QString& code) override;
  void NewCodeLeft(bool& cancel) override;
  qint64 SaveLink(qint64 rowVersion) override;

 private:
  LinkField* payee_ = nullptr;
};

}  // namespace orv::fees
