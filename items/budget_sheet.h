// The budget sheet: count and week questions, the drawing of both halves, the creation run.
#pragma once

namespace purs {

// Mode by MenuChoice and StepSignal on entry; leaves the drawn sheet on screen. Reads and writes
// TimePayCount, WeekOfMonth, ItemCount and the cursor values; AbortToMenu set after a Z.
void ShowBudgetSheet();
// Clears the screen and draws the title, headers and every row up to the first never-entered
// slot (pair 2). Returns that slot, or 0 when every slot up to ItemCount was drawn.
int DrawBudgetSheet();
// Draws the row of slot i (1..38) in pair 2 at its place in its half; out-of-range i is ignored.
void DrawItemRow(int i);

}  // namespace purs
