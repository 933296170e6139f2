// Matching a statement of 10,000 transactions against a register of 10,000 entries not yet
// cleared (a household's decade, the worst a register can hold), beside its floor: the two
// lists' keys (amount, then date) copied out and sorted, the least an index of either costs.
// Linked into bank_benchmarks, whose main runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "bank/matching.h"

namespace {

constexpr int Size = 10000;

purs::bank::Date DateOf(int day_number) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{day_number}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// Ten years of entries, a few a day, of 40 amounts in no order (so that an amount comes back
// within a fortnight and transactions compete for entries), every twentieth a check; nine in
// ten are on the statement, posted zero to four days later, the rest of the statement new.
struct Books {
    std::vector<purs::bank::RegisterEntry> entries;
    std::vector<purs::bank::Transaction> statement;
};

Books MakeBooks() {
    using namespace std::chrono;
    const int first_day = static_cast<int>(sys_days{year{2017} / 1 / 1}.time_since_epoch().count());
    Books books;
    for (int i = 0; i < Size; ++i) {
        purs::bank::RegisterEntry entry;
        entry.number = i + 1;
        entry.date = DateOf(first_day + i * 365 / 1000);
        const uint32_t scattered = static_cast<uint32_t>(i) * 2654435761u >> 16;
        entry.cents = -static_cast<int64_t>(scattered % 40) * 125 - 350;
        if (i % 20 == 0) entry.check_number = std::to_string(1000 + i / 20);
        books.entries.push_back(entry);

        purs::bank::Transaction transaction;
        const bool recorded = i % 10 != 0;
        transaction.date = DateOf(first_day + i * 365 / 1000 + i % 5);
        transaction.cents = recorded ? entry.cents : -(i % 37) * 100 - 1;
        transaction.check_number = recorded && i % 40 == 0 ? entry.check_number : "";
        transaction.payee = "PAYEE NUMBER " + std::to_string(i % 300);
        transaction.id = "2027" + std::to_string(100000 + i);
        books.statement.push_back(transaction);
    }
    return books;
}

void BM_MatchStatement10000(benchmark::State& state) {
    const Books books = MakeBooks();
    std::vector<purs::bank::TransactionMatch> matches;
    for (auto _ : state) {
        matches = purs::bank::MatchStatement(books.statement, books.entries);
        benchmark::DoNotOptimize(matches.data());
    }
    // What the statement came to, so that a change of the matching's answers shows here too.
    for (const auto& match : matches)
        state.counters[match.kind == purs::bank::MatchKind::kMatched     ? "matched"
                       : match.kind == purs::bank::MatchKind::kAmbiguous ? "ambiguous"
                                                                         : "unmatched"] += 1;
}
BENCHMARK(BM_MatchStatement10000)->Unit(benchmark::kMillisecond);

void BM_MatchFloor_SortBoth(benchmark::State& state) {
    const Books books = MakeBooks();
    for (auto _ : state) {
        std::vector<std::tuple<int64_t, purs::bank::Date>> entries, statement;
        entries.reserve(books.entries.size());
        statement.reserve(books.statement.size());
        for (const auto& entry : books.entries) entries.emplace_back(entry.cents, entry.date);
        for (const auto& t : books.statement) statement.emplace_back(t.cents, t.date);
        std::sort(entries.begin(), entries.end());
        std::sort(statement.begin(), statement.end());
        benchmark::DoNotOptimize(entries.data());
        benchmark::DoNotOptimize(statement.data());
    }
}
BENCHMARK(BM_MatchFloor_SortBoth)->Unit(benchmark::kMillisecond);

}  // namespace
