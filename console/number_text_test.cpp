#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "console/console.h"

namespace purs {
namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* shown;
};

constexpr MaskCase kMaskCases[] = {
    {"#####.##", 1234567, "%1234567.00"},
    {"#####.##", -5, "   -5.00"},
    {".###", 0, ".000"},
    {".###", 0.9996, "%1.000"},
    {".###", 0.16, ".160"},
    {"###.##", 0.5, "  0.50"},
    {"#####.##", 12.5, "   12.50"},
    {"#####.##", 99999.99, "99999.99"},
    {"#####.##", 99999.996, "%100000.00"},
    {"#####.##", -9999.5, "-9999.50"},
    {"#####.##", -99999, "%-99999.00"},
    {"#", 5, "5"},
    {"#", 0, "0"},
    {"#", 12, "%12"},
    {"##", 7, " 7"},
    {"###", 38, " 38"},
    {"####.##", 0, "   0.00"},
    {"######.##", 1.005f, "     1.01"},  // a single shown by its own decimal digits
    {"######.##", 0.145f, "     0.15"},  // an exact decimal tie goes away from zero
    {"######.##", -0.125, "    -0.13"},
    {"######.##", -0.001, "     0.00"},  // rounded to zero: no sign
    {"#######.##", 1234567.5, "1234567.50"},
    {"##", 2.5, " 3"},
};

TEST(NumberMask, FormatsValueIntoMask) {
    for (const auto& c : kMaskCases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + std::to_string(c.value));
        EXPECT_EQ(FormatMasked(c.mask, c.value), c.shown);
    }
}

TEST(NumberMask, HugeAndNonFiniteValuesOverflowWithoutFailing) {
    EXPECT_EQ(FormatMasked("#####.##", 1e30).substr(0, 2), "%1");
    EXPECT_EQ(FormatMasked("#####.##", HUGE_VAL).front(), '%');
    EXPECT_EQ(FormatMasked("#####.##", NAN), "    0.00");
}

TEST(TextMask, CutsOrPadsToFiveCharacters) {
    EXPECT_EQ(FormatTextMask("ABCDEFG"), "ABCDE");
    EXPECT_EQ(FormatTextMask("AB"), "AB   ");
    EXPECT_EQ(FormatTextMask(""), "     ");
}

TEST(PlainNumber, HasSignPlaceAndTrailingBlank) {
    EXPECT_EQ(FormatNumber(7), " 7 ");
    EXPECT_EQ(FormatNumber(0), " 0 ");
    EXPECT_EQ(FormatNumber(-38), "-38 ");
}

struct ValueCase {
    const char* text;
    double value;
};

constexpr ValueCase kValueCases[] = {
    {"", 0},       {" ", 0},           {"12.", 12},        {".5", 0.5},
    {"1 2", 12},   {"1.2.3", 1.2},     {"H", 0},           {"D", 0},
    {"-5", -5},    {"+7", 7},          {" - 4 . 5", -4.5}, {"1E3", 1000},
    {"1e3", 1000}, {"2D2", 200},       {"2d-2", 0.02},     {"1.5E+1", 15},
    {"1E", 1},     {"1E+", 1},         {"12abc", 12},      {"$40", 0},
    {"1,000", 1},  {".", 0},           {"-", 0},           {"0.125", 0.125},
    {"007", 7},    {"1E-99999999", 0},
};

TEST(NumberValue, ReadsTheNumberAtTheStart) {
    for (const auto& c : kValueCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value);
    }
}

TEST(NumberValue, HugeExponentIsHeldAtTheLargestSingle) {
    EXPECT_DOUBLE_EQ(NumberValue("9E99999999999"), FLT_MAX);
    EXPECT_DOUBLE_EQ(NumberValue("-1D400"), -FLT_MAX);
    EXPECT_DOUBLE_EQ(NumberValue(std::string(500, '9')), FLT_MAX);
    EXPECT_DOUBLE_EQ(NumberValue("0E99999"), 0);
}

struct RoundCase {
    double value;
    int result;
};

constexpr RoundCase kRoundCases[] = {
    {2.5, 2},         {3.5, 4},       {0.4, 0},         {-2.5, -2},      {-3.5, -4},
    {0.5, 0},         {1.5, 2},       {2.6, 3},         {-0.6, -1},      {32767, 32767},
    {32767.4, 32767}, {40000, 32767}, {-32768, -32768}, {-1e30, -32768}, {1e300, 32767},
};

TEST(RoundToInteger, HalvesGoToEvenAndOutOfRangeIsHeldAtTheEnds) {
    for (const auto& c : kRoundCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundToInteger(c.value), c.result);
    }
    EXPECT_EQ(RoundToInteger(NAN), 0);
}

}  // namespace
}  // namespace purs
