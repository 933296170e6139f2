// "Any changes? (Y/N)" and the marker grid over the drawn sheet.
#pragma once

namespace purs {

// Asks "Any changes? (Y/N)" until N (AskAgain 0) or Z (AbortToMenu set); each Y sets AskAgain to 2
// and opens the grid with the marker and its home on the code of item 1.
void AskBudgetChanges();
// Moves the marker ">" over the sheet with the keypad digits from (CursorRow, CursorCol) until D
// or Z; R re-enters the field under it. After D the marker is back at GridHomeRow/GridHomeCol
// with the status text of that field on row 23; after Z AbortToMenu is set.
void CorrectionGrid();
// Re-enters the one field under the marker through its editor (CorrectingField 1 meanwhile);
// a column without a field does nothing. Afterwards CurrentItem is as it was and ResumeItem
// holds it too.
void CorrectField();

}  // namespace purs
