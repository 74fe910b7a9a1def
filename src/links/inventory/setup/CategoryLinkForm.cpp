/*
 * Fills a list of fixed-asset categories or major categories and saves the purchase and
 * accumulated-depreciation accounts of the one opened. The flag given at construction picks the
 * heading, the load procedure and the update procedure; the rest is common to both windows.
 * LinkRows puts the two accounts in texts 2 and 3, the same numbers buildLinkControls gives its
 * fields, so these two methods must change together.
 */
#include "links/inventory/setup/CategoryLinkForm.h"

#include <QLineEdit>

#include "platform/db/Connection.h"

namespace orv::links {
namespace {

ui::LinkSetupForm::LinkDesign categoryLinkDesign(bool major) {
  ui::LinkSetupForm::LinkDesign d;
  d.setup.caption = QStringLiteral("Fixed Assets Category");
  d.setup.heading = major ? QStringLiteral("F.A. Major Category File") : QStringLiteral("F.A. Category File");
  d.setup.searchLabel = QStringLiteral("SEARCH :");
  d.setup.codeLabel = QStringLiteral("Code :");
  d.setup.columns = {{QStringLiteral("Description"), 3600},
                     {QStringLiteral("Code"), 1500},
                     {QStringLiteral("Purchase"), 1500},
                     {QStringLiteral("Acc. Depreciation"), 1500}};
  d.setup.hasDelete = false;
  d.descriptionLabel = QStringLiteral("Description :");
  // Indexes into the columns above and into the texts of LinkRows: the name comes first (0), the
  // code second (1).
  d.codeColumn = 1;
  d.descriptionColumn = 0;
  d.clearsAfterSave = true;
  return d;
}

}  // namespace

// The design takes the parameter, not major_, because the base is constructed before major_ is
// set.
CategoryLinkForm::CategoryLinkForm(QString name, bool major)
    : LinkSetupForm(std::move(name), categoryLinkDesign(major)), major_(major) {}

// SaveLink dereferences both pointers, which are null until this has run.
void CategoryLinkForm::buildLinkControls(QWidget* w, QFormLayout* rows) {
  purchase_ = &addLinkField(w, rows, LinkKind::Account, QStringLiteral("Purchase :"), "txtPurchaseCode", "cmdPurchase",
                            "txtPurchaseDesc", 2);
  accDep_ = &addLinkField(w, rows, LinkKind::Account, QStringLiteral("Acc. Depreciation :"), "txtAccDepCode", "cmdAccDep",
                          "txtAccDepDesc", 3);
}

QList<ui::LinkSetupForm::LinkRow> CategoryLinkForm::LinkRows() {
  return ReadLinkRows(
      db::DBConnection().Call(major_ ? QStringLiteral("sp_Load_FAMajorCategories") : QStringLiteral("sp_Load_FACategories")),
      {QStringLiteral("Category"), QStringLiteral("CategoryID"), QStringLiteral("PurchaseCode"), QStringLiteral("AccDepCode")},
      [](const db::Recordset& rs, LinkRow& r) {
        // Null is tested first, so a category without an Active value counts as inactive, like one
        // stored as false.
        r.inactive = rs.IsNull(QStringLiteral("Active")) || !rs.Bool(QStringLiteral("Active"));
      });
}

qint64 CategoryLinkForm::SaveLink(qint64 rowVersion) {
  return db::DBConnection()
      .Call(major_ ? QStringLiteral("sp_Update_FAMajorCategoryLink") : QStringLiteral("sp_Update_FACategoryLink"),
            {codeBox()->text().trimmed(), linkCode(*purchase_), linkCode(*accDep_), rowVersion})
      .Int(QStringLiteral("RowVersion"));
}

}  // namespace orv::links
