// Small helpers shared by the sheet and the editors of an item row.
#pragma once

#include <string>
#include <string_view>

namespace purs {

// ">" in pair 1 at (row, col), optionally followed by a line end.
void PrintMarkerAt(int row, int col, bool line_end = false);
// Pair 2: `value` through `mask` at (row, col).
void PrintValueAt(int row, int col, std::string_view mask, double value);
// Pair 3: blanks PromptRow and ContinueRow and prints `question` at column 1 of PromptRow.
void AskOnPromptRow(std::string_view question);
// The first-row condition of the automatic help: CursorRow 4, no one-field correction and, when
// `left_half_only`, the marker in the left half.
bool FirstRowHelpApplies(bool left_half_only);

}  // namespace purs
