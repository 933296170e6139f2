#include "store/weekly_figure.h"

#include <gtest/gtest.h>

#include <string>

namespace purs {
namespace {

struct WeeklyCase {
    float amount;
    const char* frequency;
    float weekly;
};
// A hundred per quarter is 833.33 cents a week, cut to 8.33; 99.99 per month is 2499.75 cents, so
// 24.99 and not 25.00. The weekly 12.345 stays uncut.
constexpr WeeklyCase WeeklyCases[] = {
    {1200, "M", 300.0f},     {100, "Q", 8.33f},   {10, "S", 0.41f},      {1000, "A", 20.83f},
    {12.345f, "W", 12.345f}, {1200, "m", 300.0f}, {99.99f, "M", 24.99f}, {0, "A", 0.0f},
};

TEST(WeeklyFigure, ConvertsByTheWeeksOfEachPeriodAndCutsToWholeCents) {
    for (const WeeklyCase& c : WeeklyCases) {
        SCOPED_TRACE(std::to_string(c.amount) + " " + c.frequency);
        const std::optional<float> weekly = WeeklyFigure(c.amount, c.frequency);
        ASSERT_TRUE(weekly.has_value());
        EXPECT_EQ(*weekly, c.weekly);
    }
}

TEST(WeeklyFigure, OnlyTheFiveLettersAreFrequencies) {
    for (const char* answer : {"I", "-", "", "Weekly", "X", "0"}) {
        SCOPED_TRACE(answer);
        EXPECT_FALSE(WeeklyFigure(100, answer).has_value());
    }
}

struct FrequencyCase {
    const char* letter;
    Frequency frequency;
    int payments_per_year;
    int weeks_per_period;
    int months_per_period;
};
constexpr FrequencyCase FrequencyCases[] = {
    {"W", Frequency::Weekly, 52, 1, 0},    {"m", Frequency::Monthly, 12, 4, 0},
    {"Q", Frequency::Quarterly, 4, 12, 3}, {"s", Frequency::Semiannual, 2, 24, 6},
    {"A", Frequency::Annual, 1, 48, 12},   {"i", Frequency::Indefinite, 12, 0, 0},
    {"-", Frequency::None, 0, 0, 0},       {"0", Frequency::None, 0, 0, 0},
    {"", Frequency::None, 0, 0, 0},        {"MM", Frequency::None, 0, 0, 0},
};

TEST(Frequency, ReadOnceFromItsLetterWithItsPeriods) {
    for (const FrequencyCase& c : FrequencyCases) {
        SCOPED_TRACE(c.letter);
        const Frequency frequency = FrequencyOf(c.letter);
        EXPECT_EQ(frequency, c.frequency);
        EXPECT_EQ(PaymentsPerYear(frequency), c.payments_per_year);
        EXPECT_EQ(WeeksPerPeriod(frequency), c.weeks_per_period);
        EXPECT_EQ(MonthsPerPeriod(frequency), c.months_per_period);
    }
}

}  // namespace
}  // namespace purs
