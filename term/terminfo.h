// The description of the terminal curses has taken (newterm or setupterm), looked up once.
// Part of the curses backend (purs_curses), the only code that links curses.
#pragma once

#include "term/terminal_strings.h"

namespace purs {

// colours: what the terminal offers once its colours are started, 0 for none; utf8: whether
// the character set in use is UTF-8. A terminal without cup has none here either.
TerminalStrings LookUpTerminalStrings(int colours, bool utf8);

}  // namespace purs
