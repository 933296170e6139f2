// What the screens show of the envelopes and the accounts, in whole cents, read through
// the envelope logic from the data model.
#pragma once

#include <cstdint>
#include <string>

namespace purs {

struct EnvelopeFigures {
    std::int64_t weekly = 0;
    std::int64_t envelope = 0;
    std::int64_t target = 0;
    std::int64_t arrears = 0;
    std::string next_due;      // MM-DD-YY, empty when the item has none
    std::string last_date;     // the last payment's date, empty when none is noted
    std::int64_t last_amount = 0;
    bool due_this_week = false;
};

// A slot holding an item: within ItemCount and not a placeholder.
bool IsItemInUse(int item);
EnvelopeFigures FiguresOf(int item);
bool IsDueThisWeek(int item);
std::int64_t CheckingCents();
std::int64_t EnvelopesCents();
std::int64_t UnassignedCents();

}  // namespace purs
