#include "items/correction_grid.h"

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "items/budget_sheet.h"
#include "items/entry_command.h"
#include "items/frequency_entry.h"
#include "items/item_editors.h"
#include "store/budget_model.h"

namespace purs {
namespace {

constexpr int FirstSheetRow = 4;
constexpr int LastSheetRow = 22;
constexpr int RightHalfCol = 55;  // marker columns from here on belong to the right half

// The field under each marker column: how many blanks wipe its old value (printed one column
// right of the marker) and the editor that asks it again.
struct GridField {
    int col;
    int blanks;
    void (*editor)();
};
constexpr GridField GridFields[] = {
    {3, 5, EnterItemCode},           {9, 5, EnterInterestRate},       {14, 6, EnterEscrow},
    {22, 9, EnterBalance},           {32, 8, EnterPayment},           {41, 1, EnterFrequency},
    {43, 9, EnterPaymentsInArrears}, {56, 5, EnterItemCode},          {62, 8, EnterPayment},
    {71, 1, EnterFrequency},         {73, 7, EnterPaymentsInArrears},
};

const GridField* FieldAt(int col) {
    for (const GridField& field : GridFields)
        if (field.col == col) return &field;
    return nullptr;
}

// KeyIn is the letter, in either case.
bool KeyIs(char upper) {
    return KeyIn.size() == 1 && (KeyIn[0] == upper || KeyIn[0] == upper - 'A' + 'a');
}

// The slot shown on a sheet row: row - 3 in the left half, row + 16 in the right half.
int SlotAt(int row, int col) {
    return col < RightHalfCol ? row - 3 : row + 16;
}

// The row's item is not a time-payment account.
bool IsOtherItemRow(int row) {
    return row - 3 > TimePayCount;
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
        case 3:
            CursorCol = IsOtherItemRow(CursorRow) ? 32 : 9;
            break;
        case 9:
            CursorCol = 14;
            break;
        case 14:
            CursorCol = 22;
            break;
        case 22:
            CursorCol = 32;
            break;
        case 32:
            CursorCol = 41;
            break;
        case 41:
        case 43:
            CursorCol = 56;
            break;
        case 56:
            CursorCol = 62;
            break;
        case 62:
            CursorCol = 71;
            break;
        default:
            break;  // 71, 73 and columns without a field stay
    }
}

void MoveMarkerLeft() {
    switch (CursorCol) {
        case 73:
            CursorCol = 71;
            break;
        case 71:
            CursorCol = 62;
            break;
        case 62:
            CursorCol = 56;
            break;
        case 56:
        case 43:
            CursorCol = 41;
            break;
        case 41:
            CursorCol = 32;
            break;
        case 32:
            CursorCol = IsOtherItemRow(CursorRow) ? 3 : 22;
            break;
        case 22:
            CursorCol = 14;
            break;
        case 14:
            CursorCol = 9;
            break;
        case 9:
            CursorCol = 3;
            break;
        default:
            break;  // 3 and columns without a field stay
    }
}

// The rate, escrow and balance columns exist only on time-payment rows: going down from one of
// them onto another item lands on its payment. The column changes even on the last row.
void MoveMarkerDown() {
    if ((CursorCol == 9 || CursorCol == 14 || CursorCol == 22) && CursorRow - 3 >= TimePayCount)
        CursorCol = 32;
    if (CursorRow < LastSheetRow) ++CursorRow;
}

void MoveMarkerUp() {
    if (CursorRow > FirstSheetRow) --CursorRow;
}

bool IsMoveKey() {
    return KeyIn == "6" || KeyIn == "4" || KeyIn == "2" || KeyIn == "8";
}

// A slot is on the sheet once its number stands at the start of its row: the sheet draws the
// items in use (the right half only past item 19), and a creation run each row as it reaches it.
bool SlotShown(int slot) {
    if (slot < 1 || slot > MaxItems) return false;
    const bool left = slot <= 19;
    const int col = left ? 1 : 53;
    const std::string number = FormatMasked(left ? "##" : "###", slot);
    return TheScreen().RowText(ItemRowOf(slot)).compare(static_cast<size_t>(col - 1),
                                                        number.size(), number) == 0;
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
    if (CursorCol < 1 || CursorCol > 80) CursorCol = 3;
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
        if (KeyIs('N')) {
            ClearRow(PromptRow);
            AskAgain = 0;
            return;
        }
        AskAgain = 2;
        CursorRow = FirstSheetRow;
        CursorCol = 3;
        GridHomeRow = FirstSheetRow;
        GridHomeCol = 3;
        CorrectionGrid();
        if (AbortToMenu != 0) return;
    }
}

void CorrectionGrid() {
    // E can be typed at a question asked before any sheet is drawn (the week of the month);
    // the marker then starts on the code of item 1. D still returns to the recorded home.
    if (!OnSheet(CursorRow, CursorCol)) {
        CursorRow = FirstSheetRow;
        CursorCol = 3;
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
        } else if (KeyIs('R')) {
            SetColourPair(3);
            ClearRow(PromptRow);
            CorrectField();
            if (AbortToMenu != 0) return;
            KeepMarkerOnSheet();
            ClearRow(PromptRow);
        } else if (KeyIs('D')) {
            LeaveGrid();
            return;
        } else if (KeyIs('Z')) {
            Entry = KeyIn;
            HandleEntryCommand();
            return;
        }
    }
}

void CorrectField() {
    SetColourPair(2);
    const GridField* field = FieldAt(CursorCol);
    if (field == nullptr) return;
    const int slot = SlotAt(CursorRow, CursorCol);
    if (slot < 1 || slot > MaxItems) return;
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
