// pursly's menu: pursprep's look (title, entries at column 25, the red bar moved by the
// keypad digits, the help line), with this week's bills in a column beside it.
#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_parts.h"
#include "pursly/pursly.h"
#include "pursly/core/envelopes.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int FirstEntryRow = 7;
constexpr int EntryCol = 25;
constexpr int BarBackground = 4;  // red
constexpr int DueCol = 59;
constexpr int DueFirstRow = 7;
constexpr int DueLastRow = 21;

struct MenuEntry {
    const char* text;  // 31 characters, padded on the right
    PurslyAction action;
};

constexpr std::array<MenuEntry, 8> kEntries{{
    {"* Deposit                      ", kDeposit},
    {"* Pay a bill or spend          ", kPayBill},
    {"* Move money                   ", kMoveMoney},
    {"* Envelopes                    ", kEnvelopes},
    {"* Checking                     ", kChecking},
    {"* Register                     ", kRegister},
    {"* Load `PURSPREP' Program      ", kLoadPursprep},
    {"* End Session                  ", kEndSession},
}};
constexpr int LastEntryRow = FirstEntryRow + static_cast<int>(kEntries.size()) - 1;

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

void MoveBar(int& bar_row, int to_row) {
    DrawEntry(bar_row, false);
    bar_row = to_row;
    DrawEntry(bar_row, true);
    MenuChoice = EntryAt(bar_row).action;
}

// The bills that fall due this week, code and payment, as many as the column holds.
void DrawDueThisWeek() {
    PrintAt(5, DueCol, 2, "DUE THIS WEEK");
    PrintAt(6, DueCol, 2, std::string(13, '~'));
    const std::vector<int> due = pursly::BillsDueThisWeek(Session.today);
    int row = DueFirstRow;
    for (const int slot : due) {
        if (row > DueLastRow) break;
        MoveCursor(row++, DueCol);
        SetColourPair(2);
        PrintMasked(CodeMask, ItemCode[static_cast<size_t>(slot)]);
        PrintText(" ");
        PrintMasked(AmountMask, Dollars(pursly::PaymentOf(slot)));
    }
    if (due.empty()) PrintAt(row, DueCol, 2, "Nothing falls due.");
    const size_t shown = static_cast<size_t>(DueLastRow - DueFirstRow + 1);
    if (due.size() > shown)
        PrintAt(DueLastRow + 1, DueCol, 2, "and " + std::to_string(due.size() - shown) + " more");
}

// The checking balance and the money given to no envelope, at the left.
void DrawBalances() {
    PrintAt(7, 2, 2, "Checking");
    MoveCursor(8, 2);
    PrintMasked(BalanceMask, Dollars(pursly::CheckingCents()));
    PrintAt(10, 2, 2, "Unassigned");
    MoveCursor(11, 2);
    PrintMasked(BalanceMask, Dollars(pursly::UnassignedMoney()));
    PrintAt(13, 2, 2, TodayText + " week " + std::to_string(Session.today.week));
}

void DrawMenu() {
    SetColourPair(2);
    ClearScreen();
    PrintAt(5, 38, 2, "MENU");
    PrintAt(6, 38, 2, "~~~~");
    for (int row = FirstEntryRow; row <= LastEntryRow; ++row) DrawEntry(row, row == FirstEntryRow);
    DrawDueThisWeek();
    DrawBalances();
    MoveCursor(StatusRow, 1);
    SetColourPair(3);
    PrintText("Use ");
    PrintText(std::string(1, '\x18'));
    PrintText(" and ");
    PrintText(std::string(1, '\x19'));
    PrintText(" arrows to choose option and press ENTER.");
}

}  // namespace

void PurslyMenu() {
    DrawMenu();
    MenuChoice = kEntries[0].action;
    int bar_row = FirstEntryRow;
    for (;;) {
        WaitKey();
        if (!KeyIn.empty() && KeyIn[0] == '\r') break;
        if (KeyIn == "2" && bar_row < LastEntryRow) MoveBar(bar_row, bar_row + 1);
        if (KeyIn == "8" && bar_row > FirstEntryRow) MoveBar(bar_row, bar_row - 1);
    }
    SetColourPair(2);
}

}  // namespace purs
