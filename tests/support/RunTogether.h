#pragma once
// Texts of a laid-out report page that print against each other (header
// only).
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/reports/Layout.h"

namespace orv::test {

// Texts of a page printed against each other: two texts on one printed
// line with no gap between their glyphs (their extents by the font and the
// alignment), where a letter or digit of one meets a letter or digit of the
// other, as "7" and "lines" read "7lines" on the paper. Each as "7|lines".
// `gap`: the least room, in millimetres, that keeps two texts apart.
inline QStringList runTogether(const reports::Document& doc, int page, float gap = 0.5f) {
  QImage points(1, 1, QImage::Format_RGB32);  // 72 dots an inch: advances in points
  points.setDotsPerMeterX(int(72 / 0.0254));
  points.setDotsPerMeterY(int(72 / 0.0254));
  struct Drawn {
    float y, start, end;
    QString text;
  };
  std::vector<Drawn> drawn;
  for (const reports::DrawItem& d : doc.pages[size_t(page)].items) {
    if ((d.kind != reports::DrawItem::Text && d.kind != reports::DrawItem::PageText) || !d.textLen) continue;
    const QString text = doc.shownText(page, d);
    const reports::FontDef def = doc.fonts.value(d.font);
    QFont font(def.family);
    font.setPointSizeF(def.size);
    font.setBold(def.bold);
    font.setItalic(def.italic);
    const float width = float(QFontMetricsF(font, &points).horizontalAdvance(text) * 25.4 / 72);
    float start = d.x;
    if (d.align & Qt::AlignRight) start = d.x + d.w - width;
    else if (d.align & Qt::AlignHCenter) start = d.x + (d.w - width) / 2;
    drawn.push_back({d.y, start, start + width, text});
  }
  std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
    if (std::abs(a.y - b.y) > 0.5f) return a.y < b.y;
    return a.start < b.start;
  });
  QStringList out;
  for (size_t i = 1; i < drawn.size(); ++i) {
    const Drawn &a = drawn[i - 1], &b = drawn[i];
    if (std::abs(a.y - b.y) > 0.5f || b.start - a.end >= gap) continue;
    const QString left = a.text.trimmed(), right = b.text.trimmed();
    if (!left.isEmpty() && !right.isEmpty() && left.back().isLetterOrNumber() && right.front().isLetterOrNumber())
      out << left + u'|' + right;
  }
  return out;
}

}  // namespace orv::test
