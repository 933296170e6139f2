// The Envelopes view: the sheet, scrolled with the keypad digits, and the bar chart of the
// week's money. Nothing changes, so nothing is saved.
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
    int first = 0;
    bool bars = false;
    const int last_first = std::max(0, static_cast<int>(sheet.rows.size()) - SheetRows);
    for (;;) {
        if (bars)
            DrawWeeklyBars(chart, first);
        else
            DrawEnvelopeSheet(sheet, first);
        SetColourPair(4);
        ClearRow(StatusRow);
        PrintAt(StatusRow, 1, 4,
                bars ? "\x18 \x19 move the list.  S=Sheet  Z=Menu"
                     : "\x18 \x19 move the list.  B=Bar chart of the week's money  Z=Menu");
        WaitKey();
        if (KeyIn == "8") first = std::max(0, first - 1);
        if (KeyIn == "2") first = std::min(last_first, first + 1);
        // Each page opens at its top.
        if (AnswerIs(KeyIn, "Bb") || AnswerIs(KeyIn, "Ss")) first = 0;
        if (AnswerIs(KeyIn, "Bb")) bars = true;
        if (AnswerIs(KeyIn, "Ss")) bars = false;
        if (AnswerIs(KeyIn, "Zz") || KeyIn == "\r" || KeyIn == "\x1b") break;
    }
    SetColourPair(2);
}

}  // namespace purs
