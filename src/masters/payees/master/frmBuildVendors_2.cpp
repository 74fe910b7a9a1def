/*
 * Shows a read-only grid of inventory suppliers for the payee code handed over through VendorID(),
 * which has to be set before the form loads. Building the window creates an empty grid and an OK
 * button that unloads the form. Loading then picks one of two queries by that code and copies the
 * result into the grid cell by cell; nothing is written back.
 */
#include "masters/payees/master/frmBuildVendors_2.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/module1.h"
#include "platform/forms/Controls.h"

namespace orv::masters {

frmBuildVendors_2::frmBuildVendors_2() : Form(QStringLiteral("frmBuildVendors_2")) {}

void frmBuildVendors_2::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Vendors"));
  auto* layout = new QVBoxLayout(w);
  ui_.lblLinkedSuppliers = forms::NewControl<QLabel>(w, "lblLinkedSuppliers");
  ui_.lblLinkedSuppliers->setText(QStringLiteral("Linked Suppliers"));
  layout->addWidget(ui_.lblLinkedSuppliers);
  ui_.grdSuppliers = forms::NewControl<QTableWidget>(w, "grdSuppliers");
  ui_.grdSuppliers->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.grdSuppliers->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui_.grdSuppliers->verticalHeader()->hide();
  ui_.grdSuppliers->setMinimumSize(420, 220);
  layout->addWidget(ui_.grdSuppliers);
  ui_.OKButton = forms::NewButton(w, "OKButton", QStringLiteral("OK"));
  layout->addWidget(ui_.OKButton, 0, Qt::AlignRight);
  on(ui_.OKButton, &QPushButton::clicked, QStringLiteral("OKButton_Click"), [this] { Unload(); });
}

void frmBuildVendors_2::Form_Load() {
  const QString columns = QStringLiteral("SELECT S.SupplierName AS Supplier, S.SupplierID AS Code, S.Status");
  // Only the exact text "NEW" selects the first query, where a link row with a blank VendorID does
  // not count, so its supplier stays listed. In the second, the LEFT JOIN keeps a link row even
  // when inventory has no such supplier; all three selected columns are then null.
  const db::Recordset rs =
      vendorID_ == QStringLiteral("NEW")
          ? app::DBConnection().OpenRecordset(
                columns + QStringLiteral(" FROM INVENTORY.tbInvSupplier S WHERE S.SupplierID NOT IN"
                                         " (SELECT SupplierID FROM VENDSUPPLIER WHERE VendorID <> '')"
                                         " ORDER BY S.SupplierName, S.SupplierID"))
          : app::DBConnection().OpenRecordset(
                columns + QStringLiteral(" FROM VENDSUPPLIER V LEFT JOIN INVENTORY.tbInvSupplier S"
                                         " ON V.SupplierID = S.SupplierID WHERE V.VendorID = ?"
                                         " ORDER BY S.SupplierName, V.SupplierID"),
                db::Params{vendorID_.trimmed()});
  ui_.grdSuppliers->setColumnCount(3);
  ui_.grdSuppliers->setHorizontalHeaderLabels({QStringLiteral("Supplier"), QStringLiteral("Code"), QStringLiteral("Status")});
  // The row count has to be set before the loop, because setItem drops cells outside the table's
  // size.
  ui_.grdSuppliers->setRowCount(rs.RecordCount());
  for (int r = 0; r < rs.RecordCount(); ++r)
    for (int col = 0; col < 3; ++col)
      ui_.grdSuppliers->setItem(r, col, new QTableWidgetItem(db::Recordset::textOf(rs.Rows()[r][col])));
  // At 15 twips to the pixel, 3600 / 15 = 240.
  ui_.grdSuppliers->setColumnWidth(0, 240);  // 3600 twips
}

}  // namespace orv::masters
