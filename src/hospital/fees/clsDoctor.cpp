/*
 * Looks doctors up by code or by the start of the last name, through the shared lookup helpers.
 * Both entry points build the same set of queries, whose load step writes the chosen doctor's
 * number, name and payee straight into the object's fields.
 */
#include "hospital/fees/clsDoctor.h"

#include "platform/db/Connection.h"
#include "ui/LookupProtocol.h"

namespace orv::fees {

namespace {

// "Last, First Middle", Null parts as ''.
const QString kDoctorName = QStringLiteral(
    "COALESCE(D.LastName, '') || ', ' || COALESCE(D.FirstName, '') || ' ' || COALESCE(D.MiddleName, '')");

// The load callback keeps references to the caller's fields, so the returned queries must not
// outlive the object that owns them.
ui::LookupQueries doctorQueries(clsDoctor& d, QString& id, QString& name, QString& vendor) {
  ui::LookupQueries q;
  q.exact = [](const QString& code) {
    // The left join still finds a doctor who has no payee link; the vendor then reads as empty
    // text.
    return db::DBConnection().OpenRecordset(
        QStringLiteral("SELECT D.DoctorID, %1 AS Doctor, COALESCE(V.VendorID, '') AS VendorID "
                       "FROM BUILD_FILE.tbCoDoctor D LEFT JOIN VENDDOCTOR V ON V.DoctorID = D.DoctorID "
                       "WHERE D.DoctorID = ?")
            .arg(kDoctorName),
        db::Params{code});
  };
  q.count = [](const QString& text) {
    db::Connection& c = db::DBConnection();
    return c
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoDoctor D WHERE %1")
                    .arg(c.dialect().startsWith(QStringLiteral("D.LastName"))),
                db::Params{db::Dialect::startsWithPattern(text)})
        .toLongLong();
  };
  q.caption = QStringLiteral("Doctors");
  // Filters on the same last-name prefix as the count, so the two must change together.
  q.query = QStringLiteral("SELECT %1 AS \"Description\", D.DoctorID AS \"Code\" FROM BUILD_FILE.tbCoDoctor D "
                           "WHERE %2 ORDER BY COALESCE(D.LastName, ''), COALESCE(D.FirstName, ''), "
                           "COALESCE(D.MiddleName, ''), D.DoctorID")
                .arg(kDoctorName, db::DBConnection().dialect().startsWith(QStringLiteral("D.LastName"),
                                                                          QStringLiteral("'##%'")));
  // Reads columns by the names the exact query gives them; the list query's Description and Code
  // would not serve here.
  q.load = [&d, &id, &name, &vendor](const db::Recordset& row) {
    (void)d;
    id = row.Text(QStringLiteral("DoctorID")).trimmed();
    name = row.Text(QStringLiteral("Doctor"));
    vendor = row.Text(QStringLiteral("VendorID")).trimmed();
  };
  return q;
}

}  // namespace

bool clsDoctor::Validate(const QString& code) {
  return ui::ValidateLookup(doctorQueries(*this, DoctorID_, Doctor_, VendorID_), code);
}

// Unlike Validate, keeps the outcome in Found_ instead of returning it.
void clsDoctor::Search(const QString& code) {
  Found_ = ui::SearchLookup(doctorQueries(*this, DoctorID_, Doctor_, VendorID_), code);
}

}  // namespace orv::fees
