#pragma once
// What a window's entry holds, as one text, so that a window can tell
// whether the clerk changed anything since the entry was filled, loaded or
// saved: the text of each box, the date of each picker, the choice of each
// list and tick box, every cell of an entry grid with the text being
// typed into it, and every row of a list with its ticks (in any order: a
// list sorted by another column holds the same). Two states compare equal
// exactly when nothing shown differs.
#include <QString>
#include <initializer_list>

class QWidget;

namespace orv::ui {

QString EntryState(std::initializer_list<const QWidget*> controls);

// Whether an entry whose state is `now` may be dropped (closed, cleared):
// at once while it is still `shown`, the state it had when it was cleared,
// loaded or saved; otherwise when the clerk answers Yes to "Changes will be
// ignored! Do you wish to proceed?" (No the default).
bool MayDropEntry(const QString& now, const QString& shown);

}  // namespace orv::ui
