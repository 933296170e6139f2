// What pursly adds to the family's start-up: the day of the session worked out from the
// accepted date, the check that the file holds a budget, and the register's check.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/core/register_mark.h"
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

// The date of the register's last entry, "2026-12-21"; empty when there is none yet or the
// register cannot be read now (the register's own check after start-up reports that).
std::string LastRegisterDate() {
    try {
        const pursly::RegisterRead read =
            pursly::ReadRegisterAtStart(pursly::RegisterFileName, PurslyClock());
        return read.entries.empty() ? "" : read.entries.back().date;
    } catch (const FatalError&) {
        return "";
    }
}

// "2026-12-21" as the date question shows it, "12-21-26".
std::string AsTyped(const std::string& iso) {
    return iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(2, 2);
}

// The days from one date "2026-12-21" to another.
long DaysBetween(const std::string& from, const std::string& to) {
    const auto day = [](const std::string& iso) {
        return std::chrono::sys_days{std::chrono::year{std::stoi(iso.substr(0, 4))} /
                                     std::stoi(iso.substr(5, 2)) / std::stoi(iso.substr(8, 2))};
    };
    return static_cast<long>((day(to) - day(from)).count());
}

// A household uses pursly every week; a date further than this after the register's last
// entry is more likely a year typed wrong (01-12-62) than a long pause, and every later entry
// would be dated after it, so it is confirmed first.
constexpr long kLongestPause = 8 * 7;

// A date before the register's last entry is most often a slip of the keys, and a deposit on
// it would fund every envelope for that earlier week again: the user is asked first, as for a
// date more than eight weeks after it. Only Y goes on; N, and Z as well (there is no menu to
// go back to yet), ask the date again.
bool DateIsConfirmed(const std::string& last_entry) {
    if (last_entry.empty()) return true;
    const long days = DaysBetween(last_entry, Session.today.Iso());
    if (days >= 0 && days <= kLongestPause) return true;
    SetColourPair(2);
    if (days < 0) {
        PrintAt(12, 1, 2,
                "The register's last entry is dated " + AsTyped(last_entry) +
                    ": this date lies before it.");
        PrintAt(13, 1, 2, "A deposit on it would fund every envelope for that week again.");
    } else {
        PrintAt(12, 1, 2,
                "This date is more than eight weeks after the register's last entry, " +
                    AsTyped(last_entry) + ".");
        PrintAt(13, 1, 2,
                "A deposit on it would fund the envelopes for the weeks between, and every later");
        PrintAt(14, 1, 2, "entry would be dated after it.");
    }
    AskYesNoKey(days < 0 ? HelpEntry::EarlierDate : HelpEntry::LaterDate,
                "Is " + TodayText + " the right date? (Y/N)");
    return AnswerIs(KeyIn, "Yy");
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
    const std::string last_entry = LastRegisterDate();
    for (;;) {
        // A typed date without a year (the date question takes "01-01-") is in the clock's
        // year.
        const auto day = pursly::BudgetDayFromText(TodayText, ClockYear());
        Session.today = day ? *day : pursly::MakeBudgetDay(ClockYear(), CurrentMonth, 1);
        WeekOfMonth = Session.today.week;
        if (DateIsConfirmed(last_entry)) return;
        AskTodayDate(Pursly);
    }
}

void CheckBudgetPresent() {
    if (pursly::HasBudget()) return;
    SetColourPair(2);
    ClearScreen();
    PrintAt(10, 1, 2, "This data file holds no budget yet: its last item is not 'MISC'.");
    PrintAt(11, 1, 2, "Create the budget with PURSPREP first.");
    AskYesNoKey(HelpEntry::NoBudget, "Load PURSPREP now? (Y/N)");
    if (AnswerIs(KeyIn, "Yy")) HandOver(Pursly);
    EndSession();
}

}  // namespace purs
