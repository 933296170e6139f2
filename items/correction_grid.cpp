#include "items/correction_grid.h"

#include "store/budget_model.h"

namespace purs {

void AskBudgetChanges() { AskAgain = 0; }
void CorrectionGrid() {}
void CorrectField() {}

}  // namespace purs
