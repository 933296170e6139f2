// pursprep: its main menu and the dispatch loop that runs the chosen actions, on the parts
// the family shares (program_parts.h).
#pragma once

#include "shell/program_parts.h"

namespace purs {

inline constexpr FamilyProgram Pursprep{.name = "PURSPREP",
                                        .title = "PURSLY PREPARATION",
                                        .sibling = "pursly",
                                        .sibling_name = "PURSLY"};

// Sets MenuChoice (1..8) when Enter is pressed; consumes NextStepHint. Leaves pair 2.
void MainMenu();
// Shows the menu and runs the chosen actions until the program ends (throws ProgramEnd).
void RunDispatchLoop();

// The whole program on the installed display and machine: start-up, then the loop.
// Returns the exit status; fatal errors are shown and reported here.
int RunPursprep();

}  // namespace purs
