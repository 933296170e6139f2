#include "items/row_fields.h"

#include "console/console.h"
#include "console/input_state.h"
#include "items/sheet_fields.h"
#include "store/budget_model.h"

namespace purs {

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
    return CursorRow == FirstSheetRow && CorrectingField == 0 &&
           (!left_half_only || CursorCol < HelpRightHalfCol);
}

}  // namespace purs
