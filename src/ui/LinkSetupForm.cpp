/*
 * Extends the tabbed set-up window with a description and any number of link fields, each a code
 * with a browse button and a locked title found by look-up. Rows come from LinkRows, are kept in
 * rows_ while the list is filled, and leave their version and surplus texts on the list items;
 * LoadFile fills the edit tab from the selected item alone. Saving sends the version loaded with
 * the row and keeps the one SaveLink returns for the next save. Derived forms supply the rows, the
 * save and their own checks.
 */
#include "ui/LinkSetupForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "ui/Lookups.h"

namespace orv::ui {
namespace {

// These roles are all set on column 0 of a list item, whatever column the value concerns, so they
// move with the row when the list is sorted.
constexpr int kLinkVersionRole = Qt::UserRole + 10;
constexpr int kLinkGhostRole = Qt::UserRole + 11;
constexpr int kLinkBoldRole = Qt::UserRole + 12;
constexpr int kLinkKeptRole = Qt::UserRole + 13;

// The pattern's own rules on the set-up window base.
SetupTabForm::Design linkPatternDesign(SetupTabForm::Design d) {
  d.newCodeText.clear();  // a code is typed after Add, never given
  d.escapeCancelsEdit = false;
  d.emptySearchSelectsFirst = true;
  d.initialSortColumn = 0;
  d.legend = false;
  return d;
}

// The look-up of a link field, and the filter it passes.
QString linkLookupName(LinkSetupForm::LinkKind kind) {
  // There is no default label, so a compiler can warn when a new kind is not handled; Payee leaves
  // the switch for the final return.
  switch (kind) {
    case LinkSetupForm::LinkKind::Account:
      return QStringLiteral("ACCT");
    case LinkSetupForm::LinkKind::CostCenter:
      return QStringLiteral("CSTCTR");
    case LinkSetupForm::LinkKind::Payee:
      break;
  }
  return QStringLiteral("VEND");
}

QString linkLookupFilter(LinkSetupForm::LinkKind kind) {
  return kind == LinkSetupForm::LinkKind::Account ? QStringLiteral("ALL") : QString();
}

// Enter in the list opens the edit tab.
class LinkListKeys : public QObject {
 public:
  // The list owns the filter, so it lives as long as the list and needs no other owner.
  LinkListKeys(QWidget* list, std::function<void()> enter) : QObject(list), enter_(std::move(enter)) {
    list->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    enter_();
    // Returning true keeps Enter from the list's own key handling.
    return true;
  }

 private:
  std::function<void()> enter_;
};

}  // namespace

// The base is initialized before link_, so design.setup is copied before design is moved from. The
// base gets the adjusted copy, while link_.setup keeps the design as it was given.
LinkSetupForm::LinkSetupForm(QString name, LinkDesign design)
    : SetupTabForm(std::move(name), linkPatternDesign(design.setup)), link_(std::move(design)) {}

bool LinkSetupForm::isGhosted(const QTreeWidgetItem* item) { return item && item->data(0, kLinkGhostRole).toBool(); }
bool LinkSetupForm::isBold(const QTreeWidgetItem* item) { return item && item->data(0, kLinkBoldRole).toBool(); }

void LinkSetupForm::buildEditControls(QWidget* w, QFormLayout* rows) {
  // addLinkField appends, so the list is emptied before the controls are built, or fields of an
  // earlier build would stay in it.
  fields_.clear();
  description_ = forms::NewControl<QLineEdit>(w, "txtDescription");
  rows->addRow(link_.descriptionLabel, description_);
  forms::EnterMovesOn(codeBox());
  forms::EnterMovesOn(description_);
  watchEdits(description_);
  // A typed code is taken in capitals.
  on(codeBox(), &QLineEdit::textEdited, QStringLiteral("txtCode_KeyPress"), [this] {
    // setText puts the cursor at the end, so its place is saved and restored; otherwise typing in
    // the middle of a code would jump. setText does not emit textEdited, so this handler does not
    // call itself.
    const int at = codeBox()->cursorPosition();
    codeBox()->setText(codeBox()->text().toUpper());
    codeBox()->setCursorPosition(at);
    setChanged(true);
  });
  validation()->onValidate(codeBox(), [this](bool& cancel) { txtCode_Validate(cancel); });
  new LinkListKeys(list(), [this] {
    forms::RunHandler(name(), QStringLiteral("lvwList_KeyPress"), [this] { showTab(tabEdit); });
  });
  buildLinkControls(w, rows);
}

void LinkSetupForm::buildSideControls(QWidget* w, QVBoxLayout* side) {
  if (link_.setup.printEnabled)
    on(optionButton(optPrint), &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Print_Routine(); });
  // Form_Load and TabShown test these pointers, so they must be null when the design has no sort
  // options.
  fraSorting_ = nullptr;
  optSort_[0] = optSort_[1] = nullptr;
  if (!link_.sortOptions) return;
  fraSorting_ = forms::NewControl<QGroupBox>(w, "fraSorting");
  fraSorting_->setTitle(QStringLiteral("Sorting"));
  auto* options = new QVBoxLayout(fraSorting_);
  const QString captions[] = {QStringLiteral("Code"), QStringLiteral("Desc")};
  for (int i = 0; i < 2; ++i) {
    optSort_[i] = new QRadioButton(captions[i], fraSorting_);
    optSort_[i]->setObjectName(QStringLiteral("optSort(%1)").arg(i));
    options->addWidget(optSort_[i]);
    on(optSort_[i], &QRadioButton::clicked, QStringLiteral("optSort_Click"), [this, i] { optSort_Click(i); });
  }
  side->addWidget(fraSorting_);
}

// Resets what an earlier use of the window left behind, before the base loads the list. A heading
// click flips headerDescending_ before sorting: with headerReversesOpeningSort it starts false, so
// the first click sorts descending; without it the first click sorts ascending.
void LinkSetupForm::Form_Load() {
  loadedVersion_ = 0;
  keptSearch_.clear();
  headerDescending_ = !link_.headerReversesOpeningSort;
  optionButton(optAdd)->setVisible(link_.hasAdd);
  SetupTabForm::Form_Load();  // filled and sorted by the first column, as optSort_Click(1) sorts
  // setChecked does not emit clicked, so the button shows the order without sorting the list
  // again.
  if (optSort_[1]) optSort_[1]->setChecked(true);
}

// Builds one row of code, button and title, and wires it to validation and browsing. A negative
// column means that LoadFile leaves the field alone. The reference returned stays valid while
// fields_ holds the object, even when more fields are added.
LinkSetupForm::LinkField& LinkSetupForm::addLinkField(QWidget* w, QFormLayout* rows, LinkKind kind,
                                                      const QString& label, const char* codeName,
                                                      const char* buttonName, const char* titleName, int column) {
  auto f = std::make_shared<LinkField>();
  f->kind = kind;
  f->column = column;
  f->row = new QWidget(w);
  auto* h = new QHBoxLayout(f->row);
  h->setContentsMargins(0, 0, 0, 0);
  f->code = forms::NewControl<QLineEdit>(f->row, codeName);
  f->code->setMaximumWidth(120);
  f->browse = forms::NewButton(f->row, buttonName, QStringLiteral("..."));
  f->browse->setMaximumWidth(32);
  f->title = forms::NewControl<QLineEdit>(f->row, titleName);
  forms::LockTextBox(f->title, true);
  f->title->setFocusPolicy(Qt::NoFocus);
  h->addWidget(f->code);
  h->addWidget(f->browse);
  h->addWidget(f->title, 1);
  rows->addRow(label, f->row);
  forms::EnterMovesOn(f->code);
  watchEdits(f->code);
  // The handlers below capture this plain pointer; the object itself is owned by fields_.
  LinkField* field = f.get();
  // An emptied code has no title: it is dropped at once, not when the box is left.
  QObject::connect(f->code, &QLineEdit::textEdited, f->title, [field](const QString& text) {
    if (text.trimmed().isEmpty()) field->title->clear();
  });
  validation()->onValidate(f->code, [this, field](bool& cancel) { linkValidate(*field, cancel); });
  const QString click = QString::fromLatin1(buttonName) + QStringLiteral("_Click");
  // A payee's "..." only takes the focus: leaving the payee field looks it up.
  if (kind == LinkKind::Payee) on(f->browse, &QPushButton::clicked, click, [] {});
  else on(f->browse, &QPushButton::clicked, click, [this, field] { linkBrowse(*field); });
  fields_ << f;
  return *field;
}

QList<LinkSetupForm::LinkField*> LinkSetupForm::linkFields() {
  QList<LinkField*> out;
  for (const auto& f : fields_) out << f.get();
  return out;
}

// Fills a field with a pair taken as correct. Recording the trimmed code as accepted keeps
// linkValidate from looking it up again when the field is left unchanged.
void LinkSetupForm::setLink(LinkField& field, const QString& code, const QString& title) {
  field.code->setText(code);
  field.title->setText(title);
  field.accepted = code.trimmed();
}

QString LinkSetupForm::linkCode(const LinkField& field) { return field.code->text().trimmed(); }

// An unknown code gives an empty title and no message, so a record whose link is no longer on file
// can still be shown.
QString LinkSetupForm::LinkTitle(LinkKind kind, const QString& code) {
  const LookupAnswer a = SearchByName(linkLookupName(kind), code, linkLookupFilter(kind));
  return a.found ? a.name : QString();
}

// A code the user changed is looked up; an empty one is taken as no link;
// the code as filled (one no longer on file included) stays as it is.
void LinkSetupForm::linkValidate(LinkField& field, bool& cancel) {
  const QString text = linkCode(field);
  if (text.isEmpty()) {
    field.title->clear();
    // Without this, typing the former code again would match accepted and return early, leaving
    // the title empty.
    field.accepted.clear();
    return;
  }
  if (text == field.accepted) return;
  const LookupAnswer a = ValidateByName(linkLookupName(field.kind), text, linkLookupFilter(field.kind));
  if (!a.found) {
    // The text and accepted stay as they are, so the next attempt to leave the field looks the
    // code up again.
    cancel = true;
    return;
  }
  setLink(field, a.code, a.name);
}

// Only a cost center hands its typed text to the look-up; an account starts from an empty text.
// When nothing is found, the field keeps its code and title.
void LinkSetupForm::linkBrowse(LinkField& field) {
  const QString before = linkCode(field);
  const QString text = field.kind == LinkKind::CostCenter ? before : QString();
  const LookupAnswer a = ValidateByName(linkLookupName(field.kind), text, linkLookupFilter(field.kind));
  if (!a.found) return;
  setLink(field, a.code, a.name);
  // The code is compared with the one read before setLink, so choosing the same code again does
  // not mark the record as changed.
  if (a.code != before) setChanged(true);
}

void LinkSetupForm::txtCode_Validate(bool& cancel) {
  if (Adding()) NewCodeLeft(cancel);
}

// Refuses a new code that is already in use. An empty code may be left here; CheckFields refuses
// it at the save.
void LinkSetupForm::NewCodeLeft(bool& cancel) {
  const QString code = codeBox()->text().trimmed();
  if (code.isEmpty() || !CodeExists(code)) return;
  forms::MsgBox(QStringLiteral("'%1' already exists. Please select another code.").arg(code), forms::vbExclamation);
  cancel = true;
}

// Field positions are found once, before the loop. A field the recordset lacks gives an empty
// text, so the later texts keep their indexes, and without a RowVersion field the row keeps its
// default version. The optional marks callback runs last and sees the row with its texts and
// version filled.
QList<LinkSetupForm::LinkRow> LinkSetupForm::ReadLinkRows(
    db::Recordset rs, const QStringList& fields, const std::function<void(const db::Recordset&, LinkRow&)>& marks) {
  QList<int> at;
  for (const QString& f : fields) at << rs.FieldIndex(f);
  const int version = rs.FieldIndex(QStringLiteral("RowVersion"));
  QList<LinkRow> out;
  out.reserve(rs.RecordCount());
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    LinkRow r;
    r.texts.reserve(at.size());
    for (int i : at) r.texts << (i >= 0 ? rs.Text(i) : QString());
    if (version >= 0) r.rowVersion = rs.Int(version);
    if (marks) marks(rs, r);
    out << std::move(r);
  }
  return out;
}

// Hands the base only the texts that have a column. With 3 columns and 5 texts, the first 3 are
// shown and ListRowAdded keeps the other 2 on the item. rows_ must stay unchanged while the list
// is filled, since ListRowAdded reads it by index.
QList<SetupTabForm::ListRow> LinkSetupForm::ListRows() {
  rows_ = LinkRows();
  QList<ListRow> out;
  out.reserve(rows_.size());
  const qsizetype columns = link_.setup.columns.size();
  for (const LinkRow& r : rows_)
    out.append({r.texts.size() > columns ? r.texts.first(columns) : r.texts, r.texts.value(link_.codeColumn),
                r.inactive ? std::optional<bool>(false) : std::optional<bool>()});
  return out;
}

// The index is the row's place in rows_, not its place in a sorted list. What later steps need is
// copied to the item, so they do not depend on that index.
void LinkSetupForm::ListRowAdded(QTreeWidgetItem* item, int index) {
  const LinkRow& r = rows_[index];
  item->setData(0, kLinkVersionRole, r.rowVersion);
  const qsizetype columns = link_.setup.columns.size();
  if (r.texts.size() > columns) item->setData(0, kLinkKeptRole, r.texts.mid(columns));
  // An unset value gives the row no check box at all, which differs from an unticked one.
  if (r.checked) {
    // The box shows a state; the user cannot change it.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    item->setCheckState(0, *r.checked ? Qt::Checked : Qt::Unchecked);
  }
  if (r.ghosted) {
    const QBrush dim(list()->palette().color(QPalette::Disabled, QPalette::Text));
    for (int c = 0; c < item->columnCount(); ++c) item->setForeground(c, dim);
    item->setData(0, kLinkGhostRole, true);
  }
  if (r.bold) {
    QFont font = list()->font();
    font.setBold(true);
    for (int c = 0; c < item->columnCount(); ++c) item->setFont(c, font);
    item->setData(0, kLinkBoldRole, true);
  }
}

// No row, or a row without a stored version, gives 0, the same value Save_Routine sends for a new
// record.
qint64 LinkSetupForm::rowVersionOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kLinkVersionRole).toLongLong() : 0;
}

QTreeWidgetItem* LinkSetupForm::selectedRow() const {
  const QList<QTreeWidgetItem*> selected = list()->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

// The code passed in is ignored: the record is read from the selected list item, and false is
// returned when none is selected.
bool LinkSetupForm::LoadFile(const QString&) {
  QTreeWidgetItem* item = selectedRow();
  if (!item) return false;
  QStringList texts;
  for (int c = 0; c < item->columnCount(); ++c) texts << item->text(c);
  // The surplus texts go after the visible ones, which restores the order of LinkRow. With 3
  // columns, the first kept text is index 3 again, so a link field's column may point past the
  // visible columns.
  texts << item->data(0, kLinkKeptRole).toStringList();
  codeBox()->setText(texts.value(link_.codeColumn));
  description_->setText(texts.value(link_.descriptionColumn));
  for (const auto& f : fields_) {
    if (f->column < 0) continue;
    const QString code = texts.value(f->column);
    setLink(*f, code, code.trimmed().isEmpty() ? QString() : LinkTitle(f->kind, code.trimmed()));
  }
  loadedVersion_ = item->data(0, kLinkVersionRole).toLongLong();
  LinkLoaded(texts);
  return true;
}

void LinkSetupForm::ClearFields() {
  description_->clear();
  for (const auto& f : fields_) setLink(*f, QString(), QString());
  loadedVersion_ = 0;
  ClearLinkExtras();
}

// The code is checked before CheckLink, so a derived form's check can count on one being there.
// The message depends on the tag: a new record needs a code typed, any other needs a row chosen.
bool LinkSetupForm::CheckFields() {
  if (codeBox()->text().trimmed().isEmpty()) {
    const bool adding = CodeTag() == QStringLiteral("NEW");
    forms::MsgBox(adding ? QStringLiteral("Please enter the code.")
                         : QStringLiteral("Please select a record from the list first."),
                  forms::vbExclamation);
    if (adding) codeBox()->setFocus();
    return false;
  }
  return CheckLink();
}

void LinkSetupForm::Save_Routine() {
  // Taken before the save and put in the search box by AfterSave. Unless the design keeps the
  // search, it is the first 10 characters of the description: "Office Supplies" gives "Office
  // Sup".
  keptSearch_ = link_.keepsSearchAfterSave ? searchBox()->text() : description_->text().left(10);
  const qint64 sent = CodeTag() == QStringLiteral("NEW") ? 0 : loadedVersion_;
  // The returned version replaces the loaded one, so a second save without reloading does not send
  // the old version.
  loadedVersion_ = SaveLink(sent);
  for (const auto& f : fields_) f->accepted = linkCode(*f);
}

void LinkSetupForm::AfterSave() {
  // The base goes first, so the search text, emptied boxes and focus set below are what remains.
  SetupTabForm::AfterSave();
  searchBox()->setText(keptSearch_);
  if (link_.clearsAfterSave) {
    // The next save needs a record chosen again.
    codeBox()->clear();
    description_->clear();
    if (!fields_.isEmpty()) setLink(*fields_.first(), QString(), QString());
  }
  list()->setFocus();
}

void LinkSetupForm::TabShown(int index) {
  // Repeated at each tab change, so that Add stays off in a design without it even if the button
  // was enabled in the meantime.
  if (!link_.hasAdd) optionButton(optAdd)->setEnabled(false);
  if (fraSorting_) fraSorting_->setEnabled(index == tabList);
  if (index == tabList && searchBox()->isEnabled()) searchBox()->setFocus();
}

// One flag serves all headings: if a click on column 0 sorted ascending, a following click on
// column 2 sorts descending.
void LinkSetupForm::lvwList_ColumnClick(int column) {
  headerDescending_ = !headerDescending_;
  SortList(column, headerDescending_);
}

// The button numbers and columns run opposite ways: "Code" (0) sorts by column 1 and "Desc" (1) by
// column 0, both ascending. The heading flag is not touched, so the next heading click flips from
// its own last order.
void LinkSetupForm::optSort_Click(int index) { SortList(index == 0 ? 1 : 0, false); }

QWidget* LinkSetupForm::FirstField() const { return codeBox(); }

void LinkSetupForm::LockCodeBox(bool lock) {
  // Read-only alone would still let the box take the focus; disabling it prevents that too.
  codeBox()->setReadOnly(lock);
  codeBox()->setEnabled(!lock);
}

}  // namespace orv::ui
