#include "items/budget_sheet.h"

namespace purs {

void ShowBudgetSheet() {}

}  // namespace purs
