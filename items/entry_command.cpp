#include "items/entry_command.h"

#include <cstddef>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "items/correction_grid.h"
#include "items/help_screens.h"
#include "items/status_texts.h"
#include "store/budget_model.h"

namespace purs {

namespace {

// The last item in use is the closing item; with no item in use there is none.
bool LastItemIsClosing() {
    // Slots count from 1, so ItemCount is itself the last index and must stay below size().
    if (ItemCount < 1 || ItemCount >= static_cast<int>(ItemCode.size())) return false;
    return IsClosingCode(ItemCode[static_cast<size_t>(ItemCount)]);
}

void RefuseDoneWithoutMisc() {
    ClearRow(PromptRow);
    MoveCursor(PromptRow, 1);
    PrintText("Your last budget entry must be 'MISC'.Please add this");
    PrintText(" to your budget list.");
    MiscMissing = 1;
    MoveCursor(ContinueRow, 1);
    PrintText("To continue, press any key");
    WaitKey();
    ClearRow(ContinueRow);
}

void OpenCorrectionGrid() {
    GridHomeRow = CursorRow;
    GridHomeCol = CursorCol;
    CorrectionGrid();
    if (AbortToMenu != 0) return;
    Entry = "E";  // whichever case was typed
    if (TimePayCount < CurrentItem) {
        ClearRow(StatusRow);
        MoveCursor(StatusRow, 1);
        PrintText(StatusOtherItems);
    }
}

}  // namespace

void HandleEntryCommand() {
    MiscMissing = 0;
    if (AnswerIs(Entry, "Dd")) {
        if (!LastItemIsClosing()) RefuseDoneWithoutMisc();
    } else if (AnswerIs(Entry, "Ee")) {
        OpenCorrectionGrid();
    } else if (AnswerIs(Entry, "Zz")) {
        AskSaveAndLeave();
    } else if (AnswerIs(Entry, "Hh")) {
        ShowHelp();
    }
}

}  // namespace purs
