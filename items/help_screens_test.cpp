#include "items/help_screens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "items/budget_sheet.h"
#include "items/frequency_entry.h"
#include "items/item_editors.h"
#include "items/item_test_budget.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using testing_support::ProgramState;
using testing_support::TextAt;

class HelpScreensTest : public ::testing::Test {
  protected:
    // The count of 3 appears inside the CODE text as "Accts 1 to  3 )", and it also makes rows 4
    // to 6 time-payment rows for the editors.
    void SetUp() override {
        item_tests::MakeFreshBudget();
        TimePayCount = 3;
        TodayText = "05-14-92";
    }
    const Screen& Shown() const { return TheScreen(); }
    ProgramState state;
    // Refers into state, so state must stay declared before it.
    ScriptedKeys& keys = state.keys;
};

// One marker column with two rows of its text: row 13, and the row numbered last. Both strings
// leave out the ten blanks before column 11.
struct HelpCase {
    int col;
    const char* row13;
    const char* last_row;
    int last;
};

TEST_F(HelpScreensTest, TextIsChosenByTheMarkerColumn) {
    // Columns 3 and 56 share row 13 but are checked on rows 18 and 17, so together they cover two
    // rows of the CODE text.
    const HelpCase kCases[] = {
        {3, "CODE means the abbreviated name of this account, limited to 5",
         "added later (option 'Add/Delete), not to exceed 38 accounts.", 18},
        {56, "CODE means the abbreviated name of this account, limited to 5",
         "Time-Payment accts first (Accts 1 to  3 ). New accounts may be", 17},
        {9, "The Interest rate is usually stated on your monthly",
         " 13.9% rate is entered as .139.", 16},
        {14, "The escrow of a mortgage account is an amount charged",
         "If there is no escrow charge, enter '0'.", 16},
        {22, "The balance of this account can usually be found on your",
         "calculated. This is all done in the PURSLY program.", 17},
        {62, "If you make your payments monthly, enter the monthly",
         "budget figure which will show in the PURSLY program.", 16},
        {41, "Frq stands for frequency of payment. If you make your",
         "The last account must be 'Misc'. Designate this as a W.", 18},
        {44, "The current arrears value (above) is the arrears just",
         "discouraged by high arrears. You'll whittle them down!", 18},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.col);
        CursorCol = c.col;
        // An empty Entry selects the automatic form. A leftover "H" would make ShowHelp wait for a
        // key, and none is scripted here.
        Entry.clear();
        ShowHelp();
        // RowTrimmed keeps the leading blanks, so the ten spaces prove that the text starts in
        // column 11.
        EXPECT_EQ(Shown().RowTrimmed(13), std::string(10, ' ') + c.row13);
        EXPECT_EQ(Shown().RowTrimmed(c.last), std::string(10, ' ') + c.last_row);
        EXPECT_EQ(Shown().At(13, 11).fg, 0);
        EXPECT_EQ(Shown().At(13, 11).bg, 7);
    }
    EXPECT_EQ(keys.KeysLeft(), 0u);  // the automatic form waits for nothing
}

TEST_F(HelpScreensTest, BoxHasItsShadowOnTheLeftAndBelow) {
    CursorCol = 99;  // no text for this column: the box alone
    ShowHelp();
    for (int col : {10, 73}) EXPECT_EQ(Shown().At(13, col).bg, 7);
    // The shadow lies two columns left and one row down, so row 13 has none: its column 9 must
    // match the row above the box.
    EXPECT_EQ(Shown().At(13, 9).bg, TheScreen().At(12, 9).bg);
    for (int row = 14; row <= 18; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Shown().At(row, 8).bg, 0);
        EXPECT_EQ(Shown().At(row, 9).bg, 0);
        EXPECT_EQ(Shown().At(row, 10).bg, 7);
        EXPECT_EQ(Shown().At(row, 73).bg, 7);
    }
    // The bottom of the shadow is the box width moved two columns left: 10 to 73 becomes 8 to 71.
    EXPECT_EQ(Shown().At(19, 8).bg, 0);
    EXPECT_EQ(Shown().At(19, 71).bg, 0);
    EXPECT_EQ(Shown().RowTrimmed(14), "");
}

// Two separate conditions suppress the automatic form. IncomeSavingsDone goes back to 0 before
// AskAgain is raised, so the second check depends on AskAgain alone.
TEST_F(HelpScreensTest, AutomaticFormIsNotShownAfterIncomeSavingsNorUnderTheChangesGrid) {
    CursorCol = 3;
    ClearScreen();
    IncomeSavingsDone = 1;
    ShowHelp();
    EXPECT_EQ(Shown().RowTrimmed(13), "");
    IncomeSavingsDone = 0;
    AskAgain = 2;
    ShowHelp();
    EXPECT_EQ(Shown().RowTrimmed(13), "");
}

TEST_F(HelpScreensTest, HelpOnRequestRestoresTheSheetExactly) {
    item_tests::FillWeeklyItems(18);
    // Item 12 stands on row 15, inside the area the box covers, so its row carries a value of its
    // own when the sheet is restored.
    ItemAmounts[12][AmountArrears] = -3.5f;
    DrawBudgetSheet();
    IncomeSavingsDone = 1;  // H still shows the box
    CurrentItem = 15;
    CursorRow = 18;
    CursorCol = 32;
    // A copy, because Shown returns a reference to the live screen, which the editor goes on
    // changing.
    const Screen before = Shown();
    keys.Type("H\r");
    keys.Snap();
    keys.Type(" ");
    keys.Snap();
    keys.Type("50\r");
    EnterPayment();
    const Screen& help = keys.Snapshot(0);
    EXPECT_EQ(TextAt(help, 13, 11, 52), "If you make your payments monthly, enter the monthly");
    EXPECT_EQ(help.RowTrimmed(PromptRow), "To continue, press any key");
    const Screen& back = keys.Snapshot(1);
    // Whole cells are compared, not just text. This can hold because EnterPayment draws no marker
    // before its question and row 18 gets no automatic help.
    for (int row = 13; row <= 19; ++row) {
        SCOPED_TRACE(row);
        for (int col = 1; col <= 80; ++col) EXPECT_EQ(back.At(row, col), before.At(row, col));
    }
    EXPECT_EQ(back.RowTrimmed(PromptRow), "Enter payment required when due.");
    EXPECT_FLOAT_EQ(ItemAmounts[15][AmountPayment], 50.0f);
}

TEST_F(HelpScreensTest, HelpAtARightHalfCodeShowsTheCodeText) {
    CurrentItem = 25;
    CursorRow = 9;
    CursorCol = 56;
    keys.Type("h\r");
    keys.Snap();
    // The leading space ends the wait of the help box. The rest answers the code question, which
    // is asked again after it.
    keys.Type(" ABC\r");
    EnterItemCode();
    EXPECT_THAT(keys.Snapshot(0).RowText(13), HasSubstr("CODE means the abbreviated name"));
    EXPECT_EQ(ItemCode[25], "ABC");
}

// Trace of the keys: space turns to page two, x is ignored, Y returns to page one, space turns
// again, z leaves the reread question, and the last space answers the closing prompt, by then
// without a box.
TEST_F(HelpScreensTest, ArrearsExplanationHasTwoPagesAndCanBeReread) {
    for (int col : {43, 73}) {
        SCOPED_TRACE(col);
        CursorCol = col;
        Entry = "H";
        // Snapshots pile up over both passes of the loop, so each pass counts from its own start.
        const size_t first = keys.SnapshotCount();
        keys.Snap();
        keys.Type(" ");
        keys.Snap();
        keys.Type("xY");  // only Y, y, N, n, Z, z answer the reread question
        keys.Snap();
        keys.Type(" ");
        keys.Type("z");
        keys.Snap();
        keys.Type(" ");
        ShowHelp();
        const std::string page_one = "Ideally, when starting a budget, one has the money to bring";
        const std::string page_two = "By being told in which week the account is due, the program";
        EXPECT_EQ(TextAt(keys.Snapshot(first), 13, 11, 59), page_one);
        EXPECT_EQ(TextAt(keys.Snapshot(first + 1), 13, 11, 59), page_two);
        EXPECT_EQ(TextAt(keys.Snapshot(first + 1), 18, 11, 54),
                  "and the rest of the month, the 4th week. Reread? (Y/n)");
        EXPECT_EQ(TextAt(keys.Snapshot(first + 2), 13, 11, 59), page_one);
        EXPECT_EQ(keys.Snapshot(first + 3).RowTrimmed(PromptRow), "To continue, press any key");
        EXPECT_EQ(keys.Snapshot(first + 3).RowTrimmed(13), "");
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

TEST_F(HelpScreensTest, FirstRowOfANewBudgetShowsTheHelpUnderEachQuestion) {
    CurrentItem = 1;
    CursorRow = 4;
    CursorCol = 3;
    keys.Snap();
    keys.Type("MTG\r");
    EnterItemCode();
    EXPECT_THAT(keys.Snapshot(0).RowText(13), HasSubstr("CODE means"));
    EXPECT_EQ(Shown().RowTrimmed(13), "");  // wiped after the answer
    // No position is set here: the code editor has already moved CursorCol from 3 to 9, since row
    // 4 belongs to a time-payment account.
    keys.Snap();
    keys.Type(".1\r");
    EnterInterestRate();
    EXPECT_THAT(keys.Snapshot(1).RowText(13), HasSubstr("The Interest rate"));
    EXPECT_EQ(Shown().RowTrimmed(13), "");
}

TEST_F(HelpScreensTest, EveryTextFitsInsideTheBox) {
    for (int col : {3, 9, 14, 22, 32, 41, 44}) {
        SCOPED_TRACE(col);
        CursorCol = col;
        Entry.clear();
        ClearScreen();
        // A two-digit count is the widest that the CODE text has to hold.
        TimePayCount = 19;  // the most the left half holds
        ShowHelp();
        for (int row = 13; row <= 18; ++row) {
            // substr counts from 0, so this is columns 74 to 80, right of the box. The next check
            // covers columns 1 to 7, left of the shadow, one row lower because the shadow reaches
            // row 19.
            EXPECT_EQ(Shown().RowText(row).substr(73), std::string(7, ' '));
            EXPECT_EQ(Shown().RowText(row + 1).substr(0, 7), std::string(7, ' '));
        }
    }
}

TEST_F(HelpScreensTest, HelpAtThePaymentsInArrearsQuestionIsTheArrearsExplanation) {
    CurrentItem = 5;
    CursorRow = 8;
    CursorCol = 43;
    ItemAmounts[5][AmountPayment] = 100;
    keys.Type("h\r");
    keys.Snap();
    keys.Type(" n");  // page one read, page two not reread
    keys.Snap();
    keys.Type(" ");
    keys.Type("1\r");
    EnterPaymentsInArrears();
    EXPECT_EQ(TextAt(keys.Snapshot(0), 13, 11, 44), "Ideally, when starting a budget, one has the");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(PromptRow), "To continue, press any key");
    EXPECT_EQ(CursorCol, 43);
    // Arrears are stored as a negative amount: 1 payment of 100 gives -100.
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -100.0f);
}

// A first-row question asked again after H still finds H in Entry: its own call of the help
// runs in the on-request form, so the box comes, waits and goes before the question.
TEST_F(HelpScreensTest, FirstRowQuestionAskedAgainAfterHShowsTheBoxOnRequest) {
    CurrentItem = 1;
    CursorRow = 4;
    CursorCol = 3;
    // Without this, an H left in Entry would turn the first box into the on-request form and use
    // up a scripted key.
    Entry.clear();
    keys.Snap();
    keys.Type("H\r");
    keys.Snap();
    keys.Type(" ");
    keys.Snap();
    keys.Type(" ");
    keys.Snap();
    keys.Type("ABC\r");
    EnterItemCode();
    const std::string question = "Enter code (5 letters or less). If none, press <ENTER>.";
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow), question);
    EXPECT_THAT(keys.Snapshot(0).RowText(13), HasSubstr("CODE means"));
    // Shot 1 is the box opened by answering H, shot 2 the one opened when the loop comes round to
    // the question again. Each takes one of the two spaces.
    for (size_t shot : {1u, 2u}) {
        SCOPED_TRACE(shot);
        EXPECT_EQ(keys.Snapshot(shot).RowTrimmed(PromptRow), "To continue, press any key");
        EXPECT_THAT(keys.Snapshot(shot).RowText(13), HasSubstr("CODE means"));
    }
    EXPECT_EQ(keys.Snapshot(3).RowTrimmed(PromptRow), question);
    EXPECT_EQ(keys.Snapshot(3).RowTrimmed(13), "");  // the box was taken away again
    EXPECT_EQ(ItemCode[1], "ABC");
}

}  // namespace
}  // namespace purs
