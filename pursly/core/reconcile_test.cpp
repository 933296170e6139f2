#include "pursly/core/reconcile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace purs::pursly {
namespace {

Entry Made(int number, const std::string& description, Cents checking, bool cleared = false) {
    Entry entry;
    entry.number = number;
    entry.date = "2026-12-2" + std::to_string(number);
    entry.description = description;
    entry.cleared = cleared;
    Posting posting;
    posting.account = CheckingAccount;
    posting.amount = checking;
    if (checking != 0 || number % 2 == 0) entry.postings.push_back(posting);
    Posting other;
    other.account = "budget:FOOD";
    other.is_virtual = true;
    other.amount = -checking;
    entry.postings.push_back(other);
    return entry;
}

// A move between checking's unassigned money (or an envelope) and a savings account, as
// pursly writes it.
Entry SavingsMove(int number, const std::string& savings, const std::string& envelope,
                  Cents checking, bool cleared = false) {
    Entry entry = Made(number, "Move", checking, cleared);
    entry.kind = EntryKind::Move;
    entry.postings.at(1).account = envelope;  // the money checking gains or loses
    entry.postings.at(1).amount = checking;
    Posting saved;
    saved.account = savings;
    saved.amount = -checking;
    entry.postings.push_back(saved);
    return entry;
}

// Listed: the entries not cleared that changed checking, newest first, in the screen's date
// and the household's words. Not listed: the cleared ones, a move between envelopes (no
// checking posting), a statement that agreed (a checking posting of nothing).
TEST(ClearedEntriesTest, TheEntriesNotYetClearedAndTheClearedBalance) {
    const std::vector<Entry> entries = {
        Made(1, "Opening balances", 100000, true),
        Made(2, "Payment FOOD shop", -4550),
        Made(3, "Move FOOD to PHONE", 0),
        Made(4, "Checking agreed with the statement", 0),
        SavingsMove(5, "assets:savings:free", UnassignedAccount, -2000, true),
        SavingsMove(6, "assets:savings:EMERG", "budget:MISC", 1500),
        Made(7, "Payment FOOD card", -8745),
    };
    const ClearedView view = ClearedEntries(entries, 100000 - 4550 - 2000 + 1500 - 8745);
    const std::vector<UnclearedEntry> expected = {
        {7, "12-27-26", "Payment FOOD card", -8745},
        {6, "12-26-26", "Move reserve EMERG to MISC", 1500},
        {2, "12-22-26", "Payment FOOD shop", -4550},
    };
    EXPECT_EQ(view.uncleared, expected);
    EXPECT_EQ(view.cleared_balance, 100000 - 2000);
    EXPECT_EQ(ClearedEntries({SavingsMove(1, "savings:free", UnassignedAccount, -10)}, 0)
                  .uncleared.at(0)
                  .description,
              "Move unassigned to free savings");
}

}  // namespace
}  // namespace purs::pursly
