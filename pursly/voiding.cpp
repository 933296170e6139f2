// Voiding an entry from its detail: the reason when it cannot be, else what the void puts back
// and the question; Y records it through the session's pending entry, as every action does.
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "pursly/core/void_entry.h"
#include "pursly/register_view.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "store/budget_model.h"
#include "store/dir_lock.h"

namespace purs {

namespace {

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The figures the void puts back, over the detail's figures from row `from_row`.
void DrawPutsBack(const pursly::VoidPlan& plan, int from_row) {
    SetColourPair(2);
    for (int row = from_row; row <= 21; ++row) ClearRow(row);
    PrintAt(from_row, 1, 2,
            "  THE VOID PUTS BACK                  CHANGE     IT WILL HOLD     ARREARS");
    int row = from_row + 1;
    for (const pursly::DetailLine& line : plan.puts_back) {
        if (row > 21) break;
        std::string text = line.what;
        text.resize(30, ' ');
        text += RightAligned(line.change ? pursly::FormatCents(*line.change) : "", 14);
        text += RightAligned(line.now ? pursly::FormatCents(*line.now) : "", 17);
        text += RightAligned(line.arrears ? pursly::FormatCents(*line.arrears) : "", 12);
        PrintAt(row++, 3, 2, text);
    }
}

}  // namespace

RegisterEnd OfferVoid(const std::vector<pursly::Entry>& entries, size_t index, int from_row) {
    // A void is recorded like any action: where nothing can be saved it is refused before it
    // asks anything.
    if (const std::string reason = DataDirectoryReadOnlyReason(); !reason.empty()) {
        ShowMessage("Nothing can be saved here: " + reason + ".");
        return RegisterEnd::Left;
    }
    const pursly::VoidPlan plan = pursly::PlanVoid(entries, index);
    if (!plan.refusal.empty()) {
        ShowMessage(plan.refusal);
        return RegisterEnd::Left;
    }
    DrawPutsBack(plan, from_row);
    if (!AskYesNo(HelpEntry::VoidConfirm, plan.question + " (Y/N)"))
        return AnswerIs(KeyIn, "Zz") ? RegisterEnd::ToMenu : RegisterEnd::Left;
    Session.pending = pursly::ApplyVoid(plan, entries[index], Session.today, Session.next_entry);
    FinishRecordedAction("The entry is voided.");
    return RegisterEnd::Recorded;
}

}  // namespace purs
