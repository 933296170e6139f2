#include "console/keys.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "store/budget_model.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TempDataDir;
using testing_support::TextAt;

class KeyInput : public ::testing::Test {
  protected:
    ProgramState state;
    Screen& screen = TheScreen();
};

TEST_F(KeyInput, WaitKeyTakesOneKeyWithoutEcho) {
    MoveCursor(5, 5);
    state.keys.Key(std::string("\0;", 2));
    WaitKey();
    EXPECT_EQ(KeyIn, std::string("\0;", 2));
    EXPECT_EQ(screen.RowTrimmed(5), "");
}

TEST_F(KeyInput, WaitYesNoIgnoresEveryOtherKey) {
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
    EXPECT_EQ(TextAt(screen, 24, 10, 7), "ABCDEF ");
    EXPECT_FALSE(screen.cursor_visible);
}

TEST_F(KeyInput, ReadShortEntryStopsAtEnterAndTakesBackspaceAsAKey) {
    state.keys.Type("\r");
    ReadShortEntry();
    EXPECT_EQ(Entry, "");

    state.keys.Type("ab\bc").Snap().Type("\r");
    ReadShortEntry();
    EXPECT_EQ(Entry, "ab\bc");
    EXPECT_TRUE(state.keys.Snapshot(0).cursor_visible);
}

struct NumberCase {
    const char* entry;
    bool accepted;
};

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
        if (!c.accepted) state.keys.Snap().Type(" ");
        CheckNumberEntry();
        EXPECT_EQ(StepSignal, c.accepted ? 0 : 1);
        EXPECT_EQ(state.keys.KeysLeft(), 0u);
        if (!c.accepted) {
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

class EntryCommand : public KeyInput {
  protected:
    void LastItemCode(const std::string& code) {
        ItemCount = 5;
        ItemCode[5] = code;
    }
};

TEST_F(EntryCommand, DoneIsTakenWhenTheLastItemIsTheClosingItem) {
    for (const char* code : {"MISC", "Misc", "misc", "MISC.", "Misc.", "misc."}) {
        SCOPED_TRACE(code);
        LastItemCode(code);
        MiscMissing = 1;
        Entry = "d";
        HandleEntryCommand();
        EXPECT_EQ(MiscMissing, 0);
        EXPECT_EQ(screen.RowTrimmed(24), "");
    }
}

TEST_F(EntryCommand, DoneIsRefusedWhenTheLastItemIsNotTheClosingItem) {
    for (const char* code : {"MISC ", "Misc..", "FOOD", "-----"}) {
        SCOPED_TRACE(code);
        ClearScreen();
        SetColourPair(3);
        LastItemCode(code);
        Entry = "D";
        state.keys.Snap().Type(" ");
        HandleEntryCommand();
        EXPECT_EQ(MiscMissing, 1);
        const Screen& shown = state.keys.Snapshot(state.keys.SnapshotCount() - 1);
        EXPECT_EQ(shown.RowTrimmed(24),
                  "Your last budget entry must be 'MISC'.Please add this to your budget list.");
        EXPECT_EQ(shown.RowTrimmed(25), "To continue, press any key");
        EXPECT_EQ(screen.RowTrimmed(25), "");
        EXPECT_EQ(screen.RowTrimmed(24), shown.RowTrimmed(24));
    }
}

TEST_F(EntryCommand, DoneWithNoItemInUseIsRefused) {
    ItemCount = 0;
    Entry = "D";
    state.keys.Type(" ");
    HandleEntryCommand();
    EXPECT_EQ(MiscMissing, 1);
}

TEST_F(EntryCommand, OnlyTheWholeAnswerIsACommand) {
    LastItemCode("FOOD");
    for (const char* entry : {"Done", "DD", " D", "Z ", "12"}) {
        SCOPED_TRACE(entry);
        Entry = entry;
        HandleEntryCommand();
        EXPECT_EQ(MiscMissing, 0);
        EXPECT_EQ(AbortToMenu, 0);
        EXPECT_EQ(Entry, entry);
    }
}

TEST_F(EntryCommand, ErrorOpensTheGridFromTheCursorAndComesBackAsE) {
    CursorRow = 5;
    CursorCol = 3;
    TimePayCount = 0;
    CurrentItem = 2;
    Entry = "e";
    state.keys.Type("D");  // leave the grid at once
    HandleEntryCommand();
    EXPECT_EQ(GridHomeRow, 5);
    EXPECT_EQ(GridHomeCol, 3);
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(Entry, "E");
    EXPECT_EQ(screen.RowTrimmed(StatusRow), StatusOtherItems);
}

TEST_F(EntryCommand, MenuDeclinedToSaveLeavesUnsaved) {
    TempDataDir dir;
    MoveCursor(23, 1);
    PrintText("status row text");
    Entry = "z";
    state.keys.Snap().Type("x\rn");
    HandleEntryCommand();
    EXPECT_EQ(AbortToMenu, 1);
    const Screen& asked = state.keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(23), "");
    EXPECT_EQ(PairOf(asked.At(23, 1)), 4);
    EXPECT_EQ(asked.RowTrimmed(24), "Save data? (Y/N)");
    EXPECT_EQ(PairOf(asked.At(24, 80)), 3);
    EXPECT_FALSE(std::filesystem::exists("PURSFILE"));
}

// The menu answer saves for Y and Z alike; the file's contents belong to the data file's
// own tests, so here only the attempt to write it is checked.
TEST_F(EntryCommand, MenuAnsweredYesOrZSaves) {
    for (const char* answer : {"Y", "y", "Z", "z"}) {
        SCOPED_TRACE(answer);
        TempDataDir dir;
        ResetBudgetModel();
        SetupDone = 1;
        ItemCount = 1;
        DiskSetup = 4;
        AbortToMenu = 0;
        Entry = "Z";
        state.keys.Type(answer);
        try {
            HandleEntryCommand();
        } catch (const std::exception&) {
            // a backup copy that wants more keys or a disk is not what is shown here
        }
        EXPECT_EQ(AbortToMenu, 2);
        EXPECT_TRUE(std::filesystem::exists("PURSFILE"));
    }
}

TEST_F(KeyInput, ClearLowerRowsBlanksRowsThirteenToNineteen) {
    SetColourPair(5);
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
