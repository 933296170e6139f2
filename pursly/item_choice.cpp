// Choosing an item on the envelope sheet, by the marker or by number.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "pursly/envelope_sheet.h"
#include "pursly/session.h"
#include "store/budget_model.h"

namespace purs {

namespace {

void ShowChoiceHelp(const char* what) {
    SetColourPair(4);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, 4,
            std::string("\x18 \x19 move marker. ENTER=") + what + ". N=By number. Z=Menu. H=Help");
}

// The marker's row counts from the first item shown: with index 5 and first 3 it stands two rows
// below SheetFirstRow.
void PutMarker(int index, int first) {
    PrintAt(SheetFirstRow + index - first, MarkerCol, 1, ">");
    SetColourPair(2);
}

}  // namespace

int ChooseSheetItem(const char* what, HelpEntry help) {
    // Choosing changes nothing: the sheet's rows are made once and read as the marker moves.
    const pursly::EnvelopeSheet sheet = pursly::MakeEnvelopeSheet(Session.today);
    const int count = static_cast<int>(sheet.rows.size());
    int index = 0;
    int first = 0;
    DrawEnvelopeSheet(sheet, first);
    for (;;) {
        ShowChoiceHelp(what);
        PutMarker(index, first);
        WaitKey();
        if (HelpOnKey(help)) continue;
        if (AnswerIs(KeyIn, "Zz")) {
            AbortToMenu = 1;
            return 0;
        }
        if (KeyIn == "\r" && count > 0) return sheet.rows[static_cast<size_t>(index)].slot;
        if (AnswerIs(KeyIn, "Nn")) {
            const int item = AskUntilAccepted(help, "Item number? (Z=Menu)", SlotNumberOf);
            if (item < 0) return 0;
            // The chosen item is shown marked before the questions about it.
            PrintAt(SheetFirstRow + index - first, MarkerCol, 2, " ");
            index = SheetIndexOf(sheet, item);
            first = ScrollToShow(index, first);
            DrawEnvelopeSheet(sheet, first);
            PutMarker(index, first);
            return item;
        }
        int to = index;
        if (KeyIn == "2") to = std::min(count - 1, index + 1);
        if (KeyIn == "8") to = std::max(0, index - 1);
        if (to == index) continue;
        const int new_first = ScrollToShow(to, first);
        if (new_first != first) {
            first = new_first;
            DrawEnvelopeSheet(sheet, first);
        } else {
            PrintAt(SheetFirstRow + index - first, MarkerCol, 2, " ");
        }
        index = to;
    }
}

}  // namespace purs
