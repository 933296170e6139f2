#include "income/income.h"

#include "store/budget_model.h"

namespace purs {

void ShowIncome() {}
void AskIncomeChanges() { AskAgain = 0; }

}  // namespace purs
