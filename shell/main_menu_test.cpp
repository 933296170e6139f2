/*
 * Drives MainMenu with scripted keys and checks what it leaves behind: the drawn screen, the row
 * of the bar and the action in MenuChoice. A snapshot queued before a key records the screen as
 * the menu waits for that key, and so while the bar is still up. The hint tests set NextStepHint
 * before the call and check that one call uses it up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/console.h"
#include "shell/shell.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::TextAt;

// Indexed by row minus 7, so row 10 is entry 3. Each text is padded to 31 characters, the width
// read back from the screen.
const char* const kEntryTexts[] = {
    "* Create Budget                ", "* Display Budget               ",
    "* Change part of a Budget item ", "* Initiate Income/Savings Data ",
    "* Display Income and Savings   ", "* Change Income or Savings item",
    "* Load `PURSLY' Program        ", "* Zero all values              ",
    "* Add/Delete entire Budget item", "* End Session                  ",
};

// The bar takes its foreground from pair 3 but has its own background 4, so it is recognised by
// its two colours, not by a pair number.
bool IsHighlighted(const Cell& cell) {
    return cell.fg == ColourPair[3].fg && cell.bg == 4;
}

// The row whose entry carries the highlight bar, or 0.
int BarRow(const Screen& s) {
    // A second highlighted row turns the result into -1, and it stays -1. Bars on rows 8 and 9
    // give 8 and then -1, so a bar that was not erased cannot pass for a right answer.
    int found = 0;
    for (int row = 7; row <= 16; ++row)
        if (IsHighlighted(s.At(row, 25))) found = found == 0 ? row : -1;
    return found;
}

class MainMenuTest : public ::testing::Test {
  protected:
    testing_support::ProgramState state;
    ScriptedKeys& keys = state.keys;
};

TEST_F(MainMenuTest, DrawsTitleRuleEntriesBarAndHelpLine) {
    keys.Snap().Type("\r");
    MainMenu();
    const Screen& s = keys.Snapshot(0);
    EXPECT_EQ(s.RowTrimmed(5), std::string(37, ' ') + "MENU");
    EXPECT_EQ(s.RowTrimmed(6), std::string(37, ' ') + "~~~~");
    EXPECT_EQ(PairOf(s.At(5, 38)), 2);
    EXPECT_EQ(PairOf(s.At(6, 41)), 2);
    for (int row = 7; row <= 16; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(TextAt(s, row, 25, 31), kEntryTexts[row - 7]);
        EXPECT_EQ(TextAt(s, row, 1, 24), std::string(24, ' '));
        for (int col = 25; col <= 55; ++col) {
            if (row == 7)
                EXPECT_TRUE(IsHighlighted(s.At(row, col))) << col;
            else
                EXPECT_EQ(PairOf(s.At(row, col)), 2) << col;
        }
        // Entries start at column 25 and are 31 wide, so 55 is the last column of the bar and 56
        // must already be back in pair 2.
        EXPECT_EQ(PairOf(s.At(row, 56)), 2);
    }
    EXPECT_EQ(s.RowTrimmed(23), "Use \x18 and \x19 arrows to choose option and press ENTER.");
    EXPECT_EQ(PairOf(s.At(23, 1)), 3);
    // The help line is 52 characters long, so this is its last cell.
    EXPECT_EQ(PairOf(s.At(23, 52)), 3);
    EXPECT_EQ(PairOf(s.At(1, 1)), 2);
    // No key moved the bar, so this 1 is the value MainMenu sets before the loop.
    EXPECT_EQ(MenuChoice, 1);
    EXPECT_EQ(TheScreen().fg, ColourPair[2].fg);
    EXPECT_EQ(TheScreen().bg, ColourPair[2].bg);
}

struct MoveCase {
    std::string keys;
    int choice;
    int bar_row;
};

// Choice and row are listed separately because neighbouring entries can share an action: rows 8
// and 9 both give 2, and rows 11 and 12 both give 4.
const MoveCase kMoves[] = {
    {"", 1, 7},
    {"2", 2, 8},
    {"22", 2, 9},
    {"222", 3, 10},
    {"2222", 4, 11},
    {"22222", 4, 12},
    {"222222", 5, 13},
    {"2222222", 6, 14},
    {"22222222", 7, 15},
    {"222222222", 8, 16},
    {"2222222222222", 8, 16},  // no wrap at the bottom
    {"8", 1, 7},               // nor at the top
    {"2228", 2, 9},
    {"2222222222228", 7, 15},
    {"46Yy\x1b"
     "0913 ",
     1, 7},                              // every other key is ignored
    {std::string("2\0H2\0P", 6), 2, 9},  // so are the grey arrows with Num Lock off
};

TEST_F(MainMenuTest, DigitsMoveTheBarAndEnterChoosesTheHighlightedAction) {
    for (const auto& c : kMoves) {
        SCOPED_TRACE("keys '" + c.keys + "'");
        testing_support::ProgramState fresh;
        for (size_t k = 0; k < c.keys.size(); ++k) {
            // A null begins a two-character key, which must arrive as one key, so both characters
            // are passed together and the second is skipped. The six characters of the last case
            // become four keys, of which the two digits move the bar from row 7 to 9.
            if (c.keys[k] == '\0') {
                fresh.keys.Key(c.keys.substr(k, 2));
                ++k;
            } else {
                fresh.keys.Type(std::string(1, c.keys[k]));
            }
        }
        fresh.keys.Snap().Type("\r");
        MainMenu();
        EXPECT_EQ(MenuChoice, c.choice);
        EXPECT_EQ(BarRow(fresh.keys.Snapshot(0)), c.bar_row);
        // Ignored keys must still be read; a key left over would mean that the menu returned
        // before the final Enter.
        EXPECT_EQ(fresh.keys.KeysLeft(), 0u);
    }
}

TEST_F(MainMenuTest, MovedBarLeavesThePreviousEntryInNormalColours) {
    keys.Type("22").Snap().Type("8").Snap().Type("\r");
    MainMenu();
    const Screen& down = keys.Snapshot(0);
    EXPECT_EQ(PairOf(down.At(7, 25)), 2);
    EXPECT_EQ(PairOf(down.At(8, 55)), 2);
    EXPECT_TRUE(IsHighlighted(down.At(9, 55)));
    EXPECT_EQ(BarRow(keys.Snapshot(1)), 8);
}

TEST_F(MainMenuTest, HintOneOpensOnInitiateIncomeSavingsOnce) {
    // Hint 1 moves the bar to row 10 through MoveMenuBar, which also replaces the starting
    // MenuChoice of 1 with that entry's action, 3.
    NextStepHint = 1;
    keys.Snap().Type("\r");
    MainMenu();
    EXPECT_EQ(MenuChoice, 3);
    EXPECT_EQ(NextStepHint, 0);
    EXPECT_EQ(BarRow(keys.Snapshot(0)), 10);
    EXPECT_EQ(TextAt(keys.Snapshot(0), 10, 25, 31), "* Initiate Income/Savings Data ");

    // The hint is not set again, so this second call must open on the first entry.
    keys.Snap().Type("\r");
    MainMenu();
    EXPECT_EQ(MenuChoice, 1);
    EXPECT_EQ(BarRow(keys.Snapshot(1)), 7);
}

TEST_F(MainMenuTest, HintTwoOpensOnLoadPurslyAndMovesOnNormally) {
    // With hint 2 MainMenu does not preset MenuChoice; the 5 comes from moving the bar to row 13.
    NextStepHint = 2;
    keys.Snap().Type("\r");
    MainMenu();
    EXPECT_EQ(MenuChoice, 5);
    EXPECT_EQ(BarRow(keys.Snapshot(0)), 13);
    EXPECT_EQ(NextStepHint, 0);

    NextStepHint = 2;
    keys.Type("2").Snap().Type("\r");
    MainMenu();
    EXPECT_EQ(MenuChoice, 6);
    EXPECT_EQ(BarRow(keys.Snapshot(1)), 14);

    keys.Type("\r");
    MainMenu();
    EXPECT_EQ(MenuChoice, 1);
}

}  // namespace
}  // namespace purs
