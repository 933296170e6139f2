#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/input_state.h"
#include "shell/shell.h"
#include "shell/shell_test_fixtures.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ReadFileText;
using testing_support::TextAt;

// The menu keys that bring the bar from entry 1 to an action's entry, then Enter.
std::string Choose(int entry_row) {
    // The count follows screen rows, not menu numbers: Choose(10), which picks menu choice 3,
    // gives "222" and Enter, and Choose(7) gives Enter alone. It holds only while the bar starts
    // on row 7; after a next-step hint the menu opens elsewhere.
    return std::string(static_cast<size_t>(entry_row - 7), '2') + "\r";
}

bool IsMenu(const Screen& s) {
    return TextAt(s, 5, 38, 4) == "MENU";
}

// The row of the highlighted menu entry.
int BarRow(const Screen& s) {
    // Both colours must match, the background 4 and the foreground of pair 3. Without a
    // highlighted row the result is 0, which equals no entry row, so a comparison with an expected
    // row fails.
    for (int row = 7; row <= 16; ++row)
        if (s.At(row, 25).bg == 4 && s.At(row, 25).fg == ColourPair[3].fg) return row;
    return 0;
}

// Gives each test a stored budget, the same budget loaded in memory and a fixed date. A test that
// needs another starting point edits `stored` and calls UseStoredBudget again.
class DispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stored = shell_testing::SmallBudget();
        for (int i = 1; i <= MaxIncome; ++i) {
            stored.IncomeCode[i] = "JOB" + std::to_string(i);
            stored.IncomeAmounts[i][IncomeEntered] = 100;
            stored.IncomeAmounts[i][IncomeWeekly] = 100;  // 600 a week against 150 of expenses
        }
        for (int i = 1; i <= MaxSavings; ++i) stored.SavingsCode[i] = "RES" + std::to_string(i);
        UseStoredBudget();
        SetUpMachineState();
        TodayText = "05-06-92";
        CurrentMonth = 5;
        WeekOfMonth = 1;
    }
    // Writes `stored` as the data file and loads it, as start-up leaves things.
    void UseStoredBudget() {
        // The order matters: the file is written, its text is kept for FileUnchanged, and only
        // then is it loaded, so file, memory and original_file agree when a test starts.
        shell_testing::WriteDataFile(stored);
        original_file = ReadFileText(DataFileName);
        LoadDataFile();
    }
    // Runs the loop until the script runs out at a key wait.
    void RunUntilKeysRunOut() { EXPECT_THROW(RunDispatchLoop(), KeysExhausted); }
    // Parses the file into a separate model, so looking at what was saved does not disturb the
    // budget in memory.
    BudgetModel SavedModel() {
        BudgetModel saved;
        ParseDataFile(ReadFileText(DataFileName), saved);
        return saved;
    }
    // Compares the whole text, so a save that wrote identical contents would go unnoticed; tests
    // that must rule out a save therefore tend to change an item code in memory first.
    bool FileUnchanged() { return ReadFileText(DataFileName) == original_file; }

    testing_support::ProgramState state;
    testing_support::TempDataDir dir;
    ScriptedKeys& keys = state.keys;
    TestMachine& machine = state.machine;
    BudgetModel stored;
    std::string original_file;
};

// The one test here in which the loop returns by itself. The changed item code is dropped, and
// both the shift byte and the Ctrl-Break vector are put back.
TEST_F(DispatchTest, EndSessionSavesNothingAndPutsTheMachineBack) {
    const Vector original_break = SavedCtrlBreak;
    ItemCode[1] = "LOST";
    keys.Type(Choose(16));
    RunDispatchLoop();  // returns: the session has ended
    EXPECT_TRUE(FileUnchanged());
    EXPECT_FALSE(std::filesystem::exists("PURSFILE.BAK"));
    EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0);
    EXPECT_EQ(machine.ReadVector(CtrlBreakVector), original_break);
    EXPECT_EQ(TheScreen().fg, 11);
    EXPECT_EQ(TheScreen().RowTrimmed(7), "");
}

// Handing over leaves the loop by a ProgramEnd exception, not by a return, so RestoreMachineState
// is not reached. The shift bit is still set and Ctrl-Break still points where the timer tick
// does.
TEST_F(DispatchTest, LoadPurslyHandsOverWithoutSavingOrUndoingTheMachineChanges) {
    ItemCode[1] = "LOST";
    keys.Type(Choose(13));
    EXPECT_THROW(RunDispatchLoop(), ProgramEnd);
    EXPECT_EQ(machine.started_program, "pursly");
    const Screen& s = TheScreen();
    EXPECT_EQ(s.RowTrimmed(10), std::string(30, ' ') + "Now Loading PURSLY");
    EXPECT_EQ(PairOf(s.At(10, 31)), 1);
    // The message has 18 characters and starts at column 31, so it ends at column 48.
    EXPECT_EQ(PairOf(s.At(10, 48)), 1);
    EXPECT_EQ(PairOf(s.At(1, 1)), 2);  // cleared in the menu's colours
    for (int row = 1; row <= 25; ++row)
        if (row != 10) {
            EXPECT_EQ(s.RowTrimmed(row), "") << row;
        }
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0x20);
    EXPECT_EQ(machine.ReadVector(CtrlBreakVector), machine.ReadVector(TimerTickVector));
}

TEST_F(DispatchTest, MissingSiblingStopsWithFileNotFound) {
    machine.program_missing = true;
    keys.Type(Choose(13));
    // Caught by hand instead of with EXPECT_THROW, because the message text is checked too.
    try {
        RunDispatchLoop();
        FAIL() << "the program should have stopped";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(DispatchTest, ZeroAllValuesAnsweredNoChangesNothingAndOffersNoPrint) {
    PrinterCount = 1;
    // If CloseScreen ran after this action, the next key wait would be the print offer and the
    // snapshot would not show the menu.
    keys.Type(Choose(14)).Type("N").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 1u);
    EXPECT_TRUE(IsMenu(keys.Snapshot(0)));
    EXPECT_EQ(Model, stored);
    EXPECT_TRUE(FileUnchanged());
}

// The loop does not call CloseScreen for this choice, so the save seen here is made inside
// ZeroAllValues itself.
TEST_F(DispatchTest, ZeroAllValuesAnsweredYesSavesAndReturnsWithoutPrintOffer) {
    PrinterCount = 1;
    keys.Type(Choose(14)).Type("Y").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 1u);
    EXPECT_TRUE(IsMenu(keys.Snapshot(0)));
    EXPECT_EQ(SavedModel().SetupDone, 0);
    EXPECT_EQ(SavedModel().ItemCount, 38);
    EXPECT_TRUE(machine.printed_pages.empty());
}

// Goes through the three values of AbortToMenu: 2 is only reset to 0, 0 does nothing, and 1 is
// reset and reloads the file. "WORK" exists only in memory, so it survives the first two calls and
// disappears with the third.
TEST_F(DispatchTest, ReloadAfterAbortReloadsOnlyWhenNothingWasSaved) {
    ItemCode[1] = "WORK";
    AbortToMenu = 2;
    ReloadAfterAbort();
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(ItemCode[1], "WORK");
    EXPECT_EQ(TheScreen().RowTrimmed(24), "");

    ReloadAfterAbort();
    EXPECT_EQ(ItemCode[1], "WORK");

    // Text is put on the status row so that its clearing can be seen.
    MoveCursor(23, 1);
    PrintText("status row text");
    AbortToMenu = 1;
    ReloadAfterAbort();
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(Model, stored);
    const Screen& s = TheScreen();
    EXPECT_EQ(s.RowTrimmed(23), "");
    EXPECT_EQ(PairOf(s.At(23, 1)), 4);
    EXPECT_EQ(PairOf(s.At(23, 80)), 4);
    EXPECT_EQ(s.RowTrimmed(24), "Loading last-saved data");
    EXPECT_EQ(PairOf(s.At(24, 1)), 3);
}

// The message is on the terminal while the file is read, not only at the next key wait.
TEST_F(DispatchTest, TheReloadMessageIsShownBeforeTheFileIsRead) {
    // Notes row 24 at every Show and marks it while the unsaved "WORK" is still in memory. Since
    // loading the file overwrites that code, the mark proves that the message was shown before the
    // read.
    struct Recorder : ScriptedKeys {
        void Show(const Screen& screen) override {
            ScriptedKeys::Show(screen);
            shown.push_back(screen.RowTrimmed(24) +
                            (ItemCode[1] == "WORK" ? " (not read yet)" : ""));
        }
        std::vector<std::string> shown;
    } recorder;
    InstallDisplay(&recorder);
    ItemCode[1] = "WORK";
    AbortToMenu = 1;
    ReloadAfterAbort();
    // Exactly one entry is expected, so the reload shows the screen once and not again after the
    // read.
    EXPECT_THAT(recorder.shown, ::testing::ElementsAre("Loading last-saved data (not read yet)"));
    EXPECT_EQ(Model, stored);
    // The recorder is a local object, so the display goes back to the fixture's keys before it is
    // destroyed.
    InstallDisplay(&state.keys);
}

// Display Budget, then Z at the week question and the given answer to "Save data? (Y/N)".
TEST_F(DispatchTest, AbandonedActionReloadsTheFileOnlyAfterNo) {
    for (const char* answer : {"N", "Y"}) {
        SCOPED_TRACE(answer);
        // Each pass has its own program state, so the script is typed into fresh.keys and not into
        // the fixture's keys. The file is then written and loaded again, which gives both answers
        // the same starting point.
        testing_support::ProgramState fresh;
        UseStoredBudget();
        ItemCode[1] = "WORK";
        fresh.keys.Type(Choose(8)).Type(" ").Type("Z").Type(answer).Snap();
        EXPECT_THROW(RunDispatchLoop(), KeysExhausted);
        ASSERT_EQ(fresh.keys.SnapshotCount(), 1u);
        EXPECT_TRUE(IsMenu(fresh.keys.Snapshot(0)));
        EXPECT_EQ(AbortToMenu, 0);
        // After N the file wins and "WORK" is gone. After Y the change has been saved, so memory
        // keeps it and the file holds it as well.
        if (std::string(answer) == "N") {
            EXPECT_EQ(Model, stored);
            EXPECT_TRUE(FileUnchanged());
        } else {
            EXPECT_EQ(ItemCode[1], "WORK");
            EXPECT_EQ(SavedModel().ItemCode[1], "WORK");
        }
    }
}

TEST_F(DispatchTest, CreateBudgetEndsWithTheNextStepMessageSavesAndHintsIncome) {
    // Count 0, the explanation, week 1, D at the first empty slot, no changes.
    keys.Type(Choose(7)).Type("0\r").Type(" ").Type("1").Type("D\r").Type("N");
    keys.Snap().Type(" ").Snap();
    // Changed in memory only, so finding 12.5 in the file proves that the completed action saved.
    ItemAmounts[1][AmountPayment] = 12.5f;
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 2u);
    const Screen& message = keys.Snapshot(0);
    EXPECT_EQ(message.RowTrimmed(24),
              "The next step is to select Menu Option 'INITIATE INCOME/SVGS DATA.");
    EXPECT_EQ(message.RowTrimmed(25), " To continue, press any key.");
    EXPECT_EQ(PairOf(message.At(24, 1)), 3);
    EXPECT_EQ(PairOf(message.At(25, 2)), 3);
    EXPECT_FLOAT_EQ(SavedModel().ItemAmounts[1][AmountPayment], 12.5f);
    EXPECT_TRUE(IsMenu(keys.Snapshot(1)));
    // CreateBudget sets NextStepHint to 1 and the menu then opens on row 10, the income entry. The
    // hint works once: it is back at 0 when the menu waits for a key.
    EXPECT_EQ(BarRow(keys.Snapshot(1)), 10);
    EXPECT_EQ(NextStepHint, 0);
}

// Unlike Create Budget, this action has no next-step message and sets no hint, so the bar is back
// on row 7.
TEST_F(DispatchTest, DisplayBudgetSavesWhenCompleted) {
    keys.Type(Choose(8)).Type(" ").Type("1").Type("D\r").Type("N").Snap();
    ItemAmounts[2][AmountPayment] = 7.25f;
    RunUntilKeysRunOut();
    EXPECT_TRUE(IsMenu(keys.Snapshot(0)));
    EXPECT_EQ(BarRow(keys.Snapshot(0)), 7);
    EXPECT_FLOAT_EQ(SavedModel().ItemAmounts[2][AmountPayment], 7.25f);
}

// The savings entry of Initiate Income/Savings Data: total, five accounts none, no changes,
// a checking balance and no change to it.
const char* const kSavingsEntry = "100\r\r\r\r\r\rN50\rN";

// Advice is given only while IncomeSavingsDone is 0, so the stored budget is rewritten with that
// value. The first round sets it to 1 and leaves hint 2, which opens the menu on row 13. From
// there "888" moves the bar up three rows to row 10 for the second round, which goes from the
// savings entry straight to the menu.
TEST_F(DispatchTest, FirstIncomeSavingsCompletionShowsTheLoadAdviceOnceAndHintsLoad) {
    stored.IncomeSavingsDone = 0;
    UseStoredBudget();
    // No income changes, the review and the free-money message, the savings entry.
    keys.Type(Choose(10)).Type("N").Type("  ").Type(kSavingsEntry).Snap().Type(" ").Snap();
    // The second time round: no message, the menu opens on entry 1.
    keys.Type("888\r").Type("N").Type("  ").Type(kSavingsEntry).Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 3u);
    const Screen& advice = keys.Snapshot(0);
    EXPECT_EQ(advice.RowTrimmed(24), "Your next step is to choose option that loads PURSLY. Then");
    EXPECT_EQ(advice.RowTrimmed(25),
              "choose the Deposit option from the PURSLY program menu. Press any key.");
    EXPECT_EQ(BarRow(keys.Snapshot(1)), 13);
    EXPECT_TRUE(IsMenu(keys.Snapshot(2)));
    EXPECT_EQ(BarRow(keys.Snapshot(2)), 7);
    const BudgetModel saved = SavedModel();
    EXPECT_EQ(saved.IncomeSavingsDone, 1);
    EXPECT_FLOAT_EQ(saved.TotalSavings, 100.0f);
    EXPECT_FLOAT_EQ(saved.CheckingBalance, 50.0f);
}

// The last N declines the print offer. The balance of 42 is in the file all the same, because
// CloseScreen saves before it asks.
TEST_F(DispatchTest, DisplayIncomeSavingsPromptsAtColumnTwentyAndSaves) {
    PrinterCount = 1;
    CheckingBalance = 42;
    // No income changes, the review and the free-money message, no savings changes.
    keys.Type(Choose(11)).Type("N").Type("  ").Type("N").Snap().Type("N").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 2u);
    const Screen& offer = keys.Snapshot(0);
    EXPECT_EQ(TextAt(offer, 24, 20, 37), "Do you want to print this page? (Y/N)");
    EXPECT_TRUE(IsMenu(keys.Snapshot(1)));
    EXPECT_FLOAT_EQ(SavedModel().CheckingBalance, 42.0f);
}

TEST_F(DispatchTest, IncomeChangesAreAskedAgainBeforeTheReviewDuringDisplayIncome) {
    // The income question leaves AskAgain as it finds it after the grid; left at 1 by an
    // earlier question, it brings the same question back.
    AskAgain = 1;
    // Y opens the income grid, D leaves it; the same question comes again.
    keys.Type(Choose(11)).Type("Y").Type("D").Snap().Type("N").Type("  ").Type("N").Snap();
    // With AskAgain at 1, the Y and D round is followed by the question once more, which the
    // snapshot catches. The N then ends the repetition, and the remaining keys serve the review
    // and the savings question.
    RunUntilKeysRunOut();
    ASSERT_GE(keys.SnapshotCount(), 1u);
    EXPECT_THAT(keys.Snapshot(0).RowText(24),
                ::testing::HasSubstr("Any Income changes (Y/N)? (Z=Menu)"));
    ASSERT_EQ(keys.SnapshotCount(), 2u);
    EXPECT_TRUE(IsMenu(keys.Snapshot(1)));
}

// The same fixture with expenses above income, so that the review asks whether to revise the
// budget (B), the income (I) or neither (N).
class OverBudgetDispatchTest : public DispatchTest {
  protected:
    void SetUp() override {
        // The base set-up must run first because it fills `stored`; the lower incomes are then
        // written and loaded again, so that the file, the memory and original_file match.
        DispatchTest::SetUp();
        for (int i = 1; i <= MaxIncome; ++i)
            stored.IncomeAmounts[i][IncomeWeekly] = 10;  // 60 < 150
        UseStoredBudget();
    }
};

// B makes the revision request 1, on which DisplayIncomeSavings returns before the savings screens
// and the save. "WORK" therefore never reaches the file.
TEST_F(OverBudgetDispatchTest, ReviseBudgetDuringDisplayIncomeReturnsWithoutSaving) {
    ItemCode[1] = "WORK";
    keys.Type(Choose(11)).Type("N").Type(" ").Type("B\r").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 1u);
    EXPECT_TRUE(IsMenu(keys.Snapshot(0)));
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(OverBudgetDispatchTest, ReviseIncomeDuringDisplayIncomeGoesOnLikeNo) {
    keys.Type(Choose(11)).Type("N").Type(" ").Type("I\r").Type("N").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 1u);
    EXPECT_TRUE(IsMenu(keys.Snapshot(0)));
    EXPECT_EQ(SavedModel(), Model);
}

// Here the same B does not return to the menu: CreateBudget runs inside the income action, with
// its own questions, save and hint. The request is cleared as it is read, so it cannot affect a
// later review.
TEST_F(OverBudgetDispatchTest, ReviseBudgetDuringInitiateIncomeRunsCreateBudget) {
    keys.Type(Choose(10)).Type("N").Type(" ").Type("B\r");
    // Create Budget: count, explanation, week, D, no changes, then its next-step message.
    keys.Type("0\r").Type(" ").Type("1").Type("D\r").Type("N").Snap().Type(" ").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 2u);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "The next step is to select Menu Option 'INITIATE INCOME/SVGS DATA.");
    EXPECT_EQ(BarRow(keys.Snapshot(1)), 10);
    EXPECT_EQ(RevisionRequest, 0);
}

TEST_F(OverBudgetDispatchTest, ReviseIncomeDuringInitiateIncomeAsksTheIncomeAgain) {
    keys.Type(Choose(10)).Type("N").Type(" ").Type("I\r");
    // The income question returns, and after the N the review still finds the budget exceeded, so
    // "N" and Enter are needed to get on to the savings. No key is typed for the loading advice,
    // because the stored budget already counts income and savings as done.
    keys.Snap().Type("N").Type(" ").Type("N\r").Type(kSavingsEntry).Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 2u);
    EXPECT_THAT(keys.Snapshot(0).RowText(24),
                ::testing::HasSubstr("Any Income changes (Y/N)? (Z=Menu)"));
    EXPECT_TRUE(IsMenu(keys.Snapshot(1)));
    EXPECT_EQ(SavedModel().IncomeSavingsDone, 1);
}

// The x is no valid answer and only repeats the question. Z leaves without setting AbortToMenu, so
// there is neither a reload nor a save and "KEPT" stays in memory.
TEST_F(DispatchTest, AddOrDeleteQuestionShowsAccentInitialsAndZReturnsToTheMenu) {
    ItemCode[1] = "KEPT";
    keys.Type(Choose(15)).Snap().Type("x").Type("Z").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 2u);
    const Screen& asked = keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(24), "Add or Delete? ('A' or 'D') (Z=Menu)");
    EXPECT_EQ(PairOf(asked.At(24, 1)), 5);
    EXPECT_EQ(PairOf(asked.At(24, 2)), 3);
    EXPECT_EQ(PairOf(asked.At(24, 7)), 3);
    EXPECT_EQ(PairOf(asked.At(24, 8)), 5);
    EXPECT_EQ(PairOf(asked.At(24, 9)), 3);
    // Column 36 is the closing bracket of "(Z=Menu)", the last character of the prompt.
    EXPECT_EQ(PairOf(asked.At(24, 36)), 3);
    EXPECT_TRUE(IsMenu(keys.Snapshot(1)));
    EXPECT_EQ(ItemCode[1], "KEPT");  // nothing reloaded
    EXPECT_TRUE(FileUnchanged());
}

// N goes back to the add or delete question, so two items are deleted in one action. The Z that
// follows answers the "done" question and counts as yes, so the action continues with the budget
// question and the save.
TEST_F(DispatchTest, DeletingUntilDoneAsksAgainAfterNoAndZCountsAsYes) {
    keys.Type(Choose(15)).Type("D").Type("2\r").Snap().Type("N");
    keys.Type("D").Type("3\r").Type("Z").Type("N").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 2u);
    const Screen& done = keys.Snapshot(0);
    EXPECT_EQ(done.RowTrimmed(24), "Are you done adding or deleting? (Y/N)");
    EXPECT_EQ(PairOf(done.At(24, 1)), 3);
    EXPECT_TRUE(IsMenu(keys.Snapshot(1)));
    const BudgetModel saved = SavedModel();
    EXPECT_EQ(saved.ItemCode[2], PlaceholderCode);
    EXPECT_EQ(saved.ItemCode[3], PlaceholderCode);
    // A deleted item keeps its slot under the placeholder code, so the items after it do not move
    // up.
    EXPECT_EQ(saved.ItemCode[4], "PHONE");
    EXPECT_EQ(StepSignal, 0);
    EXPECT_EQ(AskAgain, 0);
}

// Z inside AddItem followed by N to saving makes Abandoned reload the file, which removes "WORK",
// and the rest of the action is skipped.
TEST_F(DispatchTest, AbandonedAddReloadsAndRunsNoDelete) {
    ItemCode[1] = "WORK";
    // Add, Z at its first question, no save.
    keys.Type(Choose(15)).Type("A").Type("Z").Type("N").Snap();
    RunUntilKeysRunOut();
    ASSERT_EQ(keys.SnapshotCount(), 1u);
    EXPECT_TRUE(IsMenu(keys.Snapshot(0)));
    EXPECT_EQ(Model, stored);
    // The dispatch code sets AddMode to 1 before AddItem and does not clear it itself, so this
    // checks that an abandoned add leaves no add mode behind.
    EXPECT_EQ(AddMode, 0);
}

// Here Z answers the add or delete question after a finished delete, so the action simply returns.
// The deletion stays in memory and would go into the file with the next save.
TEST_F(DispatchTest, ZAfterAnEarlierDeleteKeepsItInMemoryUnsaved) {
    keys.Type(Choose(15)).Type("D").Type("2\r").Type("N").Type("Z").Snap();
    RunUntilKeysRunOut();
    EXPECT_TRUE(IsMenu(keys.Snapshot(0)));
    EXPECT_EQ(ItemCode[2], PlaceholderCode);
    EXPECT_TRUE(FileUnchanged());
}

}  // namespace
}  // namespace purs
