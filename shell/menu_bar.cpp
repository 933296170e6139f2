#include "shell/menu_bar.h"

#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int EntryCol = 25;
constexpr int BarBackground = 4;  // red

int LastRow(MenuEntries entries) {
    return MenuFirstRow + static_cast<int>(entries.size()) - 1;
}

void DrawEntry(MenuEntries entries, int row, bool highlighted) {
    if (highlighted)
        SetColours(ColourPair[3].fg, BarBackground);
    else
        SetColourPair(2);
    MoveCursor(row, EntryCol);
    // The row must lie between MenuFirstRow and LastRow, as it is turned into an index unchecked:
    // row 7 is entry 0.
    PrintText(entries[static_cast<size_t>(row - MenuFirstRow)].text);
}

}  // namespace

void DrawMenuEntries(MenuEntries entries) {
    SetColourPair(2);
    ClearScreen();
    MoveCursor(5, 38);
    PrintText("MENU");
    MoveCursor(6, 38);
    PrintText("~~~~");
    for (int row = MenuFirstRow; row <= LastRow(entries); ++row)
        DrawEntry(entries, row, row == MenuFirstRow);
}

void PrintMenuHelpLine() {
    MoveCursor(StatusRow, 1);
    SetColourPair(3);
    PrintText("Use ");
    PrintText(std::string(1, '\x18'));  // up arrow
    PrintText(" and ");
    PrintText(std::string(1, '\x19'));  // down arrow
    PrintText(" arrows to choose option");
    PrintText(" and press ENTER.");
}

void MoveMenuBar(MenuEntries entries, int& bar_row, int to_row) {
    // The old row is repainted first, so a move to the same row still ends highlighted.
    DrawEntry(entries, bar_row, false);
    bar_row = to_row;
    DrawEntry(entries, bar_row, true);
    MenuChoice = entries[static_cast<size_t>(bar_row - MenuFirstRow)].action;
}

void RunMenuBar(MenuEntries entries, int bar_row, void (*other_key)()) {
    for (;;) {
        WaitKey();
        if (!KeyIn.empty() && KeyIn[0] == '\r') break;
        if (KeyIn == "2") {
            if (bar_row < LastRow(entries)) MoveMenuBar(entries, bar_row, bar_row + 1);
        } else if (KeyIn == "8") {
            if (bar_row > MenuFirstRow) MoveMenuBar(entries, bar_row, bar_row - 1);
        } else if (other_key != nullptr) {
            other_key();
        }
    }
    SetColourPair(2);
}

}  // namespace purs
