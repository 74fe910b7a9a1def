/*
 * Builds and runs the controls shared by the windows that link revenue codes or items to accounts:
 * a list with drawn pictures, four code boxes with looked-up titles, and two share boxes.
 * buildLinkControls has to come first, since the box and list methods work through the link_ it
 * fills. What the user types is checked by boxValidate, percentValidate or fixedValidate when the
 * focus leaves, while fillBoxes places a row's texts without those checks. Link records come from
 * readStoredLinks; a record passed to noteSavedLink then takes precedence in loadedLink.
 */
#include "hospital/links/revenue/RevenueLinkForm.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "hospital/links/RevenueLinks.h"
#include "app/module1.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/Currency.h"
#include "ui/AmountEntry.h"

namespace orv::hospital {
namespace {

// The key is kept as item data under this role because a QIcon cannot tell which key it was drawn
// for.
constexpr int kRevenuePictureRole = Qt::UserRole + 7;
// Column widths arrive in twips: 1440 becomes 96 pixels.
constexpr int kRevenueTwipsPerPixel = 15;

// Every key other than "inactive" and "question" gets the folder, so "close" and an unknown key
// look the same; only "open" adds the lid.
QPixmap drawRevenuePicture(const QString& key) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (key == QLatin1String("inactive")) {
    p.setBrush(QColor(200, 30, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(5, 5, 11, 11);
    p.drawLine(11, 5, 5, 11);
  } else if (key == QLatin1String("question")) {
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawEllipse(1, 1, 14, 12);
    p.setPen(QPen(QColor(20, 60, 200), 1));
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(1, 1, 14, 12), Qt::AlignCenter, QStringLiteral("?"));
  } else {
    // A yellow folder, its lid raised when open.
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(240, 200, 60));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 6, 2);
    if (key == QLatin1String("open")) {
      p.setBrush(QColor(255, 225, 110));
      const QPointF lid[] = {{3, 7}, {15, 7}, {13, 14}, {1, 14}};
      p.drawPolygon(lid, 4);
    }
  }
  return pm;
}

}  // namespace

// Drawn once per key: a list of thousands of items shares the few pictures
// (let go with the application, before the pixmaps' server).
QIcon revenuePicture(const QString& key) {
  static QHash<QString, QIcon>* drawn = nullptr;
  if (!drawn) {
    drawn = new QHash<QString, QIcon>;
    qAddPostRoutine([] {
      delete drawn;
      // Back to null, so that a later application object in the same process starts a new cache
      // instead of reading the deleted one.
      drawn = nullptr;
    });
  }
  auto it = drawn->constFind(key);
  if (it == drawn->constEnd()) it = drawn->insert(key, QIcon(drawRevenuePicture(key)));
  return *it;
}

void setRevenuePicture(QTreeWidgetItem* item, const QString& key) {
  item->setIcon(0, revenuePicture(key));
  item->setData(0, kRevenuePictureRole, key);
}

QString revenuePictureKey(const QTreeWidgetItem* item) {
  return item ? item->data(0, kRevenuePictureRole).toString() : QString();
}

// A null share gives an empty text rather than a zero, which keeps "no share" apart from a share
// of 0 in the list.
QString revenuePercentText(const QVariant& stored) {
  if (stored.isNull() || !stored.isValid()) return QString();
  return Currency::fromVariant(stored, true).format(QStringLiteral("0.####"));
}

// 1234.5 reads "1,234.50". The grouped text can go back into the share box when a row is edited,
// which is why revenueShareOf accepts commas.
QString revenueFixedText(const QVariant& stored) {
  if (stored.isNull() || !stored.isValid()) return QString();
  return Currency::fromVariant(stored, true).format(QStringLiteral("#,##0.00"));
}

void addRevenueTitle(QWidget* w, QVBoxLayout* layout) {
  auto* title = new QHBoxLayout;
  auto* img = forms::NewControl<QLabel>(w, "imgTitle");
  img->setPixmap(revenuePicture(QStringLiteral("open")).pixmap(16, 16));
  auto* lbl = forms::NewControl<QLabel>(w, "lblSTitle");
  lbl->setText(QStringLiteral("Revenue Codes"));
  QFont big = lbl->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  lbl->setFont(big);
  title->addWidget(img);
  title->addWidget(lbl, 1);
  layout->addLayout(title);
}

void showsTitle(QLineEdit* box) {
  box->setReadOnly(true);
  QPalette tip = box->palette();
  tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
  box->setPalette(tip);
}

bool checkIncomeAccount(QLineEdit* code, QLineEdit* title) {
  if (code->text().trimmed().isEmpty()) return true;
  masters::clsAccount account;
  if (!account.Validate(code->text(), QStringLiteral("ALL"))) return false;
  code->setText(account.AccountCode());
  title->setText(account.AccountTitle());
  return true;
}

QTreeWidget* newRevenueList(QWidget* parent, const char* name, const QStringList& headers, const QList<int>& twips) {
  auto* list = forms::NewControl<QTreeWidget>(parent, name);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHeaderLabels(headers);
  // Sorting is not enabled on the list, so the header has to be made clickable by itself, and rows
  // move only when sortItems is called.
  list->header()->setSectionsClickable(true);
  list->header()->setStretchLastSection(false);
  // Columns are fitted to the rows in view (and the first rows' texts), not
  // to a thousand rows of a code's thousands of items.
  list->header()->setResizeContentsPrecision(0);
  for (int i = 0; i < twips.size() && i < headers.size(); ++i) {
    // A width of 0 hides the column, but its text can still be read by index; callers may keep
    // flags there that the user does not see.
    if (twips[i] == 0) list->setColumnHidden(i, true);
    else list->setColumnWidth(i, twips[i] / kRevenueTwipsPerPixel);
  }
  return list;
}

void RevenueLinkForm::buildLinkControls(QWidget* w, QVBoxLayout* layout, const char* listName,
                                        const QStringList& headers, const QList<int>& twips) {
  link_ = {};
  link_.validation = new forms::FocusValidation(w, name());
  link_.list = newRevenueList(w, listName, headers, twips);
  layout->addWidget(link_.list, 1);

  link_.tabOptions = forms::NewControl<QTabWidget>(w, "tabOptions");
  link_.fraOptions = forms::NewControl<QGroupBox>(w, "fraOptions");
  link_.fraOptions2 = forms::NewControl<QGroupBox>(w, "fraOptions2");
  auto* accountsPage = new QWidget;
  (new QVBoxLayout(accountsPage))->addWidget(link_.fraOptions);
  auto* feePage = new QWidget;
  (new QVBoxLayout(feePage))->addWidget(link_.fraOptions2);
  link_.tabOptions->addTab(accountsPage, QStringLiteral("Accounts"));
  link_.tabOptions->addTab(feePage, QStringLiteral("Readers Fee"));

  struct BoxNames {
    const char* label;
    const char* code;
    const char* browse;
    const char* title;
  };
  // The rows must stay in the order of enum Box, because the index is cast to Box below. Moving
  // "Department" from place 3 would send its text to the account look-up and another box's text to
  // the cost centers.
  const BoxNames names[4] = {{"Inpatient", "txtCode", "cmdSearch", "txtDesc"},
                             {"Outpatient", "txtCode2", "cmdSearch2", "txtDesc2"},
                             {"Cash", "txtCode3", "cmdSearch3", "txtDesc3"},
                             {"Department", "txtDept", "cmdDept", "txtDeptName"}};
  auto* rows = new QFormLayout(link_.fraOptions);
  for (int i = 0; i < 4; ++i) {
    const Box box = Box(i);
    link_.code[i] = forms::NewControl<QLineEdit>(link_.fraOptions, names[i].code);
    link_.browse[i] = forms::NewButton(link_.fraOptions, names[i].browse, QStringLiteral("..."));
    link_.browse[i]->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    link_.browse[i]->setMaximumWidth(28);
    link_.title[i] = forms::NewControl<QLineEdit>(link_.fraOptions, names[i].title);
    showsTitle(link_.title[i]);
    link_.title[i]->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->addWidget(link_.code[i], 1);
    row->addWidget(link_.browse[i]);
    row->addWidget(link_.title[i], 3);
    rows->addRow(QString::fromLatin1(names[i].label), row);
    forms::EnterMovesOn(link_.code[i]);
    link_.validation->onValidate(link_.code[i], [this, box](bool& cancel) { boxValidate(box, cancel); });
    // A click on "..." must not run the leave check, or a wrong code in the box would be refused
    // before the user could pick another.
    link_.validation->setCausesValidation(link_.browse[i], false);
    on(link_.browse[i], &QPushButton::clicked, QString::fromLatin1(names[i].browse) + QStringLiteral("_Click"),
       [this, box] { browseClick(box); });
    // An emptied box empties its title.
    on(link_.code[i], &QLineEdit::textChanged, QString::fromLatin1(names[i].code) + QStringLiteral("_Change"),
       [this, i] {
         // Only an empty text clears the title; while a code is being changed, the old title
         // stands until a look-up sets the new one.
         if (link_.code[i]->text().isEmpty()) link_.title[i]->clear();
       });
  }
  auto* fee = new QFormLayout(link_.fraOptions2);
  link_.txtRFAmountPercent = forms::NewControl<QLineEdit>(link_.fraOptions2, "txtRFAmountPercent");
  link_.txtRFAmountFixed = forms::NewControl<QLineEdit>(link_.fraOptions2, "txtRFAmountFixed");
  fee->addRow(QStringLiteral("RF %"), link_.txtRFAmountPercent);
  fee->addRow(QStringLiteral("RF Fixed Amt"), link_.txtRFAmountFixed);
  for (QLineEdit* b : {link_.txtRFAmountPercent, link_.txtRFAmountFixed}) forms::EnterMovesOn(b);
  link_.validation->onValidate(link_.txtRFAmountPercent, [this](bool& cancel) { percentValidate(cancel); });
  link_.validation->onValidate(link_.txtRFAmountFixed, [this](bool& cancel) { fixedValidate(cancel); });
  layout->addWidget(link_.tabOptions);

  QObject::connect(link_.list->header(), &QHeaderView::sectionClicked, w, [this](int column) {
    forms::RunHandler(name(), QStringLiteral("lvwCodes_ColumnClick"), [&] {
      link_.sortColumn = column;
      link_.list->sortItems(column, Qt::AscendingOrder);
    });
  });
}

// The first case that fits decides: a blank passes, a refused text is reported, the placeholder
// passes, and anything else must be found by the look-up. Setting cancel holds the focus in the
// box.
void RevenueLinkForm::boxValidate(Box box, bool& cancel) {
  QLineEdit* code = link_.code[box];
  const QString text = code->text();
  if (text.trimmed().isEmpty()) return;
  if (const QString refusal = Refused(box, text); !refusal.isEmpty()) {
    forms::MsgBox(refusal, forms::vbExclamation);
    cancel = true;
    return;
  }
  const QString placeholder = Placeholder(box);
  // The match is exact, so a placeholder typed with extra blanks goes on to the look-up.
  if (!placeholder.isEmpty() && text == placeholder) return;
  if (box == boxDept) {
    masters::clsCostCenter cc;
    if (!cc.Validate(text)) {
      cancel = true;
      return;
    }
    // The box takes the code the look-up settled on, so a later save uses that and not the text as
    // typed.
    code->setText(cc.Code());
    link_.title[box]->setText(cc.Description());
    return;
  }
  masters::clsAccount account;
  if (!account.Validate(text, QStringLiteral("ALL"))) {
    cancel = true;
    return;
  }
  code->setText(account.AccountCode());
  link_.title[box]->setText(account.AccountTitle());
}

// Passes an empty text to the look-up to let the user choose, whereas boxValidate lets a blank box
// pass without any look-up. When nothing is picked, the code and title stay as they were.
void RevenueLinkForm::browseClick(Box box) {
  bool picked = false;
  if (box == boxDept) {
    masters::clsCostCenter cc;
    if ((picked = cc.Validate(QString()))) {
      link_.code[box]->setText(cc.Code());
      link_.title[box]->setText(cc.Description());
    }
  } else {
    masters::clsAccount account;
    if ((picked = account.Validate(QString(), QStringLiteral("ALL")))) {
      link_.code[box]->setText(account.AccountCode());
      link_.title[box]->setText(account.AccountTitle());
    }
  }
  // The button took the focus with the click. It has to return to the code box before Tab is sent,
  // so that Tab moves on from there; without a pick the focus simply stays in the box.
  link_.code[box]->setFocus(Qt::OtherFocusReason);
  if (picked) forms::SendKeys(QStringLiteral("{Tab}"));
}

namespace {
// A share as typed: a plain number (digits, thousands commas, one decimal
// point, a sign), else nullopt: "1e2", "inf" and "nan" are no share.
std::optional<Currency> revenueShareOf(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return Currency();
  QString plain = t;
  plain.remove(u',');
  // Tested with the commas removed: "1,234.5" is matched as "1234.5". "5." and ".5" pass, a lone
  // "." does not.
  static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
  if (!number.match(plain).hasMatch()) return std::nullopt;
  // Converts the text with its commas, as percentValue and fixedValue do, so that the check and
  // the save work from the same conversion.
  return app::Value(t);
}
}  // namespace

// Both ends are allowed: 0 and 100 pass, 101 and -1 are refused. A blank box passes as no entry.
void RevenueLinkForm::percentValidate(bool& cancel) {
  if (link_.txtRFAmountPercent->text().trimmed().isEmpty()) return;
  const auto v = revenueShareOf(link_.txtRFAmountPercent->text());
  if (v && *v >= Currency() && *v <= Currency(100)) return;
  forms::MsgBox(QStringLiteral("Invalid entry. Input a number from 0 to 100."));
  cancel = true;
}

// The fixed share is an amount: past the centavo (or the program's limit)
// it is refused as typed amounts are, never rounded.
void RevenueLinkForm::fixedValidate(bool& cancel) {
  const QString text = link_.txtRFAmountFixed->text();
  if (text.trimmed().isEmpty()) return;
  const auto v = revenueShareOf(text);
  if (!v || *v < Currency()) {
    forms::MsgBox(QStringLiteral("Invalid entry."));
    cancel = true;
    return;
  }
  // Gets the text as typed, not the parsed number, and comes after the sign test, so "-5" is
  // answered with the plain message above.
  const QString refusal = ui::typedAmountRefusal(QStringLiteral("RF Fixed Amt"), text);
  if (refusal.isEmpty()) return;
  forms::MsgBox(refusal, forms::vbExclamation);
  cancel = true;
}

// Needed besides the leave checks because a box filled from a row and never entered has not been
// through them. One cancel flag serves both checks, since the first refusal returns at once.
bool RevenueLinkForm::sharesValid() {
  bool cancel = false;
  percentValidate(cancel);
  if (cancel) {
    // Index 1 is the "Readers Fee" page. It must be in front before its box is given the focus, as
    // a box on a hidden page cannot show it.
    link_.tabOptions->setCurrentIndex(1);
    link_.txtRFAmountPercent->setFocus(Qt::OtherFocusReason);
    return false;
  }
  fixedValidate(cancel);
  if (cancel) {
    link_.tabOptions->setCurrentIndex(1);
    link_.txtRFAmountFixed->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

// A code that is not found stays in its box. Its title is emptied only when clearTitlesNotFound is
// true; a blank code empties its title either way. A list of fewer than four codes leaves the
// remaining boxes blank.
void RevenueLinkForm::fillBoxes(const QString& caption, const QStringList& codes, const QString& percent,
                                const QString& fixed, bool clearTitlesNotFound) {
  link_.fraOptions->setTitle(caption);
  link_.fraOptions2->setTitle(caption);
  for (int i = 0; i < 4; ++i) {
    link_.code[i]->setText(codes.value(i));
    const QString code = codes.value(i).trimmed();
    if (clearTitlesNotFound || code.isEmpty()) link_.title[i]->clear();
    if (code.isEmpty()) continue;
    if (i == boxDept) {
      masters::clsCostCenter cc;
      cc.Search(code);
      if (cc.Found()) link_.title[i]->setText(cc.Description());
    } else {
      masters::clsAccount account;
      account.Search(code, QStringLiteral("ALL"));
      if (account.Found()) link_.title[i]->setText(account.AccountTitle());
    }
  }
  link_.txtRFAmountPercent->setText(percent);
  link_.txtRFAmountFixed->setText(fixed);
}

void RevenueLinkForm::clearBoxes(bool shares) {
  link_.fraOptions->setTitle(QString());
  for (int i = 0; i < 4; ++i) {
    link_.code[i]->clear();
    link_.title[i]->clear();
  }
  if (shares) {
    link_.txtRFAmountPercent->clear();
    link_.txtRFAmountFixed->clear();
  }
}

QString RevenueLinkForm::boxText(Box box) const { return link_.code[box]->text(); }
// Converts whatever the box holds without checking it, so sharesValid should have passed before
// the value is used.
Currency RevenueLinkForm::percentValue() const { return app::Value(link_.txtRFAmountPercent->text()); }
Currency RevenueLinkForm::fixedValue() const { return app::Value(link_.txtRFAmountFixed->text()); }

// The comparison is exact, case included, so pass a code that came from a row. With duplicates the
// first in the present sort order is returned.
QTreeWidgetItem* RevenueLinkForm::rowOf(const QString& code) const {
  for (int i = 0; i < link_.list->topLevelItemCount(); ++i)
    if (link_.list->topLevelItem(i)->text(0) == code) return link_.list->topLevelItem(i);
  return nullptr;
}

namespace {
// The separator keeps pairs apart: "A" with "BC" and "AB" with "C" would otherwise both give
// "abc". Trimming and lower case make "AU " and "au" the same key.
QString revenueLinkKey(const QString& code, const QString& item) {
  return code.trimmed().toLower() + QChar(0x1f) + item.trimmed().toLower();
}
}  // namespace

void RevenueLinkForm::readStoredLinks() {
  storedLinks_ = revenueLinksLoaded(db::DBConnection(),
                                    QStringLiteral("Close the window and open it again to see the changes."));
  // The records just read replace the ones noted earlier; left in place, those would hide the
  // fresh ones, because loadedLink looks here first.
  savedLinks_.clear();
}

// A row saved by this window has changed since the list was filled. Giving the next save the
// record from the first read would make the window's own change look like another user's.
database::LoadedRecord RevenueLinkForm::loadedLink(const QString& code, const QString& item) const {
  const auto saved = savedLinks_.constFind(revenueLinkKey(code, item));
  return saved != savedLinks_.cend() ? *saved : storedLinks_.of({code, item});
}

void RevenueLinkForm::noteSavedLink(const QString& code, const QString& item, const database::LoadedRecord& saved) {
  // A second save of the same pair replaces the first record, so the latest one counts.
  savedLinks_.insert(revenueLinkKey(code, item), saved);
}

}  // namespace orv::hospital
