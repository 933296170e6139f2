// Budgets for the tests of the sheet and its editors.
#pragma once

#include <string>

#include "store/budget_model.h"
#include "store/fresh_budget.h"

namespace purs::item_tests {

// As Zero all values leaves it: 38 never-entered slots, ItemCount 38, no time-payment accounts.
inline void MakeFreshBudget() {
    MakeBlankSlots();
}

// Slots 1..n hold weekly items "I<n>" paying n dollars.
inline void FillWeeklyItems(int n) {
    for (int i = 1; i <= n; ++i) {
        ItemCode[i] = "I" + std::to_string(i);
        ItemFreq[i] = "W";
        ItemAmounts[i][AmountPayment] = static_cast<float>(i);
        ItemAmounts[i][AmountWeekly] = static_cast<float>(i);
    }
}

}  // namespace purs::item_tests
