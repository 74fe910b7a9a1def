// The procedures over the purchase documents: a receipt's or return's
// amounts and lines, the pending lists, a delivery's lines, the
// particulars a voucher proposes.
//
// A receipt line's TotalNetCost is after its discount, VAT included; its
// gross is TotalNetCost − VAT + Discount. A line's purchase account follows
// the settings: with IsInventoryBasedOnLocation on, the link of its
// location and classification (tbInvClassLocation_Link), else the
// location's INVCODE; with it off, the classification's link
// (tbinvclass_Link), else the link of its location and classification (the
// missing-account dialog records that one). An empty account is a missing
// one.
#include <QHash>

#include "payables/purchases/data/PurchaseDocuments.h"
#include "payables/purchases/data/PurchasesData.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;
using db::Row;

QString inventoryAccountSql(bool byLocation, const QString& pair, const QString& location, const QString& cls) {
  return byLocation ? QStringLiteral("COALESCE(NULLIF(%1.PurchaseCode, ''), NULLIF(%2.INVCODE, ''), '')").arg(pair, location)
                    : QStringLiteral("COALESCE(NULLIF(%1.PurchaseCode, ''), NULLIF(%2.PurchaseCode, ''), '')").arg(cls, pair);
}

namespace {

QVariant docMoney(Currency c) { return QVariant::fromValue(c); }

// One line of a receipt or return, with both purchase accounts.
struct PurchaseLine {
  qint64 record = 0;
  qint64 lineNo = 0;
  QString classID, className, locationID, location, accountByLocation, accountByClass;
  Currency vatRate;  // percent
  Currency totalNetCost, discount, vat;
  Currency gross() const { return totalNetCost - vat + discount; }
};

// The lines of the documents the condition on D.RecordNumber picks, by
// document and line number.
QList<PurchaseLine> purchaseLinesWhere(Connection& c, const QString& condition, const Params& params) {
  QList<PurchaseLine> out;
  const Recordset rs = c.OpenRecordset(
      QStringLiteral(
          "SELECT D.RecordNumber, D.LineNo, COALESCE(I.ItemClassificationID, '') AS ClassID, "
          "COALESCE(C.ItemClassificationName, '') AS ClassName, COALESCE(H.LocationID, '') AS LocationID, "
          "COALESCE(L.Location, '') AS Location, "
          "%2 AS ByLocation, %3 AS ByClass, D.VatRate, D.TotalNetCost, D.Discount, D.VAT "
          "FROM INVENTORY.tbInvRRDetails D JOIN INVENTORY.tbInvRRHeader H ON H.RecordNumber = D.RecordNumber "
          "LEFT JOIN INVENTORY.tbInvItem I ON I.ItemID = D.ItemID "
          "LEFT JOIN INVENTORY.tbInvClassification C ON C.ItemClassificationID = I.ItemClassificationID "
          "LEFT JOIN INVENTORY.tbInvLocation L ON L.LocationID = H.LocationID "
          "LEFT JOIN tbInvClassLocation_Link X ON X.LocationID = H.LocationID "
          "AND X.ItemClassificationID = I.ItemClassificationID "
          "LEFT JOIN CSTCTRLOCATION K ON K.LocationID = H.LocationID "
          "LEFT JOIN tbinvclass_Link CL ON CL.ClassID = I.ItemClassificationID "
          "WHERE D.RecordNumber %1 ORDER BY D.RecordNumber, D.LineNo")
          .arg(condition, inventoryAccountSql(true, QStringLiteral("X"), QStringLiteral("K"), QStringLiteral("CL")),
               inventoryAccountSql(false, QStringLiteral("X"), QStringLiteral("K"), QStringLiteral("CL"))),
      params);
  // Read by position: the columns in the order selected.
  for (Recordset r = rs; !r.Eof(); r.MoveNext()) {
    PurchaseLine l;
    l.record = r.Int(0);
    l.lineNo = r.Int(1);
    l.classID = r.Text(2).trimmed();
    l.className = r.Text(3);
    l.locationID = r.Text(4).trimmed();
    l.location = r.Text(5);
    l.accountByLocation = r.Text(6).trimmed();
    l.accountByClass = r.Text(7).trimmed();
    l.vatRate = r.Money(8);
    l.totalNetCost = r.Money(9);
    l.discount = r.Money(10);
    l.vat = r.Money(11);
    out << l;
  }
  return out;
}

QList<PurchaseLine> purchaseLines(Connection& c, qint64 record) {
  return purchaseLinesWhere(c, QStringLiteral("= ?"), Params{record});
}

bool inventoryByLocation(Connection& c) {
  return purchasesParameter(c, QStringLiteral("ISINVENTORYBASEDONLOCATION"), QString()).trimmed().toUpper() ==
         QLatin1String("Y");
}

// A record number argument; -1 for none (no document has it).
qint64 recordArg(const QVariantList& args, int i) {
  bool ok = false;
  const qint64 n = codeArg(args, i).toLongLong(&ok);
  return ok ? n : -1;
}

bool documentExists(Connection& c, qint64 record) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = ?"), Params{record}).isValid();
}

// sp_Filter_Inv_Amount(record, supplier, summary code): one row, none for a
// document not on file. RRTotal = Σ TotalNetCost (a receipt's payable);
// TotalNetCost = Σ gross, RRDiscount = Σ discount, RRVAT = Σ VAT, so that a
// return's payable, TotalNetCost − RRDiscount + RRVAT, is again
// Σ TotalNetCost.
struct PurchaseSums {
  Currency total, gross, discount, vat;
};

PurchaseSums purchaseSums(const QList<PurchaseLine>& lines) {
  PurchaseSums s;
  for (const PurchaseLine& l : lines) {
    s.total += l.totalNetCost;
    s.gross += l.gross();
    s.discount += l.discount;
    s.vat += l.vat;
  }
  return s;
}

Recordset spFilterInvAmount(Connection& c, const QVariantList& args) {
  const qint64 record = recordArg(args, 0);
  if (!documentExists(c, record)) return Recordset();
  const PurchaseSums s = purchaseSums(purchaseLines(c, record));
  return Recordset({QStringLiteral("RRTotal"), QStringLiteral("TotalNetCost"), QStringLiteral("RRDiscount"),
                    QStringLiteral("RRVAT")},
                   {Row{docMoney(s.total), docMoney(s.gross), docMoney(s.discount), docMoney(s.vat)}});
}

// The lines of a document summed per purchase account, classification (or
// location) and VAT rate, in the order of their first lines: RRTotal =
// Σ(TotalNetCost + Discount), RRDiscount = Σ Discount, so that
// Σ(RRTotal − RRDiscount) is the receipt's total.
Recordset purchaseLinesGrouped(const QList<PurchaseLine>& lines, bool byClassification) {
  struct Group {
    QString id, name, account;
    Currency vatRate, total, discount;
  };
  QList<Group> groups;
  QHash<QString, int> index;
  for (const PurchaseLine& l : lines) {
    const QString id = byClassification ? l.classID : l.locationID;
    const QString account = byClassification ? l.accountByClass : l.accountByLocation;
    const QString key = account.toUpper() + u'\x1f' + id.toUpper() + u'\x1f' + QString::number(l.vatRate.raw());
    auto it = index.find(key);
    if (it == index.end()) {
      it = index.insert(key, int(groups.size()));
      groups << Group{id, byClassification ? l.className : l.location, account, l.vatRate, {}, {}};
    }
    Group& g = groups[*it];
    g.total += l.totalNetCost + l.discount;
    g.discount += l.discount;
  }
  QVector<Row> rows;
  for (const Group& g : groups) rows << Row{g.id, g.name, docMoney(g.total), docMoney(g.discount), g.account, g.vatRate.toDouble()};
  const QStringList names = byClassification
                                ? QStringList{QStringLiteral("ItemClassificationID"), QStringLiteral("ItemClassificationName")}
                                : QStringList{QStringLiteral("LocationID"), QStringLiteral("Location")};
  return Recordset(names + QStringList{QStringLiteral("RRTotal"), QStringLiteral("RRDiscount"),
                                       QStringLiteral("PurchaseCode"), QStringLiteral("VAT")},
                   rows);
}

Recordset purchaseAmountsGrouped(Connection& c, const QVariantList& args, bool byClassification) {
  return purchaseLinesGrouped(purchaseLines(c, recordArg(args, 0)), byClassification);
}

// sp_Load_RRDetails(record): the detail lines, PurchaseCode '' when
// missing. sp_Load_RRDetails(regular, free): a row per document and item
// group (account and classification), TotalNetCost = Σ gross, so that the
// credit memo of a return balances. Both forms give the same columns.
Recordset spLoadRRDetails(Connection& c, const QVariantList& args) {
  const bool byLocation = inventoryByLocation(c);
  const QStringList names{QStringLiteral("RecordNumber"), QStringLiteral("PurchaseCode"), QStringLiteral("TotalNetCost"),
                          QStringLiteral("ItemClassificationID"), QStringLiteral("ItemClassificationName"),
                          QStringLiteral("LocationID"), QStringLiteral("Location")};
  QVector<Row> rows;
  auto account = [&](const PurchaseLine& l) { return byLocation ? l.accountByLocation : l.accountByClass; };
  if (args.size() < 2) {
    for (const PurchaseLine& l : purchaseLines(c, recordArg(args, 0)))
      rows << Row{l.record, account(l), docMoney(l.gross()), l.classID, l.className, l.locationID, l.location};
    return Recordset(names, rows);
  }
  for (int a = 0; a < 2; ++a) {
    const qint64 record = recordArg(args, a);
    if (record < 0) continue;
    QHash<QString, int> index;
    const int first = int(rows.size());
    for (const PurchaseLine& l : purchaseLines(c, record)) {
      const QString key = account(l).toUpper() + u'\x1f' + l.classID.toUpper();
      auto it = index.find(key);
      if (it == index.end()) {
        it = index.insert(key, int(rows.size()) - first);
        rows << Row{l.record, account(l), docMoney(Currency()), l.classID, l.className, l.locationID, l.location};
      }
      Row& r = rows[first + *it];
      r[2] = docMoney(r[2].value<Currency>() + l.gross());
    }
  }
  return Recordset(names, rows);
}

// The columns of the pending receipts and returns (Ver2, Ver3).
QString pendingRRSql(const QString& totalName, const QString& where) {
  return QStringLiteral(
             "SELECT H.RecordNumber, COALESCE(L.Location, '') AS Location, S.SupplierName AS \"Supplier Name\", "
             "COALESCE(NULLIF(H.DocNum, ''), H.TransNum) AS \"Doc. #\", H.TransDate AS \"Trans. Date\", "
             "(SELECT CAST(SUM(D.TotalNetCost) AS BIGINT) FROM INVENTORY.tbInvRRDetails D "
             "WHERE D.RecordNumber = H.RecordNumber) AS \"%1\", H.RRNumber AS \"RR #\", H.SupplierID, "
             "H.PONumber AS \"PO Inv\", H.Remarks, H.PORecordNumber, H.PU_ID, H.TransNum "
             "FROM INVENTORY.tbInvRRHeader H "
             "LEFT JOIN INVENTORY.tbInvSupplier S ON S.SupplierID = H.SupplierID "
             "LEFT JOIN INVENTORY.tbInvLocation L ON L.LocationID = H.LocationID "
             "WHERE H.Status = 'P' AND COALESCE(H.Voucher, '') = '' AND %2 ORDER BY H.RecordNumber")
      .arg(totalName, where);
}

// sp_Filter_Inv_RR_Ver2(text): the pending receipts whose supplier name, RR
// number or document number begins with the text; every one for ''.
Recordset spFilterInvRRVer2(Connection& c, const QVariantList& args) {
  const QString text = textArg(args, 0).trimmed();
  QString where = QStringLiteral("H.SummaryCode = 'PU'");
  Params params;
  if (!text.isEmpty()) {
    const db::Dialect& d = c.dialect();
    where += QStringLiteral(" AND (%1 OR %2 OR %3 OR %4)")
                 .arg(d.startsWith(QStringLiteral("S.SupplierName")), d.startsWith(QStringLiteral("H.RRNumber")),
                      d.startsWith(QStringLiteral("H.TransNum")), d.startsWith(QStringLiteral("H.DocNum")));
    const QString pattern = db::Dialect::startsWithPattern(text);
    params = Params{pattern, pattern, pattern, pattern};
  }
  return c.OpenRecordset(pendingRRSql(QStringLiteral("Total Cost"), where), params);
}

// sp_Filter_Inv_RR_Ver3(supplier [, 'RS']): the supplier's pending receipts,
// or with 'RS' its pending returns (their total as TotalNetCost).
Recordset spFilterInvRRVer3(Connection& c, const QVariantList& args) {
  const bool returns = codeArg(args, 1).compare(QStringLiteral("RS"), Qt::CaseInsensitive) == 0;
  return c.OpenRecordset(pendingRRSql(returns ? QStringLiteral("TotalNetCost") : QStringLiteral("Total Cost"),
                                      QStringLiteral("H.SummaryCode = ? AND H.SupplierID = ?")),
                         Params{returns ? QStringLiteral("RS") : QStringLiteral("PU"), codeArg(args, 0)});
}

// sp_GetFixedAssetDeliveriesForApBySupplier(supplier): its unstamped
// deliveries, TotalCost with the VAT (the voucher takes off the discount and
// the withholding, each its own line), Location the
// department of the lowest line that has one. '' gives no rows.
Recordset spGetFixedAssetDeliveriesForApBySupplier(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(
      QStringLiteral("SELECT A.CANum, S.SupplierName, A.IVNum, A.TransDate, "
                     "CAST(COALESCE(A.TotalCost, 0) + COALESCE(A.VAT, 0) AS BIGINT) AS TotalCost, A.SupplierID, A.PONum, "
                     "COALESCE((SELECT E.Department FROM FIXEDASSET.tbFACADetail D "
                     "JOIN FIXEDASSET.tbFADepartment E ON E.DeptID = D.DeptID "
                     "WHERE D.CANum = A.CANum AND COALESCE(D.DeptID, '') <> '' ORDER BY D.LineNo LIMIT 1), '') AS Location "
                     "FROM FIXEDASSET.tbFACAHeader A LEFT JOIN FIXEDASSET.tbFASupplier S ON S.SupplierID = A.SupplierID "
                     "WHERE A.SupplierID = ? AND COALESCE(A.Voucher, '') = '' ORDER BY A.CANum"),
      Params{codeArg(args, 0)});
}

// sp_GetFixedAssetRrDetails(delivery): its lines, each at its cost before
// VAT (Quantity × UnitCost, as TotalCost and the deliveries list count it);
// Account by the category link (FixedAssetCodeLink "ACC") or the major
// category's; VatRate = the delivery's VAT × 100 / TotalCost (0 without
// cost); VAT the line's share of the delivery's VAT (its cost × VAT /
// TotalCost, to the centavo, the last line with a cost taking what is left,
// so that the shares add up to the VAT); the delivery's discount on its
// first line.
Recordset spGetFixedAssetRrDetails(Connection& c, const QVariantList& args) {
  const bool byCategory =
      purchasesParameter(c, QStringLiteral("FIXEDASSETCODELINK"), QStringLiteral("CAT")).trimmed().toUpper() ==
      QLatin1String("ACC");
  const QString link = byCategory ? QStringLiteral("FACategoryLink K ON K.CategoryID = D.CategoryID")
                                  : QStringLiteral("FAMajorCategoryLink K ON K.CategoryID = G.MajorCategoryID");
  const Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT D.CategoryID, COALESCE(G.Category, '') AS Category, D.Quantity, D.UnitCost, "
                     "COALESCE(K.PurchaseCode, '') AS Account, A.IVNum, A.TransDate, D.Item, D.DeptID, A.TotalCost, "
                     "A.VAT, A.Discount "
                     "FROM FIXEDASSET.tbFACADetail D JOIN FIXEDASSET.tbFACAHeader A ON A.CANum = D.CANum "
                     "LEFT JOIN FIXEDASSET.tbFACategory G ON G.CategoryID = D.CategoryID LEFT JOIN %1 "
                     "WHERE D.CANum = ? ORDER BY D.LineNo")
          .arg(link),
      Params{codeArg(args, 0)});
  QVector<Row> rows;
  bool first = true;
  Currency shared;
  int lastWithCost = -1;
  for (Recordset r = rs; !r.Eof(); r.MoveNext()) {
    const Currency cost = r.Money(QStringLiteral("TotalCost")), vat = r.Money(QStringLiteral("VAT"));
    const double rate = cost.isZero() ? 0.0 : vat.toDouble() * 100.0 / cost.toDouble();
    const Currency lineCost =
        r.IsNull(QStringLiteral("Quantity")) || r.IsNull(QStringLiteral("UnitCost"))
            ? Currency()
            : r.Money(QStringLiteral("UnitCost")) * r.Money(QStringLiteral("Quantity")).toDouble();
    const Currency share =
        cost.isZero() ? Currency()
                      : Currency::fromRaw(qint64(__int128(lineCost.raw()) * vat.raw() / cost.raw())).round2();
    if (!lineCost.isZero()) lastWithCost = int(rows.size());
    shared += share;
    rows << Row{r.Value(QStringLiteral("CategoryID")), r.Text(QStringLiteral("Category")),
                r.IsNull(QStringLiteral("Quantity")) ? QVariant() : QVariant(r.Money(QStringLiteral("Quantity")).toDouble()),
                r.IsNull(QStringLiteral("UnitCost")) ? QVariant() : docMoney(r.Money(QStringLiteral("UnitCost"))),
                docMoney(first ? r.Money(QStringLiteral("Discount")) : Currency()), r.Text(QStringLiteral("Account")).trimmed(),
                rate, r.Value(QStringLiteral("IVNum")), r.Value(QStringLiteral("TransDate")), r.Value(QStringLiteral("Item")),
                r.Value(QStringLiteral("DeptID")), docMoney(share)};
    first = false;
  }
  if (lastWithCost >= 0) {
    const Currency vat = Recordset(rs).Money(QStringLiteral("VAT"));
    Row& last = rows[lastWithCost];
    last[11] = docMoney(last[11].value<Currency>() + vat - shared);
  }
  return Recordset({QStringLiteral("ClassificationID"), QStringLiteral("Classification"), QStringLiteral("Quantity"),
                    QStringLiteral("UnitCost"), QStringLiteral("Discount"), QStringLiteral("Account"),
                    QStringLiteral("VatRate"), QStringLiteral("TransNum"), QStringLiteral("TransDate"),
                    QStringLiteral("Item"), QStringLiteral("DeptID"), QStringLiteral("VAT")},
                   rows);
}

// fn_APSuppliersParticulars_Ver1(record, free-goods record): "RR# {RR} /
// DR# {document} / PO# {PO} / {supplier}", the free-goods receipt's RR
// number after the regular's ("RR# 1 & 2").
Recordset fnAPSuppliersParticulars(Connection& c, const QVariantList& args) {
  qint64 record = recordArg(args, 0);
  const qint64 free = recordArg(args, 1);
  const QString sql = QStringLiteral(
      "SELECT H.RRNumber, COALESCE(NULLIF(H.DocNum, ''), H.TransNum) AS DocNum, H.PONumber, S.SupplierName "
      "FROM INVENTORY.tbInvRRHeader H LEFT JOIN INVENTORY.tbInvSupplier S ON S.SupplierID = H.SupplierID "
      "WHERE H.RecordNumber = ?");
  if (record < 0) record = free;
  const Recordset rs = c.OpenRecordset(sql, Params{record});
  QString text;
  if (!rs.Eof()) {
    QString rr = rs.Text(QStringLiteral("RRNumber")).trimmed();
    if (free >= 0 && free != record) {
      const Recordset f = c.OpenRecordset(sql, Params{free});
      if (!f.Eof()) rr += QStringLiteral(" & ") + f.Text(QStringLiteral("RRNumber")).trimmed();
    }
    text = QStringLiteral("RR# %1 / DR# %2 / PO# %3 / %4")
               .arg(rr, rs.Text(QStringLiteral("DocNum")).trimmed(), rs.Text(QStringLiteral("PONumber")).trimmed(),
                    rs.Text(QStringLiteral("SupplierName")).trimmed());
  }
  return Recordset({QStringLiteral("Particulars")}, {Row{text}});
}

// sp_Inv_Search_Free(text): the pending free-goods receipts whose RR or
// document number begins with the text.
Recordset spInvSearchFree(Connection& c, const QVariantList& args) {
  const db::Dialect& d = c.dialect();
  const QString pattern = db::Dialect::startsWithPattern(textArg(args, 0).trimmed());
  return c.OpenRecordset(QStringLiteral("SELECT RecordNumber, RRNumber, TransNum FROM INVENTORY.tbInvRRHeader "
                                        "WHERE Status = 'P' AND COALESCE(Voucher, '') = '' AND PU_ID = ? "
                                        "AND (%1 OR %2) ORDER BY RecordNumber")
                             .arg(d.startsWith(QStringLiteral("RRNumber")), d.startsWith(QStringLiteral("TransNum"))),
                         Params{freeGoodsPurchaseType(c), pattern, pattern});
}

}  // namespace

QString purchasesParameter(Connection& c, const QString& code, const QString& fallback) {
  QString value = fallback;
  c.ForEachRow(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = ? AND (COALESCE(Client, '') = '' "
                              "OR Client = (SELECT Client FROM SYS WHERE SysID = 1)) "
                              "ORDER BY CASE WHEN COALESCE(Client, '') = '' THEN 0 ELSE 1 END"),
               Params{code}, [&](const QStringList&, const Row& row) {
                 const QString v = row[0].toString();
                 if (!v.trimmed().isEmpty()) value = v;
                 return true;
               });
  return value;
}

int freeGoodsPurchaseType(Connection& c) {
  return int(purchasesParameter(c, QStringLiteral("FREEGOODSPURCHASETYPE"), QStringLiteral("3")).trimmed().toDouble());
}

void registerPurchaseDocumentProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  const auto reads = CallAtomicity::RefusesBeforeWriting;
  ProcedureRegistry::add(QStringLiteral("sp_Filter_Inv_Amount"), spFilterInvAmount, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Filter_Inv_Amount_ByLocation"),
                         [](Connection& c, const QVariantList& a) { return purchaseAmountsGrouped(c, a, false); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Filter_Inv_Amount_ByClassification"),
                         [](Connection& c, const QVariantList& a) { return purchaseAmountsGrouped(c, a, true); }, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Load_RRDetails"), spLoadRRDetails, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Filter_Inv_RR_Ver2"), spFilterInvRRVer2, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Filter_Inv_RR_Ver3"), spFilterInvRRVer3, reads);
  ProcedureRegistry::add(QStringLiteral("sp_GetFixedAssetDeliveriesForApBySupplier"),
                         spGetFixedAssetDeliveriesForApBySupplier, reads);
  ProcedureRegistry::add(QStringLiteral("sp_GetFixedAssetRrDetails"), spGetFixedAssetRrDetails, reads);
  ProcedureRegistry::add(QStringLiteral("fn_APSuppliersParticulars_Ver1"), fnAPSuppliersParticulars, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Inv_Search_Free"), spInvSearchFree, reads);
}

}  // namespace orv::database

namespace orv::purchases {

QHash<qint64, PurchaseDocumentAmounts> purchaseDocumentAmounts(db::Connection& c, const QList<qint64>& records,
                                                               bool byLocation) {
  QHash<qint64, PurchaseDocumentAmounts> out;
  if (records.isEmpty()) return out;
  QHash<qint64, QList<database::PurchaseLine>> byRecord;
  for (const database::PurchaseLine& l :
       database::purchaseLinesWhere(c, recordsInSql(c), db::Params{recordsParam(records)}))
    byRecord[l.record] << l;
  for (qint64 r : records) {
    const QList<database::PurchaseLine> lines = byRecord.value(r);
    const database::PurchaseSums s = database::purchaseSums(lines);
    PurchaseDocumentAmounts& a = out[r];
    a.total = s.total;
    a.gross = s.gross;
    a.groups = database::purchaseLinesGrouped(lines, !byLocation);
  }
  return out;
}

}  // namespace orv::purchases
