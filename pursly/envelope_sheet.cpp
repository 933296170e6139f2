#include "pursly/envelope_sheet.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/field_masks.h"
#include "pursly/answers.h"
#include "pursly/core/envelopes.h"
#include "pursly/session.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int TotalsRow = 22;
constexpr int BarCol = 27;
constexpr int BarWidth = 50;
// The bars are drawn in the lower half block, so a gap of half a row stays between the bars of
// adjacent rows (full blocks run together into one block); the price is a resolution of whole
// cells, one cell being 2 % of the largest bar.
constexpr char LowerHalfBlock = '\xdc';

// "2026-12-21" as the screens write dates, "12-21-26".
std::string ScreenDate(const std::string& iso) {
    // Text of another length, empty included, comes back unchanged, which also keeps the substr
    // positions below in range.
    if (iso.size() != 10) return iso;
    return iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(2, 2);
}

// Takes no row: the figure lands on the row where the last print or MoveCursor left the cursor.
void PrintCentsAt(int col, std::string_view mask, std::int64_t cents) {
    TabTo(col);
    PrintMasked(mask, Dollars(cents));
}

void DrawHeads(const pursly::Totals& totals) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "ENVELOPES  " + TodayText);
    PrintAt(1, 23, 2, "Checking");
    MoveCursor(1, 32);
    PrintMasked("#######.##", Dollars(totals.checking));
    PrintAt(1, 44, 2, "Unassigned");
    MoveCursor(1, 55);
    PrintMasked("#######.##", Dollars(totals.unassigned));
    PrintAt(1, 67, 5, "*");
    PrintAt(1, 68, 2, "=due this wk");
    PrintAt(2, 1, 2,
            " #  CODE     WEEKLY  ENVELOPE    TARGET   ARREARS NEXT DUE LAST PAID    AMOUNT");
    PrintAt(3, 1, 2, std::string(80, '~'));
}

void DrawRow(int row, const pursly::EnvelopeRow& item) {
    MoveCursor(row, 2);
    SetColourPair(2);
    PrintMasked("##", item.slot);
    TabTo(5);
    PrintMasked(CodeMask, item.code);
    if (item.due_this_week) PrintAt(row, 10, 5, "*");
    SetColourPair(2);
    PrintCentsAt(12, "#####.##", item.weekly);
    PrintCentsAt(21, "######.##", item.envelope);
    PrintCentsAt(31, "######.##", item.target);
    PrintCentsAt(41, "######.##", item.arrears);
    PrintAt(row, 51, 2, item.next_due.Text());
    if (!item.last_payment.present) return;
    PrintAt(row, 60, 2, ScreenDate(item.last_payment.date));
    PrintCentsAt(72, "######.##", item.last_payment.amount);
}

// The arrows at the right of the list when it runs on above or below the rows shown.
void DrawScrollArrows(int first_index, int count) {
    if (first_index > 0) PrintAt(SheetFirstRow, 80, 2, "\x18");
    if (first_index + SheetRows < count) PrintAt(SheetFirstRow + SheetRows - 1, 80, 2, "\x19");
}

}  // namespace

int SheetIndexOf(const pursly::EnvelopeSheet& sheet, int item) {
    for (size_t k = 0; k < sheet.rows.size(); ++k)
        if (sheet.rows[k].slot == item) return static_cast<int>(k);
    return -1;
}

// With 17 rows and first_index 0, index 16 leaves the window alone and index 20 moves it to 4,
// showing 4 to 20. The index must be a real place in the list: the -1 of SheetIndexOf would come
// back as the new start.
int ScrollToShow(int index, int first_index) {
    if (index < first_index) return index;
    if (index >= first_index + SheetRows) return index - SheetRows + 1;
    return first_index;
}

void DrawEnvelopeSheet(const pursly::EnvelopeSheet& sheet, int first_index) {
    DrawHeads(sheet.totals);
    const int count = static_cast<int>(sheet.rows.size());
    for (int k = 0; k < SheetRows && first_index + k < count; ++k)
        DrawRow(SheetFirstRow + k, sheet.rows[static_cast<size_t>(first_index + k)]);
    DrawScrollArrows(first_index, count);
    PrintAt(TotalsRow - 1, 1, 2, std::string(80, '~'));
    const pursly::Totals& totals = sheet.totals;
    PrintAt(TotalsRow, 2, 2, "TOTAL");
    PrintCentsAt(11, "######.##", totals.weekly);
    PrintCentsAt(20, "#######.##", totals.envelopes);
    PrintCentsAt(30, "#######.##", totals.targets);
    PrintCentsAt(40, "#######.##", totals.arrears);
    PrintAt(TotalsRow, 51, 2, "Due this week");
    PrintCentsAt(72, "######.##", totals.due_this_week);
    // Below the key line, where a screen that asks over the sheet puts its question instead.
    PrintAt(PromptRow, 1, 5, pursly::EnvelopesBeyondCheckingText(totals.unassigned));
    SetColourPair(2);
}

void DrawEnvelopeSheet(int first_index) {
    DrawEnvelopeSheet(pursly::MakeEnvelopeSheet(Session.today), first_index);
}

void DrawWeeklyBars(const pursly::WeeklyChart& chart, int first_index) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "WHERE EACH WEEK'S MONEY GOES  " + TodayText);
    PrintAt(2, 1, 2, " #  CODE     WEEKLY      %");
    PrintAt(3, 1, 2, std::string(80, '~'));
    const int largest = chart.largest_per_mille;
    const int count = static_cast<int>(chart.shares.size());
    for (int k = 0; k < SheetRows && first_index + k < count; ++k) {
        const pursly::WeeklyShare& share = chart.shares[static_cast<size_t>(first_index + k)];
        const int row = SheetFirstRow + k;
        MoveCursor(row, 2);
        SetColourPair(2);
        PrintMasked("##", share.slot);
        TabTo(5);
        PrintMasked(CodeMask, share.code);
        PrintCentsAt(12, "#####.##", share.weekly);
        TabTo(21);
        PrintMasked("###.#", share.per_mille / 10.0);
        // The largest share fills the width, the others in proportion to it.
        const int cells = largest > 0 ? (share.per_mille * BarWidth + largest / 2) / largest : 0;
        PrintAt(row, BarCol, 5, std::string(static_cast<size_t>(cells), LowerHalfBlock));
    }
    DrawScrollArrows(first_index, count);
    PrintAt(TotalsRow - 1, 1, 2, std::string(80, '~'));
    PrintAt(TotalsRow, 2, 2, "TOTAL");
    PrintCentsAt(11, "######.##", chart.total);
    SetColourPair(2);
}

void DrawWeeklyBars(int first_index) {
    DrawWeeklyBars(pursly::MakeWeeklyChart(), first_index);
}

}  // namespace purs
