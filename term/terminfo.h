// The description of the terminal curses has taken (newterm or setupterm), looked up once.
// Part of the curses backend (purs_curses), the only code that links curses.
#pragma once

#include <optional>

#include "term/terminal_strings.h"

namespace purs {

// colours: what the terminal offers once its colours are started, 0 for none; utf8: whether
// the character set in use is UTF-8. A terminal without cup has none here either.
TerminalStrings LookUpTerminalStrings(int colours, bool utf8);

// The description of a terminal named as TERM names it, from the terminal database, with the
// colours it offers; nothing is taken or sent. Empty when the database has no such terminal.
std::optional<TerminalStrings> LookUpTerminalStringsOf(const char* name, bool utf8);

}  // namespace purs
