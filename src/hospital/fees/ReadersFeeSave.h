#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "hospital/fees/FeeVoucherHeader.h"
#include "payables/VoucherSave.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Readers' fees: marked payable once the patient's account is settled,
// listed, and saved as a readers'-fee voucher of the reader's payee.
namespace orv::fees {

// One readers' fee as listed.
struct ReaderFeeLine {
  qint64 seqNo = 0;
  QString idNum;   // the patient's number, with the item and the reader
  QString itemID;  // the reading the hospital reported
  QString patient;
  QDate resultDate;
  QString readerID;
  QString doctor;
  QString refNum;
  Currency fee;
  QString voucher;  // the voucher it is on; empty when pending
  QString scPwd;
  Currency vatRate;  // percent
  Currency tax;      // pending: the reader's rate now; on a voucher: as fixed
};

// Marks the readers' fees of every patient with a fee on no voucher and not
// yet marked, in one transaction; answers the patients looked at. The
// progress, when given, hears of the patients as they are marked (done,
// of all, the patient's number).
using MarkProgress = std::function<void(int done, int total, const QString& idNum)>;
int markReadersFees(db::Connection& c, const MarkProgress& progress = {});
// The fees marked for payment on no live voucher; a voucher's fees.
QList<ReaderFeeLine> loadPendingReadersFees(db::Connection& c);
QList<ReaderFeeLine> loadReadersFeeVoucher(db::Connection& c, const QString& voucher);
// The VAT a fee holds at a percent rate, display only: A − A ÷ (1 + R/100),
// exact, half-even to four decimals.
Currency readersFeeVat(Currency fee, Currency vatRatePercent);

struct ReadersFeeEntry : FeeVoucherKeys {
  // The fees to put on the voucher, as listed: the upload numbers a day's
  // pending fees anew, so a fee whose number now holds another reading is
  // refused ("… is no longer where the list shows it …"), and one whose fee
  // is no longer the listed one too ("The fee of … changed since the list
  // was loaded …"), before the save or under the fee's lock alike.
  QList<ReaderFeeLine> checked;
  QList<qint64> released;  // fees of the voucher taken off it
  QString payableAccount;  // ReadersFeeAPCode
  QString taxAccount;      // DrWTaxCode
  // Told how many of the fees taken off and put on the voucher are done, of
  // how many, as the save goes; none when empty.
  std::function<void(int done, int total)> progress;
};

// Saves the voucher in one transaction: the fees taken off released, the
// checked ones assigned (their tax fixed), then the voucher rebuilt from
// every fee on it: "READERS FEES", G − T, Dr the payable account G, Cr the tax
// account T, Cr the payable G − T last; one payee, the readers' (VENDDOCTOR).
payables::SavedVoucher saveReadersFeeVoucher(db::Connection& c, const ReadersFeeEntry& entry);

struct LoadedReadersFeeVoucher {
  ReadersFeeEntry entry;
  QList<ReaderFeeLine> lines;
};
// Calls a readers'-fee voucher up (another kind is refused); none when not on file.
std::optional<LoadedReadersFeeVoucher> loadReadersFeeVoucherEntry(db::Connection& c, const QString& number);

}  // namespace orv::fees
