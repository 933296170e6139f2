// The weekly budget list beside the income, the over-budget advice and free money.
#pragma once

namespace purs {

// Sets RevisionRequest: 0, 1 revise the budget, 2 revise the income.
void BudgetReview();

}  // namespace purs
