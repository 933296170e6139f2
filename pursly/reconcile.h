// Reconciling checking with the bank's statement by its entries (the Checking action's
// screen): the entries not yet cleared, ticked as the statement shows them, against its
// closing balance.
#pragma once

#include <vector>

#include "pursly/core/envelopes.h"

namespace purs {

// Runs the reconcile screen for a statement whose closing balance is `statement`, with the
// entries of the numbers in `ticked` ticked already (an import's matches); the user ticks the
// rest, and the ticked entries become cleared when the statement is recorded. As every action:
// nothing is recorded before the last answer, and leaving sets AbortToMenu 1.
void ReconcileWithStatement(pursly::Cents statement, const std::vector<int>& ticked);

}  // namespace purs
