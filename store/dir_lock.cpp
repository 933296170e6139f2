#include "store/dir_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/data_file.h"

namespace purs {

namespace {

int lock_fd = -1;             // the open lock file while this process holds the lock
bool made_lock_file = false;  // this process's start made the lock file

// The holder writes its process id into the lock file, for the refusal of a second program.
// Through a descriptor of its own, closed at once: the lock's descriptor is read-only, so the
// lock never counts as a file open for writing (which would keep the disk from being
// remounted read-only, for one). Written first and cut to its length after: a file cut to
// nothing is forced to the disk when it is closed (ext4 guards replaced files so), which
// would make every start wait for a disk write of a file that holds only a process id.
void RecordHolder() {
    int fd = open(LockFileName, O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    std::string pid = std::to_string(getpid()) + "\n";
    if (pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
        (void)!ftruncate(fd, static_cast<off_t>(pid.size()));
    close(fd);
}

// The process id the holder recorded, or 0 when there is none to read (yet).
long RecordedHolder(int fd) {
    char text[32] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0 || pid > INT_MAX) return 0;
    // A holder that could not write the file leaves the id of an earlier one, long gone.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return 0;
    return pid;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor named in the environment is taken only when it really is this directory's lock
// file and already carries the lock (flock on the same open file succeeds at once); anything
// else named there is left alone and the lock is taken the ordinary way.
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
    if (fstat(static_cast<int>(fd), &held) != 0 || lstat(LockFileName, &here) != 0) return false;
    if (!S_ISREG(held.st_mode) || !SameFile(held, here)) return false;
    if (flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) != 0) return false;
    lock_fd = static_cast<int>(fd);
    (void)fcntl(lock_fd, F_SETFD, FD_CLOEXEC);
    RecordHolder();
    return true;
}

// O_NOFOLLOW and O_NONBLOCK: a link or a FIFO put in the lock file's place can neither send
// the holder's write elsewhere nor hang the start. flock needs no write access.
int OpenLockFile(int& error) {
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(LockFileName, kFlags | O_CREAT, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        int refused = errno;
        fd = open(LockFileName, kFlags);  // one already there serves without the right to create
        if (fd < 0 && errno == ENOENT) errno = refused;
    }
    error = fd < 0 ? errno : 0;
    return fd;
}

std::string NotARegularFile() {
    return std::string(LockFileName) + " in this directory is not a regular file";
}

// One attempt: 1 taken, 0 refused (refusal set), -1 the file was removed and replaced under us
// by a program that was just ending: open it again.
int TryLock(std::string& refusal) {
    struct stat before {};
    const bool existed = lstat(LockFileName, &before) == 0;
    int error = 0;
    int fd = OpenLockFile(error);
    if (fd < 0) {
        // No lock file and no way to make one: the directory is read-only to this user, or its
        // disk is full, so no save into it can succeed and there is no work to protect yet.
        if (error == EACCES || error == EROFS || error == EPERM || error == ENOSPC ||
            error == EDQUOT)
            return 1;
        refusal = error == EISDIR || error == ELOOP
                      ? NotARegularFile()
                      : std::string("cannot use the lock file ") + LockFileName +
                            " in this directory: " + std::strerror(error);
        return 0;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        refusal = NotARegularFile();
        return 0;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int cause = errno;
        long holder = cause == EWOULDBLOCK ? RecordedHolder(fd) : 0;
        close(fd);
        if (cause != EWOULDBLOCK) {
            refusal = std::string("cannot lock ") + LockFileName + ": " + std::strerror(cause);
        } else {
            refusal = "the budget here is open in another program";
            if (holder > 0) refusal += " (process " + std::to_string(holder) + ")";
        }
        return 0;
    }
    // A lock won on a file removed meanwhile (by hand, or by an older copy that removed it at
    // its end) guards nothing.
    struct stat now {};
    if (lstat(LockFileName, &now) != 0 || !SameFile(st, now)) {
        close(fd);
        return -1;
    }
    lock_fd = fd;
    made_lock_file = !existed;
    RecordHolder();
    return 1;
}

}  // namespace

bool LockDataDirectory(std::string& refusal) {
    refusal.clear();
    if (lock_fd >= 0) return true;
    if (AdoptHandedOverLock()) return true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int result = TryLock(refusal);
        if (result >= 0) return result == 1;
    }
    refusal = std::string("cannot lock ") + LockFileName + ": it keeps being replaced";
    return false;
}

bool LockDataDirectoryFor(const char* program) {
    std::string refusal;
    if (LockDataDirectory(refusal)) {
        std::atexit(UnlockDataDirectory);
        return true;
    }
    std::string line = std::string(program) + ": " + refusal + "\n";
    (void)!write(STDERR_FILENO, line.data(), line.size());
    return false;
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

// The file stays: the lock is the flock, not the file's existence, so there is nothing to
// clean up. Removing it would cost every end a directory change and, on ext4, the freeing of
// an inode at the close, which waits for the journal when a commit is under way (up to
// milliseconds just after a save), and a start that finds it there takes it without creating
// anything. But a program that made the lock file in a directory that still holds no budget
// (it refused to start there, or pursconf was left before it wrote anything) takes the file
// away again, while it still holds the lock: the directory is left as it was found. A start
// that opened the file just before wins its lock on a removed file and opens it afresh.
void UnlockDataDirectory() {
    if (lock_fd < 0) return;
    struct stat held {
    }, here{};
    if (made_lock_file && access(DataFileName, F_OK) != 0 && errno == ENOENT &&
        fstat(lock_fd, &held) == 0 && lstat(LockFileName, &here) == 0 && SameFile(held, here))
        unlink(LockFileName);
    made_lock_file = false;
    close(lock_fd);  // closing the only descriptor of the open file releases the flock
    lock_fd = -1;
    unsetenv(LockHandOverVariable);
}

}  // namespace purs
