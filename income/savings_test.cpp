#include "income/savings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "income/checking.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using ::testing::StartsWith;
using testing_support::PairOf;
using testing_support::TextAt;

// Common ground for the savings tests. It starts in entry mode on a cleared screen, so a test that
// wants display mode must set MenuChoice to 4 and store codes before calling ShowSavings.
class SavingsScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        MenuChoice = 3;
        SetColourPair(2);
        ClearScreen();
    }
    // Refers to the live screen, so what it shows changes with every later call. Use a snapshot
    // for a state that a following key will overwrite.
    const Screen& Shown() const { return TheScreen(); }
    // Fills columns 1..19 of rows 1..12 and columns 24..74 of rows 1..21 with marks, as the
    // income block and the review would, so a test can see that nothing touched them.
    void DrawNeighbours() {
        for (int row = 1; row <= 12; ++row) {
            MoveCursor(row, 1);
            PrintText(std::string(19, 'i'));
        }
        // Stops at row 21 because the questions on rows 24 and 25 are printed and cleared from
        // column 20, which would wipe marks placed there.
        for (int row = 1; row <= 21; ++row) {
            MoveCursor(row, 24);
            PrintText(std::string(51, 'r'));
        }
    }
    bool NeighboursIntact(const Screen& screen) const {
        for (int row = 1; row <= 12; ++row)
            if (TextAt(screen, row, 1, 19) != std::string(19, 'i')) return false;
        for (int row = 1; row <= 21; ++row)
            if (TextAt(screen, row, 24, 51) != std::string(51, 'r')) return false;
        return true;
    }
    // Being a member, it is constructed before SetUp changes the globals and outlives the test
    // body. Its key queue and snapshot list are shared by all the steps of one test.
    testing_support::ProgramState state;
};

// Accounts 1 and 2 get 200 and 300, and the last three Enters make accounts 3 to 5 empty without
// an amount question. The reserve is 200 + 300 = 500 and the free part 1000 - 500 = 500.
// CurrentItem ends one past the last account.
TEST_F(SavingsScreen, EntryAddsUpReserveAndFreeSavings) {
    DrawNeighbours();
    state.keys.Type("1000\r").Type("CAR\r200\r").Snap().Type("HOUSE\r300\r").Type("\r\r\r");
    ShowSavings();
    EXPECT_EQ(TotalSavings, 1000.0f);
    EXPECT_EQ(TotalReserve, 500.0f);
    EXPECT_EQ(FreeSavings, 500.0f);
    EXPECT_EQ(CurrentItem, 6);
    EXPECT_EQ(TextAt(Shown(), 13, 2, 16), "~~~~ SAVINGS ~~~");
    // Column 6 is the blank between the tildes in columns 2..5 and the word, so the heading's
    // colour pair must cover its spaces too.
    EXPECT_EQ(PairOf(Shown().At(13, 6)), 5);
    EXPECT_EQ(TextAt(Shown(), 14, 2, 16), "Totsvgs  1000.00");
    // The columns are the number in 2, the code in 4..8 and the amount right-aligned in 10..17.
    // Columns 3 and 9 stay blank because the grid marker is drawn there.
    EXPECT_EQ(TextAt(Shown(), 16, 2, 16), "1 CAR     200.00");
    EXPECT_EQ(TextAt(Shown(), 17, 2, 16), "2 HOUSE   300.00");
    EXPECT_EQ(TextAt(Shown(), 18, 2, 16), "3 -----     0.00");
    EXPECT_EQ(TextAt(Shown(), 20, 2, 16), "5 -----     0.00");
    EXPECT_EQ(TextAt(Shown(), 21, 10, 8), std::string(8, '~'));
    EXPECT_EQ(TextAt(Shown(), 22, 2, 16), "Totrsrv   500.00");
    EXPECT_EQ(TextAt(Shown(), 23, 2, 16), std::string(16, '~'));
    EXPECT_EQ(TextAt(Shown(), 24, 2, 16), "Totfree   500.00");
    const Screen& asked = state.keys.Snapshot(0);
    EXPECT_THAT(asked.RowText(24),
                StartsWith(std::string(19, ' ') + "Enter code of Reserve acct # 2  "
                                                  "(5 letters or less)"));
    EXPECT_THAT(asked.RowText(25),
                StartsWith(std::string(19, ' ') + "If none, press <ENTER>. (Z=Menu)"));
    EXPECT_TRUE(NeighboursIntact(Shown()));
}

// One account of 1200 against savings of 1000 gives 1000 - 1200 = -200. The sign has to fit in the
// same eight columns as the amount.
TEST_F(SavingsScreen, ReservesAboveTheSavingsGiveNegativeFreeSavings) {
    state.keys.Type("1000\rHOUSE\r1200\r\r\r\r\r");
    ShowSavings();
    EXPECT_EQ(FreeSavings, -200.0f);
    EXPECT_EQ(TextAt(Shown(), 24, 2, 16), "Totfree  -200.00");
}

// D and H are taken as command letters that do nothing here, while 12a is refused with a message
// that needs one key, the blank. All three lead back to the total question, and only 750 is
// stored.
TEST_F(SavingsScreen, CommandLettersAndRefusalsAskTheTotalAgain) {
    state.keys.Type("D\rH\r12a\r").Snap().Type(" ").Type("750\r").Type("\r\r\r\r\r");
    ShowSavings();
    const Screen& refused = state.keys.Snapshot(0);
    // The message itself is 42 characters; the two extra blanks compared show that nothing of the
    // question or the typed answer is left behind it.
    EXPECT_EQ(TextAt(refused, 24, 20, 44), "Your entry, 12a is in error. Press any key  ");
    EXPECT_EQ(TextAt(refused, 24, 1, 19), std::string(19, ' '));
    EXPECT_EQ(TotalSavings, 750.0f);
}

TEST_F(SavingsScreen, ReserveAmountAskedAgainAfterARefusalShowsNoTailOfTheMessage) {
    state.keys.Type("0\rCAR\r").Type("12a\r").Type(" ").Snap().Type("5\r").Type("\r\r\r\r");
    ShowSavings();
    const std::string question = "Enter amt. in Rsrve Acct (Z=Menu) 1 ? ";
    // The whole 80-column row is compared. The question fills columns 20..57 but the 42-character
    // refusal reached column 61, so without clearing, the word "key" would remain after the
    // question.
    EXPECT_EQ(state.keys.Snapshot(0).RowText(24),
              std::string(19, ' ') + question + std::string(80 - 19 - question.size(), ' '));
    EXPECT_EQ(SavingsAmount[1], 5.0f);
}

TEST_F(SavingsScreen, DisplayShowsStoredTotalsWithoutRecomputing) {
    MenuChoice = 4;
    TotalSavings = 1000;
    // Accounts are numbered from 1, so element 0 is only a filler. An entered code for account 1
    // is what keeps MenuChoice 4 in display mode; no keys are queued, as none should be read.
    SavingsCode = {"", "CAR", "-----", "-----", "-----", "-----"};
    SavingsAmount[1] = 200;
    // Adding up would give a reserve of 200 and free savings of 800, so 999 and 1 can reach the
    // screen only if nothing is recomputed.
    TotalReserve = 999;  // stored values are shown as they are
    FreeSavings = 1;
    ShowSavings();
    EXPECT_EQ(TextAt(Shown(), 16, 2, 16), "1 CAR     200.00");
    EXPECT_EQ(TextAt(Shown(), 22, 2, 16), "TOTRSRV   999.00");
    EXPECT_EQ(TextAt(Shown(), 24, 2, 16), "Totfree     1.00");
    EXPECT_EQ(CurrentItem, 6);
}

// No code is stored beforehand, so MenuChoice 4 still leads to the questions: one answer for the
// total, then one Enter for each of the five accounts.
TEST_F(SavingsScreen, NeverEnteredSavingsAreEnteredEvenForDisplay) {
    MenuChoice = 4;
    state.keys.Type("5\r\r\r\r\r\r");
    ShowSavings();
    EXPECT_EQ(TotalSavings, 5.0f);
    EXPECT_EQ(SavingsCode[1], PlaceholderCode);
}

// The blank dismisses the refusal and the first of the five Enters answers account 1 again, so the
// placeholder at the end shows that the refused text was not kept.
TEST_F(SavingsScreen, CodeWithDoubleQuoteIsRefusedFromColumnTwenty) {
    state.keys.Type("0\r").Type("A\"\r").Snap().Type(" ").Type("\r\r\r\r\r");
    ShowSavings();
    EXPECT_EQ(TextAt(state.keys.Snapshot(0), 24, 20, 41),
              "Your entry, A\" is in error. Press any key");
    EXPECT_EQ(SavingsCode[1], PlaceholderCode);
}

TEST_F(SavingsScreen, EAtAReserveCodeComesBackToThatAccount) {
    state.keys.Type("0\r\r").Type("E\r").Snap().Type("D").Type("CAR\r10\r\r\r\r");
    ShowSavings();
    // Account n stands on row 15 + n, so account 2 is on row 17, and column 3 is the code cell.
    // The grid opens at the field that was being asked.
    EXPECT_EQ(state.keys.Snapshot(0).At(17, 3).code, '>');
    EXPECT_EQ(SavingsCode[1], PlaceholderCode);
    EXPECT_EQ(SavingsCode[2], "CAR");
    EXPECT_EQ(SavingsAmount[2], 10.0f);
    EXPECT_EQ(TotalReserve, 10.0f);
}

// The grid moves over (14, 9) and (16..20, 3 or 9); the marker lands where each key says.
// The block is not complete while its total is asked: leaving the grid of an E answer there
// shows no totals, whatever account number an earlier screen left behind.
TEST_F(SavingsScreen, EAtTheTotalDuringTheEntryShowsNoTotalsAfterTheGrid) {
    // Leaving the grid recomputes the totals when CurrentItem is above 5, so a leftover 7 would
    // draw them on rows 22 and 24 too early.
    CurrentItem = 7;  // as the income screens leave it
    TotalReserve = 250;
    FreeSavings = 750;
    state.keys.Type("E\r").Type("D").Snap().Type("100\r\r\r\r\r\r");
    ShowSavings();
    const Screen& asked_again = state.keys.Snapshot(0);
    EXPECT_THAT(asked_again.RowText(24), StartsWith(std::string(19, ' ') + "Total Savings? ? "));
    EXPECT_EQ(TextAt(asked_again, 22, 1, 19), std::string(19, ' '));
    EXPECT_EQ(TextAt(asked_again, 24, 1, 19), std::string(19, ' '));
    EXPECT_EQ(TextAt(Shown(), 22, 2, 16), "Totrsrv     0.00");
    EXPECT_EQ(TextAt(Shown(), 24, 2, 16), "Totfree   100.00");
}

TEST_F(SavingsScreen, GridMovesStayOnItsCells) {
    struct Move {
        const char* keys;
        int row;
        int col;
    };
    // The digits move like a numeric keypad: 8 up, 2 down, 4 left, 6 right. Row 15 is skipped, and
    // row 14 has only column 9, so "248" goes (16,9), (16,3), (14,9). At an edge the marker stays:
    // five 2s reach row 20 and a sixth changes nothing.
    const Move moves[] = {
        {"4", 14, 9},    {"8", 14, 9},     {"2", 16, 9},      {"24", 16, 3},   {"248", 14, 9},
        {"2222", 19, 9}, {"22222", 20, 9}, {"222222", 20, 9}, {"2464", 16, 3}, {"22228", 18, 9},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.keys);
        CursorRow = 14;
        CursorCol = 9;
        CurrentItem = 1;  // leaves the totals alone
        state.keys.Type(m.keys).Snap().Type("D");
        SavingsGrid();
        // Snapshots pile up over the loop, so the one for this move is the last, not number 0.
        const Screen& shown = state.keys.Snapshot(state.keys.SnapshotCount() - 1);
        EXPECT_EQ(shown.At(m.row, m.col).code, '>');
        EXPECT_EQ(CursorRow, m.row);
        EXPECT_EQ(CursorCol, m.col);
    }
}

// From (14,9) four 2s lead to (19,9), the amount of account 4. The new reserve is 200 + 300 + 50 =
// 550 and the free part 1000 - 550 = 450. ShowSavings must run first, as it leaves CurrentItem at
// 6, which lets D recompute.
TEST_F(SavingsScreen, ChangesQuestionRunsTheGridAndRecomputesTheTotals) {
    state.keys.Type("1000\rCAR\r200\rHOUSE\r300\r\r\r\r");
    ShowSavings();
    state.keys.Type("y").Type("2222R").Type("50\r").Type("D");
    AskSavingsChanges();
    EXPECT_EQ(AskAgain, 1);
    EXPECT_EQ(SavingsAmount[4], 50.0f);
    EXPECT_EQ(TotalReserve, 550.0f);
    EXPECT_EQ(FreeSavings, 450.0f);
    EXPECT_EQ(TextAt(Shown(), 22, 2, 16), "TOTRSRV   550.00");
    EXPECT_EQ(TextAt(Shown(), 24, 2, 16), "Totfree   450.00");
    EXPECT_EQ(CorrectingField, 0);
}

// The keys 2 and 4 reach (16,3), the code of account 1. During the first entry Enter would go on
// to account 2; from the grid it must stop, so HOUSE and its 300 survive and the total is 0 + 300.
TEST_F(SavingsScreen, CodeReenteredWithEnterBecomesNoneAlone) {
    MenuChoice = 4;
    SavingsCode = {"", "CAR", "HOUSE", "-----", "-----", "-----"};
    SavingsAmount[1] = 200;
    SavingsAmount[2] = 300;
    ShowSavings();
    state.keys.Type("Y").Type("24R\r").Type("D");
    AskSavingsChanges();
    EXPECT_EQ(SavingsCode[1], PlaceholderCode);
    EXPECT_EQ(SavingsAmount[1], 0.0f);
    EXPECT_EQ(SavingsCode[2], "HOUSE");
    EXPECT_EQ(TotalReserve, 300.0f);
}

// The over-5 message takes the whole of row 24; once "/" is pressed the block's "Totfree"
// row must read as before, since the questions that follow clear only from column 20.
TEST_F(SavingsScreen, OverlongReserveCodeMessageLeavesTheTotfreeRowAsItWas) {
    MenuChoice = 4;
    TotalSavings = 1000;
    SavingsCode = {"", "CAR", "-----", "-----", "-----", "-----"};
    SavingsAmount[1] = 200;
    TotalReserve = 200;
    FreeSavings = 800;
    ShowSavings();
    const std::string totfree = TextAt(Shown(), 24, 1, 19);
    // The sixth character raises the message without an Enter, so TOOLON is quoted; the G after it
    // leaves the message standing, and only "/" goes on to a new answer.
    state.keys.Type("Y").Type("24R").Type("TOOLONG").Snap().Type("/").Snap().Type("CAR\r").Type(
        "D");
    AskSavingsChanges();
    EXPECT_THAT(state.keys.Snapshot(0).RowText(24),
                StartsWith("Your entry, TOOLON, is over 5 characters. Press '/'"));
    EXPECT_EQ(TextAt(state.keys.Snapshot(1), 24, 1, 19), totfree);
    EXPECT_EQ(TextAt(Shown(), 24, 1, 19), " Totfree   800.00  ");
    // The message overwrote the colours of this row as well as its characters, so both have to
    // come back.
    EXPECT_EQ(PairOf(Shown().At(24, 2)), 2);
}

// The save question starts at column 1, unlike the entry questions at column 20. Answering n still
// leaves AbortToMenu set: the answer decides about saving, not about leaving.
TEST_F(SavingsScreen, ZAtTheChangesQuestionAsksTheSaveQuestion) {
    state.keys.Type("Z").Snap().Type("n");
    AskSavingsChanges();
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_THAT(state.keys.Snapshot(0).RowText(24), StartsWith("Save data? (Y/N)"));
}

// The number check leaves StepSignal at 1 for a Z; the menu's next action (the budget sheet
// in its add-row mode above all) must not find it there.
TEST_F(SavingsScreen, ZAtANumberQuestionLeavesNoSignalForTheNextAction) {
    struct Case {
        const char* name;
        const char* keys;
    };
    // At a typed question Z needs Enter, in either case of the letter, while in the grid it acts
    // as a single key. The closing N answers the save question.
    const Case cases[] = {
        {"total savings", "Z\rN"},
        {"reserve amount", "0\rCAR\rz\rN"},
        {"grid opened at the total", "E\rZN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the globals, so a flag left at 1 by the case before would let the check
        // below pass without any abort.
        AbortToMenu = 0;
        StepSignal = 0;
        state.keys.Type(c.keys);
        ShowSavings();
        EXPECT_EQ(AbortToMenu, 1);
        EXPECT_EQ(StepSignal, 0);
        EXPECT_EQ(state.keys.KeysLeft(), 0u);
    }
}

// The changes grid opens on the total at (14,9), so R without a move re-enters it. An abort in the
// middle of the re-entry must still reset CorrectingField.
TEST_F(SavingsScreen, ZReenteringTheTotalFromTheChangesGridLeavesNoSignal) {
    MenuChoice = 4;
    SavingsCode = {"", "CAR", "-----", "-----", "-----", "-----"};
    ShowSavings();
    state.keys.Type("Y").Type("R").Type("Z\r").Type("N");
    AskSavingsChanges();
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_EQ(StepSignal, 0);
    EXPECT_EQ(CorrectingField, 0);
}

// Adds nothing to the fixture; it groups the tests of the balance questions that follow a N at the
// changes question in entry mode.
class BalanceDialogue : public SavingsScreen {};

TEST_F(BalanceDialogue, AskedOnInitiateOnlyAndStoredWithItsCopy) {
    // A value other than zero, so the check for 0 below proves that storing the balance resets it.
    CheckingAux = 7;
    state.keys.Type("N").Snap().Type("1234.56\r").Snap().Type("N");
    AskSavingsChanges();
    EXPECT_EQ(AskAgain, 0);
    EXPECT_EQ(CheckingBalance, 1234.56f);
    EXPECT_EQ(CheckingCopy, 1234.56f);
    EXPECT_EQ(CheckingAux, 0.0f);
    const Screen& question = state.keys.Snapshot(0);
    EXPECT_EQ(TextAt(question, 24, 20, 47), "What is current Balance of Checking Account? ? ");
    // The question starts at column 20 and is 47 characters long, so the answer begins at column
    // 67.
    EXPECT_EQ(question.cursor_col, 67);
    const Screen& shown = state.keys.Snapshot(1);
    EXPECT_EQ(TextAt(shown, 22, 34, 33), "Checking Account Balance= 1234.56");
    EXPECT_EQ(TextAt(shown, 24, 20, 46), "Any change in Checking Account Balance? (Y/N) ");
    EXPECT_EQ(Shown().RowTrimmed(24), "");
}

// An empty answer, Z and d only bring the balance question back here; unlike at the savings
// questions, Z does not abort. The balance becomes 50 first, then 75 after the Y.
TEST_F(BalanceDialogue, EmptyCommandLettersAndRefusalsAskAgainAndTheLastAnswerWins) {
    state.keys.Type("n").Type("\rZ\rd\r12a\r").Snap().Type(" ");
    state.keys.Type("50\r").Type("Y").Snap().Type("75\rz");
    AskSavingsChanges();
    EXPECT_EQ(TextAt(state.keys.Snapshot(0), 24, 20, 42),
              "Your entry, 12a is in error. Press any key");
    EXPECT_EQ(state.keys.Snapshot(1).RowTrimmed(22), "");  // Y takes the balance row away
    EXPECT_EQ(CheckingBalance, 75.0f);
    EXPECT_EQ(TextAt(Shown(), 22, 34, 33), "Checking Account Balance=   75.00");
    EXPECT_EQ(AbortToMenu, 0);  // Z at the change question counts as N
    EXPECT_EQ(state.keys.KeysLeft(), 0u);
}

// Each time the balance is asked again the row holds the question alone: neither the answer
// that was not taken nor the tail of a refusal message stays after the new "? ".
TEST_F(BalanceDialogue, QuestionAskedAgainShowsNoEarlierAnswer) {
    // A 12-character answer makes the refusal 51 characters long, four more than the question, so
    // an uncleared tail would show.
    state.keys.Type("n").Type("Z\r").Snap().Type("1234567890ab\r").Type(" ").Snap();
    state.keys.Type("5\rN");
    AskSavingsChanges();
    const std::string question = "What is current Balance of Checking Account? ? ";
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(state.keys.Snapshot(n).RowText(24),
                  std::string(19, ' ') + question + std::string(80 - 19 - question.size(), ' '));
    }
    EXPECT_EQ(CheckingBalance, 5.0f);
}

// An answer typed past the end of row 24 runs on to row 25; the next question is not shown
// above the rest of it.
TEST_F(BalanceDialogue, LongAnswersLeaveNothingOnRowTwentyFive) {
    // Sixty digits pass the end of row 24 at each question: at the balance, typed from column 67,
    // 14 fit on row 24 and 46 run on to row 25.
    const std::string long_answer = std::string(60, '1') + "\r";
    struct Case {
        const char* name;
        std::string before;  // the keys up to the long answer's question
        std::string after;   // the keys after it
    };
    const Case cases[] = {
        {"total savings", "", "\r\r\r\r\rn5\rn"},
        {"reserve amount", "0\rCAR\r", "\r\r\r\rn5\rn"},
        {"balance", "0\r\r\r\r\r\rn", "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetColourPair(2);
        ClearScreen();
        state.keys.Type(c.before).Type(long_answer).Snap().Type(c.after);
        ShowSavings();
        AskSavingsChanges();
        const Screen& next = state.keys.Snapshot(state.keys.SnapshotCount() - 1);
        EXPECT_EQ(next.RowText(25).find('1'), std::string::npos) << next.RowText(25);
        // An empty queue shows that each key met the question it was meant for, up to the last n.
        EXPECT_EQ(state.keys.KeysLeft(), 0u);
    }
}

// In display mode the N ends the dialogue at once, so this single key is all that may be read.
TEST_F(BalanceDialogue, NotAskedOnDisplay) {
    MenuChoice = 4;
    state.keys.Type("N");
    AskSavingsChanges();
    EXPECT_EQ(AskAgain, 0);
    EXPECT_EQ(state.keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
