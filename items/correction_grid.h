// "Any changes? (Y/N)" and the marker grid over the drawn sheet.
#pragma once

namespace purs {

// Asks once; sets AskAgain (2 while the grid ran, 0 after N).
void AskBudgetChanges();
// Moves the marker over the sheet until D or Z; R re-enters the field under it.
void CorrectionGrid();
// Re-enters the one field under the marker through its editor.
void CorrectField();

}  // namespace purs
