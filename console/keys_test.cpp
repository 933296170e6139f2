#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

class KeyInput : public ::testing::Test {
  protected:
    ProgramState state;
    Screen& screen = TheScreen();
};

TEST_F(KeyInput, WaitKeyTakesOneKeyWithoutEcho) {
    MoveCursor(5, 5);
    // This key is two bytes, the first of them zero, so the length is given: the literal alone
    // would make an empty string.
    state.keys.Key(std::string("\0;", 2));
    WaitKey();
    EXPECT_EQ(KeyIn, std::string("\0;", 2));
    EXPECT_EQ(screen.RowTrimmed(5), "");
}

TEST_F(KeyInput, WaitYesNoIgnoresEveryOtherKey) {
    // The literal is split because a hex escape takes in every hex digit that follows: joined,
    // \x1ba1 would be one escape. Five keys are passed over before Y.
    state.keys.Type(
        "\r\x1b"
        "a1 Yy");
    WaitYesNo();
    EXPECT_EQ(KeyIn, "Y");
    EXPECT_EQ(state.keys.KeysLeft(), 1u);
    WaitYesNo();
    EXPECT_EQ(KeyIn, "y");
    for (const char* answer : {"N", "n", "Z", "z"}) {
        SCOPED_TRACE(answer);
        state.keys.Type(std::string("\r") + answer);
        WaitYesNo();
        EXPECT_EQ(KeyIn, answer);
    }
}

TEST_F(KeyInput, ReadShortEntryEndsAfterTheSixthKey) {
    MoveCursor(24, 10);
    state.keys.Type("ABCDEFG");
    ReadShortEntry();
    EXPECT_EQ(Entry, "ABCDEF");
    EXPECT_EQ(state.keys.KeysLeft(), 1u);
    // Seven columns are read so that the blank after F shows G was not echoed.
    EXPECT_EQ(TextAt(screen, 24, 10, 7), "ABCDEF ");
    EXPECT_FALSE(screen.cursor_visible);
}

TEST_F(KeyInput, ReadShortEntryStopsAtEnterAndTakesBackspaceAsAKey) {
    state.keys.Type("\r");
    ReadShortEntry();
    EXPECT_EQ(Entry, "");

    // Backspace is stored, not obeyed: four keys give four characters, and Enter ends the entry
    // without being stored.
    state.keys.Type("ab\bc").Snap().Type("\r");
    ReadShortEntry();
    EXPECT_EQ(Entry, "ab\bc");
    EXPECT_TRUE(state.keys.Snapshot(0).cursor_visible);
}

struct NumberCase {
    const char* entry;
    bool accepted;
};

// The characters are judged, not the value: 1.2.3 passes, while a sign, a comma or a dollar sign
// is refused. D passes alone, but dd does not.
constexpr NumberCase kNumberCases[] = {
    {"12.50", true}, {" 7", true},   {"", true},    {"1.2.3", true},  {"D", true},
    {"d", true},     {"E", true},    {"e", true},   {"Z", true},      {"z", true},
    {"H", true},     {"h", true},    {"-5", false}, {"1,000", false}, {"$40", false},
    {"dd", false},   {"12a", false}, {"Q", false},
};

TEST_F(KeyInput, CheckNumberEntryAcceptsCommandsAndPlainNumbers) {
    for (const auto& c : kNumberCases) {
        SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
        ClearScreen();
        Entry = c.entry;
        StepSignal = 0;
        // Just the refused entries wait for a key; an unused one would show up in KeysLeft below.
        if (!c.accepted) state.keys.Snap().Type(" ");
        CheckNumberEntry();
        EXPECT_EQ(StepSignal, c.accepted ? 0 : 1);
        EXPECT_EQ(state.keys.KeysLeft(), 0u);
        if (!c.accepted) {
            // Snapshots add up over the loop, so the last one belongs to this case.
            const Screen& shown = state.keys.Snapshot(state.keys.SnapshotCount() - 1);
            EXPECT_EQ(shown.RowTrimmed(24),
                      std::string("Your entry, ") + c.entry + " is in error. Press any key");
            EXPECT_EQ(PairOf(shown.At(24, 1)), 3);
        }
    }
}

TEST_F(KeyInput, NarrowFormReportsFromColumnTwentyAndKeepsTheQuestion) {
    MoveCursor(24, 1);
    PrintText("Frequency? (D=Done)");  // ends before column 20
    Entry = "-5";
    StepSignal = 1;
    state.keys.Snap().Type(" ");
    CheckNumberEntry();
    EXPECT_EQ(StepSignal, 1);
    const Screen& shown = state.keys.Snapshot(0);
    EXPECT_EQ(TextAt(shown, 24, 1, 19), "Frequency? (D=Done)");
    EXPECT_EQ(shown.RowTrimmed(24).substr(19), "Your entry, -5 is in error. Press any key");

    Entry = "12";
    StepSignal = 1;
    CheckNumberEntry();
    EXPECT_EQ(StepSignal, 0);

    // A plain number brought the signal down to 0; the command D leaves it at 1.
    Entry = "D";
    StepSignal = 1;
    CheckNumberEntry();
    EXPECT_EQ(StepSignal, 1);
}

// An entry too long for the rest of row 24 carries the message on to row 25; once the key
// is pressed row 25 reads as before, in both forms.
TEST_F(KeyInput, LongRefusedEntryGivesRowTwentyFiveBack) {
    for (int narrow : {0, 1}) {
        SCOPED_TRACE(narrow);
        SetColourPair(2);
        ClearScreen();
        MoveCursor(25, 1);
        PrintText("If none, press <ENTER>.");
        const std::string kept = screen.RowText(25);
        // The final a gets the entry refused. In the wide form the lead and the entry take 12 + 61
        // = 73 columns, so the 27 characters of the ending do not fit in the last 7 and must stand
        // whole on row 25.
        Entry = std::string(60, '1') + "a";
        StepSignal = narrow;
        state.keys.Snap().Type(" ");
        CheckNumberEntry();
        EXPECT_EQ(StepSignal, 1);
        const Screen& shown = state.keys.Snapshot(state.keys.SnapshotCount() - 1);
        EXPECT_NE(shown.RowText(25).find("is in error. Press any key"), std::string::npos);
        EXPECT_EQ(screen.RowText(25), kept);
        EXPECT_EQ(PairOf(screen.At(25, 1)), 2);
    }
}

TEST_F(KeyInput, ClearLowerRowsBlanksRowsThirteenToNineteen) {
    SetColourPair(5);
    // Rows 12 and 20 are filled as well, to show that the clearing stops at both edges.
    for (int row = 12; row <= 20; ++row) {
        MoveCursor(row, 1);
        PrintText(std::string(80, '#'));
    }
    ClearLowerRows();
    for (int row = 13; row <= 19; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(screen.RowTrimmed(row), "");
        EXPECT_EQ(PairOf(screen.At(row, 40)), 2);
    }
    EXPECT_EQ(screen.RowTrimmed(12), std::string(80, '#'));
    EXPECT_EQ(screen.RowTrimmed(20), std::string(80, '#'));
    EXPECT_EQ(screen.cursor_row, 20);
    EXPECT_EQ(screen.cursor_col, 1);
}

}  // namespace
}  // namespace purs
