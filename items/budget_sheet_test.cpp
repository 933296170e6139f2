#include "items/budget_sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "items/correction_grid.h"
#include "items/item_test_budget.h"
#include "items/status_texts.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using item_tests::FillWeeklyItems;
using ::testing::HasSubstr;
using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

// Gives each test a fresh budget on a fixed date. The month matters as well as the date text: the
// arrears of quarterly, semiannual and annual items depend on how far CurrentMonth is from their
// due month, so another month would change the expected amounts.
class BudgetSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        item_tests::MakeFreshBudget();
        TodayText = "05-14-92";
        CurrentMonth = 5;
        // Clearing the screen fills it with the colour pair current at that moment, so the pair
        // must be known before a test starts; the count question's first screen is checked for
        // pair 2 in an otherwise empty cell.
        SetColourPair(2);
    }
    // The live screen, which goes on changing with each drawing call. To look at a moment in the
    // middle of a run, a test has to queue a Snap and read the snapshot instead.
    const Screen& Shown() const { return TheScreen(); }
    // Must stay declared before keys: members are initialised in declaration order, and keys is a
    // reference into this object.
    ProgramState state;
    ScriptedKeys& keys = state.keys;
};

// Create Budget on a fresh budget: one time-payment account, then items of every frequency,
// a skipped slot and the closing item.
TEST_F(BudgetSheetTest, CreationRunStoresAndShowsEveryField) {
    MenuChoice = 1;
    keys.Type("1\r");  // one time-payment account
    keys.Type(" 2");   // explanation read; week 2 of the month
    keys.Snap();       // at the first code question
    // The answers follow the columns of a time-payment row: code, rate, escrow, balance, payment,
    // frequency. The help for the first row is already on screen at the code question and takes no
    // key of its own, so the code is typed straight away.
    keys.Type("MTG\r.085\r120\r45000\r650\rM\r");
    keys.Type(" n");   // the two-page arrears explanation of the first row, not reread
    keys.Type("4");    // due in week 4
    keys.Type("1\r");  // one payment behind
    keys.Type("RENT\r500\r");
    keys.Snap();  // at the frequency question of the second row
    // The due week is a single key without Enter, while the frequency before it and the number of
    // payments behind after it each end with Enter.
    keys.Type("M\r4");
    keys.Type("0\r");
    keys.Type("GROC\r60\rW\r");
    // A quarterly, semiannual or annual item is asked for a due month, ended with Enter, where a
    // monthly one is asked for a due week. Weekly and indefinite items are asked neither this nor
    // the payments behind, so their scripts end at the frequency.
    keys.Type("INS\r300\rQ\r7\r0\r");
    keys.Type("CAR\r250\rs\r9\r0\r");
    keys.Type("TAX\r1000\rA\r5\r0\r");
    keys.Type("CLOTH\r40\rI\r");
    keys.Type("\r");  // slot 8 left empty
    // The closing item takes a Y and an amount but no frequency; it is stored as weekly all the
    // same. Storing it ends the run and sets ItemCount to its slot, here 9, with the skipped slot
    // 8 counted.
    keys.Type("Misc\rY25\r");
    ShowBudgetSheet();

    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(TimePayCount, 1);
    EXPECT_EQ(WeekOfMonth, 2);
    EXPECT_EQ(ItemCount, 9);

    const Screen& first = keys.Snapshot(0);
    EXPECT_EQ(first.RowTrimmed(StatusRow), StatusTimePay);
    EXPECT_EQ(PairOf(first.At(StatusRow, 1)), 4);
    EXPECT_EQ(TextAt(first, 4, 1, 3), " 1>");
    EXPECT_EQ(PairOf(first.At(4, 3)), 1);
    EXPECT_THAT(first.RowText(13), HasSubstr("CODE means the abbreviated name"));
    EXPECT_THAT(first.RowText(17), HasSubstr("(Accts 1 to  1 )"));

    const Screen& frequency = keys.Snapshot(1);
    EXPECT_EQ(frequency.RowTrimmed(StatusRow), StatusOtherItems);
    EXPECT_EQ(frequency.RowTrimmed(PromptRow),
              "Enter how often paid Weekly, Monthly, Quarterly, Semiannually");
    EXPECT_EQ(frequency.RowTrimmed(ContinueRow), "Annually,Indefinite, - not applicable ?");
    // The columns of the initials W, M, Q and S in the prompt: "Enter how often paid " is 21
    // characters long, so Weekly starts at 22, Monthly at 30, Quarterly at 39 and Semiannually at
    // 50. An initial takes its foreground from pair 1 but keeps the background of pair 3, so it
    // matches no single pair and both halves are compared separately.
    for (int col : {22, 30, 39, 50}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(frequency.At(PromptRow, col).fg, ColourPair[1].fg);
        EXPECT_EQ(frequency.At(PromptRow, col).bg, ColourPair[3].bg);
    }
    EXPECT_EQ(PairOf(frequency.At(PromptRow, 23)), 3);
    EXPECT_EQ(frequency.At(ContinueRow, 1).fg, ColourPair[1].fg);
    EXPECT_EQ(PairOf(frequency.At(5, 41)), 1);  // the marker on the frequency

    // The time-payment account: every column through its mask.
    EXPECT_EQ(ItemCode[1], "MTG");
    EXPECT_FLOAT_EQ(ItemTerms[1][TermRate], 0.085f);
    EXPECT_FLOAT_EQ(ItemTerms[1][TermEscrow], 120.0f);
    EXPECT_FLOAT_EQ(ItemAmounts[1][AmountBalance], 45000.0f);
    EXPECT_FLOAT_EQ(ItemAmounts[1][AmountPayment], 650.0f);
    EXPECT_EQ(ItemFreq[1], "M");
    // A monthly payment is spread over four weeks: 650 / 4 = 162.50.
    EXPECT_FLOAT_EQ(ItemAmounts[1][AmountWeekly], 162.50f);
    EXPECT_EQ(WeekTable[1][4], 1);
    // Arrears are stored as a negative amount. One payment behind gives 650.00, and one week's
    // share of 162.50 comes on top in week 2, together 812.50. RENT below has no payment behind
    // and so shows the week's share alone, 125.00.
    EXPECT_FLOAT_EQ(ItemAmounts[1][AmountArrears], -812.50f);
    EXPECT_EQ(TextAt(Shown(), 4, 1, 52), " 1 MTG   .085 120.00   45000.00   650.00 M   -812.50");

    // One expected row per slot, drawn at screen row slot + 3. Slot 8 is left out because it was
    // skipped and is checked on its own further down.
    struct RowCase {
        int slot;
        const char* code;
        // 300 a quarter is 100 a month or 25 a week. The last due month before May is April, so
        // one month and one week have built up: 100 + 25 = 125.
        const char* frequency;
        // Amounts are cut to whole cents, not rounded: 250 / 24 = 10.4166 is stored as 10.41. The
        // arrears match two months since March at 41.66 plus one week at 10.41, which is 93.73;
        // nine weeks at 10.41 would give 93.69. Changing the order of cutting and multiplying
        // therefore shows up here.
        float weekly;
        // The due month is the current one, and the arrears equal twelve months at 83.33, the
        // monthly share cut to cents, which makes 999.96 and not the full 1000.
        float arrears;
        const char* payment_col_33;
        const char* arrears_col_44;
    } const kRows[] = {
        {2, "RENT", "M", 125.00f, -125.00f, "  500.00", "  -125.00"},
        {3, "GROC", "W", 60.00f, 0.00f, "   60.00", "     0.00"},
        {4, "INS", "Q", 25.00f, -125.00f, "  300.00", "  -125.00"},
        {5, "CAR", "s", 10.41f, -93.73f, "  250.00", "   -93.73"},
        {6, "TAX", "A", 20.83f, -999.96f, " 1000.00", "  -999.96"},
        {7, "CLOTH", "I", 40.00f, 0.00f, "   40.00", "     0.00"},
        {9, "Misc", "W", 25.00f, 0.00f, "   25.00", "     0.00"},
    };
    for (const auto& r : kRows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(ItemCode[r.slot], r.code);
        EXPECT_EQ(ItemFreq[r.slot], r.frequency);
        EXPECT_FLOAT_EQ(ItemAmounts[r.slot][AmountWeekly], r.weekly);
        EXPECT_FLOAT_EQ(ItemAmounts[r.slot][AmountArrears], r.arrears);
        const int row = r.slot + 3;
        EXPECT_EQ(TextAt(Shown(), row, 4, 5), (std::string(r.code) + "     ").substr(0, 5));
        EXPECT_EQ(TextAt(Shown(), row, 33, 8), r.payment_col_33);
        EXPECT_EQ(TextAt(Shown(), row, 42, 1), r.frequency);
        // For rows without arrears only the stored zero is checked; their expected column text in
        // the table is not compared with the screen.
        if (r.arrears != 0) {
            EXPECT_EQ(TextAt(Shown(), row, 44, 9), r.arrears_col_44);
        }
        EXPECT_EQ(PairOf(Shown().At(row, 33)), 2);
    }
    // A quarterly item first due in month 7 is marked every three months, wrapping round after
    // December: 7, 10, 1, 4. The semiannual item due in month 9 is likewise marked in month 3.
    EXPECT_EQ(DueMonths[4][7], 1);
    EXPECT_EQ(DueMonths[4][10], 1);
    EXPECT_EQ(DueMonths[4][1], 1);
    EXPECT_EQ(DueMonths[4][4], 1);
    EXPECT_EQ(DueMonths[5][9], 1);
    EXPECT_EQ(DueMonths[5][3], 1);
    EXPECT_EQ(DueMonths[6][5], 1);

    // The skipped slot is a placeholder row; the slots after the closing item stay unentered.
    EXPECT_EQ(ItemCode[8], PlaceholderCode);
    // "-" as the frequency tells a slot that was passed over from one never entered, which has the
    // same placeholder code but the frequency "0". Drawing continues past the first kind and stops
    // at the second.
    EXPECT_EQ(ItemFreq[8], "-");
    EXPECT_EQ(TextAt(Shown(), 11, 1, 42), " 8 -----                   0.00     0.00 -");
    EXPECT_TRUE(IsBlankSlot(10));
}

TEST_F(BudgetSheetTest, CountQuestionScreenAndRefusedCount) {
    MenuChoice = 1;
    keys.Snap();
    keys.Type("-3\r");
    keys.Snap();
    keys.Type(" ");
    keys.Snap();  // the count screen again, cleared while the error line's colours were current
    keys.Type("0\r");
    keys.Type("Z");   // leaves at the explanation's key...
    // Z at the explanation's key only leaves the explanation; the second Z answers the week
    // question and leads to the save question, which n declines. The count of 0 entered before
    // that stays stored.
    keys.Type("Zn");  // ...and Z at the week question, not saved
    ShowBudgetSheet();
    const Screen& count = keys.Snapshot(0);
    EXPECT_EQ(count.RowTrimmed(10), "How many Time-Payment accounts? (Z=Menu)");
    EXPECT_EQ(count.RowTrimmed(11), "");
    EXPECT_EQ(count.RowTrimmed(12),
              "Time-Payment accounts are those accounts like Mortgage, car-payments, and");
    EXPECT_EQ(count.RowTrimmed(13),
              " loan payment accounts. This type of an account is not paid off in full");
    EXPECT_EQ(count.RowTrimmed(14),
              " every time you make a payment. In other words, your payment leaves an");
    EXPECT_EQ(count.RowTrimmed(15), " unpaid balance on which you pay interest.");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(PromptRow), "Your entry, -3 is in error. Press any key");
    EXPECT_EQ(PairOf(count.At(1, 1)), 2);
    const Screen& again = keys.Snapshot(2);
    EXPECT_EQ(again.RowTrimmed(10), "How many Time-Payment accounts? (Z=Menu)");
    EXPECT_EQ(PairOf(again.At(10, 1)), 2);
    // These rows hold no newly written text at column 1, so they keep the pair the screen was
    // cleared with, pair 3 from the error line, while the question on row 10 is written in pair 2
    // again.
    for (int row : {1, 11, 20, PromptRow}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(PairOf(again.At(row, 1)), 3);
    }
    EXPECT_EQ(TimePayCount, 0);
    EXPECT_EQ(AbortToMenu, 1);
}

TEST_F(BudgetSheetTest, FullWeekQuestionExplainsThenRefusesWrongKeys) {
    MenuChoice = 2;
    keys.Snap();
    keys.Type(" ");
    keys.Snap();
    keys.Type("6");
    keys.Snap();
    keys.Type(" ");   // the message read: the explanation again
    keys.Type(" h");  // H: the explanation again
    // Each round opens with a key that ends the explanation. The 0 is then refused, and the key
    // that dismisses the message brings the explanation back, so the next round needs its own
    // leading space before the 5.
    keys.Type(" 0 ");
    keys.Type(" 5");
    // With all 38 slots entered, the drawing finds no free slot and no run follows, so the script
    // can end at the week answer. Filling after the keys are queued is fine, since nothing is read
    // before ShowBudgetSheet.
    FillWeeklyItems(37);
    ItemCode[38] = "MISC";
    ItemFreq[38] = "W";
    ShowBudgetSheet();
    const Screen& explained = keys.Snapshot(0);
    EXPECT_EQ(explained.RowTrimmed(1), "Which Week of the month is it? (1-5) (Z=Menu)");
    EXPECT_EQ(explained.RowTrimmed(3),
              "    For the purpose of determining which week of the month it is, pick");
    EXPECT_EQ(explained.RowTrimmed(23),
              "    week is 2 because you're not yet to the 3rd Friday, etc.");
    EXPECT_EQ(explained.RowTrimmed(24), "    End of explanation. (To continue, press any key.)");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(10),
              "Which week of the month is it? (1-5) (Z=Menu) (H=Help)");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(11),
              "Your entry, 6, is not acceptable. Please enter 1,2,3,4, or 5. Press any key.");
    EXPECT_EQ(WeekOfMonth, 5);
    EXPECT_EQ(keys.KeysLeft(), 0u);  // every item drawn, no run
}

TEST_F(BudgetSheetTest, DrawingOfAShortListUsesTheNarrowRuleAndStopsAtTheFirstUnenteredSlot) {
    ItemCount = 12;
    FillWeeklyItems(3);
    // A skipped slot counts as entered. The drawing must show its dashes and go on to slot 3, so
    // the result is 4 and not 2.
    ItemCode[2] = PlaceholderCode;
    ItemFreq[2] = "-";
    EXPECT_EQ(DrawBudgetSheet(), 4);
    EXPECT_EQ(TextAt(Shown(), 1, 35, 45), "- BUDGET -                           05-14-92");
    EXPECT_EQ(Shown().RowTrimmed(2), "#  CODE   INT  ESCROW   BALANCE  PAYMENT FRQ ARREARS");
    EXPECT_EQ(Shown().RowTrimmed(3), std::string(52, '~'));
    EXPECT_EQ(Shown().RowText(4).substr(0, 52),
              " 1 I1    .000   0.00       0.00     1.00 W      0.00");
    EXPECT_EQ(TextAt(Shown(), 5, 1, 8), " 2 -----");
    EXPECT_EQ(Shown().RowTrimmed(7), "");
}

TEST_F(BudgetSheetTest, DrawingOfALongListShowsBothHalves) {
    FillWeeklyItems(25);
    // Slot 21 belongs to the right half, at row 21 - 16 = 5, where the arrears column is narrower
    // than in the left half. The first free slot, 26, would stand on row 10, which is checked to
    // be empty.
    ItemAmounts[21][AmountArrears] = -12.5f;
    EXPECT_EQ(DrawBudgetSheet(), 26);
    EXPECT_EQ(Shown().RowText(2),
              "#  CODE   INT  ESCROW   BALANCE  PAYMENT FRQ ARREARS  #  CODE  PAYMENT FRQ ARRS ");
    EXPECT_EQ(Shown().RowText(3), std::string(80, '~'));
    EXPECT_EQ(TextAt(Shown(), 5, 53, 28), " 21 I21      21.00 W  -12.50");
    EXPECT_EQ(TextAt(Shown(), 22, 1, 3), "19 ");
    EXPECT_EQ(TextAt(Shown(), 10, 53, 3), "   ");  // slot 26 is not drawn
}

TEST_F(BudgetSheetTest, EnterAloneOnItem19MovesToItem20AtTheTopOfTheRightHalf) {
    MenuChoice = 2;
    FillWeeklyItems(18);
    keys.Type(" 1");
    // Slot 19 is the last row of the left half, at row 22. The next slot, 20, has to jump to row
    // 20 - 16 = 4 and to the marker, code and payment columns of the right half.
    keys.Type("\r");  // item 19 left empty
    keys.Snap();
    keys.Type("RENT\r500\rW\r");
    keys.Snap();
    keys.Type("Misc\rY10\r");
    ShowBudgetSheet();
    const Screen& at20 = keys.Snapshot(0);
    EXPECT_EQ(TextAt(at20, 4, 54, 3), "20>");
    EXPECT_EQ(TextAt(at20, 22, 1, 42), "19 -----                   0.00     0.00 -");
    EXPECT_EQ(TextAt(keys.Snapshot(1), 5, 54, 3), "21>");
    EXPECT_EQ(ItemCode[19], PlaceholderCode);
    EXPECT_EQ(ItemCode[20], "RENT");
    EXPECT_FLOAT_EQ(ItemAmounts[20][AmountWeekly], 500.0f);
    EXPECT_EQ(TextAt(Shown(), 4, 57, 16), "RENT    500.00 W");
    EXPECT_EQ(ItemCode[21], "Misc");
    EXPECT_EQ(TextAt(Shown(), 5, 57, 16), "Misc     10.00 W");
    EXPECT_EQ(ItemCount, 21);
}

TEST_F(BudgetSheetTest, DoneRefusedWithoutClosingItemRestartsTheRow) {
    MenuChoice = 2;
    FillWeeklyItems(3);
    keys.Type(" 1");
    // D ends a run only when a closing item is present. Here it is refused, and the key after the
    // message restarts the same row at its code instead of moving on.
    keys.Type("D\r");
    keys.Snap();
    keys.Type(" ");
    keys.Snap();
    // The closing item is recognised in lower case and with a full stop, and its code is stored as
    // typed. A lower-case y is taken too.
    keys.Type("misc.\ry7\r");
    ShowBudgetSheet();
    const Screen& refused = keys.Snapshot(0);
    EXPECT_EQ(refused.RowTrimmed(PromptRow),
              "Your last budget entry must be 'MISC'.Please add this to your budget list.");
    EXPECT_EQ(refused.RowTrimmed(ContinueRow), "To continue, press any key");
    const Screen& again = keys.Snapshot(1);
    EXPECT_EQ(TextAt(again, 7, 1, 3), " 4>");
    EXPECT_EQ(again.RowTrimmed(StatusRow), StatusOtherItems);
    EXPECT_EQ(ItemCode[4], "misc.");
    EXPECT_EQ(ItemFreq[4], "W");
    EXPECT_EQ(ItemCount, 4);
    EXPECT_EQ(MiscMissing, 0);
}

TEST_F(BudgetSheetTest, DoneAfterTheClosingItemEndsTheRun) {
    MenuChoice = 2;
    FillWeeklyItems(3);
    ItemCount = 3;
    ItemCode[3] = "MISC";
    ItemCode[2] = PlaceholderCode;
    // The frequency "0" makes slot 2 a never-entered one although a later slot is filled, so the
    // run starts there. D is accepted because slot 3 holds the closing item, and slot 2 keeps its
    // placeholder.
    ItemFreq[2] = "0";
    keys.Type(" 1D\r");
    ShowBudgetSheet();
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(ItemCode[2], PlaceholderCode);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(BudgetSheetTest, MenuAnswerAtAFieldAsksToSaveAndEndsTheRun) {
    struct {
        const char* answer;
        int abort;
        bool saved;
    } const kCases[] = {{"N", 1, false}, {"Y", 2, true}};
    // AbortToMenu ends as 1 when saving is declined and as 2 when the data was saved. A new data
    // directory for each pass keeps a file from one case from being counted in the other.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        testing_support::TempDataDir dir;
        item_tests::MakeFreshBudget();
        AbortToMenu = 0;
        MenuChoice = 2;
        StepSignal = 0;
        IncomeSavingsDone = 1;
        keys.Type(" 1RENT\r");
        keys.Type("z\r");
        keys.Snap();
        keys.Type(c.answer);
        ShowBudgetSheet();
        // Snapshots pile up over the passes of the loop, so the one from this pass is the last.
        EXPECT_EQ(keys.Snapshot(keys.SnapshotCount() - 1).RowTrimmed(PromptRow),
                  "Save data? (Y/N)");
        EXPECT_EQ(AbortToMenu, c.abort);
        EXPECT_EQ(std::filesystem::exists(DataFileName), c.saved);
        // Each answer is stored as soon as it is given. Leaving at the payment question keeps the
        // code already entered, even when the user declines to save.
        EXPECT_EQ(ItemCode[1], "RENT");
        EXPECT_FLOAT_EQ(ItemAmounts[1][AmountPayment],
                        0.0f);  // the question answered with Z stored nothing
    }
}

TEST_F(BudgetSheetTest, AddedRowIsEnteredAloneAfterTheShortWeekQuestion) {
    FillWeeklyItems(25);
    ItemCount = 26;
    ItemCode[26] = "MISC";
    ItemFreq[26] = "W";
    ItemCode[5] = "OLD";
    // With StepSignal set, the week question is the one-line form on the prompt row of a sheet
    // that is already on screen, so the sheet has to be drawn first.
    DrawBudgetSheet();
    MenuChoice = 7;
    StepSignal = 1;
    ResumeItem = 6;
    AddMode = 1;
    keys.Snap();
    keys.Type("9");
    keys.Snap();
    keys.Type(" 3NEW\r80\rW\r");
    ShowBudgetSheet();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow), "Which Week of the month? (1-5) (Z=Menu)");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(PromptRow),
              "Your entry, 9, is not acceptable. Please enter 1,2,3,4, or 5. Press any key.");
    EXPECT_EQ(WeekOfMonth, 3);
    EXPECT_EQ(ItemCode[6], "NEW");
    // Only the row at ResumeItem is entered. The run must end after it and leave the following
    // item alone, although slots remain up to ItemCount.
    EXPECT_EQ(ItemCode[7], "I7");
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

// A D refused at the added item's code restarts that row; Enter alone there must still end the
// entry on the added row, without moving on to the next item's code.
TEST_F(BudgetSheetTest, EnterAloneAfterARefusedDoneStillEndsTheAddedRow) {
    struct {
        int slot;
        int step_signal;
        int next_row;
        int next_code_col;
    } cases[] = {{6, 1, 10, 3}, {26, 2, 11, 56}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        ResetRunState();
        ResetInputState();
        item_tests::MakeFreshBudget();
        FillWeeklyItems(30);
        ItemCount = 30;  // no closing item
        ItemCode[c.slot] = PlaceholderCode;
        ItemFreq[c.slot] = "-";
        DrawBudgetSheet();
        MenuChoice = 7;
        StepSignal = c.step_signal;
        ResumeItem = c.slot;
        AddMode = 1;
        keys.Type("2D\r \r");
        ShowBudgetSheet();
        EXPECT_EQ(ItemCode[c.slot], PlaceholderCode);
        EXPECT_EQ(ItemCode[c.slot + 1], "I" + std::to_string(c.slot + 1));
        EXPECT_EQ(Shown().At(c.next_row, c.next_code_col).code, ' ');
        EXPECT_EQ(Shown().At(c.next_row - 1, c.next_code_col).code, ' ');
        EXPECT_EQ(CursorRow, c.next_row - 1);
        EXPECT_EQ(AddMode, 0);
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

// D, or Enter alone at the last slot's code, ends the run with the sheet left on the screen for
// the questions that follow: no field marker stays behind on it.
TEST_F(BudgetSheetTest, RunEndedWithDoneOrAnEmptyLastCodeLeavesNoMarkerBehind) {
    // Each case ends the run at another field, and row and col give the place of that field's
    // marker. Three filled slots put the run on slot 4, row 7; 21 put it on slot 22, row 6; 37 put
    // it on slot 38, row 22. The D after the monthly frequency answers the due week, a single key,
    // and so has no Enter.
    struct {
        int filled;
        const char* keys;
        int row;
        int col;
    } cases[] = {{3, "D\r", 7, 3},   {3, "NEW\rD\r", 7, 32},      {3, "NEW\r5\rD\r", 7, 41},
                 {21, "D\r", 6, 56}, {21, "NEW\r5\rM\rD", 6, 73}, {37, "\r", 22, 56}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        item_tests::MakeFreshBudget();
        FillWeeklyItems(c.filled);
        // D needs a closing item to be accepted. With 37 slots filled, slot 38 must stay free,
        // because it is the one whose code question is answered with Enter alone.
        if (c.filled < 37) {
            ItemCode[38] = "MISC";
            ItemFreq[38] = "W";
        }
        MenuChoice = 2;
        StepSignal = 0;
        IncomeSavingsDone = 1;
        keys.Type(" 1").Type(c.keys);
        ShowBudgetSheet();
        EXPECT_EQ(AbortToMenu, 0);
        EXPECT_EQ(Shown().At(c.row, c.col).code, ' ');
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

// Z inside the grid of "Any changes? (Y/N)" ends the action with the change question still
// marked open; the next budget's first row is helped all the same.
TEST_F(BudgetSheetTest, FirstRowHelpIsShownAfterAnActionLeftFromTheChangeGrid) {
    FillWeeklyItems(1);
    ItemCode[38] = "MISC";
    keys.Type("Y").Type("Z").Type("n");  // Any changes: yes, then Z in the grid, not saved
    AskBudgetChanges();
    // The rest of the test means something only if the action really ended through Z, so a failure
    // here stops it.
    ASSERT_EQ(AbortToMenu, 1);
    AbortToMenu = 0;
    item_tests::MakeFreshBudget();
    MenuChoice = 2;
    StepSignal = 0;
    keys.Type(" 1").Snap().Type("z\r").Type("n");
    ShowBudgetSheet();
    const Screen& first = keys.Snapshot(0);
    EXPECT_THAT(first.RowText(13), HasSubstr("CODE means the abbreviated name"));
    EXPECT_EQ(first.At(13, 11).bg, 7);
}

TEST_F(BudgetSheetTest, StrangeCountsNeverReachOutsideTheSlots) {
    struct {
        int item_count;
        int time_pay_count;
    } const kCases[] = {{500, 32767}, {-3, 0}, {0, -5}, {38, 32767}, {19, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.item_count);
        // The random keys can answer Y at the save question, so any file written must land in a
        // temporary directory.
        testing_support::TempDataDir dir;
        item_tests::MakeFreshBudget();
        ItemCount = static_cast<std::int16_t>(c.item_count);
        TimePayCount = static_cast<std::int16_t>(c.time_pay_count);
        // The seed comes from the case, so a failing run can be repeated: 500 gives 507 and -3
        // gives 4. Taking the remainder instead of using a library distribution keeps the key
        // sequence the same on every standard library.
        std::mt19937 random(static_cast<unsigned>(c.item_count + 7));
        // Enter fills 5 of the 36 places, so that typed answers are completed often enough for the
        // run to get past its first fields.
        const std::string keyboard = "0123456789DdEeZzHhYyNnMWQSAI-R.\r\r\r\r\r";
        for (int k = 0; k < 3000; ++k)
            keys.Key(std::string(1, keyboard[random() % keyboard.size()]));
        MenuChoice = 2;
        AbortToMenu = 0;
        StepSignal = 0;
        // The run may still be waiting for an answer when the 3000 keys are used up. That is an
        // accepted ending; the checks below apply to whatever state it left.
        try {
            ShowBudgetSheet();
        } catch (const KeysExhausted&) {
        }
        while (keys.KeysLeft() > 0) keys.PollKey();
        // Nothing lands in the unused index 0 or past the last slot, every code stored is
        // one the code question accepts, and the cursor never leaves the screen.
        EXPECT_EQ(ItemCode[0], "");
        EXPECT_EQ(ItemFreq[0], "");
        for (int j = 0; j <= 6; ++j) {
            EXPECT_EQ(ItemAmounts[0][j], 0) << j;
            EXPECT_EQ(ItemAmounts[39][j], 0) << j;
        }
        for (int i = 1; i <= MaxItems; ++i) EXPECT_LE(ItemCode[i].size(), 5u) << i;
        EXPECT_GE(TheScreen().cursor_row, 1);
        EXPECT_LE(TheScreen().cursor_row, Screen::Rows);
        EXPECT_GE(TheScreen().cursor_col, 1);
        EXPECT_LE(TheScreen().cursor_col, Screen::Cols);
    }
}

}  // namespace
}  // namespace purs

namespace purs {
namespace {

TEST_F(BudgetSheetTest, RunStartsInTheRightHalfWhenTheLeftIsFull) {
    MenuChoice = 2;
    TimePayCount = 2;
    item_tests::FillWeeklyItems(19);
    keys.Type(" 4");
    keys.Snap();
    keys.Type("GAS\r30\rW\r");
    // The refusal is recorded while row 21 is still the current one; after the dismissing key the
    // same row takes the closing item.
    keys.Type("D\r");  // at the next row's code: no closing item yet
    keys.Snap();
    keys.Type(" ");
    keys.Type("MISC\rY5\r");
    ShowBudgetSheet();
    const Screen& first = keys.Snapshot(0);
    EXPECT_EQ(first.RowTrimmed(StatusRow), StatusOtherItems);
    EXPECT_EQ(TextAt(first, 4, 54, 3), "20>");
    EXPECT_EQ(ItemCode[20], "GAS");
    EXPECT_EQ(TextAt(keys.Snapshot(1), 5, 54, 2), "21");
    EXPECT_EQ(ItemCode[21], "MISC");
    EXPECT_EQ(ItemCount, 21);
    EXPECT_EQ(TextAt(Shown(), 5, 57, 16), "MISC      5.00 W");
}

TEST_F(BudgetSheetTest, DoneAtARightHalfPaymentEndsTheRun) {
    MenuChoice = 2;
    item_tests::FillWeeklyItems(19);
    ItemCount = 30;
    ItemCode[30] = "MISC";
    ItemFreq[30] = "W";
    // The D is given at the payment of FOOD, after its code was stored, so the slot keeps the code
    // with a payment of zero.
    keys.Type(" 1GAS\r30\rW\rFOOD\rD\r");
    ShowBudgetSheet();
    EXPECT_EQ(ItemCode[21], "FOOD");
    EXPECT_FLOAT_EQ(ItemAmounts[21][AmountPayment], 0.0f);
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(BudgetSheetTest, AddActionDrawsOnlyUnlessTheFirstFreeSlotIsOneOrBeyondTwenty) {
    struct {
        int filled;
        bool runs;
    } const kCases[] = {{0, true}, {1, false}, {19, false}, {20, true}};
    // The first free slot is one more than the number filled, so the cases stand for slots 1, 2,
    // 20 and 21, either side of both limits. The week is not asked on this path: WeekOfMonth stays
    // 3 and the script starts with a code.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.filled);
        item_tests::MakeFreshBudget();
        item_tests::FillWeeklyItems(c.filled);
        MenuChoice = 7;
        StepSignal = 0;
        WeekOfMonth = 3;
        keys.Type("Misc\rY5\r");
        ShowBudgetSheet();
        EXPECT_EQ(WeekOfMonth, 3);
        EXPECT_EQ(keys.KeysLeft() == 0, c.runs);
        // A run ends by setting ItemCount to the slot of the closing item, for example 21 after 20
        // filled; drawing alone leaves it at the 38 of a fresh budget.
        EXPECT_EQ(ItemCount, c.runs ? c.filled + 1 : 38);
        while (keys.KeysLeft() > 0) keys.PollKey();
    }
}

// Besides setting AbortToMenu, leaving at the week question must clear AddMode and StepSignal, or
// the next action would start as if an add were still under way.
TEST_F(BudgetSheetTest, MenuAnswerAtTheShortWeekQuestionEndsTheAdd) {
    FillWeeklyItems(5);
    MenuChoice = 7;
    StepSignal = 1;
    AddMode = 1;
    ResumeItem = 6;
    keys.Type("Zn");
    ShowBudgetSheet();
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_EQ(AddMode, 0);
    EXPECT_EQ(StepSignal, 0);
}

// With a count of 0 even slot 1 is an ordinary item: the marker goes from the code straight to the
// payment at column 32.
TEST_F(BudgetSheetTest, NoTimePaymentAccountsAsksNoRateEscrowOrBalance) {
    MenuChoice = 1;
    IncomeSavingsDone = 1;
    keys.Type("0\r 3");
    keys.Snap();
    keys.Type("CAR\r");
    keys.Snap();
    keys.Type("200\rW\rMisc\rY1\r");
    ShowBudgetSheet();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(StatusRow), StatusOtherItems);
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(PromptRow), "Enter payment required when due.");
    EXPECT_EQ(TextAt(keys.Snapshot(1), 4, 32, 1), ">");
    EXPECT_EQ(ItemCount, 2);
}

}  // namespace
}  // namespace purs

namespace purs {
namespace {

TEST_F(BudgetSheetTest, EnterAloneAtTheCodeOfTheLastSlotEndsTheRun) {
    MenuChoice = 2;
    FillWeeklyItems(3);
    // The end of the list is ItemCount, not the 38th slot. Enter alone there ends the run even
    // though no closing item exists, which D would not do.
    ItemCount = 5;
    keys.Type(" 1");
    keys.Type("\r");  // item 4 left empty: on to item 5
    keys.Type("\r");  // item 5 is slot ItemCount: the run ends
    ShowBudgetSheet();
    for (int i : {4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ItemCode[i], PlaceholderCode);
        EXPECT_EQ(ItemFreq[i], "-");
    }
    EXPECT_EQ(ItemCount, 5);
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(BudgetSheetTest, DoneAtTheFrequencyQuestionEndsTheRun) {
    MenuChoice = 2;
    FillWeeklyItems(3);
    ItemCount = 10;
    ItemCode[10] = "MISC";
    ItemFreq[10] = "W";
    keys.Type(" 1GAS\r30\rD\r");
    ShowBudgetSheet();
    EXPECT_EQ(ItemCode[4], "GAS");
    EXPECT_FLOAT_EQ(ItemAmounts[4][AmountPayment], 30.0f);
    EXPECT_EQ(ItemFreq[4], "0");  // the frequency answered with D is not stored
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(BudgetSheetTest, WeekKeysOtherThanOneToFiveAreRefused) {
    // The last entry is a two-character key that begins with a zero byte. Its length must be
    // given, because a string built from the bare literal would stop at that byte and be empty.
    const std::string kWrongKeys[] = {"0", "6", "x", std::string("\0;", 2)};
    for (const std::string& wrong : kWrongKeys) {
        SCOPED_TRACE(wrong);
        item_tests::MakeFreshBudget();
        FillWeeklyItems(37);
        ItemCode[38] = "MISC";
        ItemFreq[38] = "W";
        MenuChoice = 2;
        // Cleared so that the 3 stored by the previous pass cannot satisfy the check at the end of
        // this one.
        WeekOfMonth = 0;
        keys.Type(" ");
        // Key passes the whole string as one key press, which the two-character entry needs.
        keys.Key(wrong);
        keys.Snap();
        keys.Type(" ");   // the message read
        keys.Snap();      // the explanation again
        keys.Type(" 3");  // then the question, answered
        ShowBudgetSheet();
        // Each pass adds two snapshots, so the refusal is the last but one and the repeated
        // explanation the last. The refusal is compared from the comma on, since the key echoed
        // before it differs from case to case.
        const size_t n = keys.SnapshotCount();
        EXPECT_THAT(keys.Snapshot(n - 2).RowText(11),
                    HasSubstr(", is not acceptable. Please enter 1,2,3,4, or 5. Press any key."));
        EXPECT_EQ(keys.Snapshot(n - 1).RowTrimmed(1),
                  "Which Week of the month is it? (1-5) (Z=Menu)");
        EXPECT_EQ(WeekOfMonth, 3);
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

// Create Budget still asks for the count and the week when the list is full, and both answers are
// stored. Only the entry run is left out, since no slot is free.
TEST_F(BudgetSheetTest, FullListIsDrawnWithoutARunAlsoForCreateBudget) {
    FillWeeklyItems(37);
    ItemCode[38] = "MISC";
    ItemFreq[38] = "W";
    MenuChoice = 1;
    keys.Type("2\r");  // two time-payment accounts
    keys.Type(" 4");
    ShowBudgetSheet();
    EXPECT_EQ(TimePayCount, 2);
    EXPECT_EQ(WeekOfMonth, 4);
    EXPECT_EQ(TextAt(Shown(), 22, 53, 9), " 38 MISC ");
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
