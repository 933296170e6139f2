#include "income/income.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "console/status_texts.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing_support::PairOf;
using testing_support::TextAt;

class IncomeScreen : public ::testing::Test {
  protected:
    // Choice 3 makes ShowIncome ask for missing sources; tests that want stored rows merely
    // displayed set MenuChoice to 4 themselves.
    void SetUp() override { MenuChoice = 3; }
    const Screen& Shown() const { return TheScreen(); }
    testing_support::ProgramState state;
};

TEST_F(IncomeScreen, AllSourcesAnsweredAsNoneShowPlaceholdersAndZeroTotal) {
    // One Enter for each of the six sources; a source answered as none gets no amount question.
    state.keys.Type("\r\r\r\r\r\r");
    ShowIncome();
    for (int i = 1; i <= MaxIncome; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IncomeCode[i], PlaceholderCode);
        EXPECT_EQ(TextAt(Shown(), 3 + i, 2, 16), std::to_string(i) + " -----     0.00");
    }
    EXPECT_EQ(TextAt(Shown(), 10, 10, 9), " ~~~~~~~ ");  // the 7-tilde rule of an entry
    EXPECT_EQ(TextAt(Shown(), 11, 2, 16), "TOTAL       0.00");
    EXPECT_EQ(Shown().RowTrimmed(12), " " + std::string(51, '~'));
    EXPECT_EQ(TotalIncome, 0.0f);
    // No key left over shows that the entry ended after source 6 and did not stop earlier.
    EXPECT_EQ(state.keys.KeysLeft(), 0u);
}

TEST_F(IncomeScreen, EntryStoresWeeklyFiguresAndTotal) {
    IncomeCode[1] = "JOB";  // shown; the sources from the first missing one are asked
    IncomeAmounts[1][IncomeWeekly] = 10;
    // Lies after the first missing source, so it is asked again and its code is replaced by BONUS.
    IncomeCode[3] = "KEPT";
    state.keys.Type("PAY\r1200\rM\r");
    state.keys.Type("BONUS\r0\r");  // "0" asks no frequency
    // A weekly amount is stored as typed, with its third decimal, and rounded just for display:
    // 12.345 shows as 12.35. The small w is accepted like the capital.
    state.keys.Type("RENT\r12.345\rw\r");
    state.keys.Type("\r\r");
    ShowIncome();
    EXPECT_EQ(IncomeCode[2], "PAY");
    EXPECT_EQ(IncomeAmounts[2][IncomeWeekly], 300.0f);
    EXPECT_EQ(IncomeCode[3], "BONUS");
    EXPECT_EQ(IncomeAmounts[3][IncomeWeekly], 0.0f);
    EXPECT_EQ(IncomeAmounts[4][IncomeWeekly], 12.345f);
    EXPECT_EQ(TextAt(Shown(), 4, 2, 16), "1 JOB      10.00");
    EXPECT_EQ(TextAt(Shown(), 5, 2, 16), "2 PAY     300.00");
    EXPECT_EQ(TextAt(Shown(), 7, 2, 16), "4 RENT     12.35");
    EXPECT_EQ(TextAt(Shown(), 11, 11, 7), " 322.35");
    // Added in source order in single precision, as the code does it, because the comparison is
    // exact and another order could differ in the last bit.
    EXPECT_EQ(TotalIncome, 10.0f + 300.0f + 0.0f + 12.345f);
}

TEST_F(IncomeScreen, DisplayShowsStoredSourcesWithTheEightTildeRule) {
    // With this choice nothing is asked, so no keys are queued.
    MenuChoice = 4;
    IncomeCode[1] = "PAY";
    IncomeAmounts[1][IncomeWeekly] = 300;
    IncomeCode[2] = PlaceholderCode;
    ShowIncome();
    EXPECT_EQ(TextAt(Shown(), 1, 2, 16), "ESTIMATED INCOME");
    EXPECT_EQ(PairOf(Shown().At(1, 2)), 5);
    EXPECT_EQ(TextAt(Shown(), 2, 2, 16), "# SOURCE  AMOUNT");
    EXPECT_EQ(TextAt(Shown(), 4, 2, 16), "1 PAY     300.00");
    EXPECT_EQ(TextAt(Shown(), 5, 2, 16), "2 -----     0.00");
    // A source whose code is empty is displayed with a blank code field; the dashes appear just
    // where the placeholder is stored.
    EXPECT_EQ(TextAt(Shown(), 9, 2, 16), "6           0.00");
    EXPECT_EQ(TextAt(Shown(), 10, 10, 8), std::string(8, '~'));
    EXPECT_EQ(TextAt(Shown(), 11, 2, 16), "TOTAL     300.00");
}

TEST_F(IncomeScreen, FrequencyQuestionHasItsInitialsInPairFive) {
    // With the other codes filled in, source 6 is the first missing one and the dialogue starts
    // there.
    IncomeCode.fill("X");
    IncomeCode[6] = "";
    state.keys.Type("PAY\r100\r").Snap().Type("q\r");
    ShowIncome();
    const Screen& asked = state.keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(24),
              "How often received? Weekly, Monthly, Quarterly, Semiannually, Annually?");
    // The question takes 20 columns, so W stands at 21; "Weekly, " is 8 long, which puts M at 29,
    // and so on to A at 63.
    for (int col : {21, 29, 38, 49, 63}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(PairOf(asked.At(24, col)), 5);
        EXPECT_EQ(PairOf(asked.At(24, col + 1)), 3);
    }
    // 100 a quarter comes to 100 / 12 = 8.333 a week, kept as 8.33.
    EXPECT_EQ(IncomeAmounts[6][IncomeWeekly], 8.33f);
}

TEST_F(IncomeScreen, UnknownFrequencyIsAskedAgainAndRefusedAmountToo) {
    IncomeCode.fill("X");
    IncomeCode[6] = "";
    state.keys.Type("PAY\r12x\r").Snap().Type(" ");  // refused, any key
    state.keys.Type("10\rWeekly\rI\rS\r");
    ShowIncome();
    EXPECT_THAT(state.keys.Snapshot(0).RowText(24),
                StartsWith("Your entry, 12x is in error. Press any key"));
    // 10 / 24 is 0.4166, and the expected figure has the cents cut off; rounding would give 0.42.
    EXPECT_EQ(IncomeAmounts[6][IncomeWeekly], 0.41f);
}

// The refusal message is longer than the question: asked again, the row shows the question
// alone.
TEST_F(IncomeScreen, AmountAskedAgainAfterARefusalShowsNoTailOfTheMessage) {
    // Snap comes after the key that dismisses the refusal, so it catches the repeated question.
    // The five Enters at the end answer sources 2 to 6.
    state.keys.Type("PAY\r").Type("12345678a\r").Type(" ").Snap().Type("0\r").Type("\r\r\r\r\r");
    ShowIncome();
    const std::string question = "Enter amount of Source:  1 ? ";
    EXPECT_EQ(state.keys.Snapshot(0).RowText(24),
              question + std::string(80 - question.size(), ' '));
}

TEST_F(IncomeScreen, LongAmountLeavesNothingOnRowTwentyFiveForTheFrequencyQuestion) {
    // The question takes 29 columns, so 60 digits reach position 89 and the last nine run over
    // onto row 25.
    state.keys.Type("PAY\r").Type(std::string(60, '1') + "\r").Snap().Type("W\r\r\r\r\r\r");
    ShowIncome();
    EXPECT_EQ(state.keys.Snapshot(0).RowTrimmed(25), "");
    EXPECT_THAT(state.keys.Snapshot(0).RowText(24), StartsWith("How often received? "));
}

TEST_F(IncomeScreen, LongCodeNeedsSlashAndIsAskedAgain) {
    IncomeCode.fill("X");
    IncomeCode[6] = "";
    // No Enter is typed after SALARY: the sixth character already brings the message. The x is
    // ignored and the slash dismisses it.
    state.keys.Type("SALARY").Snap().Type("x/").Type("PAY\r0\r");
    ShowIncome();
    EXPECT_EQ(state.keys.Snapshot(0).RowTrimmed(24),
              "Your entry, SALARY, is over 5 characters. Press '/'");
    EXPECT_EQ(IncomeCode[6], "PAY");
}

// The data file writes texts unescaped, so a code with a double quote would spoil it.
TEST_F(IncomeScreen, CodeWithDoubleQuoteIsRefused) {
    IncomeCode.fill("X");
    IncomeCode[6] = "";
    // The space dismisses the refusal, after which the same source takes AB.
    state.keys.Type("A\"B\r").Snap().Type(" ").Type("AB\r0\r");
    ShowIncome();
    EXPECT_EQ(state.keys.Snapshot(0).RowTrimmed(24), "Your entry, A\"B is in error. Press any key");
    EXPECT_EQ(IncomeCode[6], "AB");
}

TEST_F(IncomeScreen, EAtAmountQuestionReturnsToTheSameQuestionAfterTheGrid) {
    IncomeCode.fill("X");
    IncomeCode[1] = "";
    state.keys.Type("PAY\rE\r");
    state.keys.Snap();           // the grid, opened at the amount field
    // The grid opens on the amount column because E was given at the amount question, so one step
    // down and R re-enter the amount of source 2.
    state.keys.Type("2R");       // down to source 2, re-enter its amount
    state.keys.Type("48\rA\r");  // inside the grid: source 2 becomes 1.00
    state.keys.Type("D");        // leave the grid
    state.keys.Snap().Type("1200\rM\r");
    // Sources 2 to 6 are answered as none, which zeroes source 2 again; its corrected 1.00 can
    // therefore be checked just in the second snapshot.
    state.keys.Type("\r\r\r\r\r");
    ShowIncome();
    const Screen& grid = state.keys.Snapshot(0);
    EXPECT_EQ(grid.At(4, 9).code, '>');
    EXPECT_EQ(grid.RowTrimmed(23), StatusGridCorrect);
    const Screen& asked_again = state.keys.Snapshot(1);
    EXPECT_THAT(asked_again.RowText(24), StartsWith("Enter amount of Source:  1 ? "));
    EXPECT_EQ(TextAt(asked_again, 5, 10, 8), "    1.00");
    EXPECT_EQ(IncomeAmounts[1][IncomeWeekly], 300.0f);
    EXPECT_EQ(CorrectingField, 0);
}

TEST_F(IncomeScreen, DAtACodeEndsTheEntryWithTheTotalButNoClosingLines) {
    IncomeAmounts[5][IncomeWeekly] = 40;  // a figure kept from before still counts
    state.keys.Type("PAY\r100\rW\r").Type("D\r");
    ShowIncome();
    // 100 entered for source 1 plus the 40 in source 5, which was never asked.
    EXPECT_EQ(TotalIncome, 140.0f);
    EXPECT_EQ(Shown().RowTrimmed(11), "");
    EXPECT_EQ(Shown().RowTrimmed(12), "");
    // D ends the entry without counting as a return to the menu.
    EXPECT_EQ(AbortToMenu, 0);
}

TEST_F(IncomeScreen, ChangesQuestionRecomputesTheTotal) {
    MenuChoice = 4;
    IncomeCode.fill("PAY");
    IncomeAmounts[1][IncomeWeekly] = 250;
    IncomeAmounts[2][IncomeWeekly] = 50;
    ShowIncome();
    EXPECT_EQ(TextAt(Shown(), 11, 11, 7), " 300.00");
    // R on the code field followed by Enter removes the 250 of source 1, so the total falls from
    // 300 to 50. The correction stops at that source, and D then reaches the grid.
    state.keys.Type("Y").Type("R\r").Type("D");  // source 1 answered as none in the grid
    AskIncomeChanges();
    EXPECT_EQ(IncomeCode[1], PlaceholderCode);
    EXPECT_EQ(TextAt(Shown(), 4, 2, 16), "1 -----     0.00");
    EXPECT_EQ(TextAt(Shown(), 11, 11, 7), "  50.00");
    EXPECT_EQ(TotalIncome, 50.0f);
    EXPECT_EQ(CorrectingField, 0);

    // Set to 1 first, so that the 0 below can come just from the N answer.
    AskAgain = 1;
    state.keys.Type("n");
    AskIncomeChanges();
    EXPECT_EQ(AskAgain, 0);
}

// A weekly figure too wide for its mask is shown wider; corrected in the grid, neither the
// source's row nor the TOTAL may keep digits of the old figure after the new one.
TEST_F(IncomeScreen, FigureCorrectedInTheGridLeavesNoDigitsOfAnOverflowingOne) {
    struct Case {
        const char* name;
        const char* keys;
        const char* row;
        const char* total;
    };
    // The first case moves to the amount column before R, the second stays on the code; the two
    // print the new figure through different entry functions.
    const Case cases[] = {
        {"amount re-entered", "6R500\rW\r", "1 PAY     500.00", "TOTAL     500.00"},
        {"source answered as none", "R\r", "1 -----     0.00", "TOTAL       0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one program state, so the values the previous case changed are set again
        // here.
        MenuChoice = 4;
        IncomeCode.fill(PlaceholderCode);
        IncomeCode[1] = "PAY";
        IncomeAmounts[1][IncomeWeekly] = 123456789.0f;
        ShowIncome();
        state.keys.Type("Y").Type(c.keys).Type("D");
        AskIncomeChanges();
        // One blank, the 16 columns of the block and 23 more blanks make 40, wide enough to catch
        // digits standing to the right of the amount field.
        EXPECT_EQ(TextAt(Shown(), 4, 1, 40), " " + std::string(c.row) + std::string(23, ' '));
        EXPECT_EQ(TextAt(Shown(), 11, 1, 40), " " + std::string(c.total) + std::string(23, ' '));
    }
}

TEST_F(IncomeScreen, ZWithSaveWritesTheFileAndStopsTheEntry) {
    testing_support::TempDataDir dir;
    // Z is given at the amount question, when the code is already stored, so PAY reaches the file
    // without an amount.
    state.keys.Type("PAY\rZ\rY");
    ShowIncome();
    // 2 means that the user left with saving, 1 that the user left without.
    EXPECT_EQ(AbortToMenu, 2);
    EXPECT_EQ(IncomeCode[1], "PAY");
    EXPECT_THAT(testing_support::ReadFileText(dir.path() / DataFileName), HasSubstr("\"PAY\""));
}

TEST_F(IncomeScreen, ZWhileReenteringFromTheGridSavesAndEndsAtOnce) {
    testing_support::TempDataDir dir;
    MenuChoice = 4;
    IncomeCode.fill("PAY");
    ShowIncome();
    state.keys.Type("Y").Type("6R").Type("Z\r").Type("y");
    AskIncomeChanges();
    EXPECT_EQ(AbortToMenu, 2);
    // The Z return skips the point where the amount question lowers the flag, so this checks that
    // the grid's re-entry does it.
    EXPECT_EQ(CorrectingField, 0);
    // The question, the grid and the changes question all end on the one Z, with no further key
    // read.
    EXPECT_EQ(state.keys.KeysLeft(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / DataFileName));
}

TEST_F(IncomeScreen, ZWithoutSaveLeavesAbortOne) {
    state.keys.Type("z\r").Type("N");
    ShowIncome();
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_EQ(state.keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
