/*
 * Asks for the two ends of a range and accepts them only when each passes the check for its kind
 * and they are in order. kind_ steers both the values proposed in Form_Load and the lookup in
 * valueValid. The same two checks, valueValid and orderValid, serve the boxes as they are left and
 * cmdOK_Click, which stores the trimmed texts for ShowDialog to return.
 */
#include "ui/dialogs/frmSelectRange.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Text.h"
#include "platform/runtime/Currency.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

namespace {

// An empty string does not match, so InOrder compares it as text.
bool digitsOnly(const QString& s) {
  static const QRegularExpression digits(QStringLiteral("^\\d+$"));
  return digits.match(s).hasMatch();
}

// The loop stops before the last character, so "000" gives "0" and "000120" gives "120". An empty
// string comes back empty.
QString withoutLeadingZeros(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() - 1 && s[i] == u'0') ++i;
  return s.mid(i);
}

QString formatted(qint64 n, const QString& pattern) { return Currency::fromUnits(n).format(pattern); }

}  // namespace

bool frmSelectRange::InOrder(const QString& from, const QString& to) {
  if (digitsOnly(from) && digitsOnly(to)) {
    const QString a = withoutLeadingZeros(from), b = withoutLeadingZeros(to);
    // Without leading zeros the longer number is the larger, and equal lengths compare digit by
    // digit. From "999" to "1000" is 3 against 4 digits, hence in order, where a text comparison
    // would refuse it. Nothing is converted to an integer, so long numbers cannot overflow.
    return a.size() != b.size() ? b.size() > a.size() : b >= a;
  }
  // An empty beginning accepts any ending, while an empty ending after a filled beginning is
  // refused.
  return to.compare(from, Qt::CaseInsensitive) >= 0;
}

// Kind is only read, and a cancel leaves the caller's two values untouched.
bool frmSelectRange::ShowDialog(int& Kind, QString& FromValue, QString& ToValue, const QString& VoucherFormat) {
  kind_ = Kind;
  voucherFormat_ = VoucherFormat;
  from_ = FromValue;
  to_ = ToValue;
  if (!showForResult()) return false;
  FromValue = from_;
  ToValue = to_;
  return true;
}

void frmSelectRange::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Range"));
  auto* layout = new QVBoxLayout(w);
  AddRangeBoxes(w, layout, ui_.txtAPV0, ui_.txtAPV1);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { cmdOK_Click(); }, QStringLiteral("&Ok"), QStringLiteral("&Cancel"),
                                   QStringLiteral("&Help"));
  validation(w).onValidate(ui_.txtAPV0, [this](bool& cancel) { cancel = !valueValid(ui_.txtAPV0); });
  // The order is tested only once the value itself has passed, so the user gets one message at a
  // time.
  validation(w).onValidate(ui_.txtAPV1, [this](bool& cancel) {
    cancel = !valueValid(ui_.txtAPV1) || !orderValid();
  });
}

void frmSelectRange::Form_Load() {
  SelectionDialog::Form_Load();
  // Kind 4 ignores the caller's range and starts from its own proposal.
  QString from = kind_ == 4 ? QString() : from_;
  QString to = kind_ == 4 ? QString() : to_;
  // One blank end discards the other as well. Kinds other than 3 and 4 then open with both boxes
  // empty.
  if (forms::TrimSpaces(from).isEmpty() || forms::TrimSpaces(to).isEmpty()) {
    from.clear();
    to.clear();
    if (kind_ == 3) {
      const QVariant next = db::DBConnection().Scalar(QStringLiteral("SELECT CVNo AS Code FROM SYS"));
      // The counter holds the next number, so a CVNo of 1251 proposes 1250 at both ends. A Null or
      // absent counter leaves them empty.
      if (next.isValid() && !next.isNull()) from = to = formatted(next.toLongLong() - 1, voucherFormat_);
    } else if (kind_ == 4) {
      from = to = lastPrintedVoucher();
    }
  }
  ui_.txtAPV0->setText(from);
  ui_.txtAPV1->setText(to);
}

// The printed number of the last check voucher, or of the one before it
// when that has none; "" when neither has one or no number is kept.
QString frmSelectRange::lastPrintedVoucher() const {
  db::Connection& c = db::DBConnection();
  const QVariant next = c.Scalar(QStringLiteral("SELECT CVNo AS Voucher FROM SYS"));
  if (!next.isValid() || next.isNull()) return QString();
  const qint64 n = next.toLongLong();
  // With a counter of 1251 this tries 1251, then 1250. A missing row and an empty PrintCVNo are
  // treated alike: the loop moves on.
  for (qint64 number : {n, n - 1}) {
    const QVariant printed = c.Scalar(QStringLiteral("SELECT PrintCVNo FROM CDB2 WHERE CVNo = ?"),
                                      db::Params{formatted(number, voucherFormat_)});
    if (printed.isValid() && !printed.toString().isEmpty()) return printed.toString();
  }
  return QString();
}

// An empty box passes, and so does any value of a kind without a case below, kind 4 included.
bool frmSelectRange::valueValid(QLineEdit* box) {
  const QString value = box->text().trimmed();
  if (value.isEmpty()) return true;
  QString sql;
  switch (kind_) {
    case 2: sql = QStringLiteral("SELECT 1 FROM CHECKS WHERE CheckNo = ?"); break;
    case 3: sql = QStringLiteral("SELECT 1 FROM CDB WHERE CVNo = ?"); break;
    case 5: sql = QStringLiteral("SELECT 1 FROM PERIODS WHERE Period = ?"); break;
    case 6:
      if (IsYear(value)) return true;
      forms::MsgBox(QStringLiteral("«") + box->text() + QStringLiteral("» is not a valid year. Please type a correct year."),
                    forms::vbInformation);
      return false;
    default: return true;
  }
  db::Connection& c = db::DBConnection();
  // The query selects a constant, so a valid result means simply that a matching row exists.
  if (c.Scalar(sql + QStringLiteral(" ") + c.dialect().limit(1), db::Params{value}).isValid())
    return true;
  forms::MsgBox(QStringLiteral("Record not found! Please enter another."), forms::vbExclamation);
  return false;
}

bool frmSelectRange::orderValid() {
  if (InOrder(ui_.txtAPV0->text().trimmed(), ui_.txtAPV1->text().trimmed())) return true;
  forms::MsgBox(QStringLiteral("The ending value must be higher or same as the beginning value. Please re-check."),
                forms::vbInformation);
  return false;
}

// Both boxes are checked again because proposed values may never have been left. The first failure
// gets the focus and ends the attempt before from_ and to_ change.
void frmSelectRange::cmdOK_Click() {
  for (QLineEdit* box : {ui_.txtAPV0, ui_.txtAPV1})
    if (!valueValid(box)) {
      box->setFocus();
      return;
    }
  if (!orderValid()) {
    ui_.txtAPV1->setFocus();
    return;
  }
  from_ = ui_.txtAPV0->text().trimmed();
  to_ = ui_.txtAPV1->text().trimmed();
  closeWithOk();
}

}  // namespace orv::ui::dialogs
