// The envelope sheet: every item in use with its weekly amount, envelope, target, arrears,
// next due date and last payment, this week's bills marked, totals at the foot. Drawn by
// the Envelopes view and by Pay a bill, which moves a marker over it.
#pragma once

#include "pursly/core/envelopes.h"
#include "pursly/help_texts.h"

namespace purs {

inline constexpr int SheetFirstRow = 4;
inline constexpr int SheetRows = 17;  // rows 4..20
inline constexpr int MarkerCol = 1;

// The index of the item among the sheet's rows, or -1 when it has none.
int SheetIndexOf(const pursly::EnvelopeSheet& sheet, int item);

// Draws the whole sheet with the list scrolled to start at first_index (the title, the
// column heads, the rows, the totals); leaves pair 2 selected. Without a sheet, the sheet of
// the model as it is today.
void DrawEnvelopeSheet(const pursly::EnvelopeSheet& sheet, int first_index);
void DrawEnvelopeSheet(int first_index);
// The first index that shows the given index, moving the window as little as possible.
int ScrollToShow(int index, int first_index);

// The week's money by item as bars of block characters, scrolled to first_index; without a
// chart, the model's.
void DrawWeeklyBars(const pursly::WeeklyChart& chart, int first_index);
void DrawWeeklyBars(int first_index);

}  // namespace purs

namespace purs {

// Lets the user choose an item in use on the drawn sheet: the marker ">" moved with 8 and
// 2 (the list scrolls), Enter takes the marked item, N asks for its number (a slot not in
// use is refused). The number is asked after N, not typed at once, because the keypad's
// digits are the arrows here as in pursprep's grid. Returns the item, or 0 after Z (AbortToMenu 1).
// Row 23 tells the keys.
// H shows the help entry's text.
int ChooseSheetItem(const char* what, HelpEntry help = HelpEntry::ItemChoice);

}  // namespace purs
