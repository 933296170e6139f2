// The parts every program of the family is built from, so that each starts, saves and ends
// the same way on the same data directory (a program links purs_shell for them, and
// purs_curses and the Linux machine in its main). A program describes itself once and hands its
// own loop to RunFamilyProgram, which starts up (machine state, colour scheme, title, data
// file, set-up check, date question), runs the loop and deals with every way out:
//
//   constexpr FamilyProgram Pursly{.name = "PURSLY", .title = "PURSLY", .sibling = "pursprep",
//                                  .sibling_name = "PURSPREP", .default_date = ClockDateText};
//   int main() {
//       ... InstallDisplay(...); InstallSavePrompts(...); InstallMachine(...);
//       return RunFamilyProgram(Pursly, RunPurslyMenu);
//   }
//
// Inside the loop, a completed action ends with CloseScreen (save, backup copy, print offer),
// an abandoned one with ReloadAfterAbort; HandOver(program) starts the sibling in its place.
// The loop's End Session puts the machine back (RestoreMachineState) and returns, which ends
// the run with status 0; EndSession does the same from deeper down. Every fatal error is shown with
// "Hit any key to return to system" and ends the program with FatalExitStatus.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace purs {

struct FamilyProgram {
    std::string_view name;          // upper case, as the set-up message names the program
    std::string_view title;         // the title box of the start-up screen
    std::string_view sibling;       // the executable the hand-over starts
    std::string_view sibling_name;  // the sibling as "Now Loading ..." names it
    // The date an empty answer to the date question stands for (e.g. today's from the
    // system clock); null when an empty answer is refused like any other bad date.
    std::string (*default_date)() = nullptr;
    // Escape at the date question ends the program as End Session does (nothing read but the
    // data file, nothing written); otherwise Escape is passed over like any key that is no
    // character.
    bool escape_leaves_date = false;
};

// Exit statuses. The set-up message puts the machine back like End Session, but the program
// refused to work, and a script that runs it must be able to tell: 4, apart from the stop on
// an error (1), a bad argument (2) and a directory in use by another program (3).
inline constexpr int SetupMissingExitStatus = 4;
inline constexpr int FatalExitStatus = 1;

// StartUp, then the loop, until the program ends; returns the exit status. A fatal error is
// shown and the machine put back; the terminal is given back and the machine shut down on
// every way out.
int RunFamilyProgram(const FamilyProgram& program, void (*run)());

// For main, with RunFamilyProgram's status: drops the directory's lock, flushes standard
// output and ends the process at once with the status (see run_program.cpp).
int EndProcess(int status);

// After a stop at start-up on "File not found": one line naming the first of CLRVALUE and
// PURSFILE missing from the current directory, the directory, and that pursconf makes them.
void ReportMissingStartFile(std::string_view program, std::FILE* err);

// Start-up up to and including the accepted date: the machine bytes, the colour scheme,
// the title, the data model and the data file, the set-up check and the date question.
// Leaves AbortToMenu, NextStepHint and PrintedPages at 0. Ends the program (ProgramEnd)
// after the set-up message when SetupDone is not 1.
void StartUp(const FamilyProgram& program);
// Reads PrinterCount from the equipment byte, switches Num Lock on, keeps the Ctrl-Break
// vector in SavedCtrlBreak and points it at the timer-tick routine.
void SetUpMachineState();
// Switches Num Lock off and writes SavedCtrlBreak back to the Ctrl-Break vector.
void UndoMachineChanges();
// The title screen with the program's title in its box; leaves yellow on the pair-7
// background selected and the cursor after "Please Stand By".
void ShowTitle(const FamilyProgram& program);
// When SetupDone is not 1: the set-up message naming the program, a key,
// RestoreMachineState, ProgramEnd.
void CheckSetupDone(const FamilyProgram& program);
// Asks for today's date until an answer passes; sets TodayText, CurrentMonth, DayOfMonth.
// An empty answer stands for the program's default date when it has one; Escape ends the
// program (EndSession) when the program's escape_leaves_date says so.
void AskTodayDate(const FamilyProgram& program);
// Undoes the keyboard and vector changes of start-up and clears the screen in 11 on 0.
void RestoreMachineState();

// After a screen came back with AbortToMenu set: 1 reloads the data file, 2 only clears it.
void ReloadAfterAbort();
// "Now Saving Data.", the save, and the print offer when a printer is fitted.
void CloseScreen();
// Its two halves, for an action that tells the user between them that it is done: "Now Saving
// Data." and the save; the print offer when a printer is fitted.
void SaveClosingData();
void OfferPrintedPage();
// "Now Loading " + the sibling's name, then the sibling replaces this program: nothing is
// saved and the start-up changes to the machine stay in force for it. Throws ProgramEnd.
[[noreturn]] void HandOver(const FamilyProgram& program);
// Puts the machine back and ends the program without saving. Throws ProgramEnd.
[[noreturn]] void EndSession();

}  // namespace purs
