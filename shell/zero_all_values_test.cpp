/*
 * Runs ZeroAllValues on a filled budget and checks what is cleared, what is kept and what reaches
 * the disk. The answers are typed ahead, and a copy of the model taken before the call is the
 * reference for the fields that must survive. Refusal must leave both model and directory
 * untouched. Confirmation is checked in memory through ExpectZeroed and then in the data file and
 * its backup.
 */
#include "shell/zero_all_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "store/data_file.h"
#include "store/populated_model.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::PopulatedModel;
using testing_support::ProgramState;
using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::TextAt;

class ZeroAllValuesTest : public ::testing::Test {
  protected:
    // The members below are already constructed when this runs, so the filled model replaces
    // whatever state a new ProgramState starts with.
    void SetUp() override {
        Model = PopulatedModel();
        DiskSetup = 4;
        MenuChoice = 6;
    }
    ProgramState state;
    TempDataDir dir;
};

TEST_F(ZeroAllValuesTest, AsksInPairFiveAndNChangesNothing) {
    BudgetModel before = Model;
    // The "x" is no valid answer and must be passed over; "n" then ends the question. Both have to
    // be consumed, as the last check confirms.
    state.keys.Snap().Type("xn");
    ZeroAllValues();
    const Screen& shown = state.keys.Snapshot(0);
    EXPECT_EQ(shown.RowTrimmed(10),
              "This action will cause all values to equal `0'. Proceed? (Y/N)");
    EXPECT_EQ(PairOf(shown.At(10, 1)), 5);
    EXPECT_EQ(shown.cursor_row, 11);
    EXPECT_EQ(Model, before);
    EXPECT_FALSE(std::filesystem::exists("PURSFILE"));
    EXPECT_EQ(state.keys.KeysLeft(), 0u);
}

// The clearing is partial, so the fields are checked in two ways: emptied ones against fixed
// values, kept ones against the copy in before.
void ExpectZeroed(const BudgetModel& before) {
    for (int i = 1; i <= 38; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(ItemCode[i], "-----");
        EXPECT_EQ(ItemFreq[i], "0");
        EXPECT_TRUE(IsBlankSlot(i));
        EXPECT_EQ(ItemTerms[i][TermRate], 0);
        EXPECT_EQ(ItemTerms[i][TermEscrow], 0);
        EXPECT_EQ(WeekTable[i][1], 0);
        EXPECT_EQ(WeekTable[i][2], 0);
        // Only columns 1 and 2 of the week table are emptied; 3 to 5 keep their contents, as do
        // the marks and notes below.
        for (int w = 3; w <= 5; ++w) EXPECT_EQ(WeekTable[i][w], before.WeekTable[i][w]);
        for (int m = 1; m <= 12; ++m) EXPECT_EQ(DueMonths[i][m], 0);
        EXPECT_EQ(ItemMarks[i], before.ItemMarks[i]);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(ItemNotes[i][k], before.ItemNotes[i][k]);
    }
    // The amounts have a row 39, one past the 38 item slots, and it must be zeroed too.
    for (int i = 1; i <= 39; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(ItemAmounts[i][j], 0);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(SavingsCode[i], "");
        EXPECT_EQ(SavingsAmount[i], 0);
    }
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(IncomeCode[i], "");
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(IncomeAmounts[i][j], 0);
    }
    EXPECT_EQ(ItemCount, 38);
    EXPECT_EQ(TimePayCount, 0);
    for (float value :
         {CheckingBalance, CheckingAux, CheckingCopy, TotalSavings, TotalReserve, FreeSavings})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(ReservedInt1, 0);
    EXPECT_EQ(ReservedText, "0");
    EXPECT_EQ(IncomeSavingsDone, 0);
    EXPECT_EQ(SetupDone, 0);
    EXPECT_EQ(DiskSetup, before.DiskSetup);
    EXPECT_EQ(ReservedInt2, before.ReservedInt2);
    EXPECT_EQ(ReservedFlag, before.ReservedFlag);
    EXPECT_EQ(ArrearsWeeks, before.ArrearsWeeks);
}

TEST_F(ZeroAllValuesTest, YOrZClearsExactlyTheBudgetAndSavesIt) {
    for (const char* answer : {"Y", "y", "Z", "z"}) {
        SCOPED_TRACE(answer);
        // The previous pass left the model empty, so it is filled again; otherwise the later
        // answers would have nothing to clear.
        Model = PopulatedModel();
        DiskSetup = 4;
        // A known non-zero value in a kept column, so that its survival cannot be confused with a
        // cleared 0. It is set before the copy is taken, to be part of the reference.
        Model.WeekTable[3][3] = 1;  // a monthly item due in week 3
        BudgetModel before = Model;
        state.keys.Type(answer);

        ZeroAllValues();

        ExpectZeroed(before);
        EXPECT_EQ(WeekTable[3][3], 1);
        EXPECT_EQ(TheScreen().RowTrimmed(10), "All values=0. Data is being saved");
        EXPECT_EQ(PairOf(TheScreen().At(10, 1)), 5);
        EXPECT_EQ(PairOf(TheScreen().At(1, 1)), 5) << "the screen is cleared in pair 5";
        // The closing SetColourPair(2) changes the current colours but not the cells already drawn
        // in pair 5.
        EXPECT_EQ(TheScreen().fg, ColourPair[2].fg);
        EXPECT_EQ(TheScreen().bg, ColourPair[2].bg);

        std::string text = ReadFileText("PURSFILE");
        EXPECT_EQ(text, FormatDataFile(Model));
        // The backup equals the new file, so it holds the emptied budget and not the values from
        // before.
        EXPECT_EQ(ReadFileText("PURSFILE.BAK"), text);
        EXPECT_NE(text.find("\r\n4,38,0,0,0,0,0,0,0,0,0,\"0\",-9\r\n0,0,5\r\n"), std::string::npos);
    }
}

TEST_F(ZeroAllValuesTest, SavesWithTheBackupPromptsOfTheDiskArrangement) {
    // This directory plays the part of Drive B, where the backup goes when DiskSetup is 2.
    std::filesystem::create_directory("DRIVEB");
    DiskSetup = 2;
    // "Y" confirms the zeroing, the snapshot catches the disk prompt, and the capital "D" is the
    // SHIFT D it asks for.
    state.keys.Type("Y").Snap().Type("D");
    ZeroAllValues();
    EXPECT_EQ(TextAt(state.keys.Snapshot(0), PromptRow, 1, 50),
              "Place back-up disk in Drive B, then press SHIFT D.");
    EXPECT_EQ(ReadFileText("DRIVEB/PURSFILE"), ReadFileText("PURSFILE"));
    EXPECT_EQ(SetupDone, 0);
}

}  // namespace
}  // namespace purs
