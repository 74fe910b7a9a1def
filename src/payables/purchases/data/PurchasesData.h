#pragma once
// What the data library of the purchase documents declares: the procedures
// over the inventory receipts and returns and the fixed-asset deliveries,
// the schema step of their indexes and the demo's purchases.
#include <QDate>
#include <QString>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {

void registerPurchaseProcedures();

// A setting of PARAMETERS as the settings loader reads it: the hospital's
// own row over the all-clients row; an empty value counts as none.
QString purchasesParameter(db::Connection& c, const QString& code, const QString& fallback);

// The inventory account of a line at a location of a classification, as
// SQL over the aliases of its pair's link (tbInvClassLocation_Link), its
// location's (CSTCTRLOCATION) and its classification's (tbinvclass_Link):
// by location, the pair's purchase account, else the location's INVCODE;
// otherwise the classification's, else the pair's. '' when none. A receipt
// is booked to it and an issuance takes it out of it, so one item received
// and issued at one location moves one inventory account.
QString inventoryAccountSql(bool byLocation, const QString& pair, const QString& location, const QString& cls);

// The free-goods purchase type of the settings, as a whole number.
int freeGoodsPurchaseType(db::Connection& c);

}  // namespace orv::database

namespace orv::schema::detail {
void appendPurchaseSteps(QList<Step>& steps);
}

namespace orv::database::demo {
// The demo's receipts, returns and deliveries (after the payables' vouchers).
void fillPurchases(db::Connection& c, const QDate& today);
// The supplier voucher built from receipt 1010 (after the purchases).
void fillSupplierVoucher(db::Connection& c, const QDate& today);
}
