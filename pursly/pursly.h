// pursly, the everyday budgeting program: start-up, the menu with this week's bills, the
// actions and the end of each. Screens share the program-wide state as pursprep's do.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

#include "shell/program_parts.h"

namespace purs {

// pursly's menu actions, in menu order (Import statement after End Session). The views (Envelopes,
// Register) change nothing, so they end without a save, a backup copy or a print offer: a save
// there would only ask for backup disks for a file that is the same. And as no saving action is
// number 4, the save prompts, which pursprep moves to column 20 under MenuChoice 4, always stand at
// column 1.
enum PurslyAction {
    kDeposit = 1,
    kPayBill = 2,
    kMoveMoney = 3,
    kEnvelopes = 4,
    kChecking = 5,
    kRegister = 6,
    kLoadPursprep = 7,
    kEndSession = 8,
    kImportStatement = 9,  // listed last, so that the others keep their places
};

// The clock read when the date question is answered with Enter alone; tests set their own.
extern std::time_t (*PurslyClock)();
// The clock's local date in the question's form, MM-DD-YY.
std::string ClockDateText();

inline constexpr FamilyProgram Pursly{.name = "PURSLY",
                                      .title = "PURSLY",
                                      .sibling = "pursprep",
                                      .sibling_name = "PURSPREP",
                                      .default_date = ClockDateText,
                                      .escape_leaves_date = true};

// The day of the session from the accepted date: Session.today and WeekOfMonth. A date before
// the register's last entry, or more than eight weeks after it, is confirmed first (Y/N); N
// asks the date again.
void StartSessionDay();
// A file with no budget (no closing item in use): says so and offers the hand-over to
// pursprep; either answer ends this program.
void CheckBudgetPresent();
// Reads the register and compares it with the data file: a damaged last entry is reported
// and set aside as comment lines, an unreadable register stops the program, and what
// pursprep changed since (or the opening of a new register) is shown and recorded. The budget
// file is written when the budget has changed (a write that fails is said, and the start goes
// on).
void CheckRegister();
// pursly --check: reads PURSFILE and the register, writes nothing and takes no lock. One line
// on out when they agree (status 0) or differ (1: the first difference and their count); one
// line on err and status 1 when either cannot be read or the register is not whole.
int CheckFilesAgree(std::FILE* out, std::FILE* err);

// The menu with this week's bills beside it, the bar on the entry of bar_on (a
// PurslyAction); sets MenuChoice (a PurslyAction) on Enter. H or F1 shows the menu's help.
void PurslyMenu(int bar_on = kDeposit);
// After the family's start-up: the session's day, the budget and register checks, then the
// chosen actions until the program ends (throws ProgramEnd).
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
// The register's entries that touched the item's envelope, as the Register shows them (from
// the Envelopes sheet). True when the look ended in a recorded void or a Z at its question,
// so the caller goes back to the menu too.
bool ShowEnvelopeRegister(int slot);
void ImportStatement();

}  // namespace purs
