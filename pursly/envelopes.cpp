// The Envelopes view: the sheet, a marker moved over it with the keypad digits (ENTER shows the
// marked envelope's entries of the register), and the bar chart of the week's money. Nothing
// changes here, so nothing is saved; a void recorded from the entries ends the view.
#include <algorithm>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/envelope_sheet.h"
#include "pursly/pursly.h"
#include "pursly/session.h"
#include "store/budget_model.h"

namespace purs {

void ShowEnvelopes() {
    // Nothing changes while the view is open: its rows are made once.
    const pursly::EnvelopeSheet sheet = pursly::MakeEnvelopeSheet(Session.today);
    const pursly::WeeklyChart chart = pursly::MakeWeeklyChart();
    const int count = static_cast<int>(sheet.rows.size());
    int first = 0;
    int marked = 0;  // the sheet's marked item, whose entries ENTER shows
    bool bars = false;
    const int last_first = std::max(0, static_cast<int>(chart.shares.size()) - SheetRows);
    for (;;) {
        if (bars) {
            DrawWeeklyBars(chart, first);
        } else {
            first = ScrollToShow(marked, first);
            DrawEnvelopeSheet(sheet, first);
            if (count > 0) PrintAt(SheetFirstRow + marked - first, MarkerCol, 1, ">");
        }
        SetColourPair(4);
        ClearRow(StatusRow);
        PrintAt(
            StatusRow, 1, 4,
            bars ? "\x18 \x19 move the list.  S=Sheet  Z=Menu"
                 : "\x18 \x19 move.  ENTER=Its entries  B=Bar chart of the week's money  Z=Menu");
        WaitKey();
        if (bars && KeyIn == "8") first = std::max(0, first - 1);
        if (bars && KeyIn == "2") first = std::min(last_first, first + 1);
        if (!bars && KeyIn == "8") marked = std::max(0, marked - 1);
        if (!bars && KeyIn == "2") marked = std::min(count - 1, marked + 1);
        if (!bars && KeyIn == "\r" && count > 0) {
            if (ShowEnvelopeRegister(sheet.rows[static_cast<size_t>(marked)].slot)) break;
            continue;  // the sheet again, whatever key ended the entries
        }
        // Each page opens at its top.
        if (AnswerIs(KeyIn, "Bb") || AnswerIs(KeyIn, "Ss")) first = marked = 0;
        if (AnswerIs(KeyIn, "Bb")) bars = true;
        if (AnswerIs(KeyIn, "Ss")) bars = false;
        if (AnswerIs(KeyIn, "Zz") || KeyIn == "\x1b" || (bars && KeyIn == "\r")) break;
    }
    SetColourPair(2);
}

}  // namespace purs
