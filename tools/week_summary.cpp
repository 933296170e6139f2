/*
 * Draws the budget held in the global model as a single full screen and changes none of its
 * figures. ShowTitle must run first because it clears the screen; items, totals and the prompt
 * then fill separate rows. Waiting for the key is left to the caller.
 */
#include "tools/week_summary.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int kFirstItemRow = 4;
constexpr int kRowsPerColumn = 13;
constexpr int kColumnStarts[] = {1, 28, 55};
constexpr const char* kAmountMask = "######.##";
constexpr const char* kTotalMask = "#######.##";

void ShowTitle() {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 26, 5, "PURSLY  -  THIS WEEK'S BUDGET");
    PrintAt(2, 1, 2, std::string(80, '~'));
    for (int col : kColumnStarts) PrintAt(3, col, 2, "CODE     WEEKLY   ARREARS");
}

// The items in use, in slot order, down the three columns.
void ShowItems() {
    int shown = 0;
    // Keeps the loop within the item slots whatever count was loaded.
    int last = std::clamp<int>(ItemCount, 0, MaxItems);
    for (int i = 1; i <= last; ++i) {
        if (ItemCode[i] == PlaceholderCode) continue;
        // Fills one column downwards before starting the next: with 14 items already shown, 14 %
        // 13 = 1 gives row 5 and 14 / 13 = 1 gives column 28. Skipped placeholders are not
        // counted, so they leave no gaps.
        int row = kFirstItemRow + shown % kRowsPerColumn;
        int col = kColumnStarts[shown / kRowsPerColumn];
        PrintAt(row, col, 2,
                FormatTextMask(ItemCode[i]) + " " +
                    FormatMasked(kAmountMask, ItemAmounts[i][AmountWeekly]) + " " +
                    FormatMasked(kAmountMask, ItemAmounts[i][AmountArrears]));
        ++shown;
    }
    if (shown == 0) PrintAt(kFirstItemRow, 1, 2, "No budget items yet.");
}

void ShowTotal(int row, int col, int pair, const char* label, double value) {
    PrintAt(row, col, 2, label);
    PrintAt(row, col + 24, pair, FormatMasked(kTotalMask, value));
}

// Both sums run over all slots, not just the first ItemCount; the savings figures are shown as
// stored.
void ShowTotals() {
    double income = 0;
    for (int i = 1; i <= MaxIncome; ++i) income += IncomeAmounts[i][IncomeWeekly];
    double expenses = 0;
    for (int i = 1; i <= MaxItems; ++i) expenses += ItemAmounts[i][AmountWeekly];
    ShowTotal(18, 1, 2, "Weekly income", income);
    ShowTotal(19, 1, 2, "Weekly expenses", expenses);
    ShowTotal(20, 1, 1, "Income minus expenses", income - expenses);
    ShowTotal(18, 42, 2, "Total savings", TotalSavings);
    ShowTotal(19, 42, 2, "Reserve accounts", TotalReserve);
    ShowTotal(20, 42, 2, "Free savings", FreeSavings);
}

}  // namespace

void ShowWeekSummary() {
    ShowTitle();
    ShowItems();
    ShowTotals();
    PrintAt(PromptRow, 1, 3, "Press any key to return to the system.");
    SetColourPair(2);
}

}  // namespace purs
