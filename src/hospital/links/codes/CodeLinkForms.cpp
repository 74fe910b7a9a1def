/*
 * Provides five set-up windows that link business classes, companies, AR codes, cards and
 * charge-slip suffixes to accounts or a cost center. Each one hands a LinkDesign to LinkSetupForm
 * and overrides its hooks: buildLinkControls adds the boxes, LinkRows fills the list, LinkLoaded
 * brings the boxes up to what is stored, and SaveLink sends them to a save function together with
 * SentRecord(). RecordOf names the stored record of a code. The three windows that can add a code
 * also answer CodeExists.
 */
#include "hospital/links/codes/CodeLinkForms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/clsParameters.h"
#include "hospital/links/CodeLinks.h"
#include "platform/db/Connection.h"

namespace orv::hospital {
namespace {

// Table and column are put into the SQL text because a parameter cannot stand for a name, so pass
// constants only; the code itself is bound. For AR codes it reads SELECT ARCode FROM
// BUILD_FILE.tbCoARCode WHERE ARCode = ?.
bool codeLinkRowExists(const QString& table, const QString& column, const QString& code) {
  return db::DBConnection()
      .Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(column, table), db::Params{code.trimmed()})
      .isValid();
}

// The settings the windows share; a caller changes the returned design where its window differs,
// as the card window does with hasDelete.
ui::LinkSetupForm::LinkDesign codeLinkDesign(const QString& caption, const QString& heading, const QString& editTab,
                                             QList<ui::SetupTabForm::Column> columns) {
  ui::LinkSetupForm::LinkDesign d;
  d.setup.caption = caption;
  d.setup.heading = heading;
  d.setup.editTab = editTab;
  d.setup.columns = std::move(columns);
  d.setup.newCodeText = QString();  // the user types the code
  d.setup.legend = false;
  d.setup.hasDelete = true;
  // Column 0 is the description, which the queries in LinkRows also order by.
  d.setup.initialSortColumn = 0;
  d.setup.escapeCancelsEdit = false;  // Esc presses "&Close" only
  // These positions hold because each window lists its description first and its code second. A
  // window with another column order has to set both again.
  d.codeColumn = 1;
  d.descriptionColumn = 0;
  d.savedMessage = QStringLiteral("Code updated.");
  d.headerReversesOpeningSort = true;  // opened ascending: the first click descends
  d.keepsSearchAfterSave = true;
  return d;
}

// A receivable-account window: the code, its description and its "GL"; Add
// types a code, which is checked against the window's own table.
ui::LinkSetupForm::LinkDesign receivableLinkDesign(const QString& heading) {
  auto d = codeLinkDesign(QStringLiteral("AR Company Codes"), heading, QStringLiteral("Edit/Add"),
                          {{QStringLiteral("Description"), 3600}, {QStringLiteral("Code"), 1500}, {QStringLiteral("GL"), 1500}});
  d.hasAdd = true;
  return d;
}

}  // namespace

// ---------------------------------------------------------------- business classes

frmBuildCompanyClass::frmBuildCompanyClass()
    : LinkSetupForm(QStringLiteral("frmBuildCompanyClass"), receivableLinkDesign(QStringLiteral("A/R Company Class File"))) {}

// LinkRows and LinkLoaded fall back on the parameters' DischargeCode, so the parameters are loaded
// before the base form loads and can fill its list.
void frmBuildCompanyClass::Form_Load() {
  app::Parameters().LoadParameters();
  LinkSetupForm::Form_Load();
}

void frmBuildCompanyClass::buildLinkControls(QWidget* w, QFormLayout* rows) {
  // The field is kept by pointer for LinkLoaded and SaveLink, which use it unchecked, so the
  // controls have to be built before either runs.
  account_ = &addLinkField(w, rows, LinkKind::Account, QStringLiteral("GL"), "txtGL", "cmdGLBank", "txtGLDesc", -1);
}

QList<ui::LinkSetupForm::LinkRow> frmBuildCompanyClass::LinkRows() {
  // With a default of 1200, a class without a link row or with a blank ACode shows 1200, while one
  // linked to 1310 keeps 1310. The left join is what keeps unlinked classes in the list.
  const QString fallback = app::Parameters().DischargeCode();
  QList<LinkRow> rows = ReadLinkRows(
      db::DBConnection().OpenRecordset(QStringLiteral(
          "SELECT P.Description, P.Code, COALESCE(A.ACode, '') AS AcctCode, P.Status FROM BUILD_FILE.tbCoBusinessClass P "
          "LEFT JOIN tbVUNO_Acct_CodeLink A ON P.Code = A.PCode ORDER BY P.Description")),
      {QStringLiteral("Description"), QStringLiteral("Code"), QStringLiteral("AcctCode")},
      [](const db::Recordset& rs, LinkRow& r) {
        // A class marked inactive is greyed; one without a status is not.
        r.ghosted = !rs.IsNull(QStringLiteral("Status")) && !rs.Bool(QStringLiteral("Status"));
      });
  // An unlinked class shows, and opens with, the default account.
  for (LinkRow& r : rows)
    if (r.texts.value(2).trimmed().isEmpty()) r.texts[2] = fallback;
  return rows;
}

// The class as stored: its description and account (the default account
// when it has none), the account's title looked up; a class no longer held
// leaves the boxes as they were.
void frmBuildCompanyClass::LinkLoaded(const QStringList&) {
  const db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_Load_CompanyARClass"), {codeBox()->text()});
  // Returns before a box is touched, so a missing row never blanks what the user sees.
  if (rs.Eof()) return;
  descriptionBox()->setText(rs.Text(QStringLiteral("BusinessClass")));
  QString account = rs.Text(QStringLiteral("ARGL")).trimmed();
  // The default goes into the box itself, not only into the list, so saving an unlinked class
  // sends the default account as its link.
  if (account.isEmpty()) account = app::Parameters().DischargeCode().trimmed();
  // With no default account either there is nothing to look up, and the title is blanked along
  // with the code.
  setLink(*account_, account, account.isEmpty() ? QString() : LinkTitle(LinkKind::Account, account));
}

// Sends the description as well as the account, unlike the company window, which sends the account
// alone.
qint64 frmBuildCompanyClass::SaveLink(qint64) {
  saveBusinessClassLink(db::DBConnection(), codeBox()->text(), descriptionBox()->text(), linkCode(*account_),
                        SentRecord());
  return 0;
}

// Names the record by which another user's change is noticed; keep it in step with what
// saveBusinessClassLink writes.
ui::SetupTabForm::Compared frmBuildCompanyClass::RecordOf(const QString& code) const {
  return {businessClassLinkRecord(code)};
}

// Asks the class table, not the link table, so a class that has no account yet still counts as
// existing.
bool frmBuildCompanyClass::CodeExists(const QString& code) {
  return codeLinkRowExists(QStringLiteral("BUILD_FILE.tbCoBusinessClass"), QStringLiteral("Code"), code);
}

// ---------------------------------------------------------------- companies

frmBuildCompanyAR::frmBuildCompanyAR()
    : LinkSetupForm(QStringLiteral("frmBuildCompanyAR"), receivableLinkDesign(QStringLiteral("A/R Company File"))) {}

void frmBuildCompanyAR::buildLinkControls(QWidget* w, QFormLayout* rows) {
  account_ = &addLinkField(w, rows, LinkKind::Account, QStringLiteral("GL"), "txtGL", "cmdGLBank", "txtGLDesc", -1);
}

QList<ui::LinkSetupForm::LinkRow> frmBuildCompanyAR::LinkRows() {
  return ReadLinkRows(db::DBConnection().OpenRecordset(QStringLiteral(
                          "SELECT Company, AccountNum, COALESCE(ARGL, '') AS ARGL, Status FROM BUILD_FILE.tbCoCompany "
                          "ORDER BY Company")),
                      {QStringLiteral("Company"), QStringLiteral("AccountNum"), QStringLiteral("ARGL")},
                      [](const db::Recordset& rs, LinkRow& r) {
                        // Greyed unless the status is exactly "A": a blank status or a small "a"
                        // is greyed too. The class window differs, as a missing status is not
                        // greyed there.
                        r.ghosted = rs.Text(QStringLiteral("Status")) != QLatin1String("A");
                      });
}

// The company as stored: its name, account and the account's title, as the
// procedure gives them.
void frmBuildCompanyAR::LinkLoaded(const QStringList&) {
  const db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_Load_CompanyARCode"), {codeBox()->text()});
  if (rs.Eof()) return;
  descriptionBox()->setText(rs.Text(QStringLiteral("Company")));
  // The title comes with the procedure's row, so no LinkTitle look-up is made as in the class
  // window.
  setLink(*account_, rs.Text(QStringLiteral("ARGL")), rs.Text(QStringLiteral("Description")));
}

// The name in the description box is not sent; this window changes the company's account only.
qint64 frmBuildCompanyAR::SaveLink(qint64) {
  saveCompanyReceivable(db::DBConnection(), codeBox()->text(), linkCode(*account_), SentRecord());
  return 0;
}

ui::SetupTabForm::Compared frmBuildCompanyAR::RecordOf(const QString& code) const {
  return {companyReceivableRecord(code)};
}

// A company is known here by its AccountNum, the same column the list shows as "Code".
bool frmBuildCompanyAR::CodeExists(const QString& code) {
  return codeLinkRowExists(QStringLiteral("BUILD_FILE.tbCoCompany"), QStringLiteral("AccountNum"), code);
}

// ---------------------------------------------------------------- AR codes

frmBuildAR::frmBuildAR()
    : LinkSetupForm(QStringLiteral("frmBuildAR"),
                    [] {
                      auto d = codeLinkDesign(QStringLiteral("AR Code File"), QStringLiteral("AR Code File"),
                                              QStringLiteral("Edit"),
                                              {{QStringLiteral("Description"), 3600},
                                               {QStringLiteral("Code"), 1000},
                                               {QStringLiteral("Debit"), 1000},
                                               {QStringLiteral("Credit"), 1000}});
                      // codeLinkDesign leaves Add as the base design has it, so a window that adds
                      // codes turns it on itself.
                      d.hasAdd = true;
                      return d;
                    }()) {}

void frmBuildAR::buildLinkControls(QWidget* w, QFormLayout* rows) {
  debit_ = &addLinkField(w, rows, LinkKind::Account, QStringLiteral("Debit Code"), "txtDr", "cmdGLBank", "txtDrName", -1);
  credit_ = &addLinkField(w, rows, LinkKind::Account, QStringLiteral("Credit Code"), "txtCr", "Command1", "txtCrName", -1);
  income_ = new QComboBox(w);
  income_->setObjectName(QStringLiteral("cmbIncome"));
  // The positions matter: LinkLoaded and SaveLink translate by index, 0 for blank, 1 for "I" and 2
  // for "D". An entry inserted between them would change the kind that is saved.
  income_->addItems({QString(), QStringLiteral("INCOME"), QStringLiteral("DEDUCTION")});
  rows->addRow(QStringLiteral("Income Report"), income_);
  // The combo box is not made by addLinkField, so its edits have to be watched separately.
  watchEdits(income_);
}

QList<ui::LinkSetupForm::LinkRow> frmBuildAR::LinkRows() {
  return ReadLinkRows(db::DBConnection().OpenRecordset(QStringLiteral(
                          "SELECT COALESCE(ARDescription, '') AS ARDescription, ARCode, COALESCE(DebitCode, '') AS DebitCode, "
                          "COALESCE(CreditCode, '') AS CreditCode "
                          "FROM BUILD_FILE.tbCoARCode ORDER BY ARDescription")),
                      {QStringLiteral("ARDescription"), QStringLiteral("ARCode"), QStringLiteral("DebitCode"),
                       QStringLiteral("CreditCode")});
}

// The code as stored, the accounts' titles as the procedure gives them (no
// look-up); an income kind other than "I" and "D" opens blank.
void frmBuildAR::LinkLoaded(const QStringList&) {
  const db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_Load_ARCode"), {codeBox()->text()});
  if (rs.Eof()) return;
  descriptionBox()->setText(rs.Text(QStringLiteral("ARDescription")));
  // Debit and credit are set from their own code and name columns; the names Dr and Cr are the
  // procedure's, not those of the list query.
  setLink(*debit_, rs.Text(QStringLiteral("DrCode")), rs.Text(QStringLiteral("DrName")));
  setLink(*credit_, rs.Text(QStringLiteral("CrCode")), rs.Text(QStringLiteral("CrName")));
  const QString income = rs.Text(QStringLiteral("Income"));
  // Marks the index change below as the form's own filling. Without it the watched combo box would
  // pass for edited by the user as soon as a code is opened. It lasts to the end of the method.
  Filling filling(*this);
  income_->setCurrentIndex(income == QLatin1String("I") ? 1 : income == QLatin1String("D") ? 2 : 0);
}

// Turns the combo box's position back into the stored letter, the reverse of LinkLoaded: DEDUCTION
// is index 2 and is sent as "D", the blank entry as an empty text. Adding() tells the save whether
// the code is a new one.
qint64 frmBuildAR::SaveLink(qint64) {
  const int i = income_->currentIndex();
  saveARCode(db::DBConnection(),
             {codeBox()->text(), descriptionBox()->text(), linkCode(*debit_), linkCode(*credit_),
              i == 1 ? QStringLiteral("I") : i == 2 ? QStringLiteral("D") : QString()},
             Adding(), SentRecord());
  return 0;
}

ui::SetupTabForm::Compared frmBuildAR::RecordOf(const QString& code) const { return {arCodeRecord(code)}; }

// Finds a code already in the table, whatever its description or accounts.
bool frmBuildAR::CodeExists(const QString& code) {
  return codeLinkRowExists(QStringLiteral("BUILD_FILE.tbCoARCode"), QStringLiteral("ARCode"), code);
}

// ---------------------------------------------------------------- cards

frmBuildCard::frmBuildCard()
    : LinkSetupForm(QStringLiteral("frmBuildCard"),
                    [] {
                      auto d = codeLinkDesign(QStringLiteral("Cards"), QStringLiteral("Cards"), QStringLiteral("Edit/Add"),
                                              {{QStringLiteral("Description"), 3600},
                                               {QStringLiteral("Code"), 1500},
                                               {QStringLiteral("GL"), 1500},
                                               {QStringLiteral("Account"), 3600}});
                      // Overrides the shared default: the window edits a card's link and does not
                      // remove cards.
                      d.setup.hasDelete = false;
                      return d;
                    }()) {}

void frmBuildCard::buildLinkControls(QWidget* w, QFormLayout* rows) {
  // The last argument is the list column the field belongs to, here 2, "GL". The box can thus be
  // filled from the list row, and LinkLoaded corrects it afterwards.
  account_ = &addLinkField(w, rows, LinkKind::Account, QStringLiteral("GL"), "txtGL", "cmdGLBank", "txtGLDesc", 2);
  // The description is the card's name, which SaveLink does not send, so typing in it would have
  // no effect.
  descriptionBox()->setReadOnly(true);
}

void frmBuildCard::Form_Load() {
  // The base form loads first, so that the hiding below is the last thing done to the buttons.
  LinkSetupForm::Form_Load();
  // "&Close" alone beside the tabs.
  for (Option o : {optAdd, optPrint, optHelp}) optionButton(o)->hide();
}

QList<ui::LinkSetupForm::LinkRow> frmBuildCard::LinkRows() {
  // Both joins are left joins: a card without a link is listed with a blank GL, and one whose
  // account is not in ACCTCODE keeps its GL with a blank title.
  return ReadLinkRows(db::DBConnection().OpenRecordset(QStringLiteral(
                          "SELECT C.Card, C.CardID, COALESCE(L.GLCode, '') AS GLCode, COALESCE(A.Description, '') AS Title, "
                          "C.Status FROM BUILD_FILE.tbCoCard C LEFT JOIN CardLink L ON L.CardID = C.CardID "
                          "LEFT JOIN ACCTCODE A ON A.Code = L.GLCode ORDER BY C.Card")),
                      {QStringLiteral("Card"), QStringLiteral("CardID"), QStringLiteral("GLCode"), QStringLiteral("Title")},
                      [](const db::Recordset& rs, LinkRow& r) {
                        // Inactive only on a capital "I".
                        r.ghosted = rs.Text(QStringLiteral("Status")) == QLatin1String("I");
                      });
}

qint64 frmBuildCard::SaveLink(qint64) {
  saveCardLink(db::DBConnection(), codeBox()->text(), linkCode(*account_), SentRecord());
  return 0;
}

ui::SetupTabForm::Compared frmBuildCard::RecordOf(const QString& code) const { return {cardLinkRecord(code)}; }

// The account as stored now (the list may have been filled before another
// user's save).
void frmBuildCard::LinkLoaded(const QStringList&) {
  // A card without a CardLink row gives an invalid value, which becomes an empty text below and
  // clears a link the list still showed.
  const QVariant stored = db::DBConnection().Scalar(QStringLiteral("SELECT GLCode FROM CardLink WHERE CardID = ?"),
                                                    db::Params{codeBox()->text().trimmed()});
  const QString account = stored.toString().trimmed();
  // When the box already holds the stored code it is left alone, which spares the title look-up.
  if (account != linkCode(*account_))
    setLink(*account_, account, account.isEmpty() ? QString() : LinkTitle(LinkKind::Account, account));
}

// ---------------------------------------------------------------- charge-slip suffixes

frmBuildChargeSlip::frmBuildChargeSlip()
    : LinkSetupForm(QStringLiteral("frmBuildChargeSlip"),
                    [] {
                      auto d = codeLinkDesign(QStringLiteral("Charge Slips File"), QStringLiteral("Charge Slips File"),
                                              QStringLiteral("Edit"),
                                              {{QStringLiteral("Description"), 3600},
                                               {QStringLiteral("Code"), 800},
                                               {QStringLiteral("Cost Center"), 1800}});
                      // Suffixes are neither added nor deleted in this window; only their cost
                      // center changes.
                      d.setup.hasDelete = false;
                      d.savedMessage = QStringLiteral("Charge Slip File updated.");
                      return d;
                    }()) {}

void frmBuildChargeSlip::buildLinkControls(QWidget* w, QFormLayout* rows) {
  // Column 2 of the list is the cost center, so the box starts from the list row, as in the card
  // window.
  center_ = &addLinkField(w, rows, LinkKind::CostCenter, QStringLiteral("Cost Center"), "txtCstCtr", "cmdCstCtr",
                          "txtCstCtrDesc", 2);
}

// The cost center as stored now (the list may have been filled before
// another user's save); one not on file (or none) is marked as such beside
// the code.
void frmBuildChargeSlip::LinkLoaded(const QStringList&) {
  // Reads the suffix's own row, since the center is a column of the suffix table and not a
  // separate link row as with cards.
  const QString center = db::DBConnection()
                             .Scalar(QStringLiteral("SELECT CstCtr FROM BUILD_FILE.tbCoChargeSlipSuffix WHERE Suffix = ?"),
                                     db::Params{codeBox()->text().trimmed()})
                             .toString()
                             .trimmed();
  // Replaces the box only when the stored center differs from the one the list gave.
  if (center != linkCode(*center_))
    setLink(*center_, center, center.isEmpty() ? QString() : LinkTitle(LinkKind::CostCenter, center));
  // Has to come after setLink, which sets the title. The mark goes into the title alone; SaveLink
  // sends the code from linkCode, so a blank center stays blank.
  if (center_->title->text().isEmpty()) center_->title->setText(QStringLiteral("<< Invalid Code >>"));
}

void frmBuildChargeSlip::Form_Load() {
  LinkSetupForm::Form_Load();
  // "&Close", "&Print" and "&Help": no "&Add".
  optionButton(optAdd)->hide();
}

QList<ui::LinkSetupForm::LinkRow> frmBuildChargeSlip::LinkRows() {
  // A suffix without a location or cost center is still listed, with blanks in their place. The
  // list shows the center's code only; its title appears when the row is opened.
  return ReadLinkRows(db::DBConnection().OpenRecordset(QStringLiteral(
                          "SELECT COALESCE(Location, '') AS Location, Suffix, COALESCE(CstCtr, '') AS CstCtr "
                          "FROM BUILD_FILE.tbCoChargeSlipSuffix ORDER BY Location")),
                      {QStringLiteral("Location"), QStringLiteral("Suffix"), QStringLiteral("CstCtr")});
}

// The location shown as the description is not sent; the suffix is the key and its cost center the
// one value saved.
qint64 frmBuildChargeSlip::SaveLink(qint64) {
  saveSuffixCostCenter(db::DBConnection(), codeBox()->text(), linkCode(*center_), SentRecord());
  return 0;
}

ui::SetupTabForm::Compared frmBuildChargeSlip::RecordOf(const QString& code) const {
  return {suffixCostCenterRecord(code)};
}

}  // namespace orv::hospital
