#include "review/review.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using ::testing::StartsWith;
using testing_support::PairOf;
using testing_support::TextAt;

// A budget of three items whose weekly amounts add up to the given expenses, against a
// weekly income of 300.00. Item 2's payment 100 shows as 25.00 in the list.
class BudgetReviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Unused slots print as "-----", which the list checks rely on.
        ItemCode.fill(PlaceholderCode);
        SetColourPair(2);
        ClearScreen();
        MoveCursor(4, 2);
        PrintText("1 PAY     300.00");  // the income block stays where it is
    }
    // Item 1 takes whatever items 2 and 38 leave: expenses of 300 make it 250, beside 40 and 10.
    // Using slot 38 makes the total depend on the sum reaching the last item.
    void Budget(float expenses) {
        TotalIncome = 300;
        ItemCode[1] = "HOUSE";
        ItemAmounts[1][AmountWeekly] = expenses - 40 - 10;
        ItemCode[2] = "CAR";
        ItemAmounts[2][AmountPayment] = 100;
        // Differs on purpose from the 25.00 listed for this item (100 / 4). The total counts the
        // stored 40, so the listed figures add up to 285 while the total says 300.
        ItemAmounts[2][AmountWeekly] = 40;
        ItemCode[38] = "MISC";
        ItemAmounts[38][AmountWeekly] = 10;
    }
    const Screen& Shown() const { return TheScreen(); }
    testing_support::ProgramState state;
};

TEST_F(BudgetReviewTest, ListShowsEveryItemBesideTheIncomeBlock) {
    Budget(300);
    // The first space leaves the review; the difference is zero, so the second one answers the
    // free-money message.
    state.keys.Snap().Type(" ").Type(" ");
    BudgetReview();
    const Screen& review = state.keys.Snapshot(0);
    // 21 + 8 + 22 characters fill the 51 columns from 24, which puts the title at column 45.
    EXPECT_EQ(TextAt(review, 1, 24, 51), std::string(21, '~') + " BUDGET " + std::string(22, '~'));
    EXPECT_EQ(PairOf(review.At(1, 45)), 5);
    EXPECT_EQ(TextAt(review, 2, 24, 51), "#  CODE  WEEKLY  #  CODE  WEEKLY  #  CODE    WEEKLY");
    EXPECT_EQ(TextAt(review, 4, 24, 49), " 1 HOUSE 250.00 14 -----   0.00 27 -----     0.00");
    EXPECT_EQ(TextAt(review, 5, 24, 15), " 2 CAR    25.00");  // the payment as monthly
    // The third column starts at item 27, so item 38 comes twelfth and stands on row 4 + 11 = 15.
    EXPECT_EQ(TextAt(review, 15, 56, 17), "38 MISC     10.00");
    EXPECT_EQ(TextAt(review, 16, 24, 31), "13 -----   0.00 26 -----   0.00");
    // Row 16 has no third entry, as 13 + 26 = 39 is past the last item. The rule above the total
    // takes that space from column 67.
    EXPECT_EQ(TextAt(review, 16, 56, 17), "           ~~~~~~");
    EXPECT_EQ(TextAt(review, 17, 60, 13), "Total  300.00");
    EXPECT_EQ(TextAt(review, 19, 24, 51),
              std::string(21, '~') + " Summary " + std::string(21, '~'));
    EXPECT_EQ(TextAt(review, 20, 26, 43), "Total Income Minus Total Expenses =    0.00");
    // The label runs 35 columns from 26, so the figure fills columns 61 to 68.
    EXPECT_EQ(PairOf(review.At(20, 68)), 1);
    EXPECT_EQ(TextAt(review, 21, 24, 51), std::string(51, '~'));
    EXPECT_EQ(review.RowTrimmed(24), "To continue, press any key");
    EXPECT_EQ(TextAt(review, 4, 2, 16), "1 PAY     300.00");
    // The list overwrites this amount with 25 while it prints. It must be back before the total is
    // added up, or the total would come out 15 short.
    EXPECT_EQ(ItemAmounts[2][AmountWeekly], 40.0f);
    EXPECT_EQ(ItemAmounts[2][AmountSpare], 40.0f);
}

TEST_F(BudgetReviewTest, ExactBalanceShowsTheFreeMoneyMessage) {
    // A difference of exactly zero is not below zero, so it counts as free money and not as
    // overspending.
    Budget(300);
    state.keys.Type(" ").Snap().Type(" ");
    BudgetReview();
    const Screen& message = state.keys.Snapshot(0);
    EXPECT_EQ(message.RowTrimmed(23),
              "The flashing figure is your Power. According to the budget you have set up,");
    EXPECT_EQ(message.RowTrimmed(24),
              "this is the only amount of your income that is free to improve your");
    EXPECT_EQ(message.RowTrimmed(25),
              "financial status. May you use it wisely. Press any key to continue.");
    EXPECT_EQ(RevisionRequest, 0);
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(Shown().RowTrimmed(row), "");
    // The figure is printed a second time on closing, which changes it from pair 1 to pair 2.
    EXPECT_EQ(PairOf(Shown().At(20, 68)), 2);
    EXPECT_EQ(TextAt(Shown(), 20, 61, 8), "    0.00");
    EXPECT_EQ(Shown().cursor_row, 24);
    EXPECT_EQ(Shown().cursor_col, 1);
}

// The overspend is shown in whole dollars, a half going to the even neighbour.
TEST_F(BudgetReviewTest, AdviceStatesTheOverspendInWholeDollars) {
    struct Case {
        float expenses;
        const char* shown;
    };
    // 12.50 goes down to 12 and 13.50 up to 14. An overspend of 0.40 rounds to 0 but still brings
    // the advice, because the unrounded difference decides the path.
    const Case cases[] = {{312.50f, "  12.00"}, {313.50f, "  14.00"}, {300.40f, "   0.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Budget(c.expenses);
        state.keys.Type(" ").Snap().Type("N\r");
        BudgetReview();
        // The three cases share one key script, so the newest snapshot is the one for this case.
        const Screen& advice = state.keys.Snapshot(state.keys.SnapshotCount() - 1);
        EXPECT_EQ(advice.RowTrimmed(5),
                  std::string("You have budgeted $") + c.shown + " more than your income.");
    }
}

TEST_F(BudgetReviewTest, AdviceLinesStandWhereThePrintRulesPutThem) {
    Budget(312.50f);
    state.keys.Type(" ").Snap().Type("b\r");
    BudgetReview();
    const Screen& advice = state.keys.Snapshot(0);
    // Entry i is expected on row 3 + i, so the "?" at the end stands on row 20, the first answer
    // row. "payment, consider" and "off your debts" have rows of their own because those pieces
    // did not fit behind the text before them.
    const char* lines[] = {
        "Welcome to Quandry Alley",
        "~~~~~~~~~~~~~~~~~~~~~~~~",
        "You have budgeted $  12.00 more than your income.",
        "",
        "Suggestions:",
        "    * Reduce some of the 'indefinite expense' items such as clothes, recrea-",
        "      tion, miscellaneous. (menu option 2)",
        "    * Eliminate budget items. (menu-option 5)",
        "    * Adjust any estimated income-items. (menu-option 3)",
        "    * If you have a time-payment item with a small balance, but a large",
        "      payment, consider refinancing the item.",
        "    * Last resort, consider obtaining a 'consolidation' loan  to pay",
        "      off your debts, if the resulting payment is less than the total",
        "      payments now being made.",
        "    * Pay off an account using your savings, if any.",
        "",
        "Do you wish to revise your Budget or Income (B,I,(N)o)",
        "?",
    };
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        std::string row = advice.RowTrimmed(3 + i);
        // The title and its rule start at column 30, so the 29 blanks before them are cut off.
        if (i < 2) row = row.substr(29);
        EXPECT_EQ(row, lines[i]);
    }
    EXPECT_EQ(PairOf(advice.At(3, 30)), 5);
    EXPECT_EQ(advice.At(19, 28).fg, 14);
    EXPECT_EQ(advice.At(19, 28).bg, ColourPair[2].bg);
    EXPECT_EQ(advice.At(19, 38).fg, 14);
    EXPECT_EQ(PairOf(advice.At(19, 29)), 2);
    EXPECT_EQ(RevisionRequest, 1);
    // B returns before the saved screen is restored, so the advice is still on display.
    EXPECT_EQ(Shown().RowTrimmed(3).substr(29), "Welcome to Quandry Alley");  // stays
}

TEST_F(BudgetReviewTest, RefusedAnswersMoveDownARowEach) {
    MenuChoice = 3;
    Budget(312.50f);
    // "No" is refused although it begins with an accepted letter, and so is the empty answer.
    // Three refusals move the question from row 20 to row 23.
    state.keys.Type(" ").Type("x\r").Type("No\r").Type("\r").Snap().Type("I\r");
    BudgetReview();
    const Screen& asked = state.keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(20), "? x");
    EXPECT_EQ(asked.RowTrimmed(21), "? No");
    EXPECT_EQ(asked.RowTrimmed(22), "?");
    EXPECT_EQ(asked.RowTrimmed(23), "?");
    EXPECT_EQ(asked.cursor_row, 23);
    EXPECT_EQ(RevisionRequest, 2);
    EXPECT_EQ(Shown().RowTrimmed(3).substr(29), "Welcome to Quandry Alley");  // stays for I
}

TEST_F(BudgetReviewTest, AnswersAtTheBottomRowAreAskedThereWithoutScrolling) {
    Budget(312.50f);
    state.keys.Type(" ");
    // The first five refusals use rows 20 to 24; the other three are all given on row 25, which is
    // cleared before each new question. That is why row 24 still shows its q and row 25 only the
    // prompt.
    for (int i = 0; i < 8; ++i) state.keys.Type("q\r");
    state.keys.Snap().Type("n\r");
    BudgetReview();
    const Screen& asked = state.keys.Snapshot(0);
    // The title is still on row 3, so nothing has scrolled.
    EXPECT_EQ(asked.RowTrimmed(3).substr(29), "Welcome to Quandry Alley");
    EXPECT_EQ(asked.RowTrimmed(24), "? q");
    EXPECT_EQ(asked.RowTrimmed(25), "?");
    EXPECT_EQ(RevisionRequest, 0);
}

TEST_F(BudgetReviewTest, NoBringsTheReviewBackExactly) {
    Budget(313.50f);
    state.keys.Snap().Type(" ").Type("N\r");
    BudgetReview();
    const Screen& before = state.keys.Snapshot(0);
    for (int row = 1; row <= 22; ++row) {
        SCOPED_TRACE(row);
        for (int col = 1; col <= Screen::Cols; ++col) {
            // The summary figure is skipped because closing prints it again in another colour
            // pair; every other cell down to row 22 must match the snapshot.
            if (row == 20 && col >= 61 && col <= 68) continue;
            EXPECT_EQ(Shown().At(row, col), before.At(row, col)) << "column " << col;
        }
    }
    EXPECT_EQ(TextAt(Shown(), 20, 61, 8), "  -13.50");
    EXPECT_EQ(PairOf(Shown().At(20, 64)), 2);
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(Shown().RowTrimmed(row), "");
    EXPECT_EQ(RevisionRequest, 0);
    // The advice's whole-dollar figure, 13.50 rounded to the even 14, while the summary keeps the
    // cents.
    EXPECT_EQ(OverBudgetDollars, 14);
}

// Display Income and Savings goes on to the savings block after an I, so the review must be
// back on the screen for it, as after N; the request itself is still reported.
TEST_F(BudgetReviewTest, IDuringDisplayIncomeBringsTheReviewBackAsNoDoes) {
    MenuChoice = 4;
    Budget(313.50f);
    state.keys.Snap().Type(" ").Type("i\r");
    BudgetReview();
    const Screen& before = state.keys.Snapshot(0);
    for (int row = 1; row <= 19; ++row) EXPECT_EQ(Shown().RowText(row), before.RowText(row));
    EXPECT_EQ(TextAt(Shown(), 20, 26, 43), "Total Income Minus Total Expenses =  -13.50");
    EXPECT_EQ(PairOf(Shown().At(20, 64)), 2);
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(Shown().RowTrimmed(row), "");
    EXPECT_EQ(RevisionRequest, 2);
}

TEST_F(BudgetReviewTest, LargeWeeklyAmountOverflowsTheNarrowColumnOnly) {
    ItemCode[5] = "BIG";
    ItemAmounts[5][AmountWeekly] = 1234;
    ItemCode[30] = "BIG";
    ItemAmounts[30][AmountWeekly] = 1234;
    // Income stays above the 2468 of the two items, so the second space answers the free-money
    // message and no advice is drawn.
    TotalIncome = 5000;
    state.keys.Snap().Type(" ").Type(" ");
    BudgetReview();
    const Screen& review = state.keys.Snapshot(0);
    // The first two columns use a mask six characters wide, which 1234.00 exceeds, so it prints in
    // full behind a percent sign. The third column's mask is eight wide and holds it.
    EXPECT_EQ(TextAt(review, 8, 24, 17), " 5 BIG   %1234.00");
    EXPECT_EQ(TextAt(review, 7, 56, 17), "30 BIG    1234.00");
}

}  // namespace
}  // namespace purs
