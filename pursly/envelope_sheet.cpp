#include "pursly/envelope_sheet.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "income/screen_parts.h"
#include "pursly/answers.h"
#include "pursly/figures.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int TotalsRow = 22;
constexpr int BarCol = 27;
constexpr int BarWidth = 50;
constexpr char FullBlock = '\xdb';
constexpr char HalfBlock = '\xdd';  // left half

double Dollars(std::int64_t cents) {
    return static_cast<double>(cents) / 100.0;
}

void PrintCentsAt(int col, std::string_view mask, std::int64_t cents) {
    TabTo(col);
    PrintMasked(mask, Dollars(cents));
}

void DrawHeads() {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "ENVELOPES  " + TodayText);
    PrintAt(1, 23, 2, "Checking");
    MoveCursor(1, 32);
    PrintMasked("#######.##", Dollars(CheckingCents()));
    PrintAt(1, 44, 2, "Unassigned");
    MoveCursor(1, 55);
    PrintMasked("#######.##", Dollars(UnassignedCents()));
    PrintAt(1, 67, 5, "*");
    PrintAt(1, 68, 2, "=due this wk");
    PrintAt(2, 1, 2,
            " #  CODE     WEEKLY  ENVELOPE    TARGET   ARREARS NEXT DUE LAST PAID    AMOUNT");
    PrintAt(3, 1, 2, std::string(80, '~'));
}

void DrawRow(int row, int item) {
    const EnvelopeFigures f = FiguresOf(item);
    MoveCursor(row, 2);
    SetColourPair(2);
    PrintMasked("##", item);
    TabTo(5);
    PrintMasked(CodeMask, ItemCode[static_cast<size_t>(item)]);
    if (f.due_this_week) PrintAt(row, 10, 5, "*");
    SetColourPair(2);
    PrintCentsAt(12, "#####.##", f.weekly);
    PrintCentsAt(21, "######.##", f.envelope);
    PrintCentsAt(31, "######.##", f.target);
    PrintCentsAt(41, "######.##", f.arrears);
    PrintAt(row, 51, 2, f.next_due);
    PrintAt(row, 60, 2, f.last_date);
    if (!f.last_date.empty()) PrintCentsAt(71, "######.##", f.last_amount);
}

}  // namespace

int SheetItemCount() {
    int count = 0;
    for (int i = 1; i <= MaxItems; ++i)
        if (IsItemInUse(i)) ++count;
    return count;
}

int SheetItemAt(int index) {
    for (int i = 1; i <= MaxItems; ++i)
        if (IsItemInUse(i) && index-- == 0) return i;
    return 0;
}

int SheetIndexOf(int item) {
    if (!IsItemInUse(item)) return -1;
    int index = 0;
    for (int i = 1; i < item; ++i)
        if (IsItemInUse(i)) ++index;
    return index;
}

int ScrollToShow(int index, int first_index) {
    if (index < first_index) return index;
    if (index >= first_index + SheetRows) return index - SheetRows + 1;
    return first_index;
}

void DrawEnvelopeSheet(int first_index) {
    DrawHeads();
    const int count = SheetItemCount();
    for (int k = 0; k < SheetRows && first_index + k < count; ++k)
        DrawRow(SheetFirstRow + k, SheetItemAt(first_index + k));
    if (first_index > 0) PrintAt(SheetFirstRow, 80, 2, "\x18");
    if (first_index + SheetRows < count) PrintAt(SheetFirstRow + SheetRows - 1, 80, 2, "\x19");
    PrintAt(TotalsRow - 1, 1, 2, std::string(80, '~'));
    std::int64_t weekly = 0, envelope = 0, target = 0, arrears = 0;
    for (int k = 0; k < count; ++k) {
        const EnvelopeFigures f = FiguresOf(SheetItemAt(k));
        weekly += f.weekly;
        envelope += f.envelope;
        target += f.target;
        arrears += f.arrears;
    }
    PrintAt(TotalsRow, 2, 2, "TOTAL");
    PrintCentsAt(11, "######.##", weekly);
    PrintCentsAt(20, "#######.##", envelope);
    PrintCentsAt(30, "#######.##", target);
    PrintCentsAt(40, "#######.##", arrears);
    SetColourPair(2);
}

void DrawWeeklyBars(int first_index) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "WHERE EACH WEEK'S MONEY GOES  " + TodayText);
    PrintAt(2, 1, 2, " #  CODE     WEEKLY     %");
    PrintAt(3, 1, 2, std::string(80, '~'));
    const int count = SheetItemCount();
    std::int64_t total = 0, largest = 0;
    for (int k = 0; k < count; ++k) {
        const std::int64_t weekly = std::max<std::int64_t>(0, FiguresOf(SheetItemAt(k)).weekly);
        total += weekly;
        largest = std::max(largest, weekly);
    }
    for (int k = 0; k < SheetRows && first_index + k < count; ++k) {
        const int item = SheetItemAt(first_index + k);
        const int row = SheetFirstRow + k;
        const std::int64_t weekly = std::max<std::int64_t>(0, FiguresOf(item).weekly);
        MoveCursor(row, 2);
        SetColourPair(2);
        PrintMasked("##", item);
        TabTo(5);
        PrintMasked(CodeMask, ItemCode[static_cast<size_t>(item)]);
        PrintCentsAt(12, "#####.##", weekly);
        TabTo(21);
        PrintMasked("###", total > 0 ? static_cast<double>(weekly * 100) / static_cast<double>(total)
                                     : 0.0);
        // Half blocks: the longest bar fills the width, the others in proportion to it.
        const std::int64_t halves = largest > 0 ? (weekly * BarWidth * 2 + largest / 2) / largest : 0;
        std::string bar(static_cast<size_t>(halves / 2), FullBlock);
        if (halves % 2 != 0) bar += HalfBlock;
        PrintAt(row, BarCol, 5, bar);
    }
    PrintAt(21, 1, 2, std::string(80, '~'));
    PrintAt(22, 2, 2, "TOTAL");
    PrintCentsAt(11, "######.##", total);
    PrintAt(22, 21, 2, "100");
    SetColourPair(2);
}

}  // namespace purs
