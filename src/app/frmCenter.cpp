#include "app/frmCenter.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QVBoxLayout>

#include "app/frmMain.h"
#include "platform/forms/Controls.h"
#include "platform/forms/modLayout.h"

namespace orv::app {
namespace {

QPixmap picture() {
  QPixmap pixmap(400, 300);
  QPainter p(&pixmap);
  QLinearGradient sky(0, 0, 0, 300);
  sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
  sky.setColorAt(1, QColor(0xbd, 0xd7, 0xee));
  p.fillRect(pixmap.rect(), sky);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPointSize(36);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("HALVEX"));
  return pixmap;
}

// Keeps the picture's child window under every other: whatever raises it
// (the area activating it, a click) puts it back at the bottom at once,
// before anything is drawn.
class PictureStaysBehind : public QObject {
 public:
  PictureStaysBehind(QMdiSubWindow* picture, QMdiArea* area) : QObject(picture), area_(area) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ZOrderChange && area_) {
      auto* picture = static_cast<QMdiSubWindow*>(watched);
      const QList<QMdiSubWindow*> stacked = area_->subWindowList(QMdiArea::StackingOrder);
      if (!stacked.isEmpty() && stacked.first() != picture) picture->lower();
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  QPointer<QMdiArea> area_;
};

// Places the picture again whenever the frame's work area changes size
// (the frame maximised, restored or resized).
class CenterFollowsArea : public QObject {
 public:
  CenterFollowsArea(QObject* area, frmCenter* form) : QObject(area), form_(form) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize) form_->Place();
    return QObject::eventFilter(watched, e);
  }

 private:
  frmCenter* form_;
};

}  // namespace

frmCenter::frmCenter() : Form(QStringLiteral("frmCenter")) {}

QWidget* frmCenter::createWindow(QWidget* parent) {
  (void)parent;
  auto* w = new QWidget;
  frmMain::AddChild(w);
  return w;
}

void frmCenter::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QString());
  auto* layout = new QVBoxLayout(w);
  ui_.imgPicture = forms::NewControl<QLabel>(w, "imgPicture");
  ui_.imgPicture->setPixmap(picture());
  ui_.imgPicture->setFixedSize(400, 300);
  layout->addWidget(ui_.imgPicture);
  ui_.Label1 = forms::NewControl<QLabel>(w, "Label1");
  ui_.Label1->setText(QStringLiteral("drovik-HALVEX"));
  ui_.Label1->setAlignment(Qt::AlignCenter);
  layout->addWidget(ui_.Label1);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    sub->setWindowFlags(Qt::FramelessWindowHint);
    QMdiArea* area = sub->mdiArea();
    // The picture stays behind every other child window: when the area
    // makes it the active one (a child closed), it goes to the back and the
    // top-most other window becomes active again.
    // The area raises the window it activates after telling so: the
    // picture goes back once that is done.
    const QPointer<QMdiSubWindow> picture(sub);
    on(area, &QMdiArea::subWindowActivated, QStringLiteral("Form_Activate"), [this, picture, area] {
      if (area->activeSubWindow() != picture) return;
      Place();
      QTimer::singleShot(0, picture, [picture, area] {
        if (!picture) return;
        picture->lower();
        if (area->activeSubWindow() != picture) return;
        const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stacked.crbegin(); it != stacked.crend(); ++it)
          if (*it != picture && (*it)->isVisible() && !(*it)->isMinimized()) {
            area->setActiveSubWindow(*it);
            break;
          }
      });
    });
    area->viewport()->installEventFilter(new CenterFollowsArea(w, this));
    sub->installEventFilter(new PictureStaysBehind(sub, area));
  }
}

void frmCenter::Form_Load() { Place(); }

void frmCenter::Place() {
  QWidget* w = window();
  if (!w) return;
  w->adjustSize();
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  QWidget* moved = sub ? static_cast<QWidget*>(sub) : w;
  moved->adjustSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int screenHeight = screen ? screen->geometry().height() : 0;
  if (!sub || !sub->mdiArea()) {
    forms::CenterForm(w);
    moved->move(moved->x(), screenHeight / 2 - moved->height());
    return;
  }
  // Across the middle of the work area as it is now, half the screen's
  // height up, never out of the area.
  const QSize room = sub->mdiArea()->viewport()->size();
  const int x = std::max(0, (room.width() - moved->width()) / 2);
  const int y = std::max(0, std::min(screenHeight / 2 - moved->height(), room.height() - moved->height()));
  moved->move(x, y);
}

}  // namespace orv::app
