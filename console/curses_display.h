// The terminal backend. Only curses_display.cpp includes curses.
#pragma once

#include <memory>

#include "console/display.h"

namespace purs {

// A display on the controlling terminal; the terminal is given back by Release() and
// on every way out of the process (normal end, fatal error, SIGTERM, SIGHUP).
std::unique_ptr<Display> MakeCursesDisplay();

// Gives the terminal up for the exec of the sibling program: as Release() does, but with the
// keys' and the ending signals held blocked and the terminal's interrupt characters left plain
// keys, until the started program's display has taken the terminal (it gives the terminal
// back at its end as it was before the hand-over). A display taken again after a failed exec
// lets the held signals through.
void ReleaseTerminalForHandOver();

}  // namespace purs
