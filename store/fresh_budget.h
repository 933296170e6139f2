// The budget the set-up program writes into a new data file.
#pragma once

namespace purs {

// Model becomes an empty, set-up budget: 38 never-entered slots (code "-----", frequency
// "0"), ItemCount 38, TimePayCount 0, the arrears table from its start-up texts,
// ReservedText "0", SetupDone 1 and the given DiskSetup; everything else zero or empty.
void PrepareFreshBudget(int disk_setup);

// The item slots as Zero all values leaves them: 38 never-entered slots, ItemCount 38,
// TimePayCount 0, and the arrears table from its start-up texts. Nothing else changes.
void MakeBlankSlots();

// The budget as Zero all values leaves it: every slot never entered, ItemCount 38, amounts,
// terms, codes, due dates and flags 0 or empty, ReservedText "0", SetupDone 0. DiskSetup,
// ReservedInt2, ReservedFlag, the arrears table, ItemMarks, ItemNotes and WeekTable columns
// 3 to 5 keep their values.
void ZeroBudgetValues();

}  // namespace purs
