// pursly's year in-process: 52 weekly deposits on a budget with an item of every frequency and
// a mortgage, every bill paid in the week it falls due, and the register entry of each
// deposit and payment made as the program makes it (the text, not the disk). The whole year
// must take well under 10 ms of CPU; the case fails when it takes more, or when the year
// leaves checking unequal to the envelopes plus the unassigned money.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "pursly/core/core_test_budget.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "store/budget_model.h"
#include "testing/test_support.h"

namespace {

using namespace purs::pursly;

constexpr double kYearBudgetMs = 10.0;

// Monday 5 January 2026 and the 51 Mondays after it.
BudgetDay WeekDay(int week) {
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0, day = 5 + 7 * week;
    while (day > kMonthDays[month]) day -= kMonthDays[month++];
    return MakeBudgetDay(2026, month + 1, day);
}

// One year, with or without the register's entries; returns the register's text length and
// the checking balance so that nothing is optimised away.
size_t RunYear(bool with_register) {
    size_t journal = 0;
    int number = 1;
    for (int week = 0; week < 52; ++week) {
        const BudgetDay day = WeekDay(week);
        DepositRequest deposit;
        deposit.income[1] = 60000;
        deposit.income[2] = 4000;
        const DepositResult made = Deposit(deposit, day);
        if (with_register) journal += FormatEntry(DepositEntry(made, day, number++)).size();
        for (const int slot : BillsDueThisWeek(day)) {
            const PaymentResult paid = Pay({slot, PaymentOf(slot), "chk", true}, day);
            if (with_register)
                journal += FormatEntry(PaymentEntry(paid, "chk", day, number++)).size();
        }
    }
    return journal + static_cast<size_t>(CheckingCents());
}

void BM_PurslyYearOfWeeklyCycles(benchmark::State& state) {
    purs::testing_support::ProgramState program;
    purs::testing_support::MakeFixtureBudget(1, 1);
    const purs::BudgetModel start = purs::Model;
    const std::clock_t began = std::clock();
    for (auto _ : state) {
        purs::Model = start;
        ExactLoanBalance = {};
        benchmark::DoNotOptimize(RunYear(state.range(0) != 0));
        benchmark::ClobberMemory();
    }
    const double ms_per_year = 1000.0 * static_cast<double>(std::clock() - began) /
                               CLOCKS_PER_SEC / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_year"] = ms_per_year;
    if (EnvelopesTotal() + UnassignedMoney() != CheckingCents() || CheckingCents() == 0)
        state.SkipWithError("the year left checking unequal to the envelopes and unassigned");
    else if (ms_per_year > kYearBudgetMs)
        state.SkipWithError("a year of weekly cycles took more than 10 ms of CPU");
}
// Arg 1: with the register's entries, as the program makes them; 0: the arithmetic alone.
BENCHMARK(BM_PurslyYearOfWeeklyCycles)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
