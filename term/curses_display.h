// The terminal backend. Only curses_display.cpp and terminfo.cpp include curses.
#pragma once

#include <memory>

#include "term/display.h"
#include "term/terminal_end.h"

namespace purs {

// A display on the controlling terminal; the terminal is given back by Release() and
// on every way out of the process (normal end, fatal error, SIGTERM, SIGHUP).
std::unique_ptr<Display> MakeCursesDisplay();

// The hand-over's release, ReleaseTerminalForHandOver, is the terminal's end's.

}  // namespace purs
