// What pursly adds to the family's start-up: the day of the session worked out from the
// accepted date, the check that the file holds a budget, and the register's check.
#include <cstdio>
#include <ctime>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_parts.h"
#include "pursly/core/envelopes.h"
#include "pursly/pursly.h"
#include "pursly/session.h"
#include "shell/program_parts.h"
#include "store/budget_model.h"

namespace purs {

std::time_t (*PurslyClock)() = [] { return std::time(nullptr); };

namespace {

int ClockYear() {
    const std::time_t now = PurslyClock();
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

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

void StartSessionDay() {
    // A typed date without a year (the date question takes "01-01-") is in the clock's year.
    const auto day = pursly::BudgetDayFromText(TodayText, ClockYear());
    Session.today = day ? *day : pursly::MakeBudgetDay(ClockYear(), CurrentMonth, 1);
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
    if (AnswerIs(KeyIn, "Yy")) HandOver(Pursly);
    EndSession();
}

}  // namespace purs
