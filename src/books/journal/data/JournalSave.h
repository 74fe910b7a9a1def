#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "books/journal/data/JournalBatches.h"

// Writing a journal batch's lines: what the batch entry form's save and the
// demo hospital share. The caller holds the transaction, has locked the
// batch's header and drawn its number; after the lines it writes the header
// (sp_Insert_JV, sp_Insert_AR, sp_Insert_CRB) with the totals returned, and
// in the JV book the printed number (sp_Insert_JV2).
namespace orv::database {

struct BatchLine {
  QString code;  // lines without an account are skipped
  QString dept;
  QString description;
  Currency debit;   // rounded to two decimals when stored
  Currency credit;
  QString subCode;  // the payee of a payables line
  bool isPayables = false;  // a line on the payables account: linked to a voucher
  QString voucher;  // the voucher it pays; empty (or the batch's own) is the batch's own voucher
};

struct BatchLines {
  const JournalBook* book = nullptr;
  QString batch;
  QDate batchDate;
  QList<BatchLine> lines;
  // The batch's payment links and its own voucher stay as stored, and each
  // of its lines on a payables account keeps its voucher, payee and links
  // (matched to a stored line of the same account and amount): a batch that
  // a check stands voided by, whose links are the void's.
  bool keepLinks = false;
};

struct BatchTotals {
  Currency debits;
  Currency credits;
};

// Replaces the batch's lines (numbered 1, 2, 3 … over the lines with an
// account), its payables links (sp_Init_APCDB, sp_Insert_APCDB) with its own
// registry voucher (sp_Insert_Vouchers) when a payables line names no other
// voucher, and in the AR and CR books its daily lines (with keepLinks, the
// links and voucher stay). Then sums the stored lines: debits that differ
// from credits are refused. Answers the sums.
BatchTotals writeBatchLines(db::Connection& c, const BatchLines& batch);

// The first live document other than the batch itself that pays the
// batch's own voucher, as "<series> <number>" ("CD 0000123"); '' when none.
QString ownVoucherPayer(db::Connection& c, const JournalBook& book, const QString& batch);

}  // namespace orv::database
