#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace orv::database {

// The lock every numbering function takes first: the settings row SYS.
// Inside a transaction on PostgreSQL it is SELECT … FOR UPDATE, run as its
// own statement so that every later read of the caller (READ COMMITTED)
// sees what another saver committed while this one waited. On SQLite the
// write transaction (BEGIN IMMEDIATE) already holds the database. Outside a
// transaction nothing is held: what is read is a preview. Every function
// takes this same row first, so two saves never wait on each other in
// opposite orders. Answers whether the row exists.
bool lockCounters(db::Connection& c);

// SQL that is true when an expression is a non-empty run of ASCII digits,
// with the same meaning on both engines ("1e5", " 12", "-3" and "12.0" are
// not numbers).
QString allDigitsSql(const QString& expr);
// SQL giving the value of an all-digit expression of at most 18 digits, else Null.
QString numberSql(const QString& expr);
// The same test in C++.
bool isAllDigits(const QString& text);

// The next internal voucher number under a prefix (the period "yyyyMM"):
// the highest all-digit AP voucher that begins with the prefix, plus one;
// the prefix followed by "0001" when there is none. Reads only.
QString nextVoucherUnderPrefix(db::Connection& c, const QString& prefix);

// A number with at least as many digits as the format has "0"s (formats
// are made of "0" and "#").
QString formatNumber(qint64 n, const QString& format);

}  // namespace orv::database
