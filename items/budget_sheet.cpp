#include "items/budget_sheet.h"

namespace purs {

void ShowBudgetSheet() {}
int DrawBudgetSheet() { return 0; }
void DrawItemRow(int) {}
int ItemRowOf(int i) { return i <= 19 ? i + 3 : i - 16; }

}  // namespace purs
