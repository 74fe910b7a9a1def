#pragma once
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QPrinter;

namespace orv::reports {

class Document;

// The report viewer control: one page at a time with page navigation, zoom,
// print and a group tree that jumps to a group's page.
class ReportView : public QWidget {
  Q_OBJECT
 public:
  explicit ReportView(QWidget* parent = nullptr);
  ~ReportView() override;

  void setDocument(std::shared_ptr<const Document> doc);
  const Document* document() const { return doc_.get(); }

  void setGroupTreeVisible(bool on);
  void setGroupTreeEnabled(bool on);
  bool groupTreeVisible() const;
  QTreeWidget* groupTree() const { return tree_; }

  int pageCount() const;
  int currentPage() const { return page_; }  // 0-based
  void showPage(int index);
  // A zoom the toolbar's list does not offer joins it, so the toolbar
  // always says the zoom shown.
  void setZoom(int percent);
  int zoom() const { return zoom_; }
  // The width the control needs to show a page's width whole at `percent`
  // (the group tree, when shown, beside it).
  int widthFor(int percent) const;
  // The largest zoom, at most `percent`, at which a page's width shows whole
  // in a control `width` pixels wide.
  int zoomToFit(int width, int percent) const;

  // Asks for a printer (through the prompt service) and prints every page;
  // false when the user cancelled.
  bool print();
  // The printer print() starts from and prints on, kept by the caller (the
  // one chosen for reports); nullptr, the default, is a printer set up afresh.
  void setPrinter(QPrinter* printer) { printer_ = printer; }
  // Prints every page on the printer as it is set up.
  void printOn(QPrinter& printer);

 signals:
  void pageChanged(int index);

 private:
  class Canvas;
  void refresh();
  void buildTree();

  std::shared_ptr<const Document> doc_;
  int page_ = 0;
  int zoom_ = 100;
  QSplitter* split_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  Canvas* canvas_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QAction* treeAction_ = nullptr;
  QPrinter* printer_ = nullptr;
};

}  // namespace orv::reports
