/*
 * Builds a small list window, and on it two windows that each fill the list from a stored
 * procedure and run a fix on what the user picked. The base class stores the texts, lays out the
 * controls and sends the Fix button to the virtual FixIncompleteData. The discharges window works
 * on ticked rows and recomputes each one. The revenue window works on the one selected row and
 * links its code to an account. What each fix needs is read back from the list items, so column
 * order matters between filling and fixing.
 */
#include "hospital/upload/import/IncompleteListForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "ui/Lookups.h"

namespace orv::hospital::upload {

// The texts and the flag are just kept here; buildControls puts them on the widgets when the
// window is made.
IncompleteListForm::IncompleteListForm(const QString& name, const QString& caption, const QString& label,
                                       const QStringList& columns, bool fixIsCancel)
    : Form(name), caption_(caption), label_(label), columns_(columns), fixIsCancel_(fixIsCancel) {}

void IncompleteListForm::buildControls(QWidget* w) {
  // Drops pointers to the controls of any earlier window before new ones are stored.
  ui_ = {};
  w->setWindowTitle(caption_);
  auto* layout = new QVBoxLayout(w);
  ui_.lblLabel1 = forms::NewControl<QLabel>(w, "lblLabel1");
  ui_.lblLabel1->setText(label_);
  layout->addWidget(ui_.lblLabel1);
  ui_.lvwList = forms::NewControl<QTreeWidget>(w, "lvwList");
  ui_.lvwList->setRootIsDecorated(false);
  ui_.lvwList->setHeaderLabels(columns_);
  ui_.lvwList->header()->resizeSection(0, 300);
  layout->addWidget(ui_.lvwList);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.cmdFix = forms::NewButton(w, "cmdFix", QStringLiteral("Fix incomplete data"));
  ui_.cmdExit = forms::NewButton(w, "cmdExit", QStringLiteral("E&xit"));
  // Escape presses Fix here, not E&xit. The revenue window passes true; with no row selected its
  // fix simply closes the window.
  if (fixIsCancel_) ui_.cmdFix->setShortcut(QKeySequence(Qt::Key_Escape));
  buttons->addWidget(ui_.cmdFix);
  buttons->addWidget(ui_.cmdExit);
  layout->addLayout(buttons);
  w->resize(520, 360);
  on(ui_.cmdFix, &QPushButton::clicked, QStringLiteral("cmdFix_Click"), [this] { FixIncompleteData(); });
  on(ui_.cmdExit, &QPushButton::clicked, QStringLiteral("cmdExit_Click"), [this] { Unload(); });
}

// ---------------------------------------------------------------- discharges

frmDataImportDischarges::frmDataImportDischarges()
    : IncompleteListForm(QStringLiteral("frmDataImportDischarges"), QStringLiteral("Data Import: Discharged Patients"),
                         QStringLiteral("Patients with incomplete data"),
                         {QStringLiteral("Patient Name"), QStringLiteral("Adm. #")}, false) {}

// Fields are taken by position: the first is shown as the name, the second as the admission
// number, which the fix reads back from column 1.
void frmDataImportDischarges::LoadIncompleteData() {
  const db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_DischargesUpload_IncompleteData"));
  for (const db::Row& r : rs.Rows()) {
    auto* item = new QTreeWidgetItem(list(), {r[0].toString(), r[1].toString()});
    // Setting a state, even Unchecked, is what gives the row its tick box.
    item->setCheckState(0, Qt::Unchecked);
  }
}

// Collects the ticked ids first, then recomputes them one call at a time. With nothing ticked the
// window stays open so the user can tick and try again.
void frmDataImportDischarges::FixIncompleteData() {
  QStringList ticked;
  for (int i = 0; i < list()->topLevelItemCount(); ++i)
    if (list()->topLevelItem(i)->checkState(0) == Qt::Checked) ticked << list()->topLevelItem(i)->text(1);
  if (ticked.isEmpty()) {
    forms::MsgBox(QStringLiteral("No patient is ticked."), forms::vbInformation);
    return;
  }
  for (const QString& id : ticked) {
    // All digits: an admission (in-patient); anything else a visit.
    const bool inPatient = !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) { return c.isDigit(); });
    // For example "10452" goes to the in-patient procedure and "V10452" to the out-patient one.
    // The isEmpty test is needed because all_of is true for an empty text.
    db::DBConnection().Call(inPatient ? QStringLiteral("BILLING..sp_VUNO_RecomputeInPatient")
                                      : QStringLiteral("BILLING..sp_VUNO_RecomputeOutPatient"),
                            {id});
  }
  forms::MsgBox(QStringLiteral("Incomplete data has been fixed."), forms::vbInformation);
  Unload();
}

// ---------------------------------------------------------------- revenue codes

frmDataImportMissingCodesRevenue::frmDataImportMissingCodesRevenue()
    : IncompleteListForm(QStringLiteral("frmDataImportMissingCodesRevenue"), QStringLiteral("Data Import: Revenue"),
                         QStringLiteral("Revenue codes with missing general ledger codes"),
                         {QStringLiteral("Description"), QStringLiteral("Code")}, true) {}

void frmDataImportMissingCodesRevenue::LoadIncompleteData() {
  const db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_CheckUpload"));
  QSet<QPair<QString, QString>> seen;  // (code, item): "AB"+"1" is not "A"+"B1"
  for (const db::Row& r : rs.Rows()) {
    // A result without a RevenueID column gives an empty code, so its rows are skipped below
    // instead of being read at index -1.
    const QString code = rs.FieldIndex(QStringLiteral("RevenueID")) >= 0
                             ? r[rs.FieldIndex(QStringLiteral("RevenueID"))].toString()
                             : QString();
    if (code.isEmpty()) continue;  // a card or a bank: not a revenue code
    const QString item = r[rs.FieldIndex(QStringLiteral("ItemID"))].toString();
    // The first row of a (code, item) pair wins. Code R1 with items 5, 5 and 6 gives two entries.
    if (seen.contains({code, item})) continue;
    seen.insert({code, item});
    auto* entry = new QTreeWidgetItem(list(), {r[rs.FieldIndex(QStringLiteral("Description"))].toString(), code});
    // The item is kept behind the entry and not shown, so two entries of one code can look alike.
    entry->setData(0, Qt::UserRole, item);
    entry->setData(0, Qt::UserRole + 1, r[rs.FieldIndex(QStringLiteral("ItemName"))].toString());
  }
}

// Sets the account, rule and department that the caller sends as parameters 3, 4, 8 and 9, counted
// from 1. On false the values may be half filled, so the caller must not save them.
bool frmDataImportMissingCodesRevenue::LinkEntry(QStringList& values, int& rule) {
  const ui::LookupAnswer account = ui::ValidateByName(QStringLiteral("ACCT"), QString(), QStringLiteral("ALL"));
  if (!account.found) return false;
  values[2] = account.code;
  values[3] = account.name;
  rule = 0;
  values[8] = QString();
  // Subsidiary 1 asks for a department and gives rule 2; any other value keeps rule 0 and no
  // department.
  if (account.extra.value(QStringLiteral("Subsidiary")).toInt() == 1) {
    const ui::LookupAnswer dept = ui::ValidateByName(QStringLiteral("CSTCTR"), QString());
    if (!dept.found) return false;
    rule = 2;
    values[8] = dept.code;
  }
  return true;
}

// A current row can exist without being selected, so both are tested. The window closes in every
// case, also after a cancelled lookup.
void frmDataImportMissingCodesRevenue::FixIncompleteData() {
  if (QTreeWidgetItem* chosen = list()->currentItem(); chosen && chosen->isSelected()) {
    // Nine empty texts, so that index 8, the department, exists from the start.
    QStringList values(9);
    values[0] = chosen->text(1);
    values[1] = chosen->text(0);
    int rule = 0;
    if (LinkEntry(values, rule)) {
      db::DBConnection().Call(QStringLiteral("sp_Update_Revenue_Codes_Link"),
                              {values[0], values[1], values[2], values[3], QVariant(), QVariant(), QVariant(), rule,
                               values[8]});
      forms::MsgBox(QStringLiteral("Incomplete data has been fixed."), forms::vbInformation);
    }
  }
  Unload();
}

}  // namespace orv::hospital::upload
