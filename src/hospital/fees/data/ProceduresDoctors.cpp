// The doctors file: the hospital's doctors with the payee each is paid
// through (VENDDOCTOR), and the save of one doctor's link.
#include "hospital/fees/data/FeesData.h"
#include "platform/runtime/StoredText.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// sp_Load_Doctors(): every doctor of the hospital with the linked payee:
// Doctor ("Last, First Middle"), DoctorID, VendorID ('' for none), Company,
// Status, Active (the payee's; Null without one), RowVersion (0 without a
// link); by name.
Recordset spLoadDoctors(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT TRIM(COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '') || ' ' || COALESCE(d.MiddleName, '')) "
      "AS Doctor, d.DoctorID, COALESCE(l.VendorID, '') AS VendorID, COALESCE(p.Company, '') AS Company, d.Status, "
      "p.Active, COALESCE(l.RowVersion, 0) AS RowVersion FROM BUILD_FILE.tbCoDoctor d "
      "LEFT JOIN VENDDOCTOR l ON l.DoctorID = d.DoctorID LEFT JOIN VEND p ON p.VendorID = l.VendorID "
      "ORDER BY COALESCE(d.LastName, ''), COALESCE(d.FirstName, ''), COALESCE(d.MiddleName, ''), d.DoctorID"));
}

// sp_Update_Vend_Doctor(doctor, payee, row version): the doctor's one
// payee, of any class; '' removes the link. Refuses a doctor the hospital
// does not hold and a payee not on file; a link another user saved since
// it was loaded is refused by its counter, a code that cannot be stored by
// its field.
Recordset spUpdateVendDoctor(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_Vend_Doctor";
  // Named as the doctors file labels them, before any look-up sends them.
  text::requireStorable(QStringLiteral("Code"), db::arg(args, 0).toString());
  text::requireStorable(QStringLiteral("Vendor ID"), db::arg(args, 1).toString());
  const QString doctor = codeArg(args, 0);
  if (doctor.isEmpty()) refuse(self, QStringLiteral("The doctor code is required."));
  if (!c.Scalar(QStringLiteral("SELECT DoctorID FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"), Params{doctor}).isValid())
    refuse(self, QStringLiteral("Doctor %1 does not exist.").arg(doctor));
  const auto version = rowVersionArg(db::arg(args, 2));
  qint64 after = 0;
  if (codeArg(args, 1).isEmpty()) {
    after = deleteLinkRow(c, self, QStringLiteral("VENDDOCTOR"), {QStringLiteral("DoctorID")}, {doctor}, version);
  } else {
    const QStringList stored = storedLinkRow(c, QStringLiteral("VENDDOCTOR"), {QStringLiteral("DoctorID")}, {doctor},
                                             {QStringLiteral("VendorID")});
    const QVariant payee = linkedCodeArg(c, self, LinkedCode::Payee, db::arg(args, 1), stored.value(0));
    after = writeLinkRow(c, self, {QStringLiteral("VENDDOCTOR"), {QStringLiteral("DoctorID")}, {doctor},
                                   {QStringLiteral("VendorID")}, {payee}},
                         version);
  }
  return Recordset({QStringLiteral("RowVersion")}, {db::Row{after}});
}

}  // namespace

void registerDoctorProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_Doctors"), spLoadDoctors, db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_Vend_Doctor"), spUpdateVendDoctor);
}

}  // namespace orv::database
