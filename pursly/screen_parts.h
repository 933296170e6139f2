// What pursly's screens share beyond the console: the balance mask, the register entry an
// action is about to record, and the end of a recorded action.
#pragma once

#include <string_view>

namespace purs {

inline constexpr std::string_view BalanceMask = "#######.##";

// The register entry of the action under way is appended and synced, then the data file
// saved as pursprep saves it ("Now Saving Data.", the backup copy, the print offer).
void FinishRecordedAction();
// Appends the entry the action prepared, if any, and syncs the register.
void AppendPendingEntry();
// Forgets the entry the action prepared (the action was abandoned).
void DropPendingEntry();

}  // namespace purs
