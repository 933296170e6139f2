// For pursly's screen tests: a data directory with the colour scheme and a small budget of
// one of each kind of item, a fixed clock, and the program state on the scripted display.
#pragma once

#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>
#include <string>

#include "console/console.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/session.h"
#include "shell/shell_test_fixtures.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "testing/test_support.h"

namespace purs::pursly_testing {

// 20 December 2026, noon, local time: the third week of the month.
inline std::time_t FixedClock() {
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 20;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// HOUSE, a monthly loan due in week 1 (8 %, escrow 100, balance 50000, payment 800); FOOD
// weekly 100; PHONE monthly 40 due in week 3; CAR annual 480 due in March; MISC weekly 50.
// One income source PAY of 1200 a week; checking 500; no backup copy.
inline BudgetModel WeekBudget() {
    BudgetModel m;
    for (int i = 1; i <= MaxItems; ++i) {
        m.ItemCode[i] = PlaceholderCode;
        m.ItemFreq[i] = "0";
    }
    struct Item {
        const char* code;
        const char* freq;
        float payment;
        float weekly;
    };
    const Item items[] = {{"HOUSE", "M", 800, 200},
                          {"FOOD", "W", 100, 100},
                          {"PHONE", "M", 40, 10},
                          {"CAR", "A", 480, 10},
                          {"MISC", "W", 50, 50}};
    for (int i = 1; i <= 5; ++i) {
        const Item& item = items[i - 1];
        m.ItemCode[i] = item.code;
        m.ItemFreq[i] = item.freq;
        m.ItemAmounts[i][1] = item.payment;
        m.ItemAmounts[i][2] = item.weekly;
    }
    m.ItemTerms[1][1] = 0.08f;
    m.ItemTerms[1][2] = 100;
    m.ItemAmounts[1][5] = 50000;
    m.WeekTable[1][1] = 1;
    m.WeekTable[3][3] = 1;
    m.DueMonths[4][3] = 1;
    m.ItemCount = 5;
    m.TimePayCount = 1;
    for (int r = 1; r <= 5; ++r) {
        const char* rows[] = {"", "3210", "0321", "1032", "2103", "3210"};
        for (int c = 1; c <= 4; ++c)
            m.ArrearsWeeks[r][c] = static_cast<std::int16_t>(-(rows[r][c - 1] - '0'));
    }
    m.IncomeCode[1] = "PAY";
    m.IncomeAmounts[1][1] = 1200;
    m.IncomeAmounts[1][3] = 1200;
    for (int i = 2; i <= MaxIncome; ++i) m.IncomeCode[i] = PlaceholderCode;
    for (int i = 1; i <= MaxSavings; ++i) m.SavingsCode[i] = PlaceholderCode;
    m.CheckingBalance = 500;
    m.CheckingCopy = 500;
    m.ReservedText = "0";
    m.DiskSetup = 3;
    m.SetupDone = 1;
    m.IncomeSavingsDone = 1;
    return m;
}

// A data directory holding the colour scheme and the model, the fixed clock, a clean state.
class PurslyScreenTest {
  public:
    PurslyScreenTest() {
        PurslyClock = FixedClock;
        ResetPurslySession();
    }
    ~PurslyScreenTest() {
        PurslyClock = [] { return std::time(nullptr); };
    }
    void WriteDirectory(const BudgetModel& model) {
        shell_testing::WriteColourScheme();
        shell_testing::WriteDataFile(model);
        file_before = testing_support::ReadFileText(DataFileName);
    }
    std::string DataFileNow() const { return testing_support::ReadFileText(DataFileName); }
    // The directory written and read back, as start-up leaves it on the given day of
    // December 2026 (the 7th is in week 1, when HOUSE falls due).
    void StartOn(int day, const BudgetModel& model = WeekBudget()) {
        WriteDirectory(model);
        LoadDataFile();
        Session.today = pursly::MakeBudgetDay(2026, 12, day);
        TodayText = (day < 10 ? "12-0" : "12-") + std::to_string(day) + "-26";
        WeekOfMonth = Session.today.week;
    }
    bool RegisterExists() const { return std::filesystem::exists(pursly::RegisterFileName); }
    std::string RegisterNow() const {
        return RegisterExists() ? testing_support::ReadFileText(pursly::RegisterFileName) : "";
    }
    // After an abandoned action: back to the menu with the model, the data file and the
    // register as they were.
    void ExpectNothingRecorded(const BudgetModel& before) const {
        EXPECT_EQ(AbortToMenu, 1);
        EXPECT_TRUE(Model == before);
        EXPECT_TRUE(DataFileNow() == file_before);
        EXPECT_FALSE(RegisterExists());
        EXPECT_FALSE(Session.pending.has_value());
    }
    // The last snapshot taken.
    const Screen& LastSnap() const { return keys.Snapshot(keys.SnapshotCount() - 1); }

    testing_support::ProgramState state;
    testing_support::TempDataDir dir;
    ScriptedKeys& keys = state.keys;
    TestMachine& machine = state.machine;
    std::string file_before;
};

}  // namespace purs::pursly_testing
