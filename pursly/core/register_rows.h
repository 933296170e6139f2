// The Register view's rows: the register's entries, newest first, each with the one posting
// its line shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pursly/core/register.h"

namespace purs::pursly {

struct RegisterRow {
    int number = 0;
    std::string date;  // "2026-12-21"
    EntryKind kind = EntryKind::Adjustment;
    std::string description;
    // The posting shown: the one to checking when the entry has one (a deposit, a payment, a
    // statement), else the last, where a move's money went; none for an entry without postings.
    std::optional<Cents> amount;
    std::optional<Cents> balance;  // the balance that posting asserts, when it does
};

// The entries (oldest first, as read) as rows, newest first.
std::vector<RegisterRow> RegisterRowsNewestFirst(const std::vector<Entry>& entries);

}  // namespace purs::pursly
