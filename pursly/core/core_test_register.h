// For pursly's tests and benchmarks: a household's register of many years, written through
// pursly's own operations on the fixture budget of core_test_budget.h: its opening entry, then
// each Monday a deposit of the estimated income and every bill paid in the week it falls due,
// with the model left as the last entry left it. About 88 kB of journal a year.
#pragma once

#include <chrono>
#include <string>

#include "pursly/core/core_test_budget.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"

namespace purs::testing_support {

// The register's text for `years` years of weeks, the last week beginning on the Monday on or
// before last_day ("2026-11-30").
inline std::string HouseholdRegister(int years, const std::chrono::year_month_day& last_day) {
    using namespace std::chrono;
    const sys_days last =
        sys_days{last_day} - (weekday{sys_days{last_day}} - Monday);  // that week's Monday
    const sys_days first = last - weeks{52 * years - 1};
    const auto budget_day = [](sys_days day) {
        const year_month_day date{day};
        return pursly::MakeBudgetDay(static_cast<int>(date.year()),
                                     static_cast<int>(static_cast<unsigned>(date.month())),
                                     static_cast<int>(static_cast<unsigned>(date.day())));
    };
    MakeFixtureBudget(1, static_cast<int>(static_cast<unsigned>(year_month_day{first}.month())));
    pursly::ExactLoanBalance = {};
    const pursly::Comparison opening = pursly::CompareWithModel({}, budget_day(first));
    pursly::ApplyComparison(opening);
    std::string text =
        std::string(pursly::CommodityDirective) + "\n\n" + pursly::FormatEntry(*opening.entry);
    int number = 2;
    for (sys_days monday = first; monday <= last; monday += weeks{1}) {
        const pursly::BudgetDay day = budget_day(monday);
        pursly::DepositRequest deposit;
        for (int s = 1; s <= MaxIncome; ++s)
            if (pursly::IncomeInUse(s))
                deposit.income[static_cast<size_t>(s)] =
                    pursly::ToCents(IncomeAmounts[static_cast<size_t>(s)][3]);
        deposit.confirm_second = true;
        text +=
            pursly::FormatEntry(pursly::DepositEntry(pursly::Deposit(deposit, day), day, number++));
        for (const int slot : pursly::BillsDueThisWeek(day)) {
            pursly::PaymentRequest payment;
            payment.slot = slot;
            payment.amount = pursly::PaymentOf(slot);
            payment.confirm_beyond = true;
            const pursly::PaymentResult paid = pursly::Pay(payment, day);
            if (paid.refusal != pursly::Refusal::None) continue;
            text += pursly::FormatEntry(pursly::PaymentEntry(paid, "", day, number++));
        }
    }
    pursly::NoteEntryInFile(number - 1);
    return text;
}

}  // namespace purs::testing_support
