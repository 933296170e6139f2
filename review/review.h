// The budget review drawn to the right of the income block: the weekly amounts of all 38
// items, their total, and total income minus total expenses; then the over-budget advice
// or the free-money message.
#pragma once

namespace purs {

// Draws the review (rows 1..21 from column 24) over what is on the screen and waits for a
// key. Over budget: the advice screen, whose B or I answer returns with RevisionRequest 1 or
// 2 and the advice left on display, while N brings the review back (so does I with MenuChoice
// 4, which still reports RevisionRequest 2). Otherwise the free-money message. Without a
// revision the review stays on display with the summary figure in pair 2, pair 3 selected
// and the cursor at (24, 1). Writes OverBudgetDollars and item 2's AmountSpare.
void BudgetReview();

// The weekly amounts of items 1..38, added in item order in single precision.
float TotalWeeklyExpenses();

}  // namespace purs
