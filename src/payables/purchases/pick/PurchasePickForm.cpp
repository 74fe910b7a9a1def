/*
 * Shows the purchase documents waiting for a voucher and hands the picked ones to a new supplier
 * voucher. It is the shared base of such windows: the supplier row, the loading of the list, the
 * reaction to a tick and the posting itself are reached through calls such as buildSupplierRow,
 * LoadList and LoadSelectedItem. A load ends in fillList, which keeps the row objects in
 * PendingDocuments and writes a line for each; the hidden key column leads from a line back to its
 * object. Posting gathers rows with pickedRows and passes them to handOver, which then reloads the
 * list. The filling_ flag silences the tick handler while code changes lines.
 */
#include "payables/purchases/pick/PurchasePickForm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/forms/Controls.h"
#include "ui/modReports.h"

namespace orv::purchases {

namespace {

// A line whose date and amount columns sort by value.
class PurchasePickLine : public QTreeWidgetItem {
 public:
  // The typed value under Qt::UserRole is compared when both lines have one; otherwise the shown
  // text is, without regard to case. Dates thus sort 12/31/2023 before 01/05/2024, which their
  // texts would reverse, and a line with no date, having an empty text, comes before the dated
  // ones in ascending order.
  bool operator<(const QTreeWidgetItem& other) const override {
    const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(col, Qt::UserRole);
    const QVariant b = other.data(col, Qt::UserRole);
    if (a.isValid() && b.isValid()) {
      if (a.metaType().id() == QMetaType::QDate) return a.toDate() < b.toDate();
      return a.toLongLong() < b.toLongLong();
    }
    return text(col).compare(other.text(col), Qt::CaseInsensitive) < 0;
  }
};

// The row marks: 1 regular, 2 emergency, 3 free goods, 4 donation; drawn
// once, shared by every line (a list of thousands of lines would otherwise
// paint a pixmap a line).
QIcon purchasePickIcon(int kind) {
  // Built on the first call and kept from then on. Pixmaps need the running GUI application, so
  // nothing may call this from a static initialiser.
  static const QList<QIcon> icons = [] {
    const QColor colours[] = {QColor(0x60, 0x60, 0x60), QColor(0xd0, 0x20, 0x20), QColor(0x20, 0x90, 0x30),
                              QColor(0x20, 0x50, 0xc0)};
    QList<QIcon> out;
    for (const QColor& colour : colours) {
      QPixmap p(12, 12);
      p.fill(Qt::transparent);
      QPainter painter(&p);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(1, 1, 10, 10);
      painter.end();
      out << QIcon(p);
    }
    return out;
  }();
  // Kinds count from 1 and the list from 0. A kind out of range is clamped: 0 gives the regular
  // mark, 9 the donation mark.
  return icons[qBound(1, kind, 4) - 1];
}

// The tests run in order, so if the settings gave two types the same code, the earlier one would
// win. A type matching none of the three counts as regular.
int purchasePickKind(const QString& puID) {
  const app::clsParameters& p = app::Parameters();
  if (puID == p.EmergencyPurchaseType()) return 2;
  if (puID == p.FreeGoodsPurchaseType()) return 3;
  if (puID == p.DonationPurchaseType()) return 4;
  return 1;
}

}  // namespace

PurchasePickForm::PurchasePickForm(QString name, QString title, bool supplierIDColumn)
    : Form(std::move(name)), title_(std::move(title)), supplierIDColumn_(supplierIDColumn) {}

void PurchasePickForm::buildControls(QWidget* w) {
  filling_ = false;
  descending_ = false;
  w->setWindowTitle(QStringLiteral("Purchase Recording"));
  w->resize(960, 540);
  auto* top = new QVBoxLayout(w);
  auto* title = forms::NewControl<QLabel>(w, "lblTitle");
  title->setText(title_);
  QFont f = title->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  title->setFont(f);
  top->addWidget(title);

  auto* supplier = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Supplier :"), w);
  supplier->addWidget(label);
  buildSupplierRow(w, supplier);
  top->addLayout(supplier);

  auto* body = new QHBoxLayout;
  auto* frame = forms::NewControl<QGroupBox>(w, "fraList");
  frame->setTitle(QStringLiteral("List of Entries for Posting"));
  auto* frameLayout = new QVBoxLayout(frame);
  lvwHeader_ = forms::NewControl<QTreeWidget>(frame, "lvwHeader");
  lvwHeader_->setRootIsDecorated(false);
  lvwHeader_->setSelectionMode(QAbstractItemView::SingleSelection);
  QStringList headings{QStringLiteral("RR #"),     QStringLiteral("Key"),         QStringLiteral("Location"),
                       QStringLiteral("Supplier"), QStringLiteral("Doc. #"),      QStringLiteral("Trans. Date"),
                       QStringLiteral("Total Cost"), QStringLiteral("Source")};
  // The ninth column exists only on request; fillList writes it under the same condition. The
  // order of the headings must match the col constants.
  if (supplierIDColumn_) headings << QStringLiteral("SupplierID");
  lvwHeader_->setHeaderLabels(headings);
  // The key stays in the list though hidden, because rowOf reads it to find the document behind a
  // line.
  lvwHeader_->setColumnHidden(colKey, true);
  lvwHeader_->setColumnHidden(colSource, true);
  if (supplierIDColumn_) lvwHeader_->setColumnHidden(colSupplierID, true);
  // The tree's own sorting is not switched on, so the header must be made clickable for
  // sectionClicked to reach lvwHeader_ColumnClick.
  lvwHeader_->header()->setSectionsClickable(true);
  lvwHeader_->setContextMenuPolicy(Qt::CustomContextMenu);
  frameLayout->addWidget(lvwHeader_);
  auto* legend = new QHBoxLayout;
  // The legend starts at kind 2 because the regular mark is not explained; the three texts must
  // stay in the order of kinds 2, 3 and 4.
  int kind = 2;
  for (const char* text : {"Emergency Purchase", "Free Goods", "Donations"}) {
    auto* mark = new QLabel(frame);
    mark->setPixmap(purchasePickIcon(kind++).pixmap(12, 12));
    legend->addWidget(mark);
    legend->addWidget(new QLabel(QString::fromLatin1(text), frame));
  }
  legend->addStretch();
  frameLayout->addLayout(legend);
  body->addWidget(frame, 1);

  auto* options = forms::NewControl<QGroupBox>(w, "fraOptions");
  options->setTitle(QStringLiteral("Options"));
  auto* buttons = new QVBoxLayout(options);
  auto* cmdPrint = forms::NewButton(options, "cmdPrint", QStringLiteral("&Print"));
  cmdPost_ = forms::NewButton(options, "cmdPost", QStringLiteral("&Post"));
  auto* cmdRefresh = forms::NewButton(options, "cmdRefresh", QStringLiteral("&Refresh"));
  auto* cmdExit = forms::NewButton(options, "cmdExit", QStringLiteral("E&xit"));
  for (QPushButton* b : {cmdPrint, cmdPost_, cmdRefresh, cmdExit}) {
    // In a dialog, Enter would otherwise press an auto-default button, and one of these posts.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  body->addWidget(options);
  top->addLayout(body, 1);

  auto* menu = new QMenu(w);
  menu->setObjectName(QStringLiteral("mnuPopUp"));
  mnuPost_ = menu->addAction(QStringLiteral("Post"));
  mnuPost_->setObjectName(QStringLiteral("mnuPost"));
  QAction* mnuRefresh = menu->addAction(QStringLiteral("Refresh"));
  mnuRefresh->setObjectName(QStringLiteral("mnuRefresh"));

  on(cmdPrint, &QPushButton::clicked, QStringLiteral("cmdPrint_Click"), [this] { cmdPrint_Click(); });
  on(cmdPost_, &QPushButton::clicked, QStringLiteral("cmdPost_Click"), [this] { LoadSelectedItem(); });
  on(mnuPost_, &QAction::triggered, QStringLiteral("mnuPost_Click"), [this] { LoadSelectedItem(); });
  // The supplier text is read at the click, so a refresh follows what the box holds then.
  on(cmdRefresh, &QPushButton::clicked, QStringLiteral("cmdRefresh_Click"), [this] { LoadList(supplierBoxText()); });
  on(mnuRefresh, &QAction::triggered, QStringLiteral("mnuRefresh_Click"), [this] { LoadList(supplierBoxText()); });
  on(cmdExit, &QPushButton::clicked, QStringLiteral("cmdExit_Click"), [this] { Unload(); });
  QObject::connect(lvwHeader_->header(), &QHeaderView::sectionClicked, w, [this](int column) {
    forms::RunHandler(name(), QStringLiteral("lvwHeader_ColumnClick"), [&] { lvwHeader_ColumnClick(column); });
  });
  // A scroll area reports this position in its viewport's coordinates, so the viewport, not the
  // tree, maps it to the screen.
  QObject::connect(lvwHeader_, &QWidget::customContextMenuRequested, menu,
                   [this, menu](const QPoint& at) { menu->popup(lvwHeader_->viewport()->mapToGlobal(at)); });
  // itemChanged fires for any change of a line's data, not only for ticks. Only changes in the RR
  // column, where the tick box is, and not made by code under filling_ are passed on.
  QObject::connect(lvwHeader_, &QTreeWidget::itemChanged, w, [this](QTreeWidgetItem* item, int column) {
    if (filling_ || column != colRR) return;
    forms::RunHandler(name(), QStringLiteral("lvwHeader_ItemCheck"), [&] { lvwHeader_ItemCheck(item); });
  });
}

void PurchasePickForm::Form_Load() {
  // The button and the menu entry both run LoadSelectedItem, so they are enabled or disabled
  // together.
  const bool ready = hasNewSupplierVoucher();
  cmdPost_->setEnabled(ready);
  mnuPost_->setEnabled(ready);
}

// The rows must not be null, as they are read without a check. PendingDocuments is replaced
// together with the lines, since every key in the list has to be found in it.
void PurchasePickForm::fillList(const std::shared_ptr<clsRRs>& rows, const QString& source) {
  PendingDocuments = rows;
  const bool ticks = app::Parameters().EnableMultipleRrInVoucher();
  filling_ = true;
  lvwHeader_->clear();
  for (const auto& r : rows->NewEnum()) {
    auto* line = new PurchasePickLine;
    line->setText(colRR, r->RRNumber);
    line->setText(colKey, r->Key);
    line->setText(colLocation, r->Location);
    line->setText(colSupplier, r->SupplierName);
    line->setText(colDocNum, r->DocNum);
    line->setText(colTransDate, r->TransDate.isValid() ? r->TransDate.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    // The date itself is stored for sorting only when valid; without it the line falls back to
    // comparing texts.
    if (r->TransDate.isValid()) line->setData(colTransDate, Qt::UserRole, r->TransDate);
    line->setText(colTotal, r->Total_Cost.format(QStringLiteral("#,##0.00")));
    line->setData(colTotal, Qt::UserRole, r->Total_Cost.raw());
    line->setTextAlignment(colTotal, Qt::AlignRight | Qt::AlignVCenter);
    line->setText(colSource, source);
    if (supplierIDColumn_) line->setText(colSupplierID, r->SupplierID);
    const int kind = purchasePickKind(r->PU_ID);
    line->setIcon(colRR, purchasePickIcon(kind));
    // The kind goes one role above Qt::UserRole, because a value in Qt::UserRole itself would make
    // the RR column sort by kind and not by number.
    line->setData(colRR, Qt::UserRole + 1, kind);
    if (ticks) {
      line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
      line->setCheckState(colRR, Qt::Unchecked);
    } else {
      // New tree items carry the checkable flag by default, and tickedLines relies on its absence
      // here.
      line->setFlags(line->flags() & ~Qt::ItemIsUserCheckable);
    }
    lvwHeader_->addTopLevelItem(line);
  }
  descending_ = false;
  lvwHeader_->sortItems(colRR, Qt::AscendingOrder);
  // A current line is set at once, so that without ticks pickedRows has a document to answer
  // before the user has clicked any line.
  if (lvwHeader_->topLevelItemCount() > 0) lvwHeader_->setCurrentItem(lvwHeader_->topLevelItem(0));
  filling_ = false;
}

// One direction flag serves all columns. fillList leaves it ascending, so the first click after a
// load sorts descending on whichever column, and the next click ascending, even on another column.
void PurchasePickForm::lvwHeader_ColumnClick(int column) {
  descending_ = !descending_;
  lvwHeader_->sortItems(column, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QList<QTreeWidgetItem*> PurchasePickForm::tickedLines() const {
  QList<QTreeWidgetItem*> out;
  for (int i = 0; i < lvwHeader_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* line = lvwHeader_->topLevelItem(i);
    if ((line->flags() & Qt::ItemIsUserCheckable) && line->checkState(colRR) == Qt::Checked) out << line;
  }
  return out;
}

std::shared_ptr<clsRR> PurchasePickForm::rowOf(const QTreeWidgetItem* line) const {
  return PendingDocuments->Item(line->text(colKey));
}

// With ticks the rows come in the order shown, which depends on the current sort; without them the
// answer is the current line alone. Before the first fill, or with nothing picked, it is empty.
PickedDocuments PurchasePickForm::pickedRows(bool ticks) const {
  PickedDocuments out;
  if (!PendingDocuments) return out;
  if (ticks) {
    for (QTreeWidgetItem* line : tickedLines()) out << rowOf(line);
  } else if (QTreeWidgetItem* line = lvwHeader_->currentItem()) {
    out << rowOf(line);
  }
  return out;
}

// The flag is raised around the change so that taking a tick off in code does not run
// lvwHeader_ItemCheck as if the user had done it.
void PurchasePickForm::untick(QTreeWidgetItem* line) {
  filling_ = true;
  line->setCheckState(colRR, Qt::Unchecked);
  filling_ = false;
}

// The reload comes after the voucher call and replaces every line, so tree items held from before
// must not be used once this returns. An empty pick opens nothing and leaves the list as it is.
void PurchasePickForm::handOver(const PickedDocuments& rows, const QString& source) {
  if (rows.isEmpty()) return;
  newSupplierVoucher(rows, source, window());
  LoadList(supplierBoxText());
}

void PurchasePickForm::cmdPrint_Click() {
  // The second report parameter is passed empty and the supplier box is not read, so the choice
  // made in the window does not narrow the report.
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ReportUnprocessedInvoices.rpt")), {app::Company, QString()});
  ui::ShowReportViewer(true, QString(), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::purchases
