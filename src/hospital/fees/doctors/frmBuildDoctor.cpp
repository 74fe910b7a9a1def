#include "hospital/fees/doctors/frmBuildDoctor.h"

#include <QLineEdit>

#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"

namespace orv::fees {
namespace {

ui::LinkSetupForm::LinkDesign doctorLinkDesign() {
  ui::LinkSetupForm::LinkDesign d;
  d.setup.caption = QStringLiteral("Doctors");
  d.setup.heading = QStringLiteral("Doctor File");
  d.setup.editTab = QStringLiteral("Edit/Add");
  d.setup.searchLabel = QStringLiteral("SEARCH :");
  d.setup.codeLabel = QStringLiteral("Code :");
  d.setup.columns = {{QStringLiteral("Description"), 3600},
                     {QStringLiteral("Code"), 750},
                     {QStringLiteral("Vendor ID"), 750},
                     {QStringLiteral("Vendor"), 3600}};
  d.setup.hasDelete = false;
  d.descriptionLabel = QStringLiteral("Description :");
  d.codeColumn = 1;
  d.descriptionColumn = 0;
  d.hasAdd = true;
  d.sortOptions = true;
  return d;
}

}  // namespace

frmBuildDoctor::frmBuildDoctor() : LinkSetupForm(QStringLiteral("frmBuildDoctor"), doctorLinkDesign()) {}

void frmBuildDoctor::buildLinkControls(QWidget* w, QFormLayout* rows) {
  payee_ = &addLinkField(w, rows, LinkKind::Payee, QStringLiteral("Vendor ID :"), "txtVendorID", "cmdGLBank",
                         "txtVendor", 2);
}

QList<ui::LinkSetupForm::LinkRow> frmBuildDoctor::LinkRows() {
  return ReadLinkRows(db::DBConnection().Call(QStringLiteral("sp_Load_Doctors")),
                      {QStringLiteral("Doctor"), QStringLiteral("DoctorID"), QStringLiteral("VendorID"),
                       QStringLiteral("Company")},
                      [](const db::Recordset& rs, LinkRow& r) {
                        r.checked = rs.Text(QStringLiteral("Status")) == QStringLiteral("A");
                        r.ghosted = true;
                        r.bold = !rs.IsNull(QStringLiteral("Active")) && rs.Int(QStringLiteral("Active")) == 0;
                      });
}

// A doctor counts as taken once linked to a payee: an unlinked one can be added.
bool frmBuildDoctor::CodeExists(const QString& code) {
  return db::DBConnection()
      .Scalar(QStringLiteral("SELECT DoctorID FROM VENDDOCTOR WHERE DoctorID = ? AND COALESCE(VendorID, '') <> ''"),
              db::Params{code})
      .isValid();
}

// A code typed after Add must be a doctor of the hospital system.
void frmBuildDoctor::NewCodeLeft(bool& cancel) {
  LinkSetupForm::NewCodeLeft(cancel);
  if (cancel) return;
  const QString code = codeBox()->text().trimmed();
  if (code.isEmpty()) return;
  if (!db::DBConnection()
           .Scalar(QStringLiteral("SELECT DoctorID FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"), db::Params{code})
           .isValid()) {
    forms::MsgBox(QStringLiteral("Doctor %1 does not exist.").arg(code), forms::vbExclamation);
    cancel = true;
  }
}

qint64 frmBuildDoctor::SaveLink(qint64 rowVersion) {
  return db::DBConnection()
      .Call(QStringLiteral("sp_Update_Vend_Doctor"), {codeBox()->text().trimmed(), linkCode(*payee_), rowVersion})
      .Int(QStringLiteral("RowVersion"));
}

}  // namespace orv::fees
