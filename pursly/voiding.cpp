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
    DrawFigureRows("THE VOID PUTS BACK", "IT WILL HOLD", plan.puts_back, from_row, 0);
    if (!AskYesNo(HelpEntry::VoidConfirm, plan.question + " (Y/N)"))
        return AnswerIs(KeyIn, "Zz") ? RegisterEnd::ToMenu : RegisterEnd::Left;
    Session.pending = pursly::ApplyVoid(plan, entries[index], Session.today, Session.next_entry);
    FinishRecordedAction("The entry is voided.");
    return RegisterEnd::Recorded;
}

}  // namespace purs
