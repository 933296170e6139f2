/*
 * Checks the conversions between numbers and text with tables of fixed cases and, for the number
 * masks, against a second formatter built on the C library. ExpectSameAsReference runs both
 * formatters over a list of values and compares the strings exactly. Edge values go through every
 * mask, pseudo-random ones through one mask each. A change to the mask rules has to be made in
 * FormatMasked, in the reference and in the table alike, or these tests fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"

namespace purs {
namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* shown;
};

// The sign takes up a place: -9999.5 just fits five places, while -99999 needs six and gets the
// percent sign. Whether a value fits is decided after rounding, so 99999.996 overflows as
// 100000.00. 1.005f is stored slightly below 1.005; rounding the stored value would give 1.00,
// rounding its shortest digits gives 1.01.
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
    // Only the start is compared, as the number is shown in full: a 1 with thirty zeros before the
    // point.
    EXPECT_EQ(FormatMasked("#####.##", 1e30).substr(0, 2), "%1");
    EXPECT_EQ(FormatMasked("#####.##", HUGE_VAL).front(), '%');
    EXPECT_EQ(FormatMasked("#####.##", NAN), "    0.00");
}

// The number masks as first written: shortest digits confirmed by printing and reading back
// through the C library, several strings per value. Slow but plainly right; FormatMasked must
// show every value exactly as this does.
std::string ReferenceScaledDigits(double magnitude, int places) {
    if (magnitude == 0) return "0";
    // A value that is exactly a single is searched as one, so 0.145f yields the digits 145 and not
    // the longer digits of its double. The caller has already held the value within the single
    // range, so the cast cannot overflow.
    bool is_single = static_cast<double>(static_cast<float>(magnitude)) == magnitude;
    char text[64];
    auto shortest =
        is_single
            ? std::to_chars(text, text + sizeof text, static_cast<float>(magnitude),
                            std::chars_format::scientific)
            : std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    int first = 0;
    for (const char* c = text; c < shortest.ptr && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') ++first;
    // Precision counts the digits after the point, so first - 1 gives as many digits as to_chars
    // found. The search ends by 16 at the latest, since 17 significant digits read back as the
    // same double.
    for (int precision = std::max(first - 1, 0); precision <= 16; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, magnitude);
        bool same = is_single ? std::strtof(text, nullptr) == static_cast<float>(magnitude)
                              : std::strtod(text, nullptr) == magnitude;
        if (same) break;
    }
    std::string digits;
    const char* p = text;
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    // The count of digits to keep is the exponent + 1 + places. For 12.5 and 2 places, 1.25e+01
    // gives 1 + 1 + 2 = 4, so 125 is filled up to 1250. For 0.145f it is -1 + 1 + 2 = 2, which
    // keeps 14 and rounds on the 5 to 15.
    long keep = std::atoi(p + 1) + 1L + places;
    // Below zero the value is under a tenth of the last place and cannot round up. At exactly zero
    // it still can: 0.005 with 2 places keeps no digit, sees the 5 and becomes 1, shown as 0.01.
    if (keep < 0) return "0";
    std::string kept;
    bool round_up = false;
    if (keep >= static_cast<long>(digits.size())) {
        kept = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
    } else {
        kept = digits.substr(0, static_cast<size_t>(keep));
        round_up = digits[static_cast<size_t>(keep)] >= '5';
    }
    if (round_up) {
        // Nines turn to zeros until a digit can take the carry. When none can, a new 1 goes in
        // front: 0.9996 with 3 places keeps 999 and becomes 1000.
        size_t k = kept.size();
        while (k > 0 && kept[k - 1] == '9') kept[--k] = '0';
        if (k == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[k - 1];
    }
    // With nothing but zeros, or nothing at all, the find gives npos; the min turns that into the
    // whole length and the result into "0".
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size()));
    return kept.empty() ? "0" : kept;
}

std::string ReferenceFormatMasked(std::string_view mask, double value) {
    size_t point = mask.find('.');
    bool has_point = point != std::string_view::npos;
    std::string_view before_mask = mask.substr(0, has_point ? point : mask.size());
    std::string_view after_mask = has_point ? mask.substr(point + 1) : std::string_view{};
    // Other characters in the mask hold no place, so "$$####.##" has four before the point, and
    // the second point of "#.#.#" is passed over.
    int before = static_cast<int>(std::count(before_mask.begin(), before_mask.end(), '#'));
    int after = static_cast<int>(std::count(after_mask.begin(), after_mask.end(), '#'));
    if (std::isnan(value)) value = 0;
    value = std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
    std::string scaled = ReferenceScaledDigits(std::fabs(value), after);
    // Zeros in front guarantee one digit before the point: 5 with two places becomes 005 and
    // splits into 0 and 05.
    if (scaled.size() < static_cast<size_t>(after) + 1)
        scaled.insert(0, static_cast<size_t>(after) + 1 - scaled.size(), '0');
    std::string whole = scaled.substr(0, scaled.size() - static_cast<size_t>(after));
    std::string fraction = scaled.substr(scaled.size() - static_cast<size_t>(after));
    bool is_zero = scaled.find_first_not_of('0') == std::string::npos;
    std::string lead;
    if (value < 0 && !is_zero) lead = "-";
    // A whole part of 0 is left out only if the mask has no place for it, as in ".160".
    if (whole != "0" || before > 0) lead += whole;
    std::string tail = has_point ? "." + fraction : std::string();
    if (static_cast<int>(lead.size()) > before) return "%" + lead + tail;
    return std::string(static_cast<size_t>(before) - lead.size(), ' ') + lead + tail;
}

// The masks the program shows figures through, and a few other shapes.
constexpr const char* kMasks[] = {
    "#",          "##",     "###",   "####.##", "#####.##",   "######.##",
    "#######.##", "###.##", "###.#", "#.##",    ".###",       "$$####.##",
    "",           ".",      "#.",    "##.####", ".#########", "###############.###",
    "#.#.#",
};

// Values at the edges of the digit and rounding rules. 1048576.25f, 1048576.75f and
// 2097152.25f lie halfway between the two shortest decimals that read back as them: the one
// with the even last digit is shown.
constexpr double kEdgeValues[] = {
    0,           0.125,       0.145f,       0.145,
    2.5,         1.005f,      1.005,        0.005,
    0.0005,      0.05,        0.95,         9.995,
    99999.995,   99999.995f,  99999.99,     99999.996,
    999999.995,  0.9995,      0.9996,       12.5,
    80000.255,   2097152.25f, 16777217.0,   123456789.0,
    1234567.5,   FLT_MAX,     FLT_MIN,      FLT_TRUE_MIN,
    4.2e-45f,    1e-40f,      1e-45,        1e-45f,
    7e-46,       DBL_MIN,     DBL_TRUE_MIN, 1e-310,
    1e30,        1e300,       DBL_MAX,      3.4028235e38,
    0.1,         0.2,         0.3,          0.3333333333333333,
    1048576.25f, 1048576.75f,
};

// The edge values, values about each power of ten and two, each with its negative.
std::vector<double> EdgeValues() {
    std::vector<double> v(std::begin(kEdgeValues), std::end(kEdgeValues));
    const double infinity = std::numeric_limits<double>::infinity();
    // The two neighbours of FLT_MAX are doubles that no single equals; the upper one has to be
    // held at FLT_MAX.
    v.insert(v.end(), {infinity, std::nextafter(double{FLT_MAX}, 0.0),
                       std::nextafter(double{FLT_MAX}, DBL_MAX)});
    for (int k = -46; k <= 39; ++k) {
        double ten = std::pow(10.0, k);
        float ten_single = static_cast<float>(ten);
        // The factors put a 5, or nines followed by a 5, at every scale, to try ties and carries
        // through several digits.
        for (double x : {ten, 5 * ten, 0.5 * ten, 9.5 * ten, 9.95 * ten, 9.995 * ten}) {
            v.push_back(x);
            v.push_back(std::nextafter(x, 0.0));
            v.push_back(std::nextafter(x, DBL_MAX));
        }
        v.push_back(ten_single);
        v.push_back(std::nextafter(ten_single, 0.0f));
        v.push_back(std::nextafter(ten_single, FLT_MAX));
    }
    // Powers of two are where the neighbours below and above are at different distances.
    for (int e = -200; e <= 130; ++e) v.push_back(std::ldexp(1.0, e));
    // The length is taken first because the loop lengthens v; testing against v.size() would never
    // end.
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    v.push_back(-0.0);
    v.push_back(std::nan(""));
    v.push_back(-infinity);
    return v;
}

void ExpectSameAsReference(const std::vector<double>& values, bool every_mask) {
    constexpr size_t kMaskCount = sizeof kMasks / sizeof kMasks[0];
    int shown = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // With one mask per value, the index walks round the list. Its 19 masks share no factor
        // with 2 or 3, so each mask meets both signs and both number types of the money values;
        // another list length could lose that.
        for (size_t m = every_mask ? 0 : i % kMaskCount; m < kMaskCount; ++m) {
            std::string expected = ReferenceFormatMasked(kMasks[m], values[i]);
            std::string actual = FormatMasked(kMasks[m], values[i]);
            // The count goes up for differences only. The first ten are printed, and the total is
            // reported after the loop.
            if (actual != expected && shown++ < 10) {
                char value[40];
                std::snprintf(value, sizeof value, "%.17g", values[i]);
                ADD_FAILURE() << kMasks[m] << " <- " << value << ": \"" << actual
                              << "\" instead of \"" << expected << "\"";
            }
            if (!every_mask) break;
        }
    }
    EXPECT_EQ(shown, 0) << "values shown differently";
}

TEST(NumberMask, EdgeValuesShowAsTheReferenceShowsThem) {
    ExpectSameAsReference(EdgeValues(), true);
}

TEST(NumberMask, PseudoRandomValuesShowAsTheReferenceShowsThem) {
    // The fixed seed brings a failing value back on the next run.
    std::mt19937_64 random(20261221);
    std::vector<double> values;
    float single = 0;
    for (int i = 0; i < 100000; ++i) {  // singles of every size, denormals included
        // Any bit pattern may turn up, infinities and NaNs included, and both formatters must
        // agree on those too.
        auto bits = static_cast<std::uint32_t>(random());
        std::memcpy(&single, &bits, sizeof single);
        values.push_back(single);
    }
    for (int i = 0; i < 100000; ++i) {  // doubles from 2^-70 to 2^70
        auto bits = random();
        // The mask keeps the sign and the 52 fraction bits. The new exponent is 1023 plus a number
        // from -70 to 70, so the field stays within 953 to 1093 and gives neither denormals nor
        // infinities.
        bits = (bits & 0x800FFFFFFFFFFFFF) | ((1023 + bits % 141 - 70) << 52);
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        values.push_back(x);
    }
    for (int i = 0; i < 100000; ++i) {  // money: whole cents to tenths of a thousandth
        double x = static_cast<double>(random() % 100000000) /
                   std::pow(10.0, static_cast<double>(random() % 6));
        if (i % 2 == 1) x = -x;
        // Every third value stays a double and the others are rounded to singles, so both digit
        // searches see money amounts.
        values.push_back(i % 3 == 0 ? x : static_cast<float>(x));
    }
    ExpectSameAsReference(values, false);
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

// Blanks are skipped even between digits, so "1 2" is 12. Reading stops at the first character
// that does not fit: "1,000" gives 1 and "$40" gives 0. An exponent letter without digits changes
// nothing.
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
    // Here the digits alone overflow, without any exponent. A zero mantissa stays 0 however large
    // its exponent.
    EXPECT_DOUBLE_EQ(NumberValue(std::string(500, '9')), FLT_MAX);
    EXPECT_DOUBLE_EQ(NumberValue("0E99999"), 0);
}

struct RoundCase {
    double value;
    int result;
};

// Negative halves follow the same rule from the floor: -2.5 has floor -3, which is odd, and moves
// up to -2; -3.5 has floor -4, which is even, and stays there.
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
