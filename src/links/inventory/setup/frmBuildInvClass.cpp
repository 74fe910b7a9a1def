/*
 * Links each item classification to four accounts. LinkRows fills the list with the codes alone;
 * opening a row makes LinkLoaded query that classification again for codes, titles and counter, so
 * a save is checked against what was read at opening and not when the list was filled. One table,
 * kClassAccounts, sets the order of the four accounts for building the fields, loading them and
 * saving them.
 */
#include "links/inventory/setup/frmBuildInvClass.h"

#include <QLineEdit>

#include "links/inventory/ClassificationLink.h"
#include "platform/db/Connection.h"

namespace orv::links {
namespace {

ui::LinkSetupForm::LinkDesign invClassDesign() {
  ui::LinkSetupForm::LinkDesign d;
  d.setup.caption = QStringLiteral("Inventory Classification");
  d.setup.heading = QStringLiteral("Inventory Classification");
  d.setup.columns = {{QStringLiteral("Classification ID"), 1000}, {QStringLiteral("Description"), 2500},
                     {QStringLiteral("Purchase"), 1000},          {QStringLiteral("Retail"), 1000},
                     {QStringLiteral("Expense"), 1000},           {QStringLiteral("Cost"), 1000}};
  d.setup.hasDelete = false;
  d.setup.printEnabled = true;  // a button of the design with nothing to print
  // Here the code comes first and the name second, the reverse of the category and supplier lists.
  d.codeColumn = 0;
  d.descriptionColumn = 1;
  d.savedMessage = QStringLiteral("Inventory Class successfully linked.");
  return d;
}

// One account's label, control names and column stem. LinkLoaded adds "Code" and "Desc" to the
// stem: "Retail" reads RetailCode and RetailDesc, so the stem must match the aliases of its query.
struct ClassAccount {
  const char* label;
  const char* code;
  const char* button;
  const char* title;
  const char* column;
};
// The position matters: SaveLink takes accounts_[0] to [3] as purchase, retail, expense and cost,
// so swapping two entries would store their accounts under each other's name.
constexpr ClassAccount kClassAccounts[4] = {
    {"GL/Purchase", "txtPurchase", "cmdPurchase", "txtPurchaseDesc", "Purchase"},
    {"GL/Withdraw Retail", "txtRetail", "cmdRetail", "txtRetailDesc", "Retail"},
    {"GL/Withdraw Expense", "txtExpense", "cmdExpense", "txtExpenseDesc", "Expense"},
    {"GL/Cost", "txtCost", "cmdCost", "txtCostDesc", "Cost"},
};

}  // namespace

frmBuildInvClass::frmBuildInvClass() : LinkSetupForm(QStringLiteral("frmBuildInvClass"), invClassDesign()) {}

void frmBuildInvClass::buildLinkControls(QWidget* w, QFormLayout* rows) {
  // Filled by the link query when a classification is opened.
  for (int i = 0; i < 4; ++i) {
    const ClassAccount& a = kClassAccounts[i];
    // The -1 stands where other windows give a list column.
    accounts_[i] = &addLinkField(w, rows, LinkKind::Account, QString::fromLatin1(a.label), a.code, a.button, a.title, -1);
  }
}

QList<ui::LinkSetupForm::LinkRow> frmBuildInvClass::LinkRows() {
  // The left join keeps a classification without a link in the list, with empty accounts and the
  // counter 0.
  return ReadLinkRows(
      db::DBConnection().OpenRecordset(QStringLiteral(
          "SELECT a.ItemClassificationID, a.ItemClassificationName, L.PurchaseCode, L.RetailCode, L.ExpenseCode, "
          "L.CostCode, COALESCE(L.RowVersion, 0) AS RowVersion FROM INVENTORY.tbInvClassification a "
          "LEFT JOIN tbinvclass_Link L ON a.ItemClassificationID = L.ClassID")),
      {QStringLiteral("ItemClassificationID"), QStringLiteral("ItemClassificationName"), QStringLiteral("PurchaseCode"),
       QStringLiteral("RetailCode"), QStringLiteral("ExpenseCode"), QStringLiteral("CostCode")});
}

// The four accounts and their titles as stored now, with the link's
// counter; an account the chart no longer holds keeps its code with an
// empty title. A classification gone meanwhile shows no accounts.
void frmBuildInvClass::LinkLoaded(const QStringList& texts) {
  // The chart is joined once for each account, since one row needs four separate titles; as left
  // joins, they keep the row when a code is missing from the chart.
  const db::Recordset rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT B.PurchaseCode, P.Description AS PurchaseDesc, B.RetailCode, R.Description AS RetailDesc, "
                     "B.ExpenseCode, E.Description AS ExpenseDesc, B.CostCode, C.Description AS CostDesc, "
                     "COALESCE(B.RowVersion, 0) AS RowVersion FROM INVENTORY.tbInvClassification A "
                     "LEFT JOIN tbinvclass_Link B ON A.ItemClassificationID = B.ClassID "
                     "LEFT JOIN ACCTCODE P ON B.PurchaseCode = P.Code LEFT JOIN ACCTCODE R ON B.RetailCode = R.Code "
                     "LEFT JOIN ACCTCODE E ON B.ExpenseCode = E.Code LEFT JOIN ACCTCODE C ON B.CostCode = C.Code "
                     "WHERE A.ItemClassificationID = ?"),
      db::Params{texts.value(0).trimmed()});
  for (int i = 0; i < 4; ++i) {
    const QString column = QString::fromLatin1(kClassAccounts[i].column);
    // Eof is tested before each read, so a missing row clears the field instead of leaving the
    // accounts of the classification opened before.
    setLink(*accounts_[i], rs.Eof() ? QString() : rs.Text(column + QStringLiteral("Code")),
            rs.Eof() ? QString() : rs.Text(column + QStringLiteral("Desc")));
  }
  // A classification without a link row also gives 0, through COALESCE; a link saved for the first
  // time holds 1.
  setLoadedVersion(rs.Eof() ? 0 : rs.Int(QStringLiteral("RowVersion")));
}

// Unlike the other link windows, this one hands a filled ClassificationLink to a shared function
// instead of calling a procedure here; its result is returned as the new counter.
qint64 frmBuildInvClass::SaveLink(qint64 rowVersion) {
  ClassificationLink link;
  link.classID = codeBox()->text();
  link.description = descriptionBox()->text();
  link.purchase = linkCode(*accounts_[0]);
  link.retail = linkCode(*accounts_[1]);
  link.expense = linkCode(*accounts_[2]);
  link.cost = linkCode(*accounts_[3]);
  link.rowVersion = rowVersion;
  return saveClassificationLink(db::DBConnection(), link);
}

}  // namespace orv::links
