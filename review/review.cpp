#include "review/review.h"

#include "store/budget_model.h"

namespace purs {

void BudgetReview() { RevisionRequest = 0; }

}  // namespace purs
