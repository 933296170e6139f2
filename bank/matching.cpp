#include "bank/matching.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace purs::bank {
namespace {

int DayNumber(const Date& date) {
    using namespace std::chrono;
    const year_month_day calendar{year{date.year}, month{static_cast<unsigned>(date.month)},
                                  day{static_cast<unsigned>(date.day)}};
    return static_cast<int>(sys_days{calendar}.time_since_epoch().count());
}

// The check number as it is compared: without blanks and leading zeros ("0001234" is the
// 1234 the user typed); empty when there is none.
std::string_view CheckKey(std::string_view number) {
    const size_t first = number.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    number = number.substr(first, number.find_last_not_of(' ') - first + 1);
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    return number;
}

// How likely a pair is, smaller likelier: a check of the same number, then the nearest
// date, then the bank's date after the entry's rather than before (the bank posts late).
struct Likelihood {
    int not_by_check = 0;
    int days_apart = 0;
    int bank_first = 0;
    auto operator<=>(const Likelihood&) const = default;
};

// An entry that may still be some transaction, with what the matcher compares.
struct OpenEntry {
    const RegisterEntry* entry = nullptr;
    int day = 0;
    std::string_view check;
};

struct OpenTransaction {
    const Transaction* transaction = nullptr;
    size_t index = 0;  // in the statement
    int day = 0;
    bool by_check = false;        // its candidates are entries of its check number
    std::vector<size_t> choices;  // indexes of open entries, likeliest first
    size_t next = 0;              // the next choice it has not asked for
};

Likelihood LikelihoodOf(const OpenTransaction& t, const OpenEntry& e) {
    const int offset = t.day - e.day;
    return {t.by_check ? 0 : 1, std::abs(offset), offset < 0 ? 1 : 0};
}

// What tells two transactions of one likelihood apart for an entry that both may be: their
// texts, and only when those are the same too, their place in the statement, which then
// changes nothing but which of two alike gets the entry.
auto TieOf(const OpenTransaction& t) {
    const Transaction& x = *t.transaction;
    return std::tie(x.id, x.payee, x.memo, x.check_number, t.index);
}

// The candidates of each transaction, likeliest first, through the entries sorted by amount
// then date (for the window) and by amount then check number: a statement of thousands
// against a register of thousands costs a sort and a search each.
void FindCandidates(std::vector<OpenTransaction>& open, const std::vector<OpenEntry>& entries) {
    std::vector<size_t> by_date(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) by_date[i] = i;
    std::vector<size_t> by_check;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].check.empty()) by_check.push_back(i);
    auto date_key = [&](size_t i) { return std::tuple(entries[i].entry->cents, entries[i].day); };
    auto check_key = [&](size_t i) {
        return std::tuple(entries[i].entry->cents, entries[i].check);
    };
    std::sort(by_date.begin(), by_date.end(), [&](size_t a, size_t b) {
        return std::tuple(date_key(a), entries[a].entry->number, a) <
               std::tuple(date_key(b), entries[b].entry->number, b);
    });
    std::sort(by_check.begin(), by_check.end(),
              [&](size_t a, size_t b) { return check_key(a) < check_key(b); });

    for (OpenTransaction& t : open) {
        const int64_t cents = t.transaction->cents;
        const std::string_view check = CheckKey(t.transaction->check_number);
        if (!check.empty()) {
            const auto wanted = std::tuple(cents, check);
            auto from =
                std::lower_bound(by_check.begin(), by_check.end(), wanted,
                                 [&](size_t i, const auto& key) { return check_key(i) < key; });
            auto to =
                std::upper_bound(from, by_check.end(), wanted,
                                 [&](const auto& key, size_t i) { return key < check_key(i); });
            for (auto i = from; i != to; ++i)
                if (t.day - entries[*i].day >= -MatchDaysBefore) t.choices.push_back(*i);
            t.by_check = !t.choices.empty();
        }
        if (!t.by_check) {
            auto from = std::lower_bound(
                by_date.begin(), by_date.end(), std::tuple(cents, t.day - MatchDaysAfter),
                [&](size_t i, const auto& key) { return date_key(i) < key; });
            auto to =
                std::upper_bound(from, by_date.end(), std::tuple(cents, t.day + MatchDaysBefore),
                                 [&](const auto& key, size_t i) { return key < date_key(i); });
            for (auto i = from; i != to; ++i)
                if (check.empty() || entries[*i].check.empty()) t.choices.push_back(*i);
        }
        std::sort(t.choices.begin(), t.choices.end(), [&](size_t a, size_t b) {
            return std::tuple(LikelihoodOf(t, entries[a]), entries[a].entry->number, a) <
                   std::tuple(LikelihoodOf(t, entries[b]), entries[b].entry->number, b);
        });
    }
}

// Each transaction asks its candidates in turn, likeliest first; an entry keeps the likeliest
// transaction that asked and lets the one it held go on to its next. The pairs this ends in
// do not depend on the order the transactions ask in: no transaction and entry both rather
// have each other than the pairs they are in. holder[e] is the open transaction entry e is
// (or open.size() for none).
std::vector<size_t> Pair(std::vector<OpenTransaction>& open,
                         const std::vector<OpenEntry>& entries) {
    const size_t none = open.size();
    std::vector<size_t> holder(entries.size(), none);
    std::deque<size_t> asking;
    for (size_t t = 0; t < open.size(); ++t) asking.push_back(t);
    while (!asking.empty()) {
        size_t t = asking.front();
        asking.pop_front();
        while (open[t].next < open[t].choices.size()) {
            const size_t e = open[t].choices[open[t].next++];
            const size_t held = holder[e];
            if (held == none) {
                holder[e] = t;
                break;
            }
            const auto mine = std::tuple(LikelihoodOf(open[t], entries[e]), TieOf(open[t]));
            const auto theirs = std::tuple(LikelihoodOf(open[held], entries[e]), TieOf(open[held]));
            if (mine < theirs) {
                holder[e] = t;
                asking.push_back(held);
                break;
            }
        }
    }
    return holder;
}

}  // namespace

std::vector<TransactionMatch> MatchStatement(const std::vector<Transaction>& transactions,
                                             const std::vector<RegisterEntry>& entries) {
    std::vector<TransactionMatch> result(transactions.size());
    std::unordered_set<std::string_view> recorded;
    for (const RegisterEntry& entry : entries)
        for (const std::string& id : entry.bank_ids) recorded.insert(id);

    std::vector<OpenTransaction> open;
    for (size_t i = 0; i < transactions.size(); ++i) {
        const Transaction& transaction = transactions[i];
        // The id inserted here makes a second transaction of the same id in the statement
        // already recorded: recording the first records it.
        if (!transaction.id.empty() && !recorded.insert(transaction.id).second) {
            result[i].kind = MatchKind::kAlreadyRecorded;
            continue;
        }
        open.push_back({&transaction, i, DayNumber(transaction.date), false, {}, 0});
    }

    std::vector<OpenEntry> candidates;
    for (const RegisterEntry& entry : entries)
        if (!entry.cleared && entry.bank_ids.empty())
            candidates.push_back({&entry, DayNumber(entry.date), CheckKey(entry.check_number)});

    FindCandidates(open, candidates);
    const std::vector<size_t> holder = Pair(open, candidates);
    const size_t none = open.size();
    std::vector<bool> holds(open.size(), false);
    for (size_t t : holder)
        if (t != none) holds[t] = true;
    for (size_t t = 0; t < open.size(); ++t) {
        TransactionMatch& match = result[open[t].index];
        if (!holds[t]) continue;  // kUnmatched: every candidate is a likelier one's
        // What it holds, and what no other transaction holds: the entries the user could
        // still take it for without taking one from another.
        for (size_t e : open[t].choices)
            if (holder[e] == t || holder[e] == none)
                match.entries.push_back(candidates[e].entry->number);
        match.kind = match.entries.size() == 1 ? MatchKind::kMatched : MatchKind::kAmbiguous;
    }
    return result;
}

StatementBalance CompareWithStatement(const std::vector<RegisterEntry>& entries,
                                      const std::vector<TransactionMatch>& matches,
                                      int64_t opening_cents, int64_t closing_cents) {
    std::unordered_set<int> matched;
    for (const TransactionMatch& match : matches)
        if (match.kind == MatchKind::kMatched) matched.insert(match.entries.front());
    StatementBalance balance;
    balance.cleared = opening_cents;
    for (const RegisterEntry& entry : entries)
        if (entry.cleared || matched.count(entry.number) != 0) balance.cleared += entry.cents;
    balance.bank = closing_cents;
    balance.difference = closing_cents - balance.cleared;
    balance.side = balance.difference > 0   ? BalanceSide::kBankHigher
                   : balance.difference < 0 ? BalanceSide::kRegisterHigher
                                            : BalanceSide::kAgrees;
    return balance;
}

}  // namespace purs::bank
