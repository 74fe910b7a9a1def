#pragma once
#include <QStringList>
#include <array>
#include <span>

#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMenu;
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
  // A menu entry or a button of the window by its name (for tests).
  QAction* Menu(const QString& name) const;
  QPushButton* Button(const QString& name) const;
  // The work area the child windows open in (nullptr while not loaded).
  QMdiArea* MdiArea() const;

  // Enables the rights-governed entries from UserAccess.
  void SetUserAccess();
  // Shows the hospital's name and the Fiscal Years entry (for a fiscal
  // year type) from the settings globals; again after the settings change.
  void ShowHospitalSettings();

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
  struct Book;
  static std::span<const Book> books();

  // A menu entry or button that opens a form: enabled while one of its
  // forms is registered and, when it names a right, the user has that right.
  struct Opener {
    QAction* menu = nullptr;
    QPushButton* button = nullptr;
    QStringList forms;
    QString right;  // empty: not governed by rights
  };

  struct Controls {
    QMdiArea* MDIArea = nullptr;
    QLabel* lblCompany = nullptr;
    QWidget* picPicture2 = nullptr;  // the button row
    QPushButton* cmdAP = nullptr;
    QPushButton* cmdCDB = nullptr;
    QPushButton* cmdAR = nullptr;
    QPushButton* cmdCRB = nullptr;
    QPushButton* cmdJV = nullptr;
    QPushButton* cmdHospital = nullptr;
    QPushButton* cmdGL = nullptr;
    QPushButton* cmdQuit = nullptr;
    QMenu* mnuBooks = nullptr;
    QAction* mnuAP = nullptr;
    QAction* mnuCDB = nullptr;
    QAction* mnuCRB = nullptr;
    QAction* mnuAR = nullptr;
    QAction* mnuJV = nullptr;
    QAction* mnuHU = nullptr;
    QAction* mnuGL = nullptr;
    QAction* mnuQuit = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileDept = nullptr;
    QAction* mnuFiscalYears = nullptr;
    QAction* mnuFileTerms = nullptr;
    QAction* mnuFilePayable = nullptr;
    QMenu* mnuLink = nullptr;
    QAction* mnuLinkRevenue = nullptr;
    QAction* mnuLinkRevenueQEV = nullptr;  // the client edition's income codes: client "QEV" only
    QAction* mnuBuildFixedAssetCategory = nullptr;
    QAction* mnuLinkCards = nullptr;
    QAction* mnuFileSettings = nullptr;
    QAction* mnuUserSettings = nullptr;
    std::array<QLabel*, 4> Panel{};  // StatusBar1's panels
    QList<Opener> openers;           // every entry above that opens a form, and the rest of the menus
  };

  void buildBands(QMainWindow* w);
  void buildButtons(QMainWindow* w);
  void buildMenus(QMainWindow* w);
  void buildStatusBar(QMainWindow* w);
  QAction* addEntry(QMenu* menu, const char* name, const QString& caption);
  QAction* addOpener(QMenu* menu, const char* name, const QString& caption, const QString& form,
                     const QString& right = QString());
  void openBook(const Book& book);
  void quit();
  void focusButtonRow();

  Controls ui_;
  bool hasCardLink_ = false;  // the database has the cards' link table
};

}  // namespace orv::app
