#pragma once
#include <QString>

class QPainter;
class QPrinter;

namespace orv::reports {

class Document;

// Draws page `index` (0-based) with the painter; `dotsPerMm` maps the
// report's millimetres to the painter's device. Fonts follow the device's
// own resolution, so they come out at their point size on any device.
void drawPage(const Document& doc, int index, QPainter& painter, double dotsPerMm);

// Writes every page to a PDF file (replaced only once it is complete). A
// long document is drawn in `parts` at once on threads of their own (0: one
// part a processor for a long one, one part for a short one) and joined.
void renderPdf(const Document& doc, const QString& path, int parts = 0);

// Prints pages from..to (1-based, inclusive; 0 for all) on the printer.
void printDocument(const Document& doc, QPrinter& printer, int from = 0, int to = 0);

}  // namespace orv::reports
