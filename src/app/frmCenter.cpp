#include "app/frmCenter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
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
    on(sub->mdiArea(), &QMdiArea::subWindowActivated, QStringLiteral("Form_Activate"), [this, sub] {
      if (sub->mdiArea()->activeSubWindow() == sub) Place();
    });
  }
}

void frmCenter::Form_Load() { Place(); }

void frmCenter::Place() {
  QWidget* w = window();
  if (!w) return;
  w->adjustSize();
  QWidget* moved = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
  moved->adjustSize();
  forms::CenterForm(w);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int screenHeight = screen ? screen->geometry().height() : 0;
  moved->move(moved->x(), screenHeight / 2 - moved->height());
}

}  // namespace orv::app
