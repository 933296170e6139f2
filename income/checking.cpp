#include "income/checking.h"

#include "store/budget_model.h"

namespace purs {

void AskSavingsChanges() { AskAgain = 0; }

}  // namespace purs
