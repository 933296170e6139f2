#include "bank/matching.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>

#include <gtest/gtest.h>

#include "bank/csv_reader.h"

namespace purs::bank {
namespace {

Transaction Bank(const Date& date, int64_t cents, const std::string& id,
                 const std::string& check = "") {
    Transaction transaction;
    transaction.date = date;
    transaction.cents = cents;
    transaction.payee = "PAYEE " + id;
    transaction.check_number = check;
    transaction.id = id;
    return transaction;
}

RegisterEntry Entry(int number, const Date& date, int64_t cents, const std::string& check = "") {
    RegisterEntry entry;
    entry.number = number;
    entry.date = date;
    entry.cents = cents;
    entry.check_number = check;
    return entry;
}

Date DaysAfter(const Date& date, int days) {
    using namespace std::chrono;
    const year_month_day later{sys_days{year{date.year} / date.month / date.day} +
                               std::chrono::days{days}};
    return {static_cast<int>(later.year()), static_cast<int>(unsigned{later.month()}),
            static_cast<int>(unsigned{later.day()})};
}

const TransactionMatch kUnmatched{MatchKind::kUnmatched, {}};
const TransactionMatch kRecorded{MatchKind::kAlreadyRecorded, {}};
TransactionMatch Matched(int entry) {
    return {MatchKind::kMatched, {entry}};
}
TransactionMatch Ambiguous(std::vector<int> entries) {
    return {MatchKind::kAmbiguous, std::move(entries)};
}

// The bank may post up to a week after the entry's date and up to three days before it,
// counted in calendar days across months, years and a leap day.
TEST(Matching, TakesTheBanksDateWithinTheWindow) {
    struct Case {
        Date entry;
        Date bank;
        bool matches;
    };
    const Case cases[] = {
        {{2027, 1, 10}, {2027, 1, 10}, true},  {{2027, 1, 10}, {2027, 1, 17}, true},
        {{2027, 1, 10}, {2027, 1, 18}, false}, {{2027, 1, 10}, {2027, 1, 7}, true},
        {{2027, 1, 10}, {2027, 1, 6}, false},  {{2026, 12, 28}, {2027, 1, 4}, true},
        {{2026, 12, 28}, {2027, 1, 5}, false}, {{2028, 2, 27}, {2028, 3, 5}, true},
        {{2028, 2, 27}, {2028, 3, 6}, false},  {{2027, 3, 2}, {2027, 2, 27}, true},
        {{2027, 3, 2}, {2027, 2, 26}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(IsoDate(c.entry) + " entry, bank " + IsoDate(c.bank));
        const auto result = MatchStatement({Bank(c.bank, -4217, "T")}, {Entry(7, c.entry, -4217)});
        EXPECT_EQ(result[0], c.matches ? Matched(7) : kUnmatched);
    }
}

TEST(Matching, WantsTheSameAmountAndAnEntryNotYetCleared) {
    RegisterEntry cleared = Entry(1, {2027, 1, 5}, -1000);
    cleared.cleared = true;
    const std::vector<RegisterEntry> entries = {cleared, Entry(2, {2027, 1, 5}, -1001),
                                                Entry(3, {2027, 1, 5}, 1000)};
    const auto result = MatchStatement({Bank({2027, 1, 5}, -1000, "T")}, entries);
    EXPECT_EQ(result[0], kUnmatched);
}

TEST(Matching, ComparesCheckNumbersWhereBothHaveOne) {
    struct Case {
        const char* entry_check;
        const char* bank_check;
        int days_later;  // the bank's date after the entry's
        TransactionMatch expected;
    };
    const Case cases[] = {
        {"1234", "1234", 0, Matched(1)},   {"1234", "1235", 0, kUnmatched},
        {"", "1234", 2, Matched(1)},       {"1234", "", 2, Matched(1)},
        {"1234", "001234", 0, Matched(1)},  // the bank's leading zeros
        {"1234", "1234", 60, Matched(1)},   // a check cashed two months later
        {"1234", "1234", -3, Matched(1)},  {"1234", "1234", -4, kUnmatched},
        {"", "1234", 60, kUnmatched},      {"1234", "", 60, kUnmatched},
        {"1234", "1235", 60, kUnmatched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry_check) + " / " + c.bank_check + ", " +
                     std::to_string(c.days_later) + " days");
        const Date bank = DaysAfter({2027, 3, 1}, c.days_later);
        const auto result = MatchStatement({Bank(bank, -50000, "T", c.bank_check)},
                                           {Entry(1, {2027, 3, 1}, -50000, c.entry_check)});
        EXPECT_EQ(result[0], c.expected);
    }
}

// The check of the same number is the check, however near another entry of the amount is;
// that other entry stays for the transaction without a number.
TEST(Matching, ACheckOfTheSameNumberLeavesNoChoice) {
    const std::vector<RegisterEntry> entries = {Entry(1, {2027, 1, 20}, -8000),
                                                Entry(2, {2026, 12, 28}, -8000, "311")};
    const auto result = MatchStatement(
        {Bank({2027, 1, 20}, -8000, "A", "0311"), Bank({2027, 1, 21}, -8000, "B")}, entries);
    EXPECT_EQ(result, (std::vector{Matched(2), Matched(1)}));
}

TEST(Matching, EqualAmountsOnNeighbouringDays) {
    struct Case {
        const char* what;
        std::vector<Transaction> statement;
        std::vector<RegisterEntry> entries;
        std::vector<TransactionMatch> expected;
    };
    const Case cases[] = {
        {"one transaction, two entries: the user chooses, the nearest first",
         {Bank({2027, 1, 6}, -350, "A")},
         {Entry(1, {2027, 1, 5}, -350), Entry(2, {2027, 1, 6}, -350)},
         {Ambiguous({2, 1})}},
        {"as near either side: the entry the bank's date follows first",
         {Bank({2027, 1, 6}, -350, "A")},
         {Entry(1, {2027, 1, 7}, -350), Entry(2, {2027, 1, 5}, -350)},
         {Ambiguous({2, 1})}},
        {"two and two: each its nearest, nothing left to choose",
         {Bank({2027, 1, 7}, -350, "B"), Bank({2027, 1, 6}, -350, "A")},
         {Entry(1, {2027, 1, 5}, -350), Entry(2, {2027, 1, 6}, -350)},
         {Matched(1), Matched(2)}},
        {"two transactions, three entries: each its own and the one left",
         {Bank({2027, 1, 6}, -350, "A"), Bank({2027, 1, 7}, -350, "B")},
         {Entry(1, {2027, 1, 5}, -350), Entry(2, {2027, 1, 6}, -350), Entry(3, {2027, 1, 7}, -350)},
         {Ambiguous({2, 1}), Ambiguous({3, 1})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MatchStatement(c.statement, c.entries), c.expected);
    }
}

// The nearest wins the entry both want, and the other goes on to its next candidate.
TEST(Matching, OneEntryWantedByTwoGoesToTheNearest) {
    const std::vector<RegisterEntry> one = {Entry(1, {2027, 1, 5}, -1000)};
    EXPECT_EQ(MatchStatement({Bank({2027, 1, 8}, -1000, "A"), Bank({2027, 1, 6}, -1000, "B")}, one),
              (std::vector{kUnmatched, Matched(1)}));
    const std::vector<RegisterEntry> two = {Entry(1, {2027, 1, 5}, -1000),
                                            Entry(2, {2027, 1, 2}, -1000)};
    EXPECT_EQ(MatchStatement({Bank({2027, 1, 8}, -1000, "A"), Bank({2027, 1, 6}, -1000, "B")}, two),
              (std::vector{Matched(2), Matched(1)}));
}

// The same statement and register in every order give every transaction the same result.
TEST(Matching, TheResultDoesNotDependOnTheOrderOfEither) {
    const std::vector<Transaction> statement = {
        Bank({2027, 1, 6}, -1000, "A"), Bank({2027, 1, 8}, -1000, "B"),
        Bank({2027, 1, 7}, -1000, "C"), Bank({2027, 1, 12}, -1000, "D", "77"),
        Bank({2027, 1, 6}, -1000, "E"),
    };
    std::vector<RegisterEntry> entries = {
        Entry(1, {2027, 1, 5}, -1000),       Entry(2, {2027, 1, 6}, -1000),
        Entry(3, {2027, 1, 2}, -1000, "77"), Entry(4, {2027, 1, 9}, -1000, "78"),
        Entry(5, {2027, 1, 10}, -1000),      Entry(6, {2027, 1, 3}, -1000),
    };
    auto by_id = [](const std::vector<Transaction>& transactions,
                    const std::vector<RegisterEntry>& register_entries) {
        std::map<std::string, TransactionMatch> result;
        const auto matches = MatchStatement(transactions, register_entries);
        for (size_t i = 0; i < transactions.size(); ++i) result[transactions[i].id] = matches[i];
        return result;
    };
    const auto first = by_id(statement, entries);
    // The check takes its entry; each of the others its likeliest, with the one left over.
    EXPECT_EQ(first.at("D"), Matched(3));
    EXPECT_EQ(first.at("A"), Ambiguous({2, 6}));
    EXPECT_EQ(first.at("E"), Ambiguous({1, 6}));
    EXPECT_EQ(first.at("C"), Ambiguous({5, 6}));
    EXPECT_EQ(first.at("B"), Ambiguous({4, 6}));
    std::vector<size_t> order(statement.size());
    std::iota(order.begin(), order.end(), 0);
    int orders = 0;
    do {
        std::vector<Transaction> shuffled;
        for (size_t i : order) shuffled.push_back(statement[i]);
        std::rotate(entries.begin(), entries.begin() + 1, entries.end());
        ASSERT_EQ(by_id(shuffled, entries), first);
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 120);
}

TEST(Matching, AnIdSeenBeforeIsNeitherMatchedNorOffered) {
    RegisterEntry cleared = Entry(1, {2027, 1, 5}, -1000);
    cleared.cleared = true;
    cleared.bank_ids = {"X1"};
    RegisterEntry uncleared = Entry(2, {2027, 1, 5}, -1000);
    uncleared.bank_ids = {"X2", "X3"};
    const std::vector<RegisterEntry> entries = {cleared, uncleared, Entry(3, {2027, 1, 30}, -1000)};
    const std::vector<Transaction> statement = {
        Bank({2027, 1, 5}, -1000, "X1"),  Bank({2027, 1, 5}, -1000, "X3"),
        Bank({2027, 1, 5}, -1000, "N1"),  // entry 2 is another transaction's already
        Bank({2027, 1, 30}, -1000, "N2"), Bank({2027, 1, 30}, -1000, "N2"),
        Bank({2027, 2, 20}, -1000, ""),   Bank({2027, 2, 20}, -1000, ""),
    };
    EXPECT_EQ(MatchStatement(statement, entries),
              (std::vector{kRecorded, kRecorded, kUnmatched, Matched(3), kRecorded, kUnmatched,
                           kUnmatched}));
}

// The register after an import: each transaction's id with an entry (a matched one or the
// one recorded for it), cleared.
std::vector<RegisterEntry> Recorded(const std::vector<Transaction>& statement) {
    std::vector<RegisterEntry> entries;
    for (const Transaction& transaction : statement) {
        RegisterEntry entry = Entry(static_cast<int>(entries.size()) + 1, transaction.date,
                                    transaction.cents, transaction.check_number);
        entry.cleared = true;
        entry.bank_ids = {transaction.id};
        entries.push_back(entry);
    }
    return entries;
}

// CSV ids as the reader makes them: the same file again gives nothing new, and a statement
// that overlaps the last gives only the days after it, two equal coffees of a day included.
TEST(Matching, AStatementThatOverlapsTheLastGivesOnlyWhatIsNew) {
    const std::string head = "Date,Description,Amount\n";
    const std::string january = "2027-01-03,RENT,-900.00\n";
    const std::string fifth = "2027-01-05,COFFEE,-3.50\n2027-01-05,COFFEE,-3.50\n";
    const std::string later =
        "2027-01-06,SALARY,1500.00\n2027-01-07,COFFEE,-3.50\n2027-01-09,GROCER,-41.20\n";
    auto read = [&](const std::string& text) {
        return ReadCsv(text, GuessCsvMapping(text), "bank.csv").accounts.at(0).transactions;
    };
    const std::vector<Transaction> first = read(head + january + fifth);
    std::vector<RegisterEntry> entries = Recorded(first);
    for (const TransactionMatch& match : MatchStatement(first, entries))
        EXPECT_EQ(match, kRecorded);

    entries.push_back(Entry(10, {2027, 1, 8}, -4120));  // typed before the statement came
    const std::vector<Transaction> second = read(head + fifth + later);
    EXPECT_EQ(MatchStatement(second, entries),
              (std::vector{kRecorded, kRecorded, kUnmatched, kUnmatched, Matched(10)}));
}

// A choice is recorded as the register records it, and the others follow it: the entry the
// user took is no longer offered, and the one it leaves is.
TEST(Matching, AChoiceMadeIsTakenByMatchingAgain) {
    std::vector<RegisterEntry> entries = {
        Entry(1, {2027, 1, 5}, -350), Entry(2, {2027, 1, 6}, -350), Entry(3, {2027, 1, 7}, -350)};
    const std::vector<Transaction> statement = {Bank({2027, 1, 6}, -350, "A"),
                                                Bank({2027, 1, 7}, -350, "B")};
    ASSERT_EQ(MatchStatement(statement, entries)[0], Ambiguous({2, 1}));
    entries[0].bank_ids = {"A"};
    entries[0].cleared = true;
    EXPECT_EQ(MatchStatement(statement, entries), (std::vector{kRecorded, Ambiguous({3, 2})}));
}

TEST(Matching, TheStatementsBalanceBesideTheClearedOnes) {
    RegisterEntry cleared = Entry(1, {2027, 1, 2}, -2000);
    cleared.cleared = true;
    const std::vector<RegisterEntry> entries = {cleared, Entry(2, {2027, 1, 5}, -500),
                                                Entry(3, {2027, 1, 6}, -300),
                                                Entry(4, {2027, 1, 6}, -300)};
    // Entry 2 matched; entries 3 and 4 only candidates, so not cleared yet.
    const std::vector<TransactionMatch> matches = {Matched(2), Ambiguous({3, 4}), kRecorded,
                                                   kUnmatched};
    struct Case {
        int64_t closing;
        StatementBalance expected;
    };
    const Case cases[] = {
        {7500, {7500, 7500, 0, BalanceSide::kAgrees}},
        {7512, {7500, 7512, 12, BalanceSide::kBankHigher}},
        {7200, {7500, 7200, -300, BalanceSide::kRegisterHigher}},
        {-100, {7500, -100, -7600, BalanceSide::kRegisterHigher}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        EXPECT_EQ(CompareWithStatement(entries, matches, 10000, c.closing), c.expected);
    }
}

}  // namespace
}  // namespace purs::bank
