// One program at a time on a data directory. pursprep, pursly and pursconf each take an
// exclusive advisory lock (flock) on the data directory itself when they start and hold it
// until they end, so two copies can never both load the budget and then overwrite each
// other's saves or both append to the register. The lock belongs to the open directory: a
// program that is killed drops it with its descriptors, and nothing is left behind.
#pragma once

#include <string>
#include <string_view>

namespace purs {

// Names the descriptor of a lock handed across exec to the started program.
inline constexpr const char* LockHandOverVariable = "PURS_LOCK_FD";
// The exit status of a program that found its data directory in use or could not lock it.
inline constexpr int DirectoryInUseExitStatus = 3;
// The widest line a refusal takes on the terminal it is written to.
inline constexpr size_t RefusalWidth = 80;

// Takes the lock on the current directory for the rest of the run, or adopts the one handed
// over by the program that started this one. True when this process now holds it. False when
// another program holds it or the directory cannot be locked, with a one-line message for the
// user in refusal: "the budget here is open in another program (process 1234)", or "the budget
// in this directory cannot be locked: " and the system's reason. Calling it again while
// holding the lock does nothing.
bool LockDataDirectory(std::string& refusal);

// LockDataDirectory for a program's main: on refusal the message goes to standard error as
// RefusalText(program, refusal) and the result is false; the program then ends with
// DirectoryInUseExitStatus before it has touched anything. A program that then ends through
// exit or a return from main drops the lock on its way out.
bool LockDataDirectoryFor(const char* program);

// "program: refusal" and a newline, broken at blanks into lines of at most RefusalWidth
// columns (the lines after the first indented by two).
std::string RefusalText(std::string_view program, std::string_view refusal);

// The process holding an exclusive flock on the file (device major and minor, inode) in a
// table read as /proc/locks shows it, or 0 when the table names none.
long FlockHolderIn(std::string_view table, unsigned major, unsigned minor, unsigned long inode);

// Whether a file can be made in the current directory (a save writes its new copy beside the
// old one): "" when it can, else the system's reason ("Permission denied", "Read-only file
// system").
std::string DataDirectoryReadOnlyReason();

// Just before exec of the sibling program: keeps the lock's descriptor open across the exec
// and names it in LockHandOverVariable, so the lock passes to the new program without a gap.
// Does nothing when no lock is held.
void KeepLockAcrossExec();

// True while this process holds the lock.
bool HoldsDataDirectoryLock();

// Drops the lock (the end of the process drops it too). For a program that has finished with
// the directory.
void UnlockDataDirectory();

// In a child made by fork: forgets the lock inherited from the parent, closing only this
// process's copy of the descriptor; the parent keeps the lock.
void ForgetInheritedLock();

}  // namespace purs
