// The terminal given back however the process ends. The terminal is in raw mode while the
// program runs: its display gives it back on the normal ways (Display::Release); an exit() or
// std::terminate gives it back through the hooks here, which release the display holding the
// terminal; a signal that ends the process (SIGTERM, SIGHUP, SIGINT, SIGUSR1 and the others
// sent from outside, or a crash) gives it back in the handler. A handler may only use
// async-signal-safe calls, so it cannot ask the terminal library: it writes the terminal's own
// reset, kept here when the terminal was taken, puts back the terminal modes saved before the
// library touched them, and then lets the signal end the process as it would have (its earlier
// disposition, so a parent still sees death by that signal). The data file needs nothing here:
// every save replaces the file in one rename.
#pragma once

#include <string_view>

#include "term/display.h"

namespace purs {

// Saves the terminal modes of standard input as they are now; false when they cannot be read.
bool SaveTerminalModes();
// Puts back the saved modes (if they were saved), at once or after the output has drained.
enum class ModesWhen { Now, Drained };
void RestoreTerminalModes(ModesWhen when);
// The bytes a signal's handler writes to give the terminal back (as much as fits).
void KeepTerminalReset(std::string_view reset);

// The handlers of the ending signals (the ignored ones set to be ignored) and the exit and
// terminate hooks, installed once. Before the terminal library starts, so that it keeps its
// own exit-on-signal handlers out.
void InstallEndHooks();

// The display has the terminal in the program's modes: an ending signal gives it back, and
// the exit hooks release the display.
void TerminalTaken(Display* display);
// The terminal is in its own modes again: a signal has nothing to give back.
void TerminalGivenBack();
// The display is going away: the exit hooks no longer release it.
void ForgetDisplay(const Display* display);

}  // namespace purs
