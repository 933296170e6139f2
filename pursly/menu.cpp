// pursly's menu: the family's menu look, with this week's bills in a column beside it and
// the balances at the left.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/field_masks.h"
#include "pursly/answers.h"
#include "pursly/core/envelopes.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "shell/menu_bar.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int DueCol = 59;
constexpr int DueFirstRow = 7;
constexpr int DueLastRow = 21;

constexpr std::array<MenuEntry, 9> kEntries{{
    {"* Deposit                      ", kDeposit},
    {"* Pay a bill or spend          ", kPayBill},
    {"* Move money                   ", kMoveMoney},
    {"* Envelopes                    ", kEnvelopes},
    {"* Checking                     ", kChecking},
    {"* Register                     ", kRegister},
    {"* Load `PURSPREP' Program      ", kLoadPursprep},
    {"* End Session                  ", kEndSession},
    {"* Import bank statement        ", kImportStatement},
}};

// The bills that fall due this week, code and payment, as many as the column holds. A bill
// already paid this week stays in the list with "paid" beside it rather than dropping out: the
// household sees the week's bills whole and which of them are done, and a bill that vanished
// could as well be read as one that was never due.
void DrawDueThisWeek() {
    PrintAt(5, DueCol, 2, "DUE THIS WEEK");
    PrintAt(6, DueCol, 2, std::string(13, '~'));
    const std::vector<pursly::DueBill> due = pursly::DueBills(Session.today);
    int row = DueFirstRow;
    for (const pursly::DueBill& bill : due) {
        if (row > DueLastRow) break;
        MoveCursor(row++, DueCol);
        SetColourPair(2);
        PrintMasked(CodeMask, bill.code);
        PrintText(" ");
        PrintMasked(AmountMask, Dollars(bill.payment));
        if (bill.paid) PrintText(" paid");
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
    // Under the menu, where the figures above cannot say it.
    int row = 16;
    for (const std::string& line : pursly::EnvelopesBeyondCheckingLines(pursly::UnassignedMoney()))
        PrintAt(row++, 2, 5, line);
}

}  // namespace

void PurslyMenu(int bar_on) {
    DrawMenuEntries(kEntries);
    DrawDueThisWeek();
    DrawBalances();
    PrintMenuHelpLine();
    PrintText("  H=Help");
    MenuChoice = kEntries[0].action;
    int bar_row = MenuFirstRow;
    const auto on = std::find_if(kEntries.begin(), kEntries.end(),
                                 [bar_on](const MenuEntry& e) { return e.action == bar_on; });
    if (on != kEntries.end())
        MoveMenuBar(kEntries, bar_row, MenuFirstRow + static_cast<int>(on - kEntries.begin()));
    RunMenuBar(kEntries, bar_row, [] { HelpOnKey(HelpEntry::Menu); });
}

}  // namespace purs
