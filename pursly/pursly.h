// pursly, the everyday budgeting program: start-up, the menu with this week's bills, the
// actions and the end of each. Screens share the program-wide state as pursprep's do.
#pragma once

#include <ctime>
#include <string>

namespace purs {

// pursly's menu actions, in menu order. The views (Envelopes, Register) never save, so the
// save prompts, which move to column 20 under MenuChoice 4, always stand at column 1.
enum PurslyAction {
    kDeposit = 1,
    kPayBill = 2,
    kMoveMoney = 3,
    kEnvelopes = 4,
    kChecking = 5,
    kRegister = 6,
    kLoadPursprep = 7,
    kEndSession = 8,
};

// The clock read when the date question is answered with Enter alone; tests set their own.
extern std::time_t (*PurslyClock)();
// The clock's local date in the question's form, MM-DD-YY.
std::string ClockDateText();

// Start-up up to the first menu: the machine, the colour scheme, the title, the data file,
// the set-up check, the date question, the check for a budget and the register check.
// Ends the program (ProgramEnd) where pursprep's start-up does, and after the answer to
// the no-budget question.
void StartPursly();
// The title screen of pursly, standing while the files load.
void ShowPurslyTitle();
// When SetupDone is not 1: the set-up message, a key, RestoreMachineState, ProgramEnd.
void CheckPurslySetupDone();
// The date question; Enter alone takes the clock's date. Sets TodayText, CurrentMonth,
// DayOfMonth and WeekOfMonth.
void AskPurslyDate();
// A file with no budget (no closing item in use): says so and offers the hand-over to
// pursprep; either answer ends this program.
void CheckBudgetPresent();
// Reads the register and compares it with the data file: a damaged last entry is reported
// and set aside as comment lines, an unreadable register stops the program, and what
// pursprep changed since (or the opening of a new register) is shown and recorded.
void CheckRegister();

// The menu with this week's bills beside it; sets MenuChoice (a PurslyAction) on Enter.
void PurslyMenu();
// Runs the chosen actions until the program ends (throws ProgramEnd).
void RunPurslyLoop();
// The whole program on the installed display and machine; returns the exit status.
int RunPursly();

// The actions. Each returns to the menu; AbortToMenu 1 means nothing was recorded.
void DepositIncome();
void PayBill();
void MoveMoney();
void ShowEnvelopes();
void ReconcileChecking();
void ShowRegister();
void LoadPursprep();

}  // namespace purs
