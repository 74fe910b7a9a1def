/*
 * Shows the pending returns to suppliers in a grid and opens the supplier credit memo for the
 * current one. LoadHeader does the whole refill: it builds the query from the search text, colours
 * the rows by purchase type and enables posting only when there are rows. Loading the form,
 * typing, the buttons and the return from the credit memo all go through it. The chosen record
 * number reaches the memo through setReturnToCredit, which is set just before the form is opened
 * and emptied after.
 */
#include "payables/purchases/pick/frmRSHeader.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/purchases/PurchaseHooks.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/runtime/DateText.h"
#include "ui/FormOpeners.h"

namespace orv::purchases {

namespace {

// The columns of the list; hidden ones have no width.
enum ReturnsCol { rcRecord, rcLocation, rcSupplier, rcDoc, rcDate, rcTotal, rcSupplierID, rcPO, rcRemarks, rcPORecord,
                  // rcCount stays last: as the number of columns it sizes the grid, the widths and
                  // the loops that fill and colour a row.
                  rcPurchaseType, rcCount };

// Reads the setting as a decimal number and cuts off the fraction, so " 3 " gives 3 and "2.0"
// gives 2. Text that is no number, or an empty setting, gives the fallback.
int purchaseTypeCode(const QString& setting, int fallback) {
  bool ok = false;
  const int n = int(setting.trimmed().toDouble(&ok));
  return ok ? n : fallback;
}

}  // namespace

frmRSHeader::frmRSHeader() : Form(QStringLiteral("frmRSHeader")) {}

void frmRSHeader::buildControls(QWidget* w) {
  // Forgets the pointers to the controls of an earlier window before new ones are made.
  ui_ = {};
  w->resize(980, 520);
  auto* outer = new QVBoxLayout(w);
  auto* search = new QGroupBox(w);
  auto* searchRow = new QHBoxLayout(search);
  searchRow->addWidget(new QLabel(QStringLiteral("Supplier Name / &Invoice"), search));
  ui_.txtSearch = forms::NewControl<QLineEdit>(search, "txtSearch");
  searchRow->addWidget(ui_.txtSearch, 1);
  ui_.cmdSearch = forms::NewButton(search, "cmdSearch", QStringLiteral("&Search"));
  searchRow->addWidget(ui_.cmdSearch);
  outer->addWidget(search);

  auto* listFrame = new QGroupBox(QStringLiteral("List of Entries for Posting"), w);
  auto* listLayout = new QVBoxLayout(listFrame);
  ui_.grdReturns = forms::NewControl<QTableWidget>(listFrame, "grdReturns");
  ui_.grdReturns->setColumnCount(rcCount);
  ui_.grdReturns->setHorizontalHeaderLabels({QStringLiteral("RecordNumber"), QStringLiteral("Location"),
                                             QStringLiteral("SupplierName"), QStringLiteral("Doc. #"),
                                             QStringLiteral("Trans. Date"), QStringLiteral("Total Cost"),
                                             QStringLiteral("SupplierID"), QStringLiteral("PO/Inv#"),
                                             QStringLiteral("Remarks"), QStringLiteral("PORecordNumber"),
                                             QStringLiteral("PU_ID")});
  ui_.grdReturns->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui_.grdReturns->setSelectionMode(QAbstractItemView::SingleSelection);
  ui_.grdReturns->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.grdReturns->verticalHeader()->hide();
  // In the order of ReturnsCol, where 0 hides the column. Hidden cells are still filled, and
  // cmdPost_Click takes the record number from one of them.
  const int widths[rcCount] = {0, 166, 166, 73, 100, 73, 0, 100, 333, 0, 0};  // twips / 15
  for (int c = 0; c < rcCount; ++c) {
    ui_.grdReturns->setColumnWidth(c, widths[c]);
    ui_.grdReturns->setColumnHidden(c, widths[c] == 0);
  }
  listLayout->addWidget(ui_.grdReturns);
  outer->addWidget(listFrame, 1);

  auto* options = new QGroupBox(QStringLiteral("Options"), w);
  auto* buttons = new QHBoxLayout(options);
  ui_.cmdPost = forms::NewButton(options, "cmdPost", QStringLiteral("&Post"));
  ui_.cmdRefresh = forms::NewButton(options, "cmdRefresh", QStringLiteral("&Refresh"));
  ui_.cmdExit = forms::NewButton(options, "cmdExit", QStringLiteral("E&xit"));
  buttons->addStretch();
  for (QPushButton* b : {ui_.cmdPost, ui_.cmdRefresh, ui_.cmdExit}) buttons->addWidget(b);
  outer->addWidget(options);

  forms::EnterMovesOn(ui_.txtSearch);
  // Each change of the text runs the query again. The search button does so only when there is
  // text, and "&Refresh" in either case.
  on(ui_.txtSearch, &QLineEdit::textChanged, QStringLiteral("txtSearch_Change"), [this] { LoadHeader(); });
  on(ui_.cmdSearch, &QPushButton::clicked, QStringLiteral("cmdSearch_Click"), [this] {
    if (!ui_.txtSearch->text().isEmpty()) LoadHeader();
  });
  on(ui_.cmdRefresh, &QPushButton::clicked, QStringLiteral("cmdRefresh_Click"), [this] { LoadHeader(); });
  on(ui_.cmdPost, &QPushButton::clicked, QStringLiteral("cmdPost_Click"), [this] { cmdPost_Click(); });
  on(ui_.grdReturns, &QTableWidget::cellDoubleClicked, QStringLiteral("grdReturns_DblClick"),
     [this] { cmdPost_Click(); });
  on(ui_.cmdExit, &QPushButton::clicked, QStringLiteral("cmdExit_Click"), [this] { Unload(); });
}

void frmRSHeader::Form_Load() {
  window()->setWindowTitle(QStringLiteral("Purchase Recording"));
  window()->move(2, 2);
  LoadHeader();
}

// The pending returns with lines, whose supplier's name begins with the
// text or whose number ends with it (leading blanks dropped), by location,
// supplier and number.
void frmRSHeader::LoadHeader() {
  forms::Hourglass busy;
  db::Connection& c = app::DBConnection();
  // Only blanks in front are dropped; those at the end stay part of what is searched for.
  const QString text = QString(ui_.txtSearch->text()).remove(QRegularExpression(QStringLiteral("^\\s+")));
  // COALESCE makes a voucher of NULL and an empty one count alike as not vouchered.
  QString where = QStringLiteral("H.SummaryCode = 'RS' AND H.Status = 'P' AND COALESCE(H.Voucher, '') = ''");
  db::Params params;
  if (!text.isEmpty()) {
    where += QStringLiteral(" AND (%1 OR %2)")
                 .arg(c.dialect().startsWith(QStringLiteral("S.SupplierName")),
                      c.dialect().likeInsensitive(QStringLiteral("H.TransNum")));
    // The values stand in the order of the two conditions above: the name's pattern, then the
    // number's. Typing 045 gives "%045" for the number, so RS-10045 is found and RS-04510 is not.
    // The typed text travels as parameters and never becomes part of the SQL.
    params = db::Params{db::Dialect::startsWithPattern(text), QStringLiteral("%") + db::Dialect::escapeLike(text)};
  }
  // The fill loop reads the fields by position, so the selected columns must keep the order of
  // ReturnsCol: a field added here needs its place in the enum, the header labels and the widths.
  const auto rs = c.OpenRecordset(
      // The lines are summed for the pending returns only, not for every
      // return ever made.
      QStringLiteral("SELECT H.RecordNumber, L.Location, S.SupplierName, H.TransNum, H.TransDate, "
                     "(SELECT SUM(D.TotalNetCost) FROM INVENTORY.tbInvRRDetails D "
                     "WHERE D.RecordNumber = H.RecordNumber) AS RRTotal, "
                     "H.SupplierID, H.PONumber, H.Remarks, H.PORecordNumber, H.PU_ID "
                     "FROM INVENTORY.tbInvRRHeader H "
                     "JOIN INVENTORY.tbInvLocation L ON L.LocationID = H.LocationID "
                     "JOIN INVENTORY.tbInvSupplier S ON S.SupplierID = H.SupplierID "
                     "WHERE %1 AND EXISTS (SELECT 1 FROM INVENTORY.tbInvRRDetails D "
                     "WHERE D.RecordNumber = H.RecordNumber) "
                     "ORDER BY L.Location, S.SupplierName, H.TransNum, H.RecordNumber")
          .arg(where),
      params);
  const auto& p = app::Parameters();
  // The numbers 2, 3 and 4 apply only where a setting cannot be read as a number.
  const int emergency = purchaseTypeCode(p.EmergencyPurchaseType(), 2);
  const int freeGoods = purchaseTypeCode(p.FreeGoodsPurchaseType(), 3);
  const int donation = purchaseTypeCode(p.DonationPurchaseType(), 4);
  QTableWidget* g = ui_.grdReturns;
  // Painting is held back while the rows are replaced, and must be switched on again at the end or
  // the grid would stay frozen.
  g->setUpdatesEnabled(false);
  g->setRowCount(0);
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    const int row = g->rowCount();
    g->insertRow(row);
    for (int col = 0; col < rcCount; ++col) {
      QString shown = r.Text(col).trimmed();
      // The date and the total are formatted from their typed values; a missing date keeps the
      // field's plain text.
      if (col == rcDate && !r.IsNull(col)) shown = dates::shownDate(r.Date(col));
      if (col == rcTotal) shown = app::FormatAmount(r.Money(col));
      auto* item = new QTableWidgetItem(shown);
      if (col == rcTotal) item->setTextAlignment(Qt::AlignCenter);
      g->setItem(row, col, item);
    }
    const int type = int(r.Int(rcPurchaseType));
    QColor colour;
    // The first match wins: if two settings hold the same code, the earlier colour in this chain
    // is used.
    if (type == emergency) colour = QColor(255, 192, 192);
    else if (type == freeGoods) colour = QColor(192, 255, 192);
    else if (type == donation) colour = QColor(192, 192, 255);
    // A QColor built without arguments is invalid, so rows of other types keep the normal
    // background. Colouring starts at 1 because column 0 is hidden.
    if (colour.isValid())
      for (int col = 1; col < rcCount; ++col) g->item(row, col)->setBackground(colour);
  }
  const bool any = g->rowCount() > 0;
  // The disabled grid is also what cmdPost_Click tests before it posts.
  g->setEnabled(any);
  ui_.cmdPost->setEnabled(any);
  // The first row becomes current, so "&Post" has a return to work on at once; the cell is in
  // rcLocation because the column before it is hidden.
  if (any) g->setCurrentCell(0, rcLocation);
  g->setUpdatesEnabled(true);
}

// Serves both the button and the double click, so it checks for itself that there is a current
// row.
void frmRSHeader::cmdPost_Click() {
  QTableWidget* g = ui_.grdReturns;
  if (!g->isEnabled() || g->currentRow() < 0) return;
  setReturnToCredit(g->item(g->currentRow(), rcRecord)->text());
  ui::openForm(QStringLiteral("frmCreditMemoEntrySupplier"), window());
  // Emptied so that a credit memo opened later from elsewhere does not find this return's number.
  // The reload then drops the return if it has a voucher by now or is no longer pending.
  setReturnToCredit(QString());
  LoadHeader();
}

}  // namespace orv::purchases
