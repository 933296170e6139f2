#include "items/frequency_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/input_state.h"
#include "items/item_test_budget.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::ProgramState;
using testing_support::TextAt;

// The frequency of slot 5 (row 8, left half, not a time-payment account), payment 500.
class FrequencyEntryTest : public ::testing::Test {
  protected:
    // ItemCount 12 keeps slot 5 from being the closing item, which would skip the question. Column
    // 41 is the frequency field of the left half, and the payment of 500 is the base of the
    // amounts expected below.
    void SetUp() override {
        item_tests::MakeFreshBudget();
        ItemCount = 12;
        ItemCode[5] = "BILL";
        ItemAmounts[5][AmountPayment] = 500;
        CurrentItem = 5;
        CursorRow = 8;
        CursorCol = 41;
        WeekOfMonth = 2;
        CurrentMonth = 5;
    }
    // Collects the flagged months in rising order, so expected lists must be sorted too.
    std::vector<int> MonthsSet(int i) const {
        std::vector<int> months;
        for (int m = 1; m <= 12; ++m)
            if (DueMonths[i][m] == 1) months.push_back(m);
        return months;
    }
    const Screen& Shown() const { return TheScreen(); }
    ProgramState state;
    ScriptedKeys& keys = state.keys;
};

TEST_F(FrequencyEntryTest, WeeklyIndefiniteAndNotApplicableHaveNoDueDate) {
    for (const char* letter : {"W", "w", "I", "i", "-"}) {
        SCOPED_TRACE(letter);
        CursorCol = 41;
        // The previous pass left 1 here. EnterFrequency would take that for a refused letter, drop
        // the first answer and ask again.
        StepSignal = 0;
        ItemAmounts[5][AmountWeekly] = 75;
        keys.Type(std::string(letter) + "\r");
        EnterFrequency();
        EXPECT_EQ(StepSignal, 1);
        EXPECT_EQ(ItemFreq[5], letter);
        EXPECT_FLOAT_EQ(ItemAmounts[5][AmountWeekly], std::string(letter) == "-" ? 75.0f : 500.0f);
        EXPECT_EQ(TextAt(Shown(), 8, 41, 2), std::string(" ") + letter);
        EXPECT_EQ(CursorCol, 41);
    }
}

TEST_F(FrequencyEntryTest, ClosingItemIsWeeklyWithoutAQuestion) {
    // Slot 5 becomes the last item, so the letter is set without reading a key.
    ItemCount = 5;
    ItemAmounts[5][AmountWeekly] = 3;
    EnterFrequency();
    EXPECT_EQ(ItemFreq[5], "W");
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountWeekly], 500.0f);
    EXPECT_EQ(StepSignal, 1);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(FrequencyEntryTest, WrongAnswersGetTheFrequencyMessage) {
    // "0", the mark of a never-entered slot, is no frequency a user can choose.
    for (const char* wrong : {"x", "", "0", "WW"}) {
        SCOPED_TRACE(wrong);
        CursorCol = 41;
        // Snapshots accumulate over the loop: the one at this index shows the refusal, the next
        // one the question asked again.
        const size_t first = keys.SnapshotCount();
        keys.Type(std::string(wrong) + "\r");
        keys.Snap();
        keys.Type(" ");
        keys.Snap();
        keys.Type("I\r");
        EnterFrequency();
        EXPECT_EQ(
            keys.Snapshot(first).RowTrimmed(PromptRow),
            "You entered " + std::string(wrong) + ". Please enter W,M,Q,S,A,I,or -.Press any key.");
        EXPECT_EQ(keys.Snapshot(first).RowTrimmed(ContinueRow), "");
        // The final "?" is not among the printed words; it shows up where a whole line is read,
        // and the single-key due-week question lacks it.
        EXPECT_EQ(keys.Snapshot(first + 1).RowTrimmed(ContinueRow),
                  "Annually,Indefinite, - not applicable ?");
        EXPECT_EQ(ItemFreq[5], "I");
        StepSignal = 0;
    }
}

TEST_F(FrequencyEntryTest, MenuAnswerAsksToSaveWithoutTheQuestionsSecondRow) {
    // The snapshot is taken after Z is entered and before n is read, while the save question is on
    // screen.
    keys.Type("Z\r").Snap().Type("n");
    EnterFrequency();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow), "Save data? (Y/N)");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(ContinueRow), "");
    EXPECT_EQ(AbortToMenu, 1);
    // The command returns before the weekly amount is computed, so the slot keeps its
    // never-entered mark.
    EXPECT_EQ(ItemFreq[5], "0");
}

TEST_F(FrequencyEntryTest, MonthlyAsksTheDueWeekAndComputesTheArrears) {
    WeekTable[5][1] = 1;
    keys.Type("m\r");
    keys.Snap();
    keys.Type("4");
    EnterFrequency();
    const Screen& asked = keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(PromptRow), "Wk of month bill is due (1-4)");
    EXPECT_EQ(asked.RowTrimmed(ContinueRow), "");
    EXPECT_EQ(PairOf(asked.At(8, 43)), 1);
    EXPECT_EQ(ItemFreq[5], "m");
    // A monthly payment is spread over four weeks: 500 / 4 = 125. Due in week 4 and now in week 2,
    // the item is one such amount behind.
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountWeekly], 125.0f);
    EXPECT_EQ(WeekTable[5][1], 0);
    EXPECT_EQ(WeekTable[5][4], 1);
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -125.0f);
    // The letter stands in column 42, the marker in 43, and the arrears start in 44.
    EXPECT_EQ(TextAt(Shown(), 8, 42, 11), "m>  -125.00");
    EXPECT_EQ(StepSignal, 0);
    EXPECT_EQ(CursorCol, 43);
}

TEST_F(FrequencyEntryTest, DueWeekShowsTheArrearsThroughTheMaskOfTheHalf) {
    ItemFreq[5] = "M";
    ItemAmounts[5][AmountWeekly] = 125;
    WeekOfMonth = 1;
    CursorCol = 43;
    keys.Type("1");
    EnterDueWeek();
    EXPECT_EQ(TextAt(Shown(), 8, 44, 9), "  -375.00");
    EXPECT_EQ(PairOf(Shown().At(8, 44)), 2);
    CursorCol = 73;
    keys.Type("1");
    EnterDueWeek();
    EXPECT_EQ(TextAt(Shown(), 8, 74, 7), "-375.00");
}

TEST_F(FrequencyEntryTest, DueWeekRefusesOtherKeysAndDashKeepsTheFlags) {
    WeekTable[5][2] = 1;
    ItemAmounts[5][AmountArrears] = -10;
    // The 5 is refused. In the next keys the first blank dismisses that message, x is refused as
    // well, and the second blank dismisses its message.
    keys.Type("M\r5");
    keys.Snap();
    keys.Type(" x ");
    keys.Type("-");
    EnterFrequency();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow),
              "Your entry was 5. Please enter 1,2,3, or 4. Press any key.");
    EXPECT_EQ(WeekTable[5][2], 1);
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -10.0f);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

struct MonthFlagsCase {
    const char* letter;
    const char* month;
    std::vector<int> months;
};

TEST_F(FrequencyEntryTest, DueMonthSetsTheMonthsOfThePeriodAndClearsEarlierOnes) {
    // Months past 12 wrap round: for Q in 11, adding 3, 6 and 9 gives 14, 17 and 20, which become
    // 2, 5 and 8. For S in 9, 15 is too high, so 6 is subtracted to give 3. The answers 1.5 and
    // 2.5 both give month 2, because a half goes to the even number.
    const MonthFlagsCase kCases[] = {
        {"Q", "11", {2, 5, 8, 11}}, {"S", "9", {3, 9}}, {"A", "12", {12}},
        {"q", "1", {1, 4, 7, 10}},  {"s", "3", {3, 9}}, {"A", "1.5", {2}},
        {"A", "2.5", {2}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.letter) + " " + c.month);
        CursorCol = 41;
        // Month 6 is in none of the expected lists, so a flag that survived would fail the
        // comparison.
        DueMonths[5][6] = 1;  // an earlier answer
        keys.Type(std::string(c.letter) + "\r" + c.month + "\r");
        EnterFrequency();
        EXPECT_EQ(MonthsSet(5), c.months);
        EXPECT_EQ(CursorCol, 43);
    }
}

TEST_F(FrequencyEntryTest, DueMonthRefusesAnswersOutsideTheYear) {
    // 12.5 and 0.6 would round to valid months, but the range is tested before rounding, so they
    // are refused. Text without a number counts as 0.
    for (const char* wrong : {"13", "12.5", "0.6", "abc"}) {
        SCOPED_TRACE(wrong);
        CursorCol = 43;
        ItemFreq[5] = "A";
        Entry = "A";
        keys.Type(std::string(wrong) + "\r");
        keys.Snap();
        // The blank dismisses the message; the 7 answers the repeated question.
        keys.Type(" 7\r");
        EnterDueMonth();
        EXPECT_EQ(keys.Snapshot(keys.SnapshotCount() - 1).RowTrimmed(PromptRow),
                  "Your entry=" + std::string(wrong) + ". Please enter 1 - 12 after pressing key.");
        EXPECT_EQ(MonthsSet(5), std::vector<int>{7});
        EXPECT_EQ(Entry, "A");
    }
}

TEST_F(FrequencyEntryTest, DueMonthShowsTheArrearsThroughTheMaskOfTheHalf) {
    ItemFreq[5] = "Q";
    ItemAmounts[5][AmountPayment] = 300;
    // The weekly amount is set by hand because EnterDueMonth is called without EnterFrequency,
    // which would have computed it. The expected -100 is four times this 25.
    ItemAmounts[5][AmountWeekly] = 25;
    WeekOfMonth = 1;
    CursorCol = 43;
    keys.Type("7\r");
    EnterDueMonth();
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -100.0f);
    EXPECT_EQ(TextAt(Shown(), 8, 44, 9), "  -100.00");
    // Column 73 belongs to the right half, whose arrears mask is seven characters wide instead of
    // nine.
    CursorCol = 73;
    keys.Type("7\r");
    EnterDueMonth();
    EXPECT_EQ(TextAt(Shown(), 8, 74, 7), "-100.00");
}

TEST_F(FrequencyEntryTest, DoneAtTheDueMonthKeepsTheFrequencyInEntry) {
    // With MISC in the last slot D is accepted at once; a refusal would wait for one more key.
    ItemCount = 6;
    ItemCode[6] = "MISC";
    keys.Type("Q\rD\r");
    EnterFrequency();
    EXPECT_EQ(ItemFreq[5], "Q");
    // 500 over twelve weeks is 41.666..., and the cents are cut off, not rounded up to 41.67.
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountWeekly], 41.66f);
    // The D leaves AskDueMonth as its return value, since Entry is put back to the letter before
    // it returns.
    EXPECT_EQ(Entry, "Q");
    EXPECT_EQ(MonthsSet(5), std::vector<int>{});
}

TEST_F(FrequencyEntryTest, PaymentsInArrearsAddWholePayments) {
    // Each payment behind lowers the arrears by the full 500: -40 - 2 * 500 = -1040. A negative
    // count raises them, -40 + 500 = 460, and text without a number counts as none.
    struct {
        const char* typed;
        float arrears;
    } const kCases[] = {{"0", -40.0f}, {"abc", -40.0f}, {"2", -1040.0f}, {"-1", 460.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        CursorCol = 43;
        // The answer is added to what is already there, so each case needs the same start.
        ItemAmounts[5][AmountArrears] = -40;
        keys.Snap();
        keys.Type(std::string(c.typed) + "\r");
        EnterPaymentsInArrears();
        EXPECT_EQ(keys.Snapshot(keys.SnapshotCount() - 1).RowTrimmed(PromptRow),
                  "Enter No. of payments in arrears?");
        EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], c.arrears);
        // Outside a correction the marker in front of the arrears is blanked when the question is
        // done.
        EXPECT_EQ(TextAt(Shown(), 8, 43, 1), " ");
    }
}

TEST_F(FrequencyEntryTest, CorrectedFrequencyGoesOnThroughTheArrears) {
    CorrectingField = 1;
    WeekOfMonth = 1;
    keys.Type("M\r1");
    keys.Snap();
    keys.Type("1\r");
    EnterFrequency();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(PromptRow), "Enter No. of payments in arrears?");
    // Due in week 1 and now in week 1, the item is three weekly amounts of 125 behind, and the one
    // payment typed adds another 500.
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -375.0f - 500.0f);
    EXPECT_EQ(CorrectingField, 0);
}

TEST_F(FrequencyEntryTest, CorrectionFromMonthlyToWeeklyKeepsTheWeekFlagsAndArrears) {
    CorrectingField = 1;
    ItemFreq[5] = "M";
    WeekTable[5][3] = 1;
    ItemAmounts[5][AmountArrears] = -250;
    keys.Type("W\r");
    EnterFrequency();
    EXPECT_EQ(WeekTable[5][3], 1);
    EXPECT_FLOAT_EQ(ItemAmounts[5][AmountArrears], -250.0f);
    EXPECT_EQ(CorrectingField, 0);
    // A correction ends by clearing CorrectingField; the signal for "no due date" is raised only
    // when the letter was not a correction.
    EXPECT_EQ(StepSignal, 0);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
