#pragma once
#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMdiArea;
class QPushButton;

namespace orv::app {

// The program's frame window: the book windows, the picture window and the
// two master-file windows open inside its MDI area; every other form is a
// dialog in front of it. Its caption and status bar say who is signed in,
// where, and which version runs; its buttons and menus open the books and
// the master files as the user's rights allow.
class frmMain : public forms::Form {
 public:
  frmMain();

  // "8.0 rev4.106": the major version, ".0 rev", the minor version, "." and
  // the revision (the program's own version unless one is given).
  static QString VersionText();
  static QString VersionText(int major, int minor, int revision);
  // The status bar's panels, 1 to 4: user, server, database, version.
  QLabel* Panel(int index) const;
  // A menu entry or a button of the window by its name.
  QAction* Menu(const QString& name) const;
  QPushButton* Button(const QString& name) const;
  // The work area the child windows open in (nullptr while not loaded).
  QMdiArea* MdiArea() const;

  // Enables the rights-governed entries from UserAccess.
  void SetUserAccess();

  // Makes a form's window a child window of the frame, which goes when the
  // window goes; for the createWindow of book and master-file forms.
  static void AddChild(QWidget* window);

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  QString loadHandlerName() const override { return QStringLiteral("MDIForm_Load"); }
  void Form_QueryUnload(bool& cancel) override;
  void Form_Unload() override;

 private:
  void buildMenus(QWidget* frame);
  void buildButtons(QWidget* frame);
  void openBook(const QString& button);
  void quit();
  void focusButtonRow();
  void enableByOpeners();
};

}  // namespace orv::app
