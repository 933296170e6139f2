/*
 * Checks the weekly budget screen from the outside: global model values go in, and text and colour
 * pairs are read back from TheScreen(). The fixture loads a small budget before each test, and a
 * test may then alter those globals. ShowWeekSummary must run after the last change, since the
 * assertions see only what it drew.
 */
#include "tools/week_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "store/budget_model.h"
#include "store/fresh_budget.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

class WeekSummaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareFreshBudget(4);
        ItemCount = 4;
        ItemCode[1] = "CAR";
        ItemAmounts[1][AmountWeekly] = 75.5f;
        ItemAmounts[1][AmountArrears] = -151;
        ItemCode[2] = PlaceholderCode;  // deleted: not shown
        // Expenses add up all 38 slots, even deleted ones, so a leftover amount here would shift
        // the expected total.
        ItemAmounts[2][AmountWeekly] = 0;
        ItemCode[3] = "RENT";
        ItemAmounts[3][AmountWeekly] = 200;
        ItemCode[4] = "MISC";
        ItemAmounts[4][AmountWeekly] = 20.25f;
        IncomeAmounts[1][IncomeWeekly] = 250;
        IncomeAmounts[2][IncomeWeekly] = 100.5f;
        TotalSavings = 900;
        TotalReserve = 400;
        FreeSavings = 500;
    }
    ProgramState state;
};

TEST_F(WeekSummaryTest, ShowsEachItemInUseWithItsWeeklyAmountAndArrears) {
    ShowWeekSummary();
    const Screen& s = TheScreen();
    EXPECT_EQ(s.RowTrimmed(1), std::string(25, ' ') + "PURSLY  -  THIS WEEK'S BUDGET");
    EXPECT_EQ(PairOf(s.At(1, 26)), 5);
    EXPECT_EQ(TextAt(s, 3, 1, 25), "CODE     WEEKLY   ARREARS");
    EXPECT_EQ(TextAt(s, 4, 1, 25), "CAR       75.50   -151.00");
    // RENT sits in slot 3 but lands on the second item row, because the deleted slot 2 leaves no
    // gap.
    EXPECT_EQ(TextAt(s, 5, 1, 25), "RENT     200.00      0.00");
    EXPECT_EQ(TextAt(s, 6, 1, 25), "MISC      20.25      0.00");
    EXPECT_EQ(s.RowTrimmed(7), "");
}

TEST_F(WeekSummaryTest, ShowsIncomeAgainstExpensesAndTheSavingsTotals) {
    ShowWeekSummary();
    const Screen& s = TheScreen();
    // Cut to 34 characters because the savings totals share this row from column 42.
    EXPECT_EQ(s.RowTrimmed(18).substr(0, 34), "Weekly income               350.50");
    // 75.50 + 0 + 200 + 20.25 = 295.75, and 350.50 - 295.75 leaves the 54.75 below.
    EXPECT_EQ(TextAt(s, 19, 1, 34), "Weekly expenses             295.75");
    EXPECT_EQ(TextAt(s, 20, 1, 34), "Income minus expenses        54.75");
    EXPECT_EQ(PairOf(s.At(20, 34)), 1);
    EXPECT_EQ(TextAt(s, 18, 42, 34), "Total savings               900.00");
    EXPECT_EQ(TextAt(s, 19, 42, 34), "Reserve accounts            400.00");
    EXPECT_EQ(TextAt(s, 20, 42, 34), "Free savings                500.00");
    EXPECT_EQ(s.RowTrimmed(24), "Press any key to return to the system.");
    EXPECT_EQ(PairOf(s.At(24, 1)), 3);
}

TEST_F(WeekSummaryTest, ThirtyEightItemsFillThreeColumnsOfThirteen) {
    ItemCount = 38;
    // Also overwrites the placeholder in slot 2, so all 38 slots count as in use.
    for (int i = 1; i <= 38; ++i) ItemCode[i] = "I" + std::to_string(i);
    ShowWeekSummary();
    const Screen& s = TheScreen();
    EXPECT_EQ(TextAt(s, 4, 1, 5), "I1   ");
    EXPECT_EQ(TextAt(s, 16, 1, 5), "I13  ");
    EXPECT_EQ(TextAt(s, 4, 28, 5), "I14  ");
    EXPECT_EQ(TextAt(s, 16, 28, 5), "I26  ");
    EXPECT_EQ(TextAt(s, 4, 55, 5), "I27  ");
    // Two full columns take 26 items; the remaining 12 fill rows 4 to 15.
    EXPECT_EQ(TextAt(s, 15, 55, 5), "I38  ");
    EXPECT_EQ(s.RowTrimmed(17), "");
}

TEST_F(WeekSummaryTest, AnEmptyOrDamagedBudgetStillShows) {
    // Negative and oversized counts must neither break the drawing nor hide the empty-budget
    // message.
    for (int count : {0, 38, -5, 32767}) {
        SCOPED_TRACE(count);
        // Reloading removes the fixture's items, leaving no slot in use whatever the count says.
        PrepareFreshBudget(4);
        ItemCount = static_cast<std::int16_t>(count);
        ShowWeekSummary();
        EXPECT_EQ(TheScreen().RowTrimmed(4), "No budget items yet.");
        EXPECT_EQ(TheScreen().RowTrimmed(24), "Press any key to return to the system.");
    }
}

}  // namespace
}  // namespace purs
