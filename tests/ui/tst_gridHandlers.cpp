#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "platform/forms/Form.h"
#include "platform/runtime/AppError.h"
#include "ui/ctlGrid.h"

using namespace orv;
using orv::test::ScriptedPrompts;

namespace {

// A form with one entry grid (an account column in capitals, an amount, a
// note) whose grid events are wired through Form::on(), as the entry forms
// wire theirs.
class frmGridHandlers : public forms::Form {
 public:
  frmGridHandlers() : Form(QStringLiteral("frmGridHandlers")) {}
  std::function<void(bool&)> validate, enterCell;
  QStringList afterValidate;

  ui::ctlGrid* grid() const { return control<ui::ctlGrid>(QStringLiteral("grdLines")); }
  QLineEdit* entry() const { return grid()->findChild<QLineEdit*>(QStringLiteral("txtEntry")); }
  QString at() const { return QStringLiteral("%1,%2").arg(grid()->Row()).arg(grid()->Col()); }
  void clickCell(int row, int col) const {
    auto* table = grid()->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
    const QRect r = table->visualRect(table->model()->index(row - 1, col - 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
  }
  void typeAndEnter(const QString& text) const {
    entry()->selectAll();
    QTest::keyClicks(entry(), text);
    QTest::keyClick(entry(), Qt::Key_Return);
  }

 protected:
  void buildControls(QWidget* w) override {
    auto* g = new ui::ctlGrid(w);
    g->setObjectName(QStringLiteral("grdLines"));
    (new QVBoxLayout(w))->addWidget(g);
    w->resize(560, 220);
    g->Cols(4);
    g->Rows(3);
    for (qint16 c = 1; c < 4; ++c) g->SetColWidth(c, 1500);
    g->SetColumnFilter(1, 1);
    g->SetColumnFilter(2, 2);
    on(g, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdLines_ValidateEntry"), [this](bool& cancel) {
      if (validate) validate(cancel);
    });
    on(g, &ui::ctlGrid::EnterCell, QStringLiteral("grdLines_EnterCell"), [this](bool& cancel) {
      if (enterCell) enterCell(cancel);
    }, KeepAnswer);
    on(g, &ui::ctlGrid::AfterValidate, QStringLiteral("grdLines_AfterValidate"),
       [this] { afterValidate << at(); });
  }
};

const QString kFailed = QStringLiteral("Account 9999 is not on file.");

}  // namespace

class TestGridHandlers : public QObject {
  Q_OBJECT
 private slots:
  // An error in a ValidateEntry handler shows the "Application Error" box
  // naming the form and the handler, and refuses the entry: the box keeps
  // the text, the cell stays empty and current. A handler that sets Cancel
  // itself refuses without a box; an accepted entry moves on.
  void validateEntryErrorShowsTheBoxAndCancels() {
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    frmGridHandlers f;
    f.validate = [&](bool& cancel) {
      if (f.grid()->TextEntry() == QLatin1String("9999"))
        throw AppError(errNotFound, QStringLiteral("Orvanta.clsAccount.Validate"), kFailed);
      cancel = f.grid()->TextEntry() == QLatin1String("X");
    };
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    f.clickCell(1, 1);
    f.afterValidate.clear();  // the click leaves the empty box the window opened

    p.answer(forms::vbOK);
    f.typeAndEnter(QStringLiteral("9999"));
    QVERIFY(p.verify());
    QCOMPARE(p.seen().size(), 1);
    QCOMPARE(p.last().title, QStringLiteral("Application Error"));
    QVERIFY2(p.last().text.startsWith(kFailed + QStringLiteral("\r\nin Orvanta.frmGridHandlers.grdLines_ValidateEntry at line ")),
             qPrintable(p.last().text));
    QVERIFY(f.entry()->isVisible());
    QCOMPARE(f.entry()->text(), QStringLiteral("9999"));
    QCOMPARE(f.grid()->GetText(1, 1), QString());
    QCOMPARE(f.at(), QStringLiteral("1,1"));
    QVERIFY(f.afterValidate.isEmpty());

    f.typeAndEnter(QStringLiteral("x"));
    QCOMPARE(p.seen().size(), 1);
    QCOMPARE(f.at(), QStringLiteral("1,1"));

    f.typeAndEnter(QStringLiteral("1001"));
    QCOMPARE(f.grid()->GetText(1, 1), QStringLiteral("1001"));
    QCOMPARE(f.afterValidate, QStringList{"1,1"});
    QCOMPARE(f.at(), QStringLiteral("1,2"));
    QCOMPARE(p.seen().size(), 1);
    f.Unload();
  }

  // An EnterCell handler that fails shows the box; the answer stands as the
  // handler had set it: a cell refused before the error is skipped, a cell
  // not refused opens for entry.
  void enterCellErrorKeepsItsAnswer() {
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    frmGridHandlers f;
    bool armed = false;
    f.enterCell = [&](bool& cancel) {
      if (!armed) return;
      if (f.grid()->Col() == 2) cancel = true;
      throw AppError(errNotFound, QStringLiteral("Orvanta.frmGridHandlers"), kFailed);
    };
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    f.clickCell(1, 1);
    armed = true;

    // Column 2 refused, then column 3 entered (raised on the advance and
    // again as its box opens): three boxes.
    p.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    f.typeAndEnter(QStringLiteral("1001"));
    QVERIFY2(p.verify(), qPrintable(p.messages().join(u'|')));
    QCOMPARE(p.last().title, QStringLiteral("Application Error"));
    QVERIFY(p.last().text.contains(QStringLiteral("in Orvanta.frmGridHandlers.grdLines_EnterCell at line ")));
    QCOMPARE(f.at(), QStringLiteral("1,3"));
    QVERIFY(f.entry()->isVisible());
    f.Unload();
  }
};

ORV_TEST_CLASS(TestGridHandlers)
#include "tst_gridHandlers.moc"
