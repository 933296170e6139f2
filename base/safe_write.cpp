#include "base/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    return path + ".TMP";
}

void WriteFileSafely(const std::string& path, std::string_view text, DirectorySync sync) {
    std::string temporary = TemporaryFileFor(path);
    int error = WriteThroughUnnamedFile(path, temporary, text);
    if (error == kUnnamedUnsupported) error = WriteThroughNamedFile(path, temporary, text);
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
    }
    if (error == 0 && sync == DirectorySync::kAfterRename) error = SyncDirectory(DirectoryOf(path));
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
        default:
            return "Device I/O error";
    }
}

std::string ReadWholeFile(const char* name) {
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FatalError(FileErrorMessage(errno));
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            close(fd);
            throw FatalError(error == EISDIR ? "File not found" : FileErrorMessage(error));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return text;
}

}  // namespace purs
