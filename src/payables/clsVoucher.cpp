/*
 * Runs the voucher look-ups of payables and turns rows of the vouchers to pay into payable items.
 * The dialog methods share one path: fetch the form, set its inputs, show it modally, then read
 * the answer only when Valid() is true, so a cancel returns before a property is assigned.
 * ListPending hands back just the chosen code, while InputVoucherInfo and ListUnpaid also store
 * what was chosen. GetVouchersToPay shows no dialog and leaves the properties alone.
 */
#include "payables/clsVoucher.h"

#include "app/module1.h"
#include "payables/frmSearchVoucher.h"
#include "payables/frmVoucher.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"

namespace orv::payables {

// Accepts a date, a date and time, or ISO text. A QDateTime of 2:30 in the afternoon gives the
// short date followed by "2:30:00 PM"; null, or text that does not parse, gives an empty string.
QString GeneralDate(const QVariant& value) {
  QDateTime t;
  if (value.metaType().id() == QMetaType::QDate) {
    t = value.toDate().startOfDay();
  } else if (value.metaType().id() == QMetaType::QDateTime) {
    t = value.toDateTime();
  } else if (!value.isNull() && value.isValid()) {
    const QString s = value.toString().trimmed();
    t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid()) t = QDate::fromString(s, Qt::ISODate).startOfDay();
  }
  if (!t.isValid()) return {};
  QString out = dates::shownDate(t.date());
  // Midnight stands for "no time", so a value stamped exactly 0:00 shows as the date alone.
  if (t.time() != QTime(0, 0)) out += u' ' + t.time().toString(QStringLiteral("h:mm:ss AP"));
  return out;
}

QString clsVoucher::ListPending(bool fromReceipts) {
  try {
    auto& f = forms::instance<frmSearchVoucher>();
    f.SearchCaption(QStringLiteral("Vouchers"));
    f.Criteria(QString());
    f.QueryCall(QStringLiteral("sp_List_PendingVouchers"), {fromReceipts ? 1 : 0});
    f.ShowModal();
    return f.Valid() ? f.ResultCode() : QString();
  }
  ORV_CATCH_RETHROW("clsVoucher", "ListPending")
}

bool clsVoucher::InputVoucherInfo(const QString& voucher, const QString& vendorID, const QString& title,
                                  const QString& option) {
  try {
    auto& f = forms::instance<frmVoucher>();
    // The same form properties carry the starting values in and the answer out, so they are set
    // before ShowModal and read back after it.
    f.Title(title);
    f.OptionSelect(option);
    f.Voucher(voucher);
    f.VendorID(vendorID);
    f.ShowModal();
    if (!f.Valid()) return false;
    Voucher_ = f.Voucher();
    VendorID_ = f.VendorID();
    VoucherOption_ = f.OptionSelect();
    return true;
  }
  ORV_CATCH_RETHROW("clsVoucher", "InputVoucherInfo")
}

QString clsVoucher::ListUnpaid(const QString& vendorID, const QString& source, const QString& docNo) {
  try {
    auto& f = forms::instance<frmSearchVoucher>();
    f.SearchCaption(QStringLiteral("Unpaid Vouchers"));
    f.Criteria(QString());
    f.QueryCall(QStringLiteral("sp_Load_VouchersToPay"), {vendorID, source, docNo});
    // The figures come from the row: a number no row shows is refused.
    f.RowRequired(true);
    f.ShowModal();
    if (!f.Valid()) return {};
    const QString answer = f.ResultCode();
    // The values are read by position, so they depend on the column order of
    // sp_Load_VouchersToPay. VendorID_ and VoucherOption_ are not touched here.
    Voucher_ = f.ResultValue(1).toString();
    VoucherInvoice_ = f.ResultValue(2).toString();
    VoucherAmount_ = Currency::fromVariant(f.ResultValue(3), true);
    VoucherBalance_ = Currency::fromVariant(f.ResultValue(4), true);
    VoucherPaid_ = Currency::fromVariant(f.ResultValue(5), true);
    VoucherDate_ = GeneralDate(f.ResultValue(6));
    return answer;
  }
  ORV_CATCH_RETHROW("clsVoucher", "ListUnpaid")
}

QList<clsVouchersToPayItem> clsVoucher::GetVouchersToPay(const QString& vendorID, const QString& source) {
  try {
    db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_Load_VouchersToPay"), {vendorID, source});
    QList<clsVouchersToPayItem> out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      const Currency balance = rs.Money(QStringLiteral("APVBalance"));
      // Only a balance of exactly zero is skipped; a negative one stays in the list.
      if (balance.isZero()) continue;
      clsVouchersToPayItem item;
      item.APVNo = rs.Text(QStringLiteral("APVoucher")).trimmed();
      item.Invoice = rs.Text(QStringLiteral("Invoice")).trimmed();
      item.APVDate = rs.Date(QStringLiteral("APVDate"));
      item.DueDate = rs.IsNull(QStringLiteral("DueDate")) ? runtime::today() : rs.Date(QStringLiteral("DueDate"));
      item.OrigAmount = rs.Money(QStringLiteral("APVAmount"));
      item.APVBalance = balance;
      item.Amount = rs.Money(QStringLiteral("AmtToPay"));
      // What would remain after this payment: a balance of 5,600 with 5,000 to pay leaves 600.
      item.Balance = item.APVBalance - item.Amount;
      // A null Trade counts as not trade, and the null test comes first so that Bool is not read
      // from a null.
      item.IsTrade = !rs.IsNull(QStringLiteral("Trade")) && rs.Bool(QStringLiteral("Trade"));
      item.Mark = item.IsTrade ? QStringLiteral("T") : QStringLiteral("NT");
      out << item;
    }
    return out;
  }
  ORV_CATCH_RETHROW("clsVoucher", "GetVouchersToPay")
}

}  // namespace orv::payables
