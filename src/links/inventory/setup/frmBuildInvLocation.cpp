/*
 * Lists inventory locations with their linked cost center and accounts, and saves one location's
 * link through a stored procedure. The base form drives the window and calls the overrides here
 * for its controls, rows, titles and saving. One setting, held in byLocation_, decides whether the
 * seven accounts take part: it governs their visibility, the columns read and the values sent. The
 * account fields, the list columns and the numbers passed to account() in SaveLink share one
 * order, so a change to one has to be carried through the others.
 */
#include "links/inventory/setup/frmBuildInvLocation.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "platform/db/Connection.h"

namespace orv::links {
namespace {

// Counted from zero: columns 0 to 3 hold the location and its cost center, and account i sits in
// column 4 + i, so Input Tax (i = 6) is in column 10.
constexpr int kFirstAccountColumn = 4;

ui::LinkSetupForm::LinkDesign invLocationDesign() {
  ui::LinkSetupForm::LinkDesign d;
  d.setup.caption = QStringLiteral("Inventory Location");
  d.setup.heading = QStringLiteral("Inventory Location");
  d.setup.codeLabel = QStringLiteral("Location :");
  d.setup.columns = {{QStringLiteral("ID"), 1000},        {QStringLiteral("Location"), 2500},
                     {QStringLiteral("Code"), 1000},      {QStringLiteral("Cost Center"), 2500},
                     {QStringLiteral("Purchase"), 1500},  {QStringLiteral("Retail"), 1500},
                     {QStringLiteral("Expense"), 1500},   {QStringLiteral("Cost"), 1500},
                     {QStringLiteral("Free Goods"), 1500}, {QStringLiteral("Donation"), 1500},
                     {QStringLiteral("Input Tax"), 1500}};
  d.setup.hasDelete = false;
  d.setup.printEnabled = true;  // a button of the design with nothing to print
  d.descriptionLabel = QString();
  d.codeColumn = 0;
  d.descriptionColumn = 1;
  return d;
}

// The seven account fields in the order of the list's columns: label, code
// box, "..." button, title box.
struct LocationAccount {
  const char* label;
  const char* code;
  const char* button;
  const char* title;
};
// The position in this table is the account's index everywhere else: it picks the list column here
// and the value in SaveLink, so reordering the entries alone would send codes to the wrong
// parameters.
constexpr LocationAccount kLocationAccounts[7] = {
    {"Purchase Code :", "txtPurchase", "cmdPurchase", "txtPurchaseDesc"},
    {"Retail Code :", "txtRetail", "cmdRetail", "txtRetailDesc"},
    {"Expense Code :", "txtExpense", "cmdExpense", "txtExpenseDesc"},
    {"Cost Code :", "txtCost", "cmdCost", "txtCostDesc"},
    {"Free Goods Code :", "txtFree", "cmdFree", "txtFreeDesc"},
    {"Donation Code :", "txtDonation", "cmdDonation", "txtDonationDesc"},
    {"Input Tax Code :", "txtInputTax", "cmdInputTax", "txtInputTaxDesc"},
};

}  // namespace

frmBuildInvLocation::frmBuildInvLocation() : LinkSetupForm(QStringLiteral("frmBuildInvLocation"), invLocationDesign()) {}

void frmBuildInvLocation::buildLinkControls(QWidget* w, QFormLayout* rows) {
  // Kept because Form_Load shows or hides whole rows of this layout after the fields exist.
  rows_ = rows;
  // The cost center's name comes from the list row, not a look-up.
  cstCtr_ = &addLinkField(w, rows, LinkKind::CostCenter, QStringLiteral("Cost Center :"), "txtCstCtr", "cmdCstCtr",
                          "txtDescription2", -1);
  for (int i = 0; i < 7; ++i) {
    const LocationAccount& a = kLocationAccounts[i];
    accounts_[i] = &addLinkField(w, rows, LinkKind::Account, QString::fromLatin1(a.label), a.code, a.button, a.title,
                                 kFirstAccountColumn + i);
  }
}

// The accounts are shown, listed and saved only while they go by location.
void frmBuildInvLocation::Form_Load() {
  // The setting is read and the rows and columns are shown or hidden before the base class
  // continues loading the form.
  byLocation_ = app::Parameters().IsInventoryBasedOnLocation();
  for (LinkField* a : accounts_) rows_->setRowVisible(a->row, byLocation_);
  for (int c = kFirstAccountColumn; c < kFirstAccountColumn + 7; ++c) list()->setColumnHidden(c, !byLocation_);
  LinkSetupForm::Form_Load();
}

QList<ui::LinkSetupForm::LinkRow> frmBuildInvLocation::LinkRows() {
  // Read anew with each listing, so the accounts fetched here and those sent by a later SaveLink
  // follow the same value.
  byLocation_ = app::Parameters().IsInventoryBasedOnLocation();
  // The left joins keep a location that has no link yet; its cost center and accounts come back
  // null and its RowVersion as 0. INVCODE fills the Purchase column and GLCODE the Expense column.
  const db::Recordset rs = db::DBConnection().OpenRecordset(QStringLiteral(
      "SELECT L.LocationID, L.Location, X.CSTCTR, A.DESCRIPTION, X.INVCODE, X.RetailCode, X.GLCODE, X.COSTCODE, "
      "X.FreeGoodsCode, X.DonationCode, X.InputTaxCode, COALESCE(X.RowVersion, 0) AS RowVersion "
      "FROM INVENTORY.tbInvLocation L LEFT JOIN CSTCTRLOCATION X ON L.LocationID = X.LocationID "
      "LEFT JOIN CSTCTR A ON X.CSTCTR = A.CSTCTR ORDER BY L.Location"));
  QStringList fields{QStringLiteral("LocationID"), QStringLiteral("Location"), QStringLiteral("CSTCTR"),
                     QStringLiteral("DESCRIPTION")};
  // Not listed while they do not go by location.
  if (byLocation_)
    fields << QStringLiteral("INVCODE") << QStringLiteral("RetailCode") << QStringLiteral("GLCODE")
           << QStringLiteral("COSTCODE") << QStringLiteral("FreeGoodsCode") << QStringLiteral("DonationCode")
           << QStringLiteral("InputTaxCode");
  QList<LinkRow> rows = ReadLinkRows(rs, fields);
  // Each row is padded to eleven texts. With the accounts left out, the four fields read are
  // followed by seven empty ones, so a column index stays valid in both cases.
  for (LinkRow& r : rows)
    while (r.texts.size() < kFirstAccountColumn + 7) r.texts << QString();
  return rows;
}

void frmBuildInvLocation::LinkLoaded(const QStringList& texts) { setLink(*cstCtr_, texts.value(2), texts.value(3)); }

QString frmBuildInvLocation::LinkTitle(LinkKind kind, const QString& code) {
  return kind == LinkKind::Account ? app::GetAcctName(code, QString()) : LinkSetupForm::LinkTitle(kind, code);
}

// sp_Update_CSTCTRLOC takes its nine values in its own order: location,
// cost center, expense, free goods, donation, purchase, cost, input tax,
// retail. The accounts not shown are sent as Null, which keeps them.
qint64 frmBuildInvLocation::SaveLink(qint64 rowVersion) {
  // The index is the position in kLocationAccounts, not in the procedure's parameter list:
  // account(2), Expense, goes third, and account(1), Retail, goes ninth. The row version follows
  // as a tenth argument, and the procedure's RowVersion result is returned.
  const auto account = [this](int i) { return byLocation_ ? QVariant(linkCode(*accounts_[i])) : QVariant(); };
  return db::DBConnection()
      .Call(QStringLiteral("sp_Update_CSTCTRLOC"),
            {codeBox()->text().trimmed(), linkCode(*cstCtr_), account(2), account(4), account(5), account(0), account(3),
             account(6), account(1), rowVersion})
      .Int(QStringLiteral("RowVersion"));
}

}  // namespace orv::links
