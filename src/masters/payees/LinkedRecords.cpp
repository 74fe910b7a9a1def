// The doctors and inventory suppliers linked to a payee.
#include "app/module1.h"
#include "ui/LookupProtocol.h"
#include "masters/payees/clsDoctorsHIS.h"
#include "masters/payees/clsSuppliersHIS.h"

namespace orv::masters {

// Reads the links from VENDDOCTOR and the details from tbCoDoctor, so a linked doctor whose Status
// is not 'A' is left out. The DoctorID order matters: clsVendor::doctor() takes Item(1) as the
// payee's doctor.
void clsDoctorsHIS::LoadVendorLink(const QString& VendorID) {
  try {
    // Empties the list before the query, so a second load does not append to the first payee's
    // doctors. If the query then fails, the list stays empty rather than holding the earlier
    // payee's.
    clear();
    db::Recordset rs = app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT D.DoctorID, D.WithholdingTax, D.VAT, D.TinNum, D.LastName, D.FirstName, D.MiddleName"
                       " FROM VENDDOCTOR V JOIN BUILD_FILE.tbCoDoctor D ON V.DoctorID = D.DoctorID"
                       " WHERE D.Status = 'A' AND V.VendorID = ? ORDER BY D.DoctorID"),
        db::Params{ui::TrimCode(VendorID)});
    for (; !rs.Eof(); rs.MoveNext()) {
      // The collection keeps shared pointers, so each row needs its own object; a reused one would
      // make every entry show the last row.
      auto d = std::make_shared<clsDoctorHIS>();
      d->DoctorID = rs.Text(QStringLiteral("DoctorID"));
      d->WithholdingTax = rs.Money(QStringLiteral("WithholdingTax"));
      d->VAT = rs.Money(QStringLiteral("VAT"));
      d->TinNum = rs.Text(QStringLiteral("TinNum"));
      d->LastName = rs.Text(QStringLiteral("LastName"));
      d->FirstName = rs.Text(QStringLiteral("FirstName"));
      d->MiddleName = rs.Text(QStringLiteral("MiddleName"));
      Add(d);
    }
  }
  ORV_CATCH_RETHROW("clsDoctorsHIS", "LoadVendorLink")
}

// Works as the doctors' load does, with VENDSUPPLIER holding the links; clsVendor::supplier()
// relies on the SupplierID order in the same way.
void clsSuppliersHIS::LoadVendorLink(const QString& VendorID) {
  try {
    clear();
    db::Recordset rs = app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT D.SupplierID, D.TIN, D.Address1, D.Address2, D.ContactPerson, D.isVAT"
                       " FROM VENDSUPPLIER V JOIN INVENTORY.tbInvSupplier D ON V.SupplierID = D.SupplierID"
                       " WHERE D.Status = 'A' AND V.VendorID = ? ORDER BY D.SupplierID"),
        db::Params{ui::TrimCode(VendorID)});
    for (; !rs.Eof(); rs.MoveNext()) {
      auto s = std::make_shared<clsSupplierHIS>();
      s->SupplierID = rs.Text(QStringLiteral("SupplierID"));
      s->TIN = rs.Text(QStringLiteral("TIN"));
      s->Address1 = rs.Text(QStringLiteral("Address1"));
      s->Address2 = rs.Text(QStringLiteral("Address2"));
      s->ContactPerson = rs.Text(QStringLiteral("ContactPerson"));
      s->isVAT = rs.Bool(QStringLiteral("isVAT"));
      // Added without a key, so suppliers are reached by position only.
      Add(s);
    }
  }
  ORV_CATCH_RETHROW("clsSuppliersHIS", "LoadVendorLink")
}

}  // namespace orv::masters
