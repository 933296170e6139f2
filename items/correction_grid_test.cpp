#include "items/correction_grid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/status_texts.h"
#include "items/budget_sheet.h"
#include "items/status_texts.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

void PutItem(int i, const std::string& code, float payment, const std::string& freq) {
    const auto s = static_cast<size_t>(i);
    ItemCode[s] = code;
    ItemAmounts[s][AmountPayment] = payment;
    ItemAmounts[s][AmountWeekly] = payment;
    ItemFreq[s] = freq;
}

class CorrectionGridTest : public ::testing::Test {
  protected:
    // Three time-payment accounts, 21 other items and MISC in slot 25; item 5 is a monthly bill
    // of 500.00 due in week 4, 125.00 behind in week 2 of the month.
    void SetUp() override {
        FillArrearsTable();
        WeekOfMonth = 2;
        CurrentMonth = 5;
        TimePayCount = 3;
        ItemCount = 25;
        for (int i = 1; i <= 38; ++i) {
            ItemCode[static_cast<size_t>(i)] = PlaceholderCode;
            ItemFreq[static_cast<size_t>(i)] = "0";
        }
        PutItem(1, "MORT", 700, "M");
        PutItem(2, "CAR", 200, "M");
        PutItem(3, "LOAN", 90, "M");
        for (int i = 4; i <= 24; ++i) PutItem(i, "IT" + std::to_string(i), 10, "W");
        PutItem(5, "FOOD", 500, "M");
        ItemAmounts[5][AmountWeekly] = 125;
        ItemAmounts[5][AmountArrears] = -125;
        WeekTable[5][4] = 1;
        PutItem(25, "MISC", 30, "W");
        CurrentItem = 9;
        DrawBudgetSheet();  // the grid works over the sheet on the screen
    }
    // Leaves the grid with Z and declines the save, so the marker stays where it was moved.
    void LeaveWithZ() { keys.Type("Zn"); }

    ProgramState state;
    ScriptedKeys& keys = state.keys;
};

struct MarkerMove {
    int row, col;
    const char* key;
    int time_pay_count;
    int to_row, to_col;
};

constexpr MarkerMove kMarkerMoves[] = {
    // right
    {5, 3, "6", 3, 5, 9},   // a time-payment row goes on to the rate
    {7, 3, "6", 3, 7, 32},  // an other item jumps to its payment
    {5, 9, "6", 3, 5, 14},
    {5, 14, "6", 3, 5, 22},
    {5, 22, "6", 3, 5, 32},
    {9, 32, "6", 3, 9, 41},
    {9, 41, "6", 3, 9, 56},  // from item 6 to item 25 on the same row
    {9, 43, "6", 3, 9, 56},
    {9, 56, "6", 3, 9, 62},
    {9, 62, "6", 3, 9, 71},
    {9, 71, "6", 3, 9, 71},
    {9, 73, "6", 3, 9, 73},
    // left
    {9, 73, "4", 3, 9, 71},
    {9, 71, "4", 3, 9, 62},
    {9, 62, "4", 3, 9, 56},
    {9, 56, "4", 3, 9, 41},
    {9, 43, "4", 3, 9, 41},
    {9, 41, "4", 3, 9, 32},
    {5, 32, "4", 3, 5, 22},  // a time-payment row goes back to the balance
    {7, 32, "4", 3, 7, 3},   // an other item back to its code
    {5, 22, "4", 3, 5, 14},
    {5, 14, "4", 3, 5, 9},
    {5, 9, "4", 3, 5, 3},
    {5, 3, "4", 3, 5, 3},
    // down
    {5, 9, "2", 3, 6, 9},   // the next row is still a time-payment account
    {6, 9, "2", 3, 7, 32},  // below the last account: onto the payment
    {6, 14, "2", 3, 7, 32},
    {6, 22, "2", 3, 7, 32},
    {6, 3, "2", 3, 7, 3},
    {8, 56, "2", 3, 9, 56},
    {9, 56, "2", 3, 9, 56},     // item 25 is the last the sheet shows: the marker stays
    {22, 22, "2", 19, 22, 32},  // the column changes even on the last row
    {22, 3, "2", 3, 22, 3},
    {22, 71, "2", 3, 22, 71},  // row 22 is the last
    {20, 32, "2", 3, 21, 32},
    // up
    {4, 9, "8", 3, 4, 9},
    {10, 41, "8", 3, 9, 41},
    {5, 22, "8", 3, 4, 22},
    // keys that do not move
    {10, 32, "x", 3, 10, 32},
    {10, 32, "\r", 3, 10, 32},
};

TEST_F(CorrectionGridTest, KeypadDigitsMoveTheMarkerByTheMoveTables) {
    for (const MarkerMove& m : kMarkerMoves) {
        SCOPED_TRACE("from " + std::to_string(m.row) + "," + std::to_string(m.col) + " key " +
                     m.key + " tp " + std::to_string(m.time_pay_count));
        TimePayCount = static_cast<std::int16_t>(m.time_pay_count);
        AbortToMenu = 0;
        CursorRow = m.row;
        CursorCol = m.col;
        keys.Type(m.key);
        LeaveWithZ();
        CorrectionGrid();
        EXPECT_EQ(CursorRow, m.to_row);
        EXPECT_EQ(CursorCol, m.to_col);
    }
}

// The moves go by the sheet on the screen (items 1..25 here), not by ItemCount.
TEST_F(CorrectionGridTest, NoMoveLooksAtItemCount) {
    ItemCount = 2;
    CursorRow = 4;
    CursorCol = 56;
    keys.Type("2222222222222222222222222");  // far more than the 18 rows below
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(CursorRow, 9);
    EXPECT_EQ(CursorCol, 56);
}

// A short budget draws no right half and no rows below its last item: no move reaches them,
// so no R can change an item the user cannot see (and the review would count).
TEST_F(CorrectionGridTest, TheMarkerKeepsToTheItemsTheSheetShows) {
    ItemCount = 5;
    for (int i = 6; i <= 38; ++i) {
        ItemCode[static_cast<size_t>(i)] = PlaceholderCode;
        ItemFreq[static_cast<size_t>(i)] = "0";
    }
    PutItem(5, "MISC", 30, "W");
    ClearScreen();
    DrawBudgetSheet();
    CursorRow = 6;  // item 3's code
    CursorCol = 3;
    keys.Type("666666666").Snap().Type("22222222");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(keys.Snapshot(0).At(6, 41).code, '>');  // not on to item 22's code at 56
    EXPECT_EQ(CursorRow, 8);                          // item 5, the last
    EXPECT_EQ(CursorCol, 41);
}

TEST_F(CorrectionGridTest, GreyCursorKeysAreIgnored) {
    CursorRow = 10;
    CursorCol = 32;
    keys.Key(std::string("\0H", 2)).Key(std::string("\0M", 2));
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(CursorRow, 10);
    EXPECT_EQ(CursorCol, 32);
}

TEST_F(CorrectionGridTest, MarkerIsShownWithTheGridInstructions) {
    CursorRow = 8;
    CursorCol = 32;
    keys.Snap().Type("6").Snap();
    LeaveWithZ();
    CorrectionGrid();
    const Screen& first = keys.Snapshot(0);
    EXPECT_EQ(TextAt(first, 24, 1, static_cast<int>(StatusGridCorrect.size())), StatusGridCorrect);
    EXPECT_EQ(PairOf(first.At(24, 1)), 3);
    EXPECT_EQ(first.At(8, 32).code, '>');
    EXPECT_EQ(PairOf(first.At(8, 32)), 1);
    const Screen& moved = keys.Snapshot(1);
    EXPECT_EQ(moved.At(8, 32).code, ' ');
    EXPECT_EQ(moved.At(8, 41).code, '>');
}

struct HomeCase {
    int home_row, home_col;
    int ask_again;
    const std::string* status;
    bool prompt_row_cleared;
};

TEST_F(CorrectionGridTest, DoneReturnsTheMarkerHomeWithTheStatusOfThatField) {
    const HomeCase cases[] = {
        {5, 9, 0, &StatusTimePay, true},       // item 2, a time-payment account
        {5, 9, 2, &StatusOtherItems, true},    // under "Any changes?" never the first text
        {8, 32, 0, &StatusOtherItems, true},   // item 5
        {5, 62, 0, &StatusOtherItems, false},  // item 21: row 24 keeps the grid instructions
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.home_row) + "," + std::to_string(c.home_col));
        AskAgain = c.ask_again;
        GridHomeRow = c.home_row;
        GridHomeCol = c.home_col;
        CursorRow = 12;
        CursorCol = 32;
        keys.Type("6D");
        CorrectionGrid();
        const Screen& screen = TheScreen();
        EXPECT_EQ(CursorRow, c.home_row);
        EXPECT_EQ(CursorCol, c.home_col);
        EXPECT_EQ(screen.At(c.home_row, c.home_col).code, '>');
        EXPECT_EQ(PairOf(screen.At(c.home_row, c.home_col)), 1);
        EXPECT_EQ(screen.At(12, 41).code, ' ');  // the marker left where the grid ended
        EXPECT_EQ(screen.RowTrimmed(23), *c.status);
        EXPECT_EQ(PairOf(screen.At(23, 1)), 4);
        if (c.prompt_row_cleared)
            EXPECT_EQ(screen.RowTrimmed(24), "");
        else
            EXPECT_EQ(screen.RowTrimmed(24), StatusGridCorrect);
        EXPECT_EQ(AbortToMenu, 0);
    }
}

TEST_F(CorrectionGridTest, ZAsksTheSaveQuestion) {
    CursorRow = 8;
    CursorCol = 3;
    keys.Type("z").Snap().Type("N");
    CorrectionGrid();
    EXPECT_THAT(keys.Snapshot(0).RowText(24), testing::HasSubstr("Save data? (Y/N)"));
    EXPECT_EQ(AbortToMenu, 1);
}

TEST_F(CorrectionGridTest, MarkerOffTheSheetStartsOnTheFirstCode) {
    CursorRow = 0;  // E at a question asked before the sheet is drawn
    CursorCol = 0;
    GridHomeRow = 0;
    GridHomeCol = 0;
    keys.Snap().Type("8888D");
    CorrectionGrid();
    EXPECT_EQ(keys.Snapshot(0).At(4, 3).code, '>');
    EXPECT_EQ(CursorRow, 0);  // D still goes back to the recorded home
    EXPECT_EQ(CursorCol, 0);
}

TEST_F(CorrectionGridTest, AnyChangesYesOpensTheGridOnTheFirstCode) {
    CursorRow = 15;
    CursorCol = 62;
    keys.Type("x").Snap().Type("y").Snap().Type("D").Snap().Type("n");
    AskBudgetChanges();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Any changes? (Y/N)");
    EXPECT_EQ(keys.Snapshot(1).At(4, 3).code, '>');
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24), "Any changes? (Y/N)");
    EXPECT_EQ(CursorRow, 4);
    EXPECT_EQ(CursorCol, 3);
    EXPECT_EQ(AskAgain, 0);
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(TheScreen().RowTrimmed(24), "");
}

TEST_F(CorrectionGridTest, AnyChangesZAsksTheSaveQuestion) {
    keys.Type("Z").Snap().Type("n");
    AskBudgetChanges();
    EXPECT_THAT(keys.Snapshot(0).RowText(24), testing::HasSubstr("Save data? (Y/N)"));
    EXPECT_EQ(AbortToMenu, 1);
}

TEST_F(CorrectionGridTest, GridUnderAnyChangesRunsWithAskAgainTwo) {
    keys.Type("Y").Type("Zn");
    AskBudgetChanges();
    EXPECT_EQ(AskAgain, 2);
    EXPECT_EQ(AbortToMenu, 1);
}

TEST_F(CorrectionGridTest, RAtAColumnWithoutAFieldDoesNothing) {
    const BudgetModel before = Model;
    CursorRow = 8;
    CursorCol = 54;
    keys.Type("R");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(Model, before);
}

// R: the old value is wiped before the editor asks, the answer goes into that one field.
TEST_F(CorrectionGridTest, RReentersTheCodeUnderTheMarker) {
    MoveCursor(8, 4);
    PrintText("FOOD ");
    CursorRow = 8;
    CursorCol = 3;
    keys.Type("R").Snap().Type("MEAT\r").Type("D");
    GridHomeRow = 8;
    GridHomeCol = 3;
    CorrectionGrid();
    EXPECT_EQ(TextAt(keys.Snapshot(0), 8, 4, 5), "     ");
    EXPECT_EQ(ItemCode[5], "MEAT");
    EXPECT_EQ(TextAt(TheScreen(), 8, 4, 4), "MEAT");
    EXPECT_EQ(ItemAmounts[5][AmountPayment], 500);
    EXPECT_EQ(CorrectingField, 0);
    EXPECT_EQ(CurrentItem, 9);
    EXPECT_EQ(ResumeItem, 9);
}

TEST_F(CorrectionGridTest, RReentersTheRateOfATimePaymentAccount) {
    CursorRow = 5;
    CursorCol = 9;
    keys.Type("R.16\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_FLOAT_EQ(ItemTerms[2][TermRate], 0.16f);
    EXPECT_EQ(TextAt(TheScreen(), 5, 10, 4), ".160");
    EXPECT_EQ(ItemCode[2], "CAR");
    EXPECT_EQ(CorrectingField, 0);
}

TEST_F(CorrectionGridTest, CorrectedPaymentGoesOnThroughFrequencyDueWeekAndArrears) {
    CursorRow = 8;
    CursorCol = 32;
    keys.Type("R").Snap().Type("400\r").Type("M\r").Type("1").Type("1\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(TextAt(keys.Snapshot(0), 8, 33, 8), "        ");
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountPayment], 400);
    EXPECT_EQ(ItemFreq[5], "M");
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountWeekly], 100);
    EXPECT_EQ(WeekTable[5][1], 1);
    EXPECT_EQ(WeekTable[5][4], 0);
    // week 2 of the month, due in week 1: nothing behind, then one payment in arrears
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -400);
    EXPECT_EQ(CorrectingField, 0);
    EXPECT_EQ(CurrentItem, 9);
}

TEST_F(CorrectionGridTest, CorrectedPaymentOfAQuarterlyItemAsksTheDueMonth) {
    CursorRow = 4;
    CursorCol = 62;
    keys.Type("R300\rQ\r11\r0\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_FLOAT_EQ(ItemAmounts[20][AmountPayment], 300);
    EXPECT_EQ(ItemFreq[20], "Q");
    EXPECT_FLOAT_EQ(ItemAmounts[20][AmountWeekly], 25);
    for (int m : {11, 2, 5, 8}) EXPECT_EQ(DueMonths[20][static_cast<size_t>(m)], 1) << m;
    EXPECT_EQ(DueMonths[20][1], 0);
    EXPECT_EQ(CorrectingField, 0);
}

TEST_F(CorrectionGridTest, CorrectedFrequencyFromMonthlyToWeeklyKeepsWeekFlagsAndArrears) {
    CursorRow = 8;
    CursorCol = 41;
    keys.Type("RW\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(ItemFreq[5], "W");
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountWeekly], 500);
    EXPECT_EQ(WeekTable[5][4], 1);
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -125);
    EXPECT_EQ(CorrectingField, 0);
}

TEST_F(CorrectionGridTest, RAtTheArrearsColumnAsksThePaymentsInArrearsAlone) {
    CursorRow = 8;  // the grid opened by E from the arrears question of item 5
    CursorCol = 43;
    keys.Type("R").Snap().Type("2\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(TextAt(keys.Snapshot(0), 8, 44, 9), "         ");
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -125 - 1000);
    EXPECT_EQ(ItemFreq[5], "M");
    EXPECT_EQ(WeekTable[5][4], 1);
    EXPECT_EQ(CorrectingField, 0);
}

TEST_F(CorrectionGridTest, RightHalfArrearsColumnCorrectsItsOwnSlot) {
    PutItem(21, "GAS", 80, "M");
    CursorRow = 5;
    CursorCol = 73;
    keys.Type("R1\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_FLOAT_EQ(ItemAmounts[21][AmountArrears], -80);
}

// D answered at a corrected field stores nothing and must not leave the one-field flag raised
// for whatever is asked next.
TEST_F(CorrectionGridTest, DoneAtACorrectedFieldLeavesNoCorrectionPending) {
    CursorRow = 8;
    CursorCol = 32;
    keys.Type("RD\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountPayment], 500);
    EXPECT_EQ(CorrectingField, 0);
}

// E at a corrected field opens the grid again; a correction made from there must hand back the
// item and the home of the first grid, not its own.
TEST_F(CorrectionGridTest, SecondGridOpenedFromACorrectedFieldHandsBackTheFirst) {
    GridHomeRow = 12;
    GridHomeCol = 32;
    CursorRow = 8;
    CursorCol = 3;
    keys.Type("R");    // correct the code of item 5 ...
    keys.Type("E\r");  // ... but open the grid from its question
    keys.Type("2R");   // item 6's code
    keys.Type("RENT\r");
    keys.Type("D");  // back to item 5's code question
    keys.Type("MEAT\r");
    keys.Type("D");  // leave the first grid
    CorrectionGrid();
    EXPECT_EQ(ItemCode[5], "MEAT");
    EXPECT_EQ(ItemCode[6], "RENT");
    EXPECT_EQ(CurrentItem, 9);
    EXPECT_EQ(CorrectingField, 0);
    EXPECT_EQ(CursorRow, 12);
    EXPECT_EQ(CursorCol, 32);
}

// E at a question of the creation run: the grid opens on the sheet, D puts the marker back on
// the field being entered and the same question is asked again.
TEST_F(CorrectionGridTest, EDuringTheCreationRunReturnsToTheSameField) {
    ItemCount = 38;
    for (int i = 7; i <= 38; ++i) {
        ItemCode[static_cast<size_t>(i)] = PlaceholderCode;
        ItemFreq[static_cast<size_t>(i)] = "0";
    }
    MenuChoice = 2;
    keys.Type(" 2");           // the explanation, then week 2
    keys.Type("RENT\r");       // item 7's code
    keys.Type("E\r");          // at its payment: open the grid
    keys.Type("8").Type("D");  // move away, then done
    keys.Snap();
    keys.Type("450\rW\r");  // the payment asked again, then weekly
    keys.Type("MISC\rY").Type("20\r");
    ShowBudgetSheet();
    const Screen& again = keys.Snapshot(0);
    EXPECT_EQ(again.At(10, 32).code, '>');
    EXPECT_EQ(again.At(9, 32).code, ' ');
    EXPECT_THAT(again.RowText(24), testing::HasSubstr("Enter payment required when due."));
    EXPECT_EQ(again.RowTrimmed(23), StatusOtherItems);
    EXPECT_EQ(ItemCode[7], "RENT");
    EXPECT_FLOAT_EQ(ItemAmounts[7][AmountPayment], 450);
    EXPECT_EQ(ItemFreq[7], "W");
    EXPECT_EQ(ItemCode[8], "MISC");
    EXPECT_EQ(ItemCount, 8);
    EXPECT_EQ(AbortToMenu, 0);
}

TEST_F(CorrectionGridTest, RPastItemCountReentersAFieldOfThatSlot) {
    CursorRow = 22;  // slot 38, with ItemCount 25
    CursorCol = 56;
    keys.Type("RBOAT\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(ItemCode[38], "BOAT");
    EXPECT_EQ(ItemCount, 25);
}

// Enter alone at a corrected code moves on to the next row's code; after the last slot of the
// right half there is no such row, and the marker stays on the sheet.
TEST_F(CorrectionGridTest, MarkerStaysOnTheSheetAfterTheLastSlotIsSkipped) {
    CursorRow = 22;
    CursorCol = 56;
    keys.Type("R\r").Type("2R\r");
    LeaveWithZ();
    CorrectionGrid();
    EXPECT_EQ(ItemCode[38], PlaceholderCode);
    EXPECT_EQ(ItemFreq[38], "-");
    EXPECT_GE(CursorRow, 4);
    EXPECT_LE(CursorRow, 22);
}

// E at the code of an added item, then a code corrected from the grid: the added item's
// Enter-only code still ends the entry on its own row, leaving no marker on the next one.
TEST_F(CorrectionGridTest, CodeCorrectedDuringAnAddLeavesTheAddModeToTheAddedItem) {
    ItemCode[6] = PlaceholderCode;
    ItemFreq[6] = "-";
    DrawBudgetSheet();
    MenuChoice = 7;
    StepSignal = 1;
    ResumeItem = 6;
    AddMode = 1;
    keys.Type("2E\r");               // the week, then E at the added item's code
    keys.Type("8R").Type("GROC\r");  // item 5's code corrected
    keys.Type("D\r");                // back at the added code: Enter alone
    ShowBudgetSheet();
    EXPECT_EQ(ItemCode[5], "GROC");
    EXPECT_EQ(ItemCode[6], PlaceholderCode);
    EXPECT_EQ(ItemCode[7], "IT7");
    EXPECT_EQ(TheScreen().At(10, 3).code, ' ');
    EXPECT_EQ(CursorRow, 9);
    EXPECT_EQ(AddMode, 0);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
