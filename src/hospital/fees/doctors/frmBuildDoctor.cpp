/*
 * Fills the Doctors window that LinkSetupForm runs: its texts and columns, its rows, the check of
 * a code typed after Add, and the save. NewCodeLeft and SaveLink share addedOverVersion_. When the
 * clerk agrees to relink a doctor, NewCodeLeft keeps that link's RowVersion there, and SaveLink
 * sends it for a NEW code in place of the number the form passes in. The check therefore has to
 * come before the save.
 */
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
  // These are positions in the column list above, where Description stands at 0 and Code at 1; a
  // change of order there has to be made here too.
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
  // The fields are named in the order of the columns in doctorLinkDesign.
  return ReadLinkRows(db::DBConnection().Call(QStringLiteral("sp_Load_Doctors")),
                      {QStringLiteral("Doctor"), QStringLiteral("DoctorID"), QStringLiteral("VendorID"),
                       QStringLiteral("Company")},
                      [](const db::Recordset& rs, LinkRow& r) {
                        r.checked = rs.Text(QStringLiteral("Status")) == QStringLiteral("A");
                        r.ghosted = true;
                        // Only a stored 0 makes the row bold; a null Active leaves it plain.
                        r.bold = !rs.IsNull(QStringLiteral("Active")) && rs.Int(QStringLiteral("Active")) == 0;
                      });
}

// A code typed after Add must be a doctor of the hospital system. A doctor
// with no payee yet is linked as Edit links it, without a word; one already
// paid through a payee is linked anew only after the clerk's Yes, since the
// save sends the doctor's fees to another payee.
void frmBuildDoctor::NewCodeLeft(bool& cancel) {
  // Reset first, so that no early return leaves the counter of a code typed earlier for SaveLink
  // to send.
  addedOverVersion_ = 0;
  const QString code = codeBox()->text().trimmed();
  if (code.isEmpty()) return;
  auto& c = db::DBConnection();
  // The left joins keep a doctor who has no link, so an empty result means that the doctor itself
  // is not on file.
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT d.DoctorID, TRIM(COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '') || ' ' || "
                     "COALESCE(d.MiddleName, '')) AS Doctor, COALESCE(l.VendorID, '') AS VendorID, "
                     "COALESCE(p.Company, '') AS Company, COALESCE(l.RowVersion, 0) AS RowVersion "
                     "FROM BUILD_FILE.tbCoDoctor d LEFT JOIN VENDDOCTOR l ON l.DoctorID = d.DoctorID "
                     "LEFT JOIN VEND p ON p.VendorID = l.VendorID WHERE d.DoctorID = ?"),
      db::Params{code});
  if (rs.Eof()) {
    forms::MsgBox(QStringLiteral("Doctor %1 does not exist.").arg(code), forms::vbExclamation);
    cancel = true;
    return;
  }
  const QString payee = rs.Text(QStringLiteral("VendorID")).trimmed();
  if (payee.isEmpty()) return;
  if (forms::MsgBox(QStringLiteral("Doctor %1 (%2) is linked to payee %3 (%4). Link the doctor to another payee?")
                        .arg(rs.Text(QStringLiteral("DoctorID")).trimmed(), rs.Text(QStringLiteral("Doctor")), payee,
                             rs.Text(QStringLiteral("Company")).trimmed()),
                    forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2) != forms::vbYes) {
    cancel = true;
    return;
  }
  addedOverVersion_ = rs.Int(QStringLiteral("RowVersion"));
}

qint64 frmBuildDoctor::SaveLink(qint64 rowVersion) {
  // A doctor added over a link read at RowVersion 7 sends 7, one without a link sends 0, and an
  // edited row sends the number passed in.
  const qint64 sent = CodeTag() == QStringLiteral("NEW") ? addedOverVersion_ : rowVersion;
  const qint64 saved = db::DBConnection()
                           .Call(QStringLiteral("sp_Update_Vend_Doctor"), {codeBox()->text().trimmed(), linkCode(*payee_), sent})
                           .Int(QStringLiteral("RowVersion"));
  // Used up, so the next added code starts again from 0.
  addedOverVersion_ = 0;
  return saved;
}

}  // namespace orv::fees
