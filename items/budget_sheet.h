// The budget sheet: count and week questions, the drawing of both halves, the creation run.
#pragma once

namespace purs {

// Mode by MenuChoice and StepSignal on entry; leaves the drawn sheet on screen.
void ShowBudgetSheet();

}  // namespace purs
