#include "platform/reports/Render.h"

#include <QFont>
#include <QBuffer>
#include <QHash>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <QThread>
#include <array>
#include <exception>
#include <thread>
#include <memory>
#include <cmath>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/reports/Layout.h"
#include "platform/reports/PdfJoin.h"
#include "platform/runtime/AppError.h"

namespace orv::reports {
namespace {
const QString kRenderSource = QStringLiteral("Orvanta.Reports");

QFont fontOf(const FontDef& f) {
  QFont font(f.family);
  font.setPointSizeF(f.size);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

void setupPage(const Document& doc, QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(doc.pageSize, doc.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

QList<QFont> fontsOf(const Document& doc) {
  QList<QFont> fonts;
  for (const FontDef& f : doc.fonts) fonts << fontOf(f);
  return fonts;
}

// Qt's PDF engine (printing too) compresses each page through two buffers
// of 10 MB that it allocates and frees again. glibc hands blocks that large
// out as fresh mappings and unmaps them when freed, so every page paid for
// mapping, faulting in and unmapping them: two thirds of a long register's
// PDF time. While a document is drawn, blocks up to 32 MB come from the heap
// and stay there for the next page; afterwards glibc's default thresholds
// return (fixed from then on) and the heap gives back what it kept.
class RenderBuffersKept {
 public:
  RenderBuffersKept() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
  }
  ~RenderBuffersKept() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
#endif
  }
  RenderBuffersKept(const RenderBuffersKept&) = delete;
  RenderBuffersKept& operator=(const RenderBuffersKept&) = delete;
};

// The horizontal scale a one-line text is drawn at in its box. The layout
// measures texts at one resolution and cuts any that do not fit; a device
// that rounds each letter's width to its own dots (a screen most of all)
// can make a text that fitted a little wider than its box. Such a text is
// drawn narrowed to the box instead of losing its last letters. Rounding
// moves each letter by less than a dot: a text wider than that allows was
// never measured to fit, and is cut at the box as drawText cuts it.
double narrowing(double width, double room, qsizetype letters) {
  if (width <= room || room <= 0 || width > room + double(letters)) return 1.0;
  return room / width;
}

// Texts drawn as glyphs placed by the font's own advances and kerning. A
// plain text (Latin-1 letters, digits and signs) maps each character to one
// glyph, so it needs no shaping, and the texts of a page in one font reach
// the device as one run: one text object in a PDF instead of one per text.
// Anything else (other characters, an underlined font, a glyph the font
// lacks, a text wider or taller than its box) goes
// through QPainter::drawText as before. Positions follow drawText's single
// line: the baseline one ascent below the line's top. On a device of 300 dpi or more (PDF, printers) each
// glyph starts on a whole device dot: nobody sees the difference, and the
// PDF's moves from glyph to glyph are whole numbers, a third shorter to
// write and to compress.
class GlyphText {
 public:
  GlyphText(const QList<QFont>& fonts, QPaintDevice* device) : snap_(device->logicalDpiX() >= 300) {
    for (const QFont& f : fonts) faces_.push_back(faceOf(QFont(f, device), device));
  }

  // Draws `text` in its box, or answers false (having drawn nothing) when
  // drawText must draw it. Texts of one font gather until flush().
  bool draw(QPainter& painter, int font, const QRectF& r, int flags, QStringView text) {
    if (font < 0 || size_t(font) >= faces_.size()) font = 0;
    if (faces_.empty() || !faces_[size_t(font)]->usable) return false;
    if (flags & ~(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter |
                  Qt::TextSingleLine))
      return false;
    const Face& face = *faces_[size_t(font)];
    advances_.resize(size_t(text.size()));
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t u = text[i].unicode();
      if (u > 255 || !face.glyph[u]) return false;
      double step = face.advance[u];
      if (i + 1 < text.size() && text[i + 1].unicode() <= 255) step += face.kern[size_t(u) * 256 + text[i + 1].unicode()];
      advances_[size_t(i)] = step;
      width += step;
    }
    double x = r.x(), y = r.y();
    if (flags & Qt::AlignRight) x += r.width() - width;
    else if (flags & Qt::AlignHCenter) x += (r.width() - width) / 2;
    if (flags & Qt::AlignBottom) y += r.height() - face.height;
    else if (flags & Qt::AlignVCenter) y += (r.height() - face.height) / 2;
    if (!r.contains(QRectF(x, y, width, face.height))) return false;
    if (font != font_) flush(painter);
    font_ = font;
    const double baseline = snap_ ? std::round(y + face.ascent) : y + face.ascent;
    for (qsizetype i = 0; i < text.size(); ++i) {
      glyphs_.push_back(face.glyph[text[i].unicode()]);
      positions_.push_back(QPointF(snap_ ? std::round(x) : x, baseline));
      x += advances_[size_t(i)];
    }
    return true;
  }

  // Draws the texts gathered so far.
  void flush(QPainter& painter) {
    if (glyphs_.empty()) return;
    QGlyphRun run;
    run.setRawFont(faces_[size_t(font_)]->raw);
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    painter.drawGlyphRun(QPointF(0, 0), run);
    glyphs_.clear();
    positions_.clear();
  }

 private:
  static bool plainChar(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c != 0xad); }
  struct Face {
    QRawFont raw;
    bool usable = false;
    double ascent = 0, height = 0;
    std::array<quint32, 256> glyph{};
    std::array<double, 256> advance{};
    std::vector<float> kern;  // [first * 256 + second]: the pair's kerning
  };

  // A font's glyphs, advances and kerning pairs on a device, worked out once
  // per font, resolution and thread (reports use a handful of fonts; a long
  // PDF is drawn in parts on threads of its own, each with its own fonts).
  static std::shared_ptr<const Face> faceOf(const QFont& onDevice, QPaintDevice* device) {
    static thread_local QHash<QString, std::shared_ptr<const Face>> known;
    const QString key = onDevice.key() + QStringLiteral("@%1x%2").arg(device->logicalDpiX()).arg(device->logicalDpiY());
    if (auto it = known.constFind(key); it != known.constEnd()) return *it;
    auto face = std::make_shared<Face>();
    face->raw = QRawFont::fromFont(onDevice, QFontDatabase::Latin);
    face->usable = face->raw.isValid() && !onDevice.underline() && !onDevice.strikeOut() && !onDevice.overline();
    if (face->usable) {
      const QFontMetricsF m(onDevice, device);
      face->ascent = m.ascent();
      face->height = m.ascent() + m.descent();
      std::vector<char16_t> chars;
      for (char16_t c = 0; c < 256; ++c) {
        if (!plainChar(c)) continue;
        const QList<quint32> g = face->raw.glyphIndexesForString(QString(QChar(c)));
        if (g.size() != 1 || g[0] == 0) continue;
        face->glyph[c] = g[0];
        face->advance[c] = face->raw.advancesForGlyphIndexes(g).value(0).x();
        chars.push_back(c);
      }
      // Every pair side by side once: the first's kerned advance less its own.
      QList<quint32> pairs;
      pairs.reserve(qsizetype(chars.size() * chars.size() * 2));
      for (const char16_t a : chars)
        for (const char16_t b : chars) pairs << face->glyph[a] << face->glyph[b];
      const QList<QPointF> kerned = face->raw.advancesForGlyphIndexes(pairs, QRawFont::KernedAdvances);
      face->kern.assign(256 * 256, 0.0f);
      qsizetype i = 0;
      for (const char16_t a : chars)
        for (const char16_t b : chars) {
          face->kern[size_t(a) * 256 + b] = float(kerned.value(i).x() - face->advance[a]);
          i += 2;
        }
    }
    known.insert(key, face);
    return face;
  }

  std::vector<std::shared_ptr<const Face>> faces_;
  bool snap_ = false;
  int font_ = -1;
  QList<quint32> glyphs_;
  QList<QPointF> positions_;
  std::vector<double> advances_;
};

// drawText for a text in its box; a one-line text a little too wide for it
// (see narrowing) is drawn narrowed to the box.
void drawLine(QPainter& painter, const QRectF& r, int flags, const QString& text) {
  const double narrow = (flags & Qt::TextSingleLine)
                            ? narrowing(QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text), r.width(),
                                        text.size())
                            : 1.0;
  if (narrow >= 1.0) {
    painter.drawText(r, flags, text);
    return;
  }
  painter.save();
  painter.translate(r.x(), 0);
  painter.scale(narrow, 1);
  painter.drawText(QRectF(0, r.y(), r.width() / narrow, r.height()), flags, text);
  painter.restore();
}

void drawPageWith(const Document& doc, int index, QPainter& painter, double k, const QList<QFont>& fonts,
                  GlyphText& glyphs) {
  const Page& page = doc.pages[size_t(index)];
  int currentFont = -1;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setPen(Qt::black);
  for (const DrawItem& d : page.items) {
    const QRectF r(d.x * k, d.y * k, d.w * k, d.h * k);
    switch (d.kind) {
      case DrawItem::Text:
      case DrawItem::PageText: {
        if (!d.textLen) break;
        int flags = d.align;
        if (d.wrap) flags |= Qt::TextWordWrap;
        else flags |= Qt::TextSingleLine;
        // A plain text is read where the page keeps it; page numbers are
        // filled in first.
        const QString numbered = d.kind == DrawItem::PageText ? doc.shownText(index, d) : QString();
        const QStringView text = d.kind == DrawItem::PageText
                                     ? QStringView(numbered)
                                     : QStringView(page.text).mid(qsizetype(d.textAt), qsizetype(d.textLen));
        if (glyphs.draw(painter, d.font, r, flags, text)) break;
        glyphs.flush(painter);
        if (d.font != currentFont) {
          currentFont = d.font;
          painter.setFont(fonts.value(d.font, fonts.value(0)));
        }
        drawLine(painter, r, flags, text.toString());
        break;
      }
      case DrawItem::Line: {
        glyphs.flush(painter);
        painter.setPen(QPen(Qt::black, std::max(d.pen * k, 1.0)));
        painter.drawLine(QPointF(d.x * k, d.y * k), QPointF(d.w * k, d.h * k));
        painter.setPen(Qt::black);
        break;
      }
      case DrawItem::Box: {
        glyphs.flush(painter);
        painter.setPen(d.pen > 0 ? QPen(Qt::black, std::max(d.pen * k, 1.0)) : QPen(Qt::NoPen));
        painter.setBrush(d.fill ? QBrush(QColor::fromRgba(d.fill)) : QBrush(Qt::NoBrush));
        painter.drawRect(r);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        break;
      }
      case DrawItem::Image: {
        glyphs.flush(painter);
        const QImage& img = doc.image(doc.textOf(page, d));
        if (!img.isNull()) {
          const QSizeF s = img.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
          painter.drawImage(QRectF(r.topLeft(), s), img);
        }
        break;
      }
    }
  }
  glyphs.flush(painter);
  painter.restore();
}

}  // namespace

void drawPage(const Document& doc, int index, QPainter& painter, double k) {
  if (index < 0 || index >= doc.pageCount()) return;
  const QList<QFont> fonts = fontsOf(doc);
  GlyphText glyphs(fonts, painter.device());
  drawPageWith(doc, index, painter, k, fonts, glyphs);
}

namespace {
// A long PDF is drawn in parts at once, a part a processor (four at most),
// each part at least this many pages; the parts are then joined.
constexpr int kPagesAPart = 150;

int pdfPartsFor(int pages) { return std::clamp(pages / kPagesAPart, 1, std::clamp(QThread::idealThreadCount(), 1, 4)); }

// Draws pages [from, to) as a PDF file written to `device`.
void writePdfPages(const Document& doc, QIODevice& device, int from, int to) {
  const QList<QFont> fonts = fontsOf(doc);
  QPdfWriter pdf(&device);
  pdf.setResolution(600);
  pdf.setTitle(doc.title);
  pdf.setCreator(QStringLiteral("Orvanta"));
  setupPage(doc, pdf);
  QPainter painter(&pdf);
  GlyphText glyphs(fonts, &pdf);
  const double k = pdf.resolution() / 25.4;
  for (int i = from; i < to; ++i) {
    if (i > from) pdf.newPage();
    drawPageWith(doc, i, painter, k, fonts, glyphs);
  }
  painter.end();
}

// Writes pages [from, to) to a PDF file (replaced only once it is complete),
// in `parts` drawn at once (0: as many as pdfPartsFor gives).
void writePdfFile(const Document& doc, const QString& path, int from, int to, int parts) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw AppError(errPathFileAccess, kRenderSource, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
  if (parts <= 0) parts = pdfPartsFor(to - from);
  parts = std::clamp(parts, 1, std::max(to - from, 1));
  {
    const RenderBuffersKept kept;
    if (parts == 1) {
      writePdfPages(doc, file, from, to);
    } else {
      // The parts share the document: its images are loaded here first, so
      // that the threads only read them.
      for (const Page& p : doc.pages)
        for (const DrawItem& d : p.items)
          if (d.kind == DrawItem::Image) doc.image(doc.textOf(p, d));
      QList<QByteArray> drawn(parts);
      std::vector<std::exception_ptr> failed(static_cast<size_t>(parts));
      const auto drawPart = [&](int part) {
        try {
          QBuffer buffer(&drawn[part]);
          buffer.open(QIODevice::WriteOnly);
          writePdfPages(doc, buffer, from + int(qint64(to - from) * part / parts), from + int(qint64(to - from) * (part + 1) / parts));
        } catch (...) {
          failed[size_t(part)] = std::current_exception();
        }
      };
      std::vector<std::thread> others;
      for (int part = 1; part < parts; ++part) others.emplace_back(drawPart, part);
      drawPart(0);
      for (std::thread& t : others) t.join();
      for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
      // Joined in memory first: should a part ever not be joinable (another
      // writer's output), the file is drawn in one part instead.
      QByteArray joined;
      QBuffer joinedBuffer(&joined);
      joinedBuffer.open(QIODevice::WriteOnly);
      bool joinedWhole = true;
      try {
        joinPdfParts(drawn, joinedBuffer);
      } catch (const AppError&) {
        joinedWhole = false;
      }
      drawn.clear();
      if (joinedWhole) {
        if (file.write(joined) != joined.size())
          throw AppError(errPathFileAccess, kRenderSource, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
      } else {
        writePdfPages(doc, file, from, to);
      }
    }
  }
  if (!file.commit()) throw AppError(errPathFileAccess, kRenderSource, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
}  // namespace

void renderPdf(const Document& doc, const QString& path, int parts) { writePdfFile(doc, path, 0, doc.pageCount(), parts); }

void printDocument(const Document& doc, QPrinter& printer, int from, int to) {
  printer.setFullPage(true);
  setupPage(doc, printer);
  printer.setDocName(doc.title);
  if (from <= 0) from = 1;
  if (to <= 0 || to > doc.pageCount()) to = doc.pageCount();
  // A long document printed to a PDF file, with nothing asked of the file
  // that only the printer's own writer does, is drawn in parts as renderPdf
  // draws it.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && printer.copyCount() == 1 &&
      printer.colorMode() == QPrinter::Color && printer.pageOrder() == QPrinter::FirstPageFirst &&
      printer.pdfVersion() == QPagedPaintDevice::PdfVersion_1_4 && pdfPartsFor(to - from + 1) > 1) {
    writePdfFile(doc, printer.outputFileName(), from - 1, to, 0);
    return;
  }
  const RenderBuffersKept kept;
  const QList<QFont> fonts = fontsOf(doc);
  QPainter painter;
  if (!painter.begin(&printer)) throw AppError(errPrinter, kRenderSource, QStringLiteral("Printer error"));
  GlyphText glyphs(fonts, &printer);
  const double k = printer.resolution() / 25.4;
  for (int i = from - 1; i < to; ++i) {
    if (i > from - 1) printer.newPage();
    if (i >= 0 && i < doc.pageCount()) drawPageWith(doc, i, painter, k, fonts, glyphs);
  }
  painter.end();
}

}  // namespace orv::reports
