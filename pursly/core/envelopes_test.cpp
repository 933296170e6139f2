#include "pursly/core/envelopes.h"
#include <algorithm>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "pursly/core/core_test_budget.h"
#include "testing/test_support.h"

namespace purs::pursly {
namespace {

using testing_support::MakeFixtureBudget;
using testing_support::ProgramState;

// Slots count from 1 and index the model's arrays directly. In the fixture these nine are in use
// and slot 10 is a placeholder. The order matters to the year test, which treats slots up to
// kPhone as monthly bills (apart from kFood) and the later ones as longer periods or weekly money.
constexpr int kMortg = 1, kCar = 2, kFood = 3, kPhone = 4, kInsur = 5, kTaxes = 6, kLicen = 7,
              kGifts = 8, kMisc = 9;

BudgetDay Day(int year, int month, int day) {
    return MakeBudgetDay(year, month, day);
}

// Base for tests that touch the global model. A test that needs several independent starts must
// call MakeFixtureBudget itself, because SetUp runs once per test and not once per table row.
class EnvelopesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Loan balances in cents are global as well, so they are cleared before the budget is
        // built; otherwise a balance left by an earlier loan test could carry over.
        ExactLoanBalance = {};
        MakeFixtureBudget(2, 1);
    }
    ProgramState state;
};

// A single has 24 significant bits. Below 131072.00 neighbouring values are at most 1/128 apart,
// finer than a cent, so cents survive the round trip. From 131072.00 on the step is 1/64: both
// 131072.01 and 131072.02 land on 131072.015625.
TEST(CentsTest, EveryCentBelowTheLimitSurvivesTheFileSingle) {
    // The stride of 7919 samples some 3300 values over the whole range, negative ones included.
    // The edge values that the stride may miss are listed in the second loop.
    for (Cents c = -MaxExactCents; c <= MaxExactCents; c += 7919)
        ASSERT_EQ(ToCents(ToStored(c)), c) << c;
    for (const Cents c :
         {Cents{0}, Cents{1}, Cents{-1}, MaxExactCents, -MaxExactCents, Cents{1310719}})
        EXPECT_EQ(ToCents(ToStored(c)), c) << c;
    EXPECT_TRUE(HoldsExactly(MaxExactCents));
    EXPECT_FALSE(HoldsExactly(MaxExactCents + 1));
    // Beyond the limit two cents share one single: the file cannot keep them apart.
    EXPECT_EQ(ToStored(13107201), ToStored(13107202));
}

TEST(CentsTest, FormatsAndParsesAmounts) {
    struct Case {
        Cents cents;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "0.00"}, Case{-5, "-0.05"}, Case{123456, "1234.56"}, Case{-1250, "-12.50"}})
        EXPECT_EQ(FormatCents(c.cents), c.text);
    // What is refused is refused with its reason.
    struct Parse {
        const char* text;
        std::optional<Cents> cents;
        const char* why;
    };
    const Parse kParses[] = {
        {"12.5", 1250, ""},
        {" 7 ", 700, ""},
        {".05", 5, ""},
        {"-3", -300, ""},
        {"131071.99", 13107199, ""},
        {"0", 0, ""},
        {"1.234", std::nullopt, "at most two decimals"},
        {"1,2", std::nullopt, "digits and one point only"},
        {"", std::nullopt, "an amount is needed"},
        {".", std::nullopt, "no digits"},
        {"131072", std::nullopt, "too large for the data file"},
        {"12a", std::nullopt, "digits and one point only"},
        {"1.2.3", std::nullopt, "one point only"},
        {"- 5", std::nullopt, "digits and one point only"},
        {"5-", std::nullopt, "one minus sign, in front"},
    };
    for (const Parse& p : kParses) {
        EXPECT_EQ(ParseCents(p.text), p.cents) << p.text;
        EXPECT_EQ(WhyNotCents(p.text), p.why) << p.text;
    }
    EXPECT_EQ(ToCents(0.1f), 10);
    EXPECT_EQ(ToCents(-12.505f), -1251);
}

TEST(BudgetDayTest, ReadsTheStartUpDateAndItsWeek) {
    struct Case {
        const char* text;
        std::optional<BudgetDay> day;
    };
    // The fourth number is the week of the month, (day - 1) / 7 + 1: day 21 gives 3 and day 29
    // gives 5. A day past the month's end is pulled back to its last day, so 02-31-92 becomes the
    // 29th of a leap February, while month 13 or day 0 is rejected. An empty year takes the
    // fallback, 2030 here.
    const Case kCases[] = {
        {"12-21-26", BudgetDay{2026, 12, 21, 3}},
        {"05-06-92", BudgetDay{1992, 5, 6, 1}},
        {"02-31-92", BudgetDay{1992, 2, 29, 5}},
        {"02-30-26", BudgetDay{2026, 2, 28, 4}},
        {"01-29-2027", BudgetDay{2027, 1, 29, 5}},
        {"03-08-", BudgetDay{2030, 3, 8, 2}},
        {"13-01-26", std::nullopt},
        {"12-00-26", std::nullopt},
        {"12-21-x6", std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(BudgetDayFromText(c.text, 2030), c.day) << c.text;
    EXPECT_EQ(Day(2026, 12, 21).Iso(), "2026-12-21");
    // The key ends in the week of the month, not in the day, so two dates in the same budget week
    // share one key.
    EXPECT_EQ(BudgetWeekKey(Day(2026, 12, 21)), "2026-12-3");
}

TEST_F(EnvelopesTest, WeeklySharesAndDueWeeksFollowTheCalendar) {
    struct Case {
        int slot;
        BudgetDay day;
        Cents share;
        bool due;
    };
    // Shares are rounded down and the missing cents are added once per period. For a monthly bill
    // they come in the due week, whose deposit completes the payment. A bill with a longer period
    // must be complete before its due month, so they come in the fourth week of the month before:
    // LICEN gets 47 x 20.83 + 20.99 = 1000.00. Its due-week deposit already counts towards the
    // next period.
    const Case kCases[] = {
        {kMortg, Day(2026, 1, 5), 30000, true},  // due week: 4 x 300.00 is the payment
        {kMortg, Day(2026, 1, 12), 30000, false},
        {kPhone, Day(2026, 1, 12), 1652, true},  // 65.99: 3 x 16.49 + 16.52
        {kPhone, Day(2026, 1, 19), 1649, false},
        {kPhone, Day(2026, 3, 30), 0, false},     // a fifth week funds no monthly bill
        {kLicen, Day(2026, 8, 24), 2099, false},  // the week before the due month: + 0.16
        {kLicen, Day(2026, 8, 31), 0, false},
        {kLicen, Day(2026, 9, 7), 2083, true},
        {kLicen, Day(2026, 9, 14), 2083, false},
        {kTaxes, Day(2026, 5, 25), 1057, false},  // 250.00: 23 x 10.41 + 10.57
        {kTaxes, Day(2026, 12, 7), 1041, true},
        {kInsur, Day(2026, 1, 26), 2500, false},  // 300.00 is 12 x 25.00, nothing to add
        {kInsur, Day(2026, 2, 2), 2500, true},
        {kFood, Day(2026, 3, 30), 12000, true},  // weekly bills every week, fifth ones too
        {kGifts, Day(2026, 3, 30), 1500, false},
        {10, Day(2026, 1, 5), 0, false},  // a slot not in use
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + c.day.Iso());
        EXPECT_EQ(ShareThisWeek(c.slot, c.day), c.share);
        EXPECT_EQ(DueThisWeek(c.slot, c.day), c.due);
    }
    // GIFTS is funded weekly but does not fall due, so it is missing here. The result is in slot
    // order.
    EXPECT_EQ(BillsDueThisWeek(Day(2026, 1, 5)), (std::vector<int>{kMortg, kFood, kMisc}));
}

TEST_F(EnvelopesTest, NextDueDates) {
    struct Case {
        int slot;
        BudgetDay day;
        const char* text;
    };
    // The text is month and week. A bill still counts as due during its own due week and moves on
    // the week after: MORTG shows "1 wk 1" on 5 January and "2 wk 1" on the 12th. CAR on 29
    // December has passed week 3 and wraps into January. GIFTS has no due date and gives empty
    // text.
    const Case kCases[] = {
        {kMortg, Day(2026, 1, 5), "1 wk 1"}, {kMortg, Day(2026, 1, 12), "2 wk 1"},
        {kCar, Day(2026, 12, 29), "1 wk 3"}, {kInsur, Day(2026, 2, 2), "2 wk 1"},
        {kInsur, Day(2026, 2, 9), "5 wk 1"}, {kLicen, Day(2026, 10, 5), "9 wk 1"},
        {kFood, Day(2026, 1, 5), "weekly"},  {kGifts, Day(2026, 1, 5), ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(NextDueOf(c.slot, c.day).Text(), c.text) << c.slot;
}

// A bill paid in its due week is done for the week: its next due date moves on, and it is no
// longer counted as due, while the menu's list still shows it, paid.
TEST_F(EnvelopesTest, ABillPaidThisWeekIsNoLongerDue) {
    struct Case {
        int slot;
        BudgetDay day;
        const char* paid_on;
        const char* next;
    };
    const Case kCases[] = {
        {kMortg, Day(2026, 1, 5), "2026-01-05", "2 wk 1"},
        {kInsur, Day(2026, 2, 2), "2026-02-03", "5 wk 1"},
        {kFood, Day(2026, 1, 5), "2026-01-06", "weekly"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.slot);
        const Cents due_before = ComputeTotals(c.day).due_this_week;
        ItemNotes[c.slot][NewestNote] = std::string(c.paid_on) + " 10.00";
        EXPECT_EQ(NextDueOf(c.slot, c.day).Text(), c.next);
        EXPECT_FALSE(StillDueThisWeek(c.slot, c.day));
        EXPECT_EQ(ComputeTotals(c.day).due_this_week, due_before - PaymentOf(c.slot));
        const std::vector<DueBill> listed = DueBills(c.day);
        const auto bill = std::find_if(listed.begin(), listed.end(),
                                       [&](const DueBill& d) { return d.slot == c.slot; });
        ASSERT_NE(bill, listed.end());
        EXPECT_TRUE(bill->paid);
        ItemNotes[c.slot][NewestNote] = "";
    }
}

// The worked example of the envelope documentation: the fixture in the second week of
// January, the week's deposit with the income over, short, and partly saved.
TEST_F(EnvelopesTest, DepositFundsEveryEnvelopeAndMiscTakesOverOrShort) {
    struct Case {
        Cents job, side, to_savings;
        int savings_account;
        Cents over_short, misc_after, checking_after;
        const char* sentence;
    };
    // The budget for this week is 620.26: the regular 620.23 plus the 0.03 that completes PHONE in
    // its due week. Over or short is job + side - to_savings - 62026, and MISC ends at its own
    // 25.00 plus that. In the last row 64000 - 10000 - 62026 = -8026, and 2500 - 8026 = -5526. An
    // exact match produces no sentence.
    const Case kCases[] = {
        {60000, 4000, 0, 0, 1974, 4474, 364000,
         "This week's income is 19.74 over the budget; MISC is now 44.74."},
        {60000, 0, 0, 0, -2026, 474, 360000,
         "This week's income is 20.26 short of the budget; MISC is now 4.74."},
        {62026, 0, 0, 0, 0, 2500, 362026, ""},
        {60000, 4000, 10000, 1, -8026, -5526, 354000,
         "This week's income is 80.26 short of the budget; MISC is now -55.26."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.job + c.side + c.to_savings);
        // Each row needs untouched balances and a week without a deposit; without the rebuild the
        // second row would be a second deposit in the same week.
        MakeFixtureBudget(2, 1);
        const BudgetModel before = Model;
        DepositRequest request;
        request.income[1] = c.job;
        request.income[2] = c.side;
        request.to_savings = c.to_savings;
        request.savings_account = c.savings_account;
        const DepositResult r = Deposit(request, Day(2026, 1, 12));
        ASSERT_EQ(r.refusal, Refusal::None);
        EXPECT_EQ(r.budgeted, 62026);
        EXPECT_EQ(r.over_short, c.over_short);
        EXPECT_EQ(r.misc_after, c.misc_after);
        EXPECT_EQ(r.checking_after, c.checking_after);
        EXPECT_EQ(CheckingCents(), c.checking_after);
        EXPECT_EQ(r.Sentence(), c.sentence);
        EXPECT_EQ(EnvelopeOf(kPhone), 1652);
        EXPECT_EQ(EnvelopeOf(kMortg), 30000);
        // Column 6 holds the arrears. A deposit raises envelope and target alike, so whatever the
        // fixture had behind stays behind; the difference from the budget shows up in the arrears
        // of MISC alone.
        for (int i = 1; i < kMisc; ++i)
            EXPECT_EQ(ToCents(ItemAmounts[i][6]), ToCents(before.ItemAmounts[i][6])) << i;
        EXPECT_EQ(ArrearsOf(kMisc), c.over_short);
        EXPECT_EQ(ToCents(IncomeAmounts[1][2]), c.job);
        EXPECT_EQ(ToCents(IncomeAmounts[2][2]), c.side);
        // CheckingAux is the change since CheckingCopy, which is still the fixture's 3000.00.
        EXPECT_EQ(ToCents(CheckingAux), c.checking_after - 300000);
        EXPECT_EQ(ToCents(TotalSavings), 200000 + c.to_savings);
        EXPECT_EQ(ReserveCents(1), 120000 + c.to_savings);
        EXPECT_EQ(FreeSavingsCents(), 80000);
        EXPECT_EQ(ToCents(TotalReserve), 120000 + c.to_savings);
        // What reaches checking goes wholly into envelopes, MISC taking the difference, so the
        // unassigned money does not move even when the income is short.
        EXPECT_EQ(UnassignedMoney(), 300000);
    }
}

// The 12th and the 14th both fall in week 2. The envelopes already have their shares for that
// week, so a confirmed second deposit budgets nothing and all 50.00 goes to MISC, while the
// recorded income adds up to 650.00. Without confirmation the model must stay exactly as it was.
TEST_F(EnvelopesTest, SecondDepositInOneWeekAsksAndThenGoesToMiscOnly) {
    DepositRequest request;
    request.income[1] = 60000;
    ASSERT_EQ(Deposit(request, Day(2026, 1, 12)).refusal, Refusal::None);
    const BudgetModel after_first = Model;
    request.income[1] = 5000;
    const DepositResult refused = Deposit(request, Day(2026, 1, 14));
    EXPECT_EQ(refused.refusal, Refusal::SecondDeposit);
    EXPECT_TRUE(refused.second_in_week);
    EXPECT_EQ(Model, after_first);

    request.confirm_second = true;
    const DepositResult r = Deposit(request, Day(2026, 1, 14));
    ASSERT_EQ(r.refusal, Refusal::None);
    EXPECT_EQ(r.budgeted, 0);
    EXPECT_EQ(r.over_short, 5000);
    EXPECT_EQ(EnvelopeOf(kFood), 12000);
    EXPECT_EQ(EnvelopeOf(kMisc), ToCents(after_first.ItemAmounts[kMisc][3]) + 5000);
    EXPECT_EQ(ToCents(IncomeAmounts[1][2]), 65000);
    // The next week is a new one again.
    request.confirm_second = false;
    EXPECT_EQ(Deposit(request, Day(2026, 1, 19)).refusal, Refusal::None);
}

TEST_F(EnvelopesTest, RefusedRequestsChangeNothing) {
    // The request is stored as a function and not as a result, because it must run after the loop
    // has rebuilt the budget and taken its snapshot.
    struct Case {
        const char* what;
        Refusal reason;
        std::function<Refusal()> run;
    };
    const BudgetDay day = Day(2026, 1, 12);
    auto deposit = [day](Cents job, int source, Cents to_savings, int account) {
        DepositRequest request;
        request.income[static_cast<size_t>(source)] = job;
        request.to_savings = to_savings;
        request.savings_account = account;
        return Deposit(request, day).refusal;
    };
    auto pay = [day](int slot, Cents amount, const char* note) {
        // The confirmation is set because the fixture's envelopes are empty: a valid payment would
        // otherwise exceed its envelope, and the cases are meant to test other reasons.
        return Pay({slot, amount, note, true}, day).refusal;
    };
    const Case kCases[] = {
        {"negative income", Refusal::Negative, [&] { return deposit(-1, 1, 0, 0); }},
        {"income of a source not in use", Refusal::SlotNotInUse,
         [&] { return deposit(100, 3, 0, 0); }},
        {"income beyond a single", Refusal::TooLarge, [&] { return deposit(13107200, 1, 0, 0); }},
        {"more saved than brought", Refusal::NotEnough, [&] { return deposit(100, 1, 101, 0); }},
        {"saved to a reserve not in use", Refusal::SlotNotInUse,
         [&] { return deposit(100, 1, 50, 2); }},
        {"checking beyond a single", Refusal::TooLarge,
         [&] {
             // The income by itself is within the limit. The sum is what fails: 131000.00 +
             // 1000.00 = 132000.00, above 131071.99.
             CheckingBalance = 131000.00f;
             return deposit(100000, 1, 0, 0);
         }},
        {"no budget", Refusal::NoBudget,
         [&] {
             // Slot 9 must carry its expected code for a deposit to find a budget; under another
             // name there is no envelope to take the difference.
             ItemCode[kMisc] = "EXTRA";
             return deposit(100, 1, 0, 0);
         }},
        {"pay a placeholder", Refusal::SlotNotInUse, [&] { return pay(10, 100, ""); }},
        {"pay slot 0", Refusal::SlotNotInUse, [&] { return pay(0, 100, ""); }},
        {"pay a negative amount", Refusal::Negative, [&] { return pay(kFood, -100, ""); }},
        {"pay nothing", Refusal::NothingToDo, [&] { return pay(kFood, 0, ""); }},
        {"pay beyond a single", Refusal::TooLarge, [&] { return pay(kFood, 13107200, ""); }},
        {"a note with a double quote", Refusal::BadNote,
         [&] { return pay(kFood, 100, "say \"hi\""); }},
        {"a note with a line end", Refusal::BadNote, [&] { return pay(kFood, 100, "a\nb"); }},
        {"a note too long", Refusal::BadNote,
         [&] { return pay(kFood, 100, "1234567890123456789012345"); }},
        {"beyond the envelope unasked", Refusal::BeyondEnvelope,
         [&] {
             return Pay({kFood, 100, "", false}, day).refusal;
         }},
        {"move to itself", Refusal::SameEnvelope,
         [&] { return MoveBetweenEnvelopes(kFood, kFood, 1).refusal; }},
        {"move more than held", Refusal::NotEnough,
         [&] { return MoveBetweenEnvelopes(kFood, kCar, 1).refusal; }},
        {"move more than unassigned", Refusal::NotEnough,
         [&] { return MoveBetweenEnvelopes(0, kCar, 300001).refusal; }},
        {"move from a placeholder", Refusal::SlotNotInUse,
         [&] { return MoveBetweenEnvelopes(12, kCar, 1).refusal; }},
        {"move a negative amount", Refusal::Negative,
         [&] { return MoveBetweenEnvelopes(0, kCar, -1).refusal; }},
        {"save more than unassigned", Refusal::NotEnough,
         [&] { return MoveToSavings(0, 0, 300001).refusal; }},
        {"save to a reserve not in use", Refusal::SlotNotInUse,
         [&] { return MoveToSavings(0, 3, 100).refusal; }},
        {"take more than free savings", Refusal::NotEnough,
         [&] { return MoveFromSavings(0, 0, 80001).refusal; }},
        {"take more than the reserve", Refusal::NotEnough,
         [&] { return MoveFromSavings(1, kFood, 120001).refusal; }},
        {"a statement beyond a single", Refusal::TooLarge,
         [&] { return RecordStatement(13107200).refusal; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        MakeFixtureBudget(2, 1);
        BudgetModel before = Model;
        const Refusal reason = c.run();
        EXPECT_EQ(reason, c.reason);
        // Each reason tested here must also have a message to show the user.
        EXPECT_NE(std::string(RefusalText(reason)), "");
        // What the case itself set up to provoke the refusal is part of "before".
        before.CheckingBalance = CheckingBalance;
        before.ItemCode[kMisc] = ItemCode[kMisc];
        EXPECT_EQ(Model, before);
    }
}

TEST_F(EnvelopesTest, PaymentLowersEnvelopeTargetAndChecking) {
    const BudgetDay day = Day(2026, 1, 12);
    DepositRequest request;
    request.income[1] = 62026;
    ASSERT_EQ(Deposit(request, day).refusal, Refusal::None);

    // FOOD holds 120.00 after the deposit, so paying 110.00 leaves 10.00. The target falls by the
    // same amount, which keeps the arrears at zero.
    PaymentResult r = Pay({kFood, 11000, "Corner shop", false}, day);
    ASSERT_EQ(r.refusal, Refusal::None);
    EXPECT_EQ(r.envelope_before, 12000);
    EXPECT_EQ(r.envelope_after, 1000);
    EXPECT_EQ(r.target_after, 1000);
    EXPECT_EQ(r.arrears_after, 0);
    EXPECT_EQ(r.checking_after, 362026 - 11000);
    EXPECT_FALSE(r.loan.applies);
    EXPECT_EQ(ItemNotes[kFood][1], "2026-01-12 110.00 Corner shop");

    // Beyond the envelope only when confirmed, and the arrears show it.
    EXPECT_EQ(Pay({kFood, 2500, "", false}, day).refusal, Refusal::BeyondEnvelope);
    // Paying 25.00 from 10.00 takes the envelope to -15.00. The target stops at zero and does not
    // follow, so the overspending appears as arrears of -15.00.
    r = Pay({kFood, 2500, "", true}, day);
    ASSERT_EQ(r.refusal, Refusal::None);
    EXPECT_TRUE(r.beyond_envelope);
    EXPECT_EQ(r.envelope_after, -1500);
    EXPECT_EQ(r.target_after, 0);
    EXPECT_EQ(r.arrears_after, -1500);
    // Both payments lower CheckingAux together with the balance: 3620.26 - 110.00 - 25.00 -
    // 3000.00 = 485.26.
    EXPECT_EQ(ToCents(CheckingAux), CheckingCents() - ToCents(CheckingCopy));

    // Notes keep the last three payments, newest first.
    ASSERT_EQ(Pay({kFood, 100, "two", true}, Day(2026, 1, 13)).refusal, Refusal::None);
    // This fourth payment pushes the "Corner shop" entry out of the three note lines. A payment
    // without a note is stored as date and amount alone, with no trailing blank.
    ASSERT_EQ(Pay({kFood, 200, "", true}, Day(2026, 1, 14)).refusal, Refusal::None);
    EXPECT_EQ(ItemNotes[kFood][1], "2026-01-14 2.00");
    EXPECT_EQ(ItemNotes[kFood][2], "2026-01-13 1.00 two");
    EXPECT_EQ(ItemNotes[kFood][3], "2026-01-12 25.00");
    const PaymentNote last = LastPaymentOf(kFood);
    EXPECT_TRUE(last.present);
    EXPECT_EQ(last.date, "2026-01-14");
    EXPECT_EQ(last.amount, 200);
    EXPECT_FALSE(LastPaymentOf(kCar).present);
}

// A payment covers interest first, then escrow, then principal. Interest is balance x yearly rate
// / periods per year, rounded to the nearest cent: for the mortgage 150000.00 x 6.5 % / 12 =
// 812.50, leaving 1200.00 - 812.50 - 150.00 = 237.50 of principal.
TEST_F(EnvelopesTest, LoanPaymentSplitsIntoInterestEscrowAndPrincipal) {
    struct Case {
        const char* what;
        int slot;
        const char* frequency;
        float balance;
        Cents amount;
        Cents interest, escrow, principal, balance_after, beyond;
        bool covers;
    };
    // In the third row 500.00 leaves 312.50 of interest unpaid, and that is added to the balance.
    // In the last-payment row the principal of 349.59 exceeds the 100.00 owed, so the balance
    // stops at zero and 249.59 is reported as beyond it. The weekly row divides the year by 52:
    // 1000.00 x 4.9 % / 52 = 0.94.
    const Case kCases[] = {
        {"mortgage", kMortg, "M", 150000.00f, 120000, 81250, 15000, 23750, 14976250, 0, true},
        {"covers interest, part of escrow", kMortg, "M", 150000.00f, 90000, 81250, 8750, 0,
         15000000, 0, false},
        {"not even the interest", kMortg, "M", 150000.00f, 50000, 50000, 0, 0, 15031250, 0, false},
        {"car loan", kCar, "M", 9000.00f, 35000, 3675, 0, 31325, 868675, 0, true},
        {"the last payment", kCar, "M", 100.00f, 35000, 41, 0, 34959, 0, 24959, true},
        {"weekly loan", kCar, "W", 1000.00f, 5000, 94, 0, 4906, 95094, 0, true},
        {"quarterly loan", kCar, "Q", 1000.00f, 5000, 1225, 0, 3775, 96225, 0, true},
        {"indefinite loan as monthly", kCar, "I", 1000.00f, 5000, 408, 0, 4592, 95408, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        MakeFixtureBudget(2, 1);
        // Frequency and balance are overridden after the rebuild, which would otherwise put the
        // fixture's values back.
        ItemFreq[c.slot] = c.frequency;
        ItemAmounts[c.slot][5] = c.balance;
        const LoanSplit s = SplitLoanPayment(c.slot, c.amount);
        ASSERT_TRUE(s.applies);
        EXPECT_EQ(s.interest, c.interest);
        EXPECT_EQ(s.escrow, c.escrow);
        EXPECT_EQ(s.principal, c.principal);
        EXPECT_EQ(s.balance_after, c.balance_after);
        EXPECT_EQ(s.beyond_balance, c.beyond);
        EXPECT_EQ(s.covers_interest_and_escrow, c.covers);
        // Holds in every row, including the short payments and the overpaid last one: no cent of
        // the payment is lost or counted twice.
        EXPECT_EQ(s.interest + s.escrow + s.principal, c.amount);
    }
    EXPECT_FALSE(SplitLoanPayment(kFood, 1000).applies);
}

// Twelve mortgage payments against a schedule worked out here from the rate as a decimal
// (6.5 % = 65 / 1000), half a cent rounded up.
TEST_F(EnvelopesTest, TwelveMortgagePaymentsFollowTheAmortisationSchedule) {
    // The fixture's 3000.00 cannot fund twelve payments of 1200.00, so checking is raised. The
    // copy is raised with it, so that the recorded change since the copy starts at zero.
    CheckingBalance = 100000.00f;
    CheckingCopy = CheckingBalance;
    ASSERT_EQ(MoveBetweenEnvelopes(0, kMortg, 1440000).refusal, Refusal::None);
    Cents balance = 15000000;
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        // balance x 65 / 1000 / 12 in whole cents; adding 6000, half the divisor, rounds to the
        // nearest. The first month gives 975000000 / 12000 = 81250.
        const Cents interest = (balance * 65 + 6000) / 12000;
        const Cents principal = 120000 - 15000 - interest;
        balance -= principal;
        const PaymentResult r = Pay({kMortg, 120000, "", true}, Day(2026, month, 5));
        ASSERT_EQ(r.refusal, Refusal::None);
        EXPECT_EQ(r.loan.interest, interest);
        EXPECT_EQ(r.loan.escrow, 15000);
        EXPECT_EQ(r.loan.principal, principal);
        EXPECT_EQ(r.loan.balance_after, balance);
        EXPECT_EQ(LoanBalanceOf(kMortg), balance);
        // This balance is above the range where a single keeps cents apart. LoanBalanceOf must
        // therefore return the exact cents while column 5 holds just the nearest single; taking
        // the next month's interest from column 5 could let the schedule drift.
        EXPECT_EQ(ItemAmounts[kMortg][5], ToStored(balance));
    }
    EXPECT_EQ(balance, 14706355);
}

TEST_F(EnvelopesTest, MovesBetweenEnvelopesSavingsAndTheUnassignedMoney) {
    struct Case {
        const char* what;
        std::function<MoveResult()> run;
        Cents checking, unassigned, free_savings, emerg, food, car;
    };
    // The fixture: checking 3000.00 all unassigned, envelopes 0, free savings 800.00, EMERG
    // 1200.00.
    const Case kCases[] = {
        {"unassigned to an envelope", [] { return MoveBetweenEnvelopes(0, kFood, 5000); }, 300000,
         295000, 80000, 120000, 5000, 0},
        {"envelope to envelope",
         [] {
             // Envelopes start empty, so FOOD has to be filled first or the move under test would
             // be refused. The result of this step is not checked here; a failure would show in
             // the balances below.
             MoveBetweenEnvelopes(0, kFood, 5000);
             return MoveBetweenEnvelopes(kFood, kCar, 2000);
         },
         300000, 295000, 80000, 120000, 3000, 2000},
        {"envelope back to unassigned",
         [] {
             MoveBetweenEnvelopes(0, kFood, 5000);
             return MoveBetweenEnvelopes(kFood, 0, 5000);
         },
         300000, 300000, 80000, 120000, 0, 0},
        {"unassigned to free savings", [] { return MoveToSavings(0, 0, 10000); }, 290000, 290000,
         90000, 120000, 0, 0},
        {"envelope to a reserve",
         [] {
             MoveBetweenEnvelopes(0, kFood, 5000);
             return MoveToSavings(kFood, 1, 5000);
         },
         295000, 295000, 80000, 125000, 0, 0},
        {"reserve to an envelope", [] { return MoveFromSavings(1, kCar, 20000); }, 320000, 300000,
         80000, 100000, 0, 20000},
        {"free savings to unassigned", [] { return MoveFromSavings(0, 0, 80000); }, 380000, 380000,
         0, 120000, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        MakeFixtureBudget(2, 1);
        // Clears the arrears the fixture starts with, so that afterwards they equal exactly what
        // the case moved.
        for (int i = 1; i <= MaxItems; ++i) ItemAmounts[i][6] = 0;
        const MoveResult r = c.run();
        ASSERT_EQ(r.refusal, Refusal::None);
        EXPECT_EQ(CheckingCents(), c.checking);
        EXPECT_EQ(r.checking_after, c.checking);
        EXPECT_EQ(UnassignedMoney(), c.unassigned);
        EXPECT_EQ(FreeSavingsCents(), c.free_savings);
        EXPECT_EQ(ToCents(FreeSavings), c.free_savings);
        EXPECT_EQ(ReserveCents(1), c.emerg);
        EXPECT_EQ(ToCents(TotalSavings), c.free_savings + c.emerg);
        EXPECT_EQ(r.free_savings_after, c.free_savings);
        EXPECT_EQ(EnvelopeOf(kFood), c.food);
        EXPECT_EQ(EnvelopeOf(kCar), c.car);
        // Money moved in or out of an envelope moves its arrears; targets stay.
        EXPECT_EQ(ArrearsOf(kFood), c.food);
        EXPECT_EQ(ArrearsOf(kCar), c.car);
        EXPECT_EQ(ToCents(CheckingAux), CheckingCents() - ToCents(CheckingCopy));
    }
}

TEST_F(EnvelopesTest, StatementBalanceBecomesTheCheckingBalance) {
    DepositRequest request;
    request.income[1] = 62026;
    ASSERT_EQ(Deposit(request, Day(2026, 1, 12)).refusal, Refusal::None);
    EXPECT_EQ(ToCents(CheckingAux), 62026);
    // The difference is statement minus book: 3610.00 - 3620.26 = -10.26.
    const CheckingResult seen = CompareWithStatement(361000);
    EXPECT_EQ(seen.before, 362026);
    EXPECT_EQ(seen.difference, -1026);
    EXPECT_EQ(CheckingCents(), 362026);  // only compared
    // Recording takes the difference from the unassigned money and leaves the envelopes as they
    // are. The statement also becomes the new reference copy, so the change since the copy returns
    // to zero.
    const CheckingResult r = RecordStatement(361000);
    EXPECT_EQ(r.unassigned_after, 300000 - 1026);
    EXPECT_EQ(CheckingCents(), 361000);
    EXPECT_EQ(ToCents(CheckingCopy), 361000);
    EXPECT_EQ(CheckingAux, 0.0f);
    EXPECT_EQ(UnassignedMoney(), 300000 - 1026);
    EXPECT_EQ(RecordStatement(-2500).refusal, Refusal::None);  // an overdrawn account is a fact
}

TEST_F(EnvelopesTest, TotalsOfTheEnvelopeSheet) {
    Cents pursprep_arrears = 0;
    // Taken before the deposit, because the fixture already has bills behind and the arrears total
    // includes them.
    for (int i = 1; i <= kMisc; ++i) pursprep_arrears += ToCents(ItemAmounts[i][6]);
    DepositRequest request;
    request.income[1] = 64000;
    const BudgetDay day = Day(2026, 1, 12);
    ASSERT_EQ(Deposit(request, day).refusal, Refusal::None);
    const Totals totals = ComputeTotals(day);
    // The regular weekly sum, without the 0.03 that PHONE gets in its due week. That is why it
    // differs from the 620.26 a deposit budgets on this day.
    EXPECT_EQ(totals.weekly, 62023);
    EXPECT_EQ(totals.envelopes, 64000);
    EXPECT_EQ(totals.checking, 364000);
    EXPECT_EQ(totals.unassigned, 300000);
    EXPECT_EQ(totals.due_this_week, 6599 + 12000 + 2500);  // PHONE, FOOD, MISC
    EXPECT_EQ(totals.arrears, pursprep_arrears + 1974);    // MISC is 19.74 ahead
    EXPECT_EQ(totals.targets, totals.envelopes - totals.arrears);
}

// Only envelopes beyond checking are told, by how much, on one line of the screen.
TEST(EnvelopesBeyondCheckingTest, SaysByHowMuchAndFitsTheLine) {
    EXPECT_EQ(EnvelopesBeyondCheckingText(0), "");
    EXPECT_EQ(EnvelopesBeyondCheckingText(1), "");
    EXPECT_EQ(EnvelopesBeyondCheckingText(-64000),
              "Envelopes add up to 640.00 more than checking: move that much to Unassigned.");
    EXPECT_LE(EnvelopesBeyondCheckingText(-2 * MaxExactCents).size(), 80u);
    EXPECT_TRUE(EnvelopesBeyondCheckingLines(0).empty());
    for (const std::string& line : EnvelopesBeyondCheckingLines(-2 * MaxExactCents))
        EXPECT_LE(line.size(), 50u) << line;
}

TEST_F(EnvelopesTest, WeeklySharesOfTheBarChartAddUpToAThousand) {
    const std::vector<WeeklyShare> shares = WeeklyShares();
    ASSERT_EQ(shares.size(), 9u);
    int total = 0;
    for (const WeeklyShare& s : shares) total += s.per_mille;
    // Rounding nine shares one by one does not in general give exactly 1000, yet the bars have to
    // fill the chart.
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(shares[0].slot, kMortg);
    EXPECT_EQ(shares[0].per_mille, 484);  // 300.00 of 620.23
}

// Equal weekly amounts show equal shares, however the remainders fall; every share is its exact
// figure rounded up or down, and the shares never add up to more than 1000.
TEST_F(EnvelopesTest, EqualWeeklyAmountsShowEqualShares) {
    const std::vector<std::vector<Cents>> cases = {
        {2500, 2500, 30000, 10000, 6599, 5000, 1200, 4700, 1500},  // two 25.00 envelopes
        {100, 100, 100, 0, 0, 0, 0, 0, 0},                         // thirds: 333 each
        {1, 1, 1, 1, 1, 1, 1, 100000, 3},
        {700, 700, 700, 700, 700, 700, 700, 700, 700},
    };
    for (const std::vector<Cents>& weeklies : cases) {
        SCOPED_TRACE(::testing::PrintToString(weeklies));
        Cents total = 0;
        for (int i = 1; i <= kMisc; ++i) {
            ItemAmounts[i][AmountWeekly] = ToStored(weeklies[static_cast<size_t>(i - 1)]);
            total += weeklies[static_cast<size_t>(i - 1)];
        }
        const std::vector<WeeklyShare> shares = WeeklyShares();
        int sum = 0;
        for (const WeeklyShare& a : shares) {
            sum += a.per_mille;
            const Cents exact = a.weekly * 1000;
            EXPECT_LE(Cents{a.per_mille} * total, exact + total) << a.slot;
            EXPECT_GE(Cents{a.per_mille} * total, exact - total) << a.slot;
            for (const WeeklyShare& b : shares) {
                if (a.weekly != b.weekly) continue;
                EXPECT_EQ(a.per_mille, b.per_mille) << a.slot << " " << b.slot;
            }
        }
        EXPECT_LE(sum, 1000);
        EXPECT_GE(sum, 1000 - static_cast<int>(shares.size()));
    }
}

// The rows the screens print: made once, in slot order, only items in use, each figure the
// item's own.
TEST_F(EnvelopesTest, TheScreensRowsHoldTheFiguresOfTheirItems) {
    const WeeklyChart chart = MakeWeeklyChart();
    EXPECT_EQ(chart.shares.size(), 9u);
    EXPECT_EQ(chart.largest_per_mille, 484);
    EXPECT_EQ(chart.total, 62023);
    EXPECT_EQ(chart.shares[kLicen - 1].code, "LICEN");

    const BudgetDay day = Day(2026, 1, 12);
    ASSERT_EQ(Pay({kPhone, 6599, "chk 1", true}, day).refusal, Refusal::None);
    ItemCode[kGifts] = PlaceholderCode;
    const EnvelopeSheet sheet = MakeEnvelopeSheet(day);
    ASSERT_EQ(sheet.rows.size(), 8u);
    std::vector<int> slots;
    for (const EnvelopeRow& row : sheet.rows) {
        SCOPED_TRACE(row.slot);
        slots.push_back(row.slot);
        EXPECT_EQ(row.code, ItemCode[row.slot]);
        EXPECT_EQ(row.due_this_week, StillDueThisWeek(row.slot, day));
        EXPECT_EQ(row.weekly, WeeklyOf(row.slot));
        EXPECT_EQ(row.envelope, EnvelopeOf(row.slot));
        EXPECT_EQ(row.target, TargetOf(row.slot));
        EXPECT_EQ(row.arrears, ArrearsOf(row.slot));
        EXPECT_EQ(row.next_due.Text(), NextDueOf(row.slot, day).Text());
        EXPECT_EQ(row.last_payment.present, row.slot == kPhone);
    }
    EXPECT_EQ(slots,
              (std::vector<int>{kMortg, kCar, kFood, kPhone, kInsur, kTaxes, kLicen, kMisc}));
    EXPECT_EQ(sheet.rows[kPhone - 1].last_payment.amount, 6599);
    const Totals totals = ComputeTotals(day);
    EXPECT_EQ(sheet.totals.envelopes, totals.envelopes);
    EXPECT_EQ(sheet.totals.unassigned, totals.unassigned);
    EXPECT_EQ(sheet.totals.due_this_week, totals.due_this_week);

    const std::vector<DueBill> due = DueBills(day);
    ASSERT_EQ(due.size(), 3u);  // FOOD, PHONE, MISC
    for (const DueBill& bill : due) {
        SCOPED_TRACE(bill.slot);
        EXPECT_EQ(bill.code, ItemCode[bill.slot]);
        EXPECT_EQ(bill.payment, PaymentOf(bill.slot));
        EXPECT_EQ(bill.paid, bill.slot == kPhone);
    }
    EXPECT_EQ(due[1].slot, kPhone);
}

// A year of weekly deposits on a household that starts on schedule: every bill paid when it
// falls due, from its envelope, never beyond it. The expected envelopes are counted here from
// the calendar: the weeks funded since the bill was last paid.
TEST_F(EnvelopesTest, AYearOfDepositsAndBillsKeepsEveryEnvelopeOnItsTarget) {
    using namespace std::chrono;
    const sys_days start = sys_days{2026y / January / 5};
    auto budget_day = [](sys_days d) {
        const year_month_day ymd{d};
        return MakeBudgetDay(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                             static_cast<int>(unsigned(ymd.day())));
    };
    MakeFixtureBudget(1, 1);
    // Due week of the monthly bills, indexed by slot. The zeros are index 0, which is no slot, and
    // FOOD, which due_on answers before it reads this table.
    const int due_week[] = {0, 1, 3, 0, 2};
    auto periodic_due = [](int slot, int month) {
        const int m = testing_support::kFixtureItems[slot - 1].due;
        const int period = slot == kInsur ? 3 : slot == kTaxes ? 6 : 12;
        // Adding 12 keeps the dividend from going negative when the month comes before the due
        // month; the periods 3, 6 and 12 divide 12, so the remainder does not change.
        return (month - m + 12) % period == 0;
    };
    auto funded_weekly = [](int slot) { return slot == kFood || slot == kGifts || slot == kMisc; };
    // Whether the bill falls due on day d, by the calendar alone.
    auto due_on = [&](int slot, const year_month_day& ymd) {
        const int day = static_cast<int>(unsigned(ymd.day()));
        const int month = static_cast<int>(unsigned(ymd.month()));
        if (slot == kFood || slot == kMisc) return true;
        if (slot == kGifts) return false;
        if (slot <= kPhone) return (day - 1) / 7 + 1 == due_week[slot];
        return day <= 7 && periodic_due(slot, month);
    };
    // Four funded weeks a month, as a fifth week funds no periodic bill: 4 x 3, 4 x 6 and 4 x 12
    // for the longer periods. Zeros mark index 0 and FOOD.
    const int weeks_per_period[] = {0, 4, 4, 0, 4, 12, 24, 48};
    std::array<Cents, 10> weeks{};  // weeks funded since the last payment
    for (int slot = kMortg; slot <= kLicen; ++slot) {
        if (funded_weekly(slot)) continue;
        // Walks back from the week before the start to the last due week. For PHONE, 29 December
        // is a fifth week and is skipped, the 22nd and 15th count, and the 8th is the due week,
        // giving 2. The deposits of 5 and 12 January then make 4, in time for the payment.
        for (sys_days d = start - days{7};; d -= days{7}) {
            const year_month_day ymd{d};
            const bool fifth = (unsigned(ymd.day()) - 1) / 7 == 4;
            if (due_on(slot, ymd)) {
                if (slot > kPhone) ++weeks[slot];  // paid before that week's deposit
                break;
            }
            if (!fifth) ++weeks[slot];
        }
    }
    // Start on schedule: each envelope gets what pursprep says is behind.
    for (int slot = 1; slot < kMisc; ++slot)
        if (ArrearsOf(slot) != 0) {
            // Arrears are negative when a bill is behind, so the sign is turned to get the amount
            // to move.
            ASSERT_EQ(MoveBetweenEnvelopes(0, slot, -ArrearsOf(slot)).refusal, Refusal::None)
                << slot;
        }
    std::array<Cents, 10> extra{};  // what pursprep's monthly shares put above the weekly count
    for (int slot = 1; slot < kMisc; ++slot) {
        EXPECT_EQ(ArrearsOf(slot), 0) << slot;
        extra[static_cast<size_t>(slot)] = EnvelopeOf(slot) - weeks[slot] * WeeklyOf(slot);
        if (slot <= kInsur || funded_weekly(slot)) {
            EXPECT_EQ(extra[static_cast<size_t>(slot)], 0) << slot;
        }
    }
    EXPECT_EQ(extra[kTaxes], 2);  // one month: 41.66 against 4 x 10.41
    EXPECT_EQ(extra[kLicen], 4);  // four months: 4 x 83.33 against 16 x 20.83
    const Cents unassigned = UnassignedMoney();
    Cents checking = CheckingCents();
    Cents mortgage = 15000000;
    int mortgage_payments = 0;

    for (int week = 0; week < 52; ++week) {
        const sys_days d = start + days{7 * week};
        const year_month_day ymd{d};
        const BudgetDay day = budget_day(d);
        SCOPED_TRACE(day.Iso());
        DepositRequest request;
        request.income[1] = 60000;
        request.income[2] = 4000;
        // The deposit has to come before the payments: a monthly bill gets its last share in its
        // due week, and the payments below are unconfirmed, so a missing share would make Pay
        // refuse.
        ASSERT_EQ(Deposit(request, day).refusal, Refusal::None);
        checking += 64000;
        const bool fifth = day.week == 5;
        for (int slot = 1; slot <= kMisc; ++slot) {
            const bool due = due_on(slot, ymd);
            EXPECT_EQ(DueThisWeek(slot, day), due) << slot;
            if (!funded_weekly(slot) && !fifth) ++weeks[slot];
            if (!due && !funded_weekly(slot)) continue;
            // FOOD, GIFTS and MISC spend their weekly share every week, GIFTS even though it is
            // not due. MISC keeps the surplus income on top, so the envelope check below leaves it
            // out.
            const Cents amount = funded_weekly(slot) ? WeeklyOf(slot) : PaymentOf(slot);
            const PaymentResult r = Pay({slot, amount, "", false}, day);
            ASSERT_EQ(r.refusal, Refusal::None) << slot;
            checking -= amount;
            // After payment a monthly bill starts again from nothing. A bill with a longer period
            // keeps one week, because the deposit just made already belongs to the next period.
            if (!funded_weekly(slot)) weeks[slot] = slot > kPhone ? 1 : 0;
            if (slot == kMortg) {
                const Cents interest = (mortgage * 65 + 6000) / 12000;
                mortgage -= amount - 15000 - interest;
                ++mortgage_payments;
            }
        }
        for (int slot = 1; slot < kMisc; ++slot) {
            if (funded_weekly(slot)) {
                EXPECT_EQ(EnvelopeOf(slot), 0) << slot;
                continue;
            }
            // A full period equals the payment itself and not weeks times share, as its last share
            // carried the odd cents: 24 x 10.41 is 249.84, but TAXES must hold 250.00. The
            // starting extra stays on top all year, since payments do not use it up.
            const Cents expected = weeks[slot] == weeks_per_period[slot]
                                       ? PaymentOf(slot)
                                       : weeks[slot] * WeeklyOf(slot);
            EXPECT_EQ(EnvelopeOf(slot), expected + extra[static_cast<size_t>(slot)]) << slot;
            EXPECT_EQ(ArrearsOf(slot), 0) << slot;
            EXPECT_EQ(TargetOf(slot), EnvelopeOf(slot)) << slot;
        }
        ASSERT_EQ(CheckingCents(), checking);
        // All the money in checking is either in an envelope or unassigned. The unassigned part
        // must also keep its starting value, because deposits go fully into envelopes and the
        // bills are paid from them.
        ASSERT_EQ(EnvelopesTotal() + UnassignedMoney(), checking);
        ASSERT_EQ(UnassignedMoney(), unassigned);
    }
    EXPECT_EQ(mortgage_payments, 12);
    EXPECT_EQ(LoanBalanceOf(kMortg), mortgage);
    // The same balance as in the twelve-payment schedule test, although the payments fall on other
    // days: interest is charged per payment period, not by days elapsed.
    EXPECT_EQ(mortgage, 14706355);
}

}  // namespace
}  // namespace purs::pursly
