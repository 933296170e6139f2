#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

class LineInput : public ::testing::Test {
  protected:
    ProgramState state;
    Screen& screen = TheScreen();
};

TEST_F(LineInput, ReadLineEchoesAndBackspaceRemovesTheLastCharacter) {
    MoveCursor(24, 1);
    SetColourPair(3);
    state.keys.Type("12x\b5").Snap().Type("\r");
    EXPECT_EQ(ReadLine(), "125");
    const Screen& typing = state.keys.Snapshot(0);
    EXPECT_EQ(typing.RowTrimmed(24), "125");
    EXPECT_TRUE(typing.cursor_visible);
    EXPECT_EQ(typing.cursor_col, 4);
    EXPECT_EQ(PairOf(typing.At(24, 2)), 3);
    EXPECT_FALSE(screen.cursor_visible);
    EXPECT_EQ(screen.cursor_row, 24);  // no line end after Enter
    EXPECT_EQ(screen.cursor_col, 4);
}

TEST_F(LineInput, BackspaceOnAnEmptyLineDoesNothing) {
    MoveCursor(10, 5);
    PrintText("Q");
    // The first two backspaces and the last of the three find the line empty. Echo starts at
    // column 6, so a backspace too many would wipe the Q in column 5.
    state.keys.Type("\b\bab\b\b\bc\r");
    EXPECT_EQ(ReadLine(), "c");
    EXPECT_EQ(screen.RowTrimmed(10), "    Qc");
}

TEST_F(LineInput, KeysWithoutACharacterAreNotTyped) {
    MoveCursor(10, 1);
    state.keys.Key(std::string("\0H", 2)).Type("7").Key("\x1b").Type("\r");
    EXPECT_EQ(ReadLine(), "7");
}

// A question that takes F1 or Escape gets the key's text at once, whatever was typed before
// it, and a "Redo from start" it left is taken back; without them the keys are passed over.
TEST_F(LineInput, AnEndingKeyEndsTheLineWithItsText) {
    const std::string f1("\0;", 2);
    const std::string keys[] = {f1, "\x1b"};
    MoveCursor(10, 1);
    state.keys.Type("12").Key(f1);
    EXPECT_EQ(ReadLine("", keys), f1);
    MoveCursor(24, 1);
    state.keys.Type("1,2\r").Type("3").Key("\x1b");
    EXPECT_EQ(AskLine("Q", false, keys), "\x1b");
    EXPECT_EQ(screen.RowTrimmed(25), "");
    state.keys.Key(f1).Type("4\r");
    EXPECT_EQ(ReadLine(), "4");
}

TEST_F(LineInput, BackspaceAcrossTheRowEndGoesBackToTheRowAbove) {
    MoveCursor(5, 79);
    // From column 79, a and b fill row 5 and c lands on row 6. Two backspaces take c and then b,
    // so z is echoed in column 80.
    state.keys.Type("abc\b\bz\r");
    EXPECT_EQ(ReadLine(), "az");
    EXPECT_EQ(TextAt(screen, 5, 79, 2), "az");
    EXPECT_EQ(screen.RowTrimmed(6), "");
}

TEST_F(LineInput, AskLinePrintsTheQuestionMarkAndStaysOnTheRow) {
    MoveCursor(24, 1);
    PrintText("How many Time-Payment accounts? (Z=Menu)");
    state.keys.Type(" 3 \r");
    EXPECT_EQ(AskLine(), "3");
    // Two blanks precede the 3: one printed after the question mark, one typed. The echo keeps
    // typed blanks although the answer drops them.
    EXPECT_EQ(screen.RowTrimmed(24), "How many Time-Payment accounts? (Z=Menu)?  3");
    EXPECT_EQ(screen.cursor_row, 24);
}

TEST_F(LineInput, AskLineWithLineEndMovesToTheNextRow) {
    MoveCursor(12, 30);
    state.keys.Type("y\r");
    EXPECT_EQ(AskLine("", true), "y");
    EXPECT_EQ(screen.cursor_row, 13);
    EXPECT_EQ(screen.cursor_col, 1);
}

struct ItemCase {
    const char* typed;
    const char* item;
};

// Blanks are dropped outside a pair of quotes and kept inside it, where a comma is plain text too.
// A quote that is not closed, or not at the start, stays in the item.
constexpr ItemCase kItemCases[] = {
    {"", ""},
    {"   ", ""},
    {"  12.50  ", "12.50"},
    {"\"MISC\"", "MISC"},
    {"  \"a, b\"  ", "a, b"},
    {"\" padded \"", " padded "},
    {"\"open", "\"open"},
    {"a\"b", "a\"b"},
};

TEST_F(LineInput, AskLineGivesOneItemWithBlanksAndQuotesRemoved) {
    for (const auto& c : kItemCases) {
        SCOPED_TRACE(std::string("typed ") + c.typed);
        MoveCursor(24, 1);
        state.keys.Type(std::string(c.typed) + "\r");
        EXPECT_EQ(AskLine(), c.item);
    }
}

TEST_F(LineInput, CommaOutsideQuotesIsRefusedWithRedoFromStart) {
    MoveCursor(25, 1);
    PrintText("kept on row 25");
    MoveCursor(24, 1);
    SetColourPair(3);
    PrintText("Amount");
    state.keys.Type("1,000\r").Snap().Type("1000\r");
    EXPECT_EQ(AskLine(), "1000");

    const Screen& refused = state.keys.Snapshot(0);
    EXPECT_EQ(refused.RowTrimmed(24), "Amount?");
    EXPECT_EQ(refused.RowTrimmed(25), "Redo from start");
    EXPECT_EQ(refused.cursor_row, 24);
    // "Amount? " takes 8 columns, so the second attempt starts in column 9, with the refused text
    // wiped.
    EXPECT_EQ(refused.cursor_col, 9);

    EXPECT_EQ(screen.RowTrimmed(24), "Amount? 1000");
    EXPECT_EQ(screen.RowTrimmed(25), "kept on row 25");
}

TEST_F(LineInput, AnswerTypedOverTheRedoMessageStaysVisible) {
    MoveCursor(25, 1);
    PrintText("row 25 before");
    MoveCursor(24, 1);
    // After "? " row 24 has room for 78 sevens, so 12 go on to row 25 over the message. The cells
    // not typed over get their old text back: the e is the 13th and last character of "row 25
    // before".
    state.keys.Type("1,2\r" + std::string(90, '7') + "\r");
    EXPECT_EQ(AskLine(), std::string(90, '7'));
    EXPECT_EQ(screen.RowTrimmed(25), std::string(12, '7') + "e");
}

TEST_F(LineInput, RefusedAgainAndAgainUntilOneItem) {
    MoveCursor(10, 1);
    // A lone comma is refused as well; the quoted one is part of the item and ends the asking.
    state.keys.Type("a,b\r,\r\"x,y\"\r");
    EXPECT_EQ(AskLine(), "x,y");
    EXPECT_EQ(state.keys.KeysLeft(), 0u);
}

TEST_F(LineInput, QuestionOnTheLastRowShowsRedoFromStartAbove) {
    MoveCursor(25, 1);
    state.keys.Type("1,2\r").Snap().Type("3\r");
    EXPECT_EQ(AskLine(), "3");
    EXPECT_EQ(state.keys.Snapshot(0).RowTrimmed(24), "Redo from start");
    EXPECT_EQ(state.keys.Snapshot(0).RowTrimmed(25), "?");
    EXPECT_EQ(screen.RowTrimmed(24), "");
    EXPECT_EQ(screen.RowTrimmed(25), "? 3");
}

TEST_F(LineInput, LongLineTypedAtTheBottomRightStaysOnTheGrid) {
    MoveCursor(25, 79);
    std::string typed(300, '7');
    // The 45 characters past the limit are dropped and need no backspace: 255 - 100 = 155.
    state.keys.Type(typed + std::string(100, '\b') + "\r");
    EXPECT_EQ(AskLine(), std::string(155, '7'));  // a line holds at most 255 characters
    EXPECT_EQ(screen.cursor_row, 25);
}

TEST_F(LineInput, NextKeyShowsTheScreenBeforeWaiting) {
    state.keys.Type("k");
    EXPECT_EQ(NextKey(), "k");
    EXPECT_EQ(state.keys.ShowCount(), 1);
    // With no key queued PollKey returns an empty string at once, and it does not show the screen.
    EXPECT_EQ(PollKey(), "");
    EXPECT_EQ(state.keys.ShowCount(), 1);
}

}  // namespace
}  // namespace purs
