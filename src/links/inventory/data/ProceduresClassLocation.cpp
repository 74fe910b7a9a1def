// The classification-by-location matrix: every pair of an inventory
// location and an item classification with the accounts of its own link
// (tbInvClassLocation_Link), the default accounts that apply without them,
// and the purchase account a receipt line of the pair is booked to.
//
// The defaults follow the setting the purchase vouchers follow
// (ISINVENTORYBASEDONLOCATION):
// - on: the location's accounts (CSTCTRLOCATION: INVCODE, RetailCode,
//   GLCODE, COSTCODE); a receipt line takes the pair's purchase account,
//   else the location's;
// - off: the classification's accounts (tbinvclass_Link); a receipt line
//   takes the classification's purchase account, else the pair's: then a
//   classification's account wins over the pair's own.
// The purchase vouchers write the same rule in their own reading of a
// receipt's lines; a test keeps the two equal.
#include <algorithm>
#include <vector>

#include "links/inventory/data/InventoryLinksData.h"
#include "payables/purchases/data/PurchasesData.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

bool inventoryLinksByLocation(Connection& c) {
  return purchasesParameter(c, QStringLiteral("ISINVENTORYBASEDONLOCATION"), QString()).trimmed().toUpper() ==
         QLatin1String("Y");
}

namespace {

const char* const kMatrixAccounts[] = {"Purchase", "Retail", "Expense", "Cost"};

// The matrix's rows by location and classification. With titles, each
// account also as the report shows it: <Account>Shown (the pair's own code,
// else the default), <Account>Title, <Account>IsDefault (1 when the default
// is shown); UsedPurchaseTitle, PurchaseOverridden (1 when a receipt line
// takes another account than the pair's own), DefaultsFrom (whose accounts
// the defaults are) and the HospitalName. Only the pairs with a link of
// their own when linkedOnly.
QString classLocationSql(bool byLocation, bool titles, bool linkedOnly) {
  const QStringList defaults = byLocation ? QStringList{QStringLiteral("K.INVCODE"), QStringLiteral("K.RetailCode"),
                                                        QStringLiteral("K.GLCODE"), QStringLiteral("K.COSTCODE")}
                                          : QStringList{QStringLiteral("CL.PurchaseCode"), QStringLiteral("CL.RetailCode"),
                                                        QStringLiteral("CL.ExpenseCode"), QStringLiteral("CL.CostCode")};
  QStringList own, def, shown;
  QString joins;
  for (int i = 0; i < 4; ++i) {
    const QString name = QString::fromLatin1(kMatrixAccounts[i]);
    own << QStringLiteral("COALESCE(X.%1Code, '') AS %1Code").arg(name);
    def << QStringLiteral("COALESCE(%1, '') AS Default%2Code").arg(defaults[i], name);
    if (!titles) continue;
    const QString shownCode = QStringLiteral("COALESCE(NULLIF(X.%1Code, ''), %2, '')").arg(name, defaults[i]);
    shown << QStringLiteral("%1 AS %2Shown").arg(shownCode, name)
          << QStringLiteral("COALESCE(T%1.Description, '') AS %2Title").arg(i).arg(name)
          << QStringLiteral("CASE WHEN COALESCE(X.%1Code, '') = '' AND COALESCE(%2, '') <> '' THEN 1 ELSE 0 END AS %1IsDefault")
                 .arg(name, defaults[i]);
    joins += QStringLiteral(" LEFT JOIN ACCTCODE T%1 ON T%1.Code = %2").arg(i).arg(shownCode);
  }
  const QString used = byLocation ? QStringLiteral("COALESCE(NULLIF(X.PurchaseCode, ''), NULLIF(K.INVCODE, ''), '')")
                                  : QStringLiteral("COALESCE(NULLIF(CL.PurchaseCode, ''), NULLIF(X.PurchaseCode, ''), '')");
  QString columns = QStringLiteral("L.LocationID, L.Location, C.ItemClassificationID, C.ItemClassificationName, ") +
                    own.join(QStringLiteral(", ")) + QStringLiteral(", ") + def.join(QStringLiteral(", ")) +
                    QStringLiteral(", %1 AS UsedPurchaseCode, COALESCE(X.RowVersion, 0) AS RowVersion").arg(used);
  if (titles) {
    columns += QStringLiteral(", ") + shown.join(QStringLiteral(", ")) +
               QStringLiteral(", COALESCE(TU.Description, '') AS UsedPurchaseTitle, "
                              "CASE WHEN COALESCE(X.PurchaseCode, '') <> '' AND %1 <> X.PurchaseCode THEN 1 ELSE 0 END "
                              "AS PurchaseOverridden, '%2' AS DefaultsFrom, "
                              "(SELECT Company FROM SYS WHERE SysID = 1) AS HospitalName")
                   .arg(used, byLocation ? QStringLiteral("the accounts of each location")
                                         : QStringLiteral("the accounts of each classification"));
    joins += QStringLiteral(" LEFT JOIN ACCTCODE TU ON TU.Code = %1").arg(used);
  }
  return QStringLiteral("SELECT %1 FROM INVENTORY.tbInvLocation L CROSS JOIN INVENTORY.tbInvClassification C "
                        "LEFT JOIN tbInvClassLocation_Link X ON X.LocationID = L.LocationID "
                        "AND X.ItemClassificationID = C.ItemClassificationID "
                        "LEFT JOIN %2%3%4")
      .arg(columns,
           byLocation ? QStringLiteral("CSTCTRLOCATION K ON K.LocationID = L.LocationID")
                      : QStringLiteral("tbinvclass_Link CL ON CL.ClassID = C.ItemClassificationID"),
           joins, linkedOnly ? QStringLiteral(" WHERE X.LocationID IS NOT NULL") : QString());
}

// The pairs by location and classification, case-blind as the windows' lists
// sort (which then need not sort again), the same on both engines. Sorted
// here: PostgreSQL sorted the wide rows of the case-blind codes on disk.
Recordset orderedPairs(Connection& c, const QString& sql) {
  const Recordset rs = c.OpenRecordset(sql);
  const int location = rs.FieldIndex(QStringLiteral("LocationID"));
  const int classification = rs.FieldIndex(QStringLiteral("ItemClassificationID"));
  struct Key {
    QString location, classification;
    int row;
  };
  const QVector<db::Row>& rows = rs.Rows();
  std::vector<Key> keys;
  keys.reserve(size_t(rows.size()));
  for (int i = 0; i < rows.size(); ++i)
    keys.push_back({rows[i][location].toString(), rows[i][classification].toString(), i});
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    const int byLocation = a.location.compare(b.location, Qt::CaseInsensitive);
    return byLocation != 0 ? byLocation < 0 : a.classification.compare(b.classification, Qt::CaseInsensitive) < 0;
  });
  QVector<db::Row> sorted;
  sorted.reserve(rows.size());
  for (const Key& k : keys) sorted << rows[k.row];
  return Recordset(rs.FieldNames(), sorted);
}

// sp_Load_InvClassLocation: every pair: LocationID, Location,
// ItemClassificationID, ItemClassificationName, the pair's PurchaseCode,
// RetailCode, ExpenseCode, CostCode, the DefaultPurchaseCode,
// DefaultRetailCode, DefaultExpenseCode, DefaultCostCode, then
// UsedPurchaseCode (what a receipt line of the pair is booked to) and the
// link's RowVersion (0 for none); by location and classification.
Recordset spLoadInvClassLocation(Connection& c, const QVariantList&) {
  return orderedPairs(c, classLocationSql(inventoryLinksByLocation(c), false, false));
}

// sp_Report_InvClassLocation(mode): the matrix with the account shown for
// each pair and its title; 0 every pair, any other value the pairs with a
// link of their own.
Recordset spReportInvClassLocation(Connection& c, const QVariantList& args) {
  const bool linkedOnly = intOf("sp_Report_InvClassLocation", db::arg(args, 0)) != 0;
  return orderedPairs(c, classLocationSql(inventoryLinksByLocation(c), true, linkedOnly));
}

// sp_Delete_InvClassLocation(location, classification, row version):
// removes the accounts of that one pair; the pair's accounts are then the
// defaults again. The links of the classification itself are not touched.
// The counter is the pair's as shown (0: it had no link of its own): a pair
// another user saved since is refused; Null removes whatever is stored.
Recordset spDeleteInvClassLocation(Connection& c, const QVariantList& args) {
  const char* self = "sp_Delete_InvClassLocation";
  const QString location = codeArg(args, 0);
  const QString classification = codeArg(args, 1);
  if (location.isEmpty() || classification.isEmpty())
    refuse(self, QStringLiteral("The location and the classification are required."));
  deleteLinkRow(c, self, QStringLiteral("tbInvClassLocation_Link"),
                {QStringLiteral("LocationID"), QStringLiteral("ItemClassificationID")}, {location, classification},
                rowVersionArg(db::arg(args, 2)));
  return Recordset();
}

}  // namespace

void registerClassLocationProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  ProcedureRegistry::add(QStringLiteral("sp_Load_InvClassLocation"), spLoadInvClassLocation,
                         CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_Report_InvClassLocation"), spReportInvClassLocation,
                         CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_Delete_InvClassLocation"), spDeleteInvClassLocation,
                         CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
