/*
 * Shows a laid-out report on screen one page at a time, with a toolbar, an optional group tree and
 * a zoom box, and sends it to a printer. The viewer holds the shared document, the current page
 * counted from 0 and the zoom in percent; the canvas keeps no copy of these and reads them from
 * the viewer whenever it sizes or paints itself. Toolbar buttons and tree clicks go through
 * showPage, and the zoom box through setZoom. Both end in refresh, which brings the page label and
 * the canvas in line with that state.
 */
#include "platform/reports/ReportView.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"

namespace orv::reports {
namespace {
constexpr int kTreeWidth = 200;  // the group tree's share of the splitter as it opens
// The lower zoom limit in percent; setZoom, widthFor and zoomToFit share it, along with an upper
// limit of 800.
constexpr int kZoomLeast = 10;
}  // namespace

class ReportView::Canvas : public QWidget {
 public:
  explicit Canvas(ReportView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("page"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }
  // In millimetres. With no document the blank canvas still gets a size, so widthFor and zoomToFit
  // work before a report is set.
  QSizeF paper() const {
    const Document* d = view_->doc_.get();
    return d ? d->paper : QSizeF(216, 279);
  }
  // The page's size on screen at `percent`.
  QSize pageAt(int percent) const {
    // Pixels per millimetre. At 96 dpi and 100 percent this is about 3.78, so a 216 mm wide page
    // comes to 816.4, cut to 816, plus 1 for the lost fraction: 817 pixels.
    const double k = logicalDpiX() / 25.4 * percent / 100.0;
    return QSize(int(paper().width() * k) + 1, int(paper().height() * k) + 1);
  }
  void resizeToPage() { setFixedSize(pageAt(view_->zoom_)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!view_->doc_) return;
    QPainter p(this);
    // Fonts follow the device, so zoom scales the painter, not the font.
    const double base = logicalDpiX() / 25.4;
    p.scale(view_->zoom_ / 100.0, view_->zoom_ / 100.0);
    drawPage(*view_->doc_, view_->page_, p, base);
  }

 private:
  ReportView* view_;
};

ReportView::ReportView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("rptViewer"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("toolbar"));
  layout->addWidget(bar);

  auto addAction = [&](const QString& name, const QString& text, auto fn) {
    QAction* a = bar->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, fn);
    return a;
  };
  // The handler goes by the tree's own state, not the button's check mark, which a click has
  // already flipped; setGroupTreeVisible then sets both alike.
  treeAction_ = addAction(QStringLiteral("actTree"), tr("Group Tree"), [this] { setGroupTreeVisible(!groupTreeVisible()); });
  treeAction_->setCheckable(true);
  // A printer that fails is reported in the error box; the viewer goes on.
  addAction(QStringLiteral("actPrint"), tr("Print"), [this] {
    forms::RunHandler(QStringLiteral("rptViewer"), QStringLiteral("actPrint_Click"), [this] { print(); });
  });
  bar->addSeparator();
  addAction(QStringLiteral("actFirst"), QStringLiteral("|<"), [this] { showPage(0); });
  // May ask for page -1 on the first page; showPage clamps it.
  addAction(QStringLiteral("actPrevious"), QStringLiteral("<"), [this] { showPage(page_ - 1); });
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("lblPage"));
  pageLabel_->setMinimumWidth(90);
  pageLabel_->setAlignment(Qt::AlignCenter);
  bar->addWidget(pageLabel_);
  addAction(QStringLiteral("actNext"), QStringLiteral(">"), [this] { showPage(page_ + 1); });
  addAction(QStringLiteral("actLast"), QStringLiteral(">|"), [this] { showPage(pageCount() - 1); });
  bar->addSeparator();
  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName(QStringLiteral("cboZoom"));
  for (int z : {25, 50, 75, 100, 125, 150, 200, 300, 400}) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
  zoomBox_->setCurrentIndex(3);
  // The activated signal comes only from the user's choice, so setZoom can set the box's index
  // without being called again.
  connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });
  bar->addWidget(zoomBox_);

  split_ = new QSplitter(this);
  tree_ = new QTreeWidget(split_);
  tree_->setObjectName(QStringLiteral("groupTree"));
  tree_->setHeaderHidden(true);
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    showPage(item->data(0, Qt::UserRole).toInt());
  });
  scroll_ = new QScrollArea(split_);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  canvas_ = new Canvas(this);
  scroll_->setWidget(canvas_);
  split_->addWidget(tree_);
  split_->addWidget(scroll_);
  split_->setStretchFactor(1, 1);
  split_->setSizes({kTreeWidth, 800});
  layout->addWidget(split_, 1);
  // Both calls come last because they use the tree, its action, the page label and the canvas,
  // which must exist by then.
  setGroupTreeVisible(false);
  refresh();
}

ReportView::~ReportView() = default;

// Takes a null document too, which empties the tree and the page label. The page goes back to 0
// before refresh, as the old number may lie past the new document's end; pageChanged is not
// emitted here.
void ReportView::setDocument(std::shared_ptr<const Document> doc) {
  doc_ = std::move(doc);
  page_ = 0;
  buildTree();
  refresh();
}

// Items are made in the order of the document's groups, so a parent must stand before its
// children: its index is looked up among the items already made. Each item carries its page index
// for the click handler.
void ReportView::buildTree() {
  tree_->clear();
  if (!doc_) return;
  std::vector<QTreeWidgetItem*> made;
  made.reserve(doc_->groups.size());
  for (const Document::GroupNode& g : doc_->groups) {
    QTreeWidgetItem* item = g.parent >= 0 ? new QTreeWidgetItem(made[size_t(g.parent)]) : new QTreeWidgetItem(tree_);
    item->setText(0, g.label);
    item->setData(0, Qt::UserRole, g.page);
    made.push_back(item);
  }
}

void ReportView::setGroupTreeVisible(bool on) {
  tree_->setVisible(on);
  treeAction_->setChecked(on);
}
void ReportView::setGroupTreeEnabled(bool on) {
  treeAction_->setEnabled(on);
  tree_->setEnabled(on);
}
// Asks isHidden, since isVisible would also be false while the viewer's own window is not yet
// shown.
bool ReportView::groupTreeVisible() const { return !tree_->isHidden(); }

int ReportView::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

void ReportView::showPage(int index) {
  // Must come before the clamp, whose upper bound would otherwise be -1, below its lower one.
  if (pageCount() == 0) return;
  index = std::clamp(index, 0, pageCount() - 1);
  // Staying on the same page, such as Next on the last one, keeps the scroll position and emits
  // nothing.
  if (index == page_) return refresh();
  page_ = index;
  refresh();
  // Another page is read from its top (the width scrolled stays).
  scroll_->verticalScrollBar()->setValue(0);
  emit pageChanged(page_);
}

void ReportView::setZoom(int percent) {
  zoom_ = std::clamp(percent, kZoomLeast, 800);
  int at = zoomBox_->findData(zoom_);
  // A zoom not in the list is inserted in ascending order and stays there: 110 goes between 100
  // and 125.
  if (at < 0) {
    at = 0;
    while (at < zoomBox_->count() && zoomBox_->itemData(at).toInt() < zoom_) ++at;
    zoomBox_->insertItem(at, QStringLiteral("%1%").arg(zoom_), zoom_);
  }
  zoomBox_->setCurrentIndex(at);
  refresh();
}

int ReportView::widthFor(int percent) const {
  // The scroll area's frame, its vertical bar (a page is taller than the
  // window), and a little slack so that no horizontal bar appears.
  const int around = 2 * scroll_->frameWidth() + scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_) + 4;
  const int tree = tree_->isHidden() ? 0 : kTreeWidth + split_->handleWidth();
  return canvas_->pageAt(std::clamp(percent, kZoomLeast, 800)).width() + around + tree;
}

// Finds the largest zoom, up to `percent`, at which the whole viewer fits in `width` pixels. If
// even the least zoom is too wide, that is still returned.
int ReportView::zoomToFit(int width, int percent) const {
  int z = std::clamp(percent, kZoomLeast, 800);
  const int besides = widthFor(z) - canvas_->pageAt(z).width();
  const int page100 = canvas_->pageAt(100).width();
  // A first estimate, one too high on purpose because of rounding; the loop below steps down to
  // the fit. With a 817 pixel page, 21 pixels besides and a width of 600, it gives 579 * 100 / 817
  // + 1 = 71; that needs 601 pixels, so the result is 70.
  if (page100 > 0) z = std::min(z, (width - besides) * 100 / page100 + 1);
  while (z > kZoomLeast && canvas_->pageAt(z).width() + besides > width) --z;
  return std::max(z, kZoomLeast);
}

void ReportView::refresh() {
  pageLabel_->setText(pageCount() ? tr("%1 of %2").arg(page_ + 1).arg(pageCount()) : QString());
  canvas_->resizeToPage();
  canvas_->update();
}

// False when there is no document or the printer choice is declined; nothing is printed then.
bool ReportView::print() {
  if (!doc_) return false;
  QPrinter fresh(QPrinter::HighResolution);
  QPrinter& printer = printer_ ? *printer_ : fresh;
  printer.setPageLayout(QPageLayout(doc_->pageSize, doc_->orientation, QMarginsF()));
  printer.setFromTo(1, pageCount());
  forms::PromptRecord p;
  p.kind = forms::PromptRecord::Printer;
  p.title = tr("Print");
  if (!forms::prompts().choosePrinter(p, printer)) return false;
  // Both stay 0 unless a page range was chosen; the range's numbers count from 1, unlike page_.
  int from = 0, to = 0;
  if (printer.printRange() == QPrinter::PageRange) {
    from = printer.fromPage();
    to = printer.toPage();
  }
  printDocument(*doc_, printer, from, to);
  return true;
}

// Prints without asking, on the caller's printer as it is set up; does nothing without a document.
void ReportView::printOn(QPrinter& printer) {
  if (doc_) printDocument(*doc_, printer);
}

}  // namespace orv::reports
