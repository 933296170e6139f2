// Writing a whole file so that a crash, a full disk or a refused write never leaves it
// half-written: the old content stays until the new one is completely on the disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace purs {

// Replaces the file at path (relative to the current directory) by text: the text goes to a
// temporary file in the same directory, is forced to the disk, and is then renamed over the
// old file, and the directory entry is forced to the disk too. A file that existed keeps its
// permission bits. A path that is a symbolic link replaces the link's target, beside it, and
// keeps the link; a target that is a device, a FIFO or a socket is refused ("PATH is not a
// regular file"). On any failure the temporary file is removed, the old file is left as it
// was, and FatalError is thrown with FileErrorMessage of the cause.
//
// With DirectorySync::kLeftToCaller the directory is not synced: the caller writing several
// files into one directory syncs it once with SyncDirectoryOf after the last rename. Until
// then the new file is complete under its name, but a power cut may bring back the old one.
enum class DirectorySync { kAfterRename, kLeftToCaller };
void WriteFileSafely(const std::string& path, std::string_view text,
                     DirectorySync sync = DirectorySync::kAfterRename);

// Forces the directory holding path to the disk, making the renames into it durable;
// FatalError with FileErrorMessage of the cause on failure.
void SyncDirectoryOf(const std::string& path);

// The classic message for a failed file operation: "Disk full", "Permission denied",
// "File not found", "Disk not ready", "Path/File access error" (a directory in the way),
// "Path not found" (links in a circle) or "Device I/O error".
std::string FileErrorMessage(int error_number);

// The largest file ReadWholeFile takes. A data file as the programs write it is some 10 KB
// and a colour scheme some 60 bytes; even with every text at the longest a screen lets the
// user type, nothing they write comes near this. Anything larger is not one of their files.
inline constexpr size_t LargestFileRead = 1 << 20;

// The whole file as it is on disk; FatalError with FileErrorMessage of the cause when it
// cannot be read ("File not found" for a missing file or a directory), with "NAME is not a
// regular file" for a FIFO, a device or a socket, and "NAME is too large" past largest.
std::string ReadWholeFile(const char* name, size_t largest = LargestFileRead);

// The temporary file WriteFileSafely may leave only for the instant before its rename. Its
// name holds the process id ("PURSFILE.1234.TMP"), so two programs saving at once into one
// directory never write or rename each other's file.
std::string TemporaryFileFor(const std::string& path);

// Removes the temporary files of path that a killed save left: those of processes that no
// longer run, this process's own, and the plain "path.TMP" of earlier versions.
void RemoveLeftoverTemporaryFiles(const std::string& path);

}  // namespace purs
