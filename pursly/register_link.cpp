/*
 * Appends the session's prepared entry and only then advances the number and clears the entry, so
 * an append that throws changes neither.
 */
#include "console/console.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "shell/program_parts.h"

namespace purs {

void AppendPendingEntry() {
    if (!Session.pending) return;
    pursly::AppendEntry(pursly::RegisterFileName, *Session.pending);
    ++Session.next_entry;
    Session.pending.reset();
}

void DropPendingEntry() {
    Session.pending.reset();
}

void FinishRecordedAction() {
    AppendPendingEntry();
    CloseScreen();
}

}  // namespace purs
