// The end of an action that recorded something: its register entry appended and forced to the
// disk first, then the data file saved; so a stop between the two leaves the register ahead of
// the file, which the next start shows and records, and never a change without its entry. The
// two are done with the stopping signals held, so a closed terminal or a SIGTERM during them
// ends the program only once both are on the disk; the user is told the action is done only
// then.
#include "base/held_signals.h"
#include "console/console.h"
#include "pursly/answers.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "shell/program_parts.h"
#include "store/data_file.h"

namespace purs {

void AppendPendingEntry() {
    if (!Session.pending) return;
    WriteWithRetryOffer([] { pursly::AppendEntry(pursly::RegisterFileName, *Session.pending); });
    pursly::NoteEntryInFile(Session.pending->number);
    ++Session.next_entry;
    Session.pending.reset();
}

void DropPendingEntry() {
    Session.pending.reset();
}

void RecordPendingAction() {
    const HeldSignals held;
    AppendPendingEntry();
    SaveClosingData();
}

void FinishRecordedAction(std::string_view done) {
    RecordPendingAction();
    ShowMessage(done);
    OfferPrintedPage();
}

}  // namespace purs
