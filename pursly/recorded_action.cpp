// The end of an action that recorded something: its register entry appended and forced to the
// disk first, then the data file saved; so a stop between the two leaves the register ahead of
// the file, which the next start shows and records, and never a change without its entry. The
// two are done with the stopping signals held, so a closed terminal or a SIGTERM during them
// ends the program only once both are on the disk; the user is told the action is done only
// then.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "base/held_signals.h"
#include "console/console.h"
#include "pursly/answers.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "shell/program_parts.h"
#include "store/data_file.h"

namespace purs {

namespace {

// The register cut back to the length it had before the action's first entry (removed when
// the action created it), so an action of several entries that could not append them all
// leaves none of them.
void TakeBackRegister(bool existed, off_t length) {
    const char* path = pursly::RegisterFileName;
    if (!existed) {
        ::unlink(path);
        return;
    }
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (::ftruncate(fd, length) == 0) ::fsync(fd);
    ::close(fd);
}

}  // namespace

void AppendPendingEntry() {
    if (!Session.pending) return;
    std::vector<pursly::Entry> entries = std::move(Session.pending_before);
    entries.push_back(std::move(*Session.pending));
    Session.pending.reset();
    Session.pending_before.clear();
    struct stat before {};
    const bool existed = ::stat(pursly::RegisterFileName, &before) == 0;
    size_t appended = 0;
    try {
        for (const pursly::Entry& entry : entries) {
            WriteWithRetryOffer([&] { pursly::AppendEntry(pursly::RegisterFileName, entry); });
            ++appended;
        }
    } catch (...) {
        // Each append takes itself back when it fails; the earlier ones of the action go too.
        if (appended > 0) TakeBackRegister(existed, before.st_size);
        throw;
    }
    pursly::NoteEntryInFile(entries.back().number);
    Session.next_entry += static_cast<int>(entries.size());
}

void DropPendingEntry() {
    Session.pending.reset();
    Session.pending_before.clear();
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
