#include "items/row_fields.h"

#include <cfloat>

#include "console/console.h"
#include "console/input_state.h"
#include "store/budget_model.h"

namespace purs {

bool SlotInRange(int i) {
    return i >= 1 && i <= MaxItems;
}

float ToSingle(double value) {
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    if (value != value) return 0.0f;
    return static_cast<float>(value);
}

void PrintMarkerAt(int row, int col, bool line_end) {
    MoveCursor(row, col);
    SetColourPair(1);
    if (line_end)
        PrintLine(">");
    else
        PrintText(">");
}

void PrintValueAt(int row, int col, std::string_view mask, double value) {
    SetColourPair(2);
    MoveCursor(row, col);
    PrintMasked(mask, value);
}

void AskOnPromptRow(std::string_view question) {
    SetColourPair(3);
    // A long answer typed at the previous question ran on into ContinueRow; it must not stay
    // there under the next question or message.
    ClearRow(ContinueRow);
    ClearRow(PromptRow);
    MoveCursor(PromptRow, 1);
    PrintText(question);
}

bool FirstRowHelpApplies(bool left_half_only) {
    return CursorRow == 4 && CorrectingField == 0 && (!left_half_only || CursorCol < 50);
}

}  // namespace purs
