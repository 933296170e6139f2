#include "store/item_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "store/budget_model.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::ProgramState;

class ItemFiguresTest : public ::testing::Test {
  protected:
    void SetUp() override { FillArrearsTable(); }
    ProgramState state;
};

struct WeeklyCase {
    float payment;
    const char* frequency;
    float weekly;
};

TEST_F(ItemFiguresTest, WeeklyAmountIsThePaymentPerWeekCutToCents) {
    constexpr WeeklyCase kCases[] = {
        {60.00f, "W", 60.00f},  {40.00f, "I", 40.00f},   {500.00f, "M", 125.00f},
        {300.00f, "Q", 25.00f}, {250.00f, "S", 10.41f},  {1000.00f, "A", 20.83f},
        {250.00f, "A", 5.20f},  {500.00f, "m", 125.00f}, {0.12f, "Q", 0.00f},
        {0.00f, "W", 0.00f},    {60.00f, "w", 60.00f},   {40.00f, "i", 40.00f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + std::to_string(c.payment));
        ItemAmounts[5][AmountPayment] = c.payment;
        ItemAmounts[5][AmountWeekly] = -1;
        ComputeWeeklyAmount(5, c.frequency);
        EXPECT_EQ(ItemAmounts[5][AmountWeekly], c.weekly);
        EXPECT_EQ(ItemFreq[5], c.frequency);
    }
}

TEST_F(ItemFiguresTest, AnswerWithoutPeriodLeavesTheWeeklyAmountAndIsStoredAsTyped) {
    for (const char* answer : {"-", "0"}) {
        SCOPED_TRACE(answer);
        ItemAmounts[7][AmountPayment] = 300;
        ItemAmounts[7][AmountWeekly] = 75;
        ComputeWeeklyAmount(7, answer);
        EXPECT_EQ(ItemAmounts[7][AmountWeekly], 75.0f);
        EXPECT_EQ(ItemFreq[7], answer);
    }
}

struct WeekArrearsCase {
    int week_now;
    int week_due;
    float arrears;
};

TEST_F(ItemFiguresTest, MonthlyArrearsComeFromTheWeekTable) {
    constexpr WeekArrearsCase kCases[] = {
        {1, 1, -375.00f}, {2, 4, -125.00f}, {2, 1, 0.00f},    {5, 1, -375.00f},
        {5, 4, 0.00f},    {3, 2, 0.00f},    {4, 4, -375.00f}, {3, 1, -125.00f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.week_now) + "/" + std::to_string(c.week_due));
        ItemFreq[3] = "M";
        ItemAmounts[3][AmountPayment] = 500;
        ItemAmounts[3][AmountWeekly] = 125;
        ItemAmounts[3][AmountArrears] = -999;  // replaced, not added to
        WeekOfMonth = c.week_now;
        EXPECT_EQ(ComputeWeekArrears(3, c.week_due), c.arrears);  // given to the screen to show
        EXPECT_EQ(ItemAmounts[3][AmountArrears], c.arrears);
    }
}

TEST_F(ItemFiguresTest, ItemsWithoutDueWeekKeepTheirArrears) {
    for (const char* letter : {"W", "w", "I", "i", "-"}) {
        SCOPED_TRACE(letter);
        ItemFreq[3] = letter;
        ItemAmounts[3][AmountWeekly] = 125;
        ItemAmounts[3][AmountArrears] = -12.5f;
        WeekOfMonth = 1;
        EXPECT_EQ(ComputeWeekArrears(3, 1), std::nullopt);  // nothing to show
        EXPECT_EQ(ItemAmounts[3][AmountArrears], -12.5f);
    }
}

TEST_F(ItemFiguresTest, DueMonthsAreTheMonthsOfThePeriodFromTheNextOne) {
    struct {
        const char* frequency;
        int month;
        std::vector<int> months;
    } const kCases[] = {
        {"Q", 11, {2, 5, 8, 11}}, {"q", 1, {1, 4, 7, 10}}, {"S", 9, {3, 9}},
        {"s", 3, {3, 9}},         {"A", 12, {12}},         {"M", 4, {4}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + std::to_string(c.month));
        ItemFreq[8] = c.frequency;
        DueMonths[8][6] = 1;  // an earlier answer
        SetDueMonths(8, c.month);
        std::vector<int> months;
        for (int m = 1; m <= MonthsOfYear; ++m)
            if (DueMonths[8][m] == 1) months.push_back(m);
        EXPECT_EQ(months, c.months);
    }
}

struct PeriodCase {
    const char* frequency;
    float payment;
    int month_now;
    int month_due;
    float arrears;
};

TEST_F(ItemFiguresTest, PeriodArrearsCountTheMonthsSinceLastDue) {
    // In the first week of the month no part of the current month is owed yet.
    constexpr PeriodCase kCases[] = {
        {"Q", 300.00f, 5, 7, -100.00f},  {"S", 250.00f, 5, 9, -83.32f},
        {"A", 1000.00f, 5, 3, -166.66f}, {"A", 1000.00f, 5, 5, -999.96f},
        {"s", 250.00f, 1, 10, 124.98f},  {"q", 300.00f, 12, 2, -100.00f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.frequency) + " due " + std::to_string(c.month_due));
        ItemFreq[8] = c.frequency;
        ItemAmounts[8][AmountPayment] = c.payment;
        ComputeWeeklyAmount(8, c.frequency);
        ItemAmounts[8][AmountArrears] = -1;
        CurrentMonth = c.month_now;
        WeekOfMonth = 1;
        ComputePeriodArrears(8, c.month_due);
        EXPECT_FLOAT_EQ(ItemAmounts[8][AmountArrears], c.arrears);
    }
}

TEST_F(ItemFiguresTest, PeriodArrearsAddTheWeeksOfThisMonthAlreadyPassed) {
    // Q 300.00: weekly 25.00, monthly share 100.00; due in two months (one month since due).
    struct {
        int week_now;
        float arrears;
    } const kCases[] = {{1, -100.00f}, {2, -125.00f}, {4, -175.00f}, {5, -100.00f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.week_now);
        ItemAmounts[8][AmountPayment] = 300;
        ComputeWeeklyAmount(8, "Q");
        CurrentMonth = 5;
        WeekOfMonth = c.week_now;
        ComputePeriodArrears(8, 7);
        EXPECT_FLOAT_EQ(ItemAmounts[8][AmountArrears], c.arrears);
    }
}

TEST_F(ItemFiguresTest, ItemDueThisMonthOwesTheWholePeriodWhateverTheWeek) {
    ItemAmounts[8][AmountPayment] = 1000;
    ComputeWeeklyAmount(8, "A");
    CurrentMonth = 5;
    WeekOfMonth = 3;
    ComputePeriodArrears(8, 5);
    EXPECT_FLOAT_EQ(ItemAmounts[8][AmountArrears], -999.96f);
}

struct PaymentsBehindCase {
    double payments_behind;
    float arrears;
};

TEST_F(ItemFiguresTest, PaymentsInArrearsAddWholePayments) {
    constexpr PaymentsBehindCase kCases[] = {
        {0, -40.00f},
        {2, -200.00f},
        {1.5, -160.00f},
        {-1, 40.00f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.payments_behind);
        ItemAmounts[2][AmountPayment] = 80;
        ItemAmounts[2][AmountArrears] = -40;
        AddPaymentsInArrears(2, c.payments_behind);
        EXPECT_FLOAT_EQ(ItemAmounts[2][AmountArrears], c.arrears);
    }
}

TEST_F(ItemFiguresTest, WorkedMonthlyItemWithOnePaymentBehind) {
    ItemAmounts[4][AmountPayment] = 500;
    ComputeWeeklyAmount(4, "M");
    WeekOfMonth = 2;
    ComputeWeekArrears(4, 4);
    AddPaymentsInArrears(4, 1);
    EXPECT_FLOAT_EQ(ItemAmounts[4][AmountArrears], -625.00f);
}

TEST_F(ItemFiguresTest, HugeAnswersStayWithinTheRangeOfASingle) {
    ItemAmounts[2][AmountPayment] = 80;
    ItemAmounts[2][AmountArrears] = 0;
    AddPaymentsInArrears(2, 1E99);
    EXPECT_TRUE(std::isfinite(ItemAmounts[2][AmountArrears]));
    EXPECT_LT(ItemAmounts[2][AmountArrears], 0.0f);
}

TEST_F(ItemFiguresTest, SavingsTotalsAddTheReservesInOrderInSinglePrecision) {
    // In double precision the reserves would come to 16777218; a single loses each 1 in turn.
    SavingsAmount = {0, 16777216, 1, 1, 0, 0};
    TotalSavings = 16777300;
    AddUpSavingsTotals();
    EXPECT_EQ(TotalReserve, 16777216.0f);
    EXPECT_EQ(FreeSavings, 84.0f);
}

TEST_F(ItemFiguresTest, SlotsOutsideTheListAreIgnored) {
    const BudgetModel before = Model;
    for (int i : {0, -1, 39, 32767}) {
        ComputeWeeklyAmount(i, "W");
        ComputeWeekArrears(i, 1);
        ComputePeriodArrears(i, 1);
        AddPaymentsInArrears(i, 1);
        SetDueMonths(i, 1);
    }
    EXPECT_TRUE(Model == before);
}

}  // namespace
}  // namespace purs
