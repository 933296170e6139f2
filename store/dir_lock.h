// One program at a time on a data directory. pursprep, pursly and pursconf each take an
// exclusive advisory lock (flock) on the lock file beside PURSFILE when they start and hold it
// until they end, so two copies can never both load the budget and then overwrite each
// other's saves. The lock belongs to the open lock file, not to the file's existence: a
// program that is killed drops it with its descriptors, and the lock file it leaves behind
// never stands in the way of the next start.
#pragma once

#include <string>

namespace purs {

inline constexpr const char* LockFileName = "PURSFILE.LCK";
// Names the descriptor of a lock handed across exec to the started program.
inline constexpr const char* LockHandOverVariable = "PURS_LOCK_FD";
// The exit status of a program that found its data directory in use.
inline constexpr int DirectoryInUseExitStatus = 3;

// Takes the lock on the current directory for the rest of the run, or adopts the one handed
// over by the program that started this one. True when this process now holds it, or when the
// directory cannot hold a lock file at all (a read-only directory or a full disk, in which
// nothing can be saved either). False when another program holds it or the lock file is unusable,
// with a one-line message for the user in refusal, e.g. "the budget here is open in another
// program (process 1234)", short enough for an 80-column line after the program's name. Calling it
// again while holding the lock does nothing.
bool LockDataDirectory(std::string& refusal);

// LockDataDirectory for a program's main: on refusal the message goes to standard error as
// "program: refusal" and the result is false; the program then ends with
// DirectoryInUseExitStatus before it has touched anything. A program that then ends through
// exit or a return from main drops the lock on its way out.
bool LockDataDirectoryFor(const char* program);

// Just before exec of the sibling program: keeps the lock's descriptor open across the exec
// and names it in LockHandOverVariable, so the lock passes to the new program without a gap.
// Does nothing when no lock is held.
void KeepLockAcrossExec();

// True while this process holds the lock.
bool HoldsDataDirectoryLock();

// Drops the lock; the lock file stays, unlocked, for the next program. (The end of the process
// drops the lock too.) For a program that has finished with the directory.
void UnlockDataDirectory();

// In a child made by fork: forgets the lock inherited from the parent, closing only this
// process's copy of the descriptor; the parent keeps the lock and its file.
void ForgetInheritedLock();

}  // namespace purs
