#pragma once
// What the look-up tests of the master files share: a host form that runs a
// look-up from a button as an entry form does, and a user who answers the
// pick list the look-up opens.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "FormDriver.h"
#include "platform/forms/Form.h"

namespace orv::test {

// An entry form with a code box and a browse button whose handler runs the
// look-up on the box's text.
class frmLookupHost : public forms::Form {
 public:
  frmLookupHost() : Form(QStringLiteral("frmLookupHost")) {}

  std::function<bool(const QString&)> lookup;
  bool result = false;

  // Types the code and presses the browse button; what the look-up answered.
  bool run(const QString& code) {
    result = false;
    if (!IsLoaded()) Show();
    ui_.txtCode->setText(code);
    click(ui_.cmdBrowse);
    return result;
  }

 protected:
  void buildControls(QWidget* w) override {
    ui_ = {};
    ui_.txtCode = new QLineEdit(w);
    ui_.txtCode->setObjectName(QStringLiteral("txtCode"));
    ui_.cmdBrowse = new QPushButton(QStringLiteral("..."), w);
    ui_.cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    on(ui_.cmdBrowse, &QPushButton::clicked, QStringLiteral("cmdBrowse_Click"),
       [this] { result = lookup(ui_.txtCode->text()); });
  }

 private:
  struct Controls {
    QLineEdit* txtCode = nullptr;
    QPushButton* cmdBrowse = nullptr;
  } ui_;
};

// What the user saw of a pick list: its caption, its column headings and
// its lines, each as "column 1|column 2".
struct PickListSeen {
  bool shown = false;
  QString caption;
  QStringList headings;
  QString total;
  QStringList lines;
  QString searchBox;
};

enum class PickAnswer { Select, Cancel, CloseBox, Escape };

inline QStringList pickListLines(QWidget* w) {
  QStringList out;
  auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
  if (!grid) return out;
  for (int r = 0; r < grid->model()->rowCount(); ++r)
    out << grid->model()->index(r, 0).data().toString() + u'|' + grid->model()->index(r, 1).data().toString();
  return out;
}

// Plans the user's part in the next pick list: types `typed` into its search
// box (when given), notes what it shows, and then answers: Select chooses
// the line `line` (0 the first).
inline void answerPickList(PickListSeen& seen, PickAnswer answer, const QString& typed = QString(), int line = 0) {
  whenModal([&seen, answer, typed, line](QWidget* w) {
    const QPointer<QWidget> alive(w);  // what it presses may close and delete it
    seen.shown = true;
    seen.caption = w->windowTitle();
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearchStr"));
    if (!typed.isNull() && box) typeInto(box, typed);
    seen.lines = pickListLines(w);
    if (auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow")))
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        seen.headings << grid->model()->headerData(c, Qt::Horizontal).toString();
    if (box) seen.searchBox = box->text();
    if (auto* total = w->findChild<QLabel*>(QStringLiteral("lblTotal"))) seen.total = total->text();
    switch (answer) {
      case PickAnswer::Select: {
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
        grid->setCurrentIndex(grid->model()->index(line, 0));
        click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
        break;
      }
      case PickAnswer::Cancel:
        click(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
        break;
      case PickAnswer::CloseBox:
        w->close();
        break;
      case PickAnswer::Escape:
        QTest::keyClick(w, Qt::Key_Escape);
        break;
    }
    // A list the answer did not close fails the test instead of hanging it.
    if (alive && w->isVisible()) {
      w->close();
      QFAIL("The pick list stayed open after the answer");
    }
  });
}

}  // namespace orv::test
