/*
 * Links each fixed-asset department to one cost center. LinkRows loads name, code and cost center
 * in the order of the list's columns, buildLinkControls ties the entry field to the third of them,
 * and SaveLink sends the field's code with the row version it was given.
 */
#include "links/inventory/setup/frmBuildFixedAssetDepartment.h"

#include <QLineEdit>

#include "platform/db/Connection.h"

namespace orv::links {
namespace {

ui::LinkSetupForm::LinkDesign departmentLinkDesign() {
  ui::LinkSetupForm::LinkDesign d;
  d.setup.caption = QStringLiteral("Fixed Assets Department");
  d.setup.heading = QStringLiteral("F.A. Department File");
  d.setup.searchLabel = QStringLiteral("SEARCH :");
  d.setup.codeLabel = QStringLiteral("Code :");
  d.setup.columns = {{QStringLiteral("Description"), 3600},
                     {QStringLiteral("Code"), 1500},
                     {QStringLiteral("Cost Center/Dept."), 1500}};
  d.setup.hasDelete = false;
  d.descriptionLabel = QStringLiteral("Description :");
  // These two follow the order of the columns above: 0 is the name, 1 the code.
  d.codeColumn = 1;
  d.descriptionColumn = 0;
  d.clearsAfterSave = true;
  return d;
}

}  // namespace

frmBuildFixedAssetDepartment::frmBuildFixedAssetDepartment()
    : LinkSetupForm(QStringLiteral("frmBuildFixedAssetDepartment"), departmentLinkDesign()) {}

// The control names speak of a vendor, but the field holds a cost center, as its LinkKind shows.
void frmBuildFixedAssetDepartment::buildLinkControls(QWidget* w, QFormLayout* rows) {
  cstCtr_ = &addLinkField(w, rows, LinkKind::CostCenter, QStringLiteral("Cost Center :"), "txtVendorID", "cmdDept",
                          "txtVendor", 2);
}

QList<ui::LinkSetupForm::LinkRow> frmBuildFixedAssetDepartment::LinkRows() {
  return ReadLinkRows(db::DBConnection().Call(QStringLiteral("sp_Load_FADepartments")),
                      {QStringLiteral("PDept"), QStringLiteral("PDeptID"), QStringLiteral("CstCtr")},
                      [](const db::Recordset& rs, LinkRow& r) {
                        // A department whose Status is null is shown as inactive, like one whose
                        // Status is false.
                        r.inactive = rs.IsNull(QStringLiteral("Status")) || !rs.Bool(QStringLiteral("Status"));
                      });
}

// The values go by position: department, cost center, then the counter the save is checked
// against.
qint64 frmBuildFixedAssetDepartment::SaveLink(qint64 rowVersion) {
  return db::DBConnection()
      .Call(QStringLiteral("sp_Update_FADepartmentCstCtr"), {codeBox()->text().trimmed(), linkCode(*cstCtr_), rowVersion})
      .Int(QStringLiteral("RowVersion"));
}

}  // namespace orv::links
