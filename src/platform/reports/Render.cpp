#include "platform/reports/Render.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/reports/Layout.h"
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

void drawPageWith(const Document& doc, int index, QPainter& painter, double k, const QList<QFont>& fonts) {
  const Page& page = doc.pages[size_t(index)];
  int currentFont = -1;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const DrawItem& d : page.items) {
    const QRectF r(d.x * k, d.y * k, d.w * k, d.h * k);
    switch (d.kind) {
      case DrawItem::Text:
      case DrawItem::PageText: {
        if (!d.textLen) break;
        if (d.font != currentFont) {
          currentFont = d.font;
          painter.setFont(fonts.value(d.font, fonts.value(0)));
        }
        painter.setPen(Qt::black);
        int flags = d.align;
        if (d.wrap) flags |= Qt::TextWordWrap;
        else flags |= Qt::TextSingleLine;
        painter.drawText(r, flags, doc.shownText(index, d));
        break;
      }
      case DrawItem::Line: {
        painter.setPen(QPen(Qt::black, std::max(d.pen * k, 1.0)));
        painter.drawLine(QPointF(d.x * k, d.y * k), QPointF(d.w * k, d.h * k));
        break;
      }
      case DrawItem::Box: {
        painter.setPen(d.pen > 0 ? QPen(Qt::black, std::max(d.pen * k, 1.0)) : QPen(Qt::NoPen));
        painter.setBrush(d.fill ? QBrush(QColor::fromRgba(d.fill)) : QBrush(Qt::NoBrush));
        painter.drawRect(r);
        painter.setBrush(Qt::NoBrush);
        break;
      }
      case DrawItem::Image: {
        const QImage& img = doc.image(doc.textOf(page, d));
        if (!img.isNull()) {
          const QSizeF s = img.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
          painter.drawImage(QRectF(r.topLeft(), s), img);
        }
        break;
      }
    }
  }
  painter.restore();
}

}  // namespace

void drawPage(const Document& doc, int index, QPainter& painter, double k) {
  if (index < 0 || index >= doc.pageCount()) return;
  drawPageWith(doc, index, painter, k, fontsOf(doc));
}

void renderPdf(const Document& doc, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw AppError(errPathFileAccess, kRenderSource, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
  {
    const RenderBuffersKept kept;
    const QList<QFont> fonts = fontsOf(doc);
    QPdfWriter pdf(&file);
    pdf.setResolution(600);
    pdf.setTitle(doc.title);
    pdf.setCreator(QStringLiteral("Orvanta"));
    setupPage(doc, pdf);
    QPainter painter(&pdf);
    const double k = pdf.resolution() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
      if (i > 0) pdf.newPage();
      drawPageWith(doc, i, painter, k, fonts);
    }
    painter.end();
  }
  if (!file.commit()) throw AppError(errPathFileAccess, kRenderSource, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void printDocument(const Document& doc, QPrinter& printer, int from, int to) {
  printer.setFullPage(true);
  setupPage(doc, printer);
  printer.setDocName(doc.title);
  if (from <= 0) from = 1;
  if (to <= 0 || to > doc.pageCount()) to = doc.pageCount();
  const RenderBuffersKept kept;
  const QList<QFont> fonts = fontsOf(doc);
  QPainter painter;
  if (!painter.begin(&printer)) throw AppError(errPrinter, kRenderSource, QStringLiteral("Printer error"));
  const double k = printer.resolution() / 25.4;
  for (int i = from - 1; i < to; ++i) {
    if (i > from - 1) printer.newPage();
    if (i >= 0 && i < doc.pageCount()) drawPageWith(doc, i, painter, k, fonts);
  }
  painter.end();
}

}  // namespace orv::reports
