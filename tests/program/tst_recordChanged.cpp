// Two users editing one stored record: A loads it, B saves a change, A
// saves another. A's save is refused with "This record was changed by
// another user." and the way to see the changes, writes nothing, and B's
// change stays; loaded again, A's save goes through. Every editor, through
// the saves its window calls.
#include <QtTest>
#include <functional>
#include <thread>

#include "CallRefusal.h"
#include "LockWait.h"
#include "SetupWindowsPlayed.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsUserAccess.h"
#include "database/LoadedRecord.h"
#include "hospital/links/CodeLinks.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/RevenueLinks.h"
#include "masters/accounts/ChartSave.h"
#include "masters/calendar/CalendarRecords.h"
#include "platform/runtime/Currency.h"

using namespace orv;
using namespace orv::test;
using database::LoadedRecord;
using database::LoadedRecords;

namespace {

// Hints for what to do after a refusal. Each is handed over when the record is loaded and not
// again at the save, yet the refusal has to end with it, so the loaded record carries the text
// from one to the other.
const QString kCancel = QStringLiteral("Cancel to see the changes.");
const QString kIgnore = QStringLiteral("Ignore to see the changes.");
const QString kReopen = QStringLiteral("Close the window and open it again to see the changes.");

// What a window holds of what it loaded: one record, or the records of a
// grid of them.
struct Loaded {
  // Filled by the editors that load a single record; the grid editors leave it empty and fill
  // `many`, from which most of their saves pick one record by its key with of().
  LoadedRecord one;
  LoadedRecords many;
};

// One editor: how its window loads the record, its save (B's change when
// `other`, else A's), and what the save writes.
struct Editor {
  // Also the key into writtenColumns() and the value setupWindowsPlayed() gives for a window, so a
  // name changed here has to be changed in those tables too.
  const char* name;
  // Has to be the same text `load` passes on: the tests compare the whole refusal, "This record
  // was changed by another user. " followed by this.
  QString reload;
  // Takes the connection as an argument so that A and B can each load a copy of their own, at
  // different moments.
  std::function<Loaded(db::Connection&)> load;
  // B's values and A's have to differ in something `stored` reads, or the last check of the first
  // test could not tell A's save from B's. A QCOMPARE that fails inside one of these functions
  // marks the test failed but returns from that function only.
  std::function<void(db::Connection&, const Loaded&, bool other)> save;
  // A query, not a result: it is run before and after A's save, and equal texts mean that the save
  // wrote nothing. Where it reads several rows it needs an ORDER BY, so that the same rows give
  // the same text.
  QString stored;
};

// Gives the rows as one text, cells parted by "|" and rows by line breaks, such as "Petty Cash
// Fund - Main|0" for account 1015 after B's save. A NULL and an empty string both come out as an
// empty cell, and no rows at all as an empty text.
QString storedRows(db::Connection& c, const QString& sql) {
  QStringList out;
  const db::Recordset rs = c.OpenRecordset(sql);
  for (const db::Row& r : rs.Rows()) {
    QStringList cells;
    for (const QVariant& v : r) cells << v.toString();
    out << cells.join(u'|');
  }
  return out.join(u'\n');
}

Loaded one(db::Connection& c, const database::RecordPlace& place, const QString& reload) {
  return {LoadedRecord::read(c, {place}, reload), {}};
}

// A save in the one transaction every set-up window's save runs in.
void setupSave(db::Connection& c, const char* procedure, const LoadedRecord& loaded, const QVariantList& args) {
  // The write is passed as a function, so it runs only if saveUnchanged calls it. It borrows
  // `procedure` and `args` by reference and is good only until this function returns.
  database::saveUnchanged(c, procedure, loaded, [&] { c.Call(QString::fromLatin1(procedure), args); });
}

// B's entry and A's differ in two columns: B stores "Petty Cash Fund - Main" with subsidiary 0, A
// "Petty Cash Fund" with 1. twoSavesAtOnceTakeTurns counts on these values as well.
masters::AccountEntry account1015(const Loaded& l, bool other) {
  masters::AccountEntry e;
  e.isNew = false;
  e.code = QStringLiteral("1015");
  e.description = other ? QStringLiteral("Petty Cash Fund - Main") : QStringLiteral("Petty Cash Fund");
  e.group = QStringLiteral("COH");
  e.subsidiary = other ? QStringLiteral("0") : QStringLiteral("1");
  // Ties the entry to the state its user loaded; the same values with a record loaded later are
  // accepted.
  e.loaded = l.one;
  return e;
}

// Serves the link of the revenue code itself, with `item` empty, and the link of one of its items.
// B and A send accounts 4030 and 4590 the opposite way round, so both the inpatient and the cash
// column tell whose save is stored.
hospital::RevenueLink revenueLink(const QString& item, const Loaded& l, bool other) {
  hospital::RevenueLink r;
  r.revenueID = QStringLiteral("LB");
  r.itemID = item;
  r.inpatient = other ? QStringLiteral("4030") : QStringLiteral("4590");
  r.outpatient = QStringLiteral("4030");
  r.cash = other ? QStringLiteral("4590") : QStringLiteral("4030");
  r.dept = QStringLiteral("LAB");
  // The key has two parts in both cases, the revenue code and then the item; the code's own link
  // has an empty item, as its row has in the table.
  r.loaded = item.isEmpty() ? l.many.of({QStringLiteral("LB"), QString()}) : l.many.of({QStringLiteral("LB"), item});
  return r;
}

// Built once and never changed, so the tests can pass a position in the list as their test data
// and hold references to its entries. A new editor also needs its columns in writtenColumns(),
// under the same name.
const QList<Editor>& editors() {
  static const QList<Editor> table = {
      {"chart of accounts: an account", kIgnore,
       [](db::Connection& c) { return one(c, masters::accountRecord(QStringLiteral("1015")), kIgnore); },
       [](db::Connection& c, const Loaded& l, bool other) {
         QCOMPARE(int(masters::saveAccount(c, account1015(l, other))), int(masters::ChartSaveOutcome::Saved));
       },
       QStringLiteral("SELECT Description, GLGroup, Subsidiary FROM ACCTCODE WHERE Code = '1015'")},
      {"chart of accounts: a GL group", QStringLiteral("Close to see the changes."),
       [](db::Connection& c) {
         return one(c, masters::glGroupRecord(QStringLiteral("COH")), QStringLiteral("Close to see the changes."));
       },
       [](db::Connection& c, const Loaded& l, bool other) {
         // Only the description differs between B's entry and A's, so it is the one column the
         // query below has to read.
         masters::GLGroupEntry e{false, QStringLiteral("COH"),
                                 other ? QStringLiteral("CASH ON HAND - MAIN") : QStringLiteral("CASH ON HAND AND FUNDS"),
                                 QString(), QStringLiteral("AS"), QStringLiteral("C"), l.one};
         QCOMPARE(int(masters::saveGLGroup(c, e)), int(masters::ChartSaveOutcome::Saved));
       },
       QStringLiteral("SELECT Description FROM GLGROUP WHERE GLGroup = 'COH'")},
      {"cost centers", kCancel,
       [](db::Connection& c) { return one(c, masters::costCenterRecord(QStringLiteral("ADM")), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         setupSave(c, "sp_Update_CstCtr", l.one,
                   {QStringLiteral("ADM"), other ? QStringLiteral("ADMINISTRATION OFFICE") : QStringLiteral("ADMIN"),
                    QStringLiteral("EDIT")});
       },
       QStringLiteral("SELECT Description FROM CSTCTR WHERE CstCtr = 'ADM'")},
      {"cost centers: the rates tab", kCancel,
       [](db::Connection& c) { return one(c, masters::costCenterRatesRecord(), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         // B changes the water rate of ADM and A that of LAB, two different rows, and A is still
         // to be refused: the record loaded here stands for the rates of the whole tab. The query
         // below reads both rows, so a write to LAB by the refused save would show.
         database::saveUnchanged(c, "cmdSaveRates_Click", l.one, [&] {
           c.Execute(QStringLiteral("UPDATE CSTCTR SET Water = ? WHERE CstCtr = ?"),
                     db::Params{db::Params::money(Currency(other ? 7 : 9)), other ? QStringLiteral("ADM")
                                                                                  : QStringLiteral("LAB")});
         });
       },
       QStringLiteral("SELECT CstCtr, Water FROM CSTCTR WHERE CstCtr IN ('ADM', 'LAB') ORDER BY CstCtr")},
      {"periods", kCancel,
       [](db::Connection& c) { return one(c, masters::periodRecord(QStringLiteral("203001")), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         // The period is stored as 1 to 31 January 2030. B moves only its start, to 31 December
         // 2029, and A only its end, to 1 February. A is refused although the two touched
         // different dates, because each save sends both and A's would put the old start back.
         setupSave(c, "sp_Update_Period", l.one,
                   {QStringLiteral("203001"), other ? QDate(2029, 12, 31) : QDate(2030, 1, 1),
                    other ? QDate(2030, 1, 31) : QDate(2030, 2, 1), QString(), false, QStringLiteral("EDIT")});
       },
       QStringLiteral("SELECT PD_Start, PD_END FROM PERIODS WHERE Period = '203001'")},
      {"fiscal years", kCancel,
       [](db::Connection& c) { return one(c, masters::fiscalYearRecord(QStringLiteral("FY2030")), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         // The same pattern as the periods: B moves the start of the year back a day and A moves
         // its end on a day, each sending the other date as it was first stored.
         setupSave(c, "sp_Update_FiscalYear", l.one,
                   {QStringLiteral("FY2030"), other ? QDate(2029, 12, 31) : QDate(2030, 1, 1),
                    other ? QDate(2030, 12, 31) : QDate(2031, 1, 1), QStringLiteral("EDIT")});
       },
       QStringLiteral("SELECT StartDate, EndDate FROM FiscalYears WHERE FiscalYear = 'FY2030'")},
      {"company AR classes", kCancel,
       [](db::Connection& c) { return one(c, hospital::businessClassLinkRecord(QStringLiteral("HMO")), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::saveBusinessClassLink(c, QStringLiteral("HMO"), QStringLiteral("HEALTH MAINTENANCE ORGANIZATIONS"),
                                         other ? QStringLiteral("1031") : QStringLiteral("1032"), l.one);
       },
       QStringLiteral("SELECT ACode FROM tbVUNO_Acct_CodeLink WHERE PCode = 'HMO'")},
      {"AR codes", kCancel,
       [](db::Connection& c) { return one(c, hospital::arCodeRecord(QStringLiteral("SC")), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         // Description and debit account differ between the two users (5910 from B, 5920 from A);
         // the credit account 1030 and the "D" are the same in both saves.
         hospital::saveARCode(c,
                              {QStringLiteral("SC"),
                               other ? QStringLiteral("SENIOR CITIZEN DISCOUNT (20%)")
                                     : QStringLiteral("SENIOR CITIZEN DISCOUNT"),
                               other ? QStringLiteral("5910") : QStringLiteral("5920"), QStringLiteral("1030"),
                               QStringLiteral("D")},
                              false, l.one);
       },
       QStringLiteral("SELECT ARDescription, DebitCode FROM BUILD_FILE.tbCoARCode WHERE ARCode = 'SC'")},
      {"AR companies", kCancel,
       [](db::Connection& c) { return one(c, hospital::companyReceivableRecord(QStringLiteral("C001")), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::saveCompanyReceivable(c, QStringLiteral("C001"), other ? QStringLiteral("1031") : QStringLiteral("1032"),
                                         l.one);
       },
       QStringLiteral("SELECT ARGL FROM BUILD_FILE.tbCoCompany WHERE AccountNum = 'C001'")},
      {"cards", kCancel,
       [](db::Connection& c) { return one(c, hospital::cardLinkRecord(QStringLiteral("VISA")), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::saveCardLink(c, QStringLiteral("VISA"), other ? QStringLiteral("1031") : QStringLiteral("1032"), l.one);
       },
       QStringLiteral("SELECT GLCode FROM CardLink WHERE CardID = 'VISA'")},
      {"charge-slip suffixes", kCancel,
       [](db::Connection& c) { return one(c, hospital::suffixCostCenterRecord(QStringLiteral("L")), kCancel); },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::saveSuffixCostCenter(c, QStringLiteral("L"), other ? QStringLiteral("RAD") : QStringLiteral("ADM"),
                                        l.one);
       },
       QStringLiteral("SELECT CstCtr FROM BUILD_FILE.tbCoChargeSlipSuffix WHERE Suffix = 'L'")},
      {"petty-cash funds", QStringLiteral("Cancel/New to see the changes."),
       [](db::Connection& c) {
         return one(c, hospital::pettyCashFundRecord(QStringLiteral("1")),
                    QStringLiteral("Cancel/New to see the changes."));
       },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::savePettyCashFund(c,
                                     {QStringLiteral("1"),
                                      other ? QStringLiteral("Petty Cash Fund - Main")
                                            : QStringLiteral("ADMINISTRATION PETTY CASH FUND"),
                                      other ? QStringLiteral("2030") : QStringLiteral("2035")},
                                     l.one);
       },
       QStringLiteral("SELECT Description, OTaxacct FROM PC_FundCodes WHERE Code = '1'")},
      {"payroll code links", kReopen,
       [](db::Connection& c) { return Loaded{{}, hospital::payrollCodeLinks(c, kReopen)}; },
       [](db::Connection& c, const Loaded& l, bool other) {
         // The save takes a list of rows, each with its own loaded record, here a list of one. B
         // sends subsidiary 0 with no default department, A subsidiary 2 with "ER", so all three
         // columns read below differ.
         hospital::savePayrollCodeLinks(
             c, {{QStringLiteral("HDMF"), QStringLiteral("PAG-IBIG CONTRIBUTION"),
                  other ? QStringLiteral("2032") : QStringLiteral("2035"), QString(), other ? 0 : 2,
                  other ? QString() : QStringLiteral("ER"), QString(), l.many.of({QStringLiteral("HDMF")})}});
       },
       QStringLiteral("SELECT aCode, Subsidiary, DefaultDept FROM Payroll_Codes_Link WHERE ppCode = 'HDMF'")},
      {"payroll department links", kReopen,
       [](db::Connection& c) { return Loaded{{}, hospital::departmentLinksLoaded(c, kReopen)}; },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::saveDepartmentLinks(c, {{QStringLiteral("D08"), QStringLiteral("ENGINEERING AND MAINTENANCE"),
                                            other ? QStringLiteral("ADM") : QStringLiteral("LAB"), QString(),
                                            l.many.of({QStringLiteral("D08")})}});
       },
       QStringLiteral("SELECT aCode FROM Payroll_Dept_Link WHERE pdCode = 'D08'")},
      {"payroll payable names", kReopen,
       [](db::Connection& c) { return Loaded{{}, hospital::payableNamesLoaded(c, kReopen)}; },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::PayableNameChanges ch;
         ch.changed << hospital::PayableName{QStringLiteral("HDMF"),
                                             other ? QStringLiteral("PAG-IBIG FUND (HDMF)")
                                                   : QStringLiteral("HOME DEVELOPMENT MUTUAL FUND"),
                                             QStringLiteral("HDMF")};
         // The whole list that was loaded goes along with the changes, where the other grid
         // editors hand over just the one record they picked with of().
         ch.loaded = l.many;
         hospital::savePayableNames(c, ch);
       },
       QStringLiteral("SELECT PPDescription FROM payroll_payableName WHERE PPNameCode = 'HDMF'")},
      {"revenue code links", kReopen,
       [](db::Connection& c) { return Loaded{{}, hospital::revenueLinksLoaded(c, kReopen)}; },
       [](db::Connection& c, const Loaded& l, bool other) {
         // The code's link and its items' links come from the same load and the same table; the
         // empty item makes this the row with ItemID = ''.
         hospital::saveRevenueCodeLink(c, revenueLink(QString(), l, other));
       },
       QStringLiteral("SELECT ChargeInAcct, CashAcct FROM RevenueCode WHERE RevenueID = 'LB' AND ItemID = ''")},
      {"revenue item links", kReopen,
       [](db::Connection& c) { return Loaded{{}, hospital::revenueLinksLoaded(c, kReopen)}; },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::saveRevenueItemLink(c, revenueLink(QStringLiteral("LB001"), l, other));
       },
       QStringLiteral("SELECT ChargeInAcct, CashAcct FROM RevenueCode WHERE RevenueID = 'LB' AND ItemID = 'LB001'")},
      {"revenue code income accounts (client edition)", kReopen,
       [](db::Connection& c) { return Loaded{{}, hospital::codeIncomesLoaded(c, kReopen)}; },
       [](db::Connection& c, const Loaded& l, bool other) {
         hospital::saveCodeIncome(c, QStringLiteral("LB"), other ? QStringLiteral("4590") : QStringLiteral("4040"),
                                  l.many.of({QStringLiteral("LB")}));
       },
       QStringLiteral("SELECT GLCode FROM BUILD_FILE.tbCoRevenueCode WHERE RevenueID = 'LB'")},
      {"revenue item income accounts (client edition)", kReopen,
       [](db::Connection& c) { return Loaded{{}, hospital::itemIncomesLoaded(c, kReopen)}; },
       [](db::Connection& c, const Loaded& l, bool other) {
         // An item is known only together with its revenue code, so the key has two parts here and
         // one in the editor above.
         hospital::saveItemIncome(c, QStringLiteral("LB"), QStringLiteral("LB001"),
                                  other ? QStringLiteral("4030") : QStringLiteral("4590"),
                                  l.many.of({QStringLiteral("LB"), QStringLiteral("LB001")}));
       },
       QStringLiteral("SELECT GLCode FROM BUILD_FILE.tbCoRevenueItem WHERE RevenueID = 'LB' AND ItemID = 'LB001'")},
      {"equity figures of a year", QStringLiteral("Type the year again to see the changes."),
       [](db::Connection& c) {
         // The record is spelled out here: the table, its key column, the key's value and the
         // columns to compare. All five figures have to be listed, because
         // oneColumnChangedIsRefused changes each of them alone and expects the save to notice.
         return one(c,
                    {QStringLiteral("EQUITY"), {QStringLiteral("ReportYear")}, {QStringLiteral("2030")},
                     {QStringLiteral("CapitalStock"), QStringLiteral("Authorized"), QStringLiteral("Issued"),
                      QStringLiteral("Subscribed"), QStringLiteral("Treasury")}},
                    QStringLiteral("Type the year again to see the changes."));
       },
       [](db::Connection& c, const Loaded& l, bool other) {
         // Only the capital stock differs, 1,000,000 from B and 2,000,000 from A; the other four
         // figures are the same in both saves.
         setupSave(c, "sp_Update_Equity", l.one,
                   {QStringLiteral("2030"), other ? QStringLiteral("1000000") : QStringLiteral("2000000"),
                    QStringLiteral("5000000"), QStringLiteral("1000"), QStringLiteral("1000"), QStringLiteral("0")});
       },
       QStringLiteral("SELECT CapitalStock FROM EQUITY WHERE ReportYear = '2030'")},
      {"users and rights", kIgnore,
       [](db::Connection& c) { return Loaded{app::clsUserAccess::StoredRights(c, QStringLiteral("E0002"), kIgnore), {}}; },
       [](db::Connection& c, const Loaded& l, bool other) {
         // B takes "AP" away; A, who loaded it granted, adds "GL".
         if (other)
           app::clsUserAccess::SaveSettings(c, QStringLiteral("E0002"), {{QStringLiteral("AP"), false}}, l.one);
         else
           app::clsUserAccess::SaveSettings(c, QStringLiteral("E0002"),
                                            {{QStringLiteral("AP"), true}, {QStringLiteral("GL"), true}}, l.one);
       },
       QStringLiteral("SELECT AccessID, CanAccess FROM ACCESS WHERE UserID = 'E0002' ORDER BY AccessID")},
  };
  return table;
}

// One column of a record another user changes alone: the record's table
// and row, the column and its new value.
struct OneColumn {
  // Put into the SQL text as it stands, so it has to be a plain column name of the table; the
  // value is bound as a parameter.
  QString column;
  // Has to differ from what the column holds after B's save, since the test first checks that the
  // update really changed something.
  QVariant value;
};
struct WrittenColumns {
  QString table;
  // Has to match exactly one row, as the test expects the update to count 1. It need not be a row
  // the editor's own save writes: the rates tab is tested on RAD, while its saves write ADM and
  // LAB.
  QString where;
  QList<OneColumn> columns;
};

// Three units is an amount none of B's saves sends: for the equity figures B sends 1,000,000,
// 5,000,000, 1,000, 1,000 and 0, and for the water rate 7.
QVariant money(int units) { return db::Params::money(Currency(units)); }
// Differs from the start and the end that B's saves give the period and the fiscal year, 31
// December 2029 being the nearest of them, so one date serves all four columns.
const QVariant kDate = QDate(2029, 12, 30);

// Every column each editor writes, by the editor's name: each is changed
// alone by another user, and the editor's save must see it.
const QHash<QString, WrittenColumns>& writtenColumns() {
  // The keys are the names in editors(). An editor without an entry here would get no rows in
  // oneColumnChangedIsRefused and pass unnoticed there; everyEditorNamesItsColumns is what fails
  // then. The values are written straight to the table, not through a save, so they need not be
  // codes that exist.
  static const QHash<QString, WrittenColumns> table = {
      {QStringLiteral("chart of accounts: an account"),
       {QStringLiteral("ACCTCODE"), QStringLiteral("Code = '1015'"),
        {{"Description", "ZZ"}, {"GLGroup", "ZZ"}, {"Mast_Dept", "ZZ"}, {"Subsidiary", 7}, {"DefaultDept", "ZZ"},
         {"BudgetClassID", "ZZ"}, {"VendorID", "ZZ"}}}},
      {QStringLiteral("chart of accounts: a GL group"),
       {QStringLiteral("GLGROUP"), QStringLiteral("GLGroup = 'COH'"),
        {{"Description", "ZZ"}, {"MainGroup", "ZZ"}, {"Type", "ZZ"}, {"Class", "Z"}}}},
      {QStringLiteral("cost centers"), {QStringLiteral("CSTCTR"), QStringLiteral("CstCtr = 'ADM'"), {{"Description", "ZZ"}}}},
      {QStringLiteral("cost centers: the rates tab"),
       {QStringLiteral("CSTCTR"), QStringLiteral("CstCtr = 'RAD'"),
        {{"Water", money(3)}, {"Electric", money(3)}, {"Telephone", money(3)}, {"Laundry", money(3)},
         {"Security", money(3)}, {"Gas", money(3)}}}},
      {QStringLiteral("periods"),
       {QStringLiteral("PERIODS"), QStringLiteral("Period = '203001'"), {{"PD_Start", kDate}, {"PD_END", kDate}}}},
      {QStringLiteral("fiscal years"),
       {QStringLiteral("FiscalYears"), QStringLiteral("FiscalYear = 'FY2030'"),
        {{"StartDate", kDate}, {"EndDate", kDate}}}},
      {QStringLiteral("company AR classes"),
       {QStringLiteral("tbVUNO_Acct_CodeLink"), QStringLiteral("PCode = 'HMO'"), {{"ACode", "ZZ"}}}},
      {QStringLiteral("AR codes"),
       {QStringLiteral("BUILD_FILE.tbCoARCode"), QStringLiteral("ARCode = 'SC'"),
        {{"ARDescription", "ZZ"}, {"DebitCode", "ZZ"}, {"CreditCode", "ZZ"}, {"Income", "Z"}}}},
      {QStringLiteral("AR companies"),
       {QStringLiteral("BUILD_FILE.tbCoCompany"), QStringLiteral("AccountNum = 'C001'"), {{"ARGL", "ZZ"}}}},
      {QStringLiteral("cards"), {QStringLiteral("CardLink"), QStringLiteral("CardID = 'VISA'"), {{"GLCode", "ZZ"}}}},
      {QStringLiteral("charge-slip suffixes"),
       {QStringLiteral("BUILD_FILE.tbCoChargeSlipSuffix"), QStringLiteral("Suffix = 'L'"), {{"CstCtr", "ZZ"}}}},
      {QStringLiteral("petty-cash funds"),
       {QStringLiteral("PC_FundCodes"), QStringLiteral("Code = '1'"), {{"Description", "ZZ"}, {"OTaxacct", "ZZ"}}}},
      {QStringLiteral("payroll code links"),
       {QStringLiteral("Payroll_Codes_Link"), QStringLiteral("ppCode = 'HDMF'"),
        {{"aCode", "ZZ"}, {"Subsidiary", 7}, {"DefaultDept", "ZZ"}}}},
      {QStringLiteral("payroll department links"),
       {QStringLiteral("Payroll_Dept_Link"), QStringLiteral("pdCode = 'D08'"), {{"aCode", "ZZ"}}}},
      {QStringLiteral("payroll payable names"),
       {QStringLiteral("payroll_payableName"), QStringLiteral("PPNameCode = 'HDMF'"), {{"PPDescription", "ZZ"}}}},
      {QStringLiteral("revenue code links"),
       {QStringLiteral("RevenueCode"), QStringLiteral("RevenueID = 'LB' AND ItemID = ''"),
        {{"ChargeInAcct", "ZZ"}, {"ChargeOutAcct", "ZZ"}, {"CashAcct", "ZZ"}, {"Dept", "ZZ"},
         {"RFAmountPercent", money(3)}, {"RFAmountFixed", money(3)}}}},
      {QStringLiteral("revenue item links"),
       {QStringLiteral("RevenueCode"), QStringLiteral("RevenueID = 'LB' AND ItemID = 'LB001'"),
        {{"ChargeInAcct", "ZZ"}, {"ChargeOutAcct", "ZZ"}, {"CashAcct", "ZZ"}, {"Dept", "ZZ"},
         {"RFAmountPercent", money(3)}, {"RFAmountFixed", money(3)}}}},
      {QStringLiteral("revenue code income accounts (client edition)"),
       {QStringLiteral("BUILD_FILE.tbCoRevenueCode"), QStringLiteral("RevenueID = 'LB'"), {{"GLCode", "ZZ"}}}},
      {QStringLiteral("revenue item income accounts (client edition)"),
       {QStringLiteral("BUILD_FILE.tbCoRevenueItem"), QStringLiteral("RevenueID = 'LB' AND ItemID = 'LB001'"),
        {{"GLCode", "ZZ"}}}},
      {QStringLiteral("equity figures of a year"),
       {QStringLiteral("EQUITY"), QStringLiteral("ReportYear = '2030'"),
        {{"CapitalStock", money(3)}, {"Authorized", money(3)}, {"Issued", money(3)}, {"Subscribed", money(3)},
         {"Treasury", money(3)}}}},
      {QStringLiteral("users and rights"),
       {QStringLiteral("ACCESS"), QStringLiteral("UserID = 'E0002' AND AccessID = 'AP'"),
        {{"AccessID", "ZZ"}, {"CanAccess", 1}}}},
  };
  return table;
}

// The rows the table's periods and fiscal years edit, and a link of the
// revenue code's item (a link row to compare).
void addEditedRows(db::Connection& c) {
  // Has to be stored before either user loads, or there would be no period for the editor to load
  // and change. The dates are the ones from which B's save moves the start and A's the end.
  c.Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('203001', ?, ?)"),
            db::Params{QDate(2030, 1, 1), QDate(2030, 1, 31)});
  c.Execute(QStringLiteral("INSERT INTO FiscalYears (FiscalYear, StartDate, EndDate) VALUES ('FY2030', ?, ?)"),
            db::Params{QDate(2030, 1, 1), QDate(2030, 12, 31)});
}

}  // namespace

// Gives for a window's name the editor that plays it here. It stands outside the unnamed namespace
// so that other test sources can call it. A window added here needs an editor of that name, which
// everyEditorNamesItsColumns checks.
const QMap<QString, QString>& orv::test::setupWindowsPlayed() {
  static const QMap<QString, QString> windows = {
      {QStringLiteral("frmBuildCompanyClass"), QStringLiteral("company AR classes")},
      {QStringLiteral("frmBuildCompanyAR"), QStringLiteral("AR companies")},
      {QStringLiteral("frmBuildAR"), QStringLiteral("AR codes")},
      {QStringLiteral("frmBuildCard"), QStringLiteral("cards")},
      {QStringLiteral("frmBuildChargeSlip"), QStringLiteral("charge-slip suffixes")},
      {QStringLiteral("frmPeriod"), QStringLiteral("periods")},
      {QStringLiteral("frmFiscalYear"), QStringLiteral("fiscal years")},
      {QStringLiteral("frmBuildCstCtr"), QStringLiteral("cost centers")},
  };
  return windows;
}

// Each test run makes a demo database of its own, so what one editor saves cannot reach the next,
// and the tests can run in any order or alone.
class TestRecordChangedByAnotherUser : public QObject {
  Q_OBJECT

 private slots:
  void saveOverAnotherUsersChangeIsRefused_data() {
    QTest::addColumn<int>("editor");
    // The row carries the editor's position in the list, and its name labels the row in the test's
    // output.
    for (int i = 0; i < editors().size(); ++i) QTest::newRow(editors()[i].name) << i;
  }
  void saveOverAnotherUsersChangeIsRefused() {
    QFETCH(int, editor);
    const Editor& e = editors()[editor];
    TestDatabase db(TestDatabase::Demo);
    db::Connection& a = db.conn();
    addEditedRows(a);
    auto b = db.openAnother();

    // A has to load before B saves. Loaded afterwards, A's copy would already hold B's change and
    // there would be nothing to refuse.
    const Loaded loadedByA = e.load(a);
    // B loads and saves in one go, so B's copy is fresh and the save must go through; an empty
    // text from refusalOf means that it was not refused.
    QCOMPARE(refusalOf([&] { e.save(*b, e.load(*b), true); }), QString());
    const QString afterB = storedRows(a, e.stored);

    QCOMPARE(refusalOf([&] { e.save(a, loadedByA, false); }),
             QStringLiteral("This record was changed by another user. ") + e.reload);
    // The message alone would not show that the refused save wrote nothing; comparing the stored
    // rows does.
    QCOMPARE(storedRows(a, e.stored), afterB);

    // Loaded again, A's change goes through.
    QCOMPARE(refusalOf([&] { e.save(a, e.load(a), false); }), QString());
    // Shows that the accepted save really wrote. Without this, a save that does nothing and
    // reports no refusal would pass the check above.
    QVERIFY2(storedRows(a, e.stored) != afterB, qPrintable(storedRows(a, e.stored)));
  }

  // Another user changes one column the editor writes, and nothing else:
  // the editor's save is refused all the same, whichever column it is.
  void oneColumnChangedIsRefused_data() {
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("column");
    for (int i = 0; i < editors().size(); ++i) {
      const QString name = QString::fromLatin1(editors()[i].name);
      // For a name missing from the table value() gives an entry without columns, so the loop adds
      // nothing. Otherwise there is a row for each column, such as "cards: GLCode".
      for (int k = 0; k < writtenColumns().value(name).columns.size(); ++k)
        QTest::newRow(qPrintable(name + QStringLiteral(": ") + writtenColumns()[name].columns[k].column)) << i << k;
    }
  }
  void oneColumnChangedIsRefused() {
    QFETCH(int, editor);
    QFETCH(int, column);
    const Editor& e = editors()[editor];
    // Looking up a key in a const QHash gives a copy; the const reference keeps that copy alive to
    // the end of the test, which `changed` needs because it refers into it.
    const WrittenColumns& written = writtenColumns()[QString::fromLatin1(e.name)];
    const OneColumn& changed = written.columns[column];
    TestDatabase db(TestDatabase::Demo);
    db::Connection& a = db.conn();
    addEditedRows(a);
    auto b = db.openAnother();
    // The record as B saved it, so that it is stored whatever the demo holds.
    e.save(*b, e.load(*b), true);

    // Loaded after B's save, so the single column updated below is all that differs between A's
    // copy and the stored record.
    const Loaded loadedByA = e.load(a);
    const QString before = storedRows(a, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(changed.column, written.table, written.where));
    // Goes round the editor's save, which would write its other columns as well. The count of 1
    // makes sure that the row exists and that no other row was touched.
    QCOMPARE(b->Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(written.table, changed.column, written.where),
                        db::Params{changed.value}),
             1);
    // For the users' rights the changed column can be AccessID, which is also in the condition:
    // once "AP" has become "ZZ" the query finds no row, and its empty text still differs from the
    // one before.
    QVERIFY(storedRows(a, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(changed.column, written.table, written.where)) !=
            before);
    // The changed column need not be among those this query reads, as with VendorID of the
    // account; the text is only the state that A's refused save must leave as it is.
    const QString afterB = storedRows(a, e.stored);
    QCOMPARE(refusalOf([&] { e.save(a, loadedByA, false); }),
             QStringLiteral("This record was changed by another user. ") + e.reload);
    QCOMPARE(storedRows(a, e.stored), afterB);
  }

  // Every editor names the columns it writes, and every set-up window's
  // row is in the table.
  void everyEditorNamesItsColumns() {
    QStringList names;
    for (const Editor& e : editors()) {
      // Collected for the check after the loop, which needs the names of all the editors.
      names << QString::fromLatin1(e.name);
      QVERIFY2(!writtenColumns().value(names.last()).columns.isEmpty(), e.name);
    }
    // Going through a QMap this way gives its values, here the editors' names, and not the
    // windows' names.
    for (const QString& editor : test::setupWindowsPlayed()) QVERIFY2(names.contains(editor), qPrintable(editor));
  }

  // Two users who loaded one account save at once: the second waits for
  // the first's transaction, then finds its change and is refused.
  void twoSavesAtOnceTakeTurns() {
    TestDatabase db(TestDatabase::Demo);
    db::Connection& a = db.conn();
    auto b = db.openAnother();
    // Both load before either saves, so each copy is up to date when its save is called and only
    // the order of the saves decides who is refused.
    const Loaded loadedByA = one(a, masters::accountRecord(QStringLiteral("1015")), kIgnore);
    const Loaded loadedByB = one(*b, masters::accountRecord(QStringLiteral("1015")), kIgnore);
    QString secondRefused;
    {
      // Keeps the first save uncommitted after saveAccount returns, so that the second has
      // something to wait for.
      db::Transaction held(a);
      QCOMPARE(int(masters::saveAccount(a, account1015(loadedByA, true))), int(masters::ChartSaveOutcome::Saved));
      // Needs a thread and a connection of its own, because the save blocks until the first user
      // commits. The thread only stores the message, and the test reads it after join().
      std::thread other([&] { secondRefused = refusalOf([&] { masters::saveAccount(*b, account1015(loadedByB, false)); }); });
      const bool waited = waitUntilBlocked(db);
      // Has to come before join(): the second save waits for this commit, so joining first would
      // leave both waiting for ever.
      held.commit();
      other.join();
      // Checked only now because a QVERIFY that fails returns at once, and destroying a
      // std::thread that was not joined ends the whole program.
      QVERIFY(waited);
    }
    QCOMPARE(secondRefused, QStringLiteral("This record was changed by another user. ") + kIgnore);
    // These are the first save's values; had the second been written as well, the row would read
    // "Petty Cash Fund|1".
    QCOMPARE(storedRows(a, QStringLiteral("SELECT Description, Subsidiary FROM ACCTCODE WHERE Code = '1015'")),
             QStringLiteral("Petty Cash Fund - Main|0"));
  }
};

ORV_TEST_CLASS(TestRecordChangedByAnotherUser)
#include "tst_recordChanged.moc"
