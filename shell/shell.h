// Start-up, the main menu, the dispatch loop and the end of the program.
#pragma once

namespace purs {

// Start-up up to and including the accepted date: the machine bytes, the colour scheme,
// the title, the data model and the data file, the set-up check and the date question.
// Leaves AbortToMenu, NextStepHint and PrintedPages at 0. Ends the program (ProgramEnd)
// after the set-up message when SetupDone is not 1.
void StartUp();
// Reads PrinterCount from the equipment byte, switches Num Lock on, keeps the Ctrl-Break
// vector in SavedCtrlBreak and points it at the timer-tick routine.
void SetUpMachineState();
// Switches Num Lock off and writes SavedCtrlBreak back to the Ctrl-Break vector.
void UndoMachineChanges();
// The title screen; leaves yellow on the pair-7 background selected and the cursor after
// "Please Stand By".
void ShowTitle();
// When SetupDone is not 1: the set-up message, a key, RestoreMachineState, ProgramEnd.
void CheckSetupDone();
// Asks for today's date until an answer passes; sets TodayText, CurrentMonth, DayOfMonth.
void AskTodayDate();
// The four date tests in their order on TodayText; CurrentMonth and DayOfMonth are kept as
// soon as they pass.
bool DateIsAccepted();
// The refusal screen of a date answer, up to its key.
void ShowDateRefusal();
// Undoes the keyboard and vector changes of start-up and clears the screen in 11 on 0.
void RestoreMachineState();

// Sets MenuChoice (1..8) when Enter is pressed; consumes NextStepHint. Leaves pair 2.
void MainMenu();

// After a screen came back with AbortToMenu set: 1 reloads the data file, 2 only clears it.
void ReloadAfterAbort();
// "Now Saving Data.", the save, and the print offer when a printer is fitted.
void CloseScreen();
// Shows the menu and runs the chosen actions until the program ends (throws ProgramEnd).
void RunDispatchLoop();

// Exit statuses. The set-up message is a normal end, like End Session: the program did what
// it must when set-up has not run and put the machine back. Only a stop on an error is not.
inline constexpr int SetupMissingExitStatus = 0;
inline constexpr int FatalExitStatus = 1;

// A whole program on the installed display and machine: its start-up, then its loop.
// Returns the exit status; fatal errors are shown and reported here.
int RunProgram(void (*start)(), void (*loop)());
// pursprep: StartUp, then RunDispatchLoop.
int RunPursprep();

}  // namespace purs
