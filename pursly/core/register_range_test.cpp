// Figures far beyond what a single holds to the cent, as pursprep takes them from the keyboard
// (its masks allow fourteen digits): whatever the register writes about them it reads back.
#include <gtest/gtest.h>

#include <functional>

#include "pursly/core/core_test_budget.h"
#include "pursly/core/register.h"
#include "testing/test_support.h"

namespace purs::pursly {
namespace {

TEST(RegisterRangeTest, AnOpeningWithHugeFiguresReadsBackWhole) {
    testing_support::ProgramState program;
    const struct {
        const char* what;
        std::function<void()> set;
    } kCases[] = {
        {"a reserve account", [] { SavingsAmount[1] = 88888888888888.0f; }},
        {"free savings below 0", [] { TotalSavings = -88888888888888.0f; }},
        {"checking", [] { CheckingBalance = 88888888888888.0f; }},
        {"a loan's balance", [] { ItemAmounts[1][5] = 88888888888888.0f; }},
        {"the largest the arithmetic takes",
         [] {
             SavingsAmount[1] = 1e30f;
             CheckingBalance = -1e30f;
             TotalSavings = -1e30f;
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ExactLoanBalance = {};
        testing_support::MakeFixtureBudget(2, 1);
        c.set();
        const Comparison opening = CompareWithModel(RegisterRead{}, MakeBudgetDay(2026, 1, 12));
        ASSERT_TRUE(opening.entry.has_value());
        const RegisterRead back = ParseRegister(FormatEntry(*opening.entry));
        EXPECT_EQ(back.state, RegisterState::Sound) << FormatEntry(*opening.entry);
        if (back.state == RegisterState::Sound) {
            EXPECT_EQ(LastBalances(back.entries).accounts, ModelBalances().accounts);
        }
    }
}

}  // namespace
}  // namespace purs::pursly
