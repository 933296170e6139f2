// Key and answer input shared by every question: single keys, short codes, yes/no,
// the number check and the save question of the Z answer. They work on KeyIn and Entry.
#pragma once

namespace purs {

// KeyIn = the next key; nothing echoed.
void WaitKey();
// Entry = up to six echoed keys; Enter ends early.
void ReadShortEntry();
// KeyIn = the first of Y y N n Z z typed.
void WaitYesNo();
// Accepts the command letters and plain numbers; otherwise reports on row 24 and sets
// StepSignal to 1. StepSignal 1 on entry reports from column 20.
void CheckNumberEntry();
// "Save data? (Y/N)" on row 24 with rows 23 and 24 blanked first (pair 4, then 3): N sets
// AbortToMenu 1 and saves nothing; Y or Z sets it 2, shows "Now Saving Data" and saves.
void AskSaveAndLeave();
// Blanks rows 13 to 19 in pair 2; the cursor ends at row 20, column 1.
void ClearLowerRows();

}  // namespace purs
