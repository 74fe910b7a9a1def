#pragma once
// Pieces the ledger's report dialogs share.
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv::ledger::periods {

// The button row "&Ok", "&Cancel" (also Esc) and "&Help" (greyed: it has no
// action), named cmdOption(0), cmdOption(1) and cmdOption(3), added to the
// layout.
void addDialogButtons(QWidget* window, QBoxLayout* layout, QPushButton* (&cmdOption)[4]);

// Every key typed into the field turns into its upper-case character.
void upperCaseAsTyped(QWidget* window, QLineEdit* field);

}  // namespace orv::ledger::periods
