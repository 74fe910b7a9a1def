#pragma once

class QLineEdit;

namespace orv::forms {

// Letters typed into the box turn to capitals as they are typed; the
// cursor stays where it was. Text set by the program is left as it is.
void CapitalsAsTyped(QLineEdit* box);

}  // namespace orv::forms
