/*
 * Gives the hand-over globals their storage; both options start at 0.
 */
#include "app/modBooks.h"

namespace orv::app {

QString SelectedPeriod;
qint16 FormOption = 0;
qint16 FormSubOption = 0;
QString FixedAssetSource;

}  // namespace orv::app
