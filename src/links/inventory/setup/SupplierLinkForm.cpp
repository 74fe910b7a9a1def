/*
 * Links suppliers to payees, for the inventory or the fixed-asset side. The flag given at
 * construction picks the labels, the load and update procedures and the table CodeExists searches,
 * so these must stay on the same side. A payee code travels from text 2 of LinkRows into the field
 * built by buildLinkControls, and from there through SaveLink to the procedure, whose RowVersion
 * is returned.
 */
#include "links/inventory/setup/SupplierLinkForm.h"

#include <QLineEdit>

#include "platform/db/Connection.h"

namespace orv::links {
namespace {

ui::LinkSetupForm::LinkDesign supplierLinkDesign(bool fixedAsset) {
  ui::LinkSetupForm::LinkDesign d;
  d.setup.caption = QStringLiteral("Suppliers");
  d.setup.heading = fixedAsset ? QStringLiteral("Supplier File (Fixed Assets)") : QStringLiteral("Supplier File");
  d.setup.editTab = fixedAsset ? QStringLiteral("Edit/Add") : QStringLiteral("Edit");
  d.setup.searchLabel = fixedAsset ? QStringLiteral("SEARCH :") : QStringLiteral("Search");
  d.setup.codeLabel = fixedAsset ? QStringLiteral("Code :") : QStringLiteral("Code");
  d.setup.columns = {{QStringLiteral("Description"), 3000},
                     {QStringLiteral("Code"), 750},
                     {QStringLiteral("Vendor ID"), 750},
                     {QStringLiteral("Vendor"), 3000}};
  d.setup.hasDelete = false;
  d.setup.deleteGreyed = true;
  d.descriptionLabel = fixedAsset ? QStringLiteral("Description :") : QStringLiteral("Description");
  // The name is column 0 and the code column 1, the order in which LinkRows asks for its fields.
  d.codeColumn = 1;
  d.descriptionColumn = 0;
  // Only the inventory window offers Add.
  d.hasAdd = !fixedAsset;
  return d;
}

}  // namespace

SupplierLinkForm::SupplierLinkForm(QString name, bool fixedAsset)
    : LinkSetupForm(std::move(name), supplierLinkDesign(fixedAsset)), fixedAsset_(fixedAsset) {}

void SupplierLinkForm::buildLinkControls(QWidget* w, QFormLayout* rows) {
  // The 2 is the "Vendor ID" column of the list, counted from 0.
  payee_ = &addLinkField(w, rows, LinkKind::Payee, fixedAsset_ ? QStringLiteral("Vendor ID :") : QStringLiteral("Vendor ID"),
                         "txtVendorID", "cmdGLBank", "txtVendor", 2);
}

QList<ui::LinkSetupForm::LinkRow> SupplierLinkForm::LinkRows() {
  // A local copy, so that the lambda captures a plain value and not the form.
  const bool ticks = !fixedAsset_;
  return ReadLinkRows(
      db::DBConnection().Call(fixedAsset_ ? QStringLiteral("sp_Load_FA_Suppliers") : QStringLiteral("sp_Load_Suppliers")),
      {QStringLiteral("SupplierName"), QStringLiteral("SupplierID"), QStringLiteral("VendorID"), QStringLiteral("Company")},
      [ticks](const db::Recordset& rs, LinkRow& r) {
        // Status is read for the inventory list alone; a fixed-asset row keeps the default of
        // checked.
        if (ticks) r.checked = rs.Text(QStringLiteral("Status")) == QStringLiteral("A");
        r.ghosted = true;
      });
}

// A supplier counts as taken once it is linked to a payee: an unlinked one
// can be added.
bool SupplierLinkForm::CodeExists(const QString& code) {
  // The table name can't be a bound parameter, so it is put into the text from two fixed literals;
  // the code itself is bound. A supplier whose VendorID is '' or null fails the condition, so it
  // gives no row and counts as free.
  return db::DBConnection()
      .Scalar(QStringLiteral("SELECT SupplierID FROM %1 WHERE SupplierID = ? AND VendorID <> ''")
                  .arg(fixedAsset_ ? QStringLiteral("VENDSUPPLIERFA") : QStringLiteral("VENDSUPPLIER")),
              db::Params{code})
      .isValid();
}

qint64 SupplierLinkForm::SaveLink(qint64 rowVersion) {
  return db::DBConnection()
      .Call(fixedAsset_ ? QStringLiteral("sp_Update_Vend_Supplier_FA") : QStringLiteral("sp_Update_Vend_Supplier"),
            {codeBox()->text().trimmed(), linkCode(*payee_), rowVersion})
      .Int(QStringLiteral("RowVersion"));
}

}  // namespace orv::links
