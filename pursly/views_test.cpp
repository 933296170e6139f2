// The screens that only show: the menu with this week's bills, the envelope sheet and its
// bar chart, the register.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/envelope_sheet.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using testing_support::PairOf;
using testing_support::TextAt;

class ViewsTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {};

// The week budget with 30 more weekly items B1..B30 before MISC (slot 35).
BudgetModel LongBudget() {
    BudgetModel model = pursly_testing::WeekBudget();
    model.ItemCode[35] = "MISC";
    model.ItemFreq[35] = "W";
    model.ItemAmounts[35][1] = model.ItemAmounts[35][2] = 50;
    for (int i = 5; i <= 34; ++i) {
        model.ItemCode[i] = "B" + std::to_string(i - 4);
        model.ItemFreq[i] = "W";
        model.ItemAmounts[i][1] = model.ItemAmounts[i][2] = static_cast<float>(i);
    }
    model.ItemCount = 35;
    return model;
}

TEST_F(ViewsTest, MenuHasPursprepsLookAndThisWeeksBillsBesideIt) {
    StartOn(7);
    keys.Snap().Type("2").Snap().Type("\r");
    PurslyMenu();
    const Screen& s = keys.Snapshot(0);
    EXPECT_EQ(TextAt(s, 5, 38, 4), "MENU");
    const char* const kEntries[] = {
        "* Deposit",  "* Pay a bill or spend",     "* Move money", "* Envelopes", "* Checking",
        "* Register", "* Load `PURSPREP' Program", "* End Session"};
    for (int k = 0; k < 8; ++k)
        EXPECT_THAT(TextAt(s, 7 + k, 25, 31), ::testing::StartsWith(kEntries[k]));
    EXPECT_EQ(s.At(7, 25).bg, 4);  // the red bar on the first entry
    EXPECT_EQ(s.RowTrimmed(23),
              "Use \x18 and \x19 arrows to choose option and press ENTER.  H=Help");
    // Week 1: HOUSE (monthly, week 1), FOOD and MISC (weekly) fall due; PHONE (week 3) does not.
    EXPECT_EQ(TextAt(s, 5, 59, 13), "DUE THIS WEEK");
    EXPECT_EQ(TextAt(s, 7, 59, 14), "HOUSE   800.00");
    EXPECT_EQ(TextAt(s, 8, 59, 14), "FOOD    100.00");
    EXPECT_EQ(TextAt(s, 9, 59, 14), "MISC     50.00");
    EXPECT_EQ(TextAt(s, 10, 59, 14), std::string(14, ' '));
    EXPECT_EQ(TextAt(s, 8, 2, 10), "    500.00");
    EXPECT_EQ(TextAt(s, 13, 2, 15), "12-07-26 week 1");
    EXPECT_EQ(keys.Snapshot(1).At(8, 25).bg, 4);
    EXPECT_EQ(MenuChoice, kPayBill);
}

// A bill paid in this budget week is marked paid; one paid in the same week of another month
// or year, or in the week before, is still to pay.
TEST_F(ViewsTest, BillsPaidThisWeekAreMarkedPaid) {
    BudgetModel model = pursly_testing::WeekBudget();
    model.ItemNotes[1][1] = "2026-12-02 800.00 chk 101";  // week 1 of December: paid
    model.ItemNotes[2][1] = "2026-11-30 100.00";          // the week before
    model.ItemNotes[5][1] = "2025-12-03 50.00";           // week 1 of December, a year ago
    StartOn(7, model);
    keys.Snap().Type("\r");
    PurslyMenu();
    const Screen& s = keys.Snapshot(0);
    EXPECT_EQ(TextAt(s, 7, 59, 19), "HOUSE   800.00 paid");
    EXPECT_EQ(TextAt(s, 8, 59, 19), "FOOD    100.00     ");
    EXPECT_EQ(TextAt(s, 9, 59, 19), "MISC     50.00     ");
}

TEST_F(ViewsTest, EnvelopeSheetShowsEveryFigureOfAnItem) {
    StartOn(7);
    keys.Type("\r\r ");
    DepositIncome();
    keys.Type("2\r\r\r ");  // FOOD paid its 100.00
    PayBill();
    keys.Snap().Type("Z");
    ShowEnvelopes();
    const Screen& s = keys.Snapshot(0);
    EXPECT_THAT(s.RowText(1), HasSubstr("ENVELOPES  12-07-26"));
    EXPECT_EQ(s.RowTrimmed(2),
              " #  CODE     WEEKLY  ENVELOPE    TARGET   ARREARS NEXT DUE LAST PAID    AMOUNT");
    // Item 2: weekly, envelope, target, arrears, next due, last payment.
    EXPECT_EQ(s.RowTrimmed(5),
              "  2 FOOD     100.00      0.00      0.00      0.00 weekly   12-07-26       100.00");
    // FOOD is paid for the week: no star. MISC, due and not paid, has it.
    EXPECT_EQ(s.At(5, 10).code, ' ');
    EXPECT_EQ(s.At(8, 10).code, '*');
    EXPECT_EQ(PairOf(s.At(8, 10)), 5);
    EXPECT_EQ(TextAt(s, 6, 5, 6), "PHONE ");  // not due in week 1: no mark
    EXPECT_EQ(TextAt(s, 6, 51, 7), "12 wk 3");
    EXPECT_EQ(TextAt(s, 22, 2, 5), "TOTAL");
    const pursly::Totals totals = pursly::ComputeTotals(Session.today);
    EXPECT_EQ(TextAt(s, 22, 20, 10),
              FormatMasked("#######.##", static_cast<double>(totals.envelopes) / 100.0));
    EXPECT_EQ(s.RowTrimmed(23),
              "\x18 \x19 move the list.  B=Bar chart of the week's money  Z=Menu");
}

// Envelopes beyond checking are told below the sheet's key line, by how much; within it, the
// row stays empty.
TEST_F(ViewsTest, EnvelopeSheetSaysWhenTheEnvelopesAreBeyondChecking) {
    BudgetModel model = pursly_testing::WeekBudget();
    model.ItemAmounts[2][AmountEnvelope] = 640;
    StartOn(7, model);
    keys.Snap().Type("Z");
    ShowEnvelopes();
    const Screen& s = keys.Snapshot(0);
    EXPECT_EQ(s.RowTrimmed(24),
              "Envelopes add up to 140.00 more than checking: move that much to Unassigned.");
    EXPECT_EQ(PairOf(s.At(24, 1)), 5);
    // The menu says it under its entries.
    keys.Snap().Type("\r");
    PurslyMenu();
    const Screen& menu = keys.Snapshot(1);
    EXPECT_EQ(menu.RowTrimmed(16), " Envelopes add up to 140.00 more than checking:");
    EXPECT_EQ(menu.RowTrimmed(17), " move that much to Unassigned.");
    EXPECT_EQ(PairOf(menu.At(16, 2)), 5);

    StartOn(7);
    keys.Snap().Type("Z").Snap().Type("\r");
    ShowEnvelopes();
    PurslyMenu();
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24), "");
    EXPECT_EQ(keys.Snapshot(3).RowTrimmed(16), "");
}

TEST_F(ViewsTest, LongSheetScrollsAndTheBarChartShowsTheShares) {
    StartOn(7, LongBudget());
    keys.Snap().Type("2").Snap().Type("22222222222222222222").Snap().Type("B").Snap().Type("\r");
    ShowEnvelopes();
    EXPECT_EQ(TextAt(keys.Snapshot(0), 4, 5, 5), "HOUSE");
    EXPECT_EQ(keys.Snapshot(0).At(20, 80).code, 0x19);  // more below
    EXPECT_EQ(TextAt(keys.Snapshot(1), 4, 5, 5), "FOOD ");
    EXPECT_EQ(keys.Snapshot(1).At(4, 80).code, 0x18);  // more above
    // Scrolled as far as it goes: the last item on the last row.
    EXPECT_EQ(TextAt(keys.Snapshot(2), 20, 5, 5), "MISC ");

    const Screen& bars = keys.Snapshot(3);
    EXPECT_THAT(bars.RowText(1), HasSubstr("WHERE EACH WEEK'S MONEY GOES"));
    // HOUSE has the largest weekly amount: its bar fills the width, in lower half blocks, which
    // leave a gap to the next row's bar.
    EXPECT_EQ(TextAt(bars, 4, 5, 5), "HOUSE");
    EXPECT_EQ(TextAt(bars, 4, 27, 50), std::string(50, '\xdc'));
    EXPECT_EQ(PairOf(bars.At(4, 27)), 5);
    const std::string food = bars.RowText(5).substr(26);
    EXPECT_EQ(food.find_first_not_of('\xdc'), 25u);  // half of HOUSE's
}

TEST_F(ViewsTest, RegisterShowsTheNewestEntryFirst) {
    StartOn(7);
    keys.Type(" ");
    CheckRegister();
    keys.Type("\r\r ");
    DepositIncome();
    keys.Type("5\r2\r10\r ");  // MISC to FOOD: no checking posting, FOOD's shown
    MoveMoney();
    keys.Snap().Type("Z");
    ShowRegister();
    const Screen& s = keys.Snapshot(0);
    EXPECT_EQ(s.RowTrimmed(1), "REGISTER, NEWEST FIRST");
    EXPECT_THAT(s.RowText(4), HasSubstr("   3 2026-12-07 move       Move MISC to FOOD"));
    EXPECT_EQ(s.RowText(4).substr(55, 23), "      10.00      110.00");
    EXPECT_THAT(s.RowText(5), HasSubstr("   2 2026-12-07 deposit"));
    EXPECT_EQ(s.RowText(5).substr(55, 23), "    1200.00     1700.00");
    EXPECT_THAT(s.RowText(6), HasSubstr("   1 2026-12-07 opening"));
    EXPECT_EQ(s.RowTrimmed(7), "");
}

TEST_F(ViewsTest, EmptyRegisterSaysSo) {
    StartOn(7);
    keys.Snap().Type("\r");
    ShowRegister();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(4), "Nothing has been recorded yet.");
}

}  // namespace
}  // namespace purs
