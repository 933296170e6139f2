// The menu look the programs of the family share: "MENU" and its rule, the entries from row 7
// at column 25, a red bar moved by the keypad digits 8 and 2, the help line, Enter to choose.
#pragma once

#include <span>

namespace purs {

struct MenuEntry {
    const char* text;  // 31 characters, padded on the right
    int action;        // what MenuChoice becomes while the bar is on the entry
};
using MenuEntries = std::span<const MenuEntry>;

inline constexpr int MenuFirstRow = 7;

// Clears the screen in pair 2 and draws the title, its rule and the entries, the bar on the
// first.
void DrawMenuEntries(MenuEntries entries);
// The help line on row 23 in pair 3.
void PrintMenuHelpLine();
// Takes the bar from bar_row to to_row; MenuChoice becomes the new entry's action.
void MoveMenuBar(MenuEntries entries, int& bar_row, int to_row);
// Moves the bar with 8 and 2 until Enter; leaves pair 2 selected. Every other key goes to
// other_key, when there is one (KeyIn holds it), and the bar waits on.
void RunMenuBar(MenuEntries entries, int bar_row, void (*other_key)() = nullptr);

}  // namespace purs
