#pragma once
// What a window's entry holds, as one text, so that a window can tell
// whether the clerk changed anything since the entry was filled, loaded or
// saved: the text of each box, the date of each picker, the choice of each
// list and tick box, and every cell of an entry grid with the text being
// typed into it. Two states compare equal exactly when nothing shown
// differs.
#include <QString>
#include <initializer_list>

class QWidget;

namespace orv::ui {

QString EntryState(std::initializer_list<const QWidget*> controls);

}  // namespace orv::ui
