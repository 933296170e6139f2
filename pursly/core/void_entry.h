// Voiding an entry: a reversing entry, never a deletion, that puts back every figure the entry
// changed (checking, the envelopes and their arrears, savings, a loan's balance), and names the
// entry it reverses ("    ; voids: 12", register.h). Its figures only; the screen asks first.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/core/register_rows.h"

namespace purs::pursly {

struct VoidPlan {
    // Why the entry cannot be voided, one line; empty when it can.
    std::string refusal;
    // "Void the payment of 57.50 from FOOD on 12-21-26?"
    std::string question;
    // The void's own words: "Void of No. 12: payment of 57.50 from FOOD".
    std::string description;
    // What it puts back: each figure with its change and what it will hold.
    std::vector<DetailLine> puts_back;

    // The changes to the model.
    Cents checking = 0;
    std::map<int, Cents> envelopes;  // slot -> change
    std::map<int, Cents> arrears;    // slot -> change
    std::map<int, Cents> savings;    // 0 = free savings, 1..5 = reserve account -> change
    std::map<int, Cents> loans;      // slot -> the balance owed after the void
    std::map<int, Cents> deposited;  // income source -> change of what it brought this week
    int note_slot = 0;               // the item whose last-payment note goes, 0 for none
    int note_index = 0;              // which of its notes (NewestNote ..)
    std::optional<std::string> deposit_week;  // the last deposit's budget week after the void
};

// Whether entries[index] can be voided today, and what its void changes. Refused, with the
// reason: a void itself, the opening entry, an adjustment (pursprep's changes) or a statement
// taken at Checking, an entry voided already, a loan's payment or a deposit that a later entry
// of the same loan or budget week was worked out from, an entry whose item, reserve account or
// loan PURSFILE no longer has, and a void that would leave a savings account below 0 or a
// figure beyond what PURSFILE holds.
VoidPlan PlanVoid(const std::vector<Entry>& entries, size_t index);

// Makes the plan's changes to the model and gives the void of `voided`, numbered `number`, dated
// `day`: each of its postings reversed, every balance asserted as the model now holds it.
Entry ApplyVoid(const VoidPlan& plan, const Entry& voided, const BudgetDay& day, int number);

}  // namespace purs::pursly
