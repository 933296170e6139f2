// Key and answer input shared by every question: single keys, short codes, yes/no,
// the number check and the D/E/Z/H command answers. They work on KeyIn and Entry.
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
// Acts on D, E, Z and H in Entry (see the budget questions).
void HandleEntryCommand();
// Blanks rows 13 to 19 in pair 2; the cursor ends at row 20, column 1.
void ClearLowerRows();

}  // namespace purs
