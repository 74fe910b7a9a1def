#pragma once
#include <QByteArray>
#include <QList>

class QIODevice;

namespace orv::reports {

// Joins PDF files, each written by Qt's PDF writer (a classic cross-reference
// table, one "n 0 obj … endobj" after another), into one file with their
// pages in order. Every object of every part is kept byte for byte, streams
// included; only object numbers change. The parts' page trees hang under
// one new tree; the first part's catalog and document information serve the
// whole file. Raises AppError when a part is not such a file.
void joinPdfParts(const QList<QByteArray>& parts, QIODevice& out);

}  // namespace orv::reports
