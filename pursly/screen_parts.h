// What pursly's screens share beyond the console: the balance mask, the register entry an
// action is about to record, and the end of a recorded action.
#pragma once

#include <string_view>

#include "console/console.h"
#include "pursly/core/envelopes.h"

namespace purs {

inline constexpr std::string_view BalanceMask = "#######.##";

// A label at column 1 of the row and the amount through BalanceMask from value_col, pair 2.
inline void PrintFigure(int row, std::string_view label, int value_col, pursly::Cents cents) {
    PrintAt(row, 1, 2, label);
    TabTo(value_col);
    PrintMasked(BalanceMask, static_cast<double>(cents) / 100.0);
}

// The register entry of the action under way is appended and synced, then the data file
// saved as pursprep saves it ("Now Saving Data.", the backup copy), the stopping signals held
// meanwhile; a fault the user can mend is offered to try again, for either write.
void RecordPendingAction();
// RecordPendingAction, then the action's done message ("The deposit is made.", shown with
// ShowMessage) and the print offer.
void FinishRecordedAction(std::string_view done);
// Appends the entry the action prepared, if any, and syncs the register (with the offer to try
// again).
void AppendPendingEntry();
// Forgets the entry the action prepared (the action was abandoned).
void DropPendingEntry();

}  // namespace purs
