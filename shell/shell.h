// Start-up, the main menu, the dispatch loop and the end of the program.
#pragma once

namespace purs {

// Start-up up to and including the accepted date.
void StartUp();
void ShowTitle();
// Undoes the keyboard and vector changes of start-up and clears the screen in 11 on 0.
void RestoreMachineState();
// Sets MenuChoice (1..8) when Enter is pressed; consumes NextStepHint.
void MainMenu();
void ReloadAfterAbort();
// "Now Saving Data.", the save, and the print offer.
void CloseScreen();
// Shows the menu and runs the chosen actions until the program ends (throws ProgramEnd).
void RunDispatchLoop();
// The whole program on the installed display and machine: start-up, then the loop.
// Returns the exit status; fatal errors are shown and reported here.
int RunPursprep();

}  // namespace purs
