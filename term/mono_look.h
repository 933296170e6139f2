// How a cell is shown on a terminal without colours: bold, blinking and reverse video only.
#pragma once

#include "term/screen.h"

namespace purs {

struct MonoLook {
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const MonoLook&) const = default;
};

// Bright foregrounds are bold and 16..31 blink. A cell is in reverse video when its ground
// differs from the screen's usual ground (the background of pair 2): that keeps what the
// colours set apart (the menu bar, the title box, the help box) apart without colours, with
// the colour scheme and the monochrome one alike.
MonoLook MonoLookOf(const Cell& cell, int usual_ground);

}  // namespace purs
