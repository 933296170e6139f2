#include "items/add_delete.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "items/budget_sheet.h"
#include "items/entry_command.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

// Slots are ints throughout because the tests do arithmetic on them, while the arrays are indexed
// by size_t. Nothing is checked here: a negative slot would turn into a huge index, so callers
// must pass a real one.
size_t At(int i) {
    return static_cast<size_t>(i);
}

// An item whose every field tells where it came from: slot s gets code "T<s>" (time-payment
// account) or "O<s>", payment s, weekly s, column 3 s * 10, column 4 s * 100, balance s * 1000,
// arrears -s, week flag s % 4 + 1 and month flag s % 12 + 1.
void PutItem(int s, const std::string& code) {
    const size_t i = At(s);
    ItemCode[i] = code;
    ItemFreq[i] = "M";
    ItemTerms[i][TermRate] = 0.01f * static_cast<float>(s);
    ItemTerms[i][TermEscrow] = static_cast<float>(s);
    ItemAmounts[i][AmountPayment] = static_cast<float>(s);
    ItemAmounts[i][AmountWeekly] = static_cast<float>(s);
    ItemAmounts[i][AmountEnvelope] = static_cast<float>(s * 10);
    ItemAmounts[i][AmountSpare] = static_cast<float>(s * 100);
    ItemAmounts[i][AmountBalance] = static_cast<float>(s * 1000);
    ItemAmounts[i][AmountArrears] = static_cast<float>(-s);
    WeekTable[i][static_cast<size_t>(s % 4 + 1)] = 1;
    DueMonths[i][static_cast<size_t>(s % 12 + 1)] = 1;
}

// Only the code and the frequency change. The rate, amounts and flags that PutItem stored remain,
// which gives the clean-slot checks something to find if the add forgets to blank a field.
void MakePlaceholder(int s) {
    ItemCode[At(s)] = PlaceholderCode;
    ItemFreq[At(s)] = "-";
}

// A created budget: accounts in 1..time_pay, other items after them, MISC in slot count, the
// given placeholders, never-entered slots after count. ItemMarks and ItemNotes name their slot.
void MakeBudget(int count, int time_pay, const std::vector<int>& placeholders = {}) {
    ItemCount = static_cast<std::int16_t>(count);
    TimePayCount = static_cast<std::int16_t>(time_pay);
    // All 38 slots are written on each call, whatever the count, so a loop over cases starts with
    // fresh codes, marks and notes. Slots after count keep their old amounts and terms.
    for (int s = 1; s <= MaxItems; ++s) {
        ItemMarks[At(s)] = static_cast<std::int16_t>(s);
        ItemNotes[At(s)][1] = "note" + std::to_string(s);
        if (s > count) {
            ItemCode[At(s)] = PlaceholderCode;
            // The code is the same as a placeholder's; the frequency tells the two apart, "0" for
            // a slot never entered and "-" for one that MakePlaceholder emptied.
            ItemFreq[At(s)] = "0";
        } else if (s == count) {
            PutItem(s, "MISC");
            ItemFreq[At(s)] = "W";
        } else {
            PutItem(s, (s <= time_pay ? "T" : "O") + std::to_string(s));
        }
    }
    // Must come after the loop, which would otherwise write ordinary items over the placeholders.
    for (int s : placeholders) MakePlaceholder(s);
}

// Both ends are included; a range with from above to gives an empty list.
std::vector<std::string> Codes(int from, int to) {
    std::vector<std::string> codes;
    for (int s = from; s <= to; ++s) codes.push_back(ItemCode[At(s)]);
    return codes;
}

class AddDeleteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FillArrearsTable();
        // With choice 7 and StepSignal 1 or 2, ShowBudgetSheet enters just the added row. The same
        // 7 makes RunHalf stop after one row in the left half.
        MenuChoice = 7;
        WeekOfMonth = 2;
        CurrentMonth = 5;
        TodayText = "12-20-1991";
    }
    // The new slot is handed over as a clean placeholder: nothing of a previous item is left
    // for the new row to inherit in the fields it does not ask.
    static void ExpectCleanNewSlot(int n) {
        const size_t i = At(n);
        EXPECT_EQ(ItemCode[i], PlaceholderCode);
        EXPECT_EQ(ItemFreq[i], "-");
        EXPECT_EQ(ItemTerms[i][TermRate], 0);
        EXPECT_EQ(ItemTerms[i][TermEscrow], 0);
        // Columns 3 and 4 are left out on purpose: a reused placeholder keeps them, while a slot
        // freed by a move has them cleared. Tests that care check them separately.
        for (size_t j : {1u, 2u, 5u, 6u}) EXPECT_EQ(ItemAmounts[i][j], 0) << "column " << j;
        for (size_t w = 1; w <= 5; ++w) EXPECT_EQ(WeekTable[i][w], 0) << "week " << w;
        for (size_t m = 1; m <= 12; ++m) EXPECT_EQ(DueMonths[i][m], 0) << "month " << m;
    }
    // Compares each slot with the values MakeBudget gave it. If a move took the marks along,
    // moving slot 4 to 5 would show mark 4 and "note4" in slot 5.
    static void ExpectMarksStayWithSlots() {
        for (int s = 1; s <= MaxItems; ++s) {
            EXPECT_EQ(ItemMarks[At(s)], s);
            EXPECT_EQ(ItemNotes[At(s)][1], "note" + std::to_string(s));
        }
    }

    // Must stay declared before keys, which is bound to a member of it; members are initialised in
    // the order of their declaration.
    ProgramState state;
    ScriptedKeys& keys = state.keys;
};

struct LandingCase {
    const char* name;
    int count, time_pay;
    std::vector<int> placeholders;
    const char* answer;  // "y" time-payment account, "n" other item
    int new_slot;
    int new_count, new_time_pay;
    std::vector<std::string> codes_after;  // slots 1..new_count, the new slot as "-----"
};

// The braces end up at the iterator-range constructor, because a pointer to const char* does not
// convert to a string. Going through a function also spares the case tables nested braces around
// string literals, which can be taken for a pair of iterators.
std::vector<std::string> Seq(std::initializer_list<const char*> codes) {
    return {codes.begin(), codes.end()};
}

// Each case differs in which run moves. With 3 accounts and a placeholder in 7, a new account
// moves O4 to O6 into 5 to 7 and the count stays 12. Without a placeholder slots 4 to 12 move to 5
// to 13 and the count becomes 13. A new other item without a placeholder moves only MISC, from 12
// to 13.
const std::vector<LandingCase>& LandingCases() {
    static const std::vector<LandingCase> cases = {
        {"account into a placeholder among the accounts",
         12,
         3,
         {2},
         "y",
         2,
         12,
         3,
         Seq({"T1", "-----", "T3", "O4", "O5", "O6", "O7", "O8", "O9", "O10", "O11", "MISC"})},
        {"account over a placeholder among the others",
         12,
         3,
         {7},
         "y",
         4,
         12,
         4,
         Seq({"T1", "T2", "T3", "-----", "O4", "O5", "O6", "O8", "O9", "O10", "O11", "MISC"})},
        {"account into a placeholder right after the accounts",
         12,
         3,
         {4},
         "y",
         4,
         12,
         4,
         Seq({"T1", "T2", "T3", "-----", "O5", "O6", "O7", "O8", "O9", "O10", "O11", "MISC"})},
        {"account with no placeholder moves every other item down",
         12,
         3,
         {},
         "y",
         4,
         13,
         4,
         Seq({"T1", "T2", "T3", "-----", "O4", "O5", "O6", "O7", "O8", "O9", "O10", "O11",
              "MISC"})},
        {"other item into a placeholder among the others",
         12,
         3,
         {7},
         "n",
         7,
         12,
         3,
         Seq({"T1", "T2", "T3", "O4", "O5", "O6", "-----", "O8", "O9", "O10", "O11", "MISC"})},
        {"other item with no placeholder moves the closing item down",
         12,
         3,
         {},
         "n",
         12,
         13,
         3,
         Seq({"T1", "T2", "T3", "O4", "O5", "O6", "O7", "O8", "O9", "O10", "O11", "-----",
              "MISC"})},
        {"other item ignores a placeholder among the accounts while there is room",
         12,
         3,
         {2},
         "n",
         12,
         13,
         3,
         Seq({"T1", "-----", "T3", "O4", "O5", "O6", "O7", "O8", "O9", "O10", "O11", "-----",
              "MISC"})},
    };
    return cases;
}

TEST_F(AddDeleteTest, NewItemLandsWhereTheListHasRoomForItsKind) {
    for (const LandingCase& c : LandingCases()) {
        SCOPED_TRACE(c.name);
        MakeBudget(c.count, c.time_pay, c.placeholders);
        StepSignal = 0;
        AddMode = 1;
        keys.Type(c.answer);
        AddItem();
        EXPECT_EQ(ResumeItem, c.new_slot);
        // The highest new slot in the table is 12, so every case lands in the left half, slots 1
        // to 19.
        EXPECT_EQ(StepSignal, 1);
        EXPECT_EQ(AddMode, 1);  // the sheet's code question clears it
        EXPECT_EQ(ItemCount, c.new_count);
        EXPECT_EQ(TimePayCount, c.new_time_pay);
        EXPECT_EQ(Codes(1, c.new_count), c.codes_after);
        ExpectCleanNewSlot(c.new_slot);
        ExpectMarksStayWithSlots();
        // Left-half rows start at screen row 4, so slot 4 is on row 7. The same rule is in
        // ItemRowOf.
        EXPECT_EQ(CursorRow, c.new_slot + 3);
        EXPECT_EQ(CursorCol, 4);
        // Covers columns 4 to 52, everything right of the item number.
        EXPECT_EQ(TextAt(TheScreen(), c.new_slot + 3, 4, 49), std::string(49, ' '));
    }
}

TEST_F(AddDeleteTest, MovedItemsKeepEveryFieldButMarksAndNotes) {
    MakeBudget(12, 3, {7});
    keys.Type("y");
    AddItem();
    // O4..O6 now in 5..7 with all their values; slot 7's placeholder is overwritten.
    for (int from = 4; from <= 6; ++from) {
        SCOPED_TRACE(from);
        const size_t t = At(from + 1);
        EXPECT_EQ(ItemCode[t], "O" + std::to_string(from));
        EXPECT_FLOAT_EQ(ItemAmounts[t][AmountEnvelope], static_cast<float>(from * 10));
        EXPECT_FLOAT_EQ(ItemAmounts[t][AmountSpare], static_cast<float>(from * 100));
        EXPECT_FLOAT_EQ(ItemAmounts[t][AmountArrears], static_cast<float>(-from));
        EXPECT_EQ(WeekTable[t][At(from % 4 + 1)], 1);
        EXPECT_EQ(DueMonths[t][At(from % 12 + 1)], 1);
    }
    // The copy left behind in the new slot took its kept amounts along.
    EXPECT_EQ(ItemAmounts[4][AmountEnvelope], 0);
    EXPECT_EQ(ItemAmounts[4][AmountSpare], 0);
}

TEST_F(AddDeleteTest, ReusedPlaceholderKeepsItsKeptAmounts) {
    MakeBudget(12, 3, {7});
    ItemAmounts[7][AmountEnvelope] = 55;
    keys.Type("n");
    AddItem();
    EXPECT_EQ(ResumeItem, 7);
    EXPECT_FLOAT_EQ(ItemAmounts[7][AmountEnvelope], 55);
    ExpectCleanNewSlot(7);
}

TEST_F(AddDeleteTest, SheetIsDrawnAgainAfterAMove) {
    MakeBudget(12, 3);
    keys.Type("n");
    AddItem();
    const Screen& screen = TheScreen();
    EXPECT_EQ(TextAt(screen, 16, 4, 4), "MISC");  // slot 13, the closing item moved down
    EXPECT_EQ(TextAt(screen, 14, 4, 3), "O11");
    EXPECT_EQ(TextAt(screen, 15, 4, 49), std::string(49, ' '));  // the new row, blank
}

struct FullListCase {
    const char* name;
    int placeholder;
    int new_slot;
    std::vector<std::string> first_six;
};

// With all 38 slots in use, the only room is among the accounts. For a placeholder in slot 2, T3
// to T5 move up to 2 to 4 and slot 5 is freed; lowering TimePayCount from 5 to 4 makes it an other
// item's slot. A placeholder already in slot 5 needs no move.
TEST_F(AddDeleteTest, FullListGivesUpATimePaymentSlotForAnOtherItem) {
    const FullListCase cases[] = {
        {"placeholder before the last account", 2, 5, Seq({"T1", "T3", "T4", "T5", "-----", "O6"})},
        {"placeholder in the last account slot", 5, 5,
         Seq({"T1", "T2", "T3", "T4", "-----", "O6"})},
    };
    for (const FullListCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBudget(38, 5, {c.placeholder});
        StepSignal = 0;
        AddMode = 1;
        keys.Type("n");
        AddItem();
        EXPECT_EQ(ResumeItem, c.new_slot);
        EXPECT_EQ(StepSignal, 1);
        EXPECT_EQ(TimePayCount, 4);
        EXPECT_EQ(ItemCount, 38);
        EXPECT_EQ(Codes(1, 6), c.first_six);
        EXPECT_EQ(ItemCode[38], "MISC");
        ExpectCleanNewSlot(c.new_slot);
        ExpectMarksStayWithSlots();
    }
}

// Slot 20 is the first of the right half, so this checks the border: StepSignal is 2 and the row
// is 20 - 16 = 4, at the right half's code column. O20 to MISC move from 20 to 25 into 21 to 26.
TEST_F(AddDeleteTest, AccountAddedBehindNineteenAccountsLandsInTheRightHalf) {
    MakeBudget(25, 19);
    keys.Type("Y");
    AddItem();
    EXPECT_EQ(ResumeItem, 20);
    EXPECT_EQ(StepSignal, 2);
    EXPECT_EQ(TimePayCount, 20);
    EXPECT_EQ(ItemCount, 26);
    EXPECT_EQ(ItemCode[21], "O20");
    EXPECT_EQ(ItemCode[26], "MISC");
    EXPECT_EQ(CursorRow, 4);
    EXPECT_EQ(CursorCol, 54);
    EXPECT_EQ(TextAt(TheScreen(), 4, 54, 27), std::string(27, ' '));
}

TEST_F(AddDeleteTest, FullListWithoutUsablePlaceholderShowsTheNoRoomMessage) {
    struct Case {
        const char* answer;
        std::vector<int> placeholders;
        const char* row25;
    };
    const Case cases[] = {
        {"n", {}, "another item, or delete an item. To continue, press any key."},
        {"y", {}, "another item, or delete an item. To continue, press any key."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        MakeBudget(38, 5, c.placeholders);
        const BudgetModel before = Model;
        StepSignal = 0;
        AddMode = 1;
        // The snapshot comes after the answer, so it shows the message; the blank is the key that
        // dismisses it.
        keys.Type(c.answer).Snap().Type(" ");
        AddItem();
        // The snapshots of all cases pile up in the same keys object, so the newest one belongs to
        // this case.
        const Screen& shown = keys.Snapshot(keys.SnapshotCount() - 1);
        EXPECT_EQ(shown.RowTrimmed(24),
                  "There is no room for a new item. You may want to combine with");
        EXPECT_EQ(shown.RowTrimmed(25), c.row25);
        EXPECT_EQ(PairOf(shown.At(25, 1)), 3);
        EXPECT_EQ(Model, before);
        // A StepSignal left at 1 or 2 would make the sheet enter a row although no slot was handed
        // over.
        EXPECT_EQ(StepSignal, 0);
        EXPECT_EQ(AddMode, 0);
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

TEST_F(AddDeleteTest, FullListStillTakesAnAccountIntoAPlaceholderAmongTheOthers) {
    // 38 slots, a placeholder among the other items only: an account takes it by moving.
    MakeBudget(38, 5, {30});
    // O6 to O29 move down to 7 to 30, over the placeholder. Slot 31 and those after it stay, and
    // so does the count of 38.
    keys.Type("y");
    AddItem();
    EXPECT_EQ(ResumeItem, 6);
    EXPECT_EQ(TimePayCount, 6);
    EXPECT_EQ(ItemCode[30], "O29");
    EXPECT_EQ(ItemCode[31], "O31");
}

TEST_F(AddDeleteTest, ZAtTheAddQuestionEndsTheAddWithoutChanges) {
    MakeBudget(12, 3);
    const BudgetModel before = Model;
    AddMode = 1;
    // Z leads to the question about saving, which the snapshot catches; the n answers that one and
    // not the add question.
    keys.Type("Z").Snap().Type("n");
    AddItem();
    EXPECT_THAT(keys.Snapshot(0).RowText(24), testing::HasSubstr("Save data? (Y/N)"));
    EXPECT_EQ(AbortToMenu, 1);
    // An add mode left on would change how the next screen treats a code left empty.
    EXPECT_EQ(AddMode, 0);
    EXPECT_EQ(Model, before);
}

TEST_F(AddDeleteTest, AddQuestionIsAskedOnThePromptRow) {
    MakeBudget(12, 3);
    keys.Snap().Type("n");
    AddItem();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "Is new item a Time-Payment account? (Y/N) (Z=Menu)");
    EXPECT_EQ(PairOf(keys.Snapshot(0).At(24, 1)), 3);
}

// A data file can hold any counts; the add must still touch only slots 1..38.
TEST_F(AddDeleteTest, StrangeCountsNeverLeadOutsideTheSlots) {
    const int counts[][2] = {{0, 0},   {0, 5},   {-4, -9}, {38, 38}, {38, 40}, {500, 3},
                             {12, -3}, {37, 37}, {3, 30},  {38, 0},  {-1, 38}};
    for (const auto& c : counts) {
        for (const char* answer : {"y", "n"}) {
            SCOPED_TRACE(std::to_string(c[0]) + "/" + std::to_string(c[1]) + " " + answer);
            // The arrays are built from clamped counts, because PutItem and the other helpers need
            // real slots. The strange values go into the globals only afterwards, so 500/3 gives a
            // sound 38-slot list with a count of 500.
            MakeBudget(std::clamp(c[0], 0, 38), std::clamp(c[1], 0, 38));
            ItemCount = static_cast<std::int16_t>(c[0]);
            TimePayCount = static_cast<std::int16_t>(c[1]);
            StepSignal = 0;
            // When no message comes, this blank stays in the queue; the end of the loop drains it
            // so that the next case does not read it as its answer.
            keys.Type(answer).Type(" ");  // a key for the no-room message, if it comes
            AddItem();
            // A StepSignal still at 0 means that no slot was handed over, and ResumeItem then has
            // nothing to say about this case.
            if (StepSignal != 0) {
                EXPECT_GE(ResumeItem, 1);
                EXPECT_LE(ResumeItem, 38);
                EXPECT_EQ(StepSignal, ResumeItem <= 19 ? 1 : 2);
            }
            // Element 0 lies in front of the first slot and is not used. A move running below slot
            // 1 would leave an item code there.
            EXPECT_EQ(ItemCode[0], "");
            while (keys.KeysLeft() > 0) keys.NextKey();
        }
    }
}

TEST_F(AddDeleteTest, MovesCopyRunsBothWays) {
    MakeBudget(12, 3);
    // Copies 6 to 7, then 5 to 6, then 4 to 5. The high end must go first, or O4 would overwrite
    // O5 before it was copied. Slot 4 keeps its old item, which is why O4 shows twice.
    MoveItemsDown(4, 6, 7);
    EXPECT_EQ(Codes(4, 8), Seq({"O4", "O4", "O5", "O6", "O8"}));
    MakeBudget(12, 3);
    // The mirror image: 5 goes to 4 first and 7 to 6 last, and slot 7 keeps its copy.
    MoveItemsUp(5, 7, 4);
    EXPECT_EQ(Codes(3, 8), Seq({"T3", "O5", "O6", "O7", "O7", "O8"}));
    // Of the four copies only 37 to 38 has both ends in the list. The call after it has no target
    // inside 1 to 38 at all.
    MoveItemsDown(37, 40, 41);  // past the last slot: nothing written outside 1..38
    MoveItemsUp(-2, 1, -5);
    EXPECT_EQ(ItemCode[0], "");
}

// --- deleting

TEST_F(AddDeleteTest, DeleteMakesThatSlotAPlaceholderAndPassesColumnThreeOn) {
    MakeBudget(12, 3);
    keys.Snap().Type("5\r");
    DeleteItem();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "Enter # of Budget-item you wish to delete.(1- 12 ) (Z=Menu)");
    const size_t i = 5;
    EXPECT_EQ(ItemCode[i], PlaceholderCode);
    EXPECT_EQ(ItemFreq[i], "-");
    EXPECT_EQ(ItemTerms[i][TermRate], 0);
    EXPECT_EQ(ItemTerms[i][TermEscrow], 0);
    for (size_t j : {1u, 2u, 3u, 5u, 6u}) EXPECT_EQ(ItemAmounts[i][j], 0) << j;
    EXPECT_FLOAT_EQ(ItemAmounts[i][AmountSpare], 500);  // left as it was
    for (size_t w = 1; w <= 4; ++w) EXPECT_EQ(WeekTable[i][w], 0);
    for (size_t m = 1; m <= 12; ++m) EXPECT_EQ(DueMonths[i][m], 0);
    EXPECT_FLOAT_EQ(ItemAmounts[12][AmountEnvelope], 120 + 50);
    EXPECT_EQ(Codes(6, 12), Seq({"O6", "O7", "O8", "O9", "O10", "O11", "MISC"}));
    EXPECT_EQ(ItemCount, 12);
    EXPECT_EQ(TimePayCount, 3);
    ExpectMarksStayWithSlots();
    EXPECT_EQ(StepSignal, 0);
    EXPECT_EQ(CursorRow, 8);
    EXPECT_EQ(CursorCol, 3);
}

TEST_F(AddDeleteTest, DeleteBlanksTheRowInItsHalf) {
    MakeBudget(30, 3);
    // Filling rows 8 and 9 with x makes the limits of the blanking visible: slot 5 clears columns
    // 3 to 51 of row 8, slot 25 clears columns 56 to 79 of row 9, and the x beside them must
    // survive.
    MoveCursor(8, 1);
    PrintText(std::string(80, 'x'));
    MoveCursor(9, 1);
    PrintText(std::string(80, 'x'));
    keys.Type("5\r");
    DeleteItem();
    EXPECT_EQ(TextAt(TheScreen(), 8, 1, 2), "xx");
    EXPECT_EQ(TextAt(TheScreen(), 8, 3, 49), std::string(49, ' '));
    EXPECT_EQ(TextAt(TheScreen(), 8, 52, 1), "x");
    keys.Type("25\r");
    DeleteItem();
    EXPECT_EQ(TextAt(TheScreen(), 9, 55, 1), "x");
    EXPECT_EQ(TextAt(TheScreen(), 9, 56, 24), std::string(24, ' '));
    EXPECT_EQ(ItemCode[25], PlaceholderCode);
    EXPECT_EQ(CursorRow, 9);
    EXPECT_EQ(CursorCol, 56);
}

TEST_F(AddDeleteTest, DeleteNumberOutOfRangeIsAskedAgain) {
    MakeBudget(38, 3);
    // Snapshot 0 is the question and snapshot 1 the message for 0. Each refusal takes one key to
    // dismiss, then the number is asked again; only the final 7 deletes something.
    keys.Snap().Type("0\r").Snap().Type(" ");
    keys.Type("39\r").Snap().Type(" ");
    keys.Type("D\r").Snap().Type(" ");            // the closing-item test passes, then 0
    keys.Type("e\r").Type("D").Snap().Type(" ");  // the grid, left at once, then 0
    keys.Type("7\r");
    DeleteItem();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "Enter # of Budget-item you wish to delete.(1- 38 ) (Z=Menu)");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(24),
              "Your entry, 0, is not within range of 1 to  38  Press any key.");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24),
              "Your entry, 39, is not within range of 1 to  38  Press any key.");
    EXPECT_EQ(keys.Snapshot(3).RowTrimmed(24),
              "Your entry, D, is not within range of 1 to  38  Press any key.");
    EXPECT_EQ(keys.Snapshot(4).RowTrimmed(24),
              "Your entry, E, is not within range of 1 to  38  Press any key.");
    EXPECT_EQ(ItemCode[7], PlaceholderCode);
    EXPECT_EQ(ItemCode[38], "MISC");
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(AddDeleteTest, LongDeleteAnswerIsWipedFromBothPromptRowsWhenAskedAgain) {
    MakeBudget(38, 3);
    // The question takes 59 columns, so 40 digits behind it run past column 80 into row 25.
    // Clearing the prompt row alone would leave their tail under the repeated question.
    keys.Type(std::string(40, '9') + "\r").Type(" ").Snap().Type("7\r");
    DeleteItem();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "Enter # of Budget-item you wish to delete.(1- 38 ) (Z=Menu)");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(25), "");
    EXPECT_EQ(ItemCode[7], PlaceholderCode);
}

TEST_F(AddDeleteTest, DeleteAnswerWithOtherCharactersGetsTheNumberMessage) {
    MakeBudget(12, 3);
    // A minus sign is not accepted as part of a number, so -5 gets the number message and not the
    // range message. The 5 typed at the end is what deletes slot 5.
    keys.Type("-5\r").Snap().Type(" ").Snap().Type(" ").Type("5\r");
    DeleteItem();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Your entry, -5 is in error. Press any key");
    EXPECT_EQ(ItemCode[5], PlaceholderCode);
    EXPECT_EQ(ItemCode[4], "O4");
}

TEST_F(AddDeleteTest, DeletingTheClosingItemIsAcceptedAndKeepsItsColumnThree) {
    MakeBudget(12, 3);
    keys.Type("12\r");
    DeleteItem();
    EXPECT_EQ(ItemCode[12], PlaceholderCode);
    EXPECT_EQ(ItemFreq[12], "-");
    EXPECT_EQ(ItemAmounts[12][AmountPayment], 0);
    EXPECT_FLOAT_EQ(ItemAmounts[12][AmountEnvelope], 120);  // not doubled, not lost
    EXPECT_EQ(ItemCount, 12);
    // With no closing item, D refuses to finish.
    Entry = "D";
    keys.Type(" ");
    HandleEntryCommand();
    EXPECT_EQ(MiscMissing, 1);
}

TEST_F(AddDeleteTest, ZAtTheDeleteQuestionChangesNothing) {
    MakeBudget(12, 3);
    const BudgetModel before = Model;
    // This question reads a whole line, so z needs Enter, while the add question takes a single
    // key. The N answers the question about saving.
    keys.Type("z\r").Type("N");
    DeleteItem();
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_EQ(Model, before);
}

TEST_F(AddDeleteTest, DeleteWithAStrangeItemCountStaysInsideTheSlots) {
    MakeBudget(38, 3);
    ItemCount = 900;
    keys.Snap().Type("600\r").Type(" ").Type("38\r");
    DeleteItem();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "Enter # of Budget-item you wish to delete.(1- 38 ) (Z=Menu)");
    EXPECT_EQ(ItemCode[38], PlaceholderCode);
    EXPECT_FLOAT_EQ(ItemAmounts[38][AmountEnvelope], 380);
}

// The whole add: the slot handed over, then the sheet asks the short week question and enters
// that one row.
TEST_F(AddDeleteTest, AddedItemIsEnteredAloneInItsSlot) {
    MakeBudget(12, 3);
    AddMode = 1;
    keys.Type("n");
    // Leaves ResumeItem at 12 and StepSignal at 1, which the sheet needs to enter that row alone;
    // it must run before ShowBudgetSheet.
    AddItem();
    // The 2 is the week, followed by code, payment and frequency. Slot 12 lies behind the 3
    // accounts, so AskTerms goes on at the payment and no rate, escrow or balance is typed.
    keys.Snap().Type("2").Type("GIFT\r30\rW\r");
    ShowBudgetSheet();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Which Week of the month? (1-5) (Z=Menu)");
    EXPECT_EQ(ItemCode[12], "GIFT");
    EXPECT_FLOAT_EQ(ItemAmounts[12][AmountPayment], 30);
    EXPECT_EQ(ItemFreq[12], "W");
    EXPECT_EQ(ItemCode[13], "MISC");
    EXPECT_EQ(ItemCount, 13);
    EXPECT_EQ(AddMode, 0);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(AddDeleteTest, AccountAddedInTheRightHalfIsAskedCodePaymentFrequencyAndArrears) {
    MakeBudget(25, 19);
    AddMode = 1;
    keys.Type("y");
    AddItem();
    // Week 3, code, payment and frequency, then a 1 that sets the week flag, and 0 payments in
    // arrears. The right half never asks for terms, even of an account.
    keys.Type("3").Type("BOAT\r200\rM\r1").Type("0\r");
    ShowBudgetSheet();
    EXPECT_EQ(ItemCode[20], "BOAT");
    EXPECT_FLOAT_EQ(ItemAmounts[20][AmountPayment], 200);
    // A monthly payment of 200 is spread over 4 weeks, which gives 50.
    EXPECT_FLOAT_EQ(ItemAmounts[20][AmountWeekly], 50);
    EXPECT_EQ(WeekTable[20][1], 1);
    EXPECT_EQ(ItemTerms[20][TermRate], 0);  // nothing of the item that moved on to slot 21
    EXPECT_EQ(ItemAmounts[20][AmountBalance], 0);
    EXPECT_EQ(ItemCode[21], "O20");
    EXPECT_EQ(TimePayCount, 20);
    EXPECT_EQ(AddMode, 0);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(AddDeleteTest, EnterAloneAtTheAddedCodeLeavesAPlaceholder) {
    MakeBudget(12, 3);
    AddMode = 1;
    keys.Type("n");
    AddItem();
    // The 2 answers the week question and Enter alone the code. Because this is a one-row run,
    // AskRowCode ends it there; in a creation run it would go on to the code of slot 13 and could
    // overwrite MISC.
    keys.Type("2\r");
    ShowBudgetSheet();
    ExpectCleanNewSlot(12);
    EXPECT_EQ(ItemCode[13], "MISC");
    EXPECT_EQ(AddMode, 0);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
