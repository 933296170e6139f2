#pragma once

namespace purs {

// Menu action 6. Asks in pair 5 whether all values are to become 0; N returns with nothing
// changed. Y or Z empties the budget (every slot a never-entered one, ItemCount 38, amounts
// and flags 0, SetupDone 0), says so on row 10 and saves with SaveDataFile and its backup.
// Leaves pair 2 selected after a save.
void ZeroAllValues();

}  // namespace purs
