// The main menu: ten entries, a highlight bar moved by the keypad digits, Enter to choose.
#include <array>

#include "console/console.h"
#include "console/keys.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "store/budget_model.h"

namespace purs {

namespace {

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

// A hint moves the bar once, to the entry the user is most likely to want next.
void ApplyNextStepHint(int& bar_row) {
    if (NextStepHint == 1) MoveMenuBar(kEntries, bar_row, 10);
    if (NextStepHint == 2) MoveMenuBar(kEntries, bar_row, 13);
    NextStepHint = 0;
}

}  // namespace

void MainMenu() {
    DrawMenuEntries(kEntries);
    if (NextStepHint != 2) MenuChoice = 1;
    PrintMenuHelpLine();
    int bar_row = MenuFirstRow;
    ApplyNextStepHint(bar_row);
    RunMenuBar(kEntries, bar_row);
}

}  // namespace purs
