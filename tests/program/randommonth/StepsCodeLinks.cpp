/*
 * Saves again the account and cost-center links of a simulated hospital month, at times with one
 * moved to another value of its kind. A link step reads the stored row, picks the value to keep or
 * change, adds a phrase to m.step and hands the row to its save routine or stored procedure. Three
 * steps go over a whole family of links, passing a move flag to one group of it or to none. The
 * last step retrieves a day, moves a link and then posts the day, noting in the Month's maps the
 * figures taken before the retrieval.
 */
#include "RandomMonth.h"

namespace randommonth {

// The upper bound of the draw is the last index, so the list must hold at least one entry: an
// empty one would ask for an index between 0 and -1.
QString drawn(Month& m, const QStringList& among) { return among[m.between(0, int(among.size()) - 1)]; }

// The account or cost center a link keeps, or another of its kind.
QString keptOr(Month& m, bool move, const QString& now, const QStringList& among) {
  // Without a move the value comes back as it is and nothing is drawn from the month's random
  // numbers.
  if (!move) return now;
  QStringList others = among;
  // Taking the present value out first makes a move a real change: from 4020 among 4020 and 4080
  // it can give just 4080. A blank or foreign value takes nothing out, so the whole list stays
  // open to the draw.
  others.removeAll(now);
  // A list that offers nothing but the present value leaves the link where it is, and keeps the
  // empty list away from drawn.
  return others.isEmpty() ? now : drawn(m, others);
}

// A record as its window opens it, before the clerk edits it.
database::LoadedRecord opened(Month& m, const database::RecordPlace& place) {
  // Callers build this as an argument of the save, so it is read before the save changes the row.
  return database::LoadedRecord::read(m.c(), {place});
}

QString accountName(Month& m, const QString& code) {
  // A code the chart does not hold gives an empty name, since an invalid QVariant converts to an
  // empty string.
  return m.c().Scalar(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), {code}).toString();
}

// The revenue links: a code's own row or an item's (the X-rays'), the
// pharmacy's cash account, the doctors' fees' row saved as it stands (its
// cash account is the doctors' payable the fee rules follow), the client
// edition's income accounts, and a code the upload's list of incomplete
// data shows linked there.
hospital::RevenueLink revenueLinkOf(Month& m, const QString& code, const QString& item) {
  hospital::RevenueLink l{code, item, {}, {}, {}, {}, {}, {}};
  // As the window loads it: what is stored is read before what is shown.
  l.loaded = hospital::revenueLinksLoaded(m.c(), QString()).of({code, item});
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(ChargeInAcct, ''), COALESCE(ChargeOutAcct, ''), "
                                                             "COALESCE(CashAcct, ''), COALESCE(Dept, ''), "
                                                             "COALESCE(RFAmountPercent, 0), COALESCE(RFAmountFixed, 0) FROM "
                                                             "RevenueCode WHERE RevenueID = ? AND ItemID = ?"),
                                              {code, item});
  // With no stored row the link comes back with its key and loaded state but blank accounts.
  // xrayItemLink relies on that blank inpatient account to tell that an exam has no row yet.
  if (r.Eof()) return l;
  l.inpatient = r.Text(0).trimmed();
  l.outpatient = r.Text(1).trimmed();
  l.cash = r.Text(2).trimmed();
  l.dept = r.Text(3).trimmed();
  // The two RF amounts are not moved by the steps here, but the save takes the whole link, so they
  // are read to go back with it.
  l.rfPercent = r.Money(4);
  l.rfFixed = r.Money(5);
  return l;
}

QString revenueLinkText(const hospital::RevenueLink& l) {
  // The one call of arg with all five values fills the marks in a single pass, so a percent sign
  // inside a value is not taken for a mark. Without an item the text is the code followed by its
  // accounts, as in " PH in/out/4020;".
  return QStringLiteral(" %1%2 %3/%4/%5;")
      .arg(l.revenueID, l.itemID.isEmpty() ? QString() : u' ' + l.itemID, l.inpatient, l.outpatient, l.cash);
}

// The three accounts are drawn for separately, so a move may change several of them or none: all
// three draws fail in 0.3 x 0.3 x 0.5, about 4.5 % of the moves.
void xrayLink(Month& m, bool move) {
  hospital::RevenueLink l = revenueLinkOf(m, QStringLiteral("XR"), QString());
  l.inpatient = keptOr(m, move && m.chance(70), l.inpatient, kXrayRevenue);
  l.outpatient = keptOr(m, move && m.chance(70), l.outpatient, kXrayRevenue);
  l.cash = keptOr(m, move && m.chance(50), l.cash, kXrayRevenue);
  // The phrase is added before the save, so m.step already names the link when the save throws.
  m.step += revenueLinkText(l);
  hospital::saveRevenueCodeLink(m.c(), l);
}

void xrayItemLink(Month& m, bool move) {
  // An exam the month charges given a row of its own (its readers' share
  // left to its code's), or its row saved again.
  const QString item = kExams[m.between(0, 1)];
  hospital::RevenueLink l = revenueLinkOf(m, QStringLiteral("XR"), item);
  // The code's own row is read as well, as the pattern for an exam that has no accounts yet.
  const hospital::RevenueLink code = revenueLinkOf(m, QStringLiteral("XR"), QString());
  // A blank inpatient account stands for a missing row, and the accounts and department are then
  // taken from the code's row. The loaded state stays the exam's own, not the code's, because the
  // row saved is the exam's.
  if (l.inpatient.isEmpty())
    l = {QStringLiteral("XR"), item, code.inpatient, code.outpatient, code.cash, code.dept, {}, {}, l.loaded};
  // Unlike the code's row, both accounts move together here, with no further chance drawn, and the
  // cash account stays.
  l.inpatient = keptOr(m, move, l.inpatient, kXrayRevenue);
  l.outpatient = keptOr(m, move, l.outpatient, kXrayRevenue);
  m.step += revenueLinkText(l);
  hospital::saveRevenueItemLink(m.c(), l);
}

void revenueLinks(Month& m, bool moveOne) {
  // The draw names the group to move: 0 the X-ray code, 1 an exam, 2 the pharmacy's cash account,
  // 3 the income account. -1 matches none of them, so these links are saved as they stand.
  const int moved = moveOne ? m.between(0, 3) : -1;
  xrayLink(m, moved == 0);
  xrayItemLink(m, moved == 1);
  // The whole pharmacy row is read although just its cash account may move, so that the save puts
  // the other values back unchanged.
  hospital::RevenueLink pharmacy = revenueLinkOf(m, QStringLiteral("PH"), QString());
  pharmacy.cash = keptOr(m, moved == 2, pharmacy.cash, {QStringLiteral("4020"), QStringLiteral("4080")});
  m.step += revenueLinkText(pharmacy);
  hospital::saveRevenueCodeLink(m.c(), pharmacy);
  const hospital::RevenueLink doctors = revenueLinkOf(m, QStringLiteral("MD"), QString());
  m.step += revenueLinkText(doctors);
  hospital::saveRevenueCodeLink(m.c(), doctors);
  // The income account is read from the XR code alone. The one value chosen goes to the code and
  // then to an exam, so the exam's earlier income account is replaced by the code's even without a
  // move.
  const QString income = keptOr(m, moved == 3,
                                m.c().Scalar(QStringLiteral("SELECT COALESCE(GLCode, '') FROM BUILD_FILE.tbCoRevenueCode "
                                                            "WHERE RevenueID = 'XR'"))
                                    .toString()
                                    .trimmed(),
                                kXrayRevenue);
  const QString item = kExams[m.between(0, 1)];
  m.step += QStringLiteral(" XR income %1, %2 income %1;").arg(income, item);
  hospital::saveCodeIncome(m.c(), QStringLiteral("XR"), income,
                           hospital::codeIncomesLoaded(m.c(), QString()).of({QStringLiteral("XR")}));
  // The exam's loaded state is read after the code's income has been saved, so it is the state
  // just before its own save.
  hospital::saveItemIncome(m.c(), QStringLiteral("XR"), item, income,
                           hospital::itemIncomesLoaded(m.c(), QString()).of({QStringLiteral("XR"), item}));
  // The upload's incomplete list: a code without an account linked there.
  const QString missing = m.chance(50) ? QStringLiteral("VC") : QStringLiteral("PT");
  // This part takes no move flag: one of the two codes is put on 4590 on each pass through the
  // revenue links.
  m.step += QStringLiteral(" %1's missing accounts 4590").arg(missing);
  m.c().Call(QStringLiteral("sp_Update_Revenue_Codes_Link"),
             {missing, QString(), QStringLiteral("4590"), accountName(m, QStringLiteral("4590")), QVariant(), QVariant(),
              QVariant(), 0, QString()});
}

void revenueLinksGoneOver(Month& m) {
  // This starts the step's text and has to come first, since the link functions just append to it.
  m.is(QStringLiteral("the revenue links saved:"));
  revenueLinks(m, m.chance(60));
}

// The payroll's links: a payroll code's account (the earnings among the
// salary accounts), a payroll department's cost center, a payable name.
void payrollCodeLink(Month& m, bool move) {
  // The month's payroll is of BASIC, SSS and WTAX; the earnings move.
  const QString code = move ? drawn(m, {QStringLiteral("BASIC"), QStringLiteral("BASIC"), QStringLiteral("OT")})
                            : drawn(m, {QStringLiteral("BASIC"), QStringLiteral("OT"), QStringLiteral("WTAX"), QStringLiteral("SSS")});
  // BASIC stands twice in the list for a move, so a move draws it two times out of three and OT
  // once.
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT pDescription, aCode, COALESCE(Subsidiary, 0), "
                                                             "COALESCE(DefaultDept, '') FROM Payroll_Codes_Link WHERE "
                                                             "ppCode = ?"),
                                              {code});
  // A code without a row ends the step quietly: nothing is saved and m.step gets no phrase.
  if (r.Eof()) return;
  hospital::PayrollCodeLink l;
  l.code = code;
  // The loaded state is read separately from the row above and goes with the link to the save.
  l.loaded = hospital::payrollCodeLinks(m.c(), QString()).of({code});
  l.description = r.Text(0);
  l.rule = r.Int(2);
  l.department = r.Text(3).trimmed();
  const QString now = r.Text(1).trimmed();
  // A code moves just when its Subsidiary value is 1. With another value it keeps its account even
  // if a move was asked for, and is still saved.
  l.account = keptOr(m, move && l.rule == 1, now, {QStringLiteral("6010"), QStringLiteral("6030")});
  // The name is looked up after the account is chosen, so that a moved code carries the new
  // account's name and not the old one's.
  l.accountName = accountName(m, l.account);
  m.step += QStringLiteral(" payroll code %1 on %2;").arg(code, l.account);
  hospital::savePayrollCodeLinks(m.c(), {l});
}

void payrollDepartmentLink(Month& m, bool move) {
  const QString dept = m.chance(50) ? QStringLiteral("D02") : QStringLiteral("D03");
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT d.PDept, COALESCE(l.aCode, '') FROM "
                                                             "PAYROLL.tbPayrollDept d LEFT JOIN Payroll_Dept_Link l ON "
                                                             "l.pdCode = d.pdCode WHERE d.pdCode = ?"),
                                              {dept});
  // The left join gives a blank cost center for a department that has no link yet. A move then
  // draws from the whole list, while without a move the blank is saved back.
  const QString center = keptOr(m, move, r.Text(1).trimmed(), kCostCenters);
  m.step += QStringLiteral(" payroll department %1 on %2;").arg(dept, center);
  // The cost center's description is looked up from the center chosen above, so it matches a moved
  // link too.
  hospital::saveDepartmentLinks(
      m.c(), {{dept, r.Text(0), center,
               m.c().Scalar(QStringLiteral("SELECT Description FROM CSTCTR WHERE CstCtr = ?"), {center}).toString(),
               hospital::departmentLinksLoaded(m.c(), QString()).of({dept})}});
}

// This takes no move flag: one payable name is changed on each call, as long as the table has
// rows.
void payableName(Month& m) {
  QList<hospital::PayableName> loaded;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT PPNameCode, PPDescription FROM payroll_payableName ORDER BY "
                                                   "PPNameCode"));
       !r.Eof(); r.MoveNext())
    loaded << hospital::PayableName{r.Text(0).trimmed(), r.Text(1)};
  // An empty table has to stop here, before the draw below asks for an index between 0 and -1.
  if (loaded.isEmpty()) return;
  // The copy is what gets edited. The list as loaded must keep its old descriptions, because the
  // changes are found by comparing the two.
  QList<hospital::PayableName> now = loaded;
  hospital::PayableName& renamed = now[m.between(0, int(now.size()) - 1)];
  const QString mark = QStringLiteral(" - PAYROLL");
  // The mark is switched on or off, so names do not grow from run to run: "WAGES" becomes "WAGES -
  // PAYROLL", and the next time that name is drawn the 10 characters are cut off again.
  renamed.description = renamed.description.endsWith(mark) ? renamed.description.chopped(mark.size())
                                                           : renamed.description + mark;
  m.step += QStringLiteral(" payable name %1 \"%2\";").arg(renamed.code, renamed.description);
  hospital::PayableNameChanges changes = hospital::payableNameChanges(loaded, now);
  // The changes carry the loaded state as well, which the comparison of the two lists does not
  // fill from the database.
  changes.loaded = hospital::payableNamesLoaded(m.c(), QString());
  hospital::savePayableNames(m.c(), changes);
}

// The other code links of the hospital: a business class's, a company's
// and a card's receivable, an AR code's debit account, a charge-slip
// suffix's cost center, a petty-cash fund's output tax.
void businessClassLink(Month& m, bool move) {
  const auto k = m.oneOf(QStringLiteral("SELECT b.Code, b.Description, COALESCE(l.ACode, '') FROM BUILD_FILE.tbCoBusinessClass "
                                        "b LEFT JOIN tbVUNO_Acct_CodeLink l ON l.PCode = b.Code WHERE b.Code IN ('HMO', "
                                        "'CORP', 'GOVT', 'SC') ORDER BY b.Code"));
  if (!k) return;
  // A class with no account yet is given one of the receivables even when no move is asked for;
  // one that has an account keeps it unless moved.
  const QString account = keptOr(m, move || k->at(2).toString().trimmed().isEmpty(), k->at(2).toString().trimmed(), kReceivables);
  m.step += QStringLiteral(" business class %1 on %2;").arg(k->at(0).toString().trimmed(), account);
  hospital::saveBusinessClassLink(m.c(), k->at(0).toString().trimmed(), k->at(1).toString(), account,
                                  opened(m, hospital::businessClassLinkRecord(k->at(0).toString())));
}

void arCodeLink(Month& m, bool move) {
  const auto k = m.oneOf(QStringLiteral("SELECT ARCode, ARDescription, DebitCode, CreditCode, COALESCE(Income, '') FROM "
                                        "BUILD_FILE.tbCoARCode WHERE ARCode IN ('COMP', 'HMO', 'PHIC') ORDER BY ARCode"));
  if (!k) return;
  // Just the debit account can move. The description, credit and income accounts are read and
  // passed back so that the save leaves them as they were.
  const hospital::ARCodeEntry e{k->at(0).toString().trimmed(), k->at(1).toString(),
                                keptOr(m, move, k->at(2).toString().trimmed(), kReceivables),
                                k->at(3).toString().trimmed(), k->at(4).toString().trimmed()};
  m.step += QStringLiteral(" AR code %1 debit %2;").arg(e.code, e.debit);
  hospital::saveARCode(m.c(), e, false, opened(m, hospital::arCodeRecord(e.code)));
}

void companyLink(Month& m, bool move) {
  // Mostly the company the month's discharges bill.
  const QString company = m.chance(60) ? QStringLiteral("C001") : QStringLiteral("C00%1").arg(m.between(2, 9));
  // The draw runs from 2 to 9, so the code built is one of C002 to C009 when it is not C001. A
  // company not found reads as a blank account.
  const QString now = m.c().Scalar(QStringLiteral("SELECT COALESCE(ARGL, '') FROM BUILD_FILE.tbCoCompany WHERE AccountNum = ?"),
                                   {company})
                          .toString()
                          .trimmed();
  // A blank receivable counts as a move, so a company without one is given one here, unlike an AR
  // code, whose blank debit account would stay blank.
  const QString account = keptOr(m, move || now.isEmpty(), now, kReceivables);
  m.step += QStringLiteral(" company %1 on %2;").arg(company, account);
  hospital::saveCompanyReceivable(m.c(), company, account, opened(m, hospital::companyReceivableRecord(company)));
}

void hospitalCodeLinks(Month& m, bool moveOne) {
  // Eight values are drawn for seven moves: 0 to 6 pick a link below, and 7 matches none, so that
  // pass moves no account or cost center, like -1.
  const int moved = moveOne ? m.between(0, 7) : -1;
  payrollCodeLink(m, moved == 0);
  payrollDepartmentLink(m, moved == 1);
  payableName(m);
  businessClassLink(m, moved == 2);
  arCodeLink(m, moved == 3);
  companyLink(m, moved == 4);
  // The card is drawn from a fixed list, not from the table. One without a stored account reads as
  // blank, and stays blank unless this is the link to move.
  const QString card = drawn(m, {QStringLiteral("VISA"), QStringLiteral("MC"), QStringLiteral("JCB")});
  const QString cardAccount = keptOr(
      m, moved == 5,
      m.c().Scalar(QStringLiteral("SELECT COALESCE(GLCode, '') FROM CardLink WHERE CardID = ?"), {card}).toString().trimmed(),
      kReceivables);
  m.step += QStringLiteral(" card %1 on %2;").arg(card, cardAccount);
  hospital::saveCardLink(m.c(), card, cardAccount, opened(m, hospital::cardLinkRecord(card)));
  const QString suffix = drawn(m, {QStringLiteral("L"), QStringLiteral("X"), QStringLiteral("N2"), QStringLiteral("N3")});
  const QString center = keptOr(m, moved == 6,
                                m.c().Scalar(QStringLiteral("SELECT CstCtr FROM BUILD_FILE.tbCoChargeSlipSuffix WHERE "
                                                            "Suffix = ?"),
                                             {suffix})
                                    .toString()
                                    .trimmed(),
                                kCostCenters);
  m.step += QStringLiteral(" suffix %1 on %2;").arg(suffix, center);
  hospital::saveSuffixCostCenter(m.c(), suffix, center, opened(m, hospital::suffixCostCenterRecord(suffix)));
  const auto fund = m.oneOf(QStringLiteral("SELECT Code, Description FROM PC_FundCodes WHERE Code IN ('1', '2', '9') ORDER BY Code"));
  // The fund is the last link of the family, so leaving here skips nothing else. Code added below
  // it would not run when none of the three funds exists.
  if (!fund) return;
  m.step += QStringLiteral(" petty-cash fund %1 on 2030").arg(fund->at(0).toString().trimmed());
  // The account is fixed at 2030, so no move applies to a fund: saving it again gives the same
  // link.
  hospital::savePettyCashFund(m.c(), {fund->at(0).toString().trimmed(), fund->at(1).toString(), QStringLiteral("2030")},
                              opened(m, hospital::pettyCashFundRecord(fund->at(0).toString())));
}

void hospitalCodeLinksGoneOver(Month& m) {
  m.is(QStringLiteral("the hospital's code links saved:"));
  hospitalCodeLinks(m, m.chance(60));
}

// The inventory's links: a classification's accounts (its stock kept on
// an inventory account the rules count, its expense and cost accounts among
// theirs), a location's cost center, a pair of the matrix the month does
// not issue from added, saved again or taken off, the fixed-asset
// categories' accounts and a department's cost center.
void classificationLink(Month& m, bool move) {
  const QString id = drawn(m, {QStringLiteral("MED"), QStringLiteral("SUP"), QStringLiteral("REA"), QStringLiteral("OFS")});
  const db::Recordset r = m.c().OpenRecordset(
      QStringLiteral("SELECT c.ItemClassificationName, COALESCE(l.PurchaseCode, ''), COALESCE(l.RetailCode, ''), "
                     "COALESCE(l.ExpenseCode, ''), COALESCE(l.CostCode, ''), COALESCE(l.RowVersion, 0) FROM "
                     "INVENTORY.tbInvClassification c LEFT JOIN tbinvclass_Link l ON l.ClassID = c.ItemClassificationID "
                     "WHERE c.ItemClassificationID = ?"),
      {id});
  // Only a classification missing from the inventory's own table ends here. One without a link row
  // still comes through the left join, with blank accounts and row version 0.
  if (r.Eof()) return;
  // OFS is set apart because its inventory account is left where it is, even on a move.
  const bool issued = id != QLatin1String("OFS");
  links::ClassificationLink l;
  l.classID = id;
  l.description = r.Text(0);
  l.purchase = keptOr(m, move && issued && m.chance(50), r.Text(1).trimmed(),
                      {QStringLiteral("1050"), QStringLiteral("1051"), QStringLiteral("1052")});
  l.retail = r.Text(2).trimmed();
  // A blank expense account stays blank, because keptOr would otherwise fill it with one of the
  // three. A set one moves: 5020 becomes 6310 or 5030. The cost account below follows the same
  // rule.
  l.expense = keptOr(m, move && !r.Text(3).trimmed().isEmpty(), r.Text(3).trimmed(),
                     {QStringLiteral("6310"), QStringLiteral("5020"), QStringLiteral("5030")});
  l.cost = keptOr(m, move && !r.Text(4).trimmed().isEmpty(), r.Text(4).trimmed(),
                  {QStringLiteral("5010"), QStringLiteral("5020"), QStringLiteral("5040")});
  // The version read with the accounts goes back with the save, 0 standing for a link that has no
  // row yet.
  l.rowVersion = r.Value(5).toLongLong();
  m.step += QStringLiteral(" classification %1 %2/%3/%4/%5;").arg(id, l.purchase, l.retail, l.expense, l.cost);
  links::saveClassificationLink(m.c(), l);
}

void locationLink(Month& m, bool move) {
  const QString location = drawn(m, {QStringLiteral("PHA"), QStringLiteral("CSR"), QStringLiteral("LAB"), QStringLiteral("RAD")});
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(CSTCTR, ''), RowVersion FROM CSTCTRLOCATION "
                                                             "WHERE LocationID = ?"),
                                              {location});
  // A location without a row starts from its own code as cost center. With two choices a move
  // switches between them: LAB on LAB goes to ADM, and LAB on ADM goes back to LAB.
  const QString center = keptOr(m, move, r.Eof() ? location : r.Text(0).trimmed(), {location, QStringLiteral("ADM")});
  m.step += QStringLiteral(" location %1 on %2;").arg(location, center);
  // The window shows the cost center alone and sends Null for the accounts.
  m.c().Call(QStringLiteral("sp_Update_CSTCTRLOC"), {location, center, QVariant(), QVariant(), QVariant(), QVariant(),
                                                     QVariant(), QVariant(), QVariant(), r.Eof() ? 0 : r.Value(1).toLongLong()});
}

void classLocationPair(Month& m) {
  const db::Params pair{QStringLiteral("RAD"), QStringLiteral("OFS")};
  // The version is asked for anew on each call and not kept, because the row may be saved between
  // two uses. An invalid value means the pair is not there.
  const auto version = [&] {
    return m.c().Scalar(QStringLiteral("SELECT RowVersion FROM tbInvClassLocation_Link WHERE LocationID = ? AND "
                                       "ItemClassificationID = ?"),
                        pair);
  };
  // A missing pair has to be put on first, as there is nothing to take off. One that exists is
  // saved again in 30 % of the runs and otherwise goes straight to the removal.
  if (!version().isValid() || m.chance(30)) {
    const QString expense = drawn(m, {QStringLiteral("6310"), QStringLiteral("5040")});
    m.step += QStringLiteral(" the pair RAD/OFS on 1054/%1;").arg(expense);
    m.c().Call(QStringLiteral("sp_Insert_InvClassLocation"), {QStringLiteral("RAD"), QStringLiteral("OFS"),
                                                              QStringLiteral("1054"), QString(), expense, QString(),
                                                              version().isValid() ? version().toLongLong() : 0});
    // A pair just saved stays on in 60 % of the cases and is else taken off in the same step. So a
    // pair that existed before stays in 0.3 x 0.6, or 18 %, of the runs.
    if (m.chance(60)) return;
  }
  m.step += QStringLiteral(" the pair RAD/OFS taken off;");
  // The version is read again here, so after a save above the removal is given the row's version
  // as it now stands.
  m.c().Call(QStringLiteral("sp_Delete_InvClassLocation"), {QStringLiteral("RAD"), QStringLiteral("OFS"), version()});
}

// One move flag covers three links here: a category's, a major category's and a department's, so a
// single move can change all three.
void assetLinks(Month& m, bool move) {
  for (const bool major : {false, true}) {
    // The table name is put into the text of the query, since a bound parameter can stand for a
    // value but not for a table.
    const QString table = major ? QStringLiteral("FAMajorCategoryLink") : QStringLiteral("FACategoryLink");
    const auto k = m.oneOf(QStringLiteral("SELECT CategoryID, COALESCE(PurchaseCode, ''), COALESCE(AccDepCode, ''), RowVersion "
                                          "FROM %1 WHERE CategoryID IN ('C01', 'C02', 'M01', 'M02') ORDER BY CategoryID")
                               .arg(table));
    // A table without one of these categories is passed over, and the other table and the
    // department still get their turn.
    if (!k) continue;
    const QString purchase = keptOr(m, move, k->at(1).toString().trimmed(), {QStringLiteral("1072"), QStringLiteral("1073")});
    m.step += QStringLiteral(" %1 %2 on %3;").arg(major ? QStringLiteral("major category") : QStringLiteral("category"),
                                                 k->at(0).toString().trimmed(), purchase);
    // Purchase is the one account that moves; the AccDepCode value and the row version go back as
    // they were read.
    m.c().Call(major ? QStringLiteral("sp_Update_FAMajorCategoryLink") : QStringLiteral("sp_Update_FACategoryLink"),
               {k->at(0).toString().trimmed(), purchase, k->at(2).toString().trimmed(), k->at(3).toLongLong()});
  }
  const auto d = m.oneOf(QStringLiteral("SELECT DeptID, CstCtr, RowVersion FROM FADepartmentCstCtr WHERE DeptID IN ('D01', "
                                        "'D02') ORDER BY DeptID"));
  if (!d) return;
  const QString center = keptOr(m, move, d->at(1).toString().trimmed(), kCostCenters);
  m.step += QStringLiteral(" asset department %1 on %2").arg(d->at(0).toString().trimmed(), center);
  m.c().Call(QStringLiteral("sp_Update_FADepartmentCstCtr"), {d->at(0).toString().trimmed(), center, d->at(2).toLongLong()});
}

void inventoryLinks(Month& m, bool moveOne) {
  // Each of the three values drawn has its group below, so a pass with moveOne passes the flag to
  // exactly one of them. The RAD/OFS pair takes no flag and goes its own way on every pass.
  const int moved = moveOne ? m.between(0, 2) : -1;
  classificationLink(m, moved == 0);
  locationLink(m, moved == 1);
  classLocationPair(m);
  assetLinks(m, moved == 2);
}

void inventoryLinksGoneOver(Month& m) {
  m.is(QStringLiteral("the inventory's links saved:"));
  inventoryLinks(m, m.chance(60));
}

// A day retrieved ("Retrieve Data"), a link its lines are booked by moved
// to another account or cost center, then the day the window holds put to
// the book ("Post to Book"): Daily Charges and the X-rays' revenue, the
// discharges and a company's receivable, the issuances and a
// classification or a location, the payroll and a payroll code or
// department. The day books what it held when retrieved.
void linkMovedBeforePost(Month& m) {
  const int pick = m.between(0, 6);  // 0: Daily Charges, else another kind (19 is staged with it)
  const int kind = pick == 0 ? 1 : kOtherKinds[pick].kind;
  QDate d;
  Currency figure;
  QMap<QString, Currency> charges;
  if (kind == 1) {
    // Any day from the month's first to today may be drawn. It stands when the query below finds
    // no charges or its 85 % chance fails, so a day without such charges can be retrieved too.
    d = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
    if (const auto c = m.oneOf(QStringLiteral("SELECT DISTINCT ChargeDate FROM BILLING.tbCharges WHERE IDNum LIKE 'R%' AND "
                                              "ChargeDate >= ? AND ChargeDate <= ? ORDER BY 1"),
                               {m.first, m.today});
        c && m.chance(85))
      d = c->at(0).toDate();
    // Daily Charges takes its figure through the first entry of kOtherKinds, the one that pick 0
    // leaves out of the other kinds.
    figure = dayFigure(m, kOtherKinds[0], d);
  } else {
    d = dayOfKind(m, kOtherKinds[pick]);
    figure = dayFigure(m, kOtherKinds[pick], d);
  }
  // The charges by account, like the figure above and the items below, have to be taken before the
  // link is moved. Taken afterwards they could follow the new account, while the day books what it
  // held when retrieved.
  if (kind == 1 || kind == 19) charges = chargesByAccount(m, d);
  const QList<OpenItem> items = kind == 1 || kind == 19 || kind == 2 ? itemsOfDay(m, kind, d) : QList<OpenItem>();
  m.is(QStringLiteral("retrieve %1 of %2, then").arg(day(d), kind == 1 ? QStringLiteral("Daily Charges") : kindName(kind)));
  hospital::upload::extractUploadDay(m.c(), kind, d, QStringLiteral("1"), kUser);
  // Other kinds are noted as retrieved at once, so the note stands even if the posting below is
  // refused. Daily Charges gets no such note and is recorded just after it is booked.
  if (kind != 1) m.retrieved[kind] = {d, figure};
  if (kind != 1) noteRetrievedByAccount(m, kind, d);
  if (kind == 19) m.retrievedCharges = charges;
  // The kind chooses a link its lines are booked by. The link functions are called with the move
  // flag set and add their phrases to the text begun above.
  switch (kind) {
    case 1:
      if (m.chance(70)) xrayLink(m, true);
      else xrayItemLink(m, true);
      break;
    case 2:
      companyLink(m, true);
      break;
    case 10:
      if (m.chance(60)) payrollCodeLink(m, true);
      else payrollDepartmentLink(m, true);
      break;
    default:
      if (m.chance(70)) classificationLink(m, true);
      else locationLink(m, true);
  }
  m.step += QStringLiteral(" then put to the book");
  hospital::upload::PostedDay posted;
  try {
    posted = hospital::upload::postUploadDay(m.c(), {kind, d, QStringLiteral("1"), kUser, false});
  } catch (const hospital::upload::UploadRefusal& r) {
    // The map is asked with contains first, because reading a missing key with [] on a Qt map
    // would insert an empty entry. The refusal is then thrown on, so none of the booking notes
    // below are made for a day that was not posted.
    refusedACostCenter(kind, m.retrievedTo.contains(kind) ? &m.retrievedTo[kind] : nullptr, r.text);
    throw;
  }
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  // A booked day replaces what was noted for it before: Daily Charges under its date alone, the
  // other kinds under kind and date. The figures are those taken before the retrieval, not read
  // again after the link moved.
  if (kind == 1) {
    m.charged[d] = figure;
    m.chargedTo[d] = charges;
  }
  else {
    m.booked[bookedKey(kind, d)] = figure;
    noteBookedByAccount(m, kind, d, false);
  }
  // These are the same three kinds the items were read for above. The two conditions have to stay
  // alike, or a kind would be noted with an empty list.
  if (kind == 1 || kind == 19 || kind == 2) noteItemsBooked(m, kind, d, items);
}

}  // namespace randommonth
