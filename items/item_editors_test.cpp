#include "items/item_editors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "items/item_test_budget.h"
#include "items/status_texts.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

// The editors on slot 3 (row 6) of the left half, a time-payment account unless told.
class ItemEditorsTest : public ::testing::Test {
  protected:
    // With three time-payment accounts, slot 3 is the last of them: its row 6 gives 6 - 3 = 3,
    // which still counts. Slot 5 on row 8 is past them.
    void SetUp() override {
        item_tests::MakeFreshBudget();
        TimePayCount = 3;
        AtSlot(3, 3);
    }
    // The editors take slot and row from separate globals and do not check that they agree, so
    // both are set here. Slots 1 to 19 go to rows 4 to 22, and slots 20 to 38 start again at row
    // 4: slot 25 is on row 9.
    static void AtSlot(int slot, int col) {
        CurrentItem = slot;
        CursorRow = slot <= 19 ? slot + 3 : slot - 16;
        CursorCol = col;
    }
    const Screen& Shown() const { return TheScreen(); }
    ProgramState state;
    ScriptedKeys& keys = state.keys;
};

TEST_F(ItemEditorsTest, CodeIsStoredAsTypedAndTheMarkerMovesToTheRate) {
    keys.Snap();
    // The mixed case and the comma show that the code is stored without folding or splitting.
    keys.Type("Fl,m\r");
    EnterItemCode();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow),
              "Enter code (5 letters or less). If none, press <ENTER>.");
    EXPECT_EQ(PairOf(keys.Snapshot(0).At(6, 3)), 1);
    EXPECT_EQ(ItemCode[3], "Fl,m");
    // The blank in column 3 is the erased marker. The code starts one column right of it.
    EXPECT_EQ(TextAt(Shown(), 6, 3, 6), " Fl,m ");
    EXPECT_EQ(PairOf(Shown().At(6, 4)), 2);
    EXPECT_EQ(CursorCol, 9);
}

TEST_F(ItemEditorsTest, CodeOfAnItemAfterTheTimePaymentAccountsSkipsToThePayment) {
    AtSlot(5, 3);
    keys.Snap();
    keys.Type("RENT\r");
    EnterItemCode();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(StatusRow), StatusOtherItems);
    // The marker would first go to 3 + 6 = 9, the rate. Row 8 lies past the time-payment accounts,
    // so it goes on to the payment at 32.
    EXPECT_EQ(CursorCol, 32);
    AtSlot(25, 56);
    keys.Type("GAS\r");
    EnterItemCode();
    // In the right half the same step of 6 gives 56 + 6 = 62, which is already the payment column
    // there, so no further jump is made.
    EXPECT_EQ(CursorCol, 62);
    EXPECT_EQ(TextAt(Shown(), 9, 57, 3), "GAS");
}

TEST_F(ItemEditorsTest, CodeOfSixKeysIsRefusedUntilSlashIsPressed) {
    keys.Type("ABCDEF");  // the sixth key ends the code without Enter
    keys.Snap();
    // The message accepts nothing but the slash, so x and Enter are read and dropped. Five
    // characters then pass, as the limit is inclusive.
    keys.Type("x\r/");
    keys.Type("ABCDE\r");
    EnterItemCode();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow),
              "Your entry, ABCDEF, is over 5 characters. Press '/'");
    EXPECT_EQ(ItemCode[3], "ABCDE");
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(ItemEditorsTest, CodeWithADoubleQuoteIsNeverStored) {
    ItemCode[3] = "OLD";
    // Three characters pass the length check, so it is the quote that causes the refusal. Any key
    // then dismisses the message.
    keys.Type("A\"B\r");
    keys.Snap();
    keys.Type(" ");
    keys.Snap();
    keys.Type("AB\r");
    EnterItemCode();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow),
              "Your entry, A\"B is in error. Press any key");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(PromptRow),
              "Enter code (5 letters or less). If none, press <ENTER>.");
    EXPECT_EQ(ItemCode[3], "AB");
}

TEST_F(ItemEditorsTest, ClosingCodesAskForConfirmation) {
    for (const char* code : {"MISC", "misc.", "Misc", "MISC.", "Misc.", "misc"}) {
        SCOPED_TRACE(code);
        // A confirmed code leaves ItemCount at 9 and moves the marker on, so both are set again
        // for each spelling.
        ItemCount = 38;
        AtSlot(9, 3);
        keys.Type(std::string(code) + "\r");
        keys.Snap();
        keys.Type("y");
        EnterItemCode();
        EXPECT_EQ(keys.Snapshot(keys.SnapshotCount() - 1).RowTrimmed(PromptRow),
                  "Is this your last Code entry? (Y/N)");
        EXPECT_EQ(ItemCode[9], code);
        EXPECT_EQ(ItemCount, 9);
    }
}

TEST_F(ItemEditorsTest, UnconfirmedClosingCodeIsAskedAgainWithTheLastItemAt38) {
    // 12 differs from both values the editor writes: 9 while the confirmation is open, then 38
    // once it is declined.
    ItemCount = 12;
    AtSlot(9, 3);
    keys.Type("MISC\r");
    keys.Snap();
    keys.Type("N");
    keys.Snap();
    keys.Type(" ");
    // Closing codes are matched by exact spelling, and this mixture of capitals is not one of
    // them.
    keys.Type("MIsc\r");
    EnterItemCode();
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(PromptRow),
              "Please entitle your LAST account 'Misc'. To continue, press any key");
    EXPECT_EQ(ItemCount, 38);
    EXPECT_EQ(ItemCode[9], "MIsc");  // an ordinary code: no question
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(ItemEditorsTest, EnterAloneMakesAPlaceholderAndMovesToTheNextCode) {
    AtSlot(2, 3);
    ItemTerms[2][TermRate] = 0.1f;
    ItemAmounts[2][AmountPayment] = 90;
    ItemAmounts[2][AmountArrears] = -45;
    keys.Type("\r");
    EnterItemCode();
    EXPECT_EQ(ItemCode[2], PlaceholderCode);
    EXPECT_EQ(ItemFreq[2], "-");
    EXPECT_EQ(ItemTerms[2][TermRate], 0.0f);
    EXPECT_EQ(ItemAmounts[2][AmountPayment], 0.0f);
    EXPECT_EQ(ItemAmounts[2][AmountArrears], -45.0f);  // the arrears are kept
    // Forty columns from column 3 end at 42, where the frequency dash stands. Rate and escrow show
    // zeros because row 5 is a time-payment row.
    EXPECT_EQ(TextAt(Shown(), 5, 3, 40), " ----- .000   0.00       0.00     0.00 -");
    EXPECT_EQ(CursorRow, 6);
    EXPECT_EQ(CursorCol, 3);
    // The number of the next row is printed in advance, from 6 - 3. Its marker is not drawn until
    // EnterItemCode is called again.
    EXPECT_EQ(TextAt(Shown(), 6, 1, 2), " 3");
}

TEST_F(ItemEditorsTest, EnterAloneOnAnAddedItemEndsOnItsOwnRow) {
    AtSlot(5, 3);
    // AddMode makes the editor return right after filling the placeholder, before the step to the
    // next row, and it is lowered on the way out.
    AddMode = 1;
    keys.Type("\r");
    EnterItemCode();
    EXPECT_EQ(ItemCode[5], PlaceholderCode);
    EXPECT_EQ(CursorRow, 8);
    EXPECT_EQ(AddMode, 0);
}

TEST_F(ItemEditorsTest, EnterAloneInTheRightHalfFillsItsColumns) {
    AtSlot(24, 56);
    keys.Type("\r");
    EnterItemCode();
    EXPECT_EQ(TextAt(Shown(), 8, 57, 16), "-----     0.00 -");
    EXPECT_EQ(CursorRow, 9);
    EXPECT_EQ(CursorCol, 56);
    // Right-half numbers come from the row plus 16, so row 9 shows 25.
    EXPECT_EQ(TextAt(Shown(), 9, 54, 2), "25");
}

TEST_F(ItemEditorsTest, InterestRateOfOneOrMoreIsAskedAgainSilently) {
    AtSlot(3, 9);
    StepSignal = 2;  // a signal of another step: the silent repeat lowers it
    // Exactly 1 is tried as well as 1.5, because the rate must stay below 1. Both are valid
    // numbers, so no error message comes and no extra key is needed.
    keys.Type("1\r");
    keys.Snap();
    keys.Type("1.5\r");
    keys.Snap();
    keys.Type(".16\r");
    EnterInterestRate();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow),
              "Enter ANNUAL Interest Rate (Format `.000').If none, enter '0'");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(PromptRow),
              "Enter ANNUAL Interest Rate (Format `.000').If none, enter '0'");
    EXPECT_FLOAT_EQ(ItemTerms[3][TermRate], 0.16f);
    // The mask fills columns 10 to 13, and the next marker follows directly in column 14.
    EXPECT_EQ(TextAt(Shown(), 6, 9, 6), " .160>");
    EXPECT_EQ(PairOf(Shown().At(6, 14)), 1);
    EXPECT_EQ(CursorCol, 14);
    EXPECT_EQ(StepSignal, 0);
}

// An answer long enough to run on from PromptRow into ContinueRow is wiped with the question
// when the question is asked again, after a silent repeat or an error message alike.
TEST_F(ItemEditorsTest, LongAnswerIsWipedFromBothPromptRowsWhenAskedAgain) {
    // The rate case is all digits and is refused silently for being 1 or more. The other two end
    // in x, which makes them invalid numbers, so a space follows to dismiss the message.
    struct {
        void (*editor)();
        int col;
        const char* typed;  // followed by Enter and, for a refused entry, the key for its message
    } const kCases[] = {
        {EnterInterestRate, 9, "1111111111111111111111111111111111\r"},
        {EnterEscrow, 14, "12345678901234567890123456789012345678901234567890x\r "},
        {EnterPayment, 32, "1234567890123456789012345678901234567890123456789x\r "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.col);
        AtSlot(3, c.col);
        const size_t asked_again = keys.SnapshotCount();
        // The snapshot falls where the question is asked again, before the 0 that all three
        // editors accept.
        keys.Type(c.typed).Snap().Type("0\r");
        c.editor();
        EXPECT_EQ(keys.Snapshot(asked_again).RowTrimmed(ContinueRow), "");
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

// An empty typed means Enter alone. The shown text is expected from the column right of the
// marker, with the mask's leading blanks included.
struct NumberEditorCase {
    void (*editor)();
    int col;
    const char* question;
    const char* typed;
    const char* shown;
    int next_col;
};

TEST_F(ItemEditorsTest, NumberEditorsRefuseOtherCharactersThenStoreThroughTheirMask) {
    // Enter alone counts as 0, blanks inside a number are skipped, and the mask rounds what is
    // shown but not what is stored: 12.345 prints as 12.35 and stays 12.345 in the slot.
    const NumberEditorCase kCases[] = {
        {EnterInterestRate, 9, "Enter ANNUAL Interest Rate (Format `.000').If none, enter '0'", "",
         ".000", 14},
        {EnterEscrow, 14, "Enter  Escrow (ENTER '0' IF NONE)", "85.5", " 85.50", 22},
        {EnterBalance, 22, "Enter Balance (Omit '$')", "12 345", " 12345.00", 32},
        {EnterPayment, 32, "Enter payment required when due.", "12.345", "   12.35", 41},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.question);
        AtSlot(3, c.col);
        const size_t first = keys.SnapshotCount();
        keys.Type("$40\r");
        keys.Snap();
        keys.Type(" ");
        keys.Snap();
        keys.Type(std::string(c.typed) + "\r");
        c.editor();
        EXPECT_EQ(keys.Snapshot(first).RowTrimmed(PromptRow),
                  "Your entry, $40 is in error. Press any key");
        EXPECT_EQ(keys.Snapshot(first + 1).RowTrimmed(PromptRow), c.question);
        EXPECT_EQ(TextAt(Shown(), 6, c.col + 1, static_cast<int>(std::string(c.shown).size())),
                  c.shown);
        EXPECT_EQ(CursorCol, c.next_col);
    }
    EXPECT_FLOAT_EQ(ItemTerms[3][TermEscrow], 85.5f);
    EXPECT_FLOAT_EQ(ItemAmounts[3][AmountBalance], 12345.0f);
    EXPECT_FLOAT_EQ(ItemAmounts[3][AmountPayment], 12.345f);
}

TEST_F(ItemEditorsTest, DoneAndMenuAnswersStoreNothing) {
    ItemCount = 4;
    ItemCode[4] = "MISC";
    AtSlot(3, 14);
    // A value other than zero, so that an unwanted store of 0 would be noticed.
    ItemTerms[3][TermEscrow] = 7;
    keys.Type("d\r");
    EnterEscrow();
    EXPECT_EQ(Entry, "d");
    EXPECT_EQ(ItemTerms[3][TermEscrow], 7.0f);
    // The marker stays because the editor returns before it prints or moves anything.
    EXPECT_EQ(CursorCol, 14);
    keys.Type("Z\rn");
    EnterEscrow();
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_EQ(ItemTerms[3][TermEscrow], 7.0f);
}

TEST_F(ItemEditorsTest, OneFieldCorrectionStoresTheFieldAndLeavesTheMarker) {
    AtSlot(3, 22);
    CorrectingField = 1;
    keys.Type("500\r");
    EnterBalance();
    EXPECT_FLOAT_EQ(ItemAmounts[3][AmountBalance], 500.0f);
    // The editor lowers the flag itself, so the next call behaves as normal row entry again.
    EXPECT_EQ(CorrectingField, 0);
    EXPECT_EQ(CursorCol, 22);
    EXPECT_NE(Shown().At(6, 32).code, '>');
}

TEST_F(ItemEditorsTest, CorrectedPaymentGoesOnToTheFrequency) {
    AtSlot(3, 32);
    ItemCount = 10;
    ItemFreq[3] = "M";
    // A stale weekly amount, which must give way to 400 once the payment is declared weekly.
    ItemAmounts[3][AmountWeekly] = 1;
    CorrectingField = 1;
    keys.Type("400\r");
    keys.Snap();
    keys.Type("W\r");
    EnterPayment();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow),
              "Enter how often paid Weekly, Monthly, Quarterly, Semiannually");
    // The blank after the marker shows that the old frequency letter was wiped before the
    // question.
    EXPECT_EQ(TextAt(keys.Snapshot(0), 6, 41, 2), "> ");
    EXPECT_FLOAT_EQ(ItemAmounts[3][AmountWeekly], 400.0f);
    EXPECT_EQ(CorrectingField, 0);
}

TEST_F(ItemEditorsTest, OutOfRangeSlotsAreLeftAlone) {
    const BudgetModel before = Model;
    // 0 and 39 lie just outside the valid range 1 to 38. The other two are far out on either side.
    for (int slot : {0, 39, -7, 32767}) {
        CurrentItem = slot;
        EnterItemCode();
        EnterInterestRate();
        EnterEscrow();
        EnterBalance();
        EnterPayment();
    }
    EXPECT_TRUE(Model == before);
    // No keys were scripted, so each editor has to return before it asks anything.
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
