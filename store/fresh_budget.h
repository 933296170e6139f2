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

}  // namespace purs
