// The command answers of the budget questions: D (done, only with the closing item last),
// E (the correction grid), Z (the save question, then the menu) and H (the help box).
#pragma once

namespace purs {

// Acts on D, E, Z and H in Entry (the whole answer, either case). D with the closing item
// missing shows the refusal and sets MiscMissing 1; E opens the grid with its home at
// (CursorRow, CursorCol) and sets Entry back to "E" unless the grid ended in a Z; Z asks
// "Save data? (Y/N)" and sets AbortToMenu; H shows the help. Other answers: nothing.
void HandleEntryCommand();

}  // namespace purs
