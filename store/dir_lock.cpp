#include "store/dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace purs {

namespace {

// The lock is taken on the data directory itself, not on a lock file beside PURSFILE. A
// directory cannot be hard-linked, linked in by name or swapped for a FIFO, so there is no
// file whose permissions, links or owner can turn the lock into a write through someone
// else's file or a start that runs unlocked; it cannot be removed or replaced while the
// program runs (every path the program opens goes through it, so the locked directory is
// always the one its files are in, and nothing needs checking again at a save); it can be
// locked in a read-only directory too, where a lock file could not be made; and no file is
// left behind by any start, refused or not. The holder's process id, which a lock file
// recorded, is read from the kernel's table of locks instead.
int lock_fd = -1;  // the data directory, open, while this process holds its lock

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor named in the environment is taken only when it really is this directory and
// already carries the lock (flock on the same open directory succeeds at once); anything else
// named there is left alone and the lock is taken the ordinary way.
bool AdoptHandedOverLock() {
    const char* named = std::getenv(LockHandOverVariable);
    if (named == nullptr) return false;
    char* end = nullptr;
    long fd = std::strtol(named, &end, 10);
    bool plausible = end != named && *end == '\0' && fd > 2 && fd < 65536;
    unsetenv(LockHandOverVariable);  // not for the programs this one starts
    if (!plausible) return false;
    struct stat held {
    }, here{};
    if (fstat(static_cast<int>(fd), &held) != 0 || stat(".", &here) != 0) return false;
    if (!S_ISDIR(held.st_mode) || !SameFile(held, here)) return false;
    if (flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) != 0) return false;
    lock_fd = static_cast<int>(fd);
    (void)fcntl(lock_fd, F_SETFD, FD_CLOEXEC);
    return true;
}

long HolderOf(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return 0;
    // Without the table (no /proc) the refusal goes without the process id.
    std::ifstream locks("/proc/locks");
    std::string table{std::istreambuf_iterator<char>(locks), std::istreambuf_iterator<char>()};
    return FlockHolderIn(table, major(st.st_dev), minor(st.st_dev), st.st_ino);
}

std::string CannotBeLocked(int error) {
    return std::string("the budget in this directory cannot be locked: ") + std::strerror(error);
}

}  // namespace

long FlockHolderIn(std::string_view table, unsigned major, unsigned minor, unsigned long inode) {
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->" after
        // the number, and so never reads as a holder here.
        std::istringstream words(line);
        std::string number, kind, mode, access, pid, file;
        words >> number >> kind >> mode >> access >> pid >> file;
        if (kind != "FLOCK" || access != "WRITE") continue;
        unsigned file_major = 0, file_minor = 0;
        unsigned long file_inode = 0;
        char tail = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%lu%c", &file_major, &file_minor, &file_inode,
                        &tail) != 3)
            continue;
        if (file_major != major || file_minor != minor || file_inode != inode) continue;
        char* end = nullptr;
        long holder = std::strtol(pid.c_str(), &end, 10);
        if (end != pid.c_str() && *end == '\0' && holder > 0 && holder <= INT_MAX) return holder;
    }
    return 0;
}

bool LockDataDirectory(std::string& refusal) {
    refusal.clear();
    if (lock_fd >= 0) return true;
    if (AdoptHandedOverLock()) return true;
    // O_RDONLY is all flock needs, and a directory that may not be written can so be locked.
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        refusal = CannotBeLocked(errno);
        return false;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int cause = errno;
        long holder = cause == EWOULDBLOCK ? HolderOf(fd) : 0;
        close(fd);
        if (cause != EWOULDBLOCK) {
            refusal = CannotBeLocked(cause);
        } else if (holder > 0) {
            refusal = "the budget here is open in another program (process " +
                      std::to_string(holder) + ")";
        } else {
            refusal = "the budget here is open in another program";
        }
        return false;
    }
    lock_fd = fd;
    return true;
}

std::string RefusalText(std::string_view program, std::string_view refusal) {
    std::string text;
    std::string line = std::string(program) + ": ";
    std::istringstream words{std::string(refusal)};
    bool first_word = true;
    for (std::string word; words >> word;) {
        if (!first_word && line.size() + 1 + word.size() > RefusalWidth) {
            text += line + "\n";
            line = "  " + word;
        } else {
            line += (first_word ? "" : " ") + word;
        }
        first_word = false;
    }
    return text + line + "\n";
}

bool LockDataDirectoryFor(const char* program) {
    std::string refusal;
    if (LockDataDirectory(refusal)) {
        std::atexit(UnlockDataDirectory);
        return true;
    }
    std::string text = RefusalText(program, refusal);
    (void)!write(STDERR_FILENO, text.data(), text.size());
    return false;
}

std::string DataDirectoryReadOnlyReason() {
    if (access(".", W_OK) == 0) return {};
    return std::strerror(errno);
}

void KeepLockAcrossExec() {
    if (lock_fd < 0) return;
    if (fcntl(lock_fd, F_SETFD, 0) != 0) return;
    setenv(LockHandOverVariable, std::to_string(lock_fd).c_str(), 1);
}

bool HoldsDataDirectoryLock() {
    return lock_fd >= 0;
}

void ForgetInheritedLock() {
    if (lock_fd < 0) return;
    close(lock_fd);  // the parent's descriptor keeps the lock
    lock_fd = -1;
}

void UnlockDataDirectory() {
    if (lock_fd < 0) return;
    close(lock_fd);  // closing the only descriptor of the open directory releases the flock
    lock_fd = -1;
    unsetenv(LockHandOverVariable);
}

}  // namespace purs
