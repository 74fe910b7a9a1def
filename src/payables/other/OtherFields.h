#pragma once
// What the other-payables windows share: their fields' key handling and the
// voucher number's reading and refusals (header only).
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

#include "database/Numbering.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace orv::payables {

// The form's own changes of its fields, not the clerk's edits.
struct OtherQuiet {
  explicit OtherQuiet(int& n) : n_(n) { ++n_; }
  ~OtherQuiet() { --n_; }
  OtherQuiet(const OtherQuiet&) = delete;
  OtherQuiet& operator=(const OtherQuiet&) = delete;
  int& n_;
};

// A code typed in capitals, without apostrophes (also when pasted).
inline void otherCodeField(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    QString clean = text.toUpper();
    clean.remove(QLatin1Char('\''));
    if (clean == text) return;
    const int pos = box->cursorPosition() - int(text.size() - clean.size());
    box->setText(clean);
    box->setCursorPosition(std::max(0, pos));
  });
}

// Runs `fn` when Enter is pressed in the list.
inline void otherOnEnter(QComboBox* list, std::function<void()> fn) {
  struct EnterFilter : QObject {
    std::function<void()> fn;
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
          fn();
          return true;
        }
      }
      return QObject::eventFilter(o, e);
    }
  };
  auto* filter = new EnterFilter(list);
  filter->fn = std::move(fn);
  list->installEventFilter(filter);
}

// The windows' "&Tools" menu: "&Account Codes" and "&Vendors", above the
// window's layout; the form wires the two entries.
struct OtherTools {
  QAction* accounts = nullptr;
  QAction* vendors = nullptr;
};
inline OtherTools otherToolsMenu(QWidget* window, QBoxLayout* outer) {
  auto* menu = new QMenuBar(window);
  QMenu* tools = menu->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("mnuTools"));
  OtherTools out{tools->addAction(QStringLiteral("&Account Codes")), tools->addAction(QStringLiteral("&Vendors"))};
  out.accounts->setObjectName(QStringLiteral("mnuAccount"));
  out.vendors->setObjectName(QStringLiteral("mnuVendors"));
  outer->setMenuBar(menu);
  return out;
}

// A window's heading, in large bold type.
inline QLabel* otherHeading(QWidget* window, const QString& text) {
  auto* heading = new QLabel(text, window);
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  heading->setFont(big);
  return heading;
}

inline QString otherRTrim(QString text) {
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

// A voucher number typed as digits has at least six (123 is "000123").
inline QString otherVoucherNumber(const QString& text) {
  const QString t = text.trimmed();
  if (!database::isAllDigits(t) || t.size() > 18) return text;
  return database::formatNumber(t.toLongLong(), QStringLiteral("000000"));
}

inline bool otherIsNumeric(const QString& text) { return database::isAllDigits(text.trimmed()); }

// Why a stored voucher (Cancelled, Posted, Others, Acct) cannot be taken as
// an other-payables voucher of the account; empty when it can.
inline QString otherNumberRefusal(const db::Recordset& ap, const QString& account) {
  if (ap.Bool(QStringLiteral("Cancelled"))) return QStringLiteral("Voucher number was cancelled! Please enter another.");
  if (ap.Bool(QStringLiteral("Posted"))) return QStringLiteral("Voucher number was already posted! Please enter another.");
  if (!ap.Bool(QStringLiteral("Others"))) return QStringLiteral("Voucher was used for Accounts Payable Trade.");
  const QString acct = ap.Text(QStringLiteral("Acct")).trimmed();
  if (acct.compare(account.trimmed(), Qt::CaseInsensitive) != 0)
    return QStringLiteral("Voucher was used for ") + acct + QStringLiteral(" account.");
  return {};
}

// The active terms and payable types, each list with a blank entry 0, in
// the order of their combos' items.
struct OtherTerms {
  QString TermsID;
  QString Terms;
  QString NoDays;
};
struct OtherType {
  qint16 Code = 0;
  QString Description;
};

inline void otherLoadTerms(QComboBox* box, QList<OtherTerms>& list) {
  box->clear();
  list = {OtherTerms{QString(), QString(), QStringLiteral("0")}};
  box->addItem(QString());
  auto rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT TermsID, Terms, NoDays FROM TERMS WHERE Status = 'A' ORDER BY TermsID"));
  for (; !rs.Eof(); rs.MoveNext()) {
    list << OtherTerms{rs.Text(QStringLiteral("TermsID")), rs.Text(QStringLiteral("Terms")),
                       rs.Text(QStringLiteral("NoDays"))};
    box->addItem(rs.Text(QStringLiteral("Terms")));
  }
  box->setCurrentIndex(0);
}

inline void otherLoadTypes(QComboBox* box, QList<OtherType>& list) {
  box->clear();
  list = {OtherType{}};
  box->addItem(QString());
  auto rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT Code, Description FROM APTYPE WHERE Status = 'A' ORDER BY Code"));
  for (; !rs.Eof(); rs.MoveNext()) {
    list << OtherType{qint16(rs.Int(QStringLiteral("Code"))), rs.Text(QStringLiteral("Description"))};
    box->addItem(rs.Text(QStringLiteral("Description")));
  }
  box->setCurrentIndex(0);
}

// The entry of a terms id or a type code; the blank entry 0 when none.
inline int otherTermsIndex(const QList<OtherTerms>& list, const QString& id) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i].TermsID == id) return i;
  return 0;
}
inline int otherTypeIndex(const QList<OtherType>& list, qint16 code) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i].Code == code) return i;
  return 0;
}

}  // namespace orv::payables
