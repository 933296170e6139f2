// Reconciling checking by cleared entries: the register's entries the bank has not shown yet,
// the balance of those it has, and the statement recorded once the user has ticked what it
// shows.
#pragma once

#include <string>
#include <vector>

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"

namespace purs::pursly {

struct UnclearedEntry {
    int number = 0;
    std::string date;         // "12-21-26", the screens' format
    std::string description;  // in the household's words
    Cents amount = 0;         // what it put into checking (a payment's is negative)
    bool operator==(const UnclearedEntry&) const = default;
};

struct ClearedView {
    std::vector<UnclearedEntry> uncleared;  // newest first
    Cents cleared_balance = 0;              // checking as the cleared entries leave it
};

// The entries (oldest first, as read) that changed checking and are not cleared, the opening
// and the adjustments like any other (the bank's first statement shows the balance checking
// began with, or not yet), and the cleared balance: checking (the register's last balance, which
// the model holds) less what the uncleared ones put in. One pass: a register of decades holds few
// entries not yet cleared.
ClearedView ClearedEntries(const std::vector<Entry>& entries, Cents checking);

// The statement's balance against the cleared balance with the ticked entries in it: the
// difference is statement - cleared; refused (TooLarge) where the statement or checking with
// the difference taken would not fit the data file.
CheckingResult CompareWithCleared(Cents statement, Cents cleared);
// Records the statement: the difference goes into checking (and so into the unassigned
// money), CheckingCopy is the statement's balance, and CheckingAux what checking holds beyond
// it, the entries the bank has not shown yet.
CheckingResult RecordReconcile(Cents statement, Cents cleared);

}  // namespace purs::pursly
