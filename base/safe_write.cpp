#include "base/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/program_exit.h"

namespace purs {

namespace {

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all of text to fd; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Fills the open file and forces it to the disk; 0 or the errno of the failure. The file
// gets the permission bits of the file it will replace, if there is one.
int FillFile(int fd, const std::string& path, std::string_view text) {
    struct stat old {};
    if (stat(path.c_str(), &old) == 0) (void)fchmod(fd, old.st_mode & 07777);
    int error = WriteAll(fd, text);
    if (error == 0 && fsync(fd) != 0) error = errno;
    return error;
}

// The directory entry of a rename is only durable once the directory itself is synced.
int SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    close(fd);
    return error;
}

// The file a path names once its symbolic links are followed: a save through a link replaces
// the link's target (its temporary file beside the target, renamed there) and keeps the link.
// 0, or the errno of a link that cannot be read (ELOOP for a chain too long or a circle). A
// link whose target does not exist yet names the file the save creates.
int ResolveLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        if (static_cast<size_t>(n) >= link.size()) return ENAMETOOLONG;
        link.resize(static_cast<size_t>(n));
        if (link.empty()) return ENOENT;
        std::string directory = DirectoryOf(target);
        target = link[0] == '/' || directory == "." ? link : directory + "/" + link;
    }
    return ELOOP;
}

constexpr int kUnnamedUnsupported = -1;

// The preferred way: an unnamed file in the directory, which vanishes by itself if the
// program is killed while writing, given the temporary name only once it is complete.
int WriteThroughUnnamedFile(const std::string& path, const std::string& temporary,
                            std::string_view text) {
    int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return kUnnamedUnsupported;
        return errno;
    }
    int error = FillFile(fd, path, text);
    if (error == 0) {
        std::string self = "/proc/self/fd/" + std::to_string(fd);
        auto link_name = [&] {
            return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
        };
        int linked = link_name();
        if (linked != 0 && errno == EEXIST) {  // left by an earlier save that was killed
            unlink(temporary.c_str());
            linked = link_name();
        }
        if (linked != 0) {
            // No way to name it (no /proc, for one): the named route reports any real fault.
            close(fd);
            return kUnnamedUnsupported;
        }
    }
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(temporary.c_str());
    return error;
}

int WriteThroughNamedFile(const std::string& path, const std::string& temporary,
                          std::string_view text) {
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = FillFile(fd, path, text);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(temporary.c_str());
    return error;
}

}  // namespace

std::string TemporaryFileFor(const std::string& path) {
    return path + "." + std::to_string(getpid()) + ".TMP";
}

namespace {

std::string BaseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True for "base.TMP" and for "base.PID.TMP" of a process that is gone or is this one.
bool IsLeftoverOf(const std::string& base, const std::string& name) {
    if (name.size() < base.size() + 4 || name.compare(0, base.size(), base) != 0) return false;
    std::string rest = name.substr(base.size());
    if (rest == ".TMP") return true;
    if (rest.size() < 6 || rest[0] != '.' || rest.compare(rest.size() - 4, 4, ".TMP") != 0)
        return false;
    std::string digits = rest.substr(1, rest.size() - 5);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    pid_t pid = static_cast<pid_t>(std::atol(digits.c_str()));
    return pid == getpid() || (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH);
}

}  // namespace

void RemoveLeftoverTemporaryFiles(const std::string& path) {
    std::string target;
    if (ResolveLinks(path, target) != 0) return;
    std::string directory = DirectoryOf(target);
    std::string base = BaseNameOf(target);
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> leftovers;
    while (dirent* entry = readdir(dir))
        if (IsLeftoverOf(base, entry->d_name)) leftovers.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : leftovers) unlink((directory + "/" + name).c_str());
}

void WriteFileSafely(const std::string& path, std::string_view text, DirectorySync sync) {
    // Past a file-size limit (ulimit -f) the kernel would end the process with SIGXFSZ in the
    // middle of the write; ignored, the write fails with EFBIG and the save stops with "Disk
    // full", the old file intact, as on a full disk.
    static const bool size_limit_reported = signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)size_limit_reported;
    std::string target;
    int error = ResolveLinks(path, target);
    if (error != 0) throw FatalError(FileErrorMessage(error));
    // A link to a device or a FIFO (/dev/zero, say) is no file to replace: the rename would
    // put a plain file in the device's place.
    struct stat st {};
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        throw FatalError(path + " is not a regular file");
    std::string temporary = TemporaryFileFor(target);
    error = WriteThroughUnnamedFile(target, temporary, text);
    if (error == kUnnamedUnsupported) error = WriteThroughNamedFile(target, temporary, text);
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
    }
    if (error == 0 && sync == DirectorySync::kAfterRename)
        error = SyncDirectory(DirectoryOf(target));
    if (error != 0) throw FatalError(FileErrorMessage(error));
}

void SyncDirectoryOf(const std::string& path) {
    int error = SyncDirectory(DirectoryOf(path));
    if (error != 0) throw FatalError(FileErrorMessage(error));
}

std::string FileErrorMessage(int error_number) {
    switch (error_number) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // the file may grow no further: to the user the disk is full
            return "Disk full";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Permission denied";
        case ENOENT:
        case ENOTDIR:
            return "File not found";
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return "Disk not ready";
        case ELOOP:  // links that go round in a circle, or too many of them
        case ENAMETOOLONG:
            return "Path not found";
        case EISDIR:  // a directory where the file or its temporary file belongs
        case ENOTEMPTY:
        case EEXIST:
            return "Path/File access error";
        default:
            return "Device I/O error";
    }
}

std::string ReadWholeFile(const char* name, size_t largest) {
    // O_NONBLOCK: a FIFO in the file's place must not hang the start before it can be refused.
    int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw FatalError(FileErrorMessage(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        bool directory = S_ISDIR(st.st_mode);
        close(fd);
        throw FatalError(directory ? "File not found"
                                   : std::string(name) + " is not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > largest) {  // refused before a byte is read
        close(fd);
        throw FatalError(std::string(name) + " is too large");
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            close(fd);
            throw FatalError(FileErrorMessage(error));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > largest) {  // checked while reading: the file may be growing
            close(fd);
            throw FatalError(std::string(name) + " is too large");
        }
    }
    close(fd);
    return text;
}

}  // namespace purs
