/*
 * Exercises the path from the text of CLRVALUE to the global ColourPair table and on to the range
 * checks. A typical case writes the file under its relative name, calls ReadColourScheme, then
 * compares the table or the message of the FatalError. Reading lets out-of-range colours into the
 * table; SetColourPair refuses them for one pair and CheckColourScheme for all ten, so both are
 * called only after a read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/program_exit.h"
#include "console/console.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::ProgramState;
using testing_support::TempDataDir;
using testing_support::WriteFileText;

class ColourScheme : public ::testing::Test {
  protected:
    ProgramState state;
    TempDataDir dir;

    // An empty result means the read succeeded. Only FatalError is caught, so an exception of
    // another type fails the test.
    std::string FailureOf() {
        try {
            ReadColourScheme();
        } catch (const FatalError& e) {
            return e.what();
        }
        return "";
    }
};

constexpr const char* kTwoLines = "14,15,11,10,13,7,7,7,12,14\r\n1,1,1,1,1,0,1,1,1,4\r\n";

TEST_F(ColourScheme, TwoLinesGiveForegroundsThenBackgrounds) {
    WriteFileText("CLRVALUE", kTwoLines);
    ReadColourScheme();
    const int fg[] = {14, 15, 11, 10, 13, 7, 7, 7, 12, 14};
    const int bg[] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 4};
    for (size_t n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ColourPair[n].fg, fg[n - 1]);
        EXPECT_EQ(ColourPair[n].bg, bg[n - 1]);
    }
}

TEST_F(ColourScheme, WhereTheLinesBreakDoesNotMatter) {
    WriteFileText("CLRVALUE", kTwoLines);
    ReadColourScheme();
    auto two_lines = ColourPair;
    // In the second form the blank after 15 ends the number and the comma behind it is taken with
    // it, so 11 comes next and not an empty item. In the third, the text is cut at Ctrl-Z, which
    // leaves 4 as the last number.
    const char* other_forms[] = {
        "14,15,11,10,13,7,7,7,12,14,1,1,1,1,1,0,1,1,1,4\r\n",
        " 14, 15 ,11\n10 13 7\n7,7,12,14\n1,1,1,1,1\n0,1,1,1,4",
        "14,15,11,10,13,7,7,7,12,14\n1,1,1,1,1,0,1,1,1,4\x1a",
    };
    for (const char* text : other_forms) {
        SCOPED_TRACE(text);
        // Otherwise the previous read's colours would still stand, and a read that stored nothing
        // would pass.
        ColourPair = DefaultColourScheme;
        WriteFileText("CLRVALUE", text);
        ReadColourScheme();
        for (size_t n = 1; n <= 10; ++n) {
            EXPECT_EQ(ColourPair[n].fg, two_lines[n].fg);
            EXPECT_EQ(ColourPair[n].bg, two_lines[n].bg);
        }
    }
}

TEST_F(ColourScheme, MissingFileIsFileNotFound) {
    EXPECT_EQ(FailureOf(), "File not found");
}

TEST_F(ColourScheme, FewerThanTwentyNumbersIsInputPastEndOfFile) {
    // Nineteen numbers: the twentieth read skips the final line end and finds no text left.
    WriteFileText("CLRVALUE", "14,15,11,10,13,7,7,7,12,14\r\n1,1,1,1,1,0,1,1,1\r\n");
    EXPECT_EQ(FailureOf(), "Input past end of file");
    WriteFileText("CLRVALUE", "");
    EXPECT_EQ(FailureOf(), "Input past end of file");
}

TEST_F(ColourScheme, OutOfRangeColourStopsOnlyWhenItsPairIsChosen) {
    // Pair 6 gets foreground 40, above the limit of 31, and pair 10 background 9, above 7.
    WriteFileText("CLRVALUE", "14,15,11,10,13,40,7,7,12,14\r\n1,1,1,1,1,0,1,1,1,9\r\n");
    ReadColourScheme();
    EXPECT_NO_THROW(SetColourPair(2));
    for (int pair : {6, 10}) {
        SCOPED_TRACE(pair);
        try {
            SetColourPair(pair);
            ADD_FAILURE() << "pair accepted";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "Illegal function call");
        }
    }
}

// The same bounds as for the data file: refused by name, never read for ever.
TEST_F(ColourScheme, AFifoOrADeviceIsRefusedByName) {
    mkfifo("CLRVALUE", 0644);
    EXPECT_EQ(FailureOf(), "CLRVALUE is not a regular file");
    // The name must be free, since create_symlink fails on an existing one.
    std::filesystem::remove("CLRVALUE");
    std::filesystem::create_symlink("/dev/zero", "CLRVALUE");
    EXPECT_EQ(FailureOf(), "CLRVALUE is not a regular file");
}

TEST_F(ColourScheme, TheWholeSchemeIsCheckedAtOnce) {
    // The second case holds both ends of each range, 31 on 7 and 0 on 0; each refused case has a
    // single colour one step outside.
    const struct {
        const char* file;
        bool accepted;
    } cases[] = {
        {kTwoLines, true},
        {"31,15,11,10,13,7,7,7,12,0\r\n7,1,1,1,1,0,1,1,1,0\r\n", true},
        {"14,15,11,10,13,7,7,7,12,32\r\n1,1,1,1,1,0,1,1,1,4\r\n", false},
        {"-1,15,11,10,13,7,7,7,12,14\r\n1,1,1,1,1,0,1,1,1,4\r\n", false},
        {"14,15,11,10,13,7,7,7,12,14\r\n1,1,1,1,1,0,1,1,1,8\r\n", false},
        {"14,15,11,10,13,7,7,7,12,14\r\n1,1,1,1,1,-1,1,1,1,4\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFileText("CLRVALUE", c.file);
        // Kept outside the try, so a refusal while reading cannot pass for one by
        // CheckColourScheme.
        ReadColourScheme();
        std::string failure;
        try {
            CheckColourScheme();
        } catch (const FatalError& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.accepted ? "" : "Illegal function call");
    }
}

}  // namespace
}  // namespace purs
