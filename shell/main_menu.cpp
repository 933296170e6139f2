// The main menu: ten entries, a highlight bar moved by the keypad digits, Enter to choose.
#include <array>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "shell/shell.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int FirstEntryRow = 7;
constexpr int LastEntryRow = 16;
constexpr int EntryCol = 25;
constexpr int BarBackground = 4;  // red

struct MenuEntry {
    const char* text;  // 31 characters, padded on the right
    int action;
};

// In screen order, rows 7 to 16.
constexpr std::array<MenuEntry, 10> kEntries{{
    {"* Create Budget                ", 1},
    {"* Display Budget               ", 2},
    {"* Change part of a Budget item ", 2},
    {"* Initiate Income/Savings Data ", 3},
    {"* Display Income and Savings   ", 4},
    {"* Change Income or Savings item", 4},
    {"* Load `PURSLY' Program        ", 5},
    {"* Zero all values              ", 6},
    {"* Add/Delete entire Budget item", 7},
    {"* End Session                  ", 8},
}};

const MenuEntry& EntryAt(int row) {
    return kEntries[static_cast<size_t>(row - FirstEntryRow)];
}

void DrawEntry(int row, bool highlighted) {
    if (highlighted)
        SetColours(ColourPair[3].fg, BarBackground);
    else
        SetColourPair(2);
    MoveCursor(row, EntryCol);
    PrintText(EntryAt(row).text);
}

// Takes the bar from one row to another and makes the new entry's action the choice.
void MoveBar(int& bar_row, int to_row) {
    DrawEntry(bar_row, false);
    bar_row = to_row;
    DrawEntry(bar_row, true);
    MenuChoice = EntryAt(bar_row).action;
}

void DrawMenu() {
    SetColourPair(2);
    ClearScreen();
    MoveCursor(5, 38);
    PrintText("MENU");
    MoveCursor(6, 38);
    PrintText("~~~~");
    for (int row = FirstEntryRow; row <= LastEntryRow; ++row) DrawEntry(row, row == FirstEntryRow);
}

void PrintHelpLine() {
    MoveCursor(StatusRow, 1);
    SetColourPair(3);
    PrintText("Use ");
    PrintText(std::string(1, '\x18'));  // up arrow
    PrintText(" and ");
    PrintText(std::string(1, '\x19'));  // down arrow
    PrintText(" arrows to choose option");
    PrintText(" and press ENTER.");
}

// A hint moves the bar once, to the entry the user is most likely to want next.
void ApplyNextStepHint(int& bar_row) {
    if (NextStepHint == 1) MoveBar(bar_row, 10);
    if (NextStepHint == 2) MoveBar(bar_row, 13);
    NextStepHint = 0;
}

}  // namespace

void MainMenu() {
    DrawMenu();
    if (NextStepHint != 2) MenuChoice = 1;
    PrintHelpLine();
    int bar_row = FirstEntryRow;
    ApplyNextStepHint(bar_row);
    for (;;) {
        WaitKey();
        if (!KeyIn.empty() && KeyIn[0] == '\r') break;
        if (KeyIn == "2" && bar_row < LastEntryRow) MoveBar(bar_row, bar_row + 1);
        if (KeyIn == "8" && bar_row > FirstEntryRow) MoveBar(bar_row, bar_row - 1);
    }
    SetColourPair(2);
}

}  // namespace purs
