#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/program_exit.h"
#include "console/console.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

class PrintRules : public ::testing::Test {
  protected:
    ProgramState state;
    Screen& screen = TheScreen();
    // at_end tells column 80 still to be written from column 80 just written; the column number is
    // the same in both.
    void ExpectCursor(int row, int col, bool at_end) {
        EXPECT_EQ(screen.cursor_row, row);
        EXPECT_EQ(screen.cursor_col, col);
        EXPECT_EQ(screen.at_end_of_row, at_end);
    }
};

// The headers are 54 and 26 characters, exactly 80 together, so the wrap stays pending. TabTo(1)
// then takes row 2, not row 3.
TEST_F(PrintRules, TwoHeadersFillTheRowAndTabToColumnOneTakesTheNextRow) {
    MoveCursor(1, 1);
    PrintText("#  CODE   INT  ESCROW   BALANCE  PAYMENT FRQ ARREARS  ");
    PrintText("#  CODE  PAYMENT FRQ ARRS ");
    ExpectCursor(1, 80, true);
    EXPECT_EQ(screen.RowTrimmed(1).substr(54), "#  CODE  PAYMENT FRQ ARRS");
    TabTo(1);
    ExpectCursor(2, 1, false);
    PrintText("x");
    EXPECT_EQ(screen.RowTrimmed(2), "x");
}

// The first two items use 13 + 58 = 71 columns; the third is longer than the 9 left, so it moves
// down whole.
TEST_F(PrintRules, ItemThatDoesNotFitStartsTheNextRow) {
    MoveCursor(1, 1);
    PrintText(" loan payment");
    PrintText(" accounts. This type of an account is not paid off in full");
    PrintText(" every time you make a payment. In other words, your payment");
    EXPECT_EQ(screen.RowTrimmed(1),
              " loan payment accounts. This type of an account is not paid off in full");
    EXPECT_EQ(screen.RowTrimmed(2), " every time you make a payment. In other words, your payment");
}

// Moving down would not make 85 characters fit, so the item is split: 80, then 5, leaving the
// cursor on column 6.
TEST_F(PrintRules, LongItemFromColumnOneSimplyWraps) {
    MoveCursor(3, 1);
    PrintText(std::string(85, 'a'));
    EXPECT_EQ(screen.RowText(3), std::string(80, 'a'));
    EXPECT_EQ(screen.RowTrimmed(4), "aaaaa");
    ExpectCursor(4, 6, false);
}

TEST_F(PrintRules, ItemThatFitsExactlyStaysOnTheRow) {
    MoveCursor(5, 71);
    PrintText("0123456789");
    ExpectCursor(5, 80, true);
    EXPECT_EQ(TextAt(screen, 5, 71, 10), "0123456789");
    PrintText("z");  // the next character starts the next row
    EXPECT_EQ(screen.At(6, 1).code, 'z');
}

// The line end uses up the pending wrap: the cursor stops on row 8, not row 9.
TEST_F(PrintRules, LineEndAtEndOfRowLeavesNoEmptyRow) {
    MoveCursor(7, 1);
    PrintLine(BlankLine);
    ExpectCursor(8, 1, false);
    PrintLine("ab");
    ExpectCursor(9, 1, false);
}

TEST_F(PrintRules, PlainNumberCountsItsTrailingBlankInTheFitRule) {
    MoveCursor(1, 79);
    PrintNumber(7);  // " 7 " needs three places, two are left
    EXPECT_EQ(screen.RowTrimmed(1), "");
    EXPECT_EQ(TextAt(screen, 2, 1, 3), " 7 ");
    MoveCursor(3, 78);
    PrintNumber(-1);  // "-1 " fits exactly
    EXPECT_EQ(TextAt(screen, 3, 78, 3), "-1 ");
}

// The mask makes 8 characters from column 75, so six stay and "50" runs on. 1234567 overflows the
// five digit places and gets a leading %, pushing the bar right. The text mask is 5 wide, cutting
// MORTGAGE and padding CA.
TEST_F(PrintRules, MaskedValueIsNotMovedByTheFitRuleAndShiftsWhatFollows) {
    MoveCursor(1, 75);
    PrintMasked("#####.##", 12.5);
    EXPECT_EQ(TextAt(screen, 1, 75, 6), "   12.");
    EXPECT_EQ(TextAt(screen, 2, 1, 2), "50");
    MoveCursor(4, 1);
    PrintMasked("#####.##", 1234567);
    PrintText("|");
    EXPECT_EQ(screen.RowTrimmed(4), "%1234567.00|");
    MoveCursor(5, 1);
    PrintMasked("\\   \\", "MORTGAGE");
    PrintMasked("\\   \\", "CA");
    PrintText("|");
    EXPECT_EQ(screen.RowTrimmed(5), "MORTGCA   |");
}

// Tabbing to the column the cursor is already on does nothing; a column to the left is taken one
// row down.
TEST_F(PrintRules, TabToMovesRightOrToTheNextRow) {
    MoveCursor(10, 5);
    TabTo(30);
    ExpectCursor(10, 30, false);
    TabTo(30);
    ExpectCursor(10, 30, false);
    TabTo(12);
    ExpectCursor(11, 12, false);
}

// Row 24 is filled with y first, so its being blank at the end shows that the blank text went
// there through the wrap ClearRow left pending.
TEST_F(PrintRules, ClearRowBlanksInCurrentColoursAndLeavesCursorAtEndOfRow) {
    MoveCursor(23, 1);
    PrintText(std::string(80, 'x'));
    PrintText(std::string(80, 'y'));
    SetColourPair(4);
    ClearRow(23);
    ExpectCursor(23, 80, true);
    EXPECT_EQ(screen.RowTrimmed(23), "");
    EXPECT_EQ(PairOf(screen.At(23, 1)), 4);
    EXPECT_EQ(PairOf(screen.At(23, 80)), 4);
    PrintText(BlankLine);  // a second blank line goes on row 24
    EXPECT_EQ(screen.RowTrimmed(24), "");
}

TEST_F(PrintRules, ClearRowTailLeavesTheFirstNineteenColumns) {
    MoveCursor(24, 1);
    PrintText(std::string(80, 'q'));
    ClearRowTail(24);
    EXPECT_EQ(screen.RowTrimmed(24), std::string(19, 'q'));
    ExpectCursor(24, 80, true);
}

// On row 25 both a line end and a pending wrap return to column 1 of the same row. Row 24 still
// reading "above" shows nothing moved up.
TEST_F(PrintRules, RowTwentyFiveNeverScrolls) {
    MoveCursor(25, 1);
    PrintText("bottom");
    MoveCursor(24, 1);
    PrintText("above");
    MoveCursor(25, 75);
    PrintLine("x");
    ExpectCursor(25, 1, false);
    ClearRow(25);
    PrintText("after the end");
    ExpectCursor(25, 14, false);
    EXPECT_EQ(screen.RowTrimmed(24), "above");
    EXPECT_EQ(screen.RowTrimmed(25).substr(0, 13), "after the end");
}

// Positions are clamped, but colours and pairs are refused. TabTo(-7) counts as column 1, which
// lies left of column 80, so it lands on row 13.
TEST_F(PrintRules, CursorAndColoursAreKeptInsideTheGrid) {
    MoveCursor(0, 0);
    ExpectCursor(1, 1, false);
    MoveCursor(99, -3);
    ExpectCursor(25, 1, false);
    MoveCursor(12, 500);
    ExpectCursor(12, 80, false);
    TabTo(-7);
    ExpectCursor(13, 1, false);
    EXPECT_THROW(SetColours(32, 0), FatalError);
    EXPECT_THROW(SetColours(7, 8), FatalError);
    EXPECT_THROW(SetBackground(-1), FatalError);
    EXPECT_THROW(SetColourPair(11), FatalError);
}

TEST_F(PrintRules, ColoursApplyToPrintedAndClearedCells) {
    SetColours(14, 1);
    ClearScreen();
    EXPECT_EQ(screen.At(25, 80), (Cell{' ', 14, 1}));
    SetBackground(4);
    PrintText("A");
    EXPECT_EQ(screen.At(1, 1), (Cell{'A', 14, 4}));
    SetColourPair(3);
    PrintText("B");
    EXPECT_EQ(PairOf(screen.At(1, 2)), 3);
}

// Writing a bad pair into the table goes through; the error comes from SetColourPair, and a good
// pair still works afterwards.
TEST_F(PrintRules, OutOfRangeColourInAPairStopsWhenThePairIsChosen) {
    ColourPair[6] = {40, 1};
    ColourPair[7] = {7, 9};
    try {
        SetColourPair(6);
        FAIL() << "pair 6 was accepted";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Illegal function call");
    }
    EXPECT_THROW(SetColourPair(7), FatalError);
    EXPECT_NO_THROW(SetColourPair(2));
}

TEST_F(PrintRules, RestoreScreenBringsBackCellsButNotCursorOrColours) {
    MoveCursor(2, 2);
    PrintText("kept");
    SaveScreen();
    ClearScreen();
    PrintText("gone");
    SetColourPair(5);
    MoveCursor(9, 9);
    RestoreScreen();
    EXPECT_EQ(screen.RowTrimmed(2), " kept");
    EXPECT_EQ(screen.RowTrimmed(1), "");
    ExpectCursor(9, 9, false);
    EXPECT_EQ(screen.fg, ColourPair[5].fg);
}

// The z goes to the last column of row 20 and into the spare page, at index 19 * 80 + 79 = 1599,
// so both pages are shown to be blanked.
TEST_F(PrintRules, ResetConsoleGivesABlankScreenInWhiteOnBlack) {
    SetColourPair(3);
    MoveCursor(20, 80);
    PrintText("z");
    SaveScreen();
    screen.cursor_visible = true;
    ColourPair[1] = {1, 1};
    ResetConsole();
    EXPECT_EQ(screen.At(20, 80), (Cell{' ', 7, 0}));
    EXPECT_EQ(screen.spare[0], (Cell{' ', 7, 0}));
    EXPECT_EQ(screen.spare[19 * 80 + 79], (Cell{' ', 7, 0}));
    ExpectCursor(1, 1, false);
    EXPECT_FALSE(screen.cursor_visible);
    EXPECT_EQ(screen.fg, 7);
    EXPECT_EQ(screen.bg, 0);
    EXPECT_EQ(ColourPair[1].fg, DefaultColourScheme[1].fg);
}

// Whatever positions and texts callers pass, the cursor stays on the grid and nothing
// scrolls or fails.
TEST_F(PrintRules, AnySequenceOfCallsKeepsTheCursorOnTheGrid) {
    // The fixed seed makes a failing run repeatable with the same library.
    std::mt19937 random(2026);
    auto any = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int step = 0; step < 20000; ++step) {
        std::string text(static_cast<size_t>(any(0, 200)), static_cast<char>(any(0, 255)));
        switch (any(0, 8)) {
            case 0:
                MoveCursor(any(-50, 50), any(-100, 200));
                break;
            case 1:
                PrintText(text);
                break;
            case 2:
                PrintLine(text);
                break;
            case 3:
                PrintNumber(any(-40000, 40000));
                break;
            case 4:
                PrintMasked("#####.##", any(-10000000, 10000000) / 7.0);
                break;
            case 5:
                PrintMasked("\\   \\", text);
                break;
            case 6:
                TabTo(any(-100, 200));
                break;
            case 7:
                ClearRow(any(-5, 30));
                break;
            case 8:
                ClearRowTail(any(-5, 30));
                break;
        }
        // ASSERT ends the run at the first step that leaves the grid.
        ASSERT_GE(screen.cursor_row, 1);
        ASSERT_LE(screen.cursor_row, Screen::Rows);
        ASSERT_GE(screen.cursor_col, 1);
        ASSERT_LE(screen.cursor_col, Screen::Cols);
    }
}

}  // namespace
}  // namespace purs
