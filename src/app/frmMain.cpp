#include "app/frmMain.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

#include "app/module1.h"
#include "platform/forms/Text.h"
#include "platform/signin/clsCurrentUser.h"

namespace orv::app {

frmMain::frmMain() : Form(QStringLiteral("frmMain")) {}

QString frmMain::VersionText() {
  return QStringLiteral("%1.0 rev%2.%3").arg(ORVANTA_VERSION_MAJOR).arg(ORVANTA_VERSION_MINOR).arg(ORVANTA_VERSION_PATCH);
}

QWidget* frmMain::createWindow(QWidget* parent) {
  auto* w = new QMainWindow(parent);
  w->resize(1024, 720);
  return w;
}

void frmMain::buildControls(QWidget* window) {
  auto* w = static_cast<QMainWindow*>(window);
  auto* mdi = new QMdiArea(w);
  mdi->setObjectName(QStringLiteral("MDIArea"));
  w->setCentralWidget(mdi);
  auto* bar = new QStatusBar(w);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  w->setStatusBar(bar);
  for (int i = 1; i <= 4; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(panel, i == 1 ? 2 : 1);  // the user's panel is the widest
  }
}

QLabel* frmMain::Panel(int index) const { return control<QLabel>(QStringLiteral("Panel%1").arg(index)); }

void frmMain::Form_Load() {
  window()->setWindowTitle(QStringLiteral("HALVEX Accounting Version: ") + VersionText());
  Panel(1)->setText(forms::ProperCase(CurrentUser ? CurrentUser->EmployeeName() : QString()));
  Panel(2)->setText(ServerName);
  Panel(3)->setText(QStringLiteral("ACCOUNTING"));
  Panel(4)->setText(VersionText());
}

}  // namespace orv::app
