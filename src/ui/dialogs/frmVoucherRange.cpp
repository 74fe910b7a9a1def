#include "ui/dialogs/frmVoucherRange.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Text.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/modReports.h"

namespace orv::ui::dialogs {

QString LastCreditMemo() {
  const db::Recordset rs = db::DBConnection().OpenRecordset(QStringLiteral("SELECT CreditMemo FROM SYS"));
  if (rs.Eof()) return QString();
  const qint64 last = (rs.IsNull(0) ? 1 : rs.Int(0)) - 1;
  return QStringLiteral("CM") + (last < 0 ? QStringLiteral("-") : QString()) +
         QStringLiteral("%1").arg(qAbs(last), 6, 10, QLatin1Char('0'));
}

void frmVoucherRange::buildControls(QWidget* w) {
  ui_ = {};
  auto* layout = new QVBoxLayout(w);
  AddRangeBoxes(w, layout, ui_.txtAPV0, ui_.txtAPV1);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { printCreditMemos(); }, QStringLiteral("&Ok"),
                                   QStringLiteral("&Close"), QStringLiteral("&Help"));
}

void frmVoucherRange::Form_Load() {
  SelectionDialog::Form_Load();
  if (kind_ != 1) return;
  window()->setWindowTitle(QStringLiteral("Credit Memo Range"));
  const QString last = LastCreditMemo();
  ui_.txtAPV0->setText(last);
  ui_.txtAPV1->setText(last);
}

// The memos of the range, each on its own pages with its lines and
// documents. The user's name goes to this report only as the one who
// prepared it; the posting signatory of the settings stays as it is.
void frmVoucherRange::printCreditMemos() {
  const QString from = forms::TrimSpaces(ui_.txtAPV0->text());
  const QString to = forms::TrimSpaces(ui_.txtAPV1->text());
  const ReportContext& c = currentReportContext();
  const QString preparedBy = forms::ProperCase(c.signedInName);
  forms::Hourglass busy;
  const QString ReportTitle = ReportPath(QStringLiteral("CreditMemo.rpt"));
  OpenMainReport(ReportTitle, {c.hospitalName, c.hospitalAddress, preparedBy, c.verifiedBy, c.approvedBy, from, to});
  OpenSubReport(QStringLiteral("Documents"), {QStringLiteral("3"), from, to});
  ShowReportViewer(false, QStringLiteral("Credit Memo"), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::ui::dialogs
