#include "items/entry_command.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "items/status_texts.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TempDataDir;

class EntryCommand : public ::testing::Test {
  protected:
    ProgramState state;
    Screen& screen = TheScreen();
    // The code goes into the slot that ItemCount points at, which makes it the last item in use.
    void LastItemCode(const std::string& code) {
        ItemCount = 5;
        ItemCode[5] = code;
    }
};

TEST_F(EntryCommand, DoneIsTakenWhenTheLastItemIsTheClosingItem) {
    for (const char* code : {"MISC", "Misc", "misc", "MISC.", "Misc.", "misc."}) {
        SCOPED_TRACE(code);
        LastItemCode(code);
        // Starting from 1 shows that an accepted D clears the flag rather than merely leaving it
        // alone.
        MiscMissing = 1;
        Entry = "d";
        HandleEntryCommand();
        EXPECT_EQ(MiscMissing, 0);
        EXPECT_EQ(screen.RowTrimmed(24), "");
    }
}

TEST_F(EntryCommand, DoneIsRefusedWhenTheLastItemIsNotTheClosingItem) {
    // The first two are near misses: a trailing blank or a second full stop is enough to make the
    // code an ordinary item.
    for (const char* code : {"MISC ", "Misc..", "FOOD", "-----"}) {
        SCOPED_TRACE(code);
        ClearScreen();
        SetColourPair(3);
        LastItemCode(code);
        Entry = "D";
        state.keys.Snap().Type(" ");
        HandleEntryCommand();
        EXPECT_EQ(MiscMissing, 1);
        // Snapshots pile up over the passes of the loop, so the newest one belongs to this code.
        const Screen& shown = state.keys.Snapshot(state.keys.SnapshotCount() - 1);
        EXPECT_EQ(shown.RowTrimmed(24),
                  "Your last budget entry must be 'MISC'.Please add this to your budget list.");
        EXPECT_EQ(shown.RowTrimmed(25), "To continue, press any key");
        // After the key the continue row is blank again, while the refusal itself stays on the
        // prompt row.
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
    // With no time-payment accounts, item 2 lies beyond them (0 < 2), so the status text for the
    // other items must return after the grid.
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
    // Neither x nor Enter answers the question; it waits on until the n.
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
        // A new directory for each answer keeps a PURSFILE from an earlier pass from satisfying
        // the check below.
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
        // 2 means left after saving, where the declined save above gives 1. It must hold even when
        // the save ended in an exception.
        EXPECT_EQ(AbortToMenu, 2);
        EXPECT_TRUE(std::filesystem::exists("PURSFILE"));
    }
}

}  // namespace
}  // namespace purs
