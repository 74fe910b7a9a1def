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
  void NewCodeLeft(bool& cancel) override;
  // The link's change counter, which SaveLink's procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  qint64 SaveLink(qint64 rowVersion) override;

 private:
  LinkField* payee_ = nullptr;
  // After Add of a doctor already linked, and the clerk's Yes: the link's
  // counter as read then, so that the save replaces that link (another
  // user's change since is still refused).
  qint64 addedOverVersion_ = 0;
};

}  // namespace orv::fees
