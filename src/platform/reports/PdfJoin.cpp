/*
 * Joins finished PDF files by copying their objects and changing only the object numbers in them.
 * Each part is first indexed from its own cross-reference table, then given a shift that moves its
 * numbers past those of the parts before it. Only when every shift and the number of the new top
 * node are known are the objects rewritten one by one, their offsets noted for the new table. The
 * result is gathered in memory and written once at the end, so a part that fails a check raises
 * AppError before the device receives a byte.
 */
#include "platform/reports/PdfJoin.h"

#include <QIODevice>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "platform/runtime/AppError.h"

namespace orv::reports {
namespace {
const QString kJoinSource = QStringLiteral("Orvanta.Reports");

[[noreturn]] void notJoinable(const char* why) {
  throw AppError(errInvalidArgument, kJoinSource, QStringLiteral("A part of the PDF file cannot be joined: %1.").arg(QLatin1String(why)));
}

bool pdfSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool pdfDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' || c == '%';
}

// One part: where each object starts and ends, its catalog and information.
struct PdfPart {
  QByteArrayView data;
  // The index is the object number itself, so slot 0 exists but never counts as an object (see
  // inUse).
  std::vector<qsizetype> start, end;  // by object number; -1: not in use
  int root = 0, info = 0;
  QByteArray id;  // the trailer's /ID array, when it has one

  explicit PdfPart(QByteArrayView bytes) : data(bytes) {
    const qsizetype sx = data.lastIndexOf(QByteArrayView("startxref"));
    if (sx < 0) notJoinable("no cross-reference table");
    // Skips the nine letters of "startxref"; the number after it is the table's offset in the
    // file.
    qsizetype at = sx + 9;
    const qsizetype xref = number(at);
    if (xref <= 0 || xref >= data.size() || !data.sliced(xref).startsWith(QByteArrayView("xref"))) notJoinable("no cross-reference table");
    at = xref + 4;
    // Subsections: "first count", then count entries of 20 bytes.
    for (;;) {
      skipSpace(at);
      if (at >= data.size() || data[at] < '0' || data[at] > '9') break;
      const qsizetype first = number(at);
      const qsizetype count = number(at);
      skipSpace(at);
      if (first < 0 || count < 0 || at + count * 20 > data.size()) notJoinable("a damaged cross-reference table");
      // Numbers that no subsection lists keep -1 and so count as not in use.
      if (qsizetype(start.size()) < first + count) start.resize(size_t(first + count), -1);
      for (qsizetype i = 0; i < count; ++i, at += 20) {
        const QByteArrayView entry = data.sliced(at, 20);
        // An entry reads "0000000015 00000 n ": ten digits of offset, a space, five of generation,
        // a space, then the letter at index 17. Entries marked f are free and stay -1.
        if (entry[17] == 'n') start[size_t(first + i)] = entry.first(10).toLongLong();
      }
    }
    const qsizetype trailerAt = data.indexOf(QByteArrayView("trailer"), at > xref ? xref : 0);
    if (trailerAt < 0) notJoinable("no trailer");
    const QByteArray trailer = data.sliced(trailerAt, sx - trailerAt).toByteArray();
    root = referenceIn(trailer, "Root");
    info = referenceIn(trailer, "Info");
    if (root <= 0) notJoinable("no catalog");
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/ID\\s*(\\[[^\\]]*\\])")).match(QString::fromLatin1(trailer));
    if (m.hasMatch()) id = m.captured(1).toLatin1();
    // An object runs to the next one's start (or to the table).
    std::vector<qsizetype> sorted;
    // Object numbers need not follow file order, so the ends come from the sorted offsets. With
    // starts 15, 200 and 90 and the table at 500, the ends are 90, 500 and 200.
    for (qsizetype s : start)
      if (s >= 0) sorted.push_back(s);
    std::sort(sorted.begin(), sorted.end());
    end.assign(start.size(), -1);
    for (size_t n = 0; n < start.size(); ++n) {
      if (start[n] < 0) continue;
      if (start[n] >= xref) notJoinable("an object past the cross-reference table");
      // The first start strictly greater, so the object's own offset is never taken as its end.
      auto next = std::upper_bound(sorted.begin(), sorted.end(), start[n]);
      end[n] = next == sorted.end() ? xref : *next;
    }
  }

  int size() const { return int(start.size()); }
  bool inUse(int n) const { return n > 0 && n < size() && start[size_t(n)] >= 0; }

  // The object's contents between "n g obj" and "endobj".
  QByteArrayView body(int n) const {
    if (!inUse(n)) notJoinable("a reference to a missing object");
    const QByteArrayView whole = data.sliced(start[size_t(n)], end[size_t(n)] - start[size_t(n)]);
    const qsizetype open = whole.indexOf(QByteArrayView("obj"));
    // Searched from the back, because a stream's bytes may themselves contain "endobj". The white
    // space on both sides stays in the result, which lets joinPdfParts put "obj" and "endobj"
    // straight around it.
    const qsizetype close = whole.lastIndexOf(QByteArrayView("endobj"));
    if (open < 0 || close < open + 3) notJoinable("an object without obj and endobj");
    return whole.sliced(open + 3, close - open - 3);
  }

  // For "/Root 12 0 R" and the key Root this gives 12; 0 means there is no such reference.
  static int referenceIn(const QByteArray& text, const char* key) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("/%1\\s+(\\d+)\\s+\\d+\\s+R").arg(QLatin1String(key))).match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
  }

 private:
  void skipSpace(qsizetype& at) const {
    while (at < data.size() && pdfSpace(data[at])) ++at;
  }
  // Moves `at` past the digits it reads. Returns -1 when there is no digit, which tells a missing
  // number from a real 0.
  qsizetype number(qsizetype& at) const {
    skipSpace(at);
    qsizetype v = 0;
    const qsizetype from = at;
    while (at < data.size() && data[at] >= '0' && data[at] <= '9') v = v * 10 + (data[at++] - '0');
    return at == from ? -1 : v;
  }
};

// An object's contents with every reference "n g R" moved by `shift`.
// Strings, names and a stream's bytes are copied as they are.
QByteArray renumbered(QByteArrayView body, int shift) {
  // A single pass copies token after token. A reference shows itself only at its R, when both
  // numbers are already in `out`, so they are cut off and written anew: with a shift of 10, "[3 0
  // R 7]" becomes "[13 0 R 7]".
  QByteArray out;
  out.reserve(body.size() + 16);
  // The last two tokens, when whole numbers: where they start in `out`.
  struct Num {
    qsizetype at = -1;
    qint64 value = 0;
  } before, last;
  // Called after any token that breaks a run of numbers. White space and comments do not call it,
  // since they may stand inside a reference.
  auto notNumber = [&] { before = last = Num{}; };
  const qsizetype n = body.size();
  qsizetype i = 0;
  while (i < n) {
    const char c = body[i];
    if (pdfSpace(c)) {
      out += c;
      ++i;
      continue;
    }
    if (c == '(') {  // a literal string: balanced brackets, backslash escapes
      int depth = 0;
      const qsizetype from = i;
      for (; i < n; ++i) {
        // Skips the escaped character too, so that "\)" does not close the string.
        if (body[i] == '\\') {
          ++i;
          continue;
        }
        if (body[i] == '(') ++depth;
        else if (body[i] == ')' && --depth == 0) break;
      }
      if (i >= n) notJoinable("an unclosed string");
      out += body.sliced(from, ++i - from);
      notNumber();
      continue;
    }
    // Tested before the single '<', or a dictionary's opening would be read as a hexadecimal
    // string.
    if ((c == '<' || c == '>') && i + 1 < n && body[i + 1] == c) {  // a dictionary's brackets
      out += body.sliced(i, 2);
      i += 2;
      notNumber();
      continue;
    }
    if (c == '<') {  // a hexadecimal string
      const qsizetype close = body.indexOf('>', i);
      if (close < 0) notJoinable("an unclosed string");
      out += body.sliced(i, close + 1 - i);
      i = close + 1;
      notNumber();
      continue;
    }
    if (c == '%') {  // a comment, to the line's end
      const qsizetype from = i;
      while (i < n && body[i] != '\n' && body[i] != '\r') ++i;
      out += body.sliced(from, i - from);
      continue;
    }
    if (pdfDelimiter(c) && c != '/') {
      out += c;
      ++i;
      notNumber();
      continue;
    }
    // A name, a number or a keyword.
    const qsizetype from = i++;
    while (i < n && !pdfSpace(body[i]) && !pdfDelimiter(body[i])) ++i;
    const QByteArrayView token = body.sliced(from, i - from);
    // Stream bytes can look like references by chance, and changing them would also upset the
    // stream's stated length, so scanning stops here.
    if (token == QByteArrayView("stream")) {  // the rest is the stream's bytes and "endstream"
      out += body.sliced(from);
      break;
    }
    if (token == QByteArrayView("R") && before.at >= 0 && last.at >= 0) {
      out.truncate(before.at);
      out += QByteArray::number(before.value + shift) + ' ' + QByteArray::number(last.value) + " R";
      notNumber();
      continue;
    }
    // A name such as /12 is no number, and a sign or a decimal point rules a token out as well.
    bool whole = c != '/';
    for (char d : token) whole = whole && d >= '0' && d <= '9';
    const qsizetype at = out.size();
    out += token;
    if (whole) {
      // Keeps the latest two numbers: in "1 2 3 0 R" the R finds 3 and 0.
      before = last;
      last = Num{at, token.toLongLong()};
    } else {
      notNumber();
    }
  }
  return out;
}

}  // namespace

void joinPdfParts(const QList<QByteArray>& parts, QIODevice& out) {
  if (parts.isEmpty()) notJoinable("there are no parts");
  std::vector<PdfPart> read;
  for (const QByteArray& p : parts) read.emplace_back(p);
  const QRegularExpression pagesRef(QStringLiteral("/Pages\\s+(\\d+)\\s+\\d+\\s+R"));
  const QRegularExpression countOf(QStringLiteral("/Count\\s+(\\d+)"));

  // Part k's object n becomes n + shift[k]; the new top of the page tree
  // comes after every part's objects.
  std::vector<int> shift, pageRoot;
  // Starts at 1 because object 0 is reserved. If the first part has objects 1 to 10 and the second
  // 1 to 5, the shifts are 0 and 10, the second part's become 11 to 15, and `top` is 16.
  int objects = 1;
  qint64 pages = 0;
  for (const PdfPart& p : read) {
    shift.push_back(objects - 1);
    objects += p.size() - 1;
    const QRegularExpressionMatch m = pagesRef.match(QString::fromLatin1(p.body(p.root).toByteArray()));
    if (!m.hasMatch()) notJoinable("a catalog without pages");
    pageRoot.push_back(m.captured(1).toInt());
    const QRegularExpressionMatch c = countOf.match(QString::fromLatin1(p.body(pageRoot.back()).toByteArray()));
    if (!c.hasMatch()) notJoinable("a page tree without a count");
    pages += c.captured(1).toLongLong();
  }
  const int top = objects;

  QByteArray file;
  qsizetype total = 0;
  for (const QByteArray& p : parts) total += p.size();
  file.reserve(total + 4096);
  const PdfPart& first = read.front();
  // Whatever precedes the first part's earliest object is its file header, which opens the joined
  // file; the other parts' headers are dropped.
  qsizetype headerEnd = first.data.size();
  for (qsizetype s : first.start)
    if (s >= 0) headerEnd = std::min(headerEnd, s);
  file += first.data.first(headerEnd);
  std::vector<qsizetype> offset(size_t(top + 1), -1);
  for (size_t k = 0; k < read.size(); ++k) {
    const PdfPart& p = read[k];
    for (int n = 1; n < p.size(); ++n) {
      if (!p.inUse(n)) continue;
      QByteArray body = renumbered(p.body(n), shift[k]);
      // Later parts' catalogs are copied too, but the trailer does not name them.
      if (k == 0 && n == p.root) {  // the catalog names the new top of the tree
        const QRegularExpressionMatch m = pagesRef.match(QString::fromLatin1(body));
        body = body.left(m.capturedStart()) + "/Pages " + QByteArray::number(top) + " 0 R" + body.mid(m.capturedEnd());
      } else if (n == pageRoot[k]) {  // each part's tree hangs under it
        const qsizetype open = body.indexOf("<<");
        if (open < 0) notJoinable("a page tree that is not a dictionary");
        body.insert(open + 2, "\n/Parent " + QByteArray::number(top) + " 0 R");
      }
      const int to = n + shift[k];
      // Taken before the object is appended, as the table must point at its first digit.
      offset[size_t(to)] = file.size();
      file += QByteArray::number(to) + " 0 obj" + body + "endobj\n";
    }
  }
  // The new top node lists the parts' page trees in the order of the parts, which sets the page
  // order, and its count is the sum of theirs.
  offset[size_t(top)] = file.size();
  file += QByteArray::number(top) + " 0 obj\n<<\n/Type /Pages\n/Kids [";
  for (size_t k = 0; k < read.size(); ++k) file += ' ' + QByteArray::number(pageRoot[k] + shift[k]) + " 0 R";
  file += " ]\n/Count " + QByteArray::number(pages) + "\n>>\nendobj\n";

  const qsizetype xref = file.size();
  // Each entry must be exactly 20 bytes, hence the space before the line end; readers, PdfPart
  // included, step through the table by that size.
  file += "xref\n0 " + QByteArray::number(top + 1) + "\n0000000000 65535 f \n";
  for (int n = 1; n <= top; ++n) {
    // Numbers a part left unused still need an entry, or every later one would shift by a place.
    if (offset[size_t(n)] < 0) file += "0000000000 65535 f \n";
    else file += QByteArray::number(offset[size_t(n)]).rightJustified(10, '0') + " 00000 n \n";
  }
  // The first part's shift is 0, so its catalog and information numbers hold unchanged here.
  file += "trailer\n<<\n/Size " + QByteArray::number(top + 1) + "\n/Root " + QByteArray::number(first.root) + " 0 R\n";
  if (first.info > 0) file += "/Info " + QByteArray::number(first.info) + " 0 R\n";
  if (!first.id.isEmpty()) file += "/ID " + first.id + "\n";
  file += ">>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  if (out.write(file) != file.size())
    throw AppError(errPathFileAccess, kJoinSource, QStringLiteral("Cannot write the PDF file: %1").arg(out.errorString()));
}

}  // namespace orv::reports
