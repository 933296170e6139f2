#include "items/correction_grid.h"

#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "console/status_texts.h"
#include "items/budget_sheet.h"
#include "items/entry_command.h"
#include "items/sheet_fields.h"
#include "items/status_texts.h"
#include "store/budget_model.h"
#include "term/screen.h"

namespace purs {
namespace {

// The slot shown on a sheet row in the half of the column.
int SlotAt(int row, int col) {
    return col < RightHalfCol ? LeftSlotOnRow(row) : RightSlotOnRow(row);
}

// The row's item is not a time-payment account.
bool IsOtherItemRow(int row) {
    return LeftSlotOnRow(row) > TimePayCount;
}

bool OnScreen(int row, int col) {
    return row >= 1 && row <= 25 && col >= 1 && col <= 80;
}

bool OnSheet(int row, int col) {
    return row >= FirstSheetRow && row <= LastSheetRow && col >= 1 && col <= 80;
}

void PrintMarker() {
    if (!OnScreen(CursorRow, CursorCol)) return;
    MoveCursor(CursorRow, CursorCol);
    SetColourPair(1);
    PrintLine(">");
}

void EraseMarker() {
    if (!OnScreen(CursorRow, CursorCol)) return;
    SetColourPair(2);
    MoveCursor(CursorRow, CursorCol);
    PrintLine(" ");
}

void MoveMarkerRight() {
    switch (CursorCol) {
        case CodeCol:
            CursorCol = IsOtherItemRow(CursorRow) ? PaymentCol : RateCol;
            break;
        case RateCol:
            CursorCol = EscrowCol;
            break;
        case EscrowCol:
            CursorCol = BalanceCol;
            break;
        case BalanceCol:
            CursorCol = PaymentCol;
            break;
        case PaymentCol:
            CursorCol = FrequencyCol;
            break;
        case FrequencyCol:
        case ArrearsCol:
            CursorCol = RightCodeCol;
            break;
        case RightCodeCol:
            CursorCol = RightPaymentCol;
            break;
        case RightPaymentCol:
            CursorCol = RightFrequencyCol;
            break;
        default:
            break;  // the last two fields and columns without a field stay
    }
}

void MoveMarkerLeft() {
    switch (CursorCol) {
        case RightArrearsCol:
            CursorCol = RightFrequencyCol;
            break;
        case RightFrequencyCol:
            CursorCol = RightPaymentCol;
            break;
        case RightPaymentCol:
            CursorCol = RightCodeCol;
            break;
        case RightCodeCol:
        case ArrearsCol:
            CursorCol = FrequencyCol;
            break;
        case FrequencyCol:
            CursorCol = PaymentCol;
            break;
        case PaymentCol:
            CursorCol = IsOtherItemRow(CursorRow) ? CodeCol : BalanceCol;
            break;
        case BalanceCol:
            CursorCol = EscrowCol;
            break;
        case EscrowCol:
            CursorCol = RateCol;
            break;
        case RateCol:
            CursorCol = CodeCol;
            break;
        default:
            break;  // the code and columns without a field stay
    }
}

// The rate, escrow and balance columns exist only on time-payment rows: going down from one of
// them onto another item lands on its payment. The column changes even on the last row.
void MoveMarkerDown() {
    if ((CursorCol == RateCol || CursorCol == EscrowCol || CursorCol == BalanceCol) &&
        LeftSlotOnRow(CursorRow) >= TimePayCount)
        CursorCol = PaymentCol;
    if (CursorRow < LastSheetRow) ++CursorRow;
}

void MoveMarkerUp() {
    if (CursorRow > FirstSheetRow) --CursorRow;
}

bool IsMoveKey() {
    return AnswerIs(KeyIn, "6428");
}

// A slot is on the sheet once its number stands at the start of its row: the sheet draws the
// items in use (the right half only past item 19), and a creation run each row as it reaches it.
bool SlotShown(int slot) {
    if (!IsItemSlot(slot)) return false;
    // Two digits from the number column of the half (on the right the sheet prints "###" from
    // one column before it, a run "##" from it: the same two digits).
    const int col = slot <= LeftHalfSlots ? LeftNumberCol : RightNumberCol;
    const std::string number = FormatMasked("##", slot);
    return TheScreen()
               .RowText(ItemRowOf(slot))
               .compare(static_cast<size_t>(col - 1), number.size(), number) == 0;
}

// The move tables, kept to the slots the sheet shows: a move onto a row or a half that is not
// drawn would let R edit an item the user cannot see, which the review would then count.
void MoveMarker() {
    const int row = CursorRow;
    const int col = CursorCol;
    if (KeyIn == "6") MoveMarkerRight();
    if (KeyIn == "4") MoveMarkerLeft();
    if (KeyIn == "2") MoveMarkerDown();
    if (KeyIn == "8") MoveMarkerUp();
    if (!SlotShown(SlotAt(CursorRow, CursorCol))) {
        CursorRow = row;
        CursorCol = col;
    }
}

// An editor may leave the marker below the sheet (Enter alone on the code of slot 38 moves on
// to a row that does not exist); the marker is kept on the sheet so no later R reaches past it.
void KeepMarkerOnSheet() {
    if (CursorRow < FirstSheetRow) CursorRow = FirstSheetRow;
    if (CursorRow > LastSheetRow) CursorRow = LastSheetRow;
    if (CursorCol < 1 || CursorCol > 80) CursorCol = CodeCol;
}

// D: the marker goes home and row 23 shows the instructions of the field it returns to.
void LeaveGrid() {
    EraseMarker();
    CursorRow = GridHomeRow;
    CursorCol = GridHomeCol;
    PrintMarker();
    SetColourPair(4);
    ClearRow(StatusRow);
    const int home = SlotAt(CursorRow, CursorCol);
    const std::string& status =
        home <= TimePayCount && AskAgain == 0 ? StatusTimePay : StatusOtherItems;
    if (CursorCol < RightHalfCol) {
        ClearRow(StatusRow);
        ClearRow(PromptRow);
    }
    MoveCursor(StatusRow, 1);
    PrintText(status);
}

}  // namespace

void AskBudgetChanges() {
    for (;;) {
        SetColourPair(4);
        ClearRow(StatusRow);
        SetColourPair(3);
        ClearRow(PromptRow);
        MoveCursor(PromptRow, 1);
        PrintText("Any changes? (Y/N)");
        WaitYesNo();
        Entry = KeyIn;
        HandleEntryCommand();
        if (AbortToMenu != 0) return;
        if (AnswerIs(KeyIn, "Nn")) {
            ClearRow(PromptRow);
            AskAgain = 0;
            return;
        }
        AskAgain = 2;
        CursorRow = FirstSheetRow;
        CursorCol = CodeCol;
        GridHomeRow = FirstSheetRow;
        GridHomeCol = CodeCol;
        CorrectionGrid();
        if (AbortToMenu != 0) return;
    }
}

void CorrectionGrid() {
    // E can be typed at a question asked before any sheet is drawn (the week of the month);
    // the marker then starts on the code of item 1. D still returns to the recorded home.
    if (!OnSheet(CursorRow, CursorCol)) {
        CursorRow = FirstSheetRow;
        CursorCol = CodeCol;
    }
    SetColourPair(4);
    ClearRow(StatusRow);
    for (;;) {
        SetColourPair(3);
        ClearRow(PromptRow);
        ClearRow(ContinueRow);
        MoveCursor(PromptRow, 1);
        PrintText(StatusGridCorrect);
        PrintMarker();
        WaitKey();
        if (IsMoveKey()) {
            EraseMarker();
            MoveMarker();
        } else if (AnswerIs(KeyIn, "Rr")) {
            SetColourPair(3);
            ClearRow(PromptRow);
            CorrectField();
            if (AbortToMenu != 0) return;
            KeepMarkerOnSheet();
            ClearRow(PromptRow);
        } else if (AnswerIs(KeyIn, "Dd")) {
            LeaveGrid();
            return;
        } else if (AnswerIs(KeyIn, "Zz")) {
            Entry = KeyIn;
            HandleEntryCommand();
            return;
        }
    }
}

void CorrectField() {
    SetColourPair(2);
    const SheetField* field = SheetFieldAt(CursorCol);
    if (field == nullptr) return;
    const int slot = SlotAt(CursorRow, CursorCol);
    if (!IsItemSlot(slot)) return;
    MoveCursor(CursorRow, CursorCol + 1);
    PrintLine(std::string(static_cast<size_t>(field->blanks), ' '));
    // The item, the flag and the grid's home are also kept here, not only in ResumeItem: an E
    // typed at the corrected field opens the grid again, and a correction made from there would
    // otherwise hand back its own slot as the item, and its field as the home, of whatever was
    // interrupted first. A D answer leaves the editor with the flag still raised; it must not
    // reach the next field asked. The add mode belongs to the code question of an item being
    // added, not to a code corrected from a grid opened there: the corrected code must neither
    // use it nor use it up.
    const int interrupted_item = CurrentItem;
    const int outer_flag = CorrectingField;
    const int add_mode = AddMode;
    const int home_row = GridHomeRow;
    const int home_col = GridHomeCol;
    CorrectingField = 1;
    AddMode = 0;
    ResumeItem = CurrentItem;
    CurrentItem = slot;
    field->editor();
    AddMode = add_mode;
    CurrentItem = interrupted_item;
    ResumeItem = interrupted_item;
    CorrectingField = outer_flag;
    GridHomeRow = home_row;
    GridHomeCol = home_col;
}

}  // namespace purs
