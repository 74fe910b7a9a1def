#pragma once
#include "platform/forms/Form.h"

class QLabel;

namespace orv::app {

// The program's frame window: the book and master windows open inside its
// MDI area; its caption and status bar say who is signed in, where, and
// which version runs.
class frmMain : public forms::Form {
 public:
  frmMain();

  // "8.0 rev4.106": the major version, ".0 rev", the minor version, "." and
  // the revision.
  static QString VersionText();
  // The status bar's panels, 1 to 4: user, server, database, version.
  QLabel* Panel(int index) const;

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  QString loadHandlerName() const override { return QStringLiteral("MDIForm_Load"); }
};

}  // namespace orv::app
