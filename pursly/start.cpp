// pursly's start-up: pursprep's machine state, colour scheme and data file, its set-up
// check and date question (Enter alone takes the clock's date), then the check that the
// file holds a budget.
#include <cstdio>
#include <ctime>
#include <string>

#include "console/console.h"
#include "console/display.h"
#include "console/keys.h"
#include "console/program_exit.h"
#include "income/screen_parts.h"
#include "platform/machine.h"
#include "pursly/core/envelopes.h"
#include "pursly/pursly.h"
#include "pursly/session.h"
#include "shell/shell.h"
#include "store/budget_model.h"
#include "store/data_file.h"

namespace purs {

std::time_t (*PurslyClock)() = [] { return std::time(nullptr); };

namespace {

constexpr int DateColour = 14;  // yellow, on the pair-7 background, as pursprep asks it

}  // namespace

std::string ClockDateText() {
    const std::time_t now = PurslyClock();
    std::tm local{};
    localtime_r(&now, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100);
    return text;
}

void ShowPurslyTitle() {
    ShowTitle();
    // pursprep's title screen with this program's name in the box, the same width.
    PrintAt(9, 31, 9, " PURSLY BUDGETING ");
    MoveCursor(24, 47);
    SetColours(DateColour, ColourPair[7].bg);
}

void CheckPurslySetupDone() {
    if (SetupDone == 1) return;
    ClearScreen();
    MoveCursor(10, 1);
    SetColourPair(2);
    PrintText("Sorry...you must run PURSCONF before running PURSLY.Press any key to continue");
    WaitKey();
    RestoreMachineState();
    throw ProgramEnd{SetupMissingExitStatus};
}

void AskPurslyDate() {
    SetColours(DateColour, ColourPair[7].bg);
    for (;;) {
        ClearScreen();
        MoveCursor(10, 1);
        PrintLine("Please enter the date (MM-DD-YY)");
        MoveCursor(13, 1);
        PrintText("Press ENTER alone for today's date, " + ClockDateText() + ".");
        MoveCursor(11, 1);
        TodayText = ReadLine();
        if (TodayText.empty()) TodayText = ClockDateText();
        if (DateIsAccepted()) break;
        ShowDateRefusal();
    }
    // A typed date without a year (pursprep takes "01-01-") is in the clock's year.
    std::tm local{};
    const std::time_t now = PurslyClock();
    localtime_r(&now, &local);
    const auto day = pursly::BudgetDayFromText(TodayText, local.tm_year + 1900);
    Session.today = day ? *day : pursly::MakeBudgetDay(local.tm_year + 1900, CurrentMonth, 1);
    WeekOfMonth = Session.today.week;
}

void CheckBudgetPresent() {
    if (pursly::HasBudget()) return;
    SetColourPair(2);
    ClearScreen();
    PrintAt(10, 1, 2, "This data file holds no budget yet: its last item is not 'MISC'.");
    PrintAt(11, 1, 2, "Create the budget with PURSPREP first.");
    PrintAt(PromptRow, 1, 3, "Load PURSPREP now? (Y/N)");
    WaitYesNo();
    if (IsAnswer(KeyIn, 'Y')) LoadPursprep();
    RestoreMachineState();
    throw ProgramEnd{0};
}

void StartPursly() {
    SetUpMachineState();
    ReadColourScheme();
    SetColourPair(2);
    ShowPurslyTitle();
    if (HasDisplay()) CurrentDisplay().Show(TheScreen());
    ResetBudgetModel();
    ResetPurslySession();
    NextStepHint = 0;
    PrintedPages = 0;
    FillArrearsTable();
    RemoveLeftoverSaveFiles();
    LoadDataFile();
    AbortToMenu = 0;
    CheckPurslySetupDone();
    AskPurslyDate();
    CheckBudgetPresent();
    CheckRegister();
}

}  // namespace purs
