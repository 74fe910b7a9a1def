#pragma once
// The accounts of an item classification (tbinvclass_Link): the purchase,
// retail-withdrawal, expense-withdrawal and cost accounts the inventory
// documents of the classification are booked to.
#include <QString>

#include "platform/db/Connection.h"

namespace orv::links {

struct ClassificationLink {
  QString classID;      // the classification of the inventory system
  QString description;  // its name: kept as the link's ClassDesc when the link is first saved
  QString purchase, retail, expense, cost;  // '' for none
  qint64 rowVersion = 0;  // the link's change counter as loaded, 0 when it had none
};

// Saves the four accounts in one transaction and answers the link's change
// counter after it. The first save adds the link with the trimmed
// description and empty Code and CodeDesc; a later one changes the four
// accounts only. Refuses a classification the inventory system does not
// hold, an account not in the chart unless the link already holds it, and
// a link another user saved since it was loaded. A text that cannot be
// stored is refused naming its box ("GL/Purchase holds a character that
// cannot be stored."); an account takes no tab or line break.
qint64 saveClassificationLink(db::Connection& c, const ClassificationLink& link);

}  // namespace orv::links
