/*
 * Checks both directions of the number syntax, and then how ItemReader cuts a text into items.
 * Tables of text and value pairs pin the edge cases, and a random run checks that what
 * FormatSingle writes is read back by SingleValue as the same bits. SingleValue and IntegerValue
 * each have a short route for plain digits and a general one for the rest, so one table compares
 * the two routes with each other.
 */
#include "store/file_items.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "base/program_exit.h"

namespace purs {
namespace {

constexpr float kMaxSingle = std::numeric_limits<float>::max();

struct FormatCase {
    float value;
    const char* written;
};
// The plain form covers decimal exponents from -5 to 7: 0.00001 is the smallest power of ten still
// written out, and 1e8 the first to get an exponent.
const FormatCase kFormatCases[] = {
    {12.5f, "12.5"},
    {100.0f, "100"},
    {-3.25f, "-3.25"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {0.1f, "0.1"},
    {150.25f, "150.25"},
    {0.01f, "0.01"},
    {1234567.0f, "1234567"},
    {16777216.0f, "16777216"},
    {0.00001f, "0.00001"},
    {1e8f, "1e+08"},
    {1e20f, "1e+20"},
    {-1e20f, "-1e+20"},
    {1.5e-7f, "1.5e-07"},
    {kMaxSingle, "3.4028235e+38"},
    {std::numeric_limits<float>::infinity(), "3.4028235e+38"},
    {-std::numeric_limits<float>::infinity(), "-3.4028235e+38"},
    {std::numeric_limits<float>::quiet_NaN(), "0"},
};

TEST(FormatSingle, WritesTheShortestPlainForm) {
    for (const auto& c : kFormatCases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(FormatSingle(c.value), c.written);
    }
}

TEST(FormatSingle, EveryFiniteSingleReadsBackExactly) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 bits(20241220);
    for (int n = 0; n < 200000; ++n) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        // These do not read back as the same bits by design: infinities are clamped, NaN becomes
        // 0, and -0 is written without its sign.
        if (!std::isfinite(value) || value == 0.0f) continue;
        std::string text = FormatSingle(value);
        SCOPED_TRACE(text);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(SingleValue(text)),
                  std::bit_cast<std::uint32_t>(value));
        // In a file a comma would end the item early, and a quote at its start would make it a
        // quoted text.
        ASSERT_EQ(text.find_first_of(", \""), std::string::npos);
    }
}

struct SingleCase {
    const char* item;
    float value;
};
// Out-of-range items are settled by the place of the first significant digit plus the exponent:
// "1e999" gives 1 + 999, above 0, so the largest single; "1e-999" gives 1 - 999, so 0. The
// twenty-digit exponent stops accumulating once it reaches the limit of 1000000000, so it cannot
// overflow. "inf" and "nan" are 0 because digits are required before the library parser is called.
const SingleCase kSingleCases[] = {
    {"12.5", 12.5f},
    {"  7", 7.0f},
    {"-3.25", -3.25f},
    {"+4", 4.0f},
    {".5", 0.5f},
    {"5.", 5.0f},
    {"1e3", 1000.0f},
    {"1E+3", 1000.0f},
    {"2.5D2", 250.0f},
    {"4d-1", 0.4f},
    {"1e", 1.0f},
    {"1e+", 1.0f},
    {"12abc", 12.0f},
    {"1.2.3", 1.2f},
    {"abc", 0.0f},
    {"", 0.0f},
    {"-", 0.0f},
    {".", 0.0f},
    {"inf", 0.0f},
    {"nan", 0.0f},
    {"1e999", kMaxSingle},
    {"-1e999", -kMaxSingle},
    {"1e-999", 0.0f},
    {"1e99999999999999999999", kMaxSingle},
    {"0.0000000000000000000000000000000000000000000000000001", 0.0f},
};

TEST(SingleValue, ReadsTheNumberAtTheStartOfAnItem) {
    for (const auto& c : kSingleCases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(SingleValue(c.item), c.value);
    }
}

TEST(SingleValue, AHugeDigitStringGivesTheLargestSingle) {
    EXPECT_EQ(SingleValue("1" + std::string(5000, '0')), kMaxSingle);
    // The point stands at index 1 and the first significant digit at 5002, which makes the order 1
    // - 5002 + 1 = -5000, hence 0.
    EXPECT_EQ(SingleValue("0." + std::string(5000, '0') + "1"), 0.0f);
    // Leading zeros count as digits, so this has far more than eight and goes to the library
    // parser instead of the short division.
    EXPECT_EQ(SingleValue(std::string(5000, '0') + "12.5"), 12.5f);
}

struct IntegerCase {
    const char* item;
    std::int16_t value;
};
// Whole numbers are clamped as integers; the others are rounded as doubles first, so "2.5" goes to
// 2 and "3.5" to 4. "-1e400" is beyond even a double: it becomes the largest negative double and
// is then clamped to -32768.
const IntegerCase kIntegerCases[] = {
    {"12", 12},
    {"-7", -7},
    {"2.5", 2},
    {"3.5", 4},
    {"-2.5", -2},
    {"0.4", 0},
    {"32767", 32767},
    {"32767.4", 32767},
    {"40000", 32767},
    {"-32768", -32768},
    {"-32768.6", -32768},
    {"-40000", -32768},
    {"1e10", 32767},
    {"-1e400", -32768},
    {"x", 0},
    {"", 0},
};

TEST(IntegerValue, RoundsHalvesToEvenAndSaturatesAtTheSixteenBitRange) {
    for (const auto& c : kIntegerCases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(IntegerValue(c.item), c.value);
    }
}

// The forms the writer produces are read by a shorter route than exponent forms; each plain
// form must give exactly what its exponent form gives, sign of zero and rounding included.
struct PlainAndExponentForm {
    const char* plain;
    // The exponent letter is what forces the general route in both functions.
    const char* exponent_form;
};
// The rows sit around the limits of the short routes. 16777216 is 2^24, the last digit value
// SingleValue divides directly; 16777217 and the nine-digit number go to the library parser. The
// twenty nines exceed the 18 characters IntegerValue accumulates itself. In "12 " the trailing
// blank alone rules out both short routes.
const PlainAndExponentForm kPlainForms[] = {
    {"-0", "-0e0"},
    {"-0.0", "-0e0"},
    {"007", "7e0"},
    {"+3", "3e0"},
    {"1.", "1e0"},
    {".5", "5e-1"},
    {"0.1", "1e-1"},
    {"-2.5", "-25e-1"},
    {"3.5", "35e-1"},
    {"32767.5", "327675e-1"},
    {"32768", "32768e0"},
    {"-32769", "-32769e0"},
    {"16777216", "16777216e0"},
    {"16777217", "16777217e0"},
    {"123456789", "123456789e0"},
    {"0.00000000001", "1e-11"},
    {"99999999999999999999", "99999999999999999999e0"},
    {"12 ", "12e0 "},
};

TEST(SingleValue, PlainFormsReadExactlyAsTheirExponentForms) {
    for (const auto& c : kPlainForms) {
        SCOPED_TRACE(c.plain);
        // Bits are compared because -0 and 0 are equal as floats.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(SingleValue(c.plain)),
                  std::bit_cast<std::uint32_t>(SingleValue(c.exponent_form)));
        EXPECT_EQ(IntegerValue(c.plain), IntegerValue(c.exponent_form));
    }
}

TEST(ItemReader, QuotedTextKeepsItsCommasAndEndsAtItsClosingQuote) {
    ItemReader items("\"a, b\",12\r\n  \"x\"  ,5\r\n");
    EXPECT_EQ(items.ReadText(), "a, b");
    EXPECT_EQ(items.ReadSingle(), 12.0f);
    EXPECT_EQ(items.ReadText(), "x");
    EXPECT_EQ(items.ReadInteger(), 5);
}

TEST(ItemReader, AcceptsCrLfLfAndLoneCrLineEnds) {
    // CR LF has to count as one separator; taken as two it would put an empty item, read as 0,
    // between 1 and 2. The last item ends with the text itself.
    ItemReader items("1\r\n2\n3\r4");
    EXPECT_EQ(items.ReadInteger(), 1);
    EXPECT_EQ(items.ReadInteger(), 2);
    EXPECT_EQ(items.ReadInteger(), 3);
    EXPECT_EQ(items.ReadInteger(), 4);
}

TEST(ItemReader, UnquotedTextEndsAtCommaOrLineEndWithoutTrailingBlanks) {
    // A quote has a meaning only as the first character of an item, so the one inside the second
    // item is kept.
    ItemReader items("  ab c  ,de\"f\r\n");
    EXPECT_EQ(items.ReadText(), "ab c");
    EXPECT_EQ(items.ReadText(), "de\"f");
}

TEST(ItemReader, UnbalancedQuoteEndsAtTheLineEnd) {
    ItemReader items("\"abc, def\r\n7\r\n");
    EXPECT_EQ(items.ReadText(), "abc, def");
    EXPECT_EQ(items.ReadInteger(), 7);
}

TEST(ItemReader, EmptyItemsAndNulBytesAreOrdinaryItems) {
    // The length is given because the text would otherwise end at the NUL byte.
    const std::string text("a\0b,,\r\n9", 8);
    ItemReader items(text);
    EXPECT_EQ(items.ReadText(), std::string("a\0b", 3));
    EXPECT_EQ(items.ReadInteger(), 0);
    EXPECT_EQ(items.ReadSingle(), 0.0f);  // the empty rest of the first line
    EXPECT_EQ(items.ReadInteger(), 9);
}

TEST(ItemReader, ReadingPastTheLastItemIsInputPastEndOfFile) {
    // Each text holds at most one item, so three reads must run out. A final comma or line end
    // opens no further empty item, and trailing blanks are skipped before the end is checked.
    for (const char* text : {"", "1", "1,", "1\r\n", "1\r\n   "}) {
        SCOPED_TRACE(text);
        ItemReader items(text);
        try {
            for (int n = 0; n < 3; ++n) items.ReadInteger();
            FAIL() << "read three items";
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), "Input past end of file");
        }
    }
}

}  // namespace
}  // namespace purs
