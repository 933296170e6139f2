// A bank's statement matched against the register: which transaction is which entry not yet
// cleared, which are already recorded, which are new, and what the bank's closing balance
// says of the cleared ones. Plain values in and out; the caller fills the entries from the
// register and shows the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bank/statement.h"

namespace purs::bank {

// A register entry as the matcher sees it.
struct RegisterEntry {
    int number = 0;            // the entry's number in the register
    Date date;                 // the date the entry was recorded for
    int64_t cents = 0;         // what it did to checking, signed as a statement: out negative
    std::string check_number;  // empty when none
    bool cleared = false;
    std::vector<std::string> bank_ids;  // the ids of the bank's transactions recorded with it
};

// The bank's date of a transaction may be up to MatchDaysAfter days after the entry's and
// up to MatchDaysBefore days before it: the bank posts a card payment or a deposit one to
// five working days after the purchase, so a week with its weekend and a holiday; a bank's
// date before the entry's is only an entry typed for a later day than the purchase, a few
// days at most.
inline constexpr int MatchDaysAfter = 7;
inline constexpr int MatchDaysBefore = 3;

enum class MatchKind {
    kMatched,          // one entry is this transaction
    kAmbiguous,        // more than one entry may be: the user chooses
    kUnmatched,        // no entry is: a new transaction to record
    kAlreadyRecorded,  // its id is already with an entry: nothing to do, nothing to offer
};

struct TransactionMatch {
    MatchKind kind = MatchKind::kUnmatched;
    // The entries' numbers: for kMatched the one entry; for kAmbiguous the candidates, the
    // likeliest first (a check of the same number, then the nearest date, then the entry the
    // bank's date follows); empty otherwise.
    std::vector<int> entries;
    bool operator==(const TransactionMatch&) const = default;
};

// Each transaction matched against the entries, one result per transaction in its order.
//
// A transaction whose id is with any entry, cleared or not, is kAlreadyRecorded, as is the
// second of two transactions of one id in the statement: a statement imported again, or one
// that overlaps the last, offers only what is new. An entry may be a transaction when it is
// not cleared, carries no bank id (one that does is another of the bank's transactions
// already), has the same amount, and either has the check number the transaction has, or
// has a date within the window above and no other check number. A check is the same check
// at any later date (the payee may cash it weeks later; its number and amount name it) and
// as early as any transaction, and where an entry has the transaction's check number, the
// entries without it are no candidates.
// Numbers compare without their leading zeros, which banks add and nobody types.
//
// Each entry is at most one transaction. Where several transactions may be one entry, the
// likeliest pair wins and the others go on to their next candidates, so that the result is
// the same in whatever order the statement and the register list them. A transaction is
// kMatched when no other entry is left for it, kAmbiguous when some are.
//
// The user's choice for an ambiguous transaction is made by giving its id to the chosen
// entry and marking it cleared, as the register will record it, and matching again: the
// others' candidates follow.
std::vector<TransactionMatch> MatchStatement(const std::vector<Transaction>& transactions,
                                             const std::vector<RegisterEntry>& entries);

enum class BalanceSide {
    kAgrees,
    kBankHigher,      // the bank holds more than the cleared entries say (interest, a deposit)
    kRegisterHigher,  // the cleared entries say more than the bank holds (a fee, a charge)
};

// The bank's closing balance beside the cleared balance, for the reconcile.
struct StatementBalance {
    int64_t cleared = 0;     // the opening figure and every cleared or matched entry
    int64_t bank = 0;        // the statement's closing balance
    int64_t difference = 0;  // bank - cleared: what an adjustment to checking would add
    BalanceSide side = BalanceSide::kAgrees;
    bool operator==(const StatementBalance&) const = default;
};

// The cleared balance after the matches (opening_cents, the entries cleared already and the
// ones matches gives kMatched) beside closing_cents, the bank's.
StatementBalance CompareWithStatement(const std::vector<RegisterEntry>& entries,
                                      const std::vector<TransactionMatch>& matches,
                                      int64_t opening_cents, int64_t closing_cents);

}  // namespace purs::bank
