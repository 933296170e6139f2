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
// In a program started by a hand-over, with the interrupt characters on again where the
// program that handed over had them on (it left them off for the exec).
bool SaveTerminalModes();
// A started program that ends before it ever took the terminal gives the interrupt characters
// back all the same.
void GiveBackHandedOverTerminal();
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
// the exit hooks release the display. A hand-over's note is forgotten (one that failed: this
// program goes on) and the signals it held are let through.
void TerminalTaken(Display* display);
// The terminal is in its own modes again: a signal has nothing to give back. The keys' signals
// are held from here on, so that a key typed as the program ends cannot end it.
void TerminalGivenBack();

// Gives the terminal up for the exec of the sibling program: as Release() does, but with the
// keys' and the ending signals held blocked and the terminal's interrupt characters left plain
// keys, until the started program's display has taken the terminal (it gives the terminal
// back at its end as it was before the hand-over). A display taken again after a failed exec
// lets the held signals through.
void ReleaseTerminalForHandOver();
// The display is going away: the exit hooks no longer release it.
void ForgetDisplay(const Display* display);

}  // namespace purs
