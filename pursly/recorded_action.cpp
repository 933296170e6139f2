// The end of an action that recorded something: its register entry appended and forced to the
// disk first, then the data file saved; so a stop between the two leaves the register ahead of
// the file, which the next start shows and records, and never a change without its entry.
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
