// What pursly keeps for the run beside the shared model: the day of the session, the
// register's next entry number and the entries the action under way will record.
#pragma once

#include <optional>
#include <vector>

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"

namespace purs {

struct PurslySession {
    pursly::BudgetDay today;
    int next_entry = 1;
    std::optional<pursly::Entry> pending;
    // Entries the same action records before pending, in their order (the move that covers
    // an overspent envelope, before the payment): all of them reach the register or none.
    std::vector<pursly::Entry> pending_before;
};
inline PurslySession Session;

// Back to the start-up state (tests call it first).
inline void ResetPurslySession() {
    Session = PurslySession{};
    pursly::ExactLoanBalance = {};
    pursly::ForeignPaymentNote = {};
}

// Whole cents as a masked figure.
inline double Dollars(pursly::Cents cents) {
    return static_cast<double>(cents) / 100.0;
}

}  // namespace purs
